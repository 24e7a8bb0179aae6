/*
 * Exercises QVDataCloner, which copies objects from a source container into a target container and
 * remembers the result by source address, so a repeated request returns the same copy. Where the
 * target already holds a record with the same key, that record is normally returned untouched, and
 * links inside copied objects are redirected to what the target holds. Dataset content goes to the
 * target dataset named like its source dataset, and the cloner tracks a current pair of datasets
 * for calls that name none. Copies that find no home in the target stay owned by the cloner. The
 * tests build small sources, clone through one or more cloners, and compare pointers, counts and
 * names.
 */
#include "qvUtils/QVDataCloner.h"

#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCustomSymbols.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVEquipmentCalibration.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVTSRawData.h"
#include "qvObjects/QVRegion.h"
#include "qvObjects/QVJobSettings.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVBimProjectDictionary.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVManagement.h"
#include "qvObjects/QVObsSession.h"
#include "qvObjects/QVPointCloudDictionary.h"
#include "qvObjects/QVRsmData.h"
#include "qvObjects/QVSettingsRecord.h"
#include "qvObjects/QVXSectionTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zvl::qv;

namespace {

// A part of a kind no alignment list holds.
class OddKindPart : public QVAlignmentPart
{
public:
    // The parts test finds its vertical alignment under kind 1. This kind gets null from the
    // cloner even when the target has a parts dictionary.
    std::uint32_t GetPartKind() const override { return 4; }
};

// The caller owns the new point until it is added to a dataset, which every test using this helper
// does; none of them deletes a point itself.
QVPoint* MakePoint(const wchar_t* name, double x, double y)
{
    auto* p = new QVPoint();
    p->SetXYZ(x, y, 0.0);
    p->SetName(zvl::WString(name));
    return p;
}

// Gives each test an empty source and an empty target. Cloners are locals of the test body, so
// they are destroyed before these containers.
struct ClonerFixture : ::testing::Test
{
    // Must stay declared before the two containers: members are initialised in declaration order
    // and both are constructed from it.
    QVDataOptions options;
    QVData source{options};
    QVData target{options};

    // Registering the dataset makes the source keep its side records, such as the optional values,
    // and lets the cloner's lookups by object name find it.
    QVDataset* AddSourceDataset(const wchar_t* name)
    {
        auto* ds = new QVDataset(zvl::WString(name));
        source.AddDataset(ds);
        return ds;
    }
};

} // namespace

TEST_F(ClonerFixture, OneCopyPerSourceAndNullGivesNull)
{
    QVDataset* a = AddSourceDataset(L"A");
    QVPoint* point = MakePoint(L"P", 1, 2);
    a->AddObject(point);

    QVDataCloner cloner(&source, &target);
    // The cast selects one overload, since a bare nullptr would fit several. A null object leaves
    // the current datasets unset even though a dataset is passed, and creates nothing in the
    // target.
    EXPECT_EQ(cloner.CloneObject(static_cast<QVDataObject*>(nullptr), a), nullptr);
    EXPECT_EQ(cloner.GetCurrentSourceDataset(), nullptr);
    EXPECT_EQ(cloner.GetCurrentTargetDataset(), nullptr);
    EXPECT_EQ(target.GetDatasetCount(), 0);

    QVDataObject* copy = cloner.CloneObject(point, a);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, point);
    // Both forms of the call hit the remembered copy. The object count of 1 further down shows
    // that a hit does not add the copy to the dataset again.
    EXPECT_EQ(cloner.CloneObject(point, a), copy);
    EXPECT_EQ(cloner.CloneObject(point), copy);
    ASSERT_EQ(target.GetDatasetCount(), 1);
    QVDataset* targetA = target.GetDataset(0);
    ASSERT_EQ(targetA->GetObjectCount(), 1);
    EXPECT_EQ(targetA->GetObject(0), copy);
    EXPECT_EQ(copy->GetName(), zvl::WString(L"P"));
    EXPECT_DOUBLE_EQ(copy->GetCoordRecord()->y, 2);
}

TEST_F(ClonerFixture, CopiesGoToTheTargetDatasetOfTheSourceDatasetsName)
{
    QVDataset* a = AddSourceDataset(L"A");
    QVDataset* b = AddSourceDataset(L"B");
    // The coordinate type and the optional values belong to the dataset, not to a point. They are
    // set before cloning because the target dataset is made when the first object of A is copied.
    a->GetCoordinateSystem().SetCoordinateType(1);
    source.GetOptionalValues(a)->SetValuePair(3.0, 4.0);
    QVPoint* p1 = MakePoint(L"P1", 0, 0);
    QVPoint* p2 = MakePoint(L"P2", 0, 0);
    QVPoint* p3 = MakePoint(L"P3", 0, 0);
    a->AddObject(p1);
    b->AddObject(p2);
    a->AddObject(p3);

    QVDataCloner cloner(&source, &target);
    cloner.CloneObject(p1, a);
    cloner.CloneObject(p2, b);
    // Going back to A after B must find the dataset made for P1 rather than make a third. A ends
    // with two objects, B with one, and the current pair is A's again.
    cloner.CloneObject(p3, a);

    ASSERT_EQ(target.GetDatasetCount(), 2);
    QVDataset* targetA = target.FindDataset(zvl::WString(L"A"));
    QVDataset* targetB = target.FindDataset(zvl::WString(L"B"));
    ASSERT_NE(targetA, nullptr);
    ASSERT_NE(targetB, nullptr);
    EXPECT_EQ(targetA->GetObjectCount(), 2);
    EXPECT_EQ(targetB->GetObjectCount(), 1);
    EXPECT_EQ(targetA->GetCoordinateSystem().GetCoordinateType(), 1u);
    EXPECT_EQ(cloner.GetCurrentSourceDataset(), a);
    EXPECT_EQ(cloner.GetCurrentTargetDataset(), targetA);

    double first = 0, second = 0;
    ASSERT_NE(target.GetOptionalValues(targetA), nullptr);
    EXPECT_TRUE(target.GetOptionalValues(targetA)->GetValuePair(first, second));
    EXPECT_DOUBLE_EQ(second, 4.0);
    // Equal values at a different address: the record is copied, not shared between the
    // containers.
    EXPECT_NE(target.GetOptionalValues(targetA), source.GetOptionalValues(a));
}

TEST_F(ClonerFixture, TargetDatasetLookup)
{
    auto* existing = new QVDataset(zvl::WString(L"A"));
    // The source dataset gets type 1 below, so a type still reading 7 after the lookup proves that
    // a dataset found by name is not overwritten.
    existing->GetCoordinateSystem().SetCoordinateType(7);
    target.AddDataset(existing);
    QVDataset* a = AddSourceDataset(L"A");
    a->GetCoordinateSystem().SetCoordinateType(1);
    // Names are compared with case, so "a" does not match the existing "A" and the target grows to
    // two datasets.
    QVDataset* lower = AddSourceDataset(L"a");

    QVDataCloner cloner(&source, &target);
    EXPECT_EQ(cloner.GetTargetDataset(nullptr), nullptr);
    EXPECT_EQ(cloner.GetTargetDataset(a), existing);
    EXPECT_EQ(existing->GetCoordinateSystem().GetCoordinateType(), 7u);
    QVDataset* other = cloner.GetTargetDataset(lower);
    ASSERT_NE(other, existing);
    EXPECT_EQ(other->GetName(), zvl::WString(L"a"));
    EXPECT_EQ(target.GetDatasetCount(), 2);

    // A source dataset the source container keeps no record for still gets an empty one.
    QVDataset loose(zvl::WString(L"Loose"));
    // This dataset was never added to the source, so there are no optional values to copy from,
    // yet the new target dataset must have a record of its own.
    QVDataset* made = cloner.GetTargetDataset(&loose);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(target.GetOptionalValues(made), nullptr);
}

TEST_F(ClonerFixture, CopiesWithoutTargetDatasetBelongToTheClonerUntilTaken)
{
    QVPoint point;
    point.SetName(zvl::WString(L"Free"));
    QVDataObject* taken = nullptr;
    {
        // The inner scope ends the cloner's life before the test does, so that its freeing of the
        // unreleased copy is part of what is tested.
        QVDataCloner cloner(&source, &target);
        QVDataObject* kept = cloner.CloneObject(&point);
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(cloner.HoldsCopy(kept));
        EXPECT_EQ(target.GetDatasetCount(), 0);

        QVPoint other;
        taken = cloner.CloneObject(&other);
        // Releasing hands ownership to the caller and works once per copy; the second call finds
        // nothing held and returns false.
        EXPECT_TRUE(cloner.ReleaseCopy(taken));
        EXPECT_FALSE(cloner.ReleaseCopy(taken));
        EXPECT_FALSE(cloner.HoldsCopy(taken));
    } // the kept copy is freed here (the leak checker would see it otherwise)
    // A released copy outlives the cloner, so deleting it is now the test's duty.
    delete taken;
}

TEST_F(ClonerFixture, BlockElementEntryPoint)
{
    QVDataset* a = AddSourceDataset(L"A");
    QVPoint* inDataset = MakePoint(L"D", 0, 0);
    a->AddObject(inDataset);
    QVPoint element;
    element.SetName(zvl::WString(L"E"));

    QVDataCloner cloner(&source, &target);
    // Sets up a current dataset first, so that the block calls below can be shown to leave it
    // alone.
    cloner.CloneObject(inDataset, a);
    QVDataset* targetA = cloner.GetCurrentTargetDataset();
    ASSERT_NE(targetA, nullptr);

    // Without a block there is no place for the copy, so the result is null. Unlike the dataset
    // content case further down, this null is not remembered.
    EXPECT_EQ(cloner.CloneObject(&element, static_cast<QVBlockDefinition*>(nullptr)), nullptr);
    auto block = std::make_shared<QVBlockDefinition>();
    QVDataObject* copy = cloner.CloneObject(&element, block.get());
    ASSERT_NE(copy, nullptr); // not recorded as null by the call without a block
    EXPECT_EQ(cloner.GetCurrentBlock(), block.get());
    ASSERT_EQ(block->GetObjectCount(), 1);
    EXPECT_EQ(block->GetObject(0).get(), copy);
    // The block owns the element's copy through a shared pointer, so the cloner must not own it as
    // well or it would be freed twice.
    EXPECT_FALSE(cloner.HoldsCopy(copy));
    EXPECT_EQ(targetA->GetObjectCount(), 1);
    EXPECT_EQ(cloner.GetCurrentSourceDataset(), a);
    EXPECT_EQ(cloner.GetCurrentTargetDataset(), targetA);

    // A hit leaves the block alone; the block's owner is there for a block copy to share.
    EXPECT_EQ(cloner.CloneObject(&element, block.get()), copy);
    EXPECT_EQ(block->GetObjectCount(), 1);
    // The lookup takes the source element, not its copy, and returns the shared pointer the block
    // holds. Passing the copy itself gives null, as the next check shows.
    EXPECT_EQ(cloner.GetBlockElementOwner(&element), block->GetObject(0));
    EXPECT_EQ(cloner.GetBlockElementOwner(copy), nullptr);
    ASSERT_NE(cloner.CloneObject(inDataset, a), nullptr);
    // A copy that went into a dataset has no shared owner, so there is none to return.
    EXPECT_EQ(cloner.GetBlockElementOwner(inDataset), nullptr);
    // Emptying the block also ends the owner the cloner can hand out, so anything that wants to
    // share an element must ask while the block still holds it. The copy pointer must not be used
    // after this.
    block->ClearObjects();
    EXPECT_EQ(cloner.GetBlockElementOwner(&element), nullptr);
}

TEST_F(ClonerFixture, BlockThatRefersToItselfIsCopiedOnce)
{
    auto block = std::make_shared<QVBlockDefinition>();
    block->SetName(zvl::WString(L"Loop"));
    // Kept as a raw pointer only to call SetBlock; the shared pointer created when it is added to
    // the block takes over ownership.
    auto* self = new QVBlockReference();
    self->SetBlock(block);
    block->AddObject(std::shared_ptr<QVDataObject>(self));
    source.GetBlockDefinitions()->AddBlock(block, false);

    {
        QVDataCloner cloner(&source, &target);
        QVBlockDefinition* copy = cloner.CloneObject(block.get());
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetObjectCount(), 1);
        auto* copiedRef = static_cast<QVBlockReference*>(copy->GetObject(0).get());
        // The copied reference must lead to the copied block, not to the source. For that the
        // block's copy has to be on record before its elements are copied, or the reference would
        // ask for its block again without end.
        EXPECT_EQ(copiedRef->GetBlock().get(), copy);
        EXPECT_EQ(target.GetBlockDefinitions()->FindBlock(zvl::WString(L"Loop"), false).get(), copy);
        EXPECT_EQ(cloner.CloneObject(block.get()), copy);

        // Block and reference lead to each other, so the copy is emptied to break the ring and let
        // both be freed. The source block gets the same treatment after the scope.
        copy->ClearObjects();
    }
    block->ClearObjects();
}

TEST_F(ClonerFixture, BlockNotListedInTheSourceStaysOutOfTheTarget)
{
    QVBlockDefinition loose;
    loose.SetName(zvl::WString(L"Loose"));
    QVDataCloner cloner(&source, &target);
    // The source does not list this block, so its copy is not listed in the target either, though
    // it is made and keeps its name.
    QVBlockDefinition* copy = cloner.CloneObject(&loose);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), zvl::WString(L"Loose"));
    EXPECT_EQ(target.GetBlockDefinitions()->GetCount(), 0);
    // shared_from_this works only on an object that a shared pointer already owns, so this shows
    // that the unlisted copy is held that way and not as a bare allocation.
    EXPECT_NE(copy->shared_from_this(), nullptr);
}

TEST_F(ClonerFixture, LayersAreCopiedOnceEachAndTheCurrentOneStaysCurrent)
{
    QVLayersLibrary* library = source.GetOrCreateLayersLibrary();
    auto* first = new QVLayer();
    // Both layers carry the same name on purpose. Layers are matched by source address, so two
    // copies are expected where a merge by name would leave one.
    first->SetName(zvl::WString(L"Same"));
    auto* second = new QVLayer();
    second->SetName(zvl::WString(L"Same"));
    library->AddLayer(first);
    library->AddLayer(second);
    // The second layer is chosen so that a copy falling back to the first one would be noticed.
    library->SetCurrentLayer(1);

    QVDataCloner cloner(&source, &target);
    // The target has no layers library yet; copying the layers brings it into being.
    library->CloneAll(&cloner);
    QVLayersLibrary* copied = target.GetLayersLibrary();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetLayerCount(), 2);
    EXPECT_EQ(copied->GetCurrentLayer(), copied->GetLayer(1));
    EXPECT_EQ(cloner.CloneObject(second), copied->GetLayer(1));

    // An object's layer is re-linked to the copy.
    QVPoint point;
    point.SetLayer(first, 1);
    QVDataObject* copy = cloner.CloneObject(&point);
    EXPECT_EQ(copy->GetLayer(), copied->GetLayer(0));
    // The point's layer was resolved to the copy already made, so the library did not grow.
    EXPECT_EQ(copied->GetLayerCount(), 2);
}

TEST_F(ClonerFixture, FeatureCodesMergeByNameAndCodesAreRelinked)
{
    QVDataDictionary* sourceDictionary = source.GetOrCreateDataDictionary();
    auto* tree = new QVFeatureCode(zvl::WString(L"TREE"));
    auto* sourceLayer = new QVLayer();
    source.GetOrCreateLayersLibrary()->AddLayer(sourceLayer);
    tree->SetLayer(sourceLayer);
    sourceDictionary->AddFeatureCode(tree);
    auto* wall = new QVFeatureCode(zvl::WString(L"WALL"));
    sourceDictionary->AddFeatureCode(wall);

    // A definition with the source's name already sits in the target, so WALL is merged into it
    // while TREE has to be copied.
    auto* targetWall = new QVFeatureCode(zvl::WString(L"WALL"));
    target.GetOrCreateDataDictionary()->AddFeatureCode(targetWall);

    QVDataCloner cloner(&source, &target);
    EXPECT_EQ(cloner.CloneObject(wall), targetWall);
    QVFeatureCode* treeCopy = cloner.CloneObject(tree);
    ASSERT_NE(treeCopy, nullptr);
    EXPECT_NE(treeCopy, tree);
    EXPECT_EQ(target.GetDataDictionary()->FindFeatureCode(zvl::WString(L"TREE")), treeCopy);
    ASSERT_NE(treeCopy->GetLayer(), nullptr);
    // No call asked for the layer: copying the feature code brought its layer along into the
    // target's library.
    EXPECT_EQ(treeCopy->GetLayer(), target.GetLayersLibrary()->GetLayer(0));

    // The point codes of a copied object refer to the target's definitions.
    QVPoint point;
    point.AddCode(new QVPointCode(tree));
    point.AddCode(new QVPointCode(wall));
    QVDataObject* copy = cloner.CloneObject(&point);
    ASSERT_EQ(copy->GetCodeCount(), 2);
    // The first code follows the definition that was copied, the second the one the target already
    // had. Neither may still point into the source dictionary.
    EXPECT_EQ(copy->GetCode(0)->GetDefinition(), treeCopy);
    EXPECT_EQ(copy->GetCode(1)->GetDefinition(), targetWall);
}

TEST_F(ClonerFixture, QuickCodesGroupsAreAppendedWithTheirEntriesRelinked)
{
    QVDataDictionary* sourceDictionary = source.GetOrCreateDataDictionary();
    auto* code = new QVFeatureCode(zvl::WString(L"KERB"));
    sourceDictionary->AddFeatureCode(code);
    auto group = std::make_shared<QVQuickCodesGroup>(zvl::WString(L"Page"), 1);
    // The entry refers to the source's feature code, so copying the group must also swap that
    // reference for the target's definition.
    group->AddItem(std::make_shared<QVQuickCode>(code));
    sourceDictionary->AddGroup(group);

    QVDataCloner cloner(&source, &target);
    sourceDictionary->CopyAllInto(&cloner);

    QVDataDictionary* copied = target.GetDataDictionary();
    ASSERT_NE(copied, nullptr);
    QVFeatureCode* codeCopy = copied->FindFeatureCode(zvl::WString(L"KERB"));
    ASSERT_NE(codeCopy, nullptr);
    EXPECT_NE(codeCopy, code);
    ASSERT_EQ(copied->GetGroupCount(), 1);
    std::shared_ptr<QVQuickCodesGroup> groupCopy = copied->GetGroup(0);
    EXPECT_NE(groupCopy, group);
    EXPECT_EQ(groupCopy->GetName(), zvl::WString(L"Page"));
    EXPECT_EQ(groupCopy->GetFlag(), 1);
    ASSERT_EQ(groupCopy->GetItemCount(), 1);
    ASSERT_EQ(groupCopy->GetItem(0)->GetCodeCount(), 1);
    EXPECT_EQ(groupCopy->GetItem(0)->GetCode(0)->GetDefinition(), codeCopy);

    // The group is on record after the bulk copy, so asking for it singly returns the same one and
    // appends no second page.
    EXPECT_EQ(cloner.CloneObject(group.get()), groupCopy.get());
    EXPECT_EQ(copied->GetGroupCount(), 1);
}

TEST_F(ClonerFixture, DatasetCopyMergesByName)
{
    QVDataset* a = AddSourceDataset(L"A");
    a->AddObject(MakePoint(L"P", 0, 0));
    auto* hidden = MakePoint(L"Hidden", 0, 0);
    // A value of 0 marks a point to be left out when its dataset is copied, so only one of the two
    // points arrives.
    hidden->SetInt(0);
    a->AddObject(hidden);

    QVDataCloner cloner(&source, &target);
    QVDataset* copy = cloner.CloneObject(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(target.GetDatasetCount(), 1);
    ASSERT_EQ(copy->GetObjectCount(), 1);
    EXPECT_EQ(copy->GetObject(0)->GetName(), zvl::WString(L"P"));
    EXPECT_NE(target.GetOptionalValues(copy), nullptr);

    QVData other(options);
    auto* held = new QVDataset(zvl::WString(L"A"));
    other.AddDataset(held);
    // A second target that already has an "A" gets nothing added: its dataset is returned as it is
    // and stays at 0 objects. Merging by name here means reuse, not joining the contents.
    QVDataCloner second(&source, &other);
    EXPECT_EQ(second.CloneObject(a), held);
    EXPECT_EQ(held->GetObjectCount(), 0);
}

TEST(DataClonerCopyTest, ShouldCopyObject)
{
    // One row sets the value on the object and states whether a dataset copy should include it.
    struct Case
    {
        QVDataObject* object;
        std::uint32_t value;
        bool expected;
    };
    QVPoint point;
    QVAnnotatedPoint annotated;
    QVPointList list;
    QVLine line(false);
    QVText text;
    // Zero excludes points, annotated points and point lists; a line and a text are copied even
    // with 0. Rows may reuse an object because the value is set just before each check.
    const Case cases[] = {
        {&point, 1, true},     {&point, 0, false},   {&annotated, 0, false}, {&annotated, 5, true},
        {&list, 0, false},     {&list, 2, true},     {&line, 0, true},       {&text, 0, true},
    };
    for (const Case& c : cases)
    {
        c.object->SetInt(c.value);
        EXPECT_EQ(QVDataCloner::ShouldCopyObject(c.object), c.expected)
            << "kind " << c.object->GetObjectType() << " value " << c.value;
    }
    EXPECT_FALSE(QVDataCloner::ShouldCopyObject(nullptr));
}

TEST_F(ClonerFixture, SourceDatasetLookups)
{
    QVDataset* a = AddSourceDataset(L"A");
    QVDataset* b = AddSourceDataset(L"B");
    a->AddObject(MakePoint(L"P", 0, 0));
    b->AddObject(MakePoint(L"Q", 0, 0));
    QVDataCloner cloner(&source, &target);
    // A kind of 0 accepts any object. Q is a point, so the same search limited to lines finds
    // nothing.
    EXPECT_EQ(cloner.FindSourceDatasetOfObject(zvl::WString(L"Q"), 0), b);
    EXPECT_EQ(cloner.FindSourceDatasetOfObject(zvl::WString(L"Q"), QVKindLine), nullptr);
    EXPECT_EQ(cloner.FindSourceDatasetOfObject(zvl::WString(L"Z"), 0), nullptr);
    // Alignments and regions are searched separately from plain objects, so a point named Q does
    // not count as either.
    EXPECT_EQ(cloner.FindSourceDatasetOfAlignment(zvl::WString(L"Q")), nullptr);
    EXPECT_EQ(cloner.FindSourceDatasetOfRegion(zvl::WString(L"Q")), nullptr);

    // This lookup searches the target, unlike the ones above. P exists only in the source at
    // first, so the answer is null until the point has been cloned.
    EXPECT_EQ(cloner.FindDatasetWithPoint(zvl::WString(L"P")), nullptr);
    cloner.CloneObject(a->GetObject(0), a);
    EXPECT_EQ(cloner.FindDatasetWithPoint(zvl::WString(L"P")), target.FindDataset(zvl::WString(L"A")));
}

TEST_F(ClonerFixture, DrawPropertiesCopiedWithTheClonerReferToTheTargetsSymbols)
{
    QVCustomSymbolsLibrary* library = source.GetCustomSymbols();
    auto dash = std::make_shared<QVCustomLineStyle>();
    dash->SetName(zvl::WString(L"Dash"));
    dash->SetLength(1.0);
    ASSERT_TRUE(library->AddLineStyle(dash));
    // One image serves both fill patterns, to check that the sharing survives the copy instead of
    // turning into two images.
    auto image = std::make_shared<QVCustomSymbolImage>();
    image->SetData(1, {1, 2, 3});
    auto fill1 = std::make_shared<QVCustomFillPattern>(image);
    fill1->SetName(zvl::WString(L"F1"));
    auto fill2 = std::make_shared<QVCustomFillPattern>(image);
    fill2->SetName(zvl::WString(L"F2"));
    ASSERT_TRUE(library->AddFillPattern(fill1));
    ASSERT_TRUE(library->AddFillPattern(fill2));
    auto symbol = std::make_shared<QVCustomPointSymbol>();
    symbol->SetName(zvl::WString(L"Sym"));
    library->AddPointSymbol(symbol, true);

    QVDataCloner cloner(&source, &target);
    QVCustomSymbolsLibrary* copied = target.GetCustomSymbols();

    QVLineDrawProperties line;
    line.SetCustomLineStyle(dash.get());
    // Clone returns an object the caller owns, hence the unique pointer. Given the cloner, it also
    // fetches the line style's counterpart in the target instead of keeping the source's pointer.
    std::unique_ptr<QVLineDrawProperties> lineCopy(line.Clone(&cloner));
    ASSERT_NE(lineCopy, nullptr);
    EXPECT_NE(lineCopy->GetCustomLineStyle(), dash.get());
    EXPECT_EQ(lineCopy->GetCustomLineStyle(), copied->FindLineStyle(zvl::WString(L"Dash")).get());

    QVAreaDrawProperties area1;
    area1.SetCustomFill(fill1.get());
    QVAreaDrawProperties area2;
    area2.SetCustomFill(fill2.get());
    std::unique_ptr<QVAreaDrawProperties> areaCopy1(area1.Clone(&cloner));
    std::unique_ptr<QVAreaDrawProperties> areaCopy2(area2.Clone(&cloner));
    QVCustomFillPattern* fillCopy1 = areaCopy1->GetCustomFill();
    QVCustomFillPattern* fillCopy2 = areaCopy2->GetCustomFill();
    ASSERT_NE(fillCopy1, nullptr);
    ASSERT_NE(fillCopy2, nullptr);
    EXPECT_NE(fillCopy1, fill1.get());
    EXPECT_EQ(fillCopy1, copied->FindFillPattern(zvl::WString(L"F1")).get());
    ASSERT_NE(fillCopy1->GetImage(), nullptr);
    // A new image object with equal bytes: the data is copied rather than shared with the source.
    EXPECT_NE(fillCopy1->GetImage(), image);
    EXPECT_EQ(fillCopy1->GetImage(), fillCopy2->GetImage()); // the shared image is copied once
    EXPECT_EQ(fillCopy1->GetImage()->GetData(), image->GetData());

    QVPointDrawProperties point;
    point.AddSymbol(QVSymbolReference(symbol.get(), 1));
    std::unique_ptr<QVPointDrawProperties> pointCopy(point.Clone(&cloner));
    ASSERT_EQ(pointCopy->GetSymbolCount(), 1);
    QVCustomPointSymbol* symbolCopy = pointCopy->GetSymbol(0)->GetSymbol();
    ASSERT_NE(symbolCopy, nullptr);
    EXPECT_NE(symbolCopy, symbol.get());
    EXPECT_EQ(symbolCopy->GetName(), zvl::WString(L"Sym"));
    // Asking for the symbol directly returns the copy that the draw properties already caused to
    // be made.
    EXPECT_EQ(cloner.CloneObject(symbol.get()).get(), symbolCopy);
}

TEST_F(ClonerFixture, SymbolsOfTheSameNameInTheTargetAreUsedAsTheyAre)
{
    auto dash = std::make_shared<QVCustomLineStyle>();
    dash->SetName(zvl::WString(L"Dash"));
    dash->SetLength(1.0);
    auto held = std::make_shared<QVCustomLineStyle>();
    held->SetName(zvl::WString(L"Dash"));
    // The two styles share a name but differ in length, 1 against 9, so a length still at 9 shows
    // that the target's style was neither replaced nor updated.
    held->SetLength(9.0);
    ASSERT_TRUE(target.GetCustomSymbols()->AddLineStyle(held));

    QVDataCloner cloner(&source, &target);
    EXPECT_EQ(cloner.CloneObject(dash.get()), held);
    EXPECT_DOUBLE_EQ(held->GetLength(), 9.0);
    EXPECT_EQ(target.GetCustomSymbols()->GetLineStyleCount(), 1u);
}

TEST_F(ClonerFixture, DatasetContentGoesToTheTargetDatasetAndNeedsOne)
{
    QVDataset* a = AddSourceDataset(L"A");
    // Used for the failing calls only. It gets its own report because its null result sticks to
    // its address.
    auto* early = new QVFieldReport(true);
    a->AddFieldReport(early);
    auto* report = new QVFieldReport(true);
    report->SetName(zvl::WString(L"R"));
    a->AddFieldReport(report);
    auto* group = new QVObjectGroup();
    group->SetName(zvl::WString(L"G"));
    a->AddObjectGroup(group);

    QVDataCloner cloner(&source, &target);
    // No dataset given and none chosen yet: nothing is made, and that stays so.
    EXPECT_EQ(cloner.CloneObject(early), nullptr);
    EXPECT_EQ(target.GetDatasetCount(), 0);
    // The earlier null is remembered, so naming the dataset now no longer helps. A caller has to
    // supply the dataset on the first request for an object of this sort.
    EXPECT_EQ(cloner.CloneObject(early, a), nullptr);

    QVFieldReport* copy = cloner.CloneObject(report, a);
    ASSERT_NE(copy, nullptr);
    QVDataset* targetA = target.FindDataset(zvl::WString(L"A"));
    ASSERT_NE(targetA, nullptr);
    // One report, not two: the early one never reached the target.
    ASSERT_EQ(targetA->GetFieldReportCount(), 1);
    EXPECT_EQ(targetA->GetFieldReport(0), copy);
    EXPECT_EQ(copy->GetName(), zvl::WString(L"R"));

    // The one-argument form stays in the current dataset.
    QVObjectGroup* groupCopy = cloner.CloneObject(group);
    ASSERT_NE(groupCopy, nullptr);
    EXPECT_EQ(targetA->FindObjectGroup(zvl::WString(L"G")), groupCopy);

    // A second group of that name is refused by the dataset and stays with the cloner.
    QVObjectGroup twin;
    twin.SetName(zvl::WString(L"G"));
    QVObjectGroup* twinCopy = cloner.CloneObject(&twin, a);
    // The pointer is usable, but the dataset does not list the copy. It lives only as long as the
    // cloner that keeps it.
    ASSERT_NE(twinCopy, nullptr);
    EXPECT_EQ(targetA->GetObjectGroupCount(), 1);
    EXPECT_EQ(twinCopy->GetName(), zvl::WString(L"G"));
}

TEST_F(ClonerFixture, DatasetCopyCarriesItsContent)
{
    // The contents land in the dataset being made, which the cloner already knows by name.
    QVDataset* a = AddSourceDataset(L"A");
    auto* region = new QVRegion();
    a->AddRegion(region);
    a->AddObject(MakePoint(L"P", 1, 1));

    QVDataCloner cloner(&source, &target);
    QVDataset* copy = cloner.CloneObject(a);
    ASSERT_NE(copy, nullptr);
    // While the contents are copied, each item looks up the target dataset by name. The count of 1
    // shows that they found the one under construction and did not make another.
    EXPECT_EQ(target.GetDatasetCount(), 1);
    EXPECT_EQ(copy->GetObjectCount(), 1);
    EXPECT_EQ(copy->GetRegionCount(), 1);
    // The region copied as part of the dataset is on record like one cloned singly.
    EXPECT_EQ(cloner.CloneObject(region, a), copy->GetRegion(0));
}

// Enough objects to grow the identity map past its first size; every source keeps one copy, and a
// line's references lead to the copies of its points.
TEST_F(ClonerFixture, ManyObjectsKeepOneCopyEachAndSkippedPointsStayOut)
{
    constexpr int kPoints = 3000;
    QVDataset* a = AddSourceDataset(L"A");
    std::vector<QVPoint*> points;
    for (int i = 0; i < kPoints; ++i)
    {
        QVPoint* point = MakePoint(zvl::WString::Format(L"P%d", i).c_str(), i, i);
        // Leaves out indexes 9, 19, 29 and so on, 300 of the 3000 points.
        if (i % 10 == 9)
            point->SetInt(0);
        a->AddObject(point);
        points.push_back(point);
    }
    auto* line = new QVLine(true);
    // The line refers to points 0, 10, 20 and so on, 300 vertices, none of them among the points
    // left out.
    for (int i = 0; i < kPoints; i += 10)
        line->AddVertexRef(points[static_cast<std::size_t>(i)]);
    a->AddObject(line);

    QVDataCloner cloner(&source, &target);
    QVDataset* copy = cloner.CloneObject(a);
    ASSERT_NE(copy, nullptr);
    // 3000 points less 300 skipped, plus the line, make 2701 objects.
    ASSERT_EQ(copy->GetObjectCount(), kPoints - kPoints / 10 + 1);
    int next = 0;
    for (int i = 0; i < kPoints; ++i)
    {
        if (i % 10 == 9)
            continue;
        // The target index moves only for points that were copied, so it lags behind i by the
        // number skipped so far. After the loop it is 2700, the position of the line.
        QVDataObject* copied = copy->GetObject(next++);
        EXPECT_EQ(copied->GetName(), points[static_cast<std::size_t>(i)]->GetName());
        EXPECT_EQ(cloner.CloneObject(points[static_cast<std::size_t>(i)], a), copied);
    }
    auto* copiedLine = dynamic_cast<QVLine*>(copy->GetObject(next));
    ASSERT_NE(copiedLine, nullptr);
    ASSERT_EQ(copiedLine->GetVertexCount(), kPoints / 10);
    // Vertex v refers to source point 10v, and v points before it were skipped, which puts its
    // copy at 9v. For v = 2 that is source point 20, with 9 and 19 missing, so target index 18.
    for (int v = 0; v < copiedLine->GetVertexCount(); ++v)
        EXPECT_EQ(copiedLine->GetVertexObject(v), copy->GetObject(v * 9));
    EXPECT_EQ(copy->GetObjectCount(), kPoints - kPoints / 10 + 1);
}

namespace {

// Smallest concrete numbered item. Its value tells a copy of the source item from one the target
// already held.
struct Numbered : QVNumberedItem
{
    explicit Numbered(int v) : value(v) {}
    // Returns a new object that the caller must own or hand to a container.
    QVNumberedItem* Clone() const override { return new Numbered(value); }
    int value;
};

} // namespace

TEST_F(ClonerFixture, RecordsMergeIntoTheTargetsRecordOfTheSameKey)
{
    QVDataCloner cloner(&source, &target);

    // keyed texts
    auto* heldText = new QVKeyedText(zvl::WString(L"K1"), zvl::WString(L"target"));
    target.AddKeyedText(heldText);
    // The source records in this test are plain locals that no container lists; the cloner accepts
    // them and matches them by key alone.
    QVKeyedText sameKey(zvl::WString(L"K1"), zvl::WString(L"source"));
    QVKeyedText newKey(zvl::WString(L"K2"), zvl::WString(L"source"));
    EXPECT_EQ(cloner.CloneObject(&sameKey), heldText);
    EXPECT_EQ(heldText->GetText(), zvl::WString(L"target"));
    QVKeyedText* textCopy = cloner.CloneObject(&newKey);
    ASSERT_NE(textCopy, nullptr);
    EXPECT_EQ(target.FindKeyedText(zvl::WString(L"K2")), textCopy);
    EXPECT_EQ(textCopy->GetText(), zvl::WString(L"source"));

    // antennas by type and second text
    auto* antenna = new QVAntenna();
    antenna->SetType(zvl::WString(L"ANT"));
    antenna->SetText3(zvl::WString(L"R1"));
    target.AddAntenna(antenna);
    QVAntenna same;
    same.SetType(zvl::WString(L"ANT"));
    same.SetText3(zvl::WString(L"R1"));
    // Same type but a different third text, so it must not merge with the antenna already held and
    // the target ends with two.
    QVAntenna other;
    other.SetType(zvl::WString(L"ANT"));
    other.SetText3(zvl::WString(L"R2"));
    EXPECT_EQ(cloner.CloneObject(&same), antenna);
    QVAntenna* antennaCopy = cloner.CloneObject(&other);
    EXPECT_NE(antennaCopy, nullptr);
    EXPECT_NE(antennaCopy, antenna);
    EXPECT_EQ(target.GetAntennaCount(), 2);

    // named constants by name and value
    QVNamedConstant constant(zvl::WString(L"C"), 1.5);
    QVNamedConstant* constantCopy = cloner.CloneObject(&constant);
    ASSERT_NE(constantCopy, nullptr);
    // A different object with equal name and value. The address is unknown to the cloner, so the
    // match comes from the constant that the previous call added to the target.
    QVNamedConstant again(zvl::WString(L"C"), 1.5);
    EXPECT_EQ(cloner.CloneObject(&again), constantCopy);
    EXPECT_EQ(target.GetNamedConstantCount(), 1);

    // equipment by name
    auto heldEquipment = std::make_shared<QVEquipment>();
    heldEquipment->SetName(zvl::WString(L"E"));
    target.AddEquipment(heldEquipment);
    QVEquipment sameEquipment;
    sameEquipment.SetName(zvl::WString(L"E"));
    QVEquipment newEquipment;
    newEquipment.SetName(zvl::WString(L"F"));
    // The target holds equipment by shared pointer while the cloner returns a plain one, which
    // gives the caller no ownership.
    EXPECT_EQ(cloner.CloneObject(&sameEquipment), heldEquipment.get());
    QVEquipment* equipmentCopy = cloner.CloneObject(&newEquipment);
    ASSERT_NE(equipmentCopy, nullptr);
    EXPECT_EQ(target.FindEquipment(zvl::WString(L"F")).get(), equipmentCopy);
}

TEST_F(ClonerFixture, NumberedItemsKeepTheirNumber)
{
    auto* item = new Numbered(7);
    // The number 12 is the item's key in the source container, not part of the item. The stranger
    // below is in no container, so it has no number to be filed under and gives null.
    source.AddNumberedObject(12, item);
    Numbered stranger(1);

    QVDataCloner cloner(&source, &target);
    EXPECT_EQ(cloner.CloneObject(&stranger), nullptr);
    QVNumberedItem* copy = cloner.CloneObject(static_cast<QVNumberedItem*>(item));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, item);
    EXPECT_EQ(target.FindNumberedObject(12), copy);
    EXPECT_EQ(static_cast<Numbered*>(copy)->value, 7);

    QVData third(options);
    // The number 12 is already taken in this target, so the item with 99 is returned and the
    // source's 7 is not copied.
    auto* held = new Numbered(99);
    third.AddNumberedObject(12, held);
    QVDataCloner second(&source, &third);
    EXPECT_EQ(second.CloneObject(static_cast<QVNumberedItem*>(item)), held);
}

TEST_F(ClonerFixture, HolesAndListsThatTheTargetRefusesGiveNull)
{
    QVDataCloner cloner(&source, &target);
    QVHole unnamed;
    // The target keeps holes by name, and one without a name is refused, which the caller sees as
    // null.
    EXPECT_EQ(cloner.CloneObject(&unnamed), nullptr);

    QVHole named;
    named.SetName(zvl::WString(L"H1"));
    named.SetValue(3.0);
    QVHole* holeCopy = cloner.CloneObject(&named);
    ASSERT_NE(holeCopy, nullptr);
    EXPECT_EQ(target.GetHoles()->FindHole(zvl::WString(L"H1")).get(), holeCopy);
    EXPECT_DOUBLE_EQ(holeCopy->GetValue(), 3.0);

    QVStationEquationList empty; // fails the dictionary's validation
    empty.SetName(zvl::WString(L"S"));
    EXPECT_EQ(cloner.CloneObject(&empty), nullptr);
    EXPECT_EQ(cloner.CloneObject(&empty), nullptr);

    auto* held = new QVStationEquationList();
    held->SetName(zvl::WString(L"Held"));
    QVStationEquation equation;
    // Fills the three values of the equation so that the list passes the validation that the empty
    // one fails.
    for (int i = 0; i < 3; ++i)
        equation.SetValue(i, 10.0);
    held->AddEquation(&equation);
    // A refused list stays with the caller, an accepted one belongs to the target. The delete has
    // to come before FAIL, which returns from the test at once.
    if (!target.AddStationEquationList(held))
    {
        delete held;
        FAIL() << "the target refused a valid list";
    }
    // This list is as empty as the refused one but still gets an answer, because a list of that
    // name in the target is found before validation matters.
    QVStationEquationList sameName;
    sameName.SetName(zvl::WString(L"Held"));
    EXPECT_EQ(cloner.CloneObject(&sameName), held);
}

TEST_F(ClonerFixture, RawObservationsGoToTheTargetDatasetsRawData)
{
    QVDataset* a = AddSourceDataset(L"A");
    auto* raw = new QVRawData();
    auto* observation = new QVGnssObservation();
    observation->SetName(zvl::WString(L"OBS"));
    observation->SetAntennaHeight(1.5);
    raw->Add(observation);
    auto* otherFamily = new QVGnssObservation();
    // Same class as the observation above but another raw kind, so it is the stored kind, not the
    // C++ type, that rules out a copy.
    otherFamily->SetRawKind(0);
    raw->Add(otherFamily);
    a->SetRawData(raw);

    QVDataCloner cloner(&source, &target);
    QVRawRecord* copy = cloner.CloneObject(static_cast<QVRawRecord*>(observation), a);
    ASSERT_NE(copy, nullptr);
    QVDataset* targetA = target.FindDataset(zvl::WString(L"A"));
    ASSERT_NE(targetA, nullptr);
    // The target dataset had no raw data of its own; copying the first record into it created the
    // holder.
    ASSERT_NE(targetA->GetRawData(), nullptr);
    ASSERT_EQ(targetA->GetRawData()->GetCount(), 1);
    EXPECT_EQ(targetA->GetRawData()->GetRecord(0), copy);
    auto* copied = dynamic_cast<QVGnssObservation*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetName(), zvl::WString(L"OBS"));
    EXPECT_DOUBLE_EQ(copied->GetAntennaHeight(), 1.5);
    // The record is already known, so the call without a dataset returns the same copy and adds
    // nothing.
    EXPECT_EQ(cloner.CloneObject(static_cast<QVRawRecord*>(observation)), copy);

    // Families without a copy give null and add nothing.
    EXPECT_EQ(cloner.CloneObject(static_cast<QVRawRecord*>(otherFamily), a), nullptr);
    EXPECT_EQ(targetA->GetRawData()->GetCount(), 1);
}

TEST_F(ClonerFixture, SessionsMergeByKindAndKey)
{
    QVEquipmentInfo equipment;
    // All three sessions share this key text and differ in name, so the name cannot be what makes
    // two of them merge.
    equipment.text1 = zvl::WString(L"KEY");
    QVValueObsSession first;
    first.SetName(zvl::WString(L"S1"));
    first.SetEquipment(equipment);
    QVValueObsSession sameKey;
    sameKey.SetName(zvl::WString(L"S2"));
    sameKey.SetEquipment(equipment);
    // A session of another kind with the same key must stay separate, which is why the count rises
    // to two only here.
    QVSettingsObsSession otherKind;
    otherKind.SetName(zvl::WString(L"S3"));
    otherKind.SetEquipment(equipment);
    otherKind.SetInt(7);

    ASSERT_EQ(target.GetObservationSessions(), nullptr);
    QVDataCloner cloner(&source, &target);
    QVObsSession* copy = cloner.CloneObject(static_cast<QVObsSession*>(&first));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(target.GetObservationSessions(), nullptr);
    EXPECT_EQ(target.GetObservationSessions()->GetSessionCount(), 1);
    EXPECT_EQ(copy->GetName(), zvl::WString(L"S1"));

    EXPECT_EQ(cloner.CloneObject(static_cast<QVObsSession*>(&sameKey)), copy);
    QVObsSession* settingsCopy = cloner.CloneObject(static_cast<QVObsSession*>(&otherKind));
    ASSERT_NE(settingsCopy, nullptr);
    EXPECT_NE(settingsCopy, copy);
    // The value comes back through this variable and the return value tells whether the session
    // has one, so both are checked.
    std::uint32_t value = 0;
    EXPECT_TRUE(settingsCopy->GetInt(value));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(target.GetObservationSessions()->GetSessionCount(), 2);
    // The factory answers a kind it does not know with null, so callers have to test its result.
    EXPECT_EQ(CreateObsSession(2), nullptr);
}

TEST_F(ClonerFixture, TemplatesAndPartsMergeByName)
{
    // The flag is set to show that it is carried over when the target's template collection is
    // created for the first copy.
    auto* templates = new QVXSectionTemplates(true);
    auto* shape = new QVXSectionTemplate();
    shape->SetName(zvl::WString(L"T"));
    shape->AddPoint(new QVXSectionTemplatePoint());
    templates->Add(shape);
    source.SetXSectionTemplates(templates);

    QVDataCloner cloner(&source, &target);
    QVXSectionTemplate* copy = cloner.CloneObject(shape);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(target.GetXSectionTemplates(), nullptr);
    EXPECT_TRUE(target.GetXSectionTemplates()->GetFlag());
    EXPECT_EQ(target.GetXSectionTemplates()->Find(zvl::WString(L"T")), copy);
    EXPECT_EQ(copy->GetPointCount(), 1);
    // An empty template with a name already in the target: the earlier copy is returned and its
    // point is kept.
    QVXSectionTemplate twin;
    twin.SetName(zvl::WString(L"T"));
    EXPECT_EQ(cloner.CloneObject(&twin), copy);

    // Parts need a parts dictionary in the target.
    QVVerticalAlignment part;
    part.SetName(zvl::WString(L"V"));
    part.SetLength(12.0);
    {
        // Uses a cloner of its own, so that the null result for this part cannot be remembered by
        // the one used below.
        QVDataCloner early(&source, &target);
        EXPECT_EQ(early.CloneObject(&part), nullptr);
    }
    // Unlike the template collection, the parts dictionary is not made by the cloner. It has to
    // exist in the target before a part can be copied.
    QVAlignmentPartsDictionary* parts = target.GetOrCreateAlignmentParts();
    QVAlignmentPart* partCopy = cloner.CloneObject(&part);
    ASSERT_NE(partCopy, nullptr);
    EXPECT_EQ(parts->FindPart(1, zvl::WString(L"V")), partCopy);
    EXPECT_DOUBLE_EQ(partCopy->GetLength(), 12.0);
    QVVerticalAlignment sameName;
    sameName.SetName(zvl::WString(L"V"));
    EXPECT_EQ(cloner.CloneObject(&sameName), partCopy);
    OddKindPart badKind;
    EXPECT_EQ(cloner.CloneObject(&badKind), nullptr);

    // An alignment's parts are re-linked to the copies.
    QVDataset* a = AddSourceDataset(L"A");
    auto* alignment = new QVAlignment();
    alignment->SetName(zvl::WString(L"AL"));
    // The part is a local of the test, so the alignment can only refer to it and must not own it.
    alignment->AddPart(&part);
    a->AddAlignment(alignment);
    QVAlignment* alignmentCopy = cloner.CloneObject(alignment, a);
    ASSERT_NE(alignmentCopy, nullptr);
    // The part was cloned earlier, so the copied alignment gets that same copy, looked up under
    // kind 1.
    EXPECT_EQ(alignmentCopy->GetActivePart(1), partCopy);
}

TEST_F(ClonerFixture, ManagementObjectsMergeByIdAndLinksAreRelinked)
{
    QVManagementStore* store = source.GetManagement();
    // Only the first byte is given and the other fifteen are zero, so the two identifiers differ
    // in one byte.
    const std::uint8_t idA[16] = {1};
    const std::uint8_t idB[16] = {2};
    auto parent = std::make_shared<QVManagementItem>();
    parent->SetName(zvl::WString(L"Parent"));
    parent->SetId(QVManagementId(idA));
    auto child = std::make_shared<QVManagementItem>();
    child->SetName(zvl::WString(L"Child"));
    child->SetId(QVManagementId(idB));
    parent->AddChild(child);
    store->AddItem(parent);
    store->AddItem(child);
    auto link = std::make_shared<QVManagementItemLink>(parent, child);
    link->SetCode(9);
    store->AddItemLink(link);

    // The target already has an item with the parent's identifier.
    auto held = std::make_shared<QVManagementItem>();
    // The name differs from the source parent's on purpose: the match must come from the
    // identifier alone.
    held->SetName(zvl::WString(L"Held"));
    held->SetId(QVManagementId(idA));
    target.GetManagement()->AddItem(held);

    QVDataCloner cloner(&source, &target);
    store->CloneAll(&cloner);
    QVManagementStore* copies = target.GetManagement();
    // The held item stands in for the parent and only the child is added, so there are two items
    // and not three.
    ASSERT_EQ(copies->GetItemCount(), 2);
    EXPECT_EQ(copies->GetItem(0), held);
    std::shared_ptr<QVManagementItem> childCopy = copies->GetItem(1);
    EXPECT_EQ(childCopy->GetName(), zvl::WString(L"Child"));
    ASSERT_EQ(copies->GetItemLinkCount(), 1);
    // The link joined the source's parent and child. Its copy must join what those became in the
    // target, the held item and the child's copy, not the source's objects.
    EXPECT_EQ(copies->GetItemLink(0)->GetItemA(), held);
    EXPECT_EQ(copies->GetItemLink(0)->GetItemB(), childCopy);
    EXPECT_EQ(copies->GetItemLink(0)->GetCode(), 9u);
}

TEST_F(ClonerFixture, ManagementGroupCopiesItsObjectsIntoTheMatchingDatasets)
{
    QVDataset* a = AddSourceDataset(L"A");
    auto* region = new QVRegion();
    region->SetSecondName(zvl::WString(L"R"));
    a->AddRegion(region);
    // Belongs to no dataset of the source, so there is no target dataset to copy it into and the
    // group's copy goes without it.
    QVRegion stray;
    stray.SetSecondName(zvl::WString(L"Nowhere"));
    auto group = std::make_shared<QVManagementGroup>();
    group->SetName(zvl::WString(L"G"));
    group->AddRegion(region);
    group->AddRegion(&stray);
    source.GetManagement()->AddGroup(group);

    QVDataCloner cloner(&source, &target);
    QVManagementGroup* copy = cloner.CloneObject(group.get());
    ASSERT_NE(copy, nullptr);
    QVDataset* targetA = target.FindDataset(zvl::WString(L"A"));
    // Nobody cloned A itself. The dataset was made because the group's region had to go somewhere.
    ASSERT_NE(targetA, nullptr);
    // Two regions in the source group, one in the copy: the stray is dropped without failing the
    // group.
    ASSERT_EQ(copy->GetRegionCount(), 1);
    EXPECT_EQ(copy->GetRegion(0), targetA->GetRegion(0));
    EXPECT_NE(copy->GetRegion(0), region);
}

TEST_F(ClonerFixture, EquipmentGroupsHoldTheCopiedCalibrations)
{
    // The calibration is made with an empty equipment pointer, so the copy has to cope with a
    // record that has no equipment.
    auto record = std::make_shared<QVCalibrationRecord>(std::shared_ptr<QVEquipment>());
    record->SetName(zvl::WString(L"CAL"));
    QVEquipmentGroup group(true);
    group.SetName(zvl::WString(L"G"));
    group.SetSecondName(zvl::WString(L"G2"));
    group.AddItem(record);

    QVDataCloner cloner(&source, &target);
    QVEquipmentGroup* copy = cloner.CloneObject(&group);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetFlag());
    EXPECT_EQ(target.FindEquipmentGroup(zvl::WString(L"G2")).get(), copy);
    ASSERT_EQ(copy->GetItemCount(), 1);
    // The group's item and a direct request for the record lead to the same copy, so the
    // calibration is not duplicated.
    EXPECT_EQ(copy->GetItem(0).get(), cloner.CloneObject(record.get()));
    EXPECT_NE(copy->GetItem(0), record);

    QVEquipmentGroup twin;
    // Only the second name is set. That is the key of the lookup, so the twin resolves to the
    // group copied above although its first name was never given.
    twin.SetSecondName(zvl::WString(L"G2"));
    EXPECT_EQ(cloner.CloneObject(&twin), copy);
}

TEST_F(ClonerFixture, DictionariesBecomeCurrentOnlyWhenNew)
{
    auto bim = std::make_shared<QVBimProjectDictionary>();
    bim->SetSecondName(zvl::WString(L"B"));
    auto clouds = std::make_shared<QVPointCloudDictionary>();
    clouds->SetSecondName(zvl::WString(L"C"));
    auto heldClouds = std::make_shared<QVPointCloudDictionary>();
    heldClouds->SetSecondName(zvl::WString(L"Held"));
    target.GetPointClouds()->Add(heldClouds);
    QVPointCloudDictionary twin;
    twin.SetSecondName(zvl::WString(L"Held"));

    QVDataCloner cloner(&source, &target);
    QVBimProjectDictionary* bimCopy = cloner.CloneObject(bim.get());
    ASSERT_NE(bimCopy, nullptr);
    // A dictionary newly added to the target also becomes the cloner's current one.
    EXPECT_EQ(cloner.GetCurrentBimDictionary().get(), bimCopy);
    EXPECT_EQ(target.GetBimProjects()->FindByName(zvl::WString(L"B")).get(), bimCopy);

    QVPointCloudDictionary* cloudCopy = cloner.CloneObject(clouds.get());
    ASSERT_NE(cloudCopy, nullptr);
    EXPECT_EQ(cloner.GetCurrentPointCloudDictionary().get(), cloudCopy);
    // Found by name in the target, so it is returned as it is and the current dictionary remains
    // the one copied before. The count of 2 covers that copy and the held one.
    EXPECT_EQ(cloner.CloneObject(&twin), heldClouds.get());
    EXPECT_EQ(cloner.GetCurrentPointCloudDictionary().get(), cloudCopy);
    EXPECT_EQ(target.GetPointClouds()->GetCount(), 2);
}

TEST_F(ClonerFixture, RecordsKeptOncePerContainer)
{
    QVSettingsRecord settings;
    settings.text = zvl::WString(L"S");
    auto* rsm = new QVRsmData();
    rsm->SetName(zvl::WString(L"ROOT"));
    source.SetRsmData(rsm);

    QVDataCloner cloner(&source, &target);
    QVSettingsRecord* copy = cloner.CloneObject(&settings);
    ASSERT_NE(copy, nullptr);
    // The result is the target's own settings record, so the caller must not delete it.
    EXPECT_EQ(copy, target.GetSettingsRecord());
    EXPECT_EQ(copy->text, zvl::WString(L"S"));

    QVRsmData* root = cloner.CloneObject(rsm);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, rsm);
    // The target had no root, so the copy becomes its root and is owned there.
    EXPECT_EQ(target.GetRsmData(), root);
    EXPECT_EQ(root->GetName(), zvl::WString(L"ROOT"));

    // A target with a root of its own keeps it.
    QVData other{options};
    // This root has no name while the source's is called ROOT. It is still the one returned,
    // because a container has a single root and names play no part.
    auto* own = new QVRsmData();
    other.SetRsmData(own);
    QVDataCloner second(&source, &other);
    EXPECT_EQ(second.CloneObject(rsm), own);
}

TEST_F(ClonerFixture, DatasetCopyCarriesItsSharedCollections)
{
    QVDataset* a = AddSourceDataset(L"A");
    // Built without a configuration, so the dataset copy also has to handle a report whose
    // configuration pointer is empty.
    auto report = std::make_shared<QVStakeReport>(std::shared_ptr<QVStakeReportConfig>());
    a->AddStakeReport(report);
    auto holes = std::make_shared<QVHoleDictionary>();
    a->AddHoleDictionary(holes);

    QVDataCloner cloner(&source, &target);
    QVDataset* copy = cloner.CloneObject(a);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetStakeReportCount(), 1);
    // The collections hold shared pointers, so copying the pointer would compile and leave both
    // containers using one report. The copy must be a separate object; the same goes for the hole
    // dictionary.
    EXPECT_NE(copy->GetStakeReport(0), report);
    ASSERT_EQ(copy->GetHoleDictionaryCount(), 1);
    EXPECT_NE(copy->GetHoleDictionary(0), holes);
}
