/*
 * Tests planes and their grid variant: position, visibility, outline, draw properties, cell values
 * and copying. A plane either holds its own position or borrows that of a point, and it shares its
 * outline but owns the draw properties in its slots. Clone and QVDataCloner treat these parts
 * differently: the first keeps the outline shared, the second copies outline and point into the
 * target. Coordinate walks are checked by counting what a visitor receives, and the last test
 * follows the ownership of draw properties that a plane refuses.
 */
#include "qvObjects/QVRaster.h"

#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVRegion.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

// Counts the records and triples it is handed; refuses from the given call on.
struct CountingVisitor : QVCoordVisitor
{
    // The limit is checked after counting. With refuseAt 0 the first item already gives 1 <= 0,
    // which is false; with 2, two items pass and the third is refused. A negative limit turns
    // refusing off.
    int records = 0;
    int triples = 0;
    int refuseAt = -1;
    bool Next()
    {
        return refuseAt < 0 || records + triples <= refuseAt;
    }
    bool VisitRecord(QVCoordRecord& record) override
    {
        // Writes to the record it is handed, as a transforming visitor would, so a record visited
        // twice would also be moved twice.
        record.SetXYZ(record.x + 1.0, record.y, record.z);
        ++records;
        return Next();
    }
    bool VisitTriple(QVCoordTriple&) override
    {
        ++triples;
        return Next();
    }
    bool VisitCoord2D(QVCoord2D&) override { return true; }
};

// Vertex i lies at (i, 2i, 0), so three vertices give (0,0,0), (1,2,0) and (2,4,0). The line is
// shared because a plane and its clone may hold the same one.
std::shared_ptr<QVLine> MakeOutline(int vertices)
{
    auto line = std::make_shared<QVLine>();
    for (int i = 0; i < vertices; ++i)
    {
        QVCoordRecord vertex(2, 5);
        vertex.SetXYZ(i, 2.0 * i, 0.0);
        line->AddVertex(vertex);
    }
    return line;
}

} // namespace

TEST(Plane, DefaultsAndPosition)
{
    QVPlane plane;
    EXPECT_EQ(plane.GetObjectType(), 15u);
    EXPECT_TRUE(plane.IsVisible());
    EXPECT_FALSE(plane.GetPosition().IsValid());
    EXPECT_FALSE(plane.HasPointReference());
    EXPECT_EQ(plane.GetOutline(), nullptr);
    EXPECT_EQ(plane.GetOutlineDrawProperties(), nullptr);
    EXPECT_EQ(plane.GetFactor1(), 1.0);
    EXPECT_EQ(plane.GetFactor2(), 1.0);
    EXPECT_EQ(plane.GetFactor3(), 1.0);
    EXPECT_EQ(plane.GetOffset(), 0.0);
    EXPECT_TRUE(plane.GetFlag1() && plane.GetFlag2() && plane.GetFlag3());

    QVPoint point;
    point.SetXYZ(10.0, 20.0, 30.0);
    plane.SetPointReference(&point);
    // The addresses are equal, so the plane returns the point's own record and later moves of the
    // point show through without an update.
    EXPECT_EQ(&plane.GetPosition(), point.GetCoordRecord());
    EXPECT_EQ(plane.GetHeight(), 30.0);

    QVCoordRecord own(2, 5);
    own.SetXYZ(1.0, 2.0, 3.0);
    // Setting an own position drops the point reference; otherwise GetPosition would go on
    // returning the point's record.
    plane.SetPosition(own);
    EXPECT_FALSE(plane.HasPointReference());
    EXPECT_EQ(plane.GetPosition().x, 1.0);
}

TEST(Plane, Visibility)
{
    QVLayer layer;
    layer.SetVisible(0);
    // Mode 0 is visible, 1 is hidden and 2 follows the layer, with a missing layer counting as
    // hidden. An unknown mode such as 5 hides the plane too.
    const struct
    {
        std::uint32_t mode;
        QVLayer* layer;
        bool visible;
    } cases[] = {{0, nullptr, true}, {1, nullptr, false}, {2, &layer, false}, {2, nullptr, false}, {5, nullptr, false}};
    for (const auto& c : cases)
    {
        QVPlane plane;
        plane.SetVisibilityMode(c.mode);
        plane.SetLayer(c.layer);
        EXPECT_EQ(plane.IsVisible(), c.visible) << "mode " << c.mode;
    }
    layer.SetVisible(1);
    QVPlane plane;
    plane.SetVisibilityMode(2);
    plane.SetLayer(&layer);
    EXPECT_TRUE(plane.IsVisible());
}

TEST(Plane, VisitCoordsSkipsTheOwnPositionOfAReferencedPlane)
{
    QVPlane plane;
    plane.SetOutline(MakeOutline(3));
    CountingVisitor all;
    EXPECT_TRUE(plane.VisitCoords(all));
    // One position and three outline vertices. Once the plane refers to a point, neither its
    // unused own position nor the borrowed record is visited, which leaves three.
    EXPECT_EQ(all.records, 4);

    QVPoint point;
    plane.SetPointReference(&point);
    CountingVisitor outlineOnly;
    EXPECT_TRUE(plane.VisitCoords(outlineOnly));
    EXPECT_EQ(outlineOnly.records, 3);

    QVPlane own;
    CountingVisitor refusing;
    refusing.refuseAt = 0;
    own.SetOutline(MakeOutline(3));
    EXPECT_FALSE(own.VisitCoords(refusing));
    // Refusal ends the walk at once: the outline's three vertices are not reached, and the false
    // result is passed up to the caller.
    EXPECT_EQ(refusing.records, 1);
}

TEST(Plane, CloneOwnsItsDrawPropertiesAndSharesTheOutline)
{
    auto plane = std::make_unique<QVPlane>();
    plane->SetName(L"first");
    plane->SetSecondName(L"P");
    plane->SetDrawProperties(0, new QVPointDrawProperties());
    plane->SetDrawProperties(2, new QVAreaDrawProperties());
    plane->SetOutline(MakeOutline(2), new QVLineDrawProperties());
    plane->SetVector(1.0, 2.0, 3.0);
    plane->SetText(L"text");
    plane->SetFactor2(4.5);
    plane->SetFlag3(false);

    // Draw properties are copied slot by slot, and the empty slot 1 stays empty. The outline is
    // the same line in both planes.
    std::unique_ptr<QVPlane> copy(plane->Clone());
    EXPECT_EQ(copy->GetName(), zvl::WString(L"first"));
    EXPECT_EQ(copy->GetSecondName(), zvl::WString(L"P"));
    ASSERT_NE(copy->GetDrawProperties(0), nullptr);
    EXPECT_NE(copy->GetDrawProperties(0), plane->GetDrawProperties(0));
    EXPECT_EQ(copy->GetDrawProperties(1), nullptr);
    EXPECT_NE(copy->GetDrawProperties(2), plane->GetDrawProperties(2));
    EXPECT_EQ(copy->GetOutline(), plane->GetOutline());
    double a = 0, b = 0, c = 0;
    copy->GetVector(a, b, c);
    EXPECT_EQ(c, 3.0);
    EXPECT_EQ(copy->GetText(), zvl::WString(L"text"));
    EXPECT_EQ(copy->GetFactor2(), 4.5);
    EXPECT_FALSE(copy->GetFlag3());
    // Each plane frees its own draw properties (ASan reports a double free otherwise).
    plane.reset();
    // The outline's style hangs on the shared line, so it survives the first plane for as long as
    // the copy holds that line.
    EXPECT_NE(copy->GetOutlineDrawProperties(), nullptr);
}

TEST(Grid, SizeAndValues)
{
    QVGrid grid;
    EXPECT_EQ(grid.GetObjectType(), 15u);
    // Values lie row after row in one list, at position row * columns + column. The loop below
    // stores 1 to 6, so cell (1, 2) at position 5 holds 6.
    grid.SetSize(2, 3, 0.0);
    EXPECT_EQ(grid.GetValueCount(), 6u);
    for (std::uint16_t r = 0; r < 2; ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
            grid.SetValue(r, c, r * 3 + c + 1.0);
    double value = 0.0;
    EXPECT_TRUE(grid.GetValue(1, 2, value));
    EXPECT_EQ(value, 6.0);

    LogCapture cap;
    // Rows and columns count from 0, so index 2 of 2 rows is already outside. Reads return false,
    // writes are dropped, and neither is logged.
    EXPECT_FALSE(grid.GetValue(2, 0, value));
    EXPECT_FALSE(grid.GetValue(0, 3, value));
    grid.SetValue(0, 3, 100.0);
    EXPECT_EQ(cap.Count(), 0u);

    // New rows keep the old values at their list positions.
    grid.SetSize(3, 3, 9.0);
    ASSERT_EQ(grid.GetValueCount(), 9u);
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(grid.GetValue(static_cast<std::uint16_t>(i / 3), i % 3, value));
        EXPECT_EQ(value, i + 1.0);
    }
    EXPECT_TRUE(grid.GetValue(2, 2, value));
    EXPECT_EQ(value, 9.0);

    // A column change keeps list positions, not cells.
    grid.SetSize(3, 2, 0.0);
    EXPECT_TRUE(grid.GetValue(1, 0, value));
    EXPECT_EQ(value, 3.0);
}

TEST(Grid, CopyThroughTheClonerStaysAGrid)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto* dataset = new QVDataset(zvl::WString(L"D"));
    source.AddDataset(dataset);
    auto grid = std::make_shared<QVGrid>();
    grid->SetSecondName(L"G");
    grid->SetSize(2, 2, 1.5);
    grid->SetRowSpacing(0.5);
    grid->SetColumnSpacing(0.25);
    grid->SetValue(1, 1, 7.0);
    ASSERT_TRUE(dataset->AddRaster(grid));

    QVDataCloner cloner(&source, &target);
    QVPlane* copy = cloner.CloneObject(grid.get(), dataset);
    ASSERT_NE(copy, nullptr);
    // CloneObject returns a plane pointer, so the cast checks that the real type survived. A copy
    // made as a plain plane would lose the cell values.
    auto* gridCopy = dynamic_cast<QVGrid*>(copy);
    ASSERT_NE(gridCopy, nullptr);
    EXPECT_EQ(gridCopy->GetSecondName(), zvl::WString(L"G"));
    EXPECT_EQ(gridCopy->GetRowCount(), 2);
    EXPECT_EQ(gridCopy->GetColumnSpacing(), 0.25);
    double value = 0.0;
    EXPECT_TRUE(gridCopy->GetValue(1, 1, value));
    EXPECT_EQ(value, 7.0);

    auto plain = std::make_shared<QVPlane>();
    plain->SetSecondName(L"P");
    dataset->AddRaster(plain);
    QVPlane* plainCopy = cloner.CloneObject(plain.get(), dataset);
    ASSERT_NE(plainCopy, nullptr);
    // The reverse case: a plain plane must not come back as a grid.
    EXPECT_EQ(dynamic_cast<QVGrid*>(plainCopy), nullptr);
}

TEST(Plane, CopyThroughTheClonerRelinksReferences)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto* dataset = new QVDataset(zvl::WString(L"D"));
    source.AddDataset(dataset);
    auto* point = new QVPoint();
    point->SetName(L"P1");
    point->SetXYZ(1.0, 2.0, 3.0);
    dataset->AddObject(point);

    auto plane = std::make_shared<QVPlane>();
    plane->SetPointReference(point);
    plane->SetOutline(MakeOutline(3));
    plane->SetDrawProperties(1, new QVLineDrawProperties());
    dataset->AddRaster(plane);

    QVDataCloner cloner(&source, &target);
    // References must lead into the target data, so the point and the outline are both copied
    // here. A copy still referring to the source's point would depend on the source staying alive.
    QVPlane* copy = cloner.CloneObject(plane.get(), dataset);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetPointReference(), nullptr);
    EXPECT_NE(copy->GetPointReference(), point);
    EXPECT_EQ(copy->GetPointReference()->GetName(), zvl::WString(L"P1"));
    ASSERT_NE(copy->GetOutline(), nullptr);
    EXPECT_NE(copy->GetOutline(), plane->GetOutline());
    EXPECT_EQ(copy->GetOutline()->GetVertexCount(), 3);
    EXPECT_NE(copy->GetDrawProperties(1), plane->GetDrawProperties(1));
}

namespace {

// Lets the walk run to its end: Begin agrees, there is something to do, and each visit returns
// true because the counter has just been raised above zero.
struct WalkVisitor : QVDatasetCoordVisitor
{
    int records = 0;
    int triples = 0;
    int points = 0;
    bool Begin(const DexCoordinateSystem&, const DexCoordinateSystem&, bool) override { return true; }
    bool IsNothingToDo() override { return false; }
    bool VisitRecord(QVCoordRecord&) override { return ++records > 0; }
    bool VisitTriple(QVCoordTriple&) override { return ++triples > 0; }
    bool VisitCoord2D(QVCoord2D&) override { return ++points > 0; }
};

} // namespace

TEST(DatasetWalk, VisitsPlanesRegionsAndImagePlacements)
{
    QVDataset dataset(L"D");
    auto plane = std::make_shared<QVPlane>();
    plane->SetOutline(MakeOutline(2));
    dataset.AddRaster(plane);
    auto* region = new QVRegion();
    region->AddVertex(QVRegionVertex(1, 2, 3, 4));
    region->AddVertex(QVRegionVertex(1, 2, 3, 4));
    dataset.AddRegion(region);
    auto image = std::make_shared<QVBackgroundImage>();
    image->GetImageFile().SetFilePath(zvl::WString(L"/x/a.png"));
    ASSERT_TRUE(dataset.AddBackgroundImage(image));

    WalkVisitor visitor;
    EXPECT_TRUE(dataset.VisitCoordinates(visitor, DexCoordinateSystem(), false));
    // Three records are the plane's position and two outline vertices. Two triples match the two
    // region vertices, counted separately although they are equal, and the single 2D point is the
    // image placement.
    EXPECT_EQ(visitor.records, 3);
    EXPECT_EQ(visitor.triples, 2);
    EXPECT_EQ(visitor.points, 1);
}

// Handed-over draw properties are owned by the plane whatever it does with them: the leak checker
// sees one that is dropped, the address checker one that is freed twice or while still held.
TEST(Plane, RefusedDrawPropertiesAreFreedUnlessHeld)
{
    QVPlane plane;
    auto* point = new QVPointDrawProperties();
    // The flags 7, 9 and 5 serve as marks: reading them back at the end touches each object, so
    // one that was freed too early is noticed.
    point->SetFlag(7);
    plane.SetDrawProperties(0, point);
    auto* outlineStyle = new QVLineDrawProperties();
    outlineStyle->SetFlag(9);
    std::shared_ptr<QVLine> outline = MakeOutline(2);
    plane.SetOutline(outline, outlineStyle);
    ASSERT_EQ(plane.GetOutlineDrawProperties(), outlineStyle);

    // Not held anywhere: refused and freed.
    plane.SetDrawProperties(-1, new QVAreaDrawProperties());
    plane.SetDrawProperties(3, new QVAreaDrawProperties());
    plane.SetOutline(nullptr, new QVLineDrawProperties());
    EXPECT_EQ(plane.GetOutline(), nullptr);
    // A null style leaves the line's existing style in place, so the outline still holds
    // outlineStyle for the cases that follow.
    plane.SetOutline(outline, nullptr);

    // Held by the plane: refused, kept where it is.
    auto* slotLine = new QVLineDrawProperties();
    slotLine->SetFlag(5);
    plane.SetDrawProperties(1, slotLine);
    // The slot is out of range, but the object sits in slot 0. Freeing it as in the cases above
    // would leave that slot dangling, so the holder check must come before the delete.
    plane.SetDrawProperties(3, point);
    plane.SetDrawProperties(2, point);           // held by slot 0
    plane.SetDrawProperties(0, slotLine);        // held by slot 1
    plane.SetDrawProperties(2, outlineStyle);    // held by the outline
    EXPECT_EQ(plane.GetDrawProperties(0), point);
    EXPECT_EQ(plane.GetDrawProperties(1), slotLine);
    EXPECT_EQ(plane.GetDrawProperties(2), nullptr);
    std::shared_ptr<QVLine> other = MakeOutline(3);
    // The new outline is accepted while its style is refused, since one object in two places would
    // be freed twice.
    plane.SetOutline(other, slotLine);           // held by slot 1
    EXPECT_EQ(plane.GetOutline(), other);
    EXPECT_EQ(other->GetStyle(), nullptr);
    plane.SetOutline(outline, nullptr);
    // The style belongs to the outline that is on its way out, and the test still holds that line.
    // It therefore has to be recognised as held before the plane lets go of the outline.
    plane.SetOutline(nullptr, outlineStyle);     // held by the outline being replaced
    EXPECT_EQ(plane.GetOutline(), nullptr);
    EXPECT_EQ(outline->GetStyle(), outlineStyle);
    EXPECT_EQ(point->GetFlag(), 7);
    EXPECT_EQ(slotLine->GetFlag(), 5);
    EXPECT_EQ(outlineStyle->GetFlag(), 9);

    // The same object again, or the new outline's own style, changes nothing.
    plane.SetOutline(outline, outlineStyle);
    EXPECT_EQ(plane.GetOutlineDrawProperties(), outlineStyle);
    // Storing the object already in the slot must not free the old content first, because old and
    // new are the same object.
    plane.SetDrawProperties(0, point);
    EXPECT_EQ(plane.GetDrawProperties(0), point);
    EXPECT_EQ(outlineStyle->GetFlag(), 9);
}
