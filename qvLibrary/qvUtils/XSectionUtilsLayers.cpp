// Layer tracing and the building of cross-sections along an alignment.

#include "qvUtils/XSectionUtils.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVData.h"
#include "qvUtils/detail/XSectionUtilsInternal.h"
#include "zvlutils/Log.h"
#include "zvlutils/Values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace zvl::qv {

using namespace xsection_detail;

namespace {

// Traces the upper and lower outlines of cross-section graphs and builds the sections of an
// alignment from them. BuildLayers turns graph edges into outward segments, sorts and prunes them,
// and TraceEnvelope walks them into a polyline; the bottom is the same walk over negated
// elevations. BuildRecordLayers does this for both sides and then empties the graphs, so vertices
// must be joined or shifted before it runs. BuildCrossSections joins halves at the centreline,
// builds layers, merges them per surface and station, interpolates missing lines, builds the
// merged layers again and passes the collections to WriteCrossSections.
bool Near(double a, double b) { return std::fabs(a - b) <= kPointTolerance; }

} // namespace

// ---- layer tracing ----

bool CompareSegments(const CrossSectionSegment& a, const CrossSectionSegment& b)
{
    // Exact comparisons keep this a strict weak ordering, which std::sort requires; near-equality
    // is not transitive and would break it. The start offset leads because PruneSegments compares
    // neighbours by it and Step ends its scans on it.
    if (a.startOffset != b.startOffset)
        return a.startOffset < b.startOffset;
    // Among segments starting at one offset the highest comes first, and then the one with the
    // greatest code. The first non-vertical segment met at an offset is therefore the one an upper
    // outline follows.
    if (a.startElevation != b.startElevation)
        return a.startElevation > b.startElevation;
    if (a.code != b.code)
        return a.code > b.code;
    // Two vertical segments from the same start differ in their end elevation, not in their end
    // offset. The shorter one comes first, both upwards and downwards.
    if (a.code == 2.0)
        return a.endElevation < b.endElevation;
    if (a.code == -2.0)
        return a.endElevation > b.endElevation;
    return a.endOffset < b.endOffset;
}

// Compacts the vector in place and needs the order of CompareSegments, because a segment is
// compared with the last kept one alone. The relative order of the survivors does not change, so
// the result can be traced without sorting again.
void PruneSegments(CrossSectionRecord&, std::vector<CrossSectionSegment>& segments)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        const CrossSectionSegment s = segments[i];
        // Downward verticals add nothing to an upper outline: Step descends through the trace
        // points at an offset, not through segments.
        if (s.code == -2.0)
            continue;
        if (s.code != 2.0 && kept > 0)
        {
            const CrossSectionSegment& last = segments[kept - 1];
            // Drops a segment that starts at the same offset but no higher, reaches no further and
            // has no greater code, so it cannot rise above the kept one. With (0,5)-(10,5) kept,
            // (0,4)-(6,4) goes, while (0,4)-(12,4) stays because it reaches further out.
            if (last.startOffset == s.startOffset && last.startElevation >= s.startElevation
                && last.endOffset >= s.endOffset && last.code >= s.code)
                continue;
        }
        segments[kept++] = s;
    }
    segments.resize(kept);
}

// Finds where b first gets above a at or after the offset from. Equal elevations on return mean
// that the two lines meet there; different ones mean that b is already higher and the outline has
// to jump. Step uses this difference to choose between a single crossing vertex and a vertical
// run. The two segments must overlap beyond from, which Step checks before the call.
bool FindRisingPoint(const CrossSectionRecord&, const CrossSectionSegment& a, const CrossSectionSegment& b,
                     double from, double& x, double& elevationOnB, double& elevationOnA)
{
    // The common range starts at the latest of both starts and from, so the part of a that was
    // already traced is not searched again.
    const double lo = std::max({a.startOffset, b.startOffset, from});
    const double hi = std::min(a.endOffset, b.endOffset);
    const double yaLo = SegmentElevationAt(a, lo);
    if (b.code == 2.0)
    {
        // A vertical b counts when its top reaches a; where its foot lies does not matter here.
        if (b.endElevation < yaLo)
            return false;
        x = lo;
        elevationOnB = b.endElevation;
        elevationOnA = yaLo;
        return true;
    }
    const double yaHi = SegmentElevationAt(a, hi);
    const double ybLo = SegmentElevationAt(b, lo);
    const double ybHi = SegmentElevationAt(b, hi);
    // -1 below, 0 equal, 1 above
    auto classify = [](double yb, double ya) { return Near(yb, ya) ? 0 : (yb < ya ? -1 : 1); };
    const int atLo = classify(ybLo, yaLo);
    const int atHi = classify(ybHi, yaHi);
    if (atLo == 1)
    {
        // b is already above a where the common range begins, so both elevations are returned and
        // they differ by more than the tolerance.
        x = lo;
        elevationOnB = ybLo;
        elevationOnA = yaLo;
        return true;
    }
    if (atLo == 0 && atHi == 1)
    {
        // The segments touch exactly where the trace already stands. Reporting that point again
        // would give no outward progress.
        if (lo == from)
            return false;
        x = lo;
        // Within the tolerance the elevation of a is used for both, so that the exact equality
        // test for a clean crossing in Step succeeds.
        elevationOnB = yaLo;
        elevationOnA = yaLo;
        return true;
    }
    if (atLo == -1 && atHi == 1)
    {
        const double dLo = std::fabs(yaLo - ybLo);
        const double dHi = std::fabs(yaHi - ybHi);
        // Divides the range in the ratio of the height differences at both ends. With a level at 0
        // from offset 0 to 10 and b going from -1 to 3, dLo is 1 and dHi is 3, so x = 0 + 10 * 1 /
        // 4 = 2.5. The sum cannot be zero, because both differences exceed the tolerance here.
        x = lo + (hi - lo) * dLo / (dHi + dLo);
        const double y = SegmentElevationAt(a, x);
        elevationOnB = y;
        elevationOnA = y;
        return true;
    }
    return false;
}

namespace {

// Look-ups that keep the scans of a trace step short without changing their results: the running
// maximum of the end offsets (segments ending at or before an offset can be passed over) and the
// points by offset.
struct TraceContext
{
    // Entry k is the largest end offset of segments 0 to k. The values never decrease, which
    // allows a binary search although the segments are sorted by start and not by end.
    std::vector<double> maxEnd;
    // Point indices by ascending offset; the points themselves stay in place because a vertex
    // number is also an index into them.
    std::vector<std::size_t> byOffset;

    // The context holds positions in these two vectors, so it is valid only as long as neither
    // vector changes.
    TraceContext(const std::vector<CrossSectionTracePoint>& points, const std::vector<CrossSectionSegment>& segments)
    {
        maxEnd.reserve(segments.size());
        double m = -std::numeric_limits<double>::infinity();
        for (const CrossSectionSegment& s : segments)
        {
            if (s.endOffset > m)
                m = s.endOffset;
            maxEnd.push_back(m);
        }
        byOffset.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            byOffset[i] = i;
        std::stable_sort(byOffset.begin(), byOffset.end(),
                         [&](std::size_t a, std::size_t b) { return points[a].offset < points[b].offset; });
    }

    // The first segment that may end beyond x.
    std::size_t FirstEndingBeyond(double x) const
    {
        // Segments before the returned index end at or before x, but later ones may do so too, so
        // callers still test the end offset. For ends 5, 3, 9 the maxima are 5, 5, 9: x = 5 gives
        // index 2, while x = 4 gives index 0 and the segment ending at 3 is still visited.
        return static_cast<std::size_t>(std::upper_bound(maxEnd.begin(), maxEnd.end(), x) - maxEnd.begin());
    }

    // Indices of the points within the tolerance of x, in point order.
    std::vector<std::size_t> PointsNear(const std::vector<CrossSectionTracePoint>& points, double x) const
    {
        // The window is twice the tolerance so that rounding in x minus or plus the tolerance
        // cannot cut off a point that Near accepts; Near then makes the real decision.
        auto lo = std::lower_bound(byOffset.begin(), byOffset.end(), x - 2 * kPointTolerance,
                                   [&](std::size_t i, double v) { return points[i].offset < v; });
        std::vector<std::size_t> out;
        for (auto it = lo; it != byOffset.end() && points[*it].offset <= x + 2 * kPointTolerance; ++it)
            if (Near(points[*it].offset, x))
                out.push_back(*it);
        // Back to point order, so that the stable sorts by elevation in Step resolve ties by
        // vertex number and not by small offset differences.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Moves the outline on from its last vertex along segment current and returns the segment to
// follow next, or -1 at the end. It looks for the nearest place before the end of current where
// another segment takes over; without one it goes on from the end of current. It may append
// several vertices at one offset, or a break before a separate run.
std::int32_t Step(CrossSectionRecord& record, CrossSectionPolyline& polyline, std::int32_t current,
                  const std::vector<CrossSectionTracePoint>& points, const std::vector<zvl::WString>& labels,
                  const std::vector<CrossSectionSegment>& segments, const TraceContext& context)
{
    if (current < 0 || static_cast<std::size_t>(current) >= segments.size() || polyline.Size() == 0)
        return -1;
    const CrossSectionSegment& c = segments[static_cast<std::size_t>(current)];
    // The trace stands at p, which can lie inside the current segment after a crossing or a
    // vertical run; only the stretch from p to e is still open.
    const double p = polyline.offsets.back();
    const double e = c.endOffset;
    auto label = [&](std::int32_t vertex) {
        // Out-of-range vertex numbers give an empty label here and a null point below, so a bad
        // number costs a name but not an invalid access.
        return vertex >= 0 && static_cast<std::size_t>(vertex) < labels.size() ? labels[static_cast<std::size_t>(vertex)]
                                                                                : zvl::WString();
    };
    auto point = [&](std::int32_t vertex) -> const CrossSectionTracePoint* {
        return vertex >= 0 && static_cast<std::size_t>(vertex) < points.size() ? &points[static_cast<std::size_t>(vertex)]
                                                                                : nullptr;
    };

    // 1. Crossing search.
    std::int32_t best = -1;
    double bestX = 0.0, bestYb = 0.0, bestYa = 0.0;
    bool verticalMeeting = false;
    for (std::size_t k = context.FirstEndingBeyond(p); k < segments.size(); ++k)
    {
        const CrossSectionSegment& s = segments[k];
        // The segments are sorted by start offset, so no later one can begin before e either.
        if (s.startOffset >= e)
            break;
        // Lines from one start vertex do not cross again further out, and the choice between them
        // was made when the trace entered that vertex.
        if (static_cast<std::int32_t>(k) == current || s.startVertex == c.startVertex)
            continue;
        // Of two segments ending in one vertex, the one with the smaller code lies higher before
        // the end. For a current segment (0,0)-(10,10), a segment (2,8)-(10,10) has to be
        // examined, whereas one that climbs more steeply into (10,10) stays below.
        if (s.endVertex == c.endVertex && !(s.code < c.code))
            continue;
        // A segment that starts no later than the current one can only overtake it by being
        // steeper.
        if (!(s.startOffset > c.startOffset) && !(s.code > c.code))
            continue;
        if (!(s.endOffset > p))
            continue;
        double x = 0.0, yb = 0.0, ya = 0.0;
        if (!FindRisingPoint(record, c, s, p, x, yb, ya))
            continue;
        // A meeting at p would not move the trace, and one within the tolerance of e is left to
        // the continuation at the end of the segment, where the vertices at e are considered
        // together.
        if (!(x > p) || !(x <= e - kPointTolerance))
            continue;
        if (best >= 0 && x > bestX + kPointTolerance)
            continue;
        const bool vertical = s.code == 2.0;
        // Clearly nearer than the best so far, so it replaces the best and also the note about a
        // vertical, which belonged to the old place.
        if (best < 0 || x < bestX - kPointTolerance)
        {
            best = static_cast<std::int32_t>(k);
            bestX = x;
            bestYb = yb;
            bestYa = ya;
            verticalMeeting = vertical;
            continue;
        }
        if (vertical)
        {
            // A vertical at the same place does not replace the best segment, as the trace cannot
            // go outward on it. The flag is kept so that the vertical run is still written instead
            // of one crossing vertex.
            verticalMeeting = true;
            continue;
        }
        const CrossSectionSegment& b = segments[static_cast<std::size_t>(best)];
        // At one place a segment that leads outward beats a vertical; otherwise the higher one
        // wins, and at equal height the one with the greater code.
        if (b.code == 2.0 || yb > bestYb || (yb == bestYb && s.code >= b.code))
        {
            best = static_cast<std::int32_t>(k);
            bestX = x;
            bestYb = yb;
            bestYa = ya;
        }
    }

    // 2. Clean crossing.
    if (best >= 0)
    {
        const CrossSectionSegment& s = segments[static_cast<std::size_t>(best)];
        // Both lines have the same elevation and no vertical stands here, so one vertex is enough
        // and the trace changes over to the other segment.
        if (s.code != 2.0 && !verticalMeeting && bestYb == bestYa)
        {
            const double x = std::min(bestX, e);
            const double y = SegmentElevationAt(c, bestX);
            zvl::WString name;
            // A crossing inside the new segment stays unnamed; it takes a name only when it
            // coincides with the start vertex of that segment.
            if (const CrossSectionTracePoint* start = point(s.startVertex))
                if (Near(start->offset, x) && Near(start->elevation, y))
                    name = label(s.startVertex);
            polyline.Append(x, y, name, false);
            return best;
        }
    }

    // 3. Where the layer goes on after c.
    const double currentElevation = best >= 0 ? SegmentElevationAt(c, bestX) : c.endElevation;
    std::int32_t candidate = -1;
    double X = e;
    double Y = 0.0;
    std::size_t scanStop = segments.size();
    if (best >= 0)
    {
        const CrossSectionSegment& s = segments[static_cast<std::size_t>(best)];
        if (s.code != 2.0)
        {
            // The outline jumps to a segment that is already higher at this offset, so X stays and
            // Y is the height on the new segment.
            candidate = best;
            X = bestX;
            Y = SegmentElevationAt(s, bestX);
        }
        else
        {
            // The outline climbs the vertical and comes back to the same segment. On a level line
            // at 0 from 0 to 10 with a vertical from (5,-1) to (5,3), this step appends (5,0),
            // (5,3) and (5,0), and current is followed again from offset 5.
            candidate = current;
            X = bestX;
            Y = currentElevation;
        }
    }
    else
    {
        // Segments that end at or before e neither start at e nor span it.
        for (std::size_t k = context.FirstEndingBeyond(e); k < segments.size(); ++k)
        {
            const CrossSectionSegment& s = segments[k];
            if (s.code == 2.0 || s.code == -2.0)
                continue;
            if (s.startOffset == e)
            {
                // The sort order makes this the highest start at e, so the scan can end here. It
                // still has to compete with a segment that passes over e: the old candidate stays
                // when it is higher by more than the tolerance, or about level with a greater
                // code.
                scanStop = k;
                bool keepOld = false;
                if (candidate >= 0)
                {
                    const CrossSectionSegment& cand = segments[static_cast<std::size_t>(candidate)];
                    keepOld = Y > s.startElevation + kPointTolerance
                              || (Near(Y, s.startElevation) && cand.code > s.code);
                }
                if (!keepOld)
                {
                    candidate = static_cast<std::int32_t>(k);
                    Y = s.startElevation;
                }
                break;
            }
            if (s.startOffset > e)
            {
                scanStop = k;
                break;
            }
            if (s.startOffset < e && e < s.endOffset)
            {
                const double y = SegmentElevationAt(s, e);
                // Among the segments spanning e the highest wins, and within the tolerance the one
                // with the greater code, because that one is on top just beyond e.
                const bool take = candidate < 0 || y > Y + kPointTolerance
                                  || (Near(y, Y) && s.code > segments[static_cast<std::size_t>(candidate)].code);
                if (take)
                {
                    candidate = static_cast<std::int32_t>(k);
                    Y = y;
                }
            }
        }
        // Nothing starts at e or passes over it, so the outline goes on at the next non-vertical
        // segment further out, after a gap. If there is none, candidate stays -1 and the trace
        // ends.
        if (candidate < 0)
        {
            for (std::size_t k = scanStop; k < segments.size(); ++k)
            {
                const CrossSectionSegment& s = segments[k];
                if (s.code == 2.0 || s.code == -2.0 || s.startOffset < e)
                    continue;
                candidate = static_cast<std::int32_t>(k);
                X = s.startOffset;
                Y = s.startElevation;
                break;
            }
        }
    }

    // 4. Vertical runs.
    const CrossSectionSegment* cand = candidate >= 0 ? &segments[static_cast<std::size_t>(candidate)] : nullptr;
    // The vertical run that leaves the current segment stands at the meeting point, or at e when
    // the candidate only begins further out.
    const double t = cand && cand->startOffset <= e ? X : e;
    const bool gap = !cand || X > e;
    // The path goes up from the current height through the points above it and then down to Y.
    // Where one segment ends at (5,3) and the next starts at (5,1), rising holds (5,3) and falling
    // holds (5,1).
    std::vector<const CrossSectionTracePoint*> rising, falling;
    for (std::size_t i : context.PointsNear(points, t))
        if (points[i].elevation >= currentElevation)
            rising.push_back(&points[i]);
    for (std::size_t i : context.PointsNear(points, X))
        if (points[i].elevation >= Y && (X > e || points[i].elevation < currentElevation))
            falling.push_back(&points[i]);
    std::stable_sort(rising.begin(), rising.end(),
                     [](const CrossSectionTracePoint* a, const CrossSectionTracePoint* b) { return a->elevation < b->elevation; });
    std::stable_sort(falling.begin(), falling.end(),
                     [](const CrossSectionTracePoint* a, const CrossSectionTracePoint* b) { return a->elevation > b->elevation; });
    auto appendRun = [&](const std::vector<const CrossSectionTracePoint*>& run, bool breakFirst) {
        bool first = true;
        for (const CrossSectionTracePoint* pt : run)
        {
            polyline.Append(pt->offset, pt->elevation, label(pt->vertex), breakFirst && first);
            first = false;
        }
    };

    // 5. Gap or end.
    if (gap)
    {
        // Ends the present run. With a candidate, the first vertex of the falling run carries the
        // break flag, which keeps the two runs from being joined by an edge when the polyline is
        // interpolated.
        appendRun(rising, false);
        if (cand)
            appendRun(falling, true);
        return candidate;
    }

    // 6. Continue on the candidate.
    if (rising.empty() || !Near(rising.front()->elevation, currentElevation))
    {
        // Rounding to three decimals could move the vertex behind p or beyond e. With p = 1.2344
        // and X = 1.23442 the rounded 1.234 lies before p, and the clamp restores 1.2344, so
        // offsets do not run backwards.
        const double x = std::clamp(zvl::Round(X, 3), std::min(p, e), std::max(p, e));
        polyline.Append(x, currentElevation, zvl::WString(), false);
    }
    appendRun(rising, false);
    appendRun(falling, false);
    // The next step reads its position from the last vertex, so that vertex must be exactly (X,
    // Y). The comparison is exact for this reason, and a vertex that already fits is not written
    // twice.
    if (polyline.Size() == 0 || polyline.offsets.back() != X || polyline.elevations.back() != Y)
    {
        zvl::WString name;
        if (const CrossSectionTracePoint* start = point(cand->startVertex))
            if (start->offset == X && start->elevation == Y)
                name = label(cand->startVertex);
        polyline.Append(X, Y, name, false);
    }
    return candidate;
}

} // namespace

// A single step for callers outside the trace loop. It builds the look-ups again on each call,
// whereas TraceEnvelope builds them once for its whole walk.
std::int32_t TraceStep(CrossSectionRecord& record, CrossSectionPolyline& polyline, std::int32_t current,
                       const std::vector<CrossSectionTracePoint>& points, const std::vector<zvl::WString>& labels,
                       const std::vector<CrossSectionSegment>& segments)
{
    const TraceContext context(points, segments);
    return Step(record, polyline, current, points, labels, segments, context);
}

// Appends the upper outline of the segments to the polyline, beginning with a break so that it
// stays apart from vertices already held. The segments must be sorted and pruned, and vertex
// numbers index both points and labels. With no points, no segments or only vertical ones, the
// polyline is left as it is.
void TraceEnvelope(CrossSectionRecord& record, CrossSectionGraph&, CrossSectionPolyline& polyline,
                   const std::vector<CrossSectionTracePoint>& points, const std::vector<zvl::WString>& labels,
                   const std::vector<CrossSectionSegment>& segments, bool negate)
{
    if (points.empty() || segments.empty())
        return;
    // Starts on the first segment that leads outward, which by the sort order is the innermost one
    // and, at that offset, the highest.
    std::int32_t current = -1;
    for (std::size_t k = 0; k < segments.size(); ++k)
    {
        if (segments[k].code != 2.0 && segments[k].code != -2.0)
        {
            current = static_cast<std::int32_t>(k);
            break;
        }
    }
    if (current < 0)
        return;
    // Everything below touches only vertices from this index on, so earlier contents of the
    // polyline are neither trimmed nor negated.
    const std::size_t first = polyline.Size();
    const CrossSectionSegment& start = segments[static_cast<std::size_t>(current)];
    const std::size_t sv = static_cast<std::size_t>(start.startVertex);
    polyline.Append(start.startOffset, start.startElevation, sv < labels.size() ? labels[sv] : zvl::WString(), true);
    // Every step either moves outward or takes another segment; a bounded count guards the rest.
    std::size_t budget = 4 * (segments.size() + points.size()) + 16;
    const TraceContext context(points, segments);
    while (current >= 0)
    {
        const double before = polyline.offsets.back();
        const std::int32_t next = Step(record, polyline, current, points, labels, segments, context);
        if (next < 0)
            break;
        const bool advanced = polyline.offsets.back() > before;
        // Staying on the same segment is normal after a vertical run, provided the offset grew. If
        // neither the offset nor the segment changed, the next step would repeat this one without
        // end.
        if ((!advanced && next == current) || --budget == 0)
        {
            zvl_err_log(kSource, kLineNoProgress, "");
            break;
        }
        current = next;
    }
    // Removes a vertical run at the outer end, keeping its first vertex, so the last stretch of
    // the layer leads outward. A layer ending in (8,1), (8,4) is cut back to (8,1).
    while (polyline.Size() > first + 1
           && polyline.offsets[polyline.Size() - 1] == polyline.offsets[polyline.Size() - 2])
        polyline.PopBack();
    // A trace that ends at the centreline has no extent to the side and is dropped completely.
    if (polyline.Size() > first && polyline.offsets.back() == 0.0)
    {
        while (polyline.Size() > first)
            polyline.PopBack();
    }
    // The bottom was traced on negated elevations; this restores the true sign.
    if (negate)
        for (std::size_t i = first; i < polyline.Size(); ++i)
            polyline.elevations[i] = -polyline.elevations[i];
}

// Derives both layers of one side from its graph. The bottom is found as the upper outline of the
// mirrored graph: elevations 2 and 5 become -2 and -5, the trace follows -2, and TraceEnvelope
// turns it back into 2. Labels, points and vertices share one index, so every vertex adds one
// entry to each list even when its label is empty.
void BuildLayers(CrossSectionRecord& record, CrossSectionGraph& graph, CrossSectionPolyline& top,
                 CrossSectionPolyline& bottom)
{
    if (graph.vertices.empty())
        return;
    const std::size_t n = graph.vertices.size();
    std::vector<CrossSectionTracePoint> upperPoints, lowerPoints;
    std::vector<zvl::WString> labels;
    std::vector<CrossSectionSegment> upper, lower;
    upperPoints.reserve(n);
    lowerPoints.reserve(n);
    labels.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const CrossSectionVertex& v = graph.vertices[i];
        zvl::WString text;
        for (std::int32_t s : v.sources)
        {
            if (s < 0 || static_cast<std::size_t>(s) >= graph.sources.size())
                continue;
            const CrossSectionSource& source = graph.sources[static_cast<std::size_t>(s)];
            // A source gives its point name, or its line name when the point has none. Point names
            // A and B on one vertex give the label A-B.
            const zvl::WString& piece = !source.pointName.IsEmpty() ? source.pointName : source.lineName;
            if (piece.IsEmpty())
                continue;
            if (!text.IsEmpty())
                text += L"-";
            text += piece;
        }
        labels.push_back(text);
        const auto index = static_cast<std::int32_t>(i);
        upperPoints.push_back(CrossSectionTracePoint{v.offset, v.elevation, index});
        lowerPoints.push_back(CrossSectionTracePoint{v.offset, -v.elevation, index});
        for (auto it = v.neighbours.rbegin(); it != v.neighbours.rend(); ++it)
        {
            if (*it < 0 || static_cast<std::size_t>(*it) >= n)
                continue;
            const CrossSectionVertex& u = graph.vertices[static_cast<std::size_t>(*it)];
            // Skips inward edges, so a sloping edge is used in its outward direction alone.
            // Vertical edges pass, and the downward ones are removed by PruneSegments.
            if (u.offset - v.offset < 0.0)
                continue;
            upper.push_back(MakeSegment(v.offset, v.elevation, u.offset, u.elevation, index, *it));
            // Mirroring swaps up and down for vertical edges too, so the lower list needs its own
            // codes and its own sort and cannot be copied from the upper one.
            lower.push_back(MakeSegment(v.offset, -v.elevation, u.offset, -u.elevation, index, *it));
        }
    }
    std::sort(upper.begin(), upper.end(), CompareSegments);
    std::sort(lower.begin(), lower.end(), CompareSegments);
    PruneSegments(record, upper);
    PruneSegments(record, lower);
    TraceEnvelope(record, graph, top, upperPoints, labels, upper, false);
    TraceEnvelope(record, graph, bottom, lowerPoints, labels, lower, true);
}

void RoundPolyline(CrossSectionRecord&, CrossSectionPolyline& polyline, bool bottom)
{
    for (std::size_t i = 0; i < polyline.Size(); ++i)
    {
        polyline.offsets[i] = RoundToMillimetre(polyline.offsets[i]);
        // Bottom elevations are rounded with the sign they had during the trace, so both layers
        // are rounded in the same frame.
        polyline.elevations[i] =
            bottom ? -RoundToMillimetre(-polyline.elevations[i]) : RoundToMillimetre(polyline.elevations[i]);
    }
    if (polyline.Size() == 1)
        return;
    // Rounding can make neighbours coincide; the later of the two is removed. Going backwards
    // keeps the indices still to be visited valid after a removal. An empty polyline does not
    // enter the loop.
    for (std::size_t i = polyline.Size(); i-- > 1;)
    {
        if (Near(polyline.offsets[i], polyline.offsets[i - 1]) && Near(polyline.elevations[i], polyline.elevations[i - 1]))
            polyline.RemoveAt(i);
    }
}

// Turns the graphs of a record into its four polylines and uses the graphs up. Layers are
// appended, not replaced, and a call with empty graphs just rounds what is there. Anything that
// adds or moves vertices, such as JoinHalves or ShiftToCentre, has to come first.
void BuildRecordLayers(CrossSectionRecord& record)
{
    // Labels are joined in the order of the source list, so sorting the indices makes the order of
    // names independent of the order in which they reached the vertex.
    for (CrossSectionGraph* graph : {&record.left, &record.right})
        for (CrossSectionVertex& v : graph->vertices)
            std::sort(v.sources.begin(), v.sources.end());
    BuildLayers(record, record.left, record.leftTop, record.leftBottom);
    BuildLayers(record, record.right, record.rightTop, record.rightBottom);
    RoundPolyline(record, record.leftTop, false);
    RoundPolyline(record, record.leftBottom, true);
    RoundPolyline(record, record.rightTop, false);
    RoundPolyline(record, record.rightBottom, true);
    for (CrossSectionGraph* graph : {&record.left, &record.right})
    {
        graph->sources.clear();
        graph->vertices.clear();
        graph->index.Reset();
    }
}

// Makes the outer end of a layer a unit slope: one unit of height with the slope ratio as its
// width, or one unit of width when it is level. The ratio is horizontal over vertical and is
// stored without sign as either rising or falling. An empty layer is left unchanged.
void ConvertEndToSlope(CrossSectionPolyline& polyline)
{
    const std::size_t n = polyline.Size();
    if (n == 0)
        return;
    const double lastOffset = polyline.offsets[n - 1];
    const double lastElevation = polyline.elevations[n - 1];
    // The slope starts exactly at the last vertex, so a point is added instead of changing one.
    // From (10,5) a rising slope of 1.5 gives (11.5,6); with no rising slope, a falling slope of 2
    // gives (12,4).
    if (polyline.slopeStart == lastOffset)
    {
        const bool falling = polyline.risingSlope == 0.0;
        const double ratio = zvl::Round(falling ? polyline.fallingSlope : polyline.risingSlope, 4);
        polyline.Append(lastOffset + std::fabs(ratio), lastElevation + (falling ? -1.0 : 1.0), zvl::WString(), false);
        return;
    }
    if (n < 2)
        return;
    // The flag is only reported; the last two vertices are still treated as one stretch.
    if (polyline.breakBefore[n - 1])
        zvl_err_log(kSource, kLineBreakBeforeSlope, "");
    const double prevOffset = polyline.offsets[n - 2];
    const double prevElevation = polyline.elevations[n - 2];
    // The last stretch may be turned into a slope only when both of its ends are away from the
    // centreline; otherwise the layer is extended below.
    if (std::fabs(lastOffset) > kPointTolerance && std::fabs(prevOffset) > kPointTolerance)
    {
        polyline.slopeStart = prevOffset;
        const double dz = lastElevation - prevElevation;
        const double dx = lastOffset - prevOffset;
        // A level end has no finite ratio of width to height, so it becomes one unit of width and
        // both slopes are zero.
        if (std::fabs(dz) <= 1e-12)
        {
            polyline.offsets[n - 1] = prevOffset + 1.0;
            polyline.elevations[n - 1] = prevElevation;
            polyline.risingSlope = 0.0;
            polyline.fallingSlope = 0.0;
        }
        else if (std::fabs(dx) <= 1e-12)
        {
            // A vertical end becomes one unit of height, up or down as before, and likewise stores
            // no slope.
            polyline.offsets[n - 1] = prevOffset;
            polyline.elevations[n - 1] = prevElevation + (dz > 0.0 ? 1.0 : -1.0);
            polyline.risingSlope = 0.0;
            polyline.fallingSlope = 0.0;
        }
        else
        {
            // From (10,5) to (16,8) the ratio is 6 / 3 = 2, so the end moves to (12,6) with a
            // rising slope of 2. From (10,5) to (16,2) it is -2, which gives (12,4) and a falling
            // slope of 2.
            const double ratio = zvl::Round(dx / dz, 4);
            polyline.offsets[n - 1] = prevOffset + std::fabs(ratio);
            if (ratio >= 0.0)
            {
                polyline.elevations[n - 1] = prevElevation + 1.0;
                polyline.risingSlope = ratio;
                polyline.fallingSlope = 0.0;
            }
            else
            {
                polyline.elevations[n - 1] = prevElevation - 1.0;
                polyline.fallingSlope = -ratio;
                polyline.risingSlope = 0.0;
            }
        }
        return;
    }
    // Keeps the stretch at the centreline as it is and adds a level piece one unit wide at the
    // end.
    polyline.Append(lastOffset + 1.0, lastElevation, zvl::WString(), false);
    polyline.risingSlope = 0.0;
    polyline.fallingSlope = 0.0;
}

void ConvertEndsToSlopes(CrossSectionRecord& record)
{
    ConvertEndToSlope(record.leftTop);
    ConvertEndToSlope(record.rightTop);
    ConvertEndToSlope(record.leftBottom);
    ConvertEndToSlope(record.rightBottom);
}

// Empties the bottom layers together with their slope values, so that no slope is left describing
// vertices that are gone.
void ClearBottomLayers(CrossSectionRecord& record)
{
    for (CrossSectionPolyline* p : {&record.leftBottom, &record.rightBottom})
    {
        p->ClearVertices();
        p->risingSlope = 0.0;
        p->fallingSlope = 0.0;
        p->slopeStart = 0.0;
    }
}

// ---- interpolation ----

namespace {

void MergeSideSlopes(CrossSectionRecord& target, int side, double start, double rising, double falling)
{
    // MergeRecordSlopes takes the values of both sides in one call, side 0 first; the side not
    // meant here is passed as zeros.
    if (side == 0)
        MergeRecordSlopes(target, start, rising, falling, 0.0, 0.0, 0.0);
    else
        MergeRecordSlopes(target, 0.0, 0.0, 0.0, start, rising, falling);
}

} // namespace

// Adds to the target's graph a layer lying between a and b at the target's station. Names come
// from a, also for vertices shaped by b, and nothing is added when a is empty. The result is
// edges, not a layer, so BuildRecordLayers has to follow.
void InterpolatePolyline(CrossSectionRecord& target, const CrossSectionPolyline& a, const CrossSectionPolyline& b,
                         int side)
{
    if (a.Size() == 0)
        return;
    if (side != 0 && side != 1)
    {
        zvl_err_log(kSource, kLineSide, "");
        return;
    }
    // Without a counterpart the layer of a is taken over unchanged, run by run: a vertex with the
    // break flag starts a new run and gets no edge from the one before it.
    if (b.Size() == 0)
    {
        for (std::size_t i = 1; i < a.Size(); ++i)
        {
            if (a.breakBefore[i])
                continue;
            const std::int32_t u = FindOrAddVertex(target, a.offsets[i - 1], a.elevations[i - 1], a.name,
                                                   a.pointNames[i - 1], side);
            const std::int32_t v = FindOrAddVertex(target, a.offsets[i], a.elevations[i], a.name, a.pointNames[i], side);
            AddEdge(target, u, v, side);
        }
        MergeSideSlopes(target, side, a.slopeStart, a.risingSlope, a.fallingSlope);
        return;
    }
    const double span = b.station - a.station;
    if (!std::isfinite(span) || span == 0.0 || !std::isfinite(target.station))
    {
        // Equal or non-finite stations give no weights.
        zvl_err_log(kSource, kLineStations, "");
        return;
    }
    // Stations out of order are only logged; the weights then fall outside 0 to 1 and the layer is
    // extrapolated.
    if (!(a.station < target.station && target.station < b.station))
        zvl_err_log(kSource, kLineStations, "");
    // The nearer station weighs more. With a at 10, b at 30 and the target at 15, wa = 15 / 20 =
    // 0.75 and wb = 0.25, so elevations 4 and 8 give 5.
    const double wa = (b.station - target.station) / span;
    const double wb = 1.0 - wa;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.Size() && j < b.Size())
    {
        // Both runs advance together, and the one that ends first waits on its last vertex while
        // the other goes on. Two vertices against three give the pairs 0-0, 1-1 and 1-2.
        const std::size_t ni = i + 1 < a.Size() && !a.breakBefore[i + 1] ? i + 1 : i;
        const std::size_t nj = j + 1 < b.Size() && !b.breakBefore[j + 1] ? j + 1 : j;
        // Both runs are at their end, so both indices move to the next run. Runs are paired by
        // their order, and the walk ends when either layer has no vertex left.
        if (ni == i && nj == j)
        {
            ++i;
            ++j;
            continue;
        }
        const std::int32_t u = FindOrAddVertex(target, wb * b.offsets[j] + wa * a.offsets[i],
                                               wa * a.elevations[i] + wb * b.elevations[j], a.name, a.pointNames[i], side);
        const std::int32_t v = FindOrAddVertex(target, wb * b.offsets[nj] + wa * a.offsets[ni],
                                               wa * a.elevations[ni] + wb * b.elevations[nj], a.name, a.pointNames[ni],
                                               side);
        AddEdge(target, u, v, side);
        i = ni;
        j = nj;
    }
    MergeSideSlopes(target, side, wa * a.slopeStart + wb * b.slopeStart, wa * a.risingSlope + wb * b.risingSlope,
                    wa * a.fallingSlope + wb * b.fallingSlope);
}

// Top and bottom of one side go into the same graph; the trace in BuildRecordLayers separates them
// again.
void InterpolateRecord(CrossSectionRecord& target, const CrossSectionRecord& a, const CrossSectionRecord& b)
{
    InterpolatePolyline(target, a.leftBottom, b.leftBottom, 0);
    InterpolatePolyline(target, a.leftTop, b.leftTop, 0);
    InterpolatePolyline(target, a.rightBottom, b.rightBottom, 1);
    InterpolatePolyline(target, a.rightTop, b.rightTop, 1);
}

// ---- building ----

namespace {

using RecordPtr = std::shared_ptr<CrossSectionRecord>;
using NameSet = std::set<zvl::WString, NameLess>;
// Merged records by surface name and station.
using MergedRecords = std::map<zvl::WString, std::map<double, RecordPtr>, NameLess>;

// The first set carries no suffix; counter 2 gives _2.
zvl::WString Suffix(int counter) { return counter == 1 ? zvl::WString() : zvl::WString(L"_") + zvl::WString::FromInt(counter); }

zvl::WString Join(std::initializer_list<zvl::WString> parts)
{
    zvl::WString out;
    for (const zvl::WString& part : parts)
        out += part;
    return out;
}

bool HasLayer(const CrossSectionRecord& r)
{
    return r.leftTop.Size() > 0 || r.leftBottom.Size() > 0 || r.rightTop.Size() > 0 || r.rightBottom.Size() > 0;
}

// Finds or creates the record of a surface at a station. The name is used only on creation. The
// reference points into the map and stays valid when further records are inserted.
RecordPtr& MergedFor(MergedRecords& merged, const zvl::WString& n, double station, const zvl::WString& name)
{
    RecordPtr& record = merged[n][station];
    if (!record)
        record = std::make_shared<CrossSectionRecord>(name, station);
    return record;
}

// The single name of a station, or empty.
zvl::WString SingleName(const std::map<double, NameSet>& names, double station)
{
    auto it = names.find(station);
    return it != names.end() && it->second.size() == 1 ? *it->second.begin() : zvl::WString();
}

// Gives a name only if every station of the input has exactly one name and these agree. One
// station without a name, or with two, makes the result empty, and the caller then uses a general
// name.
zvl::WString SharedName(const CrossSectionInputSet& input, const std::map<double, NameSet>& names)
{
    zvl::WString shared;
    bool first = true;
    for (const auto& [station, map] : input)
    {
        (void)map;
        const zvl::WString one = SingleName(names, station);
        if (one.IsEmpty())
            return zvl::WString();
        if (first)
            shared = one;
        else if (shared.Compare(one) != 0)
            return zvl::WString();
        first = false;
    }
    return shared;
}

// Needs the vertices of the graphs and therefore has to run before BuildRecordLayers empties them.
void ShiftToCentre(CrossSectionRecord& record, double station, CrossSectionElevationProvider* provider)
{
    double reference = CentrelineElevation(record);
    double supplied = 0.0;
    // A supplied elevation replaces the record's own only when half the difference does not round
    // to zero at three decimals. Against 100, a supplied 100.0008 gives 0.0004 and is ignored,
    // while 100.002 gives 0.001 and is used.
    if (provider && provider->GetElevation(station, supplied) && std::fabs(supplied) <= kCrossSectionValueLimit
        && zvl::Round(std::fabs(supplied - reference) / 2.0, 3) != 0.0)
        reference = supplied;
    ShiftElevations(record, reference);
}

// Connects the left and right half of each line at offset 0, so that neither leaves a hole at the
// centreline. A pair shares name and design flag and is handled when its second half is met; a
// line with one half alone is not extended. It works on the graphs, so it must precede
// BuildRecordLayers.
void JoinHalves(CrossSectionInputSet& input)
{
    for (auto& [station, map] : input)
    {
        (void)station;
        // The innermost offset and elevation of the halves seen so far, kept per station so that
        // halves of different stations are not paired.
        std::map<CrossSectionKey, std::pair<double, double>> innermost;
        for (auto& [key, record] : map)
        {
            if (!record)
            {
                zvl_err_log(kSource, kLineNullRecord, "");
                continue;
            }
            double a = 0.0, ya = 0.0;
            if (!FindInnermostVertex(*record, a, ya, key.right ? 1u : 0u))
                continue;
            innermost[key] = {a, ya};
            const CrossSectionKey otherKey{key.name, !key.right, key.design};
            auto other = innermost.find(otherKey);
            if (other == innermost.end())
                continue;
            const double b = other->second.first;
            const double yb = other->second.second;
            const int side = key.right ? 1 : 0;
            if (a != 0.0)
            {
                // Interpolates along the straight line between the two innermost vertices. With a
                // = 2 at height 10 and b = 6 at height 14, the centre is (6 * 10 + 2 * 14) / 8 =
                // 11. If the other half already reaches offset 0, its height is taken directly.
                const double centre = b != 0.0 ? (b * ya + a * yb) / (b + a) : yb;
                const std::int32_t u = FindOrAddVertex(*record, 0.0, centre, zvl::WString(), zvl::WString(), side);
                const std::int32_t v = FindOrAddVertex(*record, a, ya, zvl::WString(), zvl::WString(), side);
                AddEdge(*record, u, v, side);
            }
            if (b != 0.0)
            {
                auto otherRecord = map.find(otherKey);
                if (otherRecord == map.end() || !otherRecord->second)
                {
                    zvl_err_log(kSource, kLineMissingHalf, "");
                    continue;
                }
                // The same formula as for the first half, so both halves get one common height at
                // the centre.
                const double centre = a != 0.0 ? (b * ya + a * yb) / (b + a) : ya;
                CrossSectionRecord& o = *otherRecord->second;
                const std::int32_t u = FindOrAddVertex(o, 0.0, centre, zvl::WString(), zvl::WString(), 1 - side);
                const std::int32_t v = FindOrAddVertex(o, b, yb, zvl::WString(), zvl::WString(), 1 - side);
                AddEdge(o, u, v, 1 - side);
            }
        }
    }
}

} // namespace

// Each input set passes through all the steps separately; only the two counters carry over to the
// next set. The records inside inputs are changed on the way, since their graphs become layers, so
// the sets cannot serve as fresh input afterwards.
bool BuildCrossSections(QVData* data, QVAlignment* alignment, std::vector<CrossSectionInputSet>& inputs,
                        bool elevationFlag, CrossSectionElevationProvider* provider)
{
    if (inputs.empty())
        return true;
    // Without a target the options are the defaults and nothing is written.
    const bool merge = data && data->GetOptions().GetMergeCrossSections();
    const bool slopes = data && data->GetOptions().GetCrossSectionSlopes();
    const zvl::WString alignmentName = alignment ? alignment->GetName() : zvl::WString();
    const zvl::WString G(L"G");
    const zvl::WString D(L"D");
    // These number the sets for their name suffixes and move on only after something was written,
    // so an empty input leaves no hole in the numbering.
    int groundCounter = 1;
    int designCounter = 1;

    for (CrossSectionInputSet& input : inputs)
    {
        // 1. Join the halves at the centreline.
        JoinHalves(input);

        // 2. Build the layers.
        std::map<double, NameSet> designNames, groundNames;
        for (auto& [station, map] : input)
        {
            for (auto& [key, record] : map)
            {
                if (!record)
                {
                    zvl_err_log(kSource, kLineNullRecord, "");
                    continue;
                }
                // Names are gathered per station because the merged surface takes a line's name
                // only when that name is unambiguous.
                if (!record->name.IsEmpty())
                    (key.design ? designNames : groundNames)[station].insert(record->name);
                BuildRecordLayers(*record);
                // In a merged build the ground contributes its top alone, so its bottoms are
                // removed before they can enter a common graph.
                if (!key.design && merge)
                    ClearBottomLayers(*record);
            }
        }

        // 3. and 4. Merge per surface and station; interpolate missing lines.
        MergedRecords mergedDesign, mergedGround;
        // The latest station at which each line had a layer. Interpolated records are not entered,
        // so a longer gap is interpolated between the two real records throughout.
        std::map<CrossSectionKey, std::pair<RecordPtr, double>> lastSeen;
        // When merging, design lines share one surface and ground lines another; otherwise each
        // line name is a surface of its own.
        auto surfaceName = [&](const CrossSectionKey& key) { return merge ? (key.design ? D : G) : key.name; };
        for (auto it = input.begin(); it != input.end(); ++it)
        {
            const double s = it->first;
            NameSet present;
            for (auto& [key, record] : it->second)
            {
                if (!record || !HasLayer(*record))
                    continue;
                const zvl::WString n = surfaceName(key);
                present.insert(n);
                lastSeen[key] = {record, s};
                RecordPtr& merged = MergedFor(key.design ? mergedDesign : mergedGround, n, s, zvl::WString());
                // The graphs of the source are empty by now, so its finished layers are what is
                // merged.
                MergeRecordIntoGraphs(*merged, *record);
                MergeRecordSlopesFrom(*merged, *record);
            }
            for (bool design : {true, false})
            {
                for (auto& [key, last] : lastSeen)
                {
                    // Lines seen at this very station need no interpolation.
                    if (key.design != design || last.second == s)
                        continue;
                    const zvl::WString n = surfaceName(key);
                    // Only fills surfaces that have something at this station. With one line at 10
                    // and 30 and another of the same surface at 20, the first is interpolated at
                    // 20; a station where the surface does not occur gets no record.
                    if (present.find(n) == present.end())
                        continue;
                    RecordPtr following;
                    bool found = false;
                    for (auto next = std::next(it); next != input.end() && !found; ++next)
                    {
                        auto entry = next->second.find(key);
                        if (entry == next->second.end())
                            continue;
                        // The search stops at the first later station with this key, even if its
                        // record is null; such a record is logged below and not passed over.
                        found = true;
                        following = entry->second;
                    }
                    // The line does not occur again, so it ended at its last station and is not
                    // carried further.
                    if (!found)
                        continue;
                    if (!following || !last.first)
                    {
                        zvl_err_log(kSource, kLineNullRecord, "");
                        continue;
                    }
                    CrossSectionRecord made(zvl::WString(), s);
                    InterpolateRecord(made, *last.first, *following);
                    BuildRecordLayers(made);
                    RecordPtr& merged = MergedFor(design ? mergedDesign : mergedGround, n, s, zvl::WString());
                    MergeRecordIntoGraphs(*merged, made);
                    MergeRecordSlopesFrom(*merged, made);
                    // An interpolated line counts for naming too; otherwise a station could seem
                    // to have a single name although several lines shape its surface.
                    if (!last.first->name.IsEmpty())
                        (design ? designNames : groundNames)[s].insert(last.first->name);
                }
            }
        }

        // 5. Surface names.
        zvl::WString groundName, designName, firstDesignLine;
        NameSet designLines;
        for (const auto& [station, names] : designNames)
        {
            (void)station;
            for (const zvl::WString& name : names)
            {
                // The first name in station order decides which collection is written first in the
                // unmerged build.
                if (firstDesignLine.IsEmpty())
                    firstDesignLine = name;
                designLines.insert(name);
            }
        }
        if (merge)
        {
            groundName = SharedName(input, groundNames);
            if (groundName.IsEmpty())
                groundName = L"Ground";
            designName = SharedName(input, designNames);
            if (designName.IsEmpty())
                designName = L"Design";
            // Keeps the two surfaces of a merged build apart when their lines have the same name.
            if (designName.Compare(groundName) == 0)
                designName += L"_2";
        }
        const zvl::WString groundSuffix = Suffix(groundCounter);
        const zvl::WString designSuffix = Suffix(designCounter);

        // 6. Ground records.
        CrossSectionCollection ground(data, alignment, Join({L"_", groundName, groundSuffix}));
        for (auto& [n, stations] : mergedGround)
        {
            for (auto& [station, record] : stations)
            {
                if (!record)
                {
                    zvl_err_log(kSource, kLineNullRecord, "");
                    continue;
                }
                if (merge)
                {
                    zvl::WString line = SingleName(groundNames, station);
                    if (line.IsEmpty())
                        line = L"Ground";
                    SetRecordName(*record, Join({alignmentName, L"_", line, groundSuffix, L"_",
                                                 zvl::FormatDecimals(station, 3)}));
                }
                else
                    SetRecordName(*record, n);
                // Without merging, the ground is shifted here only if elevationFlag is set;
                // otherwise the shift happens after it has joined the design records below, so it
                // is not applied twice.
                if (merge || elevationFlag)
                    ShiftToCentre(*record, station, provider);
                BuildRecordLayers(*record);
                if (merge)
                {
                    ClearBottomLayers(*record);
                    if (slopes)
                        ConvertEndsToSlopes(*record);
                    AddRecordPolylines(ground, *record);
                }
                else
                {
                    // Without merging, the ground layers join the design records of the same
                    // surface name, so the next step handles them and the ground collection stays
                    // empty. This is why ground records come before design records.
                    RecordPtr& target = MergedFor(mergedDesign, n, station, n);
                    MergeRecordIntoGraphs(*target, *record);
                    MergeRecordSlopesFrom(*target, *record);
                }
            }
        }

        // 7. Design records.
        CrossSectionCollection design(data, alignment, Join({L"_", designName, designSuffix}));
        // Collections held back until the first design line has been written; the unique pointers
        // keep them alive until then.
        std::vector<std::pair<zvl::WString, std::unique_ptr<CrossSectionCollection>>> kept;
        bool wroteAny = false;
        for (auto& [n, stations] : mergedDesign)
        {
            auto own = std::make_unique<CrossSectionCollection>(data, alignment, Join({L"_", n, designSuffix}));
            for (auto& [station, record] : stations)
            {
                if (!record)
                {
                    zvl_err_log(kSource, kLineNullRecord, "");
                    continue;
                }
                zvl::WString line = n;
                if (merge)
                {
                    line = SingleName(designNames, station);
                    if (line.IsEmpty())
                        line = L"Design";
                }
                SetRecordName(*record, Join({alignmentName, L"_", line, designSuffix, L"_",
                                             zvl::FormatDecimals(station, 3)}));
                // With elevationFlag set the design keeps its elevations; any shift of the ground
                // has already been made in the previous step.
                if (!elevationFlag)
                    ShiftToCentre(*record, station, provider);
                BuildRecordLayers(*record);
                if (slopes)
                    ConvertEndsToSlopes(*record);
                AddRecordPolylines(merge ? design : *own, *record);
            }
            // In a merged build the records went to the common collection, so own is empty and is
            // discarded here.
            if (IsCollectionEmpty(*own))
                continue;
            if (n.Compare(firstDesignLine) == 0)
            {
                WriteCrossSections(*own);
                wroteAny = wroteAny || own->data;
            }
            else
                kept.emplace_back(n, std::move(own));
        }

        // 8. Writing.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (auto& [n, collection] : kept)
            {
                // The first pass writes the remaining design lines, the second the surfaces that
                // come from ground lines alone.
                const bool isDesignLine = designLines.find(n) != designLines.end();
                if (isDesignLine != (pass == 0))
                    continue;
                WriteCrossSections(*collection);
                wroteAny = wroteAny || collection->data;
            }
        }
        if (!IsCollectionEmpty(design))
        {
            WriteCrossSections(design);
            wroteAny = wroteAny || design.data;
        }
        // The collections of one input share a suffix, so the counter moves once per input and not
        // once per surface.
        if (wroteAny)
            ++designCounter;
        if (!IsCollectionEmpty(ground))
        {
            WriteCrossSections(ground);
            if (ground.data)
                ++groundCounter;
        }
    }
    return true;
}

} // namespace zvl::qv
