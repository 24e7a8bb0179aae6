/*
 * Tests total-station raw data from the single measurement up to whole record lists, and the
 * copying of it. A measurement is a type number with four value slots, and the type decides what a
 * slot holds and which getters and setters answer. Records hold measurements, may link to a
 * session and a station, and sit in lists or in QVRawData beside GNSS, generic and reference
 * records. Copying takes a factory call followed by CopyFrom, or a QVDataCloner, which also
 * redirects links to the copied objects. Many refused calls are recognised by their log records.
 */
#include "qvObjects/QVTSRawData.h"

#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVObsSession.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using zvl::DateTime;
using zvl::WString;
using namespace zvl::qv;

namespace {

const char* const kSource = "qvObjects/QVTSRawData";
constexpr double kNo = QVTSMeasurement::NoValue;

// Fills the first three slots; the fourth stays at its default of 0. What v0 to v2 stand for
// depends on type: v0 is an azimuth for type 5 but a zenith angle for type 7.
QVTSMeasurement Meas(std::uint32_t type, double v0, double v1 = 0.0, double v2 = 0.0)
{
    QVTSMeasurement m(type);
    m.SetValue(0, v0);
    m.SetValue(1, v1);
    m.SetValue(2, v2);
    return m;
}

} // namespace

TEST(TSMeasurement, NewMeasurementDefaults)
{
    QVTSMeasurement m(0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.GetValue(i), 0.0);
    EXPECT_EQ(m.GetValue(4), -1.0);
    EXPECT_EQ(m.GetValue(-1), -1.0);
    m.SetValue(-1, 5.0);
    m.SetValue(4, 5.0);
    EXPECT_EQ(m.GetConstantCode(), 3u);
    EXPECT_EQ(m.GetConstantValue(), 0.0);
    EXPECT_FALSE(m.IsFace2()); // computed from a zenith of 0
    // A face set by hand outranks the one computed from the zenith: the angle 0 answers false, yet
    // true must read back as true.
    m.SetFace2(true);
    EXPECT_TRUE(m.IsFace2());
    m.SetFace2(false);
    EXPECT_FALSE(m.IsFace2());
}

TEST(TSMeasurement, DerivedQuantitiesByType)
{
    struct Case
    {
        const char* what;
        QVTSMeasurement m;
        double (QVTSMeasurement::*get)() const;
        double expected;
    };
    // Worked values, in degrees: 100 out and 100 down is 45 below level, so the zenith is 90 + 45
    // = 135 and the elevation 90 - 135 = -45, given as 315. A slope of 10 at zenith 60 rises 10 *
    // cos 60 = 5, and legs of 3 and 4 give a slope of 5. Elevations below level come out as 360
    // less the drop, not as negative numbers.
    const Case cases[] = {
        {"zenith HVD level", Meas(1, 0, 100, 0), &QVTSMeasurement::GetZenithAngle, 90.0},
        {"zenith HVD down", Meas(1, 0, 100, -100), &QVTSMeasurement::GetZenithAngle, 135.0},
        {"elevation HVD level", Meas(1, 0, 100, 0), &QVTSMeasurement::GetElevationAngle, 0.0},
        {"elevation HVD down", Meas(1, 0, 100, -100), &QVTSMeasurement::GetElevationAngle, 315.0},
        {"elevation HVS 100", Meas(0, 0, 100, 0), &QVTSMeasurement::GetElevationAngle, 350.0},
        {"zenith HDVD", Meas(10, 100, 100), &QVTSMeasurement::GetZenithAngle, 45.0},
        {"zenith VA", Meas(7, 80), &QVTSMeasurement::GetZenithAngle, 80.0},
        {"slope HDVD", Meas(10, 3, 4), &QVTSMeasurement::GetSlopeDistance, 5.0},
        {"slope HVD", Meas(1, 0, 3, 4), &QVTSMeasurement::GetSlopeDistance, 5.0},
        {"slope SD", Meas(9, 7), &QVTSMeasurement::GetSlopeDistance, 7.0},
        {"hd HVS", Meas(0, 0, 90, 10), &QVTSMeasurement::GetHorizontalDistance, 10.0},
        {"hd Offset", Meas(3, 1, 2, 3), &QVTSMeasurement::GetHorizontalDistance, 2.0},
        {"hd HD", Meas(11, 6), &QVTSMeasurement::GetHorizontalDistance, 6.0},
        {"dh HVS", Meas(0, 0, 60, 10), &QVTSMeasurement::GetHeightDifference, 5.0},
        {"dh Offset", Meas(3, 1, 2, 3), &QVTSMeasurement::GetHeightDifference, 1.0},
        {"dh VD", Meas(12, -2), &QVTSMeasurement::GetHeightDifference, -2.0},
        {"ha BRGAZ", Meas(5, 30, 40), &QVTSMeasurement::GetHorizontalAngle, 40.0},
        {"ha HA", Meas(6, 12), &QVTSMeasurement::GetHorizontalAngle, 12.0},
        {"azimuth", Meas(5, 30, 40), &QVTSMeasurement::GetAzimuth, 30.0},
        {"offset", Meas(3, 1, 2, 3), &QVTSMeasurement::GetOffsetValue, 3.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR((c.m.*c.get)(), c.expected, 1e-12) << c.what;
}

TEST(TSMeasurement, WrongTypeLogsAndAnswersNoValue)
{
    struct Case
    {
        std::uint32_t type;
        double (QVTSMeasurement::*get)() const;
        int line;
    };
    // The last column is the number the getter logs its refusal under. It belongs to the getter
    // and not to the type: GetSlopeDistance gives 638 for type 4 and for type 8.
    const Case cases[] = {
        {4, &QVTSMeasurement::GetSlopeDistance, 638},   {2, &QVTSMeasurement::GetHeightDifference, 656},
        {2, &QVTSMeasurement::GetHorizontalDistance, 673}, {7, &QVTSMeasurement::GetHorizontalAngle, 689},
        {6, &QVTSMeasurement::GetZenithAngle, 715},     {5, &QVTSMeasurement::GetElevationAngle, 739},
        {0, &QVTSMeasurement::GetAzimuth, 754},         {0, &QVTSMeasurement::GetOffsetValue, 767},
        {8, &QVTSMeasurement::GetSlopeDistance, 638},   {13, &QVTSMeasurement::GetHorizontalAngle, 689},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each row, or the counts would add up where two rows expect the same
        // number.
        qvtest::LogCapture log;
        const QVTSMeasurement m(c.type);
        EXPECT_EQ((m.*c.get)(), kNo) << c.line;
        EXPECT_EQ(log.Count(kSource, c.line), 1u) << c.line;
    }
}

TEST(TSMeasurement, TypeCheckedSetters)
{
    struct Case
    {
        std::uint32_t type;
        void (QVTSMeasurement::*set)(double);
        int slot; // -1: refused
        int line;
    };
    const Case cases[] = {
        {0, &QVTSMeasurement::SetSlopeDistance, 2, 784},     {9, &QVTSMeasurement::SetSlopeDistance, 0, 784},
        {1, &QVTSMeasurement::SetSlopeDistance, -1, 784},    {1, &QVTSMeasurement::SetHeightDifference, 2, 803},
        {3, &QVTSMeasurement::SetHeightDifference, 0, 803},  {10, &QVTSMeasurement::SetHeightDifference, 1, 803},
        {0, &QVTSMeasurement::SetHeightDifference, -1, 803}, {3, &QVTSMeasurement::SetHorizontalDistance, 1, 820},
        {11, &QVTSMeasurement::SetHorizontalDistance, 0, 820}, {0, &QVTSMeasurement::SetHorizontalDistance, -1, 820},
        {3, &QVTSMeasurement::SetOffsetValue, 2, 829},       {1, &QVTSMeasurement::SetOffsetValue, -1, 829},
        {5, &QVTSMeasurement::SetHorizontalAngle, 1, 846},   {6, &QVTSMeasurement::SetHorizontalAngle, 0, 846},
        {7, &QVTSMeasurement::SetHorizontalAngle, -1, 846},  {7, &QVTSMeasurement::SetZenithAngle, 0, 862},
        {2, &QVTSMeasurement::SetZenithAngle, 1, 862},       {1, &QVTSMeasurement::SetZenithAngle, -1, 862},
        {5, &QVTSMeasurement::SetAzimuth, 0, 874},           {0, &QVTSMeasurement::SetAzimuth, -1, 874},
    };
    for (const Case& c : cases)
    {
        qvtest::LogCapture log;
        QVTSMeasurement m(c.type);
        (m.*c.set)(9.5);
        // Reads back all four slots, so a setter that writes to the right slot and also to another
        // one fails. Type 10 with SetHeightDifference must read 0, 9.5, 0, 0; for a refusal slot
        // is -1, no index matches, and all four must still be 0.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m.GetValue(i), i == c.slot ? 9.5 : 0.0) << c.line << " slot " << i;
        EXPECT_EQ(log.Count(kSource, c.line), c.slot < 0 ? 1u : 0u) << c.line;
    }
}

TEST(TSMeasurement, FaceFromZenith)
{
    qvtest::LogCapture log;
    // The zenith sits in slot 1 for type 0 and in slot 0 for type 7. The angles 270 and 250 lie
    // past the half circle and mean face 2, 90 does not.
    EXPECT_TRUE(Meas(0, 0, 270).IsFace2());
    EXPECT_FALSE(Meas(0, 0, 90).IsFace2());
    EXPECT_TRUE(Meas(7, 250).IsFace2());
    // Types without a zenith answer false without computing.
    EXPECT_FALSE(Meas(2, 0, 270).IsFace2());
    EXPECT_EQ(log.Count(), 0u);
}

TEST(TSMeasurement, ConstantsAndCopies)
{
    QVDataOptions options;
    QVData data(options);
    QVTSMeasurement m(0);
    m.SetConstantFrom(nullptr, &data);
    EXPECT_EQ(m.GetConstantCode(), 3u);
    const QVNamedConstant constant(WString(L"PRISM"), -0.03);
    m.SetConstantFrom(&constant, &data);
    ASSERT_NE(m.GetConstantRecord(), nullptr);
    // The measurement points to another record than the caller's, so the constant passed in need
    // not outlive it.
    EXPECT_NE(m.GetConstantRecord(), &constant);
    EXPECT_EQ(m.GetConstantCode(), 0u);
    EXPECT_DOUBLE_EQ(m.GetConstantValue(), -0.03);
    QVTSMeasurement other(1);
    other.SetConstantFrom(&constant, &data);
    // Asking for the same constant in the same data again gives the same record. Two measurements
    // share it, so neither may free it.
    EXPECT_EQ(other.GetConstantRecord(), m.GetConstantRecord());

    m.GetFirstTexts().push_back(WString(L"a"));
    m.SetFace2(true);
    m.SetSetClosed(true);
    m.SetIntValue2(7);
    std::unique_ptr<QVTSMeasurement> copy(QVTSMeasurement::CopyOf(&m, nullptr));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetConstantRecord(), m.GetConstantRecord());
    EXPECT_EQ(copy->GetFirstTexts().size(), 1u);
    EXPECT_TRUE(copy->IsFace2());
    EXPECT_TRUE(copy->IsSetClosed());
    EXPECT_FALSE(copy->GetFlag1());
    EXPECT_EQ(copy->GetIntValue2(), 7u);
    EXPECT_EQ(QVTSMeasurement::CopyOf(nullptr, nullptr), nullptr);
}

TEST(TSMeasurement, ConvertVerticalAngle)
{
    struct Case
    {
        double angle;
        std::uint32_t mode;
        bool negate;
        double first, second;
    };
    // The first result is for the free function, the second for the static member of the same
    // name. Both turn the angle into 90 - angle: 30 gives 60, and 320 gives -230 + 360 = 130. They
    // part in mode 2: for 135 the free function keeps -45 and the member gives 315, for 90 they
    // give 90 and 0. With negate, 30 becomes -30 in mode 1 and stays 30 in mode 0.
    const Case cases[] = {
        {30, 1, false, 60, 60},   {100, 1, false, 350, 350}, {30, 2, false, 60, 60},
        {90, 2, false, 90, 0},    {320, 2, false, 130, 130}, {200, 2, false, 250, 250},
        {135, 2, false, -45, 315}, {30, 0, true, 30, 30},     {30, 1, true, -30, -30},
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(ConvertVerticalAngle(c.angle, c.mode, c.negate), c.first) << c.angle << " " << c.mode;
        EXPECT_DOUBLE_EQ(QVTSMeasurement::ConvertVerticalAngle(c.angle, c.mode, c.negate), c.second)
            << c.angle << " " << c.mode;
    }
}

TEST(TSRecord, BlocksFallBackOnSessionAndStation)
{
    QVTSShot shot;
    QVMeteoData out;
    out.temperature = 12.0;
    // A failed lookup must leave the caller's 12.0 alone, so out can hold a default before the
    // call.
    EXPECT_FALSE(shot.GetMeteo(out));
    EXPECT_EQ(out.temperature, 12.0);

    QVValueObsSession session;
    shot.SetSession(&session);
    EXPECT_FALSE(shot.GetMeteo(out));

    QVTSResection station;
    QVMeteoData stationMeteo;
    stationMeteo.temperature = 20.0;
    station.SetMeteo(stationMeteo);
    // The session is still set but has no meteo data, so the search goes on to the station instead
    // of stopping there.
    shot.SetStationRecord(&station);
    ASSERT_TRUE(shot.GetMeteo(out));
    EXPECT_EQ(out.temperature, 20.0);

    QVMeteoData sessionMeteo;
    sessionMeteo.temperature = 15.0;
    // From here the nearer blocks are filled in turn: the record's own wins over the session's and
    // that over the station's, 5 before 15 before 20. Clearing the own block brings 15 back, so
    // the earlier lookups left no copy in the shot.
    session.SetMeteo(sessionMeteo);
    ASSERT_TRUE(shot.GetMeteo(out));
    EXPECT_EQ(out.temperature, 15.0);

    QVMeteoData own;
    own.temperature = 5.0;
    own.value1 = 3;
    shot.SetMeteo(own);
    ASSERT_TRUE(shot.GetMeteo(out));
    EXPECT_EQ(out.temperature, 5.0);
    EXPECT_EQ(out.value1, 3u);
    shot.ClearMeteo();
    ASSERT_TRUE(shot.GetMeteo(out));
    EXPECT_EQ(out.temperature, 15.0);

    QVAuxiliaryInfo info;
    info.text = WString(L"aux");
    info.value = 9;
    info.wide[2] = 5;
    info.narrow[3] = 6;
    info.flag = 1;
    // Only part of the block travels: value and flag were set to 9 and 1, yet the lookup gives 0
    // for both, while the text and the array entries arrive.
    station.SetAuxiliaryInfo(info);
    QVAuxiliaryInfo got;
    ASSERT_TRUE(shot.GetAuxiliaryInfo(got));
    EXPECT_EQ(got.text, WString(L"aux"));
    EXPECT_EQ(got.wide[2], 5u);
    EXPECT_EQ(got.narrow[3], 6u);
    EXPECT_EQ(got.value, 0u);
    EXPECT_EQ(got.flag, 0u);
}

TEST(TSRecord, StationChainsThatLoopEnd)
{
    // a and b name each other as station. Following the links with no limit would never end, so
    // the lookup must stop by itself and report that nothing was found; a record that is its own
    // station is the shortest such loop.
    QVTSShot a;
    QVTSShot b;
    a.SetStationRecord(&b);
    b.SetStationRecord(&a);
    QVMeteoData meteo;
    QVEquipmentInfo equipment;
    QVAuxiliaryInfo info;
    EXPECT_FALSE(a.GetMeteo(meteo));
    EXPECT_FALSE(a.GetEquipment(equipment));
    EXPECT_FALSE(a.GetAuxiliaryInfo(info));
    a.SetStationRecord(&a);
    EXPECT_FALSE(a.GetMeteo(meteo));
}

TEST(TSRecord, KindDefaultsAndRefusals)
{
    qvtest::LogCapture log;
    const QVTSResectionElement element;
    EXPECT_EQ(element.GetUse(), 0u);
    EXPECT_EQ(element.GetUseCoordinates(), 3u);
    EXPECT_EQ(element.GetKnownPoint(), nullptr);

    const QVTSShot shot;
    EXPECT_EQ(shot.GetShotType(), 0u);
    EXPECT_EQ(shot.GetContextInt(), 0xFFFFFFFFu);
    EXPECT_EQ(shot.GetInt(), 1u);
    EXPECT_EQ(shot.GetRawKind(), 0u);
    EXPECT_EQ(shot.GetRecordKind(), 2u);
    EXPECT_EQ(shot.GetCoordinates(), nullptr);

    QVTSResection resection;
    QVTSShot other;
    EXPECT_FALSE(resection.SetStationRecord(&other));
    EXPECT_EQ(resection.GetStationRecord(), nullptr);
    EXPECT_EQ(log.Count(kSource, 1811), 1u);
    EXPECT_DOUBLE_EQ(resection.GetScaleFactor(), 1.0);

    QVTSStakeout stakeout;
    QVCoordRecord design(2, 5);
    design.SetXYZ(1, 2, 3);
    stakeout.SetStakePoint(0, design);
    stakeout.SetStakePoint(4, QVCoordRecord(2, 5));
    stakeout.SetStakePoint(-1, QVCoordRecord(2, 5));
    // The addresses are compared because a bad index does not fail: GetStakePoint answers with
    // point 0, which looks like a real answer to a caller who does not check the range first.
    EXPECT_EQ(&stakeout.GetStakePoint(4), &stakeout.GetStakePoint(0));
    EXPECT_EQ(&stakeout.GetStakePoint(-1), &stakeout.GetStakePoint(0));
    EXPECT_EQ(log.Count(kSource, 1957), 2u);
    EXPECT_EQ(stakeout.GetStakePoint(1).GetCoordinateType(), 5u);

    // List 1 is accepted here, while 2, 3, 7 and -1 are refused. Adding, reading, counting and
    // clearing each log under a number of their own, and GetListText uses the same one for a bad
    // list and a bad position, hence its count of 2.
    QVTSAnnotatedShot annotated;
    annotated.AddListText(1, WString(L"a"));
    annotated.AddListText(1, WString(L"b"));
    annotated.AddListText(2, WString(L"c"));
    EXPECT_EQ(log.Count(kSource, 1230), 1u);
    EXPECT_TRUE(annotated.GetListText(1, 5).IsEmpty());
    EXPECT_TRUE(annotated.GetListText(-1, 0).IsEmpty());
    EXPECT_EQ(log.Count(kSource, 1220), 2u);
    EXPECT_EQ(annotated.GetListText(1, 1), WString(L"b"));
    EXPECT_EQ(annotated.GetListTextCount(3), 0);
    EXPECT_EQ(log.Count(kSource, 1200), 1u);
    annotated.ClearListTexts(7);
    EXPECT_EQ(log.Count(kSource, 1240), 1u);
    EXPECT_EQ(annotated.GetListTextCount(1), 2);
    annotated.ClearListTexts(1);
    EXPECT_EQ(annotated.GetListTextCount(1), 0);
}

TEST(TSRecordList, AddRecordNamingAndBadIndexes)
{
    QVTSRecordList list;
    auto* named = new QVTSResectionElement();
    named->SetName(WString(L"P1"));
    // Names flow both ways: a list without a name takes the one of the record added, and a record
    // without a name takes the list's. The list takes over the records, so the test deletes none.
    list.AddRecord(named);
    EXPECT_EQ(list.GetName(), WString(L"P1"));
    auto* unnamed = new QVTSResectionElement();
    list.AddRecord(unnamed);
    EXPECT_EQ(unnamed->GetName(), WString(L"P1"));
    // Null is stored as an entry and counts, so a null from GetRecord can mean an empty entry or a
    // bad index; only the count tells them apart.
    list.AddRecord(nullptr);
    EXPECT_EQ(list.GetRecordCount(), 3);
    EXPECT_EQ(list.GetRecord(2), nullptr);
    EXPECT_EQ(list.GetRecord(-1), nullptr);
    EXPECT_EQ(list.GetRecord(3), nullptr);
}

TEST(TSRecordList, CopiesWithoutClonerKeepMeasurementsAndEmptyEntries)
{
    QVTSRecordSet set;
    set.SetInt(4);
    auto* element = new QVTSResectionElement();
    element->SetName(WString(L"K"));
    element->SetMeasurement(Meas(0, 1, 2, 3));
    element->SetElementMeasurement(Meas(0, 4, 5, 6));
    element->SetKnownPoint(QVCoordTriple(1, 2, 3));
    set.AddRecord(element);
    set.AddRecord(nullptr);

    // There is no cloner to pass on, yet the copied element must have measurements of its own,
    // since otherwise two records would hold the same one. The null entry keeps its place, so
    // indices match those of the source.
    const QVTSRecordSet copy(set);
    EXPECT_EQ(copy.GetInt(), 4u);
    ASSERT_EQ(copy.GetRecordCount(), 2);
    EXPECT_EQ(copy.GetRecord(1), nullptr);
    const auto* copied = dynamic_cast<const QVTSResectionElement*>(copy.GetRecord(0));
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, element);
    ASSERT_NE(copied->GetMeasurement(), nullptr);
    EXPECT_NE(copied->GetMeasurement(), element->GetMeasurement());
    EXPECT_EQ(copied->GetMeasurement()->GetValue(2), 3.0);
    ASSERT_NE(copied->GetElementMeasurement(), nullptr);
    EXPECT_EQ(copied->GetElementMeasurement()->GetValue(0), 4.0);
    ASSERT_NE(copied->GetKnownPoint(), nullptr);

    QVTSRecordSet assigned;
    assigned.AddRecord(new QVTSTextRecord());
    assigned = set;
    EXPECT_EQ(assigned.GetRecordCount(), 2);
    EXPECT_EQ(assigned.GetInt(), 4u);
    // Assigning to itself must not clear the list before reading from it, which would leave no
    // records.
    assigned = assigned;
    EXPECT_EQ(assigned.GetRecordCount(), 2);
}

TEST(TSResection, CopyHoldsItsOwnElementsAndLists)
{
    QVTSResection resection(7);
    for (const wchar_t* name : {L"A", L"B"})
    {
        auto* list = new QVTSRecordList();
        auto* element = new QVTSResectionElement();
        element->SetName(WString(name));
        element->SetMeasurement(Meas(0, 1, 2, 3));
        element->SetElementMeasurement(Meas(0, 4, 5, 6));
        // The list has no name of its own yet and takes the element's, which is what
        // FindElementList goes by below.
        list->AddRecord(element);
        resection.AddElementList(list);
    }
    resection.AddElementList(nullptr);
    auto* parameters = new QVResectionParameters();
    parameters->SetFactor(2.0);
    resection.SetParameters(parameters);
    // Setting the held pointer again must not free it; the copy made further down still reads the
    // factor 2.0 from it.
    resection.SetParameters(parameters); // the same pointer stays
    resection.SetAttachments(new QVExternalDataList());
    resection.SetAttachments(new QVExternalDataList()); // the previous list is freed

    // CreateTSRecord makes an object of the same class and passes on the context number 7; the
    // contents come with CopyFrom, so a full copy needs both calls in this order.
    std::unique_ptr<QVTSRecord> made(CreateTSRecord(&resection));
    auto* copy = dynamic_cast<QVTSResection*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetContextInt(), 7u);
    copy->CopyFrom(resection, nullptr);
    ASSERT_EQ(copy->GetElementListCount(), 3);
    EXPECT_EQ(copy->GetElementList(2), nullptr);
    EXPECT_EQ(copy->GetElementList(-1), nullptr);
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(copy->GetElementList(i), resection.GetElementList(i));
        const auto* element = dynamic_cast<const QVTSResectionElement*>(copy->GetElementList(i)->GetRecord(0));
        ASSERT_NE(element, nullptr);
        ASSERT_NE(element->GetElementMeasurement(), nullptr);
        EXPECT_NE(element->GetElementMeasurement(),
                  dynamic_cast<const QVTSResectionElement*>(resection.GetElementList(i)->GetRecord(0))
                      ->GetElementMeasurement());
    }
    EXPECT_EQ(copy->FindElementList(WString(L"B")), copy->GetElementList(1));
    EXPECT_EQ(copy->FindElementList(WString(L"C")), nullptr);
    ASSERT_NE(copy->GetParameters(), nullptr);
    EXPECT_NE(copy->GetParameters(), parameters);
    EXPECT_DOUBLE_EQ(copy->GetParameters()->GetFactor(), 2.0);
    EXPECT_NE(copy->GetAttachments(), nullptr);
    EXPECT_NE(copy->GetAttachments(), resection.GetAttachments());
}

TEST(TSShot, CopyWithoutClonerCopiesEveryMeasurement)
{
    QVTSAnnotatedShot shot(4);
    shot.SetName(WString(L"S"));
    shot.SetSecondName(WString(L"S2"));
    shot.SetHeight(1.8);
    shot.SetMeasurement(Meas(0, 1, 2, 3));
    shot.SetSecondMeasurement(Meas(1, 1, 2, 3));
    shot.SetObservationValues(7, 8, 9);
    shot.SetThirdMeasurement(Meas(6, 5));
    // A plain shot starts with 1, so 0 shows that the number was copied and not just left at its
    // default.
    shot.SetInt(0);
    shot.AddListText(0, WString(L"t"));
    QVTSResection station;
    shot.SetStationRecord(&station);
    shot.SetAttachments(new QVExternalDataList());
    shot.SetAttachments(new QVExternalDataList()); // the previous list is freed
    shot.SetAttachments(shot.GetAttachments());    // the held list stays

    std::unique_ptr<QVTSRecord> made(CreateTSRecord(&shot));
    auto* copy = dynamic_cast<QVTSAnnotatedShot*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetShotType(), 4u);
    copy->CopyFrom(shot, nullptr);
    EXPECT_EQ(copy->GetName(), WString(L"S"));
    EXPECT_EQ(copy->GetSecondName(), WString(L"S2"));
    EXPECT_DOUBLE_EQ(copy->GetHeight(), 1.8);
    EXPECT_EQ(copy->GetInt(), 0u);
    EXPECT_EQ(copy->GetStationRecord(), &station);
    for (auto get : {&QVTSRecord::GetMeasurement, &QVTSRecord::GetSecondMeasurement})
    {
        ASSERT_NE((copy->*get)(), nullptr);
        EXPECT_NE((copy->*get)(), (shot.*get)());
    }
    ASSERT_NE(copy->GetObservationMeasurement(), nullptr);
    EXPECT_EQ(copy->GetObservationMeasurement()->GetValue(2), 9.0);
    ASSERT_NE(copy->GetThirdMeasurement(), nullptr);
    EXPECT_EQ(copy->GetThirdMeasurement()->GetType(), 6u);
    EXPECT_EQ(copy->GetListText(0, 0), WString(L"t"));
    ASSERT_NE(copy->GetAttachments(), nullptr);
    EXPECT_NE(copy->GetAttachments(), shot.GetAttachments());

    // A source without a measurement clears it.
    shot.ClearSecondMeasurement();
    copy->CopyFrom(shot, nullptr);
    EXPECT_EQ(copy->GetSecondMeasurement(), nullptr);
}

TEST(RawGeneric, ValueBlockAndClone)
{
    QVRawValueBlock block(4);
    EXPECT_EQ(block.GetValue(3), -1.0);
    block.SetValue(3, 5.0);
    block.SetValue(1, 2.0);
    EXPECT_EQ(block.GetValue(1), 2.0);

    QVRawGenericRecord record(7);
    record.SetValueBlock(block);
    QVRawValueBlock second(5);
    second.SetValue(0, 9.0);
    QVRawValueBlock* held = record.GetValueBlock();
    // A second block is written into the one already held, not put in its place, so a pointer
    // fetched earlier stays valid and shows the new value 9 and code 5.
    record.SetValueBlock(second);
    EXPECT_EQ(record.GetValueBlock(), held);
    EXPECT_EQ(held->GetValue(0), 9.0);
    EXPECT_EQ(held->GetCode(), 5u);

    QVPoint point;
    QVKeyedTextRecord keyed;
    QVValueObsSession session;
    // These three are links only: they lead to stack objects that the record must not free, and
    // the clone names the same ones. The value block is different, as the clone gets its own.
    record.SetObject(&point);
    record.SetKeyedRecord(&keyed);
    record.SetSession(&session);
    record.SetValue4(4.0);
    record.SetTime(DateTime(2024, 5, 1, 10, 0, 0));
    std::unique_ptr<QVRawGenericRecord> clone(record.Clone());
    EXPECT_EQ(clone->GetSubKind(), 7u);
    EXPECT_EQ(clone->GetObject(), &point);
    EXPECT_EQ(clone->GetKeyedRecord(), &keyed);
    EXPECT_EQ(clone->GetSession(), &session);
    EXPECT_EQ(clone->GetValue4(), 4.0);
    EXPECT_EQ(*clone->GetTime(), *record.GetTime());
    ASSERT_NE(clone->GetValueBlock(), nullptr);
    EXPECT_NE(clone->GetValueBlock(), record.GetValueBlock());
    EXPECT_EQ(clone->GetRawKind(), 2u);
}

namespace {

// The raw list is new for each test. Add names the record, hands it over to the list and returns
// the pointer with its own type, so that a test can go on changing a record it no longer owns.
struct RawDataFixture : ::testing::Test
{
    QVRawData raw;

    template <class T>
    T* Add(const wchar_t* name, T* record)
    {
        record->SetName(WString(name));
        raw.Add(record);
        return record;
    }
};

} // namespace

TEST_F(RawDataFixture, FindLastRecord)
{
    // The records share the name P, so only kind, state and position decide which is found. The
    // order matters: the search prefers the latest match, and the reference record is last.
    auto* shot = Add(L"P", new QVTSShot());
    auto* inactive = Add(L"P", new QVTSShot());
    inactive->SetInt(2);
    Add(L"P", new QVTSPointBacksight());
    raw.Add(nullptr);
    auto* gnss = Add(L"P", new QVGnssObservation());
    auto* generic = Add(L"P", new QVRawGenericRecord(1));
    Add(L"P", new QVRawDataRef());

    // With the third argument true, the backsight and the shot whose number is 2 are passed over,
    // and the search goes back to the very first record.
    EXPECT_EQ(raw.FindLastRecord(0, WString(L"P"), true, false), shot);
    EXPECT_EQ(dynamic_cast<QVTSRecord*>(raw.FindLastRecord(0, WString(L"P"), false, false))->GetRecordKind(), 1u);
    EXPECT_EQ(raw.FindLastRecord(1, WString(L"P"), false, false), gnss);
    EXPECT_EQ(raw.FindLastRecord(2, WString(L"P"), false, false), generic);
    // Kind 4 is not tied to one family; it passes over the reference at the end and gives the
    // generic record just before it.
    EXPECT_EQ(raw.FindLastRecord(4, WString(L"P"), false, false), generic);
    EXPECT_EQ(raw.FindLastRecord(0, WString(L"Q"), false, false), nullptr);
    // The last record is a session reference: lastOnly finds nothing.
    EXPECT_EQ(raw.FindLastRecord(4, WString(L"P"), false, true), nullptr);
    EXPECT_EQ(raw.FindLastRecord(3, WString(L"P"), false, false), nullptr);

    // 0xFFFFFFFF does not restrict the observation kind; a new QVGnssObservation matches 2, while
    // asking for 0 finds nothing.
    EXPECT_EQ(raw.FindLastGnssRecord(0xFFFFFFFFu, WString(L"P"), false, false), gnss);
    EXPECT_EQ(raw.FindLastGnssRecord(2, WString(L"P"), true, false), gnss);
    EXPECT_EQ(raw.FindLastGnssRecord(0, WString(L"P"), false, false), nullptr);
    EXPECT_EQ(raw.FindLastGnssRecord(2, WString(L"P"), false, true), nullptr);
}

TEST_F(RawDataFixture, GetTimeRange)
{
    DateTime start(2000, 1, 1, 0, 0, 0);
    DateTime end = start;
    EXPECT_FALSE(raw.GetTimeRange(start, end));
    EXPECT_EQ(start, DateTime(2000, 1, 1, 0, 0, 0));

    Add(L"R", new QVRawDataRef())->SetTime(DateTime(2024, 1, 1, 7, 0, 0));
    EXPECT_FALSE(raw.GetTimeRange(start, end));

    Add(L"A", new QVTSShot())->SetTime(DateTime(2024, 1, 1, 10, 0, 0));
    Add(L"B", new QVTSShot())->SetTime(DateTime(2024, 1, 1, 9, 0, 0));
    raw.Add(nullptr);
    // Both ends are 10:00 although the second shot holds 9:00, so start is not simply the smallest
    // time of the total-station records; the GNSS time of 8:00 added next does move it.
    ASSERT_TRUE(raw.GetTimeRange(start, end));
    EXPECT_EQ(start, DateTime(2024, 1, 1, 10, 0, 0));
    EXPECT_EQ(end, DateTime(2024, 1, 1, 10, 0, 0));

    Add(L"G", new QVGnssObservation())->SetTime(DateTime(2024, 1, 1, 8, 0, 0));
    ASSERT_TRUE(raw.GetTimeRange(start, end));
    EXPECT_EQ(start, DateTime(2024, 1, 1, 8, 0, 0));
    EXPECT_EQ(end, DateTime(2024, 1, 1, 10, 0, 0));

    // Resection elements count as total-station records; empty entries are passed over.
    auto* resection = Add(L"S", new QVTSResection());
    auto* list = new QVTSRecordList();
    auto* element = new QVTSResectionElement();
    element->SetTime(DateTime(2024, 1, 1, 11, 0, 0));
    list->AddRecord(element);
    list->AddRecord(nullptr);
    resection->AddElementList(list);
    resection->AddElementList(nullptr);
    ASSERT_TRUE(raw.GetTimeRange(start, end));
    EXPECT_EQ(end, DateTime(2024, 1, 1, 11, 0, 0));
}

TEST_F(RawDataFixture, CompleteFromFollowingRecordAndBadIndexes)
{
    auto* first = Add(L"A", new QVTSAzimuthBacksight());
    first->SetMeasurement(Meas(5, 10, 20, 30));
    Add(L"B", new QVTSPointBacksight())->SetMeasurement(Meas(0, 1, 2, 3));
    auto* third = Add(L"C", new QVTSAzimuthBacksight());
    third->SetMeasurement(Meas(5, 10, 20, 30));
    Add(L"G", new QVGnssObservation());
    // Takes a value over from the next record: slot 1 of B, 2.0, goes to slot 2 of A, while slot 0
    // of A stays 10. C is followed by a GNSS record and keeps its 30.
    raw.CompleteFromFollowingRecord();
    EXPECT_EQ(first->GetMeasurement()->GetValue(2), 2.0);
    EXPECT_EQ(first->GetMeasurement()->GetValue(0), 10.0);
    EXPECT_EQ(third->GetMeasurement()->GetValue(2), 30.0);

    EXPECT_EQ(raw.GetRecord(-1), nullptr);
    EXPECT_EQ(raw.GetRecord(raw.GetCount()), nullptr);
    raw.Remove(-1);
    raw.Remove(raw.GetCount());
    EXPECT_EQ(raw.GetCount(), 4);
    raw.Remove(0);
    EXPECT_EQ(raw.GetCount(), 3);
}

TEST(RawRecordFactory, EveryFamily)
{
    struct Case
    {
        std::unique_ptr<QVRawRecord> source;
        std::uint32_t family;
    };
    Case cases[] = {{std::make_unique<QVTSShot>(3, 9), 0},
                    {std::make_unique<QVTSStakeout>(), 0},
                    {std::make_unique<QVGnssObservation>(), 1},
                    {std::make_unique<QVRawGenericRecord>(5), 2},
                    {std::make_unique<QVRawDataRef>(), 3}};
    for (const Case& c : cases)
    {
        std::unique_ptr<QVRawRecord> made(CreateRawRecord(c.source.get()));
        ASSERT_NE(made, nullptr) << c.family;
        EXPECT_EQ(made->GetRawKind(), c.family);
        // typeid gives the class of the object itself only when applied to an object of a
        // polymorphic class, so it gets references; for the pointers it would compare the declared
        // types and prove nothing.
        const QVRawRecord& madeRecord = *made;
        const QVRawRecord& sourceRecord = *c.source;
        EXPECT_EQ(typeid(madeRecord), typeid(sourceRecord));
    }
    std::unique_ptr<QVRawRecord> shot(CreateRawRecord(cases[0].source.get()));
    EXPECT_EQ(static_cast<QVTSShot*>(shot.get())->GetShotType(), 3u);
    EXPECT_EQ(static_cast<QVTSShot*>(shot.get())->GetContextInt(), 9u);
    std::unique_ptr<QVRawRecord> generic(CreateRawRecord(cases[3].source.get()));
    EXPECT_EQ(static_cast<QVRawGenericRecord*>(generic.get())->GetSubKind(), 5u);
    EXPECT_EQ(CreateRawRecord(nullptr), nullptr);
}

TEST(RawRecordCloner, RecordsMeasurementsAndStationsAreRelinked)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto* dataset = new QVDataset(WString(L"A"));
    source.AddDataset(dataset);
    auto* raw = new QVRawData();
    auto* station = new QVTSResection();
    station->SetName(WString(L"STN"));
    station->SetMeasurement(Meas(4, 1, 2, 3));
    raw->Add(station);
    auto* shot = new QVTSShot();
    shot->SetName(WString(L"P"));
    QVTSMeasurement m = Meas(0, 1, 2, 3);
    const QVNamedConstant constant(WString(L"C"), 0.5);
    m.SetConstantFrom(&constant, &source);
    shot->SetMeasurement(m);
    shot->SetStationRecord(station);
    raw->Add(shot);
    auto* generic = new QVRawGenericRecord(3);
    generic->SetName(WString(L"G"));
    raw->Add(generic);
    dataset->SetRawData(raw);

    QVDataCloner cloner(&source, &target);
    // Only the shot is asked for, yet its station must come along, and the link of the copy must
    // lead to the copied station and not back into the source. The cast to QVRawRecord* selects
    // the overload for raw records.
    auto* shotCopy = dynamic_cast<QVTSShot*>(cloner.CloneObject(static_cast<QVRawRecord*>(shot), dataset));
    ASSERT_NE(shotCopy, nullptr);
    QVTSRecord* stationCopy = shotCopy->GetStationRecord();
    ASSERT_NE(stationCopy, nullptr);
    EXPECT_NE(stationCopy, station);
    EXPECT_EQ(stationCopy->GetName(), WString(L"STN"));
    ASSERT_NE(shotCopy->GetMeasurement(), nullptr);
    EXPECT_NE(shotCopy->GetMeasurement(), shot->GetMeasurement());
    ASSERT_NE(shotCopy->GetMeasurement()->GetConstantRecord(), nullptr);
    // The constant moves with the measurement: the copy has another record with the same 0.5,
    // unlike a copy made without a cloner, which shares the one of the source.
    EXPECT_NE(shotCopy->GetMeasurement()->GetConstantRecord(), shot->GetMeasurement()->GetConstantRecord());
    EXPECT_DOUBLE_EQ(shotCopy->GetMeasurement()->GetConstantValue(), 0.5);
    // The cloner remembers what it copied, so asking for the station again gives the same object
    // and no second one.
    EXPECT_EQ(cloner.CloneObject(static_cast<QVRawRecord*>(station), dataset), stationCopy);
    QVRawRecord* genericCopy = cloner.CloneObject(static_cast<QVRawRecord*>(generic), dataset);
    ASSERT_NE(genericCopy, nullptr);
    EXPECT_EQ(static_cast<QVRawGenericRecord*>(genericCopy)->GetSubKind(), 3u);
    QVDataset* targetDataset = target.FindDataset(WString(L"A"));
    ASSERT_NE(targetDataset, nullptr);
    EXPECT_EQ(targetDataset->GetRawData()->GetCount(), 3);

    // Each request gives a fresh measurement that its owner may free.
    std::unique_ptr<QVTSMeasurement> one(cloner.CloneObject(static_cast<const QVTSMeasurement*>(&m)));
    std::unique_ptr<QVTSMeasurement> two(cloner.CloneObject(static_cast<const QVTSMeasurement*>(&m)));
    EXPECT_NE(one.get(), two.get());
}

TEST(RawRecordCloner, AttributeSetsFollowTheirTotalStationRecord)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto* dataset = new QVDataset(WString(L"A"));
    source.AddDataset(dataset);
    auto* raw = new QVRawData();
    auto* shot = new QVTSShot();
    shot->SetName(WString(L"P"));
    raw->Add(shot);
    dataset->SetRawData(raw);

    QVAttributeSetList sets;
    auto* set = new QVAttributeSetKind1(3);
    sets.Add(set);
    sets.SetRecordOfSet(0, shot);
    sets.SetRecordOfSet(1, shot); // no such set: nothing changes

    QVDataCloner cloner(&source, &target);
    // The same cloner copies the dataset first and the sets afterwards, so it can lead the set's
    // link from the source shot to the copy it already made.
    cloner.CloneObject(dataset);
    std::unique_ptr<QVAttributeSetList> copy(sets.Clone(&cloner));
    ASSERT_NE(copy->GetSet(0), nullptr);
    QVRawRecord* record = copy->GetSet(0)->GetRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record, shot);
    EXPECT_EQ(record->GetName(), WString(L"P"));
    EXPECT_NE(dynamic_cast<QVTSShot*>(record), nullptr);
}
