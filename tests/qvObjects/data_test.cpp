/*
 * QVData is the container for a whole job, and these tests pin down who owns what it is given.
 * They go from datasets and the current index through records kept once per job, members made on
 * demand, unit codes, point numbering and written files to the copy steps that send content to
 * another container. Copy steps need AttachCloner first, and their result tells mostly whether
 * there was something to copy. Ownership is checked by comparing pointers, by a live-object
 * counter and by running under AddressSanitizer. Failed lookups that are supposed to be logged are
 * counted by LogCapture under a fixed number.
 */
#include "qvObjects/QVData.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCustomSymbols.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVEquipmentCalibration.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVObsSession.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVRegion.h"
#include "qvObjects/QVRsmData.h"
#include "qvObjects/QVSettingsRecord.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVTSRawData.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/QVUtils.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

// Source tag for the log entries of the container. The numbers used with it are compared as they
// stand, so renumbering a logged entry breaks the tests that name it.
const char* const kSource = "qvObjects/QVData";

// Counts its living instances through a shared counter, clones included. Back at zero means that
// each item made was also destroyed, so the counter has to outlive every item.
struct CountedItem : QVNumberedItem
{
    explicit CountedItem(int* live) : live(live) { ++*live; }
    ~CountedItem() override { --*live; }
    QVNumberedItem* Clone() const override { return new CountedItem(live); }
    int* live;
};

// Gives each test a fresh container. The options come first because members are built in the order
// of their declaration and the container is constructed from them.
class DataTest : public ::testing::Test
{
protected:
    QVDataOptions options;
    QVData data{options};
};

} // namespace

// ---------------------------------------------------------------------------------------------
// datasets

TEST_F(DataTest, EmptyContainerCreatesStopgapOnlyThroughGetCurrentDataset)
{
    LogCapture cap;
    EXPECT_EQ(data.GetDatasetCount(), 0);
    // Asking for the existing dataset or the coordinate system of an empty container logs 1650
    // each time, while asking for the localization stays silent, so the total remains 2. None of
    // the three creates a dataset.
    EXPECT_EQ(data.GetExistingCurrentDataset(), nullptr);
    EXPECT_EQ(cap.Count(kSource, 1650), 1u);
    EXPECT_EQ(data.GetCoordinateSystem(), nullptr);
    EXPECT_EQ(cap.Count(kSource, 1650), 2u);
    EXPECT_EQ(data.GetLocalization(), nullptr);
    EXPECT_EQ(cap.Count(), 2u);
    EXPECT_EQ(data.GetDatasetCount(), 0);

    // This getter changes the container: it adds a dataset with its own optional values. After
    // that the read-only getters find the same object, and a repeated call adds nothing.
    QVDataset* current = data.GetCurrentDataset();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetName().Compare(zvl::WString(L"STOPGAP")), 0);
    EXPECT_EQ(data.GetDatasetCount(), 1);
    EXPECT_NE(data.GetOptionalValues(current), nullptr);
    EXPECT_EQ(data.GetCurrentDataset(), current);
    EXPECT_EQ(data.GetExistingCurrentDataset(), current);
    EXPECT_EQ(data.GetCoordinateSystem(), &current->GetCoordinateSystem());
    EXPECT_EQ(data.GetDatasetCount(), 1);
}

TEST_F(DataTest, CurrentIndexAcceptsOnlyHeldIndexes)
{
    QVDataset* sets[3];
    for (int i = 0; i < 3; ++i)
    {
        sets[i] = new QVDataset(zvl::WString::Format(L"set%d", i));
        data.AddDataset(sets[i]);
    }
    // With three datasets, 3 is the first index past the end. Bad indexes are ignored rather than
    // moved to the nearest good one; 5 would otherwise have selected index 2.
    for (int bad : {5, -1, 3})
    {
        data.SetCurrentDatasetIndex(bad);
        EXPECT_EQ(data.GetCurrentDatasetIndex(), 0) << bad;
    }
    data.SetCurrentDatasetIndex(2);
    EXPECT_EQ(data.GetCurrentDataset(), sets[2]);
    EXPECT_EQ(data.GetExistingCurrentDataset(), sets[2]);

    LogCapture cap;
    // Out-of-range datasets come back as null without a log entry, unlike the equipment lists
    // further down.
    EXPECT_EQ(data.GetDataset(3), nullptr);
    EXPECT_EQ(data.GetDataset(~0ull), nullptr);
    EXPECT_EQ(data.GetDataset(1), sets[1]);
    EXPECT_EQ(cap.Count(), 0u);
}

TEST_F(DataTest, FindDatasetIsCaseSensitiveAndTakesTheFirst)
{
    // Two datasets may carry the same name. A lookup then answers with the one added first, and
    // the other can be reached by index.
    auto* a = new QVDataset(zvl::WString(L"Road"));
    auto* b = new QVDataset(zvl::WString(L"Road"));
    data.AddDataset(a);
    data.AddDataset(b);
    EXPECT_EQ(data.FindDataset(zvl::WString(L"Road")), a);
    EXPECT_EQ(data.FindDataset(zvl::WString(L"ROAD")), nullptr);
}

TEST_F(DataTest, FindDatasetWithObjectWritesTheObjectOnlyOnAHit)
{
    auto* first = new QVDataset(zvl::WString(L"first"));
    auto* second = new QVDataset(zvl::WString(L"second"));
    auto* point = new QVPoint();
    point->SetName(zvl::WString(L"P7"));
    ASSERT_TRUE(second->AddObject(point));
    data.AddDataset(first);
    data.AddDataset(second);

    QVDataObject* found = nullptr;
    // The search goes through the datasets in turn, and the first one has no such object. The
    // output pointer is optional, as the call with a null in its place shows.
    EXPECT_EQ(data.FindDatasetWithObject(zvl::WString(L"P7"), QVDataset::AnyKind, &found), second);
    EXPECT_EQ(found, point);
    EXPECT_EQ(data.FindDatasetWithObject(zvl::WString(L"P7"), QVDataset::AnyKind, nullptr), second);

    // On a miss the output keeps its old value, so a caller has to look at the returned dataset or
    // set the pointer to null beforehand.
    QVDataObject* untouched = point;
    EXPECT_EQ(data.FindDatasetWithObject(zvl::WString(L"P8"), QVDataset::AnyKind, &untouched), nullptr);
    EXPECT_EQ(untouched, point);
    EXPECT_EQ(data.GetTotalObjectCount(), 1u);
}

TEST_F(DataTest, FindDatasetWithContentMatchesTheSecondNames)
{
    auto* first = new QVDataset(zvl::WString(L"first"));
    auto* second = new QVDataset(zvl::WString(L"second"));
    // A null dataset is kept as an element and counted, which makes the count 3 at the end.
    // Searches and totals have to step over it.
    data.AddDataset(nullptr);
    data.AddDataset(first);
    data.AddDataset(second);

    auto* alignment = new QVAlignment();
    // Alignments, regions and rasters are looked up by their second name, so "own" finds nothing
    // here. Object groups have their plain name compared.
    alignment->SetName(zvl::WString(L"own"));
    alignment->SetSecondName(zvl::WString(L"A1"));
    second->AddAlignment(alignment);
    auto* region = new QVRegion();
    region->SetSecondName(zvl::WString(L"R1"));
    second->AddRegion(region);
    auto raster = std::make_shared<QVRaster>();
    raster->SetSecondName(zvl::WString(L"G1"));
    second->AddRaster(raster);
    auto* group = new QVObjectGroup();
    group->SetName(zvl::WString(L"O1"));
    first->AddObjectGroup(group);

    QVAlignment* found = nullptr;
    EXPECT_EQ(data.FindDatasetWithAlignment(zvl::WString(L"own"), &found), nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(data.FindDatasetWithAlignment(zvl::WString(L"A1"), &found), second);
    EXPECT_EQ(found, alignment);
    EXPECT_EQ(data.FindDatasetWithRegion(zvl::WString(L"R1")), second);
    EXPECT_EQ(data.FindDatasetWithRaster(zvl::WString(L"G1")), second);
    // One reference belongs to this test and one to the dataset; the search must not leave a third
    // behind.
    EXPECT_EQ(raster.use_count(), 2);
    EXPECT_EQ(data.FindDatasetWithObjectGroup(zvl::WString(L"O1")), first);
    EXPECT_EQ(data.FindDatasetWithObjectGroup(zvl::WString(L"o1")), nullptr);
    EXPECT_EQ(data.GetDatasetCount(), 3);
    // The total covers objects added with AddObject; alignments, regions, rasters and groups don't
    // enter into it.
    EXPECT_EQ(data.GetTotalObjectCount(), 0u);
}

TEST_F(DataTest, AddingAHeldDatasetAgainKeepsOneOwner)
{
    auto* dataset = new QVDataset(zvl::WString(L"once"));
    data.AddDataset(dataset);
    // Adding the dataset again leaves the count at 1 but gives it a new optional-values record.
    // Pointers obtained earlier must be fetched again; this one is compared and not read.
    QVOptionalValues* before = data.GetOptionalValues(dataset);
    data.AddDataset(dataset);
    EXPECT_EQ(data.GetDatasetCount(), 1);
    EXPECT_NE(data.GetOptionalValues(dataset), nullptr);
    EXPECT_NE(data.GetOptionalValues(dataset), before);
    // The destructor frees the dataset once (AddressSanitizer reports a second free).
}

TEST_F(DataTest, AddDatasetHandsTheLocalizationOver)
{
    // The localization travels with the dataset, and since this one becomes the current dataset,
    // the container's own getter answers with it.
    auto localization = std::make_shared<QVLocalization>();
    auto* dataset = new QVDataset(zvl::WString(L"loc"));
    data.AddDataset(dataset, localization);
    EXPECT_EQ(data.GetLocalization(), localization.get());
}

TEST_F(DataTest, OptionalValuesPerDataset)
{
    LogCapture cap;
    // With no dataset there is no first record, and the call leaves log entry 1746.
    EXPECT_EQ(data.GetFirstOptionalValues(), nullptr);
    EXPECT_TRUE(cap.Has(kSource, 1746));

    auto* dataset = new QVDataset(zvl::WString(L"a"));
    data.AddDataset(dataset);
    EXPECT_EQ(data.GetFirstOptionalValues(), data.GetOptionalValues(dataset));

    // Values are filed by dataset pointer and need no membership: a dataset that wasn't added has
    // none until they are set explicitly.
    QVDataset stranger(zvl::WString(L"not added"));
    EXPECT_EQ(data.GetOptionalValues(&stranger), nullptr);
    auto values = std::make_shared<QVOptionalValues>();
    data.SetOptionalValues(&stranger, values);
    EXPECT_EQ(data.GetOptionalValues(&stranger), values.get());
}

// ---------------------------------------------------------------------------------------------
// localization

TEST_F(DataTest, SetLocalizationWithTheHeldPointerKeepsOneOwner)
{
    // The container takes the raw pointer over and wraps it in a holder of its own.
    auto* localization = new QVLocalization();
    data.SetLocalization(localization);
    ASSERT_EQ(data.GetDatasetCount(), 1);   // "STOPGAP" was created for it
    EXPECT_EQ(data.GetLocalization(), localization);

    // The same raw pointer arrives again, once from the caller and once from the container's
    // getter. Wrapping it a second time would give two independent owners and free the object
    // twice.
    data.SetLocalization(localization);
    data.SetLocalization(data.GetLocalization());
    EXPECT_EQ(data.GetLocalization(), localization);

    // A second dataset given the first one's localization shares the first holder.
    data.AddDataset(new QVDataset(zvl::WString(L"second")));
    data.SetCurrentDatasetIndex(1);
    data.SetLocalization(localization);
    EXPECT_EQ(data.GetLocalization(), localization);
    // Comparing what the two coordinate systems return shows that the holder itself is shared,
    // which the container's getter alone would not prove.
    EXPECT_EQ(data.GetDataset(1)->GetCoordinateSystem().GetLocalization(),
              data.GetDataset(0)->GetCoordinateSystem().GetLocalization());
}

TEST_F(DataTest, SetLocalizationWithNullChangesNothingButMakesTheDataset)
{
    data.SetLocalization(static_cast<QVLocalization*>(nullptr));
    EXPECT_EQ(data.GetDatasetCount(), 1);
    EXPECT_EQ(data.GetLocalization(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// records kept once per job

TEST_F(DataTest, FindOrAddAntennaAddsOncePerType)
{
    // An empty type can't identify an antenna, so nothing is added for it and the answer is null.
    EXPECT_EQ(data.FindOrAddAntenna(zvl::WString()), nullptr);
    EXPECT_EQ(data.GetAntennaCount(), 0);

    // A miss creates an antenna, sets its type and keeps it. The same type asked for again finds
    // that object, so the count stays at 1.
    QVAntenna* first = data.FindOrAddAntenna(zvl::WString(L"ANT1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetType().Compare(zvl::WString(L"ANT1")), 0);
    EXPECT_EQ(data.FindOrAddAntenna(zvl::WString(L"ANT1")), first);
    EXPECT_EQ(data.GetAntennaCount(), 1);
    EXPECT_EQ(data.GetAntenna(0), first);
    EXPECT_EQ(data.GetAntenna(1), nullptr);
    EXPECT_EQ(data.GetAntenna(-1), nullptr);
}

TEST_F(DataTest, FindAntennaTriesTheLastFoundFirst)
{
    // The third text marks the two antennas, since their types will be made equal later on.
    auto* a = new QVAntenna();
    a->SetType(zvl::WString(L"X"));
    a->SetText3(zvl::WString(L"a"));
    auto* b = new QVAntenna();
    b->SetType(zvl::WString(L"Y"));
    b->SetText3(zvl::WString(L"b"));
    data.AddAntenna(a);
    data.AddAntenna(b);
    data.AddAntenna(nullptr);
    data.AddAntenna(a);   // held already
    EXPECT_EQ(data.GetAntennaCount(), 2);

    // Makes b the remembered antenna. Without this call a walk through the list for X would reach
    // a first.
    EXPECT_EQ(data.FindAntenna(zvl::WString(L"Y")), b);
    // Now both have type X: the remembered one answers before the list is walked.
    b->SetType(zvl::WString(L"X"));
    EXPECT_EQ(data.FindAntenna(zvl::WString(L"X")), b);
    // The two-text form neither reads nor writes the remembered antenna.
    EXPECT_EQ(data.FindAntenna(zvl::WString(L"X"), zvl::WString(L"a")), a);
    // Getting b again proves that the two-text search, which has just found a, didn't change what
    // is remembered.
    EXPECT_EQ(data.FindAntenna(zvl::WString(L"X")), b);
    EXPECT_EQ(data.FindAntenna(zvl::WString(L"X"), zvl::WString(L"c")), nullptr);
    // A miss leaves the remembered antenna alone.
    EXPECT_EQ(data.FindAntenna(zvl::WString(L"Z")), nullptr);
    EXPECT_EQ(data.FindAntenna(zvl::WString(L"X")), b);
}

TEST_F(DataTest, NamedConstantsMatchOnNameAndValueWithTheLastFoundFirst)
{
    // The argument is a temporary that dies with the statement, so the pointer returned has to
    // belong to a copy the container keeps.
    QVNamedConstant* held = data.FindOrAddNamedConstant(QVNamedConstant(zvl::WString(L"k"), 1.5));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(data.FindOrAddNamedConstant(QVNamedConstant(zvl::WString(L"k"), 1.5)), held);
    // Name and value together identify a constant. The same name with 2.5 instead of 1.5 is a
    // second record, and the count becomes 2.
    QVNamedConstant* other = data.FindOrAddNamedConstant(QVNamedConstant(zvl::WString(L"k"), 2.5));
    EXPECT_NE(other, held);
    EXPECT_EQ(data.GetNamedConstantCount(), 2);
    EXPECT_EQ(data.GetNamedConstant(2), nullptr);

    // other is remembered; make it equal to held and it answers first.
    EXPECT_EQ(data.FindNamedConstant(QVNamedConstant(zvl::WString(L"k"), 2.5)), other);
    other->SetValue(1.5);
    EXPECT_EQ(data.FindNamedConstant(QVNamedConstant(zvl::WString(L"k"), 1.5)), other);
    // The case of the name counts even for the remembered record, which matches in value.
    EXPECT_EQ(data.FindNamedConstant(QVNamedConstant(zvl::WString(L"K"), 1.5)), nullptr);
}

TEST_F(DataTest, KeyedTextReplacedUnderItsKeyIsLoggedAndFreed)
{
    LogCapture cap;
    // A null record is skipped without a log entry; the count of 0 below includes this call.
    data.AddKeyedText(nullptr);
    auto* first = new QVKeyedText(zvl::WString(L"key"), zvl::WString(L"one"));
    data.AddKeyedText(first);
    EXPECT_EQ(data.FindKeyedText(zvl::WString(L"key")), first);
    EXPECT_EQ(cap.Count(), 0u);

    // Here the newcomer wins, the opposite of numbered objects, where the first one stays. The old
    // pointer is dangling after the add and must not be used.
    auto* second = new QVKeyedText(zvl::WString(L"key"), zvl::WString(L"two"));
    data.AddKeyedText(second);   // frees first (AddressSanitizer would report a leak otherwise)
    EXPECT_EQ(cap.Count(kSource, 831), 1u);
    EXPECT_EQ(data.FindKeyedText(zvl::WString(L"key")), second);
    EXPECT_EQ(data.FindKeyedText(zvl::WString(L"KEY")), nullptr);
}

TEST_F(DataTest, AddingTheHeldKeyedTextAgainKeepsOneOwner)
{
    LogCapture cap;
    auto* record = new QVKeyedText(zvl::WString(L"b"), zvl::WString(L"text"));
    // A second record under another key is there so that the walk at the end can show the order
    // and that nothing is listed twice.
    data.AddKeyedText(new QVKeyedText(zvl::WString(L"a"), zvl::WString()));
    data.AddKeyedText(record);
    // The same pointer under its own key is not a replacement. It must be neither logged as 831
    // nor freed, or the lookup below would return a dead object.
    data.AddKeyedText(record);
    EXPECT_EQ(cap.Count(), 0u);
    EXPECT_EQ(data.FindKeyedText(zvl::WString(L"b")), record);

    // Re-keyed after it was added: it moves to its new key and is held once.
    record->SetKey(zvl::WString(L"c"));
    // The old entry has to be found by pointer, because the record no longer knows its earlier
    // key. If it stayed under b, the record would have two entries and two frees.
    data.AddKeyedText(record);
    EXPECT_EQ(data.FindKeyedText(zvl::WString(L"b")), nullptr);
    EXPECT_EQ(data.FindKeyedText(zvl::WString(L"c")), record);

    std::vector<std::wstring> keys;
    // Walking the texts goes by ascending key, so a comes before c, and b is gone.
    for (auto it = data.GetKeyedTextsBegin(); it != data.GetKeyedTextsEnd(); ++it)
        keys.push_back(it->first.c_str());
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"a", L"c"}));
}

TEST(DataNumberedObjects, AKeyInUseKeepsItsObject)
{
    // Declared outside the inner block because the container is destroyed at its closing brace and
    // the items still write to the counter then.
    int live = 0;
    {
        QVData data{QVDataOptions()};
        auto* first = new CountedItem(&live);
        EXPECT_EQ(data.AddNumberedObject(7, first), first);
        auto* rival = new CountedItem(&live);
        // The return value names the object that holds the key. If it differs from the argument,
        // the argument was refused and still belongs to the caller.
        EXPECT_EQ(data.AddNumberedObject(7, rival), first);
        delete rival;   // the caller keeps what was refused
        // The same object under a second key is not taken twice.
        EXPECT_EQ(data.AddNumberedObject(8, first), first);
        EXPECT_EQ(data.FindNumberedObject(8), nullptr);
        EXPECT_EQ(data.FindNumberedObject(7), first);
        auto* later = new CountedItem(&live);
        // Keys are signed and the walk is in ascending order, so -3 comes before 7 although it was
        // added later.
        data.AddNumberedObject(-3, later);
        std::vector<int> keys;
        for (auto it = data.GetNumberedObjectsBegin(); it != data.GetNumberedObjectsEnd(); ++it)
            keys.push_back(it->first);
        EXPECT_EQ(keys, (std::vector<int>{-3, 7}));
        // Each held object answers its own key; refused and null ones answer none.
        std::int32_t key = 0;
        EXPECT_TRUE(data.FindNumberedObjectKey(first, key));
        EXPECT_EQ(key, 7);
        EXPECT_TRUE(data.FindNumberedObjectKey(later, key));
        EXPECT_EQ(key, -3);
        // The outsider sits on the stack and counts too: first, later and outsider make 3, while
        // the rival is already deleted.
        CountedItem outsider(&live);
        EXPECT_FALSE(data.FindNumberedObjectKey(&outsider, key));
        EXPECT_FALSE(data.FindNumberedObjectKey(nullptr, key));
        EXPECT_EQ(live, 3);
    }
    // The outsider left with the block and the container freed its two items, which brings the
    // counter back to 0.
    EXPECT_EQ(live, 0);
}

// ---------------------------------------------------------------------------------------------
// members

TEST_F(DataTest, MembersCreatedOnFirstUse)
{
    // The plain getter reports null until the creating getter has run, so asking has no side
    // effect. Setting null later removes the dictionary again.
    EXPECT_EQ(data.GetDataDictionary(), nullptr);
    QVDataDictionary* dictionary = data.GetOrCreateDataDictionary();
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(data.GetOrCreateDataDictionary(), dictionary);
    data.SetDataDictionary(dictionary);   // the held one: nothing happens
    EXPECT_EQ(data.GetDataDictionary(), dictionary);
    data.SetDataDictionary(nullptr);
    EXPECT_EQ(data.GetDataDictionary(), nullptr);

    EXPECT_EQ(data.GetLayersLibrary(), nullptr);
    // Asking for the current layer must not create a library on the way, as the next check
    // confirms.
    EXPECT_EQ(data.GetCurrentLayer(), nullptr);
    EXPECT_EQ(data.GetLayersLibrary(), nullptr);
    QVLayersLibrary* layers = data.GetOrCreateLayersLibrary();
    ASSERT_NE(layers, nullptr);
    // Null is ignored for the layers library, whereas it removes the data dictionary. A new
    // library does replace the old one, after which the earlier pointer is stale.
    data.SetLayersLibrary(nullptr);
    EXPECT_EQ(data.GetLayersLibrary(), layers);
    data.SetLayersLibrary(new QVLayersLibrary());
    EXPECT_NE(data.GetLayersLibrary(), nullptr);

    EXPECT_EQ(data.GetStationEquations(), nullptr);
    EXPECT_NE(data.GetOrCreateStationEquations(), nullptr);
    EXPECT_EQ(data.GetOrCreateStationEquations(), data.GetStationEquations());
}

TEST_F(DataTest, MembersCreatedWithTheContainer)
{
    EXPECT_NE(data.GetHoles(), nullptr);
    EXPECT_NE(data.GetStakeReportConfigs(), nullptr);
    QVBlockDefinitionList* blocks = data.GetBlockDefinitions();
    ASSERT_NE(blocks, nullptr);
    // Handing back the list already held must leave it in place instead of freeing it.
    data.SetBlockDefinitions(blocks);
    EXPECT_EQ(data.GetBlockDefinitions(), blocks);
    // Null here means a fresh empty list, so code that reads the block definitions can count on a
    // list being there.
    data.SetBlockDefinitions(nullptr);
    ASSERT_NE(data.GetBlockDefinitions(), nullptr);
    EXPECT_EQ(data.GetBlockDefinitions()->GetCount(), 0);

    EXPECT_NE(data.GetManagement(), nullptr);
    EXPECT_NE(data.GetBimProjects(), nullptr);
    EXPECT_NE(data.GetPointClouds(), nullptr);
    QVCustomSymbolsLibrary* symbols = data.GetCustomSymbols();
    ASSERT_NE(symbols, nullptr);
    // The symbol is added so that the count of 0 at the end shows a new library, not the old one
    // kept.
    auto symbol = std::make_shared<QVCustomPointSymbol>();
    symbol->SetName(zvl::WString(L"s"));
    ASSERT_TRUE(symbols->AddPointSymbol(symbol, true));
    data.SetCustomSymbols(symbols);
    EXPECT_EQ(data.GetCustomSymbols(), symbols);
    data.SetCustomSymbols(nullptr);   // a new empty library
    ASSERT_NE(data.GetCustomSymbols(), nullptr);
    EXPECT_EQ(data.GetCustomSymbols()->GetPointSymbolCount(), 0u);
}

TEST_F(DataTest, AddFeatureCodeKeepsTheFirstOfAName)
{
    // A null code doesn't bring the dictionary into being; the first real code does.
    data.AddFeatureCode(nullptr);
    EXPECT_EQ(data.GetDataDictionary(), nullptr);
    auto* code = new QVFeatureCode(zvl::WString(L"TREE"));
    data.AddFeatureCode(code);
    ASSERT_NE(data.GetDataDictionary(), nullptr);
    EXPECT_EQ(data.GetDataDictionary()->FindFeatureCode(zvl::WString(L"TREE")), code);

    auto* duplicate = new QVFeatureCode(zvl::WString(L"TREE"));
    // The call returns nothing, so a refusal can be seen just by looking the name up. A caller
    // that ignores this leaks the duplicate.
    data.AddFeatureCode(duplicate);
    EXPECT_EQ(data.GetDataDictionary()->FindFeatureCode(zvl::WString(L"TREE")), code);
    delete duplicate;   // refused: still the caller's
}

TEST_F(DataTest, AddStationEquationListRefusesNullAndTakenNames)
{
    // Builds a named list with one equation. The equation is a local whose address is passed, so
    // the list has to take a copy: the local is gone when the lambda returns.
    auto makeList = [](const wchar_t* name) {
        auto* list = new QVStationEquationList();
        list->SetName(zvl::WString(name));
        QVStationEquation equation;
        equation.SetValue(0, 100.0);
        equation.SetValue(2, 100.0);
        EXPECT_TRUE(list->AddEquation(&equation));
        return list;
    };
    // A refused null must not create the container for the lists either.
    EXPECT_FALSE(data.AddStationEquationList(nullptr));
    EXPECT_EQ(data.GetStationEquations(), nullptr);

    QVStationEquationList* list = makeList(L"main");
    ASSERT_TRUE(data.AddStationEquationList(list));
    ASSERT_NE(data.GetStationEquations(), nullptr);
    EXPECT_EQ(data.GetStationEquations()->FindByName(zvl::WString(L"main")), list);

    // The name is taken, so the list is refused and the unique_ptr stays its owner. Passing get()
    // keeps that true; release() would lose the list.
    std::unique_ptr<QVStationEquationList> twin(makeList(L"main"));
    EXPECT_FALSE(data.AddStationEquationList(twin.get()));
    EXPECT_EQ(data.GetStationEquations()->GetCount(), 1);
}

TEST_F(DataTest, AddXSectionTemplateKeysByTheSecondName)
{
    EXPECT_EQ(data.GetXSectionTemplates(), nullptr);
    data.AddXSectionTemplate(nullptr);
    EXPECT_EQ(data.GetXSectionTemplates(), nullptr);

    // The template has no second name, so adding it fills that in from its name. The call thus
    // changes the object it is given, and T1 becomes its key.
    auto* unkeyed = new QVXSectionTemplate();
    unkeyed->SetName(zvl::WString(L"T1"));
    data.AddXSectionTemplate(unkeyed);
    ASSERT_NE(data.GetXSectionTemplates(), nullptr);
    EXPECT_EQ(unkeyed->GetSecondName().Compare(zvl::WString(L"T1")), 0);
    EXPECT_EQ(data.GetXSectionTemplates()->Find(zvl::WString(L"T1")), unkeyed);

    // The plain names differ, other against T1, but the second names are equal, and that alone
    // decides the clash.
    std::unique_ptr<QVXSectionTemplate> rival(new QVXSectionTemplate());
    rival->SetName(zvl::WString(L"other"));
    rival->SetSecondName(zvl::WString(L"T1"));
    data.AddXSectionTemplate(rival.get());   // key taken: the caller keeps it
    EXPECT_EQ(data.GetXSectionTemplates()->Find(zvl::WString(L"T1")), unkeyed);
    EXPECT_EQ(data.GetXSectionTemplates()->GetCount(), 1);

    // Null takes the whole dictionary away, templates included, so the pointer to T1 is no longer
    // usable.
    data.SetXSectionTemplates(nullptr);
    EXPECT_EQ(data.GetXSectionTemplates(), nullptr);
}

TEST_F(DataTest, AddAlignmentPartKeepsOnePartPerKindAndName)
{
    auto* part = new QVVerticalAlignment();
    part->SetName(zvl::WString(L"V"));
    data.AddAlignmentPart(part);
    ASSERT_NE(data.GetAlignmentParts(), nullptr);
    EXPECT_EQ(data.GetAlignmentParts()->FindPart(1, zvl::WString(L"V")), part);

    // Same kind and same name: refused without a word, and the unique_ptr frees the twin. The
    // count of kind 1 stays at 1.
    std::unique_ptr<QVAlignmentPart> twin(new QVVerticalAlignment());
    twin->SetName(zvl::WString(L"V"));
    data.AddAlignmentPart(twin.get());
    EXPECT_EQ(data.GetAlignmentParts()->GetPartCount(1), 1);

    // Kind 0 has its own names, so a horizontal part called V can stand next to the vertical one.
    auto* horizontal = new QVHorizontalAlignment();
    horizontal->SetName(zvl::WString(L"V"));
    data.AddAlignmentPart(horizontal);
    EXPECT_EQ(data.GetAlignmentParts()->FindPart(0, zvl::WString(L"V")), horizontal);
}

TEST_F(DataTest, EquipmentListsLogAnIndexAtOrBeyondTheCount)
{
    auto group = std::make_shared<QVEquipmentGroup>();
    group->SetName(zvl::WString(L"first name"));
    group->SetSecondName(zvl::WString(L"G"));
    auto equipment = std::make_shared<QVEquipment>();
    equipment->SetName(zvl::WString(L"E"));
    auto calibration = std::make_shared<QVCalibrationRecord>();
    calibration->SetName(zvl::WString(L"C"));
    // Null elements are stored and counted, which gives each list a hole at index 0 and the real
    // item at index 1.
    data.AddEquipmentGroup(nullptr);
    data.AddEquipmentGroup(group);
    data.AddEquipment(nullptr);
    data.AddEquipment(equipment);
    data.AddCalibration(nullptr);
    data.AddCalibration(calibration);
    EXPECT_EQ(data.GetEquipmentGroupCount(), 2);
    EXPECT_EQ(data.GetEquipmentCount(), 2);
    EXPECT_EQ(data.GetCalibrationCount(), 2);

    LogCapture cap;
    EXPECT_EQ(data.GetEquipmentGroup(1), group);
    EXPECT_EQ(data.GetEquipment(1), equipment);
    EXPECT_EQ(data.GetCalibration(1), calibration);
    EXPECT_EQ(data.GetEquipmentGroup(0), nullptr);   // an empty element, no log
    EXPECT_EQ(cap.Count(), 0u);

    // Index 2 equals the count and is the first one past the end. Each list logs under its own
    // number: 1328 for groups, 1338 for equipment, 1360 for calibrations.
    EXPECT_EQ(data.GetEquipmentGroup(2), nullptr);
    EXPECT_EQ(data.GetEquipment(2), nullptr);
    // The largest unsigned value must fail the same check without wrapping round to a valid index.
    EXPECT_EQ(data.GetCalibration(~0ull), nullptr);
    EXPECT_EQ(cap.Count(kSource, 1328), 1u);
    EXPECT_EQ(cap.Count(kSource, 1338), 1u);
    EXPECT_EQ(cap.Count(kSource, 1360), 1u);

    // Groups are found by their second name; empty elements are skipped.
    EXPECT_EQ(data.FindEquipmentGroup(zvl::WString(L"G")), group);
    EXPECT_EQ(data.FindEquipmentGroup(zvl::WString(L"first name")), nullptr);
    EXPECT_EQ(data.FindEquipment(zvl::WString(L"E")), equipment);
    EXPECT_EQ(data.FindCalibration(zvl::WString(L"C")), calibration);
    EXPECT_EQ(data.FindCalibration(zvl::WString(L"c")), nullptr);
}

TEST_F(DataTest, ObservationSessionsAndSettingsRecord)
{
    // With no session list at all the answer is null, the same as when a list has no session of
    // that kind.
    EXPECT_EQ(data.GetFirstSessionOfKind(0), nullptr);
    auto* sessions = new QVObsSessionList();
    auto* settings = new QVSettingsObsSession();
    // The settings session goes in second, so finding it as the first of kind 1 shows that the
    // value session is passed over by kind and not by position.
    sessions->Add(new QVValueObsSession());
    sessions->Add(settings);
    data.SetObservationSessions(sessions);
    data.SetObservationSessions(sessions);   // the held list: nothing happens
    EXPECT_EQ(data.GetFirstSessionOfKind(1), settings);
    EXPECT_EQ(data.GetFirstSessionOfKind(2), nullptr);
    data.SetObservationSessions(new QVObsSessionList());   // frees the first list
    EXPECT_EQ(data.GetFirstSessionOfKind(1), nullptr);

    QVSettingsRecord record;
    record.text = zvl::WString(L"one");
    // The record is copied, as the differing address shows, so the caller's local may go away.
    data.SetSettingsRecord(record);
    ASSERT_NE(data.GetSettingsRecord(), nullptr);
    EXPECT_NE(data.GetSettingsRecord(), &record);
    data.SetSettingsRecord(*data.GetSettingsRecord());   // copied before the old one goes
    EXPECT_EQ(data.GetSettingsRecord()->text.Compare(zvl::WString(L"one")), 0);
}

TEST_F(DataTest, RsmDataCreatedOnFirstUse)
{
    EXPECT_EQ(data.GetRsmData(), nullptr);
    QVRsmData* rsm = data.GetOrCreateRsmData();
    ASSERT_NE(rsm, nullptr);
    EXPECT_EQ(data.GetOrCreateRsmData(), rsm);
    // Setting the held object again changes nothing; setting null removes it, and the next
    // creating getter would start afresh.
    data.SetRsmData(rsm);
    EXPECT_EQ(data.GetRsmData(), rsm);
    data.SetRsmData(nullptr);
    EXPECT_EQ(data.GetRsmData(), nullptr);
}

TEST(DataAttached, AttachedContainerIsFreedWhenReplacedOrDestroyed)
{
    QVData data{QVDataOptions()};
    auto* first = new QVData(QVDataOptions());
    // The container becomes the owner of the attached one. Attaching the same pointer twice must
    // not free it, and attaching the container to itself would have it destroy itself.
    data.SetAttachedData(first);
    data.SetAttachedData(first);
    data.SetAttachedData(&data);   // never itself
    EXPECT_EQ(data.GetAttachedData(), first);
    // The replacement is freed by the destructor of data at the end of the test; the pointer to
    // the first is stale from here on.
    data.SetAttachedData(new QVData(QVDataOptions()));   // frees first
    EXPECT_NE(data.GetAttachedData(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// units, numbering, written files

TEST(DataUnits, UnsetOptionCodesFallBackToTheJobSettings)
{
    struct Case
    {
        std::uint32_t option, job, expected;
    };
    // Code 27 in the options hands the choice to the job settings: 27 with 3 gives 3, whereas 5
    // with 3 stays 5. If both are 27 there is nothing further to fall back on, and 27 comes out.
    for (const Case& c : {Case{27, 27, 27}, Case{27, 3, 3}, Case{5, 3, 5}})
    {
        QVData data{QVDataOptions()};
        data.GetOptions().SetDistanceUnit(c.option);
        data.GetJobSettings().SetDistanceUnit(c.job);
        data.GetOptions().SetSecondDistanceUnit(c.option);
        data.GetJobSettings().SetSecondDistanceUnit(c.job);
        EXPECT_EQ(data.GetDistanceUnit(), c.expected) << c.option << "/" << c.job;
        EXPECT_EQ(data.GetSecondDistanceUnit(), c.expected) << c.option << "/" << c.job;
        // The third code falls back to the distance code in effect, not to the job settings.
        EXPECT_EQ(data.GetThirdDistanceUnit(), c.expected);
        // A third code of its own beats the fallback whatever the other two are.
        data.GetOptions().SetThirdDistanceUnit(9);
        EXPECT_EQ(data.GetThirdDistanceUnit(), 9u);
    }

    QVData data{QVDataOptions()};
    // The angle unit follows the same order: the job's 2 applies until the options get a 4.
    data.GetJobSettings().SetAngleUnit(2);
    EXPECT_EQ(data.GetAngleUnit(), 2u);
    data.GetOptions().SetAngleUnit(4);
    EXPECT_EQ(data.GetAngleUnit(), 4u);
}

TEST(DataNumbering, LastPointNumberRoundTrip)
{
    QVData data{QVDataOptions()};
    // The options store the last number used, the sequence holds the next one to hand out.
    // Restoring therefore gives 41 + 1 = 42, and after one advance to 43 saving writes back 43 - 1
    // = 42.
    data.GetOptions().SetLastPointNumber(41);
    PointNumberSequence sequence;
    data.RestorePointNumbering(sequence);
    EXPECT_EQ(sequence.GetCurrent(), 42);
    sequence.Advance();
    data.SavePointNumbering(sequence);
    EXPECT_EQ(data.GetOptions().GetLastPointNumber(), 42);
}

TEST(DataNumbering, UnsetLastPointNumberLeavesTheSequenceAlone)
{
    QVData data{QVDataOptions()};
    PointNumberSequence sequence;
    // With 5 in use the sequence starts at 6. Options without a last number must leave it there
    // rather than reset it.
    sequence.AddUsedNumber(5);
    sequence.Start();
    data.RestorePointNumbering(sequence);
    EXPECT_EQ(sequence.GetCurrent(), 6);
}

TEST(DataWrittenFiles, EachPathOnce)
{
    QVData data{QVDataOptions()};
    data.AddWrittenFile(zvl::WString(L"/tmp/a.txt"));
    data.AddWrittenFile(zvl::WString(L"/tmp/b.txt"));
    // The repeated path is dropped and the order of first appearance stays, so b.txt is found at
    // index 1.
    data.AddWrittenFile(zvl::WString(L"/tmp/a.txt"));
    ASSERT_EQ(data.GetWrittenFiles().size(), 2u);
    EXPECT_EQ(data.GetWrittenFiles()[1].Compare(zvl::WString(L"/tmp/b.txt")), 0);
}

// A watch sees every path given while it is set, also one the list holds already, each once.
TEST(DataWrittenFiles, WatchSeesPathsListedAgain)
{
    QVData data{QVDataOptions()};
    data.AddWrittenFile(zvl::WString(L"/tmp/a.txt"));
    // The container writes straight into these vectors, so each has to stay alive until another
    // watch or null takes its place.
    std::vector<zvl::WString> outer;
    std::vector<zvl::WString> inner;
    EXPECT_EQ(data.WatchWrittenFiles(&outer), nullptr);
    data.AddWrittenFile(zvl::WString(L"/tmp/a.txt"));
    // The call returns the watch it replaces, so a nested user can put the outer one back when it
    // is done. While the inner one is set, the outer one gets nothing.
    EXPECT_EQ(data.WatchWrittenFiles(&inner), &outer);
    data.AddWrittenFile(zvl::WString(L"/tmp/b.txt"));
    data.AddWrittenFile(zvl::WString(L"/tmp/b.txt"));
    EXPECT_EQ(data.WatchWrittenFiles(&outer), &inner);
    data.AddWrittenFile(zvl::WString(L"/tmp/a.txt"));
    EXPECT_EQ(data.WatchWrittenFiles(nullptr), &outer);
    // No watch is set any more, so this path goes to the container's list alone and neither vector
    // sees it.
    data.AddWrittenFile(zvl::WString(L"/tmp/c.txt"));

    // The outer watch was given a.txt twice and the inner one b.txt twice, yet each lists its path
    // once. The container's list has a, b and c.
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0].str(), L"/tmp/a.txt");
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].str(), L"/tmp/b.txt");
    ASSERT_EQ(data.GetWrittenFiles().size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// copy steps

TEST_F(DataTest, CopyStepsNeedAnAttachedCloner)
{
    // These members are made first so that the steps fail for want of a cloner and not because
    // there is nothing to copy from.
    data.GetOrCreateDataDictionary();
    data.GetOrCreateLayersLibrary();
    data.GetOrCreateStationEquations();
    const std::vector<std::pair<const char*, std::function<bool()>>> steps = {
        {"CopyBlockDefinitions", [&] { return data.CopyBlockDefinitions(); }},
        {"CopyBlockDefinition", [&] { return data.CopyBlockDefinition(zvl::WString(L"b")); }},
        {"CopyBlockDefinitionAt", [&] { return data.CopyBlockDefinitionAt(0); }},
        {"CopyHoles", [&] { return data.CopyHoles(); }},
        {"CopyDataDictionary", [&] { return data.CopyDataDictionary(); }},
        {"CopyLayersLibrary", [&] { return data.CopyLayersLibrary(); }},
        {"CopyStationEquations", [&] { return data.CopyStationEquations(); }},
        {"CopyStakeReportConfigs", [&] { return data.CopyStakeReportConfigs(); }},
    };
    EXPECT_EQ(data.GetCloner(), nullptr);
    for (const auto& step : steps)
        EXPECT_FALSE(step.second()) << step.first;
}

TEST_F(DataTest, CopyStepsOfWholeListsRunWithAnAttachedCloner)
{
    QVData target{QVDataOptions()};
    data.AttachCloner(&target);
    QVDataCloner* first = data.GetCloner();
    ASSERT_NE(first, nullptr);
    // The container is born with these three lists, so copying them succeeds even while they are
    // empty.
    EXPECT_TRUE(data.CopyBlockDefinitions());
    EXPECT_TRUE(data.CopyHoles());
    EXPECT_TRUE(data.CopyStakeReportConfigs());
    // Without the dictionaries these steps have nothing to copy from.
    EXPECT_FALSE(data.CopyDataDictionary());
    EXPECT_FALSE(data.CopyLayersLibrary());
    EXPECT_FALSE(data.CopyStationEquations());
    EXPECT_FALSE(data.CopyBlockDefinition(zvl::WString(L"none")));
    EXPECT_FALSE(data.CopyBlockDefinitionAt(0));

    // Attaching a second time has to leave a cloner in place. The pointer fetched before is not
    // used again, as it may have been replaced.
    data.AttachCloner(&target);
    EXPECT_NE(data.GetCloner(), nullptr);
}

TEST_F(DataTest, CopyStepsOfOncePerJobContentLandInTheTarget)
{
    QVData target{QVDataOptions()};
    auto* sessions = new QVObsSessionList();
    auto* session = new QVValueObsSession();
    session->SetName(zvl::WString(L"S"));
    sessions->Add(session);
    data.SetObservationSessions(sessions);
    // The name alone is enough here, since adding the template turns it into the key that the
    // target is searched with.
    auto* shape = new QVXSectionTemplate();
    shape->SetName(zvl::WString(L"T"));
    data.AddXSectionTemplate(shape);
    QVSettingsRecord settings;
    settings.text = zvl::WString(L"settings");
    data.SetSettingsRecord(settings);
    // The name is what proves further down that the target's object is a copy of this one and not
    // just a newly created default.
    data.GetOrCreateRsmData()->SetName(zvl::WString(L"root"));

    data.AttachCloner(&target);
    // The target starts without any of these four members, so each step has to create the place it
    // copies into.
    EXPECT_TRUE(data.CopyObservationSessions());
    EXPECT_TRUE(data.CopyXSectionTemplates());
    EXPECT_TRUE(data.CopySettingsRecord());
    EXPECT_TRUE(data.CopyRsmData());

    ASSERT_NE(target.GetObservationSessions(), nullptr);
    QVObsSession* sessionCopy = target.GetObservationSessions()->FindByName(zvl::WString(L"S"));
    ASSERT_NE(sessionCopy, nullptr);
    // A different address shows a real copy. A shared pointer would be freed by both containers.
    EXPECT_NE(sessionCopy, session);
    ASSERT_NE(target.GetXSectionTemplates(), nullptr);
    QVXSectionTemplate* shapeCopy = target.GetXSectionTemplates()->Find(zvl::WString(L"T"));
    ASSERT_NE(shapeCopy, nullptr);
    EXPECT_NE(shapeCopy, shape);
    ASSERT_NE(target.GetSettingsRecord(), nullptr);
    EXPECT_EQ(target.GetSettingsRecord()->text, zvl::WString(L"settings"));
    ASSERT_NE(target.GetRsmData(), nullptr);
    EXPECT_NE(target.GetRsmData(), data.GetRsmData());
    EXPECT_EQ(target.GetRsmData()->GetName(), zvl::WString(L"root"));

    // A second pass finds the copies already made.
    EXPECT_TRUE(data.CopyObservationSessions());
    EXPECT_TRUE(data.CopyRsmData());
    EXPECT_EQ(target.GetObservationSessions()->GetSessionCount(), 1);
    EXPECT_EQ(target.GetXSectionTemplates()->GetCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// small records

TEST(SmallRecords, AntennaCopiesTextsButNotNameOrFlags)
{
    QVAntenna antenna;
    antenna.SetName(zvl::WString(L"name"));
    antenna.SetText1(zvl::WString(L"t1"));
    antenna.SetType(zvl::WString(L"type"));
    antenna.SetText3(zvl::WString(L"t3"));
    antenna.SetText4(zvl::WString(L"t4"));
    antenna.SetText5(zvl::WString(L"t5"));
    antenna.SetFlag1(1);
    antenna.SetFlag2(1);

    // A clone starts with an empty name and both flags at 0, even though the source has them set;
    // the type and the other four texts come along.
    std::unique_ptr<QVAntenna> copy(antenna.Clone());
    EXPECT_TRUE(copy->GetName().IsEmpty());
    EXPECT_EQ(copy->GetText1().Compare(zvl::WString(L"t1")), 0);
    EXPECT_EQ(copy->GetType().Compare(zvl::WString(L"type")), 0);
    EXPECT_EQ(copy->GetText3().Compare(zvl::WString(L"t3")), 0);
    EXPECT_EQ(copy->GetText4().Compare(zvl::WString(L"t4")), 0);
    EXPECT_EQ(copy->GetText5().Compare(zvl::WString(L"t5")), 0);
    EXPECT_EQ(copy->GetFlag1(), 0);
    EXPECT_EQ(copy->GetFlag2(), 0);

    // Assignment treats the two omissions differently. The target keeps its own name, but its flag
    // is reset to 0, neither kept at 1 nor taken from the source.
    QVAntenna target;
    target.SetName(zvl::WString(L"kept"));
    target.SetFlag1(1);
    target = antenna;
    EXPECT_EQ(target.GetName().Compare(zvl::WString(L"kept")), 0);
    EXPECT_EQ(target.GetText5().Compare(zvl::WString(L"t5")), 0);
    EXPECT_EQ(target.GetFlag1(), 0);
}

TEST(SmallRecords, TypedRecordKindsAndClones)
{
    struct Case
    {
        std::uint32_t kind;
        bool made;
    };
    // The factory knows the kinds 0, 1, 2 and 100 and answers null for others, shown by 3 just
    // past the low range and 99 just below 100.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{100, true}, Case{3, false},
                          Case{99, false}})
    {
        std::unique_ptr<QVTypedRecord> record(CreateTypedRecord(c.kind));
        ASSERT_EQ(record != nullptr, c.made) << c.kind;
        if (!record)
            continue;
        EXPECT_EQ(record->GetKind(), c.kind);
        record->SetName(zvl::WString(L"name"));
        // Index 5 is the last text slot; reading index 6 gives an empty text, as checked at the
        // end of the test.
        record->SetText(5, zvl::WString(L"sixth"));
        record->SetValue(-12);
        std::unique_ptr<QVTypedRecord> copy(record->Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKind(), c.kind);
        // Typed records drop the name when cloned, unlike keyed texts, which keep theirs.
        EXPECT_TRUE(copy->GetName().IsEmpty());
        EXPECT_EQ(copy->GetText(5).Compare(zvl::WString(L"sixth")), 0);
        EXPECT_EQ(copy->GetValue(), -12);
    }

    // The constructor argument is the flag, while the kind is fixed at 2. Numbers have the slots 0
    // to 3: a write to 4 is ignored, and a read from 4 gives 0.0.
    QVTypedRecordWithValues values(7);
    EXPECT_EQ(values.GetKind(), 2u);
    values.SetNumber(3, 4.25);
    values.SetNumber(4, 9.0);   // outside: ignored
    std::unique_ptr<QVTypedRecord> copy(values.Clone());
    // The clone comes back under the base type. The cast checks that it is still the derived
    // class, since a base copy would lose the flag and the numbers.
    auto* typed = dynamic_cast<QVTypedRecordWithValues*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetFlag(), 7);
    EXPECT_EQ(typed->GetNumber(3), 4.25);
    EXPECT_EQ(typed->GetNumber(4), 0.0);
    EXPECT_TRUE(values.GetText(6).IsEmpty());
}

TEST(SmallRecords, KeyedTextCloneCopiesNameKeyAndText)
{
    QVKeyedText record(zvl::WString(L"k"), zvl::WString(L"v"));
    EXPECT_TRUE(record.GetName().IsEmpty());
    record.SetName(zvl::WString(L"n"));
    std::unique_ptr<QVKeyedText> copy(record.Clone());
    EXPECT_EQ(copy->GetName().Compare(zvl::WString(L"n")), 0);
    EXPECT_EQ(copy->GetKey().Compare(zvl::WString(L"k")), 0);
    EXPECT_EQ(copy->GetText().Compare(zvl::WString(L"v")), 0);
}

TEST(DataCopySteps, SingleItemsReachTheDestination)
{
    QVData source{QVDataOptions()};
    QVData target{QVDataOptions()};
    source.AddDataset(new QVDataset(zvl::WString(L"survey")));
    source.AddFeatureCode(new QVFeatureCode(zvl::WString(L"TREE")));
    auto* layer = new QVLayer();
    layer->SetName(zvl::WString(L"Roads"));
    source.GetOrCreateLayersLibrary()->AddLayer(layer);
    QVSettingsRecord record;
    record.text = zvl::WString(L"settings");
    source.SetSettingsRecord(record);

    source.AttachCloner(&target);
    // Names are compared with case, so SURVEY finds nothing.
    EXPECT_FALSE(source.CopyDataset(zvl::WString(L"SURVEY")));
    EXPECT_TRUE(source.CopyDataset(zvl::WString(L"survey")));
    // Copying the same dataset again reports success but leaves one dataset in the target.
    EXPECT_TRUE(source.CopyDataset(zvl::WString(L"survey")));
    EXPECT_EQ(target.GetDatasetCount(), 1);
    EXPECT_NE(target.FindDataset(zvl::WString(L"survey")), nullptr);

    // A name that isn't in the source gives false, even though the dictionary to search exists.
    EXPECT_FALSE(source.CopyFeatureCode(zvl::WString(L"BUSH")));
    EXPECT_TRUE(source.CopyFeatureCode(zvl::WString(L"TREE")));
    ASSERT_NE(target.GetDataDictionary(), nullptr);
    EXPECT_NE(target.GetDataDictionary()->FindFeatureCode(zvl::WString(L"TREE")), nullptr);

    EXPECT_FALSE(source.CopyLayers(zvl::WString(L"Rivers")));
    // The target has no layers library yet, so the step must create one before it can take the
    // layer.
    EXPECT_TRUE(source.CopyLayers(zvl::WString(L"Roads")));
    ASSERT_NE(target.GetLayersLibrary(), nullptr);
    EXPECT_EQ(target.GetLayersLibrary()->GetLayerCount(), 1);

    EXPECT_TRUE(source.CopyRsmData());   // none held: nothing to copy, still true
    EXPECT_EQ(target.GetRsmData(), nullptr);
    EXPECT_TRUE(source.CopySettingsRecord());
    ASSERT_NE(target.GetSettingsRecord(), nullptr);
    EXPECT_EQ(target.GetSettingsRecord()->text.Compare(zvl::WString(L"settings")), 0);
    EXPECT_TRUE(source.CopyManagement());
}

TEST(DataCopySteps, StepsAnswerWhetherTheItemWasFound)
{
    QVData source{QVDataOptions()};
    QVData target{QVDataOptions()};
    auto symbol = std::make_shared<QVCustomPointSymbol>();
    symbol->SetName(zvl::WString(L"Tree"));
    ASSERT_TRUE(source.GetCustomSymbols()->AddPointSymbol(symbol, true));
    auto style = std::make_shared<QVCustomLineStyle>();
    // The symbol and the style may share a name because each kind is searched in its own list.
    // That is also why the fill pattern called Tree isn't found below.
    style->SetName(zvl::WString(L"Tree"));
    style->SetLength(2.0);
    ASSERT_TRUE(source.GetCustomSymbols()->AddLineStyle(style));
    auto* antenna = source.FindOrAddAntenna(zvl::WString(L"ANT"));
    antenna->SetText3(zvl::WString(L"second"));
    source.AddKeyedText(new QVKeyedText(zvl::WString(L"k"), zvl::WString(L"v")));

    source.AttachCloner(&target);
    // The point symbol is found without regard to case, the line style is not.
    EXPECT_TRUE(source.CopyPointSymbol(zvl::WString(L"TREE")));
    EXPECT_FALSE(source.CopyLineStyle(zvl::WString(L"TREE")));
    EXPECT_TRUE(source.CopyLineStyle(zvl::WString(L"Tree")));
    EXPECT_FALSE(source.CopyFillPattern(zvl::WString(L"Tree")));
    EXPECT_TRUE(source.CopyCustomSymbols());

    // This form needs both texts to match: the type ANT alone, with another third text, is not
    // enough.
    EXPECT_TRUE(source.CopyAntenna(zvl::WString(L"ANT"), zvl::WString(L"second")));
    EXPECT_FALSE(source.CopyAntenna(zvl::WString(L"ANT"), zvl::WString(L"other")));
    EXPECT_TRUE(source.CopyAntennaAt(0));
    EXPECT_FALSE(source.CopyAntennaAt(1));
    EXPECT_TRUE(source.CopyAntennas());
    // No constants are held, yet the answer is true: a step over a whole list succeeds when there
    // is nothing in it, while asking for a single absent item gives false.
    EXPECT_TRUE(source.CopyNamedConstants());
    EXPECT_TRUE(source.CopyKeyedText(zvl::WString(L"k")));
    EXPECT_FALSE(source.CopyKeyedText(zvl::WString(L"K")));
    EXPECT_TRUE(source.CopyKeyedTexts());
    EXPECT_FALSE(source.CopyNumberedObject(1));
    EXPECT_TRUE(source.CopyNumberedObjects());
    // The containers for these exist from the start but are empty, so the false answers mean that
    // the item wasn't found.
    EXPECT_FALSE(source.CopyHole(zvl::WString(L"H1")));
    EXPECT_FALSE(source.CopyBimProject(zvl::WString(L"B")));
    EXPECT_FALSE(source.CopyPointCloudDictionary(zvl::WString(L"C")));
    EXPECT_FALSE(source.CopyStakeReportConfig(zvl::WString(L"S")));
    EXPECT_FALSE(source.CopyStakeReportConfigAt(0));
    // Without the dictionaries or lists these answer false.
    EXPECT_FALSE(source.CopyAlignmentPart(0, zvl::WString(L"A")));
    EXPECT_FALSE(source.CopyAlignmentParts());
    EXPECT_FALSE(source.CopyXSectionTemplate(zvl::WString(L"T")));
    EXPECT_FALSE(source.CopyXSectionTemplates());
    EXPECT_FALSE(source.CopyStationEquationList(zvl::WString(L"L")));
    EXPECT_FALSE(source.CopyObservationSessions());
    EXPECT_FALSE(source.CopyObservationSessionAt(0));
    // With no record held this step answers false, whereas CopyRsmData answers true in the same
    // situation. Callers can't treat the two results alike.
    EXPECT_FALSE(source.CopySettingsRecord());
}

TEST(DataCopySteps, EquipmentListsStopAtTheFirstEmptyElement)
{
    QVData source{QVDataOptions()};
    QVData target{QVDataOptions()};
    source.AttachCloner(&target);
    EXPECT_TRUE(source.CopyEquipmentLists());   // empty lists

    auto equipment = std::make_shared<QVEquipment>();
    equipment->SetName(zvl::WString(L"E"));
    // One good element copies fine. The null added after it makes the same step fail, so false can
    // also mean that earlier elements were already dealt with.
    source.AddEquipment(equipment);
    EXPECT_TRUE(source.CopyEquipmentLists());
    source.AddEquipment(nullptr);
    EXPECT_FALSE(source.CopyEquipmentLists());

    LogCapture cap;
    // Equipment has two elements, so 5 is past the end; the other two lists are empty, so 0
    // already is. Each failed lookup leaves the log entry of its own list.
    EXPECT_FALSE(source.CopyEquipmentAt(5));
    EXPECT_FALSE(source.CopyEquipmentGroupAt(0));
    EXPECT_FALSE(source.CopyCalibrationAt(0));
    EXPECT_TRUE(cap.Has(kSource, 1338));
    EXPECT_TRUE(cap.Has(kSource, 1328));
    EXPECT_TRUE(cap.Has(kSource, 1360));
    EXPECT_FALSE(source.CopyEquipmentGroup(zvl::WString(L"G")));
}

TEST(DataFormatCoordinate, AnglesOnlyForTheHorizontalAxesOfAGeographicSystem)
{
    LogCapture cap;
    QVData data{QVDataOptions()};
    // Each axis has its own number of decimals, 2, 1 and 4, so the results show which setting was
    // used: 10.00, 1.3 and 1250.0000.
    data.GetOptions().SetDecimals1(2);
    data.GetOptions().SetDecimals2(1);
    data.GetOptions().SetDecimals3(4);
    data.GetOptions().SetAngleFormat(6);
    data.GetJobSettings().SetDistanceUnit(2);

    // Without a dataset every axis is a distance (and the missing dataset is logged).
    EXPECT_EQ(data.FormatCoordinate(0, 10 * 0.3048, 27), zvl::WString(L"10.00"));   // the job's feet
    EXPECT_TRUE(cap.Has(kSource, 1650));
    // 1.25 is exact in binary, so this is a true tie. It is rounded away from zero to 1.3, where
    // formatting with round-half-to-even would print 1.2. Unit 0 leaves the value unscaled.
    EXPECT_EQ(data.FormatCoordinate(1, 1.25, 0), zvl::WString(L"1.3"));
    // Unit 10 scales by 1000, so 1.25 becomes 1250.
    EXPECT_EQ(data.FormatCoordinate(2, 1.25, 10), zvl::WString(L"1250.0000"));

    // A projected system: still distances.
    QVDataset* dataset = data.GetCurrentDataset();
    // The dataset was created by the getter just above; type 5 in its coordinate system doesn't
    // switch any axis to angles.
    dataset->GetCoordinateSystem().SetCoordinateType(5);
    EXPECT_EQ(data.FormatCoordinate(0, -33.5, 0), zvl::WString(L"-33.50"));

    // Geographic: latitude and longitude in the angle format with 10 decimals, no hemisphere
    // letter; the height stays a distance.
    dataset->GetCoordinateSystem().SetCoordinateType(1);
    // The ten decimals are counted from the degrees on: two digits of minutes, two of seconds and
    // six of fractions. The 2 decimals set for this axis play no part, and neither does the unit,
    // as the next line shows with 27.
    EXPECT_EQ(data.FormatCoordinate(0, -33.5, 0), zvl::WString(L"-33°30'00.000000\""));
    EXPECT_EQ(data.FormatCoordinate(1, -33.5, 27), zvl::WString(L"-33°30'00.000000\""));
    data.GetOptions().SetAngleFormat(1);
    // In this format minutes and seconds follow the point directly: 47 degrees, 30 minutes and 15
    // seconds become 47.3015, filled with zeros to ten decimals.
    EXPECT_EQ(data.FormatCoordinate(1, 47.0 + 30.0 / 60 + 15.0 / 3600, 0), zvl::WString(L"47.3015000000"));
    // The third axis keeps its 4 decimals and stays a plain distance even in a geographic system.
    EXPECT_EQ(data.FormatCoordinate(2, 12.5, 0), zvl::WString(L"12.5000"));

    // Unit 27 takes the job's code without a further fallback: a job code of 27 converts nothing.
    data.GetJobSettings().SetDistanceUnit(27);
    EXPECT_EQ(data.FormatCoordinate(2, 12.5, 27), zvl::WString(L"12.5000"));
}
