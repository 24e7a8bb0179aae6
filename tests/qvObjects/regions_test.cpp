#include "qvObjects/QVRegion.h"

#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVLayers.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

struct TripleVisitor : QVCoordVisitor
{
    int calls = 0;
    int refuseAt = -1;
    bool VisitRecord(QVCoordRecord&) override { return true; }
    bool VisitTriple(QVCoordTriple& triple) override
    {
        triple.x += 100.0;
        return calls++ != refuseAt;
    }
    bool VisitCoord2D(QVCoord2D&) override { return true; }
};

QVRegionRecord Record(const wchar_t* text, std::uint32_t number)
{
    QVRegionRecord record;
    record.text = zvl::WString(text);
    record.number = number;
    record.number8 = -5;
    return record;
}

} // namespace

TEST(Region, VerticesAndTheSharedDefaultVertex)
{
    QVRegion region;
    EXPECT_EQ(region.GetObjectType(), 12u);
    for (int i = 0; i < 3; ++i)
        region.AddVertex(QVRegionVertex(i, i, i, i));
    EXPECT_EQ(region.GetVertex(2).w, 2.0);

    LogCapture cap;
    const QVRegionVertex& first = region.GetVertex(3);
    const QVRegionVertex& second = region.GetVertex(-1);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.x, 0.0);
    EXPECT_EQ(first.w, 0.0);
    EXPECT_EQ(cap.Count("qvObjects/QVRegion", 40), 2u);
}

TEST(Region, VisitVerticesStopsAtTheFirstRefusal)
{
    QVRegion empty;
    TripleVisitor none;
    EXPECT_TRUE(empty.VisitVertices(none));
    EXPECT_EQ(none.calls, 0);

    QVRegion region;
    for (int i = 0; i < 4; ++i)
        region.AddVertex(QVRegionVertex(i, 0, 0, 0));
    TripleVisitor refusing;
    refusing.refuseAt = 1;
    EXPECT_FALSE(region.VisitVertices(refusing));
    EXPECT_EQ(refusing.calls, 2);
    EXPECT_EQ(region.GetVertex(1).x, 101.0);
    EXPECT_EQ(region.GetVertex(2).x, 2.0);
}

TEST(Region, RecordsAndSurfacesBySide)
{
    QVRegion region;
    region.SetRecord(false, Record(L"f", 1));
    EXPECT_FALSE(region.HasRecord(true));
    ASSERT_TRUE(region.HasRecord(false));
    EXPECT_EQ(region.GetRecord(false)->text, zvl::WString(L"f"));

    // A record replaced by itself keeps its values.
    region.SetRecord(false, *region.GetRecord(false));
    EXPECT_EQ(region.GetRecord(false)->text, zvl::WString(L"f"));
    EXPECT_EQ(region.GetRecord(false)->number8, -5);

    region.SetRecord(true, Record(L"t", 2));
    region.ClearAlignment();
    EXPECT_FALSE(region.HasRecord(true));
    EXPECT_FALSE(region.HasRecord(false));

    auto* surface = reinterpret_cast<QVSurface*>(&region);
    region.SetSurface(true, surface);
    EXPECT_TRUE(region.HasSurface(true));
    EXPECT_FALSE(region.HasSurface(false));
    region.ClearSurfaces();
    EXPECT_FALSE(region.HasSurface(true));
}

TEST(Region, CopyAppendsVerticesAndOwnsItsAttachment)
{
    QVRegion source;
    source.SetName(L"R");
    source.SetSecondName(L"description");
    source.SetValue(7);
    source.SetFlag(false);
    for (int i = 0; i < 3; ++i)
        source.AddVertex(QVRegionVertex(i, 0, 0, 0));
    source.SetRecord(true, Record(L"t", 3));
    source.SetAttachment(CreateAttributeSet(0, 1));

    QVRegion target;
    target.AddVertex(QVRegionVertex(10, 0, 0, 0));
    target.AddVertex(QVRegionVertex(11, 0, 0, 0));
    target.SetRecord(false, Record(L"own", 4));
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetVertexCount(), 5);
    EXPECT_EQ(target.GetVertex(0).x, 10.0);
    EXPECT_EQ(target.GetVertex(2).x, 0.0);
    EXPECT_EQ(target.GetValue(), 7u);
    EXPECT_FALSE(target.GetFlag());
    EXPECT_EQ(target.GetSecondName(), zvl::WString(L"description"));
    EXPECT_EQ(target.GetRecord(true)->number, 3u);
    EXPECT_EQ(target.GetRecord(false)->text, zvl::WString(L"own"));
    ASSERT_NE(target.GetAttachment(), nullptr);
    EXPECT_NE(target.GetAttachment(), source.GetAttachment());

    // Copying into itself changes nothing.
    target.CopyFrom(target, nullptr);
    EXPECT_EQ(target.GetVertexCount(), 5);

    std::unique_ptr<QVRegion> clone(source.Clone());
    EXPECT_EQ(clone->GetVertexCount(), 3);
}

TEST(Region, CopyThroughTheClonerRelinksTheLayer)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto* dataset = new QVDataset(zvl::WString(L"D"));
    source.AddDataset(dataset);
    auto* layer = new QVLayer();
    layer->SetName(L"L");
    source.GetOrCreateLayersLibrary()->AddLayer(layer);
    target.GetOrCreateLayersLibrary();
    auto* region = new QVRegion();
    region->SetLayer(layer);
    region->AddVertex(QVRegionVertex(1, 2, 3, 4));
    dataset->AddRegion(region);

    QVDataCloner cloner(&source, &target);
    QVRegion* copy = cloner.CloneObject(region, dataset);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetLayer(), nullptr);
    EXPECT_NE(copy->GetLayer(), layer);
    EXPECT_EQ(copy->GetLayer()->GetName(), zvl::WString(L"L"));
    EXPECT_EQ(copy->GetVertexCount(), 1);
}
