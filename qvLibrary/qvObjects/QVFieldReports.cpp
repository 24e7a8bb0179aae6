#include "qvObjects/QVFieldReports.h"

namespace zvl::qv {

QVFieldReport::~QVFieldReport() { delete m_secondLocation; }

const zvl::WString& QVFieldReport::GetText(int index) const
{
    static const zvl::WString empty;
    return index >= 0 && index < 4 ? m_text[index] : empty;
}

void QVFieldReport::SetText(int index, const zvl::WString& text)
{
    if (index >= 0 && index < 4)
        m_text[index] = text;
}

const QVFieldReportValue* QVFieldReport::GetValue(int index) const
{
    if (index < 0 || index >= GetValueCount())
        return nullptr;
    return &m_values[static_cast<std::size_t>(index)];
}

void QVFieldReport::SetSecondLocation(const QVCoordRecord& location)
{
    if (m_secondLocation)
        *m_secondLocation = location;
    else
        m_secondLocation = new QVCoordRecord(location);
}

void QVFieldReport::CopyFrom(const QVFieldReport& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    for (int i = 0; i < 4; ++i)
        m_text[i] = source.m_text[i];
    m_date = source.m_date;
    m_values = source.m_values;
    m_location = source.m_location;
    if (source.m_secondLocation)
        SetSecondLocation(*source.m_secondLocation);
    else
    {
        delete m_secondLocation;
        m_secondLocation = nullptr;
    }
    m_flag = source.m_flag;
    m_texts = source.m_texts;
    m_value1 = source.m_value1;
    m_zoneCode = source.m_zoneCode;
    m_formatCode = source.m_formatCode;
}

QVFieldReport* QVFieldReport::Clone() const
{
    auto* copy = new QVFieldReport(m_flag);
    copy->CopyFrom(*this);
    return copy;
}

} // namespace zvl::qv
