/*
 * Checks how cross-section lines are taken in, traced into layers and written as templates on an
 * alignment. Points enter a record's left or right vertex graph through AddCrossSectionLine or
 * AddPolylineToGraph; BuildRecordLayers turns the graphs into top and bottom polylines, and
 * WriteCrossSections turns collected polylines into shared templates and station entries.
 * BuildCrossSections is tested as the whole path from input sets to templates. Small helpers
 * convert between literal coordinate pairs and the library types, so a case can be a plain table
 * row. Refused or skipped input is recognised by a numbered log entry as well as by the result.
 * Side codes are 0 for left, 1 for right and 2 for a line to be split at offset 0.
 */
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVCrossSectionSet.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/XSectionUtils.h"
#include "support/LogCapture.h"
#include "zvlutils/Values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;
using zvl::WString;

namespace {

// LogCapture::Has is asked for an entry by this source and a number, so it has to equal the source
// the tested code logs under.
const char* const kSource = "qvUtils/XSectionUtils";
using Pts = std::vector<std::pair<double, double>>;

std::vector<QVCoord2D> Coords(const Pts& pts)
{
    std::vector<QVCoord2D> out;
    for (const auto& [x, y] : pts)
        out.emplace_back(x, y);
    return out;
}

Pts Of(const CrossSectionHalfLine& half)
{
    Pts out;
    for (const QVCoord2D& p : half.points)
        out.emplace_back(p.x, p.y);
    return out;
}

// Compares coordinates alone: pointNames and breakBefore are left out, so a test that depends on
// them checks them separately.
Pts Of(const CrossSectionPolyline& p)
{
    Pts out;
    for (std::size_t i = 0; i < p.Size(); ++i)
        out.emplace_back(p.offsets[i], p.elevations[i]);
    return out;
}

// p.Size() == 0 is evaluated before the append takes place, so the first point gets the break flag
// and the later ones do not. A case that needs another break sets it by hand afterwards.
CrossSectionPolyline Layer(const Pts& pts, double station = 0.0, const wchar_t* name = L"L")
{
    CrossSectionPolyline p(name, station);
    for (const auto& [x, y] : pts)
        p.Append(x, y, WString(), p.Size() == 0);
    return p;
}

// Passes four zero slopes and one empty name per point. The name count has to match the point
// count, since the graph code refuses lists of different lengths.
bool AddLine(CrossSectionRecordMap& records, const Pts& pts, const wchar_t* name, double station, bool design,
             int side = 2)
{
    const double slopes[4] = {0, 0, 0, 0};
    std::vector<WString> names(pts.size());
    return AddCrossSectionLine(Coords(pts), names, name, station, design, false, side, slopes, records);
}

// The size check returns from this helper before an index could run past the shorter list, but the
// calling test goes on. The tolerance of 1e-9 absorbs arithmetic rounding and is far below the
// millimetre steps of the tested code.
void ExpectNear(const Pts& got, const Pts& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
    }
}

} // namespace

TEST(XSectionRecords, NamesSlopesAndShapes)
{
    // The bottom polylines carry the record name with "_B" added. SetRecordName has to renew all
    // the names together, so X gives X_B for the bottom and not A_B.
    CrossSectionRecord record(L"A", 10.0);
    EXPECT_EQ(record.leftTop.name, WString(L"A"));
    EXPECT_EQ(record.GetLeftBottom().name, WString(L"A_B"));
    EXPECT_EQ(record.GetRightTop().name, WString(L"A"));
    EXPECT_EQ(record.GetRightBottom().name, WString(L"A_B"));
    SetRecordName(record, L"X");
    EXPECT_EQ(record.GetRecordName(), WString(L"X"));
    EXPECT_EQ(record.rightBottom.name, WString(L"X_B"));

    // Each row is merged into a polyline holding start 2, rising 1, falling 0.5. A larger start
    // wins with all its values, zeros included, provided one ratio is non-zero: (3, 2, 0) replaces
    // everything. With an equal start a zero ratio keeps the old one, so (2, 0, 1.5) changes
    // falling alone.
    struct Case
    {
        double start, rising, falling;
        double wantStart, wantRising, wantFalling;
    } cases[] = {
        {5.0, 0.0, 0.0, 2.0, 1.0, 0.5},  // larger start, no ratio: unchanged
        {2.0, 0.0, 1.5, 2.0, 1.0, 1.5},  // equal start: only the non-zero ratio
        {1.0, 3.0, 3.0, 2.0, 1.0, 0.5},  // smaller start: unchanged
        {3.0, 2.0, 0.0, 3.0, 2.0, 0.0},  // larger start: all three
    };
    for (const Case& c : cases)
    {
        CrossSectionPolyline p(L"P", 0.0);
        SetPolylineSlope(p, 2.0, 1.0, 0.5);
        MergePolylineSlope(p, c.start, c.rising, c.falling);
        EXPECT_EQ(p.slopeStart, c.wantStart);
        EXPECT_EQ(p.risingSlope, c.wantRising);
        EXPECT_EQ(p.fallingSlope, c.wantFalling);
    }

    // Names and stations differ on purpose: two polylines at different stations must count as one
    // shape when their points agree. The elevations 1 and 1.0004 are within the tolerance, while
    // 1.0006 below is outside it.
    CrossSectionPolyline a = Layer({{0, 0}, {2, 1}}, 10.0, L"A");
    CrossSectionPolyline b = Layer({{0, 0}, {2, 1.0004}}, 20.0, L"B");
    EXPECT_TRUE(IsSameShape(a, b));
    // The ordering has to agree with IsSameShape here. If one of them were less than the other, a
    // set ordered by it would keep two entries for one shape.
    EXPECT_FALSE(ShapeLess(a, b) || ShapeLess(b, a));
    b.elevations[1] = 1.0006;
    EXPECT_FALSE(IsSameShape(a, b));
    EXPECT_TRUE(ShapeLess(a, b));
    b.elevations[1] = 1.0;
    // A slope set on one polyline alone must not separate the shapes, neither in the equality nor
    // in the order.
    b.risingSlope = 1.5;
    EXPECT_TRUE(IsSameShape(a, b));
    EXPECT_FALSE(ShapeLess(a, b) || ShapeLess(b, a));

    // The per-point vectors are read by a common index, so the moved-from polyline has to be left
    // with all of them empty.
    CrossSectionPolyline moved(std::move(a));
    EXPECT_EQ(moved.Size(), 2u);
    EXPECT_TRUE(a.offsets.empty() && a.breakBefore.empty() && a.pointNames.empty());
}

TEST(XSectionRecords, CollectionCopiesDeeplyAndNullShapeLogs)
{
    QVAlignment alignment;
    alignment.SetName(L"Road");
    // The collection's name is the alignment's name followed by the suffix. Without an alignment
    // the suffix is dropped too, so the one built below with L"x" has an empty name.
    CrossSectionCollection original(nullptr, &alignment, L"_G");
    EXPECT_EQ(original.name, WString(L"Road_G"));
    // AddPolylineCopy stores a copy of its own and skips a polyline without points, which is why
    // the size stays 1 after the second call.
    AddPolylineCopy(original, original.leftTop, Layer({{0, 0}, {1, 1}}));
    AddPolylineCopy(original, original.leftTop, Layer({}));
    EXPECT_EQ(original.leftTop.size(), 1u);
    {
        CrossSectionCollection copy(original);
        CrossSectionCollection assigned(nullptr, nullptr, L"x");
        EXPECT_TRUE(assigned.name.IsEmpty());
        assigned = original;
        // Compares pointers, not contents: the copy must own separate polylines, because it is
        // destroyed at the end of this block while the original lives on.
        EXPECT_NE(copy.leftTop[0], original.leftTop[0]);
        EXPECT_EQ(assigned.leftTop.size(), 1u);
    } // ASan: no double free
    LogCapture cap;
    CrossSectionShapeRef ref(nullptr);
    EXPECT_TRUE(cap.Has(kSource, 101));
}

TEST(XSectionGraphs, VerticesSourcesAndEdges)
{
    CrossSectionRecord record(L"R", 0.0);
    // Coordinates are rounded to three decimals before the lookup: 0.9996 and 1.0004 both become
    // 1.000 and share a vertex, while 1.001 is one step away and gets a new one.
    const std::int32_t a = FindOrAddVertex(record, 0.9996, 5.0, L"L1", L"P", 1);
    const std::int32_t b = FindOrAddVertex(record, 1.0004, 5.0, L"L2", L"P", 1);
    const std::int32_t c = FindOrAddVertex(record, 1.001, 5.0, L"L1", L"P", 1);
    // Meets the first vertex again with a source it already has, so its source list stays at L1
    // and L2.
    FindOrAddVertex(record, 1.0, 5.0, L"L1", L"P", 1);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(record.right.vertices[0].sources.size(), 2u);
    EXPECT_TRUE(record.left.vertices.empty());
    {
        LogCapture cap;
        // Vertex 7 does not exist, as the right graph holds two. The edge is logged and dropped
        // instead of being stored with a bad index.
        AddEdge(record, 0, 7, 1);
        EXPECT_TRUE(cap.Has(kSource, 102));
    }
    // An edge from a vertex to itself is ignored, so the neighbour list stays empty.
    AddEdge(record, 0, 0, 1);
    EXPECT_TRUE(record.right.vertices[0].neighbours.empty());

    CrossSectionRecord single(L"S", 0.0);
    // A lone point has nothing to be joined to, so a second vertex is added at offset 0 and linked
    // to it.
    EXPECT_TRUE(AddPolylineToGraph(single, L"S", Coords({{3, 7}}), {WString()}, false, 0));
    ASSERT_EQ(single.left.vertices.size(), 2u);
    EXPECT_EQ(single.left.vertices[1].offset, 0.0);
    EXPECT_EQ(single.left.vertices[0].neighbours, std::vector<std::int32_t>{1});
    LogCapture cap;
    // The first call has one point but no name. The second passes side 2, which names no single
    // graph. Both must return false.
    EXPECT_FALSE(AddPolylineToGraph(single, L"S", Coords({{3, 7}}), {}, false, 0));
    EXPECT_FALSE(AddPolylineToGraph(single, L"S", Coords({{3, 7}}), {WString()}, false, 2));
    EXPECT_TRUE(cap.Has(kSource, 103));
}

TEST(XSectionGraphs, SplitAtCentreline)
{
    // Row 1 crosses offset 0 halfway between 10 and 12, so both halves receive (0, 11). Row 2 is
    // extended inwards along its slope of 1: 10 - 2 = 8 at the centreline. Row 5 does the same
    // from the left: 3 at -4 and 1 at -2 lead to -1 at 0.
    struct Case
    {
        Pts line;
        bool extend;
        // With side 0 the offsets are taken as distances to the left already, so row 4 goes
        // unchanged into the left half. With side 2 the sign of the offset decides.
        int side;
        // Left offsets come out positive. The order of the points is checked too and is not the
        // same for all rows: row 1 runs from the outside to the centreline, row 5 from the
        // centreline outwards.
        Pts left, right;
    } cases[] = {
        {{{-5, 10}, {5, 12}}, false, 2, {{5, 10}, {0, 11}}, {{0, 11}, {5, 12}}},
        {{{2, 10}, {4, 12}}, true, 2, {}, {{0, 8}, {2, 10}, {4, 12}}},
        {{{2, 10}, {4, 12}}, false, 2, {}, {{2, 10}, {4, 12}}},
        {{{2, 1}, {4, 3}}, false, 0, {{2, 1}, {4, 3}}, {}},
        {{{-4, 3}, {-2, 1}}, true, 2, {{0, -1}, {2, 1}, {4, 3}}, {}},
        {{}, true, 1, {}, {}},
    };
    for (const Case& c : cases)
    {
        CrossSectionHalfLine left, right;
        SplitAtCentreline(c.extend, c.side, Coords(c.line), std::vector<WString>(c.line.size()), left, right);
        ExpectNear(Of(left), c.left);
        ExpectNear(Of(right), c.right);
        // A point inserted at the centreline needs a name entry as well, otherwise names and
        // points would no longer match by index.
        EXPECT_EQ(left.points.size(), left.pointNames.size());
    }
}

TEST(XSectionGraphs, LinesIntoRecordsAndCentreline)
{
    CrossSectionRecordMap records;
    // A line across the centreline ends up in two records with the same name. The second member of
    // the key is false for the left one and true for the right one, the third is the design flag.
    EXPECT_TRUE(AddLine(records, {{-5, 10}, {5, 12}}, L"A", 10.0, true));
    ASSERT_EQ(records.size(), 2u);
    const auto& leftRecord = records.at(CrossSectionKey{L"A", false, true});
    const auto& rightRecord = records.at(CrossSectionKey{L"A", true, true});
    EXPECT_EQ(leftRecord->left.vertices.size(), 2u);
    EXPECT_EQ(rightRecord->right.vertices.size(), 2u);
    // Both halves received the interpolated centreline point, so the elevation is read there:
    // halfway between 10 and 12.
    EXPECT_DOUBLE_EQ(CentrelineElevation(*leftRecord), 11.0);

    LogCapture cap;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN coordinate and an infinite station are both refused before a record is made, so the
    // map still has two records at the end of this block.
    EXPECT_FALSE(AddLine(records, {{nan, 1}}, L"B", 10.0, true));
    EXPECT_FALSE(AddLine(records, {{1, 1}}, L"B", std::numeric_limits<double>::infinity(), true));
    EXPECT_TRUE(cap.Has(kSource, 104));
    EXPECT_TRUE(AddLine(records, {{0, 4}}, L"C", 10.0, true)); // only the centreline: ignored
    EXPECT_EQ(records.size(), 2u);

    CrossSectionRecord edge(L"E", 0.0);
    const std::int32_t u = FindOrAddVertex(edge, 1, 10, L"", L"", 0);
    const std::int32_t v = FindOrAddVertex(edge, 3, 14, L"", L"", 0);
    AddEdge(edge, u, v, 0);
    // No vertex lies at offset 0, so the elevation is extrapolated along the edge: from (1, 10) to
    // (3, 14) it climbs 2 per unit, which gives 10 - 2 = 8.
    EXPECT_DOUBLE_EQ(CentrelineElevation(edge), 8.0);
    double off = 0, el = 0;
    EXPECT_TRUE(FindInnermostVertex(edge, off, el, 0));
    EXPECT_EQ(off, 1.0);
    // The right graph is empty, which is reported by the return value.
    EXPECT_FALSE(FindInnermostVertex(edge, off, el, 1));
    // The given value is subtracted, so 10 becomes 2. This is how elevations are made relative to
    // the centreline.
    ShiftElevations(edge, 8.0);
    EXPECT_DOUBLE_EQ(edge.left.vertices[0].elevation, 2.0);
}

TEST(XSectionLayers, ConvertEndToSlope)
{
    struct Case
    {
        Pts in;
        Pts out;
        // The ratios are width per unit of height. In row 1 the last piece runs 3 out and 2 down,
        // ratio 1.5, so its end is replaced by the point one unit lower: (2 + 1.5, 9). A level
        // piece gets an end one unit further out, a vertical one an end one unit higher, both with
        // ratio 0. Row 2 has two points only, so the end is appended instead of replacing a point.
        double rising, falling, start;
    } cases[] = {
        {{{0, 10}, {2, 10}, {5, 8}}, {{0, 10}, {2, 10}, {3.5, 9}}, 0.0, 1.5, 2.0},
        {{{0, 10}, {2, 10}}, {{0, 10}, {2, 10}, {3, 10}}, 0.0, 0.0, 0.0},
        {{{0, 10}, {2, 10}, {4, 10}}, {{0, 10}, {2, 10}, {3, 10}}, 0.0, 0.0, 2.0},
        {{{0, 10}, {2, 10}, {2, 12}}, {{0, 10}, {2, 10}, {2, 11}}, 0.0, 0.0, 2.0},
        {{{0, 10}, {2, 10}, {4, 11}}, {{0, 10}, {2, 10}, {4, 11}}, 2.0, 0.0, 2.0},
    };
    for (const Case& c : cases)
    {
        CrossSectionPolyline p = Layer(c.in);
        // A marker that no conversion yields. A wanted start of 0 in the table means that
        // slopeStart must be left untouched, so the check below looks for -1 again.
        p.slopeStart = -1.0;
        ConvertEndToSlope(p);
        ExpectNear(Of(p), c.out);
        EXPECT_EQ(p.risingSlope, c.rising);
        EXPECT_EQ(p.fallingSlope, c.falling);
        if (c.start >= 0) {
            EXPECT_EQ(p.slopeStart, c.start == 0.0 ? -1.0 : c.start);
        }
        EXPECT_EQ(p.pointNames.size(), p.Size());
    }
    // Here a slope already begins at the last point's offset, so its ratio decides the new end: 2
    // + 1.25 out and one unit down gives (3.25, 9).
    CrossSectionPolyline ending = Layer({{0, 10}, {2, 10}});
    SetPolylineSlope(ending, 2.0, 0.0, 1.25);
    ConvertEndToSlope(ending);
    ExpectNear(Of(ending), {{0, 10}, {2, 10}, {3.25, 9}});
}

TEST(XSectionLayers, RoundingAndTracing)
{
    CrossSectionRecord scratch(L"R", 0.0);
    // The two middle points both round to (1, 1) and must merge into one.
    CrossSectionPolyline p = Layer({{0, 1}, {1.0002, 1.0001}, {1.0004, 1.0003}, {2, 2}});
    // The flag sits on the duplicate that gets dropped. It has to disappear with that point and
    // not move on to (2, 2), which would open a gap in a continuous line.
    p.breakBefore[2] = true;
    RoundPolyline(scratch, p, false);
    ExpectNear(Of(p), {{0, 1}, {1, 1}, {2, 2}});
    EXPECT_EQ(p.breakBefore, (std::vector<bool>{true, false, false}));

    // Two lines crossing on the right side: the upper layer follows the higher one.
    CrossSectionRecord record(L"X", 0.0);
    AddPolylineToGraph(record, L"A", Coords({{0, 0}, {10, 10}}), std::vector<WString>(2), false, 1);
    AddPolylineToGraph(record, L"B", Coords({{0, 5}, {10, 5}}), std::vector<WString>(2), false, 1);
    // The lines meet at (5, 5), which is no input point, so building has to add it as a vertex
    // before tracing. The bottom layer then takes the lower line on both sides of it.
    BuildRecordLayers(record);
    ExpectNear(Of(record.rightTop), {{0, 5}, {5, 5}, {10, 10}});
    ExpectNear(Of(record.rightBottom), {{0, 0}, {5, 5}, {10, 5}});
    // Building consumes the graphs, and a side without input keeps empty layers.
    EXPECT_TRUE(record.right.vertices.empty());
    EXPECT_TRUE(record.leftTop.offsets.empty());

    // A vertical edge climbs at its offset; a layer ending on the centreline is dropped.
    CrossSectionRecord wall(L"W", 0.0);
    AddPolylineToGraph(wall, L"A", Coords({{0, 0}, {2, 0}, {2, 3}, {4, 3}}), std::vector<WString>(4), false, 0);
    BuildRecordLayers(wall);
    ExpectNear(Of(wall.leftTop), {{0, 0}, {2, 0}, {2, 3}, {4, 3}});

    // A gap between two lines: a jump with the break flag set after it.
    CrossSectionRecord gap(L"G", 0.0);
    AddPolylineToGraph(gap, L"A", Coords({{0, 0}, {2, 0}}), std::vector<WString>(2), false, 1);
    AddPolylineToGraph(gap, L"B", Coords({{3, 1}, {5, 1}}), std::vector<WString>(2), false, 1);
    BuildRecordLayers(gap);
    ExpectNear(Of(gap.rightTop), {{0, 0}, {2, 0}, {3, 1}, {5, 1}});
    // Flags at index 0 and 2 mark the points where a run starts: (0, 0) and, after the gap, (3,
    // 1).
    EXPECT_EQ(gap.rightTop.breakBefore, (std::vector<bool>{true, false, true, false}));
}

TEST(XSectionBuild, InterpolationHalfwayAndEqualStations)
{
    // The target at 20 lies halfway between 10 and 30. Points are paired: (0, 0) with (0, 2) gives
    // (0, 1), and (4, 2) with (8, 6) gives (6, 4). The results go into the target's graph, not
    // into its layers.
    CrossSectionRecord a(L"A", 10.0), b(L"A", 30.0);
    a.rightTop = Layer({{0, 0}, {4, 2}}, 10.0);
    b.rightTop = Layer({{0, 2}, {8, 6}}, 30.0);
    CrossSectionRecord target(L"", 20.0);
    InterpolateRecord(target, a, b);
    ASSERT_EQ(target.right.vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(target.right.vertices[0].elevation, 1.0);
    EXPECT_DOUBLE_EQ(target.right.vertices[1].offset, 6.0);
    EXPECT_DOUBLE_EQ(target.right.vertices[1].elevation, 4.0);

    CrossSectionRecord same(L"", 10.0);
    // With both polylines at station 10 the distance between them, which the interpolation divides
    // by, is zero. The call must log this and add no vertex, since a NaN would spread into later
    // steps.
    b.rightTop.station = 10.0;
    LogCapture cap;
    InterpolatePolyline(same, a.rightTop, b.rightTop, 1);
    EXPECT_TRUE(cap.Has(kSource, 110));
    EXPECT_TRUE(same.right.vertices.empty());
    for (const CrossSectionVertex& v : target.right.vertices)
        EXPECT_TRUE(std::isfinite(v.offset) && std::isfinite(v.elevation));
}

TEST(XSectionWrite, SharedShapesNamesAndParts)
{
    QVData data{QVDataOptions()};
    QVAlignment alignment;
    alignment.SetName(L"Road");
    CrossSectionCollection collection(&data, &alignment, L"_A");
    // The stations come in out of order on purpose. The entries checked below have to be in
    // ascending order, so writing must sort the polylines first.
    for (double station : {30.0, 10.0, 20.0})
    {
        CrossSectionRecord record(L"L", station);
        // The left shape is the same at all stations, while the right one changes at 30. That
        // makes three distinct shapes, hence the names L, L_1 and L_2 and no L_3.
        record.leftTop = Layer({{0, 0}, {3, -1}}, station, L"L");
        record.rightTop = Layer(station < 25 ? Pts{{0, 0}, {2, 1}} : Pts{{0, 0}, {2, 2}}, station, L"L");
        record.leftBottom = record.leftTop;
        record.rightBottom = record.rightTop;
        AddRecordPolylines(collection, record);
    }
    WriteCrossSections(collection);
    QVXSectionTemplates* templates = data.GetXSectionTemplates();
    ASSERT_NE(templates, nullptr);
    ASSERT_NE(templates->Find(L"L"), nullptr);
    ASSERT_NE(templates->Find(L"L_1"), nullptr);
    ASSERT_NE(templates->Find(L"L_2"), nullptr);
    EXPECT_EQ(templates->Find(L"L_3"), nullptr);
    EXPECT_EQ(templates->Find(L"L")->GetPointCount(), 1); // the (0, 0) start is left out
    ASSERT_EQ(alignment.GetCrossSectionSetCount(), 1);     // lower layers equal: no "_bottom" part
    auto* set = dynamic_cast<QVCrossSectionSet*>(alignment.GetCrossSectionSet(0));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetName(), WString(L"Road_A"));
    // Left: one shape at 10 only; right: (A, 10), (A, 20), (B, 30).
    std::vector<std::pair<int, double>> entries;
    // A shape that gives way to another one is entered at its first and at its last station, here
    // 10 and 20, so that it holds up to there. A shape that lasts to the end, as on the left, is
    // entered once.
    for (int i = 0; i < set->GetEntryCount(); ++i)
        entries.emplace_back(set->GetEntry(i)->GetSide(), set->GetEntry(i)->GetStation());
    EXPECT_EQ(entries, (std::vector<std::pair<int, double>>{{0, 10.0}, {1, 10.0}, {1, 20.0}, {1, 30.0}}));
    // Both entries of the run point at the same template object, not at two equal ones.
    EXPECT_EQ(set->GetEntry(1)->GetTemplate(0), set->GetEntry(2)->GetTemplate(0));
    EXPECT_TRUE(collection.shapes.empty());
    WriteCrossSections(collection); // consumed: nothing more
    EXPECT_EQ(set->GetEntryCount(), 4);

    // A later call continues the names past those taken.
    CrossSectionCollection later(&data, &alignment, L"_A");
    CrossSectionRecord record(L"L", 5.0);
    // The collection is new, but its name is Road_A again, so the existing set is extended from 4
    // to 5 entries. The numbering looks at the names present in the templates, not at a counter of
    // the collection.
    record.leftTop = Layer({{0, 0}, {9, 9}}, 5.0, L"L");
    AddRecordPolylines(later, record);
    WriteCrossSections(later);
    EXPECT_NE(templates->Find(L"L_3"), nullptr);
    EXPECT_EQ(set->GetEntryCount(), 5);
}

TEST(XSectionWrite, ReKeyedShapeEntriesFollowTheEquivalentShape)
{
    QVData data{QVDataOptions()};
    QVAlignment alignment;
    alignment.SetName(L"R");
    CrossSectionCollection collection(&data, &alignment, L"");
    // The first shape at 10 has no falling slope; the one at 20 has (and differs); at 30 the first
    // shape comes back with the slope of 20, so re-keying it meets the shape of 20.
    CrossSectionPolyline a = Layer({{0, 0}, {2, 1}}, 10.0);
    CrossSectionPolyline b = Layer({{0, 0}, {2, 1}}, 20.0);
    b.fallingSlope = 2.0;
    // Its coordinates equal those of the other two, and apart from the station this name is what
    // sets it apart from c.
    b.pointNames[1] = L"x";
    CrossSectionPolyline c = Layer({{0, 0}, {2, 1}}, 30.0);
    c.fallingSlope = 2.0;
    // The pointers are stored in the order 10, 30, 20. SortByStation has to run before the shapes
    // are collapsed, because collapsing compares each polyline with those at earlier stations.
    collection.leftTop = {new CrossSectionPolyline(a), new CrossSectionPolyline(c), new CrossSectionPolyline(b)};
    CrossSectionShapeEntries lt, rt, lb, rb;
    SortByStation(collection);
    LogCapture cap;
    CollapseAllShapes(collection, lt, rt, lb, rb);
    // Re-keying a shape can run into one that exists already. An entry made earlier must then lead
    // to the surviving shape, so each entry is followed down to its polyline.
    for (const CrossSectionShapeEntry& e : lt)
    {
        ASSERT_NE(e.shape, nullptr);
        EXPECT_NE(e.shape->shape, nullptr); // never a freed polyline
    }
    ReleaseShapePolylines(collection);
    EXPECT_TRUE(collection.shapes.empty());
}

TEST(XSectionBuild, DesignLinesEndToEnd)
{
    QVData data{QVDataOptions()};
    QVAlignment alignment;
    alignment.SetName(L"Road");
    std::vector<CrossSectionInputSet> inputs(1);
    // The terrain climbs by 10 from station to station, but the sides stay 1 below the centreline.
    // Measured from the centreline, the shape is the same everywhere.
    for (double station : {0.0, 10.0, 20.0})
        AddLine(inputs[0][station], {{-4, 100 + station}, {0, 101 + station}, {4, 100 + station}}, L"Top", station,
                true);
    EXPECT_TRUE(BuildCrossSections(&data, &alignment, inputs, false, nullptr));
    ASSERT_EQ(alignment.GetCrossSectionSetCount(), 1);
    auto* set = dynamic_cast<QVCrossSectionSet*>(alignment.GetCrossSectionSet(0));
    EXPECT_EQ(set->GetName(), WString(L"Road_Top"));
    ASSERT_GE(set->GetEntryCount(), 2);
    QVXSectionTemplate* t = set->GetEntry(0)->GetTemplate(0);
    ASSERT_NE(t, nullptr);
    // The name is made of the alignment name, the line name and the station with three decimals.
    EXPECT_EQ(t->GetName(), WString(L"Road_Top_0.000"));
    // Relative to the centreline elevation.
    ASSERT_EQ(t->GetPointCount(), 1);
    EXPECT_DOUBLE_EQ(t->GetPoint(0)->GetValue(0), 4.0);
    EXPECT_DOUBLE_EQ(t->GetPoint(0)->GetValue(1), -1.0);

    // Without a target nothing is written and nothing breaks.
    std::vector<CrossSectionInputSet> again(1);
    AddLine(again[0][0.0], {{-4, 1}, {4, 1}}, L"Top", 0.0, true);
    EXPECT_TRUE(BuildCrossSections(nullptr, nullptr, again, false, nullptr));
    // A record left null in a map is logged and skipped.
    std::vector<CrossSectionInputSet> withNull(1);
    // Uses a station of its own, so the valid line at station 6 still has to be built after the
    // null record is passed over.
    withNull[0][5.0][CrossSectionKey{L"N", true, true}] = nullptr;
    AddLine(withNull[0][6.0], {{-4, 1}, {4, 1}}, L"Top", 6.0, true);
    {
        LogCapture cap;
        EXPECT_TRUE(BuildCrossSections(&data, &alignment, withNull, false, nullptr));
        EXPECT_TRUE(cap.Has(kSource, 108));
    }
    // No input sets at all counts as success, not as an error.
    std::vector<CrossSectionInputSet> none;
    EXPECT_TRUE(BuildCrossSections(&data, &alignment, none, false, nullptr));
}

TEST(XSectionBuild, MergedGroundNamesAndProvider)
{
    // Gives the same elevation for any station and always reports success, so the value itself
    // decides whether it is used.
    struct Provider : CrossSectionElevationProvider
    {
        double value = 0.0;
        bool GetElevation(double, double& elevation) override
        {
            elevation = value;
            return true;
        }
    };
    struct Case
    {
        // Added to the line's own centreline elevation of 11. A difference of 0.0004 is too small
        // to matter and the side stays at 10 - 11 = -1. With 0.004 the provider's value becomes
        // the reference: 10 - 11.004 = -1.004. Values that are huge or infinite are ignored and
        // the line's own 11 is used.
        double providerDelta;
        double wantElevation;
    } cases[] = {{0.0004, -1.0}, {0.004, -1.004}, {1e300, -1.0}, {std::numeric_limits<double>::infinity(), -1.0}};
    for (const Case& c : cases)
    {
        QVData data{QVDataOptions()};
        data.GetOptions().SetMergeCrossSections(true);
        QVAlignment alignment;
        alignment.SetName(L"R");
        std::vector<CrossSectionInputSet> inputs(1);
        AddLine(inputs[0][0.0], {{-4, 10}, {0, 11}, {4, 10}}, L"A", 0.0, false);
        Provider provider;
        provider.value = 11.0 + c.providerDelta;
        BuildCrossSections(&data, &alignment, inputs, false, &provider);
        ASSERT_EQ(alignment.GetCrossSectionSetCount(), 1);
        EXPECT_EQ(alignment.GetCrossSectionSet(0)->GetName(), WString(L"R_A"));
        QVXSectionTemplate* t =
            static_cast<QVCrossSectionSet*>(alignment.GetCrossSectionSet(0))->GetEntry(0)->GetTemplate(0);
        EXPECT_EQ(t->GetName(), WString(L"R_A_0.000"));
        // The last point is the outermost one, where the change of the reference elevation shows.
        EXPECT_NEAR(t->GetPoint(t->GetPointCount() - 1)->GetValue(1), c.wantElevation, 1e-9);
    }
}

TEST(XSectionBuild, RandomLinesAlwaysEndWithFiniteTemplates)
{
    // A fixed seed, so that a failing round can be repeated with the same build.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> off(-20.0, 20.0);
    std::uniform_real_distribution<double> el(-5.0, 5.0);
    std::uniform_int_distribution<int> count(0, 12);
    std::uniform_int_distribution<int> coin(0, 3);
    // The options depend on the round number with different periods, so that merging, slopes, one
    // or two input sets and the flag of BuildCrossSections meet in changing combinations.
    for (int round = 0; round < 40; ++round)
    {
        QVData data{QVDataOptions()};
        data.GetOptions().SetMergeCrossSections(round % 2 == 0);
        data.GetOptions().SetCrossSectionSlopes(round % 3 == 0);
        QVAlignment alignment;
        alignment.SetName(L"R");
        std::vector<CrossSectionInputSet> inputs(1 + round % 2);
        for (CrossSectionInputSet& input : inputs)
        {
            for (int s = 0; s < 5; ++s)
            {
                const double station = (coin(rng) == 0 ? 0 : s) * 10.0; // some duplicate stations
                for (int line = 0; line < 3; ++line)
                {
                    // A line may have no points. About a quarter of them fall on the centreline
                    // and the others on half units, so repeated offsets, vertical pieces and lines
                    // that turn back occur often.
                    Pts pts;
                    const int n = count(rng);
                    for (int i = 0; i < n; ++i)
                        pts.emplace_back(coin(rng) == 0 ? 0.0 : std::round(off(rng) * 2) / 2, el(rng));
                    const wchar_t* names[] = {L"A", L"B", L"C"};
                    AddLine(input[station], pts, names[line], station, coin(rng) < 2, coin(rng) % 3);
                }
            }
        }
        EXPECT_TRUE(BuildCrossSections(&data, &alignment, inputs, round % 4 == 1, nullptr));
        // No set is required here, because the drawn lines may leave nothing to write. What has
        // been written must be finite.
        for (int k = 0; k < alignment.GetCrossSectionSetCount(); ++k)
        {
            auto* set = static_cast<QVCrossSectionSet*>(alignment.GetCrossSectionSet(k));
            for (int e = 0; e < set->GetEntryCount(); ++e)
            {
                const QVXSectionTemplate* t = set->GetEntry(e)->GetTemplate(0);
                ASSERT_NE(t, nullptr);
                EXPECT_TRUE(std::isfinite(t->GetSlope(0)) && std::isfinite(t->GetSlope(1)));
                for (int i = 0; i < t->GetPointCount(); ++i)
                    EXPECT_TRUE(std::isfinite(t->GetPoint(i)->GetValue(0))
                                && std::isfinite(t->GetPoint(i)->GetValue(1)));
            }
        }
    }
}

// Values beyond the limit are refused at the entry; at the limit, building with every option
// writes finite templates (a slope is a difference over a height difference of 0.01 here).
TEST(XSectionBuild, ValuesTheBuildingCannotCarryAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        int where;   // 0 first offset, 1 last elevation, 2 station, 3 a slope
        bool accepted;
    };
    // The limit counts for either sign and is itself allowed: 1e12 and -1e12 pass as station and
    // slope, while 1.0000001e12 is refused.
    const Case cases[] = {
        {-7.3e307, 0, false}, {-kCrossSectionValueLimit, 0, true}, {kCrossSectionValueLimit, 1, true},
        {1.0000001e12, 1, false}, {-1e13, 2, false}, {1e12, 2, true}, {2e12, 3, false}, {-1e12, 3, true},
        {std::nan(""), 0, false}, {-inf, 1, false},
    };
    for (const Case& c : cases)
    {
        // Bit 0 switches merging, bit 1 the slopes, and bit 2 tells whether the line is passed as
        // design, which gives all eight combinations.
        for (int options = 0; options < 8; ++options)
        {
            QVData data{QVDataOptions()};
            data.GetOptions().SetMergeCrossSections((options & 1) != 0);
            data.GetOptions().SetCrossSectionSlopes((options & 2) != 0);
            QVAlignment alignment;
            alignment.SetName(L"R");
            std::vector<CrossSectionInputSet> inputs(1);
            bool added = true;
            for (double station : {0.0, 10.0, 20.0})
            {
                // The outer pieces differ by 0.01 in height, so their width per height gets large.
                // With an offset at the limit it is about 1e12 / 0.01 = 1e14, still far inside the
                // range of a double.
                Pts pts = {{-4, 10}, {-2, 10.01}, {0, 11}, {2, 10.01}, {4, 10}};
                double slopes[4] = {0, 0, 0, 0};
                double at = station;
                // One station alone gets the extreme value. The lines at 0 and 20 stay ordinary,
                // so a set must be written even when this one is refused.
                if (station == 10.0)
                {
                    if (c.where == 0)
                        pts.front().first = c.value;
                    else if (c.where == 1)
                        pts.back().second = c.value;
                    else if (c.where == 2)
                        at = c.value;
                    else
                        slopes[1] = c.value;
                }
                std::vector<WString> names(pts.size());
                LogCapture cap;
                // The record map for the station is created by the subscript before the call, so a
                // refused line leaves an empty map behind that BuildCrossSections has to cope
                // with.
                const bool ok = AddCrossSectionLine(Coords(pts), names, L"A", at, (options & 4) != 0, false, 2,
                                                    slopes, inputs[0][at]);
                if (station == 10.0)
                {
                    added = ok;
                    // Entry 104 must appear exactly when the line is refused, and not for a value
                    // at the limit.
                    EXPECT_EQ(cap.Has(kSource, 104), !ok);
                }
            }
            EXPECT_EQ(added, c.accepted) << c.value << " at " << c.where;
            BuildCrossSections(&data, &alignment, inputs, true, nullptr);
            ASSERT_GE(alignment.GetCrossSectionSetCount(), 1);
            for (int k = 0; k < alignment.GetCrossSectionSetCount(); ++k)
            {
                auto* set = static_cast<QVCrossSectionSet*>(alignment.GetCrossSectionSet(k));
                for (int e = 0; e < set->GetEntryCount(); ++e)
                {
                    const QVXSectionTemplate* t = set->GetEntry(e)->GetTemplate(0);
                    ASSERT_NE(t, nullptr);
                    EXPECT_TRUE(std::isfinite(t->GetSlope(0)) && std::isfinite(t->GetSlope(1)));
                    for (int i = 0; i < t->GetPointCount(); ++i)
                        EXPECT_TRUE(std::isfinite(t->GetPoint(i)->GetValue(0))
                                    && std::isfinite(t->GetPoint(i)->GetValue(1)))
                            << c.value << " at " << c.where << " options " << options;
                }
            }
        }
    }
}

TEST(XSectionGraphs, IndexedLookupMatchesAPlainScan)
{
    std::mt19937 rng(7);
    // 81 by 81 cells of a millimetre for 3000 draws, so many points meet a vertex that exists. The
    // jitter of up to 0.7 mm is more than half a step and pushes some of them into a neighbouring
    // cell.
    std::uniform_int_distribution<int> cell(-40, 40);
    std::uniform_real_distribution<double> jitter(-0.0007, 0.0007);
    CrossSectionRecord record(L"R", 0.0);
    std::vector<CrossSectionVertex> plain;
    for (int i = 0; i < 3000; ++i)
    {
        const double x = cell(rng) * 0.001 + jitter(rng);
        const double y = cell(rng) * 0.001 + jitter(rng);
        const double rx = zvl::Round(x, 3);
        const double ry = zvl::Round(y, 3);
        std::int32_t want = -1;
        // The plain scan defines the right answer: the lowest index whose rounded coordinates
        // match within half a millimetre.
        for (std::size_t k = 0; k < plain.size(); ++k)
            if (std::fabs(plain[k].offset - rx) <= 0.0005 && std::fabs(plain[k].elevation - ry) <= 0.0005)
            {
                want = static_cast<std::int32_t>(k);
                break;
            }
        if (want < 0)
        {
            plain.push_back(CrossSectionVertex{rx, ry, {}, {}});
            want = static_cast<std::int32_t>(plain.size() - 1);
        }
        ASSERT_EQ(FindOrAddVertex(record, x, y, L"L", i % 2 ? L"a" : L"b", 0), want) << i;
        if (i == 1500)
        {
            // Values changed in place: the index follows after a reset.
            ShiftElevations(record, 0.0);
        }
    }
    // The record keeps each pair of line and point name once, so 3000 calls with two point names
    // leave two sources.
    EXPECT_EQ(record.left.sources.size(), 2u);
    // The copy has to answer from its own vertices and give the same index as the original would.
    CrossSectionRecord copy = record;
    EXPECT_EQ(FindOrAddVertex(copy, plain[5].offset, plain[5].elevation, L"L", L"a", 0), 5);
}

TEST(XSectionWrite, ShapeSetIsStrictAndWritingAgainIsSafe)
{
    QVData data{QVDataOptions()};
    QVAlignment alignment;
    alignment.SetName(L"R");
    CrossSectionCollection collection(&data, &alignment, L"");
    // 1.0 ~ 1.0004 ~ 1.0008 under the tolerance, but 1.0 and 1.0008 differ: the set keeps a strict order.
    for (double e : {1.0, 1.0008})
        collection.shapes.insert(std::make_shared<CrossSectionShapeRef>(new CrossSectionPolyline(Layer({{1, e}}))));
    EXPECT_EQ(collection.shapes.size(), 2u);
    // 1.0004 is 0.0004 away from both stored shapes, and the lower one, 1.0, is returned.
    CrossSectionShapePtr found = FindEquivalentShape(collection, Layer({{1, 1.0004}}));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->shape->elevations[0], 1.0);
    // 1.0013 matches neither. It would match 1.0008 if shapes were compared by rounded values, as
    // both round to 1.001, so the comparison goes by distance.
    EXPECT_EQ(FindEquivalentShape(collection, Layer({{1, 1.0013}})), nullptr);
    // Empties the set of the hand-made shapes, so that the writing below starts without them.
    ReleaseShapePolylines(collection);
    EXPECT_TRUE(collection.shapes.empty());

    // A host that adds polylines after writing and writes again.
    CrossSectionRecord record(L"L", 1.0);
    record.rightTop = Layer({{0, 0}, {3, 1}}, 1.0, L"L");
    AddRecordPolylines(collection, record);
    WriteCrossSections(collection);
    // The second write must add only the new polyline. If the first one were still in the
    // collection, the set would end with more than two entries.
    record.rightTop = Layer({{0, 0}, {3, 2}}, 2.0, L"L");
    AddRecordPolylines(collection, record);
    WriteCrossSections(collection);
    ASSERT_NE(data.GetXSectionTemplates(), nullptr);
    EXPECT_NE(data.GetXSectionTemplates()->Find(L"L_1"), nullptr);
    ASSERT_EQ(alignment.GetCrossSectionSetCount(), 1);
    EXPECT_EQ(static_cast<QVCrossSectionSet*>(alignment.GetCrossSectionSet(0))->GetEntryCount(), 2);
}

TEST(XSectionGraphs, MillimetreRoundingEqualsTheLibraryRounding)
{
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> wide(-1e6, 1e6);
    std::uniform_int_distribution<long long> steps(-2000000, 2000000);
    // Covers both zeros, ties and values just beside them, numbers with no exact binary form, very
    // large and very small ones, and the two that are not finite.
    std::vector<double> values = {0.0, -0.0, 0.0004, -0.0004, 0.0005, -0.0005, 0.0015, 2.675, 1.0005, -1.0005,
                                  999999.9995, 1e7, -1e12, 1e-300, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 200000; ++i)
    {
        values.push_back(wide(rng));
        // Most of these ties cannot be stored exactly, so the double lies slightly above or below
        // the true half step. Two ways of rounding are most likely to disagree here, as they are
        // for the last value of the loop, one double closer to zero.
        values.push_back((steps(rng) + 0.5) / 1000.0); // half steps
        values.push_back(steps(rng) / 1000.0);
        values.push_back(std::nextafter((steps(rng) + 0.5) / 1000.0, 0.0));
    }
    for (double v : values)
    {
        const double want = zvl::Round(v, 3);
        const double got = RoundToMillimetre(v);
        // NaN is unequal to itself, so it needs a check of its own.
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got));
        else
        {
            ASSERT_EQ(got, want) << v;
            // Equality does not tell -0.0 from 0.0. A value such as -0.0004 rounds to zero, and
            // the sign of that zero has to match too.
            ASSERT_EQ(std::signbit(got), std::signbit(want)) << v;
        }
    }
}
