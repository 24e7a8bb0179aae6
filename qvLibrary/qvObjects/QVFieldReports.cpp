/*
 * Stores the data of a field note, renders its date and copies the whole note. SetDateTime keeps
 * the date together with two codes: FormatDate uses the format code, while FormatDateWithZone uses
 * the zone code and joins two renderings of the same date. The second location is an owned heap
 * record, so every path that sets it goes through SetSecondLocation, and Clone is an empty report
 * filled by CopyFrom.
 */
#include "qvObjects/QVFieldReports.h"

#include "qvObjects/QVObjects.h"
#include "qvObjects/detail/ReportDates.h"
#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVFieldReports";
constexpr int kLineNoTime = 153;
constexpr int kLineShortZone = 160;
// The ISO rendering's time of day after the 'T': "hh:mm:ss".
constexpr int kTimeOfDayLength = 8;
constexpr int kShortestZonePart = 5;
// Format code of the zoned rendering.
constexpr int kZonedFormat = 1;

} // namespace

namespace detail {

// Takes the log source and line numbers from the caller, so a failure is logged under the caller's
// identity.
zvl::WString FormatReportDateWithZone(const zvl::DateTime& date, std::uint32_t zoneCode, const char* source,
                                      int lineNoTime, int lineShortZone)
{
    const zvl::WString zoned = date.FormatZoned(static_cast<int>(zoneCode), kZonedFormat);
    zvl::WString zone = date.FormatIso(zvl::DateTime::IsoDefault);
    const int t = zone.Find(L'T');
    if (t < 0)
    {
        zvl_err_log(source, lineNoTime, "");
        return zoned;
    }
    // Cuts the date, the 'T' and the time of day, leaving the zone part. With
    // "2020-05-01T10:20:30+02:00", t is 10, 19 characters go and "+02:00" remains, giving
    // "(UTC+02:00)". A lone "Z" would be too short.
    zone.Delete(0, t + 1 + kTimeOfDayLength);
    if (zone.GetLength() < kShortestZonePart)
    {
        zvl_err_log(source, lineShortZone, "");
        return zoned;
    }
    zone.InsertText(0, zvl::WString(L"(UTC"));
    zone.TrimChar(L'Z');
    zone += L')';
    return zoned + zone;
}

} // namespace detail

QVFieldReport::~QVFieldReport() { delete m_secondLocation; }

void QVFieldReport::SetDateTime(const zvl::DateTime& date, std::uint32_t formatCode, std::uint32_t zoneCode)
{
    m_date = date;
    m_formatCode = formatCode;
    m_zoneCode = zoneCode;
}

zvl::WString QVFieldReport::FormatDate() const { return m_date.Format(static_cast<int>(m_formatCode)); }

zvl::WString QVFieldReport::FormatDateWithZone() const
{
    return detail::FormatReportDateWithZone(m_date, m_zoneCode, kSource, kLineNoTime, kLineShortZone);
}

void QVFieldReport::SetSecondLocation(const QVCoordRecord& location)
{
    // Copied first: the given record may be the one held.
    auto* copy = new QVCoordRecord(location);
    delete m_secondLocation;
    m_secondLocation = copy;
}

// The pointer refers into the vector, so adding or removing entries can invalidate it.
QVFieldReportValue* QVFieldReport::GetValueEntry(int position)
{
    if (position < 0 || position >= GetValueEntryCount())
        return nullptr;
    return &m_values[static_cast<std::size_t>(position)];
}

const QVFieldReportValue* QVFieldReport::GetValueEntry(int position) const
{
    if (position < 0 || position >= GetValueEntryCount())
        return nullptr;
    return &m_values[static_cast<std::size_t>(position)];
}

bool QVFieldReport::RemoveValueEntry(int position)
{
    if (position < 0 || position >= GetValueEntryCount())
        return false;
    m_values.erase(m_values.begin() + position);
    return true;
}

bool QVFieldReport::VisitCoordinates(QVCoordVisitor& visitor)
{
    if (!visitor.VisitRecord(m_location))
        return false;
    return !m_secondLocation || visitor.VisitRecord(*m_secondLocation);
}

QVFieldReport* QVFieldReport::Clone() const
{
    // The flag given here is provisional, as CopyFrom overwrites it.
    auto* copy = new QVFieldReport(1);
    copy->CopyFrom(*this);
    return copy;
}

void QVFieldReport::CopyFrom(const QVFieldReport& source)
{
    SetSecondName(source.GetSecondName());
    SetName(source.GetName());
    m_text1 = source.m_text1;
    m_text2 = source.m_text2;
    m_text3 = source.m_text3;
    m_text4 = source.m_text4;
    m_date = source.m_date;
    if (&source != this)
        m_values = source.m_values;
    m_location = source.m_location;
    m_flag = source.m_flag;
    if (&source != this)
        m_texts = source.m_texts;
    m_value1 = source.m_value1;
    m_zoneCode = source.m_zoneCode;
    m_formatCode = source.m_formatCode;
    // Also works when the source is this report, because SetSecondLocation copies the record
    // before deleting the old one.
    if (source.m_secondLocation)
        SetSecondLocation(*source.m_secondLocation);
}

} // namespace zvl::qv
