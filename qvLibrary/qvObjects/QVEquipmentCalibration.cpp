#include "qvObjects/QVEquipmentCalibration.h"

#include "qvUtils/QVDataCloner.h"

namespace zvl::qv {

void QVEquipment::CopyFields(const QVEquipment& other)
{
    m_hasText1 = other.m_hasText1;
    m_text1 = other.m_text1;
    m_text2 = other.m_text2;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 10; ++c)
            m_table[r][c] = other.m_table[r][c];
    m_kind = other.m_kind;
    m_value2 = other.m_value2;
    m_date = other.m_date;
}

void QVCalibrationRecord::CopyFrom(const QVCalibrationRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    m_equipment = source.m_equipment;
    m_object1 = source.m_object1;
    m_object2 = source.m_object2;
    if (!cloner)
        return;
    m_object1 = source.m_object1 ? cloner->CloneObject(source.m_object1) : nullptr;
    m_object2 = source.m_object2 ? cloner->CloneObject(source.m_object2) : nullptr;
}

bool QVEquipmentGroup::AddItem(const std::shared_ptr<QVCalibrationRecord>& item)
{
    if (!item || m_items.size() >= 4)
        return false;
    m_items.push_back(item);
    return true;
}

std::shared_ptr<QVCalibrationRecord> QVEquipmentGroup::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)];
}

} // namespace zvl::qv
