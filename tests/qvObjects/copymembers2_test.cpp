// Copy members of the scanning-session parts, the orientation blocks, the kind-0 raw
// observations, the job-history records and the small records of the raw data.
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDLReports.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVJobContext.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVObsSession.h"
#include "qvObjects/QVOrientationJob.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVTSRawData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

using namespace zvl::qv;

namespace {

// Both operations must exist for this to hold. A class with only one of them, such as
// QVRawGenericRecord below, fails this check and NotCopyable as well, so it has to be asserted
// trait by trait.
template <class T>
constexpr bool Copyable = std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>;
// Not the negation of Copyable: construction and assignment must both be refused. The construction
// trait is also false for an abstract class, whatever its copy constructor says, so for such a T
// the assignment half carries the proof.
template <class T>
constexpr bool NotCopyable = !std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T>;

zvl::WString W(const wchar_t* text) { return zvl::WString(text); }

// Copy construction, assignment over a differently filled target, and self-assignment each give
// an object equal to the source field by field.
template <class T>
void ExpectMemberwise(const T& source, const T& other, const std::function<void(const T&, const T&)>& same)
{
    {
        SCOPED_TRACE("copy");
        const T copied(source);
        same(copied, source);
    }
    {
        SCOPED_TRACE("assign");
        // The target starts as a copy of other, so it already holds foreign values and list
        // entries that the assignment has to replace, while other stays untouched for the caller.
        T assigned(other);
        assigned = source;
        same(assigned, source);
        SCOPED_TRACE("self-assign");
        // Going through a reference keeps compilers from warning about a literal self-assignment.
        // An operator that clears its members before reading the right-hand side would lose them
        // here, and the comparison with source would show it.
        T& self = assigned;
        assigned = self;
        same(assigned, source);
    }
}

// The lists are reached through callables, so one loop serves file records, frames and parameter
// blocks. Both sides are compared index by index, so the order of the positions counts too.
void SamePositions(const std::function<int()>& countA, const std::function<const QVNamedCoord2D*(int)>& atA,
                   const std::function<int()>& countB, const std::function<const QVNamedCoord2D*(int)>& atB)
{
    // Stops before the loop when the sizes differ, because the loop is bounded by A's count and
    // would index B past its end. ASSERT_EQ returns from this function only, so the caller goes on
    // with its next check. It also requires a void return type.
    ASSERT_EQ(countA(), countB());
    for (int i = 0; i < countA(); ++i)
    {
        EXPECT_NE(atA(i), atB(i)); // a list of values is copied, not shared
        EXPECT_EQ(atA(i)->GetName(), atB(i)->GetName());
        EXPECT_EQ(atA(i)->GetPosition().x, atB(i)->GetPosition().x);
        EXPECT_EQ(atA(i)->GetPosition().y, atB(i)->GetPosition().y);
    }
}

void SameCoord(const QVCoord2D& a, const QVCoord2D& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
}

void SameRecord(const QVCoordRecord& a, const QVCoordRecord& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

void SameFileRecord(const QVScanFileRecord& a, const QVScanFileRecord& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetPath(), b.GetPath());
    std::int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    a.GetIntegers(a1, a2);
    b.GetIntegers(b1, b2);
    EXPECT_EQ(a1, b1);
    EXPECT_EQ(a2, b2);
    SamePositions([&] { return a.GetPositionCount(); }, [&](int i) { return a.GetPosition(i); },
                  [&] { return b.GetPositionCount(); }, [&](int i) { return b.GetPosition(i); });
}

void SameFrame(const QVScanFrame& a, const QVScanFrame& b)
{
    SameCoord(a.GetCorner(0), b.GetCorner(0));
    SameCoord(a.GetCorner(1), b.GetCorner(1));
    SamePositions([&] { return a.GetPositionCount(); }, [&](int i) { return a.GetPosition(i); },
                  [&] { return b.GetPositionCount(); }, [&](int i) { return b.GetPosition(i); });
}

// Compares the scalars, then the three lists (reals, named positions, 2D points), then the
// corners. Each list's size is compared before its elements. A size mismatch in the reals or the
// 2D points ends the whole comparison, while one among the positions ends only SamePositions.
void SameParameters(const QVScanParameters& a, const QVScanParameters& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetValue1(), b.GetValue1());
    EXPECT_EQ(a.GetValue2(), b.GetValue2());
    ASSERT_EQ(a.GetRealCount(), b.GetRealCount());
    for (int i = 0; i < a.GetRealCount(); ++i)
        EXPECT_EQ(a.GetReal(i), b.GetReal(i));
    SamePositions([&] { return a.GetPositionCount(); }, [&](int i) { return a.GetPosition(i); },
                  [&] { return b.GetPositionCount(); }, [&](int i) { return b.GetPosition(i); });
    ASSERT_EQ(a.Get2DCount(), b.Get2DCount());
    for (int i = 0; i < a.Get2DCount(); ++i)
    {
        EXPECT_NE(a.Get2D(i), b.Get2D(i));
        SameCoord(*a.Get2D(i), *b.Get2D(i));
    }
    SameCoord(a.GetCorner(0), b.GetCorner(0));
    SameCoord(a.GetCorner(1), b.GetCorner(1));
}

void SameNamedPoint(const QVScanNamedPoint& a, const QVScanNamedPoint& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetPosition().x, b.GetPosition().x);
    EXPECT_EQ(a.GetPosition().y, b.GetPosition().y);
    EXPECT_EQ(a.GetPosition().z, b.GetPosition().z);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.GetText(i), b.GetText(i));
}

void SameRecordSet(const QVScanRecordSet& a, const QVScanRecordSet& b)
{
    for (int i = 0; i < 3; ++i)
        SameRecord(a.GetRecord(i), b.GetRecord(i));
}

void SameValues(const QVOrientationValues& a, const QVOrientationValues& b)
{
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a.GetValue(i), b.GetValue(i));
}

// The same two objects are passed on twice, once as QVScanParameters and once as
// QVOrientationValues, so a copy operation that forgets one of the two parts fails in the matching
// helper. Only the four extra values are compared here.
void SameOrientationParameters(const QVOrientationParameters& a, const QVOrientationParameters& b)
{
    SameParameters(a, b);
    SameValues(a, b);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.GetExtra(i), b.GetExtra(i));
}

void SameOrientationPoint(const QVOrientationPoint& a, const QVOrientationPoint& b)
{
    SameNamedPoint(a, b);
    EXPECT_TRUE(a.GetDateTime() == b.GetDateTime());
    EXPECT_EQ(a.GetExtra(0), b.GetExtra(0));
    EXPECT_EQ(a.GetExtra(1), b.GetExtra(1));
    // Either both points have a block or neither has. After this, testing a alone is enough before
    // both are dereferenced.
    ASSERT_EQ(a.GetValues() == nullptr, b.GetValues() == nullptr);
    if (a.GetValues())
    {
        EXPECT_NE(a.GetValues(), b.GetValues()); // owned: each point has its own block
        SameValues(*a.GetValues(), *b.GetValues());
    }
}

// Derives every number from base, while the two names stay fixed. For 100 the reals are 100.5 and
// 100.25, the position (100, 101), the 2D points (102, 103) and (104, 105), the corners (106, 107)
// and (108, 109). Lists are appended to, so a second call on the same object would lengthen them.
void FillParameters(QVScanParameters& parameters, double base)
{
    parameters.SetName(W(L"PARAMS"));
    // The shift puts the value above 32 bits: 100 becomes 858993459200, whose low 32 bits are all
    // zero, so a copy that narrows it would yield 0.
    parameters.SetValue1(static_cast<std::int64_t>(base) << 33);
    parameters.SetValue2(static_cast<std::int32_t>(base) + 1);
    parameters.AddReal(base + 0.5);
    parameters.AddReal(base + 0.25);
    parameters.AddPosition(W(L"P1"), base, base + 1);
    parameters.Add2D(base + 2, base + 3);
    parameters.Add2D(base + 4, base + 5);
    parameters.SetCorner(0, base + 6, base + 7);
    parameters.SetCorner(1, base + 8, base + 9);
}

} // namespace

TEST(ScanPartCopies, EachPartCopiesAndAssignsMemberwise)
{
    static_assert(Copyable<QVScanFileRecord>);
    static_assert(Copyable<QVScanFrame>);
    static_assert(Copyable<QVScanParameters>);
    static_assert(Copyable<QVScanNamedPoint>);
    static_assert(Copyable<QVScanRecordSet>);
    // Owns its parts and named points: copied by CopyFrom / Clone only.
    static_assert(NotCopyable<QVScanningSession>);

    {
        SCOPED_TRACE("file record");
        QVScanFileRecord source, other;
        source.SetName(W(L"FILE"));
        source.SetPath(W(L"/scan/run.dat"));
        source.SetIntegers(-4, 9);
        source.AddPosition(W(L"A"), 1.0, 2.0);
        source.AddPosition(W(L"B"), 3.0, 4.0);
        // Three old entries against two new ones: an assignment that appended would end with five,
        // and one that overwrote in place without shrinking would keep three.
        other.AddPosition(W(L"X"), 7.0, 7.0);
        other.AddPosition(W(L"Y"), 8.0, 8.0);
        other.AddPosition(W(L"Z"), 9.0, 9.0);
        // The type is spelled out because a plain function or a lambda does not let the compiler
        // deduce T through the std::function parameter.
        ExpectMemberwise<QVScanFileRecord>(source, other, SameFileRecord);
    }
    {
        SCOPED_TRACE("frame");
        QVScanFrame source, other;
        source.SetCorner(0, 10.0, 20.0);
        source.SetCorner(1, 30.0, 40.0);
        source.AddPosition(W(L"C"), 5.0, 6.0);
        other.AddPosition(W(L"X"), 1.0, 1.0);
        other.AddPosition(W(L"Y"), 2.0, 2.0);
        ExpectMemberwise<QVScanFrame>(source, other, SameFrame);
    }
    {
        SCOPED_TRACE("parameters");
        QVScanParameters source, other;
        FillParameters(source, 100.0);
        FillParameters(other, 5.0);
        other.AddReal(1.0);
        other.Add2D(1.0, 1.0);
        ExpectMemberwise<QVScanParameters>(source, other, SameParameters);
    }
    {
        SCOPED_TRACE("named point");
        QVScanNamedPoint source, other;
        source.SetName(W(L"NP"));
        source.SetPosition(1.5, 2.5, 3.5);
        // Gives the texts the values T, TT, TTT and TTTT, so each slot is different and a copy
        // that mixes up indices is caught.
        for (int i = 0; i < 4; ++i)
            source.SetText(i, zvl::WString(std::wstring(static_cast<std::size_t>(i + 1), L'T')));
        other.SetText(3, W(L"OLD"));
        ExpectMemberwise<QVScanNamedPoint>(source, other, SameNamedPoint);
    }
    {
        SCOPED_TRACE("record set");
        QVScanRecordSet source, other;
        source.SetRecord(0, W(L"R0"), 1.0, 2.0, 3.0);
        source.SetRecord(1, W(L"R1"), 4.0, 5.0, 6.0);
        source.SetRecord(2, W(L"R2"), 7.0, 8.0, 9.0);
        other.SetRecord(2, W(L"OLD"), 0.0, 0.0, 0.0);
        ExpectMemberwise<QVScanRecordSet>(source, other, SameRecordSet);
    }
}

// Covers the reals, which the helpers compare by value and not by address: the source changes
// after the copy was made, and the copy must not follow. The source ends with three reals and two
// positions, while the copy stays at the two and one that FillParameters put in.
TEST(ScanPartCopies, CopiedListsDoNotFollowTheSource)
{
    QVScanParameters source;
    FillParameters(source, 1.0);
    QVScanParameters copy(source);
    source.AddReal(99.0);
    source.AddPosition(W(L"LATE"), 0.0, 0.0);
    source.SetName(W(L"RENAMED"));
    EXPECT_EQ(copy.GetRealCount(), 2);
    EXPECT_EQ(copy.GetPositionCount(), 1);
    EXPECT_EQ(copy.GetName(), W(L"PARAMS"));
}

TEST(OrientationCopies, BlocksCopyTheirBasePartThenTheirValues)
{
    static_assert(Copyable<QVOrientationValues>);
    static_assert(Copyable<QVOrientationTextSet>);
    static_assert(Copyable<QVOrientationParameters>);
    static_assert(Copyable<QVOrientationPoint>);
    // Owners of stations, points and blocks: copied by CopyFrom / Clone only.
    static_assert(NotCopyable<QVOrientationStation>);
    static_assert(NotCopyable<QVOrientationJob>);

    {
        SCOPED_TRACE("six values");
        QVOrientationValues source, other;
        for (int i = 0; i < 6; ++i)
            source.SetValue(i, i + 0.5);
        other.SetValue(5, -1.0);
        ExpectMemberwise<QVOrientationValues>(source, other, SameValues);
    }
    {
        SCOPED_TRACE("four texts");
        QVOrientationTextSet source, other;
        source.SetText(0, W(L"a"));
        source.SetText(3, W(L"d"));
        // Slot 1 is filled in the target but never set in source. Assignment must carry the unset
        // slots as well, otherwise the old text would remain.
        other.SetText(1, W(L"old"));
        ExpectMemberwise<QVOrientationTextSet>(source, other, [](const QVOrientationTextSet& a,
                                                                 const QVOrientationTextSet& b) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(a.GetText(i), b.GetText(i));
        });
    }
    {
        SCOPED_TRACE("parameter block");
        QVOrientationParameters source, other;
        // Number ranges are kept apart: apart from the shifted 64-bit value, the base part uses 50
        // to 59, the six values 10 to 15 and the extras 20 to 23. A value that lands in the wrong
        // part is then visible.
        FillParameters(source, 50.0);
        for (int i = 0; i < 6; ++i)
            source.SetValue(i, 10.0 + i);
        for (int i = 0; i < 4; ++i)
            source.SetExtra(i, 20.0 + i);
        FillParameters(other, 3.0);
        other.SetExtra(3, -3.0);
        ExpectMemberwise<QVOrientationParameters>(source, other, SameOrientationParameters);
    }
    {
        SCOPED_TRACE("point");
        // The three points give the three starting states for the owned block: source has one with
        // a value set, withBlock has an untouched one, and without has none.
        QVOrientationPoint source, withBlock, without;
        source.SetName(W(L"OP"));
        source.SetPosition(1.0, 2.0, 3.0);
        source.SetText(2, W(L"T2"));
        source.SetDateTime(zvl::DateTime(2024, 5, 6, 7, 8, 9));
        source.SetExtra(0, 0.125);
        source.SetExtra(1, 0.375);
        auto* values = new QVOrientationValues();
        values->SetValue(4, 44.0);
        source.SetValues(values);
        withBlock.SetValues(new QVOrientationValues());
        // The target already has a block and must end with a separate one holding 44.0 in slot 4.
        // In the self-assignment step, an operator that deleted its block before cloning would
        // read freed memory.
        ExpectMemberwise<QVOrientationPoint>(source, withBlock, SameOrientationPoint);
        // The target has no block, so assignment has to create one and not write through a null
        // pointer.
        ExpectMemberwise<QVOrientationPoint>(source, without, SameOrientationPoint);
        // A source without a block clears the target's.
        ExpectMemberwise<QVOrientationPoint>(without, source, SameOrientationPoint);
    }
}

// Checks real ownership, not just different addresses, by destroying the source and then reading
// the copies. Copy construction and assignment are separate code paths, so each gets its own
// object.
TEST(OrientationCopies, PointCopyKeepsItsBlockAfterTheSourceIsGone)
{
    auto source = std::make_unique<QVOrientationPoint>();
    auto* values = new QVOrientationValues();
    values->SetValue(0, 7.0);
    source->SetValues(values);
    QVOrientationPoint copied(*source);
    QVOrientationPoint assigned;
    assigned = *source;
    // Deletes the source's block with it. A copy that had only taken the pointer would now refer
    // to freed memory and free it again at the end of the test.
    source.reset();
    ASSERT_NE(copied.GetValues(), nullptr);
    ASSERT_NE(assigned.GetValues(), nullptr);
    EXPECT_EQ(copied.GetValues()->GetValue(0), 7.0);
    EXPECT_EQ(assigned.GetValues()->GetValue(0), 7.0);
}

namespace {

// One table row per concrete observation class, so the two tests below run the same checks on all
// of them.
struct MeasuredCase
{
    const char* name;
    std::function<QVMeasuredObservation*()> make;
    std::uint32_t measuredKind;
    // Number of texts the class has, which is the upper limit for the 1-based n given to TextOf.
    int texts;
};

// Finds the concrete class by trying casts, as the texts are read through the concrete types. For
// n other than 1 it returns the second text, or an empty one for the single-text class. The last
// cast is to a reference, so an object of a fourth, unrelated class throws std::bad_cast instead
// of yielding a null pointer.
const zvl::WString& TextOf(const QVMeasuredObservation& observation, int n)
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const zvl::WString none;
    if (const auto* one = dynamic_cast<const QVMeasuredTextObservation*>(&observation))
        return n == 1 ? one->GetText1() : none;
    if (const auto* two = dynamic_cast<const QVMeasuredTwoTextObservation*>(&observation))
        return n == 1 ? two->GetText1() : two->GetText2();
    const auto& flagged = dynamic_cast<const QVMeasuredFlagObservation&>(observation);
    return n == 1 ? flagged.GetText1() : flagged.GetText2();
}

std::vector<MeasuredCase> MeasuredCases()
{
    return {
        {"one text", [] { return new QVMeasuredTextObservation(); }, 0, 1},
        {"two texts", [] { return new QVMeasuredTwoTextObservation(); }, 1, 2},
        {"two texts and flag", [] { return new QVMeasuredFlagObservation(); }, 2, 2},
    };
}

} // namespace

// Runs the same checks on an object built directly and on one that CreateRawObservation builds
// from it, so both ways must give the same starting state.
TEST(MeasuredObservationMembers, DefaultsAsTheFactoryMakesThem)
{
    static_assert(NotCopyable<QVMeasuredTextObservation>);
    static_assert(NotCopyable<QVMeasuredTwoTextObservation>);
    static_assert(NotCopyable<QVMeasuredFlagObservation>);
    for (const MeasuredCase& c : MeasuredCases())
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QVMeasuredObservation> prototype(c.make());
        std::unique_ptr<QVRawObservation> made(CreateRawObservation(prototype.get()));
        ASSERT_NE(made, nullptr);
        // The casts give both pointers one type, which the braced list in a range-for needs;
        // prototype and made hold different pointer types.
        for (const QVRawObservation* observation : {static_cast<const QVRawObservation*>(prototype.get()),
                                                    static_cast<const QVRawObservation*>(made.get())})
        {
            // Also proves that the factory returned a measured observation, since made is held
            // only as a QVRawObservation.
            const auto* measured = dynamic_cast<const QVMeasuredObservation*>(observation);
            ASSERT_NE(measured, nullptr);
            EXPECT_EQ(measured->GetMeasuredKind(), c.measuredKind);
            EXPECT_EQ(measured->GetRecordKind(), 0u);
            EXPECT_EQ(measured->GetRawKind(), 1u);
            EXPECT_EQ(measured->GetObjectType(), QVKindRawObservation);
            // The owned object starts null.
            EXPECT_EQ(measured->GetMeasurement(), nullptr);
            EXPECT_EQ(measured->GetExtraCoordRecord(), nullptr);
            EXPECT_FALSE(measured->GetTimeStamp().time.IsSet());
            EXPECT_EQ(measured->GetTimeStamp().value, 0u);
            EXPECT_EQ(measured->GetAntennaHeight(), 0.0);
            EXPECT_EQ(measured->GetSecondValue(), 0.0);
            EXPECT_TRUE(measured->GetName().IsEmpty());
            // Stops at the row's text count: asking the single-text class for text 2 would return
            // the static empty string and pass without testing anything.
            for (int n = 1; n <= c.texts; ++n)
                EXPECT_TRUE(TextOf(*measured, n).IsEmpty());
        }
        if (const auto* flagged = dynamic_cast<const QVMeasuredFlagObservation*>(made.get()))
        {
            EXPECT_FALSE(flagged->GetFlag());
        }
    }
}

// Deleting through a base pointer is defined only if that base has a virtual destructor, so each
// class is deleted once as QVRawRecord and once as QVDataObject.
TEST(MeasuredObservationMembers, DestructionThroughEitherBaseFreesTheOwnedObjects)
{
    // Leaks or double frees show under the sanitizer build.
    for (const MeasuredCase& c : MeasuredCases())
    {
        SCOPED_TRACE(c.name);
        for (int base = 0; base < 2; ++base)
        {
            QVMeasuredObservation* observation = c.make();
            QVTSMeasurement measurement(QVTSMeasurement::e_HVS);
            measurement.SetValue(2, 12.5);
            // Passes a local object, which the observation must copy. Had it kept the address, the
            // check below would fail and the destructor could later delete a stack object.
            observation->SetMeasurement(measurement);
            ASSERT_NE(observation->GetMeasurement(), &measurement);
            EXPECT_EQ(observation->GetMeasurement()->GetValue(2), 12.5);
            observation->SetExtraCoordRecord(new QVCoordRecord(2, 5));
            observation->SetName(W(L"A LONG POINT NAME THAT NEEDS THE HEAP"));
            if (base == 0)
                delete static_cast<QVRawRecord*>(observation);
            else
                delete static_cast<QVDataObject*>(observation);
        }
    }
}

TEST(JobHistoryRecordCopies, JobInfoCopiesNameTextsAndValues)
{
    static_assert(Copyable<QVJobInfoRecord>);
    QVJobInfoRecord source, other;
    source.SetName(W(L"Job 7"));
    source.SetProduct(W(L"Field"));
    source.SetVersion(W(L"3.1"));
    source.SetAuthor(W(L"Surveyor"));
    source.SetTemperature(21.5);
    source.SetPressure(1009.25);
    source.SetInstrumentHeight(1.625);
    other.SetAuthor(W(L"Somebody else"));
    other.SetPressure(-1.0);
    // Exact comparison: the record's own operator== ignores case and rounds.
    ExpectMemberwise<QVJobInfoRecord>(source, other, [](const QVJobInfoRecord& a, const QVJobInfoRecord& b) {
        EXPECT_EQ(a.GetName(), b.GetName());
        EXPECT_EQ(a.GetProduct(), b.GetProduct());
        EXPECT_EQ(a.GetVersion(), b.GetVersion());
        EXPECT_EQ(a.GetAuthor(), b.GetAuthor());
        EXPECT_EQ(a.GetTemperature(), b.GetTemperature());
        EXPECT_EQ(a.GetPressure(), b.GetPressure());
        EXPECT_EQ(a.GetInstrumentHeight(), b.GetInstrumentHeight());
    });
}

TEST(SmallRecordCopies, SetUpParametersDefaultAndCopy)
{
    static_assert(Copyable<QVResectionParameters>);
    // A const object without an initializer compiles only if the class initializes its members
    // itself. It serves twice: its getters show the defaults, and later it is the starting content
    // of the assignment target.
    const QVResectionParameters fresh;
    EXPECT_EQ(fresh.GetDimension(), 1u);
    EXPECT_EQ(fresh.GetBacksightAngle(), 0.0);
    EXPECT_FALSE(fresh.GetStandardDeviations().IsValid());
    EXPECT_EQ(fresh.GetFactor(), 1.0);
    EXPECT_EQ(fresh.GetScaleMode(), 0u);
    EXPECT_EQ(fresh.GetBacksightDeviation(), 0.0);

    // Each value set here differs from its default (dimension 2 against 1, factor 0.9996 against
    // 1.0, scale mode 3 against 0), so a member that assignment skips would keep the default and
    // be noticed.
    QVResectionParameters source;
    source.SetDimension(2);
    source.SetBacksightAngle(123.5);
    source.SetStandardDeviations(QVCoordTriple(0.01, 0.02, 0.03));
    source.SetFactor(0.9996);
    source.SetScaleMode(3);
    source.SetBacksightDeviation(0.004);
    ExpectMemberwise<QVResectionParameters>(source, fresh, [](const QVResectionParameters& a,
                                                              const QVResectionParameters& b) {
        EXPECT_EQ(a.GetDimension(), b.GetDimension());
        EXPECT_EQ(a.GetBacksightAngle(), b.GetBacksightAngle());
        EXPECT_EQ(a.GetStandardDeviations().x, b.GetStandardDeviations().x);
        EXPECT_EQ(a.GetStandardDeviations().y, b.GetStandardDeviations().y);
        EXPECT_EQ(a.GetStandardDeviations().z, b.GetStandardDeviations().z);
        EXPECT_EQ(a.GetFactor(), b.GetFactor());
        EXPECT_EQ(a.GetScaleMode(), b.GetScaleMode());
        EXPECT_EQ(a.GetBacksightDeviation(), b.GetBacksightDeviation());
    });
}

TEST(SmallRecordCopies, ValueRecordsCopyEveryField)
{
    {
        SCOPED_TRACE("units");
        QVUnitsRecord source, other;
        source.SetDistanceUnit(2);
        source.SetAngleUnit(4);
        source.SetPressureUnit(3);
        source.SetTemperatureUnit(0);
        ExpectMemberwise<QVUnitsRecord>(source, other, [](const QVUnitsRecord& a, const QVUnitsRecord& b) {
            EXPECT_EQ(a.GetDistanceUnit(), b.GetDistanceUnit());
            EXPECT_EQ(a.GetAngleUnit(), b.GetAngleUnit());
            EXPECT_EQ(a.GetPressureUnit(), b.GetPressureUnit());
            EXPECT_EQ(a.GetTemperatureUnit(), b.GetTemperatureUnit());
        });
    }
    {
        SCOPED_TRACE("levelling row");
        QVDLRecord source, other;
        for (int i = 0; i < QVDLRecord::ValueCount; ++i)
            source.SetValue(i, 1.0 + i);
        source.SetName(W(L"BM1"));
        other.SetName(W(L"OLD"));
        ExpectMemberwise<QVDLRecord>(source, other, [](const QVDLRecord& a, const QVDLRecord& b) {
            for (int i = 0; i < QVDLRecord::ValueCount; ++i)
                EXPECT_EQ(a.GetValue(i), b.GetValue(i));
            EXPECT_EQ(a.GetValue5Set(), b.GetValue5Set());
            EXPECT_EQ(a.GetName(), b.GetName());
        });
    }
    {
        SCOPED_TRACE("field-report value");
        QVFieldReportValue source, other;
        // Four bytes replace the single byte in the target, so the length must be taken over with
        // the content.
        std::vector<std::uint8_t> bytes{1, 2, 3, 250};
        source.SetData(bytes);
        source.SetKind(7);
        std::vector<std::uint8_t> old{9};
        other.SetData(old);
        ExpectMemberwise<QVFieldReportValue>(source, other, [](const QVFieldReportValue& a,
                                                               const QVFieldReportValue& b) {
            EXPECT_EQ(a.GetData(), b.GetData());
            EXPECT_EQ(a.GetKind(), b.GetKind());
        });
    }
}

TEST(SmallRecordCopies, SessionReferenceKeepsTheSameSession)
{
    static_assert(Copyable<QVRawDataRef>);
    QVValueObsSession session;
    QVRawDataRef source, other;
    source.SetName(W(L"REF"));
    source.SetSecondName(W(L"SECOND"));
    source.SetTime(zvl::DateTime(2023, 1, 2, 3, 4, 5));
    source.SetSession(&session);
    other.SetName(W(L"OLD"));
    // The lambda checks that a points to this very session and not to a copy. The time is compared
    // after dereferencing, so by value, as two records need not share one time object.
    ExpectMemberwise<QVRawDataRef>(source, other, [&](const QVRawDataRef& a, const QVRawDataRef& b) {
        EXPECT_EQ(a.GetName(), b.GetName());
        EXPECT_EQ(a.GetSecondName(), b.GetSecondName());
        EXPECT_TRUE(*a.GetTime() == *b.GetTime());
        EXPECT_EQ(a.GetSession(), &session);
        EXPECT_EQ(a.GetRawKind(), 3u);
    });
}

// Written out by hand because ExpectMemberwise needs an assignment operator, which this class does
// not have. Referenced objects stay shared after the copy, while the value block is duplicated.
TEST(SmallRecordCopies, GenericRecordCopyOwnsItsOwnValueBlock)
{
    static_assert(std::is_copy_constructible_v<QVRawGenericRecord>);
    static_assert(!std::is_copy_assignable_v<QVRawGenericRecord>);
    QVValueObsSession session;
    QVKeyedText keyed;
    QVPoint point;
    auto source = std::make_unique<QVRawGenericRecord>(5);
    source->SetName(W(L"GEN"));
    source->SetSecondName(W(L"G2"));
    source->SetTime(zvl::DateTime(2022, 6, 7, 8, 9, 10));
    source->SetText(W(L"TEXT"));
    source->SetValue1(1.0);
    source->SetValue4(4.0);
    QVRawValueBlock block(17);
    block.SetValue(1, 2.5);
    source->SetValueBlock(block);
    source->SetObject(&point);
    source->SetKeyedRecord(&keyed);
    source->SetSession(&session);

    const QVRawGenericRecord copy(*source);
    const QVRawValueBlock* sourceBlock = source->GetValueBlock();
    EXPECT_EQ(copy.GetName(), W(L"GEN"));
    EXPECT_EQ(copy.GetSecondName(), W(L"G2"));
    EXPECT_TRUE(*copy.GetTime() == *source->GetTime());
    EXPECT_EQ(copy.GetText(), W(L"TEXT"));
    EXPECT_EQ(copy.GetSubKind(), 5u);
    EXPECT_EQ(copy.GetValue1(), 1.0);
    EXPECT_EQ(copy.GetValue4(), 4.0);
    EXPECT_EQ(copy.GetObject(), &point);
    EXPECT_EQ(copy.GetKeyedRecord(), &keyed);
    EXPECT_EQ(copy.GetSession(), &session);
    ASSERT_NE(copy.GetValueBlock(), nullptr);
    EXPECT_NE(copy.GetValueBlock(), sourceBlock);
    // After this only a block owned by the copy can still be read; the code and value below come
    // from it.
    source.reset();
    EXPECT_EQ(copy.GetValueBlock()->GetCode(), 17u);
    EXPECT_EQ(copy.GetValueBlock()->GetValue(1), 2.5);

    const QVRawGenericRecord bare(3);
    const QVRawGenericRecord bareCopy(bare);
    EXPECT_EQ(bareCopy.GetValueBlock(), nullptr);
    EXPECT_EQ(bareCopy.GetSubKind(), 3u);
}

TEST(SmallRecordCopies, AttributeSetKindsCopyTheirSlotsTextRecordAndNumber)
{
    static_assert(Copyable<QVAttributeSetKind0>);
    static_assert(Copyable<QVAttributeSetKind1>);
    static_assert(Copyable<QVAttributeSetKind2>);
    static_assert(Copyable<QVAttributeSetKind3>);
    static_assert(Copyable<QVAttributeSetKind4>);
    static_assert(Copyable<QVAttributeSetKind5>);
    static_assert(Copyable<QVAttributeSetKind6>);
    static_assert(Copyable<QVAttributeSetKind8>);
    // Not through the base: a set never takes the slots of another kind.
    static_assert(NotCopyable<QVAttributeSet>);
    // Owns its sets.
    static_assert(NotCopyable<QVAttributeSetList>);

    QVRawDataRef record;
    QVAttributeSetKind2 source(12), other(0);
    ASSERT_TRUE(source.SetString(8, W(L"ATTR")));
    ASSERT_TRUE(source.SetDouble(9, 1.25));
    ASSERT_TRUE(source.SetDouble(14, 2.5));
    source.SetRecord(&record);
    // Slot 10 is set in the target but not in source, so assignment has to reset it too.
    ASSERT_TRUE(other.SetDouble(10, -1.0));
    ExpectMemberwise<QVAttributeSetKind2>(source, other, [&](const QVAttributeSetKind2& a,
                                                             const QVAttributeSetKind2& b) {
        EXPECT_EQ(a.GetKind(), 2u);
        EXPECT_EQ(a.GetInteger(), b.GetInteger());
        EXPECT_EQ(a.GetRecord(), &record);
        zvl::WString ta, tb;
        ASSERT_TRUE(a.GetString(8, ta));
        ASSERT_TRUE(b.GetString(8, tb));
        EXPECT_EQ(ta, tb);
        // Source sets only ids 9 and 14, yet GetDouble must return true for 10 to 13 as well: the
        // bool tells that the id is accepted as a double slot, and the state of an unset slot is
        // in the optional.
        for (std::uint32_t id = 9; id <= 14; ++id)
        {
            QVAttributeSet::OptionalDouble va, vb;
            ASSERT_TRUE(a.GetDouble(id, va));
            ASSERT_TRUE(b.GetDouble(id, vb));
            EXPECT_EQ(va, vb) << "id " << id;
        }
    });
}

TEST(SmallRecordCopies, PlainValueBlocksOfTheRawRecordsAssignEveryField)
{
    static_assert(Copyable<QVTimeStamp>);
    static_assert(Copyable<QVMeteoData>);
    static_assert(Copyable<QVEquipmentInfo>);
    static_assert(Copyable<QVAuxiliaryInfo>);
    static_assert(Copyable<QVGroupLabel>);
    static_assert(Copyable<QVRawValueBlock>);

    QVTimeStamp stamp;
    stamp.time = zvl::DateTime(2021, 2, 3, 4, 5, 6);
    stamp.value = 999;
    QVTimeStamp stampCopy;
    stampCopy = stamp;
    EXPECT_TRUE(stampCopy.time == stamp.time);
    EXPECT_EQ(stampCopy.value, 999u);

    QVAuxiliaryInfo info;
    info.text = W(L"AUX");
    info.value = 3;
    // 2 to the power 40 does not fit in 32 bits, so a narrowing copy would give 0 here. Using an
    // element other than the first shows that the copy goes beyond the start of the array.
    info.wide[3] = 1ull << 40;
    info.narrow[2] = 7;
    info.flag = 1;
    QVAuxiliaryInfo infoCopy;
    infoCopy = info;
    EXPECT_EQ(infoCopy.text, W(L"AUX"));
    EXPECT_EQ(infoCopy.value, 3u);
    EXPECT_EQ(infoCopy.wide[3], 1ull << 40);
    EXPECT_EQ(infoCopy.narrow[2], 7u);
    EXPECT_EQ(infoCopy.flag, 1u);

    QVRawValueBlock block(4), blockCopy(0);
    block.SetValue(2, 8.5);
    blockCopy = block;
    EXPECT_EQ(blockCopy.GetCode(), 4u);
    EXPECT_EQ(blockCopy.GetValue(2), 8.5);
}
