/*
 * Pins angles in degrees: reduction to one turn, rotation of points, the face test on zenith
 * angles and the reading of angles from text. Several tests walk a table and stream the input into
 * the message, so a failure names its row. Refused input is checked for what it leaves behind as
 * well as for the answer: an unchanged value, the original point or a zero.
 */
#include "zvlmath/Angle.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>

using namespace zvl::math;

namespace {
// NaN compares unequal even to itself, so results that should be NaN are checked with std::isnan
// and not with EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(Angle, ValueUnitsAndDifference)
{
    const Angle a(90.0);
    EXPECT_EQ(a.GetValue(), 90.0);
    EXPECT_EQ(a.GetDegrees(), 90.0);
    EXPECT_DOUBLE_EQ(a.GetRadians(), std::numbers::pi / 2.0);
    EXPECT_DOUBLE_EQ(Angle::FromRadians(std::numbers::pi).GetValue(), 180.0);
    // Values are kept as given; the difference is not reduced.
    EXPECT_EQ(Angle(725.0).GetValue(), 725.0);
    EXPECT_EQ((Angle(10.0) - Angle(30.0)).GetValue(), -20.0);
}

TEST(Angle, ReduceAndNormalize)
{
    struct Case
    {
        double in;
        double positive;   // ReduceAngle(in, true)
        double signedRange; // ReduceAngle(in, false)
    };
    // The positive range is [0, 360) and the signed one [-180, 180), both open at the top: 360
    // gives 0, and 180 becomes -180 in the signed form.
    const Case cases[] = {
        {0.0, 0.0, 0.0},       {360.0, 0.0, 0.0},    {-30.0, 330.0, -30.0}, {725.0, 5.0, 5.0},
        {180.0, 180.0, -180.0}, {-180.0, 180.0, -180.0}, {-720.0, 0.0, 0.0}, {359.5, 359.5, -0.5},
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(ReduceAngle(c.in, true), c.positive) << c.in;
        EXPECT_DOUBLE_EQ(ReduceAngle(c.in, false), c.signedRange) << c.in;
    }
    // A tiny negative value must not round up onto the open end of the range.
    const double r = ReduceAngle(-1e-20, true);
    // -1e-20 + 360 is exactly 360.0 in double, as neighbouring doubles there are about 5.7e-14
    // apart, so simply adding a turn to a negative value would fail the second check.
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 360.0);

    EXPECT_DOUBLE_EQ(NormalizeAngle(370.0, 0.0, 360.0), 10.0);
    EXPECT_DOUBLE_EQ(NormalizeAngle(-10.0, 0.0, 360.0), 350.0);
    // The period is the width of the range, here 100: 400 - 3 * 100 = 100, which is the lower end
    // and belongs to the range.
    EXPECT_DOUBLE_EQ(NormalizeAngle(400.0, 100.0, 200.0), 100.0);
    EXPECT_DOUBLE_EQ(NormalizeAngle(0.5, 0.0, 1.0), 0.5);
    // Not finite, or an empty range: returned unchanged.
    EXPECT_TRUE(std::isnan(NormalizeAngle(kNaN, 0.0, 360.0)));
    EXPECT_EQ(NormalizeAngle(kInf, 0.0, 360.0), kInf);
    EXPECT_EQ(NormalizeAngle(400.0, 10.0, 10.0), 400.0);
    EXPECT_EQ(NormalizeAngle(400.0, 20.0, 10.0), 400.0);
    EXPECT_TRUE(std::isnan(ReduceAngle(kNaN, true)));
}

TEST(Angle, StoredOppositeSenseRoundTrips)
{
    // The pattern of stored rotations: stored = Reduce(-v), read = Reduce(-stored).
    for (double v : {0.0, 30.0, 179.25, 359.0, -45.0, 400.0})
    {
        // For v = 30 the stored value is 330, and reducing -330 gives 30 again. For v = -45 the
        // result is 315, so it is compared with the reduced v and not with v itself.
        const double stored = ReduceAngle(-v, true);
        EXPECT_NEAR(ReduceAngle(-stored, true), ReduceAngle(v, true), 1e-12) << v;
    }
}

TEST(Angle, AddAnglesReduces)
{
    EXPECT_DOUBLE_EQ(AddAngles(Angle(350.0), Angle(20.0)).GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(AddAngles(Angle(10.0), Angle(-20.0)).GetValue(), 350.0);
    EXPECT_DOUBLE_EQ(AddAngles(Angle(45.0), Angle(45.0)).GetValue(), 90.0);
}

TEST(Angle, RotatePoint2D)
{
    const Point2D centre{10.0, 20.0};
    Point2D out;
    // Counter-clockwise, exact at quarter turns.
    ASSERT_TRUE(RotatePoint2D(Angle(90.0), centre, Point2D{11.0, 20.0}, out));
    EXPECT_EQ(out.x, 10.0);
    EXPECT_EQ(out.y, 21.0);
    ASSERT_TRUE(RotatePoint2D(Angle(-90.0), centre, Point2D{11.0, 20.0}, out));
    EXPECT_EQ(out.x, 10.0);
    EXPECT_EQ(out.y, 19.0);
    // 540 is a full turn plus 180, so the offset (1, 1) from the centre becomes (-1, -1) and the
    // point lands on (9, 19).
    ASSERT_TRUE(RotatePoint2D(Angle(540.0), centre, Point2D{11.0, 21.0}, out));
    EXPECT_EQ(out.x, 9.0);
    EXPECT_EQ(out.y, 19.0);
    ASSERT_TRUE(RotatePoint2D(Angle(30.0), Point2D{0.0, 0.0}, Point2D{2.0, 0.0}, out));
    EXPECT_NEAR(out.x, std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(out.y, 1.0, 1e-12);

    // Not finite: refused, the point handed back.
    EXPECT_FALSE(RotatePoint2D(Angle(kNaN), centre, Point2D{1.0, 2.0}, out));
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.y, 2.0);
    EXPECT_FALSE(RotatePoint2D(Angle(10.0), centre, Point2D{kInf, 2.0}, out));
}

TEST(Angle, IsFace2)
{
    struct Case
    {
        double zenith;
        bool face2;
    };
    // The zenith counts after reduction to one turn, and face 2 begins beyond 180: -90 acts as 270
    // and is face 2, 450 acts as 90 and is not. Exactly 180 and NaN answer false.
    const Case cases[] = {{90.0, false}, {0.0, false}, {180.0, false}, {180.5, true},
                          {270.0, true}, {-90.0, true}, {450.0, false}, {kNaN, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsFace2(c.zenith), c.face2) << c.zenith;
}

TEST(Angle, ParseAngleAccepts)
{
    struct Case
    {
        const wchar_t* text;
        double degrees;
    };
    // Minutes count as 1/60 and seconds as 1/3600 of a degree: 12 30 36 is 12 + 0.5 + 0.01 =
    // 12.51. A leading minus covers the whole angle, so -12 degrees 30 minutes is -12.5 and not
    // -11.5.
    const Case cases[] = {
        {L"12.5", 12.5},
        {L"  -12.5  ", -12.5},
        {L"+7", 7.0},
        {L"1.5e-3", 1.5e-3},
        {L"12.5\u00B0", 12.5},
        {L"12\u00B030'", 12.5},
        {L"12\u00B030'36\"", 12.51},
        {L"12 30 36", 12.51},
        {L"12:30", 12.5},
        {L"12:30:36.5", 12.0 + 30.0 / 60.0 + 36.5 / 3600.0},
        {L"-12\u00B030'", -12.5},
        {L"0 0 0", 0.0},
    };
    for (const Case& c : cases)
    {
        // Starts away from zero so that the row "0 0 0" shows that the result was written.
        double out = -1.0;
        EXPECT_TRUE(ParseAngle(zvl::WString(c.text), out, 0)) << zvl::WString(c.text).ToUtf8();
        EXPECT_NEAR(out, c.degrees, 1e-12) << zvl::WString(c.text).ToUtf8();
    }
}

TEST(Angle, ParseAngleRefuses)
{
    // Minutes and seconds must stay below 60, only the last field may have a fraction, and a
    // fourth field, a trailing separator or a number too large for a double is refused.
    const wchar_t* texts[] = {
        L"",     L"   ",      L"abc",     L"12.5x",  L"12 60",    L"12 30 60", L"12.5 30",
        L"12 30.5 10", L"12:30:", L"--5",  L"1e",     L"1e999",    L"12 30 15 5", L"\u00B0",
    };
    for (const wchar_t* t : texts)
    {
        double out = 99.0;
        EXPECT_FALSE(ParseAngle(zvl::WString(t), out, 0)) << zvl::WString(t).ToUtf8();
        EXPECT_EQ(out, 0.0) << zvl::WString(t).ToUtf8();
    }
    double out = 99.0;
    // The same text is accepted with 0 as the last argument; with 1 it is refused and the output
    // is zeroed too.
    EXPECT_FALSE(ParseAngle(zvl::WString(L"12.5"), out, 1));
    EXPECT_EQ(out, 0.0);
}

TEST(Angle, ParseAngleIgnoresProcessLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = old ? old : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    double out = 0.0;
    EXPECT_TRUE(ParseAngle(zvl::WString(L"12.25"), out, 0));
    EXPECT_EQ(out, 12.25);
    // The locale belongs to the whole process and would carry over into later tests. The checks
    // above are EXPECT and not ASSERT, so a failing one still reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}
