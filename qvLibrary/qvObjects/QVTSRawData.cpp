/*
 * Holds total-station measurements and raw survey records, copies them and searches the list that
 * owns them. A measurement keeps four numbers whose meaning depends on its type, and its accessors
 * read, compute or refuse a quantity by that type. Records own their measurements and optional
 * blocks, while a station is a plain reference to another record. Copying takes two steps:
 * CreateRawRecord or CreateTSRecord builds an empty record of the same kind, then CopyFrom fills
 * it, base class part first. With a QVDataCloner the referenced objects are cloned too; without
 * one the pointers are shared.
 */
#include "qvObjects/QVTSRawData.h"

#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVObsSession.h"
#include "qvUtils/QVDataCloner.h"
#include "qvUtils/QVUtils.h"
#include "zvlmath/Angle.h"
#include "zvlutils/Log.h"

#include <cmath>
#include <unordered_set>

namespace zvl::qv {

namespace {

constexpr const char* kSource = "qvObjects/QVTSRawData";
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Each number is handed to zvl_err_log as its line argument and identifies the function that
// reported. They are fixed values, so they stay the same when code in this file moves.
constexpr int kFaceLine = 616;
constexpr int kSlopeDistanceLine = 638;
constexpr int kHeightDifferenceLine = 656;
constexpr int kHorizontalDistanceLine = 673;
constexpr int kHorizontalAngleLine = 689;
constexpr int kZenithAngleLine = 715;
constexpr int kElevationAngleLine = 739;
constexpr int kAzimuthLine = 754;
constexpr int kOffsetValueLine = 767;
constexpr int kSetSlopeDistanceLine = 784;
constexpr int kSetHeightDifferenceLine = 803;
constexpr int kSetHorizontalDistanceLine = 820;
constexpr int kSetOffsetValueLine = 829;
constexpr int kSetHorizontalAngleLine = 846;
constexpr int kSetZenithAngleLine = 862;
constexpr int kSetAzimuthLine = 874;
constexpr int kTextCountLine = 1200;
constexpr int kTextGetLine = 1220;
constexpr int kTextAddLine = 1230;
constexpr int kTextClearLine = 1240;
constexpr int kResectionStationLine = 1811;
constexpr int kStakePointLine = 1957;

// Logs and returns NoValue in one expression, so a getter can refuse from inside a return or a
// conditional. Callers have to compare the result with NoValue before calculating with it.
double Refuse(int line)
{
    zvl_err_log(kSource, line, "");
    return QVTSMeasurement::NoValue;
}

// Adds one turn at most: -30 becomes 330, while 400 stays 400 and -400 becomes -40. The callers
// pass 90 minus an angle, so angles from 0 to 360 end up between 0 and 360.
double WithTurn(double value)
{
    return value < 0.0 ? value + 360.0 : value;
}

// The slot owns its object. An existing object is overwritten in place, so its address does not
// change; the address test skips the assignment when a caller passes back the very object held in
// the slot.
template <class T>
void StoreBlock(T*& slot, const T& value)
{
    if (!slot)
        slot = new T(value);
    else if (slot != &value)
        *slot = value;
}

// Setting the slot to null lets it be cleared twice, and makes the next StoreBlock allocate
// instead of writing to a deleted object.
template <class T>
void ClearBlock(T*& slot)
{
    delete slot;
    slot = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Vertical-angle conversion

double ConvertVerticalAngle(double angle, std::uint32_t mode, bool negate)
{
    // Mode 0 is tested first, so it returns the angle unchanged even when negate is set. For the
    // other modes negate takes precedence over the 90-degree conversion.
    if (mode == 0)
        return angle;
    if (negate)
        return -angle;
    // Mode 2 converts just the angles near 0 and 180 degrees and returns those near 90 and 270 as
    // they are: 30 gives 60, while 80 stays 80 and 300 stays 300.
    if (mode == 2)
    {
        // Angles from 315 up are moved below zero so that one test on the absolute value covers
        // both sides of 0. For example 330 becomes -30 and then converts to 120.
        double a = angle;
        if (a >= 315.0)
            a -= 360.0;
        if (std::fabs(a) <= 45.0 || (a >= 135.0 && a <= 225.0))
        {
            // With 180 the difference is -90, which is below -45 and so becomes 270. Results down
            // to -45 are kept without the added turn.
            double result = 90.0 - a;
            if (result < -45.0)
                result += 360.0;
            return result;
        }
        return a;
    }
    return WithTurn(90.0 - angle);
}

// Unlike the free function of the same name, this one has no special case for mode 2: each nonzero
// mode without negate gives 90 minus the angle, so 100 becomes -10 and then 350.
double QVTSMeasurement::ConvertVerticalAngle(double angle, std::uint32_t mode, bool negate)
{
    if (mode == 0)
        return angle;
    if (negate)
        return -angle;
    return WithTurn(90.0 - angle);
}

// ---------------------------------------------------------------------------------------------
// Measurement

QVTSMeasurement::QVTSMeasurement(std::uint32_t type) : m_type(type) {}

// An index outside 0 to 3 is ignored without a log entry. The typed setters below go through here
// after picking the index for the measurement's type.
void QVTSMeasurement::SetValue(int index, double value)
{
    if (index >= 0 && index < 4)
        m_values[index] = value;
}

double QVTSMeasurement::GetValue(int index) const
{
    // The -1.0 for a bad index cannot be told from a stored -1.0, so callers should check the
    // index themselves when that matters.
    return (index >= 0 && index < 4) ? m_values[index] : -1.0;
}

void QVTSMeasurement::SetType(std::uint32_t type) { m_type = type; }
std::uint32_t QVTSMeasurement::GetType() const { return m_type; }
void QVTSMeasurement::SetIntValue1(std::uint32_t value) { m_int1 = value; }
std::uint32_t QVTSMeasurement::GetIntValue1() const { return m_int1; }
void QVTSMeasurement::SetIntValue2(std::uint32_t value) { m_int2 = value; }
std::uint32_t QVTSMeasurement::GetIntValue2() const { return m_int2; }
void QVTSMeasurement::SetIntValue3(std::uint32_t value) { m_int3 = value; }
std::uint32_t QVTSMeasurement::GetIntValue3() const { return m_int3; }

// The three switches share m_flags, with bit values 1, 2 and 4. Each setter changes its own bit
// and keeps the others; the cast is there because the bit operations produce a wider integer.
void QVTSMeasurement::SetFlag1(bool on) { m_flags = static_cast<std::uint8_t>(on ? (m_flags | 1u) : (m_flags & ~1u)); }
bool QVTSMeasurement::GetFlag1() const { return (m_flags & 1u) != 0; }
void QVTSMeasurement::SetSetClosed(bool on) { m_flags = static_cast<std::uint8_t>(on ? (m_flags | 2u) : (m_flags & ~2u)); }
bool QVTSMeasurement::IsSetClosed() const { return (m_flags & 2u) != 0; }
void QVTSMeasurement::SetFlag3(bool on) { m_flags = static_cast<std::uint8_t>(on ? (m_flags | 4u) : (m_flags & ~4u)); }
bool QVTSMeasurement::GetFlag3() const { return (m_flags & 4u) != 0; }
// Stores 1 or 2, both of which IsFace2 accepts as an explicit answer. After this call the face is
// no longer derived from the zenith angle.
void QVTSMeasurement::SetFace2(bool face2) { m_face = face2 ? 2u : 1u; }

bool QVTSMeasurement::IsFace2() const
{
    // An explicitly stored face wins over the angle. Any other value of m_face means the face has
    // to be worked out below.
    if (m_face == 1 || m_face == 2)
        return m_face == 2;
    if (m_type != e_HVS && m_type != e_HVD && m_type != e_VA)
        return false;
    const double zenith = GetZenithAngle();
    // ZenithOf handles all three types let through above, so this matches when the angle itself
    // equals NoValue. Such a measurement counts as not being face 2.
    if (zenith == NoValue)
    {
        zvl_err_log(kSource, kFaceLine, "");
        return false;
    }
    return zvl::math::IsFace2(zenith);
}

// Reports success separately from the angle, so GetZenithAngle and GetElevationAngle can share it
// and each log a refusal under its own number. On failure out is left untouched.
bool QVTSMeasurement::ZenithOf(double& out) const
{
    switch (m_type)
    {
    case e_HVS:
    case e_HV: out = m_values[1]; return true;
    case e_VA: out = m_values[0]; return true;
    // Derives the angle from horizontal distance (index 1) and height difference (index 2). With
    // 100 and 100, atan2 gives 45 degrees and the zenith is 45; with 100 and -100 it is 135. A
    // negative distance can push the difference below zero, and WithTurn brings it back: -100 and
    // 100 give -45, then 315.
    case e_HVD: out = WithTurn(90.0 - std::atan2(m_values[2], m_values[1]) * kRadToDeg); return true;
    // The same formula as for e_HVD, but this type has no horizontal angle, so distance and height
    // difference sit one index lower.
    case e_HDVD: out = WithTurn(90.0 - std::atan2(m_values[1], m_values[0]) * kRadToDeg); return true;
    default: return false;
    }
}

double QVTSMeasurement::GetHorizontalAngle() const
{
    switch (m_type)
    {
    case e_HVS:
    case e_HVD:
    case e_HV:
    case e_HA: return m_values[0];
    // For e_BRGAZ index 0 holds the azimuth, so the horizontal angle moves to index 1.
    // SetHorizontalAngle and SetAzimuth rely on the same layout.
    case e_BRGAZ: return m_values[1];
    default: return Refuse(kHorizontalAngleLine);
    }
}

double QVTSMeasurement::GetAzimuth() const
{
    return m_type == e_BRGAZ ? m_values[0] : Refuse(kAzimuthLine);
}

double QVTSMeasurement::GetZenithAngle() const
{
    double zenith = 0.0;
    return ZenithOf(zenith) ? zenith : Refuse(kZenithAngleLine);
}

double QVTSMeasurement::GetElevationAngle() const
{
    double zenith = 0.0;
    // Angles below the horizon come back as large positive values, not negative ones: a zenith of
    // 100 gives -10 and then 350.
    return ZenithOf(zenith) ? WithTurn(90.0 - zenith) : Refuse(kElevationAngleLine);
}

double QVTSMeasurement::GetHorizontalDistance() const
{
    switch (m_type)
    {
    // The stored values are a zenith angle in degrees and a slope distance. A zenith of 60 with a
    // slope of 100 gives about 86.6 here and 50 in GetHeightDifference.
    case e_HVS: return std::sin(m_values[1] * kDegToRad) * m_values[2];
    case e_HVD:
    case e_Offset: return m_values[1];
    case e_HDVD:
    case e_HD: return m_values[0];
    default: return Refuse(kHorizontalDistanceLine);
    }
}

double QVTSMeasurement::GetHeightDifference() const
{
    switch (m_type)
    {
    case e_HVS: return std::cos(m_values[1] * kDegToRad) * m_values[2];
    case e_HVD: return m_values[2];
    // e_Offset keeps the height difference at index 0, the horizontal distance at index 1 and the
    // offset at index 2, so its order is the reverse of e_HDVD for the first two.
    case e_Offset: return m_values[0];
    case e_HDVD: return m_values[1];
    case e_VD: return m_values[0];
    default: return Refuse(kHeightDifferenceLine);
    }
}

double QVTSMeasurement::GetSlopeDistance() const
{
    switch (m_type)
    {
    case e_HVS: return m_values[2];
    case e_SD: return m_values[0];
    // The two legs are combined by Pythagoras, so 3 and 4 give 5. The sign of the height
    // difference is lost in the square.
    case e_HVD: return std::sqrt(m_values[1] * m_values[1] + m_values[2] * m_values[2]);
    case e_HDVD: return std::sqrt(m_values[0] * m_values[0] + m_values[1] * m_values[1]);
    default: return Refuse(kSlopeDistanceLine);
    }
}

double QVTSMeasurement::GetOffsetValue() const
{
    return m_type == e_Offset ? m_values[2] : Refuse(kOffsetValueLine);
}

// The setters accept just the types that store the quantity directly. On other types they log and
// change nothing, because a computed quantity has no slot of its own to write to.
void QVTSMeasurement::SetHorizontalAngle(double value)
{
    switch (m_type)
    {
    case e_HVS:
    case e_HVD:
    case e_HV:
    case e_HA: SetValue(0, value); break;
    case e_BRGAZ: SetValue(1, value); break;
    default: zvl_err_log(kSource, kSetHorizontalAngleLine, "");
    }
}

void QVTSMeasurement::SetAzimuth(double value)
{
    if (m_type == e_BRGAZ)
        SetValue(0, value);
    else
        zvl_err_log(kSource, kSetAzimuthLine, "");
}

// e_HVD and e_HDVD are refused although GetZenithAngle can compute an angle for them: they store
// distances, from which the angle follows.
void QVTSMeasurement::SetZenithAngle(double value)
{
    switch (m_type)
    {
    case e_HVS:
    case e_HV: SetValue(1, value); break;
    case e_VA: SetValue(0, value); break;
    default: zvl_err_log(kSource, kSetZenithAngleLine, "");
    }
}

// e_HVS is refused here, since its horizontal distance is calculated from the zenith angle and
// slope distance. Change those two values instead.
void QVTSMeasurement::SetHorizontalDistance(double value)
{
    switch (m_type)
    {
    case e_HVD:
    case e_Offset: SetValue(1, value); break;
    case e_HDVD:
    case e_HD: SetValue(0, value); break;
    default: zvl_err_log(kSource, kSetHorizontalDistanceLine, "");
    }
}

void QVTSMeasurement::SetHeightDifference(double value)
{
    switch (m_type)
    {
    case e_HVD: SetValue(2, value); break;
    case e_Offset: SetValue(0, value); break;
    case e_HDVD: SetValue(1, value); break;
    case e_VD: SetValue(0, value); break;
    default: zvl_err_log(kSource, kSetHeightDifferenceLine, "");
    }
}

void QVTSMeasurement::SetSlopeDistance(double value)
{
    switch (m_type)
    {
    case e_HVS: SetValue(2, value); break;
    case e_SD: SetValue(0, value); break;
    default: zvl_err_log(kSource, kSetSlopeDistanceLine, "");
    }
}

void QVTSMeasurement::SetOffsetValue(double value)
{
    if (m_type == e_Offset)
        SetValue(2, value);
    else
        zvl_err_log(kSource, kSetOffsetValueLine, "");
}

// Setting a record also zeroes the code, because GetConstantValue uses the record only while the
// code is 0. Passing null drops the record but leaves the code as it was.
void QVTSMeasurement::SetConstantRecord(QVNamedConstant* constant)
{
    m_constant = constant;
    if (constant)
        m_constantCode = 0;
}

// Keeps the object returned by data, not the one passed in, so the measurement refers to the
// constant of that data set. If either argument or the returned object is null, the present
// constant stays.
void QVTSMeasurement::SetConstantFrom(const QVNamedConstant* constant, QVData* data)
{
    if (!constant || !data)
        return;
    if (QVNamedConstant* kept = data->FindOrAddNamedConstant(*constant))
        SetConstantRecord(kept);
}

// A nonzero code hides the record, and the result is then 0.0, the same as with no record at all.
double QVTSMeasurement::GetConstantValue() const
{
    return (m_constantCode == 0 && m_constant) ? m_constant->GetValue() : 0.0;
}

// Copies the measurement's own values directly and sends just the named constant through the
// cloner. Without a cloner both measurements refer to the same constant.
void QVTSMeasurement::CopyFrom(const QVTSMeasurement& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    for (int i = 0; i < 4; ++i)
        m_values[i] = source.m_values[i];
    m_firstTexts = source.m_firstTexts;
    m_secondTexts = source.m_secondTexts;
    m_type = source.m_type;
    m_int1 = source.m_int1;
    m_int2 = source.m_int2;
    m_int3 = source.m_int3;
    m_constantCode = source.m_constantCode;
    m_face = source.m_face;
    m_flags = source.m_flags;
    // Comes after the code is copied, because SetConstantRecord resets the code to 0 whenever it
    // receives a record.
    if (source.m_constant)
        SetConstantRecord(cloner ? cloner->CloneObject(source.m_constant) : source.m_constant);
}

QVTSMeasurement* QVTSMeasurement::CopyOf(const QVTSMeasurement* source, QVDataCloner* cloner)
{
    if (!source)
        return nullptr;
    // e_HVS is only a starting type for the constructor; CopyFrom replaces it with the source's
    // type. The caller owns the returned object.
    auto* copy = new QVTSMeasurement(e_HVS);
    copy->CopyFrom(*source, cloner);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Record base

QVTSRecord::~QVTSRecord()
{
    // Frees what the record owns. The station is left alone, as it is a reference to a record that
    // is owned elsewhere.
    ClearSlot(m_measurement);
    ClearSlot(m_secondMeasurement);
    ClearBlock(m_meteo);
    ClearBlock(m_equipment);
    ClearBlock(m_auxiliary);
}

void QVTSRecord::StoreMeasurement(QVTSMeasurement*& slot, const QVTSMeasurement& measurement)
{
    StoreBlock(slot, measurement);
}

// Makes the slot hold a separate copy of source. Unlike StoreMeasurement it swaps the object
// itself, so pointers taken from the slot earlier are no longer valid afterwards. Without a
// cloner, a null source empties the slot.
void QVTSRecord::ReplaceMeasurement(QVTSMeasurement*& slot, const QVTSMeasurement* source, QVDataCloner* cloner)
{
    if (source == slot && source)
        return;
    // The copy is made before the old object is deleted, so the slot still holds its old
    // measurement if copying throws.
    QVTSMeasurement* copy = cloner ? cloner->CloneObject(source) : QVTSMeasurement::CopyOf(source, nullptr);
    delete slot;
    slot = copy;
}

void QVTSRecord::ClearSlot(QVTSMeasurement*& slot)
{
    delete slot;
    slot = nullptr;
}

void QVTSRecord::ClearMeasurement() { ClearSlot(m_measurement); }
void QVTSRecord::SetMeasurement(const QVTSMeasurement& measurement) { StoreMeasurement(m_measurement, measurement); }
void QVTSRecord::ClearSecondMeasurement() { ClearSlot(m_secondMeasurement); }
void QVTSRecord::SetSecondMeasurement(const QVTSMeasurement& measurement)
{
    StoreMeasurement(m_secondMeasurement, measurement);
}

// The result tells whether the link was accepted. This version accepts any record, null included,
// and does not take ownership; QVTSResection refuses.
bool QVTSRecord::SetStationRecord(QVTSRecord* station)
{
    m_station = station;
    return true;
}

void QVTSRecord::SetMeteo(const QVMeteoData& meteo) { StoreBlock(m_meteo, meteo); }
void QVTSRecord::ClearMeteo() { ClearBlock(m_meteo); }
void QVTSRecord::SetEquipment(const QVEquipmentInfo& equipment) { StoreBlock(m_equipment, equipment); }
void QVTSRecord::ClearEquipment() { ClearBlock(m_equipment); }
void QVTSRecord::ClearAuxiliaryInfo() { ClearBlock(m_auxiliary); }

void QVTSRecord::SetAuxiliaryInfo(const QVAuxiliaryInfo& info)
{
    if (!m_auxiliary)
        m_auxiliary = new QVAuxiliaryInfo();
    // Guards against a caller passing back the record's own block. The test is harmless after a
    // fresh allocation, since the new object cannot have the address of info.
    if (m_auxiliary == &info)
        return;
    m_auxiliary->text = info.text;
    for (int i = 0; i < 4; ++i)
    {
        m_auxiliary->wide[i] = info.wide[i];
        m_auxiliary->narrow[i] = info.narrow[i];
    }
}

// The chains below walk station references; a reference that comes back to a record already seen
// ends the walk.
bool QVTSRecord::GetMeteo(QVMeteoData& out) const
{
    // A record's own block wins, then its session's data, and then the same two steps repeat for
    // its station. A shot without meteo data therefore uses what was set on its station, or on
    // that station's session.
    std::unordered_set<const QVTSRecord*> seen;
    for (const QVTSRecord* record = this; record && seen.insert(record).second; record = record->GetStationRecord())
    {
        if (record->m_meteo)
        {
            out = *record->m_meteo;
            return true;
        }
        if (record->m_session && record->m_session->GetMeteo(out))
            return true;
    }
    return false;
}

bool QVTSRecord::GetEquipment(QVEquipmentInfo& out) const
{
    // Searches in the same order as GetMeteo: own block, session, then the station chain. The
    // nearest record with data decides, and blocks are not merged.
    std::unordered_set<const QVTSRecord*> seen;
    for (const QVTSRecord* record = this; record && seen.insert(record).second; record = record->GetStationRecord())
    {
        if (record->m_equipment)
        {
            out = *record->m_equipment;
            return true;
        }
        if (record->m_session && record->m_session->GetEquipment(out))
            return true;
    }
    return false;
}

bool QVTSRecord::GetAuxiliaryInfo(QVAuxiliaryInfo& out) const
{
    std::unordered_set<const QVTSRecord*> seen;
    for (const QVTSRecord* record = this; record && seen.insert(record).second; record = record->GetStationRecord())
    {
        // Sessions are not asked for auxiliary data, just the records along the chain. If none has
        // a block, out keeps its previous contents.
        if (const QVAuxiliaryInfo* info = record->m_auxiliary)
        {
            out.text = info->text;
            for (int i = 0; i < 4; ++i)
            {
                out.wide[i] = info->wide[i];
                out.narrow[i] = info->narrow[i];
            }
            return true;
        }
    }
    return false;
}

// While the session has a first reference, that item's text hides the record's own m_text.
// CopyFrom therefore reads m_text directly, so the copy receives the record's text and not the
// session's.
const zvl::WString& QVTSRecord::GetText() const
{
    if (m_session)
    {
        if (const QVNumberedItem* reference = m_session->GetFirstReference())
            return reference->GetText();
    }
    return m_text;
}

void QVTSRecord::SetCoordinates(const QVCoordTriple& coordinates)
{
    if (&coordinates != &m_coordinates)
        m_coordinates = coordinates;
}

void QVTSRecord::SetSecondCoordinates(const QVCoordTriple& coordinates)
{
    if (&coordinates != &m_secondCoordinates)
        m_secondCoordinates = coordinates;
}

// Fills the part shared by all total-station records; derived classes call this first and then add
// their own fields. Names go through setters, the rest is assigned directly.
void QVTSRecord::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_height = source.m_height;
    m_extraValue = source.m_extraValue;
    m_intValue = source.m_intValue;
    m_time = source.m_time;
    m_flag = source.m_flag;
    m_text = source.m_text;
    m_coordinates = source.m_coordinates;
    m_secondCoordinates = source.m_secondCoordinates;
    // A block missing in the source is also removed from the target, so no old weather data
    // remains on a reused record. Equipment and auxiliary data follow the same rule.
    if (source.m_meteo)
        SetMeteo(*source.m_meteo);
    else
        ClearMeteo();
    if (source.m_equipment)
        SetEquipment(*source.m_equipment);
    else
        ClearEquipment();
    if (source.m_auxiliary)
        SetAuxiliaryInfo(*source.m_auxiliary);
    else
        ClearAuxiliaryInfo();
    // The measurements are owned: without a cloner they are copied by value too.
    ReplaceMeasurement(m_measurement, source.m_measurement, cloner);
    ReplaceMeasurement(m_secondMeasurement, source.m_secondMeasurement, cloner);
    if (cloner)
    {
        // The station is handed to the cloner as its QVRawRecord base, together with the current
        // source data set, and the result is cast back. If the clone is not a QVTSRecord, the link
        // becomes null.
        if (QVTSRecord* station = source.GetStationRecord())
            SetStationRecord(dynamic_cast<QVTSRecord*>(
                cloner->CloneObject(static_cast<QVRawRecord*>(station), cloner->GetCurrentSourceDataset())));
        if (source.m_session)
            SetSession(cloner->CloneObject(source.m_session));
    }
    else
    {
        // A plain copy stays attached to the same station and session objects as the source, so
        // both must outlive it or be replaced.
        SetStationRecord(source.GetStationRecord());
        SetSession(source.m_session);
    }
}

// ---------------------------------------------------------------------------------------------
// Observation kinds

QVTSObservation::QVTSObservation(std::uint32_t integer)
{
    m_value = integer;
}

QVTSObservation::~QVTSObservation()
{
    ClearSlot(m_observationMeasurement);
}

void QVTSObservation::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    // The shared part is copied for any source. If the source is not an observation, the function
    // stops after that and the observation fields keep their values.
    QVTSRecord::CopyFrom(source, cloner);
    const auto* observation = dynamic_cast<const QVTSObservation*>(&source);
    if (!observation)
        return;
    m_observationText = observation->m_observationText;
    // The qualified call reads the integer held by the QVIntProperty base directly, without going
    // through an override.
    SetInt(observation->QVIntProperty::GetInt());
    ReplaceMeasurement(m_observationMeasurement, observation->m_observationMeasurement, cloner);
}

void QVTSObservation::SetObservationMeasurement(const QVTSMeasurement& measurement)
{
    StoreMeasurement(m_observationMeasurement, measurement);
}

// A new measurement gets type e_HVS, where the three numbers are horizontal angle, zenith angle
// and slope distance. An existing one keeps its type, so the same numbers then take the meaning of
// that type.
void QVTSObservation::SetObservationValues(double a, double b, double c)
{
    if (!m_observationMeasurement)
        m_observationMeasurement = new QVTSMeasurement(QVTSMeasurement::e_HVS);
    m_observationMeasurement->SetValue(0, a);
    m_observationMeasurement->SetValue(1, b);
    m_observationMeasurement->SetValue(2, c);
}

void QVTSObservation::ClearObservationMeasurement() { ClearSlot(m_observationMeasurement); }

namespace {

// Without a cloner the point is shared, not duplicated, so source and copy refer to the same
// object.
QVDataObject* CopyBacksightPoint(QVDataObject* point, QVDataCloner* cloner)
{
    return cloner ? cloner->CloneObject(point) : point;
}

} // namespace

void QVTSAzimuthBacksight::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVTSObservation::CopyFrom(source, cloner);
    const auto* backsight = dynamic_cast<const QVTSAzimuthBacksight*>(&source);
    if (!backsight)
        return;
    if (backsight->m_backsightPoint)
        m_backsightPoint = CopyBacksightPoint(backsight->m_backsightPoint, cloner);
    m_azimuthFlag = backsight->m_azimuthFlag;
}

void QVTSPointBacksight::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVTSObservation::CopyFrom(source, cloner);
    const auto* backsight = dynamic_cast<const QVTSPointBacksight*>(&source);
    if (backsight && backsight->m_backsightPoint)
        m_backsightPoint = CopyBacksightPoint(backsight->m_backsightPoint, cloner);
}

// Passes 1 as the observation integer, the value that FindLastRecord requires when it is asked for
// shots only.
QVTSShot::QVTSShot(std::uint32_t shotType, std::uint32_t contextInt)
    : QVTSObservation(1), QVRecordJobContext(contextInt), m_shotType(shotType)
{
}

QVTSShot::~QVTSShot()
{
    ClearSlot(m_thirdMeasurement);
    delete m_attachments;
}

void QVTSShot::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVTSObservation::CopyFrom(source, cloner);
    const auto* shot = dynamic_cast<const QVTSShot*>(&source);
    if (!shot)
        return;
    // Shot type and context integer are not copied here. They are set by the constructor, which is
    // why CreateTSRecord passes them when it builds the target.
    m_codes.CopyCodesFrom(shot->m_codes, cloner);
    ReplaceMeasurement(m_thirdMeasurement, shot->m_thirdMeasurement, cloner);
    // SetAttachments takes ownership, so it is given a clone; handing over the source's list would
    // have both shots delete it.
    if (shot->m_attachments)
        SetAttachments(QVExternalDataList::Clone(*shot->m_attachments));
}

void QVTSShot::SetThirdMeasurement(const QVTSMeasurement& measurement)
{
    StoreMeasurement(m_thirdMeasurement, measurement);
}

void QVTSShot::ClearThirdMeasurement() { ClearSlot(m_thirdMeasurement); }

// Takes ownership of the new list and deletes the old one. Without the equality test, setting the
// current list again would delete it and keep the dangling pointer.
void QVTSShot::SetAttachments(QVExternalDataList* attachments)
{
    if (attachments == m_attachments)
        return;
    delete m_attachments;
    m_attachments = attachments;
}

QVTSAnnotatedShot::QVTSAnnotatedShot(std::uint32_t shotType) : QVTSShot(shotType, QVNoContextInt) {}

void QVTSAnnotatedShot::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVTSShot::CopyFrom(source, cloner);
    if (const auto* shot = dynamic_cast<const QVTSAnnotatedShot*>(&source))
    {
        m_lists[0] = shot->m_lists[0];
        m_lists[1] = shot->m_lists[1];
    }
}

// Checks the list number for the four text functions below. The caller supplies its own log
// number, so an entry shows which operation was given the bad list. Only 0 and 1 are valid.
std::vector<zvl::WString>* QVTSAnnotatedShot::ListOf(int list, int line)
{
    if (list == 0 || list == 1)
        return &m_lists[list];
    zvl_err_log(kSource, line, "");
    return nullptr;
}

const std::vector<zvl::WString>* QVTSAnnotatedShot::ListOf(int list, int line) const
{
    if (list == 0 || list == 1)
        return &m_lists[list];
    zvl_err_log(kSource, line, "");
    return nullptr;
}

void QVTSAnnotatedShot::AddListText(int list, const zvl::WString& text)
{
    if (auto* texts = ListOf(list, kTextAddLine))
        texts->push_back(text);
}

zvl::WString QVTSAnnotatedShot::GetListText(int list, int index) const
{
    const auto* texts = ListOf(list, kTextGetLine);
    if (!texts)
        return zvl::WString();
    // A bad text index logs the same number as a bad list. The caller gets an empty string in both
    // cases, which looks the same as a stored empty text.
    if (index < 0 || index >= static_cast<int>(texts->size()))
    {
        zvl_err_log(kSource, kTextGetLine, "");
        return zvl::WString();
    }
    return (*texts)[static_cast<std::size_t>(index)];
}

int QVTSAnnotatedShot::GetListTextCount(int list) const
{
    const auto* texts = ListOf(list, kTextCountLine);
    return texts ? static_cast<int>(texts->size()) : 0;
}

void QVTSAnnotatedShot::ClearListTexts(int list)
{
    if (auto* texts = ListOf(list, kTextClearLine))
        texts->clear();
}

void QVTSTextRecord::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVTSRecord::CopyFrom(source, cloner);
    if (const auto* text = dynamic_cast<const QVTSTextRecord*>(&source))
        m_content = text->m_content;
}

QVTSResectionElement::~QVTSResectionElement()
{
    ClearSlot(m_elementMeasurement);
}

void QVTSResectionElement::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    // The measurement handled below is separate from the two in the record base; it has its own
    // slot and is released by this class's destructor.
    QVTSRecord::CopyFrom(source, cloner);
    const auto* element = dynamic_cast<const QVTSResectionElement*>(&source);
    if (!element)
        return;
    m_use = element->m_use;
    m_useCoordinates = element->m_useCoordinates;
    m_knownPoint = element->m_knownPoint;
    ReplaceMeasurement(m_elementMeasurement, element->m_elementMeasurement, cloner);
}

void QVTSResectionElement::SetElementMeasurement(const QVTSMeasurement& measurement)
{
    StoreMeasurement(m_elementMeasurement, measurement);
}

void QVTSResectionElement::ClearElementMeasurement() { ClearSlot(m_elementMeasurement); }

void QVTSResectionElement::SetKnownPoint(const QVCoordTriple& point)
{
    if (&point != &m_knownPoint)
        m_knownPoint = point;
}

void QVTSPositionRecord::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVTSRecord::CopyFrom(source, cloner);
    if (const auto* record = dynamic_cast<const QVTSPositionRecord*>(&source))
    {
        m_position = record->m_position;
        m_positionInt = record->m_positionInt;
    }
}

void QVTSPositionRecord::SetPosition(const QVCoordTriple& position)
{
    if (&position != &m_position)
        m_position = position;
}

void QVTSPositionValueRecord::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVTSRecord::CopyFrom(source, cloner);
    if (const auto* record = dynamic_cast<const QVTSPositionValueRecord*>(&source))
    {
        m_position = record->m_position;
        m_positionInt = record->m_positionInt;
        m_positionValue = record->m_positionValue;
        m_positionExtra = record->m_positionExtra;
    }
}

void QVTSPositionValueRecord::SetPosition(const QVCoordTriple& position)
{
    if (&position != &m_position)
        m_position = position;
}

// ---------------------------------------------------------------------------------------------
// Record lists

QVTSRecordList::QVTSRecordList(const QVTSRecordList& other) : QVNamedObject()
{
    // The new list starts out empty, so appending the source's records gives an exact count.
    // Records are duplicated, but with no cloner they still refer to the source records' stations.
    QVTSRecordList::CopyFrom(other, nullptr);
}

QVTSRecordList& QVTSRecordList::operator=(const QVTSRecordList& other)
{
    if (&other != this)
    {
        // CopyFrom appends, so the old records have to go first; otherwise the list would hold
        // both sets. The self test above keeps the list from deleting the records it is about to
        // copy.
        DeleteRecords();
        CopyFrom(other, nullptr);
    }
    return *this;
}

QVTSRecordList::~QVTSRecordList()
{
    DeleteRecords();
}

void QVTSRecordList::DeleteRecords()
{
    for (QVTSRecord* record : m_records)
        delete record;
    m_records.clear();
}

// Takes ownership of the record and levels out names: whichever of list and record has no name
// takes the other's. A list "A" names an unnamed record "A", and an unnamed list takes the name of
// the first named record. Two different names are both kept.
void QVTSRecordList::AddRecord(QVTSRecord* record)
{
    if (record)
    {
        if (record->GetName().IsEmpty() && !GetName().IsEmpty())
            record->SetName(GetName());
        else if (!record->GetName().IsEmpty() && GetName().IsEmpty())
            SetName(record->GetName());
    }
    // Null is stored as well, so positions in a copied list match those of the source. Code that
    // walks the records must therefore test for null.
    m_records.push_back(record);
}

// Null can mean a bad index or an empty place in the list; compare the index with GetRecordCount
// to tell them apart.
QVTSRecord* QVTSRecordList::GetRecord(int index) const
{
    if (index < 0 || index >= GetRecordCount())
        return nullptr;
    return m_records[static_cast<std::size_t>(index)];
}

// Appends copies to whatever the list already holds; assignment clears the list beforehand.
void QVTSRecordList::CopyFrom(const QVTSRecordList& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    for (const QVTSRecord* record : source.m_records)
    {
        // Builds an empty record of the right kind, which CopyFrom then fills. A null record, or
        // one whose kind cannot be created, yields null and still takes up a place.
        QVTSRecord* copy = CreateTSRecord(record);
        if (copy)
            copy->CopyFrom(*record, cloner);
        AddRecord(copy);
    }
}

QVTSRecordSet::QVTSRecordSet(const QVTSRecordSet& other) : QVTSRecordList()
{
    QVTSRecordSet::CopyFrom(other, nullptr);
}

QVTSRecordSet& QVTSRecordSet::operator=(const QVTSRecordSet& other)
{
    QVTSRecordList::operator=(other);
    m_int = other.m_int;
    return *this;
}

// The integer is taken over when the source really is a set. A plain QVTSRecordList supplies just
// its name and records.
void QVTSRecordSet::CopyFrom(const QVTSRecordList& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVTSRecordList::CopyFrom(source, cloner);
    if (const auto* set = dynamic_cast<const QVTSRecordSet*>(&source))
        m_int = set->m_int;
}

// ---------------------------------------------------------------------------------------------
// Resection and stakeout

QVTSResection::QVTSResection(std::uint32_t contextInt) : QVRecordJobContext(contextInt) {}

QVTSResection::~QVTSResection()
{
    // Each list deletes its own records in turn. Empty entries need no test, because deleting null
    // does nothing.
    for (QVTSRecordList* list : m_elementLists)
        delete list;
    delete m_parameters;
    delete m_recordSet;
    delete m_recordList;
    delete m_attachments;
}

// A resection does not accept a station link: the call is logged, the argument is ignored and
// false is returned.
bool QVTSResection::SetStationRecord(QVTSRecord*)
{
    zvl_err_log(kSource, kResectionStationLine, "");
    return false;
}

void QVTSResection::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVTSRecord::CopyFrom(source, cloner);
    const auto* resection = dynamic_cast<const QVTSResection*>(&source);
    if (!resection)
        return;
    m_codes.CopyCodesFrom(resection->m_codes, cloner);
    m_resectionText = resection->m_resectionText;
    m_scaleFactor = resection->m_scaleFactor;
    if (resection->m_attachments)
        SetAttachments(QVExternalDataList::Clone(*resection->m_attachments));
    // Each optional part is duplicated before it is handed over, since the setters below take
    // ownership. A part that the source lacks leaves the target's own part in place.
    if (resection->m_recordSet)
    {
        auto* set = new QVTSRecordSet();
        set->CopyFrom(*resection->m_recordSet, cloner);
        SetRecordSet(set);
    }
    if (resection->m_recordList)
    {
        auto* list = new QVTSRecordList();
        list->CopyFrom(*resection->m_recordList, cloner);
        SetRecordList(list);
    }
    if (resection->m_parameters)
        SetParameters(new QVResectionParameters(*resection->m_parameters));
    // Lists are appended to those already present, so the target should start without any if an
    // exact copy is wanted. Null entries are carried over to keep the indexes equal.
    for (const QVTSRecordList* list : resection->m_elementLists)
    {
        QVTSRecordList* copy = nullptr;
        if (list)
        {
            copy = new QVTSRecordList();
            copy->CopyFrom(*list, cloner);
        }
        AddElementList(copy);
    }
}

void QVTSResection::AddElementList(QVTSRecordList* list)
{
    m_elementLists.push_back(list);
}

QVTSRecordList* QVTSResection::GetElementList(int index) const
{
    if (index < 0 || index >= GetElementListCount())
        return nullptr;
    return m_elementLists[static_cast<std::size_t>(index)];
}

// Returns the first list with that name, so later lists with the same name are not reachable this
// way. The resection keeps ownership.
QVTSRecordList* QVTSResection::FindElementList(const zvl::WString& name) const
{
    for (QVTSRecordList* list : m_elementLists)
        if (list && list->GetName().Compare(name) == 0)
            return list;
    return nullptr;
}

// This setter and the three after it take ownership and delete the previous object. Passing the
// pointer already held does nothing, which keeps that object from being deleted while in use.
void QVTSResection::SetParameters(QVResectionParameters* parameters)
{
    if (parameters == m_parameters)
        return;
    delete m_parameters;
    m_parameters = parameters;
}

void QVTSResection::SetRecordSet(QVTSRecordSet* set)
{
    if (set == m_recordSet)
        return;
    delete m_recordSet;
    m_recordSet = set;
}

void QVTSResection::SetRecordList(QVTSRecordList* list)
{
    if (list == m_recordList)
        return;
    delete m_recordList;
    m_recordList = list;
}

void QVTSResection::SetAttachments(QVExternalDataList* attachments)
{
    if (attachments == m_attachments)
        return;
    delete m_attachments;
    m_attachments = attachments;
}

QVTSStakeout::QVTSStakeout(std::uint32_t contextInt)
    : QVRecordJobContext(contextInt), m_points{QVCoordRecord(2, 5), QVCoordRecord(2, 5), QVCoordRecord(2, 5),
                                               QVCoordRecord(2, 5)}
{
}

void QVTSStakeout::CopyFrom(const QVTSRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVTSRecord::CopyFrom(source, cloner);
    if (const auto* stakeout = dynamic_cast<const QVTSStakeout*>(&source))
        for (int i = 0; i < PointCount; ++i)
            m_points[i] = stakeout->m_points[i];
}

const QVCoordRecord& QVTSStakeout::GetStakePoint(int index) const
{
    // The function returns a reference and so cannot answer with null; a bad index is logged and
    // point 0 is returned instead. SetStakePoint ignores a bad index without logging.
    if (index < 0 || index >= PointCount)
    {
        zvl_err_log(kSource, kStakePointLine, "");
        return m_points[0];
    }
    return m_points[index];
}

void QVTSStakeout::SetStakePoint(int index, const QVCoordRecord& record)
{
    if (index >= 0 && index < PointCount)
        m_points[index] = record;
}

// Creates an empty record of the same kind, passing along just what the constructors need. The
// caller owns it and must call CopyFrom to fill it. Null, an unknown kind or a source whose class
// does not match its kind gives null.
QVTSRecord* CreateTSRecord(const QVTSRecord* source)
{
    if (!source)
        return nullptr;
    switch (source->GetRecordKind())
    {
    case 0: return new QVTSAzimuthBacksight();
    case 1: return new QVTSPointBacksight();
    case 2:
    {
        // Shot type and context integer can be given just here, as QVTSShot::CopyFrom leaves them
        // alone. Resections and stakeouts get their context integer in the same way.
        const auto* shot = dynamic_cast<const QVTSShot*>(source);
        return shot ? new QVTSShot(shot->GetShotType(), shot->GetContextInt()) : nullptr;
    }
    case 3:
    {
        const auto* shot = dynamic_cast<const QVTSAnnotatedShot*>(source);
        // No context integer is passed: the constructor of the annotated shot always hands
        // QVNoContextInt to its base.
        return shot ? new QVTSAnnotatedShot(shot->GetShotType()) : nullptr;
    }
    case 4: return new QVTSTextRecord();
    case 5: return new QVTSResectionElement();
    case 6: return new QVTSPositionValueRecord();
    case 7: return new QVTSPositionRecord();
    case 8:
    {
        const auto* resection = dynamic_cast<const QVTSResection*>(source);
        return resection ? new QVTSResection(resection->GetContextInt()) : nullptr;
    }
    case 9:
    {
        const auto* stakeout = dynamic_cast<const QVTSStakeout*>(source);
        return stakeout ? new QVTSStakeout(stakeout->GetContextInt()) : nullptr;
    }
    default: return nullptr;
    }
}

QVRawData::~QVRawData()
{
    // The list owns its records and deletes them one by one. Station links between them are plain
    // pointers, so the deletion order follows the list and not those links.
    for (QVRawRecord* record : m_records)
        delete record;
    m_records.clear();
}

void QVRawData::Add(QVRawRecord* record)
{
    // Null is dropped, so unlike QVTSRecordList::AddRecord the count does not grow. An accepted
    // record belongs to this list from here on.
    if (record)
        m_records.push_back(record);
}

// Deletes the record and moves later ones down by one index. Drop any station link to it
// beforehand, as such links are plain pointers that are not updated here.
void QVRawData::Remove(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    delete m_records[static_cast<std::size_t>(index)];
    m_records.erase(m_records.begin() + index);
}

QVRawRecord* QVRawData::GetRecord(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_records[static_cast<std::size_t>(index)];
}


// ---------------------------------------------------------------------------------------------
// Generic and session-reference records

void QVRawValueBlock::SetValue(int index, double value)
{
    if (index >= 0 && index < 3)
        m_values[index] = value;
}

double QVRawValueBlock::GetValue(int index) const
{
    // Same convention as QVTSMeasurement::GetValue, but with three values: a bad index gives -1.0,
    // which may also be a stored value.
    return (index >= 0 && index < 3) ? m_values[index] : -1.0;
}

// Copies time and names, and leaves the time alone if the source has none. The session is left to
// the callers, because it may have to go through a cloner.
void QVSessionRawRecord::CopyHeader(const QVSessionRawRecord& source)
{
    if (const zvl::DateTime* time = source.GetTime())
        SetTime(*time);
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
}

// The value block is owned and therefore cloned, while the object and keyed record are shared with
// the source. The destructor accordingly deletes just the block.
QVRawGenericRecord::QVRawGenericRecord(const QVRawGenericRecord& other)
    : QVSessionRawRecord(other), m_text(other.m_text), m_subKind(other.m_subKind),
      m_values{other.m_values[0], other.m_values[1], other.m_values[2], other.m_values[3]},
      m_valueBlock(other.m_valueBlock ? other.m_valueBlock->Clone() : nullptr), m_object(other.m_object),
      m_keyedRecord(other.m_keyedRecord)
{
}

QVRawGenericRecord::~QVRawGenericRecord()
{
    delete m_valueBlock;
}

void QVRawGenericRecord::SetValueBlock(const QVRawValueBlock& block)
{
    StoreBlock(m_valueBlock, block);
}

void QVRawGenericRecord::CopyFrom(const QVRawGenericRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    // The sub-kind is not copied below, as it is a constructor argument; Clone and CreateRawRecord
    // pass it when they create the target.
    CopyHeader(source);
    m_text = source.m_text;
    for (int i = 0; i < 4; ++i)
        m_values[i] = source.m_values[i];
    if (source.m_valueBlock)
        SetValueBlock(*source.m_valueBlock);
    // Object, keyed record and session belong to a data set, so a cloner supplies the matching
    // ones. Null references are skipped rather than sent to it.
    if (cloner)
    {
        if (source.m_object)
            m_object = cloner->CloneObject(source.m_object, cloner->GetCurrentSourceDataset());
        if (source.m_keyedRecord)
            m_keyedRecord = cloner->CloneObject(source.m_keyedRecord);
        if (source.GetSession())
            SetSession(cloner->CloneObject(source.GetSession()));
    }
    else
    {
        m_object = source.m_object;
        m_keyedRecord = source.m_keyedRecord;
        SetSession(source.GetSession());
    }
}

QVRawGenericRecord* QVRawGenericRecord::Clone() const
{
    auto* copy = new QVRawGenericRecord(m_subKind);
    copy->CopyFrom(*this, nullptr);
    return copy;
}

void QVRawDataRef::CopyFrom(const QVRawDataRef& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyHeader(source);
    // Without a cloner the session pointer is taken over even when null; with one, a null session
    // leaves the target's session as it is.
    if (!cloner)
        SetSession(source.GetSession());
    else if (source.GetSession())
        SetSession(cloner->CloneObject(source.GetSession()));
}

QVRawDataRef* QVRawDataRef::Clone() const
{
    auto* copy = new QVRawDataRef();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Raw-data list

namespace {

// The integer property of an observation kind (0..3); 0 for the other records.
std::uint32_t ObservationInt(const QVTSRecord* record)
{
    const auto* observation = dynamic_cast<const QVTSObservation*>(record);
    return observation ? observation->QVIntProperty::GetInt() : 0;
}

} // namespace

// Walks from the end, so the latest match is returned. Requests 0, 1 and 2 select a family of
// records and 4 accepts each of these. References of raw kind 3 are passed over even if the name
// fits, and null means no match.
QVRawRecord* QVRawData::FindLastRecord(std::uint32_t request, const zvl::WString& name, bool shotsOnly,
                                       bool lastOnly) const
{
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
    {
        QVRawRecord* record = *it;
        if (record && record->GetRawKind() != 3 && record->GetName().Compare(name) == 0)
        {
            const std::uint32_t family = record->GetRawKind();
            // Raw kinds 1 and 4 form one family and both answer to request 1 as well as to request
            // 4.
            if (family == 1 || family == 4)
            {
                if (request == 1 || request == 4)
                    return record;
            }
            else if (family == 0 && (request == 0 || request == 4))
            {
                // The shots-only option concerns this family alone. It demands a plain or
                // annotated shot, kinds 2 and 3, whose observation integer is 1; otherwise the
                // search goes on to earlier records.
                if (!shotsOnly)
                    return record;
                const auto* ts = dynamic_cast<const QVTSRecord*>(record);
                if (ts && (ts->GetRecordKind() == 2 || ts->GetRecordKind() == 3) && ObservationInt(ts) == 1)
                    return record;
            }
            else if (family == 2 && (request == 2 || request == 4))
            {
                return record;
            }
        }
        // Stops after the last list entry whether or not it could match. With a shot "P1" followed
        // by a reference "P1", request 0 finds the shot normally, but null with lastOnly.
        if (lastOnly)
            break;
    }
    return nullptr;
}

// Searches backwards like FindLastRecord, but just among QVRawObservation records of raw kind 1.
// The activeOnly option further requires the integer of the observation's point to be 1.
QVRawRecord* QVRawData::FindLastGnssRecord(std::uint32_t recordKind, const zvl::WString& name, bool activeOnly,
                                           bool lastOnly) const
{
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
    {
        QVRawRecord* record = *it;
        const auto* observation = dynamic_cast<const QVRawObservation*>(record);
        if (observation && record->GetRawKind() == 1 && record->GetName().Compare(name) == 0)
        {
            const QVDataObject& point = observation->GetPoint();
            if (!activeOnly || point.GetInt() == 1)
            {
                const std::uint32_t kind = observation->GetRecordKind();
                // 0xFFFFFFFF works as a wildcard on both sides: as the requested kind it accepts
                // every record, and a record carrying it matches every request.
                if (kind == recordKind || kind == 0xFFFFFFFFu || recordKind == 0xFFFFFFFFu)
                    return record;
            }
        }
        if (lastOnly)
            break;
    }
    return nullptr;
}

// Start is called after the last name has been added, so the sequence knows all names in the list
// by then. Names of elements inside resections are not added.
void QVRawData::CollectNames(PointNumberSequence& sequence) const
{
    for (const QVRawRecord* record : m_records)
        if (record)
            sequence.AddUsedName(record->GetName());
    sequence.Start();
}

bool QVRawData::GetTimeRange(zvl::DateTime& start, zvl::DateTime& end) const
{
    if (m_records.empty())
        return false;
    // One start and one end are kept for each of the raw kinds 0, 1 and 2, and the families are
    // combined at the end.
    zvl::DateTime starts[3];
    zvl::DateTime ends[3];
    const auto take = [&](const QVRawRecord& record, std::uint32_t family) {
        const zvl::DateTime* time = record.GetTime();
        if (!time || !time->IsSet())
            return;
        // The start is the first set time met in list order, while the end is the latest time.
        // Times 10:00, 9:00 and 11:00 in one family give 10:00 and 11:00. The first set time fills
        // both, so neither is set without the other.
        if (!starts[family].IsSet())
            starts[family] = *time;
        if (!ends[family].IsSet() || ends[family] < *time)
            ends[family] = *time;
    };
    for (const QVRawRecord* record : m_records)
    {
        if (!record)
            continue;
        const std::uint32_t family = record->GetRawKind();
        // Kinds above 2 have no place in the arrays and are skipped before the family is used as
        // an index.
        if (family > 2)
            continue;
        take(*record, family);
        if (family != 0)
            continue;
        const auto* resection = dynamic_cast<const QVTSResection*>(record);
        if (!resection)
            continue;
        // Elements measured for a resection are kept inside it and not in m_records, so their
        // times are taken here. They count as family 0, after the resection's own time.
        for (int i = 0; i < resection->GetElementListCount(); ++i)
        {
            const QVTSRecordList* list = resection->GetElementList(i);
            if (!list)
                continue;
            for (int j = 0; j < list->GetRecordCount(); ++j)
                if (const QVTSRecord* element = list->GetRecord(j))
                    take(*element, 0);
        }
    }
    zvl::DateTime first;
    zvl::DateTime last;
    for (int i = 0; i < 3; ++i)
    {
        // Across families the smallest start and greatest end are chosen. Unset entries are
        // skipped so that an empty family cannot take part in the comparison.
        if (starts[i].IsSet() && (!first.IsSet() || starts[i] < first))
            first = starts[i];
        if (ends[i].IsSet() && (!last.IsSet() || last < ends[i]))
            last = ends[i];
    }
    // Reached when no record had a set time. The caller's start and end are written only on
    // success and otherwise keep their values.
    if (!first.IsSet())
        return false;
    start = first;
    end = last;
    return true;
}

// Works on neighbours in the list: when an azimuth backsight is directly followed by a point
// backsight, value 1 of the second becomes value 2 of the first. If the second holds 25.5 at index
// 1, the first ends up with 25.5 at index 2. Any record between them prevents this.
void QVRawData::CompleteFromFollowingRecord()
{
    // Written as i + 1 < size because size is unsigned: size minus 1 would wrap to a huge number
    // for an empty list.
    for (std::size_t i = 0; i + 1 < m_records.size(); ++i)
    {
        if (!m_records[i] || !m_records[i + 1] || m_records[i]->GetRawKind() != 0 ||
            m_records[i + 1]->GetRawKind() != 0)
            continue;
        auto* a = dynamic_cast<QVTSRecord*>(m_records[i]);
        const auto* b = dynamic_cast<const QVTSRecord*>(m_records[i + 1]);
        if (!a || !b || a->GetRecordKind() != 0 || b->GetRecordKind() != 1 || !a->GetMeasurement() ||
            !b->GetMeasurement())
            continue;
        // The change is made on a copy and stored through SetMeasurement, which overwrites the
        // existing object. Type and the remaining values stay as they were, and the following
        // record is not changed.
        QVTSMeasurement copy(*a->GetMeasurement());
        copy.SetValue(2, b->GetMeasurement()->GetValue(1));
        a->SetMeasurement(copy);
    }
}

// Chooses the class by raw kind and confirms it with a cast, so a record whose kind and class
// disagree gives null instead of a wrong object. The result is owned by the caller and still needs
// CopyFrom.
QVRawRecord* CreateRawRecord(const QVRawRecord* source)
{
    if (!source)
        return nullptr;
    switch (source->GetRawKind())
    {
    case 0:
    {
        const auto* ts = dynamic_cast<const QVTSRecord*>(source);
        return ts ? CreateTSRecord(ts) : nullptr;
    }
    case 1:
    {
        const auto* observation = dynamic_cast<const QVRawObservation*>(source);
        return observation ? CreateRawObservation(observation) : nullptr;
    }
    case 2:
    {
        const auto* generic = dynamic_cast<const QVRawGenericRecord*>(source);
        return generic ? new QVRawGenericRecord(generic->GetSubKind()) : nullptr;
    }
    case 3: return dynamic_cast<const QVRawDataRef*>(source) ? new QVRawDataRef() : nullptr;
    default: return nullptr;
    }
}

} // namespace zvl::qv
