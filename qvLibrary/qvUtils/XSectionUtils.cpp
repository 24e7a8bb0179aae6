/*
 * Turns cross section lines into templates and station entries of an alignment. Each line is split
 * at the centreline into two halves with offsets without sign, which are gathered by name, side
 * and design flag in records whose graphs merge nearby vertices. Polylines of records are copied
 * into a collection, sorted by station, collapsed into shared shapes and written as templates and
 * cross section sets. The collection owns its polylines, and its shape set is ordered by their
 * content, so a compared value changes only while its shape is out of the set. Writing uses the
 * collection up.
 */
#include "qvUtils/XSectionUtils.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVCrossSectionSet.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/detail/XSectionUtilsInternal.h"
#include "zvlutils/Log.h"
#include "zvlutils/Values.h"

#include <algorithm>
#include <cmath>

namespace zvl::qv {

using namespace xsection_detail;

// ---- value types ----

CrossSectionPolyline::CrossSectionPolyline(CrossSectionPolyline&& other) noexcept
    : offsets(std::move(other.offsets)), elevations(std::move(other.elevations)),
      pointNames(std::move(other.pointNames)), breakBefore(std::move(other.breakBefore)), station(other.station),
      risingSlope(other.risingSlope), fallingSlope(other.fallingSlope), slopeStart(other.slopeStart),
      name(std::move(other.name))
{
    // The vertex lists are parallel, so all four are emptied together and the source stays a
    // usable polyline without vertices.
    other.ClearVertices();
}

CrossSectionPolyline& CrossSectionPolyline::operator=(CrossSectionPolyline&& other) noexcept
{
    if (this == &other)
        return *this;
    offsets = std::move(other.offsets);
    elevations = std::move(other.elevations);
    pointNames = std::move(other.pointNames);
    breakBefore = std::move(other.breakBefore);
    station = other.station;
    risingSlope = other.risingSlope;
    fallingSlope = other.fallingSlope;
    slopeStart = other.slopeStart;
    name = std::move(other.name);
    other.ClearVertices();
    return *this;
}

// One index means one vertex across all four lists, so a vertex is added or removed in all of them
// at once. The break flag says that no segment leads from the previous vertex to this one, as
// MergeRecordIntoGraphs reads it.
void CrossSectionPolyline::Append(double offset, double elevation, const zvl::WString& pointName, bool breakFlag)
{
    offsets.push_back(offset);
    elevations.push_back(elevation);
    pointNames.push_back(pointName);
    breakBefore.push_back(breakFlag);
}

void CrossSectionPolyline::RemoveAt(std::size_t index)
{
    if (index >= offsets.size())
        return;
    offsets.erase(offsets.begin() + static_cast<std::ptrdiff_t>(index));
    elevations.erase(elevations.begin() + static_cast<std::ptrdiff_t>(index));
    pointNames.erase(pointNames.begin() + static_cast<std::ptrdiff_t>(index));
    breakBefore.erase(breakBefore.begin() + static_cast<std::ptrdiff_t>(index));
}

void CrossSectionPolyline::PopBack()
{
    if (!offsets.empty())
        RemoveAt(offsets.size() - 1);
}

void CrossSectionPolyline::ClearVertices()
{
    offsets.clear();
    elevations.clear();
    pointNames.clear();
    breakBefore.clear();
}

CrossSectionRecord::CrossSectionRecord(const zvl::WString& recordName, double recordStation)
    : leftTop(recordName, recordStation), leftBottom(BottomName(recordName), recordStation),
      rightTop(recordName, recordStation), rightBottom(BottomName(recordName), recordStation), name(recordName),
      station(recordStation)
{
}

// Orders by name, then left before right, then keys without the design flag before those with it.
bool CrossSectionKey::operator<(const CrossSectionKey& other) const
{
    const int c = name.Compare(other.name);
    if (c != 0)
        return c < 0;
    if (right != other.right)
        return !right;
    return !design && other.design;
}

// The code grows with the direction of a segment that runs outward (dx not negative): it is the
// slope itself from -1 to 1, then up to 2 for steeper rises and down to -2 for steeper falls. From
// (0,0) to (1,2) it is 2 - 1/2 = 1.5; straight up gives 2 and straight down -2.
CrossSectionSegment MakeSegment(double x0, double y0, double x1, double y1, std::int32_t i, std::int32_t j)
{
    CrossSectionSegment s;
    s.startOffset = x0;
    s.startElevation = y0;
    s.endOffset = x1;
    s.endElevation = y1;
    s.startVertex = i;
    s.endVertex = j;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    if (dy >= -dx && dy <= dx)
        s.code = dx != 0.0 ? dy / dx : 0.0;
    else if (dy > dx)
        s.code = 2.0 - dx / dy;
    else
        s.code = -2.0 - dx / dy;
    // A vertical segment gets slope 0 here; its direction survives in the code alone.
    s.slope = dx != 0.0 ? dy / dx : 0.0;
    return s;
}

double SegmentElevationAt(const CrossSectionSegment& s, double x)
{
    // The codes 2 and -2 mark vertical segments, for which the higher end is returned: the end of
    // a rise, the start of a fall.
    if (s.code == 2.0)
        return s.endElevation;
    if (s.code == -2.0)
        return s.startElevation;
    // Near an end the stored elevation is returned as it is, free of rounding from the slope.
    if (std::fabs(x - s.startOffset) <= 1e-12)
        return s.startElevation;
    if (std::fabs(x - s.endOffset) <= 1e-12)
        return s.endElevation;
    return (x - s.startOffset) * s.slope + s.startElevation;
}

// Takes over the polyline, which the destructor deletes. Null is logged but accepted, so code that
// reads a shape has to test the pointer first.
CrossSectionShapeRef::CrossSectionShapeRef(CrossSectionPolyline* polyline) : shape(polyline)
{
    if (!polyline)
        zvl_err_log(kSource, kLineNullShape, "");
}

CrossSectionShapeRef::~CrossSectionShapeRef() { delete shape; }

namespace {

// A total order over doubles, as sorting and the shape set need; the plain < on NaN would not give
// them one.
int CompareExact(double a, double b)
{
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    // NaN sorts after every number and equal to itself.
    const bool na = std::isnan(a);
    const bool nb = std::isnan(b);
    return na == nb ? 0 : (na ? 1 : -1);
}

int CompareShapesExact(const CrossSectionPolyline* a, const CrossSectionPolyline* b)
{
    // A missing polyline sorts before a present one. Station and name take no part in the
    // comparison, so they may be changed while the shape is in the set.
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    if (a->Size() != b->Size())
        return a->Size() < b->Size() ? -1 : 1;
    for (std::size_t i = 0; i < a->Size(); ++i)
    {
        if (int c = CompareExact(a->offsets[i], b->offsets[i]))
            return c;
        if (int c = CompareExact(a->elevations[i], b->elevations[i]))
            return c;
        if (a->breakBefore[i] != b->breakBefore[i])
            return a->breakBefore[i] ? -1 : 1;
        if (int c = a->pointNames[i].Compare(b->pointNames[i]))
            return c < 0 ? -1 : 1;
    }
    if (int c = CompareExact(a->risingSlope, b->risingSlope))
        return c;
    return CompareExact(a->fallingSlope, b->fallingSlope);
}

} // namespace

bool CrossSectionShapeOrder::operator()(const CrossSectionShapePtr& a, const CrossSectionShapePtr& b) const
{
    const CrossSectionPolyline* pa = a ? a->shape : nullptr;
    const CrossSectionPolyline* pb = b ? b->shape : nullptr;
    const int c = CompareShapesExact(pa, pb);
    if (c != 0)
        return c < 0;
    // Two shapes with equal content are told apart by address, so both can be in the set.
    return std::less<const CrossSectionShapeRef*>()(a.get(), b.get());
}

CrossSectionCollection::CrossSectionCollection(QVData* targetData, QVAlignment* targetAlignment,
                                               const zvl::WString& suffix)
    : data(targetData), alignment(targetAlignment)
{
    if (alignment)
    {
        name = alignment->GetName();
        name += suffix;
    }
}

CrossSectionCollection::CrossSectionCollection(const CrossSectionCollection& other) { CopyContents(other); }

CrossSectionCollection& CrossSectionCollection::operator=(const CrossSectionCollection& other)
{
    if (this != &other)
    {
        // Own polylines are freed first, since CopyContents appends to the lists and does not
        // clear them.
        DeleteLists();
        shapes.clear();
        CopyContents(other);
    }
    return *this;
}

CrossSectionCollection::~CrossSectionCollection() { DeleteLists(); }

void CrossSectionCollection::CopyContents(const CrossSectionCollection& other)
{
    // Every polyline is duplicated, with null staying null, because each collection deletes its
    // own. Data, alignment and the templates of the shapes are shared by pointer.
    auto copyList = [](const std::vector<CrossSectionPolyline*>& from, std::vector<CrossSectionPolyline*>& to) {
        for (const CrossSectionPolyline* p : from)
            to.push_back(p ? new CrossSectionPolyline(*p) : nullptr);
    };
    copyList(other.leftTop, leftTop);
    copyList(other.leftBottom, leftBottom);
    copyList(other.rightTop, rightTop);
    copyList(other.rightBottom, rightBottom);
    for (const CrossSectionShapePtr& shape : other.shapes)
    {
        auto copy = std::make_shared<CrossSectionShapeRef>(shape->shape ? new CrossSectionPolyline(*shape->shape)
                                                                        : nullptr);
        copy->xsTemplate = shape->xsTemplate;
        shapes.insert(copy);
    }
    data = other.data;
    alignment = other.alignment;
    name = other.name;
}

void CrossSectionCollection::DeleteLists()
{
    for (auto* list : {&leftTop, &leftBottom, &rightTop, &rightBottom})
    {
        for (CrossSectionPolyline* p : *list)
            delete p;
        list->clear();
    }
}

// ---- slope bookkeeping, names and shapes ----

void SetPolylineSlope(CrossSectionPolyline& polyline, double slopeStart, double risingSlope, double fallingSlope)
{
    polyline.slopeStart = slopeStart;
    polyline.risingSlope = risingSlope;
    polyline.fallingSlope = fallingSlope;
}

// The slopes that start farther out win, and 0 means not given. With a stored start of 3, a start
// of 5 replaces everything unless both slopes are 0; a start of 3 replaces only with slopes that
// are not 0; a start of 2 changes nothing.
void MergePolylineSlope(CrossSectionPolyline& polyline, double slopeStart, double risingSlope, double fallingSlope)
{
    if (slopeStart > polyline.slopeStart)
    {
        if (risingSlope != 0.0 || fallingSlope != 0.0)
            SetPolylineSlope(polyline, slopeStart, risingSlope, fallingSlope);
    }
    else if (slopeStart == polyline.slopeStart)
    {
        if (risingSlope != 0.0)
            polyline.risingSlope = risingSlope;
        if (fallingSlope != 0.0)
            polyline.fallingSlope = fallingSlope;
    }
}

// Suffix 0 stands for the left side and 1 for the right; top and bottom of a side share the same
// slopes.
void SetRecordSlopes(CrossSectionRecord& record, double start0, double rising0, double falling0, double start1,
                     double rising1, double falling1)
{
    SetPolylineSlope(record.leftTop, start0, rising0, falling0);
    SetPolylineSlope(record.leftBottom, start0, rising0, falling0);
    SetPolylineSlope(record.rightTop, start1, rising1, falling1);
    SetPolylineSlope(record.rightBottom, start1, rising1, falling1);
}

void MergeRecordSlopes(CrossSectionRecord& record, double start0, double rising0, double falling0, double start1,
                       double rising1, double falling1)
{
    MergePolylineSlope(record.leftTop, start0, rising0, falling0);
    MergePolylineSlope(record.leftBottom, start0, rising0, falling0);
    MergePolylineSlope(record.rightTop, start1, rising1, falling1);
    MergePolylineSlope(record.rightBottom, start1, rising1, falling1);
}

void MergeRecordSlopesFrom(CrossSectionRecord& target, const CrossSectionRecord& source)
{
    // Bottom goes in before top, so at equal starts a top slope that is not 0 replaces the bottom
    // one. Both passes reach the top and the bottom polylines of the target.
    const CrossSectionPolyline& lb = source.leftBottom;
    const CrossSectionPolyline& rb = source.rightBottom;
    MergeRecordSlopes(target, lb.slopeStart, lb.risingSlope, lb.fallingSlope, rb.slopeStart, rb.risingSlope,
                      rb.fallingSlope);
    const CrossSectionPolyline& lt = source.leftTop;
    const CrossSectionPolyline& rt = source.rightTop;
    MergeRecordSlopes(target, lt.slopeStart, lt.risingSlope, lt.fallingSlope, rt.slopeStart, rt.risingSlope,
                      rt.fallingSlope);
}

void SetRecordName(CrossSectionRecord& record, const zvl::WString& name)
{
    // The name is held five times, and the bottom polylines need the derived one; changing
    // record.name alone would leave the polylines behind.
    record.name = name;
    record.leftTop.name = name;
    record.rightTop.name = name;
    record.leftBottom.name = BottomName(name);
    record.rightBottom.name = BottomName(name);
}

bool IsSameShape(const CrossSectionPolyline& a, const CrossSectionPolyline& b)
{
    if (a.Size() != b.Size())
        return false;
    if (a.risingSlope != 0.0 && b.risingSlope != 0.0 && !(std::fabs(a.risingSlope - b.risingSlope) <= 1e-6))
        return false;
    if (a.fallingSlope != 0.0 && b.fallingSlope != 0.0 && !(std::fabs(a.fallingSlope - b.fallingSlope) <= 1e-6))
        return false;
    for (std::size_t i = 0; i < a.Size(); ++i)
    {
        if (!(std::fabs(a.offsets[i] - b.offsets[i]) <= kPointTolerance)
            || !(std::fabs(a.elevations[i] - b.elevations[i]) <= kPointTolerance))
            return false;
        if (a.breakBefore[i] != b.breakBefore[i] || a.pointNames[i].Compare(b.pointNames[i]) != 0)
            return false;
    }
    return true;
}

// Closeness within a tolerance is not transitive, so this order serves for comparing pairs; the
// shape set itself uses the exact CrossSectionShapeOrder.
bool ShapeLess(const CrossSectionPolyline& a, const CrossSectionPolyline& b)
{
    if (a.Size() != b.Size())
        return a.Size() < b.Size();
    for (std::size_t i = 0; i < a.Size(); ++i)
    {
        if (std::fabs(a.offsets[i] - b.offsets[i]) > kPointTolerance)
            return a.offsets[i] < b.offsets[i];
        if (std::fabs(a.elevations[i] - b.elevations[i]) > kPointTolerance)
            return a.elevations[i] < b.elevations[i];
        if (a.breakBefore[i] != b.breakBefore[i])
            return a.breakBefore[i];
        if (const int c = a.pointNames[i].Compare(b.pointNames[i]))
            return c < 0;
    }
    if (a.risingSlope != 0.0 && b.risingSlope != 0.0 && std::fabs(a.risingSlope - b.risingSlope) > 1e-6)
        return a.risingSlope < b.risingSlope;
    if (a.fallingSlope != 0.0 && b.fallingSlope != 0.0 && std::fabs(a.fallingSlope - b.fallingSlope) > 1e-6)
        return a.fallingSlope < b.fallingSlope;
    return false;
}

bool IsCollectionEmpty(const CrossSectionCollection& c)
{
    // Shapes do not count: only the four polyline lists are looked at, so a collection is empty
    // again once they are collapsed.
    return c.leftTop.empty() && c.leftBottom.empty() && c.rightTop.empty() && c.rightBottom.empty();
}

CrossSectionShapePtr FindEquivalentShape(const CrossSectionCollection& collection, const CrossSectionPolyline& p)
{
    // The set orders by vertex count first: only shapes of that count can be equivalent, and among
    // them only those whose first offset lies within the tolerance.
    for (const CrossSectionShapePtr& shape : collection.shapes)
    {
        const CrossSectionPolyline* s = shape->shape;
        if (!s || s->Size() != p.Size())
            continue;
        // Neither less than the other means equivalent. The first match in set order is returned,
        // or null if there is none.
        if (!ShapeLess(*s, p) && !ShapeLess(p, *s))
            return shape;
    }
    return nullptr;
}

// ---- graphs ----

bool CrossSectionGraphIndex::PairLess::operator()(const std::pair<zvl::WString, zvl::WString>& a,
                                                  const std::pair<zvl::WString, zvl::WString>& b) const
{
    const int c = a.first.Compare(b.first);
    return c != 0 ? c < 0 : a.second.Compare(b.second) < 0;
}

namespace {

// Cells of 0.001: a vertex within 0.0005 of a value lies in the value's cell or a neighbour.
constexpr double kCellSize = 0.001;
constexpr double kCellLimit = 1e12;

bool CellOf(double value, std::int64_t& cell)
{
    // Keeps value / 0.001 below 1e15, well inside a 64-bit integer; NaN and infinity fail the test
    // as well.
    if (!(std::fabs(value) < kCellLimit))
        return false;
    cell = static_cast<std::int64_t>(std::floor(value / kCellSize));
    return true;
}

std::uint64_t CellKey(std::int64_t cx, std::int64_t cy)
{
    // Different cells may share a key. That costs a few extra candidates but gives no wrong match,
    // since Within tests the real coordinates.
    return static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(cy);
}

void CatchUp(CrossSectionGraph& graph)
{
    // Brings the index up to date with vertices and sources appended since the last call. A
    // shorter list triggers a rebuild, but a coordinate changed in place goes unnoticed, so code
    // that does this must call Reset.
    CrossSectionGraphIndex& index = graph.index;
    if (index.vertexCount > graph.vertices.size() || index.sourceCount > graph.sources.size())
        index.Reset();
    for (; index.vertexCount < graph.vertices.size(); ++index.vertexCount)
    {
        const CrossSectionVertex& v = graph.vertices[index.vertexCount];
        std::int64_t cx = 0, cy = 0;
        const auto i = static_cast<std::int32_t>(index.vertexCount);
        if (CellOf(v.offset, cx) && CellOf(v.elevation, cy))
            index.cells[CellKey(cx, cy)].push_back(i);
        else
            index.unindexed.push_back(i);
    }
    for (; index.sourceCount < graph.sources.size(); ++index.sourceCount)
    {
        const CrossSectionSource& s = graph.sources[index.sourceCount];
        index.sourceNames.emplace(std::make_pair(s.lineName, s.pointName), static_cast<std::int32_t>(index.sourceCount));
    }
}

} // namespace

double RoundToMillimetre(double value)
{
    // Away from a half step the decimal rounding of the shortest text and of the value agree, and
    // k / 1000 is the double that text reads back as; near a half step zvl::Round decides.
    const double scaled = value * 1000.0;
    // 1.23456 gives 1234.56, the whole part 1234 and the fraction 0.56, so k is 1235 and the
    // result 1.235. A value of a million or more goes straight to zvl::Round.
    if (std::fabs(scaled) < 1e9)
    {
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 1e-6)
        {
            const double k = fraction < 0.5 ? whole : whole + 1.0;
            // Keeps the sign of a value that rounds to zero: -0.0001 becomes -0.0.
            return k == 0.0 ? std::copysign(0.0, value) : k / 1000.0;
        }
    }
    return zvl::Round(value, 3);
}

namespace {

bool Within(const CrossSectionVertex& v, double x, double y)
{
    return std::fabs(v.offset - x) <= kPointTolerance && std::fabs(v.elevation - y) <= kPointTolerance;
}

// The first vertex in order within the tolerance, or -1.
std::int32_t FindVertex(CrossSectionGraph& graph, double x, double y)
{
    CatchUp(graph);
    std::int32_t best = -1;
    auto consider = [&](std::int32_t i) {
        // The cells are not visited in vertex order, so the smallest index is kept; the result is
        // the one a plain scan from the front would give.
        if ((best < 0 || i < best) && Within(graph.vertices[static_cast<std::size_t>(i)], x, y))
            best = i;
    };
    std::int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (CellOf(x - kPointTolerance, x0) && CellOf(x + kPointTolerance, x1) && CellOf(y - kPointTolerance, y0)
        && CellOf(y + kPointTolerance, y1))
    {
        // Division and floor are monotone: a vertex within the tolerance lies in one of these cells.
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (std::int64_t cy = y0; cy <= y1; ++cy)
            {
                if (graph.index.cells.empty())
                    break;
                auto it = graph.index.cells.find(CellKey(cx, cy));
                if (it == graph.index.cells.end())
                    continue;
                for (std::int32_t i : it->second)
                    consider(i);
            }
        // Vertices too far out for a cell are not in the grid and are tested one by one.
        for (std::int32_t i : graph.index.unindexed)
            consider(i);
        return best;
    }
    for (std::size_t i = 0; i < graph.vertices.size(); ++i)
        if (Within(graph.vertices[i], x, y))
            return static_cast<std::int32_t>(i);
    return -1;
}

} // namespace

// Returns the index of a vertex at the rounded position, reusing one within the tolerance, which
// keeps its own coordinates. The line and point names are noted as a source of the vertex either
// way. Side 0 is the left graph, any other value the right.
std::int32_t FindOrAddVertex(CrossSectionRecord& record, double offset, double elevation,
                             const zvl::WString& lineName, const zvl::WString& pointName, int side)
{
    CrossSectionGraph& graph = record.Graph(side == 0 ? 0 : 1);
    const double x = RoundToMillimetre(offset);
    const double y = RoundToMillimetre(elevation);
    std::int32_t index = FindVertex(graph, x, y);
    if (index < 0)
    {
        CrossSectionVertex v;
        v.offset = x;
        v.elevation = y;
        graph.vertices.push_back(std::move(v));
        index = static_cast<std::int32_t>(graph.vertices.size() - 1);
    }
    std::int32_t source = -1;
    auto found = graph.index.sourceNames.end();
    // Consecutive points of a line usually share their source: try the newest one first.
    const CrossSectionSource* newest = graph.sources.empty() ? nullptr : &graph.sources.back();
    if (newest && newest->lineName.Compare(lineName) == 0 && newest->pointName.Compare(pointName) == 0)
        source = static_cast<std::int32_t>(graph.sources.size() - 1);
    else if ((found = graph.index.sourceNames.find(std::make_pair(lineName, pointName))) != graph.index.sourceNames.end())
        source = found->second;
    else
    {
        graph.sources.push_back(CrossSectionSource{lineName, pointName});
        source = static_cast<std::int32_t>(graph.sources.size() - 1);
    }
    std::vector<std::int32_t>& sources = graph.vertices[static_cast<std::size_t>(index)].sources;
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
    return index;
}

// An edge is stored at both ends, so the graph can be walked either way, and adding it twice
// changes nothing.
void AddEdge(CrossSectionRecord& record, std::int32_t i, std::int32_t j, int side)
{
    CrossSectionGraph& graph = record.Graph(side == 0 ? 0 : 1);
    const auto count = static_cast<std::int32_t>(graph.vertices.size());
    if (i < 0 || j < 0 || i >= count || j >= count)
    {
        zvl_err_log(kSource, kLineEdgeIndex, "");
        return;
    }
    // Happens when two neighbouring points fall into the same vertex.
    if (i == j)
        return;
    auto add = [](std::vector<std::int32_t>& list, std::int32_t k) {
        if (std::find(list.begin(), list.end(), k) == list.end())
            list.push_back(k);
    };
    add(graph.vertices[static_cast<std::size_t>(i)].neighbours, j);
    add(graph.vertices[static_cast<std::size_t>(j)].neighbours, i);
}

bool AddPolylineToGraph(CrossSectionRecord& record, const zvl::WString& lineName,
                        const std::vector<QVCoord2D>& points, const std::vector<zvl::WString>& pointNames,
                        bool closed, unsigned side)
{
    if (side > 1 || points.size() != pointNames.size())
    {
        zvl_err_log(kSource, kLineSideOrCount, "");
        return false;
    }
    const int s = static_cast<int>(side);
    std::int32_t first = -1;
    std::int32_t previous = -1;
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        // Offsets are stored without sign; the graph chosen by side tells left from right.
        const std::int32_t v = FindOrAddVertex(record, std::fabs(points[k].x), points[k].y, lineName, pointNames[k], s);
        if (previous >= 0)
            AddEdge(record, previous, v, s);
        if (!closed && k == 0 && points.size() == 1 && points[0].x != 0.0)
        {
            // A lone point of an open line is joined to the origin: (3, 1) gives an edge from (3,
            // 1) to (0, 0).
            const std::int32_t centre = FindOrAddVertex(record, 0.0, 0.0, lineName, zvl::WString(), s);
            AddEdge(record, v, centre, s);
        }
        if (first < 0)
            first = v;
        previous = v;
    }
    if (closed && first >= 0 && previous != first)
        AddEdge(record, previous, first, s);
    return true;
}

void MergeRecordIntoGraphs(CrossSectionRecord& target, const CrossSectionRecord& source)
{
    auto merge = [&](const CrossSectionPolyline& p, int side) {
        // Only segments are carried over: a vertex with a break on both sides, or a polyline of
        // one vertex, adds nothing.
        for (std::size_t i = 1; i < p.Size(); ++i)
        {
            if (p.breakBefore[i])
                continue;
            const std::int32_t a =
                FindOrAddVertex(target, p.offsets[i - 1], p.elevations[i - 1], source.name, p.pointNames[i - 1], side);
            const std::int32_t b =
                FindOrAddVertex(target, p.offsets[i], p.elevations[i], source.name, p.pointNames[i], side);
            AddEdge(target, a, b, side);
        }
    };
    merge(source.leftTop, 0);
    merge(source.leftBottom, 0);
    merge(source.rightTop, 1);
    merge(source.rightBottom, 1);
}

namespace {

void AppendIfApart(CrossSectionHalfLine& half, const QVCoord2D& point, const zvl::WString& pointName)
{
    if (!half.points.empty())
    {
        const QVCoord2D& last = half.points.back();
        // The earlier point stays, with its name; a point is dropped only if both distances are
        // below 0.001.
        if (std::fabs(last.x - point.x) < 0.001 && std::fabs(last.y - point.y) < 0.001)
            return;
    }
    half.points.push_back(point);
    half.pointNames.push_back(pointName);
}

void ExtendHalfToCentre(CrossSectionHalfLine& half)
{
    if (half.points.size() >= 2 && half.points.front().x > half.points.back().x)
    {
        std::reverse(half.points.begin(), half.points.end());
        std::reverse(half.pointNames.begin(), half.pointNames.end());
    }
    if (half.points.size() < 2 || half.points.front().x == 0.0)
        return;
    const QVCoord2D& p0 = half.points[0];
    const QVCoord2D& p1 = half.points[1];
    // The first segment is prolonged to offset 0: points (2, 1) and (4, 2) give 1 - 0.5 * 2 = 0. A
    // vertical one keeps the elevation of the first point. The value is worked out before the
    // insert, which invalidates p0 and p1.
    double e = p0.y;
    if (p1.x != p0.x)
        e = p0.y - (p1.y - p0.y) / (p1.x - p0.x) * p0.x;
    half.points.insert(half.points.begin(), QVCoord2D(0.0, e));
    half.pointNames.insert(half.pointNames.begin(), zvl::WString());
}

} // namespace

// Side 0 puts every point on the left and 1 on the right; any other value goes by the sign of the
// offset. Both halves receive offsets without sign.
void SplitAtCentreline(bool extendToCentre, int side, std::vector<QVCoord2D> points,
                       std::vector<zvl::WString> pointNames, CrossSectionHalfLine& left, CrossSectionHalfLine& right)
{
    if (points.empty())
        return;
    pointNames.resize(points.size());
    bool onCentre = false;
    bool crossed = false;
    auto force = [side](double x) {
        if (side == 0)
            return x > 0.0 ? -x : x;
        if (side == 1)
            return x < 0.0 ? -x : x;
        return x;
    };
    QVCoord2D previous(force(points[0].x), points[0].y);
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const QVCoord2D p(force(points[k].x), points[k].y);
        if ((previous.x < 0.0 && p.x > 0.0) || (previous.x > 0.0 && p.x < 0.0))
        {
            // Interpolated at offset 0: from (-2, 1) to (2, 3) the elevation is 1 - 2 * -2 / 4 =
            // 2. The point goes to both halves, so that each reaches the centreline.
            const double e = previous.y - (p.y - previous.y) * previous.x / (p.x - previous.x);
            const QVCoord2D centre(0.0, e);
            AppendIfApart(left, centre, zvl::WString());
            AppendIfApart(right, centre, zvl::WString());
            crossed = true;
        }
        const QVCoord2D absolute(std::fabs(p.x), p.y);
        if (p.x < 0.0)
            AppendIfApart(left, absolute, pointNames[k]);
        else if (p.x > 0.0)
            AppendIfApart(right, absolute, pointNames[k]);
        else
        {
            AppendIfApart(left, absolute, pointNames[k]);
            AppendIfApart(right, absolute, pointNames[k]);
            onCentre = true;
        }
        previous = p;
    }
    // A line that touched or crossed the centreline already has its point there and is not
    // extended.
    if (extendToCentre && !onCentre && !crossed)
    {
        ExtendHalfToCentre(left);
        ExtendHalfToCentre(right);
    }
}

void AddHalfLine(const CrossSectionHalfLine& half, int side, const zvl::WString& name, double station, bool design,
                 bool closed, CrossSectionRecordMap& records)
{
    // Also true for an empty half, so a side the line does not reach creates no record.
    const bool allOnCentre =
        std::all_of(half.points.begin(), half.points.end(), [](const QVCoord2D& p) { return p.x == 0.0; });
    if (allOnCentre)
        return;
    CrossSectionKey key{name, side == 1, design};
    // operator[] adds an empty slot for a new key, which is filled at once. A record that exists
    // keeps its first station, whatever station is passed.
    std::shared_ptr<CrossSectionRecord>& record = records[key];
    if (!record)
        record = std::make_shared<CrossSectionRecord>(name, station);
    double maxOffset = 0.0;
    for (const QVCoord2D& p : half.points)
        maxOffset = std::max(maxOffset, p.x);
    AddPolylineToGraph(*record, half.name, half.points, half.pointNames, closed, side == 0 ? 0u : 1u);
    // The slopes count from the outermost offset of the line. The zeros for the other side change
    // nothing there, because MergePolylineSlope skips slopes of 0.
    if (side == 0)
        MergeRecordSlopes(*record, maxOffset, half.risingSlope, half.fallingSlope, 0.0, 0.0, 0.0);
    else
        MergeRecordSlopes(*record, 0.0, 0.0, 0.0, maxOffset, half.risingSlope, half.fallingSlope);
}

// All input is checked before the first change, so false leaves records as it was. slopes may be
// null; otherwise it holds rising and falling for the left, then the same for the right.
bool AddCrossSectionLine(const std::vector<QVCoord2D>& points, const std::vector<zvl::WString>& pointNames,
                         const zvl::WString& name, double station, bool design, bool closed, int side,
                         const double slopes[4], CrossSectionRecordMap& records)
{
    if (points.size() != pointNames.size())
    {
        zvl_err_log(kSource, kLineSideOrCount, "");
        return false;
    }
    // NaN fails the comparison, infinity the bound.
    const auto carried = [](double v) { return std::fabs(v) <= kCrossSectionValueLimit; };
    bool finite = carried(station);
    for (const QVCoord2D& p : points)
        finite = finite && carried(p.x) && carried(p.y);
    for (int i = 0; i < 4 && slopes; ++i)
        finite = finite && carried(slopes[i]);
    if (!finite)
    {
        zvl_err_log(kSource, kLineNotFinite, "");
        return false;
    }
    CrossSectionHalfLine left;
    CrossSectionHalfLine right;
    left.name = name;
    right.name = name;
    // Only lines without the design flag are extended to the centreline.
    SplitAtCentreline(!design, side, points, pointNames, left, right);
    if (slopes)
    {
        left.risingSlope = slopes[0];
        left.fallingSlope = slopes[1];
        right.risingSlope = slopes[2];
        right.fallingSlope = slopes[3];
    }
    AddHalfLine(left, 0, name, station, design, closed, records);
    AddHalfLine(right, 1, name, station, design, closed, records);
    return true;
}

bool FindInnermostVertex(const CrossSectionRecord& record, double& offset, double& elevation, unsigned side)
{
    if (side > 1)
    {
        zvl_err_log(kSource, kLineSide, "");
        return false;
    }
    const CrossSectionGraph& graph = side == 0 ? record.left : record.right;
    if (graph.vertices.empty())
        return false;
    // The smallest offset wins, and at equal offsets the higher elevation. The outputs are not
    // touched when the graph is empty.
    const CrossSectionVertex* kept = nullptr;
    for (auto it = graph.vertices.rbegin(); it != graph.vertices.rend(); ++it)
    {
        if (!kept || it->offset < kept->offset || (it->offset == kept->offset && it->elevation > kept->elevation))
            kept = &*it;
    }
    offset = kept->offset;
    elevation = kept->elevation;
    return true;
}

// Vertices at offset 0 are preferred, the highest of both sides. Without one, each edge is
// prolonged to offset 0 and the edge whose inner end lies closest to the centreline decides, the
// higher result at a tie. Without a usable edge the answer is 0.
double CentrelineElevation(const CrossSectionRecord& record)
{
    bool found = false;
    double best = 0.0;
    for (const CrossSectionGraph* graph : {&record.left, &record.right})
    {
        for (const CrossSectionVertex& v : graph->vertices)
        {
            // An exact test suffices for vertices from FindOrAddVertex, which rounds offsets to
            // three decimals.
            if (v.offset == 0.0 && (!found || v.elevation > best))
            {
                best = v.elevation;
                found = true;
            }
        }
    }
    if (found)
        return best;
    double bestDistance = 0.0;
    for (const CrossSectionGraph* graph : {&record.left, &record.right})
    {
        for (const CrossSectionVertex& v : graph->vertices)
        {
            for (std::int32_t n : v.neighbours)
            {
                if (n < 0 || static_cast<std::size_t>(n) >= graph->vertices.size())
                    continue;
                const CrossSectionVertex& u = graph->vertices[static_cast<std::size_t>(n)];
                if (u.offset == v.offset)
                    continue;
                // From v (3, 6) and u (5, 7): 6 - 1 / 2 * 3 = 4.5, with the distance 3.
                const double e = v.elevation - (u.elevation - v.elevation) / (u.offset - v.offset) * v.offset;
                const double d = std::min(u.offset, v.offset);
                if (!found || d < bestDistance || (d == bestDistance && e > best))
                {
                    best = e;
                    bestDistance = d;
                    found = true;
                }
            }
        }
    }
    return found ? best : 0.0;
}

void ShiftElevations(CrossSectionRecord& record, double value)
{
    for (CrossSectionGraph* graph : {&record.left, &record.right})
    {
        for (CrossSectionVertex& v : graph->vertices)
            v.elevation -= value;
        // The cells are keyed by elevation, and CatchUp does not notice moved vertices as long as
        // their number is the same.
        graph->index.Reset();
    }
}

bool IsTopSegment(const CrossSectionRecord&, const std::vector<CrossSectionSegment>& segments,
                  const CrossSectionSegment& segment, const std::vector<double>& offsets, double offset)
{
    // Looks from the end for the last entry equal to offset and takes the next one: with offsets
    // 0, 2, 2, 5 and offset 2, found is 3 and the midpoint 3.5. At the last offset nothing
    // follows, and the answer is false.
    std::size_t found = 0;
    for (std::size_t i = offsets.size(); i-- > 1;)
    {
        if (offsets[i] != offset && offsets[i - 1] == offset)
        {
            found = i;
            break;
        }
    }
    if (found == 0)
        return false;
    const double m = (offset + offsets[found]) / 2.0;
    const double e = SegmentElevationAt(segment, m);
    const CrossSectionSegment* kept = nullptr;
    double keptElevation = 0.0;
    for (const CrossSectionSegment& s : segments)
    {
        // Only segments that span the midpoint compete; a vertical one never does.
        if (!(s.startOffset < m && m < s.endOffset))
            continue;
        const double y = SegmentElevationAt(s, m);
        // A segment must be higher by more than the tolerance to displace the one kept; at near
        // equality the asked segment takes the place. It is recognised by address, so it must be
        // an element of segments, not a copy.
        if (!kept || y > keptElevation + kPointTolerance
            || (std::fabs(y - keptElevation) <= kPointTolerance && &s == &segment))
        {
            kept = &s;
            keptElevation = y;
        }
    }
    if (!kept)
    {
        if (segment.startOffset <= m && m <= segment.endOffset)
            zvl_err_log(kSource, kLineTopSegment, "");
        return true;
    }
    if (kept != &segment)
        return false;
    if (std::fabs(keptElevation - e) > 1e-12)
        zvl_err_log(kSource, kLineTopSegment, "");
    return true;
}

// ---- writing ----

void AddPolylineCopy(CrossSectionCollection&, std::vector<CrossSectionPolyline*>& list,
                     const CrossSectionPolyline& polyline)
{
    // Empty polylines are left out; the list owns the copy, and the argument stays with the
    // caller.
    if (polyline.Size() > 0)
        list.push_back(new CrossSectionPolyline(polyline));
}

void AddRecordPolylines(CrossSectionCollection& collection, const CrossSectionRecord& record)
{
    AddPolylineCopy(collection, collection.leftTop, record.leftTop);
    AddPolylineCopy(collection, collection.rightTop, record.rightTop);
    AddPolylineCopy(collection, collection.leftBottom, record.leftBottom);
    AddPolylineCopy(collection, collection.rightBottom, record.rightBottom);
}

void SortByStation(CrossSectionCollection& collection)
{
    auto byStation = [](const CrossSectionPolyline* a, const CrossSectionPolyline* b) {
        return CompareExact(a->station, b->station) < 0;
    };
    for (auto* list : {&collection.leftTop, &collection.leftBottom, &collection.rightTop, &collection.rightBottom})
    {
        // Nulls go first because the comparison reads through the pointers. The stable sort keeps
        // polylines of one station in the order they were added.
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
        std::stable_sort(list->begin(), list->end(), byStation);
    }
}

// Expects p to match the shape and takes over what it adds: station and name if it lies earlier,
// and slopes the shape lacks. Callers go on with the returned shape, which can be another one than
// the argument.
CrossSectionShapePtr MergeIntoShape(CrossSectionCollection& collection, const CrossSectionShapePtr& shape,
                                    const CrossSectionPolyline& p)
{
    if (!shape || !shape->shape)
        return shape;
    CrossSectionPolyline* s = shape->shape;
    if (s->station > p.station)
    {
        s->station = p.station;
        s->name = p.name;
    }
    const bool takeRising = s->risingSlope == 0.0 && p.risingSlope != 0.0;
    const bool takeFalling = s->fallingSlope == 0.0 && p.fallingSlope != 0.0;
    if (!takeRising && !takeFalling)
        return shape;
    // The set is ordered by slopes too, so the shape leaves it before they change and goes back
    // afterwards.
    collection.shapes.erase(shape);
    if (takeRising)
        s->risingSlope = p.risingSlope;
    if (takeFalling)
        s->fallingSlope = p.fallingSlope;
    // With its slopes filled in, the shape may match another one in the set; then that one is
    // kept.
    if (CrossSectionShapePtr equivalent = FindEquivalentShape(collection, *s))
    {
        zvl_err_log(kSource, kLineShapeRefused, "");
        // The merged-away shape's entries follow the equivalent shape; its polyline is freed.
        shape->mergedInto = equivalent;
        delete shape->shape;
        shape->shape = nullptr;
        return equivalent;
    }
    collection.shapes.insert(shape);
    return shape;
}

namespace {

CrossSectionShapePtr Resolve(CrossSectionShapePtr shape)
{
    // An equivalent shape may itself have been merged later, so the chain is followed to its end.
    while (shape && shape->mergedInto)
        shape = shape->mergedInto;
    return shape;
}

} // namespace

// Takes over the polylines of the list: each becomes a new shape or is deleted. A run of equal
// shapes gets an entry at its first station and, when another shape follows, one at its last if
// that differs. For shape A at 0, 10 and 20 and B at 30 the entries are A 0, A 20, B 30. A run
// that reaches the end of the list has its first entry only.
void CollapseShapes(CrossSectionCollection& collection, std::vector<CrossSectionPolyline*>& list,
                    CrossSectionShapeEntries& entries)
{
    CrossSectionShapePtr current;
    double lastStation = 0.0;
    for (CrossSectionPolyline*& slot : list)
    {
        CrossSectionPolyline* p = slot;
        slot = nullptr;
        if (!p)
            continue;
        // The running shape is tried first: a match prolongs the run without an entry.
        if (current && current->shape && IsSameShape(*current->shape, *p))
        {
            lastStation = p->station;
            current = MergeIntoShape(collection, current, *p);
            delete p;
            continue;
        }
        if (current && !entries.empty() && entries.back().station != lastStation)
            entries.push_back(CrossSectionShapeEntry{current, lastStation});
        lastStation = p->station;
        if (CrossSectionShapePtr equivalent = FindEquivalentShape(collection, *p))
        {
            current = MergeIntoShape(collection, equivalent, *p);
            delete p;
        }
        else
        {
            current = std::make_shared<CrossSectionShapeRef>(p);
            collection.shapes.insert(current);
        }
        entries.push_back(CrossSectionShapeEntry{current, lastStation});
    }
    list.clear();
}

void CollapseAllShapes(CrossSectionCollection& collection, CrossSectionShapeEntries& leftTop,
                       CrossSectionShapeEntries& rightTop, CrossSectionShapeEntries& leftBottom,
                       CrossSectionShapeEntries& rightBottom)
{
    // The four lists share one shape set, so a bottom polyline can end up with the shape of a top
    // one.
    CollapseShapes(collection, collection.leftTop, leftTop);
    CollapseShapes(collection, collection.rightTop, rightTop);
    CollapseShapes(collection, collection.leftBottom, leftBottom);
    CollapseShapes(collection, collection.rightBottom, rightBottom);
    // Only now are all merges done: a later list can merge away a shape that an earlier list's
    // entries hold.
    for (CrossSectionShapeEntries* list : {&leftTop, &rightTop, &leftBottom, &rightBottom})
        for (CrossSectionShapeEntry& entry : *list)
            entry.shape = Resolve(entry.shape);
}

void ReleaseShapePolylines(CrossSectionCollection& collection)
{
    // The set is ordered by the polylines: empty it before they go.
    std::vector<CrossSectionShapePtr> held(collection.shapes.begin(), collection.shapes.end());
    collection.shapes.clear();
    for (const CrossSectionShapePtr& shape : held)
    {
        delete shape->shape;
        shape->shape = nullptr;
    }
}

bool FillCrossSectionSet(CrossSectionCollection&, QVAlignmentPart* part, const CrossSectionShapeEntries& left,
                         const CrossSectionShapeEntries& right)
{
    auto* set = dynamic_cast<QVCrossSectionSet*>(part);
    if (!set)
        return false;
    for (int side = 0; side < 2; ++side)
    {
        for (const CrossSectionShapeEntry& entry : side == 0 ? left : right)
        {
            const CrossSectionShapePtr shape = Resolve(entry.shape);
            if (!shape || !shape->xsTemplate)
                return false;
            auto* made = new QVCrossSectionEntry(shape->xsTemplate);
            made->SetStation(entry.station);
            made->SetSide(static_cast<std::uint8_t>(side));
            // An entry the set refuses is deleted here; entries added before it stay in the set.
            if (!set->AddEntry(made))
            {
                delete made;
                return false;
            }
        }
    }
    return true;
}

namespace {

bool EntriesDiffer(const CrossSectionShapeEntries& upper, const CrossSectionShapeEntries& lower)
{
    // An empty lower list counts as no difference, even if the upper one has entries. Shapes are
    // compared by pointer below, which works because all lists share one set.
    if (upper.size() != lower.size())
        return !lower.empty();
    for (std::size_t i = 0; i < upper.size(); ++i)
    {
        if (upper[i].shape != lower[i].shape || upper[i].station != lower[i].station)
            return true;
    }
    return false;
}

void WritePart(CrossSectionCollection& collection, const zvl::WString& name, const CrossSectionShapeEntries& left,
               const CrossSectionShapeEntries& right)
{
    QVAlignmentPartsDictionary* parts = collection.data->GetOrCreateAlignmentParts();
    QVAlignmentPart* part = parts->FindPart(QVPartCrossSectionSet, name);
    if (!part)
    {
        part = new QVCrossSectionSet(false);
        part->SetName(name);
        parts->AddPart(part);
    }
    collection.alignment->AddPart(part);
    FillCrossSectionSet(collection, part, left, right);
}

} // namespace

void WriteCrossSections(CrossSectionCollection& collection)
{
    if (!collection.data || IsCollectionEmpty(collection))
        return;
    // Stations must be in order before collapsing, which forms its runs from neighbours in the
    // list.
    SortByStation(collection);
    CrossSectionShapeEntries leftTop, rightTop, leftBottom, rightBottom;
    CollapseAllShapes(collection, leftTop, rightTop, leftBottom, rightBottom);
    QVXSectionTemplates* templates = collection.data->GetXSectionTemplates();
    if (!templates)
    {
        templates = new QVXSectionTemplates(false);
        collection.data->SetXSectionTemplates(templates);
    }
    // Counts per base name, so the search for the next free name goes on where the last one
    // stopped.
    std::map<zvl::WString, int, NameLess> counters;
    bool complete = true;
    for (const CrossSectionShapePtr& shape : collection.shapes)
    {
        const CrossSectionPolyline* p = shape->shape;
        if (!p)
        {
            // A shape without a polyline ends the loop: templates added so far remain, but no part
            // is written.
            complete = false;
            break;
        }
        auto* t = new QVXSectionTemplate();
        const zvl::WString base = p->name.IsEmpty() ? collection.name : p->name;
        t->SetSlope(0, p->risingSlope);
        t->SetSlope(1, p->fallingSlope);
        t->SetName(base);
        for (std::size_t i = 0; i < p->Size(); ++i)
        {
            // A first vertex at the origin is left out when others follow; as the only vertex it
            // is written.
            if (i == 0 && p->Size() > 1 && std::fabs(p->offsets[0]) <= kPointTolerance
                && std::fabs(p->elevations[0]) <= kPointTolerance)
                continue;
            auto* point = new QVXSectionTemplatePoint();
            point->SetValue(0, p->offsets[i]);
            point->SetValue(1, p->elevations[i]);
            point->SetName(p->pointNames[i]);
            t->AddPoint(point);
        }
        int& counter = counters[base];
        // With base "road" already taken the next names are road_1 and road_2; an empty base gives
        // 1, then 2. The test runs before Add, or the template would find its own name.
        while (t->GetName().IsEmpty() || templates->Find(t->GetName()))
        {
            ++counter;
            zvl::WString unique = base;
            if (!base.IsEmpty())
                unique += L"_";
            unique += zvl::WString::FromInt(counter);
            t->SetName(unique);
        }
        templates->Add(t);
        // FillCrossSectionSet reads the template from the shape, so this must be set before
        // WritePart.
        shape->xsTemplate = t;
    }
    if (complete && collection.alignment)
    {
        // The bottom set is written only if one side differs, and then with both sides.
        const bool lowerDiffers = EntriesDiffer(leftTop, leftBottom) || EntriesDiffer(rightTop, rightBottom);
        if (!leftTop.empty() || !rightTop.empty())
            WritePart(collection, collection.name, leftTop, rightTop);
        if (lowerDiffers)
        {
            zvl::WString bottom = collection.name;
            bottom += L"_bottom";
            WritePart(collection, bottom, leftBottom, rightBottom);
        }
    }
    // The templates were filled value by value, so the polylines can go, also after an incomplete
    // run.
    ReleaseShapePolylines(collection);
}

} // namespace zvl::qv
