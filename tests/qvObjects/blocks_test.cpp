#include "qvObjects/QVBlocks.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvUtils/QVDataCloner.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;

namespace {

std::shared_ptr<QVBlock> Block(const wchar_t* name)
{
    auto block = std::make_shared<QVBlock>();
    block->SetName(zvl::WString(name));
    return block;
}

std::shared_ptr<QVDataObject> Point(const wchar_t* name)
{
    auto point = std::make_shared<QVPoint>();
    point->SetName(zvl::WString(name));
    return point;
}

} // namespace

TEST(Blocks, AddAndFindByNameWithAndWithoutCase)
{
    QVBlockList list;
    EXPECT_TRUE(list.AddBlock(Block(L"Tree"), false));
    EXPECT_TRUE(list.AddBlock(Block(L"TREE"), false));
    EXPECT_FALSE(list.AddBlock(Block(L"tree"), true));
    EXPECT_FALSE(list.AddBlock(Block(L""), false));
    EXPECT_FALSE(list.AddBlock(nullptr, false));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.FindBlock(L"TREE", false), list.GetAt(1));
    EXPECT_EQ(list.FindBlock(L"tree", true), list.GetAt(0));
    EXPECT_EQ(list.FindBlock(L"", true), nullptr);
    EXPECT_EQ(list.GetAt(2), nullptr);
}

TEST(Blocks, ObjectsFoundByPointNameAndType)
{
    QVBlock block;
    EXPECT_FALSE(block.GetOrigin().IsValid());
    auto point = Point(L"A");
    auto line = std::make_shared<QVLine>();
    line->SetName(L"A");
    block.AddObject(point);
    block.AddObject(line);
    EXPECT_FALSE(block.AddObject(std::shared_ptr<QVDataObject>()));
    EXPECT_EQ(block.FindObject(L"A", -1), point);
    EXPECT_EQ(block.FindObject(L"A", 4), line);
    EXPECT_EQ(block.FindObject(L"a", -1), nullptr);
    EXPECT_FALSE(block.RemoveObject(Point(L"A")));
    EXPECT_EQ(block.GetObjectCount(), 2);
    EXPECT_TRUE(block.RemoveObject(point));
    EXPECT_EQ(block.GetObjectCount(), 1);
}

TEST(Blocks, AnObjectCopiedBeforeIsNotAppendedAgain)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto shared = Point(L"P");
    auto first = Block(L"B1");
    auto second = Block(L"B2");
    first->AddObject(shared);
    second->AddObject(shared);
    second->AddObject(Point(L"Q"));
    source.GetBlockDefinitions()->AddBlock(first, false);
    source.GetBlockDefinitions()->AddBlock(second, false);

    QVDataCloner cloner(&source, &target);
    source.GetBlockDefinitions()->CopyAll(&cloner);
    auto copy1 = target.GetBlockDefinitions()->FindBlock(L"B1", false);
    auto copy2 = target.GetBlockDefinitions()->FindBlock(L"B2", false);
    ASSERT_NE(copy1, nullptr);
    ASSERT_NE(copy2, nullptr);
    ASSERT_EQ(copy1->GetObjectCount(), 1);
    EXPECT_NE(copy1->GetObject(0), shared);
    ASSERT_EQ(copy2->GetObjectCount(), 1);
    EXPECT_EQ(copy2->GetObject(0)->GetName(), zvl::WString(L"Q"));

    auto plain = first->Clone();
    EXPECT_EQ(plain->GetObject(0), shared);
}
