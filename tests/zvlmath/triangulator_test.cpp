/*
 * Pits the triangulator and its two predicates against results worked out by other means: wide
 * integer arithmetic for the predicate signs, a separate convex hull for the covered area, and
 * known counts for small meshes. A typical mesh test adds points and breaklines, calls
 * Triangulate, copies the mesh out with Collect and hands it to Verify, which rebuilds edge
 * adjacency from the bare triangles. Points and breaklines have to go in before Triangulate, and
 * boundary loops are read only after BuildBoundaries. The random tests use fixed seeds.
 */
#include "zvlmath/Triangulator.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <random>
#include <set>

using zvl::math::InCircle;
using zvl::math::Orient2d;
using zvl::math::TriangulateFailure;
using zvl::math::Triangulator;

namespace {

using Int = __int128;

// Reduces a determinant to -1, 0 or 1, so that it can be compared for equality with what the
// predicates return.
int Sign(Int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The sign is positive when a, b, c turn counter-clockwise: (0,0), (1,0), (0,1) gives 0 * -1 - (-1
// * 1) = 1. The 128-bit type must hold the products. The largest inputs here are 24 * 2^53, whose
// products stay near 2^115.
int OrientInt(Int ax, Int ay, Int bx, Int by, Int cx, Int cy)
{
    return Sign((ax - cx) * (by - cy) - (ay - cy) * (bx - cx));
}

// Positive when d lies inside the circle through a, b, c, given that these run counter-clockwise;
// a clockwise triple flips the sign. With (1,0), (0,1), (-1,0) and d at the origin the determinant
// is 2.
int InCircleInt(Int ax, Int ay, Int bx, Int by, Int cx, Int cy, Int dx, Int dy)
{
    // Taking d as the origin keeps the terms small. Coordinates of 20 bits give differences of at
    // most 2^21 and a determinant below 2^89, well inside 128 bits.
    const Int adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy, cdx = cx - dx, cdy = cy - dy;
    const Int det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                    (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    return Sign(det);
}

TEST(Predicates, MatchExactIntegerEvaluation)
{
    std::mt19937_64 rng(7);
    for (int bits : {4, 12, 20})
    {
        // Both ends are included, so 4 bits means -16 to 16. The three widths range from values
        // where ties are common to values where the determinant needs more than the 53 bits of a
        // double.
        std::uniform_int_distribution<long> coord(-(1L << bits), 1L << bits);
        for (int n = 0; n < 20000; ++n)
        {
            long v[8];
            for (long& x : v)
                x = coord(rng);
            // The remainder keeps the sign, so these coordinates fall in -2 to 2. Random wide
            // coordinates would hardly ever give a determinant of exactly zero, and the zero
            // result would go untested.
            if (n % 3 == 0) // force collinear and cocircular cases on a small grid
                for (long& x : v)
                    x %= 3;
            // At most 20 bits each, so the conversion to double is exact and both sides judge the
            // same points.
            const double a[2] = {double(v[0]), double(v[1])}, b[2] = {double(v[2]), double(v[3])};
            const double c[2] = {double(v[4]), double(v[5])}, d[2] = {double(v[6]), double(v[7])};
            // Equality, not just agreement in sign: the predicates have to return exactly -1, 0 or
            // 1.
            ASSERT_EQ(Orient2d(a, b, c), OrientInt(v[0], v[1], v[2], v[3], v[4], v[5]));
            ASSERT_EQ(InCircle(a, b, c, d), InCircleInt(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
        }
    }
}

TEST(Predicates, OrientOfDoublesOneUlpApart)
{
    // p = (0.5 + i ulp, 0.5 + j ulp) against the line through (12, 12) and (24, 24); scaled by 2^53
    // every coordinate is an integer.
    const double ulp = std::ldexp(1.0, -53);
    const double q[2] = {12, 12}, r[2] = {24, 24};
    int wrongNaive = 0;
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j)
        {
            // Doubles from 0.5 up to 1 are 2^-53 apart, so each of these points is held exactly,
            // and s / 2 + i below is the same coordinate scaled by 2^53.
            const double p[2] = {0.5 + i * ulp, 0.5 + j * ulp};
            const Int s = Int(1) << 53;
            // The determinant reduces to 12 * (j - i) in scaled units times s, so the expected
            // sign is that of j - i: zero on the diagonal, -1 for i = 1, j = 0.
            const int exact = OrientInt(s / 2 + i, s / 2 + j, 12 * s, 12 * s, 24 * s, 24 * s);
            ASSERT_EQ(Orient2d(p, q, r), exact) << i << " " << j;
            // The same formula in plain doubles. p - r is about -23.5, where doubles are 2^-48
            // apart, 32 times coarser than the steps of p, so many neighbouring points collapse to
            // the same difference.
            const double naive = (p[0] - r[0]) * (q[1] - r[1]) - (p[1] - r[1]) * (q[0] - r[0]);
            if ((naive > 0) - (naive < 0) != exact)
                ++wrongNaive;
        }
    EXPECT_GT(wrongNaive, 0); // the case really needs exact arithmetic
}

TEST(Predicates, InCircleOfDoublesOneUlpApart)
{
    using boost::multiprecision::cpp_int;
    // Circle through a, b, c with centre (12.5, 0.5) and radius 12; d moves by ulps around (0.5, 0.5).
    const double a[2] = {24.5, 0.5}, b[2] = {12.5, 12.5}, c[2] = {12.5, -11.5};
    const double ulp = std::ldexp(1.0, -53);
    // All inputs are multiples of 2^-53 below 2^5, so the scaled value is a whole number below
    // 2^58 and the cast to long long loses nothing. The determinant itself has four such factors
    // and would overflow 128 bits, hence cpp_int.
    auto scaled = [](double v) { return cpp_int(static_cast<long long>(std::ldexp(v, 53))); };
    for (int i = -8; i <= 8; ++i)
        for (int j = -8; j <= 8; ++j)
        {
            // Point (0.5, 0.5) is the leftmost point of the circle, so a positive i moves d inside
            // and a negative i outside. With i = 0 and j = 1 it is outside by only 2^-106 in
            // squared distance, against a squared radius of 144, and the answer must still be -1.
            const double d[2] = {0.5 + i * ulp, 0.5 + j * ulp};
            const cpp_int adx = scaled(a[0]) - scaled(d[0]), ady = scaled(a[1]) - scaled(d[1]);
            const cpp_int bdx = scaled(b[0]) - scaled(d[0]), bdy = scaled(b[1]) - scaled(d[1]);
            const cpp_int cdx = scaled(c[0]) - scaled(d[0]), cdy = scaled(c[1]) - scaled(d[1]);
            const cpp_int det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                                (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                                (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
            const int exact = det > 0 ? 1 : (det < 0 ? -1 : 0);
            ASSERT_EQ(InCircle(a, b, c, d), exact) << i << " " << j;
        }
}

// A plain copy of a mesh, comparable with == in the determinism tests. Corners in triangles are
// positions in points.
struct Result
{
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

// Copies points in index order, duplicates and unused ones included. That keeps the triangulator's
// own indices valid for r.points, which Verify relies on when it passes them back to
// IsConstrainedEdge.
Result Collect(const Triangulator& t)
{
    Result r;
    for (std::uint32_t i = 0; i < t.GetPointCount(); ++i)
    {
        std::array<double, 3> p{};
        t.GetPoint(i, p[0], p[1], p[2]);
        r.points.push_back(p);
    }
    for (std::uint32_t i = 0; i < t.GetTriangleCount(); ++i)
    {
        std::array<std::uint32_t, 3> v{};
        t.GetTriangle(i, v[0], v[1], v[2]);
        r.triangles.push_back(v);
    }
    return r;
}

// Twice the signed area. A clockwise triangle would subtract and an overlap would count double, so
// a match with the expected area tells against both. A 10 by 10 square gives 200.
double Area2(const Result& r)
{
    double sum = 0;
    for (const auto& t : r.triangles)
    {
        const auto &a = r.points[t[0]], &b = r.points[t[1]], &c = r.points[t[2]];
        // Differences from corner a are taken before multiplying, which keeps the products small
        // when the mesh lies far from the origin.
        sum += (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    }
    return sum;
}

// Twice the area of the convex hull, by the monotone chain method: a lower chain from left to
// right, then an upper chain back. The points come by value because they are sorted and thinned
// out here.
double HullArea2(std::vector<std::array<double, 2>> p)
{
    std::sort(p.begin(), p.end());
    // unique removes only neighbours that are equal, so it depends on the sort above. The size
    // test after it then counts distinct positions.
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3)
        return 0;
    std::vector<std::array<double, 2>> h(2 * p.size());
    std::size_t k = 0;
    auto cross = [](const auto& o, const auto& a, const auto& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        // Popping on zero as well as on a right turn drops points in the middle of a straight
        // side, leaving only true corners.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The upper chain starts from the last point, already in h as the end of the lower chain. The
    // floor t = k + 1 stops the popping from eating into the lower chain.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i)
    {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    // The upper chain ends by adding the first point again, so the last entry is dropped. For
    // collinear points two corners remain and the sum below cancels to zero.
    h.resize(k - 1);
    double area = 0;
    // Shoelace sum, with j trailing i by one and starting at the last corner to close the loop.
    // The hull runs counter-clockwise, so the result is positive.
    for (std::size_t i = 0, j = h.size() - 1; i < h.size(); j = i++)
        area += h[j][0] * h[i][1] - h[i][0] * h[j][1];
    return area;
}

// Spacing of doubles at magnitude m: for 1 it is 2^-52, for 4500000 it is 2^-30, about 0.93 nm in
// metres. Zero is treated apart because ilogb has no usable exponent for it.
double Ulp(double m) { return m > 0 ? std::ldexp(1.0, std::ilogb(m) - 52) : 0.0; }

// Every triangle counter-clockwise and no directed edge twice, every unconstrained inner edge
// locally Delaunay, every constraint segment a chain of constrained edges whose vertices lie
// within rounding of it (1e-12 of its length, or a few ulps of its largest coordinate). With hull
// set, the triangles cover the convex hull of the points once: their border is one loop of edges
// with no point to the right, and the vertex, edge and triangle counts are those of a disk.
void Verify(const Triangulator& t, const Result& r, const std::vector<std::array<std::uint32_t, 2>>& segments,
            bool hull = true)
{
    // Maps a directed edge to the third corner of the triangle on its left. A second triangle on
    // the same side of an edge makes emplace fail, which is how overlaps along an edge and
    // inconsistent winding are noticed. A fatal assertion ends only this function, so most callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> opposite;
    for (const auto& tri : r.triangles)
    {
        for (std::uint32_t v : tri)
            ASSERT_LT(v, r.points.size());
        const double* a = r.points[tri[0]].data();
        const double* b = r.points[tri[1]].data();
        const double* c = r.points[tri[2]].data();
        // Strictly 1, so a triangle of zero area is rejected along with a clockwise one.
        ASSERT_EQ(Orient2d(a, b, c), 1);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(opposite.emplace(std::make_pair(tri[(i + 1) % 3], tri[(i + 2) % 3]), tri[i]).second)
                << "edge " << tri[(i + 1) % 3] << "-" << tri[(i + 2) % 3] << " twice";
    }
    std::set<std::uint32_t> used;
    std::map<std::uint32_t, std::uint32_t> border;
    for (const auto& [edge, apex] : opposite)
    {
        // Each corner of a triangle starts one of its three directed edges, so taking the first
        // ends collects all the vertices in use.
        used.insert(edge.first);
        // The neighbour across an edge winds the same way and therefore stores the edge backwards.
        // If the reverse is absent, the edge is on the border.
        auto it = opposite.find({edge.second, edge.first});
        if (it == opposite.end())
        {
            // One successor per vertex is enough for a simple loop, which is what the hull check
            // below asks for.
            border[edge.first] = edge.second;
            continue;
        }
        // A constraint may force an edge that is not Delaunay, so the circle test does not apply
        // to it.
        if (t.IsConstrainedEdge(edge.first, edge.second))
            continue;
        // Edge and apex run counter-clockwise, so a positive result would put the opposite corner
        // inside the circle. Zero is allowed: for the corners of a unit square either diagonal is
        // a correct answer.
        ASSERT_LE(InCircle(r.points[edge.first].data(), r.points[edge.second].data(), r.points[apex].data(),
                           r.points[it->second].data()),
                  0)
            << "edge " << edge.first << "-" << edge.second;
    }
    if (hull && !r.triangles.empty())
    {
        // Zero is accepted because several vertices may lie on one straight side of the hull.
        for (const auto& [u, w] : border)
            for (std::uint32_t v : used)
                ASSERT_GE(Orient2d(r.points[u].data(), r.points[w].data(), r.points[v].data()), 0)
                    << "border edge " << u << "-" << w << " is not on the hull";
        std::size_t loop = 0;
        std::uint32_t v = border.begin()->first;
        // Follows the border from vertex to vertex. The limit on loop ends the walk if it falls
        // into a cycle that misses the start, and the comparison afterwards then fails, as it does
        // when a second loop leaves edges unvisited.
        do
        {
            // Checked first because operator[] would quietly insert a missing key and change the
            // size that the loop is compared with.
            ASSERT_TRUE(border.count(v));
            v = border[v];
            ++loop;
        } while (v != border.begin()->first && loop <= border.size());
        ASSERT_EQ(loop, border.size()) << "the border is not one loop";
        // Inner edges appear in both directions and border edges in one, so adding the border
        // count makes each edge count twice.
        const std::size_t edges = (opposite.size() + border.size()) / 2;
        // Euler's formula for a disk, V + F = E + 1. A square cut into two triangles has 6
        // directed and 4 border edges, so 5 edges, and 4 + 2 = 5 + 1.
        ASSERT_EQ(used.size() + r.triangles.size(), edges + 1);
        // Compared by position, not by index: of several equal points it is enough that one is
        // used.
        std::set<std::pair<double, double>> at;
        for (std::uint32_t u : used)
            at.insert({r.points[u][0], r.points[u][1]});
        for (const auto& p : r.points)
            ASSERT_TRUE(at.count({p[0], p[1]})) << p[0] << " " << p[1] << " unused";
    }
    // Constraint coverage.
    std::map<std::uint32_t, std::set<std::uint32_t>> adj;
    // Both directions are entered by hand because a border edge occurs only once in opposite.
    for (const auto& [edge, apex] : opposite)
        if (t.IsConstrainedEdge(edge.first, edge.second))
        {
            adj[edge.first].insert(edge.second);
            adj[edge.second].insert(edge.first);
        }
    // The two ends must lie at different positions, as the lambdas below divide by the length.
    for (const auto& s : segments)
    {
        const auto& A = r.points[s[0]];
        const auto& B = r.points[s[1]];
        const long double dx = static_cast<long double>(B[0]) - A[0];
        const long double dy = static_cast<long double>(B[1]) - A[1];
        const long double len = std::sqrt(dx * dx + dy * dy);
        const double largest = std::max({std::fabs(A[0]), std::fabs(A[1]), std::fabs(B[0]), std::fabs(B[1])});
        // The larger of the two tolerances rules. For a 200 m line at 4500000 the first is 2e-10
        // and the second 16 * 2^-30, about 1.5e-8, so coordinate rounding decides. For a line of
        // length 10 near the origin the first one, 1e-11, is larger.
        const long double reach = std::max<long double>(1e-12L * len, 16 * Ulp(largest));
        // Distance from A measured along the segment, 0 at A and len at B. The difference is taken
        // in long double to add as little rounding as possible to the quantity being judged.
        auto along = [&](std::uint32_t v) {
            const auto& P = r.points[v];
            return ((static_cast<long double>(P[0]) - A[0]) * dx + (static_cast<long double>(P[1]) - A[1]) * dy) / len;
        };
        // Distance from the infinite line through A and B; the bounds on along are what confine
        // the path to the segment.
        auto off = [&](std::uint32_t v) {
            const auto& P = r.points[v];
            return std::fabs((static_cast<long double>(P[0]) - A[0]) * dy - (static_cast<long double>(P[1]) - A[1]) * dx) /
                   len;
        };
        // A path of constrained edges from a to b through vertices within reach, never going back.
        std::vector<std::uint32_t> todo{s[0]};
        std::set<std::uint32_t> seen{s[0]};
        while (!todo.empty() && !seen.count(s[1]))
        {
            const std::uint32_t cur = todo.back();
            todo.pop_back();
            // The slack of reach in the forward test lets a vertex through that was rounded
            // slightly backwards. Vertices already seen are skipped, so the search ends even when
            // constrained edges form a cycle.
            for (std::uint32_t w : adj[cur])
                if (!seen.count(w) && off(w) <= reach && along(w) > along(cur) - reach && along(w) <= len + reach)
                {
                    seen.insert(w);
                    todo.push_back(w);
                }
        }
        ASSERT_TRUE(seen.count(s[1])) << "segment " << s[0] << "-" << s[1] << " not covered";
    }
}

// The accepted magnitudes in these cases are zero and 1e-60 to 1e60, with 1e-61 and 1e61 just
// beyond on either side. Negative zero counts as zero.
TEST(Triangulator, RefusesPointsOutsideTheExactRange)
{
    Triangulator t;
    struct Case
    {
        double x, y;
        bool taken;
    } cases[] = {{0, 0, true},       {1e60, -1e60, true},     {1e-60, 0, true},       {1e61, 0, false},
                 {0, 1e-61, false},  {NAN, 0, false},         {0, INFINITY, false},   {DBL_MAX, DBL_MAX, false},
                 {-0.0, 5, true}};
    std::uint32_t next = 0;
    for (const Case& c : cases)
    {
        const std::uint32_t index = t.AddPoint(c.x, c.y, 1.0);
        // next moves on only for accepted points, so a refused point must not use up an index.
        if (c.taken)
            EXPECT_EQ(index, next++) << c.x << " " << c.y;
        else
            EXPECT_EQ(index, Triangulator::kNoIndex) << c.x << " " << c.y;
    }
    // next now equals the number of points, 4, which is the first index out of range.
    EXPECT_FALSE(t.AddTriangle(0, 1, next));
    EXPECT_FALSE(t.AddBreakline({0, 0, 0, NAN, 1, 0}, 0, false, 0));
    EXPECT_FALSE(t.AddBreakline({0, 0, 0, 1, 1, 0}, 3, false, 0));
}

// Input without any area is a success with no triangles, not an error.
TEST(Triangulator, DegenerateInputsSucceed)
{
    struct Case
    {
        const char* name;
        std::vector<std::array<double, 2>> points;
        // For n distinct points with h of them on the hull border the count is 2n - h - 2. Five
        // points on a line and one beside it are all on the border: 12 - 6 - 2 = 4. The eight
        // points around the circle give 16 - 8 - 2 = 6.
        std::size_t triangles;
    } cases[] = {
        {"empty", {}, 0},
        {"two", {{0, 0}, {1, 1}}, 0},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {5, 5}, {-3, -3}}, 0},
        {"duplicates only", {{1, 1}, {1, 1}, {1, 1}}, 0},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
        {"square with duplicates", {{0, 0}, {1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 1}}, 2},
        {"collinear then one off", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 1}}, 4},
        {"cocircular", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.6, 0.8}, {-0.6, 0.8}, {0.6, -0.8}, {-0.8, -0.6}}, 6},
    };
    for (const auto& c : cases)
    {
        Triangulator t;
        for (const auto& p : c.points)
            t.AddPoint(p[0], p[1], 7.0);
        ASSERT_TRUE(t.Triangulate(0)) << c.name;
        EXPECT_EQ(t.GetTriangleCount(), c.triangles) << c.name;
        // Duplicates keep their own index and coordinates even though triangles need only one of
        // them.
        ASSERT_EQ(t.GetPointCount(), c.points.size()) << c.name;
        for (std::uint32_t i = 0; i < c.points.size(); ++i)
        {
            double x, y, z;
            ASSERT_TRUE(t.GetPoint(i, x, y, z));
            EXPECT_EQ(x, c.points[i][0]);
            EXPECT_EQ(z, 7.0);
        }
        Verify(t, Collect(t), {});
    }
}

TEST(Triangulator, CrossingBreaklinesSplitAtTheirIntersection)
{
    Triangulator t;
    for (auto [x, y] : std::vector<std::array<double, 2>>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 6}, {6, 3}})
        t.AddPoint(x, y, 1.0);
    // The breakline ends coincide with points 0 and 2, so they reuse those indices. That is why
    // the crossing is the only point added and gets index 6.
    ASSERT_TRUE(t.AddBreakline({0, 0, 0, 10, 10, 10}, 0, false, 0));
    ASSERT_TRUE(t.AddBreakline({10, 0, 4, 0, 10, 6}, 0, false, 0));
    ASSERT_TRUE(t.Triangulate(0));
    ASSERT_EQ(t.GetPointCount(), 7u); // the crossing at (5, 5)
    double x, y, z;
    t.GetPoint(6, x, y, z);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 5);
    EXPECT_TRUE(t.IsConstrainedEdge(0, 6));
    EXPECT_TRUE(t.IsConstrainedEdge(6, 2));
    EXPECT_TRUE(t.IsConstrainedEdge(1, 6));
    EXPECT_TRUE(t.IsConstrainedEdge(6, 3));
    const Result r = Collect(t);
    Verify(t, r, {{{0, 2}}, {{1, 3}}});
    EXPECT_DOUBLE_EQ(Area2(r), 200);
}

TEST(Triangulator, BoundaryAndHoleCutTheTriangles)
{
    Triangulator t;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            t.AddPoint(i, j, 0);
    // Outer boundary: the square 1..9 (closed flag not set); hole: the square 4..6.
    ASSERT_TRUE(t.AddBreakline({1, 1, 0, 9, 1, 0, 9, 9, 0, 1, 9, 0}, 1, false, 0));
    ASSERT_TRUE(t.AddBreakline({4, 4, 0, 6, 4, 0, 6, 6, 0, 4, 6, 0}, 2, false, 0));
    ASSERT_TRUE(t.Triangulate(0));
    const Result r = Collect(t);
    // The boundary encloses 8 by 8 and the hole 2 by 2, and Area2 returns twice the area: 2 * (64
    // - 4) = 120.
    EXPECT_DOUBLE_EQ(Area2(r), 2 * (64 - 4));
    // The hull checks are off because the cut mesh has a hole and leaves the outer grid points
    // unused.
    Verify(t, r, {}, false);
    ASSERT_TRUE(t.BuildBoundaries());
    ASSERT_EQ(t.GetBoundaryCount(), 1u);
    ASSERT_EQ(t.GetHoleCount(), 1u);
    // Grid points lying on a boundary line become its vertices: 4 sides of 8 unit steps make 32,
    // and 4 sides of 2 make 8 for the hole.
    EXPECT_EQ(t.GetBoundary(0).size(), 32u);
    EXPECT_EQ(t.GetHole(0).size(), 8u);
}

TEST(Triangulator, RandomGridsWithBreaklines)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 2000; ++round)
    {
        // Grid sizes run from 3 to 10. The smallest has only 16 positions for up to 43 points, so
        // duplicates, collinear runs and cocircular groups turn up constantly.
        const int size = 3 + round % 8;
        std::uniform_int_distribution<int> coord(0, size);
        Triangulator t;
        t.SetMeshChecks(true);
        std::vector<std::array<double, 2>> hull;
        const int count = 4 + static_cast<int>(rng() % 40);
        for (int k = 0; k < count; ++k)
        {
            const double x = coord(rng), y = coord(rng);
            t.AddPoint(x, y, 0);
            hull.push_back({x, y});
        }
        std::vector<std::array<std::uint32_t, 2>> segments;
        const int lines = static_cast<int>(rng() % 5);
        for (int l = 0; l < lines; ++l)
        {
            // Breakline vertices are existing points, so the segments can be checked by index.
            const auto a = static_cast<std::uint32_t>(rng() % count);
            // The picks may repeat or fall on equal positions. Such breaklines have to be
            // accepted, and their empty segments are filtered out after the triangulation.
            const auto b = static_cast<std::uint32_t>(rng() % count);
            const auto c = static_cast<std::uint32_t>(rng() % count);
            std::vector<double> xyz;
            for (std::uint32_t v : {a, b, c})
            {
                double x, y, z;
                t.GetPoint(v, x, y, z);
                xyz.insert(xyz.end(), {x, y, z});
            }
            ASSERT_TRUE(t.AddBreakline(xyz, 0, false, 0));
            segments.push_back({a, b});
            segments.push_back({b, c});
        }
        ASSERT_TRUE(t.Triangulate(0)) << round;
        const Result r = Collect(t);
        // Segment ends are the first of equal points.
        auto first = [&](std::uint32_t v) {
            for (std::uint32_t u = 0; u < v; ++u)
                if (r.points[u][0] == r.points[v][0] && r.points[u][1] == r.points[v][1])
                    return u;
            return v;
        };
        for (auto& s : segments)
            s = {first(s[0]), first(s[1])};
        // Once ends are mapped to the first equal point, matching indices mean a segment without
        // length, which Verify cannot measure.
        segments.erase(std::remove_if(segments.begin(), segments.end(), [](const auto& s) { return s[0] == s[1]; }),
                       segments.end());
        if (r.triangles.empty()) // all collinear: nothing to constrain
            segments.clear();
        ASSERT_NO_FATAL_FAILURE(Verify(t, r, segments)) << round;
        // The hull comes from whole-number coordinates and is exact, while the mesh may contain
        // rounded crossings, hence the tolerance.
        EXPECT_NEAR(Area2(r), HullArea2(hull), 1e-9) << round;
    }
}

TEST(Triangulator, DeterministicAndInputPointsFirst)
{
    auto run = []() {
        Triangulator t;
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> u(0, 100);
        // The order of the two draws is up to the implementation, so x and y may swap between
        // platforms, but not between the two runs compared here.
        for (int k = 0; k < 500; ++k)
            t.AddPoint(u(rng), u(rng), k);
        t.AddBreakline({-5, 50, 1, 105, 50, 2}, 0, false, 0);
        t.AddBreakline({50, -5, 1, 50, 105, 2, 20, 20, 3}, 0, true, 0);
        EXPECT_TRUE(t.Triangulate(0));
        return Collect(t);
    };
    const Result a = run();
    const Result b = run();
    EXPECT_EQ(a.triangles, b.triangles);
    EXPECT_EQ(a.points, b.points);
    // Greater than 500 because line vertices and crossings are appended after the input points;
    // point 7 still carries the height it was given.
    EXPECT_GT(a.points.size(), 500u);
    EXPECT_EQ(a.points[7][2], 7.0);
}

TEST(Triangulator, BoundariesOfNonManifoldTriangleSets)
{
    // Two triangles touching at one vertex, a third one on the first one's edge twice, and a
    // clockwise triangle: three outer loops; bad indices are refused.
    Triangulator t;
    for (auto [x, y] : std::vector<std::array<double, 2>>{{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {5, 5}, {6, 5}, {5, 6}})
        t.AddPoint(x, y, 0);
    EXPECT_TRUE(t.AddTriangle(0, 1, 2));
    EXPECT_TRUE(t.AddTriangle(2, 3, 4));
    // Must count as an outer loop and not as a hole, in spite of its winding.
    EXPECT_TRUE(t.AddTriangle(5, 7, 6)); // clockwise
    EXPECT_TRUE(t.AddTriangle(5, 5, 6)); // repeated index: passed over
    EXPECT_FALSE(t.AddTriangle(0, 1, 8));
    ASSERT_TRUE(t.BuildBoundaries());
    EXPECT_EQ(t.GetBoundaryCount(), 3u);
    EXPECT_EQ(t.GetHoleCount(), 0u);
    // Vertex 2 belongs to two triangles, and the loops must still come out separately with three
    // vertices each instead of one joined loop of six.
    for (std::uint32_t k = 0; k < t.GetBoundaryCount(); ++k)
        EXPECT_EQ(t.GetBoundary(k).size(), 3u);
    EXPECT_TRUE(t.GetBoundary(99).empty());

    // Points without a single triangle have no boundary to build.
    Triangulator none;
    none.AddPoint(0, 0, 0);
    EXPECT_FALSE(none.BuildBoundaries());
}

// Four breaklines and no other points, vertices in millimetres from the origin: 12 line vertices
// and 7 crossings. Far from the origin the rounded crossings fall outside the triangles at the
// crossed edges.
TEST(Triangulator, CrossingBreaklinesStayOnTheirLinesFarFromTheOrigin)
{
    const std::vector<std::vector<std::array<double, 2>>> lines = {{{18.9, 4.0}, {14.7, 11.5}, {7.0, 0.5}},
                                                                   {{7.0, 10.5}, {11.9, 4.0}, {9.8, 4.5}},
                                                                   {{9.1, 4.5}, {7.0, 3.5}, {12.6, 4.5}},
                                                                   {{0.7, 10.0}, {11.2, 3.0}, {16.1, 0.5}}};
    for (auto [east, north] : std::vector<std::array<double, 2>>{{0, 0}, {500000, 4500000}, {-3000000, 9000000}})
    {
        Triangulator t;
        t.SetMeshChecks(true);
        std::vector<std::array<std::uint32_t, 2>> segments;
        std::uint32_t next = 0;
        for (const auto& line : lines)
        {
            std::vector<double> xyz;
            for (const auto& p : line)
                xyz.insert(xyz.end(), {east + p[0] / 1000, north + p[1] / 1000, 5.0});
            ASSERT_TRUE(t.AddBreakline(xyz, 0, false, 0));
            // The twelve line vertices are all distinct, so their indices follow the order of
            // insertion, three per line.
            segments.push_back({next, next + 1});
            segments.push_back({next + 1, next + 2});
            next += 3;
        }
        ASSERT_TRUE(t.Triangulate(0)) << east;
        EXPECT_EQ(t.GetPointCount(), 12u + 7u) << east;
        const Result r = Collect(t);
        ASSERT_NO_FATAL_FAILURE(Verify(t, r, segments)) << east;
        // Crossings lie between two heights of 5, so their height has to be exactly 5 too.
        for (const auto& p : r.points)
            EXPECT_EQ(p[2], 5.0);
    }
}

// A point far out and a breakline to near the other points, one of which lies within rounding of
// it: a valid triangulation, or false with nothing made.
TEST(Triangulator, FarPointAndBreaklineGiveAValidTriangulationOrNone)
{
    // The line rises only 32 over the distance far. For 1e18 it passes about 6.6e-16 above the
    // point (-11.25, -32), less than the spacing of doubles there.
    for (double far : {1e18, 1e19, 1e24, 1e40, 1e60})
    {
        Triangulator t;
        t.SetMeshChecks(true);
        for (auto [x, y] : std::vector<std::array<double, 2>>{{far, 0}, {-11.25, -11.25}, {-17.5, -11.25}, {-11.25, -32}})
            t.AddPoint(x, y, 0);
        ASSERT_TRUE(t.AddBreakline({far, 0, 0, -32, -32, 0}, 0, false, 0));
        if (!t.Triangulate(0))
        {
            EXPECT_NE(t.GetLastFailure(), TriangulateFailure::None) << far;
            EXPECT_EQ(t.GetTriangleCount(), 0u) << far;
            // After a failure only the four input points remain; the vertex the breakline brought
            // along must not be left behind.
            EXPECT_EQ(t.GetPointCount(), 4u) << far;
            continue;
        }
        EXPECT_EQ(t.GetLastFailure(), TriangulateFailure::None);
        // The breakline starts at point 0, so only its far end at (-32, -32) is new, with index 4.
        ASSERT_EQ(t.GetPointCount(), 5u) << far;
        ASSERT_NO_FATAL_FAILURE(Verify(t, Collect(t), {{{0, 4}}})) << far;
    }
}

// A square ring of outer size L around a hole of L/2, as triangles, at projected coordinates:
// one outer loop and one hole wherever it lies.
TEST(Triangulator, LoopSenseDoesNotDependOnTheOrigin)
{
    struct Case
    {
        // A signed area summed about the origin would fail here: near -3000000, 9000000 the
        // products are about 2.7e13, where doubles are 2^-8 or 0.0039 apart, yet a ring of size
        // 0.01 covers less than 0.0001.
        double east, north, size;
    } cases[] = {{0, 0, 0.01},        {500000, 4500000, 0.01}, {500000, 4500000, 0.02}, {-3000000, 9000000, 0.1},
                 {-3000000, 9000000, 0.01}, {500000, 9999990, 1000}, {-2999876.5, 8999123.25, 0.02}};
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> shift(0, 100);
    for (const Case& c : cases)
    {
        for (int placement = 0; placement < 50; ++placement)
        {
            // The first placement uses the listed offset itself; the others move it by up to 100
            // to vary how the corners round.
            const double x0 = c.east + (placement ? shift(rng) : 0.0);
            const double y0 = c.north + (placement ? shift(rng) : 0.0);
            const double l = c.size;
            Triangulator t;
            // Outer corners 0-3, hole corners 4-7, both counter-clockwise.
            for (auto [x, y] : std::vector<std::array<double, 2>>{
                     {0, 0}, {l, 0}, {l, l}, {0, l}, {l / 4, l / 4}, {3 * l / 4, l / 4}, {3 * l / 4, 3 * l / 4}, {l / 4, 3 * l / 4}})
                t.AddPoint(x0 + x, y0 + y, 0);
            // Splits each side of the ring into two counter-clockwise triangles. For k = 0 they
            // are 0, 1, 5 and 0, 5, 4; the remainder closes the ring at k = 3.
            for (std::uint32_t k = 0; k < 4; ++k)
            {
                const std::uint32_t k1 = (k + 1) % 4;
                ASSERT_TRUE(t.AddTriangle(k, k1, 4 + k1));
                ASSERT_TRUE(t.AddTriangle(k, 4 + k1, 4 + k));
            }
            ASSERT_TRUE(t.BuildBoundaries());
            ASSERT_EQ(t.GetBoundaryCount(), 1u) << x0 << " " << y0 << " " << l;
            ASSERT_EQ(t.GetHoleCount(), 1u) << x0 << " " << y0 << " " << l;
            // Compared as sets, since neither the starting vertex nor the direction of a loop
            // matters here.
            EXPECT_EQ(std::set<std::uint32_t>(t.GetBoundary(0).begin(), t.GetBoundary(0).end()),
                      (std::set<std::uint32_t>{0, 1, 2, 3}));
            EXPECT_EQ(std::set<std::uint32_t>(t.GetHole(0).begin(), t.GetHole(0).end()),
                      (std::set<std::uint32_t>{4, 5, 6, 7}));
        }
    }
}

// A 20 m surface with a 2 cm hole at projected coordinates, cut by an outer boundary and a hole
// breakline: the hole's triangles are cut away, and the derived loops are the two given.
TEST(Triangulator, SmallHoleInASurfaceFarFromTheOrigin)
{
    const double x0 = -2999876.5, y0 = 8999123.25;
    Triangulator t;
    t.SetMeshChecks(true);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            t.AddPoint(x0 + 5 * i, y0 + 5 * j, 1.0);
    ASSERT_TRUE(t.AddBreakline({x0, y0, 1, x0 + 20, y0, 1, x0 + 20, y0 + 20, 1, x0, y0 + 20, 1}, 1, true, 0));
    // The hole lies within the grid cell from 5 to 10, away from any grid point, so its loop must
    // consist of its four corners alone.
    const double hx = x0 + 7.01, hy = y0 + 7.01;
    ASSERT_TRUE(t.AddBreakline({hx, hy, 1, hx + 0.02, hy, 1, hx + 0.02, hy + 0.02, 1, hx, hy + 0.02, 1}, 2, true, 0));
    ASSERT_TRUE(t.Triangulate(0));
    const Result r = Collect(t);
    ASSERT_NO_FATAL_FAILURE(Verify(t, r, {}, false));
    ASSERT_TRUE(t.BuildBoundaries());
    ASSERT_EQ(t.GetBoundaryCount(), 1u);
    ASSERT_EQ(t.GetHoleCount(), 1u);
    EXPECT_EQ(t.GetHole(0).size(), 4u);
    // Indices 0 to 24 are the grid. The outer boundary reuses the grid corners, so new vertices
    // start at 25.
    for (std::uint32_t v : t.GetHole(0))
        EXPECT_GE(v, 25u); // the hole's own corners
}

TEST(Triangulator, MeshChecksChangeNothingAndSuccessLeavesNoCause)
{
    // Uses EXPECT because ASSERT needs a function returning void. The seed is set anew on each
    // call, so both settings see identical input.
    auto run = [](bool checks) {
        Triangulator t;
        t.SetMeshChecks(checks);
        std::mt19937 rng(9);
        std::uniform_real_distribution<double> u(0, 50);
        for (int k = 0; k < 300; ++k)
            t.AddPoint(500000 + u(rng), 4500000 + u(rng), k);
        for (int l = 0; l < 12; ++l)
            t.AddBreakline({500000 + u(rng), 4500000 + u(rng), 1, 500000 + u(rng), 4500000 + u(rng), 2}, 0, false, 0);
        EXPECT_TRUE(t.Triangulate(0));
        EXPECT_EQ(t.GetLastFailure(), TriangulateFailure::None);
        return Collect(t);
    };
    const Result on = run(true);
    const Result off = run(false);
    EXPECT_EQ(on.points, off.points);
    EXPECT_EQ(on.triangles, off.triangles);
}

// Two hundred slightly tilted breaklines each way at projected coordinates: every one of the
// 40,000 crossings becomes a vertex of both lines, within the work budget.
TEST(Triangulator, GridOfCrossingBreaklines)
{
    constexpr int kLines = 200;
    const double x0 = 500000, y0 = 4500000;
    Triangulator t;
    std::vector<std::array<std::uint32_t, 2>> segments;
    for (int k = 0; k < kLines; ++k)
    {
        // These lines climb from k + 0.3 to k + 0.7 and the others lean from k + 0.6 back to k +
        // 0.2. Both sets overrun the grid, so each pair across the two sets crosses, and parallel
        // lines never meet.
        ASSERT_TRUE(t.AddBreakline({x0 - 1, y0 + k + 0.3, 0, x0 + kLines, y0 + k + 0.7, 0}, 0, false, 0));
        ASSERT_TRUE(t.AddBreakline({x0 + k + 0.6, y0 - 1, 0, x0 + k + 0.2, y0 + kLines, 0}, 0, false, 0));
        const auto a = static_cast<std::uint32_t>(4 * k);
        segments.push_back({a, a + 1});
        segments.push_back({a + 2, a + 3});
    }
    ASSERT_TRUE(t.Triangulate(0));
    // Four vertices for each k and one per crossing: 800 + 40000 = 40800.
    EXPECT_EQ(t.GetPointCount(), 4u * kLines + kLines * kLines);
    ASSERT_NO_FATAL_FAILURE(Verify(t, Collect(t), segments));
}

// Crossings below the point range would need the predicates outside their exact range: refused,
// with the cause, and nothing made.
TEST(Triangulator, CrossingBelowTheRangeIsRefused)
{
    Triangulator t;
    t.AddPoint(0, 3e-60, 1);
    ASSERT_TRUE(t.AddBreakline({-1e-60, -2e-60, 0, 2e-60, 1e-60, 0}, 0, false, 0));
    // The lines are y = x - 1e-60 and y = -x. Their ends are all within the accepted range, but
    // the crossing has coordinates of half the smallest magnitude.
    ASSERT_TRUE(t.AddBreakline({-1e-60, 1e-60, 0, 1e-60, -1e-60, 0}, 0, false, 0)); // crosses at (5e-61, -5e-61)
    EXPECT_FALSE(t.Triangulate(0));
    EXPECT_EQ(t.GetLastFailure(), TriangulateFailure::BadInput);
    EXPECT_EQ(t.GetTriangleCount(), 0u);
    // Only the point added directly remains; the four breakline vertices are gone again.
    EXPECT_EQ(t.GetPointCount(), 1u);
}

// A north-going breakline whose first neighbouring point lies a few ulps east of it, between its
// ends: the line runs through that point.
TEST(Triangulator, BreaklineThroughAPointWithinRoundingOfIt)
{
    const double x = -499999.988, y = -4499999.9888;
    // Doubles near 500000 are 2^-34 apart, so this shift is eight steps, and x + 2^-31 is held
    // exactly.
    const double east = x + std::ldexp(1.0, -31); // about 0.5 nm
    // Tries the point just east of the line, exactly on it and just west, since the line must run
    // through it in all three cases.
    for (double dx : {east - x, 0.0, x - east})
    {
        Triangulator t;
        t.SetMeshChecks(true);
        for (auto [px, py] : std::vector<std::array<double, 2>>{
                 {x, y}, {x, y + 0.0048}, {x + dx, y + 0.0008}, {x - 0.002, y + 0.002}, {x + 0.002, y + 0.003}})
            t.AddPoint(px, py, 0);
        ASSERT_TRUE(t.AddBreakline({x, y, 0, x, y + 0.0048, 0}, 0, false, 0));
        ASSERT_TRUE(t.Triangulate(0)) << dx;
        EXPECT_TRUE(t.IsConstrainedEdge(0, 2)) << dx;
        EXPECT_TRUE(t.IsConstrainedEdge(2, 1)) << dx;
        ASSERT_NO_FATAL_FAILURE(Verify(t, Collect(t), {{{0, 1}}})) << dx;
    }
}

// An outer boundary whose closing segment runs along the hull, with a vertex of another boundary
// within reach of it: the boundary keeps the hull edge, and the kept triangles end at constrained
// edges.
TEST(Triangulator, OuterBoundaryAlongTheHullWithAVertexWithinReach)
{
    Triangulator t;
    t.SetMeshChecks(true);
    ASSERT_TRUE(t.AddBreakline({700007.169, 9999000, 0, 35686.639988235293, 509752.9411764706, 0}, 1, true, 0));
    ASSERT_TRUE(t.AddBreakline({0, 0, 0, 699988.736, 9999023.041, 0, 700007.169, 9999000, 0, 700000.361, 9999000.773, 0,
                                700007.169, 9999000, 0},
                               1, false, 0));
    ASSERT_TRUE(t.Triangulate(0));
    const Result r = Collect(t);
    // The two breaklines share the vertex at (700007.169, 9999000), which keeps index 0, so the
    // second line adds only 2, 3 and 4. The pair 0, 2 is its closing segment.
    ASSERT_NO_FATAL_FAILURE(Verify(t, r, {{{0, 1}}, {{2, 3}}, {{3, 0}}, {{0, 4}}, {{4, 0}}, {{0, 2}}}, false));
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (const auto& tri : r.triangles)
        for (int i = 0; i < 3; ++i)
            edges.insert({tri[i], tri[(i + 1) % 3]});
    // An edge needs a triangle on its other side or a constraint on it; otherwise the cut stopped
    // somewhere in the open.
    for (const auto& [u, w] : edges)
        EXPECT_TRUE(edges.count({w, u}) || t.IsConstrainedEdge(u, w)) << u << "-" << w;
}

} // namespace
