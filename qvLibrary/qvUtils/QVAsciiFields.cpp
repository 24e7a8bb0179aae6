#include "qvUtils/QVAsciiFields.h"

namespace zvl::qv {

bool operator==(const QVAsciiField& a, const QVAsciiField& b) noexcept
{
    return a.fieldId == b.fieldId && a.width == b.width && a.alignment == b.alignment;
}

} // namespace zvl::qv
