/*
 * Reads a job history XML file into a flat list of records, then replays them in file order to
 * build raw records, job info, units, stations and occupations. ImportJobHistory runs both stages:
 * ReadJobHistoryXml splits the document into date, type and items, and ApplyRecords dispatches on
 * the type text. Replay depends on order, because the m_current pointers and ApplyState carry what
 * earlier records set. LinkContext hands those current pointers to a new raw record just before it
 * is stored. The lists own their elements, which the Clear methods delete.
 */
#include "qvObjects/QVJobHistory.h"

#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVJobContext.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/IParser.h"
#include "qvUtils/QVXmlDocument.h"
#include "zvlmath/Angle.h"
#include "zvlutils/Log.h"
#include "zvlutils/Xml.h"

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <memory>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVJobHistory";
// Passed to zvl_err_log as fixed numbers, so a log entry for an unknown "Use" or "UseCoord" value
// keeps its number when the code around the call moves.
constexpr int kLineUnknownUse = 523;
constexpr int kLineUnknownUseCoord = 538;

// One row of a name table. Names within a table must differ, since Lookup stops at the first
// match, but several names may share a code.
struct NameCode
{
    const wchar_t* name;
    std::int32_t code;
};

// Linear search in table order. N is deduced from the argument, so a table has to be passed as an
// array and not as a pointer. A name that no row matches yields other, which each caller picks for
// its own table.
template <std::size_t N>
std::int32_t Lookup(const NameCode (&table)[N], const zvl::WString& name, std::int32_t other)
{
    for (const NameCode& row : table)
    {
        if (name.Compare(row.name) == 0)
            return row.code;
    }
    return other;
}

const NameCode kDistanceUnits[] = {
    {L"Meters", 0}, {L"US Feet", 1}, {L"IFeet", 2}, {L"US Feet and Inches", 3}, {L"IFeet and Inches", 4},
};
// No row has code 3, because AngleUnitFromName returns 3 for a name that is not listed.
const NameCode kAngleUnits[] = {{L"Radians", 0}, {L"Grads", 1}, {L"Mils", 2}, {L"Degrees", 4}};
const NameCode kPressureUnits[] = {{L"mmHg", 0}, {L"hPa", 1}, {L"inHg", 2}, {L"mbar", 3}};
const NameCode kTemperatureUnits[] = {{L"Fahrenheit", 0}, {L"Celsius", 1}};
// Side shot and foresight both map to 0, so the code alone cannot tell them apart afterwards.
const NameCode kShotTypes[] = {
    {L"ERawMeasShotTsSideShot", 0},
    {L"ERawMeasShotTsForeSight", 0},
    {L"ERawMeasShotTsPtmOffset", 1},
    {L"ERawMeasShotTsPtlOffset", 2},
    {L"ERawMeasShotTs2PtHaDOffset", 3},
    {L"ERawMeasShotTsHaVaOffset", 4},
    {L"ERawMeasShotTsHiddenPtOffset", 5},
    {L"ERawMeasShotTs2LinesOffset", 6},
    {L"ERawMeasShotTsLineAndCornerOffset", 7},
    {L"ERawMeasShotTsPlaneAndCornerOffset", 8},
    {L"ERawMeasShotColumnOffset", 9},
    {L"ERawMeasShotTsLROffset", 10},
};
const NameCode kMeasurementTypes[] = {
    {L"e_HVS", 0}, {L"e_HVD", 1}, {L"e_HV", 2}, {L"e_Offset", 3}, {L"e_NEU", 4}, {L"e_BRGAZ", 5},
};
// Many names fold into one code, for example ST_PHASEDIFFLOAT and ST_DEGRADED_FLOAT both give 3,
// so a code cannot be turned back into its name. Code 0 is left to SolutionTypeFromStatus for
// names not found here.
const NameCode kSolutionTypes[] = {
    {L"ST_CODEDIFF", 2},
    {L"ST_PHASEDIFFLOAT", 3},
    {L"ST_DEGRADED_FLOAT", 3},
    {L"ST_PPP_DEGRADED", 3},
    {L"ST_PHASEDIFFIXED", 4},
    {L"ST_DEGRADED_FIXED", 4},
    {L"ST_PPP_CONVERGENCE", 15},
    {L"ST_PPP_FLOAT", 16},
    {L"ST_PPP_FIXED", 17},
    {L"ST_STANDALONE_HP", 65},
    {L"ST_CODEDIFF_HP", 66},
    {L"ST_PHASEDIFFLOAT_HP", 67},
    {L"ST_PHASEDIFFLOAT_TRILM", 131},
    {L"ST_DEGRADED_FLOAT_TRILM", 131},
    {L"ST_PPP_FLOAT_TRILM", 131},
    {L"ST_PPP_CONVERGENCE_TRILM", 131},
    {L"ST_PPP_DEGRADED_TRILM", 131},
    {L"ST_PHASEDIFFIXED_TRILM", 132},
    {L"ST_DEGRADED_FIXED_TRILM", 132},
    {L"ST_PPP_FIXED_TRILM", 132},
};
const NameCode kResectionUse[] = {
    {L"HVSD", 0}, {L"H---", 1}, {L"-V--", 2}, {L"--SD", 3}, {L"HV--", 4}, {L"H-SD", 5}, {L"-VSD", 6}, {L"----", 7},
};
const NameCode kResectionUseCoord[] = {{L"--", 0}, {L"H-", 1}, {L"-V", 2}, {L"HV", 3}};
const NameCode kDimensions[] = {{L"3D", 2}, {L"2D", 1}, {L"1D", 0}};

// Attributes are not split up while reading. They stay in the item's text and are searched for on
// each call, which is why the Apply methods skip items with empty text before asking for
// attributes.
zvl::WString Attribute(const QVJobHistoryItem& item, const wchar_t* name)
{
    return zvl::XmlReader::GetAttribute(item.text, zvl::WString(name));
}

// The leading number of the attribute's value, in the "C" form; 0.0 when empty.
double Number(const QVJobHistoryItem& item, const wchar_t* name)
{
    const zvl::WString value = Attribute(item, name);
    if (value.IsEmpty())
        return 0.0;
    return zvl::StrToDouble(value.c_str(), nullptr);
}

// True and the angle in out when the attribute's value parses.
bool Angle(const QVJobHistoryItem& item, const wchar_t* name, double& out)
{
    double value = 0.0;
    if (!zvl::math::ParseAngle(Attribute(item, name), value, 0))
        return false;
    out = value;
    return true;
}

// Compares the whole element name. Closing nodes carry a leading slash, as in "/Content", so they
// do not match the plain name.
bool Is(const QVJobHistoryItem& item, const wchar_t* name)
{
    return item.name.Compare(name) == 0;
}

// A coordinate record named by "Name" at "X", "Y", "Z".
QVCoordRecord* CoordRecordFromItem(const QVJobHistoryItem& item, bool named = true)
{
    // The caller owns the new record. Some callers store it in a list, others wrap it in a
    // unique_ptr and free it after use.
    auto* record = new QVCoordRecord(2, 5);
    // With named false the record keeps the name it was constructed with, as AddStakeout wants for
    // "Ptl" items.
    if (named)
        record->SetName(Attribute(item, L"Name"));
    record->SetXYZ(Number(item, L"X"), Number(item, L"Y"), Number(item, L"Z"));
    return record;
}

// One unsigned field as sscanf's "%u" with an optional width reads it: white space skipped, an
// optional sign, digits. Values that do not fit 32 bits saturate.
bool ScanUnsigned(const wchar_t*& p, int width, std::uint64_t& out)
{
    while (std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    const wchar_t* q = p;
    // The sign uses up one character of the width. With width 2, "-12" reads as -1 and leaves "2",
    // while "123" reads as 12 and leaves "3".
    int used = 0;
    bool negative = false;
    if ((*q == L'+' || *q == L'-') && (width == 0 || used < width))
    {
        negative = *q == L'-';
        ++q;
        ++used;
    }
    std::uint64_t value = 0;
    int digits = 0;
    while (*q >= L'0' && *q <= L'9' && (width == 0 || used < width))
    {
        // Growth stops once the value has passed 32 bits, so the product cannot overflow 64 bits:
        // the largest value still multiplied is 4294967295, giving at most 42949672959. Further
        // digits are still consumed, so p ends up behind the whole number.
        if (value < 0x100000000ULL)
            value = value * 10 + static_cast<std::uint64_t>(*q - L'0');
        ++q;
        ++used;
        ++digits;
    }
    // Without a digit nothing is stored and a sign is not consumed, but white space skipped above
    // stays skipped.
    if (digits == 0)
        return false;
    p = q;
    // A negative or too large field can never be a calendar field.
    out = (negative && value != 0) ? 0x100000000ULL : value;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Name maps

std::uint32_t DistanceUnitFromName(const zvl::WString& name)
{
    return static_cast<std::uint32_t>(Lookup(kDistanceUnits, name, 0));
}

// An unlisted name gives 3, a code that no listed name has, so it stays distinguishable from
// "Radians" with code 0.
std::uint32_t AngleUnitFromName(const zvl::WString& name)
{
    return static_cast<std::uint32_t>(Lookup(kAngleUnits, name, 3));
}

std::uint32_t PressureUnitFromName(const zvl::WString& name)
{
    return static_cast<std::uint32_t>(Lookup(kPressureUnits, name, 0));
}

// The fallback is 1, the code of "Celsius", so an unlisted name cannot be told from it.
std::uint32_t TemperatureUnitFromName(const zvl::WString& name)
{
    return static_cast<std::uint32_t>(Lookup(kTemperatureUnits, name, 1));
}

// Stays signed because -1 reports an unlisted name. Callers must test for it before casting to
// unsigned, as ApplyRawTSAdded does.
std::int32_t ShotTypeFromName(const zvl::WString& name)
{
    return Lookup(kShotTypes, name, -1);
}

std::int32_t MeasurementTypeFromName(const zvl::WString& name)
{
    return Lookup(kMeasurementTypes, name, -1);
}

// An unlisted status gives 0, the same value ApplyState starts with.
std::uint32_t SolutionTypeFromStatus(const zvl::WString& name)
{
    return static_cast<std::uint32_t>(Lookup(kSolutionTypes, name, 0));
}

std::int32_t ResectionUseFromName(const zvl::WString& name)
{
    return Lookup(kResectionUse, name, -1);
}

std::int32_t ResectionUseCoordFromName(const zvl::WString& name)
{
    return Lookup(kResectionUseCoord, name, -1);
}

// The listed names use 0 to 2, so 3 marks a name that is not in the table.
std::uint32_t ResectionDimensionFromName(const zvl::WString& name)
{
    return static_cast<std::uint32_t>(Lookup(kDimensions, name, 3));
}

// Combines two Yes/No attributes into one code: both "Yes" gives 2, estScale alone 1, scale alone
// 3 and neither 0. Text other than "Yes", also an empty one, counts as no.
std::uint32_t ResectionScaleModeFromNames(const zvl::WString& estScale, const zvl::WString& scale)
{
    const bool est = estScale.Compare(L"Yes") == 0;
    const bool fixed = scale.Compare(L"Yes") == 0;
    if (est && fixed)
        return 2;
    if (est)
        return 1;
    if (fixed)
        return 3;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Lists

QVJobHistory::QVJobHistory(QVData* data) : m_data(data) {}

// Raw records go first, because LinkContext gave them the addresses of entries in the other four
// lists.
QVJobHistory::~QVJobHistory()
{
    ClearRawRecords();
    ClearJobInfoRecords();
    ClearUnitsRecords();
    ClearStationRecords();
    ClearOccupations();
}

namespace {

// Gives nullptr for a negative or too large index, so the getters built on it can be called
// without a range check. The list keeps ownership of the returned element.
template <typename T>
T* At(const std::vector<T*>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(index)];
}

// Deletes through the stored pointers, so one pointer must not be in a list twice. A pointer to
// the current element kept elsewhere has to be reset by the caller.
template <typename T>
void DeleteAll(std::vector<T*>& list)
{
    for (T* element : list)
        delete element;
    list.clear();
}

} // namespace

// The address points into the vector's storage, so it is valid only until m_records grows, as it
// may during the next import.
const QVJobHistoryRecord* QVJobHistory::GetRecord(int index) const
{
    if (index < 0 || index >= GetRecordCount())
        return nullptr;
    return &m_records[static_cast<std::size_t>(index)];
}

QVJobContextInterface* QVJobHistory::GetRawRecord(int index) const { return At(m_rawRecords, index); }
QVJobInfoRecord* QVJobHistory::GetJobInfoRecord(int index) const { return At(m_jobInfoRecords, index); }
QVUnitsRecord* QVJobHistory::GetUnitsRecord(int index) const { return At(m_unitsRecords, index); }
QVStationRecord* QVJobHistory::GetStationRecord(int index) const { return At(m_stationRecords, index); }
QVCoordRecord* QVJobHistory::GetOccupation(int index) const { return At(m_occupations, index); }

// Takes ownership of the record and ignores null. The added record does not become the current
// one, so it has no effect on what LinkContext hands out.
void QVJobHistory::AddJobInfoRecord(QVJobInfoRecord* record)
{
    if (record)
        m_jobInfoRecords.push_back(record);
}

void QVJobHistory::AddUnitsRecord(QVUnitsRecord* record)
{
    if (record)
        m_unitsRecords.push_back(record);
}

void QVJobHistory::AddStationRecord(QVStationRecord* record)
{
    if (record)
        m_stationRecords.push_back(record);
}

void QVJobHistory::AddOccupation(QVCoordRecord* record)
{
    if (record)
        m_occupations.push_back(record);
}

void QVJobHistory::ClearRawRecords()
{
    DeleteAll(m_rawRecords);
}

void QVJobHistory::ClearJobInfoRecords()
{
    DeleteAll(m_jobInfoRecords);
    // Without this reset the next ApplyJobInfo or ApplyInstrumentParams would compare with, and
    // copy from, a deleted record.
    m_currentJobInfo = nullptr;
}

void QVJobHistory::ClearUnitsRecords()
{
    DeleteAll(m_unitsRecords);
    // ApplyJobUnits reads through this pointer to detect a change, so it must not outlive the list
    // entries.
    m_currentUnits = nullptr;
}

void QVJobHistory::ClearStationRecords()
{
    DeleteAll(m_stationRecords);
    m_currentStation = nullptr;
}

void QVJobHistory::ClearOccupations()
{
    DeleteAll(m_occupations);
    // AddStakeout tests this pointer for null to decide whether a stakeout can be kept, so it has
    // to follow the list.
    m_currentOccupation = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Reading

std::int32_t QVJobHistory::ImportJobHistory(const zvl::WString& path)
{
    // LoadDocument fills a raw pointer. It is put into a unique_ptr before the result is checked,
    // so each early return below frees a document that was handed back.
    QVXmlDocument* loaded = nullptr;
    const std::int32_t result = LoadDocument(path, loaded);
    std::unique_ptr<QVXmlDocument> document(loaded);
    // This one result is translated into the history's own code. Other negative results go to the
    // caller unchanged.
    if (result == -9992)
        return QV_JOBHISTORY_CANNOT_READ;
    if (result < 0)
        return result;
    if (!document)
        return QV_JOBHISTORY_NO_DOCUMENT;

    // Only the records of this file are applied.
    const std::size_t first = m_records.size();
    // Appends to m_records and leaves the other lists alone. Objects are built in ApplyRecords,
    // starting at the index taken above, so records of an earlier import are not applied twice.
    const std::int32_t read = ReadJobHistoryXml(*document);
    if (read < 0)
        return read;
    // The records hold the texts that are applied, so the document's memory can be released before
    // the objects are built.
    document.reset();

    const std::int32_t status = ApplyRecords(first);
    if (status < 0)
    {
        // A failed apply empties the five object lists, including entries from earlier imports or
        // from the Add methods. m_records itself is kept.
        ClearRawRecords();
        ClearJobInfoRecords();
        ClearUnitsRecords();
        ClearStationRecords();
        ClearOccupations();
    }
    return status;
}

// A small state machine over the node stream: skip to the root, then for each "Table" expect
// "Date", "Type" and "Content" in that order. A different name in one of these places ends reading
// with QV_JOBHISTORY_BAD_CONTENT.
std::int32_t QVJobHistory::ReadJobHistoryXml(zvl::Document& document)
{
    zvl::WString name;
    zvl::WString second;
    zvl::WString text;
    // The next node; false (and all three empty) when there is none.
    auto step = [&]() {
        name.str().clear();
        second.str().clear();
        text.str().clear();
        return zvl::XmlReader::ReadNext(document, name, second, text);
    };

    // A record takes at least eight nodes, so the document bounds the number of new records.
    const std::size_t most = m_records.size() + document.GetNodeCount() / 8 + 1;
    // With 800 nodes and no records yet, 800 / 8 + 1 gives room for 101. Taking at least twice the
    // old capacity keeps repeated imports from moving the old records each time by just a little.
    if (most > m_records.capacity())
        m_records.reserve(std::max(most, 2 * m_records.capacity()));
    // The items of the record being read; each record then takes them in storage of their count.
    std::vector<QVJobHistoryItem> items;
    bool foundRoot = false;
    for (;;)
    {
        // End of document, the closing root, a cancel request and an empty name all end the loop
        // the same way. Once the root was found the result is QV_JOBHISTORY_OK, so after a cancel
        // the records read so far are still applied. Cancelling is checked between records, not
        // inside one.
        if (!step() || name.Compare(L"/KestrumJobHistory") == 0 || CancelRequested.load() || name.IsEmpty())
            return foundRoot ? QV_JOBHISTORY_OK : QV_JOBHISTORY_BAD_CONTENT;
        if (!foundRoot)
        {
            if (name.Compare(L"KestrumJobHistory") == 0)
                foundRoot = true;
            continue;
        }
        if (name.Compare(L"Table") != 0)
            continue;

        QVJobHistoryRecord record;
        step();
        if (name.Compare(L"Date") != 0)
            return QV_JOBHISTORY_BAD_CONTENT;
        // The value is a node of its own between the opening and the closing one. This step
        // reaches the value, the next the closing node, and the one after that should find "Type".
        step();
        record.date = text;
        step();
        step();
        if (name.Compare(L"Type") != 0)
            return QV_JOBHISTORY_BAD_CONTENT;
        step();
        record.type = text;
        step();
        step();
        if (name.Compare(L"Content") != 0)
            return QV_JOBHISTORY_BAD_CONTENT;
        // Clearing keeps the buffer's capacity, so one buffer serves all records without growing
        // anew.
        items.clear();
        // Nested elements are stored flat, opening and closing nodes alike, in document order.
        // Later code such as ReadPointCodes depends on that order, as the nesting itself is not
        // kept. A document that ends here still yields this record.
        while (step() && name.Compare(L"/Content") != 0)
            items.push_back(QVJobHistoryItem{name, second, text});
        record.items.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        m_records.push_back(std::move(record));
    }
}

// Takes the text as UTC and returns local time. Fields that were not reached stay 0, and if a
// conversion step fails the parsed fields are used as they are.
zvl::DateTime QVJobHistory::ParseHistoryDateTime(const QVJobHistoryRecord& record) const
{
    // "%02u/%02u/%u %02u:%02u:%02u": month, day, year, hour, minute, second; reading stops at
    // the first field or separator that does not match.
    std::uint64_t fields[6] = {0, 0, 0, 0, 0, 0};
    static const int kWidths[6] = {2, 2, 0, 2, 2, 2};
    static const wchar_t kSeparators[6] = {L'/', L'/', L' ', L':', L':', 0};
    const wchar_t* p = record.date.c_str();
    // A text that ends in "9:05" gives hour 9 and minute 5. The missing ':' after the minute then
    // ends the loop, and second stays 0.
    for (int i = 0; i < 6; ++i)
    {
        if (!ScanUnsigned(p, kWidths[i], fields[i]))
            break;
        if (kSeparators[i] == L' ')
        {
            // A blank in the pattern matches any white space, also none.
            while (std::iswspace(static_cast<wint_t>(*p)))
                ++p;
        }
        else if (kSeparators[i] != 0)
        {
            if (*p != kSeparators[i])
                break;
            ++p;
        }
    }
    std::uint64_t month = fields[0], day = fields[1], year = fields[2];
    std::uint64_t hour = fields[3], minute = fields[4], second = fields[5];

    // The system time has 16-bit fields, so a larger value would be cut: a year of 65541 would
    // turn into 5. If one field is too large the conversion is skipped, and the range check
    // further down returns the unset time.
    bool fits = true;
    for (std::uint64_t field : fields)
        fits = fits && field <= 0xFFFF;
    if (fits)
    {
        zvl::SystemTime utc;
        utc.year = static_cast<std::uint16_t>(year);
        utc.month = static_cast<std::uint16_t>(month);
        utc.day = static_cast<std::uint16_t>(day);
        utc.hour = static_cast<std::uint16_t>(hour);
        utc.minute = static_cast<std::uint16_t>(minute);
        utc.second = static_cast<std::uint16_t>(second);
        zvl::FileTime fileTime = 0;
        zvl::FileTime localTime = 0;
        zvl::SystemTime local;
        // The steps run from left to right and stop at the first failure, so local is read only
        // after all three have succeeded.
        if (zvl::SystemTimeToFileTime(utc, fileTime) && zvl::FileTimeToLocalFileTime(fileTime, localTime) &&
            zvl::FileTimeToSystemTime(localTime, local))
        {
            year = local.year;
            month = local.month;
            day = local.day;
            hour = local.hour;
            minute = local.minute;
            second = local.second;
        }
    }
    // Fields out of every calendar's range give an unset time.
    for (std::uint64_t* field : {&year, &month, &day, &hour, &minute, &second})
    {
        if (*field > 0xFFFF)
            return zvl::DateTime();
    }
    zvl::DateTime result;
    result.Set(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
               static_cast<int>(minute), static_cast<int>(second), -1);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Applying

struct QVJobHistory::ApplyState
{
    // Index in m_records of the latest "PointAdded" record, or -1 before the first. GNSS, total
    // station and resection records take their point data from there.
    std::int64_t pointRecord = -1;
    // Set by "SolutionTypeChanged" and used for the GNSS observations that follow, until the next
    // change.
    std::uint32_t solutionType = 0;
    // Last non-empty point name seen by a GNSS observation or a total station shot. It names a
    // GNSS observation whose point has none.
    zvl::WString lastPointName;
};

std::int32_t QVJobHistory::ApplyRecords(std::size_t first)
{
    // Lives for one call, so a point or solution type from an earlier import does not reach this
    // one. The m_current pointers are members and do carry over.
    ApplyState state;
    std::int32_t status = QV_JOBHISTORY_OK;
    for (std::size_t i = first; i < m_records.size(); ++i)
    {
        const QVJobHistoryRecord& record = m_records[i];
        const zvl::WString& type = record.type;
        // The type text selects the handler, and a type not listed here is passed over.
        // "PointAdded" builds nothing itself: its index is kept until a later record needs the
        // point.
        if (type.Compare(L"JobInfo") == 0)
            ApplyJobInfo(record);
        else if (type.Compare(L"JobUnits") == 0)
            ApplyJobUnits(record);
        else if (type.Compare(L"PointAdded") == 0)
            state.pointRecord = static_cast<std::int64_t>(i);
        else if (type.Compare(L"InstrumentParams") == 0)
            ApplyInstrumentParams(record);
        else if (type.Compare(L"BackSightChanged") == 0)
            ApplyBackSightChanged(record);
        else if (type.Compare(L"OccupationChanged") == 0)
            ApplyOccupationChanged(record);
        else if (type.Compare(L"ResectionAdded") == 0)
            status = ApplyResectionAdded(record, state);
        else if (type.Compare(L"StakeoutAdded") == 0)
            ApplyStakeoutAdded(record);
        else if (type.Compare(L"RawTSAdded") == 0)
            status = ApplyRawTSAdded(record, state);
        else if (type.Compare(L"SolutionTypeChanged") == 0)
            state.solutionType = ApplySolutionTypeChanged(record);
        else if (type.Compare(L"RawGPSAdded") == 0)
            status = ApplyRawGPSAdded(record, state);
    }
    return status;
}

const QVJobHistoryRecord* QVJobHistory::PointRecord(const ApplyState& state) const
{
    // Null means that no point came before. The callers answer that with
    // QV_JOBHISTORY_BAD_CONTENT.
    if (state.pointRecord < 0 || state.pointRecord >= static_cast<std::int64_t>(m_records.size()))
        return nullptr;
    return &m_records[static_cast<std::size_t>(state.pointRecord)];
}

// Passes the context as it is at this moment. A pointer is null if no record of that kind has been
// applied or if its list was cleared. Later changes create new context objects, so the ones
// already linked keep their values.
void QVJobHistory::LinkContext(QVJobContextInterface* record) const
{
    record->SetJobInfo(m_currentJobInfo);
    record->SetUnits(m_currentUnits);
    record->SetStation(m_currentStation);
    record->SetCoordRecord(m_currentOccupation);
}

void QVJobHistory::ApplyJobInfo(const QVJobHistoryRecord& record)
{
    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty())
            continue;
        const zvl::WString name = Attribute(item, L"Name");
        const zvl::WString product = Attribute(item, L"Product");
        const zvl::WString version = Attribute(item, L"Version");
        const zvl::WString author = Attribute(item, L"Author");
        // Repeated information makes no new record, so neighbouring raw records go on sharing one
        // object.
        if (m_currentJobInfo && m_currentJobInfo->GetName().Compare(name) == 0 &&
            m_currentJobInfo->GetProduct().Compare(product) == 0 &&
            m_currentJobInfo->GetVersion().Compare(version) == 0 &&
            m_currentJobInfo->GetAuthor().Compare(author) == 0)
            continue;
        // A copy of the current record is changed instead of the record itself, since earlier raw
        // records are linked to that one. Copying also carries over the temperature, pressure and
        // instrument height set by ApplyInstrumentParams.
        auto* info = m_currentJobInfo ? new QVJobInfoRecord(*m_currentJobInfo) : new QVJobInfoRecord();
        info->SetName(name);
        info->SetProduct(product);
        info->SetVersion(version);
        info->SetAuthor(author);
        m_jobInfoRecords.push_back(info);
        m_currentJobInfo = info;
    }
}

void QVJobHistory::ApplyInstrumentParams(const QVJobHistoryRecord& record)
{
    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty())
            continue;
        const double temperature = Number(item, L"T");
        const double pressure = Number(item, L"P");
        const double height = Number(item, L"InstrHeight");
        // Exact comparison of doubles works here because the same text parses to the same value.
        // An empty attribute counts as 0.0 and replaces a different earlier value.
        if (m_currentJobInfo && m_currentJobInfo->GetTemperature() == temperature &&
            m_currentJobInfo->GetPressure() == pressure && m_currentJobInfo->GetInstrumentHeight() == height)
            continue;
        // The counterpart of ApplyJobInfo: name, product, version and author come from the copied
        // record, and just the three instrument values change.
        auto* info = m_currentJobInfo ? new QVJobInfoRecord(*m_currentJobInfo) : new QVJobInfoRecord();
        info->SetTemperature(temperature);
        info->SetPressure(pressure);
        info->SetInstrumentHeight(height);
        m_jobInfoRecords.push_back(info);
        m_currentJobInfo = info;
    }
}

void QVJobHistory::ApplyJobUnits(const QVJobHistoryRecord& record)
{
    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty())
            continue;
        const std::uint32_t distance = DistanceUnitFromName(Attribute(item, L"Distance"));
        const std::uint32_t angle = AngleUnitFromName(Attribute(item, L"Angles"));
        const std::uint32_t pressure = PressureUnitFromName(Attribute(item, L"Pressure"));
        const std::uint32_t temperature = TemperatureUnitFromName(Attribute(item, L"Temperature"));
        if (m_currentUnits && m_currentUnits->GetDistanceUnit() == distance &&
            m_currentUnits->GetAngleUnit() == angle && m_currentUnits->GetPressureUnit() == pressure &&
            m_currentUnits->GetTemperatureUnit() == temperature)
            continue;
        // No copy of the current units is needed, since all four fields are set. Names that are
        // not listed have already become their fallback codes.
        auto* units = new QVUnitsRecord();
        units->SetDistanceUnit(distance);
        units->SetAngleUnit(angle);
        units->SetPressureUnit(pressure);
        units->SetTemperatureUnit(temperature);
        m_unitsRecords.push_back(units);
        m_currentUnits = units;
    }
}

void QVJobHistory::ApplyBackSightChanged(const QVJobHistoryRecord& record)
{
    // Each call starts a new station, without comparing it with the current one. It is stored
    // before being filled, so the list already owns it while the items are read.
    auto* station = new QVStationRecord();
    m_stationRecords.push_back(station);
    m_currentStation = station;
    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty())
            continue;
        if (Is(item, L"Station"))
        {
            // This record is a temporary and is freed at the end of the block.
            std::unique_ptr<QVCoordRecord> coords(CoordRecordFromItem(item));
            station->SetRecord(*coords);
        }
        else if (Is(item, L"Params"))
        {
            double angle = 0.0;
            if (Angle(item, L"BSAngleCalc", angle))
                station->SetBSAngleCalc(angle);
            if (Angle(item, L"BSAngleMeas", angle))
                station->SetBSAngleMeas(angle);
        }
    }
}

// Also called by ApplyResectionAdded with a point record, which has "Station" items of the same
// form. With several such items each is stored and the last becomes current.
void QVJobHistory::ApplyOccupationChanged(const QVJobHistoryRecord& record)
{
    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty() || !Is(item, L"Station"))
            continue;
        QVCoordRecord* occupation = CoordRecordFromItem(item);
        m_occupations.push_back(occupation);
        m_currentOccupation = occupation;
    }
}

// The first matching item decides. Without one the result is 0, which also resets the type for the
// observations that follow.
std::uint32_t QVJobHistory::ApplySolutionTypeChanged(const QVJobHistoryRecord& record)
{
    for (const QVJobHistoryItem& item : record.items)
    {
        if (!item.text.IsEmpty() && Is(item, L"Content"))
            return SolutionTypeFromStatus(Attribute(item, L"Solution"));
    }
    return 0;
}

// The item found here only triggers the observation. AddGnssObservation goes through the whole
// record again for the antenna data.
std::int32_t QVJobHistory::ApplyRawGPSAdded(const QVJobHistoryRecord& record, ApplyState& state)
{
    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty() || !Is(item, L"Content"))
            continue;
        const QVJobHistoryRecord* point = PointRecord(state);
        if (!point)
            return QV_JOBHISTORY_BAD_CONTENT;
        AddGnssObservation(record, *point, state);
    }
    return QV_JOBHISTORY_OK;
}

void QVJobHistory::AddGnssObservation(const QVJobHistoryRecord& record, const QVJobHistoryRecord& point,
                                      ApplyState& state)
{
    auto observation = std::make_unique<QVGnssObservation>();
    observation->SetTime(ParseHistoryDateTime(record));
    observation->SetSolutionType(state.solutionType);

    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty() || !Is(item, L"Content"))
            continue;
        zvl::WString antenna = Attribute(item, L"ANT");
        // Keeps the part before the first blank, so "ABC 123" becomes "ABC". A blank at position 0
        // leaves the text as it is, because cutting there would leave an empty name.
        const int blank = antenna.Find(L' ');
        if (blank > 0)
            antenna = antenna.Left(blank);
        // The antenna is looked up with the help of m_data, so without it the type stays unset.
        // The height does not depend on it.
        if (m_data)
            observation->SetAntennaByType(antenna, *m_data);
        observation->SetAntennaHeight(Number(item, L"ANH"));
    }

    for (const QVJobHistoryItem& item : point.items)
    {
        if (Is(item, L"Station"))
        {
            if (item.text.IsEmpty())
                continue;
            zvl::WString name = Attribute(item, L"Name");
            // A point without a name takes the last one seen and raw kind 0. A named point gets
            // kind 1 and becomes the name for later unnamed ones.
            if (name.IsEmpty())
            {
                observation->SetRawKind(0);
                name = state.lastPointName;
            }
            else
            {
                observation->SetRawKind(1);
                state.lastPointName = name;
            }
            observation->SetName(name);
            QVCoordRecord* coords = observation->GetPointRecord();
            coords->SetXYZ(Number(item, L"X"), Number(item, L"Y"), Number(item, L"Z"));
            // X, Y and Z of a GNSS point are marked as geographic coordinates, which total station
            // shots do not do.
            coords->SetCoordinateType(QVCoordRecord::CoordTypeGeographic);
        }
        else if (Is(item, L"Codes"))
        {
            ReadPointCodes(point, observation.get());
        }
    }

    LinkContext(observation.get());
    // Ownership moves from the unique_ptr to the list here, after the observation is complete.
    m_rawRecords.push_back(observation.release());
}

std::int32_t QVJobHistory::ApplyRawTSAdded(const QVJobHistoryRecord& record, ApplyState& state)
{
    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty() || !Is(item, L"Type"))
            continue;
        // For this item the text is the shot type name itself, not a string of attributes.
        const std::int32_t shotType = ShotTypeFromName(item.text);
        // An unlisted shot type is skipped without an error. Code 0 is valid, so the test is for
        // negative values.
        if (shotType < 0)
            continue;
        const QVJobHistoryRecord* point = PointRecord(state);
        if (!point)
            return QV_JOBHISTORY_BAD_CONTENT;
        AddTSShot(record, *point, static_cast<std::uint32_t>(shotType), state);
    }
    return QV_JOBHISTORY_OK;
}

void QVJobHistory::AddTSShot(const QVJobHistoryRecord& record, const QVJobHistoryRecord& point,
                             std::uint32_t shotType, ApplyState& state)
{
    auto shot = std::make_unique<QVTSShot>(shotType, 3);
    shot->SetTime(ParseHistoryDateTime(record));

    for (const QVJobHistoryItem& item : point.items)
    {
        if (Is(item, L"Station"))
        {
            if (item.text.IsEmpty())
                continue;
            const zvl::WString name = Attribute(item, L"Name");
            // An empty name must not overwrite the remembered one, which a later GNSS observation
            // may need.
            if (!name.IsEmpty())
                state.lastPointName = name;
            shot->SetName(name);
            shot->SetCoordinates(QVCoordTriple(Number(item, L"X"), Number(item, L"Y"), Number(item, L"Z")));
        }
        else if (Is(item, L"Codes"))
        {
            if (item.text.IsEmpty())
                continue;
            ReadPointCodes(point, &shot->GetCodes());
        }
    }

    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty() || !Is(item, L"Data"))
            continue;
        // Measurement and rod height come from the "Data" item of the shot's own record, while
        // name, coordinates and codes came from the point. If there are several "Data" items the
        // last one counts.
        QVTSMeasurement measurement(0);
        ReadShot(item, measurement);
        shot->SetMeasurement(measurement);
        shot->SetHeight(Number(item, L"RodHt"));
    }

    LinkContext(shot.get());
    m_rawRecords.push_back(shot.release());
}

std::int32_t QVJobHistory::ApplyResectionAdded(const QVJobHistoryRecord& record, ApplyState& state)
{
    const QVJobHistoryRecord* point = PointRecord(state);
    if (!point)
        return QV_JOBHISTORY_BAD_CONTENT;

    auto resection = std::make_unique<QVTSResection>(0);
    resection->SetTime(ParseHistoryDateTime(record));
    auto parameters = std::make_unique<QVResectionParameters>();

    // The latest point is the place being resected, so it becomes the current occupation. This has
    // to come before LinkContext, or the resection would be linked to the previous occupation.
    ApplyOccupationChanged(*point);

    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty())
            continue;
        if (Is(item, L"Elem"))
        {
            auto* element = new QVTSResectionElement();
            element->SetName(Attribute(item, L"Name"));
            element->SetKnownPoint(QVCoordTriple(Number(item, L"X"), Number(item, L"Y"), Number(item, L"Z")));
            QVTSMeasurement measured(0);
            double angle = 0.0;
            // Slots 0, 1 and 2 take horizontal angle, vertical angle and distance. An angle that
            // does not parse leaves its slot as constructed, whereas an empty distance is stored
            // as 0.0.
            if (Angle(item, L"HA", angle))
                measured.SetValue(0, angle);
            if (Angle(item, L"VA", angle))
                measured.SetValue(1, angle);
            measured.SetValue(2, Number(item, L"SD"));
            element->SetMeasurement(measured);
            QVTSMeasurement reduced(0);
            if (Angle(item, L"RHA", angle))
                reduced.SetValue(0, angle);
            if (Angle(item, L"RVA", angle))
                reduced.SetValue(1, angle);
            reduced.SetValue(2, Number(item, L"RSD"));
            element->SetElementMeasurement(reduced);
            element->SetHeight(Number(item, L"RodHt"));

            std::int32_t use = ResectionUseFromName(Attribute(item, L"Use"));
            // An unknown name is logged and treated as 7, the code of "----", so the element is
            // kept. An unknown "UseCoord" below becomes 0, the code of "--".
            if (use < 0)
            {
                zvl_err_log(kSource, kLineUnknownUse, "");
                use = 7;
            }
            element->SetUse(static_cast<std::uint32_t>(use));
            std::int32_t useCoord = ResectionUseCoordFromName(Attribute(item, L"UseCoord"));
            if (useCoord < 0)
            {
                zvl_err_log(kSource, kLineUnknownUseCoord, "");
                useCoord = 0;
            }
            element->SetUseCoordinates(static_cast<std::uint32_t>(useCoord));

            // Each "Elem" item gets a list of its own holding this one element, and the resection
            // is given one list per element.
            auto* list = new QVTSRecordList();
            list->AddRecord(element);
            resection->AddElementList(list);
        }
        else if (Is(item, L"Params"))
        {
            parameters->SetFactor(Number(item, L"GG"));
            parameters->SetStandardDeviations(
                QVCoordTriple(Number(item, L"SigN"), Number(item, L"SigE"), Number(item, L"SigU")));
            // These two take the parser's answer whatever it is (0.0 on failure).
            double value = 0.0;
            zvl::math::ParseAngle(Attribute(item, L"SigBS"), value, 0);
            parameters->SetBacksightDeviation(value);
            parameters->SetDimension(ResectionDimensionFromName(Attribute(item, L"DimType")));
            parameters->SetScaleMode(
                ResectionScaleModeFromNames(Attribute(item, L"EstScale"), Attribute(item, L"Scale")));
            value = 0.0;
            zvl::math::ParseAngle(Attribute(item, L"BSAngle"), value, 0);
            parameters->SetBacksightAngle(value);
        }
    }

    // The parameters are handed over even if there was no "Params" item. They then hold their
    // constructed values.
    resection->SetParameters(parameters.release());
    LinkContext(resection.get());
    m_rawRecords.push_back(resection.release());
    return QV_JOBHISTORY_OK;
}

void QVJobHistory::ApplyStakeoutAdded(const QVJobHistoryRecord& record)
{
    for (const QVJobHistoryItem& item : record.items)
    {
        if (item.text.IsEmpty() || !Is(item, L"StakeType"))
            continue;
        // "Point" becomes kind 1 and "Line" kind 2. Another stake type adds nothing.
        if (item.text.Compare(L"Point") == 0)
            AddStakeout(record, 1);
        else if (item.text.Compare(L"Line") == 0)
            AddStakeout(record, 2);
    }
}

void QVJobHistory::AddStakeout(const QVJobHistoryRecord& record, std::uint32_t stakeKind)
{
    auto stakeout = std::make_unique<QVTSStakeout>(stakeKind);
    stakeout->SetTime(ParseHistoryDateTime(record));
    bool stakePointsSeen = false;

    for (const QVJobHistoryItem& item : record.items)
    {
        // Find also matches the closing "/StakePts", and the flag is not cleared, so it means that
        // the section has been reached. It is tested before the empty-text check, so a "StakePts"
        // item without attributes counts too.
        if (item.name.Find(L"StakePts") >= 0)
            stakePointsSeen = true;
        if (item.text.IsEmpty())
            continue;
        if (stakePointsSeen && Is(item, L"Pt"))
        {
            // The attribute selects the slot: "Design" 0, "Stk" 1 and "End" 2. Slot 3 is filled
            // from "Ptl" below, and a point with other text is passed over.
            const zvl::WString info = Attribute(item, L"PtAddInfo");
            int index = -1;
            if (info.Compare(L"Design") == 0)
                index = 0;
            else if (info.Compare(L"Stk") == 0)
                index = 1;
            else if (info.Compare(L"End") == 0)
                index = 2;
            if (index >= 0)
            {
                std::unique_ptr<QVCoordRecord> coords(CoordRecordFromItem(item));
                stakeout->SetStakePoint(index, *coords);
            }
        }
        else if (Is(item, L"Ptl"))
        {
            std::unique_ptr<QVCoordRecord> coords(CoordRecordFromItem(item, false));
            stakeout->SetStakePoint(3, *coords);
        }
        else if (Is(item, L"Params"))
        {
            QVTSMeasurement measurement(0);
            ReadShot(item, measurement);
            stakeout->SetMeasurement(measurement);
            stakeout->SetHeight(Number(item, L"RodHt"));
        }
    }

    // Unlike the other raw records, a stakeout is kept only when job info, units and occupation
    // are present. Otherwise the unique_ptr frees it and no status reports it. A missing station
    // does not matter.
    if (stakePointsSeen && m_currentJobInfo && m_currentUnits && m_currentOccupation)
    {
        LinkContext(stakeout.get());
        m_rawRecords.push_back(stakeout.release());
    }
}

void QVJobHistory::ReadShot(const QVJobHistoryItem& item, QVTSMeasurement& measurement)
{
    // The "Shot" attribute decides how X, Y and Z are to be read, as an angle or as a plain
    // number. An unlisted type is handled as 0, "e_HVS".
    std::int32_t type = MeasurementTypeFromName(Attribute(item, L"Shot"));
    if (type < 0)
        type = 0;
    measurement.SetType(static_cast<std::uint32_t>(type));
    double angle = 0.0;
    switch (type)
    {
    // X and Y are angles and Z is a number. In the angle cases a value that does not parse leaves
    // its slot unchanged.
    case 0:
        if (Angle(item, L"X", angle))
            measurement.SetValue(0, angle);
        if (Angle(item, L"Y", angle))
            measurement.SetValue(1, angle);
        measurement.SetValue(2, Number(item, L"Z"));
        break;
    // Just X is an angle here. Y and Z are plain numbers.
    case 1:
        if (Angle(item, L"X", angle))
            measurement.SetValue(0, angle);
        measurement.SetValue(1, Number(item, L"Y"));
        measurement.SetValue(2, Number(item, L"Z"));
        break;
    // Both types have two angles and no third value, so slot 2 is left untouched.
    case 2:
    case 5:
        if (Angle(item, L"X", angle))
            measurement.SetValue(0, angle);
        if (Angle(item, L"Y", angle))
            measurement.SetValue(1, angle);
        break;
    default: // 3 and 4
        measurement.SetValue(0, Number(item, L"X"));
        measurement.SetValue(1, Number(item, L"Y"));
        measurement.SetValue(2, Number(item, L"Z"));
        break;
    }
}

// Rebuilds codes and their attributes from the flat item list. "Code" and "Attrib" set a flag, and
// the next "Params" item with text is read according to it. For example Code, Params Name=TREE,
// Attrib, Params Name=Height Value=12 gives code TREE with the attribute definition Height and the
// value 12.
void QVJobHistory::ReadPointCodes(const QVJobHistoryRecord& point, QVPointCodeList* codes)
{
    // Without m_data there is no dictionary to attach codes to, so the raw record is kept without
    // codes.
    if (!codes || !m_data)
        return;
    QVDataDictionary* dictionary = m_data->GetOrCreateDataDictionary();
    if (!dictionary)
        return;
    bool codeSeen = false;
    bool attributeSeen = false;
    QVFeatureCode* featureCode = nullptr;
    QVPointCode* pointCode = nullptr;
    for (const QVJobHistoryItem& item : point.items)
    {
        if (Is(item, L"Code"))
        {
            codeSeen = true;
        }
        else if (Is(item, L"Params") && !item.text.IsEmpty() && codeSeen)
        {
            codeSeen = false;
            const zvl::WString name = Attribute(item, L"Name");
            featureCode = dictionary->FindFeatureCode(name);
            // Feature codes are shared through the dictionary, so two points with the same code
            // name refer to one object. A new one is added there before the point code refers to
            // it.
            if (!featureCode)
            {
                featureCode = new QVFeatureCode(name);
                dictionary->AddFeatureCode(featureCode);
            }
            pointCode = new QVPointCode(featureCode);
            codes->AddCode(pointCode);
            const zvl::WString text = Attribute(item, L"String");
            // Empty string and control values are left out, so the point code keeps its own state
            // for them.
            if (!text.IsEmpty())
                pointCode->AddString(text);
            const zvl::WString control1 = Attribute(item, L"Ctrl1");
            if (!control1.IsEmpty())
                pointCode->SetControlCode(0, control1);
            const zvl::WString control2 = Attribute(item, L"Ctrl2");
            if (!control2.IsEmpty())
                pointCode->SetControlCode(1, control2);
        }
        else if (Is(item, L"Attrib") && pointCode)
        {
            attributeSeen = true;
        }
        else if (Is(item, L"Params") && !item.text.IsEmpty() && attributeSeen)
        {
            attributeSeen = false;
            const zvl::WString name = Attribute(item, L"Name");
            // The definition is added once per feature code, but the value is added for each
            // attribute. Just the value is passed on, so the order of the items is what relates
            // values to attributes.
            if (!featureCode->FindAttributeDefinition(name))
                featureCode->AddAttributeDefinition(new QVAttributeDefinition(name, 0));
            pointCode->AddValue(Attribute(item, L"Value"));
        }
    }
}

} // namespace zvl::qv
