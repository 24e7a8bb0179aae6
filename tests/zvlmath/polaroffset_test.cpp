/*
 * Checks directions and polar offsets in a plane with x to the north and y to the east, where the
 * cosine of a direction belongs to x and the sine to y. Bearings and angle components come first,
 * then offsets set from a horizontal or a slope distance. An offset keeps its slope distance as
 * NaN until the slope form sets it.
 */
#include "zvlmath/Angle.h"
#include "zvlmath/PolarOffset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zvl::math;

TEST(AngleFromPoints, BearingClockwiseFromNorth)
{
    // x north, y east: the direction is a bearing measured clockwise from north.
    struct Case
    {
        Point2D to;
        double degrees;
    };
    // West is -90 and not 270, so the bearing is signed. Two coincident points have no direction
    // and give 0.
    const Case cases[] = {
        {{100.0, 0.0}, 0.0}, {{0.0, 100.0}, 90.0}, {{-100.0, 0.0}, 180.0}, {{0.0, -100.0}, -90.0},
        {{10.0, 10.0}, 45.0}, {{0.0, 0.0}, 0.0},
    };
    for (const Case& c : cases)
    {
        // A start value other than 0 shows that the row with coincident points really overwrites
        // the angle.
        Angle a(123.0);
        a.SetFromPoints(Point2D{0.0, 0.0}, c.to);
        EXPECT_NEAR(a.GetDegrees(), c.degrees, 1e-12) << c.to.x << "," << c.to.y;
    }
    Angle moved;
    moved.SetFromPoints(Point2D{1000.0, 2000.0}, Point2D{1000.0, 2100.0});
    EXPECT_DOUBLE_EQ(moved.GetDegrees(), 90.0);
}

TEST(AngleComponents, CosineAndSineExactAtQuarterTurns)
{
    struct Case
    {
        double degrees, first, second;
    };
    // Compared exactly: std::cos of the double nearest to pi/2 is about 6e-17 and not 0, so a
    // plain cosine would fail these rows.
    const Case cases[] = {{0.0, 1.0, 0.0},  {90.0, 0.0, 1.0},   {180.0, -1.0, 0.0},
                          {270.0, 0.0, -1.0}, {-90.0, 0.0, -1.0}, {450.0, 0.0, 1.0}};
    for (const Case& c : cases)
    {
        const Angle a(c.degrees);
        EXPECT_EQ(a.GetFirstComponent(), c.first) << c.degrees;
        EXPECT_EQ(a.GetSecondComponent(), c.second) << c.degrees;
    }
    EXPECT_NEAR(Angle(60.0).GetFirstComponent(), 0.5, 1e-15);
    EXPECT_NEAR(Angle(30.0).GetSecondComponent(), 0.5, 1e-15);
    EXPECT_TRUE(std::isnan(Angle(std::numeric_limits<double>::infinity()).GetFirstComponent()));
    EXPECT_TRUE(std::isnan(Angle(std::numeric_limits<double>::quiet_NaN()).GetSecondComponent()));
}

TEST(PolarOffset, ConstructionAndHorizontalForm)
{
    PolarOffset p;
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 0.0);
    EXPECT_TRUE(std::isnan(p.slopeDistance));

    p.SetHorizontal(90.0, 10.0, 2.0);
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(p.y, 10.0);
    EXPECT_DOUBLE_EQ(p.z, 2.0);
    EXPECT_DOUBLE_EQ(p.direction.GetDegrees(), 90.0);
    EXPECT_TRUE(std::isnan(p.slopeDistance));
}

TEST(PolarOffset, SlopeFormIsPlaneGeometry)
{
    PolarOffset p;
    p.SetSlope(135.0, 60.0, 100.0, 1.0);
    // The zenith angle counts from the vertical: 100 * sin(60) = 86.60 lies in the plane and 100 *
    // cos(60) = 50 is height. Bearing 135 splits the 86.60 into about -61.24 north and 61.24 east.
    const double horizontal = 100.0 * std::sqrt(3.0) / 2.0;
    EXPECT_NEAR(p.x, -horizontal / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(p.y, horizontal / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(p.z, 50.0, 1e-12);
    EXPECT_DOUBLE_EQ(p.slopeDistance, 100.0);
    EXPECT_DOUBLE_EQ(p.zenith.GetDegrees(), 60.0);

    // The distance factor scales the slope distance before it is split.
    p.SetSlope(0.0, 90.0, 10.0, 2.0);
    // At zenith 90 nothing goes into height, so the whole 10 * 2 = 20 appears in x.
    EXPECT_DOUBLE_EQ(p.x, 20.0);
    EXPECT_NEAR(p.y, 0.0, 1e-15);
    EXPECT_NEAR(p.z, 0.0, 1e-15);
}

TEST(PolarOffset, ScaleTouchesOnlyThePlane)
{
    PolarOffset p;
    p.SetHorizontal(0.0, 10.0, 3.0);
    p.Scale(0.5);
    EXPECT_DOUBLE_EQ(p.x, 5.0);
    EXPECT_NEAR(p.y, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(p.z, 3.0);
}
