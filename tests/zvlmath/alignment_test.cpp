#include "zvlmath/Alignment.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

using namespace zvl::math;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

struct SpiralCase
{
    const char* name;
    int kind;  // 2 clothoid, 3 cubic parabola
    double length;
    double k0;
    double k1;
};

// Long-double reference of a piece's world point at distance s (Simpson's rule for the clothoid).
void Reference(const CurvePiece& p, double s, long double& x, long double& y)
{
    long double u = 0.0L, v = 0.0L;
    const long double dk = (static_cast<long double>(p.k1) - p.k0) / p.length;
    if (p.kind == 3)
    {
        u = s;
        v = p.k0 * static_cast<long double>(s) * s / 2.0L + dk * s * s * static_cast<long double>(s) / 6.0L;
    }
    else
    {
        const int n = 200000;
        const long double h = static_cast<long double>(s) / n;
        for (int i = 0; i <= n; ++i)
        {
            const long double t = h * i;
            const long double phi = t * (p.k0 + 0.5L * dk * t);
            const long double w = (i == 0 || i == n) ? 1.0L : (i % 2 ? 4.0L : 2.0L);
            u += w * std::cos(phi);
            v += w * std::sin(phi);
        }
        u *= h / 3.0L;
        v *= h / 3.0L;
    }
    const long double sa = std::sin(static_cast<long double>(p.azimuth));
    const long double ca = std::cos(static_cast<long double>(p.azimuth));
    x = p.x + u * sa + v * ca;
    y = p.y + u * ca - v * sa;
}

const SpiralCase kSpirals[] = {
    {"long flat L1000 A2000", 2, 1000.0, 0.0, 1000.0 / (2000.0 * 2000.0)},
    {"tight A20 L100", 2, 100.0, 0.0, 100.0 / 400.0},
    {"between two radii", 2, 150.0, 1.0 / 500.0, 1.0 / 200.0},
    {"counter-clockwise", 2, 120.0, 0.0, -1.0 / 150.0},
    {"out of a curve", 2, 80.0, -1.0 / 90.0, 0.0},
    {"cubic parabola", 3, 90.0, 0.0, 1.0 / 300.0},
};

} // namespace

TEST(SpiralAccuracy, OffsetsMatchALongDoubleReference)
{
    if (LDBL_MANT_DIG <= DBL_MANT_DIG)
        GTEST_SKIP() << "long double is no wider than double";
    for (const SpiralCase& c : kSpirals)
    {
        CurvePiece p{c.kind, 0.31, -0.27, 37.0 * kPi / 180.0, c.length, c.k0, c.k1};
        for (double f : {0.25, 0.5, 0.8, 1.0})
        {
            const double s = f * c.length;
            double x = 0.0, y = 0.0, az = 0.0;
            EvaluatePiece(p, s, x, y, az);
            long double rx = 0.0L, ry = 0.0L;
            Reference(p, s, rx, ry);
            const double bound = 1e-9 * c.length / 1000.0 + 0.5 * std::nextafter(std::fabs(x) + std::fabs(y), kInf) -
                                 0.5 * (std::fabs(x) + std::fabs(y));
            EXPECT_LE(std::fabs(static_cast<long double>(x) - rx), bound) << c.name << " at " << s;
            EXPECT_LE(std::fabs(static_cast<long double>(y) - ry), bound) << c.name << " at " << s;
        }
    }
}

TEST(SpiralAccuracy, NoChordStepExceedsItsTolerance)
{
    for (const SpiralCase& c : kSpirals)
    {
        const CurvePiece p{c.kind, 0.0, 0.0, 0.4, c.length, c.k0, c.k1};
        for (double tol : {0.001, 0.05})
        {
            double s = 0.0;
            int steps = 0;
            while (s < c.length && steps < 100000)
            {
                const double step = PieceChordStep(p, s, tol);
                ASSERT_GT(step, 0.0) << c.name;
                double ax, ay, bx, by, az;
                EvaluatePiece(p, s, ax, ay, az);
                EvaluatePiece(p, s + step, bx, by, az);
                const double cx = bx - ax, cy = by - ay, chord = std::hypot(cx, cy);
                for (int k = 1; k < 20; ++k)
                {
                    double mx, my;
                    EvaluatePiece(p, s + step * k / 20.0, mx, my, az);
                    const double deviation = std::fabs((mx - ax) * cy - (my - ay) * cx) / chord;
                    EXPECT_LE(deviation, tol * (1.0 + 1e-9)) << c.name << " at " << s;
                }
                s += step;
                ++steps;
            }
            EXPECT_GE(s, c.length) << c.name;
        }
    }
}

TEST(ChordStep, SmallTolerancesKeepTheirStepAndBadOnesAreRefused)
{
    // 2·acos(1 − t/R) is 0 in doubles here; the asin form is not.
    EXPECT_NEAR(ChordStepAngle(1000.0, 1e-14), 4.0 * std::asin(std::sqrt(5e-18)), 1e-24);
    EXPECT_GT(ChordStepAngle(1000.0, 1e-14), 0.0);
    EXPECT_NEAR(ChordStepAngle(10.0, 0.001), 2.0 * std::acos(1.0 - 0.0001), 1e-12);
    EXPECT_EQ(ChordStepAngle(10.0, 10.0), kPi);
    EXPECT_EQ(ChordStepAngle(10.0, 50.0), kPi);
    for (double tol : {0.0, -1.0, kNaN, kInf})
        EXPECT_EQ(ChordStepAngle(10.0, tol), 0.0) << tol;
    for (double r : {0.0, -3.0, kNaN, kInf})
        EXPECT_EQ(ChordStepAngle(r, 0.001), 0.0) << r;
}

TEST(AngleChord, StartDirectionOfLinesArcsAndSpirals)
{
    Angle a;
    ASSERT_TRUE(a.SetFromChord({0, 0}, {10, 10}, 0.0, 0.0, std::sqrt(200.0), 0));
    EXPECT_NEAR(a.GetValue(), 45.0, 1e-9);
    // A quarter circle clockwise from (0,0) to (10,-10) about (0,-10) starts east.
    ASSERT_TRUE(a.SetFromChord({0, 0}, {10, -10}, 10.0, 10.0, 10.0 * kPi / 2.0, 0));
    EXPECT_NEAR(a.GetValue(), 90.0, 1e-9);
    EXPECT_FALSE(a.SetFromChord({0, 0}, {0, 0}, 0.0, 0.0, 1.0, 0));
    EXPECT_FALSE(a.SetFromChord({0, 0}, {1, 0}, 0.0, 0.0, kNaN, 0));
    EXPECT_FALSE(a.SetFromChord({0, 0}, {1, 0}, 0.0, 0.0, 5.0, 0));  // chord and length disagree
    Angle d;
    ASSERT_TRUE(d.SetFromDelta(1.0, 0.0));
    EXPECT_EQ(d.GetValue(), 0.0);
    ASSERT_TRUE(d.SetFromDelta(0.0, 1.0));
    EXPECT_EQ(d.GetValue(), 90.0);
    EXPECT_FALSE(d.SetFromDelta(0.0, 0.0));
}

TEST(ArcDefinitions, FormsAndRefusals)
{
    ArcDefinition d;
    ASSERT_TRUE(ArcDefinition::FromRadiusAndEnds(d, 10.0, {0, 0}, {10, -10}, true));
    EXPECT_NEAR(d.centreX, 0.0, 1e-9);
    EXPECT_NEAR(d.centreY, -10.0, 1e-9);
    EXPECT_NEAR(d.sweep.GetValue(), 90.0, 1e-9);
    EXPECT_FALSE(ArcDefinition::FromRadiusAndEnds(d, 1.0, {0, 0}, {10, 0}, true));
    ASSERT_TRUE(ArcDefinition::FromStartCentreEnd(d, {0, 10}, {0, 0}, {10, 0}, true));
    EXPECT_NEAR(d.sweep.GetValue(), 90.0, 1e-9);
    ASSERT_TRUE(ArcDefinition::FromStartCentreEnd(d, {0, 10}, {0, 0}, {0, 10}, true));
    EXPECT_TRUE(d.fullCircle);
    EXPECT_FALSE(ArcDefinition::FromStartCentreEnd(d, {0, 10}, {0, 0}, {0, 12}, true));
    ASSERT_TRUE(ArcDefinition::FromRadialDirections(d, 5.0, Angle(0.0), {1, 1}, Angle(180.0), true));
    EXPECT_NEAR(d.GetLength(), 5.0 * kPi, 1e-9);
    EXPECT_NEAR(d.startY, 6.0, 1e-12);
    // A bulge of 1 is a half circle, counter-clockwise.
    ASSERT_TRUE(ArcDefinition::FromChordAndBulge(d, {0, 0}, {10, 0}, 1.0));
    EXPECT_NEAR(d.GetRadius(), 5.0, 1e-9);
    EXPECT_FALSE(d.clockwise);
    EXPECT_FALSE(ArcDefinition::FromChordAndBulge(d, {0, 0}, {0, 0}, 1.0));
    EXPECT_FALSE(ArcDefinition::FromChordAndBulge(d, {0, 0}, {1, 0}, kNaN));
}

TEST(HorizontalAlignments, StationingAcrossJoinedElements)
{
    HorizontalAlignment h;
    h.GetStationing().SetStartStation(100.0);
    h.SetStartPoint(0.0, 0.0, 0.0);
    Line line;
    line.SetDirection(90.0);
    line.SetLength(50.0);
    ASSERT_TRUE(h.AddElement(line));
    ArcElement arc;
    arc.SetOwnStart(false);
    arc.GetCurve().Init(10.0 * kPi / 2.0, 10.0, true);
    ASSERT_TRUE(h.AddElement(arc));
    double length = 0.0;
    ASSERT_TRUE(h.GetLength(length));
    EXPECT_NEAR(length, 50.0 + 5.0 * kPi, 1e-12);
    double x = 0.0, y = 0.0;
    ASSERT_TRUE(h.GetCoordinatesAtStation(125.0, x, y));
    EXPECT_NEAR(x, 25.0, 1e-12);
    EXPECT_NEAR(y, 0.0, 1e-12);
    ASSERT_TRUE(h.GetCoordinatesAtStation(150.0 + 5.0 * kPi, x, y));
    EXPECT_NEAR(x, 60.0, 1e-9);
    EXPECT_NEAR(y, -10.0, 1e-9);
    EXPECT_EQ(h.FindElementAtStation(99.0), -1);
    EXPECT_EQ(h.FindElementAtStation(170.0), -1);
    EXPECT_EQ(h.FindElementAtStation(kNaN), -1);
    EXPECT_EQ(h.FindElementAtStation(151.0), 1);
}

TEST(HorizontalAlignments, PointsOfIntersectionFollowTheirNeighbours)
{
    // Back tangent north from (0,0), a PI at (0,100) with radius 50, on to (100,100).
    HorizontalAlignment h;
    h.SetStartPoint(0.0, 0.0, 0.0);
    PIElement pi;
    pi.GetCurves().Define(0.0, 100.0, 0.0, 50.0, 0.0);
    h.AddElement(pi);
    Line last;
    last.SetPoints(50.0, 100.0, 100.0, 100.0);
    h.AddElement(last);
    const HorizontalElement* e = h.GetElement(0);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->GetResolvedLength(), 50.0 + 25.0 * kPi, 1e-9);
    double x = 0.0, y = 0.0, az = 0.0;
    e->GetResolvedEnd(x, y, az);
    EXPECT_NEAR(x, 50.0, 1e-9);
    EXPECT_NEAR(y, 100.0, 1e-9);
    EXPECT_NEAR(az, 90.0, 1e-9);
}

TEST(Profiles, IntersectionsWithParabolas)
{
    Profile p;
    const double a[5] = {0.0, 10.0, 0.0, 0.0, 0.0};
    const double b[5] = {100.0, 20.0, 40.0, 80.0, 0.0};
    const double c[5] = {200.0, 10.0, 0.0, 200.0, 0.0};
    VerticalCurveC e;
    for (const double* r : {a, b, c})
    {
        e.Init(r, false);
        p.AddElement(e);
    }
    double z = 0.0;
    ASSERT_TRUE(p.GetElevationAtStation(50.0, z));
    EXPECT_NEAR(z, 15.0, 1e-12);
    ASSERT_TRUE(p.GetElevationAtStation(100.0, z));
    // Grades +0.1 and -0.1 over a 40 m curve: 20 − 0.2·40/8.
    EXPECT_NEAR(z, 19.0, 1e-12);
    ASSERT_TRUE(p.GetElevationAtStation(150.0, z));
    EXPECT_NEAR(z, 15.0, 1e-12);
    EXPECT_FALSE(p.GetElevationAtStation(250.0, z));
    EXPECT_EQ(p.FindElementAtStation(90.0, 0), 1);
}
