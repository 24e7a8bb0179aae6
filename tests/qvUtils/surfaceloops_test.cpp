// Loops derived from triangles (the triangulator's BuildBoundaries and BuildSurfaceBoundary) for
// rings and discs from 1 cm to 1 km at survey coordinates: the loops built by hand are the answer.

#include "qvObjects/QVSurface.h"
#include "qvUtils/QVGeometryUtils.h"
#include "zvlmath/Triangulator.h"

#include "support/SurveyPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace zvl::qv;
using zvl::math::Triangulator;

namespace {

using Place = qvtest::SurveyPlace;
constexpr const auto& kPlaces = qvtest::kSurveyPlaces;

// Points and counter-clockwise triangles of a ring or disc, and the loops they have: outer loops
// counter-clockwise, holes clockwise.
struct Shape
{
    std::vector<std::array<double, 2>> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<std::uint32_t> outer, hole;
};

// k rays from the centre, outer vertices at outer[j] along ray j, and inner ones at inner[j] (a
// hole) or one centre point (a disc). Each triangle lies in the wedge between two rays, so it is
// counter-clockwise whatever the radii.
Shape Rays(double cx, double cy, const std::vector<std::array<double, 2>>& outer,
           const std::vector<std::array<double, 2>>& inner)
{
    Shape s;
    const auto k = static_cast<std::uint32_t>(outer.size());
    for (const auto& d : outer)
        s.points.push_back({cx + d[0], cy + d[1]});
    for (std::uint32_t j = 0; j < k; ++j)
        s.outer.push_back(j);
    if (inner.empty())
    {
        s.points.push_back({cx, cy});
        for (std::uint32_t j = 0; j < k; ++j)
            s.triangles.push_back({k, j, (j + 1) % k});
        return s;
    }
    for (const auto& d : inner)
        s.points.push_back({cx + d[0], cy + d[1]});
    for (std::uint32_t j = 0; j < k; ++j)
    {
        const std::uint32_t n = (j + 1) % k;
        s.triangles.push_back({k + j, j, n});
        s.triangles.push_back({k + j, n, k + n});
        s.hole.push_back(k + (k - j) % k);
    }
    return s;
}

// Starting at the smallest index, so equal loops compare equal.
std::vector<std::uint32_t> Canonical(std::vector<std::uint32_t> loop)
{
    std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
    return loop;
}

struct Loops
{
    std::vector<std::vector<std::uint32_t>> outer, holes;
};

Loops ByTriangulator(const Shape& s)
{
    Triangulator t;
    for (const auto& p : s.points)
        t.AddPoint(p[0], p[1], 0.0);
    for (const auto& tri : s.triangles)
        EXPECT_TRUE(t.AddTriangle(tri[0], tri[1], tri[2]));
    Loops loops;
    if (!t.BuildBoundaries())
        return loops;
    for (std::uint32_t k = 0; k < t.GetBoundaryCount(); ++k)
        loops.outer.push_back(Canonical(t.GetBoundary(k)));
    for (std::uint32_t k = 0; k < t.GetHoleCount(); ++k)
        loops.holes.push_back(Canonical(t.GetHole(k)));
    return loops;
}

// The loops' vertices mapped back to the shape's points by their coordinates.
Loops BySurface(const Shape& s)
{
    QVSurface surface;
    for (const auto& p : s.points)
        surface.AddPoint({p[0], p[1], 1.0});
    for (const auto& tri : s.triangles)
        surface.AddTriangle(tri[0], tri[1], tri[2]);
    std::map<std::pair<double, double>, std::uint32_t> index;
    for (std::uint32_t i = 0; i < s.points.size(); ++i)
        index[{s.points[i][0], s.points[i][1]}] = i;
    std::vector<std::shared_ptr<VizEvoruzize>> boundaries, holes;
    Loops loops;
    if (!BuildSurfaceBoundary(surface, false, boundaries, holes))
        return loops;
    auto convert = [&](const std::vector<std::shared_ptr<VizEvoruzize>>& lines, std::uint32_t type,
                       std::vector<std::vector<std::uint32_t>>& out) {
        for (const auto& line : lines)
        {
            EXPECT_EQ(line->GetBreaklineType(), type);
            EXPECT_TRUE(line->IsClosed());
            std::vector<std::uint32_t> loop;
            for (int v = 0; v < line->GetVertexCount(); ++v)
            {
                const QVCoordRecord* r = line->GetVertex(v);
                auto it = index.find({r->x, r->y});
                loop.push_back(it == index.end() ? 0xFFFFFFFFu : it->second);
            }
            out.push_back(Canonical(loop));
        }
    };
    convert(boundaries, QVBreaklineOuterBoundary, loops.outer);
    convert(holes, QVBreaklineHole, loops.holes);
    return loops;
}

std::vector<std::vector<std::uint32_t>> Expected(const std::vector<std::uint32_t>& loop)
{
    if (loop.empty())
        return {};
    return {Canonical(loop)};
}

// A ring of outer size L with a hole of about L / 2, or a disc of size L, with k vertices around,
// at a random place within a kilometre of the origin given.
Shape RandomShape(std::mt19937_64& rng, const Place& place, double size, bool ring)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int k = 3 + static_cast<int>(rng() % 10);
    const double pi = std::acos(-1.0);
    std::vector<std::array<double, 2>> outer, inner;
    for (int j = 0; j < k; ++j)
    {
        const double angle = 2 * pi * (j + 0.3 * unit(rng)) / k;
        const double ro = size * (0.4 + 0.1 * unit(rng)), ri = size * (0.2 + 0.05 * unit(rng));
        outer.push_back({ro * std::cos(angle), ro * std::sin(angle)});
        if (ring)
            inner.push_back({ri * std::cos(angle), ri * std::sin(angle)});
    }
    const double cx = place.x + 2000.0 * (unit(rng) - 0.5), cy = place.y + 2000.0 * (unit(rng) - 0.5);
    return Rays(cx, cy, outer, inner);
}

TEST(SurfaceLoops, RingsAndDiscsFromACentimetreToAKilometre)
{
    std::mt19937_64 rng(29);
    int wrong = 0;
    std::string listed;
    for (const Place& place : kPlaces)
        for (double size : {0.01, 0.02, 0.1, 1.0, 10.0, 100.0, 1000.0})
            for (int n = 0; n < 12; ++n)
            {
                const bool ring = n % 3 != 2;
                const Shape s = RandomShape(rng, place, size, ring);
                const Loops byTriangulator = ByTriangulator(s), bySurface = BySurface(s);
                const auto outer = Expected(s.outer), hole = Expected(s.hole);
                const bool right = byTriangulator.outer == outer && byTriangulator.holes == hole &&
                                   bySurface.outer == outer && bySurface.holes == hole;
                if (!right && ++wrong <= 10)
                    listed += std::string(place.name) + " size " + std::to_string(size) + (ring ? " ring " : " disc ") +
                              std::to_string(n) + ": " + std::to_string(byTriangulator.outer.size()) + " outer, " +
                              std::to_string(byTriangulator.holes.size()) + " holes\n";
            }
    EXPECT_EQ(wrong, 0) << listed;
}

// A 2 cm square hole in a 20 m square surface.
TEST(SurfaceLoops, SmallHoleInALargeSurfaceAtNegativeCoordinates)
{
    const Shape s = Rays(-2999876.5, 8999123.25, {{10, 10}, {-10, 10}, {-10, -10}, {10, -10}},
                         {{0.01, 0.01}, {-0.01, 0.01}, {-0.01, -0.01}, {0.01, -0.01}});
    const std::vector<std::vector<std::uint32_t>> outer{{0, 1, 2, 3}}, hole{{4, 7, 6, 5}};
    const Loops bySurface = BySurface(s);
    EXPECT_EQ(bySurface.outer, outer);
    EXPECT_EQ(bySurface.holes, hole);
    const Loops byTriangulator = ByTriangulator(s);
    EXPECT_EQ(byTriangulator.outer, outer);
    EXPECT_EQ(byTriangulator.holes, hole);
}

} // namespace
