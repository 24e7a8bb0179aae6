/*
 * Checks surface triangulation, boundary extraction and the triangulation step after an import, on
 * small grids whose counts and areas can be worked out by hand. A test fills a surface with
 * vertices, adds breaklines where it needs them, runs the function and reads the result back from
 * the same surface. Vertex numbers follow the order of adding, so expected indices depend on the
 * loop order of the grid helper. Breakline types steer the outcome: 0 and 1 constrain edges, 2
 * bounds the area, 3 cuts a hole and 4 is left out.
 */
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVSurface.h"
#include "qvUtils/QVGeometryUtils.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

// The first point is not repeated at the end; closed only sets the flag, and the boundary tests
// get by with open lines.
std::shared_ptr<VizEvoruzize> Line(std::uint32_t type, std::initializer_list<std::array<double, 3>> points,
                                   bool closed = false)
{
    auto line = std::make_shared<VizEvoruzize>(type, false);
    for (const auto& p : points)
    {
        QVCoordRecord record(2, 5);
        record.SetXYZ(p[0], p[1], p[2]);
        line->AddVertex(record);
    }
    if (closed)
        line->MarkClosed(true);
    return line;
}

// A 5 x 5 grid of vertices 0..4 with height x + y.
void FillGrid(QVSurface& s)
{
    // x runs in the outer loop, so (i, j) becomes vertex 5 * i + j: (2, 2) is 12 and (2, 3) is 13.
    // Swapping the loops would break the indices expected below.
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            s.AddPoint({double(i), double(j), double(i + j)});
}

// Compares in both directions, because two triangles that share an edge run along it in opposite
// order.
bool HasEdge(const QVSurface& s, std::uint32_t a, std::uint32_t b)
{
    for (int t = 0; t < s.GetTriangleCount(); ++t)
        for (int k = 0; k < 3; ++k)
        {
            const std::uint32_t u = s.GetTriangle(t)->GetVertex(k), w = s.GetTriangle(t)->GetVertex((k + 1) % 3);
            if ((u == a && w == b) || (u == b && w == a))
                return true;
        }
    return false;
}

// Sums signed areas in x and y, ignoring height. A clockwise triangle would subtract, so a correct
// total also shows that the triangles run counter-clockwise.
double Area(const QVSurface& s)
{
    double sum = 0;
    for (int t = 0; t < s.GetTriangleCount(); ++t)
    {
        const QVTriangle* tri = s.GetTriangle(t);
        const QVCoordTriple *a = s.GetPoint(tri->GetVertex(0)), *b = s.GetPoint(tri->GetVertex(1)),
                            *c = s.GetPoint(tri->GetVertex(2));
        sum += 0.5 * ((b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x));
    }
    return sum;
}

TEST(TriangulateSurface, VerticesOnlyReplaceTrianglesAndReindex)
{
    QVSurface s;
    FillGrid(s);
    s.AddTriangle(0, 1, 99); // replaced
    s.AddUV({1, 2});
    ASSERT_TRUE(TriangulateSurface(s));
    EXPECT_EQ(s.GetPointCount(), 25);
    // The grid has 4 x 4 cells of two triangles each: 32 triangles covering an area of 16.
    EXPECT_EQ(s.GetTriangleCount(), 32);
    EXPECT_DOUBLE_EQ(Area(s), 16);
    EXPECT_EQ(s.GetUVCount(), 1);
    // One index entry per vertex: the index matches the vertices after the triangles were
    // replaced.
    EXPECT_EQ(s.GetIndex().GetEntryPool().GetBlocksInUse(), 25u);
    EXPECT_EQ(s.FindPoint({2, 3, 5}), 13u);
}

TEST(TriangulateSurface, BreaklineTypes)
{
    struct Case
    {
        const char* what;
        std::uint32_t type;
        bool logged;
        // Whether the line must appear as an edge. Type 4 is dropped silently, while an unknown
        // type is logged but still constrains.
        bool constrains;
    } cases[] = {
        {"soft", 0, false, true}, {"hard", 1, false, true}, {"unused", 4, false, false}, {"unknown", 7, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        QVSurface s;
        // A kite whose long diagonal 0-2 is not Delaunay.
        s.AddPoint({0, 0, 0});
        s.AddPoint({5, -1, 0});
        s.AddPoint({10, 0, 0});
        s.AddPoint({5, 1, 0});
        s.AddBreakline(Line(c.type, {{0, 0, 0}, {10, 0, 0}}));
        s.AddBreakline(Line(0, {{5, 5, 0}})); // one vertex: not passed, no failure
        ASSERT_TRUE(TriangulateSurface(s));
        // Left alone, the triangulation prefers the short diagonal 1-3 of length 2, so the long
        // edge 0-2 can only come from the breakline.
        EXPECT_EQ(HasEdge(s, 0, 2), c.constrains);
        EXPECT_EQ(log.Has("qvUtils/QVGeometryUtils", 3001), c.logged);
    }
}

TEST(TriangulateSurface, NewBreaklineVerticesFollowTheSurfaceVertices)
{
    QVSurface s;
    FillGrid(s);
    // Crosses the grid; its ends are no vertices, its middle vertex is vertex 12 (2, 2).
    s.AddBreakline(Line(1, {{0.5, 0.25, 9}, {2, 2, 9}, {3.5, 3.75, 9}}));
    ASSERT_TRUE(TriangulateSurface(s));
    // 25 grid vertices and the two new ends make 27. The bound is a minimum because crossings with
    // other edges may add more.
    ASSERT_GE(s.GetPointCount(), 27);
    EXPECT_EQ(s.GetPoint(25)->x, 0.5);
    EXPECT_EQ(s.GetPoint(25)->z, 9); // a new vertex takes the breakline's height
    EXPECT_EQ(s.GetPoint(12)->z, 4); // an existing vertex keeps its own
    EXPECT_EQ(s.GetBreaklineCount(), 1);
    // The whole breakline lies inside the grid, so it splits triangles without changing the
    // covered area.
    EXPECT_DOUBLE_EQ(Area(s), 16);
}

TEST(TriangulateSurface, BoundaryAndHole)
{
    QVSurface s;
    FillGrid(s);
    s.AddBreakline(Line(2, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}));
    s.AddBreakline(Line(3, {{2.5, 1.2, 0}, {3.5, 1.2, 0}, {3.5, 2.2, 0}}));
    ASSERT_TRUE(TriangulateSurface(s));
    // The boundary triangle covers 4 * 4 / 2 = 8 and the hole 1 * 1 / 2 = 0.5. Both lines are left
    // open, so the closing edge is implied.
    EXPECT_NEAR(Area(s), 8 - 0.5, 1e-12);
}

TEST(TriangulateSurface, FailuresLeaveTheSurfaceAlone)
{
    struct Case
    {
        const char* what;
        // Adds one defect to a surface that would otherwise triangulate.
        std::function<void(QVSurface&)> spoil;
    } cases[] = {
        {"NaN vertex", [](QVSurface& s) { s.AddPoint({NAN, 1, 1}); }},
        {"unset vertex", [](QVSurface& s) { s.AddPoint({DBL_MAX, DBL_MAX, DBL_MAX}); }},
        {"infinite vertex", [](QVSurface& s) { s.AddPoint({1, INFINITY, 1}); }},
        {"breakline vertex without position", [](QVSurface& s) {
             auto line = std::make_shared<VizEvoruzize>(0u, false);
             QVCoordRecord a(2, 5), b(2, 5);
             a.SetXYZ(1, 1, 1);
             line->AddVertex(a);
             line->AddVertex(b); // unset x and y
             s.AddBreakline(line);
         }},
        {"reference vertex without its point", [](QVSurface& s) {
             auto line = std::make_shared<VizEvoruzize>(0u, true);
             // Two references are needed: a breakline of one vertex is passed over without a
             // failure, as the breakline type test shows.
             line->AddVertexRef(static_cast<QVDataObject*>(nullptr));
             line->AddVertexRef(static_cast<QVDataObject*>(nullptr));
             s.AddBreakline(line);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QVSurface s;
        FillGrid(s);
        s.AddTriangle(0, 1, 5);
        c.spoil(s);
        // Counted after spoiling, since some cases add a vertex themselves. The single triangle
        // added above must also survive the failed call.
        const int points = s.GetPointCount();
        EXPECT_FALSE(TriangulateSurface(s));
        EXPECT_EQ(s.GetPointCount(), points);
        EXPECT_EQ(s.GetTriangleCount(), 1);
    }
}

TEST(BuildSurfaceBoundary, TakesTheSurfaceBoundaryWhenItHasOne)
{
    QVSurface s;
    FillGrid(s);
    auto outer = Line(2, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    auto hole = Line(3, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}});
    s.AddBreakline(outer);
    s.AddBreakline(hole);
    // boundaries starts with an unrelated line, to show that results are appended and earlier
    // entries stay.
    std::vector<std::shared_ptr<VizEvoruzize>> boundaries{Line(0, {{0, 0, 0}, {1, 1, 1}})}, holes;
    EXPECT_TRUE(BuildSurfaceBoundary(s, true, boundaries, holes));
    ASSERT_EQ(boundaries.size(), 2u);
    EXPECT_EQ(boundaries[1], outer);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes[0], hole);
    // The lines found already belong to the surface, so passing true must not add them a second
    // time.
    EXPECT_EQ(s.GetBreaklineCount(), 2);
}

TEST(BuildSurfaceBoundary, DerivesLoopsFromTheTriangles)
{
    QVSurface s;
    FillGrid(s);
    ASSERT_TRUE(TriangulateSurface(s));
    // Hide the two triangles of the cell (1, 1)-(2, 2) to make a hole.
    std::vector<QVTriangle> kept;
    for (int t = 0; t < s.GetTriangleCount(); ++t)
    {
        const QVTriangle* tri = s.GetTriangle(t);
        double cx = 0, cy = 0;
        for (int k = 0; k < 3; ++k)
        {
            cx += s.GetPoint(tri->GetVertex(k))->x / 3;
            cy += s.GetPoint(tri->GetVertex(k))->y / 3;
        }
        // The centroid test is strict, so just the two triangles inside the cell are dropped and
        // 30 remain.
        if (!(cx > 1 && cx < 2 && cy > 1 && cy < 2))
            kept.push_back(*tri);
    }
    // Only the triangles are emptied; the vertices stay, so the kept indices remain valid.
    s.ResizeTriangles(0);
    for (const QVTriangle& t : kept)
        s.AddTriangle(t);
    std::vector<std::shared_ptr<VizEvoruzize>> boundaries, holes{nullptr};
    ASSERT_TRUE(BuildSurfaceBoundary(s, true, boundaries, holes));
    ASSERT_EQ(boundaries.size(), 1u);
    // The outline of the 4 x 4 grid passes 16 vertices and the missing cell has 4 corners. The
    // hole lands at index 1, behind the null entry already there.
    EXPECT_EQ(boundaries[0]->GetVertexCount(), 16);
    EXPECT_TRUE(boundaries[0]->IsClosed());
    EXPECT_EQ(boundaries[0]->GetBreaklineType(), 2u);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_EQ(holes[1]->GetVertexCount(), 4);
    EXPECT_EQ(holes[1]->GetBreaklineType(), 3u);
    // Passing true stores both derived loops in the surface as breaklines.
    EXPECT_EQ(s.GetBreaklineCount(), 2);

    // Bad triangle indices: false.
    QVSurface bad;
    FillGrid(bad);
    // The grid's last vertex is 24, so 25 is the first index out of range.
    bad.AddTriangle(0, 1, 25);
    std::vector<std::shared_ptr<VizEvoruzize>> b2, h2;
    EXPECT_FALSE(BuildSurfaceBoundary(bad, false, b2, h2));
}

TEST(PostImportTriangulation, AllSurfacesAreTriedAndAFailureGives29)
{
    // The braces matter: with parentheses this would declare a function instead of an object.
    QVData data{QVDataOptions()};
    QVDataset* dataset = data.GetCurrentDataset();
    auto* good = new QVSurface();
    FillGrid(*good);
    auto* bad = new QVSurface();
    bad->AddPoint({NAN, 0, 0});
    auto* later = new QVSurface();
    FillGrid(*later);
    auto* done = new QVSurface();
    FillGrid(*done);
    // A surface that already has a triangle must be skipped, so its count stays 1 instead of
    // becoming 32.
    done->AddTriangle(0, 1, 5);
    dataset->AddSurface(good);
    dataset->AddSurface(bad);
    dataset->AddSurface(later);
    dataset->AddSurface(done);
    QVPostImportSwitches switches;
    switches.triangulateSurfaces = 0;
    EXPECT_EQ(data.ProcessAfterImport(&switches), 42);
    EXPECT_EQ(good->GetTriangleCount(), 0);
    switches.triangulateSurfaces = 1;
    // The NaN surface turns the result from 42 into 29, yet the surface after it is still
    // triangulated.
    EXPECT_EQ(data.ProcessAfterImport(&switches), 29);
    EXPECT_EQ(good->GetTriangleCount(), 32);
    EXPECT_EQ(later->GetTriangleCount(), 32);
    EXPECT_EQ(done->GetTriangleCount(), 1);
}

} // namespace
