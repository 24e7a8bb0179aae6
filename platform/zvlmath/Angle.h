#pragma once

#include "zvlmath/Export.h"

namespace zvl::math {

// An angle value in the library's base unit.
class ZVLMATH_API Angle
{
public:
    Angle() = default;
    explicit Angle(double value) : m_value(value) {}
    double GetValue() const { return m_value; }

private:
    double m_value = 0.0;
};

} // namespace zvl::math
