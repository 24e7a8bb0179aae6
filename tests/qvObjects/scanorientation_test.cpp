/*
 * Checks scanning sessions and orientation jobs by walking their coordinates with a recording
 * visitor and by copying them. The session fixture numbers coordinates by their place in the walk,
 * so one list of strings proves completeness and order together for an original, its clone and a
 * self-copy. The job fixture instead plants marker numbers in places the walk must skip. Raw
 * pointers handed to setters and Add calls pass to the receiver, while Clone results belong to the
 * caller and go into a unique_ptr. Bad-index tests match source names and line numbers in the log,
 * so they depend on the exact layout of the tested sources.
 */
#include "qvObjects/QVOrientationJob.h"
#include "qvObjects/QVScanningSession.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

// Records what it visits as "kind:x" and refuses the visit numbered refuseAt (1-based).
struct RecordingVisitor : QVCoordVisitor
{
    std::vector<std::string> seen;
    // Zero never refuses: Note compares after its push, when the size is already at least 1.
    int refuseAt = 0;
    // The entry is stored before the comparison, so a refused visit is itself recorded. With
    // refuseAt 3 the third call adds its entry, returns false and leaves three entries.
    bool Note(const char* kind, double x)
    {
        // The cast drops fractions, so coordinates used with this visitor should be whole numbers
        // to stay distinguishable.
        seen.push_back(std::string(kind) + ":" + std::to_string(static_cast<int>(x)));
        return static_cast<int>(seen.size()) != refuseAt;
    }
    bool VisitRecord(QVCoordRecord& record) override { return Note("R", record.x); }
    bool VisitTriple(QVCoordTriple& triple) override { return Note("T", triple.x); }
    bool VisitCoord2D(QVCoord2D& value) override { return Note("2", value.x); }
};

// A session with every part, each coordinate numbered by its place in the visit order.
std::unique_ptr<QVScanningSession> FullSession()
{
    auto session = std::make_unique<QVScanningSession>();
    auto* file = new QVScanFileRecord();
    file->AddPosition(L"f", 1, 0);
    session->SetFileRecord(file);
    session->AddRecord(L"r", 2, 0, 0);
    auto* frame = new QVScanFrame();
    frame->SetCorner(0, 3, 0);
    frame->SetCorner(1, 4, 0);
    frame->AddPosition(L"p", 5, 0);
    session->SetFrame(frame);
    auto* parameters = new QVScanParameters();
    parameters->AddPosition(L"q", 6, 0);
    // The parameters are walked with their 2D value (7) ahead of the corners (8, 9), whereas the
    // frame above gives its corners (3, 4) ahead of its position (5). Keep the numbers in step
    // with that difference.
    parameters->Add2D(7, 0);
    parameters->SetCorner(0, 8, 0);
    parameters->SetCorner(1, 9, 0);
    session->SetParameters(parameters);
    auto* set = new QVScanRecordSet();
    for (int i = 0; i < 3; ++i)
        set->SetRecord(i, L"s", 10 + i, 0, 0);
    session->SetRecordSet(set);
    auto* point = new QVScanNamedPoint();
    point->SetPosition(13, 0, 0);
    session->AddNamedPoint(point);
    return session;
}

// The prefix names the callback that was used. Entries of the record set arrive through
// VisitRecord just like the session's own record, hence R:10 to R:12 next to R:2.
const std::vector<std::string> kFullOrder = {"2:1", "R:2", "2:3", "2:4", "2:5", "2:6", "2:7",
                                             "2:8", "2:9", "R:10", "R:11", "R:12", "T:13"};

} // namespace

TEST(ScanningSession, VisitsEveryPartInOrderAndStopsAtEachRefusal)
{
    auto session = FullSession();
    RecordingVisitor all;
    EXPECT_TRUE(session->VisitCoordinates(all));
    EXPECT_EQ(all.seen, kFullOrder);

    // Refusing at every place in turn covers each nested walk. A part that dropped the false
    // result of an inner visit would let the walk go on and leave more than stop entries.
    for (int stop = 1; stop <= static_cast<int>(kFullOrder.size()); ++stop)
    {
        RecordingVisitor refusing;
        refusing.refuseAt = stop;
        EXPECT_FALSE(session->VisitCoordinates(refusing)) << stop;
        EXPECT_EQ(refusing.seen.size(), static_cast<std::size_t>(stop));
    }

    // The clone holds copies of every part and is walked the same way.
    std::unique_ptr<QVScanningSession> copy(session->Clone());
    // A shared pointer here would also mean two owners deleting the same frame at the end of the
    // test.
    EXPECT_NE(copy->GetFrame(), session->GetFrame());
    EXPECT_NE(copy->GetParameters(), session->GetParameters());
    RecordingVisitor copied;
    EXPECT_TRUE(copy->VisitCoordinates(copied));
    EXPECT_EQ(copied.seen, kFullOrder);
}

TEST(ScanningSession, SettersFreeWhatTheyReplaceAndKeepTheSamePart)
{
    // Run under ASan: a leak or double free of a replaced part fails the program.
    QVScanningSession session;
    auto* frame = new QVScanFrame();
    session.SetFrame(frame);
    // The setter has to notice that it already holds this pointer. Deleting the old part first
    // would leave the session with a dangling frame.
    session.SetFrame(frame);
    EXPECT_EQ(session.GetFrame(), frame);
    // From here on the raw pointer frame is dangling, because the session has freed that object.
    session.SetFrame(new QVScanFrame());
    auto* parameters = new QVScanParameters();
    session.SetParameters(parameters);
    session.SetParameters(parameters);
    session.SetParameters(new QVScanParameters());
    session.SetFileRecord(new QVScanFileRecord());
    session.SetFileRecord(new QVScanFileRecord());
    session.SetRecordSet(new QVScanRecordSet());
    // Null is a valid argument: it frees the held set and leaves the session without one.
    session.SetRecordSet(nullptr);
    EXPECT_EQ(session.GetRecordSet(), nullptr);
}

TEST(ScanningSession, CopyRulesAppendOrReplace)
{
    // File record and frame append the source's positions; parameters replace their lists.
    QVScanFileRecord file;
    file.AddPosition(L"a", 1, 1);
    QVScanFileRecord fileSource;
    fileSource.AddPosition(L"b", 2, 2);
    file.CopyFrom(fileSource);
    EXPECT_EQ(file.GetPositionCount(), 2);

    QVScanFrame frame;
    frame.AddPosition(L"a", 1, 1);
    QVScanFrame frameSource;
    frameSource.SetCorner(1, 5, 6);
    frameSource.AddPosition(L"b", 2, 2);
    frame.CopyFrom(frameSource);
    EXPECT_EQ(frame.GetPositionCount(), 2);
    // Corners are overwritten even though positions are appended, so a frame copy mixes both
    // rules.
    EXPECT_EQ(frame.GetCorner(1).x, 5);

    QVScanParameters parameters;
    parameters.AddReal(1.0);
    parameters.AddReal(2.0);
    QVScanParameters parametersSource;
    parametersSource.SetName(L"src");
    // 2 to the power of 40 does not fit in 32 bits, so the check after the copy would expose a
    // narrowed field.
    parametersSource.SetValue1(1LL << 40);
    parametersSource.SetValue2(-3);
    parametersSource.AddReal(9.0);
    parametersSource.Add2D(1, 2);
    parameters.CopyFrom(parametersSource);
    // The two reals held before are gone and only the source's 9.0 is left; appending would give
    // 3.
    EXPECT_EQ(parameters.GetRealCount(), 1);
    EXPECT_EQ(parameters.GetReal(0), 9.0);
    EXPECT_EQ(parameters.Get2DCount(), 1);
    EXPECT_EQ(parameters.GetValue1(), 1LL << 40);
    EXPECT_EQ(parameters.GetValue2(), -3);
    EXPECT_EQ(parameters.GetName(), zvl::WString(L"src"));

    // Copying into itself changes nothing.
    file.CopyFrom(file);
    frame.CopyFrom(frame);
    parameters.CopyFrom(parameters);
    // Without a check for self-copy, appending would turn 2 positions into 4, and clearing first
    // would leave the parameters with no reals.
    EXPECT_EQ(file.GetPositionCount(), 2);
    EXPECT_EQ(frame.GetPositionCount(), 2);
    EXPECT_EQ(parameters.GetRealCount(), 1);
    auto session = FullSession();
    session->CopyFrom(*session);
    RecordingVisitor visitor;
    session->VisitCoordinates(visitor);
    EXPECT_EQ(visitor.seen, kFullOrder);

    // A session copied into a fresh one replaces its records.
    QVScanningSession target;
    target.AddRecord(L"old", 1, 1, 1);
    target.CopyFrom(*session);
    // The fixture session has the single record "r", so a count of 2 would mean that "old"
    // survived.
    EXPECT_EQ(target.GetRecordCount(), 1);
    EXPECT_EQ(target.GetRecord(0)->GetName(), zvl::WString(L"r"));
}

TEST(ScanningSession, OutOfRangeIndexesLogTheirLines)
{
    QVScanFrame frame;
    frame.SetCorner(0, 1, 2);
    frame.SetCorner(2, 7, 7); // ignored
    QVScanParameters parameters;
    parameters.SetCorner(0, 3, 4);
    parameters.SetCorner(-1, 7, 7);

    // Opened after the out-of-range setters, so anything they might log stays out of the counts.
    LogCapture cap;
    // Reading a corner outside 0 and 1 falls back to corner 0: index 2 gives its x of 1 and index
    // -1 its y of 2. A 7 would mean that the ignored setter had written somewhere.
    EXPECT_EQ(frame.GetCorner(2).x, 1);
    EXPECT_EQ(frame.GetCorner(-1).y, 2);
    EXPECT_EQ(frame.GetPosition(0), nullptr);
    EXPECT_EQ(parameters.GetReal(0), 0.0);
    EXPECT_EQ(parameters.GetPosition(-1), nullptr);
    EXPECT_EQ(parameters.Get2D(0), nullptr);
    EXPECT_EQ(parameters.GetCorner(2).x, 3);
    const char* source = "qvObjects/QVScanningSession";
    // The two bad frame corners log at the same line, hence the count of 2. The five calls after
    // them are matched against five other lines.
    EXPECT_EQ(cap.Count(source, 169), 2u);
    for (int line : {181, 285, 304, 326, 362})
        EXPECT_TRUE(cap.Has(source, line)) << line;
}

TEST(OrientationJob, ValuesParametersAndPointsCopyAndLog)
{
    QVOrientationValues values;
    values.SetValue(5, 6.5);
    values.SetValue(6, 1.0); // ignored
    QVOrientationParameters parameters;
    parameters.SetName(L"p");
    parameters.AddReal(2.0);
    parameters.SetValue(0, 1.5);
    parameters.SetExtra(3, 4.5);
    parameters.SetExtra(4, 9.0); // ignored

    std::unique_ptr<QVOrientationParameters> parametersCopy(parameters.Clone());
    EXPECT_EQ(parametersCopy->GetName(), zvl::WString(L"p"));
    EXPECT_EQ(parametersCopy->GetRealCount(), 1);
    EXPECT_EQ(parametersCopy->GetValue(0), 1.5);
    EXPECT_EQ(parametersCopy->GetExtra(3), 4.5);
    // Through the scanning base the clone is still an orientation block.
    const QVScanParameters& asScan = parameters;
    std::unique_ptr<QVScanParameters> baseCopy(asScan.Clone());
    // A Clone that was not overridden in the derived class would return a plain QVScanParameters,
    // and this cast would give null.
    ASSERT_NE(dynamic_cast<QVOrientationParameters*>(baseCopy.get()), nullptr);

    QVOrientationPoint bare;
    bare.SetName(L"b");
    bare.SetExtra(1, 2.5);
    std::unique_ptr<QVOrientationPoint> bareCopy(bare.Clone());
    // A point without a values block must clone to one without a block, not to one with an empty
    // block.
    EXPECT_EQ(bareCopy->GetValues(), nullptr);
    EXPECT_EQ(bareCopy->GetExtra(1), 2.5);

    QVOrientationPoint withValues;
    withValues.SetDateTime(zvl::DateTime(2020, 1, 2, 3, 4, 5));
    auto* block = new QVOrientationValues();
    block->SetValue(2, 3.25);
    withValues.SetValues(block);
    withValues.SetValues(block); // the same block stays
    std::unique_ptr<QVOrientationPoint> copy(withValues.Clone());
    ASSERT_NE(copy->GetValues(), nullptr);
    EXPECT_NE(copy->GetValues(), block);
    EXPECT_EQ(copy->GetValues()->GetValue(2), 3.25);
    EXPECT_EQ(copy->GetDateTime(), withValues.GetDateTime());
    // The clone keeps its own block and is unaffected, but the raw pointer block must not be used
    // after this call.
    withValues.SetValues(new QVOrientationValues()); // frees the old block

    LogCapture cap;
    EXPECT_EQ(values.GetValue(6), 0.0);
    EXPECT_EQ(parameters.GetExtra(4), 0.0);
    EXPECT_EQ(bare.GetExtra(2), 0.0);
    EXPECT_EQ(bare.GetExtra(-1), 0.0);
    const char* source = "qvObjects/QVOrientationJob";
    EXPECT_TRUE(cap.Has(source, 45));
    EXPECT_TRUE(cap.Has(source, 95));
    // Both bad reads of the point count here. Its extras stop before index 2, while those of the
    // parameters go up to index 3.
    EXPECT_EQ(cap.Count(source, 169), 2u);
}

TEST(OrientationJob, StationsCopyTheirPartsAndWalkOnlyRecordSets)
{
    QVOrientationJob empty;
    // Nothing is set on this station, so the walk has to cope with absent parameters and an absent
    // record set.
    empty.AddStation(new QVOrientationStation());
    RecordingVisitor none;
    EXPECT_TRUE(empty.VisitCoordinates(none));
    EXPECT_TRUE(none.seen.empty());

    QVOrientationJob job;
    job.SetName(L"job");
    job.SetSecondName(L"second");
    for (int s = 0; s < 2; ++s)
    {
        auto* station = new QVOrientationStation();
        auto* parameters = new QVOrientationParameters();
        parameters->SetCorner(0, 99, 0); // never visited
        station->SetParameters(parameters);
        station->SetParameters(parameters);
        auto* set = new QVScanRecordSet();
        // Station 0 gets 0, 1, 2 and station 1 gets 10, 11, 12, so the result shows the order of
        // stations as well as of records.
        for (int i = 0; i < 3; ++i)
            set->SetRecord(i, L"s", 10 * s + i, 0, 0);
        station->SetRecordSet(set);
        auto* point = new QVOrientationPoint();
        point->SetPosition(98, 0, 0); // never visited
        station->AddPoint(point);
        job.AddStation(station);
    }
    RecordingVisitor all;
    EXPECT_TRUE(job.VisitCoordinates(all));
    EXPECT_EQ(all.seen, (std::vector<std::string>{"R:0", "R:1", "R:2", "R:10", "R:11", "R:12"}));
    RecordingVisitor refusing;
    refusing.refuseAt = 1;
    // The refusal happens inside the first station's record set and must end the whole job's walk,
    // not just that station's.
    EXPECT_FALSE(job.VisitCoordinates(refusing));
    EXPECT_EQ(refusing.seen.size(), 1u);

    std::unique_ptr<QVOrientationJob> copy(job.Clone());
    EXPECT_EQ(copy->GetSecondName(), zvl::WString(L"second"));
    ASSERT_EQ(copy->GetStationCount(), 2);
    QVOrientationStation* station = copy->GetStation(1);
    ASSERT_NE(station->GetParameters(), nullptr);
    EXPECT_NE(station->GetParameters(), job.GetStation(1)->GetParameters());
    ASSERT_EQ(station->GetPointCount(), 1);
    // Points are copied even though the walk skips them, so the marker 98 has to reach the clone.
    EXPECT_EQ(station->GetPoint(0)->GetPosition().x, 98);

    // Copying into itself changes nothing.
    job.CopyFrom(job);
    // The self-copy rule holds at both levels, for the job and for a single station.
    job.GetStation(0)->CopyFrom(*job.GetStation(0));
    EXPECT_EQ(job.GetStationCount(), 2);
    EXPECT_EQ(job.GetStation(0)->GetPointCount(), 1);

    LogCapture cap;
    EXPECT_EQ(job.GetStation(2), nullptr);
    EXPECT_EQ(job.GetStation(0)->GetPoint(1), nullptr);
    // No text set was added, so index 0 is already out of range and gives null plus a log line.
    EXPECT_EQ(job.GetTextSet(0), nullptr);
    EXPECT_TRUE(cap.Has("qvObjects/QVOrientationJob", 379));
    EXPECT_TRUE(cap.Has("qvObjects/QVOrientationJob", 300));
    EXPECT_TRUE(cap.Has("qvObjects/QVOrientationJob", 398));
}
