/*
 * Exercises raw observation objects through setters, copying and cloning, and checks which parts a
 * copy owns and which it shares. Measurements, coordinates and labels are read back from the copy,
 * with pointer comparisons showing that the measurement and coordinates are separate objects. Raw
 * records go two ways: CopyFrom with a null cloner keeps the source's pointers, while a
 * QVDataCloner swaps them for clones in the target data.
 */
#include "qvObjects/QVGPSRawData.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObsSession.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/QVDataCloner.h"

#include <gtest/gtest.h>

#include <memory>

using zvl::WString;
using namespace zvl::qv;

TEST(MeasuredObservation, DefaultsAndOwnMeasurement)
{
    QVMeasuredFlagObservation flagged;
    EXPECT_EQ(flagged.GetRecordKind(), 0u);
    EXPECT_EQ(flagged.GetMeasuredKind(), 2u);
    EXPECT_EQ(flagged.GetRawKind(), 1u);
    EXPECT_FALSE(flagged.GetFlag());
    EXPECT_TRUE(flagged.GetText1().IsEmpty());
    EXPECT_EQ(flagged.GetMeasurement(), nullptr);

    QVTSMeasurement m(QVTSMeasurement::e_HVS);
    m.SetValue(2, 10.0);
    flagged.SetMeasurement(m);
    QVTSMeasurement* held = flagged.GetMeasurement();
    m.SetValue(2, 20.0);
    flagged.SetMeasurement(m);
    // The second SetMeasurement writes into the object already held instead of replacing it, so a
    // pointer fetched earlier stays valid and now reads 20.0 rather than 10.0.
    EXPECT_EQ(flagged.GetMeasurement(), held);
    EXPECT_EQ(held->GetValue(2), 20.0);
    flagged.SetText2(WString(L"two"));
    flagged.SetFlag(true);
    flagged.SetName(WString(L"M1"));

    std::unique_ptr<QVRawObservation> clone(flagged.Clone());
    auto* copy = dynamic_cast<QVMeasuredFlagObservation*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), WString(L"M1"));
    EXPECT_EQ(copy->GetText2(), WString(L"two"));
    EXPECT_TRUE(copy->GetFlag());
    ASSERT_NE(copy->GetMeasurement(), nullptr);
    EXPECT_NE(copy->GetMeasurement(), held);
    // Clearing the source first proves that the clone has a measurement of its own: 20.0 must
    // still be readable through the copy afterwards.
    flagged.ClearMeasurement();
    EXPECT_EQ(copy->GetMeasurement()->GetValue(2), 20.0);

    // A source without a measurement clears the copy's.
    copy->CopyFrom(flagged, nullptr);
    EXPECT_EQ(copy->GetMeasurement(), nullptr);
}

TEST(MeasuredObservation, FactoryByMeasuredKind)
{
    const QVMeasuredTextObservation text;
    const QVMeasuredTwoTextObservation two;
    const QVRawGroupObservation group;
    // The parameter gives no hint of the concrete class to create, so the dynamic_casts below
    // check that the new object matches its prototype. The caller owns the result.
    std::unique_ptr<QVRawObservation> a(CreateRawObservation(&text));
    std::unique_ptr<QVRawObservation> b(CreateRawObservation(&two));
    std::unique_ptr<QVRawObservation> c(CreateRawObservation(&group));
    EXPECT_NE(dynamic_cast<QVMeasuredTextObservation*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<QVMeasuredTwoTextObservation*>(b.get()), nullptr);
    EXPECT_NE(dynamic_cast<QVRawGroupObservation*>(c.get()), nullptr);
}

TEST(GroupObservation, FieldsAndPlainCopy)
{
    QVRawGroupObservation group;
    // A null record is ignored, not stored, so the count stays 0. Reading index 0 of the empty
    // list, or index -1, gives null.
    group.AddRawRecord(nullptr);
    EXPECT_EQ(group.GetRawRecordCount(), 0);
    EXPECT_EQ(group.GetRawRecord(0), nullptr);
    EXPECT_EQ(group.GetRawRecord(-1), nullptr);
    QVTSShot shot;
    // The record is borrowed: shot is a local, so the group must never delete it.
    group.AddRawRecord(&shot);
    group.SetCoordinates(new QVCoordTriple(1, 2, 3));
    group.SetLabel(WString(L"a"), 7, WString(L"b"));
    group.SetLabel(WString(L"c"), 8, WString(L"d"));
    group.SetIntValues(4, 5);
    QVValueObsSession session;
    group.SetSession(&session);

    QVRawGroupObservation copy;
    copy.CopyFrom(group, nullptr);
    ASSERT_EQ(copy.GetRawRecordCount(), 1);
    // With no cloner the copy lists the very same record, whereas the coordinates are duplicated.
    EXPECT_EQ(copy.GetRawRecord(0), &shot);
    ASSERT_NE(copy.GetCoordinates(), nullptr);
    EXPECT_NE(copy.GetCoordinates(), group.GetCoordinates());
    EXPECT_EQ(copy.GetCoordinates()->y, 2.0);
    ASSERT_NE(copy.GetLabel(), nullptr);
    // The second SetLabel replaced the first, so 8 is copied and not 7.
    EXPECT_EQ(copy.GetLabel()->value, 8u);
    EXPECT_EQ(copy.GetLabel()->text2, WString(L"d"));
    EXPECT_EQ(copy.GetIntValue2(), 5u);
    EXPECT_EQ(copy.GetSession(), &session);
    copy.ClearLabel();
    EXPECT_EQ(copy.GetLabel(), nullptr);
}

TEST(GroupObservation, ClonerAppendsClonedRecordsAfterExistingOnes)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto* dataset = new QVDataset(WString(L"A"));
    source.AddDataset(dataset);
    auto* raw = new QVRawData();
    auto* first = new QVTSShot();
    first->SetName(WString(L"S1"));
    raw->Add(first);
    auto* group = new QVRawGroupObservation();
    group->SetName(WString(L"G"));
    group->AddRawRecord(first);
    raw->Add(group);
    dataset->SetRawData(raw);

    QVDataCloner cloner(&source, &target);
    // Cloning the record beforehand lets the last check show that the group received this same
    // clone, not a second one.
    cloner.CloneObject(static_cast<QVRawRecord*>(first), dataset);
    QVTSShot kept1;
    QVTSShot kept2;
    QVRawGroupObservation into;
    into.AddRawRecord(&kept1);
    into.AddRawRecord(&kept2);
    into.CopyFrom(*group, &cloner);
    // CopyFrom appends to the list: two kept records plus one clone make 3, with the clone at
    // index 2.
    ASSERT_EQ(into.GetRawRecordCount(), 3);
    EXPECT_EQ(into.GetRawRecord(0), &kept1);
    EXPECT_EQ(into.GetRawRecord(1), &kept2);
    ASSERT_NE(into.GetRawRecord(2), nullptr);
    EXPECT_NE(into.GetRawRecord(2), first);
    EXPECT_EQ(into.GetRawRecord(2)->GetName(), WString(L"S1"));
    EXPECT_EQ(into.GetRawRecord(2), cloner.CloneObject(static_cast<QVRawRecord*>(first), dataset));
}
