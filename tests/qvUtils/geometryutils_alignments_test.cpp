/*
 * Checks the conversion of alignment elements to the math library's elements, the walkers that
 * step along alignments, lines and circles, and the distance and flat-arc helpers. Conversion
 * tests look at the returned element together with its status or log entry. Walker tests step
 * until a step is refused, then read the state: 0 before the first step, 2 at the end and 3 for a
 * walker that cannot go on. Kind 1 means geographic coordinates, where x holds the latitude and y
 * the longitude in degrees while distances and tolerances are in metres. Expected numbers come
 * from hand calculation or from separate long-double formulas.
 */
#include "qvUtils/QVGeometryUtils.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "support/LogCapture.h"
#include "support/WalkCheck.h"
#include "zvlmath/Alignment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

QVCoordRecord Vertex(double x, double y, double z = 0.0, const wchar_t* name = L"", std::uint32_t kind = 5)
{
    QVCoordRecord r(2, kind);
    r.SetXYZ(x, y, z);
    r.SetName(zvl::WString(name));
    return r;
}

// Returns a new element without point names; the caller must hand it to a part or a smart pointer.
QVAlignmentLine* MakeLine(double x0, double y0, double x1, double y1)
{
    auto* line = new QVAlignmentLine();
    line->SetStartPoint(x0, y0, zvl::WString());
    line->SetEndPoint(x1, y1, zvl::WString());
    return line;
}

// Collects the station after each accepted step, so the start is not in the list. The loop relies
// on the walker refusing a step once it is at its end.
std::vector<double> Stations(QVCurveWalker& walker, double distance)
{
    std::vector<double> out;
    while (walker.StepBy(distance))
    {
        double s = 0.0;
        walker.GetState(&s);
        out.push_back(s);
    }
    return out;
}

// Hands out N1, N2 and so on. The numbers reveal which points asked for a name and in which order.
class CountingNamer : public QVPointNamer
{
public:
    zvl::WString& NextName(zvl::WString& out) override
    {
        out = zvl::WString::Format(L"N%d", ++count);
        return out;
    }
    int count = 0;
};

} // namespace

// ---- conversions ----

TEST(AlignmentConversion, UnsupportedSpiralsFailTheBuild)
{
    QVAlignmentSpiral bloss;
    bloss.SetTransitionType(2);
    std::int32_t status = 0;
    EXPECT_EQ(ConvertHorizontalElement(&bloss, false, status), nullptr);
    // Both calls return null; only the status tells an unsupported spiral from a missing input.
    EXPECT_EQ(status, QVConversionUnsupportedSpiral);
    EXPECT_EQ(ConvertHorizontalElement(nullptr, false, status), nullptr);
    EXPECT_EQ(status, QVConversionNoInput);
    QVHorizontalAlignment part;
    part.AddElement(MakeLine(0, 0, 10, 0));
    // bloss lives on the stack, so a heap copy is handed over. One element that cannot be
    // converted makes the whole build return null, although the line before it is fine.
    part.AddElement(bloss.Clone());
    EXPECT_EQ(BuildHorizontalAlignment(&part), nullptr);
}

TEST(AlignmentConversion, SpiralLengthFromItsParameter)
{
    struct Case
    {
        double r1, r2;
    };
    // With parameter A = 100 the length is A² * |1/r1 - 1/r2|. A radius of 0 stands for a straight
    // end: 10000 / 200 = 50. For 100 and 200 it is 10000 * (0.01 - 0.005) = 50 as well.
    for (const Case c : {Case{0.0, 200.0}, Case{100.0, 200.0}})
    {
        QVAlignmentSpiral spiral;
        spiral.SetValue(7, 100.0);
        spiral.SetValue(1, c.r1);
        spiral.SetValue(6, c.r2);
        // Starts at a value other than 0, so the check below proves that the call writes the
        // status on success too.
        std::int32_t status = 2;
        std::unique_ptr<zvl::math::HorizontalElement> e(ConvertHorizontalElement(&spiral, false, status));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(status, 0);
        double length = 0.0;
        ASSERT_TRUE(e->GetLength(length));
        EXPECT_DOUBLE_EQ(length, 50.0) << c.r1;
    }
    // Equal radii make the difference of curvatures 0, so the parameter yields no usable length;
    // the case is reported as 805.
    QVAlignmentSpiral equal;
    equal.SetValue(7, 100.0);
    equal.SetValue(1, 100.0);
    equal.SetValue(6, 100.0);
    LogCapture cap;
    std::int32_t status = 2;
    std::unique_ptr<zvl::math::HorizontalElement> e(ConvertHorizontalElement(&equal, false, status));
    EXPECT_TRUE(cap.Has("qvUtils/QVGeometryUtils", 805));
    QVAlignmentSpiral straight;
    straight.SetValue(0, 10.0);
    cap.Clear();
    // Null comes with status 0 here, so a caller must test the pointer as well as the status.
    EXPECT_EQ(ConvertHorizontalElement(&straight, false, status), nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(cap.Has("qvUtils/QVGeometryUtils", 806));
}

TEST(AlignmentConversion, LinesArcsAndVerticalElements)
{
    std::unique_ptr<QVAlignmentLine> line(MakeLine(0, 0, 30, 40));
    std::int32_t status = 2;
    std::unique_ptr<zvl::math::HorizontalElement> l(ConvertHorizontalElement(line.get(), false, status));
    ASSERT_NE(l, nullptr);
    double length = 0.0;
    ASSERT_TRUE(l->GetLength(length));
    EXPECT_DOUBLE_EQ(length, 50.0);
    zvl::math::Angle dir;
    ASSERT_TRUE(l->GetStartDirection(dir));
    // Directions are in degrees clockwise from north, hence atan2(dx, dy) with x first: about
    // 36.87 for (30, 40).
    EXPECT_NEAR(dir.GetValue(), std::atan2(30.0, 40.0) * 180.0 / kPi, 1e-9);
    line->SetChained();
    // A chained element takes its start from the one before it, so it must not claim a start of
    // its own.
    std::unique_ptr<zvl::math::HorizontalElement> joined(ConvertHorizontalElement(line.get(), true, status));
    EXPECT_FALSE(joined->HasOwnStart());

    // Start equal to end with a centre: a full circle.
    QVAlignmentArc arc;
    arc.SetStartPoint(10.0, 0.0, zvl::WString());
    arc.SetEndPoint(10.0, 0.0, zvl::WString());
    arc.SetPoint(1, 0.0, 0.0, zvl::WString());
    std::unique_ptr<zvl::math::HorizontalElement> circle(ConvertHorizontalElement(&arc, false, status));
    ASSERT_NE(circle, nullptr);
    ASSERT_TRUE(circle->GetLength(length));
    // The radius is the distance from the centre to the start, 10, which gives 2 * π * 10.
    EXPECT_NEAR(length, 20.0 * kPi, 1e-9);

    QVVerticalElement vertical(2);
    vertical.SetStationAndElevation(100.0, 10.0);
    vertical.SetValue(2, 40.0);
    std::unique_ptr<zvl::math::VerticalElement> v(ConvertVerticalElement(&vertical));
    // Only a borrowed view of the element; v stays the owner.
    auto* c = dynamic_cast<zvl::math::VerticalCurveC*>(v.get());
    ASSERT_NE(c, nullptr);
    // The curve is centred on its station: 100 - 40 / 2 = 80.
    EXPECT_EQ(c->GetCurveStart(), 80.0);
    QVVerticalCurveRecord odd(7);
    EXPECT_EQ(ConvertVerticalCurveRecord(&odd), nullptr);
}

TEST(AlignmentConversion, CompletionAndPointsOfIntersection)
{
    QVAlignmentPI pi;
    pi.SetPoint(QVCoord2D(0.0, 100.0));
    // Completing a PI by its previous point alone succeeds without making a tangent line.
    EXPECT_TRUE(CompleteHorizontalElement(QVCoord2D(0, 0), &pi));
    EXPECT_EQ(pi.GetLine(), nullptr);

    // A line known by start, direction and length gets its end point.
    QVAlignmentLine line;
    line.SetValue(0, 90.0);
    line.SetValue(1, 25.0);
    // From (5, 5) the line runs 25 along direction 90, which is east, and so ends at (30, 5).
    EXPECT_TRUE(CompleteHorizontalElement(QVCoord2D(5.0, 5.0), &line));
    EXPECT_NEAR(line.GetEndPoint().x, 30.0, 1e-9);
    EXPECT_NEAR(line.GetEndPoint().y, 5.0, 1e-9);

    // The previous point lies on the PI: the line would be shorter than 1e-5 and is not added.
    QVAlignmentPI bend;
    bend.SetPoint(QVCoord2D(0.0, 100.0));
    ExpandPIElement(QVCoord2D(0.0, 100.0 - 1e-7), QVCoord2D(100.0, 100.0), 0.0, &bend);
    EXPECT_EQ(bend.GetLine(), nullptr);
    // An arc set beforehand must be kept by the expansion; the pointer comparison below would
    // notice a replacement.
    auto* own = new QVAlignmentArc();
    bend.SetArc(own);
    bend.SetValue(0, 30.0);
    ExpandPIElement(QVCoord2D(0.0, 0.0), QVCoord2D(100.0, 100.0), 0.0, &bend);
    EXPECT_EQ(bend.GetArc(), own);
    ASSERT_NE(bend.GetLine(), nullptr);
    // The PI is 100 from the previous point and the curve takes 30 of that, which leaves a line of
    // 70.
    EXPECT_NEAR(bend.GetLine()->GetValue(1), 70.0, 1e-9);
}

// Points the importer named keep their names; a chained line holding one point keeps its length.
TEST(AlignmentConversion, CompletionKeepsNamedPointsAndChainedLengths)
{
    QVAlignmentLine line;
    line.SetStartPoint(500000.0, 4500000.0, zvl::WString(L"TS1"));
    line.SetValue(0, 90.0);
    line.SetValue(1, 25.0);
    // The previous point (0, 0) is far from the line's own start. The own start wins, so the end
    // is 500000 + 25, and the computed end gets no name.
    EXPECT_TRUE(CompleteHorizontalElement(QVCoord2D(0.0, 0.0), &line));
    EXPECT_EQ(line.GetStartPointName(), zvl::WString(L"TS1"));
    EXPECT_EQ(line.GetEndPointName(), zvl::WString());
    EXPECT_NEAR(line.GetEndPoint().x, 500025.0, 1e-9);

    QVAlignmentArc arc;
    arc.SetStartPoint(500000.0, 4500000.0, zvl::WString(L"SC1"));
    arc.SetEndPoint(500100.0, 4499900.0, zvl::WString(L"CS1"));
    arc.SetValue(1, 100.0);
    arc.SetRotation(false);
    // Both ends are already known and named, so completion may fill in other values but must leave
    // the names alone.
    EXPECT_TRUE(CompleteHorizontalElement(QVCoord2D(0.0, 0.0), &arc));
    EXPECT_EQ(arc.GetStartPointName(), zvl::WString(L"SC1"));
    EXPECT_EQ(arc.GetEndPointName(), zvl::WString(L"CS1"));

    // Only one end point is set, so a length measured between the points would use an unset
    // coordinate. The given length of 50 has to win, whichever end is known.
    for (const bool atStart : {true, false})
    {
        QVAlignmentLine chained;
        chained.SetChained();
        chained.SetValue(1, 50.0);
        if (atStart)
            chained.SetStartPoint(500200.0, 4499900.0, zvl::WString(L"ST1"));
        else
            chained.SetEndPoint(500200.0, 4499850.0, zvl::WString(L"ST1"));
        std::int32_t status = 2;
        std::unique_ptr<zvl::math::HorizontalElement> e(ConvertHorizontalElement(&chained, true, status));
        ASSERT_NE(e, nullptr);
        double length = 0.0;
        ASSERT_TRUE(e->GetLength(length));
        EXPECT_EQ(length, 50.0) << atStart;
    }
}

// ---- alignment curves ----

TEST(AlignmentCurves, EmptyAndZeroLengthAlignments)
{
    QVAlignmentCurve empty(new zvl::math::HorizontalAlignment(), nullptr, 0, nullptr, nullptr);
    // An alignment without elements is at its end from the beginning, whereas zero length or no
    // alignment gives state 3.
    EXPECT_EQ(empty.GetState(nullptr), 2u);
    auto* h = new zvl::math::HorizontalAlignment();
    zvl::math::Line zero;
    zero.SetLength(0.0);
    h->AddElement(zero);
    QVAlignmentCurve flat(h, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(flat.GetState(nullptr), 3u);
    QVAlignmentCurve none(nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(none.GetState(nullptr), 3u);
    EXPECT_FALSE(none.StepBy(1.0));
    // Even a curve without an alignment returns a point object, so callers may dereference it.
    EXPECT_NE(none.GetPoint(), nullptr);
}

TEST(AlignmentCurves, DistanceStepsAndTheirRefusals)
{
    QVHorizontalAlignment part;
    part.AddElement(MakeLine(0, 0, 0, 100));
    std::unique_ptr<QVAlignmentCurve> curve(MakeAlignmentCurve(&part, 0, nullptr));
    ASSERT_NE(curve, nullptr);
    // A refused distance must leave the walker as it was: the state stays 0 and the walk below
    // still starts at 0.
    for (double bad : {-1.0, kNaN, kInf})
        EXPECT_FALSE(curve->StepBy(bad)) << bad;
    EXPECT_FALSE(curve->StepByChord(0.0));
    EXPECT_EQ(curve->GetState(nullptr), 0u);
    // The last step is cut from 30 to 10 so that the walk lands exactly on the end.
    EXPECT_EQ(Stations(*curve, 30.0), (std::vector<double>{30.0, 60.0, 90.0, 100.0}));
    EXPECT_EQ(curve->GetState(nullptr), 2u);
    // At the end further steps are refused until Reset starts the walk again.
    EXPECT_FALSE(curve->StepBy(30.0));
    EXPECT_TRUE(curve->Reset());
    EXPECT_TRUE(curve->StepBy(30.0));
    EXPECT_NEAR(curve->GetPoint()->y, 30.0, 1e-12);
}

TEST(AlignmentCurves, VerticalEndsShortenSteps)
{
    auto* h = new zvl::math::HorizontalAlignment();
    zvl::math::Line line;
    line.SetDirection(0.0);
    line.SetLength(100.0);
    h->AddElement(line);
    auto* v = new zvl::math::VerticalAlignment();
    v->AddElement(zvl::math::VerticalSegment(0.0, 0.0, 45.0, 4.5));
    v->AddElement(zvl::math::VerticalSegment(45.0, 4.5, 100.0, 4.5));
    QVAlignmentCurve curve(h, v, 0, nullptr, nullptr);
    // The grade changes at 45, so the second step is cut to 15. The next one is a full 30 from
    // there, to 75, and the last is cut at 100.
    EXPECT_EQ(Stations(curve, 30.0), (std::vector<double>{30.0, 45.0, 75.0, 100.0}));
    curve.Reset();
    curve.StepBy(30.0);
    // The first segment rises 4.5 over 45, a grade of 0.1, so the height at 30 is 3.
    EXPECT_NEAR(curve.GetPoint()->z, 3.0, 1e-12);
}

TEST(AlignmentCurves, GeographicStepsAreInDegrees)
{
    auto* h = new zvl::math::HorizontalAlignment();
    zvl::math::Line line;
    line.SetDirection(0.0);
    line.SetLength(1.0);
    h->AddElement(line);
    QVAlignmentCurve curve(h, nullptr, 1, nullptr, nullptr);
    ASSERT_TRUE(curve.StepBy(1.0));
    double s = 0.0;
    curve.GetState(&s);
    // One metre is 180 / (π * 6371000) degrees. The line's length of 1 is in degrees too, so this
    // step covers only a tiny part of it.
    EXPECT_DOUBLE_EQ(s, 8.993216059187306e-6);
}

TEST(AlignmentCurves, LinesWalkThroughTheirOwnVertices)
{
    QVLine square;
    square.AddVertex(Vertex(0, 0, 0, L"A"));
    square.AddVertex(Vertex(10, 0, 0, L"B"));
    square.AddVertex(Vertex(10, 10, 0, L"C"));
    square.AddVertex(Vertex(0, 10, 0, L"D"));
    square.MarkClosed(true);
    square.SetVertexBulge(1, 0.00001);  // 10 × 0.00001 × 0.5 < 0.0001: straight
    auto namer = std::make_shared<CountingNamer>();
    std::unique_ptr<QVAlignmentCurve> curve(MakeAlignmentCurve(&square, 0, namer));
    ASSERT_NE(curve, nullptr);
    // Closing adds the side from D back to A, which makes four elements from four vertices.
    EXPECT_EQ(curve->GetHorizontal()->GetElementCount(), 4);
    // The start point is read before the first step, because the loop records only points reached
    // by stepping.
    std::vector<std::wstring> names{curve->GetPoint()->GetName().c_str()};
    while (curve->StepBy(5.0))
        names.push_back(curve->GetPoint()->GetName().c_str());
    // With sides of 10 and steps of 5, every second stop is a vertex and keeps its own name. Only
    // the midpoints ask the namer, and the closed line ends on A again.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"N1", L"B", L"N2", L"C", L"N3", L"D", L"N4", L"A"}));

    QVLine bulged;
    bulged.AddVertex(Vertex(0, 0));
    bulged.AddVertex(Vertex(10, 0));
    bulged.SetVertexBulge(0, 0.5);
    // A bulged segment is refused in geographic coordinates, while the same line gives an arc in
    // planar ones.
    EXPECT_EQ(MakeAlignmentCurve(&bulged, 1, nullptr), nullptr);
    std::unique_ptr<QVAlignmentCurve> arc(MakeAlignmentCurve(&bulged, 0, nullptr));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetHorizontal()->GetElement(0)->GetKind(), 1);
    QVLine none;
    EXPECT_EQ(MakeAlignmentCurve(&none, 0, nullptr), nullptr);
}

// ---- circles, arcs and lines ----

namespace {

// A point of intersection whose pieces are a line of 7.158, a spiral of 24, an arc of radius 24 and a
// spiral of 24, from an alignment start far from the PI's own start.
zvl::math::HorizontalAlignment* PIAlignment(double startStation)
{
    auto* h = new zvl::math::HorizontalAlignment();
    // Moves the stations only; the geometry stays the same for each start station.
    h->GetStationing().SetStartStation(startStation);
    h->SetStartPoint(21.0, -63.5, 0.0);
    zvl::math::PIElement pi;
    pi.SetStartPoint(4.5, 50.0);
    pi.SetStartDirection(50.0);
    pi.GetCurves().Define(-24.0, -24.0, -24.0, -24.0, -24.0);
    pi.GetCurves().SetForwardDirection(zvl::math::Angle(-24.0));
    h->AddElement(pi);
    return h;
}

} // namespace

// Adding a short step to a large station can round back to the same value. The walk must then
// still go forward, reach the end within a bounded number of steps and not report unset points.
TEST(AlignmentCurves, ChordWalksAtLargeStationsMoveOnToTheEnd)
{
    struct Case
    {
        std::uint32_t kind;  // 1 geographic
        double start;
    };
    // The station stood still at the line-to-spiral joint from 2^28 (geographic) and 1e14 (planar).
    const Case cases[] = {{1, 0.0}, {1, 268435456.0}, {1, 1e10}, {0, 0.0}, {0, 1e14}, {0, 4e15}};
    for (const Case& c : cases)
    {
        zvl::math::HorizontalAlignment* h = PIAlignment(c.start);
        const zvl::math::HorizontalElement* pi = h->GetElement(0);
        ASSERT_NE(pi, nullptr);
        ASSERT_EQ(pi->GetPieces().size(), 4u);
        EXPECT_NEAR(pi->GetPieces()[0].length, 7.158, 1e-3);
        double length = 0.0;
        ASSERT_TRUE(h->GetLength(length));
        // Converts metres to the unit of the element lengths, which is degrees in the geographic
        // cases.
        const double metre = c.kind == 1 ? 8.993216059187306e-6 : 1.0;
        const int bound = qvtest::ChordWalkBound(*h, 44.0 * metre);
        QVAlignmentCurve curve(h, nullptr, c.kind, nullptr, nullptr);
        // The cap of 100000 steps ends the test even if the walk stands still.
        const auto walk = qvtest::WalkUntilEnd(curve, [&] { return curve.StepByChord(44.0); }, 100000);
        EXPECT_TRUE(walk.forward) << c.start;
        EXPECT_EQ(walk.state, 2u) << c.start;
        EXPECT_LE(walk.steps, bound) << c.start;
        EXPECT_TRUE(walk.refusedAfterEnd) << c.start;
        // Exact equality is intended: the last stop is the end station itself, not a sum of
        // rounded steps.
        EXPECT_EQ(walk.station, c.start + length) << c.start;
        // Points along the way are the curve's, never unset.
        curve.Reset();
        int unset = 0;
        // Limited by the same bound, so this second walk cannot run forever either.
        for (int n = 0; n <= bound && curve.StepByChord(44.0); ++n)
            unset += curve.GetPoint()->x == QVUnsetValue;
        EXPECT_EQ(unset, 0) << c.start;
    }
}

TEST(AlignmentCurves, StepsLostInTheStationsRoundingGoOnToPieceEnds)
{
    struct Case
    {
        double start;
        double scale;     // element lengths
        double distance;  // StepBy
    };
    // Near 1e14 neighbouring doubles are 1/64 apart, so adding 1e-4 changes nothing. Near 4e15 the
    // spacing is 0.5, and near 1e212 it is about 1.9e196.
    const Case cases[] = {
        {1e14, 1.0, 1e-4},        // below half the rounding unit of the station
        {1e14, 1.0, 0.3},
        {4e15, 1.0, 0.7},
        {1e212, 3e197, 1e196},    // lengths just above the station's rounding
        {1e212, 3e197, 5e197},
        {-1e212, 3e197, 2e196},
    };
    for (const Case& c : cases)
    {
        auto* h = new zvl::math::HorizontalAlignment();
        h->GetStationing().SetStartStation(c.start);
        zvl::math::Line line;
        line.SetDirection(10.0);
        line.SetLength(7.3 * c.scale);
        h->AddElement(line);
        zvl::math::ArcElement arc;
        // The arc and the spiral continue from the end of the element before them, so the three
        // pieces form one connected path.
        arc.SetOwnStart(false);
        arc.GetCurve().Init(5.1 * c.scale, 20.0 * c.scale, true);
        h->AddElement(arc);
        zvl::math::Spiral spiral;
        spiral.SetOwnStart(false);
        spiral.GetCurve().InitOneRadius(3.3 * c.scale, 20.0 * c.scale, true, false);
        h->AddElement(spiral);
        double length = 0.0;
        ASSERT_TRUE(h->GetLength(length)) << c.start;
        // Steps may be cut at the ends of the three elements, hence the 3 extra. For the second
        // case the length is 15.7, and 15.7 / 0.3 rounds up to 53, which allows 56 steps.
        const int bound = static_cast<int>(std::ceil(length / c.distance)) + 3;
        const int chordBound = qvtest::ChordWalkBound(*h, 0.001 * c.scale);
        QVAlignmentCurve curve(h, nullptr, 0, nullptr, nullptr);
        // Mode 0 steps by distance and mode 1 by chord tolerance, on the same curve after a reset.
        for (int mode = 0; mode < 2; ++mode)
        {
            curve.Reset();
            const auto walk = qvtest::WalkUntilEnd(
                curve, [&] { return mode == 0 ? curve.StepBy(c.distance) : curve.StepByChord(0.001 * c.scale); },
                1000000);
            EXPECT_TRUE(walk.forward) << c.start << " mode " << mode;
            EXPECT_EQ(walk.state, 2u) << c.start << " mode " << mode;
            EXPECT_LE(walk.steps, mode == 0 ? bound : chordBound) << c.start << " mode " << mode;
        }
    }
}

TEST(LineGeometry, GeographicDistancesFromAMillimetreToAThousandKilometres)
{
    constexpr long double kRadL = 0.017453292519943295769L;
    // The haversine formula in long double, on a sphere of radius 6371000 m.
    auto reference = [&](double lat1, double lon1, double lat2, double lon2) {
        const long double sp = std::sin((static_cast<long double>(lat1) - lat2) * kRadL / 2.0L);
        const long double sl = std::sin((static_cast<long double>(lon1) - lon2) * kRadL / 2.0L);
        const long double h = sp * sp + std::cos(lat1 * kRadL) * std::cos(lat2 * kRadL) * sl * sl;
        return 2.0L * std::asin(std::sqrt(h)) * 6371000.0L;
    };
    const double degreesPerMetre = 180.0 / (kPi * 6371000.0);
    for (double lat : {0.0, 40.0, -33.9, 60.0, 84.5})
        for (double d : {0.001, 0.01, 0.05, 0.1, 1.0, 10.0, 1000.0, 100000.0, 1000000.0})
        {
            const double lon = 16.25;
            // North along the meridian: the distance is d itself, to the rounding of the latitude.
            const double north = lat + d * degreesPerMetre;
            const double dn = PointDistance(Vertex(lat, lon), Vertex(north, lon), 1);
            // A double near 84.5 has a spacing of 1.4e-14 degrees, about 1.6e-9 m on the ground.
            // The fixed part of the tolerance covers this rounding of the input.
            EXPECT_NEAR(dn, d, 2e-9 + 1e-12 * d) << lat << " " << d;
            // East and north-east against the long-double form.
            const double east = lon + d * degreesPerMetre / std::cos(lat * kPi / 180.0);
            for (const auto& [bx, by] : {std::pair{lat, east}, std::pair{north, east}})
            {
                const long double ref = reference(lat, lon, bx, by);
                const double got = PointDistance(Vertex(lat, lon), Vertex(bx, by), 1);
                EXPECT_NEAR(got, static_cast<double>(ref), 1e-12 * static_cast<double>(ref) + 1e-12)
                    << lat << " " << d;
                // Exact equality: swapping the two points must give the same double, not merely a
                // close one.
                EXPECT_EQ(got, PointDistance(Vertex(bx, by), Vertex(lat, lon), 1)) << lat << " " << d;
            }
        }
}

// From a millimetre to the antipode, at several latitudes, against the angle between the two unit
// vectors in long double (atan2 of the cross and dot products). The haversine alone rounds to 1 near
// the antipode: there it was up to 11 cm short.
TEST(LineGeometry, GeographicDistancesAtEverySeparation)
{
    constexpr long double kRadL = 0.017453292519943295769236907684886L;
    constexpr long double kR = 6371000.0L;
    // Turns latitude and longitude into a vector of length 1 from the centre of the sphere.
    auto unit = [&](double lat, double lon) {
        const long double p = lat * kRadL, l = lon * kRadL;
        return std::array<long double, 3>{std::cos(p) * std::cos(l), std::cos(p) * std::sin(l), std::sin(p)};
    };
    auto reference = [&](double lat1, double lon1, double lat2, double lon2) {
        const auto u = unit(lat1, lon1), v = unit(lat2, lon2);
        const long double cx = u[1] * v[2] - u[2] * v[1], cy = u[2] * v[0] - u[0] * v[2],
                          cz = u[0] * v[1] - u[1] * v[0];
        const long double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
        return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * kR;
    };
    // The point at angle sigma along the bearing from (lat, lon), in long double, rounded to degrees.
    auto destination = [&](double lat, double lon, long double bearing, long double sigma) {
        const long double p = lat * kRadL;
        const long double p2 = std::asin(std::sin(p) * std::cos(sigma) + std::cos(p) * std::sin(sigma) * std::cos(bearing));
        const long double l2 = lon * kRadL + std::atan2(std::sin(bearing) * std::sin(sigma) * std::cos(p),
                                                        std::cos(sigma) - std::sin(p) * std::sin(p2));
        return std::pair<double, double>{static_cast<double>(p2 / kRadL), static_cast<double>(l2 / kRadL)};
    };
    // The fixed seed gives the same generator sequence on each run, so a failing pair can be found
    // again.
    std::mt19937 rng(33);
    std::uniform_real_distribution<long double> bearing(0.0L, 2.0L * std::numbers::pi_v<long double>);
    std::uniform_real_distribution<double> unitInterval(0.0, 1.0);
    const long double half = std::numbers::pi_v<long double> * kR;
    for (const double lat : {0.0, 12.5, -33.9, 45.0, 60.0, -84.5, 89.9, -89.999})
        for (int i = 0; i < 400; ++i)
        {
            // Half the spans log-uniform from 1 mm to the half circle, half that far short of it.
            const long double span = 1e-3L * std::pow(static_cast<long double>(half / 1e-3L), unitInterval(rng));
            const long double d = i % 2 ? span : half - span;
            const double lon = -180.0 + 360.0 * unitInterval(rng);
            const auto [lat2, lon2] = destination(lat, lon, bearing(rng), d / kR);
            // Measured from the rounded end point, not taken from d, so rounding the destination
            // to double degrees does not count as an error of the function.
            const long double ref = reference(lat, lon, lat2, lon2);
            const double got = PointDistance(Vertex(lat, lon), Vertex(lat2, lon2), 1);
            EXPECT_NEAR(got, static_cast<double>(ref), 1e-15 * static_cast<double>(ref) + 1e-11)
                << lat << " " << lon << " to " << lat2 << " " << lon2;
            EXPECT_EQ(got, PointDistance(Vertex(lat2, lon2), Vertex(lat, lon), 1));
        }
    // The reported cases: a micro-degree short of the antipode, on the equator and across a pole.
    EXPECT_NEAR(PointDistance(Vertex(0, 0), Vertex(1e-6, 180), 1), 20015086.684826, 1e-6);
    EXPECT_NEAR(PointDistance(Vertex(89.9, 30), Vertex(-89.899999, -150), 1), 20015086.684826, 1e-6);
    EXPECT_NEAR(PointDistance(Vertex(0, 0), Vertex(0, 180), 1), static_cast<double>(half), 1e-8);
    // The points lie on either side of the 180 degree meridian, only 2e-7 degrees or about 2.2 cm
    // apart, although their longitudes differ by almost 360.
    EXPECT_NEAR(PointDistance(Vertex(0, 179.9999999), Vertex(0, -179.9999999), 1),
                static_cast<double>(reference(0, 179.9999999, 0, -179.9999999)), 1e-12);
}

TEST(LineGeometry, GeographicHalfCirclesOfACentimetreKeepTheirBulge)
{
    QVDataset dataset(L"G");
    // Makes the dataset geographic, so chords have to be converted to metres before the flatness
    // test. In plain degrees the 1 cm chord would be about 9e-8 and its half circle would look
    // flat.
    dataset.GetCoordinateSystem().SetCoordinateType(1);
    const double metre = 180.0 / (kPi * 6371000.0);
    auto* halfCircle = new QVLine();
    const std::uint32_t geographic = QVCoordRecord::CoordTypeGeographic;
    halfCircle->AddVertex(Vertex(40.0, 16.0, 0.0, L"", geographic));
    halfCircle->AddVertex(Vertex(40.0 + 0.01 * metre, 16.0, 0.0, L"", geographic));
    halfCircle->SetVertexBulge(0, 1.0);
    // Sagitta 5 m × 0.0002 / 2 = 0.5 mm: flat.
    auto* flat = new QVLine();
    flat->AddVertex(Vertex(40.0, 16.0, 0.0, L"", geographic));
    flat->AddVertex(Vertex(40.0 + 5.0 * metre, 16.0, 0.0, L"", geographic));
    flat->SetVertexBulge(0, 0.0002);
    dataset.AddObject(halfCircle);
    dataset.AddObject(flat);
    // Adding the line must not merge its two vertices, which are only 1 cm apart; otherwise there
    // would be no segment to test.
    ASSERT_EQ(halfCircle->GetVertexCount(), 2);
    EXPECT_EQ(StraightenFlatArcs(dataset), 1u);
    // The sagitta is 0.01 m × 1 / 2 = 5 mm, well above that of the flat line, so the bulge stays.
    EXPECT_EQ(halfCircle->GetVertexBulge(0), 1.0);
    EXPECT_EQ(flat->GetVertexBulge(0), 0.0);
}

TEST(AlignmentCurves, LineSegmentsBeyondTheDoublesGiveNoCurve)
{
    struct Case
    {
        const char* name;
        double x0, x1, bulge;
    };
    const Case cases[] = {
        {"straight, length beyond the doubles", -1e308, 1e308, 0.0},
        {"bulged, arc length beyond the doubles", 0.0, 5e306, 100.0},
    };
    for (const Case& c : cases)
    {
        QVLine line;
        line.AddVertex(Vertex(c.x0, 0.0));
        line.AddVertex(Vertex(c.x1, 0.0));
        // Adds an ordinary second segment of length 10: one segment that overflows is enough to
        // refuse the whole line.
        line.AddVertex(Vertex(c.x1, 10.0));
        line.SetVertexBulge(0, c.bulge);
        EXPECT_EQ(std::unique_ptr<QVAlignmentCurve>(MakeAlignmentCurve(&line, 0, nullptr)), nullptr) << c.name;
    }
}

TEST(CircleGeometry, FramesOfTheArbitraryAxisAlgorithm)
{
    QVCircleGeometry c;
    c.SetRadius(2.0);
    c.SetCenter(Vertex(1.0, 1.0, 1.0));
    c.SetNormal(QVCoordTriple(0.0, 0.0, 1.0));
    QVCoordTriple p;
    c.PointAtAngle(0.0, p);
    // Centre x 1 plus radius 2. A quarter turn later the offset is on y instead.
    EXPECT_NEAR(p.x, 3.0, 1e-12);
    EXPECT_NEAR(p.y, 1.0, 1e-12);
    c.PointAtAngle(kPi / 2.0, p);
    EXPECT_NEAR(p.x, 1.0, 1e-12);
    EXPECT_NEAR(p.y, 3.0, 1e-12);
    // W = (0, 1, 0) for a normal close to z: the first axis is W × n, almost +x.
    c.SetNormal(QVCoordTriple(0.01, 0.01, 1.0));
    EXPECT_GT(c.GetFrame(0, 0), 0.99);
    // 0.02 is beyond the algorithm's limit of 1/64, which 0.01 was not. The reference axis
    // changes, and with it the direction of angle 0.
    c.SetNormal(QVCoordTriple(0.02, 0.0, 1.0));
    EXPECT_NEAR(c.GetFrame(0, 0), 0.0, 1e-12);  // W = (0, 0, 1): first axis along y
}

TEST(CircleGeometry, DensifiedArcsAndCircles)
{
    QVArc arc;
    arc.SetXYZ(5.0, 5.0, 0.0);
    arc.SetValue(0, 10.0);
    arc.SetValue(1, 0.0);
    arc.SetValue(2, 90.0);
    DexCoordinateSystem settings;
    QVLine line;
    DensifyArc(arc, QVCoordTriple(0.0, 0.0, 1.0), settings, line);
    // A tolerance of 0.001 on radius 10 gives steps of 2 * acos(1 - 0.0001), about 0.02828 rad. A
    // quarter turn holds 55.5 of them: 55 full steps and a shorter last one to the end.
    ASSERT_EQ(line.GetVertexCount(), 57);  // start, 55 chord points, end
    EXPECT_NEAR(line.GetVertex(56)->x, 5.0, 1e-9);
    EXPECT_NEAR(line.GetVertex(56)->y, 15.0, 1e-9);

    // The alignment curve of the same arc ends at the same points.
    std::unique_ptr<QVAlignmentCurve> curve(MakeAlignmentCurve(&arc, 0, nullptr));
    ASSERT_NE(curve, nullptr);
    // A copy, because the walk below moves the curve on and the start is compared afterwards.
    QVCoordRecord first = *curve->GetPoint();
    EXPECT_NEAR(first.x, line.GetVertex(0)->x, 1e-9);
    EXPECT_NEAR(first.y, line.GetVertex(0)->y, 1e-9);
    while (curve->StepByChord(0.001))
    {
    }
    EXPECT_EQ(curve->GetState(nullptr), 2u);
    EXPECT_NEAR(curve->GetPoint()->x, 5.0, 1e-9);
    EXPECT_NEAR(curve->GetPoint()->y, 15.0, 1e-9);

    QVCircle circle;
    circle.SetXYZ(0.0, 0.0, 0.0);
    circle.SetValue(0, 0.0005);  // tolerance not below the radius: steps of π
    QVLine ring;
    DensifyCircle(circle, QVCoordTriple(0.0, 0.0, 1.0), settings, ring);
    // The points are at 0, π and 2π, so the last one repeats the first.
    EXPECT_EQ(ring.GetVertexCount(), 3);

    QVArcGeometry full;
    full.SetAngles(1.0, 1.0);
    // Equal start and end angles mean a full turn, not an empty arc.
    EXPECT_DOUBLE_EQ(full.GetSweep(), 2.0 * kPi);
}

TEST(CircleGeometry, WalkersRefuseStepsThatWouldNeverEnd)
{
    struct Case
    {
        double radius, tolerance;
    };
    for (const Case c : {Case{kNaN, 0.001}, Case{0.0, 0.001}, Case{10.0, 0.0}, Case{10.0, -1.0}, Case{10.0, kNaN}})
    {
        QVCircleGeometry g;
        g.SetRadius(c.radius);
        // The walker is given the address of g, so g has to be declared first and outlive it.
        QVCircleWalker walker(&g, 5, nullptr);
        EXPECT_FALSE(walker.StepByChord(c.tolerance)) << c.radius << " " << c.tolerance;
        // The refusal also changes the state to 3, unlike a refused distance on an alignment
        // curve, which leaves the state at 0.
        EXPECT_EQ(walker.GetState(nullptr), 3u);
    }
    QVCircleGeometry g;
    g.SetRadius(10.0);
    QVCircleWalker walker(&g, 5, nullptr);
    EXPECT_FALSE(walker.StepBy(-1.0));
    EXPECT_EQ(walker.GetState(nullptr), 3u);
    LogCapture cap;
    // Asking for a point in state 3 is allowed but is logged as 811; the returned point is not
    // used here.
    walker.GetPoint();
    EXPECT_TRUE(cap.Has("qvUtils/QVGeometryUtils", 811));
    // Reset clears state 3, because the circle itself is valid and only the step was refused.
    EXPECT_TRUE(walker.Reset());
    EXPECT_TRUE(walker.StepByChord(1e-14));  // tiny tolerances still advance
    double s = 0.0;
    walker.GetState(&s);
    // The station must really have grown; a step that is accepted without progress would keep a
    // caller's loop running forever.
    EXPECT_GT(s, 0.0);
}

TEST(LineGeometry, FlatArcsDistancesAndExtents)
{
    QVDataset dataset(L"D");
    auto* single = new QVLine();
    single->AddVertex(Vertex(0, 0));
    // The bulge belongs to the segment after vertex 0, which does not exist here, so there is no
    // chord to judge and nothing to count.
    single->SetVertexBulge(0, 0.0002);
    auto* shortChord = new QVLine();
    shortChord->AddVertex(Vertex(0, 0));
    shortChord->AddVertex(Vertex(5, 0));
    shortChord->SetVertexBulge(0, 0.0002);
    auto* longChord = new QVLine();
    longChord->AddVertex(Vertex(0, 0));
    longChord->AddVertex(Vertex(20, 0));
    longChord->SetVertexBulge(0, 0.0002);
    // A line of one vertex comes first: later lines are still straightened.
    dataset.AddObject(single);
    dataset.AddObject(shortChord);
    dataset.AddObject(longChord);
    // The sagittas are 5 × 0.0002 / 2 = 0.0005 and 20 × 0.0002 / 2 = 0.002. Only the first is
    // small enough to be flattened, so one arc is counted.
    EXPECT_EQ(StraightenFlatArcs(dataset), 1u);
    EXPECT_EQ(shortChord->GetVertexBulge(0), 0.0);
    EXPECT_EQ(longChord->GetVertexBulge(0), 0.0002);

    // One degree of arc on the sphere: 6371000 * π / 180.
    EXPECT_NEAR(PointDistance(Vertex(0, 0), Vertex(0, 1), 1), 111194.93, 0.01);
    EXPECT_EQ(PointDistance(Vertex(1, 2), Vertex(1, 2), 1), 0.0);
    EXPECT_EQ(PointDistance(Vertex(0, 0), Vertex(3, 4), 0), 5.0);

    QVExtent3D extent;
    double v[6];
    // An extent that was not set returns false but still writes its outputs, so the array may be
    // read without being initialised first.
    EXPECT_FALSE(extent.Get(v[0], v[1], v[2], v[3], v[4], v[5]));
    EXPECT_EQ(v[3], 0.0);
    extent.Set(0, 0, 0, 1, 1, 1);
    EXPECT_TRUE(extent.IsValid());
    // Differs from the valid extent above only in its first bound, 1 instead of 0, and that alone
    // makes it invalid.
    EXPECT_FALSE(QVExtent3D(1, 0, 0, 1, 1, 1).IsValid());
}
