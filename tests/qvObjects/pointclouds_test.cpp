#include "qvObjects/QVPointCloudDictionary.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVLayers.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

std::shared_ptr<QVPointCloudDictionary> Dictionary(const wchar_t* name, int clouds)
{
    auto dictionary = std::make_shared<QVPointCloudDictionary>();
    dictionary->SetSecondName(zvl::WString(name));
    for (int i = 0; i < clouds; ++i)
        dictionary->AddCloud(std::make_shared<QVPointCloud>());
    return dictionary;
}

} // namespace

TEST(PointCloud, DefaultsAndCounts)
{
    QVPointCloud cloud;
    const double* m = cloud.GetTransformation();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    double e[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(cloud.GetExtent().Get(e[0], e[1], e[2], e[3], e[4], e[5]));
    for (double value : e)
        EXPECT_EQ(value, 0.0);
    EXPECT_EQ(cloud.GetFirstUnitCode(), 27u);
    EXPECT_EQ(cloud.GetSecondUnitCode(), 27u);
    std::uint64_t count = 9;
    EXPECT_EQ(cloud.GetCountInfo(count), 0u);
    EXPECT_EQ(count, 0u);
    cloud.SetCountInfo(0x123456789ull, 3);
    EXPECT_EQ(cloud.GetCountInfo(count), 3u);
    EXPECT_EQ(count, 0x123456789ull);

    QVPointCloudDictionaryList list;
    list.Add(Dictionary(L"a", 2));
    list.Add(Dictionary(L"b", 0));
    list.Add(Dictionary(L"c", 3));
    EXPECT_EQ(list.GetTotalCloudCount(), 5u);
    EXPECT_EQ(list.GetAt(3), nullptr);
    auto first = list.GetAt(0);
    first->SetName(L"c");
    EXPECT_EQ(list.FindByName(L"c"), list.GetAt(2));
    LogCapture cap;
    EXPECT_EQ(list.FindByName(L""), nullptr);
    EXPECT_TRUE(cap.Has("qvObjects/QVPointCloudDictionary", 520));
    first->RemoveCloud(9);
    EXPECT_EQ(first->GetCloudCount(), 2u);
    first->RemoveCloud(0);
    EXPECT_EQ(first->GetCloudCount(), 1u);
}

TEST(PointCloud, CopiesShareWithoutAClonerAndCopyWithOne)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto* layer = new QVLayer();
    layer->SetName(L"L");
    source.GetOrCreateLayersLibrary()->AddLayer(layer);
    target.GetOrCreateLayersLibrary();

    auto dictionary = Dictionary(L"D", 2);
    dictionary->SetText(L"t");
    dictionary->GetCloud(0)->SetSecondName(L"c0");
    dictionary->GetCloud(0)->SetLayer(layer);
    dictionary->GetCloud(0)->SetExtent(QVExtent3D(0, 0, 0, 1, 2, 3));
    dictionary->GetCloud(1)->SetSecondName(L"c1");
    source.GetPointClouds()->Add(dictionary);

    QVPointCloudDictionary shared;
    shared.CopyFrom(*dictionary, nullptr);
    EXPECT_EQ(shared.GetCloud(0), dictionary->GetCloud(0));
    EXPECT_EQ(shared.GetText(), zvl::WString(L"t"));

    QVDataCloner cloner(&source, &target);
    source.GetPointClouds()->CopyAll(&cloner);
    auto copy = target.GetPointClouds()->FindByName(L"D");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetCloudCount(), 2u);
    EXPECT_NE(copy->GetCloud(0), dictionary->GetCloud(0));
    EXPECT_EQ(copy->GetCloud(0)->GetSecondName(), zvl::WString(L"c0"));
    EXPECT_EQ(copy->GetCloud(1)->GetSecondName(), zvl::WString(L"c1"));
    EXPECT_TRUE(copy->GetCloud(0)->GetExtent().IsValid());
    ASSERT_NE(copy->GetCloud(0)->GetLayer(), nullptr);
    EXPECT_NE(copy->GetCloud(0)->GetLayer(), layer);
}
