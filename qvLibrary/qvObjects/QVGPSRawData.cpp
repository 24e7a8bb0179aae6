/*
 * Implements the raw observations of a survey: GNSS, group and measured kinds on a common base,
 * with the sigma and precision arithmetic they carry. Clone asks CreateRawObservation for an empty
 * object of the same class and then calls the virtual CopyFrom, which runs CopyRawPart first and
 * adds the fields of its own class. Owned parts are duplicated on copying, while references are
 * shared, or replaced by the cloner's copies when a QVDataCloner is given. The owning setters
 * delete what they replace, so a pointer passed to them must come from new and must not be deleted
 * by the caller.
 */
#include "qvObjects/QVGPSRawData.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVObsSession.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

#include <cmath>
#include <concepts>

namespace zvl::qv {

namespace {

constexpr const char* kSource = "qvObjects/QVGPSRawData";
constexpr int kHorizontalTooSmallLine = 418;
constexpr int kTotalTooSmallLine = 445;
constexpr int kTotalBelowVerticalLine = 460;

// Shares of the squared horizontal value given to the two components when both are missing. They
// add up to 1, so the pair gives back the value it was split from.
constexpr double kTwoThirds = 0.6666666666666666;
constexpr double kOneThird = 0.3333333333333333;

struct SolutionTypeName
{
    std::uint32_t code;
    const wchar_t* text;
};

// Searched from the top in both directions, by code and by text. A new solution type needs a row
// here, otherwise it reads as the fallback.
constexpr SolutionTypeName kSolutionTypes[] = {
    {QVSolutionNone, L"NO_SOLUTION"},          {QVSolutionStandalone, L"STANDALONE"},
    {QVSolutionCodeDiff, L"CODE_DIFF"},        {QVSolutionFloat, L"FLOAT"},
    {QVSolutionFixed, L"FIXED"},               {QVSolutionFixedSwing, L"FIXED_SWING"},
    {QVSolutionConvergePpp, L"CONVERGE_PPP"},  {QVSolutionFloatPpp, L"FLOAT_PPP"},
    {QVSolutionFixedPpp, L"FIXED_PPP"},        {QVSolutionFloatTrilm, L"FLOAT_TRILM"},
    {QVSolutionFixedTrilm, L"FIXED_TRILM"},    {QVSolutionUserInput, L"USER_INPUT"},
};

// The cloner's copy of a referenced object.
template <class T>
T* CloneReference(QVDataCloner& cloner, T* source)
{
    return cloner.CloneObject(source);
}

// Without a cloner the target takes the source's reference; with one, a set source reference is
// replaced by its copy and a null one leaves the target's as it was.
template <class T>
void CopyReference(T*& target, T* source, QVDataCloner* cloner)
{
    if (!cloner)
        target = source;
    else if (source)
        target = CloneReference(*cloner, source);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Value records

double QVCovariance::GetHorizontalSigma() const
{
    // The absolute values keep the square root real when a stored variance is negative. Variances
    // of 9 and 16 give 5.
    return std::sqrt(std::fabs(variance1) + std::fabs(variance2));
}

double QVCovariance::GetPositionSigma() const
{
    return std::sqrt(std::fabs(variance1) + std::fabs(variance2) + std::fabs(variance3));
}

double QVCovariance::GetVerticalSigma() const { return std::sqrt(std::fabs(variance3)); }

bool QVCovariance::GetSigmasAndCorrelations(double& s1, double& s2, double& s3, double& r12, double& r13,
                                            double& r23) const
{
    s1 = std::sqrt(std::fabs(variance1));
    s2 = std::sqrt(std::fabs(variance2));
    s3 = std::sqrt(std::fabs(variance3));
    // A zero sigma would be a divisor below, so the correlations are left as the caller had them.
    // The sigmas are already written at this point.
    if (s1 == 0.0 || s2 == 0.0 || s3 == 0.0)
        return false;
    r12 = covariance12 / (s1 * s2);
    r13 = covariance13 / (s1 * s3);
    r23 = covariance23 / (s2 * s3);
    return true;
}

void QVCovariance::SetSigmasAndCorrelations(double s1, double s2, double s3, double r12, double r13, double r23)
{
    variance1 = s1 * s1;
    variance2 = s2 * s2;
    variance3 = s3 * s3;
    covariance12 = s1 * r12 * s2;
    covariance13 = s1 * r13 * s3;
    covariance23 = s2 * r23 * s3;
}

double QVGnssPrecision::GetHorizontal() const
{
    return std::sqrt(horizontal1 * horizontal1 + horizontal2 * horizontal2);
}

bool QVGnssPrecision::IsComplete() const
{
    return horizontal1 != 0.0 && horizontal2 != 0.0 && vertical != 0.0;
}

// Works on squares, since the components add up as h1^2 + h2^2 + v^2. The horizontal step comes
// first because the components it fills count as present in the total step, which can then solve
// for the vertical one. With nothing set, a horizontal of 5 and a total of 13 fill both horizontal
// components and then give a vertical of 12.
void QVGnssPrecision::CompletePrecision(double horizontal, double total)
{
    if (horizontal != 0.0 && (horizontal1 == 0.0 || horizontal2 == 0.0))
    {
        const double known = horizontal1 * horizontal1 + horizontal2 * horizontal2;
        const double wanted = horizontal * horizontal;
        if (known == 0.0)
        {
            // Both components are missing, so the value is split 2:1 in squares. A horizontal of 3
            // gives about 2.449 and 1.732, whose squares are 6 and 3.
            horizontal1 = std::sqrt(kTwoThirds) * horizontal;
            horizontal2 = std::sqrt(kOneThird) * horizontal;
        }
        else if (wanted > known)
        {
            // Exactly one component is missing here, and the reference selects the member to
            // write. With horizontal1 = 3 and a horizontal value of 5, horizontal2 becomes sqrt(25
            // - 9) = 4.
            double& missing = horizontal1 == 0.0 ? horizontal1 : horizontal2;
            missing = std::sqrt(wanted - known);
        }
        else
        {
            zvl_err_log(kSource, kHorizontalTooSmallLine, "");
        }
    }

    if (total == 0.0)
        return;
    // Counted after the horizontal step. With three components present nothing is left to fill,
    // and with none, or just one horizontal component, the total can't be divided, so those cases
    // pass through unchanged and unlogged.
    const int present = (horizontal1 != 0.0) + (horizontal2 != 0.0) + (vertical != 0.0);
    const double wanted = total * total;
    if (present == 2)
    {
        const double known = horizontal1 * horizontal1 + horizontal2 * horizontal2 + vertical * vertical;
        if (wanted > known)
        {
            // The one zero component takes what remains of the squared total: 3 and 4 with a total
            // of 13 leave sqrt(169 - 25) = 12.
            double& missing = horizontal1 == 0.0 ? horizontal1 : (horizontal2 == 0.0 ? horizontal2 : vertical);
            missing = std::sqrt(wanted - known);
        }
        else
        {
            zvl_err_log(kSource, kTotalTooSmallLine, "");
        }
    }
    else if (present == 1 && vertical != 0.0)
    {
        // Compares magnitudes, so the sign of either value doesn't matter, and the difference
        // under the square root below stays positive. A vertical of 3 and a total of 5 leave a
        // horizontal rest of 4, split 2:1 in squares into about 3.266 and 2.309.
        if (std::fabs(total) > std::fabs(vertical))
        {
            const double rest = std::sqrt(wanted - vertical * vertical);
            horizontal1 = std::sqrt(kTwoThirds) * rest;
            horizontal2 = std::sqrt(kOneThird) * rest;
        }
        else
        {
            zvl_err_log(kSource, kTotalBelowVerticalLine, "");
        }
    }
}

QVGnssDatedRecord::QVGnssDatedRecord() : secondTime(2010, 1, 1, 0, 0, 0) {}

// ---------------------------------------------------------------------------------------------
// Raw observation

QVRawObservation::~QVRawObservation() { delete m_extraRecord; }

void QVRawObservation::SetTimeStamp(const zvl::DateTime& time, std::uint16_t value)
{
    m_timeStamp.time = time;
    m_timeStamp.value = value;
}

void QVRawObservation::SetExtraCoordRecord(QVCoordRecord* record)
{
    // Without this test, passing the held record would delete it and then store the dangling
    // pointer.
    if (record == m_extraRecord)
        return;
    delete m_extraRecord;
    m_extraRecord = record;
}

QVRawObservation* QVRawObservation::Clone() const { return Clone(nullptr); }

QVRawObservation* QVRawObservation::Clone(QVDataCloner* cloner) const
{
    // The new object is empty and of the source's concrete class, so the CopyFrom call below
    // reaches the override of that class.
    QVRawObservation* copy = CreateRawObservation(this);
    if (!copy)
        return nullptr;
    try
    {
        copy->CopyFrom(*this, cloner);
    }
    catch (...)
    {
        // An exception during copying ends here: the half-filled copy is freed and the caller gets
        // null, the same result as for a class the factory does not make. Callers must therefore
        // test the result.
        delete copy;
        return nullptr;
    }
    return copy;
}

void QVRawObservation::CopyRawPart(const QVDataObject& source, QVDataCloner* cloner)
{
    // The cast brings both pointers to the same base, so the addresses can be compared although
    // the class has several bases.
    if (&source == static_cast<const QVDataObject*>(this))
        return;
    QVPoint::CopyFrom(source, cloner);
    // The source may be a plain point. Then just the point part is copied, and the time stamp,
    // heights and extra record here stay as they were.
    const QVRawObservation* raw = FromPoint(&source);
    if (!raw)
        return;
    // Cloned before the old record is deleted, so an exception while cloning leaves this
    // observation with its record. A source without an extra record clears the one held here.
    QVCoordRecord* extra = raw->m_extraRecord ? raw->m_extraRecord->Clone() : nullptr;
    delete m_extraRecord;
    m_extraRecord = extra;
    m_timeStamp = raw->m_timeStamp;
    m_antennaHeight = raw->m_antennaHeight;
    m_secondValue = raw->m_secondValue;
}

// ---------------------------------------------------------------------------------------------
// GNSS observation

QVGnssObservation::~QVGnssObservation()
{
    for (QVCoordTriple* triple : m_coordinates)
        delete triple;
    delete m_datedRecord;
}

void QVGnssObservation::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    // Chooses the overload by the source's real class; the cast pointer selects the typed CopyFrom
    // below, so this does not call itself.
    if (const auto* gnss = dynamic_cast<const QVGnssObservation*>(&source))
        CopyFrom(*gnss, cloner);
    else
        CopyRawPart(source, cloner);
}

void QVGnssObservation::CopyFrom(const QVGnssObservation& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyRawPart(source, cloner);

    SetItemName(source.GetItemName());
    m_rawKind = source.m_rawKind;
    m_covariance1 = source.m_covariance1;
    m_covariance2 = source.m_covariance2;
    m_precision = source.m_precision;
    m_extraValues = source.m_extraValues;
    m_solutionType = source.m_solutionType;
    for (int i = 0; i < CountFields; ++i)
        m_counts[i] = source.m_counts[i];
    m_value9 = source.m_value9;
    m_flagA = source.m_flagA;
    m_flagB = source.m_flagB;
    m_hasExtraValues = source.m_hasExtraValues;

    for (int i = 0; i < 3; ++i)
    {
        // A triple missing in the source leaves the one in this slot in place; the dated record
        // below is treated the same way. A copy made by Clone starts with empty slots, so it
        // matches the source.
        if (source.m_coordinates[i])
            ReplaceTriple(i, source.m_coordinates[i]->Clone());
    }
    if (source.m_datedRecord)
        SetDatedRecord(source.m_datedRecord->Clone());

    // Not owned, so nothing is deleted when these are replaced. Without a cloner both observations
    // point to the same objects.
    CopyReference(m_antenna, source.m_antenna, cloner);
    CopyReference(m_rawRecord, source.m_rawRecord, cloner);
    CopyReference(m_numbered1, source.m_numbered1, cloner);
    CopyReference(m_numbered2, source.m_numbered2, cloner);
    CopyReference(m_session, source.m_session, cloner);
}

zvl::WString QVGnssObservation::SolutionTypeText(std::uint32_t type)
{
    for (const SolutionTypeName& entry : kSolutionTypes)
    {
        if (entry.code == type)
            return zvl::WString(entry.text);
    }
    // An unknown code such as 5 ends here. Turning the text back gives 133, so such a code does
    // not survive a round trip through text.
    return zvl::WString(L"USER_INPUT");
}

std::uint32_t QVGnssObservation::SolutionTypeFromText(const zvl::WString& text)
{
    for (const SolutionTypeName& entry : kSolutionTypes)
    {
        if (text.Compare(entry.text) == 0)
            return entry.code;
    }
    return QVSolutionUserInput;
}

std::int32_t QVGnssObservation::GetCount(int n) const
{
    // Numbers start at 1 while the array starts at 0. The result -1 is also the stored mark for a
    // count without a value, so callers can't tell the two apart.
    if (n < 1 || n > CountFields)
        return -1;
    return m_counts[n - 1];
}

void QVGnssObservation::SetCount(int n, std::int32_t value)
{
    if (n >= 1 && n <= CountFields)
        m_counts[n - 1] = value;
}

std::uint32_t QVGnssObservation::GetTotalCount() const
{
    std::uint32_t total = 0;
    for (int i = 0; i < 7; ++i)
    {
        // Skips the -1 marks, which would otherwise lower the sum or wrap around in the unsigned
        // total. Counts 5, -1 and 3 with the rest unset give 8; the eighth count stays out of the
        // sum.
        if (m_counts[i] >= 1)
            total += static_cast<std::uint32_t>(m_counts[i]);
    }
    return total;
}

void QVGnssObservation::SetExtraValues(const QVGnssExtraValues& values)
{
    m_extraValues = values;
    m_hasExtraValues = 1;
}

// The index is not checked; the three public setters pass 0, 1 and 2.
void QVGnssObservation::ReplaceTriple(int index, QVCoordTriple* triple)
{
    if (triple == m_coordinates[index])
        return;
    delete m_coordinates[index];
    m_coordinates[index] = triple;
}

void QVGnssObservation::SetDatedRecord(QVGnssDatedRecord* record)
{
    if (record == m_datedRecord)
        return;
    delete m_datedRecord;
    m_datedRecord = record;
}

void QVGnssObservation::SetAntennaByType(const zvl::WString& type, QVData& data)
{
    m_antenna = type.IsEmpty() ? nullptr : data.FindOrAddAntenna(type);
}

// ---------------------------------------------------------------------------------------------
// Measured and group observations

QVMeasuredObservation::~QVMeasuredObservation()
{
    delete m_measurement;
}

void QVMeasuredObservation::SetMeasurement(const QVTSMeasurement& measurement)
{
    // The held object is reused once it exists, so pointers from GetMeasurement stay valid across
    // later calls, until ClearMeasurement or CopyFrom frees it.
    if (!m_measurement)
        m_measurement = new QVTSMeasurement(measurement);
    else if (m_measurement != &measurement)
        *m_measurement = measurement;
}

void QVMeasuredObservation::ClearMeasurement()
{
    delete m_measurement;
    m_measurement = nullptr;
}

void QVMeasuredObservation::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == static_cast<const QVDataObject*>(this))
        return;
    CopyRawPart(source, cloner);
    const auto* measured = dynamic_cast<const QVMeasuredObservation*>(&source);
    // Another kind of source has given its raw part by now, and the measurement and texts here
    // remain.
    if (!measured)
        return;
    // A fresh copy either way: the measurement is owned.
    QVTSMeasurement* copy = nullptr;
    if (measured->m_measurement)
        copy = cloner ? cloner->CloneObject(static_cast<const QVTSMeasurement*>(measured->m_measurement))
                      : new QVTSMeasurement(*measured->m_measurement);
    // The old measurement goes after the copy is made, so an exception in copying leaves it held.
    delete m_measurement;
    m_measurement = copy;
    CopyOwnFields(*measured);
}

void QVMeasuredTextObservation::CopyOwnFields(const QVMeasuredObservation& source)
{
    // Kinds don't convert into each other: when the source is another measured kind the cast
    // yields null and the text here is kept. The other two overrides follow the same rule.
    if (const auto* text = dynamic_cast<const QVMeasuredTextObservation*>(&source))
        SetText1(text->GetText1());
}

void QVMeasuredTwoTextObservation::CopyOwnFields(const QVMeasuredObservation& source)
{
    if (const auto* texts = dynamic_cast<const QVMeasuredTwoTextObservation*>(&source))
    {
        SetText1(texts->GetText1());
        SetText2(texts->GetText2());
    }
}

void QVMeasuredFlagObservation::CopyOwnFields(const QVMeasuredObservation& source)
{
    if (const auto* flagged = dynamic_cast<const QVMeasuredFlagObservation*>(&source))
    {
        SetText1(flagged->GetText1());
        SetText2(flagged->GetText2());
        SetFlag(flagged->GetFlag());
    }
}

// The antenna, session, numbered object and listed raw records are references and outlive this
// object.
QVRawGroupObservation::~QVRawGroupObservation()
{
    delete m_coordinates;
    delete m_label;
}

void QVRawGroupObservation::SetAntennaByType(const zvl::WString& type, QVData& data)
{
    m_antenna = type.IsEmpty() ? nullptr : data.FindOrAddAntenna(type);
}

void QVRawGroupObservation::SetCoordinates(QVCoordTriple* triple)
{
    if (triple == m_coordinates)
        return;
    delete m_coordinates;
    m_coordinates = triple;
}

void QVRawGroupObservation::SetLabel(const zvl::WString& text1, std::uint16_t value, const zvl::WString& text2)
{
    // Built before the old label is deleted, because the texts passed in may be those of the held
    // label.
    auto* label = new QVGroupLabel{text1, value, text2};
    delete m_label;
    m_label = label;
}

void QVRawGroupObservation::ClearLabel()
{
    delete m_label;
    m_label = nullptr;
}

void QVRawGroupObservation::AddRawRecord(QVRawRecord* record)
{
    // Keeps null out of the list, so a null from GetRawRecord means an index out of range.
    if (record)
        m_rawRecords.push_back(record);
}

QVRawRecord* QVRawGroupObservation::GetRawRecord(int index) const
{
    if (index < 0 || index >= GetRawRecordCount())
        return nullptr;
    return m_rawRecords[static_cast<std::size_t>(index)];
}

void QVRawGroupObservation::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == static_cast<const QVDataObject*>(this))
        return;
    CopyRawPart(source, cloner);
    const auto* group = dynamic_cast<const QVRawGroupObservation*>(&source);
    if (!group)
        return;
    SetItemName(group->GetItemName());
    m_value1 = group->m_value1;
    m_value2 = group->m_value2;
    if (group->m_coordinates)
        SetCoordinates(group->m_coordinates->Clone());
    if (group->m_label)
        SetLabel(group->m_label->text1, group->m_label->value, group->m_label->text2);
    CopyReference(m_antenna, group->m_antenna, cloner);
    CopyReference(m_session, group->m_session, cloner);
    CopyReference(m_numbered, group->m_numbered, cloner);
    // Without a cloner the list is replaced; with one the copies are added behind the records
    // already here. On a target holding 2 records, a source with 3 gives 3 in the first case and
    // up to 5 in the second, since null copies are dropped.
    if (!cloner)
    {
        m_rawRecords = group->m_rawRecords;
        return;
    }
    for (QVRawRecord* record : group->m_rawRecords)
        AddRawRecord(cloner->CloneObject(record));
}

// ---------------------------------------------------------------------------------------------
// Factory

QVRawObservation* CreateRawObservation(const QVRawObservation* source)
{
    if (!source)
        return nullptr;
    switch (source->GetRecordKind())
    {
    case 0:
    {
        const auto* measured = dynamic_cast<const QVMeasuredObservation*>(source);
        // The value 0xFFFFFFFF matches no case, so an object of record kind 0 that is not a
        // measured observation falls to the default and gives null. A new concrete class needs a
        // case here before Clone can copy it.
        switch (measured ? measured->GetMeasuredKind() : 0xFFFFFFFFu)
        {
        case 0: return new QVMeasuredTextObservation();
        case 1: return new QVMeasuredTwoTextObservation();
        case 2: return new QVMeasuredFlagObservation();
        default: return nullptr;
        }
    }
    case 1: return new QVRawGroupObservation();
    case 2: return new QVGnssObservation();
    default: return nullptr;
    }
}

} // namespace zvl::qv
