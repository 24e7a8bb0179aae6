#pragma once

// Rounding of alignment geometry in units in the last place (ulps).
//
// A position the library computes (an element's end from its start, a point along it, a value stored
// and read again) carries the rounding of its coordinates and of the distance walked to it. Both are
// held to kRoundingUlps ulps: at survey coordinates (5e6) that is 60 nm, far below any distance the
// data mean. A direction read from two stored points is good to their rounding over the chord between
// them, 2 ulps of the coordinates over the chord: √2/2 ulp from each point's rounding, with room for
// the offset it was computed from. A direction carried through degrees is good to kRoundingUlps ulps
// of itself.

#include "zvlmath/Export.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace zvl::math {

inline constexpr double kRoundingUlps = 64.0;

// The spacing of doubles at |v| (from |v| up); the smallest subnormal at 0 and below the normal
// range; not a number for a value that is not finite.
inline double Ulp(double v)
{
    constexpr int kMantissaBits = std::numeric_limits<double>::digits - 1;
    const auto exponent = static_cast<int>((std::bit_cast<std::uint64_t>(v) >> kMantissaBits) & 0x7FF);
    if (exponent == 0x7FF)
        return std::numeric_limits<double>::quiet_NaN();
    if (exponent <= kMantissaBits + 1)
        return std::bit_cast<double>(std::uint64_t{1} << (exponent > 0 ? exponent - 1 : 0));
    return std::bit_cast<double>(static_cast<std::uint64_t>(exponent - kMantissaBits) << kMantissaBits);
}

// kRoundingUlps ulps of the larger of |x| and |y| and of the distance (taken as 0 when not finite).
ZVLMATH_API double PositionRounding(double x, double y, double distance);

// Whether (bx, by) lies within PositionRounding of (ax, ay): the end of a run of the given length to
// it, computed through a few elements, is no other point.
ZVLMATH_API bool WithinRounding(double ax, double ay, double bx, double by, double distance);

// The rounding of a direction (radians) carried through degrees and back, as placement and stored
// values carry it: kRoundingUlps ulps of its size, at least of a whole turn.
ZVLMATH_API double DirectionRounding(double radians);

// The turn (radians) that the rounding of two points at coordinates up to |x|, |y| gives the chord
// between them: 2 ulps over the chord; infinite for a chord of no length.
ZVLMATH_API double ChordTurnRounding(double x, double y, double chord);

} // namespace zvl::math
