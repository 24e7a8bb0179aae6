/*
 * Checks plan and profile geometry against values worked out by hand or by an independent
 * integration: first single curve pieces and arc definitions, then alignments of joined elements,
 * then inputs at the edge of the double range. Coordinates are x east and y north. Directions run
 * clockwise from north, in degrees except for the azimuth of a CurvePiece, which is in radians,
 * and positive curvature turns right. A query or initialiser that cannot give a finite result is
 * expected to answer false, so its outputs count only after it answered true.
 */
#include "zvlmath/Alignment.h"
#include "zvlmath/Rounding.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

using namespace zvl::math;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// One piece to test. Curvature runs linearly from k0 to k1 over the length; each is 1/R with a
// sign, and 0 where the piece is straight.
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
    // u runs along the start tangent and v to its right. The azimuth comes in only at the end, so
    // the integration is the same for every direction.
    long double u = 0.0L, v = 0.0L;
    const long double dk = (static_cast<long double>(p.k1) - p.k0) / p.length;
    // Here s is measured along the tangent, not the curve, so u is s itself. For length 90 into
    // radius 300 the end offset is 90²/(6·300) = 4.5.
    if (p.kind == 3)
    {
        u = s;
        v = p.k0 * static_cast<long double>(s) * s / 2.0L + dk * s * s * static_cast<long double>(s) / 6.0L;
    }
    else
    {
        // Simpson's rule needs an even number of intervals; an odd n would give the last points
        // the wrong weights.
        const int n = 200000;
        const long double h = static_cast<long double>(s) / n;
        for (int i = 0; i <= n; ++i)
        {
            const long double t = h * i;
            // The direction at t is the integral of the curvature, k0·t + dk·t²/2. The tight case
            // reaches 100·0.25/2 = 12.5 radians, nearly two full turns.
            const long double phi = t * (p.k0 + 0.5L * dk * t);
            const long double w = (i == 0 || i == n) ? 1.0L : (i % 2 ? 4.0L : 2.0L);
            u += w * std::cos(phi);
            v += w * std::sin(phi);
        }
        u *= h / 3.0L;
        v *= h / 3.0L;
    }
    // Turns the local offsets into world axes: at azimuth 0, u adds to y and v to x; at 90
    // degrees, u adds to x and v is taken from y.
    const long double sa = std::sin(static_cast<long double>(p.azimuth));
    const long double ca = std::cos(static_cast<long double>(p.azimuth));
    x = p.x + u * sa + v * ca;
    y = p.y + u * ca - v * sa;
}

// A clothoid with parameter A ends at curvature L/A², so A20 over L100 gives 100/400 = 0.25, a
// radius of 4.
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
    // Without extra precision the reference would carry rounding as large as that of the result,
    // and the bound below would prove nothing.
    if (LDBL_MANT_DIG <= DBL_MANT_DIG)
        GTEST_SKIP() << "long double is no wider than double";
    for (const SpiralCase& c : kSpirals)
    {
        // The start lies close to zero so that the ulp of the coordinates stays small and does not
        // hide an error of the integration.
        CurvePiece p{c.kind, 0.31, -0.27, 37.0 * kPi / 180.0, c.length, c.k0, c.k1};
        for (double f : {0.25, 0.5, 0.8, 1.0})
        {
            const double s = f * c.length;
            double x = 0.0, y = 0.0, az = 0.0;
            EvaluatePiece(p, s, x, y, az);
            long double rx = 0.0L, ry = 0.0L;
            Reference(p, s, rx, ry);
            // The allowance grows with the length, 1e-9 for 1000 and 1e-10 for 100, plus half an
            // ulp at the size of the coordinates for their own rounding.
            const double bound = 1e-9 * c.length / 1000.0 + 0.5 * zvl::math::Ulp(std::fabs(x) + std::fabs(y));
            EXPECT_LE(std::fabs(static_cast<long double>(x) - rx), bound) << c.name << " at " << s;
            EXPECT_LE(std::fabs(static_cast<long double>(y) - ry), bound) << c.name << " at " << s;
        }
    }
}

// Walks each piece chord by chord with the step that PieceChordStep gives at the current distance,
// and samples the curve between the ends of each chord.
TEST(SpiralAccuracy, NoChordStepExceedsItsTolerance)
{
    for (const SpiralCase& c : kSpirals)
    {
        const CurvePiece p{c.kind, 0.0, 0.0, 0.4, c.length, c.k0, c.k1};
        for (double tol : {0.001, 0.05})
        {
            double s = 0.0;
            int steps = 0;
            // The cap ends a walk whose steps are too small to get anywhere; the check after the
            // loop then fails because s is short of the length.
            while (s < c.length && steps < 100000)
            {
                const double step = PieceChordStep(p, s, tol);
                ASSERT_GT(step, 0.0) << c.name;
                double ax, ay, bx, by, az;
                EvaluatePiece(p, s, ax, ay, az);
                EvaluatePiece(p, s + step, bx, by, az);
                const double cx = bx - ax, cy = by - ay, chord = std::hypot(cx, cy);
                // Curvature changes along the step, so the largest deviation need not lie in the
                // middle; 19 inner points are tried.
                for (int k = 1; k < 20; ++k)
                {
                    double mx, my;
                    EvaluatePiece(p, s + step * k / 20.0, mx, my, az);
                    // The cross product of offset and chord, divided by the chord's length, is the
                    // perpendicular distance from the chord.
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

// At radius 1000 and tolerance 1e-14 the angle is about 8.9e-9 radians, whose ulp is some 1.7e-24.
// The allowed 1e-24 therefore demands the very same double.
TEST(ChordStep, SmallTolerancesKeepTheirStepAndBadOnesAreRefused)
{
    // 2·acos(1 − t/R) is 0 in doubles here; the asin form is not.
    EXPECT_NEAR(ChordStepAngle(1000.0, 1e-14), 4.0 * std::asin(std::sqrt(5e-18)), 1e-24);
    EXPECT_GT(ChordStepAngle(1000.0, 1e-14), 0.0);
    EXPECT_NEAR(ChordStepAngle(10.0, 0.001), 2.0 * std::acos(1.0 - 0.0001), 1e-12);
    // From a tolerance equal to the radius on, the angle stays at a half turn and grows no
    // further.
    EXPECT_EQ(ChordStepAngle(10.0, 10.0), kPi);
    EXPECT_EQ(ChordStepAngle(10.0, 50.0), kPi);
    // A refusal is an angle of 0. An infinite tolerance is refused too, unlike the large finite 50
    // above.
    for (double tol : {0.0, -1.0, kNaN, kInf})
        EXPECT_EQ(ChordStepAngle(10.0, tol), 0.0) << tol;
    for (double r : {0.0, -3.0, kNaN, kInf})
        EXPECT_EQ(ChordStepAngle(r, 0.001), 0.0) << r;
}

TEST(AngleChord, StartDirectionOfLinesArcsAndSpirals)
{
    Angle a;
    // Radii of 0 at both ends mean a straight line, so the length has to equal the chord, here
    // √200.
    ASSERT_TRUE(a.SetFromChord({0, 0}, {10, 10}, 0.0, 0.0, std::sqrt(200.0), 0));
    EXPECT_NEAR(a.GetValue(), 45.0, 1e-9);
    // A quarter circle clockwise from (0,0) to (10,-10) about (0,-10) starts east.
    ASSERT_TRUE(a.SetFromChord({0, 0}, {10, -10}, 10.0, 10.0, 10.0 * kPi / 2.0, 0));
    EXPECT_NEAR(a.GetValue(), 90.0, 1e-9);
    EXPECT_FALSE(a.SetFromChord({0, 0}, {0, 0}, 0.0, 0.0, 1.0, 0));
    EXPECT_FALSE(a.SetFromChord({0, 0}, {1, 0}, 0.0, 0.0, kNaN, 0));
    EXPECT_FALSE(a.SetFromChord({0, 0}, {1, 0}, 0.0, 0.0, 5.0, 0));  // chord and length disagree
    Angle d;
    // The first argument is the northing difference and the second the easting difference, the
    // reverse of the x, y order of the points above.
    ASSERT_TRUE(d.SetFromDelta(1.0, 0.0));
    EXPECT_EQ(d.GetValue(), 0.0);
    ASSERT_TRUE(d.SetFromDelta(0.0, 1.0));
    EXPECT_EQ(d.GetValue(), 90.0);
    EXPECT_FALSE(d.SetFromDelta(0.0, 0.0));
}

TEST(ArcDefinitions, FormsAndRefusals)
{
    ArcDefinition d;
    // Two circles of radius 10 pass through these points, with centres (0,-10) and (10,0). Going
    // clockwise by the shorter arc picks the first.
    ASSERT_TRUE(ArcDefinition::FromRadiusAndEnds(d, 10.0, {0, 0}, {10, -10}, true));
    EXPECT_NEAR(d.centreX, 0.0, 1e-9);
    EXPECT_NEAR(d.centreY, -10.0, 1e-9);
    EXPECT_NEAR(d.sweep.GetValue(), 90.0, 1e-9);
    // Half the chord is 5, so no circle of radius 1 reaches both ends.
    EXPECT_FALSE(ArcDefinition::FromRadiusAndEnds(d, 1.0, {0, 0}, {10, 0}, true));
    ASSERT_TRUE(ArcDefinition::FromStartCentreEnd(d, {0, 10}, {0, 0}, {10, 0}, true));
    EXPECT_NEAR(d.sweep.GetValue(), 90.0, 1e-9);
    // Equal start and end mean a whole turn, not an arc of no length.
    ASSERT_TRUE(ArcDefinition::FromStartCentreEnd(d, {0, 10}, {0, 0}, {0, 10}, true));
    EXPECT_TRUE(d.fullCircle);
    // The start is 10 from the centre and the end 12, so no circle about it holds both.
    EXPECT_FALSE(ArcDefinition::FromStartCentreEnd(d, {0, 10}, {0, 0}, {0, 12}, true));
    // The directions point outwards from the centre: 0 from (1,1) puts the start at (1,6), and the
    // half turn is 5π long.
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
    // Without a start of its own the arc begins at the line's end, (50,0), heading east. Its
    // centre is then (50,-10), and a quarter turn to the right ends at (60,-10).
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
    // The alignment covers stations 100 to about 165.7. A station on either side, or NaN, gives
    // index -1.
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
    // A turn of 90 degrees at radius 50 has tangents of 50·tan(45°) = 50, so the arc runs from
    // (0,50) to (50,100), where the next line starts.
    pi.GetCurves().Define(0.0, 100.0, 0.0, 50.0, 0.0);
    h.AddElement(pi);
    Line last;
    last.SetPoints(50.0, 100.0, 100.0, 100.0);
    h.AddElement(last);
    const HorizontalElement* e = h.GetElement(0);
    ASSERT_NE(e, nullptr);
    // The element's length takes in the straight of 50 from (0,0) to the start of the arc, as well
    // as the quarter circle of 25π.
    EXPECT_NEAR(e->GetResolvedLength(), 50.0 + 25.0 * kPi, 1e-9);
    double x = 0.0, y = 0.0, az = 0.0;
    e->GetResolvedEnd(x, y, az);
    EXPECT_NEAR(x, 50.0, 1e-9);
    EXPECT_NEAR(y, 100.0, 1e-9);
    EXPECT_NEAR(az, 90.0, 1e-9);
}

// Whole turns of a direction are taken off in degrees, where they are exact: a line at 45 degrees
// plus any number of turns runs where one at 45 degrees does (before, a direction of 45 + 2^40 turns
// went into radians with its rounding, and a 100 m line ended 5 cm off).
TEST(HorizontalAlignments, WholeTurnsOfADirectionChangeNothing)
{
    const double x0 = 512345.678, y0 = 4123456.789;
    const double d = 100.0 / std::sqrt(2.0);
    // The largest counts are 2^30 and ±2^40. Even 45 + 360·2^40, about 4e14, is a whole number
    // below 2^53, so SetDirection receives the angle without rounding.
    for (const double turns : {0.0, 1.0, -3.0, 1000.0, 1073741824.0, 1099511627776.0, -1099511627776.0})
    {
        HorizontalAlignment h;
        h.SetStartPoint(x0, y0, 0.0);
        Line line;
        line.SetDirection(45.0 + 360.0 * turns);
        line.SetLength(100.0);
        ASSERT_TRUE(h.AddElement(line));
        ArcElement arc;
        arc.SetOwnStart(false);
        arc.GetCurve().Init(50.0, 200.0, true);
        ASSERT_TRUE(h.AddElement(arc));
        double x = 0.0, y = 0.0;
        ASSERT_TRUE(h.GetCoordinatesAtStation(100.0, x, y)) << turns;
        EXPECT_NEAR(x, x0 + d, 1e-8) << turns;
        EXPECT_NEAR(y, y0 + d, 1e-8) << turns;
        double az = 0.0;
        ASSERT_TRUE(h.GetDirectionAtStation(150.0, az)) << turns;
        // At station 150 the arc has turned 50/200 = 0.25 radians, about 14.32 degrees, so the
        // direction is near 59.32. The remainder lets an answer differ by whole turns.
        EXPECT_NEAR(std::remainder(az - (45.0 + 50.0 / 200.0 * 180.0 / kPi), 360.0), 0.0, 1e-9) << turns;
    }
}

// A point of intersection whose incoming tangent ends within rounding of its point: the few ulps
// between them are no direction, so the curves turn from the incoming direction (before, from a
// direction across the rounding, here due east).
TEST(HorizontalAlignments, PointOfIntersectionReachedWithinRounding)
{
    const double x0 = 498765.4321, y0 = 4501234.5678;
    // Resolves the line alone first, to learn which doubles its end comes to. The PI is then
    // placed relative to those.
    HorizontalAlignment reach;
    reach.SetStartPoint(x0, y0, 0.0);
    Line line;
    line.SetDirection(30.0);
    line.SetLength(1000.0);
    ASSERT_TRUE(reach.AddElement(line));
    double ex = 0.0, ey = 0.0, az = 0.0;
    ASSERT_NE(reach.GetElement(0), nullptr);
    reach.GetElement(0)->GetResolvedEnd(ex, ey, az);
    for (const int ulps : {0, 1, 3})
    {
        HorizontalAlignment h;
        h.SetStartPoint(x0, y0, 0.0);
        ASSERT_TRUE(h.AddElement(line));
        double px = ex;
        // Each pass moves the PI one ulp east, about 6e-11 at this easting.
        for (int k = 0; k < ulps; ++k)
            px = std::nextafter(px, INFINITY);
        PIElement pi;
        pi.GetCurves().Define(px, ey, 0.0, 300.0, 0.0);
        ASSERT_TRUE(h.AddElement(pi));
        Line out;
        // The line starts 600 from the PI at azimuth 75, and that start point gives the PI its
        // outgoing direction. The line itself runs at about 69.6 degrees, so the two cannot be
        // confused.
        out.SetPoints(px + 600.0 * std::sin(75.0 * kPi / 180.0), ey + 600.0 * std::cos(75.0 * kPi / 180.0),
                      px + 700.0, ey + 200.0);
        ASSERT_TRUE(h.AddElement(out));
        const HorizontalElement* e = h.GetElement(1);
        ASSERT_NE(e, nullptr) << ulps;
        ASSERT_FALSE(e->GetPieces().empty()) << ulps;
        // The first piece must take the 30 degrees of the line before it, even with a gap of 0,
        // which has no direction at all.
        EXPECT_NEAR(e->GetPieces().front().azimuth * 180.0 / kPi, 30.0, 1e-9) << ulps;
        double x = 0.0, y = 0.0;
        e->GetResolvedEnd(x, y, az);
        EXPECT_NEAR(std::remainder(az - 75.0, 360.0), 0.0, 1e-6) << ulps;
    }
}

TEST(Profiles, IntersectionsWithParabolas)
{
    Profile p;
    const double a[5] = {0.0, 10.0, 0.0, 0.0, 0.0};
    // The fourth value is the station where the element begins: 100 − 40/2 = 80 for this curve of
    // length 40.
    const double b[5] = {100.0, 20.0, 40.0, 80.0, 0.0};
    const double c[5] = {200.0, 10.0, 0.0, 200.0, 0.0};
    VerticalCurveC e;
    for (const double* r : {a, b, c})
    {
        // The same object is refilled for each record, so the profile has to keep its own copy of
        // what was added.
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
    // Station 90 lies before the intersection at 100 but on its parabola, which begins at 80, so
    // the index is that of the curve.
    EXPECT_EQ(p.FindElementAtStation(90.0, 0), 1);
}

namespace {

// Every station query of a horizontal alignment answers false or a finite value.
void ExpectNoNonFiniteAnswer(const HorizontalAlignment& h, double station, const char* what)
{
    double x = 0.0, y = 0.0, az = 0.0, length = 0.0;
    // The query stands left of the ||, so it runs first and its outputs are looked at only if it
    // answered true.
    EXPECT_TRUE(!h.GetCoordinatesAtStation(station, x, y) || (std::isfinite(x) && std::isfinite(y))) << what;
    EXPECT_TRUE(!h.GetDirectionAtStation(station, az) || std::isfinite(az)) << what;
    EXPECT_TRUE(!h.GetLength(length) || std::isfinite(length)) << what;
}

} // namespace

// The inputs are finite and the overflow arises in what is derived from them. The largest double
// is about 1.8e308: 1/1e-310 exceeds it, and so do the curvature rate 0.02/1e-310 = 2e308 and the
// turn 1e300/(2·1e-10) = 5e309.
TEST(DegenerateCurves, SpiralsWhoseCurvatureOrTurnIsNotFiniteAreRefused)
{
    struct Case
    {
        const char* name;
        // These numbers go to SetKind and are one less than the CurvePiece kinds used in
        // SpiralCase.
        int kind;      // 1 clothoid, 2 cubic parabola
        double length;
        double r1;     // 0: straight start
        double r2;     // 0: straight end
    };
    const Case cases[] = {
        {"length 1e-310 into radius 50", 1, 1e-310, 0.0, 50.0},
        {"cubic parabola, length 1e-310", 2, 1e-310, 0.0, 50.0},
        {"radius 1e-310 out to straight", 1, 100.0, 1e-310, 0.0},
        {"between radii, one 1e-310", 1, 100.0, 1e-310, 50.0},
        {"turn beyond the largest double", 1, 1e300, 0.0, 1e-10},
        {"cubic parabola, offset beyond the largest double", 2, 1e200, 0.0, 1e10},
    };
    for (const Case& c : cases)
    {
        Spiral spiral;
        spiral.GetCurve().SetKind(c.kind);
        // The last argument of InitOneRadius is true for a curve from straight into the radius and
        // false for one out of it.
        const bool made = c.r1 == 0.0   ? spiral.GetCurve().InitOneRadius(c.length, c.r2, true, true)
                          : c.r2 == 0.0 ? spiral.GetCurve().InitOneRadius(c.length, c.r1, true, false)
                                        : spiral.GetCurve().InitTwoRadii(c.length, c.r1, c.r2, true);
        EXPECT_FALSE(made) << c.name;
        double length = 0.0;
        EXPECT_FALSE(spiral.GetLength(length)) << c.name;
        spiral.SetStartPoint(500000.0, 4000000.0);
        spiral.SetStartDirection(30.0);
        EXPECT_FALSE(spiral.Resolve(500000.0, 4000000.0, 30.0, 0.0, nullptr)) << c.name;
        HorizontalAlignment h;
        h.SetStartPoint(500000.0, 4000000.0, 0.0);
        EXPECT_FALSE(h.AddElement(spiral)) << c.name << ": a curve without a length holds NaN";
    }
    // The same laws just inside the range still give curves.
    Spiral fine;
    // 0.02/1e-300 = 2e298 still fits a double. The second call replaces this curve, so only the
    // one between two radii is resolved.
    ASSERT_TRUE(fine.GetCurve().InitOneRadius(1e-300, 50.0, true, true));
    ASSERT_TRUE(fine.GetCurve().InitTwoRadii(100.0, 1e-300, 50.0, true));
    EXPECT_TRUE(fine.Resolve(500000.0, 4000000.0, 0.0, 0.0, nullptr));
}

TEST(DegenerateCurves, ArcsWhoseCurvatureOrTurnIsNotFiniteDoNotResolve)
{
    struct Case
    {
        const char* name;
        double length;
        double radius;
    };
    // In the first two the curvature is finite and the turn overflows: 1/6.4e-308 is about
    // 1.6e307, and times the length 100 that is 1.6e309. In the third the curvature itself
    // overflows.
    const Case cases[] = {
        {"radius 6.4e-308", 100.0, 6.4e-308},
        {"length 1.06e9, radius 1.1e-306", 1.06e9, 1.1e-306},
        {"subnormal radius", 1.0, 1e-310},
    };
    for (const Case& c : cases)
    {
        HorizontalAlignment h;
        h.GetStationing().SetStartStation(1000.0);
        h.SetStartPoint(500000.0, 4000000.0, 0.0);
        ArcElement arc;
        arc.SetStartPoint(500000.0, 4000000.0);
        arc.SetStartDirection(45.0);
        arc.GetCurve().Init(c.length, c.radius, true);
        double length = 0.0;
        EXPECT_FALSE(arc.GetLength(length)) << c.name;
        EXPECT_FALSE(arc.Resolve(500000.0, 4000000.0, 45.0, 1000.0, nullptr)) << c.name;
        ASSERT_TRUE(h.AddElement(arc)) << c.name << ": its values are finite";
        // An element can be accepted and still not resolve. GetElement then gives null, so callers
        // must test the pointer before use.
        EXPECT_EQ(h.GetElement(0), nullptr) << c.name;
        EXPECT_FALSE(h.GetLength(length)) << c.name;
        for (double s : {1000.0, 1000.0 + 1e-6, 1050.0})
        {
            double x = 0.0, y = 0.0, az = 0.0;
            EXPECT_FALSE(h.GetCoordinatesAtStation(s, x, y)) << c.name;
            EXPECT_FALSE(h.GetDirectionAtStation(s, az)) << c.name;
        }
        Alignment a;
        a.SetStartPoint(500000.0, 4000000.0, 0.0);
        a.AddHorizontalElement(arc);
        double value = 0.0;
        EXPECT_FALSE(a.GetValueAtStation(10.0, value)) << c.name;
    }
}

TEST(DegenerateCurves, ArcDefinitionsAreFiniteOrRefused)
{
    // A chord of 5e306: every bulge gives a finite arc or none; the long ones have no finite length.
    for (double bulge : {0.01, 0.5, 1.0, -1.0, 10.0, 100.0, -1e4})
    {
        ArcDefinition d;
        // A bulge is the tangent of a quarter of the turn, and the radius is chord·(1 +
        // b²)/(4·|b|). Bulge 1 gives 2.5e306; -1e4 gives about 1.25e310, which no double holds.
        if (ArcDefinition::FromChordAndBulge(d, {0.0, 0.0}, {5e306, 0.0}, bulge))
        {
            EXPECT_TRUE(std::isfinite(d.GetLength()) && std::isfinite(d.GetRadius())) << bulge;
            EXPECT_TRUE(std::isfinite(d.centreX) && std::isfinite(d.centreY)) << bulge;
        }
        else
            EXPECT_GE(std::fabs(bulge), 10.0) << bulge << ": a half circle of this chord is finite";
    }
    ArcDefinition d;
    // The radius, about 1.25e308, still fits, but the arc is nearly a full circle and its length,
    // about 7.8e308, does not.
    EXPECT_FALSE(ArcDefinition::FromChordAndBulge(d, {0.0, 0.0}, {5e306, 0.0}, 100.0));
    EXPECT_FALSE(ArcDefinition::FromCentreAndDirection(d, {500000.0, 0.0}, {500000.0, 1e-310}, Angle(0.0), true));
    EXPECT_FALSE(ArcDefinition::FromRadialDirections(d, 1e-310, Angle(0.0), {0.0, 0.0}, Angle(90.0), true));
    // A huge radius over a short chord is a usable, almost straight arc.
    ASSERT_TRUE(ArcDefinition::FromRadiusAndEnds(d, 1e200, {500000.0, 0.0}, {500001.0, 0.0}, true));
    // The turn is about 1e-200 radians. It has to survive as a tiny number, not become 0, for
    // radius times turn to give 1.
    EXPECT_NEAR(d.GetLength(), 1.0, 1e-9);
}

TEST(DegenerateCurves, ElementsHoldingValuesThatAreNotFiniteAreRefused)
{
    HorizontalAlignment h;
    Line good;
    good.SetDirection(0.0);
    good.SetLength(10.0);
    ASSERT_TRUE(h.AddElement(good));

    // Each element below has one value that is not finite, so its refusal can be put down to that
    // value.
    Line nanLength = good;
    nanLength.SetLength(kNaN);
    Line infStart = good;
    infStart.SetStartPoint(kInf, 0.0);
    Line nanDirection = good;
    nanDirection.SetDirection(kNaN);
    ArcElement nanRadius;
    nanRadius.GetCurve().Init(10.0, kNaN, true);
    ArcElement infLength;
    infLength.GetCurve().Init(kInf, 100.0, false);
    Spiral nanParameter;
    nanParameter.GetCurve().InitOneRadius(30.0, 300.0, true, true);
    // The curve is made with good values first; the NaN then goes in through SetParameter, not
    // through InitOneRadius.
    nanParameter.SetParameter(kNaN, true);
    PIElement nanPI;
    nanPI.GetCurves().Define(0.0, 100.0, 0.0, kNaN, 0.0);
    PIElement infPI;
    infPI.GetCurves().Define(kInf, 100.0, 0.0, 50.0, 0.0);
    const std::pair<const char*, const HorizontalElement*> refused[] = {
        {"line, NaN length", &nanLength},   {"line, infinite start", &infStart},
        {"line, NaN direction", &nanDirection}, {"arc, NaN radius", &nanRadius},
        {"arc, infinite length", &infLength}, {"spiral, NaN parameter", &nanParameter},
        {"PI, NaN radius", &nanPI},         {"PI, infinite position", &infPI},
    };
    for (const auto& [name, element] : refused)
        EXPECT_FALSE(h.AddElement(*element)) << name;
    // Refused elements leave no trace: the count and the exact length are those of the first line
    // alone.
    EXPECT_EQ(h.GetElementCount(), 1);
    double length = 0.0;
    ASSERT_TRUE(h.GetLength(length));
    EXPECT_EQ(length, 10.0);

    Profile p;
    const double record[5] = {0.0, 10.0, 0.0, 0.0, 0.0};
    VerticalCurveC c;
    c.Init(record, false);
    ASSERT_TRUE(p.AddElement(c));
    VerticalCurveC optional = c;
    optional.SetOptional(kNaN, true);
    VerticalCurveA a;
    a.Init(10.0, kNaN, 50.0);
    VerticalCurveB b;
    b.Init(50.0, 10.0, kInf);
    // Only the first two entries are made with new, and they are deleted by index below; the
    // others point to locals. A row put in front of them would break those deletes.
    const std::pair<const char*, const VerticalElement*> verticals[] = {
        {"segment, infinite height", new VerticalSegment(0.0, kInf, 10.0, 0.0)},
        {"segment, NaN bulge", new VerticalSegment(0.0, 0.0, 10.0, 0.0, kNaN)},
        {"curve A, NaN parameter", &a},
        {"curve B, infinite radius", &b},
        {"curve C, NaN optional value", &optional},
    };
    for (const auto& [name, element] : verticals)
        EXPECT_FALSE(p.AddElement(*element)) << name;
    delete verticals[0].second;
    delete verticals[1].second;
    EXPECT_EQ(p.GetElementCount(), 1);
}

TEST(DegenerateCurves, LongVerticalCurvesKeepTheirEnds)
{
    // A parabola over 1e200 of station: its curvature is tiny, not 0.
    Profile p;
    p.AddElement(VerticalSegment(0.0, 0.0, 10.0, 0.0));
    VerticalCurveA a;
    // The square of the length is 1e400, beyond the doubles. A curvature got by dividing by it
    // would be 0, and the curve would miss its end height of 1e190.
    a.Init(1e190, 0.0, 1e200);
    ASSERT_TRUE(p.AddElement(a));
    double z = 0.0;
    ASSERT_TRUE(p.GetElevationAtStation(1e200, z));
    // Compared as a ratio, since an absolute tolerance means nothing at a height of 1e190.
    EXPECT_NEAR(z / 1e190, 1.0, 1e-12);
    ASSERT_TRUE(p.GetElevationAtStation(10.0, z));
    EXPECT_EQ(z, 0.0);
}

TEST(HorizontalAlignments, QueriesAtLargeStationsReachEveryElementEnd)
{
    // Near 3e15 neighbouring doubles are 0.5 apart, so start + 123.456 becomes start + 123.5, past
    // the true end of the line. A query there must still be answered.
    for (double start : {0.0, 1e7, 1e14, 3e15})
    {
        HorizontalAlignment h;
        h.GetStationing().SetStartStation(start);
        h.SetStartPoint(500000.0, 4000000.0, 0.0);
        Line line;
        line.SetDirection(30.0);
        line.SetLength(123.456);
        h.AddElement(line);
        ArcElement arc;
        arc.SetOwnStart(false);
        arc.GetCurve().Init(77.7, 250.0, false);
        h.AddElement(arc);
        Spiral spiral;
        spiral.SetOwnStart(false);
        // The spiral leaves the arc's radius of 250 on the same left-hand side and runs out to
        // straight.
        spiral.GetCurve().InitOneRadius(45.3, 250.0, false, false);
        h.AddElement(spiral);
        for (int i = 0; i < h.GetElementCount(); ++i)
        {
            const HorizontalElement* e = h.GetElement(i);
            ASSERT_NE(e, nullptr);
            // The end station is summed in doubles as a caller would do it, so it carries that
            // rounding into the query.
            for (double s : {e->GetStartStation(), e->GetStartStation() + e->GetResolvedLength()})
            {
                double x = 0.0, y = 0.0;
                EXPECT_TRUE(h.GetCoordinatesAtStation(s, x, y)) << start << " element " << i;
                ExpectNoNonFiniteAnswer(h, s, "large station");
            }
        }
    }
}
