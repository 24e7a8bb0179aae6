/*
 * Exercises QVGnssObservation and the small value types it carries: covariances, precisions and
 * the dated record. One observation is reached through several bases, so some tests write through
 * one base and read through another to show that both use the same storage. Other tests pin
 * ownership: coordinate triples, the extra record and the dated record pass to the observation,
 * while context records, antennas and numbered references are merely pointed at. The copy tests
 * follow that split, first without and then with a QVDataCloner, which changes how references are
 * treated. MakeFilled supplies the populated observation where a test has to copy, clone or delete
 * one.
 */
#include "qvObjects/QVGPSRawData.h"

#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVTSRawData.h"
#include "qvObjects/QVObsSession.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using zvl::DateTime;
using zvl::WString;
using namespace zvl::qv;

namespace {

// Source name that LogCapture matches together with a line number. The numbers in the
// CompletePrecision table belong to this name, so moving the logging statements means updating
// them.
const char* const kSource = "qvObjects/QVGPSRawData";

// A numbered object the tests can tell apart from its copies.
class TestNumbered : public QVNumberedItem
{
public:
    // Returns a separate heap object, so comparing addresses is enough to tell a kept reference
    // from a cloned one.
    QVNumberedItem* Clone() const override { return new TestNumbered(); }
};

// A fully filled observation.
std::unique_ptr<QVGnssObservation> MakeFilled()
{
    auto obs = std::make_unique<QVGnssObservation>();
    obs->SetName(L"GPS1");
    obs->SetItemName(L"item");
    obs->SetXYZ(10.0, 20.0, 30.0);
    // Nothing in the tests deletes this code: AddCode hands it to the observation, and a copied
    // observation gets a code object of its own.
    auto* code = new QVPointCode();
    code->AddValue(WString(L"TREE"));
    obs->AddCode(code);
    obs->SetTimeStamp(DateTime(2021, 5, 6, 7, 8, 9), 17);
    obs->SetAntennaHeight(1.8);
    obs->SetSecondValue(0.25);
    auto* extra = new QVCoordRecord(2, 5);
    extra->SetXYZ(1.0, 2.0, 3.0);
    obs->SetExtraCoordRecord(extra);
    // The default raw kind is 1, so a 0 that arrives in a copy shows that the field was really
    // carried over.
    obs->SetRawKind(0);
    QVCovariance cov;
    cov.SetSigmasAndCorrelations(0.01, 0.02, 0.03, 0.1, 0.2, 0.3);
    obs->SetCovariance1(cov);
    // Changing one variance after the first store makes the two covariances differ: variance1 is
    // 0.01 * 0.01 = 0.0001 in the first and 9.0 in the second. A copy that mixed them up would be
    // noticed.
    cov.variance1 = 9.0;
    obs->SetCovariance2(cov);
    obs->SetPrecision(QVGnssPrecision(0.004, 0.005, 0.006));
    QVGnssExtraValues values;
    // Each slot holds its index plus a half, so slot 6 holds 6.5, the value the copy test reads
    // back.
    for (int i = 0; i < QVGnssExtraValues::Count; ++i)
        values.values[i] = i + 0.5;
    obs->SetExtraValues(values);
    obs->SetSolutionType(QVSolutionFixed);
    // Counters are numbered from 1, not 0. Counter n gets n * 10, so counter 8 holds 80.
    for (int n = 1; n <= 8; ++n)
        obs->SetCount(n, n * 10);
    obs->SetValue9(99);
    obs->SetFlagA(1);
    obs->SetFlagB(2);
    // Triples 1 and 3 are filled and triple 2 stays null. The copy test depends on this gap to
    // check what happens to a target triple that the source lacks.
    obs->SetCoordinates1(new QVCoordTriple(1.0, 1.0, 1.0));
    obs->SetCoordinates3(new QVCoordTriple(3.0, 3.0, 3.0));
    auto* dated = new QVGnssDatedRecord();
    dated->number = 5;
    dated->text = L"dated";
    obs->SetDatedRecord(dated);
    return obs;
}

} // namespace

// An unset counter reads as -1 while the total of eight unset counters is 0, so the sum cannot
// simply add up what GetCount returns.
TEST(GnssObservation, Defaults)
{
    QVGnssObservation obs;
    EXPECT_EQ(obs.GetSolutionType(), 0u);
    EXPECT_EQ(obs.GetSolutionTypeText().Compare(L"NO_SOLUTION"), 0);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(obs.GetCount(n), -1) << n;
    EXPECT_EQ(obs.GetTotalCount(), 0u);
    EXPECT_EQ(obs.GetRawKind(), 1u);
    EXPECT_EQ(obs.GetRecordKind(), 2u);
    EXPECT_FALSE(obs.HasExtraValues());
    EXPECT_EQ(obs.GetObjectType(), 2u);
    EXPECT_TRUE(obs.IsPointLike());
    EXPECT_EQ(obs.GetGeometryKind(), 0u);
    // GetInt exists in two bases with separate values. Called on the observation itself it gives
    // the context's 4, while the point part starts at 1.
    EXPECT_EQ(obs.GetInt(), 4u);
    EXPECT_EQ(obs.GetPoint().GetInt(), 1u);
    // Writing the point's value changes what the QVDataObject view returns and leaves the
    // context's 4 alone, so the static type of the reference decides which number a caller sees.
    obs.GetPoint().SetInt(0);
    EXPECT_EQ(static_cast<QVDataObject&>(obs).GetInt(), 0u);
    EXPECT_EQ(static_cast<QVJobContextInterface&>(obs).GetInt(), 4u);
    EXPECT_FALSE(obs.GetTimeStamp().time.IsSet());
    EXPECT_EQ(obs.GetTimeStamp().value, 0);
    EXPECT_EQ(obs.GetAntennaHeight(), 0.0);
    EXPECT_EQ(obs.GetExtraCoordRecord(), nullptr);
    EXPECT_EQ(obs.GetCoordinates1(), nullptr);
    EXPECT_EQ(obs.GetDatedRecord(), nullptr);
    EXPECT_EQ(obs.GetAntenna(), nullptr);
    EXPECT_EQ(obs.GetCoordRecord(), nullptr);
    EXPECT_EQ(obs.GetValue9(), 0u);

    QVGnssDatedRecord dated;
    EXPECT_FALSE(dated.time.IsSet());
    // The second time starts at a fixed date while the first starts unset, so IsSet cannot be used
    // to find out whether the second was ever assigned.
    EXPECT_EQ(dated.secondTime, DateTime(2010, 1, 1, 0, 0, 0));
}

// Both bases offer SetName, and both must end in the one name held by the point record; two stored
// names could drift apart. The item name has its own storage, so setting it leaves R2 in place.
TEST(GnssObservation, NameIsThePointsRecordName)
{
    QVGnssObservation obs;
    QVRawRecord& record = obs;
    QVDataObject& object = obs;
    record.SetName(L"R1");
    EXPECT_EQ(object.GetName().Compare(L"R1"), 0);
    EXPECT_EQ(obs.GetPointRecord()->GetName().Compare(L"R1"), 0);
    object.SetName(L"R2");
    EXPECT_EQ(record.GetName().Compare(L"R2"), 0);
    obs.SetItemName(L"item");
    EXPECT_EQ(obs.GetItemName().Compare(L"item"), 0);
    EXPECT_EQ(record.GetName().Compare(L"R2"), 0);
}

TEST(GnssObservation, TimeInterfacesShareTheTimeStamp)
{
    QVGnssObservation obs;
    const DateTime t(2020, 2, 3, 4, 5, 6);
    obs.SetTimeStamp(DateTime(2019, 1, 1, 0, 0, 0), 7);
    // Setting the time through the raw record base also resets the number stored beside it: the 7
    // becomes 0. A caller that wants to keep a number has to pass both through SetTimeStamp.
    static_cast<QVRawRecord&>(obs).SetTime(t);
    EXPECT_EQ(obs.GetTimeStamp().time, t);
    EXPECT_EQ(obs.GetTimeStamp().value, 0);
    obs.SetTimeStamp(t, 3);
    QVJobContextInterface& context = obs;
    ASSERT_NE(context.GetTime(), nullptr);
    EXPECT_EQ(*context.GetTime(), t);
    // The context base writes into the same time stamp that the raw record base reads, so there is
    // no second copy of the time to keep in step.
    context.SetTime(DateTime(2022, 1, 1, 0, 0, 0));
    EXPECT_EQ(*static_cast<QVRawRecord&>(obs).GetTime(), DateTime(2022, 1, 1, 0, 0, 0));
}

// The records are stack objects declared outside the inner block. An observation that deleted one
// of them in its destructor would free memory that did not come from new.
TEST(GnssObservation, JobContextReferencesAreNotOwned)
{
    QVJobInfoRecord info;
    QVUnitsRecord units;
    QVStationRecord station;
    QVCoordRecord occupied(2, 5);
    {
        QVGnssObservation obs;
        obs.SetJobInfo(&info);
        obs.SetUnits(&units);
        obs.SetStation(&station);
        obs.SetCoordRecord(&occupied);
        EXPECT_EQ(obs.GetJobInfo(), &info);
        EXPECT_EQ(obs.GetUnits(), &units);
        EXPECT_EQ(obs.GetStation(), &station);
        EXPECT_EQ(obs.GetCoordRecord(), &occupied);
        // The context's coordinate record and the observation's own point record are different
        // things: setting the first must not redirect the second.
        EXPECT_NE(obs.GetPointRecord(), &occupied);

        QVGnssObservation target;
        // CopyContextTo makes a new units record for the target, so the address differs while the
        // default angle unit 3 comes along.
        obs.CopyContextTo(&target);
        ASSERT_NE(target.GetUnits(), nullptr);
        EXPECT_NE(target.GetUnits(), &units);
        EXPECT_EQ(target.GetUnits()->GetAngleUnit(), 3u);
    }
    // The records outlive the observations (checked by the sanitizer).
    EXPECT_EQ(units.GetAngleUnit(), 3u);
}

TEST(GnssObservation, TotalCount)
{
    QVGnssObservation obs;
    const std::int32_t counts[8] = {5, -1, 0, 3, 1, -1, 2, 9};
    for (int n = 1; n <= 8; ++n)
        obs.SetCount(n, counts[n - 1]);
    // The sum is 5 + 0 + 3 + 1 + 2 = 11. Adding the two -1 entries would give 9, and including
    // counter 8 would give 20, so both mistakes show.
    EXPECT_EQ(obs.GetTotalCount(), 11u);

    // Valid numbers are 1 to 8. Writes to 0 and 9 are dropped, and reading them gives -1, the same
    // answer as for an unset counter.
    obs.SetCount(0, 100);
    obs.SetCount(9, 100);
    EXPECT_EQ(obs.GetTotalCount(), 11u);
    EXPECT_EQ(obs.GetCount(0), -1);
    EXPECT_EQ(obs.GetCount(9), -1);
}

TEST(GnssObservation, SolutionTypeTexts)
{
    struct Case
    {
        std::uint32_t code;
        const wchar_t* text;
    };
    // The table is checked in both directions, so code and text must stay paired one to one. 133
    // is a named code and also the fallback for anything unknown.
    const Case named[] = {{0, L"NO_SOLUTION"},   {1, L"STANDALONE"},   {2, L"CODE_DIFF"},
                          {3, L"FLOAT"},         {4, L"FIXED"},        {6, L"FIXED_SWING"},
                          {15, L"CONVERGE_PPP"}, {16, L"FLOAT_PPP"},   {17, L"FIXED_PPP"},
                          {131, L"FLOAT_TRILM"}, {132, L"FIXED_TRILM"}, {133, L"USER_INPUT"}};
    for (const Case& c : named)
    {
        EXPECT_EQ(QVGnssObservation::SolutionTypeText(c.code).Compare(c.text), 0) << c.code;
        EXPECT_EQ(QVGnssObservation::SolutionTypeFromText(c.text), c.code) << c.code;
    }
    // These codes lie in the gaps between named ones, just past the last one, or at the top of the
    // 32-bit range. They share the fallback text, so the way back is lossy: 65 becomes USER_INPUT,
    // which converts to 133.
    for (std::uint32_t code : {5u, 7u, 14u, 65u, 130u, 134u, 0xFFFFFFFFu})
        EXPECT_EQ(QVGnssObservation::SolutionTypeText(code).Compare(L"USER_INPUT"), 0) << code;
    // Matching is exact: different case or a trailing space is enough to miss FIXED and end at
    // 133.
    for (const wchar_t* text : {L"fixed", L"FIXED ", L"", L"Float"})
        EXPECT_EQ(QVGnssObservation::SolutionTypeFromText(text), 133u);

    QVGnssObservation obs;
    // The number is stored as given even when it has no name; the fallback applies to the text
    // alone, so 65 can still be read back.
    obs.SetSolutionType(65);
    EXPECT_EQ(obs.GetSolutionType(), 65u);
    EXPECT_EQ(obs.GetSolutionTypeText().Compare(L"USER_INPUT"), 0);
}

TEST(GnssObservation, OwnedPartsAreReplacedAndFreed)
{
    QVGnssObservation obs;
    auto* first = new QVCoordTriple(1.0, 2.0, 3.0);
    obs.SetCoordinates2(first);
    // Setting the pointer that is already held must not free it. A setter that deleted the old
    // part first would leave the observation with a dangling pointer.
    obs.SetCoordinates2(first);
    EXPECT_EQ(obs.GetCoordinates2(), first);
    obs.SetCoordinates2(new QVCoordTriple(4.0, 5.0, 6.0));
    EXPECT_EQ(obs.GetCoordinates2()->x, 4.0);
    obs.SetCoordinates2(nullptr);
    EXPECT_EQ(obs.GetCoordinates2(), nullptr);

    auto* record = new QVCoordRecord(2, 5);
    obs.SetExtraCoordRecord(record);
    obs.SetExtraCoordRecord(record);
    // The new record's second constructor argument is its coordinate type, so reading 1 instead of
    // 5 proves that the replacement is in place.
    obs.SetExtraCoordRecord(new QVCoordRecord(2, 1));
    EXPECT_EQ(obs.GetExtraCoordRecord()->GetCoordinateType(), 1u);

    auto* dated = new QVGnssDatedRecord();
    obs.SetDatedRecord(dated);
    obs.SetDatedRecord(dated);
    obs.SetDatedRecord(new QVGnssDatedRecord());
    obs.SetCoordinates1(new QVCoordTriple());
    obs.SetCoordinates3(new QVCoordTriple());
    // Everything left is freed by the destructor (checked by the sanitizer).
}

// The raw record and the data object are two bases of one object, and at least one of them may lie
// at an offset from its start. Deleting through either is correct only because both destructors
// are virtual.
TEST(GnssObservation, DeletingThroughEitherBaseFreesTheWholeObservation)
{
    QVRawRecord* record = MakeFilled().release();
    delete record;
    QVDataObject* object = MakeFilled().release();
    // FromPoint crosses from the point side to the raw observation side of the same object. For a
    // plain point there is no such side and the answer is null.
    EXPECT_EQ(QVRawObservation::FromPoint(object)->GetRecordKind(), 2u);
    delete object;

    QVPoint point;
    EXPECT_EQ(QVRawObservation::FromPoint(&point), nullptr);

    // Held by a dataset's main list and by a raw-data list, each frees its own.
    QVDataset dataset(L"DS");
    QVGnssObservation* inList = MakeFilled().release();
    ASSERT_TRUE(dataset.AddObject(inList));
    EXPECT_EQ(dataset.FindObject(L"GPS1", QVKindRawObservation), inList);
    // This list gets a second observation, not inList again: the dataset's main list and the
    // raw-data list each delete what they hold, so a pointer placed in both would be freed twice.
    auto* raw = new QVRawData();
    raw->Add(MakeFilled().release());
    dataset.SetRawData(raw);
}

TEST(GnssObservation, AntennaByType)
{
    QVDataOptions options;
    // The data keeps the antennas and the observations just point at them, so it is declared
    // before the observations and outlives them.
    QVData data(options);
    QVGnssObservation obs;
    obs.SetAntennaByType(L"ANT-X", data);
    ASSERT_NE(obs.GetAntenna(), nullptr);
    EXPECT_EQ(obs.GetAntenna()->GetType().Compare(L"ANT-X"), 0);
    QVAntenna* antenna = obs.GetAntenna();

    QVGnssObservation second;
    second.SetAntennaByType(L"ANT-X", data);
    // Asking for the same type again must find the existing antenna: same address, and the count
    // stays at 1.
    EXPECT_EQ(second.GetAntenna(), antenna);
    EXPECT_EQ(data.GetAntennaCount(), 1);

    // This drops the observation's reference while the antenna stays in the data, where the second
    // observation still points at it.
    obs.SetAntennaByType(L"", data);
    EXPECT_EQ(obs.GetAntenna(), nullptr);
    EXPECT_EQ(data.GetAntennaCount(), 1);
}

TEST(Covariance, Sigmas)
{
    QVCovariance cov;
    cov.variance1 = 4.0;
    // Variances enter by magnitude. Horizontal is sqrt(4 + 5) = 3 and position is sqrt(4 + 5 + 16)
    // = 5; with the sign kept, 4 - 5 = -1 would have no real root. The stored value itself stays
    // -5, as the clone shows.
    cov.variance2 = -5.0;
    cov.variance3 = 16.0;
    EXPECT_DOUBLE_EQ(cov.GetHorizontalSigma(), 3.0);
    EXPECT_DOUBLE_EQ(cov.GetPositionSigma(), 5.0);
    EXPECT_DOUBLE_EQ(cov.GetVerticalSigma(), 4.0);

    QVCovariance copy(cov);
    std::unique_ptr<QVCovariance> clone(cov.Clone());
    EXPECT_EQ(clone->variance2, -5.0);
    EXPECT_EQ(copy.variance3, 16.0);
}

TEST(Covariance, SigmasAndCorrelationsRoundTrip)
{
    QVCovariance cov;
    // A covariance is the correlation times both sigmas: 0.5 * 2 * 3 = 3, -0.25 * 2 * 4 = -2 and
    // 0.1 * 3 * 4 = 1.2. The reverse call divides by the same products, which works here because
    // no sigma is zero.
    cov.SetSigmasAndCorrelations(2.0, 3.0, 4.0, 0.5, -0.25, 0.1);
    EXPECT_DOUBLE_EQ(cov.variance1, 4.0);
    EXPECT_DOUBLE_EQ(cov.variance2, 9.0);
    EXPECT_DOUBLE_EQ(cov.variance3, 16.0);
    EXPECT_DOUBLE_EQ(cov.covariance12, 3.0);
    EXPECT_DOUBLE_EQ(cov.covariance13, -2.0);
    EXPECT_DOUBLE_EQ(cov.covariance23, 1.2);

    double s1 = 0, s2 = 0, s3 = 0, r12 = 0, r13 = 0, r23 = 0;
    ASSERT_TRUE(cov.GetSigmasAndCorrelations(s1, s2, s3, r12, r13, r23));
    EXPECT_DOUBLE_EQ(s1, 2.0);
    EXPECT_DOUBLE_EQ(s2, 3.0);
    EXPECT_DOUBLE_EQ(s3, 4.0);
    EXPECT_DOUBLE_EQ(r12, 0.5);
    EXPECT_DOUBLE_EQ(r13, -0.25);
    EXPECT_DOUBLE_EQ(r23, 0.1);
}

// variance2 is left at 0, so two of the correlations would need a division by zero. The call then
// returns false after writing the sigmas 2, 0 and 3, and leaves all three correlations at the
// caller's 7. Callers must check the result before reading them.
TEST(Covariance, ZeroSigmaWritesSigmasOnly)
{
    QVCovariance cov;
    cov.variance1 = 4.0;
    cov.variance3 = 9.0;
    cov.covariance12 = 1.0;
    double s1 = -1, s2 = -1, s3 = -1, r12 = 7, r13 = 7, r23 = 7;
    EXPECT_FALSE(cov.GetSigmasAndCorrelations(s1, s2, s3, r12, r13, r23));
    EXPECT_EQ(s1, 2.0);
    EXPECT_EQ(s2, 0.0);
    EXPECT_EQ(s3, 3.0);
    EXPECT_EQ(r12, 7.0);
    EXPECT_EQ(r13, 7.0);
    EXPECT_EQ(r23, 7.0);
}

// Horizontal is sqrt(9 + 16) = 5. A component counts as missing when it is 0, and nothing else is
// tested: NaN differs from 0 and so passes as present, whereas a check for greater than 0 would
// reject it.
TEST(GnssPrecision, HorizontalAndCompleteness)
{
    const QVGnssPrecision p(3.0, 4.0, 0.0);
    EXPECT_DOUBLE_EQ(p.GetHorizontal(), 5.0);
    EXPECT_FALSE(p.IsComplete());
    EXPECT_TRUE(QVGnssPrecision(1.0, 2.0, 3.0).IsComplete());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(QVGnssPrecision(nan, 2.0, 3.0).IsComplete());
}

TEST(GnssPrecision, CompletePrecision)
{
    // A horizontal value with no known component is split so that the squares stand 2:1. For 3.0
    // that is 9 = 6 + 3, hence sqrt(6) and sqrt(3).
    const double r6 = std::sqrt(6.0);
    const double r3 = std::sqrt(3.0);
    struct Case
    {
        const char* what;
        QVGnssPrecision before;
        double horizontal;
        double total;
        QVGnssPrecision after;
        // In the table 418 goes with a horizontal value that is not larger than the known
        // component, 460 with a total not above the vertical, and 445 with a total too small for
        // two known components.
        int logLine; // 0: nothing logged
    };
    // Zero means missing, both in the precision and in the two arguments. The horizontal step runs
    // first: 3 known and 5 given yields sqrt(25 - 9) = 4. The total step then works on its result:
    // 3 and 5 from nothing give sqrt(6), sqrt(3) and sqrt(25 - 9) = 4. With 2, 3 and a total of 7
    // the vertical is sqrt(49 - 13) = 6. An equal value is refused, since the rest would be 0 and
    // read as missing.
    const Case cases[] = {
        {"horizontal split 2:1", {0, 0, 0}, 3.0, 0.0, {r6, r3, 0}, 0},
        {"horizontal fills h2", {3.0, 0, 0}, 5.0, 0.0, {3.0, 4.0, 0}, 0},
        {"horizontal fills h1", {0, 3.0, 1.0}, 5.0, 0.0, {4.0, 3.0, 1.0}, 0},
        {"horizontal too small", {3.0, 0, 0}, 2.0, 0.0, {3.0, 0, 0}, 418},
        {"horizontal equal is too small", {3.0, 0, 0}, 3.0, 0.0, {3.0, 0, 0}, 418},
        {"horizontal complete pair untouched", {1.0, 1.0, 0}, 9.0, 0.0, {1.0, 1.0, 0}, 0},
        {"total from vertical", {0, 0, 4.0}, 0.0, 5.0, {r6, r3, 4.0}, 0},
        {"total below vertical", {0, 0, 4.0}, 0.0, 4.0, {0, 0, 4.0}, 460},
        {"total fills vertical", {2.0, 3.0, 0}, 0.0, 7.0, {2.0, 3.0, 6.0}, 0},
        {"total fills h2", {2.0, 0, 3.0}, 0.0, 7.0, {2.0, 6.0, 3.0}, 0},
        {"total too small", {2.0, 3.0, 0}, 0.0, 3.0, {2.0, 3.0, 0}, 445},
        {"total with one horizontal does nothing", {2.0, 0, 0}, 0.0, 9.0, {2.0, 0, 0}, 0},
        {"total with all three does nothing", {1.0, 2.0, 2.0}, 0.0, 9.0, {1.0, 2.0, 2.0}, 0},
        {"total with none does nothing", {0, 0, 0}, 0.0, 9.0, {0, 0, 0}, 0},
        {"both steps", {0, 0, 6.0}, 3.0, 0.0, {r6, r3, 6.0}, 0},
        {"total after horizontal", {0, 0, 0}, 3.0, 5.0, {r6, r3, 4.0}, 0},
    };
    for (const Case& c : cases)
    {
        // A capture per case keeps a message of one case from being counted in the next.
        qvtest::LogCapture cap;
        QVGnssPrecision p = c.before;
        p.CompletePrecision(c.horizontal, c.total);
        EXPECT_NEAR(p.horizontal1, c.after.horizontal1, 1e-12) << c.what;
        EXPECT_NEAR(p.horizontal2, c.after.horizontal2, 1e-12) << c.what;
        EXPECT_NEAR(p.vertical, c.after.vertical, 1e-12) << c.what;
        if (c.logLine)
        {
            EXPECT_TRUE(cap.Has(kSource, c.logLine)) << c.what;
            // A refused step logs exactly once and leaves the precision as it was.
            EXPECT_EQ(cap.Count(), 1u) << c.what;
        }
        else
        {
            EXPECT_EQ(cap.Count(), 0u) << c.what;
        }
    }
}

TEST(GnssObservation, CopyWithoutClonerCopiesEverythingButTheContext)
{
    std::unique_ptr<QVGnssObservation> source = MakeFilled();
    QVAntenna antenna;
    TestNumbered numbered1, numbered2;
    QVGnssObservation rawRecord;
    QVUnitsRecord units;
    // These five setters store bare pointers to locals. Four of them are taken over by CopyFrom;
    // the units belong to the context and are not.
    source->SetAntenna(&antenna);
    source->SetNumberedRef1(&numbered1);
    source->SetNumberedRef2(&numbered2);
    source->SetRawRecord(&rawRecord);
    source->SetUnits(&units);

    QVGnssObservation target;
    target.SetCoordinates2(new QVCoordTriple(8.0, 8.0, 8.0));
    target.CopyFrom(*source, nullptr);

    EXPECT_EQ(target.GetName().Compare(L"GPS1"), 0);
    EXPECT_EQ(target.GetItemName().Compare(L"item"), 0);
    EXPECT_EQ(target.GetPointRecord()->y, 20.0);
    ASSERT_EQ(target.GetCodeCount(), 1);
    // Codes are copied as new objects. Sharing the pointer would have both observations delete it.
    EXPECT_NE(target.GetCode(0), source->GetCode(0));
    EXPECT_EQ(target.GetTimeStamp().time, DateTime(2021, 5, 6, 7, 8, 9));
    EXPECT_EQ(target.GetTimeStamp().value, 17);
    EXPECT_EQ(target.GetAntennaHeight(), 1.8);
    EXPECT_EQ(target.GetSecondValue(), 0.25);
    ASSERT_NE(target.GetExtraCoordRecord(), nullptr);
    EXPECT_NE(target.GetExtraCoordRecord(), source->GetExtraCoordRecord());
    EXPECT_EQ(target.GetExtraCoordRecord()->z, 3.0);
    EXPECT_EQ(target.GetRawKind(), 0u);
    EXPECT_EQ(target.GetCovariance1().covariance23, source->GetCovariance1().covariance23);
    EXPECT_EQ(target.GetCovariance2().variance1, 9.0);
    EXPECT_EQ(target.GetPrecision().vertical, 0.006);
    EXPECT_TRUE(target.HasExtraValues());
    EXPECT_EQ(target.GetExtraValues().values[6], 6.5);
    EXPECT_EQ(target.GetSolutionType(), 4u);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(target.GetCount(n), n * 10);
    EXPECT_EQ(target.GetValue9(), 99u);
    EXPECT_EQ(target.GetFlagA(), 1);
    EXPECT_EQ(target.GetFlagB(), 2);
    ASSERT_NE(target.GetCoordinates1(), nullptr);
    EXPECT_NE(target.GetCoordinates1(), source->GetCoordinates1());
    // The source has no second triple: the target keeps its own.
    ASSERT_NE(target.GetCoordinates2(), nullptr);
    EXPECT_EQ(target.GetCoordinates2()->x, 8.0);
    EXPECT_EQ(target.GetCoordinates3()->z, 3.0);
    ASSERT_NE(target.GetDatedRecord(), nullptr);
    EXPECT_NE(target.GetDatedRecord(), source->GetDatedRecord());
    EXPECT_EQ(target.GetDatedRecord()->text.Compare(L"dated"), 0);

    // Without a cloner there is nothing to translate references with, so the copy points at the
    // same objects as the source, and they must outlive both.
    EXPECT_EQ(target.GetAntenna(), &antenna);
    EXPECT_EQ(target.GetNumberedRef1(), &numbered1);
    EXPECT_EQ(target.GetNumberedRef2(), &numbered2);
    EXPECT_EQ(target.GetRawRecord(), &rawRecord);
    EXPECT_EQ(target.GetUnits(), nullptr);

    // Deleting the source leaves the copy's owned parts intact.
    source.reset();
    EXPECT_EQ(target.GetDatedRecord()->number, 5u);
    EXPECT_EQ(target.GetExtraCoordRecord()->x, 1.0);
}

// Without a cloner a null antenna in the source clears the target's, and the extra record goes the
// same way. This differs from the coordinate triples, where a null in the source leaves the
// target's triple alone.
TEST(GnssObservation, CopyWithoutClonerTakesNullReferences)
{
    QVAntenna antenna;
    QVGnssObservation source;
    QVGnssObservation target;
    target.SetAntenna(&antenna);
    target.SetExtraCoordRecord(new QVCoordRecord(2, 5));
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetAntenna(), nullptr);
    EXPECT_EQ(target.GetExtraCoordRecord(), nullptr);
}

// With a cloner the rule for a null antenna is the opposite of the one without: the target keeps
// the antenna it already had.
TEST(GnssObservation, CopyWithClonerKeepsReferencesTheSourceLacks)
{
    QVDataOptions options;
    QVData from(options);
    QVData to(options);
    QVDataCloner cloner(&from, &to);
    QVAntenna antenna;
    QVGnssObservation source;
    QVGnssObservation target;
    target.SetAntenna(&antenna);
    target.CopyFrom(source, &cloner);
    EXPECT_EQ(target.GetAntenna(), &antenna);
}

TEST(GnssObservation, CopyIntoItselfChangesNothing)
{
    std::unique_ptr<QVGnssObservation> obs = MakeFilled();
    QVCoordTriple* triple = obs->GetCoordinates1();
    // Copying must stop early when source and target are the same object; otherwise owned parts
    // could be freed while still being read. An unchanged triple address and a code count of 1
    // show that nothing was rebuilt or added twice.
    obs->CopyFrom(*obs, nullptr);
    obs->CopyFrom(static_cast<const QVDataObject&>(*obs), nullptr);
    EXPECT_EQ(obs->GetCoordinates1(), triple);
    EXPECT_EQ(obs->GetCodeCount(), 1);
}

TEST(GnssObservation, CloneThroughEitherBase)
{
    std::unique_ptr<QVGnssObservation> source = MakeFilled();
    std::unique_ptr<QVRawObservation> clone(source->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetRecordKind(), 2u);
    auto* gnss = dynamic_cast<QVGnssObservation*>(clone.get());
    ASSERT_NE(gnss, nullptr);
    EXPECT_EQ(gnss->GetName().Compare(L"GPS1"), 0);
    EXPECT_EQ(gnss->GetCount(8), 80);
    EXPECT_NE(gnss->GetDatedRecord(), source->GetDatedRecord());

    // Through this reference the data object's Clone is called instead of the raw observation's.
    // Both must yield a full observation, which object type 2 confirms.
    const QVDataObject& object = *source;
    std::unique_ptr<QVDataObject> objectClone(object.Clone());
    ASSERT_NE(objectClone, nullptr);
    EXPECT_EQ(objectClone->GetObjectType(), 2u);
    EXPECT_EQ(objectClone->GetName().Compare(L"GPS1"), 0);
}

TEST(GnssObservation, CopyFromAnotherObjectKindTakesThePointOnly)
{
    QVPoint point;
    point.SetName(L"P9");
    point.SetXYZ(1.0, 2.0, 3.0);
    QVGnssObservation obs;
    obs.SetSolutionType(QVSolutionFloat);
    // The cast selects the overload for any data object. A plain point has no GNSS part, so name
    // and coordinates are taken and the solution type stays at 3.
    obs.CopyFrom(static_cast<const QVDataObject&>(point), nullptr);
    EXPECT_EQ(obs.GetName().Compare(L"P9"), 0);
    EXPECT_EQ(obs.GetPointRecord()->x, 1.0);
    EXPECT_EQ(obs.GetSolutionType(), 3u);
}

// The factory reads just the record kind of its argument and returns a blank object of that kind:
// the solution type is 0, not the argument's 4. Null in gives null out.
TEST(RawObservationFactory, ByRecordKind)
{
    EXPECT_EQ(CreateRawObservation(nullptr), nullptr);
    QVGnssObservation gnss;
    gnss.SetSolutionType(QVSolutionFixed);
    std::unique_ptr<QVRawObservation> made(CreateRawObservation(&gnss));
    ASSERT_NE(made, nullptr);
    auto* madeGnss = dynamic_cast<QVGnssObservation*>(made.get());
    ASSERT_NE(madeGnss, nullptr);
    EXPECT_EQ(madeGnss->GetSolutionType(), 0u);
}

// A copy bound for another QVData must not point back into the source's data, because the two can
// be destroyed independently.
TEST(GnssObservation, CopyWithClonerNeverRefersIntoTheSource)
{
    QVDataOptions options;
    QVData from(options);
    QVData to(options);
    QVDataCloner cloner(&from, &to);
    QVGnssObservation source;
    source.SetAntennaByType(L"ANT-S", from);
    TestNumbered numbered;
    source.SetNumberedRef1(&numbered);
    QVGnssObservation sourceRecord;
    source.SetRawRecord(&sourceRecord);

    QVGnssObservation target;
    target.CopyFrom(source, &cloner);
    EXPECT_NE(target.GetAntenna(), source.GetAntenna());
    // Either outcome is accepted, no antenna or the one registered in the target data, so the
    // lookup is compared only when there is one.
    if (target.GetAntenna()) {
        EXPECT_EQ(target.GetAntenna(), to.FindAntenna(L"ANT-S"));
    }
    EXPECT_NE(target.GetNumberedRef1(), &numbered);
    EXPECT_NE(target.GetRawRecord(), &sourceRecord);
}

TEST(GnssObservation, CopyWithClonerRelinksTheSessionToTheTargetsCopy)
{
    QVDataOptions options;
    QVData from(options);
    QVData to(options);
    QVDataCloner cloner(&from, &to);
    QVSettingsObsSession session;
    session.SetName(zvl::WString(L"S"));
    QVGnssObservation source;
    source.SetSession(&session);

    QVGnssObservation first;
    first.CopyFrom(source, &cloner);
    QVGnssObservation second;
    second.CopyFrom(source, &cloner);
    ASSERT_NE(first.GetSession(), nullptr);
    EXPECT_NE(first.GetSession(), &session);
    // Both copies refer to one session: the second copy reuses what the first put into the target
    // data instead of adding another S.
    EXPECT_EQ(first.GetSession(), second.GetSession());
    ASSERT_NE(to.GetObservationSessions(), nullptr);
    EXPECT_EQ(to.GetObservationSessions()->FindByName(zvl::WString(L"S")), first.GetSession());
}
