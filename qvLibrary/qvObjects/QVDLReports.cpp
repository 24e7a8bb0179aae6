/*
 * Fills, formats and copies levelling report headers, and stores, transforms and copies tables of
 * levelling rows. A table owns its rows and passes a coordinate visitor to them one by one, each
 * row offering its position as a triple. Clone on header and table builds an empty object and
 * fills it through CopyFrom, so a new field has to be added there to reach the copies. Rows are
 * copied member by member.
 */
#include "qvObjects/QVDLReports.h"

#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/detail/ReportDates.h"

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVDLReports";
// Passed to the shared date formatter along with the source name; these are fixed log numbers and
// need not match positions in the code.
constexpr int kLineNoTime = 100;
constexpr int kLineShortZone = 107;

} // namespace

// ---------------------------------------------------------------------------------------------
// QVDLReport

void QVDLReport::SetDateTime(const zvl::DateTime& date, std::uint32_t formatCode, std::uint32_t zoneCode)
{
    m_date = date;
    m_formatCode = formatCode;
    m_zoneCode = zoneCode;
}

zvl::WString QVDLReport::FormatDate() const { return m_date.Format(static_cast<int>(m_formatCode)); }

zvl::WString QVDLReport::FormatDateWithZone() const
{
    return detail::FormatReportDateWithZone(m_date, m_zoneCode, kSource, kLineNoTime, kLineShortZone);
}

QVDLReport* QVDLReport::Clone() const
{
    // The copy constructor is deleted, so the copy is built empty and then filled.
    auto* copy = new QVDLReport();
    copy->CopyFrom(*this);
    return copy;
}

void QVDLReport::CopyFrom(const QVDLReport& source)
{
    SetSecondName(source.GetSecondName());
    SetName(source.GetName());
    m_text1 = source.m_text1;
    m_text2 = source.m_text2;
    m_text3 = source.m_text3;
    m_text4 = source.m_text4;
    m_date = source.m_date;
    m_zoneCode = source.m_zoneCode;
    m_formatCode = source.m_formatCode;
    m_reference = source.m_reference;
}

// ---------------------------------------------------------------------------------------------
// QVDLRecord

void QVDLRecord::SetValue(int position, double value)
{
    if (position < 0 || position >= ValueCount)
        return;
    m_values[position] = value;
    // Setting 0.0 marks the value too, which tells a given zero from the default one. SetValue
    // does not clear the mark again.
    if (position == 5)
        m_value5Set = 1;
}

double QVDLRecord::GetValue(int position) const
{
    return position >= 0 && position < ValueCount ? m_values[position] : 0.0;
}

bool QVDLRecord::TransformCoordinates(QVCoordVisitor& visitor)
{
    // The visitor works on this local triple, so a failed visit leaves the row untouched.
    QVCoordTriple position(m_values[2], m_values[3], m_values[4]);
    if (!visitor.VisitTriple(position))
        return false;
    m_values[2] = position.x;
    m_values[3] = position.y;
    m_values[4] = position.z;
    return true;
}

// ---------------------------------------------------------------------------------------------
// QVDLRecordTable

QVDLRecordTable::~QVDLRecordTable()
{
    for (QVDLRecord* record : m_records)
        delete record;
}

void QVDLRecordTable::AddRecord(QVDLRecord* record)
{
    if (record)
        m_records.push_back(record);
}

QVDLRecord* QVDLRecordTable::GetRecord(int index) const
{
    if (index < 0 || index >= GetRecordCount())
        return nullptr;
    return m_records[static_cast<std::size_t>(index)];
}

bool QVDLRecordTable::TransformCoordinates(QVCoordVisitor& visitor)
{
    for (QVDLRecord* record : m_records)
    {
        if (record && !record->TransformCoordinates(visitor))
            return false;
    }
    return true;
}

QVDLRecordTable* QVDLRecordTable::Clone() const
{
    auto* copy = new QVDLRecordTable();
    copy->CopyFrom(*this);
    return copy;
}

void QVDLRecordTable::CopyFrom(const QVDLRecordTable& source)
{
    m_name = source.m_name;
    // With the count fixed beforehand, copying a table of 3 rows onto itself ends at 6 instead of
    // chasing its own growth.
    const std::size_t count = source.m_records.size(); // source may be this
    m_records.reserve(m_records.size() + count);
    for (std::size_t i = 0; i < count; ++i)
    {
        // The copied row keeps its name and the mark on value 5.
        if (const QVDLRecord* record = source.m_records[i])
            m_records.push_back(new QVDLRecord(*record));
    }
}

} // namespace zvl::qv
