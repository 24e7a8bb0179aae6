/*
 * Checks QVDataset as a container: its object list, name look-up with and without an index, what
 * adding refuses or splits, and the side collections for lists, surfaces, reports and shared
 * items. Objects the dataset accepts are made with new and then used through borrowed pointers,
 * with no delete in the tests, while objects it refuses live on the stack and stay with the
 * caller. Two subclasses that count their destructor calls show when a replaced holder is freed.
 * The logging tests compare captured entries with a source name and line number, so they depend on
 * the layout of the dataset's source as well as on its behaviour.
 */
#include "qvObjects/QVDataset.h"

#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVTSRawData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>

using namespace zvl::qv;

namespace {

// Log entries are matched by this name together with a line number, so shifting lines in that
// source means updating the numbers expected below.
const char* const kSource = "qvObjects/QVDataset";

// The point goes on the heap because the dataset it is added to takes it over; a point meant to be
// refused is a local variable instead.
QVPoint* MakePoint(const wchar_t* name, double x = 0.0, double y = 0.0)
{
    auto* point = new QVPoint();
    point->SetName(zvl::WString(name));
    point->SetXYZ(x, y, 0.0);
    return point;
}

QVCoordRecord Vertex(double x, double y)
{
    QVCoordRecord record(0, 0);
    record.SetXYZ(x, y, 0.0);
    return record;
}

// Counts its own deletions, so that tests can see which holder was freed.
class CountedObjectList : public QVObjectList
{
public:
    // The counter is kept by reference and must outlive the list, which is why the test declares
    // it outside the dataset's scope.
    explicit CountedObjectList(int& deleted) : m_deleted(deleted) {}
    // The override compiles only because the base destructor is virtual, so a delete through a
    // QVObjectList pointer is counted too.
    ~CountedObjectList() override { ++m_deleted; }

private:
    int& m_deleted;
};

// Counterpart for the auxiliary slot. The count passed in comes back from GetCount, so a test can
// tell which of two lists is being held.
class CountedAuxList : public QVCountedList
{
public:
    CountedAuxList(int& deleted, int count) : m_deleted(deleted), m_count(count) {}
    ~CountedAuxList() override { ++m_deleted; }
    int GetCount() const override { return m_count; }

private:
    int& m_deleted;
    int m_count;
};

TEST(DatasetConstruction, InitialSlotsAreNullAndAddingAppendsAfterThem)
{
    // The second argument is the number of null slots to start with, the third asks for a name
    // index. Null slots count as objects, so the first point added lands at index 3, not 0.
    QVDataset dataset(L"D", 3, false);
    EXPECT_EQ(dataset.GetName(), zvl::WString(L"D"));
    ASSERT_EQ(dataset.GetObjectCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dataset.GetObject(i), nullptr);
    QVPoint* point = MakePoint(L"P");
    ASSERT_TRUE(dataset.AddObject(point));
    EXPECT_EQ(dataset.GetObject(3), point);
    // After the add the count is 4, so 4 is the first index past the end. Both ends of the range
    // answer null.
    EXPECT_EQ(dataset.GetObject(4), nullptr);
    EXPECT_EQ(dataset.GetObject(-1), nullptr);
    EXPECT_TRUE(dataset.IsModifiable());
    // Null slots are skipped by name look-ups and erased without harm.
    EXPECT_EQ(dataset.FindObject(L"P"), point);
    EXPECT_TRUE(dataset.RemoveObject(0));
    EXPECT_EQ(dataset.GetObjectCount(), 3);
}

TEST(DatasetConstruction, CopyTakesNameOnlyAndIsNotModifiable)
{
    QVDataset source(L"Source");
    source.AddObject(MakePoint(L"P"));
    QVDataset copy(source);
    EXPECT_EQ(copy.GetName(), zvl::WString(L"Source"));
    EXPECT_EQ(copy.GetObjectCount(), 0);
    EXPECT_FALSE(copy.IsModifiable());
    EXPECT_FALSE(copy.AddObject(nullptr));

    QVDataset assigned(L"Other");
    assigned.AddObject(MakePoint(L"Q"));
    // Assignment carries over the name and leaves the target's objects alone: Q stays, P does not
    // arrive, and the count remains 1. No object ends up in two datasets.
    assigned = source;
    EXPECT_EQ(assigned.GetName(), zvl::WString(L"Source"));
    EXPECT_EQ(assigned.GetObjectCount(), 1);
    EXPECT_NE(assigned.FindObject(L"Q"), nullptr);
}

// One look-up of the name P, with the point that has to answer it.
struct FindCase
{
    bool withIndex;
    std::uint32_t kind;
    int expected; // index of the expected object in the main list, -1 for null
};

// Both points are named P. The index has one entry for a name and the later add takes it over, so
// it answers object 1; the walk stops at its first match and answers object 0.
TEST(DatasetFind, IndexAnswersLastOfNameAndWalkAnswersFirst)
{
    // 0: P (point), 1: P (point), 2: A (annotated point), 3: L (line)
    const FindCase cases[] = {
        {false, QVDataset::AnyKind, 0}, {true, QVDataset::AnyKind, 1}, {true, QVKindPoint, 1},
        {false, QVKindPoint, 0},        {true, QVKindAnnotatedPoint, -1},
    };
    for (const FindCase& c : cases)
    {
        QVDataset dataset(L"D", 0, c.withIndex);
        QVPoint* first = MakePoint(L"P");
        QVPoint* second = MakePoint(L"P");
        dataset.AddObject(first);
        dataset.AddObject(second);
        QVDataObject* expected[] = {first, second};
        // In the last case the index does find P, but as a plain point, so asking for an annotated
        // point gives null.
        QVDataObject* found = dataset.FindObject(L"P", c.kind);
        // The sign is tested first, so -1 does not reach the array as a subscript.
        EXPECT_EQ(found, c.expected < 0 ? nullptr : expected[c.expected])
            << "index " << c.withIndex << " kind " << c.kind;
    }
}

TEST(DatasetFind, IndexedKindsNeverWalkAndOtherKindsDo)
{
    QVDataset dataset(L"D", 0, true);
    auto* annotated = new QVAnnotatedPoint();
    annotated->SetName(zvl::WString(L"A"));
    dataset.AddObject(annotated);
    auto* line = new QVLine();
    line->SetName(zvl::WString(L"L"));
    line->AddVertex(Vertex(0, 0));
    line->AddVertex(Vertex(1, 0));
    dataset.AddObject(line);

    // The entry for A exists but is of another kind, and a kind that does not match answers null.
    EXPECT_EQ(dataset.FindObject(L"A", QVKindPoint), nullptr);
    EXPECT_EQ(dataset.FindObject(L"A", QVKindAnnotatedPoint), annotated);
    // A line is not in the index: any kind answers from the index alone, kind 4 walks the view.
    EXPECT_EQ(dataset.FindObject(L"L"), nullptr);
    EXPECT_EQ(dataset.FindObject(L"L", QVKindLine), line);
    EXPECT_EQ(dataset.FindObjectByName(L"L", QVKindLine), line);
}

// Building goes through the list in order and a later duplicate overwrites an earlier one. The
// same question therefore changes its answer from the first P to the second once the index exists.
TEST(DatasetFind, BuildNameIndexEntersPointLikeObjectsInListOrder)
{
    QVDataset dataset(L"D");
    QVPoint* first = MakePoint(L"P");
    QVPoint* second = MakePoint(L"P");
    dataset.AddObject(first);
    dataset.AddObject(second);
    EXPECT_EQ(dataset.FindObject(L"P"), first);
    dataset.BuildNameIndex();
    EXPECT_EQ(dataset.FindObject(L"P"), second);
    // A second call keeps the index as it is.
    dataset.BuildNameIndex();
    EXPECT_EQ(dataset.FindObject(L"P"), second);
}

// Adds and removals in a random order, through growth and removal markers, against a plain map of
// the last added object per name.
TEST(DatasetFind, IndexAgreesWithAPlainMapThroughGrowthAndRemovals)
{
    // The first pass keeps an index through all adds and removals; the second runs the same steps
    // without one and builds it at the end.
    for (const bool buildLater : {false, true})
    {
        QVDataset dataset(L"D", 0, !buildLater);
        std::map<std::wstring, QVDataObject*> expected;
        // The fixed seed, set anew in both passes, makes the sequence repeatable, so a failure can
        // be reproduced.
        std::mt19937 random(7);
        for (int step = 0; step < 6000; ++step)
        {
            // About 4500 adds spread over 1500 names give some three points per name, so
            // duplicates and shadowed points are common.
            const zvl::WString name = zvl::WString::Format(L"N%d", static_cast<int>(random() % 1500));
            // Three steps in four add. An empty dataset has to add, because the removal branch
            // takes a remainder by the object count, which must not be zero.
            if (random() % 4 != 0 || dataset.GetObjectCount() == 0)
            {
                QVPoint* point = MakePoint(name.c_str());
                dataset.AddObject(point);
                expected[name.str()] = point;
            }
            else
            {
                const int index = static_cast<int>(random() % static_cast<unsigned>(dataset.GetObjectCount()));
                // Name and address are read before the removal, since the object may not be used
                // after it.
                QVDataObject* removed = dataset.GetObject(index);
                auto it = expected.find(removed->GetName().str());
                // The model mirrors the index. With a and then b added under one name, removing a
                // leaves b as the answer; removing b leaves no answer, even while a is still in
                // the list.
                if (it != expected.end() && it->second == removed)
                    expected.erase(it);
                ASSERT_TRUE(dataset.RemoveObject(index));
            }
        }
        if (buildLater)
        {
            // Without an index the walk answers the first object of a name; the built index the last.
            dataset.BuildNameIndex();
            // An index built at the end knows only the survivors. If a and b shared a name and b
            // was removed, an index kept alongside answers null but a fresh one answers a, so the
            // model is refilled from the list, later names overwriting earlier ones.
            expected.clear();
            for (int i = 0; i < dataset.GetObjectCount(); ++i)
                expected[dataset.GetObject(i)->GetName().str()] = dataset.GetObject(i);
        }
        // Asking for the whole range of names also covers those without an entry, so a false hit
        // shows up as well as a miss.
        for (int n = 0; n < 1500; ++n)
        {
            const zvl::WString name = zvl::WString::Format(L"N%d", n);
            auto it = expected.find(name.str());
            EXPECT_EQ(dataset.FindObject(name), it == expected.end() ? nullptr : it->second) << name.str();
        }

        // Cleared, the index answers nothing and takes new entries.
        dataset.Clear();
        EXPECT_EQ(dataset.FindObject(L"N1"), nullptr);
        QVPoint* again = MakePoint(L"N1");
        dataset.AddObject(again);
        EXPECT_EQ(dataset.FindObject(L"N1"), again);
    }
}

TEST(DatasetFind, IndexKeepsTheNameAPointWasAddedUnder)
{
    QVDataset dataset(L"D", 0, true);
    QVPoint* point = MakePoint(L"Old");
    dataset.AddObject(point);
    // The dataset is not told of the rename. Its key stays the name at the time of the add, so the
    // old name still finds the point and the new one does not.
    point->SetName(zvl::WString(L"New"));
    EXPECT_EQ(dataset.FindObject(L"Old"), point);
    EXPECT_EQ(dataset.FindObject(L"New"), nullptr);
    EXPECT_EQ(dataset.FindObject(L""), nullptr);
}

// Two points share a name and the entry belongs to the second. Removal compares the pointer in the
// entry with the object being removed, not just the name.
TEST(DatasetRemove, IndexEntryIsErasedOnlyWhenItPointsAtTheRemovedObject)
{
    QVDataset dataset(L"D", 0, true);
    dataset.AddObject(MakePoint(L"P"));
    QVPoint* second = MakePoint(L"P");
    dataset.AddObject(second);

    // Removing the shadowed first point keeps the entry of the second one.
    ASSERT_TRUE(dataset.RemoveObject(0));
    EXPECT_EQ(dataset.FindObject(L"P"), second);
    // The second point has moved down to index 0, and this time the entry does point at the
    // removed object, so it goes too.
    ASSERT_TRUE(dataset.RemoveObject(0));
    EXPECT_EQ(dataset.FindObject(L"P"), nullptr);
    EXPECT_EQ(dataset.GetObjectCount(), 0);
    EXPECT_FALSE(dataset.RemoveObject(0));
    EXPECT_FALSE(dataset.RemoveObject(-1));
}

TEST(DatasetAdd, RefusesNullUnmodifiableAndSurfaceBreaklines)
{
    QVDataset dataset(L"D");
    EXPECT_FALSE(dataset.AddObject(nullptr));
    EXPECT_FALSE(dataset.HasUncodedObjects());

    // Built with a surface name and kept on the stack, because a refused object stays with the
    // caller.
    VizEvoruzize breakline(zvl::WString(L"Surface"), false);
    breakline.AddVertex(Vertex(0, 0));
    breakline.AddVertex(Vertex(1, 1));
    EXPECT_FALSE(dataset.AddObject(&breakline));
    EXPECT_EQ(dataset.GetObjectCount(), 0);
    // The flag is set although nothing was stored, so it tells that an uncoded object was offered,
    // not that the dataset holds one.
    EXPECT_TRUE(dataset.HasUncodedObjects());
    EXPECT_FALSE(dataset.HasCodedObjects());

    auto* free = new VizEvoruzize(zvl::WString(), false);
    free->AddVertex(Vertex(0, 0));
    free->AddVertex(Vertex(1, 1));
    EXPECT_TRUE(dataset.AddObject(free));
    EXPECT_EQ(dataset.GetObjectCount(), 1);

    // Keeping block references makes the dataset read-only: adds and removals are both refused
    // until the switch is turned back.
    dataset.SetKeepBlockReferences(true);
    EXPECT_FALSE(dataset.IsModifiable());
    QVPoint point;
    EXPECT_FALSE(dataset.AddObject(&point));
    EXPECT_FALSE(dataset.RemoveObject(0));
    dataset.SetKeepBlockReferences(false);
    EXPECT_TRUE(dataset.IsModifiable());
    EXPECT_TRUE(dataset.RemoveObject(0));
}

TEST(DatasetAdd, LineReturningToItsFirstVertexIsCutIntoRingAndRest)
{
    QVDataset dataset(L"D");
    auto* line = new QVLine();
    // Vertices 0 to 4 trace a unit square and come back to (0,0); vertices 5 to 8 run on from
    // there. The ring keeps 0 to 3 and is marked closed instead of repeating its first vertex. The
    // rest takes the return vertex and the four after it, so 4 and 5 vertices make up the 9.
    const double xs[] = {0, 1, 1, 0, 0, 5, 6, 7, 8};
    const double ys[] = {0, 0, 1, 1, 0, 5, 5, 5, 5};
    for (int i = 0; i < 9; ++i)
        line->AddVertex(Vertex(xs[i], ys[i]));
    ASSERT_TRUE(dataset.AddObject(line));
    ASSERT_EQ(dataset.GetObjectCount(), 2);
    auto* ring = static_cast<QVLine*>(dataset.GetObject(0));
    auto* rest = static_cast<QVLine*>(dataset.GetObject(1));
    // The line passed in is shortened in place and becomes the ring, so the caller's pointer stays
    // good; the rest is a new object behind it.
    EXPECT_EQ(ring, line);
    EXPECT_TRUE(ring->IsClosed());
    EXPECT_EQ(ring->GetVertexCount(), 4);
    EXPECT_EQ(rest->GetObjectType(), QVKindLine);
    EXPECT_FALSE(rest->IsClosed());
    ASSERT_EQ(rest->GetVertexCount(), 5);
    EXPECT_EQ(rest->GetVertex(0)->x, 0.0);
    EXPECT_EQ(rest->GetVertex(1)->x, 5.0);
}

TEST(DatasetView, WithoutBlockReferencesTheViewStaysTheMainList)
{
    QVDataset dataset(L"D");
    dataset.AddObject(MakePoint(L"P"));
    EXPECT_FALSE(dataset.HasBlockReferences());
    // Turning the switch off brings in an expanded list only when there are block references to
    // expand. A snapshot taken here would miss the Q added next.
    dataset.SetKeepBlockReferences(false);
    EXPECT_EQ(dataset.GetObjectCount(), 1);
    // Added later, still visible: the view is the main list.
    dataset.AddObject(MakePoint(L"Q"));
    EXPECT_EQ(dataset.GetObjectCount(), 2);
    dataset.AddObject(new QVBlockReference());
    EXPECT_TRUE(dataset.HasBlockReferences());
}

TEST(DatasetCollections, ReplacedHoldersAreFreedOnceAndTheHeldOneIsKept)
{
    // The counters sit outside the inner scope so that they also catch what the dataset's
    // destructor frees.
    int listsDeleted = 0;
    int auxDeleted = 0;
    {
        QVDataset dataset(L"D");
        auto* first = new CountedObjectList(listsDeleted);
        dataset.AddObjectList(L"L", first);
        // Adding the list that is already held under this name must not free it, or the dataset
        // would be left with a dangling pointer. The auxiliary list and the raw data follow the
        // same rule below.
        dataset.AddObjectList(L"L", first);
        EXPECT_EQ(listsDeleted, 0);
        auto* second = new CountedObjectList(listsDeleted);
        dataset.AddObjectList(L"L", second);
        EXPECT_EQ(listsDeleted, 1);
        // A null list makes no entry, so the count stays at 1 and M is not found.
        dataset.AddObjectList(L"M", nullptr);
        EXPECT_EQ(dataset.GetObjectListCount(), 1);
        EXPECT_EQ(dataset.FindObjectList(L"L"), second);
        EXPECT_EQ(dataset.FindObjectList(L"M"), nullptr);

        auto* aux = new CountedAuxList(auxDeleted, 0);
        dataset.SetAuxiliaryList(aux);
        dataset.SetAuxiliaryList(aux);
        EXPECT_EQ(auxDeleted, 0);
        dataset.SetAuxiliaryList(new CountedAuxList(auxDeleted, 2));
        EXPECT_EQ(auxDeleted, 1);
        EXPECT_EQ(dataset.GetAuxiliaryList()->GetCount(), 2);

        auto* raw = new QVRawData();
        dataset.SetRawData(raw);
        dataset.SetRawData(raw);
        EXPECT_EQ(dataset.GetRawData(), raw);
        dataset.SetRawData(new QVRawData());
        // The new object was allocated before the old one could be freed, so the addresses are
        // sure to differ. The old pointer is compared but not dereferenced.
        EXPECT_NE(dataset.GetRawData(), raw);
    }
    // Two of each: one freed when it was replaced, the other together with the dataset.
    EXPECT_EQ(listsDeleted, 2);
    EXPECT_EQ(auxDeleted, 2);
}

TEST(DatasetCollections, ObjectGroupNamesAreUnique)
{
    QVDataset dataset(L"D");
    auto* first = new QVObjectGroup();
    first->SetName(zvl::WString(L"G"));
    QVObjectGroup second;
    second.SetName(zvl::WString(L"G"));
    dataset.AddObjectGroup(first);
    dataset.AddObjectGroup(&second); // refused: the caller keeps it
    dataset.AddObjectGroup(nullptr);
    EXPECT_EQ(dataset.GetObjectGroupCount(), 1);
    // Starts at -1 so that the 0 written by a successful look-up can be seen.
    int index = -1;
    EXPECT_EQ(dataset.FindObjectGroup(L"G", &index), first);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(dataset.FindObjectGroup(L"H"), nullptr);
    EXPECT_TRUE(dataset.RemoveObjectGroup(0));
    EXPECT_FALSE(dataset.RemoveObjectGroup(0));
}

// Null is handled in three ways. Surfaces, alignments, stake reports and shared items store and
// count it, so code going through them must expect null entries; road survey lists and DL record
// tables drop it silently; hole dictionaries, rasters, grids and background images answer false.
TEST(DatasetCollections, NullsAreCountedWhereAcceptedAndIgnoredElsewhere)
{
    QVDataset dataset(L"D");
    dataset.AddSurface(nullptr);
    dataset.AddAlignment(nullptr);
    dataset.AddAlignment(nullptr);
    dataset.AddRoadSurveyList(nullptr);
    dataset.AddDLRecordTable(nullptr);
    dataset.AddStakeReport(nullptr);
    dataset.AddSharedItem(nullptr);
    EXPECT_EQ(dataset.GetSurfaceCount(), 1);
    EXPECT_EQ(dataset.GetAlignmentCount(2), 2);
    EXPECT_EQ(dataset.GetAlignmentCount(0), 0);
    EXPECT_EQ(dataset.GetRoadSurveyListCount(), 0);
    EXPECT_EQ(dataset.GetDLRecordTableCount(), 0);
    EXPECT_EQ(dataset.GetStakeReportCount(), 1);
    EXPECT_EQ(dataset.GetSharedItemCount(), 1);
    EXPECT_FALSE(dataset.AddHoleDictionary(nullptr));
    EXPECT_FALSE(dataset.AddRaster(std::shared_ptr<QVRaster>()));
    EXPECT_FALSE(dataset.AddGrid(std::shared_ptr<QVGrid>()));
    EXPECT_FALSE(dataset.AddBackgroundImage(std::shared_ptr<QVBackgroundImage>()));
    EXPECT_EQ(dataset.GetHoleDictionaryCount(), 0);
    EXPECT_FALSE(dataset.RemoveSurface(5));

    auto holes = std::make_shared<QVHoleDictionary>();
    EXPECT_TRUE(dataset.AddHoleDictionary(holes));
    EXPECT_EQ(dataset.GetHoleDictionary(0), holes);
}

TEST(DatasetCollections, GettersLogAnIndexAtOrBeyondTheCount)
{
    QVDataset dataset(L"D");
    auto* report = new QVFieldReport();
    dataset.AddFieldReport(report);
    struct Case
    {
        const char* what;
        int line;
        // The getters have different return types, so each case wraps its call and reduces the
        // answer to a bool.
        std::function<bool()> isNull;
    };
    // The numbers are the source lines where the getters log. The field report is asked for index
    // 1 because one report is held; the other collections are empty, so 0 is already at the count.
    const Case cases[] = {
        {"stake report", 1359, [&] { return !dataset.GetStakeReport(0); }},
        {"shared item", 1394, [&] { return !dataset.GetSharedItem(0); }},
        {"field report", 1407, [&] { return dataset.GetFieldReport(1) == nullptr; }},
        {"region", 1430, [&] { return dataset.GetRegion(0) == nullptr; }},
        {"raster", 1462, [&] { return !dataset.GetRaster(0); }},
        {"grid", 1505, [&] { return !dataset.GetGrid(0); }},
        {"background image", 1548, [&] { return !dataset.GetBackgroundImage(0); }},
        {"hole dictionary", 1579, [&] { return !dataset.GetHoleDictionary(0); }},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so that the count of 1 covers this call alone.
        qvtest::LogCapture cap;
        EXPECT_TRUE(c.isNull()) << c.what;
        EXPECT_TRUE(cap.Has(kSource, c.line)) << c.what;
        EXPECT_EQ(cap.Count(), 1u) << c.what;
    }
    // A negative index answers null without a log entry, and the surface getter stays silent even
    // at the count.
    qvtest::LogCapture cap;
    EXPECT_EQ(dataset.GetFieldReport(0), report);
    EXPECT_EQ(dataset.GetFieldReport(-1), nullptr);
    EXPECT_EQ(dataset.GetSurface(-1), nullptr);
    EXPECT_EQ(dataset.GetSurface(0), nullptr);
    EXPECT_EQ(cap.Count(), 0u);
}

// Asking for a record with no raw data set is logged as an error, while a name missing from
// existing raw data is an ordinary null answer.
TEST(DatasetCollections, RawRecordLookUpWithoutRawDataIsLogged)
{
    QVDataset dataset(L"D");
    qvtest::LogCapture cap;
    EXPECT_EQ(dataset.FindRawRecord(L"P"), nullptr);
    EXPECT_TRUE(cap.Has(kSource, 739));
    cap.Clear();
    dataset.SetRawData(new QVRawData());
    EXPECT_EQ(dataset.FindRawRecord(L"P"), nullptr);
    EXPECT_EQ(cap.Count(), 0u);
}

} // namespace
