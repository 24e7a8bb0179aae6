#pragma once

// An independent check of a constrained Delaunay triangulation, on the exact Orient2d and InCircle
// signs. Used by the tests and the triangulation fuzz target (header only: the fuzz programs do
// not link the test support library).
//
// A vertex lies on a segment when it is within kOnSegmentRelative of the segment's length plus
// kOnSegmentUlps units in the last place of the largest coordinate involved: the rounding of
// crossings computed exactly and rounded to doubles, and the triangulator's on-segment tolerance.
// Distances are computed in long double, whose error is far below one double ulp.

#include "zvlmath/Triangulator.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qvtest {

constexpr long double kOnSegmentRelative = 4e-12L;
constexpr long double kOnSegmentUlps = 32.0L;

struct CdtLine
{
    std::vector<double> xyz; // x, y, z per vertex, in line order
    int type = 0;            // 0 breakline, 1 outer boundary, 2 hole
    bool closed = false;
};

// What the triangulator was given and took.
struct CdtInput
{
    std::vector<std::array<double, 3>> points;
    std::vector<CdtLine> lines;

    bool AddPoint(zvl::math::Triangulator& t, double x, double y, double z)
    {
        if (t.AddPoint(x, y, z) == zvl::math::Triangulator::kNoIndex)
            return false;
        points.push_back({x, y, z});
        return true;
    }
    bool AddLine(zvl::math::Triangulator& t, const CdtLine& line)
    {
        if (!t.AddBreakline(line.xyz, line.type, line.closed, 0))
            return false;
        lines.push_back(line);
        return true;
    }
    bool HasLoops() const
    {
        return std::any_of(lines.begin(), lines.end(), [](const CdtLine& l) { return l.type != 0 && l.xyz.size() >= 6; });
    }
};

inline std::uint64_t CdtEdgeKey(std::uint32_t a, std::uint32_t b)
{
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// A triangulation's output: points, triangles and the constrained edges among the triangles' edges
// (keys of (min, max)).
struct CdtResult
{
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::unordered_set<std::uint64_t> constrained;

    static CdtResult From(const zvl::math::Triangulator& t)
    {
        CdtResult r;
        r.points.resize(t.GetPointCount());
        for (std::uint32_t i = 0; i < r.points.size(); ++i)
            t.GetPoint(i, r.points[i][0], r.points[i][1], r.points[i][2]);
        r.triangles.resize(t.GetTriangleCount());
        for (std::uint32_t i = 0; i < r.triangles.size(); ++i)
        {
            auto& v = r.triangles[i];
            t.GetTriangle(i, v[0], v[1], v[2]);
            for (int k = 0; k < 3; ++k)
            {
                const std::uint32_t u = v[k], w = v[(k + 1) % 3];
                if (t.IsConstrainedEdge(u, w))
                    r.constrained.insert(CdtEdgeKey(std::min(u, w), std::max(u, w)));
            }
        }
        return r;
    }
    bool IsConstrained(std::uint32_t a, std::uint32_t b) const
    {
        return constrained.count(CdtEdgeKey(std::min(a, b), std::max(a, b))) != 0;
    }
};

namespace cdtdetail {

struct Segment
{
    std::uint32_t a, b; // first point at each end's x and y
    const double* pa;   // the end points as given
    const double* pb;
    std::size_t line;
};

inline long double Ulp(long double magnitude)
{
    const long double m = std::max(magnitude, static_cast<long double>(DBL_MIN));
    return std::ldexp(1.0L, std::ilogb(static_cast<double>(m)) - 52);
}

// Whether v lies on the segment a-b within the tolerance above. along gets its place along it (0
// at a, 1 at b) and slack the tolerance in the same unit.
inline bool OnSegment(const double* a, const double* b, const double* v, long double* along = nullptr,
                      long double* slack = nullptr)
{
    const long double ax = a[0], ay = a[1];
    const long double dx = static_cast<long double>(b[0]) - ax, dy = static_cast<long double>(b[1]) - ay;
    const long double vx = static_cast<long double>(v[0]) - ax, vy = static_cast<long double>(v[1]) - ay;
    const long double len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0))
        return false;
    long double m = 0;
    for (const double* p : {a, b, v})
        m = std::max({m, static_cast<long double>(std::fabs(p[0])), static_cast<long double>(std::fabs(p[1]))});
    const long double tol = kOnSegmentRelative * len + kOnSegmentUlps * Ulp(m);
    const long double off = std::fabs(dx * vy - dy * vx) / len;
    const long double s = (dx * vx + dy * vy) / len; // distance along from a
    if (along)
        *along = s / len;
    if (slack)
        *slack = tol / len;
    return off <= tol && s >= -tol && s <= len + tol;
}

inline std::string Describe(const char* what, std::initializer_list<std::uint32_t> ids,
                            const std::vector<std::array<double, 3>>& points)
{
    std::string s = what;
    char buf[128];
    for (std::uint32_t i : ids)
    {
        if (i < points.size())
            std::snprintf(buf, sizeof buf, " [%u (%.17g, %.17g)]", i, points[i][0], points[i][1]);
        else
            std::snprintf(buf, sizeof buf, " [%u]", i);
        s += buf;
    }
    return s;
}

inline bool SameValue(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace cdtdetail

// Empty when r is a valid constrained Delaunay triangulation of in: the input points first and
// unchanged, added points at breakline vertices (with their height) or at crossings (height within
// those given), no point repeated among the added or the used ones, counter-clockwise
// triangles that do not overlap and have no vertex inside an edge, every unconstrained inner edge
// locally Delaunay, every constrained edge on a constraint segment, the edges on the rim of the
// triangles on the convex hull or, with boundaries or holes, on a segment (only there with an outer
// boundary). Without boundaries or holes also: the triangles use every distinct point,
// every segment is a chain of constrained edges on it, and every crossing of two segments is a
// vertex of both chains. Otherwise the first fault found.
inline std::string CheckCdt(const CdtResult& r, const CdtInput& in)
{
    using cdtdetail::Describe;
    using cdtdetail::OnSegment;
    using cdtdetail::SameValue;
    using cdtdetail::Segment;
    using zvl::math::InCircle;
    using zvl::math::Orient2d;
    const auto& P = r.points;
    const auto& T = r.triangles;
    const std::uint32_t n = static_cast<std::uint32_t>(in.points.size());
    const std::uint32_t count = static_cast<std::uint32_t>(P.size());
    auto xy = [&](std::uint32_t i) { return P[i].data(); };

    if (count < n)
        return "fewer points than given";
    for (std::uint32_t i = 0; i < n; ++i)
        if (!(P[i][0] == in.points[i][0] && P[i][1] == in.points[i][1]) || !SameValue(P[i][2], in.points[i][2]))
            return Describe("input point changed or moved:", {i}, P);

    // First point at each x and y (-0 and 0 are the same place).
    std::map<std::pair<double, double>, std::uint32_t> first;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto [it, added] = first.emplace(std::make_pair(P[i][0], P[i][1]), i);
        if (!added && i >= n)
            return Describe("added point repeats a point:", {i, it->second}, P);
    }

    // Constraint segments, ends mapped to points.
    std::vector<Segment> segments;
    std::multimap<std::pair<double, double>, double> lineHeights;
    for (std::size_t l = 0; l < in.lines.size(); ++l)
    {
        const CdtLine& line = in.lines[l];
        const std::size_t k = line.xyz.size() / 3;
        if (k < 2)
            continue;
        std::vector<std::uint32_t> ids(k);
        for (std::size_t v = 0; v < k; ++v)
        {
            const double* p = &line.xyz[3 * v];
            auto it = first.find({p[0], p[1]});
            if (it == first.end())
            {
                char buf[96];
                std::snprintf(buf, sizeof buf, "breakline vertex (%.17g, %.17g) is no point", p[0], p[1]);
                return buf;
            }
            ids[v] = it->second;
            lineHeights.emplace(std::make_pair(p[0], p[1]), p[2]);
        }
        const bool loop = line.type != 0 || line.closed;
        for (std::size_t v = 0; v + 1 < k + (loop ? 1 : 0); ++v)
        {
            const std::size_t w = (v + 1) % k;
            if (ids[v] != ids[w])
                segments.push_back({ids[v], ids[w], &line.xyz[3 * v], &line.xyz[3 * w], l});
        }
    }
    const bool loops = in.HasLoops();

    // Triangles: valid, distinct, counter-clockwise; each directed edge once.
    std::unordered_map<std::uint64_t, std::uint32_t> apexOf; // directed edge -> apex
    std::vector<char> used(count, 0);
    for (std::uint32_t t = 0; t < T.size(); ++t)
    {
        const auto& v = T[t];
        if (v[0] >= count || v[1] >= count || v[2] >= count)
            return "triangle index past the points";
        if (Orient2d(xy(v[0]), xy(v[1]), xy(v[2])) != 1)
            return Describe("triangle not counter-clockwise:", {v[0], v[1], v[2]}, P);
        for (int k = 0; k < 3; ++k)
        {
            if (!apexOf.emplace(CdtEdgeKey(v[k], v[(k + 1) % 3]), v[(k + 2) % 3]).second)
                return Describe("directed edge in two triangles:", {v[k], v[(k + 1) % 3]}, P);
            used[v[k]] = 1;
        }
    }
    for (std::uint32_t i = 0; i < count; ++i)
        if (used[i] && first.at({P[i][0], P[i][1]}) != i)
            return Describe("triangles use a repeated point:", {i}, P);

    // No two triangles overlap (an edge of one separates them), no vertex inside a triangle or on
    // an edge away from its corners.
    {
        struct Box
        {
            double x0, x1, y0, y1;
        };
        std::vector<Box> box(T.size());
        std::vector<std::uint32_t> byX(T.size());
        for (std::uint32_t t = 0; t < T.size(); ++t)
        {
            const double *a = xy(T[t][0]), *b = xy(T[t][1]), *c = xy(T[t][2]);
            box[t] = {std::min({a[0], b[0], c[0]}), std::max({a[0], b[0], c[0]}), std::min({a[1], b[1], c[1]}),
                      std::max({a[1], b[1], c[1]})};
            byX[t] = t;
        }
        std::sort(byX.begin(), byX.end(), [&](std::uint32_t s, std::uint32_t t) { return box[s].x0 < box[t].x0; });
        auto separates = [&](const std::array<std::uint32_t, 3>& s, const std::array<std::uint32_t, 3>& t) {
            for (int k = 0; k < 3; ++k)
            {
                const double *a = xy(s[k]), *b = xy(s[(k + 1) % 3]);
                if (Orient2d(a, b, xy(t[0])) <= 0 && Orient2d(a, b, xy(t[1])) <= 0 && Orient2d(a, b, xy(t[2])) <= 0)
                    return true;
            }
            return false;
        };
        for (std::size_t i = 0; i < byX.size(); ++i)
            for (std::size_t j = i + 1; j < byX.size() && box[byX[j]].x0 <= box[byX[i]].x1; ++j)
            {
                const std::uint32_t s = byX[i], t = byX[j];
                if (box[t].y0 > box[s].y1 || box[s].y0 > box[t].y1)
                    continue;
                if (!separates(T[s], T[t]) && !separates(T[t], T[s]))
                    return Describe("triangles overlap:", {T[s][0], T[s][1], T[s][2], T[t][0], T[t][1], T[t][2]}, P);
            }
        std::vector<std::uint32_t> vx;
        for (std::uint32_t i = 0; i < count; ++i)
            if (used[i])
                vx.push_back(i);
        std::sort(vx.begin(), vx.end(), [&](std::uint32_t a, std::uint32_t b) { return P[a][0] < P[b][0]; });
        for (std::uint32_t t = 0; t < T.size(); ++t)
        {
            auto it = std::lower_bound(vx.begin(), vx.end(), box[t].x0,
                                       [&](std::uint32_t a, double x) { return P[a][0] < x; });
            for (; it != vx.end() && P[*it][0] <= box[t].x1; ++it)
            {
                const std::uint32_t v = *it;
                const auto& c = T[t];
                if (v == c[0] || v == c[1] || v == c[2] || P[v][1] < box[t].y0 || P[v][1] > box[t].y1)
                    continue;
                if (Orient2d(xy(c[0]), xy(c[1]), xy(v)) >= 0 && Orient2d(xy(c[1]), xy(c[2]), xy(v)) >= 0 &&
                    Orient2d(xy(c[2]), xy(c[0]), xy(v)) >= 0)
                    return Describe("vertex inside a triangle or on its edge:", {v, c[0], c[1], c[2]}, P);
            }
        }
    }

    auto onSegment = [&](const Segment& s, std::uint32_t v, long double* along = nullptr, long double* slack = nullptr) {
        return OnSegment(s.pa, s.pb, xy(v), along, slack);
    };
    const bool outer = std::any_of(in.lines.begin(), in.lines.end(),
                                   [](const CdtLine& l) { return l.type == 1 && l.xyz.size() >= 6; });

    // Edges: inner unconstrained ones locally Delaunay, constrained ones on a segment, rim ones on
    // the hull, or on a segment when there are loops.
    for (const auto& [key, apex] : apexOf)
    {
        const auto u = static_cast<std::uint32_t>(key >> 32), w = static_cast<std::uint32_t>(key);
        const bool constrained = r.IsConstrained(u, w);
        if (constrained && !std::any_of(segments.begin(), segments.end(),
                                        [&](const Segment& s) { return onSegment(s, u) && onSegment(s, w); }))
            return Describe("constrained edge on no constraint:", {u, w}, P);
        const auto twin = apexOf.find(CdtEdgeKey(w, u));
        if (twin != apexOf.end())
        {
            if (u < w && !constrained && InCircle(xy(u), xy(w), xy(apex), xy(twin->second)) > 0)
                return Describe("edge not locally Delaunay:", {u, w, apex, twin->second}, P);
            continue;
        }
        // With loops, a rim edge is constrained or lies on a segment, or its triangle is a sliver
        // within the tolerance of the edge: a vertex within the tolerance of a loop leaves a sliver
        // between its chain and the segment that may fall on either side.
        if (loops && (constrained ||
                      std::any_of(segments.begin(), segments.end(),
                                  [&](const Segment& s) { return onSegment(s, u) && onSegment(s, w); }) ||
                      OnSegment(xy(u), xy(w), xy(apex))))
            continue;
        if (outer)
            return Describe("rim edge not constrained:", {u, w}, P);
        for (std::uint32_t p = 0; p < count; ++p)
            if (Orient2d(xy(u), xy(w), xy(p)) < 0)
                return Describe("rim edge not on the convex hull:", {u, w, p}, P);
    }

    if (!loops)
    {
        if (T.empty())
        {
            // Only all-collinear input has no triangles.
            std::uint32_t a = 0, b = 0;
            for (std::uint32_t i = 1; i < count && a == b; ++i)
                if (P[i][0] != P[a][0] || P[i][1] != P[a][1])
                    b = i;
            for (std::uint32_t i = 0; a != b && i < count; ++i)
                if (Orient2d(xy(a), xy(b), xy(i)) != 0)
                    return "no triangles for points not on one line";
            return {};
        }
        for (const auto& [place, i] : first)
            if (!used[i])
                return Describe("point in no triangle:", {i}, P);
    }

    // Added points: a breakline vertex with its height, or a crossing of two segments. A crossing's
    // height is interpolated along a constraint whose pieces may end at other crossings, so it is
    // only bounded by the heights given.
    long double lowest = INFINITY, highest = -INFINITY;
    for (const auto& p : in.points)
        if (std::isfinite(p[2]))
            lowest = std::min<long double>(lowest, p[2]), highest = std::max<long double>(highest, p[2]);
    for (const auto& [place, z] : lineHeights)
        if (std::isfinite(z))
            lowest = std::min<long double>(lowest, z), highest = std::max<long double>(highest, z);
    const long double slack = 1e-9L * std::max(std::fabs(lowest), std::fabs(highest));
    for (std::uint32_t i = n; i < count; ++i)
    {
        const auto range = lineHeights.equal_range({P[i][0], P[i][1]});
        if (range.first != range.second)
        {
            if (!std::any_of(range.first, range.second, [&](const auto& h) { return SameValue(h.second, P[i][2]); }))
                return Describe("added breakline vertex without its height:", {i}, P);
            continue;
        }
        const auto on = std::count_if(segments.begin(), segments.end(), [&](const Segment& s) { return onSegment(s, i); });
        if (on < 2)
            return Describe("added point at no crossing:", {i}, P);
        if (lowest <= highest && !(P[i][2] >= lowest - slack && P[i][2] <= highest + slack))
            return Describe("crossing height outside the heights given:", {i}, P);
    }
    if (loops)
        return {};

    // Every segment a chain of constrained edges, each vertex on it and further along (or back by
    // no more than the tolerance: close crossings may round out of order).
    std::vector<std::vector<std::uint32_t>> adj(count);
    for (const auto& [key, apex] : apexOf)
    {
        const auto u = static_cast<std::uint32_t>(key >> 32), w = static_cast<std::uint32_t>(key);
        if (r.IsConstrained(u, w))
        {
            adj[u].push_back(w);
            adj[w].push_back(u);
        }
    }
    std::vector<std::set<std::uint32_t>> chains(segments.size());
    for (std::size_t k = 0; k < segments.size(); ++k)
    {
        const Segment& s = segments[k];
        std::map<std::uint32_t, long double> seen{{s.a, 0.0L}};
        std::map<std::uint32_t, std::uint32_t> from;
        std::vector<std::uint32_t> stack{s.a};
        bool reached = false;
        while (!stack.empty() && !reached)
        {
            const std::uint32_t v = stack.back();
            stack.pop_back();
            for (std::uint32_t w : adj[v])
            {
                long double along = 0, slack = 0;
                if (seen.count(w) || !onSegment(s, w, &along, &slack) || !(along > seen[v] - slack))
                    continue;
                seen[w] = along;
                from[w] = v;
                if (w == s.b)
                {
                    reached = true;
                    break;
                }
                stack.push_back(w);
            }
        }
        if (!reached)
            return Describe("segment not a chain of constrained edges on it:", {s.a, s.b}, P);
        for (std::uint32_t v = s.b; v != s.a; v = from[v])
            chains[k].insert(v);
        chains[k].insert(s.a);
    }
    // Every proper crossing of two segments whose ends are all off the other segment is a vertex
    // of both chains (an end within the tolerance may be passed on either side).
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (std::size_t j = i + 1; j < segments.size(); ++j)
        {
            const Segment &s = segments[i], &q = segments[j];
            const int o1 = Orient2d(s.pa, s.pb, q.pa), o2 = Orient2d(s.pa, s.pb, q.pb);
            const int o3 = Orient2d(q.pa, q.pb, s.pa), o4 = Orient2d(q.pa, q.pb, s.pb);
            if (o1 * o2 >= 0 || o3 * o4 >= 0 || onSegment(s, q.a) || onSegment(s, q.b) || onSegment(q, s.a) ||
                onSegment(q, s.b))
                continue;
            if (std::none_of(chains[i].begin(), chains[i].end(), [&](std::uint32_t v) { return chains[j].count(v) != 0; }))
                return Describe("crossing missing:", {s.a, s.b, q.a, q.b}, P);
        }
    return {};
}

inline std::string CheckCdt(const zvl::math::Triangulator& t, const CdtInput& in)
{
    return CheckCdt(CdtResult::From(t), in);
}

} // namespace qvtest
