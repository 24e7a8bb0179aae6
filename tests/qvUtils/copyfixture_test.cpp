/*
 * Copies a whole job into an empty or partly filled one through QVData::CopyTo and checks that the
 * result stands on its own. The fixture builds a source with objects that refer to each other
 * within a dataset, across datasets and from job-level collections. The tests add further kinds of
 * objects, copy, and then compare pointers: a copy must differ from its original, while two
 * references to one original must lead to one and the same copy. They also check that the source
 * still refers to its own objects.
 */
#include "qvUtils/QVDataCloner.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVDLReports.h"
#include "qvObjects/QVOrientationJob.h"
#include "qvObjects/QVPairedPointSurface.h"
#include "qvObjects/QVRoadSurveyList.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVBimProjectDictionary.h"
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCustomSymbols.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVEquipmentCalibration.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVManagement.h"
#include "qvObjects/QVObsSession.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVPointCloudDictionary.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVRegion.h"
#include "qvObjects/QVRsmData.h"
#include "qvObjects/QVSettingsRecord.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/QVFilter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;

namespace {

zvl::WString W(const wchar_t* text) { return zvl::WString(text); }

// The caller passes the new point on to a dataset or a block. All points share the coordinates 1,
// 2, 3, so tests tell them apart by name or address.
QVPoint* MakePoint(const wchar_t* name, QVLayer* layer)
{
    auto* p = new QVPoint();
    p->SetName(W(name));
    p->SetXYZ(1.0, 2.0, 3.0);
    p->SetLayer(layer);
    return p;
}

// Compares addresses, not contents: 1 means that the dataset holds this very object once, 0 that a
// reference leads outside it, and more that it was entered twice.
int CountCopies(const QVDataset* dataset, const QVDataObject* object)
{
    int n = 0;
    for (int i = 0; i < dataset->GetObjectCount(); ++i)
        n += dataset->GetObject(i) == object;
    return n;
}

// A job with one object of each copyable class; dataset A is current, dataset B holds objects
// that A's objects and the job's own collections refer to.
struct CopyFixture : ::testing::Test
{
    // Declared before the two jobs, which are constructed from it.
    QVDataOptions options;
    QVData source{options};
    QVData target{options};
    // The raw pointers are handed over to the source or its datasets in SetUp and are never
    // deleted by the fixture. They remain here so that tests can compare the originals with the
    // copies.
    QVDataset* a = nullptr;
    QVDataset* b = nullptr;
    QVLayer* walls = nullptr;
    QVFeatureCode* tree = nullptr;
    QVPoint* p1 = nullptr;
    QVPoint* remote = nullptr;
    QVLine* line = nullptr;
    QVSurface* surface = nullptr;
    QVRegion* regionB = nullptr;
    std::shared_ptr<QVPlane> plane;
    std::shared_ptr<QVBackgroundImage> image;
    std::shared_ptr<QVBlockDefinition> block;
    QVBlockReference* blockRef = nullptr;
    std::shared_ptr<QVHole> hole;
    std::shared_ptr<QVHoleDictionary> holeDictionary;
    std::shared_ptr<QVStakeReportConfig> config;
    std::shared_ptr<QVStakeReport> report;
    std::shared_ptr<QVCalibrationRecord> calibration;
    std::shared_ptr<QVEquipmentGroup> equipmentGroup;
    std::shared_ptr<QVBimProjectDictionary> bim;
    std::shared_ptr<QVPointCloudDictionary> clouds;
    std::shared_ptr<QVManagementGroup> group;
    QVObjectGroup* objectGroup = nullptr;
    QVGnssObservation* observation = nullptr;
    QVFieldReport* fieldReport = nullptr;

    void SetUp() override
    {
        // The layer and the feature code come first, because the objects built below point at
        // them.
        walls = new QVLayer();
        walls->SetName(W(L"Walls"));
        source.GetOrCreateLayersLibrary()->AddLayer(walls);
        tree = new QVFeatureCode(W(L"TREE"));
        source.GetOrCreateDataDictionary()->AddFeatureCode(tree);
        auto* xs = new QVXSectionTemplate();
        xs->SetName(W(L"XS"));
        source.AddXSectionTemplate(xs);
        source.AddKeyedText(new QVKeyedText(W(L"KEY"), W(L"VALUE")));

        a = new QVDataset(W(L"A"));
        source.AddDataset(a);
        b = new QVDataset(W(L"B"));
        source.AddDataset(b);

        p1 = MakePoint(L"P1", walls);
        a->AddObject(p1);
        a->AddObject(MakePoint(L"P2", walls));
        // Lies only in B. It reaches the target because the line in A uses it as a vertex.
        remote = MakePoint(L"B1", walls);
        b->AddObject(remote);

        // A line through a point of A and a point of B.
        line = new QVLine(true);
        line->SetName(W(L"L1"));
        line->SetLayer(walls);
        // The order counts: the tests expect the point of A at vertex 0 and the point of B at
        // vertex 1.
        line->AddVertexRef(p1);
        line->AddVertexRef(remote);
        a->AddObject(line);

        surface = new QVSurface();
        surface->SetName(W(L"S"));
        surface->SetLayer(walls);
        a->AddSurface(surface);

        auto* region = new QVRegion();
        region->SetSecondName(W(L"RA"));
        region->SetLayer(walls);
        a->AddRegion(region);
        // No object of A refers to this region; the management group below does, which makes it
        // the test of a reference from a job-level collection into another dataset.
        regionB = new QVRegion();
        regionB->SetSecondName(W(L"RB"));
        b->AddRegion(regionB);

        plane = std::make_shared<QVPlane>();
        plane->SetSecondName(W(L"PL"));
        plane->SetLayer(walls);
        a->AddRaster(plane);

        image = std::make_shared<QVBackgroundImage>();
        image->SetSecondName(W(L"IMG"));
        image->SetCode(walls);
        image->GetImageFile().SetFilePath(W(L"/images/site.jpg"));
        // A failed assertion leaves SetUp at once, and GoogleTest then skips the test body, so no
        // test runs on a half-built job.
        ASSERT_TRUE(a->AddBackgroundImage(image));

        block = std::make_shared<QVBlockDefinition>();
        block->SetName(W(L"BLK"));
        // This point belongs to the block alone and is in no dataset, yet it uses the common
        // layer, so copying the block has to relink it as well.
        block->AddObject(std::shared_ptr<QVDataObject>(MakePoint(L"BP", walls)));
        source.GetBlockDefinitions()->AddBlock(block, false);
        blockRef = new QVBlockReference();
        blockRef->SetBlock(block);
        blockRef->SetLayer(walls);
        a->AddObject(blockRef);

        hole = std::make_shared<QVHole>();
        hole->SetName(W(L"H1"));
        source.GetHoles()->AddHole(hole);
        holeDictionary = std::make_shared<QVHoleDictionary>();
        holeDictionary->SetName(W(L"HD"));
        // The same hole is in the job's list and in the dictionary of A. Both must lead to one
        // copy afterwards.
        holeDictionary->AddHole(hole);
        a->AddHoleDictionary(holeDictionary);

        config = std::make_shared<QVStakeReportConfig>(1);
        config->SetName(W(L"CFG"));
        source.GetStakeReportConfigs()->AddConfig(config);
        // The report shares its configuration with the job's list, again one object reached by two
        // ways.
        report = std::make_shared<QVStakeReport>(config);
        report->SetName(W(L"REP"));
        a->AddStakeReport(report);

        fieldReport = new QVFieldReport();
        fieldReport->SetName(W(L"FR"));
        a->AddFieldReport(fieldReport);

        // The record is made without equipment, so copying it also covers an empty reference.
        calibration = std::make_shared<QVCalibrationRecord>(std::shared_ptr<QVEquipment>());
        calibration->SetName(W(L"CAL"));
        source.AddCalibration(calibration);
        equipmentGroup = std::make_shared<QVEquipmentGroup>();
        equipmentGroup->SetName(W(L"EG"));
        // The copied group is looked up by this second name, which differs from the first to show
        // which one the search uses.
        equipmentGroup->SetSecondName(W(L"EG2"));
        equipmentGroup->AddItem(calibration);
        source.AddEquipmentGroup(equipmentGroup);

        bim = std::make_shared<QVBimProjectDictionary>();
        bim->SetSecondName(W(L"BIM"));
        source.GetBimProjects()->Add(bim);
        clouds = std::make_shared<QVPointCloudDictionary>();
        clouds->SetSecondName(W(L"PC"));
        source.GetPointClouds()->Add(clouds);

        group = std::make_shared<QVManagementGroup>();
        group->SetName(W(L"G"));
        // This is the link that brings the region of B into the copy.
        group->AddRegion(regionB);
        source.GetManagement()->AddGroup(group);

        objectGroup = new QVObjectGroup();
        objectGroup->SetName(W(L"OG"));
        objectGroup->AddMember(p1);
        a->AddObjectGroup(objectGroup);

        auto* raw = new QVRawData();
        observation = new QVGnssObservation();
        observation->SetName(W(L"OBS"));
        raw->Add(observation);
        a->SetRawData(raw);
    }
};

} // namespace

TEST_F(CopyFixture, EmptyFilterCopiesEveryObjectAndRelinksItsReferences)
{
    // CopyTo answers 0 on success, and a default filter leaves nothing out.
    ASSERT_EQ(source.CopyTo(&target, QVFilter()), 0);
    // The cloner stays reachable through the source after the copy and still knows which copy
    // belongs to which original.
    QVDataCloner* cloner = source.GetCloner();
    ASSERT_NE(cloner, nullptr);

    // Job-level collections.
    ASSERT_NE(target.GetLayersLibrary(), nullptr);
    ASSERT_EQ(target.GetLayersLibrary()->GetLayerCount(), 1);
    QVLayer* wallsCopy = target.GetLayersLibrary()->GetLayer(0);
    ASSERT_NE(wallsCopy, nullptr);
    EXPECT_NE(wallsCopy, walls);
    ASSERT_NE(target.GetDataDictionary(), nullptr);
    QVFeatureCode* treeCopy = target.GetDataDictionary()->FindFeatureCode(W(L"TREE"));
    ASSERT_NE(treeCopy, nullptr);
    EXPECT_NE(treeCopy, tree);
    ASSERT_NE(target.GetXSectionTemplates(), nullptr);
    EXPECT_EQ(target.GetXSectionTemplates()->GetCount(), 1);
    ASSERT_NE(target.FindKeyedText(W(L"KEY")), nullptr);
    EXPECT_EQ(target.FindKeyedText(W(L"KEY"))->GetText(), W(L"VALUE"));

    auto blockCopy = target.GetBlockDefinitions()->FindBlock(W(L"BLK"), false);
    ASSERT_NE(blockCopy, nullptr);
    EXPECT_NE(blockCopy, block);
    ASSERT_EQ(blockCopy->GetObjectCount(), 1);
    EXPECT_NE(blockCopy->GetObject(0), block->GetObject(0));
    // The point inside the block must use the layer in the target's library. A pointer left on the
    // source's layer would tie the two jobs together.
    EXPECT_EQ(blockCopy->GetObject(0)->GetLayer(), wallsCopy);

    auto holeCopy = target.GetHoles()->FindHole(W(L"H1"));
    ASSERT_NE(holeCopy, nullptr);
    EXPECT_NE(holeCopy, hole);

    ASSERT_EQ(target.GetStakeReportConfigs()->GetCount(), 1);
    auto configCopy = target.GetStakeReportConfigs()->GetAt(0);
    EXPECT_NE(configCopy, config);

    auto groupCopy = target.FindEquipmentGroup(W(L"EG2"));
    ASSERT_NE(groupCopy, nullptr);
    EXPECT_NE(groupCopy, equipmentGroup);
    ASSERT_EQ(groupCopy->GetItemCount(), 1);
    EXPECT_NE(groupCopy->GetItem(0), calibration);
    ASSERT_EQ(target.GetCalibrationCount(), 1);
    // The group's item and the job's calibration have to be one object. A second copy made for the
    // group alone would pass the check before this one and fail here.
    EXPECT_EQ(groupCopy->GetItem(0), target.GetCalibration(0));

    auto bimCopy = target.GetBimProjects()->FindByName(W(L"BIM"));
    ASSERT_NE(bimCopy, nullptr);
    EXPECT_NE(bimCopy, bim);
    ASSERT_EQ(target.GetPointClouds()->GetCount(), 1);

    // The dataset chosen at the start receives A's contents and what they refer to in B.
    ASSERT_EQ(target.GetDatasetCount(), 1);
    QVDataset* copied = target.FindDataset(W(L"A"));
    ASSERT_NE(copied, nullptr);
    // A was given P1, P2, the line and the block reference through AddObject. The one extra object
    // is B1, fetched through the line.
    EXPECT_EQ(copied->GetObjectCount(), a->GetObjectCount() + 1);

    // Asking for an object that is already copied gives back that copy, which is how the test gets
    // from an original to its counterpart. That the vertex found this way is in the dataset is
    // checked below.
    auto* lineCopy = static_cast<QVLine*>(cloner->CloneObject(line, a));
    ASSERT_NE(lineCopy, nullptr);
    EXPECT_NE(lineCopy, line);
    ASSERT_EQ(lineCopy->GetVertexCount(), 2);
    QVDataObject* p1Copy = lineCopy->GetVertexObject(0);
    QVDataObject* remoteCopy = lineCopy->GetVertexObject(1);
    ASSERT_NE(p1Copy, nullptr);
    ASSERT_NE(remoteCopy, nullptr);
    EXPECT_NE(p1Copy, p1);
    EXPECT_NE(remoteCopy, remote);
    EXPECT_EQ(p1Copy->GetName(), W(L"P1"));
    EXPECT_EQ(remoteCopy->GetName(), W(L"B1"));
    EXPECT_EQ(lineCopy->GetLayer(), wallsCopy);
    EXPECT_EQ(p1Copy->GetLayer(), wallsCopy);
    EXPECT_EQ(remoteCopy->GetLayer(), wallsCopy);
    bool remoteInCopy = false;
    // Compares addresses: the vertex must be held by the copied dataset itself and not just hang
    // on the line.
    for (int i = 0; i < copied->GetObjectCount(); ++i)
        remoteInCopy |= copied->GetObject(i) == remoteCopy;
    EXPECT_TRUE(remoteInCopy);

    // Block references point at the copied block.
    QVBlockReference* refCopy = nullptr;
    // Looks for the reference by kind, since its place in the dataset is not fixed by this test.
    // The cast is valid because the kind was checked first.
    for (int i = 0; i < copied->GetObjectCount(); ++i)
        if (copied->GetObject(i)->GetObjectType() == QVKindBlockReference)
            refCopy = static_cast<QVBlockReference*>(copied->GetObject(i));
    ASSERT_NE(refCopy, nullptr);
    EXPECT_EQ(refCopy->GetBlock(), blockCopy);

    ASSERT_EQ(copied->GetSurfaceCount(), 1);
    EXPECT_NE(copied->GetSurface(0), surface);
    EXPECT_EQ(copied->GetSurface(0)->GetLayer(), wallsCopy);

    // Both regions: A's own and B's, reached through the management group.
    ASSERT_EQ(copied->GetRegionCount(), 2);
    ASSERT_EQ(target.GetManagement()->GetGroupCount(), 1);
    auto groupCopyM = target.GetManagement()->GetGroup(0);
    EXPECT_NE(groupCopyM, group);
    ASSERT_NE(groupCopyM->GetRegion(0), nullptr);
    EXPECT_NE(groupCopyM->GetRegion(0), regionB);
    bool regionInCopy = false;
    for (int i = 0; i < copied->GetRegionCount(); ++i)
    {
        EXPECT_NE(copied->GetRegion(i), regionB);
        // The group must point at the region held by the dataset, not at a separate copy of it.
        regionInCopy |= copied->GetRegion(i) == groupCopyM->GetRegion(0);
    }
    EXPECT_TRUE(regionInCopy);

    ASSERT_EQ(copied->GetRasterCount(), 1);
    EXPECT_NE(copied->GetRaster(0), plane);
    EXPECT_EQ(copied->GetRaster(0)->GetLayer(), wallsCopy);

    ASSERT_EQ(copied->GetBackgroundImageCount(), 1);
    EXPECT_NE(copied->GetBackgroundImage(0), image);
    EXPECT_EQ(copied->GetBackgroundImage(0)->GetCode(), wallsCopy);

    ASSERT_EQ(copied->GetHoleDictionaryCount(), 1);
    auto dictionaryCopy = copied->GetHoleDictionary(0);
    EXPECT_NE(dictionaryCopy, holeDictionary);
    ASSERT_EQ(dictionaryCopy->GetHoleCount(), 1);
    // The dictionary must lead to the same hole as the job's list, not to an equal one.
    EXPECT_EQ(dictionaryCopy->GetHole(0), holeCopy);

    ASSERT_EQ(copied->GetStakeReportCount(), 1);
    EXPECT_NE(copied->GetStakeReport(0), report);
    EXPECT_EQ(copied->GetStakeReport(0)->GetConfig(), configCopy);

    ASSERT_EQ(copied->GetFieldReportCount(), 1);
    EXPECT_NE(copied->GetFieldReport(0), fieldReport);

    ASSERT_EQ(copied->GetObjectGroupCount(), 1);
    EXPECT_NE(copied->GetObjectGroup(0), objectGroup);

    ASSERT_NE(copied->GetRawData(), nullptr);
    ASSERT_EQ(copied->GetRawData()->GetCount(), 1);
    // The cast to the base class makes both sides the same pointer type, so the comparison is
    // between record addresses.
    EXPECT_NE(copied->GetRawData()->GetRecord(0), static_cast<QVRawRecord*>(observation));
    EXPECT_EQ(copied->GetRawData()->GetRecord(0)->GetName(), W(L"OBS"));

    // The source is untouched.
    EXPECT_EQ(source.GetDatasetCount(), 2);
    EXPECT_EQ(b->GetObjectCount(), 1);
    // Relinking must happen in the copy; the original line still ends at the original point of B.
    EXPECT_EQ(line->GetVertexObject(1), remote);
}

TEST_F(CopyFixture, AlignmentsGridsTablesAndSessionsAreCopiedWithTheirReferences)
{
    auto* alignment = new QVAlignment();
    alignment->SetSecondName(W(L"ROAD"));
    alignment->SetLayer(walls);
    a->AddAlignment(alignment);

    auto grid = std::make_shared<QVGrid>();
    grid->SetSecondName(W(L"GRID"));
    grid->SetLayer(walls);
    ASSERT_TRUE(a->AddGrid(grid));

    auto* table = new QVDLRecordTable();
    table->SetName(W(L"DL"));
    table->AddRecord(new QVDLRecord());
    a->AddDLRecordTable(table);

    auto* survey = new QVRoadSurveyList();
    survey->SetName(W(L"RS"));
    auto* item = new QVRoadSurveyItem();
    // The reference to check here: an item inside a list that points at a feature code of the
    // job's dictionary.
    item->SetFeatureCode(tree);
    survey->AddItem(item);
    a->AddRoadSurveyList(survey);

    auto* session = new QVScanningSession();
    session->SetName(W(L"SCAN"));
    a->AddScanningSession(session);
    auto* orientation = new QVOrientationJob();
    orientation->SetName(W(L"OJ"));
    a->AddOrientationJob(orientation);
    auto* paired = new QVPairedPointSurface();
    paired->SetName(W(L"PS"));
    a->AddPairedSurface(paired);

    auto* antenna = new QVAntenna();
    antenna->SetType(W(L"ANT"));
    // The antenna belongs to the job and not to a dataset, so it is expected in the target's own
    // list.
    source.AddAntenna(antenna);

    ASSERT_EQ(source.CopyTo(&target, QVFilter()), 0);
    QVDataset* copied = target.FindDataset(W(L"A"));
    ASSERT_NE(copied, nullptr);
    QVLayer* wallsCopy = target.GetLayersLibrary()->GetLayer(0);
    QVFeatureCode* treeCopy = target.GetDataDictionary()->FindFeatureCode(W(L"TREE"));

    QVAlignment* alignmentCopy = copied->FindAlignment(W(L"ROAD"));
    ASSERT_NE(alignmentCopy, nullptr);
    EXPECT_NE(alignmentCopy, alignment);
    EXPECT_EQ(alignmentCopy->GetLayer(), wallsCopy);

    ASSERT_EQ(copied->GetGridCount(), 1);
    EXPECT_NE(copied->GetGrid(0), grid);
    EXPECT_EQ(copied->GetGrid(0)->GetLayer(), wallsCopy);
    // The only raster is the plane from SetUp; the grid is counted apart from the rasters.
    EXPECT_EQ(copied->GetRasterCount(), 1);
    // The planes pass takes grids as well.
    {
        // Uses a fresh target, because the first one already holds the result of the full copy.
        // The filter now selects a single kind, and both the grid and the plane must still arrive.
        QVData into(options);
        QVFilter planes;
        planes.SelectKind(26);
        ASSERT_EQ(source.CopyTo(&into, planes), 0);
        ASSERT_NE(into.FindDataset(W(L"A")), nullptr);
        EXPECT_EQ(into.FindDataset(W(L"A"))->GetGridCount(), 1);
        EXPECT_EQ(into.FindDataset(W(L"A"))->GetRasterCount(), 1);
    }

    ASSERT_EQ(copied->GetDLRecordTableCount(), 1);
    EXPECT_NE(copied->GetDLRecordTable(0), table);
    ASSERT_EQ(copied->GetDLRecordTable(0)->GetRecordCount(), 1);
    // The table's record is compared as well, since a new table could still share its records with
    // the source.
    EXPECT_NE(copied->GetDLRecordTable(0)->GetRecord(0), table->GetRecord(0));

    ASSERT_EQ(copied->GetRoadSurveyListCount(), 1);
    QVRoadSurveyList* surveyCopy = copied->GetRoadSurveyList(0);
    EXPECT_NE(surveyCopy, survey);
    ASSERT_EQ(surveyCopy->GetItemCount(), 1);
    EXPECT_NE(surveyCopy->GetItem(0), item);
    // The item is new, and its feature code must be the one found in the target's dictionary.
    EXPECT_EQ(surveyCopy->GetItem(0)->GetFeatureCode(), treeCopy);

    ASSERT_EQ(copied->GetScanningSessionCount(), 1);
    EXPECT_NE(copied->GetScanningSession(0), session);
    ASSERT_EQ(copied->GetOrientationJobCount(), 1);
    EXPECT_NE(copied->GetOrientationJob(0), orientation);
    ASSERT_EQ(copied->GetPairedSurfaceCount(), 1);
    EXPECT_NE(copied->GetPairedSurface(0), paired);

    ASSERT_EQ(target.GetAntennaCount(), 1);
    EXPECT_NE(target.GetAntenna(0), antenna);
    EXPECT_EQ(target.GetAntenna(0)->GetType(), W(L"ANT"));
}

TEST_F(CopyFixture, SymbolsCloudItemsAndAttributeSetsFollowTheirReferences)
{
    auto style = std::make_shared<QVCustomLineStyle>();
    style->SetName(W(L"DASH"));
    style->SetLength(2.0);
    // The style refers to the block from SetUp, which the job's block list holds too. After the
    // copy both must lead to one block.
    style->SetBlock(block);
    ASSERT_TRUE(source.GetCustomSymbols()->AddLineStyle(style));

    auto cloud = std::make_shared<QVPointCloud>();
    cloud->SetName(W(L"SCAN1"));
    cloud->SetLayer(walls);
    // The cloud hangs inside a dictionary that is itself in a job-level list, so its layer has to
    // be relinked two levels down.
    clouds->AddCloud(cloud);

    auto* sets = new QVAttributeSetList();
    sets->Add(CreateAttributeSet(0, 1));
    a->SetAttributeSets(sets);

    ASSERT_EQ(source.CopyTo(&target, QVFilter()), 0);
    QVLayer* wallsCopy = target.GetLayersLibrary()->GetLayer(0);
    auto blockCopy = target.GetBlockDefinitions()->FindBlock(W(L"BLK"), false);
    ASSERT_NE(blockCopy, nullptr);

    ASSERT_NE(target.GetCustomSymbols(), nullptr);
    auto styleCopy = target.GetCustomSymbols()->FindLineStyle(W(L"DASH"));
    ASSERT_NE(styleCopy, nullptr);
    EXPECT_NE(styleCopy, style);
    // Equal blocks are not enough here: the style has to use the very block that the target's list
    // gives for BLK.
    EXPECT_EQ(styleCopy->GetBlock(), blockCopy);

    ASSERT_EQ(target.GetPointClouds()->GetCount(), 1);
    auto cloudsCopy = target.GetPointClouds()->FindByName(W(L"PC"));
    ASSERT_NE(cloudsCopy, nullptr);
    ASSERT_EQ(cloudsCopy->GetCloudCount(), 1u);
    EXPECT_NE(cloudsCopy->GetCloud(0), cloud);
    EXPECT_EQ(cloudsCopy->GetCloud(0)->GetLayer(), wallsCopy);

    QVDataset* copied = target.FindDataset(W(L"A"));
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->GetAttributeSets(), nullptr);
    EXPECT_NE(copied->GetAttributeSets(), sets);
    ASSERT_EQ(copied->GetAttributeSets()->GetCount(), 1);
    // The list and the set in it are compared separately, since a copied list could still hold the
    // source's sets.
    EXPECT_NE(copied->GetAttributeSets()->GetSet(0), sets->GetSet(0));
}

TEST_F(CopyFixture, AlignmentPartsTemplatePointsAndConstantsAreCopiedNotShared)
{
    auto* part = new QVHorizontalAlignment();
    // Bears the same name as the hole from SetUp; each is searched in its own collection, so the
    // two do not meet.
    part->SetName(W(L"H1"));
    source.AddAlignmentPart(part);
    // SetUp already entered this template. Here it only gets a point, so that there is content
    // below the template to copy.
    auto* xs = source.GetXSectionTemplates()->Find(W(L"XS"));
    ASSERT_NE(xs, nullptr);
    auto* point = new QVXSectionTemplatePoint();
    point->SetName(W(L"XP"));
    point->SetValue(0, 1.5);
    xs->AddPoint(point);
    auto* constant = new QVNamedConstant();
    constant->SetName(W(L"K"));
    source.AddNamedConstant(constant);

    ASSERT_EQ(source.CopyTo(&target, QVFilter()), 0);
    ASSERT_NE(target.GetAlignmentParts(), nullptr);
    QVAlignmentPart* partCopy = target.GetAlignmentParts()->FindPart(0, W(L"H1"));
    ASSERT_NE(partCopy, nullptr);
    EXPECT_NE(partCopy, part);

    QVXSectionTemplate* xsCopy = target.GetXSectionTemplates()->Find(W(L"XS"));
    ASSERT_NE(xsCopy, nullptr);
    EXPECT_NE(xsCopy, xs);
    ASSERT_EQ(xsCopy->GetPointCount(), 1);
    EXPECT_NE(xsCopy->GetPoint(0), point);
    // The value shows that the point was copied with its contents and not merely created anew.
    EXPECT_DOUBLE_EQ(xsCopy->GetPoint(0)->GetValue(0), 1.5);

    ASSERT_EQ(target.GetNamedConstantCount(), 1);
    EXPECT_NE(target.GetNamedConstant(0), constant);
}

TEST_F(CopyFixture, SessionsAndNumberedItemsAreCopiedNotShared)
{
    auto* sessions = new QVObsSessionList();
    QVObsSession* session = CreateObsSession(0);
    ASSERT_NE(session, nullptr);
    session->SetName(W(L"S1"));
    ASSERT_TRUE(sessions->Add(session));
    source.SetObservationSessions(sessions);

    // A class known only to this test. The copy can get its type and value through Clone alone,
    // which returns a new object with the same value.
    struct Numbered : QVNumberedItem
    {
        int value = 0;
        explicit Numbered(int v) : value(v) {}
        QVNumberedItem* Clone() const override { return new Numbered(value); }
    };
    auto* numbered = new Numbered(7);
    // The number 12 is the key; the copy must be found under the same one.
    source.AddNumberedObject(12, numbered);

    QVRsmData* root = source.GetOrCreateRsmData();
    auto equipment = std::make_shared<QVEquipment>();
    equipment->SetName(W(L"TS1"));
    source.AddEquipment(equipment);

    ASSERT_EQ(source.CopyTo(&target, QVFilter()), 0);
    // The road-survey root goes to a target without one.
    ASSERT_NE(target.GetRsmData(), nullptr);
    EXPECT_NE(target.GetRsmData(), root);
    ASSERT_EQ(target.GetEquipmentCount(), 1);
    EXPECT_NE(target.GetEquipment(0), equipment);
    EXPECT_EQ(target.GetEquipment(0)->GetName(), W(L"TS1"));
    ASSERT_NE(target.GetObservationSessions(), nullptr);
    QVObsSession* sessionCopy = target.GetObservationSessions()->FindByName(W(L"S1"));
    ASSERT_NE(sessionCopy, nullptr);
    EXPECT_NE(sessionCopy, session);

    QVNumberedItem* numberedCopy = target.FindNumberedObject(12);
    ASSERT_NE(numberedCopy, nullptr);
    EXPECT_NE(numberedCopy, numbered);
    // The cast is valid because Clone above returns a Numbered. The value 7 shows that it was
    // used.
    EXPECT_EQ(static_cast<Numbered*>(numberedCopy)->value, 7);
}

TEST_F(CopyFixture, BimElementsReferToTheCopiedItemsOfTheCopiedDictionary)
{
    // Builds a small graph in which the element refers to a set, a node, a group, a project and a
    // child element, and the child refers to the same project. The dictionary lists most of these
    // items as well, so each can be reached by more than one way.
    auto set = std::make_shared<QVBimAttributeSet>();
    set->SetName(W(L"SET"));
    set->AddAttribute(QVBimAttribute(W(L"Fire"), W(L"F30")));
    auto node = std::make_shared<QVBimNode>();
    node->SetSecondName(W(L"N"));
    auto childNode = std::make_shared<QVBimNode>();
    childNode->SetSecondName(W(L"NC"));
    // This node is given to the dictionary only through its parent, yet the copied dictionary is
    // expected to list both.
    node->AddChild(childNode);
    auto group = std::make_shared<QVBimGroup>();
    group->SetSecondName(W(L"GR"));
    auto project = std::make_shared<QVBimProject>(W(L"PR"));
    auto element = std::make_shared<QVBimElement>();
    element->SetSecondName(W(L"E"));
    element->SetAttributeSet(set);
    element->AddNode(node);
    element->AddGroup(group);
    element->SetProject(project);
    auto child = std::make_shared<QVBimElement>();
    child->SetSecondName(W(L"EC"));
    child->SetProject(project);
    element->AddChild(child);
    bim->AddElement(element);
    // The child is both a child of the first element and an entry of its own. It still must be
    // copied just once, which the element count of 2 checks.
    bim->AddElement(child);
    bim->SetMainElement(element);
    bim->AddAttributeSet(set);
    bim->AddNode(node);
    bim->AddGroup(group);
    bim->AddProject(project);
    // Points from a job-level dictionary into dataset A, at a point that the copy of A brings
    // along anyway.
    bim->SetReferenceObject(p1);

    ASSERT_EQ(source.CopyTo(&target, QVFilter()), 0);
    auto copy = target.GetBimProjects()->FindByName(W(L"BIM"));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, bim);

    // Each item once, none of them the source's.
    ASSERT_EQ(copy->GetElementCount(), 2u);
    ASSERT_EQ(copy->GetAttributeSetCount(), 1u);
    ASSERT_EQ(copy->GetNodeCount(), 2u);
    ASSERT_EQ(copy->GetGroupCount(), 1u);
    ASSERT_EQ(copy->GetProjectCount(), 1u);
    auto setCopy = copy->GetAttributeSet(0);
    auto nodeCopy = copy->FindNode(W(L"N"));
    auto childNodeCopy = copy->FindNode(W(L"NC"));
    auto groupCopy = copy->GetGroup(0);
    auto projectCopy = copy->GetProject(0);
    ASSERT_NE(nodeCopy, nullptr);
    ASSERT_NE(childNodeCopy, nullptr);
    EXPECT_NE(setCopy, set);
    EXPECT_NE(nodeCopy, node);
    EXPECT_NE(childNodeCopy, childNode);
    EXPECT_NE(groupCopy, group);
    EXPECT_NE(projectCopy, project);
    EXPECT_EQ(projectCopy->GetName(), W(L"PR"));
    EXPECT_EQ(setCopy->GetAttributeValue(0), W(L"F30"));
    ASSERT_EQ(nodeCopy->GetChildCount(), 1u);
    // The parent's child must be the node that the dictionary lists, so the tree and the list
    // share their nodes.
    EXPECT_EQ(nodeCopy->GetChild(0), childNodeCopy);

    // The elements keep their order, E before EC, as the names below confirm.
    auto elementCopy = copy->GetElement(0);
    auto childCopy = copy->GetElement(1);
    ASSERT_NE(elementCopy, nullptr);
    ASSERT_NE(childCopy, nullptr);
    EXPECT_NE(elementCopy, element);
    EXPECT_NE(childCopy, child);
    EXPECT_EQ(elementCopy->GetSecondName(), W(L"E"));
    EXPECT_EQ(childCopy->GetSecondName(), W(L"EC"));
    EXPECT_EQ(copy->GetMainElement(), elementCopy);
    EXPECT_EQ(elementCopy->GetAttributeSet(), setCopy);
    ASSERT_EQ(elementCopy->GetNodeCount(), 1u);
    EXPECT_EQ(elementCopy->GetNode(0), nodeCopy);
    ASSERT_EQ(elementCopy->GetGroupCount(), 1u);
    EXPECT_EQ(elementCopy->GetGroup(0), groupCopy);
    EXPECT_EQ(elementCopy->GetProject(), projectCopy);
    // Both elements lead to one project, as in the source.
    EXPECT_EQ(childCopy->GetProject(), projectCopy);
    ASSERT_EQ(elementCopy->GetChildCount(), 1u);
    EXPECT_EQ(elementCopy->GetChild(0), childCopy);

    // The placement's reference point is the copy of the point, held once by the copied dataset.
    QVDataset* copied = target.FindDataset(W(L"A"));
    ASSERT_NE(copied, nullptr);
    QVDataObject* reference = copy->GetReferenceObject();
    ASSERT_NE(reference, nullptr);
    EXPECT_NE(reference, p1);
    EXPECT_EQ(CountCopies(copied, reference), 1);
    // Still only B1 in addition to the objects of A: following the reference to P1 has not entered
    // it a second time.
    EXPECT_EQ(copied->GetObjectCount(), a->GetObjectCount() + 1);

    // The source keeps its own items.
    EXPECT_EQ(element->GetAttributeSet(), set);
    EXPECT_EQ(element->GetChild(0), child);
    EXPECT_EQ(bim->GetElementCount(), 2u);
}

TEST_F(CopyFixture, ManagementObjectsAreCopiedWithTheirReferencesRelinked)
{
    // Makes identifiers that differ in their first byte. They are carried over to the copies, so
    // the test can find each copy by the number of its original.
    auto id = [](std::uint8_t n) {
        QVManagementId value;
        value.bytes[0] = n;
        return value;
    };
    group->SetId(id(1));
    auto other = std::make_shared<QVManagementGroup>();
    other->SetName(W(L"G2"));
    other->SetId(id(2));
    ASSERT_TRUE(source.GetManagement()->AddGroup(other));
    auto* road = new QVAlignment();
    road->SetSecondName(W(L"ROAD"));
    a->AddAlignment(road);
    auto* area = new QVArea(false);
    area->SetName(W(L"AREA"));
    // The road lies in A but the area in B, so the group that refers to both draws in an object
    // from the dataset that is not copied for itself.
    b->AddObject(area);
    other->AddAlignment(road);
    other->AddArea(area);
    auto properties = std::make_shared<QVManagementPropertySet>();
    properties->SetName(W(L"PS"));
    properties->SetId(id(3));
    properties->SetText(W(L"values"));
    ASSERT_TRUE(source.GetManagement()->AddPropertySet(properties));
    // The assignment joins a group and a property set, which are also entries of the store and
    // must be copied once each.
    auto assignment = std::make_shared<QVManagementAssignment>(group, properties);
    assignment->SetName(W(L"AS"));
    assignment->SetId(id(4));
    assignment->AddPoint(1.0, 2.0, 3.0);
    ASSERT_TRUE(source.GetManagement()->AddAssignment(assignment));
    auto parent = std::make_shared<QVManagementItem>();
    parent->SetName(W(L"IP"));
    parent->SetId(id(5));
    // The parent item gathers references to each kind made above: group, property set, assignment
    // and, further down, a child item.
    parent->SetGroup(other);
    parent->SetPropertySet(properties);
    parent->AddAssignment(assignment);
    auto child = std::make_shared<QVManagementItem>();
    child->SetName(W(L"IC"));
    child->SetId(id(6));
    parent->AddChild(child);
    ASSERT_TRUE(source.GetManagement()->AddItem(parent));
    ASSERT_TRUE(source.GetManagement()->AddItem(child));
    // Called when both items are in the store, so that parent and child can be joined.
    source.GetManagement()->LinkParents();
    // The two sides of a link are not interchangeable; the checks expect the parent as A and the
    // child as B.
    auto itemLink = std::make_shared<QVManagementItemLink>(parent, child);
    itemLink->SetName(W(L"IL"));
    ASSERT_TRUE(source.GetManagement()->AddItemLink(itemLink));
    auto groupLink = std::make_shared<QVManagementGroupLink>(group, other);
    groupLink->SetSecondName(W(L"GL"));
    groupLink->SetValue(1, 2.5);
    ASSERT_TRUE(source.GetManagement()->AddGroupLink(groupLink));

    ASSERT_EQ(source.CopyTo(&target, QVFilter()), 0);
    QVManagementStore* store = target.GetManagement();
    // Exact counts, so an object reached by several references and copied more than once would
    // show up here.
    ASSERT_EQ(store->GetGroupCount(), 2);
    ASSERT_EQ(store->GetPropertySetCount(), 1);
    ASSERT_EQ(store->GetAssignmentCount(), 1);
    ASSERT_EQ(store->GetItemCount(), 2);
    ASSERT_EQ(store->GetItemLinkCount(), 1);
    ASSERT_EQ(store->GetGroupLinkCount(), 1);

    auto groupCopy = store->FindGroupById(id(1));
    auto otherCopy = store->FindGroupById(id(2));
    auto propertiesCopy = store->FindPropertySetById(id(3));
    auto assignmentCopy = store->FindAssignmentById(id(4));
    auto parentCopy = store->FindItemById(id(5));
    auto childCopy = store->FindItemById(id(6));
    ASSERT_NE(groupCopy, nullptr);
    ASSERT_NE(otherCopy, nullptr);
    ASSERT_NE(propertiesCopy, nullptr);
    ASSERT_NE(assignmentCopy, nullptr);
    ASSERT_NE(parentCopy, nullptr);
    ASSERT_NE(childCopy, nullptr);
    EXPECT_NE(groupCopy, group);
    EXPECT_NE(otherCopy, other);
    EXPECT_NE(propertiesCopy, properties);
    EXPECT_NE(assignmentCopy, assignment);
    EXPECT_NE(parentCopy, parent);
    EXPECT_NE(childCopy, child);
    EXPECT_EQ(propertiesCopy->GetText(), W(L"values"));

    // The group's alignment and area are the copies the dataset holds, each once.
    QVDataset* copied = target.FindDataset(W(L"A"));
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetAlignmentCount(), 1);
    ASSERT_EQ(otherCopy->GetAlignmentCount(), 1);
    // The group must share the alignment with the copied dataset.
    EXPECT_EQ(otherCopy->GetAlignment(0), copied->GetAlignment(0));
    EXPECT_NE(otherCopy->GetAlignment(0), road);
    ASSERT_EQ(otherCopy->GetAreaCount(), 1);
    ASSERT_NE(otherCopy->GetArea(0), nullptr);
    EXPECT_NE(otherCopy->GetArea(0), area);
    EXPECT_EQ(CountCopies(copied, otherCopy->GetArea(0)), 1);

    EXPECT_EQ(assignmentCopy->GetGroup(), groupCopy);
    EXPECT_EQ(assignmentCopy->GetPropertySet(), propertiesCopy);
    EXPECT_EQ(assignmentCopy->GetPointCount(), 1);

    EXPECT_EQ(parentCopy->GetGroup(), otherCopy);
    EXPECT_EQ(parentCopy->GetPropertySet(), propertiesCopy);
    ASSERT_EQ(parentCopy->GetAssignmentCount(), 1);
    EXPECT_EQ(parentCopy->GetAssignment(0), assignmentCopy);
    ASSERT_EQ(parentCopy->GetChildCount(), 1);
    // Children and parents are weak pointers that have to be locked for the comparison. One whose
    // target is gone gives null and fails the check, so the copied items must be held by the
    // target's store.
    EXPECT_EQ(parentCopy->GetChild(0).lock(), childCopy);
    EXPECT_EQ(childCopy->GetParent().lock(), parentCopy);

    auto itemLinkCopy = store->GetItemLink(0);
    EXPECT_NE(itemLinkCopy, itemLink);
    EXPECT_EQ(itemLinkCopy->GetItemA(), parentCopy);
    EXPECT_EQ(itemLinkCopy->GetItemB(), childCopy);
    auto groupLinkCopy = store->GetGroupLink(0);
    EXPECT_NE(groupLinkCopy, groupLink);
    EXPECT_EQ(groupLinkCopy->GetGroupA(), groupCopy);
    EXPECT_EQ(groupLinkCopy->GetGroupB(), otherCopy);
    // Links carry values besides their two ends, and these have to come along too.
    EXPECT_DOUBLE_EQ(groupLinkCopy->GetValue(1), 2.5);

    // The source's objects keep their own references.
    EXPECT_EQ(assignment->GetGroup(), group);
    // The way back from child to parent is the reference that relinking could most easily redirect
    // in the wrong job.
    EXPECT_EQ(child->GetParent().lock(), parent);
}

TEST_F(CopyFixture, SettingsRecordAndKeyedRecordsAreCopiedOrMerged)
{
    QVSettingsRecord settings;
    settings.text = W(L"job settings");
    settings.entries[2].text1 = W(L"third");
    settings.entries[2].value2 = 7;
    // The record is given to the source from a local variable, and the target later receives an
    // older one that the copy has to replace.
    source.SetSettingsRecord(settings);

    auto* antenna = new QVAntenna();
    antenna->SetType(W(L"ANT"));
    antenna->SetText3(W(L"ANT"));
    antenna->SetText4(W(L"radome"));
    source.AddAntenna(antenna);
    // Its type and third text equal those of the antenna that the target holds, and it has no
    // fourth text of its own.
    auto* shared = new QVAntenna();
    shared->SetType(W(L"SHARED"));
    shared->SetText3(W(L"S3"));
    source.AddAntenna(shared);
    // Makes raw data of a dataset refer to a job-level antenna, so the antenna's copy must be
    // known when the observation is relinked.
    observation->SetAntenna(antenna);

    // The target already holds a record of the second's keys: it is merged, not added.
    auto* held = new QVAntenna();
    held->SetType(W(L"SHARED"));
    held->SetText3(W(L"S3"));
    held->SetText4(W(L"kept"));
    target.AddAntenna(held);
    QVSettingsRecord old;
    old.text = W(L"old");
    target.SetSettingsRecord(old);

    ASSERT_EQ(source.CopyTo(&target, QVFilter()), 0);
    ASSERT_NE(target.GetSettingsRecord(), nullptr);
    // The target needs a record of its own; changing it must not reach into the source.
    EXPECT_NE(target.GetSettingsRecord(), source.GetSettingsRecord());
    EXPECT_EQ(target.GetSettingsRecord()->text, W(L"job settings"));
    EXPECT_EQ(target.GetSettingsRecord()->entries[2].text1, W(L"third"));
    EXPECT_EQ(target.GetSettingsRecord()->entries[2].value2, 7u);

    // The antenna already held and the copy of ANT; the one with the matching keys adds no third
    // entry.
    ASSERT_EQ(target.GetAntennaCount(), 2);
    EXPECT_EQ(target.GetAntenna(0), held);
    // The merge keeps the text that the target had, as the source's record has none to offer.
    EXPECT_EQ(held->GetText4(), W(L"kept"));
    QVAntenna* antennaCopy = target.GetAntenna(1);
    ASSERT_NE(antennaCopy, nullptr);
    EXPECT_NE(antennaCopy, antenna);
    EXPECT_EQ(antennaCopy->GetType(), W(L"ANT"));
    EXPECT_EQ(antennaCopy->GetText4(), W(L"radome"));

    // The raw observation's antenna is the target's copy.
    QVDataset* copied = target.FindDataset(W(L"A"));
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->GetRawData(), nullptr);
    ASSERT_EQ(copied->GetRawData()->GetCount(), 1);
    // Records come back as the base class. The dynamic_cast gives null if the copy were of another
    // class, which the next check catches.
    auto* observationCopy = dynamic_cast<QVGnssObservation*>(copied->GetRawData()->GetRecord(0));
    ASSERT_NE(observationCopy, nullptr);
    EXPECT_EQ(observationCopy->GetAntenna(), antennaCopy);
    EXPECT_EQ(observation->GetAntenna(), antenna);
}

TEST_F(CopyFixture, StationEquationListsAreCopiedAndAlignmentsReferToTheCopies)
{
    auto* equations = new QVStationEquationList();
    equations->SetName(W(L"EQ"));
    // The two equations differ in which values are set: the second also has value 1, which the
    // test reads back from the copy to tell them apart.
    QVStationEquation first;
    first.SetValue(0, 0.0);
    first.SetValue(2, 100.0);
    QVStationEquation second;
    second.SetValue(0, 50.0);
    second.SetValue(1, 150.0);
    second.SetValue(2, 200.0);
    ASSERT_TRUE(equations->AddEquation(&first));
    ASSERT_TRUE(equations->AddEquation(&second));
    ASSERT_TRUE(source.AddStationEquationList(equations));
    auto* alignment = new QVAlignment();
    alignment->SetSecondName(W(L"ROAD"));
    // The alignment points at a list that belongs to the job, so the copy must lead from the
    // dataset back to the target's list.
    alignment->SetStationEquations(equations);
    a->AddAlignment(alignment);

    ASSERT_EQ(source.CopyTo(&target, QVFilter()), 0);
    ASSERT_NE(target.GetStationEquations(), nullptr);
    ASSERT_EQ(target.GetStationEquations()->GetCount(), 1);
    QVStationEquationList* copy = target.GetStationEquations()->FindByName(W(L"EQ"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, equations);
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_NE(copy->GetAt(0), equations->GetAt(0));
    // Compares contents, after the addresses were shown to differ: the lists are separate but
    // equal.
    EXPECT_TRUE(*copy == *equations);
    EXPECT_DOUBLE_EQ(copy->GetAt(1)->GetValue(1), 150.0);

    QVDataset* copied = target.FindDataset(W(L"A"));
    ASSERT_NE(copied, nullptr);
    QVAlignment* alignmentCopy = copied->FindAlignment(W(L"ROAD"));
    ASSERT_NE(alignmentCopy, nullptr);
    EXPECT_NE(alignmentCopy, alignment);
    EXPECT_EQ(alignmentCopy->GetStationEquations(), copy);
    // The original alignment must still use the source's list after the copy was relinked.
    EXPECT_EQ(alignment->GetStationEquations(), equations);
}
