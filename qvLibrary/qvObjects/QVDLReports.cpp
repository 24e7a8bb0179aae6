#include "qvObjects/QVDLReports.h"

namespace zvl::qv {

void QVDLRecord::SetValue(int position, double value)
{
    if (position < 0 || position > 6)
        return;
    m_values[position] = value;
    if (position == 5)
        m_value5Set = true;
}

double QVDLRecord::GetValue(int position) const
{
    return position >= 0 && position <= 6 ? m_values[position] : 0.0;
}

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

void QVDLRecordTable::CopyFrom(const QVDLRecordTable& source)
{
    if (&source == this)
        return;
    for (QVDLRecord* record : m_records)
        delete record;
    m_records.clear();
    m_name = source.m_name;
    for (const QVDLRecord* record : source.m_records)
        m_records.push_back(new QVDLRecord(*record));
}

QVDLRecordTable* QVDLRecordTable::Clone() const
{
    auto* copy = new QVDLRecordTable();
    copy->CopyFrom(*this);
    return copy;
}

} // namespace zvl::qv
