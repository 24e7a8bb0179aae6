#pragma once

#include "QVExport.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

// Alignment of a value inside a fixed-width field.
enum QVAsciiAlignment : std::uint32_t
{
    ALIGN_RIGHT = 0,   // a short value is padded on the left
    ALIGN_LEFT = 1,    // padded on the right
};

// One field of an ASCII layout.
struct QV_API QVAsciiField
{
    std::uint32_t fieldId = 0;
    std::uint32_t width = 0;       // 0: no fixed width
    std::uint32_t alignment = ALIGN_RIGHT;
};

// Equal when id, width and alignment are equal.
QV_API bool operator==(const QVAsciiField& a, const QVAsciiField& b) noexcept;

// An ordered list of fields; the same id may occur more than once.
using QVAsciiLayout = std::vector<QVAsciiField>;

} // namespace zvl::qv
