/*
 * Exercises equipment, calibration records and their groups, field and DL reports, and DL record
 * tables. The tests cover index limits, date texts with a zone, copies and coordinate walks. A
 * plain copy of a calibration record shares its equipment and points, while a copy through a
 * QVDataCloner links to those of the destination data. Failures are often visible only in the log,
 * so a LogCapture is created before the calls and then asked for a source name and a number. Two
 * visitors shift coordinates, so the stored values show how far a walk came.
 */
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVDLReports.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVEquipmentCalibration.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/Values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace zvl::qv;

namespace {

// Source names that the log checks combine with a number to ask for one particular entry.
constexpr const char* kCalibration = "qvObjects/QVEquipmentCalibration";
constexpr const char* kField = "qvObjects/QVFieldReports";
constexpr const char* kDL = "qvObjects/QVDLReports";
// NaN is unequal even to itself, so results that may hold it are compared through std::isnan.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The length is compared first because the subtraction is unsigned: for a text shorter than the
// tail it would wrap round, and compare would throw for a start beyond the end.
bool EndsWith(const zvl::WString& text, const std::wstring& tail)
{
    const std::wstring s = text.c_str();
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The same local time with a chosen offset in minutes, so the report tests differ only in the
// zone: 540 stands for +09:00, -330 for -05:30.
zvl::DateTime Zoned(int minutes)
{
    zvl::DateTime date(2024, 5, 1, 13, 4, 5);
    date.SetZoneOffset(minutes);
    return date;
}

// Moves every triple by +1 in x, refusing the n-th triple it is given (1-based; 0 never).
struct ShiftVisitor : QVCoordVisitor
{
    int refuse = 0;
    int seen = 0;
    bool VisitRecord(QVCoordRecord&) override { return true; }
    bool VisitTriple(QVCoordTriple& t) override
    {
        // Counted before the comparison, so the first triple is number 1 and a refuse of 0 never
        // matches. The refused triple is counted too but keeps its x, since the shift comes
        // afterwards.
        if (++seen == refuse)
            return false;
        t.x += 1.0;
        return true;
    }
    bool VisitCoord2D(QVCoord2D&) override { return true; }
};

} // namespace

TEST(Equipment, TableTextsKindAndCopies)
{
    QVEquipment e;
    // The last cell is (3, 9), so row 4 and column 10 are each one past the end; reading outside
    // the table gives 0.
    EXPECT_EQ(e.GetTableValue(4, 0), 0);
    EXPECT_EQ(e.GetTableValue(0, 10), 0);
    EXPECT_EQ(e.GetTableValue(-1, 0), 0);
    e.SetTableValue(3, 9, 7);
    // Writes outside the table are dropped without touching a neighbouring cell: (3, 9) must still
    // hold 7 afterwards.
    e.SetTableValue(-1, 9, 5);
    e.SetTableValue(4, 0, 5);
    EXPECT_EQ(e.GetTableValue(3, 9), 7);
    e.SetText1(L"EDM");
    EXPECT_EQ(e.HasText1(), 1);
    e.SetText1(L"");
    EXPECT_EQ(e.HasText1(), 0);
    // Kinds 1 and 2 are reported as they are; 0 and the unsupported 7 both come back as 0.
    for (auto [kind, expected] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 2u}, {7u, 0u}})
    {
        e.SetKind(kind);
        EXPECT_EQ(e.GetCalibrationKind(), expected) << kind;
    }
    e.SetName(L"TS1");
    e.SetDate(zvl::DateTime(2020, 1, 2, 3, 4, 5));
    std::shared_ptr<QVEquipment> clone = e.Clone();
    EXPECT_EQ(clone->GetName(), e.GetName());
    EXPECT_EQ(clone->GetTableValue(3, 9), 7);
    EXPECT_EQ(clone->GetDate(), e.GetDate());
    // The clone is owned by a shared pointer, so its weak link must lead back to the clone and not
    // to the source.
    EXPECT_EQ(clone->weak_from_this().lock(), clone);
    QVEquipment copied(e);
    // This copy lives on the stack without a shared owner, so it must have no weak link to offer.
    EXPECT_TRUE(copied.weak_from_this().expired());
    QVEquipment moved(std::move(copied));
    EXPECT_EQ(moved.GetName(), L"TS1");
}

TEST(CalibrationRecord, CoordinateValidity)
{
    // x and y make the record invalid when they are almost zero, with either sign (1e-13, -1e-12),
    // and z does when it is NaN. A NaN x and an infinite z still count as valid, so the result is
    // no promise that the numbers are finite.
    struct Case
    {
        double x, y, z;
        int valid;
    } const cases[] = {
        {0.0, 5.0, 1.0, 0}, {1e-13, 5.0, 1.0, 0}, {2.0, 5.0, kNaN, 0}, {2.0, 5.0, 1.0, 1},
        {kNaN, 5.0, 1.0, 1}, {2.0, -1e-12, 1.0, 0}, {2.0, 5.0, std::numeric_limits<double>::infinity(), 1},
    };
    for (const Case& c : cases)
    {
        QVCalibrationRecord r;
        r.SetCoordinates(c.x, c.y, c.z);
        EXPECT_EQ(r.AreCoordinatesValid(), c.valid) << c.x << " " << c.y << " " << c.z;
        // Preset to 0, so a NaN in x can only have come from the record; the coordinates are
        // handed back even when they count as invalid.
        double x = 0, y = 0, z = 0;
        r.GetCoordinates(x, y, z);
        EXPECT_EQ(std::isnan(x), std::isnan(c.x));
    }
}

TEST(CalibrationRecord, ApplyCalibrationLogsFailures)
{
    qvtest::LogCapture log;
    QVCalibrationRecord none;
    none.SetValue(10.0);
    // Without equipment the result is 0.0, which a caller cannot tell from a computed zero; the
    // log entry marks the difference.
    EXPECT_EQ(none.ApplyCalibration(), 0.0);
    EXPECT_TRUE(log.Has(kCalibration, 372));

    auto equipment = std::make_shared<QVEquipment>();
    equipment->SetKind(7);
    QVCalibrationRecord r(equipment);
    r.SetValue(10.0);
    r.SetExtraValue(0.5);
    EXPECT_EQ(r.ApplyCalibration(), 0.0);
    EXPECT_TRUE(log.Has(kCalibration, 378));
    r.SetValue(kNaN);
    // The kind is now a supported one, so the NaN value alone causes the second failure, logged
    // under the same number as the unsupported kind.
    equipment->SetKind(1);
    EXPECT_EQ(r.ApplyCalibration(), 0.0);
    EXPECT_EQ(log.Count(kCalibration, 378), 2u);

    r.SetValue(10.0);
    // The extra value is added to the reading: 10.0 + 0.5 = 10.5. The call on the next line must
    // give the same again, so applying the calibration does not change the stored value.
    EXPECT_DOUBLE_EQ(r.ApplyCalibration(), 10.5);
    EXPECT_DOUBLE_EQ(r.ApplyCalibration(), zvl::ComputeCalibration(1, 10.0, false, false, 0.5));
}

TEST(CalibrationRecord, CopiesShareEquipmentOrReLinkThroughCloner)
{
    auto equipment = std::make_shared<QVEquipment>();
    equipment->SetName(L"LEVEL");
    QVPoint point;
    point.SetName(L"BM1");
    auto source = std::make_shared<QVCalibrationRecord>(equipment);
    source->SetName(L"CAL");
    // The record refers to a point on the stack and must not delete it. The point is declared
    // before the records, so it outlives them.
    source->SetFirstObject(&point);
    source->SetCoordinates(1, 2, 3);
    source->SetInt3(9);

    QVCalibrationRecord copy(*source);
    EXPECT_EQ(copy.GetEquipment(), equipment);
    std::shared_ptr<QVCalibrationRecord> clone = source->Clone();
    EXPECT_EQ(clone->GetEquipment(), equipment);
    EXPECT_EQ(clone->GetFirstObject(), &point);
    EXPECT_EQ(clone->GetInt3(), 9u);
    EXPECT_EQ(clone->AreCoordinatesValid(), 1);

    // Through a cloner: the destination's equipment, and no dataset with a point BM1 keeps null.
    QVData from{QVDataOptions()};
    QVData to{QVDataOptions()};
    QVDataCloner cloner(&from, &to);
    auto target = std::make_shared<QVCalibrationRecord>();
    target->CopyFrom(*source, &cloner);
    ASSERT_NE(target->GetEquipment(), nullptr);
    EXPECT_NE(target->GetEquipment(), equipment);
    EXPECT_EQ(target->GetEquipment()->GetName(), L"LEVEL");
    // The destination started without this equipment; copying the record put exactly one there,
    // under the source's name.
    EXPECT_EQ(to.GetEquipmentCount(), 1);
    EXPECT_EQ(target->GetFirstObject(), nullptr);
    EXPECT_EQ(target->GetSecondObject(), nullptr);
}

TEST(EquipmentGroup, AtMostFourItemsAndCopies)
{
    QVEquipmentGroup group(1);
    std::shared_ptr<QVCalibrationRecord> items[5];
    for (auto& item : items)
        item = std::make_shared<QVCalibrationRecord>();
    for (auto& item : items)
        group.AddItem(item);
    // Five were offered: the fifth is dropped, and the four already there stay in their order.
    EXPECT_EQ(group.GetItemCount(), 4);
    EXPECT_EQ(group.GetItem(3), items[3]);
    EXPECT_EQ(group.GetItem(4), nullptr);
    EXPECT_EQ(group.GetItem(-1), nullptr);

    QVEquipmentGroup two(0);
    two.AddItem(items[4]);
    two.AddItem(items[4]);
    // Copying appends to what is there. Two entries are taken, both by the same record, so only
    // items[0] and items[1] still fit, at indexes 2 and 3. With a null cloner the records
    // themselves are shared.
    two.CopyFrom(group, nullptr);
    EXPECT_EQ(two.GetItemCount(), 4);
    EXPECT_EQ(two.GetItem(2), items[0]);
    EXPECT_EQ(two.GetItem(3), items[1]);

    std::shared_ptr<QVEquipmentGroup> clone = group.Clone();
    EXPECT_EQ(clone->GetItemCount(), 4);
    EXPECT_EQ(clone->GetItem(0), items[0]);
}

// A cloner that cannot make a copy (no destination) leaves the records out with a log line.
TEST(EquipmentGroup, CopyThroughClonerWithoutCopiesSkipsRecords)
{
    QVData from{QVDataOptions()};
    QVDataCloner cloner(&from, nullptr);
    QVEquipmentGroup source(1);
    source.AddItem(std::make_shared<QVCalibrationRecord>());
    source.AddItem(std::make_shared<QVCalibrationRecord>());
    qvtest::LogCapture log;
    QVEquipmentGroup target(0);
    target.CopyFrom(source, &cloner);
    EXPECT_EQ(target.GetItemCount(), 0);
    // One entry for each record: failing on the first does not keep the second from being tried.
    EXPECT_EQ(log.Count(kCalibration, 520), 2u);
}

TEST(FieldReport, FormatDateWithZone)
{
    qvtest::LogCapture log;
    QVFieldReport report;
    report.SetDateTime(Zoned(540), 0, 0);
    const zvl::WString text = report.FormatDateWithZone();
    EXPECT_TRUE(EndsWith(text, L"(UTC+09:00)")) << text.c_str();
    // A date with a nonzero offset is formatted without a log entry, which makes the entries
    // expected below meaningful.
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_TRUE(EndsWith(report.FormatDateWithZone(), L")"));

    // An offset of 0 still gives the date text, but without the zone suffix and with a log entry.
    report.SetDateTime(Zoned(0), 0, 0);
    const zvl::WString utc = report.FormatDateWithZone();
    EXPECT_EQ(std::wstring(utc.c_str()).find(L"(UTC"), std::wstring::npos);
    EXPECT_FALSE(utc.IsEmpty());
    EXPECT_TRUE(log.Has(kField, 160));

    // A report whose date was never set gives an empty text and logs under a different number than
    // the zero offset.
    QVFieldReport unset;
    EXPECT_TRUE(unset.FormatDateWithZone().IsEmpty());
    EXPECT_TRUE(log.Has(kField, 153));
}

TEST(FieldReport, EntriesLocationsAndCopies)
{
    QVFieldReportValue entry;
    EXPECT_EQ(entry.GetKind(), 3u);
    EXPECT_TRUE(entry.GetData().empty());
    std::vector<std::uint8_t> bytes{1, 2};
    entry.SetData(bytes);
    // SetData takes the bytes over and leaves the caller's vector empty, so a caller that still
    // needs them must keep a copy.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(entry.GetData().size(), 2u);

    QVFieldReport report(0);
    for (std::uint32_t kind : {10u, 11u, 12u})
    {
        // The same entry object is changed and added three times; the report has to store copies,
        // or the kinds 10, 11 and 12 could not be told apart later.
        entry.SetKind(kind);
        report.AddValueEntry(entry);
    }
    EXPECT_TRUE(report.RemoveValueEntry(0));
    // Removing the first entry moves the others down, so indexes held from before the removal now
    // name different entries.
    EXPECT_EQ(report.GetValueEntry(0)->GetKind(), 11u);
    EXPECT_EQ(report.GetValueEntry(1)->GetKind(), 12u);
    EXPECT_EQ(report.GetValueEntry(2), nullptr);
    EXPECT_EQ(report.GetValueEntry(-1), nullptr);
    EXPECT_FALSE(report.RemoveValueEntry(2));
    EXPECT_FALSE(report.RemoveValueEntry(-1));

    std::unique_ptr<QVFieldReport> clone(report.Clone());
    EXPECT_EQ(clone->GetFlag(), 0);
    EXPECT_EQ(clone->GetValueEntryCount(), 2);

    QVCoordRecord where(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
    where.SetXYZ(1, 2, 3);
    QVFieldReport target;
    target.SetSecondLocation(where);
    target.SetSecondLocation(*target.GetSecondLocation()); // its own record
    // The source has no second location, and the target keeps its own: copying does not clear it.
    target.CopyFrom(report);
    ASSERT_NE(target.GetSecondLocation(), nullptr);
    EXPECT_EQ(target.GetSecondLocation()->x, 1.0);
    // Copying a report onto itself must neither empty the list of entries nor double it.
    target.CopyFrom(target);
    EXPECT_EQ(target.GetValueEntryCount(), 2);
}

TEST(DLReport, FormatCopyAndReference)
{
    qvtest::LogCapture log;
    QVDLReport unset;
    EXPECT_TRUE(unset.FormatDateWithZone().IsEmpty());
    EXPECT_TRUE(log.Has(kDL, 100));
    QVDLReport report(std::make_shared<int>(5));
    report.SetDateTime(Zoned(0), 0, 0);
    report.FormatDateWithZone();
    EXPECT_TRUE(log.Has(kDL, 107));
    report.SetDateTime(Zoned(-330), 0, 0);
    // 330 minutes are 5 hours and 30 minutes; the sign belongs to the whole offset and appears
    // once, in front.
    EXPECT_TRUE(EndsWith(report.FormatDateWithZone(), L"(UTC-05:30)"));

    report.SetText3(L"three");
    std::unique_ptr<QVDLReport> clone(report.Clone());
    // Compared by pointer: the clone shares the referenced object instead of copying it.
    EXPECT_EQ(clone->GetReference(), report.GetReference());
    EXPECT_EQ(clone->GetText3(), L"three");
    EXPECT_EQ(clone->GetDate(), report.GetDate());
}

TEST(DLRecords, ValuesAndTransformStopsAtFirstFailure)
{
    QVDLRecord record;
    record.SetValue(4, 1.5);
    // Only a write to index 5 sets this mark; the same value written to index 4 leaves it at 0.
    EXPECT_EQ(record.GetValue5Set(), 0);
    record.SetValue(5, 1.5);
    EXPECT_EQ(record.GetValue5Set(), 1);
    // Writes to 7 and -1 are ignored, and reading there gives 0.0.
    record.SetValue(7, 1.0);
    record.SetValue(-1, 1.0);
    EXPECT_EQ(record.GetValue(7), 0.0);
    EXPECT_EQ(record.GetValue(-1), 0.0);

    QVDLRecordTable table;
    ShiftVisitor none;
    // An empty table counts as transformed, since no triple was refused.
    EXPECT_TRUE(table.TransformCoordinates(none));
    for (int i = 0; i < 3; ++i)
    {
        auto* r = new QVDLRecord();
        r->SetValue(2, 10.0 * i);
        table.AddRecord(r);
    }
    EXPECT_EQ(table.GetRecord(3), nullptr);
    EXPECT_EQ(table.GetRecord(-1), nullptr);
    ShiftVisitor second;
    second.refuse = 2;
    // Index 2 holds the x of each record: 0, 10 and 20. The first becomes 1, the second is refused
    // and stays 10, the third is never reached. Nothing is rolled back, so after a failure the
    // table is partly shifted.
    EXPECT_FALSE(table.TransformCoordinates(second));
    EXPECT_EQ(table.GetRecord(0)->GetValue(2), 1.0);
    EXPECT_EQ(table.GetRecord(1)->GetValue(2), 10.0);
    EXPECT_EQ(table.GetRecord(2)->GetValue(2), 20.0);
    EXPECT_EQ(second.seen, 2);

    table.SetName(L"T");
    std::unique_ptr<QVDLRecordTable> clone(table.Clone());
    EXPECT_EQ(clone->GetName(), L"T");
    ASSERT_EQ(clone->GetRecordCount(), 3);
    // The clone has records of its own, so changing one table leaves the other alone.
    EXPECT_NE(clone->GetRecord(0), table.GetRecord(0));
    clone->CopyFrom(table);
    // CopyFrom appends: the three records from cloning stay and three more follow.
    EXPECT_EQ(clone->GetRecordCount(), 6);
}

namespace {

// Accepts the start and always reports work to do, so the walk goes on although the test changes
// no coordinate system. It shifts z where the other visitor shifts x, and counts the triples.
struct DatasetShift : QVDatasetCoordVisitor
{
    int triples = 0;
    bool Begin(const DexCoordinateSystem&, const DexCoordinateSystem&, bool) override { return true; }
    bool IsNothingToDo() override { return false; }
    bool VisitRecord(QVCoordRecord&) override { return true; }
    bool VisitTriple(QVCoordTriple& t) override
    {
        ++triples;
        t.z += 2.0;
        return true;
    }
    bool VisitCoord2D(QVCoord2D&) override { return true; }
};

} // namespace

TEST(DLRecords, DatasetCoordinateWalkTransformsTheTables)
{
    QVDataset dataset(L"D");
    auto* table = new QVDLRecordTable();
    for (int i = 0; i < 2; ++i)
        table->AddRecord(new QVDLRecord());
    // The dataset must keep this very table and not a copy, because the result is read through the
    // same pointer below.
    dataset.AddDLRecordTable(table);
    DexCoordinateSystem next;
    DatasetShift visitor;
    EXPECT_TRUE(dataset.VisitCoordinates(visitor, next, false));
    EXPECT_EQ(visitor.triples, 2);
    // The shift in z arrives at index 4: 0 + 2 = 2. Checking the second record shows that the walk
    // went past the first.
    EXPECT_EQ(table->GetRecord(1)->GetValue(4), 2.0);
}

TEST(CalibrationRecord, ClonerReLinksPointsTheDestinationHolds)
{
    QVData from{QVDataOptions()};
    QVData to{QVDataOptions()};
    auto* held = new QVPoint();
    held->SetName(L"BM1");
    ASSERT_TRUE(to.GetCurrentDataset()->AddObject(held));
    QVPoint point;
    point.SetName(L"BM1");
    // Only the source's BM1 is given coordinates; the point in the destination is matched although
    // it has none set.
    point.GetCoordRecord()->SetXYZ(1, 2, 3);
    QVPoint other;
    other.SetName(L"BM2");

    QVCalibrationRecord source;
    source.SetFirstObject(&point);
    source.SetSecondObject(&other);
    QVDataCloner cloner(&from, &to);
    QVCalibrationRecord target;
    // Set beforehand so that a link left alone can be told from one reset to null, which a fresh
    // record could not show.
    target.SetSecondObject(held);
    target.CopyFrom(source, &cloner);
    ASSERT_NE(target.GetFirstObject(), nullptr);
    EXPECT_NE(target.GetFirstObject(), &point);
    EXPECT_EQ(target.GetFirstObject()->GetName(), L"BM1");
    EXPECT_EQ(target.GetSecondObject(), held); // no BM2 there: left as it was
}
