/*
 * Tests two conversions that a QVData container performs in place: splitting its datasets by
 * feature code, and turning the triangles of paired point surfaces into closed areas. The split
 * tests share a fixture that fills the dictionary and layers library first, then each test builds
 * datasets, converts and reads the result back from the same container. Both conversions report
 * through their bool result whether there was anything to do, so the tests also call them with
 * nothing to convert.
 */
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVPairedPointSurface.h"
#include "qvObjects/QVSurface.h"

#include <gtest/gtest.h>

using namespace zvl::qv;
using zvl::WString;

namespace {

// GoogleTest builds a new fixture for each test, so every split starts from a container with two
// codes and no datasets added by an earlier test. The raw pointers are kept because the tests
// compare addresses, not just names.
class SplitByCode : public ::testing::Test
{
public:
    void SetUp() override
    {
        dictionary = data.GetOrCreateDataDictionary();
        tree = new QVFeatureCode(WString(L"TREE"));
        pole = new QVFeatureCode(WString(L"POLE"));
        dictionary->AddFeatureCode(tree);
        dictionary->AddFeatureCode(pole);
        layer = data.GetOrCreateLayersLibrary();
    }

    // Adds a point with one new QVPointCode per given definition; an empty list makes an uncoded
    // point. The check is EXPECT because GoogleTest's ASSERT macros need a function returning
    // void.
    QVPoint* Point(QVDataset* dataset, const wchar_t* name, std::initializer_list<QVFeatureCode*> codes)
    {
        auto* point = new QVPoint();
        point->SetName(name);
        point->SetInt(1);
        point->SetXYZ(1, 2, 3);
        for (QVFeatureCode* code : codes)
            point->AddCode(new QVPointCode(code));
        EXPECT_TRUE(dataset->AddObject(point));
        return point;
    }

    QVData data{QVDataOptions()};
    QVDataDictionary* dictionary = nullptr;
    QVFeatureCode* tree = nullptr;
    QVFeatureCode* pole = nullptr;
    QVLayersLibrary* layer = nullptr;
};

// Lists object names in dataset order, so comparing the vectors checks content, order and
// duplicates at once.
std::vector<std::wstring> Names(const QVDataset* dataset)
{
    std::vector<std::wstring> names;
    for (std::int32_t i = 0; i < dataset->GetObjectCount(); ++i)
        names.push_back(dataset->GetObject(i)->GetName().str());
    return names;
}

TEST_F(SplitByCode, OneDatasetPerCodeAndOneForTheUncoded)
{
    // With no dataset added yet, the split has nothing to work on and returns false.
    EXPECT_FALSE(data.SplitDatasetsByCode());
    auto* job = new QVDataset(WString(L"Job"), 0, false);
    data.AddDataset(job);
    Point(job, L"t1", {tree});
    Point(job, L"t2", {tree});
    Point(job, L"t3", {tree});
    // Carrying two codes, this point must turn up in both the TREE and the POLE dataset.
    Point(job, L"tp", {tree, pole});
    Point(job, L"u1", {});
    Point(job, L"u2", {});
    // A dataset of surfaces only disappears.
    auto* surfaces = new QVDataset(WString(L"Surfaces"), 0, false);
    surfaces->AddSurface(new QVSurface());
    data.AddDataset(surfaces);
    data.AttachCloner(nullptr);

    ASSERT_TRUE(data.SplitDatasetsByCode());
    EXPECT_EQ(data.GetCloner(), nullptr);
    // Two datasets become three: POLE, TREE and the uncoded rest, which keeps the name Job. ASSERT
    // stops the test here, before the indexes below could run past the end.
    ASSERT_EQ(data.GetDatasetCount(), 3);
    const QVDataset* first = data.GetDataset(0);
    const QVDataset* second = data.GetDataset(1);
    const QVDataset* third = data.GetDataset(2);
    // POLE is expected ahead of TREE although SetUp adds TREE first, and the uncoded rest comes
    // last.
    EXPECT_EQ(first->GetName(), WString(L"POLE"));
    EXPECT_EQ(second->GetName(), WString(L"TREE"));
    EXPECT_EQ(third->GetName(), WString(L"Job"));
    EXPECT_EQ(Names(first), (std::vector<std::wstring>{L"tp"}));
    EXPECT_EQ(Names(second), (std::vector<std::wstring>{L"t1", L"t2", L"t3", L"tp"}));
    EXPECT_EQ(Names(third), (std::vector<std::wstring>{L"u1", L"u2"}));
    // Each copy carries only the code of its dataset, and the codes are the dictionary's own.
    const QVDataObject* tp = second->GetObject(3);
    ASSERT_EQ(tp->GetCodeCount(), 1);
    EXPECT_EQ(tp->GetCode(0)->GetDefinition(), tree);
    ASSERT_EQ(first->GetObject(0)->GetCodeCount(), 1);
    EXPECT_EQ(first->GetObject(0)->GetCode(0)->GetDefinition(), pole);
    EXPECT_NE(first->GetObject(0), second->GetObject(3)); // two copies of one object
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(data.GetOptionalValues(data.GetDataset(i)), nullptr);
}

// Equal names must not merge or replace datasets: two uncoded inputs called Same still give two
// outputs, each with its own point.
TEST_F(SplitByCode, UncodedDatasetsOfOneNameKeepTheirContent)
{
    auto* a = new QVDataset(WString(L"Same"), 0, false);
    auto* b = new QVDataset(WString(L"Same"), 0, false);
    data.AddDataset(a);
    data.AddDataset(b);
    Point(a, L"a", {});
    Point(b, L"b", {});
    ASSERT_TRUE(data.SplitDatasetsByCode());
    ASSERT_EQ(data.GetDatasetCount(), 2);
    EXPECT_EQ(Names(data.GetDataset(0)), (std::vector<std::wstring>{L"a"}));
    EXPECT_EQ(Names(data.GetDataset(1)), (std::vector<std::wstring>{L"b"}));
}

TEST_F(SplitByCode, LayersStaySharedWithTheContainer)
{
    auto* job = new QVDataset(WString(L"Job"), 0, false);
    data.AddDataset(job);
    auto* own = new QVLayer();
    own->SetName(L"L1");
    layer->AddLayer(own);
    QVPoint* p = Point(job, L"t", {tree});
    p->SetLayer(own);
    Point(job, L"u", {})->SetLayer(own);
    ASSERT_TRUE(data.SplitDatasetsByCode());
    ASSERT_EQ(data.GetDatasetCount(), 2);
    // Index 0 is the TREE dataset and index 1 the uncoded rest. Comparing addresses shows that
    // both point at the library's layer, and the count of 1 shows that no duplicate was added.
    EXPECT_EQ(data.GetDataset(0)->GetObject(0)->GetLayer(), own);
    EXPECT_EQ(data.GetDataset(1)->GetObject(0)->GetLayer(), own);
    EXPECT_EQ(layer->GetLayerCount(), 1);
}

TEST(ConvertSurfacesToAreas, TrianglesBecomeAreas)
{
    QVData data{QVDataOptions()};
    QVDataset* dataset = data.GetCurrentDataset();
    EXPECT_FALSE(data.ConvertSurfacesToAreas());
    auto* surface = new QVPairedPointSurface();
    // Vertex i has x equal to i, so an area's corner reveals which surface point it came from.
    for (int i = 0; i < 6; ++i)
        surface->AddPoint({double(i), double(i % 2), double(i)});
    surface->AddTriangle(0, 1, 2);
    surface->AddTriangle(1, 2, 3);
    surface->AddTriangle(2, 3, 4);
    surface->AddTriangle(3, 4, 5);
    surface->AddTriangle(3, 4, 99); // index past the vertices: no area
    surface->SetAreaDrawProperties(new QVAreaDrawProperties());
    dataset->AddPairedSurface(surface);
    dataset->AddSurface(new QVSurface());
    ASSERT_TRUE(data.ConvertSurfacesToAreas());
    EXPECT_EQ(dataset->GetPairedSurfaceCount(), 0);
    // The plain QVSurface is not converted and stays in the dataset, while the paired one is gone.
    EXPECT_EQ(dataset->GetSurfaceCount(), 1);
    ASSERT_EQ(dataset->GetObjectCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        auto* area = dynamic_cast<QVArea*>(dataset->GetObject(i));
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->IsClosed());
        ASSERT_EQ(area->GetVertexCount(), 3);
        // Triangle i uses points i, i+1 and i+2, so its last corner has x = i + 2: 2 for the first
        // area, 5 for the fourth.
        EXPECT_EQ(area->GetVertex(2)->x, i + 2);
        EXPECT_NE(area->GetStyle(), nullptr);
    }
    // Only the plain surface is left, so a second run finds nothing to convert.
    EXPECT_FALSE(data.ConvertSurfacesToAreas());
}

} // namespace
