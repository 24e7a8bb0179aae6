/*
 * Tests the records a job context refers to and the way CopyContextTo passes them to another
 * object. A small Observation class forwards the context calls to an embedded QVJobContext and
 * exposes it through GetJobContext, which gives the copies a place to be kept. Setters store the
 * caller's pointers without owning them, whereas copies made by CopyContextTo live as long as a
 * context that keeps them. Several tests therefore end the life of the source records first and
 * read the target afterwards.
 */
#include "qvObjects/QVJobContext.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;

namespace {

// An observation that embeds a job context, as the raw records do.
class Observation : public QVJobContextInterface
{
public:
    // The kind belongs to the embedded context and is fixed here; copying a context into this
    // object does not change it.
    explicit Observation(std::uint32_t kind = 4) : m_context(kind) {}

    void SetTime(const zvl::DateTime& time) override { m_time = time; }
    // Returns the address of the member, so the result is not null even before a time was set, and
    // it is valid only as long as the observation.
    const zvl::DateTime* GetTime() const override { return &m_time; }
    void CopyContextTo(QVJobContextInterface* target) const override { m_context.CopyContextTo(target); }
    std::uint32_t GetInt() const override { return m_context.GetInt(); }
    QVJobInfoRecord* GetJobInfo() const override { return m_context.GetJobInfo(); }
    void SetJobInfo(QVJobInfoRecord* record) override { m_context.SetJobInfo(record); }
    QVUnitsRecord* GetUnits() const override { return m_context.GetUnits(); }
    void SetUnits(QVUnitsRecord* record) override { m_context.SetUnits(record); }
    QVStationRecord* GetStation() const override { return m_context.GetStation(); }
    void SetStation(QVStationRecord* record) override { m_context.SetStation(record); }
    QVCoordRecord* GetCoordRecord() const override { return m_context.GetCoordRecord(); }
    void SetCoordRecord(QVCoordRecord* record) override { m_context.SetCoordRecord(record); }
    // CopyContextTo needs this access to the target's context to leave its copies there. Null says
    // that the target has no place to keep them.
    QVJobContext* GetJobContext() override { return &m_context; }

    // Public so that a test can copy the context on its own and let the observation go.
    QVJobContext m_context;
    zvl::DateTime m_time;
};

// A target that has no context of its own to keep copies in.
class ContextlessObservation : public Observation
{
public:
    // The inherited setters still reach m_context, so a reference set by mistake would show up in
    // GetUnits. Only the keeper is missing.
    QVJobContext* GetJobContext() override { return nullptr; }
};

// Builds an equal record on every call, which lets a test change one field of a fresh record or
// compare against the expected content later.
QVJobInfoRecord MakeInfo()
{
    QVJobInfoRecord info;
    info.SetName(L"Job");
    info.SetProduct(L"Field");
    info.SetVersion(L"1.2");
    info.SetAuthor(L"Surveyor");
    info.SetTemperature(20.0);
    info.SetPressure(1013.25);
    info.SetInstrumentHeight(1.55);
    return info;
}

} // namespace

TEST(JobInfoRecord, DefaultsAndCopy)
{
    QVJobInfoRecord info;
    EXPECT_TRUE(info.GetName().IsEmpty());
    EXPECT_TRUE(info.GetAuthor().IsEmpty());
    EXPECT_EQ(info.GetTemperature(), 0.0);
    EXPECT_EQ(info.GetPressure(), 0.0);
    EXPECT_EQ(info.GetInstrumentHeight(), 0.0);

    const QVJobInfoRecord source = MakeInfo();
    QVJobInfoRecord copy(source);
    EXPECT_EQ(copy.GetVersion().Compare(L"1.2"), 0);
    EXPECT_EQ(copy.GetInstrumentHeight(), 1.55);
    // Assignment overwrites a record that already exists, a separate path from the copy
    // constructor above.
    info = source;
    EXPECT_EQ(info.GetAuthor().Compare(L"Surveyor"), 0);
    EXPECT_EQ(info.GetPressure(), 1013.25);
}

TEST(JobInfoRecord, EqualityIgnoresCaseAndRoundsToFourDecimals)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(QVJobInfoRecord&);
        bool equal;
    };
    // Numbers are compared after rounding to four decimals: 20.00004 becomes 20.0000 and equals
    // 20.0, while 20.0001 stays different. Each case changes a single field, so a field left out
    // of the comparison makes its own case fail.
    const Case cases[] = {
        {"same", [](QVJobInfoRecord&) {}, true},
        {"name case", [](QVJobInfoRecord& r) { r.SetName(L"JOB"); }, true},
        {"product case", [](QVJobInfoRecord& r) { r.SetProduct(L"fIELD"); }, true},
        {"author case", [](QVJobInfoRecord& r) { r.SetAuthor(L"surveyor"); }, true},
        {"temperature within rounding", [](QVJobInfoRecord& r) { r.SetTemperature(20.00004); }, true},
        {"temperature 4th decimal", [](QVJobInfoRecord& r) { r.SetTemperature(20.0001); }, false},
        {"pressure", [](QVJobInfoRecord& r) { r.SetPressure(1013.2501); }, false},
        {"instrument height", [](QVJobInfoRecord& r) { r.SetInstrumentHeight(1.5501); }, false},
        {"name", [](QVJobInfoRecord& r) { r.SetName(L"Job2"); }, false},
        {"version", [](QVJobInfoRecord& r) { r.SetVersion(L"1.3"); }, false},
    };
    const QVJobInfoRecord base = MakeInfo();
    for (const Case& c : cases)
    {
        // A new record for each case keeps the change of one case out of the next.
        QVJobInfoRecord other = MakeInfo();
        c.change(other);
        EXPECT_EQ(base == other, c.equal) << c.what;
        EXPECT_EQ(base != other, !c.equal) << c.what;
        // Equality must give the same answer with the operands swapped.
        EXPECT_EQ(other == base, c.equal) << c.what;
    }
}

TEST(UnitsRecord, DefaultsAndCopy)
{
    QVUnitsRecord units;
    EXPECT_EQ(units.GetDistanceUnit(), 0u);
    // Not all defaults are 0: the angle unit starts at 3 and the temperature unit at 1, so zeroing
    // the record would be wrong.
    EXPECT_EQ(units.GetAngleUnit(), 3u);
    EXPECT_EQ(units.GetPressureUnit(), 0u);
    EXPECT_EQ(units.GetTemperatureUnit(), 1u);

    // Every value set here differs from its default, so a field that the copy missed would show
    // its default instead.
    units.SetDistanceUnit(2);
    units.SetAngleUnit(4);
    units.SetPressureUnit(3);
    units.SetTemperatureUnit(0);
    const QVUnitsRecord copy(units);
    EXPECT_EQ(copy.GetDistanceUnit(), 2u);
    EXPECT_EQ(copy.GetAngleUnit(), 4u);
    EXPECT_EQ(copy.GetPressureUnit(), 3u);
    EXPECT_EQ(copy.GetTemperatureUnit(), 0u);
}

TEST(StationRecord, DefaultsAndCopies)
{
    QVStationRecord station;
    EXPECT_FALSE(station.GetRecord().IsXYValid());
    EXPECT_FALSE(station.GetRecord().IsZValid());
    // The default record matches one built with (2, 5): flags 2 and coordinate type 5, with
    // neither the plane position nor the height valid yet.
    EXPECT_EQ(station.GetRecord().GetFlags(), 2u);
    EXPECT_EQ(station.GetRecord().GetCoordinateType(), 5u);
    EXPECT_EQ(station.GetBSAngleCalc(), 0.0);
    EXPECT_EQ(station.GetBSAngleMeas(), 0.0);

    QVCoordRecord record(2, 1);
    record.SetName(L"BS1");
    record.SetXYZ(100.0, 200.0, 30.0);
    station.SetRecord(record);
    station.SetBSAngleCalc(45.5);
    station.SetBSAngleMeas(45.25);

    const QVStationRecord copy(station);
    EXPECT_EQ(copy.GetRecord().GetName().Compare(L"BS1"), 0);
    EXPECT_EQ(copy.GetRecord().x, 100.0);
    EXPECT_EQ(copy.GetRecord().y, 200.0);
    EXPECT_EQ(copy.GetRecord().z, 30.0);
    EXPECT_EQ(copy.GetRecord().GetCoordinateType(), 1u);
    EXPECT_EQ(copy.GetBSAngleCalc(), 45.5);
    EXPECT_EQ(copy.GetBSAngleMeas(), 45.25);

    QVStationRecord assigned;
    assigned = station;
    EXPECT_EQ(assigned.GetRecord().GetName().Compare(L"BS1"), 0);
    EXPECT_EQ(assigned.GetBSAngleMeas(), 45.25);

    // Going through a reference keeps this a real self-assignment without writing the same name on
    // both sides. The name and coordinates must not be cleared before they are read.
    QVStationRecord& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.GetRecord().x, 100.0);
    EXPECT_EQ(assigned.GetBSAngleCalc(), 45.5);
}

TEST(JobContext, SettersStoreWithoutOwning)
{
    // Records live on the stack: the context must neither delete nor copy them.
    QVJobInfoRecord info;
    QVUnitsRecord units;
    QVStationRecord station;
    QVCoordRecord point(2, 5);

    // The kind is passed in and returned unchanged by GetInt; 7 differs from the 4 used by the
    // Observation class.
    QVJobContext context(7);
    EXPECT_EQ(context.GetInt(), 7u);
    EXPECT_EQ(context.GetJobInfo(), nullptr);
    EXPECT_EQ(context.GetUnits(), nullptr);
    EXPECT_EQ(context.GetStation(), nullptr);
    EXPECT_EQ(context.GetCoordRecord(), nullptr);

    context.SetJobInfo(&info);
    context.SetUnits(&units);
    context.SetStation(&station);
    context.SetCoordRecord(&point);
    EXPECT_EQ(context.GetJobInfo(), &info);
    EXPECT_EQ(context.GetUnits(), &units);
    EXPECT_EQ(context.GetStation(), &station);
    EXPECT_EQ(context.GetCoordRecord(), &point);

    // Null is a valid argument and removes the reference. The record itself belongs to the caller
    // and is untouched.
    context.SetUnits(nullptr);
    EXPECT_EQ(context.GetUnits(), nullptr);
}

TEST(JobContext, CopyContextToGivesTargetOwnCopiesThatOutliveTheSource)
{
    Observation target;
    {
        // These records and the source observation end with the inner block. If the target had
        // taken over their addresses, the checks after the block would read dead objects.
        QVJobInfoRecord info = MakeInfo();
        QVUnitsRecord units;
        units.SetAngleUnit(4);
        QVStationRecord station;
        station.SetBSAngleCalc(12.5);
        QVCoordRecord point(2, 5);
        point.SetName(L"OCC");
        point.SetXYZ(1.0, 2.0, 3.0);

        Observation source;
        source.SetJobInfo(&info);
        source.SetUnits(&units);
        source.SetStation(&station);
        source.SetCoordRecord(&point);
        source.CopyContextTo(&target);

        EXPECT_NE(target.GetJobInfo(), &info);
        EXPECT_NE(target.GetUnits(), &units);
        EXPECT_NE(target.GetStation(), &station);
        EXPECT_NE(target.GetCoordRecord(), &point);
        // The source keeps its own references.
        EXPECT_EQ(source.GetUnits(), &units);
    }
    // The source and its records are gone; the copies are still the target's.
    ASSERT_NE(target.GetJobInfo(), nullptr);
    // Compared by content with a freshly built record, since the original no longer exists.
    EXPECT_TRUE(*target.GetJobInfo() == MakeInfo());
    ASSERT_NE(target.GetUnits(), nullptr);
    EXPECT_EQ(target.GetUnits()->GetAngleUnit(), 4u);
    // A field that was not changed is copied too: the default 1 arrives together with the angle
    // unit 4.
    EXPECT_EQ(target.GetUnits()->GetTemperatureUnit(), 1u);
    ASSERT_NE(target.GetStation(), nullptr);
    EXPECT_EQ(target.GetStation()->GetBSAngleCalc(), 12.5);
    ASSERT_NE(target.GetCoordRecord(), nullptr);
    EXPECT_EQ(target.GetCoordRecord()->GetName().Compare(L"OCC"), 0);
    EXPECT_EQ(target.GetCoordRecord()->z, 3.0);
    EXPECT_EQ(target.GetInt(), 4u);
}

TEST(JobContext, CopyContextToCopiesOnlyTheReferencesThatAreSet)
{
    QVUnitsRecord units;
    units.SetPressureUnit(2);
    Observation source(9);
    // Units are the only reference set in the source, so the other three are null and must not
    // overwrite anything in the target.
    source.SetUnits(&units);

    QVJobInfoRecord targetInfo;
    QVStationRecord targetStation;
    QVUnitsRecord targetUnits;
    Observation target;
    target.SetJobInfo(&targetInfo);
    target.SetUnits(&targetUnits);
    target.SetStation(&targetStation);

    source.CopyContextTo(&target);
    EXPECT_EQ(target.GetJobInfo(), &targetInfo);
    EXPECT_EQ(target.GetStation(), &targetStation);
    EXPECT_EQ(target.GetCoordRecord(), nullptr);
    ASSERT_NE(target.GetUnits(), nullptr);
    // The target now points at a third record, neither its former one nor the source's.
    EXPECT_NE(target.GetUnits(), &targetUnits);
    EXPECT_NE(target.GetUnits(), &units);
    EXPECT_EQ(target.GetUnits()->GetPressureUnit(), 2u);
    // The target's former record is replaced as a reference, not written into: its pressure unit
    // is still 0 while the new copy holds 2.
    EXPECT_EQ(targetUnits.GetPressureUnit(), 0u);
    EXPECT_EQ(target.GetInt(), 4u);   // the kind is the target's own
}

TEST(JobContext, CopyContextToWithoutKeeperOrTargetChangesNothing)
{
    QVUnitsRecord units;
    Observation source;
    source.SetUnits(&units);

    // A null target is accepted and the call has no effect.
    source.CopyContextTo(nullptr);
    EXPECT_EQ(source.GetUnits(), &units);

    // Copies that nobody would keep are not made.
    ContextlessObservation target;
    source.CopyContextTo(&target);
    // Null here means that no reference was stored either; a stored one would point at a copy that
    // nobody owns.
    EXPECT_EQ(target.GetUnits(), nullptr);
}

TEST(JobContext, KeptCopiesAreSharedWithCopiesOfTheContext)
{
    QVStationRecord station;
    station.SetBSAngleMeas(3.0);
    Observation source;
    source.SetStation(&station);

    auto target = std::make_unique<Observation>();
    source.CopyContextTo(target.get());
    source.CopyContextTo(target.get());   // again: the first copies stay kept as well
    // Copying the context copies its share in the kept records along with the references, so each
    // context alone is enough to keep them alive.
    const QVJobContext copy(target->m_context);
    QVStationRecord* kept = copy.GetStation();
    ASSERT_NE(kept, nullptr);
    // This destroys one of the two contexts that keep the station. kept is a plain pointer and
    // owns nothing, so reading it next depends on copy still being in scope.
    target.reset();
    EXPECT_EQ(kept->GetBSAngleMeas(), 3.0);
    EXPECT_EQ(copy.GetInt(), 4u);
}

TEST(JobContext, CopyContextToItselfReplacesReferencesWithOwnCopies)
{
    auto units = std::make_unique<QVUnitsRecord>();
    units->SetDistanceUnit(1);
    Observation observation;
    observation.SetUnits(units.get());
    // Source and target are the same object, so each record has to be copied before its reference
    // is replaced. Afterwards the observation no longer needs the caller's units, which are then
    // deleted, and the distance unit 1 is still readable.
    observation.CopyContextTo(&observation);
    units.reset();
    ASSERT_NE(observation.GetUnits(), nullptr);
    EXPECT_EQ(observation.GetUnits()->GetDistanceUnit(), 1u);
}
