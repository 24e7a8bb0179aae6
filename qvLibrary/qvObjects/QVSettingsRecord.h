#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>

namespace zvl::qv {

// Three texts and two numbers.
struct QV_API QVSettingsEntry
{
    zvl::WString text1;
    zvl::WString text2;
    zvl::WString text3;
    std::uint32_t value1 = 21211;
    std::uint32_t value2 = 30;
};

// A text and four entries, copied by value.
struct QV_API QVSettingsRecord
{
    zvl::WString text;
    QVSettingsEntry entries[4];

    QVSettingsRecord* Clone() const
    {
        auto* copy = new QVSettingsRecord();
        *copy = *this;
        return copy;
    }
};

} // namespace zvl::qv
