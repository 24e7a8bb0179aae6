/*
 * Exercises the containers and records of the qv object library: adding, finding, copying,
 * validating and visiting. Most tests follow one path: fill an object, look entries up by name or
 * index, copy it and check which entries are shared and which are new. Lookups that miss return
 * null, and several of them also write a log entry. LogCapture has to exist before such a call,
 * since its Has check looks for an entry by source name and number. Many objects are created with
 * new and handed to a container without a delete in the test, so these tests also rely on the
 * ownership rules of the containers.
 */
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVBimProjectDictionary.h"
#include "qvObjects/QVCustomSymbols.h"
#include "qvObjects/QVManagement.h"
#include "qvObjects/QVOrientationJob.h"
#include "qvObjects/QVPairedPointSurface.h"
#include "qvObjects/QVRoadSurveyList.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvObjects/QVDLReports.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVObsSession.h"
#include "qvObjects/QVRegion.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVTSRawData.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvUtils/QVDataCloner.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

std::shared_ptr<QVHole> Hole(const wchar_t* name)
{
    auto hole = std::make_shared<QVHole>();
    hole->SetName(name);
    return hole;
}

// Slot 0 takes the chainage and slot 2 the station ahead. Slot 1, the station back, is left unset
// so that Validate has to work it out.
QVStationEquation Equation(double chainage, double ahead)
{
    QVStationEquation e;
    e.SetValue(0, chainage);
    e.SetValue(2, ahead);
    return e;
}

// Keeps a temporary equation alive for the call it is passed to.
const QVStationEquation* Ptr(const QVStationEquation& e) { return &e; }

} // namespace

TEST(HoleList, KeepsNamesUniqueAndLogsEmptyFind)
{
    QVHoleList list;
    EXPECT_TRUE(list.AddHole(Hole(L"H1")));
    // A second hole of the same name is refused even though it is a different object. Empty names
    // and null are refused too, which leaves the count at 1.
    EXPECT_FALSE(list.AddHole(Hole(L"H1")));
    EXPECT_FALSE(list.AddHole(Hole(L"")));
    EXPECT_FALSE(list.AddHole(nullptr));
    EXPECT_EQ(list.GetHoleCount(), 1);
    EXPECT_EQ(list.FindHole(L"H1")->GetName(), zvl::WString(L"H1"));
    // Names are compared with case, so h1 does not find H1.
    EXPECT_EQ(list.FindHole(L"h1"), nullptr);

    LogCapture cap;
    EXPECT_EQ(list.FindHole(L""), nullptr);
    EXPECT_TRUE(cap.Has("qvObjects/QVHoleDictionary", 371));
    // With one hole held, index 1 is the first one past the end.
    EXPECT_EQ(list.GetHole(1), nullptr);
    EXPECT_TRUE(cap.Has("qvObjects/QVHoleDictionary", 365));
}

TEST(HoleDictionary, GridLookupNamesAndParameters)
{
    QVHoleDictionary dict;
    EXPECT_EQ(dict.GetInt(), 1u);
    // Two rows and three columns give six cells, filled by the six holes named 0 to 5. The last
    // cell, row 1 and column 2, must yield the last hole, and row 2 lies outside the grid.
    dict.SetRows(2, 0, L"");
    dict.SetColumns(3, 0, L"");
    for (int i = 0; i < 6; ++i)
        dict.AddHole(Hole(zvl::WString::FromInt(i).c_str()));
    EXPECT_EQ(dict.GetHoleAt(1, 2)->GetName(), zvl::WString(L"5"));
    EXPECT_EQ(dict.GetHoleAt(2, 0), nullptr);

    // Naming the dictionary also names its reference point, so the two must not drift apart.
    dict.SetName(L"Pattern");
    EXPECT_EQ(dict.GetReferencePoint().GetName(), zvl::WString(L"Pattern"));

    LogCapture cap;
    // 8 and -1 miss the parameter range at either end. Reading returns 0.0 and writing changes
    // nothing that can be read back, so callers cannot tell a bad index from a zero parameter
    // except through the log.
    for (int bad : {8, -1})
    {
        EXPECT_EQ(dict.GetParameter(bad), 0.0);
        dict.SetParameter(bad, 1.0);
    }
    EXPECT_TRUE(cap.Has("qvObjects/QVHoleDictionary", 316));
    EXPECT_TRUE(cap.Has("qvObjects/QVHoleDictionary", 308));
}

TEST(HoleDictionary, CopyWithoutClonerSharesHoles)
{
    auto source = std::make_unique<QVHoleDictionary>();
    auto hole = Hole(L"H1");
    source->AddHole(hole);
    source->SetParameter(3, 2.5);
    QVHoleDictionary copy;
    copy.AddHole(Hole(L"old"));
    // Without a cloner the copy holds the very same hole objects and drops the ones it had before.
    // The source is destroyed next, which shows that the copy shares ownership and does not
    // borrow.
    copy.CopyFrom(*source, nullptr);
    source.reset();
    ASSERT_EQ(copy.GetHoleCount(), 1);
    EXPECT_EQ(copy.GetHole(0), hole);
    EXPECT_EQ(copy.GetParameter(3), 2.5);
}

TEST(HoleDictionary, CopyWithClonerRefersToTheTargetsHoles)
{
    QVDataOptions options;
    QVData from(options);
    QVData to(options);
    auto held = Hole(L"H1");
    // The target already has its own H1. The copied dictionary must point to this object and not
    // bring in a second hole of the same name.
    to.GetHoles()->AddHole(held);
    QVHoleDictionary source;
    source.AddHole(Hole(L"H1"));
    source.AddHole(Hole(L"H2"));
    source.AddHole(Hole(L""));

    // The cloner decides where copied holes end up: in the target data, with the dictionary
    // referring to them. A copy made this way stays free of references into the source.
    QVDataCloner cloner(&from, &to);
    QVHoleDictionary copy;
    copy.CopyFrom(source, &cloner);
    // Merged by name, copied when new, left out when unnamed.
    ASSERT_EQ(copy.GetHoleCount(), 2);
    EXPECT_EQ(copy.GetHole(0), held);
    EXPECT_EQ(copy.GetHole(1), to.GetHoles()->FindHole(zvl::WString(L"H2")));
    EXPECT_NE(copy.GetHole(1), source.GetHole(1));
}

TEST(StakeReports, CopyWithClonerUsesTheTargetsConfiguration)
{
    QVDataOptions options;
    QVData from(options);
    QVData to(options);
    auto config = std::make_shared<QVStakeReportConfig>(4);
    config->SetName(L"C");
    QVStakeReport report(config);

    QVDataCloner cloner(&from, &to);
    QVStakeReport copy(nullptr);
    // The test never gives the target a configuration named C, so copying the report has to file
    // one there. The report then refers to that object and not to the one of the source report.
    copy.CopyFrom(report, &cloner);
    ASSERT_NE(copy.GetConfig(), nullptr);
    EXPECT_NE(copy.GetConfig(), config);
    EXPECT_EQ(copy.GetConfig(), to.GetStakeReportConfigs()->FindByName(L"C"));
}

TEST(StationEquations, ValidateFillsBackStationsAndNames)
{
    QVStationEquationList list;
    // The equations are added out of order, with chainages 50, 0 and 80, but are read back as 0,
    // 50 and 80. This one already has a name, while the other two get theirs from Validate.
    QVStationEquation at50 = Equation(50, 200);
    at50.SetName(L"2");
    EXPECT_TRUE(list.AddEquation(&at50));
    // The temporary dies at the end of this statement, so the list has to keep a copy of the
    // equation and not the pointer.
    EXPECT_TRUE(list.AddEquation(Ptr(Equation(0, 100))));
    EXPECT_TRUE(list.AddEquation(Ptr(Equation(80, 300))));
    // A chainage may occur once, even when the station ahead differs. An equation without a
    // station ahead is refused as well.
    EXPECT_FALSE(list.AddEquation(Ptr(Equation(0, 101))));
    QVStationEquation noAhead;
    noAhead.SetValue(0, 7);
    EXPECT_FALSE(list.AddEquation(&noAhead));

    ASSERT_TRUE(list.Validate());
    EXPECT_EQ(list.GetAt(0)->GetValue(0), 0.0);
    EXPECT_EQ(list.GetAt(0)->GetValue(1), 0.0);
    // The station back is the previous station ahead plus the distance between the equations: 100
    // + (50 - 0) = 150. The first equation has no predecessor and gets 0.
    EXPECT_EQ(list.GetAt(1)->GetValue(1), 150.0);
    EXPECT_EQ(list.GetAt(0)->GetName(), zvl::WString(L"1"));
    // Missing names are filled with the position counted from one, so the third equation becomes
    // 3.
    EXPECT_EQ(list.GetAt(2)->GetName(), zvl::WString(L"3"));
}

// The expected station back is again 150. A difference of 0.00005 passes and one of 0.0002 does
// not, so the tolerance lies between them. 100.0 is the previous station ahead without the 50
// travelled since, and it is rejected.
TEST(StationEquations, ValidateRejectsBadGaps)
{
    struct Case
    {
        double back;
        bool ok;
    } cases[] = {{150.00005, true}, {150.0002, false}, {100.0, false}};
    for (const Case& c : cases)
    {
        QVStationEquationList list;
        list.AddEquation(Ptr(Equation(0, 100)));
        QVStationEquation second = Equation(50, 200);
        second.SetValue(1, c.back);
        list.AddEquation(&second);
        EXPECT_EQ(list.Validate(), c.ok) << c.back;
    }
}

TEST(StationEquations, DictionaryTakesOnlyValidLists)
{
    QVStationEquationDictionary dict;
    QVStationEquationList empty;
    // A list without equations is refused. It lives on the stack here, so a refused list must stay
    // with the caller.
    EXPECT_FALSE(dict.AddList(&empty));
    auto* list = new QVStationEquationList();
    list->SetName(L"L");
    list->AddEquation(Ptr(Equation(0, 10)));
    // On success the dictionary takes the list over. Adding the same pointer again reports true
    // but must not create a second entry, or the list would be freed twice.
    ASSERT_TRUE(dict.AddList(list));
    EXPECT_TRUE(dict.AddList(list)); // held already: not taken twice
    EXPECT_EQ(dict.GetCount(), 1);
    EXPECT_EQ(dict.FindByName(L"L"), list);
    EXPECT_EQ(dict.FindByName(L""), nullptr);
    EXPECT_EQ(dict.GetAt(1), nullptr);
}

TEST(StakeReports, ConfigListAndReportCopy)
{
    QVStakeReportConfigList configs;
    auto a = std::make_shared<QVStakeReportConfig>(4);
    a->SetName(L"A");
    a->AddField(L"dx");
    // The clone differs from the first configuration by name alone, which sets up the IndexOf
    // check below.
    auto b = std::shared_ptr<QVStakeReportConfig>(a->Clone());
    b->SetName(L"B");
    EXPECT_TRUE(configs.AddConfig(a));
    EXPECT_TRUE(configs.AddConfig(b));
    EXPECT_FALSE(configs.AddConfig(nullptr));
    EXPECT_EQ(configs.FindByName(L"A"), a);
    // IndexOf compares contents, not pointers, so an index obtained this way may belong to a
    // different configuration. Use FindByName where the name matters.
    EXPECT_EQ(configs.IndexOf(a), 1); // equal configurations of another name match
    EXPECT_EQ(configs.GetAt(2), nullptr);

    QVStakeReport report(a);
    auto record = std::make_shared<QVStakeReportRecord>();
    record->AddEntry(L"1.5", 7);
    report.AddRecord(record);
    // Clone shares the configuration but copies the records. Editing a record of the copy leaves
    // the original alone, whereas editing the configuration affects both reports.
    std::unique_ptr<QVStakeReport> copy(report.Clone());
    EXPECT_EQ(copy->GetConfig(), a);
    ASSERT_EQ(copy->GetRecordCount(), 1);
    EXPECT_NE(copy->GetRecord(0), record);
    EXPECT_EQ(copy->GetRecord(0)->GetEntryCode(0), 7u);
    EXPECT_EQ(copy->GetFieldName(0), zvl::WString(L"dx"));

    LogCapture cap;
    // A report without a configuration is legal. It has no fields, and the calls on it return zero
    // or null and log the reason.
    QVStakeReport bare(nullptr);
    EXPECT_EQ(bare.GetFieldCount(), 0);
    EXPECT_EQ(bare.GetRecord(0), nullptr);
    EXPECT_EQ(record->GetEntryText(1), zvl::WString());
    EXPECT_TRUE(cap.Has("qvObjects/QVStakeoutReports", 314));
    EXPECT_TRUE(cap.Has("qvObjects/QVStakeoutReports", 300));
    EXPECT_TRUE(cap.Has("qvObjects/QVStakeoutReports", 203));
}

TEST(ObsSessions, SortedByNameAndFoundByKey)
{
    QVObsSessionList list;
    QVEquipmentInfo equipment;
    equipment.text1 = L"K";
    // The order B, A, C makes the list sort on insertion. C is of kind 1 and the others of kind 0,
    // and A is left without equipment.
    for (const wchar_t* name : {L"B", L"A", L"C"})
    {
        QVObsSession* session = CreateObsSession(name[0] == L'C' ? 1 : 0);
        session->SetName(name);
        if (name[0] != L'A')
            session->SetEquipment(equipment);
        ASSERT_TRUE(list.Add(session));
    }
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_EQ(CreateObsSession(2), nullptr);
    EXPECT_EQ(list.GetSession(0)->GetName(), zvl::WString(L"A"));
    EXPECT_EQ(list.GetSession(2)->GetName(), zvl::WString(L"C"));
    EXPECT_EQ(list.GetSession(3), nullptr);
    // AB sorts between A and B, so a lookup that returned the nearest neighbour instead of an
    // exact match would fail here.
    EXPECT_EQ(list.FindByName(L"AB"), nullptr);
    // B and C have the same key K, so the kind has to select between them. A comes first in the
    // list but has no equipment and is passed over.
    EXPECT_EQ(list.FindByKey(0, L"K")->GetName(), zvl::WString(L"B"));
    EXPECT_EQ(list.FindByKey(1, L"K")->GetName(), zvl::WString(L"C"));
    EXPECT_EQ(list.FindByKind(1)->GetName(), zvl::WString(L"C"));

    std::uint32_t value = 0;
    QVObsSession* settings = list.FindByKind(1);
    // A session of kind 1 reports its integer as available before it was ever set, with 0xFFFFFFFF
    // as the starting value. Kind 0 refuses the integer altogether, as the last check shows.
    EXPECT_TRUE(settings->GetInt(value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_TRUE(settings->SetInt(5));
    std::unique_ptr<QVObsSession> copy(settings->Clone());
    EXPECT_TRUE(copy->GetInt(value));
    EXPECT_EQ(value, 5u);
    QVEquipmentInfo out;
    EXPECT_TRUE(copy->GetEquipment(out));
    EXPECT_EQ(out.text1, zvl::WString(L"K"));
    EXPECT_FALSE(list.FindByKind(0)->SetInt(5));
}

TEST(RawData, OwnsRecordsAndClampsIndexes)
{
    // A minimal record that supplies the overrides needed to create objects for the container.
    struct Record : QVRawRecord
    {
        std::uint32_t GetRawKind() const override { return 3; }
        void SetTime(const zvl::DateTime& t) override { time = t; }
        const zvl::DateTime* GetTime() const override { return &time; }
        zvl::DateTime time;
    };
    QVRawData raw;
    // Null is dropped, so three calls give a count of 2. Out-of-range indexes are likewise ignored
    // by Remove and answered with null by GetRecord.
    raw.Add(nullptr);
    raw.Add(new Record());
    raw.Add(new Record());
    EXPECT_EQ(raw.GetCount(), 2);
    raw.Remove(0);
    raw.Remove(5);
    EXPECT_EQ(raw.GetCount(), 1);
    EXPECT_EQ(raw.GetRecord(-1), nullptr);
    EXPECT_EQ(raw.GetRecord(1), nullptr);
    EXPECT_NE(raw.GetRecord(0), nullptr);

    EXPECT_TRUE(QVNamedConstant(L"c", 1.0) == QVNamedConstant(L"c", 1.0));
    // The values are equal and the names differ in case alone, so constants compare by name with
    // case.
    EXPECT_FALSE(QVNamedConstant(L"c", 1.0) == QVNamedConstant(L"C", 1.0));
}

TEST(SmallContent, TablesReportsRegionsAndAlignments)
{
    QVDLRecordTable table;
    auto* row = new QVDLRecord();
    row->SetValue(5, 1.5);
    row->SetValue(7, 1.0);
    table.AddRecord(row);
    table.SetName(L"T");
    std::unique_ptr<QVDLRecordTable> tableCopy(table.Clone());
    ASSERT_EQ(tableCopy->GetRecordCount(), 1);
    EXPECT_NE(tableCopy->GetRecord(0), row);
    EXPECT_TRUE(tableCopy->GetRecord(0)->GetValue5Set());
    // Value 7 reads 0.0 from the copy although 1.0 was passed for the original row, while value 5
    // is still marked as set. Do not count on a cloned row to return every number that was passed
    // to SetValue.
    EXPECT_EQ(tableCopy->GetRecord(0)->GetValue(7), 0.0);

    QVFieldReport report(true);
    report.SetSecondLocation(QVCoordRecord(2, 5));
    report.SetText2(L"t");
    std::unique_ptr<QVFieldReport> reportCopy(report.Clone());
    EXPECT_NE(reportCopy->GetSecondLocation(), nullptr);
    EXPECT_EQ(reportCopy->GetText2(), zvl::WString(L"t"));

    QVRegion region;
    region.SetSecondName(L"R");
    region.AddVertex(QVRegionVertex(1, 2, 3, 4));
    std::unique_ptr<QVRegion> regionCopy(region.Clone());
    EXPECT_EQ(regionCopy->GetSecondName(), zvl::WString(L"R"));
    EXPECT_EQ(regionCopy->GetVertexCount(), 1);
    EXPECT_EQ(region.GetObjectType(), 12u);

    QVAlignmentPartsDictionary parts;
    auto* horizontal = new QVHorizontalAlignment();
    horizontal->SetName(L"H");
    parts.AddPart(horizontal);
    // Adding the same part again leaves one entry, which keeps a single owner for the pointer.
    parts.AddPart(horizontal);
    EXPECT_EQ(parts.GetPartCount(0), 1);
    EXPECT_EQ(parts.FindPart(0, L"H"), horizontal);
    // Parts are filed by kind as well as by name, so the horizontal alignment H is not found under
    // kind 1.
    EXPECT_EQ(parts.FindPart(1, L"H"), nullptr);
    QVAlignment alignment;
    EXPECT_EQ(alignment.GetInt(), 1u);
    // The parts dictionary and the alignment now hold the same raw pointer. At most one of them
    // may delete it, or leaving the test would free the part twice.
    alignment.AddPart(horizontal);
    EXPECT_EQ(alignment.GetActivePart(0), horizontal);
    LogCapture cap;
    EXPECT_EQ(alignment.GetActivePart(4), nullptr);
    EXPECT_TRUE(cap.Has("qvObjects/QVAlignment", 341));
}

namespace {

// Builds a template from pairs of offset and elevation, stored in slots 0 and 1 of the points. The
// template receives points made with new, and the caller receives a template that must be handed
// on to an owner.
QVXSectionTemplate* Template(const wchar_t* name, std::initializer_list<std::pair<double, double>> points)
{
    auto* t = new QVXSectionTemplate();
    t->SetName(name);
    for (const auto& [offset, elevation] : points)
    {
        auto* p = new QVXSectionTemplatePoint();
        p->SetValue(0, offset);
        p->SetValue(1, elevation);
        t->AddPoint(p);
    }
    return t;
}

// Counts visits and refuses the visit with the given number (0: none).
struct CountingVisitor : QVCoordVisitor
{
    int visits = 0;
    int refuseAt = 0;
    // Counts before comparing, so a refused visit is included in the total. The count is at least
    // 1 by then, which is why a refusal number of 0 never matches.
    bool Next() { return ++visits != refuseAt; }
    bool VisitRecord(QVCoordRecord&) override { return Next(); }
    bool VisitTriple(QVCoordTriple&) override { return Next(); }
    bool VisitCoord2D(QVCoord2D&) override { return Next(); }
};

} // namespace

TEST(XSectionTemplates, LaterTemplateWinsAndEachIsFreedOnce)
{
    auto templates = std::make_unique<QVXSectionTemplates>(false);
    QVXSectionTemplate* first = Template(L"K", {{0, 0}});
    QVXSectionTemplate* second = Template(L"K", {{1, 1}});
    templates->Add(first);
    templates->Add(second);
    templates->Add(second); // the filed template again: kept in the map and the displaced list
    EXPECT_EQ(templates->Find(L"K"), second);
    // The first template has been displaced but can still be read. It is therefore freed together
    // with the collection and not at the moment of replacement, so pointers handed out earlier
    // stay valid until then.
    EXPECT_EQ(first->GetKey(), zvl::WString(L"K"));
    templates.reset(); // ASan reports a double or missed free
}

TEST(XSectionTemplates, LastSegmentBecomesSlope)
{
    struct Case
    {
        double lastElevation;
        int side;
        // The last segment runs from offset 3, elevation 0.5 to offset 5. With a final elevation
        // of 1.5 the slope is run over rise, 2 / 1 = 2.0, on side 0. With 0.5 the segment is
        // level, and side 1 reads 0.0 instead of a division by zero.
        double slope;
    } cases[] = {{1.5, 0, 2.0}, {0.5, 1, 0.0}};
    for (const Case& c : cases)
    {
        QVXSectionTemplates templates(false);
        templates.Add(Template(L"T", {{0, 0}, {3, 0.5}, {5, c.lastElevation}}));
        templates.ConvertLastSegmentToSlope();
        QVXSectionTemplate* t = templates.Find(L"T");
        // The end point of the converted segment is removed, so three points become two.
        EXPECT_EQ(t->GetPointCount(), 2);
        EXPECT_DOUBLE_EQ(t->GetSlope(c.side), c.slope);
    }

    QVXSectionTemplatePoint point;
    EXPECT_EQ(point.GetFlags(), 3u);
    point.SetFlag0(false);
    // The flags start at 3, bits 1 and 2. Clearing flag 0 leaves 2, and 16 is added to record that
    // the flag was given explicitly: 2 + 16 = 18. This mark separates a chosen false from a
    // default.
    EXPECT_EQ(point.GetFlags(), 18u);
    EXPECT_TRUE(point.IsFlag0Given());
    EXPECT_FALSE(point.IsFlag1Given());
}

TEST(CustomSymbols, ValidityNamesAndImages)
{
    QVCustomSymbolsLibrary library;
    auto style = std::make_shared<QVCustomLineStyle>();
    style->SetName(L"Dash");
    EXPECT_FALSE(library.AddLineStyle(style)); // repeats with length 0
    style->SetRepeat(false);
    // The same object is accepted once it no longer repeats, so validity is judged at the time of
    // adding. A style changed afterwards is not covered by that check.
    EXPECT_TRUE(library.AddLineStyle(style));
    EXPECT_EQ(library.FindLineStyle(L"DASH"), nullptr);

    auto tree = std::make_shared<QVCustomPointSymbol>();
    tree->SetName(L"TREE");
    EXPECT_TRUE(library.AddPointSymbol(tree, true));
    auto other = std::make_shared<QVCustomPointSymbol>();
    other->SetName(L"Tree");
    // The second argument selects comparison with case. Without it Tree collides with TREE and is
    // refused; with it the two are different names and both are kept.
    EXPECT_FALSE(library.AddPointSymbol(other, false));
    EXPECT_TRUE(library.AddPointSymbol(other, true));
    // Ignoring case, both symbols match the name, and the one added first is returned.
    EXPECT_EQ(library.FindPointSymbol(L"tree", false), tree);

    struct ModeCase
    {
        std::uint32_t mode;
        int vertices;
        double size;
        // Mode 3 needs at least three vertices and accepts size 0. Mode 4 needs a size above zero
        // and no vertices. Mode 5 is not accepted with the values that satisfy mode 4.
        bool valid;
    } modes[] = {{3, 2, 0, false}, {3, 3, 0, true}, {4, 0, 0, false}, {4, 0, 1, true}, {5, 0, 1, false}};
    for (const ModeCase& m : modes)
    {
        QVCustomPointSymbol symbol;
        symbol.SetName(L"S");
        symbol.SetMode(m.mode);
        symbol.SetSize(m.size);
        for (int i = 0; i < m.vertices; ++i)
            symbol.AddVertex(QVCoord2D(i, i));
        EXPECT_EQ(symbol.IsValid(), m.valid) << m.mode << " " << m.vertices;
    }

    auto image = std::make_shared<QVCustomSymbolImage>();
    image->SetData(1, {1, 2, 3});
    // Adding a fill pattern also brings its image into the library. Two patterns with the same
    // image and a direct AddImage still give one image, so sharing is recognised. A pattern
    // without an image is refused.
    EXPECT_TRUE(library.AddFillPattern(std::make_shared<QVCustomFillPattern>(image)));
    EXPECT_TRUE(library.AddFillPattern(std::make_shared<QVCustomFillPattern>(image))); // unnamed: never found
    EXPECT_TRUE(library.AddImage(image));
    EXPECT_EQ(library.GetImageCount(), 1u);
    EXPECT_FALSE(library.AddFillPattern(std::make_shared<QVCustomFillPattern>(nullptr)));

    QVCustomPointSymbol copy;
    tree->AddVertex(QVCoord2D(1, 1));
    copy.CopyFrom(*tree, nullptr);
    // CopyFrom appends vertices to those already present: one vertex copied twice gives 2. A
    // target that is not empty will not end up equal to the source.
    copy.CopyFrom(*tree, nullptr);
    EXPECT_EQ(copy.GetVertexCount(), 2u);
}

TEST(Management, StoreRulesAndParents)
{
    QVManagementStore store;
    auto unnamed = std::make_shared<QVManagementItem>();
    EXPECT_FALSE(store.AddItem(unnamed));
    auto parent = std::make_shared<QVManagementItem>();
    parent->SetName(L"P");
    auto child = std::make_shared<QVManagementItem>();
    child->SetName(L"C");
    QVManagementId id;
    id.bytes[0] = 7;
    child->SetId(id);
    parent->AddChild(child);
    // The parent was never given an id, so it is found under the default one. Items without an id
    // are thus accepted by the store, but they share that value.
    ASSERT_TRUE(store.AddItem(parent));
    ASSERT_TRUE(store.AddItem(child));
    EXPECT_EQ(store.FindItemById(QVManagementId()), parent);
    EXPECT_EQ(store.FindItemById(id), child);

    {
        auto gone = std::make_shared<QVManagementItem>();
        // The test gives up its own reference to this child when the block ends, and the child is
        // not filed in the store. LinkParents has to cope with such an entry.
        parent->AddChild(gone);
    }
    store.LinkParents();
    // AddChild alone is not relied on for the way back to the parent; LinkParents is run first.
    // The parent is reached through a weak reference, which has to be locked and may turn out
    // empty.
    EXPECT_EQ(child->GetParent().lock(), parent);

    auto group = std::make_shared<QVManagementGroup>();
    auto link = std::make_shared<QVManagementGroupLink>(group, group);
    // A group link must have a second name to be stored, although the group it joins is itself
    // unnamed. An assignment with a null second argument is refused as well.
    EXPECT_FALSE(store.AddGroupLink(link));
    link->SetSecondName(L"L");
    EXPECT_TRUE(store.AddGroupLink(link));
    EXPECT_FALSE(store.AddAssignment(std::make_shared<QVManagementAssignment>(group, nullptr)));

    QVManagementPropertySet set;
    EXPECT_EQ(set.GetInteger(2), 3);
    EXPECT_EQ(set.GetValue(1), 1.0);

    zvl::DateTime date;
    zvl::DateTime out;
    QVManagementItem item;
    EXPECT_EQ(item.GetStatus(), -1);
    // A default-constructed date does not count as a status date, even though a pointer to one was
    // passed. Check the result of GetStatusDate before using its output.
    item.SetStatus(1, &date);
    EXPECT_FALSE(item.GetStatusDate(out));

    LogCapture cap;
    parent->AddChild(nullptr);
    QVManagementPoint point;
    EXPECT_FALSE(item.GetPoint(0, point));
    group->AddArea(nullptr);
    EXPECT_TRUE(cap.Has("qvObjects/QVManagement", 580));
    EXPECT_TRUE(cap.Has("qvObjects/QVManagement", 763));
    EXPECT_TRUE(cap.Has("qvObjects/QVManagement", 139));

    // The clone is taken after the short-lived child and the null child were offered, and its
    // count has to match whatever the parent still lists.
    auto clone = parent->Clone();
    EXPECT_EQ(clone->GetChildCount(), parent->GetChildCount());
}

TEST(AttributeSets, IdsByKindAndClone)
{
    using D = QVAttributeSet::OptionalDouble;
    std::unique_ptr<QVAttributeSet> kind4(CreateAttributeSet(4, 9));
    EXPECT_TRUE(kind4->SetDouble(19, D(1.5)));
    // Ids belong to a kind: kind 4 takes doubles under 19 and refuses 18.
    EXPECT_FALSE(kind4->SetDouble(18, D(1.5)));
    D out;
    // GetDouble returns whether the id belongs to the set, not whether a value is there. Id 20
    // gives true with an empty optional, so both have to be checked.
    EXPECT_TRUE(kind4->GetDouble(20, out));
    EXPECT_FALSE(out.has_value());

    std::unique_ptr<QVAttributeSet> kind2(CreateAttributeSet(2, 0));
    EXPECT_FALSE(kind2->SetString(1, L"x"));
    std::unique_ptr<QVAttributeSet> kind0(CreateAttributeSet(0, 0));
    EXPECT_FALSE(kind0->SetDouble(1, D(1.0)));
    // Kind 0 refuses a value for id 1 and yet does not report the id as invalid. IsDoubleIdInvalid
    // therefore cannot replace a check of what SetDouble returns.
    EXPECT_FALSE(kind0->IsDoubleIdInvalid(1));
    EXPECT_EQ(CreateAttributeSet(7, 0), nullptr);

    QVAttributeSetList list;
    auto* kind6 = CreateAttributeSet(6, 42);
    kind6->SetString(25, L"t");
    kind6->SetDouble(26, D(2.0));
    kind6->SetDouble(31, D(3.0));
    list.Add(kind6);
    // This list keeps null as an entry, unlike several other containers here. The clone preserves
    // it, so the positions stay the same and callers must expect null within the valid range.
    list.Add(nullptr);
    std::unique_ptr<QVAttributeSetList> copy(list.Clone(nullptr));
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->GetSet(1), nullptr);
    QVAttributeSet* set = copy->GetSet(0);
    EXPECT_EQ(set->GetInteger(), 42u);
    zvl::WString text;
    EXPECT_TRUE(set->GetString(25, text));
    EXPECT_EQ(text, zvl::WString(L"t"));
    EXPECT_TRUE(set->GetDouble(31, out));
    EXPECT_EQ(out, D(3.0));
    EXPECT_EQ(copy->GetSet(2), nullptr);
}

TEST(Surfaces, PairedPointsAndCopies)
{
    QVPairedPointSurface surface;
    EXPECT_EQ(surface.AddPoint(QVCoordTriple(0, 0, 0), QVCoordTriple(1, 1, 1)), 0u);
    surface.AddPoint(QVCoordTriple(1, 0, 0));
    // Points and paired points are numbered separately. The point added on its own created no
    // partner, so this paired point gets index 1 and becomes the partner of point 1.
    EXPECT_EQ(surface.AddPairedPoint(QVCoordTriple(2, 2, 2)), 1u);
    EXPECT_EQ(surface.GetPointCount(), 2);
    EXPECT_EQ(surface.GetPairedPoint(2), nullptr);
    // Surrounding blanks are removed when the name is set, so lookups should use the trimmed text.
    surface.SetName(L"  Ground ");
    EXPECT_EQ(surface.GetName(), zvl::WString(L"Ground"));

    QVPairedPointSurface target;
    for (int i = 0; i < 5; ++i)
        target.AddPairedPoint(QVCoordTriple(i, i, i));
    // Copying replaces the five paired points the target held before; appending would give 7.
    target.CopyFrom(surface, nullptr);
    EXPECT_EQ(target.GetPairedPointCount(), 2);
    EXPECT_EQ(target.GetPointCount(), 2);

    QVSurface plain;
    plain.AddTriangle(0, 1, 2);
    QVTriangle hidden(1, 2, 3);
    hidden.SetVisible(false);
    plain.AddTriangle(hidden);
    plain.AddTriangle(2, 3, 4);
    // Removal closes the gap and keeps the order. The third triangle moves from index 2 to 1, so
    // indexes saved before the call are no longer reliable.
    plain.RemoveHiddenTriangles();
    ASSERT_EQ(plain.GetTriangleCount(), 2);
    EXPECT_EQ(plain.GetTriangle(1)->GetVertex(0), 2u);
}

TEST(ScanningAndOrientation, CopiesAndVisitsStopAtRefusal)
{
    QVScanningSession session;
    EXPECT_EQ(session.GetRecord(0), nullptr);
    CountingVisitor none;
    // A visit with nothing to see succeeds. False is reserved for a visitor that refused, so it
    // cannot be used to detect an empty session.
    EXPECT_TRUE(session.VisitCoordinates(none));
    EXPECT_EQ(none.visits, 0);

    auto* file = new QVScanFileRecord();
    file->SetPath(L"scan.dat");
    file->AddPosition(L"a", 1, 2);
    session.SetFileRecord(file);
    session.AddRecord(L"r1", 1, 2, 3);
    session.AddRecord(L"r2", 1, 2, 3);
    session.SetRecordSet(new QVScanRecordSet());
    session.AddNamedPoint(new QVScanNamedPoint());

    CountingVisitor refuse;
    refuse.refuseAt = 2; // the first record of the list
    // The file position is visited first and the first list record second. The refusal must end
    // the walk across the remaining parts too, so the count stays at 2.
    EXPECT_FALSE(session.VisitCoordinates(refuse));
    EXPECT_EQ(refuse.visits, 2);
    CountingVisitor all;
    EXPECT_TRUE(session.VisitCoordinates(all));
    // One file position, two list records, three coordinates from the record set and one named
    // point give 7. A new coordinate member has to join the walk and this sum.
    EXPECT_EQ(all.visits, 1 + 2 + 3 + 1);

    std::unique_ptr<QVScanningSession> copy(session.Clone());
    ASSERT_NE(copy->GetFileRecord(), nullptr);
    EXPECT_NE(copy->GetFileRecord(), file);
    EXPECT_EQ(copy->GetFileRecord()->GetPath(), zvl::WString(L"scan.dat"));
    EXPECT_EQ(copy->GetNamedPointCount(), 1);

    QVOrientationJob job;
    auto* station = new QVOrientationStation();
    station->SetRecordSet(new QVScanRecordSet());
    job.AddStation(station);
    job.AddTextSet(new QVOrientationTextSet());
    std::unique_ptr<QVOrientationJob> jobCopy(job.Clone());
    EXPECT_EQ(jobCopy->GetStationCount(), 1);
    EXPECT_NE(jobCopy->GetStation(0), station);
    CountingVisitor stations;
    EXPECT_TRUE(jobCopy->VisitCoordinates(stations));
    // The record set of the single station accounts for the three visits, and the text set
    // contributes none.
    EXPECT_EQ(stations.visits, 3);

    LogCapture cap;
    EXPECT_EQ(job.GetTextSet(1), nullptr);
    EXPECT_EQ(session.GetNamedPoint(1), nullptr);
    EXPECT_TRUE(cap.Has("qvObjects/QVOrientationJob", 398));
    EXPECT_TRUE(cap.Has("qvObjects/QVScanningSession", 680));
}

TEST(SharedContent, ImagesBimAndRoadSurvey)
{
    QVBackgroundImage image;
    EXPECT_FALSE(image.HasPlacement());
    // A value in the first argument does not count as a placement, while 15 in the third one does,
    // even with the first back at 0.
    image.SetGeometry(5, 0, 0, 0);
    EXPECT_FALSE(image.HasPlacement());
    image.SetGeometry(0, 0, 15, 0);
    EXPECT_TRUE(image.HasPlacement());
    image.SetPoints({QVCoordRecord(2, 5)});
    std::vector<QVCoordRecord> points(3, QVCoordRecord(2, 5));
    // Clone leaves the points out, whereas the copy constructor used below keeps them. The vector
    // starts with three records to show that GetPoints replaces its content.
    image.Clone()->GetPoints(points);
    EXPECT_EQ(points.size(), 0u);
    QVBackgroundImage(image).GetPoints(points);
    EXPECT_EQ(points.size(), 1u);

    QVBimProjectDictionaryList bim;
    auto dictionary = std::make_shared<QVBimProjectDictionary>();
    dictionary->SetSecondName(L"D");
    bim.Add(dictionary);
    // This lookup goes by the second name of the dictionary. An empty name returns null and is
    // logged.
    EXPECT_EQ(bim.FindByName(L"D"), dictionary);
    LogCapture cap;
    EXPECT_EQ(bim.FindByName(L""), nullptr);
    EXPECT_TRUE(cap.Has("qvObjects/QVBimProjectDictionary", 742));

    QVRoadSurveyList list;
    list.SetName(L"R");
    EXPECT_FALSE(list.AddItem(nullptr));
    auto* item = new QVRoadSurveyItem();
    item->SetFirstText(L"a");
    list.AddItem(item);
    std::unique_ptr<QVRoadSurveyList> copy(list.Clone());
    ASSERT_EQ(copy->GetItemCount(), 1);
    // The cloned list has to create its own items. Each list frees what it holds, and sharing the
    // pointer would free the item twice.
    EXPECT_NE(copy->GetItem(0), item);
    EXPECT_EQ(copy->GetItem(0)->GetFirstText(), zvl::WString(L"a"));
    EXPECT_EQ(copy->GetItem(-1), nullptr);
}
