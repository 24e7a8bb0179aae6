// Triangulation and surface index benches. The baselines are CGAL's Delaunay and constrained
// Delaunay triangulations (when installed) and a hash map of integer cells.

#include "qvObjects/QVSurface.h"
#include "qvUtils/QVGeometryUtils.h"
#include "zvlmath/Triangulator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <unordered_map>
#include <vector>

#if defined(QV_BENCH_HAVE_CGAL)
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#endif

using namespace zvl::qv;

namespace {

struct XY
{
    double x, y;
};

// Input 0: 1M uniform random points; 1: a 1000 x 1000 grid.
const std::vector<XY>& Points(int kind)
{
    // Both sets are filled on first use and kept until the program ends, so the returned
    // references stay valid and later benchmarks reuse the same points. kind indexes the array
    // directly and must be 0 or 1.
    static std::vector<XY> sets[2];
    std::vector<XY>& p = sets[kind];
    if (p.empty())
    {
        if (kind == 0)
        {
            std::mt19937_64 rng(42);
            std::uniform_real_distribution<double> u(0.0, 1000.0);
            p.resize(1000000);
            // Braced initializers are evaluated left to right, so x takes the earlier random
            // number and y the next.
            for (XY& q : p)
                q = {u(rng), u(rng)};
        }
        else
        {
            // Point (i, j) lands at index 1000 * i + j, so (2, 5) is number 2005. The four corners
            // of a grid cell lie on one circle, so either diagonal is a valid Delaunay edge and
            // the triangulator meets a tie in every cell.
            for (int i = 0; i < 1000; ++i)
                for (int j = 0; j < 1000; ++j)
                    p.push_back({double(i), double(j)});
        }
    }
    return p;
}

// 1,000 random breaklines of 2..5 segments each, about 20 units per segment.
const std::vector<std::vector<XY>>& Breaklines()
{
    static std::vector<std::vector<XY>> lines;
    if (lines.empty())
    {
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> u(20.0, 980.0);
        std::uniform_real_distribution<double> step(-20.0, 20.0);
        for (int l = 0; l < 1000; ++l)
        {
            std::vector<XY> line{{u(rng), u(rng)}};
            // The remainder is 0..3, so a line gets 2..5 steps and, with its start point, 3..6
            // vertices.
            const int n = 2 + static_cast<int>(rng() % 4);
            // Each vertex is a random step of up to 20 units in x and y from the one before. A
            // start at 20 followed by five steps of -20 ends at -80, so lines can leave the square
            // that holds the points.
            for (int k = 0; k < n; ++k)
                line.push_back({line.back().x + step(rng), line.back().y + step(rng)});
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The triangulator is created inside the loop, so loading the points, triangulating and freeing
// the memory all count towards the time.
void BM_Delaunay(benchmark::State& state)
{
    const std::vector<XY>& points = Points(static_cast<int>(state.range(0)));
    std::size_t peak = 0;
    for (auto _ : state)
    {
        zvl::math::Triangulator t;
        for (const XY& p : points)
            t.AddPoint(p.x, p.y, 0.0);
        t.Triangulate(0);
        benchmark::DoNotOptimize(t.GetTriangleCount());
        // Has to be read before t goes out of scope; the counter reports the value of the last
        // iteration.
        peak = t.GetPeakBytes();
    }
    state.counters["peak_bytes_per_point"] = static_cast<double>(peak) / points.size();
}
BENCHMARK(BM_Delaunay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One constrained triangulation of the points and open breaklines; the number of points it adds.
std::size_t TriangulateConstrained(benchmark::State& state, const std::vector<XY>& points,
                                   const std::vector<std::vector<XY>>& lines)
{
    zvl::math::Triangulator t;
    for (const XY& p : points)
        t.AddPoint(p.x, p.y, 0.0);
    // Flat x, y, z triples: a line of 3 vertices becomes 9 numbers. The buffer is shared by all
    // lines to save allocations, so it must be cleared for each one or the vertices of earlier
    // lines would be passed again.
    std::vector<double> xyz;
    for (const auto& line : lines)
    {
        xyz.clear();
        for (const XY& p : line)
            xyz.insert(xyz.end(), {p.x, p.y, 0.0});
        t.AddBreakline(xyz, 0, false, 0);
    }
    if (!t.Triangulate(0))
        state.SkipWithError("triangulation failed");
    benchmark::DoNotOptimize(t.GetTriangleCount());
    // The count after triangulation includes the breakline vertices and any points made at
    // crossings, so only the input points are taken off.
    return t.GetPointCount() - points.size();
}

// The inputs are fetched before the loop because the first call generates them, which would
// otherwise be timed. The number of added points is not reported here, unlike in
// BM_ConstrainedCrossings.
void BM_ConstrainedDelaunay(benchmark::State& state)
{
    const std::vector<XY>& points = Points(0);
    const auto& lines = Breaklines();
    for (auto _ : state)
        TriangulateConstrained(state, points, lines);
}
BENCHMARK(BM_ConstrainedDelaunay)->Unit(benchmark::kMillisecond);

// 1M uniform random points over 1000 x 1000 at (500000, 4500000) and 1,000 breaklines of 3
// segments of up to about 85 units each in any direction, so that they cross each other (a few
// thousand crossings).
constexpr double kCrossingsEast = 500000.0;
// The offsets cost precision: near 4,500,000 neighbouring doubles are about 1e-9 apart, near 1,000
// about 1e-13. Points and breaklines must use the same offsets, or the lines would miss the point
// cloud.
constexpr double kCrossingsNorth = 4500000.0;

// Kept apart from Points(0), with its own seed, because the offsets are part of the stored
// coordinates.
const std::vector<XY>& CrossingPoints()
{
    static std::vector<XY> p;
    if (p.empty())
    {
        std::mt19937_64 rng(11);
        std::uniform_real_distribution<double> u(0.0, 1000.0);
        p.resize(1000000);
        for (XY& q : p)
            q = {kCrossingsEast + u(rng), kCrossingsNorth + u(rng)};
    }
    return p;
}

const std::vector<std::vector<XY>>& CrossingBreaklines()
{
    static std::vector<std::vector<XY>> lines;
    if (lines.empty())
    {
        std::mt19937_64 rng(13);
        std::uniform_real_distribution<double> u(100.0, 900.0);
        std::uniform_real_distribution<double> step(-60.0, 60.0);
        for (int l = 0; l < 1000; ++l)
        {
            // The walk is done in local coordinates and the offset is added only when a vertex is
            // stored, so rounding at the large offsets doesn't build up from step to step. From
            // (100, 100) a step of (60, -60) gives (160, 40), stored as (500160, 4500040).
            XY at{u(rng), u(rng)};
            std::vector<XY> line{{kCrossingsEast + at.x, kCrossingsNorth + at.y}};
            for (int k = 0; k < 3; ++k)
            {
                at = {at.x + step(rng), at.y + step(rng)};
                line.push_back({kCrossingsEast + at.x, kCrossingsNorth + at.y});
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void BM_ConstrainedCrossings(benchmark::State& state)
{
    const std::vector<XY>& points = CrossingPoints();
    const auto& lines = CrossingBreaklines();
    std::size_t added = 0;
    // Each iteration triangulates the same input afresh, so keeping the last count is enough for
    // the counter.
    for (auto _ : state)
        added = TriangulateConstrained(state, points, lines);
    state.counters["added_points"] = static_cast<double>(added);
}
BENCHMARK(BM_ConstrainedCrossings)->Unit(benchmark::kMillisecond);

// Unlike BM_Delaunay, this leaves loading the points out of the time and measures
// TriangulateSurface on a filled surface. The surface is new in each iteration, so no run starts
// from an existing triangulation. Its destruction at the end of the body is still timed.
void BM_TriangulateSurface(benchmark::State& state)
{
    const std::vector<XY>& points = Points(0);
    for (auto _ : state)
    {
        state.PauseTiming();
        QVSurface surface;
        surface.ReservePoints(points.size());
        for (const XY& p : points)
            surface.AddPoint({p.x, p.y, 0.0});
        state.ResumeTiming();
        if (!TriangulateSurface(surface))
            state.SkipWithError("triangulation failed");
        benchmark::DoNotOptimize(surface.GetTriangleCount());
    }
}
BENCHMARK(BM_TriangulateSurface)->Unit(benchmark::kMillisecond);

#if defined(QV_BENCH_HAVE_CGAL)
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

// Converting the points to CGAL's type stays inside the loop, as the counterpart of the AddPoint
// calls timed in BM_Delaunay.
void BM_Delaunay_Baseline(benchmark::State& state)
{
    const std::vector<XY>& points = Points(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        std::vector<Kernel::Point_2> input;
        input.reserve(points.size());
        for (const XY& p : points)
            input.emplace_back(p.x, p.y);
        CGAL::Delaunay_triangulation_2<Kernel> dt;
        dt.insert(input.begin(), input.end());
        benchmark::DoNotOptimize(dt.number_of_faces());
    }
}
BENCHMARK(BM_Delaunay_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One constrained triangulation of CGAL's type CDT; the number of points it adds.
template <class CDT>
std::size_t CgalConstrained(const std::vector<XY>& points, const std::vector<std::vector<XY>>& lines)
{
    using Point = typename CDT::Point;
    // The points go in first as one range and the constraints follow one by one, so each
    // constraint is cut into an existing triangulation.
    std::vector<Point> input;
    input.reserve(points.size());
    for (const XY& p : points)
        input.emplace_back(p.x, p.y);
    CDT cdt;
    cdt.insert(input.begin(), input.end());
    // A polyline of 4 vertices gives 3 constraints. Testing k + 1 < size() instead of k < size() -
    // 1 avoids unsigned wrap-around on an empty line.
    for (const auto& line : lines)
        for (std::size_t k = 0; k + 1 < line.size(); ++k)
            cdt.insert_constraint(Point(line[k].x, line[k].y), Point(line[k + 1].x, line[k + 1].y));
    benchmark::DoNotOptimize(cdt.number_of_faces());
    // CGAL merges points with equal coordinates, so this difference is the number of added points
    // only as long as the input points are distinct.
    return cdt.number_of_vertices() - points.size();
}

void BM_ConstrainedDelaunay_Baseline(benchmark::State& state)
{
    // Crossings computed by exact constructions (inexact constructions with Exact_predicates_tag
    // handle crossing constraints as well; BM_ConstrainedCrossings_Baseline uses those).
    using Exact = CGAL::Exact_predicates_exact_constructions_kernel;
    using CDT = CGAL::Constrained_Delaunay_triangulation_2<Exact, CGAL::Default, CGAL::Exact_intersections_tag>;
    const std::vector<XY>& points = Points(0);
    const auto& lines = Breaklines();
    for (auto _ : state)
        CgalConstrained<CDT>(points, lines);
}
BENCHMARK(BM_ConstrainedDelaunay_Baseline)->Unit(benchmark::kMillisecond);

// Uses the same points, lines and counter name as BM_ConstrainedCrossings, so both times and added
// points can be compared side by side.
void BM_ConstrainedCrossings_Baseline(benchmark::State& state)
{
    using CDT = CGAL::Constrained_Delaunay_triangulation_2<Kernel, CGAL::Default, CGAL::Exact_predicates_tag>;
    const std::vector<XY>& points = CrossingPoints();
    const auto& lines = CrossingBreaklines();
    std::size_t added = 0;
    for (auto _ : state)
        added = CgalConstrained<CDT>(points, lines);
    state.counters["added_points"] = static_cast<double>(added);
}
BENCHMARK(BM_ConstrainedCrossings_Baseline)->Unit(benchmark::kMillisecond);
#endif

// ---------------------------------------------------------------------------------------------
// Surface index: 1M vertices. Argument 0: find in random order; 1: find in insertion order;
// 2: find absent points; 3: build by AddPoint.

const std::vector<QVCoordTriple>& Vertices()
{
    // Built once and shared by the surface index benchmarks and their baselines, so both sides
    // store and look up identical coordinates.
    static std::vector<QVCoordTriple> v;
    if (v.empty())
    {
        std::mt19937_64 rng(3);
        std::uniform_real_distribution<double> u(0.0, 1000.0);
        std::uniform_real_distribution<double> h(0.0, 50.0);
        v.reserve(1000000);
        for (int i = 0; i < 1000000; ++i)
            v.emplace_back(u(rng), u(rng), h(rng));
    }
    return v;
}

// Returns a changed copy and leaves the shared vertices alone. Mode 1 takes the copy as it is, in
// insertion order.
std::vector<QVCoordTriple> Queries(int mode)
{
    const auto& v = Vertices();
    std::vector<QVCoordTriple> q(v.begin(), v.end());
    if (mode == 0)
        std::shuffle(q.begin(), q.end(), std::mt19937_64(5));
    // Only z moves, so an absent point keeps the x and y of a stored one. In CellIndex it
    // therefore falls into an occupied cell, and the whole cell is compared before the search
    // gives up.
    if (mode == 2)
        for (QVCoordTriple& p : q)
            p.z += 0.001;
    return q;
}

void BM_SurfaceFindPoint(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const auto& v = Vertices();
    // The build mode times reserving, adding and destroying the surface, then returns early, so it
    // reports no bytes_per_vertex.
    if (mode == 3)
    {
        for (auto _ : state)
        {
            QVSurface s;
            s.ReservePoints(v.size());
            for (const QVCoordTriple& p : v)
                s.AddPoint(p);
            benchmark::DoNotOptimize(s.GetPointCount());
        }
        return;
    }
    // For the lookup modes the surface is built once, outside the timed loop.
    QVSurface s;
    s.ReservePoints(v.size());
    for (const QVCoordTriple& p : v)
        s.AddPoint(p);
    const std::vector<QVCoordTriple> queries = Queries(mode);
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (const QVCoordTriple& p : queries)
            sum += s.FindPoint(p);
        benchmark::DoNotOptimize(sum);
    }
    const auto& index = s.GetIndex();
    // An estimate from block counts: 4096 / 256 charges 16 bytes for each node or entry block, and
    // 4096 / 64 charges 64 bytes for each child block. The coordinates themselves are added once
    // per vertex.
    const double bytes = static_cast<double>(v.size() * sizeof(QVCoordTriple)) +
                         4096.0 * (index.GetNodePool().GetBlocksAvailable() / 256.0 +
                                   index.GetEntryPool().GetBlocksAvailable() / 256.0 +
                                   index.GetChildPool().GetBlocksAvailable() / 64.0);
    state.counters["bytes_per_vertex"] = bytes / v.size();
}
BENCHMARK(BM_SurfaceFindPoint)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Cells of about 16 vertices over the 1000 x 1000 square: 250 x 250 cells of 4 x 4 units.
struct CellIndex
{
    // Maps a cell key to the positions in *points of the vertices in that cell, in the order they
    // were added.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells;
    // Not owned. It must be set before Add or Find is called, and the vector must outlive the
    // index.
    const std::vector<QVCoordTriple>* points = nullptr;

    static std::uint64_t Key(const QVCoordTriple& p)
    {
        const auto cx = static_cast<std::int64_t>(std::floor(p.x / 4.0));
        const auto cy = static_cast<std::int64_t>(std::floor(p.y / 4.0));
        // The x cell fills the upper 32 bits and the y cell the lower ones: (9, 5) lies in cell
        // (2, 1) and gets key 0x200000001. Narrowing cy to 32 bits first keeps the sign bits of a
        // negative cell out of the x half.
        return (static_cast<std::uint64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
    }
    // Reads the point back through points, so the vertex must already be stored at position i.
    void Add(std::uint32_t i) { cells[Key((*points)[i])].push_back(i); }
    // Searching one cell is enough because the match is exact: equal coordinates give equal keys.
    // The first match wins for duplicates, and 0xFFFFFFFF means not found.
    std::uint32_t Find(const QVCoordTriple& p) const
    {
        auto it = cells.find(Key(p));
        if (it == cells.end())
            return 0xFFFFFFFFu;
        for (std::uint32_t i : it->second)
        {
            const QVCoordTriple& q = (*points)[i];
            if (q.x == p.x && q.y == p.y && q.z == p.z)
                return i;
        }
        return 0xFFFFFFFFu;
    }
};

void BM_SurfaceFindPoint_Baseline(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const auto& v = Vertices();
    if (mode == 3)
    {
        for (auto _ : state)
        {
            std::vector<QVCoordTriple> list;
            list.reserve(v.size());
            CellIndex index;
            index.points = &list;
            for (const QVCoordTriple& p : v)
            {
                // The push has to come before Add, which looks the point up in list. Add receives
                // its position, size() - 1.
                list.push_back(p);
                index.Add(static_cast<std::uint32_t>(list.size() - 1));
            }
            benchmark::DoNotOptimize(index.cells.size());
        }
        return;
    }
    CellIndex index;
    index.points = &v;
    for (std::uint32_t i = 0; i < v.size(); ++i)
        index.Add(i);
    const std::vector<QVCoordTriple> queries = Queries(mode);
    for (auto _ : state)
    {
        // 64 bits hold the sum even when all 1,000,000 lookups return 0xFFFFFFFF, about 4.3e15.
        // Using the sum keeps the compiler from dropping the lookups.
        std::uint64_t sum = 0;
        for (const QVCoordTriple& p : queries)
            sum += index.Find(p);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SurfaceFindPoint_Baseline)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
