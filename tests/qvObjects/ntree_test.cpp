/*
 * Checks the point index that a QVSurface keeps beside its point list, from the shape of the tree
 * to the pools behind it. Points go in through AddPoint, which returns the list position, and
 * FindPoint must give that position back for exactly equal coordinates or 0xFFFFFFFF for a miss.
 * Tests of the inner state read the tree through GetIndex. A LogCapture is declared before the
 * surface it observes, so it still records while that surface is destroyed.
 */
#include "qvObjects/QVSurface.h"
#include "qvObjects/nTree.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

// Compares exactly, without tolerance, which works because the expected cube values are small
// whole numbers that a double holds exactly.
void ExpectTriple(const QVCoordTriple& t, double x, double y, double z)
{
    EXPECT_EQ(t.x, x);
    EXPECT_EQ(t.y, y);
    EXPECT_EQ(t.z, z);
}

// Reads link as an array of child pointers, so the node must already have children; neither that
// nor the octant is checked. Octant 0 is the low side on all three axes and 7 the high side.
const nTreeNode* Child(const nTreeNode* node, int octant)
{
    return static_cast<nTreeNode* const*>(node->link)[octant];
}

TEST(SurfaceIndex, RootCubeGrowsTowardsThePoints)
{
    // Each step adds a point and states the cube after it.
    struct Step
    {
        // The cube reaches two steps either side of its centre: centre 2 with step 2 gives -2 to
        // 6. Growing doubles the step and moves the centre by two old steps towards the point, so
        // 2 - 2 * 2 = -2 in the last row.
        QVCoordTriple point;
        double centre, low, high, step;
        int oldRootOctant; // -1: the root did not grow
    } steps[] = {
        {{0.5, 0.5, 0.5}, 0, -2, 2, 1, -1},
        {{2.0, 0.5, 0.5}, 2, -2, 6, 2, 0},
        {{-3, 0, 0}, -2, -10, 6, 4, 7},
    };
    QVSurface surface;
    const nTree& tree = surface.GetIndex();
    for (const Step& s : steps)
    {
        // Taken before AddPoint, because growth must hang the old root under the new one instead
        // of rebuilding it. The point at 2.0 lies on the upper face of the cube -2 to 2 and still
        // forces growth, so the upper bound is exclusive.
        const nTreeNode* oldRoot = tree.GetRoot();
        surface.AddPoint(s.point);
        QVCoordTriple centre, low, high;
        tree.GetRootCentre(centre);
        tree.GetCorners(low, high);
        ExpectTriple(centre, s.centre, s.centre, s.centre);
        ExpectTriple(low, s.low, s.low, s.low);
        ExpectTriple(high, s.high, s.high, s.high);
        EXPECT_EQ(tree.GetRootStep(), s.step);
        if (s.oldRootOctant >= 0)
        {
            EXPECT_EQ(Child(tree.GetRoot(), s.oldRootOctant), oldRoot);
        }
    }
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(surface.FindPoint(steps[i].point), i);
}

TEST(SurfaceIndex, LeavesSplitAtTheCapacity)
{
    QVSurface surface;
    const nTree& tree = surface.GetIndex();
    for (int i = 0; i < 16; ++i)
        surface.AddPoint({0.1 + i * 0.01, 0.5, 0.5});
    // Sixteen points fit in the root leaf. The seventeenth splits it, and a node that has been
    // split reports a count of 0.
    EXPECT_EQ(tree.GetRoot()->count, 16);
    surface.AddPoint({0.3, 0.5, 0.5});
    EXPECT_EQ(tree.GetRoot()->count, 0);
    for (std::uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(surface.FindPoint({0.1 + i * 0.01, 0.5, 0.5}), i);
    EXPECT_EQ(surface.FindPoint({0.3, 0.5, 0.5}), 16u);
}

TEST(SurfaceIndex, CoincidingPointsShareOneLeaf)
{
    QVSurface surface;
    const nTree& tree = surface.GetIndex();
    const QVCoordTriple p(1.25, 1.25, 1.25);
    // Counts after the 16th, 17th and 18th equal point. Splitting cannot separate equal positions,
    // so the leaf stays whole; its count then jumps by 17 and is no longer the plain number of
    // points.
    const int expected[] = {16, 33, 34};
    for (int i = 0; i < 18; ++i)
    {
        surface.AddPoint(p);
        if (i >= 15)
        {
            EXPECT_EQ(tree.GetRoot()->count, expected[i - 15]) << i;
        }
    }
    // Any of the 18 equal points is a correct answer, so only the range of the index is checked.
    EXPECT_LT(surface.FindPoint(p), 18u);
    // A different position separates them.
    surface.AddPoint({1.26, 1.25, 1.25});
    EXPECT_EQ(tree.GetRoot()->count, 0);
    EXPECT_EQ(surface.FindPoint({1.26, 1.25, 1.25}), 18u);
    EXPECT_LT(surface.FindPoint(p), 18u);
}

TEST(SurfaceIndex, MissesAndClear)
{
    QVSurface surface;
    EXPECT_EQ(surface.FindPoint({0, 0, 0}), 0xFFFFFFFFu);
    surface.AddPoint({0.5, 0.5, 0.5});
    EXPECT_EQ(surface.FindPoint({0.5, 0.5, 0.6}), 0xFFFFFFFFu);
    EXPECT_EQ(surface.FindPoint({50, 0.5, 0.5}), 0xFFFFFFFFu);
    // NaN compares false with everything, so a lookup has to end as a miss and not descend into
    // some arbitrary child.
    EXPECT_EQ(surface.FindPoint({NAN, 0.5, 0.5}), 0xFFFFFFFFu);
    EXPECT_EQ(surface.FindPoint({0.5, 0.5, 0.5}), 0u);
    surface.Clear();
    EXPECT_EQ(surface.FindPoint({0.5, 0.5, 0.5}), 0xFFFFFFFFu);
    // Clear also forgets the old cube: the next first point sets a new centre by rounding each
    // coordinate down. That is why -0.5 gives -1, where truncation would give 0.
    surface.AddPoint({100.2, 50.9, -0.5});
    QVCoordTriple centre;
    surface.GetIndex().GetRootCentre(centre);
    ExpectTriple(centre, 100, 50, -1);
}

TEST(SurfaceIndex, PoolsAreCountedAndReturned)
{
    LogCapture log;
    {
        QVSurface surface;
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> u(-1000, 1000);
        for (int i = 0; i < 20000; ++i)
            surface.AddPoint({u(rng), u(rng), u(rng) / 100});
        const nTree& tree = surface.GetIndex();
        // One entry is in use per indexed point, while the number of nodes and child arrays
        // depends on how the points spread, so those are only required to be above zero.
        EXPECT_EQ(tree.GetEntryPool().GetBlocksInUse(), 20000u);
        EXPECT_GT(tree.GetNodePool().GetBlocksInUse(), 0u);
        EXPECT_GT(tree.GetChildPool().GetBlocksInUse(), 0u);
        EXPECT_GE(tree.GetEntryPool().GetBlocksAvailable(), 20000u);
        surface.Clear();
        EXPECT_EQ(tree.GetEntryPool().GetBlocksInUse(), 0u);
        EXPECT_EQ(tree.GetNodePool().GetBlocksInUse(), 0u);
        EXPECT_EQ(tree.GetChildPool().GetBlocksInUse(), 0u);
        // Filling the surface again after Clear makes the destructor return blocks that are really
        // in use, which is what the log check after the scope relies on.
        for (int i = 0; i < 100; ++i)
            surface.AddPoint({u(rng), u(rng), 0});
    }
    EXPECT_EQ(log.Count(), 0u); // nothing left in use at destruction
}

TEST(SurfaceIndex, NonFiniteCoordinatesAreRefused)
{
    LogCapture log;
    QVSurface surface;
    surface.AddPoint({1, 1, 1});
    // 17 NaN points in one cell and an infinite one must neither hang nor be indexed.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(surface.AddPoint({1.5, NAN, 1}), static_cast<std::uint32_t>(i + 1));
    // Refused points still join the list and use up a position: one good point and 17 NaN points
    // take 0 to 17, so this one gets 18. Only the index leaves them out, hence one entry in use at
    // the end.
    EXPECT_EQ(surface.AddPoint({INFINITY, 0, 0}), 18u);
    EXPECT_EQ(surface.AddPoint({0, 0, -INFINITY}), 19u);
    EXPECT_EQ(surface.GetPointCount(), 20);
    EXPECT_EQ(log.Count("qvObjects/QVSurface", 1), 19u);
    EXPECT_EQ(surface.GetIndex().GetEntryPool().GetBlocksInUse(), 1u);
    EXPECT_EQ(surface.FindPoint({1, 1, 1}), 0u);
}

TEST(SurfaceIndex, UnsetTripleIsIndexedAmongOrdinaryPoints)
{
    LogCapture log;
    QVSurface surface;
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(0, 100);
    std::vector<QVCoordTriple> points;
    for (int i = 0; i < 200; ++i)
    {
        points.emplace_back(u(rng), u(rng), u(rng));
        // DBL_MAX is finite, so these triples pass the check that refuses NaN and infinity.
        // Together with -DBL_MAX they stretch the range so far that high minus low overflows a
        // double, which the cube arithmetic has to survive.
        if (i == 50 || i == 120)
            points.emplace_back(DBL_MAX, DBL_MAX, DBL_MAX);
        if (i == 80)
            points.emplace_back(-DBL_MAX, 5, DBL_MAX);
    }
    for (const QVCoordTriple& p : points)
        surface.AddPoint(p);
    EXPECT_EQ(log.Count(), 0u);
    for (std::uint32_t i = 0; i < points.size(); ++i)
    {
        // The DBL_MAX triple occurs twice, so the index found may belong to its twin; coordinates
        // are compared instead of positions.
        const std::uint32_t found = surface.FindPoint(points[i]);
        ASSERT_NE(found, 0xFFFFFFFFu) << i;
        EXPECT_EQ(surface.GetPoint(found)->x, points[i].x);
        EXPECT_EQ(surface.GetPoint(found)->y, points[i].y);
    }
    QVCoordTriple low, high;
    surface.GetExtent(low, high);
    for (double v : {low.x, low.y, low.z, high.x, high.y, high.z})
        EXPECT_TRUE(std::isfinite(v));
}

TEST(SurfaceIndex, SplitMeetingACutListKeepsTheValidEntries)
{
    LogCapture log;
    QVSurface surface;
    // 16 points in one leaf; the list is cut to 8, then a 17th point splits the leaf.
    for (int i = 0; i < 16; ++i)
        surface.AddPoint({0.1 + i * 0.05, 0.5, 0.5});
    surface.ResizePoints(8);
    EXPECT_EQ(surface.GetPointCount(), 8);
    // Cutting the list leaves the 16 entries in the index. The new point takes position 8, and the
    // split then drops entries 9 to 15, which point past the list: 16 - 7 + 1 = 10 entries remain.
    surface.AddPoint({0.95, 0.5, 0.5});
    EXPECT_TRUE(log.Has("qvObjects/nTree", 3));
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(surface.FindPoint({0.1 + i * 0.05, 0.5, 0.5}), i);
    EXPECT_EQ(surface.FindPoint({0.95, 0.5, 0.5}), 8u);
    // Entries 0..8 stay (index 8 now names the new point, which is indexed again).
    EXPECT_EQ(surface.GetIndex().GetEntryPool().GetBlocksInUse(), 10u);
    // Growing the list fills new positions with the unset value DBL_MAX.
    surface.ResizePoints(10);
    EXPECT_EQ(surface.GetPoint(9)->x, DBL_MAX);
}

TEST(SurfaceIndex, RandomPointsAreAllFound)
{
    QVSurface surface;
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> grid(0, 30);
    std::vector<QVCoordTriple> points;
    // At most 31 * 31 * 3 = 2883 different positions exist for 5000 points, so duplicates are
    // certain. Multiples of 0.5 and 0.25 are exact in binary, which makes equal grid cells equal
    // doubles.
    for (int i = 0; i < 5000; ++i)
        points.emplace_back(grid(rng) * 0.5, grid(rng) * 0.25, grid(rng) % 3);
    for (const QVCoordTriple& p : points)
        surface.AddPoint(p);
    std::shuffle(points.begin(), points.end(), rng);
    for (const QVCoordTriple& p : points)
    {
        const std::uint32_t found = surface.FindPoint(p);
        ASSERT_NE(found, 0xFFFFFFFFu);
        EXPECT_EQ(surface.GetPoint(found)->x, p.x);
        EXPECT_EQ(surface.GetPoint(found)->y, p.y);
        EXPECT_EQ(surface.GetPoint(found)->z, p.z);
    }
}

TEST(SurfaceIndex, BadCapacityIsLogged)
{
    LogCapture log;
    // A capacity of 0 is reported when the tree is built, not thrown; the tree stays usable as an
    // object, but Insert refuses and logs a message of its own.
    nTree tree(nullptr, 0);
    EXPECT_TRUE(log.Has("qvObjects/nTree", 1));
    EXPECT_FALSE(tree.Insert(0));
    EXPECT_TRUE(log.Has("qvObjects/nTree", 2));
}

} // namespace
