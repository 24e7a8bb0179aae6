/*
 * Checks how DirectionSetReferences gives the members of a closed direction set one reference
 * angle, and how GroupRecordsBySetup gathers observations under the raw record they share. Tests
 * build a raw-data list, let Build walk it in order, and then ask Lookup for the reference of
 * single measurements. A set receives its reference only when a measurement marked as closing
 * arrives, so the order of records matters throughout.
 */
#include "qvObjects/QVDirectionSets.h"

#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVTSRawData.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace zvl::qv;

namespace {

// What Lookup returns when there is no reference. The tests compare it for equality, so it must
// not be NaN.
constexpr double kNo = QVTSMeasurement::NoValue;

struct Pointing
{
    std::uint32_t kind; // 1 point backsight, 2 shot
    double angle;
    bool face2;
    bool closes;
};

// A raw-data list of point backsights and shots with type-2 measurements.
struct SetFixture
{
    QVRawData raw;
    // The same pointers as in raw, but only for records made through Add. Indexes given to Ref
    // therefore skip anything a test puts into raw directly.
    std::vector<QVTSRecord*> records;

    void Add(const Pointing& p)
    {
        // The casts give both branches a common type, which the conditional operator needs. Any
        // kind other than 1 becomes a shot.
        QVTSRecord* record = p.kind == 1 ? static_cast<QVTSRecord*>(new QVTSPointBacksight())
                                         : static_cast<QVTSRecord*>(new QVTSShot());
        QVTSMeasurement m(QVTSMeasurement::e_HV);
        m.SetValue(0, p.angle);
        m.SetValue(1, p.face2 ? 270.0 : 90.0);
        m.SetFace2(p.face2);
        m.SetSetClosed(p.closes);
        record->SetMeasurement(m);
        raw.Add(record);
        records.push_back(record);
    }

    double Ref(std::size_t i, const DirectionSetReferences& sets) const
    {
        return sets.Lookup(records[i]->GetMeasurement());
    }
};

} // namespace

TEST(DirectionSets, ReferencesByFace)
{
    struct Case
    {
        const char* what;
        std::vector<Pointing> pointings;
        std::vector<double> expected;
    };
    // Face-2 angles lie 180 from face 1, yet the face-1 reference serves both: in the third case
    // the shot at 230 gets 10, not 190. A set with only face 2 has no reference even when closed.
    // A later set without its own backsight keeps the last reference, so 70 and 80 still get 10.
    // With no backsight at all, the first member's angle, 30, is used.
    const Case cases[] = {
        {"never closed", {{1, 10, false, false}, {2, 50, false, false}}, {kNo, kNo}},
        {"face-2 takes the face-1 reference",
         {{1, 10, false, false}, {2, 50, false, false}, {2, 60, false, false}, {2, 190, true, true}},
         {10, 10, 10, 10}},
        {"face-2 first",
         {{1, 10, false, false}, {1, 190, true, false}, {2, 50, false, false}, {2, 230, true, true}},
         {10, 10, 10, 10}},
        {"only face 2", {{2, 190, true, false}, {2, 200, true, true}}, {kNo, kNo}},
        {"second set uses the last reference",
         {{1, 10, false, false}, {2, 50, false, true}, {2, 70, false, false}, {2, 80, false, true}},
         {10, 10, 10, 10}},
        {"no first: the first member",
         {{2, 30, false, false}, {2, 40, false, true}},
         {30, 30}},
    };
    for (const Case& c : cases)
    {
        SetFixture job;
        for (const Pointing& p : c.pointings)
            job.Add(p);
        DirectionSetReferences sets;
        sets.Build(&job.raw);
        // Ref does not check its index, so expected must not be longer than pointings.
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_DOUBLE_EQ(job.Ref(i, sets), c.expected[i]) << c.what << " #" << i;
    }
}

TEST(DirectionSets, SkipsAzimuthBacksightsEmptyEntriesAndNull)
{
    SetFixture job;
    QVRawData& raw = job.raw;
    auto* azimuth = new QVTSAzimuthBacksight();
    QVTSMeasurement m(QVTSMeasurement::e_BRGAZ);
    // Marked as closing, so an azimuth backsight that was not skipped would act on a set here.
    m.SetSetClosed(true);
    azimuth->SetMeasurement(m);
    raw.Add(azimuth);
    raw.Add(new QVTSShot()); // no measurement
    job.Add({1, 10, false, false});
    job.Add({2, 20, false, true});
    DirectionSetReferences sets;
    sets.Build(nullptr);
    sets.Build(&raw);
    EXPECT_EQ(sets.Lookup(azimuth->GetMeasurement()), kNo);
    // Index 1 is the shot at 20, the fourth entry in raw. It gets 10 from the backsight before it,
    // undisturbed by the skipped entries.
    EXPECT_EQ(job.Ref(1, sets), 10.0);
    EXPECT_EQ(sets.Lookup(nullptr), kNo);
    sets.AddObservation(nullptr, true, true);
}

TEST(DirectionSets, ResectionElementListsStartTheirOwnSets)
{
    QVRawData raw;
    auto* resection = new QVTSResection();
    resection->SetMeasurement(QVTSMeasurement(QVTSMeasurement::e_NEU));
    std::vector<QVTSResectionElement*> elements;
    // Each list holds two angles, 30 and 31, then 40 and 41, and closes on its second. If a list
    // did not start afresh, the second would carry on with 30.
    for (double angle : {30.0, 40.0})
    {
        auto* list = new QVTSRecordList();
        for (int i = 0; i < 2; ++i)
        {
            auto* element = new QVTSResectionElement();
            QVTSMeasurement m(QVTSMeasurement::e_HVS);
            m.SetValue(0, angle + i);
            m.SetValue(1, 90.0);
            m.SetSetClosed(i == 1);
            element->SetMeasurement(m);
            list->AddRecord(element);
            elements.push_back(element);
        }
        list->AddRecord(nullptr);
        resection->AddElementList(list);
    }
    resection->AddElementList(nullptr);
    raw.Add(resection);
    DirectionSetReferences sets;
    sets.Build(&raw);
    EXPECT_EQ(sets.Lookup(elements[0]->GetMeasurement()), 30.0);
    EXPECT_EQ(sets.Lookup(elements[1]->GetMeasurement()), 30.0);
    EXPECT_EQ(sets.Lookup(elements[2]->GetMeasurement()), 40.0);
    EXPECT_EQ(sets.Lookup(elements[3]->GetMeasurement()), 40.0);
    EXPECT_EQ(sets.Lookup(resection->GetMeasurement()), kNo);
}

TEST(DirectionSets, CopiesAndMovesOwnTheirFaceLists)
{
    QVTSMeasurement first(QVTSMeasurement::e_HA);
    first.SetValue(0, 15.0);
    QVTSMeasurement closing(QVTSMeasurement::e_HA);
    closing.SetSetClosed(true);

    DirectionSetReferences sets;
    sets.AddObservation(&first, true, true);
    DirectionSetReferences copy(sets);
    // Each face list points back to the object that holds it. Copying or moving must reset that
    // pointer, or it would still name the source object.
    EXPECT_EQ(copy.GetFace1().owner, &copy);
    EXPECT_EQ(copy.GetFace2().owner, &copy);
    EXPECT_EQ(sets.GetFace1().owner, &sets);
    // Closing the set in the copy must leave the original open, which is why the same lookup in
    // sets finds nothing.
    copy.AddObservation(&closing, false, true);
    EXPECT_EQ(copy.Lookup(&closing), 15.0);
    EXPECT_EQ(sets.Lookup(&closing), kNo);

    DirectionSetReferences moved(std::move(copy));
    EXPECT_EQ(moved.GetFace1().owner, &moved);
    EXPECT_EQ(moved.Lookup(&first), 15.0);
    DirectionSetReferences assigned;
    assigned = sets;
    EXPECT_EQ(assigned.GetFace1().owner, &assigned);
    // Replaces the open set just taken from sets with the closed one, so the lookup now succeeds.
    assigned = std::move(moved);
    EXPECT_EQ(assigned.GetFace2().owner, &assigned);
    EXPECT_EQ(assigned.Lookup(&first), 15.0);
}

TEST(DirectionSets, GroupRecordsBySetup)
{
    QVRawData raw;
    QVTSResection outside;
    auto* a = new QVGnssObservation();
    // Groups are keyed by this pointer. The shared record does not have to be in the list itself.
    a->SetRawRecord(&outside);
    auto* b = new QVGnssObservation();
    b->SetRawRecord(&outside);
    auto* loose = new QVGnssObservation();
    raw.Add(a);
    raw.Add(new QVTSShot());
    raw.Add(loose);
    raw.Add(b);
    std::map<QVRawRecord*, std::vector<QVRawRecord*>> groups;
    GroupRecordsBySetup(nullptr, groups);
    EXPECT_TRUE(groups.empty());
    GroupRecordsBySetup(&raw, groups);
    // The shot and the observation without a raw record form no group, not even one under a null
    // key. The two members keep their order in the list.
    ASSERT_EQ(groups.size(), 1u);
    const auto& members = groups[&outside];
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], a);
    EXPECT_EQ(members[1], b);
}
