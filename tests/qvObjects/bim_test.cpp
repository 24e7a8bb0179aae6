#include "qvObjects/QVBimProjectDictionary.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

template <class T>
std::shared_ptr<T> Named(const wchar_t* secondName)
{
    auto item = std::make_shared<T>();
    item->SetSecondName(zvl::WString(secondName));
    return item;
}

struct BimFixture : ::testing::Test
{
    QVDataOptions options;
    QVData source{options};
    QVData target{options};
};

} // namespace

TEST(Bim, ListsAndLookups)
{
    QVBimProjectDictionaryList list;
    auto unnamed = std::make_shared<QVBimProjectDictionary>();
    unnamed->SetName(L"D");
    list.Add(unnamed);
    list.Add(Named<QVBimProjectDictionary>(L"D"));
    LogCapture cap;
    EXPECT_EQ(list.FindByName(L"D"), list.GetAt(1));
    EXPECT_EQ(list.FindByName(L""), unnamed);
    EXPECT_EQ(cap.Count("qvObjects/QVBimProjectDictionary", 742), 1u);
    EXPECT_EQ(list.GetAt(2), nullptr);
    list.RemoveAt(5);
    EXPECT_EQ(list.GetCount(), 2u);
    list.RemoveAt(0);
    EXPECT_EQ(list.GetAt(0)->GetSecondName(), zvl::WString(L"D"));

    QVBimProjectDictionary dictionary;
    auto node = std::make_shared<QVBimNode>();
    node->SetName(L"N");
    dictionary.AddNode(node);
    EXPECT_EQ(dictionary.FindNode(L"N"), nullptr);
    node->SetSecondName(L"N");
    EXPECT_EQ(dictionary.FindNode(L"N"), node);
    dictionary.AddGroup(Named<QVBimGroup>(L"G"));
    EXPECT_NE(dictionary.FindGroup(L"G"), nullptr);
    dictionary.AddProject(std::make_shared<QVBimProject>(zvl::WString(L"P")));
    EXPECT_NE(dictionary.FindProject(L"P"), nullptr);
    dictionary.RemoveProject(3);
    EXPECT_EQ(dictionary.GetProjectCount(), 1u);
    dictionary.RemoveProject(0);
    EXPECT_EQ(dictionary.GetProjectCount(), 0u);

    QVBimElement element;
    element.AddAttribute(QVBimAttribute(L"a", L"1"));
    element.AddAttribute(QVBimAttribute(L"b", L"2"));
    EXPECT_TRUE(element.GetAttribute(2).GetName().IsEmpty());
    EXPECT_EQ(element.GetAttribute(1).GetValue(), zvl::WString(L"2"));
    QVBimAttributeSet set;
    set.AddAttribute(QVBimAttribute(L"a", L"1"));
    EXPECT_EQ(set.GetAttributeValue(0), zvl::WString(L"1"));
    EXPECT_TRUE(set.GetAttributeName(7).IsEmpty());
    EXPECT_EQ(&set.GetAttributeAt(7), &set.GetAttributeAt(8));
}

TEST(Bim, RotationIsStoredNegated)
{
    QVBimProjectDictionary dictionary;
    const double cases[][2] = {{30.0, 30.0}, {-30.0, 330.0}, {400.0, 40.0}, {0.0, 0.0}};
    for (const auto& c : cases)
    {
        dictionary.SetRotation(c[0]);
        EXPECT_DOUBLE_EQ(dictionary.GetRotation(), c[1]) << c[0];
    }
    QVBimProjectDictionary copy;
    dictionary.SetRotation(90.0);
    copy.CopyFrom(dictionary, nullptr);
    EXPECT_DOUBLE_EQ(copy.GetRotation(), 90.0);
}

TEST(Bim, ProjectNamesMapToOnePlainFolderSegment)
{
    const struct
    {
        const wchar_t* name;
        const wchar_t* segment;
    } cases[] = {{L"Tower A", L"Tower A"}, {L"../../etc", L".._.._etc"}, {L"/abs/path", L"_abs_path"},
                 {L"c:\\x", L"c__x"},      {L"..", L"_.."},               {L"", L"_"},
                 {L"a\nb", L"a_b"}};
    for (const auto& c : cases)
    {
        QVBimProject project{zvl::WString(c.name)};
        EXPECT_EQ(project.GetName(), zvl::WString(c.name));
        EXPECT_EQ(QVBimProject::FolderSegment(zvl::WString(c.name)), zvl::WString(c.segment));
        EXPECT_TRUE(project.IsWithFolderFiles());
    }
    const zvl::WString longName(std::wstring(65536, L'x').c_str());
    const zvl::WString segment = QVBimProject::FolderSegment(longName);
    EXPECT_EQ(segment.GetLength(), 117);
    EXPECT_NE(segment, QVBimProject::FolderSegment(zvl::WString(std::wstring(65535, L'x').c_str())));
}

TEST(Bim, CopyWithoutAClonerSharesItems)
{
    QVBimProjectDictionary source;
    source.SetSecondName(L"S");
    source.SetTag(4);
    source.SetScale(2.0);
    auto main = Named<QVBimElement>(L"E");
    source.AddElement(main);
    source.SetMainElement(main);
    source.AddNode(Named<QVBimNode>(L"N"));

    QVBimProjectDictionary copy;
    copy.CopyFrom(source, nullptr);
    EXPECT_EQ(copy.GetElementCount(), 0u);
    EXPECT_EQ(copy.GetMainElement(), main);
    EXPECT_EQ(copy.GetNode(0), source.GetNode(0));
    EXPECT_EQ(copy.GetTag(), 4u);
    EXPECT_EQ(copy.GetScale(), 2.0);
}

TEST_F(BimFixture, CopyThroughTheClonerRelinksProjectsAndChildren)
{
    auto dictionary = Named<QVBimProjectDictionary>(L"B");
    auto project = std::make_shared<QVBimProject>(zvl::WString(L"P"));
    dictionary->AddProject(project);
    auto set = std::make_shared<QVBimAttributeSet>();
    set->AddAttribute(QVBimAttribute(L"k", L"v"));
    dictionary->AddAttributeSet(set);
    auto e1 = Named<QVBimElement>(L"E1");
    auto e2 = Named<QVBimElement>(L"E2");
    e2->AddChild(e1);
    e2->SetProject(project);
    e2->SetAttributeSet(set);
    auto node = Named<QVBimNode>(L"N");
    e2->AddNode(node);
    dictionary->AddElement(e1);
    dictionary->AddElement(e2);
    dictionary->SetMainElement(e2);
    source.GetBimProjects()->Add(dictionary);

    QVDataCloner cloner(&source, &target);
    source.GetBimProjects()->CopyAll(&cloner);
    auto copy = target.GetBimProjects()->FindByName(L"B");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetElementCount(), 2u);
    auto c1 = copy->GetElement(0);
    auto c2 = copy->GetElement(1);
    EXPECT_EQ(c1->GetSecondName(), zvl::WString(L"E1"));
    EXPECT_NE(c1, e1);
    ASSERT_EQ(c2->GetChildCount(), 1u);
    EXPECT_EQ(c2->GetChild(0), c1);
    ASSERT_NE(c2->GetProject(), nullptr);
    EXPECT_EQ(c2->GetProject(), copy->FindProject(L"P"));
    EXPECT_NE(c2->GetProject(), project);
    ASSERT_NE(c2->GetAttributeSet(), nullptr);
    EXPECT_NE(c2->GetAttributeSet(), set);
    EXPECT_EQ(c2->GetAttributeSet()->GetAttributeValue(0), zvl::WString(L"v"));
    ASSERT_EQ(c2->GetNodeCount(), 1u);
    EXPECT_EQ(copy->FindNode(L"N"), c2->GetNode(0));
    EXPECT_EQ(copy->GetMainElement(), c2);
    EXPECT_EQ(copy->GetAttributeSetCount(), 1u);
}

TEST_F(BimFixture, AnElementListedTwiceIsRelinkedOnce)
{
    // The second listing gets no copy of its own, so pairing by index would give the third
    // element the second's source.
    auto dictionary = Named<QVBimProjectDictionary>(L"B");
    auto a = Named<QVBimElement>(L"A");
    auto b = Named<QVBimElement>(L"B");
    auto child = Named<QVBimElement>(L"C");
    b->AddChild(child);
    dictionary->AddElement(a);
    dictionary->AddElement(a);
    dictionary->AddElement(b);
    dictionary->AddElement(child);
    source.GetBimProjects()->Add(dictionary);

    QVDataCloner cloner(&source, &target);
    LogCapture cap;
    auto* copy = cloner.CloneObject(dictionary.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetElementCount(), 3u);
    EXPECT_EQ(copy->GetElement(0)->GetChildCount(), 0u);
    ASSERT_EQ(copy->GetElement(1)->GetSecondName(), zvl::WString(L"B"));
    ASSERT_EQ(copy->GetElement(1)->GetChildCount(), 1u);
    EXPECT_EQ(copy->GetElement(1)->GetChild(0), copy->GetElement(2));
    EXPECT_EQ(cap.Count(), 0u);
}

TEST_F(BimFixture, MissingProjectAndUncopiedChildAreLoggedAndSkipped)
{
    auto dictionary = Named<QVBimProjectDictionary>(L"B");
    auto element = Named<QVBimElement>(L"E");
    element->SetProject(std::make_shared<QVBimProject>(zvl::WString(L"unlisted")));
    element->AddChild(Named<QVBimElement>(L"outside"));
    dictionary->AddElement(element);
    source.GetBimProjects()->Add(dictionary);

    QVDataCloner cloner(&source, &target);
    LogCapture cap;
    auto* copy = cloner.CloneObject(dictionary.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetElement(0)->GetProject(), nullptr);
    EXPECT_EQ(copy->GetElement(0)->GetChildCount(), 0u);
    EXPECT_TRUE(cap.Has("qvUtils/QVDataCloner", 1210));
    EXPECT_TRUE(cap.Has("qvUtils/QVDataCloner", 1220));
}

TEST_F(BimFixture, DeepNodeChainsAndCyclesCopyWithoutRecursion)
{
    constexpr int kDepth = 100000;
    auto dictionary = Named<QVBimProjectDictionary>(L"B");
    auto root = Named<QVBimNode>(L"n0");
    std::shared_ptr<QVBimNode> last = root;
    for (int i = 1; i < kDepth; ++i)
    {
        auto next = std::make_shared<QVBimNode>();
        last->AddChild(next);
        last = next;
    }
    // A cycle back to the root.
    last->AddChild(root);
    dictionary->AddNode(root);
    source.GetBimProjects()->Add(dictionary);

    QVDataCloner cloner(&source, &target);
    auto* copy = cloner.CloneObject(dictionary.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetNodeCount(), static_cast<std::uint64_t>(kDepth));
    std::shared_ptr<QVBimNode> walk = copy->GetNode(0);
    for (int i = 1; i < kDepth; ++i)
        walk = walk->GetChild(0);
    EXPECT_EQ(walk->GetChild(0), copy->GetNode(0));

    // Break both cycles so the chains are released (iteratively) at the end.
    QVBimNode empty;
    last->CopyFrom(empty, nullptr);
    walk->CopyFrom(empty, nullptr);
}
