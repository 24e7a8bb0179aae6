/*
 * Checks how a block list looks names up, how a block finds and removes its objects, and what
 * copying does to objects that several blocks share. Small builders return named blocks and points
 * in shared pointers, so the tests can compare identity as well as names. The copying test first
 * clones one object into a dataset, then copies the block definitions with the same cloner and
 * reads the results from the target. That order decides who owns the early copy.
 */
#include "qvObjects/QVBlocks.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvUtils/QVDataCloner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
    // The flag makes the check ignore case, so "tree" collides with "Tree"; with false, "Tree" and
    // "TREE" are two different blocks.
    EXPECT_FALSE(list.AddBlock(Block(L"tree"), true));
    EXPECT_FALSE(list.AddBlock(Block(L""), false));
    EXPECT_FALSE(list.AddBlock(nullptr, false));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.FindBlock(L"TREE", false), list.GetAt(1));
    // Both entries match once case is ignored, and the one added first wins.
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
    // -1 accepts an object of whatever type, so the point, added first, is found above; 4 passes
    // over it and reaches the line of the same name.
    EXPECT_EQ(block.FindObject(L"A", 4), line);
    EXPECT_EQ(block.FindObject(L"a", -1), nullptr);
    // Removal goes by identity: another point that is also named "A" removes nothing.
    EXPECT_FALSE(block.RemoveObject(Point(L"A")));
    EXPECT_EQ(block.GetObjectCount(), 2);
    EXPECT_TRUE(block.RemoveObject(point));
    EXPECT_EQ(block.GetObjectCount(), 1);
}

namespace {

// Keeps order and repeated entries, so comparing two results also checks an object listed twice.
std::vector<std::wstring> Names(const QVBlock& block)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < block.GetObjectCount(); ++i)
        names.push_back(block.GetObject(i)->GetName().str());
    return names;
}

} // namespace

TEST(Blocks, ObjectsSharedBetweenBlocksStaySharedInTheCopies)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto shared = Point(L"P");
    auto inDataset = Point(L"D");
    auto first = Block(L"B1");
    auto second = Block(L"B2");
    auto third = Block(L"B3");
    first->AddObject(shared);
    second->AddObject(shared);
    second->AddObject(Point(L"Q"));
    second->AddObject(shared);   // twice in one block
    third->AddObject(inDataset);
    third->AddObject(Point(L"R"));
    for (const auto& block : {first, second, third})
        source.GetBlockDefinitions()->AddBlock(block, false);
    QVDataset* sourceDataset = new QVDataset(zvl::WString(L"S"), 0, false);
    source.AddDataset(sourceDataset);

    QVDataCloner cloner(&source, &target);
    // D is copied into a dataset first: the dataset owns that copy.
    QVDataObject* datasetCopy = cloner.CloneObject(inDataset.get(), sourceDataset);
    ASSERT_NE(datasetCopy, nullptr);
    source.GetBlockDefinitions()->CopyAll(&cloner);
    auto copy1 = target.GetBlockDefinitions()->FindBlock(L"B1", false);
    auto copy2 = target.GetBlockDefinitions()->FindBlock(L"B2", false);
    auto copy3 = target.GetBlockDefinitions()->FindBlock(L"B3", false);
    ASSERT_NE(copy1, nullptr);
    ASSERT_NE(copy2, nullptr);
    ASSERT_NE(copy3, nullptr);

    EXPECT_EQ(Names(*copy1), Names(*first));
    EXPECT_EQ(Names(*copy2), Names(*second));
    EXPECT_NE(copy1->GetObject(0), shared);
    EXPECT_EQ(copy2->GetObject(0), copy1->GetObject(0));
    // B2 holds P, Q, P, so entries 0 and 2 of its copy must both be the one copy of P that B1's
    // copy holds.
    EXPECT_EQ(copy2->GetObject(2), copy1->GetObject(0));
    // P is held by the local variable, once by B1 and twice by B2; a lost or additional owner of
    // its copy would upset this balance.
    EXPECT_EQ(copy1->GetObject(0).use_count(), shared.use_count());

    // The dataset's copy gets no second owner: the block's copy goes without it.
    EXPECT_EQ(Names(*copy3), std::vector<std::wstring>{L"R"});
    // The test never adds S to the target itself: it arrives through the cloner, and its single
    // object is the copy of D made first.
    QVDataset* targetDataset = target.FindDataset(zvl::WString(L"S"));
    ASSERT_NE(targetDataset, nullptr);
    EXPECT_EQ(targetDataset->GetObjectCount(), 1);

    // Without a cloner the new block shares the objects instead of copying them.
    auto plain = first->Clone();
    EXPECT_EQ(plain->GetObject(0), shared);
}
