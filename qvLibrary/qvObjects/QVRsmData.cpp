#include "qvObjects/QVRsmData.h"

namespace zvl::qv {

void QVRsmData::Clear()
{
    m_firstSetting = 5;
    m_secondSetting = 4;
}

QVRsmData* QVRsmData::Clone(QVDataCloner*) const
{
    auto* copy = new QVRsmData();
    copy->m_name = m_name;
    copy->m_secondText = m_secondText;
    copy->m_firstSetting = m_firstSetting;
    copy->m_secondSetting = m_secondSetting;
    return copy;
}

} // namespace zvl::qv
