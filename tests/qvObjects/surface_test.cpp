/*
 * Exercises the triangle surface: its point and triangle lists, the extent and point search built
 * on the points, breaklines, sorting, copying, and the paired-point variant. Triangles refer to
 * points by index, and an index is accepted unchecked when a triangle is added, so sorting has to
 * cope with ones past the list. A copy made without a cloner has its own drawing properties but
 * shares breaklines and layer with the source. A point that is not found is reported as
 * 0xFFFFFFFF.
 */
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVPairedPointSurface.h"
#include "qvObjects/QVSurface.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace zvl::qv;

namespace {

std::shared_ptr<VizEvoruzize> Line(std::uint32_t type, std::initializer_list<std::array<double, 3>> points)
{
    auto line = std::make_shared<VizEvoruzize>(type, false);
    for (const auto& p : points)
    {
        QVCoordRecord record(2, 5);
        record.SetXYZ(p[0], p[1], p[2]);
        line->AddVertex(record);
    }
    return line;
}

TEST(Surface, EmptyAndExtent)
{
    QVSurface surface;
    EXPECT_EQ(surface.GetPointCount(), 0);
    EXPECT_EQ(surface.GetTriangleCount(), 0);
    EXPECT_EQ(surface.FindPoint({0, 0, 0}), 0xFFFFFFFFu);
    QVCoordTriple low, high;
    surface.GetExtent(low, high);
    // An empty surface gives DBL_MAX for the high corner as well as the low one, not a reversed
    // box, so a caller has to test for points before using the extent.
    EXPECT_EQ(low.x, DBL_MAX);
    EXPECT_EQ(high.z, DBL_MAX);
    surface.AddPoint({10.3, 20.7, 5.0});
    surface.GetExtent(low, high);
    // The extent is a padded box of whole numbers: 10.3 gives 8 and 12, that is 10 less and plus
    // 2, and 20.7 gives 18 and 22.
    EXPECT_EQ(low.x, 8);
    EXPECT_EQ(low.y, 18);
    EXPECT_EQ(low.z, 3);
    EXPECT_EQ(high.x, 12);
    EXPECT_EQ(high.y, 22);
    EXPECT_EQ(high.z, 7);
    // Equal points are not merged; the search may answer with either index.
    EXPECT_EQ(surface.AddPoint({10.3, 20.7, 5.0}), 1u);
    EXPECT_LT(surface.FindPoint({10.3, 20.7, 5.0}), 2u);
    QVCoordTriple out(1, 2, 3);
    EXPECT_FALSE(surface.GetPoint(2, out));
    EXPECT_FALSE(surface.GetPoint(-1, out));
    EXPECT_EQ(out.x, 1);
}

TEST(Surface, NamesAndBreaklines)
{
    QVSurface surface;
    surface.SetName(L"  ground \t");
    surface.SetSecondName(L" second ");
    EXPECT_EQ(surface.GetName(), zvl::WString(L"ground"));
    EXPECT_EQ(surface.GetSecondName(), zvl::WString(L" second "));

    // Returns to its start in the middle: a closed loop and the rest.
    auto line = Line(1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {5, 5, 0}, {6, 5, 0}});
    // The fourth vertex equals the first. The passed line itself is cut to the loop and closed,
    // its repeated vertex dropped, which leaves 3; a second line takes the shared vertex and the
    // two after it, again 3.
    surface.AddBreakline(line);
    surface.AddBreakline(nullptr);
    ASSERT_EQ(surface.GetBreaklineCount(), 2);
    EXPECT_EQ(surface.GetBreakline(0), line);
    EXPECT_TRUE(line->IsClosed());
    EXPECT_EQ(line->GetVertexCount(), 3);
    EXPECT_EQ(surface.GetBreakline(1)->GetBreaklineType(), 1u);
    EXPECT_EQ(surface.GetBreakline(1)->GetVertexCount(), 3);
    EXPECT_EQ(surface.GetBreakline(2), nullptr);
    EXPECT_EQ(surface.GetBreakline(-1), nullptr);
}

TEST(Surface, CopyWithoutClonerSharesBreaklinesAndLayer)
{
    QVSurface source;
    source.SetName(L"s");
    source.AddPoint({1, 2, 3});
    source.AddPoint({4, 5, 6});
    source.AddPoint({7, 8, 9});
    QVTriangle hidden(0, 1, 2);
    hidden.SetVisible(false);
    source.AddTriangle(hidden);
    source.AddUV({0.5, 0.25});
    source.AddBreakline(Line(0, {{1, 2, 3}, {4, 5, 6}}));
    QVLayer layer;
    source.SetLayer(&layer);
    source.SetLineDrawProperties(new QVLineDrawProperties());
    std::unique_ptr<QVSurface> copy(source.Clone());
    // Shared, not copied: a change to this breakline through the copy also shows in the source.
    EXPECT_EQ(copy->GetBreakline(0), source.GetBreakline(0));
    EXPECT_EQ(copy->GetLayer(), &layer);
    ASSERT_NE(copy->GetLineDrawProperties(), nullptr);
    EXPECT_NE(copy->GetLineDrawProperties(), source.GetLineDrawProperties());
    EXPECT_FALSE(copy->GetTriangle(0)->IsVisible());
    EXPECT_EQ(copy->GetUVCount(), 1);
    EXPECT_EQ(copy->FindPoint({4, 5, 6}), 1u);
}

TEST(Surface, TriangleValueOperations)
{
    QVTriangle a(1, 2, 3);
    QVTriangle b;
    EXPECT_FALSE(b.IsValid());
    b.SetVisible(false);
    b = a; // indices only
    EXPECT_TRUE(b.IsValid());
    EXPECT_FALSE(b.IsVisible());
    b.SwapVertices(0, 2);
    EXPECT_EQ(b.GetVertex(0), 3u);
    EXPECT_EQ(b.GetVertex(2), 1u);
    std::unique_ptr<QVTriangle> clone(b.Clone());
    EXPECT_EQ(clone->GetVertex(0), 3u);
    EXPECT_FALSE(clone->IsVisible());

    QVSurface surface;
    surface.AddTriangle(1, 2, 3);
    surface.AddTriangle(b);
    surface.AddTriangle(4, 5, 6);
    // b is hidden and goes, so 4, 5, 6 moves up from index 2 to 1; indices held from before the
    // call no longer fit.
    surface.RemoveHiddenTriangles();
    ASSERT_EQ(surface.GetTriangleCount(), 2);
    EXPECT_EQ(surface.GetTriangle(1)->GetVertex(0), 4u);
    EXPECT_TRUE(surface.GetTriangle(1)->IsVisible());
    // Growing the list fills it with default triangles, which are not valid until their vertices
    // are set.
    surface.ResizeTriangles(3);
    EXPECT_FALSE(surface.GetTriangle(2)->IsValid());
    std::uint32_t x, y, z;
    surface.GetTriangle(0, x, y, z);
    EXPECT_EQ(x + y + z, 6u);
}

TEST(Surface, SortTrianglesIsCanonical)
{
    auto fill = [](QVSurface& s) {
        for (auto [x, y] : std::vector<std::array<double, 2>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0.5}})
            s.AddPoint({x, y, 0});
    };
    QVSurface a, b;
    fill(a);
    fill(b);
    a.AddTriangle(0, 1, 2);
    a.AddTriangle(0, 2, 3);
    a.AddTriangle(1, 4, 2);
    a.AddTriangle(7, 0, 1); // an index past the vertex list
    // The three valid triangles of a again, in another order and each turned: 4, 2, 1 is 1, 4, 2
    // begun one vertex later. The sort must therefore settle which vertex comes first in a
    // triangle as well as its place in the list.
    b.AddTriangle(4, 2, 1);
    b.AddTriangle(1, 0, 9);
    b.AddTriangle(3, 0, 2);
    b.AddTriangle(2, 0, 1);
    b.GetTriangle(3)->SetVisible(false);
    a.SortTriangles(0.001);
    b.SortTriangles(0.001);
    ASSERT_EQ(a.GetTriangleCount(), 4);
    for (std::uint32_t i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(a.GetTriangle(i)->GetVertex(k), b.GetTriangle(i)->GetVertex(k)) << i;
    EXPECT_EQ(a.GetTriangle(3)->GetVertex(0), 7u); // left as it was, last
    EXPECT_EQ(b.GetTriangle(3)->GetVertex(2), 9u);
    // The flag travels with its triangle.
    int hidden = 0;
    for (std::uint32_t i = 0; i < 4; ++i)
        hidden += b.GetTriangle(i)->IsVisible() ? 0 : 1;
    EXPECT_EQ(hidden, 1);
}

TEST(Surface, SortTrianglesWithALargeToleranceStaysInRange)
{
    // With the tolerance band the order is not a strict weak ordering; the sort must still end
    // and keep every triangle.
    QVSurface s;
    // Coordinates go in steps of 0.01 while the tolerance is 0.05, so 0 counts as equal to 0.04
    // and 0.04 to 0.08, yet 0 is less than 0.08. With such an order std::sort may run out of
    // range.
    for (int i = 0; i < 400; ++i)
        s.AddPoint({i * 0.01, (i * 37 % 400) * 0.01, (i * 11 % 7) * 0.01});
    for (std::uint32_t i = 0; i + 2 < 400; ++i)
        s.AddTriangle((i * 13) % 400, (i * 7 + 1) % 400, (i * 29 + 2) % 400);
    s.SortTriangles(0.05);
    EXPECT_EQ(s.GetTriangleCount(), 398);
}

TEST(Surface, ClearKeepsNamesAndEmptiesTheIndex)
{
    QVSurface s;
    s.SetName(L"n");
    s.AddPoint({1, 1, 1});
    s.AddTriangle(0, 0, 0);
    s.AddBreakline(Line(0, {{1, 1, 1}, {2, 2, 2}}));
    s.Clear();
    EXPECT_EQ(s.GetPointCount() + s.GetTriangleCount() + s.GetBreaklineCount(), 0);
    EXPECT_EQ(s.FindPoint({1, 1, 1}), 0xFFFFFFFFu);
    EXPECT_EQ(s.GetName(), zvl::WString(L"n"));
    std::vector<QVCoordTriple> list(3);
    QVSurface::ClearCoordinateList(list);
    EXPECT_TRUE(list.empty());
}

TEST(PairedPointSurface, PointsStayWithTheSurfaceAndCopiesAreExact)
{
    QVPairedPointSurface s;
    EXPECT_EQ(s.AddPoint({1, 2, 3}, QVCoordTriple(10, 20, 30)), 0u);
    EXPECT_EQ(s.AddPoint({4, 5, 6}), 1u);
    // The result is not a point index here: the point is number 2 and its pair number 1, yet the
    // call gives 0.
    EXPECT_EQ(s.AddPoint({7, 8, 9}, QVCoordTriple(NAN, 1, 1), QVCoord2D(0.5, 0.5)), 0u);
    EXPECT_EQ(s.AddPairedPoint({0, 0, 0}), 2u);
    EXPECT_EQ(s.GetPoint(1)->y, 5);
    QVCoordTriple out;
    EXPECT_TRUE(s.GetPoint(2, out));
    EXPECT_EQ(out.z, 9);
    EXPECT_FALSE(s.GetPoint(3, out));
    EXPECT_EQ(s.FindPoint({4, 5, 6}), 1u);
    EXPECT_EQ(s.GetPairedPoint(3), nullptr);
    s.SetValue(7);
    std::unique_ptr<QVPairedPointSurface> copy(s.Clone());
    EXPECT_EQ(copy->GetValue(), 7u);
    ASSERT_EQ(copy->GetPairedPointCount(), 3);
    EXPECT_TRUE(std::isnan(copy->GetPairedPoint(1)->x)); // copied as stored
    EXPECT_EQ(copy->GetPairedPoint(0)->z, 30);
    EXPECT_EQ(copy->FindPoint({7, 8, 9}), 2u);
}

} // namespace
