/*
 * Runs copies from one QVData to another, through CopyTo or a QVDataCloner, and checks the result
 * code together with what arrived in the target. A QVFilter picks kinds, names, codes and extra
 * bits, and an empty one stands for everything. The expected codes are 0 for a finished run, 1 for
 * a refused one, 2 when the run meets a kind it has no pass for, and 3 when a pass lacks the
 * dataset or cloner it needs. Each test gets a freshly filled source and an empty target from the
 * fixture. Tests that keep one cloner for several runs check that its memory of earlier copies
 * still agrees with the objects the target holds.
 */
#include "qvUtils/QVDataCloner.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVJobSettings.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVManagement.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVRegion.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/QVFilter.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <memory>

using namespace zvl::qv;

namespace {

zvl::WString W(const wchar_t* text) { return zvl::WString(text); }

// The point is allocated here and not freed, so the caller has to hand it to a dataset.
// Coordinates are the same for each point, which leaves names and counts as the means of telling
// copies apart.
QVPoint* MakePoint(const wchar_t* name, QVLayer* layer = nullptr)
{
    auto* p = new QVPoint();
    p->SetName(W(name));
    p->SetXYZ(1.0, 2.0, 3.0);
    if (layer)
        p->SetLayer(layer);
    return p;
}

// Kinds are added in the order listed, so {12, 2} and {2, 12} are built by different call
// sequences; the result table relies on this to show that call order doesn't matter.
QVFilter Select(std::initializer_list<int> kinds)
{
    QVFilter filter;
    for (int k : kinds)
        filter.SelectKind(k);
    return filter;
}

// Compares the exact object type, so an arc or a circle isn't counted as a line. The dataset
// pointer is dereferenced unchecked, hence callers test it for null first.
int CountKind(const QVDataset* ds, std::uint32_t kind)
{
    int n = 0;
    for (int i = 0; i < ds->GetObjectCount(); ++i)
        if (ds->GetObject(i)->GetObjectType() == kind)
            ++n;
    return n;
}

// A job with one dataset "A" of two points and a line on layer "Walls", a second dataset "B",
// a feature code and a layer.
struct CopyRunFixture : ::testing::Test
{
    // Must stay declared before source and target: members are initialized in declaration order,
    // and both are constructed from it.
    QVDataOptions options;
    QVData source{options};
    QVData target{options};
    // Plain pointers to objects that SetUp hands to source; nothing here deletes them.
    QVDataset* a = nullptr;
    QVDataset* b = nullptr;
    QVLayer* walls = nullptr;

    // A is added before B, so A has index 0 and B index 1. Tests that don't change the current
    // index expect the contents of A to be copied.
    void SetUp() override
    {
        walls = new QVLayer();
        walls->SetName(W(L"Walls"));
        source.GetOrCreateLayersLibrary()->AddLayer(walls);
        source.GetOrCreateDataDictionary()->AddFeatureCode(new QVFeatureCode(W(L"TREE")));
        // The value 5 is a marker: finding it in a target shows that the job settings were copied,
        // and a refused run must leave a different value there.
        source.GetJobSettings().SetDistanceUnit(5);

        a = new QVDataset(W(L"A"));
        source.AddDataset(a);
        a->AddObject(MakePoint(L"P1", walls));
        a->AddObject(MakePoint(L"P2"));
        auto* line = new QVLine(false);
        line->SetName(W(L"L1"));
        line->SetLayer(walls);
        a->AddObject(line);
        b = new QVDataset(W(L"B"));
        source.AddDataset(b);
        b->AddObject(MakePoint(L"B1"));
    }

    // Null when the target has no dataset of that name, which some tests use to show that nothing
    // was created. Assert on it before dereferencing.
    QVDataset* TargetA() const { return target.FindDataset(W(L"A")); }
    bool TargetHasCode() const
    {
        // A target that received no codes may have no dictionary at all, so the pointer is tested
        // before the lookup.
        return target.GetDataDictionary() && target.GetDataDictionary()->FindFeatureCode(W(L"TREE"));
    }
};

} // namespace

// Each row gives a filter, the expected result code, whether feature code TREE arrives and how
// many points arrive in dataset A.
TEST_F(CopyRunFixture, ResultCodesAndWhatEachSelectionCopies)
{
    struct Case
    {
        const char* what;
        QVFilter filter;
        std::int32_t result;
        bool code;
        int points;
    };
    QVFilter extra2;
    extra2.SelectExtra(2);
    QVFilter bit40 = Select({40});
    // Of P1 and P2 only P2 carries the listed name, so one point is expected.
    QVFilter pointsNamed = Select({0});
    pointsNamed.AddName(0, W(L"P2"));
    // Only P1 lies on layer Walls, so the code condition also leaves one point, but a different
    // one.
    QVFilter pointsOnWalls = Select({0});
    pointsOnWalls.AddCode(W(L"Walls"));
    // Result 2 doesn't undo earlier passes, which run by ascending kind. With {12, 2} kind 2 still
    // goes first, so TREE arrives before the run stops at 12; with {0, 12} both points are already
    // there. Kind 12 alone stops before anything but the settings is copied.
    const Case cases[] = {
        {"empty filter copies all", QVFilter(), 0, true, 2},
        {"no pass for 12", Select({12}), 2, false, 0},
        {"2 before 12", Select({2, 12}), 2, true, 0},
        {"12 then 2 runs in ascending order", Select({12, 2}), 2, true, 0},
        {"2 before 28", Select({28, 2}), 2, true, 0},
        {"0 runs before 12", Select({0, 12}), 2, false, 2},
        {"localization is skipped", Select({14}), 0, false, 0},
        {"bit 40 is never examined", bit40, 0, false, 0},
        {"extra bit 2 is never examined", extra2, 0, false, 0},
        {"points and codes", Select({0, 2}), 0, true, 2},
        {"point name test", pointsNamed, 0, false, 1},
        {"layer test", pointsOnWalls, 0, false, 1},
    };
    for (const Case& c : cases)
    {
        // A new target for each row, since copies left by an earlier row would distort the code
        // and point checks.
        QVData into(options);
        EXPECT_EQ(source.CopyTo(&into, c.filter), c.result) << c.what;
        // Expected for the rows with result 2 as well, so the settings have to be copied before a
        // pass can stop the run.
        EXPECT_EQ(into.GetJobSettings().GetDistanceUnit(), 5u) << c.what;
        const bool code = into.GetDataDictionary() && into.GetDataDictionary()->FindFeatureCode(W(L"TREE"));
        EXPECT_EQ(code, c.code) << c.what;
        QVDataset* copied = into.FindDataset(W(L"A"));
        EXPECT_EQ(copied ? CountKind(copied, QVKindPoint) : 0, c.points) << c.what;
        // A selection such as {2, 12} needs no coordinates and must not leave an empty dataset
        // behind. The empty filter is left out of this check because it copies the dataset too.
        if (!c.filter.IsEmpty() && !c.filter.NeedsCoordinates())
        {
            EXPECT_EQ(into.GetDatasetCount(), 0) << c.what;
        }
    }
}

TEST_F(CopyRunFixture, SelectionsOfOutsideNumbersNeverCrash)
{
    QVFilter filter;
    // Negative and very large kinds would be out of range as an index or a shift count, so the
    // filter has to cope with them both when they are added and when the run examines it.
    filter.SelectKind(INT_MIN);
    filter.SelectKind(-1);
    filter.SelectKind(1000);
    filter.AddName(INT_MIN, W(L"x"));
    const std::int32_t result = source.CopyTo(&target, filter);
    // Either code is accepted; what matters is that the run returns normally with one of the two.
    EXPECT_TRUE(result == 0 || result == 2);
}

TEST_F(CopyRunFixture, CopyToItselfOrNullCopiesNothing)
{
    // Taken before the calls, because a self-copy that did run would append objects to the very
    // dataset it walks.
    const std::int32_t before = a->GetObjectCount();
    EXPECT_EQ(source.CopyTo(&source, QVFilter()), 1);
    EXPECT_EQ(source.CopyTo(&source, Select({0})), 1);
    EXPECT_EQ(a->GetObjectCount(), before);
    EXPECT_EQ(source.CopyTo(nullptr, QVFilter()), 1);
    EXPECT_EQ(source.GetDatasetCount(), 2);
}

TEST_F(CopyRunFixture, DatasetPassesNeedDatasets)
{
    // Has no datasets at all, so each kind listed below must end with 3 rather than 0, even though
    // there is simply nothing to copy.
    QVData empty(options);
    for (int k : {0, 1, 3, 4, 10, 11, 13, 15, 16, 18, 19, 22, 24, 26})
    {
        QVData into(options);
        EXPECT_EQ(empty.CopyTo(&into, Select({k})), 3) << k;
    }
    QVFilter extra0;
    extra0.SelectExtra(0);
    EXPECT_EQ(empty.CopyTo(&target, extra0), 3);
    // The empty filter copies what there is without datasets.
    EXPECT_EQ(empty.CopyTo(&target, QVFilter()), 0);

    // Numbered items need the source's own cloner.
    QVFilter extra1;
    extra1.SelectExtra(1);
    // Built directly instead of by the source. The same filter with the same source and target
    // gives 3 here and 0 through CopyTo, so the outcome depends on which cloner runs it.
    QVDataCloner detached(&source, &target);
    EXPECT_EQ(detached.Run(extra1), 3);
    EXPECT_EQ(source.CopyTo(&target, extra1), 0);
}

TEST_F(CopyRunFixture, OnlyTheCurrentDatasetIsWalked)
{
    // Index 1 is dataset B, which holds the single point B1. A must not even be created in the
    // target.
    source.SetCurrentDatasetIndex(1);
    EXPECT_EQ(source.CopyTo(&target, Select({0})), 0);
    ASSERT_NE(target.FindDataset(W(L"B")), nullptr);
    EXPECT_EQ(target.FindDataset(W(L"B"))->GetObjectCount(), 1);
    EXPECT_EQ(TargetA(), nullptr);
}

TEST_F(CopyRunFixture, LinesPassTakesArcsCirclesAndBreaklines)
{
    // The arc, the circle and the next object have types of their own, yet kind 3 must bring them
    // along with L1. The area must stay behind, because it belongs to kind 4, which isn't selected
    // here.
    a->AddObject(new QVArc());
    a->AddObject(new QVCircle());
    a->AddObject(new VizEvoruzize(zvl::WString(), false));
    auto* area = new QVArea(false);
    a->AddObject(area);
    auto* skipped = MakePoint(L"P0");
    skipped->SetInt(0);
    a->AddObject(skipped);

    ASSERT_EQ(source.CopyTo(&target, Select({0, 3})), 0);
    QVDataset* copied = TargetA();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(CountKind(copied, QVKindLine), 1);
    EXPECT_EQ(CountKind(copied, QVKindArc), 1);
    EXPECT_EQ(CountKind(copied, QVKindCircle), 1);
    EXPECT_EQ(CountKind(copied, QVKindBreakline), 1);
    EXPECT_EQ(CountKind(copied, QVKindArea), 0);
    // A point whose integer property is 0 is not copied.
    EXPECT_EQ(CountKind(copied, QVKindPoint), 2);
    // The line's layer came along with it.
    ASSERT_NE(target.GetLayersLibrary(), nullptr);
    // P1 and L1 both refer to Walls, so a count of 1 also shows that a shared layer is copied once
    // and not once per object.
    EXPECT_EQ(target.GetLayersLibrary()->GetLayerCount(), 1);
}

TEST_F(CopyRunFixture, LayerNamesAreCaseSensitive)
{
    QVFilter filter = Select({17});
    filter.AddName(17, W(L"walls"));
    // A name that matches nothing is no error: the run still returns 0.
    EXPECT_EQ(source.CopyTo(&target, filter), 0);
    // Both outcomes count as nothing copied: no library, or one without layers.
    EXPECT_TRUE(!target.GetLayersLibrary() || target.GetLayersLibrary()->GetLayerCount() == 0);
    QVFilter exact = Select({17});
    exact.AddName(17, W(L"Walls"));
    EXPECT_EQ(source.CopyTo(&target, exact), 0);
    ASSERT_NE(target.GetLayersLibrary(), nullptr);
    EXPECT_EQ(target.GetLayersLibrary()->GetLayerCount(), 1);
}

TEST_F(CopyRunFixture, EmptyTargetDatasetTakesTheSourceSettingsAndName)
{
    auto* other = new QVDataset(W(L"Other"));
    target.AddDataset(other);
    a->GetCoordinateSystem().SetCoordinateType(3);
    ASSERT_EQ(source.CopyTo(&target, Select({0})), 0);
    // The empty dataset is reused in place, so the pointer other stays usable and shows the new
    // name and settings.
    EXPECT_EQ(target.GetDatasetCount(), 1);
    EXPECT_EQ(other->GetName(), W(L"A"));
    EXPECT_EQ(other->GetCoordinateSystem().GetCoordinateType(), 3u);
    EXPECT_EQ(CountKind(other, QVKindPoint), 2);
}

// Covers a target dataset that already holds an object, for pairs of source type s and target type
// t. kindAfter is the type the target dataset ends with, and renamed tells whether it takes the
// name A.
TEST_F(CopyRunFixture, ReconcileTable)
{
    struct Case
    {
        std::uint32_t s;
        std::uint32_t t;
        std::int32_t result;
        std::uint32_t kindAfter;
        bool renamed;
    };
    // Equal types 3 or 4 are accepted and the target takes the source's name. A mix of 3 and 4 is
    // accepted in both directions, ends as 3 and keeps the name Held. Types 1 and 2 are refused
    // even when both sides agree.
    const Case cases[] = {
        {4, 4, 0, 4, true}, {3, 3, 0, 3, true}, {3, 4, 0, 3, false}, {4, 3, 0, 3, false},
        {1, 1, 1, 1, false}, {1, 4, 1, 4, false}, {4, 1, 1, 1, false}, {2, 2, 1, 2, false},
    };
    for (const Case& c : cases)
    {
        QVData into(options);
        auto* held = new QVDataset(W(L"Held"));
        into.AddDataset(held);
        // This point keeps the dataset from being empty. Without it the target would just take
        // over the source's settings, as in the test before, and no row would be refused for its
        // target type.
        held->AddObject(MakePoint(L"H"));
        held->GetCoordinateSystem().SetCoordinateType(c.t);
        // Dataset a is shared by all rows, so its type has to be set again before each run.
        a->GetCoordinateSystem().SetCoordinateType(c.s);
        EXPECT_EQ(source.CopyTo(&into, Select({0})), c.result) << c.s << "/" << c.t;
        EXPECT_EQ(held->GetCoordinateSystem().GetCoordinateType(), c.kindAfter) << c.s << "/" << c.t;
        EXPECT_EQ(held->GetName() == W(L"A"), c.renamed) << c.s << "/" << c.t;
        // Refused: nothing copied, not even the job settings.
        EXPECT_EQ(held->GetObjectCount(), c.result == 0 ? 3 : 1) << c.s << "/" << c.t;
        if (c.result == 1)
        {
            EXPECT_NE(into.GetJobSettings().GetDistanceUnit(), 5u);
        }
    }
}

TEST_F(CopyRunFixture, RunWalksTheDatasetChosenAtTheStart)
{
    // A management group refers to a region of dataset B: copying it records B as the current
    // source dataset, yet the contents copied afterwards are those of A.
    auto* region = new QVRegion();
    region->SetSecondName(W(L"R"));
    // The region belongs to B while the group below merely refers to it, which is what makes the
    // copy reach into a dataset that isn't current.
    b->AddRegion(region);
    auto group = std::make_shared<QVManagementGroup>();
    group->SetName(W(L"G"));
    group->AddRegion(region);
    source.GetManagement()->AddGroup(group);

    ASSERT_EQ(source.CopyTo(&target, QVFilter()), 0);
    ASSERT_EQ(target.GetDatasetCount(), 1);
    QVDataset* copied = TargetA();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(CountKind(copied, QVKindPoint), 2);
    EXPECT_EQ(CountKind(copied, QVKindLine), 1);
    // The region referred to from the other dataset lands in the same target dataset.
    ASSERT_EQ(copied->GetRegionCount(), 1);
    ASSERT_EQ(target.GetManagement()->GetGroupCount(), 1);
    // The copied group must refer to the copied region inside the target, not to the one in the
    // source.
    EXPECT_EQ(target.GetManagement()->GetGroup(0)->GetRegion(0), copied->GetRegion(0));
    EXPECT_TRUE(TargetHasCode());
}

TEST_F(CopyRunFixture, RawDataPassReplacesTheTargetListAndForgetsOldCopies)
{
    auto* raw = new QVRawData();
    auto* observation = new QVGnssObservation();
    observation->SetName(W(L"OBS"));
    raw->Add(observation);
    a->SetRawData(raw);

    // The source keeps hold of this cloner, as the next check shows, so the test doesn't delete
    // it. Its memory of copied objects lasts from one run to the next.
    QVDataCloner* cloner = source.CreateCloner(&target);
    EXPECT_EQ(source.GetCloner(), cloner);
    ASSERT_EQ(cloner->Run(Select({18})), 0);
    ASSERT_NE(TargetA(), nullptr);
    ASSERT_NE(TargetA()->GetRawData(), nullptr);
    ASSERT_EQ(TargetA()->GetRawData()->GetCount(), 1);

    // A second step with the same cloner: the first copy is destroyed with the old list, so the
    // record is copied afresh instead of re-linked to freed memory.
    ASSERT_EQ(cloner->Run(Select({18})), 0);
    ASSERT_NE(TargetA()->GetRawData(), nullptr);
    ASSERT_EQ(TargetA()->GetRawData()->GetCount(), 1);
    EXPECT_EQ(TargetA()->GetRawData()->GetRecord(0)->GetName(), W(L"OBS"));
    // Asking for an object that was already copied returns the remembered copy. Equality with the
    // only record in the list proves that the cloner remembers the live record and not the one
    // destroyed with the first list.
    EXPECT_EQ(cloner->CloneObject(static_cast<QVRawRecord*>(observation)), TargetA()->GetRawData()->GetRecord(0));
    // And again through the whole-contents copy.
    ASSERT_EQ(cloner->Run(QVFilter()), 0);
    ASSERT_EQ(TargetA()->GetRawData()->GetCount(), 1);
    EXPECT_EQ(cloner->CloneObject(static_cast<QVRawRecord*>(observation)), TargetA()->GetRawData()->GetRecord(0));
}

TEST_F(CopyRunFixture, RawDataPassWithoutSourceRawDataLeavesNone)
{
    ASSERT_EQ(source.CopyTo(&target, Select({18})), 0);
    ASSERT_NE(TargetA(), nullptr);
    // The target is expected to have no raw data list at all, not an empty one.
    EXPECT_EQ(TargetA()->GetRawData(), nullptr);
}

TEST_F(CopyRunFixture, RunningFlagIsClearedAfterTheRun)
{
    QVDataCloner* cloner = source.CreateCloner(&target);
    EXPECT_FALSE(cloner->IsRunning());
    EXPECT_EQ(cloner->Run(Select({0})), 0);
    EXPECT_FALSE(cloner->IsRunning());
    // Only the running state ends with the run; the target dataset it used can still be asked for
    // afterwards.
    EXPECT_EQ(cloner->GetCurrentTargetDataset(), TargetA());
}

TEST_F(CopyRunFixture, ReplacedAttributeSetListIsForgotten)
{
    // The two lists are built with different arguments and belong to different datasets, so
    // copying B's list can't be taken for a repeat of A's.
    auto* setsA = new QVAttributeSetList();
    setsA->Add(CreateAttributeSet(0, 1));
    a->SetAttributeSets(setsA);
    auto* setsB = new QVAttributeSetList();
    setsB->Add(CreateAttributeSet(1, 2));
    b->SetAttributeSets(setsB);

    QVDataCloner* cloner = source.CreateCloner(&target);
    ASSERT_EQ(cloner->Run(QVFilter()), 0);
    QVDataset* copied = TargetA();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->GetAttributeSets(), nullptr);

    // A second step from B into the same target dataset replaces (destroys) the first copy.
    source.SetCurrentDatasetIndex(1);
    ASSERT_EQ(cloner->Run(QVFilter()), 0);
    // Still one dataset: the second run goes into the one made by the first, so copied remains
    // valid while the attribute set list inside it is replaced.
    ASSERT_EQ(target.GetDatasetCount(), 1);
    ASSERT_NE(copied->GetAttributeSets(), nullptr);
    EXPECT_EQ(copied->GetAttributeSets()->GetCount(), 1);

    // A's list is copied afresh (into a dataset named A again, the first one took B's name)
    // rather than answered with the destroyed copy.
    EXPECT_EQ(copied->GetName(), W(L"B"));
    QVAttributeSetList* again = cloner->CloneObject(setsA, a);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(TargetA(), nullptr);
    // The fresh copy must also be attached to the new dataset A, not just returned.
    EXPECT_EQ(again, TargetA()->GetAttributeSets());
    EXPECT_EQ(again->GetCount(), 1);
}

TEST_F(CopyRunFixture, PlanesPassTestsTheSecondNameAndTheLayer)
{
    // Each plane tests one outcome. North is on the layer but its name isn't listed, East is
    // listed but has no layer, and South meets both conditions. Names are alternatives to each
    // other, while name and layer must both hold.
    for (const wchar_t* name : {L"North", L"South", L"East"})
    {
        auto plane = std::make_shared<QVPlane>();
        plane->SetSecondName(W(name));
        // Wrapped in std::wstring because comparing the bare pointers would compare addresses, not
        // text.
        if (std::wstring(name) != L"East")
            plane->SetLayer(walls);
        a->AddRaster(plane);
    }
    QVFilter filter = Select({26});
    filter.AddName(26, W(L"South"));
    filter.AddName(26, W(L"East"));
    filter.AddCode(W(L"Walls"));
    ASSERT_EQ(source.CopyTo(&target, filter), 0);
    ASSERT_NE(TargetA(), nullptr);
    ASSERT_EQ(TargetA()->GetRasterCount(), 1);
    EXPECT_EQ(TargetA()->GetRaster(0)->GetSecondName(), W(L"South"));
    // The plane has to refer to a Walls layer of its own side; sharing the source's layer object
    // would tie the two QVData together.
    EXPECT_NE(TargetA()->GetRaster(0)->GetLayer(), walls);
    ASSERT_NE(TargetA()->GetRaster(0)->GetLayer(), nullptr);
    EXPECT_EQ(TargetA()->GetRaster(0)->GetLayer()->GetName(), W(L"Walls"));
}

TEST_F(CopyRunFixture, RoadsPassCopiesThePartsTheRoadsReferTo)
{
    struct Case
    {
        const char* what;
        bool partsInTarget;
        bool roadHasParts;
    };
    const Case cases[] = {
        {"target without a parts dictionary", false, true},
        {"target holding parts of those names", true, true},
        {"road without parts", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each row uses its own source instead of the fixture's, because the parts and the road
        // differ from row to row.
        QVData from(options);
        QVData into(options);
        auto* horizontal = new QVHorizontalAlignment();
        horizontal->SetName(W(L"H1"));
        // A marker length. A part newly copied into the target shows 120, while a part the target
        // already held must keep its 0.
        horizontal->SetLength(120.0);
        from.AddAlignmentPart(horizontal);
        auto* vertical = new QVVerticalAlignment();
        vertical->SetName(W(L"V1"));
        from.AddAlignmentPart(vertical);
        auto* dataset = new QVDataset(W(L"A"));
        from.AddDataset(dataset);
        auto* road = new QVAlignment();
        road->SetSecondName(W(L"ROAD"));
        if (c.roadHasParts)
        {
            road->AddHorizontalPart(horizontal, true);
            road->AddVerticalPart(vertical, true);
        }
        dataset->AddAlignment(road);

        QVAlignmentPart* heldHorizontal = nullptr;
        QVAlignmentPart* heldVertical = nullptr;
        if (c.partsInTarget)
        {
            heldHorizontal = new QVHorizontalAlignment();
            heldHorizontal->SetName(W(L"H1"));
            into.AddAlignmentPart(heldHorizontal);
            heldVertical = new QVVerticalAlignment();
            heldVertical->SetName(W(L"V1"));
            into.AddAlignmentPart(heldVertical);
        }

        // Kind 10 is the only selection, so parts can reach the target solely because a copied
        // road refers to them.
        ASSERT_EQ(from.CopyTo(&into, Select({10})), 0);
        QVDataset* copied = into.FindDataset(W(L"A"));
        ASSERT_NE(copied, nullptr);
        QVAlignment* roadCopy = copied->FindAlignment(W(L"ROAD"));
        ASSERT_NE(roadCopy, nullptr);
        EXPECT_NE(roadCopy, road);
        if (!c.roadHasParts)
        {
            EXPECT_EQ(roadCopy->GetHorizontalPartCount(), 0);
            // A road without parts must not cause an empty parts dictionary to be created.
            EXPECT_EQ(into.GetAlignmentParts(), nullptr);
            continue;
        }
        QVAlignmentPartsDictionary* parts = into.GetAlignmentParts();
        ASSERT_NE(parts, nullptr);
        // Index 0 lists horizontal parts and index 1 vertical ones; index 2 must stay empty
        // because the road refers to nothing there.
        ASSERT_EQ(parts->GetPartCount(0), 1);
        ASSERT_EQ(parts->GetPartCount(1), 1);
        EXPECT_EQ(parts->GetPartCount(2), 0);
        ASSERT_EQ(roadCopy->GetHorizontalPartCount(), 1);
        ASSERT_EQ(roadCopy->GetVerticalPartCount(), 1);
        // The road's copy has to be linked to the parts in the target's dictionary, whether they
        // were just copied or were there before.
        EXPECT_EQ(roadCopy->GetActiveHorizontalPart(), parts->GetPart(0, 0));
        EXPECT_EQ(roadCopy->GetActiveVerticalPart(), parts->GetPart(1, 0));
        EXPECT_NE(roadCopy->GetActiveHorizontalPart(), horizontal);
        EXPECT_NE(roadCopy->GetActiveVerticalPart(), vertical);
        if (c.partsInTarget)
        {
            // Merged by name: the target's own parts, unchanged.
            EXPECT_EQ(parts->GetPart(0, 0), heldHorizontal);
            EXPECT_EQ(parts->GetPart(1, 0), heldVertical);
            EXPECT_DOUBLE_EQ(heldHorizontal->GetLength(), 0.0);
        }
        else
        {
            EXPECT_EQ(parts->GetPart(0, 0)->GetName(), W(L"H1"));
            EXPECT_DOUBLE_EQ(parts->GetPart(0, 0)->GetLength(), 120.0);
        }
        // Copying must leave the source road linked to its own part.
        EXPECT_EQ(road->GetActiveHorizontalPart(), horizontal);
    }
}

TEST_F(CopyRunFixture, ObjectPassesOfOneRunEachTakeTheirKindsAndALaterRunSeesNewObjects)
{
    auto* area = new QVArea(false);
    area->SetName(W(L"A1"));
    a->AddObject(area);
    auto* skipped = MakePoint(L"P0");
    skipped->SetInt(0);
    a->AddObject(skipped);

    QVFilter filter = Select({0, 3, 4});
    // The name condition applies to kind 3 alone, so it shuts out L1 but leaves the points and the
    // area untouched.
    filter.AddName(3, W(L"none"));
    QVDataCloner* cloner = source.CreateCloner(&target);
    ASSERT_EQ(cloner->Run(filter), 0);
    QVDataset* copied = TargetA();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(CountKind(copied, QVKindPoint), 2); // P0 has integer property 0
    EXPECT_EQ(CountKind(copied, QVKindLine), 0);  // no line is named "none"
    EXPECT_EQ(CountKind(copied, QVKindArea), 1);

    // Objects added to the source between two runs of the same cloner are walked by the second.
    a->AddObject(MakePoint(L"P3"));
    ASSERT_EQ(cloner->Run(Select({0, 3})), 0);
    // Three, not five: P1 and P2 were copied by the first run and must not be added again, so only
    // P3 is new.
    EXPECT_EQ(CountKind(copied, QVKindPoint), 3);
    // This run's filter has no name condition, so L1, held back the first time, now arrives.
    EXPECT_EQ(CountKind(copied, QVKindLine), 1);
    EXPECT_EQ(CountKind(copied, QVKindArea), 1);
}
