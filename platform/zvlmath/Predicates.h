#pragma once

// Inline floating-point filters of the exact predicates, for the library's own hot loops (always
// inlined there); the exact fallbacks are exported as well.

#include "zvlmath/Export.h"

#include <cmath>
#include <cstddef>

namespace zvl::math::detail {

// Exact signs by expansion arithmetic, without a filter.
ZVLMATH_API int OrientExact(const double* a, const double* b, const double* c);
ZVLMATH_API int InCircleExact(const double* a, const double* b, const double* c, const double* d);

// Where the segment c-d crosses the line through a and b, for c and d strictly on either side of
// it: the fraction along c-d is the exact ratio of the orientations of c and d, and out (x, y) is
// evaluated from the nearer end in double-double, so each coordinate is the nearest double but
// in cases within about 2^-100 of the segment's length of a tie. f is the fraction from c,
// rounded to a double.
ZVLMATH_API void Crossing(const double* a, const double* b, const double* c, const double* d, double* out,
                          double& f);

// Exact sign of the area of the closed polygon of n points xy (x, y pairs): positive when it
// runs counter-clockwise. Translating every point by the same exact offset keeps the sign.
ZVLMATH_API int LoopOrientation(const double* xy, std::size_t n);

// Integer coordinates below 2^24 make every difference, product and sum of orient exact, and of
// in-circle too while its permanent stays below 2^53.
inline bool SmallIntegers(const double* p)
{
    return std::fabs(p[0]) < 16777216.0 && std::fabs(p[1]) < 16777216.0 &&
           p[0] == static_cast<double>(static_cast<long long>(p[0])) &&
           p[1] == static_cast<double>(static_cast<long long>(p[1]));
}

[[gnu::always_inline]] inline int Orient(const double* a, const double* b, const double* c)
{
    constexpr double kEpsilon = 0x1p-53;
    constexpr double kBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
    const double left = (a[0] - c[0]) * (b[1] - c[1]);
    const double right = (a[1] - c[1]) * (b[0] - c[0]);
    const double det = left - right;
    const double bound = kBound * (std::fabs(left) + std::fabs(right));
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;
    if (SmallIntegers(a) && SmallIntegers(b) && SmallIntegers(c))
        return det > 0 ? 1 : (det < 0 ? -1 : 0);
    return OrientExact(a, b, c);
}

[[gnu::always_inline]] inline int Circle(const double* a, const double* b, const double* c, const double* d)
{
    constexpr double kEpsilon = 0x1p-53;
    constexpr double kBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;
    const double adx = a[0] - d[0];
    const double bdx = b[0] - d[0];
    const double cdx = c[0] - d[0];
    const double ady = a[1] - d[1];
    const double bdy = b[1] - d[1];
    const double cdy = c[1] - d[1];
    const double bdxcdy = bdx * cdy;
    const double cdxbdy = cdx * bdy;
    const double alift = adx * adx + ady * ady;
    const double cdxady = cdx * ady;
    const double adxcdy = adx * cdy;
    const double blift = bdx * bdx + bdy * bdy;
    const double adxbdy = adx * bdy;
    const double bdxady = bdx * ady;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double bound = kBound * permanent;
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;
    if (permanent < 9007199254740992.0 && SmallIntegers(a) && SmallIntegers(b) && SmallIntegers(c) &&
        SmallIntegers(d))
        return det > 0 ? 1 : (det < 0 ? -1 : 0);
    return InCircleExact(a, b, c, d);
}

} // namespace zvl::math::detail
