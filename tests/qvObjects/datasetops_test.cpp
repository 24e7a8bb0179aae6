/*
 * Checks the operations that work across a whole QVDataset: counting, clearing, tidying, copying,
 * visiting coordinates, and lookups over raw data and alignments. A typical test fills a small
 * dataset with heap objects from the Make helpers, runs one operation, then compares counts, slot
 * order or pointer identity. Nothing here deletes the objects after they are added. The last tests
 * place the dataset inside a QVData, because copying its content needs a second QVData attached as
 * the destination.
 */
#include "qvObjects/QVDataset.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVOrientationJob.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/QVUtils.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace zvl::qv;

namespace {

// Passed to LogCapture::Has, so it must stay equal to the source string the dataset code logs
// under.
const char* const kSource = "qvObjects/QVDataset";

// The property goes in through SetInt. Counting by value set and the dataset copy both tell points
// apart by it, so pass 0 for a point that should be filtered out by either.
QVPoint* MakePoint(const wchar_t* name, std::uint32_t property = 1)
{
    auto* point = new QVPoint();
    point->SetName(zvl::WString(name));
    point->SetXYZ(1.0, 2.0, 3.0);
    point->SetInt(property);
    return point;
}

// Vertices follow y = x * x, so three of them are (0,0), (1,1) and (2,4). They are never
// collinear, which keeps a three-vertex area from collapsing to zero size. The vertex count is
// then the only thing that makes a line or area degenerate.
QVLine* MakeLine(int vertices, bool area = false)
{
    QVLine* line = area ? new QVArea() : new QVLine();
    for (int i = 0; i < vertices; ++i)
    {
        QVCoordRecord record(0, 0);
        record.SetXYZ(i, i * i, 0.0);
        line->AddVertex(record);
    }
    return line;
}

QVText* MakeText(const wchar_t* text)
{
    auto* object = new QVText();
    object->SetText(zvl::WString(text));
    return object;
}

// A raw record of a chosen family.
class FakeRecord : public QVRawRecord
{
public:
    FakeRecord(std::uint32_t kind, const wchar_t* name) : m_kind(kind) { SetName(zvl::WString(name)); }
    // Raw-data walks choose what to do by this number. In the tests below 1 acts as a named
    // observation, 2 ends a walk and 7 is passed over.
    std::uint32_t GetRawKind() const override { return m_kind; }
    void SetTime(const zvl::DateTime& time) override { m_time = time; }
    const zvl::DateTime* GetTime() const override { return &m_time; }

private:
    std::uint32_t m_kind;
    zvl::DateTime m_time;
};

TEST(DatasetCounting, KindAndValueSets)
{
    QVDataset dataset(L"D", 2, false);
    dataset.AddObject(MakePoint(L"A", 1));
    dataset.AddObject(MakePoint(L"B", 0));
    dataset.AddObject(MakeLine(2));
    dataset.AddObject(MakeText(L"t"));
    // Null is accepted and still takes a slot. The two forms of CountObjects treat such slots
    // differently: the kind-and-value form leaves them out, while the set form below counts one
    // for each container.
    dataset.AddAlignment(nullptr);
    dataset.AddSurface(nullptr);

    EXPECT_EQ(dataset.CountObjects(-1, 2), 4u); // null slots are not counted
    // Value 2 admits both properties, so A (1) and B (0) give 2. Values 0 and 1 each select one of
    // them.
    EXPECT_EQ(dataset.CountObjects(QVKindPoint, 2), 2u);
    EXPECT_EQ(dataset.CountObjects(QVKindPoint, 0), 1u);
    EXPECT_EQ(dataset.CountPointObjects(1), 1u);
    EXPECT_EQ(dataset.CountLineObjects(2), 1u);
    // Alignments and surfaces count whole, whatever the value set.
    EXPECT_EQ(dataset.CountObjects({8, 9}, {0}), 2u);
    // Only point B passes the value set {0}, and kind 9 adds its single slot without looking at
    // the value set: 1 + 1 = 2.
    EXPECT_EQ(dataset.CountObjects({QVKindPoint, 9}, {0}), 2u);
}

TEST(DatasetCounting, LayerEntitiesSegmentsAndArcs)
{
    QVDataset dataset(L"D");
    // Texts are counted by non-empty lines, not by objects. This one splits into "one", an empty
    // line, "two" and an empty tail, which makes 2.
    dataset.AddObject(MakeText(L"one\n\ntwo\n"));
    auto* fullArc = new QVArc();
    fullArc->SetValue(1, 10.0);
    fullArc->SetValue(2, 10.0);
    dataset.AddObject(fullArc);
    auto* arc = new QVArc();
    arc->SetValue(2, 90.0);
    dataset.AddObject(arc);
    auto* named = new QVArc();
    named->SetName(zvl::WString(L"N"));
    dataset.AddObject(named);
    QVLine* open = MakeLine(3);
    // The bulge turns the segment from vertex 0 to vertex 1 into an arc. Arcs are reported only
    // through the reference argument, so the segment count below is 1 straight here plus 3 from
    // the closed line, which is 4.
    open->SetVertexBulge(0, 0.5);
    dataset.AddObject(open);
    QVLine* closed = MakeLine(3);
    closed->MarkClosed(true);
    dataset.AddObject(closed);

    // None of these objects was given a layer, and a null layer argument matches them. For lines,
    // the last argument narrows the count to closed ones, taking it from 2 to 1.
    EXPECT_EQ(dataset.CountLayerEntities(nullptr, QVKindText, false), 2u);
    EXPECT_EQ(dataset.CountLayerEntities(nullptr, QVKindArc, false), 3u);
    EXPECT_EQ(dataset.CountLayerEntities(nullptr, QVKindLine, false), 2u);
    EXPECT_EQ(dataset.CountLayerEntities(nullptr, QVKindLine, true), 1u);

    std::uint32_t arcs = 0;
    // open: one arc segment, one straight; closed: three straight (closing one included)
    EXPECT_EQ(dataset.CountLayerSegments(nullptr, arcs, QVKindLine, false), 4u);
    EXPECT_EQ(arcs, 1u);
    arcs = 0;
    EXPECT_EQ(dataset.CountLayerSegments(nullptr, arcs, QVKindText, false), 0u);

    std::uint32_t count = 0;
    // The return value and the reference argument are separate tallies over the same content, here
    // 3 and 2.
    EXPECT_EQ(dataset.CountLayerArcs(nullptr, count), 3u);
    EXPECT_EQ(count, 2u);
    int otherLayer = 0;
    count = 0;
    // The address of a local int stands for a layer that no object here belongs to. It is good for
    // comparison only and must not be read as a QVLayer.
    EXPECT_EQ(dataset.CountLayerArcs(reinterpret_cast<const QVLayer*>(&otherLayer), count), 0u);
}

TEST(DatasetClear, EmptiesContentAndKeepsSharedItemsFlagsAndIndex)
{
    QVDataset dataset(L"D", 0, true);
    dataset.AddObject(MakePoint(L"P"));
    dataset.AddObjectList(L"L", new QVObjectList());
    dataset.SetRawData(new QVRawData());
    dataset.AddSharedItem(std::make_shared<QVInterface>());
    dataset.ExtendExtent(static_cast<QVPoint*>(dataset.GetObject(0))->GetCoordinates());
    EXPECT_FALSE(dataset.IsEmpty());

    dataset.Clear();
    // Shared items do not count as content: the dataset reports empty although one shared item is
    // still held.
    EXPECT_TRUE(dataset.IsEmpty());
    EXPECT_EQ(dataset.GetSharedItemCount(), 1);
    EXPECT_EQ(dataset.GetObjectCount(), 0);
    EXPECT_EQ(dataset.FindObject(L"P"), nullptr);
    EXPECT_EQ(dataset.GetRawData(), nullptr);
    EXPECT_EQ(dataset.GetObjectListCount(), 0);
    // Still true with no objects left, so this answer comes from a kept flag and not from a scan
    // of the objects.
    EXPECT_TRUE(dataset.HasUncodedObjects());
    EXPECT_EQ(dataset.GetName(), zvl::WString(L"D"));

    // The index survives: a new point is found through it.
    QVPoint* again = MakePoint(L"P");
    dataset.AddObject(again);
    EXPECT_EQ(dataset.FindObject(L"P"), again);
}

TEST(DatasetClear, ResetAndTidyingAreIgnoredWhenNotModifiable)
{
    QVDataset dataset(L"D");
    dataset.AddObject(MakeText(L""));
    dataset.AddObject(MakePoint(L"P"));
    // While this setting is on, the dataset is not modifiable, and Reset and both tidying calls
    // return without doing anything. The empty text therefore survives and the count stays 2. Once
    // it is switched off, the same Reset empties the dataset.
    dataset.SetKeepBlockReferences(true);
    dataset.Reset();
    dataset.RemoveDegenerateContent();
    dataset.RemoveEmptyTexts();
    EXPECT_EQ(dataset.GetObjectCount(), 2);
    dataset.SetKeepBlockReferences(false);
    dataset.Reset();
    EXPECT_EQ(dataset.GetObjectCount(), 0);
    EXPECT_TRUE(dataset.IsEmpty());
}

TEST(DatasetTidying, RemovesDegenerateObjectsAndKeepsTheOrderOfTheRest)
{
    QVDataset dataset(L"D", 0, true);
    QVPoint* p = MakePoint(L"P");
    QVLine* area3 = MakeLine(3, true);
    QVLine* line2 = MakeLine(2);
    QVText* text = MakeText(L"x");
    // A line needs two vertices, an area three and a text at least one character. This line, the
    // two-vertex area and the empty text each fall one short, so 7 objects become 4.
    dataset.AddObject(MakeLine(1));
    dataset.AddObject(p);
    dataset.AddObject(MakeLine(2, true));
    dataset.AddObject(area3);
    dataset.AddObject(MakeText(L""));
    dataset.AddObject(line2);
    dataset.AddObject(text);

    dataset.RemoveDegenerateContent();
    ASSERT_EQ(dataset.GetObjectCount(), 4);
    EXPECT_EQ(dataset.GetObject(0), p);
    EXPECT_EQ(dataset.GetObject(1), area3);
    EXPECT_EQ(dataset.GetObject(2), line2);
    EXPECT_EQ(dataset.GetObject(3), text);
    // The point moved from slot 1 to slot 0, and lookup by name must still reach it.
    EXPECT_EQ(dataset.FindObject(L"P"), p);
}

TEST(DatasetTidying, RemoveEmptyTextsTouchesOnlyTexts)
{
    QVDataset dataset(L"D");
    QVText* kept = MakeText(L"x");
    dataset.AddObject(MakeText(L""));
    // RemoveDegenerateContent would drop this one-vertex line. RemoveEmptyTexts has to leave it,
    // and it ends up in slot 0.
    dataset.AddObject(MakeLine(1));
    dataset.AddObject(kept);
    dataset.AddObject(MakeText(L""));
    dataset.RemoveEmptyTexts();
    ASSERT_EQ(dataset.GetObjectCount(), 2);
    EXPECT_EQ(dataset.GetObject(0)->GetObjectType(), QVKindLine);
    EXPECT_EQ(dataset.GetObject(1), kept);
}

TEST(DatasetCopy, WithoutClonerOnlySettingsAreCopied)
{
    QVDataset source(L"Source");
    source.AddObject(MakePoint(L"P"));
    source.GetCoordinateSystem().SetCoordinateType(1);
    QVCoordRecord corner(0, 0);
    corner.SetXYZ(5.0, 6.0, 7.0);
    source.ExtendExtent(corner);

    QVDataset target(L"Target");
    // With a null cloner there is nothing to copy objects through, so just the name, the
    // coordinate system and the extent come across.
    target.CopyContents(source, nullptr);
    EXPECT_EQ(target.GetName(), zvl::WString(L"Source"));
    EXPECT_EQ(target.GetObjectCount(), 0);
    EXPECT_EQ(target.GetCoordinateSystem().GetCoordinateType(), 1u);
    // The target holds an extent of its own with equal corners. Sharing the pointer would let a
    // later ExtendExtent on one dataset change the other.
    ASSERT_NE(target.GetExtent(), source.GetExtent());
    EXPECT_EQ(target.GetExtent()->GetCorner(1)->x, 5.0);

    // Clone returns a raw pointer that the caller must release. Like the copy above, it carries
    // settings and no objects.
    std::unique_ptr<QVDataset> clone(source.Clone());
    EXPECT_EQ(clone->GetName(), zvl::WString(L"Source"));
    EXPECT_EQ(clone->GetObjectCount(), 0);
    EXPECT_TRUE(clone->IsModifiable());
    EXPECT_EQ(clone->GetCoordinateSystem().GetCoordinateType(), 1u);
}

TEST(DatasetCopy, CloneIntoNeedsAClonerAndAnElement)
{
    QVDataset dataset(L"D");
    dataset.AddObject(MakePoint(L"P"));
    // Object 0 exists and is named P, so in these first two calls the null destination alone is
    // the cause of the failure.
    EXPECT_FALSE(dataset.CloneObjectInto(nullptr, 0));
    EXPECT_FALSE(dataset.CloneObjectByNameInto(nullptr, L"P"));
    // No raw data or attribute sets were added, so the last two calls lack both a destination and
    // an element.
    EXPECT_FALSE(dataset.CloneRawDataInto(nullptr));
    EXPECT_FALSE(dataset.CloneAttributeSetsInto(nullptr));
}

TEST(DatasetCopy, ObjectsWithCodeCarryOnlyThatCode)
{
    // Codes refer to their definition by pointer, as the check against &fence shows. The
    // definitions are declared before the datasets so that they are destroyed after them.
    QVFeatureCode fence(zvl::WString(L"FENCE"));
    QVFeatureCode tree(zvl::WString(L"TREE"));
    QVDataset source(L"S");
    QVPoint* coded = MakePoint(L"P1");
    coded->AddCode(new QVPointCode(&tree));
    coded->AddCode(new QVPointCode(&fence));
    source.AddObject(coded);
    source.AddObject(MakePoint(L"P2"));

    QVDataset target(L"T");
    // No object carries this code, so the target stays empty and the next call starts from a clean
    // count.
    source.CopyObjectsWithCode(target, L"WALL");
    EXPECT_EQ(target.GetObjectCount(), 0);

    source.CopyObjectsWithCode(target, L"FENCE");
    ASSERT_EQ(target.GetObjectCount(), 1);
    QVDataObject* copy = target.GetObject(0);
    // The match is a new object holding just the requested code. The source point keeps both of
    // its codes, so filtering must happen on the copy.
    EXPECT_NE(copy, coded);
    EXPECT_EQ(copy->GetName(), zvl::WString(L"P1"));
    ASSERT_EQ(copy->GetCodeCount(), 1);
    EXPECT_EQ(copy->GetCode(0)->GetDefinition(), &fence);
    EXPECT_EQ(coded->GetCodeCount(), 2);

    // The search compares definitions. TREE is found in the source but was stripped from the copy,
    // and a null definition matches nothing.
    EXPECT_TRUE(source.HasObjectWithCode(&tree));
    EXPECT_FALSE(target.HasObjectWithCode(&tree));
    EXPECT_FALSE(source.HasObjectWithCode(nullptr));
}

// The visit methods share one counter, and the postfix increment compares the number before
// raising it. With failAt 0 the first visit returns false and still counts as 1. The default -1 is
// never reached, because counting starts at 0.
class RecordingVisitor : public QVDatasetCoordVisitor
{
public:
    bool nothingToDo = false;
    int failAt = -1; // the visit number that fails
    int visits = 0;

    bool Begin(const DexCoordinateSystem&, const DexCoordinateSystem&, bool) override { return true; }
    bool IsNothingToDo() override { return nothingToDo; }
    bool VisitRecord(QVCoordRecord&) override { return visits++ != failAt; }
    bool VisitTriple(QVCoordTriple&) override { return visits++ != failAt; }
    bool VisitCoord2D(QVCoord2D&) override { return visits++ != failAt; }
};

TEST(DatasetVisit, ReplacesTheDefinitionOnlyAfterACompleteVisit)
{
    DexCoordinateSystem next;
    next.SetCoordinateType(1);
    struct Case
    {
        bool nothingToDo;
        int failAt;
        bool continueOnFailure;
        bool result;
        int visits;
        std::uint32_t type;
    };
    // Two points make a complete visit 2 calls. Type 4 is what an untouched dataset reports and 1
    // comes from next. With nothing to do, the result is true but the old type stays, so true
    // alone does not mean the definition was replaced. A failure stops after 1 call and keeps type
    // 4, unless continueOnFailure is set: then both points are visited and the type changes.
    const Case cases[] = {
        {true, -1, false, true, 0, 4},
        {false, -1, false, true, 2, 1},
        {false, 0, false, false, 1, 4},
        {false, 0, true, true, 2, 1},
    };
    for (const Case& c : cases)
    {
        QVDataset dataset(L"D");
        dataset.AddObject(MakePoint(L"A"));
        dataset.AddObject(MakePoint(L"B"));
        RecordingVisitor visitor;
        visitor.nothingToDo = c.nothingToDo;
        visitor.failAt = c.failAt;
        EXPECT_EQ(dataset.VisitCoordinates(visitor, next, c.continueOnFailure), c.result);
        EXPECT_EQ(visitor.visits, c.visits);
        EXPECT_EQ(dataset.GetCoordinateSystem().GetCoordinateType(), c.type);
    }
}

TEST(DatasetVisit, ScanningSessionsAndOrientationJobsAreVisited)
{
    QVDataset dataset(L"D");
    auto* session = new QVScanningSession();
    session->AddRecord(zvl::WString(L"S1"), 1.0, 2.0, 3.0);
    session->AddRecord(zvl::WString(L"S2"), 4.0, 5.0, 6.0);
    dataset.AddScanningSession(session);
    // An orientation job without content adds no visit, so the 2 visits below are the two session
    // records.
    dataset.AddOrientationJob(new QVOrientationJob());

    DexCoordinateSystem next;
    next.SetCoordinateType(1);
    RecordingVisitor visitor;
    EXPECT_TRUE(dataset.VisitCoordinates(visitor, next, false));
    EXPECT_EQ(visitor.visits, 2);

    // A failing session record stops the visit and keeps the definition.
    QVDataset failing(L"F");
    auto* failingSession = new QVScanningSession();
    failingSession->AddRecord(zvl::WString(L"S1"), 1.0, 2.0, 3.0);
    failing.AddScanningSession(failingSession);
    RecordingVisitor stop;
    stop.failAt = 0;
    EXPECT_FALSE(failing.VisitCoordinates(stop, next, false));
    // The definition must change only after the coordinates have been handled. Otherwise the
    // dataset would claim a system its session records are not in.
    EXPECT_NE(failing.GetCoordinateSystem().GetCoordinateType(), 1u);
}

TEST(DatasetNames, RegisterUsedPointNamesByKindMask)
{
    QVDataset dataset(L"D");
    dataset.AddObject(MakePoint(L"1"));
    dataset.AddObject(MakePoint(L"2"));
    auto* text = MakeText(L"x");
    text->SetName(zvl::WString(L"3"));
    dataset.AddObject(text);

    PointNumberSequence points;
    // The mask has one bit per object kind. Point names 1 and 2 are taken, so the sequence moves
    // to 3. With every bit set, the text named 3 counts too and pushes it to 4.
    dataset.RegisterUsedPointNames(1u << QVKindPoint, points);
    EXPECT_EQ(points.GetCurrent(), 3);
    PointNumberSequence all;
    dataset.RegisterUsedPointNames(~std::uint64_t(0), all);
    EXPECT_EQ(all.GetCurrent(), 4);
}

TEST(DatasetObservations, NextObservationNameWalk)
{
    QVDataset dataset(L"D");
    zvl::WString next(L"unchanged");
    // Without raw data the call returns false and does not touch the output. True has three
    // outcomes, all checked below: a name was found, the output was left alone, or it was emptied.
    // A caller must therefore set the output beforehand to tell them apart.
    EXPECT_FALSE(dataset.FindNextObservationName(L"A", 0, next));
    EXPECT_EQ(next, zvl::WString(L"unchanged"));

    auto* raw = new QVRawData();
    raw->Add(new FakeRecord(1, L"A"));
    raw->Add(new FakeRecord(7, L"X"));
    raw->Add(new FakeRecord(1, L"B"));
    raw->Add(new FakeRecord(2, L"G"));
    raw->Add(new FakeRecord(1, L"C"));
    dataset.SetRawData(raw);

    qvtest::LogCapture cap;
    // The walk starts after A, passes over X because of its kind 7, and stops at B.
    ASSERT_TRUE(dataset.FindNextObservationName(L"A", 0, next));
    EXPECT_EQ(next, zvl::WString(L"B"));
    EXPECT_TRUE(cap.Has(kSource, 2054));
    // An empty name with a negative index starts before the first record, so A itself is the next
    // observation.
    ASSERT_TRUE(dataset.FindNextObservationName(L"", -5, next));
    EXPECT_EQ(next, zvl::WString(L"A"));
    // A generic record ends the walk and leaves the name alone.
    next = zvl::WString(L"kept");
    ASSERT_TRUE(dataset.FindNextObservationName(L"B", 0, next));
    EXPECT_EQ(next, zvl::WString(L"kept"));
    // Past the end: empty.
    ASSERT_TRUE(dataset.FindNextObservationName(L"C", 4, next));
    EXPECT_TRUE(next.IsEmpty());
}

TEST(DatasetObservations, CollectPointsBetweenObservations)
{
    auto flagged = [](const wchar_t* name, bool flag) {
        QVPoint* point = MakePoint(name);
        // Only points with flag value 4 are collected. U gets 0 and has to be missing from each
        // result below.
        point->GetCoordinates().SetFlags(flag ? 4u : 0u);
        return point;
    };
    QVDataset dataset(L"D");
    QVPoint* s = flagged(L"S", true);
    QVPoint* a = flagged(L"A", true);
    QVPoint* b = flagged(L"B", true);
    dataset.AddObject(s);
    dataset.AddObject(a);
    dataset.AddObject(flagged(L"U", false));
    dataset.AddObject(b);
    dataset.AddObject(flagged(L"E", true));
    dataset.AddObject(flagged(L"Z", true));

    // No raw data: every start candidate is taken as it is.
    std::vector<QVDataObject*> points;
    dataset.CollectPointsBetweenObservations(L"S", 0, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], s);

    auto* raw = new QVRawData();
    raw->Add(new FakeRecord(1, L"S"));
    raw->Add(new FakeRecord(1, L"E"));
    dataset.SetRawData(raw);
    points.clear();
    // S is followed by observation E, so collection runs over the points between them in dataset
    // order. S and E are left out as the two ends, U lacks the flag, and Z lies beyond E. That
    // leaves A and B.
    dataset.CollectPointsBetweenObservations(L"S", 0, points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], a);
    EXPECT_EQ(points[1], b);

    // An empty start name starts at the first point, which may be returned itself.
    auto* next = new QVRawData();
    next->Add(new FakeRecord(1, L"E"));
    dataset.SetRawData(next);
    points.clear();
    // The next observation is now the first record, E. Collection begins at slot 0 and stops
    // before E, giving S, A and B.
    dataset.CollectPointsBetweenObservations(L"", 0, points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], s);
    EXPECT_EQ(points[1], a);
    EXPECT_EQ(points[2], b);
}

TEST(DatasetLocalization, ValuesAndEmptyPointers)
{
    QVDataset dataset(L"D");
    dataset.SetLocalizationValues(1, 2); // nothing held: no change, no crash
    dataset.SetLocalization(nullptr);
    EXPECT_FALSE(dataset.GetLocalization());
    auto localization = std::make_shared<QVLocalization>();
    dataset.SetLocalization(localization);
    // Null is ignored and does not clear what is held, so the earlier localization stays in place.
    dataset.SetLocalization(nullptr);
    EXPECT_EQ(dataset.GetLocalization(), localization);
    // The values are written through to the shared object, in crossed order: the first goes to
    // parameter 14 and the second to parameter 13.
    dataset.SetLocalizationValues(7, 9);
    EXPECT_EQ(localization->GetParameter(14), 7.0);
    EXPECT_EQ(localization->GetParameter(13), 9.0);
}

} // namespace

TEST(DatasetCopy, ClonerCopiesObjectsAndSharedCollections)
{
    // Braces are needed here. With parentheses the line would declare a function that takes a
    // function returning QVDataOptions.
    QVData source{QVDataOptions()};
    QVData target{QVDataOptions()};
    auto* dataset = new QVDataset(zvl::WString(L"survey"));
    source.AddDataset(dataset);
    dataset->AddObject(MakePoint(L"kept", 1));
    dataset->AddObject(MakePoint(L"skipped", 0));
    dataset->AddStakeReport(std::make_shared<QVStakeReport>(std::shared_ptr<QVStakeReportConfig>()));
    dataset->AddRaster(std::make_shared<QVRaster>());
    dataset->AddHoleDictionary(std::make_shared<QVHoleDictionary>());

    // The cloner must be attached before CopyDataset, since that call names only the dataset and
    // gets its destination from here.
    source.AttachCloner(&target);
    ASSERT_TRUE(source.CopyDataset(zvl::WString(L"survey")));
    QVDataset* copy = target.FindDataset(zvl::WString(L"survey"));
    ASSERT_NE(copy, nullptr);
    // The point with property 0 is not copied, so one of the two arrives.
    ASSERT_EQ(copy->GetObjectCount(), 1);
    EXPECT_EQ(copy->GetObject(0)->GetName(), zvl::WString(L"kept"));
    EXPECT_EQ(copy->GetStakeReportCount(), 1);
    EXPECT_EQ(copy->GetRasterCount(), 1);
    EXPECT_EQ(copy->GetHoleDictionaryCount(), 1);
    // Rasters are held by shared_ptr, yet the copy must have its own instance and not a second
    // reference to the same one.
    EXPECT_NE(copy->GetRaster(0), dataset->GetRaster(0));
}

TEST(DatasetCopy, CloneIntoReachesSharedCollections)
{
    QVData source{QVDataOptions()};
    QVData target{QVDataOptions()};
    auto* dataset = new QVDataset(zvl::WString(L"survey"));
    source.AddDataset(dataset);
    dataset->AddStakeReport(std::make_shared<QVStakeReport>(std::shared_ptr<QVStakeReportConfig>()));
    dataset->AddRaster(std::make_shared<QVRaster>());
    dataset->AddHoleDictionary(std::make_shared<QVHoleDictionary>());

    source.AttachCloner(&target);
    // The argument is the QVData that has the cloner attached, not the one that receives the copy.
    // The dataset holds one raster, so index 1 is out of range and fails.
    EXPECT_FALSE(dataset->CloneRasterInto(&source, 1));
    EXPECT_TRUE(dataset->CloneStakeReportInto(&source, 0));
    EXPECT_TRUE(dataset->CloneRasterInto(&source, 0));
    EXPECT_TRUE(dataset->CloneHoleDictionaryInto(&source, 0));
    // The test never adds this dataset to the target. The successful calls create it under the
    // same name and must share it, or the three counts could not all be found in one copy.
    QVDataset* copy = target.FindDataset(zvl::WString(L"survey"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStakeReportCount(), 1);
    EXPECT_EQ(copy->GetRasterCount(), 1);
    EXPECT_EQ(copy->GetHoleDictionaryCount(), 1);
}

TEST(DatasetAlignments, LengthFillFindByPartAndRemoveByPointer)
{
    // The parts live on the stack and one is added to two alignments, so an alignment only refers
    // to its parts. They are declared before the dataset to outlive it.
    QVHorizontalAlignment horizontal;
    horizontal.SetName(zvl::WString(L"H1"));
    horizontal.SetStartStation(7.0);
    horizontal.SetLength(125.0);
    QVVerticalAlignment vertical;
    vertical.SetName(zvl::WString(L"V1"));
    vertical.SetStartStation(7.0);

    QVDataset dataset(L"D");
    auto* unset = new QVAlignment();
    unset->AddPart(&horizontal);
    auto* set = new QVAlignment();
    set->SetLength(3.0);
    set->AddPart(&horizontal);
    auto* verticalOnly = new QVAlignment();
    verticalOnly->AddPart(&vertical);
    verticalOnly->SetInt(0);
    dataset.AddAlignment(unset);
    dataset.AddAlignment(nullptr);
    dataset.AddAlignment(set);
    dataset.AddAlignment(verticalOnly);

    // A missing length is filled from the horizontal part, here 125. A length already set stays at
    // 3, an alignment without a horizontal part stays at 0, and the null slot is passed over.
    dataset.SyncAlignmentStations();
    EXPECT_EQ(unset->GetLength(), 125.0);
    EXPECT_EQ(set->GetLength(), 3.0);
    EXPECT_EQ(verticalOnly->GetLength(), 0.0);

    // Kind 0 searches horizontal parts and 1 vertical ones. Two alignments use H1, and the earlier
    // slot wins.
    EXPECT_EQ(dataset.FindAlignmentByPart(zvl::WString(L"H1"), 0), unset);
    EXPECT_EQ(dataset.FindAlignmentByPart(zvl::WString(L"V1"), 1), verticalOnly);
    EXPECT_EQ(dataset.FindAlignmentByPart(zvl::WString(L"V1"), 0), nullptr);

    // Value 2 counts every slot, the null one included: two alignments with value 1, one with
    // value 0 and the null make 4.
    EXPECT_EQ(dataset.GetAlignmentCount(2), 4);
    EXPECT_EQ(dataset.GetAlignmentCount(1), 2);
    EXPECT_EQ(dataset.GetAlignmentCount(0), 1);
    EXPECT_TRUE(dataset.RemoveAlignment(set));
    EXPECT_FALSE(dataset.RemoveAlignment(set));
    // Removal closes the gap, so the last alignment moves from slot 3 to slot 2.
    EXPECT_EQ(dataset.GetAlignment(2), verticalOnly);
    // Null is searched for like any other pointer: the call removes the null slot and leaves 2
    // alignments.
    EXPECT_TRUE(dataset.RemoveAlignment(static_cast<QVAlignment*>(nullptr)));
    EXPECT_EQ(dataset.GetAlignmentCount(2), 2);
}
