#include "qvObjects/QVTSRawData.h"

namespace zvl::qv {

QVRawData::~QVRawData()
{
    for (QVRawRecord* record : m_records)
        delete record;
    m_records.clear();
}

void QVRawData::Add(QVRawRecord* record)
{
    if (record)
        m_records.push_back(record);
}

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

} // namespace zvl::qv
