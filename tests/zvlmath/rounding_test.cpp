// The ulp of a double is the gap to the next double up, over every exponent, subnormals and the
// largest double included (where the gap below stands in).

#include "zvlmath/Rounding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using zvl::math::Ulp;

TEST(Rounding, UlpIsTheGapToTheNextDouble)
{
    std::mt19937_64 rng(37);
    for (int i = 0; i < 200000; ++i)
    {
        const double v = std::bit_cast<double>(rng());
        if (!std::isfinite(v))
        {
            EXPECT_TRUE(std::isnan(Ulp(v))) << v;
            continue;
        }
        const double a = std::fabs(v);
        const double gap = a == DBL_MAX ? DBL_MAX - std::nextafter(DBL_MAX, 0.0) : std::nextafter(a, INFINITY) - a;
        ASSERT_EQ(Ulp(v), gap) << std::hexfloat << v;
    }
    for (const double v : {0.0, -0.0, 4.9e-324, DBL_MIN, 1.0, 4.5e6, 1.3e7, DBL_MAX})
        EXPECT_EQ(Ulp(v), v == DBL_MAX ? DBL_MAX - std::nextafter(DBL_MAX, 0.0) : std::nextafter(std::fabs(v), INFINITY) - std::fabs(v))
            << v;
}

// 64 ulps of the coordinates and of the distance: 60 nm at (500000, 4500000), no position for values
// that are not finite.
TEST(Rounding, PositionsWithinRounding)
{
    const double x = 500000.0, y = 4500000.0;
    EXPECT_DOUBLE_EQ(zvl::math::PositionRounding(x, y, 0.0), 64.0 * std::ldexp(1.0, -30) + 64.0 * 4.9e-324);
    EXPECT_TRUE(zvl::math::WithinRounding(x, y, x + 5e-8, y - 5e-8, 0.0));
    EXPECT_FALSE(zvl::math::WithinRounding(x, y, x + 7e-8, y, 0.0));
    EXPECT_FALSE(zvl::math::WithinRounding(x, y, std::numeric_limits<double>::quiet_NaN(), y, 0.0));
    // Two ulps over the chord: a 1 mm chord at survey coordinates holds a direction to 1.9e-6 rad.
    EXPECT_NEAR(zvl::math::ChordTurnRounding(x, y, 0.001), 1.86e-6, 1e-8);
    EXPECT_EQ(zvl::math::ChordTurnRounding(x, y, 0.0), std::numeric_limits<double>::infinity());
}
