#include "qvObjects/QVEquipmentCalibration.h"

#include "qvObjects/QVObjects.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"
#include "zvlutils/Values.h"

#include <cmath>
#include <optional>
#include <utility>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVEquipmentCalibration";
constexpr int kLineNoEquipment = 372;
constexpr int kLineNotApplicable = 378;
constexpr int kLineGroupCopyGone = 520;
constexpr double kNearZero = 1e-12;

// The cloner's copy of a referenced point, placed in the destination dataset that holds a point of
// its name; the reference stays as it was when no dataset does.
QVDataObject* ClonePointReference(QVDataCloner& cloner, QVDataObject* source, QVDataObject* current)
{
    if (!source)
        return current;
    QVDataset* dataset = cloner.FindDatasetWithPoint(source->GetName(), QVKindPoint);
    if (!dataset)
        return current;
    return cloner.CloneObject(source, dataset);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QVEquipment

QVEquipment::QVEquipment(const QVEquipment& other)
    : QVNamedObject(other), std::enable_shared_from_this<QVEquipment>()
{
    CopyFields(other);
}

QVEquipment::QVEquipment(QVEquipment&& other) noexcept
    : QVNamedObject(), std::enable_shared_from_this<QVEquipment>(), m_hasText1(other.m_hasText1),
      m_text1(std::move(other.m_text1)), m_text2(std::move(other.m_text2)), m_kind(other.m_kind),
      m_value2(other.m_value2), m_date(other.m_date)
{
    TakeName(other);
    for (int r = 0; r < TableRows; ++r)
        for (int c = 0; c < TableColumns; ++c)
            m_table[r][c] = other.m_table[r][c];
}

QVEquipment& QVEquipment::operator=(const QVEquipment& other)
{
    if (this != &other)
    {
        QVNamedObject::operator=(other);
        CopyFields(other);
    }
    return *this;
}

QVEquipment& QVEquipment::operator=(QVEquipment&& other) noexcept
{
    if (this != &other)
    {
        TakeName(other);
        m_hasText1 = other.m_hasText1;
        m_text1 = std::move(other.m_text1);
        m_text2 = std::move(other.m_text2);
        for (int r = 0; r < TableRows; ++r)
            for (int c = 0; c < TableColumns; ++c)
                m_table[r][c] = other.m_table[r][c];
        m_kind = other.m_kind;
        m_value2 = other.m_value2;
        m_date = other.m_date;
    }
    return *this;
}

void QVEquipment::CopyFields(const QVEquipment& other)
{
    m_hasText1 = other.m_hasText1;
    m_text1 = other.m_text1;
    m_text2 = other.m_text2;
    for (int r = 0; r < TableRows; ++r)
        for (int c = 0; c < TableColumns; ++c)
            m_table[r][c] = other.m_table[r][c];
    m_kind = other.m_kind;
    m_value2 = other.m_value2;
    m_date = other.m_date;
}

std::shared_ptr<QVEquipment> QVEquipment::Clone() const
{
    auto copy = std::make_shared<QVEquipment>();
    copy->CopyFrom(*this);
    return copy;
}

void QVEquipment::CopyFrom(const QVEquipment& source, QVDataCloner*)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    CopyFields(source);
}

// ---------------------------------------------------------------------------------------------
// QVCalibrationRecord

QVCalibrationRecord::QVCalibrationRecord(const QVCalibrationRecord& other)
    : QVNamedObject(other), std::enable_shared_from_this<QVCalibrationRecord>(), m_equipment(other.m_equipment),
      m_object1(other.m_object1), m_object2(other.m_object2)
{
    CopyValues(other);
}

QVCalibrationRecord& QVCalibrationRecord::operator=(const QVCalibrationRecord& other)
{
    if (this != &other)
    {
        QVNamedObject::operator=(other);
        m_equipment = other.m_equipment;
        m_object1 = other.m_object1;
        m_object2 = other.m_object2;
        CopyValues(other);
    }
    return *this;
}

void QVCalibrationRecord::CopyValues(const QVCalibrationRecord& other)
{
    m_coordinatesValid = other.m_coordinatesValid;
    m_x = other.m_x;
    m_y = other.m_y;
    m_z = other.m_z;
    m_value = other.m_value;
    m_extraValue = other.m_extraValue;
    m_flag1 = other.m_flag1;
    m_int1 = other.m_int1;
    m_flag2 = other.m_flag2;
    m_value3 = other.m_value3;
    m_int3 = other.m_int3;
    m_int2 = other.m_int2;
    m_flag3 = other.m_flag3;
    m_value4 = other.m_value4;
}

void QVCalibrationRecord::SetCoordinates(double x, double y, double z)
{
    m_x = x;
    m_y = y;
    m_z = z;
    // A NaN fails both comparisons, so it counts as not within.
    const bool xAway = !(std::fabs(x) <= kNearZero);
    const bool yAway = !(std::fabs(y) <= kNearZero);
    m_coordinatesValid = xAway && yAway && !std::isnan(z) ? 1 : 0;
}

double QVCalibrationRecord::ApplyCalibration() const
{
    if (!m_equipment)
    {
        zvl_err_log(kSource, kLineNoEquipment, "");
        return 0.0;
    }
    const unsigned kind = m_equipment->GetCalibrationKind();
    if (!zvl::IsCalibrationApplicable(kind, m_value, m_flag1 != 0))
    {
        zvl_err_log(kSource, kLineNotApplicable, "");
        return 0.0;
    }
    return zvl::ComputeCalibration(kind, m_value, m_flag1 != 0, m_flag3 != 0, std::optional<double>(m_extraValue));
}

std::shared_ptr<QVCalibrationRecord> QVCalibrationRecord::Clone() const
{
    auto copy = std::make_shared<QVCalibrationRecord>(std::shared_ptr<QVEquipment>());
    copy->CopyFrom(*this, nullptr);
    return copy;
}

void QVCalibrationRecord::CopyFrom(const QVCalibrationRecord& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    CopyValues(source);
    if (!cloner)
    {
        m_equipment = source.m_equipment;
        m_object1 = source.m_object1;
        m_object2 = source.m_object2;
        return;
    }
    if (source.m_equipment)
    {
        QVEquipment* copy = cloner->CloneObject(source.m_equipment.get());
        m_equipment = copy ? copy->weak_from_this().lock() : nullptr;
    }
    m_object1 = ClonePointReference(*cloner, source.m_object1, m_object1);
    m_object2 = ClonePointReference(*cloner, source.m_object2, m_object2);
}

// ---------------------------------------------------------------------------------------------
// QVEquipmentGroup

QVEquipmentGroup::QVEquipmentGroup(const QVEquipmentGroup& other)
    : QVNamedObject(other), QVSecondName(other), std::enable_shared_from_this<QVEquipmentGroup>(),
      m_items(other.m_items), m_flag(other.m_flag)
{
}

QVEquipmentGroup& QVEquipmentGroup::operator=(const QVEquipmentGroup& other)
{
    if (this != &other)
    {
        QVNamedObject::operator=(other);
        QVSecondName::operator=(other);
        m_items = other.m_items;
        m_flag = other.m_flag;
    }
    return *this;
}

bool QVEquipmentGroup::AddItem(const std::shared_ptr<QVCalibrationRecord>& item)
{
    if (!item || m_items.size() >= static_cast<std::size_t>(MaxItems))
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

std::shared_ptr<QVEquipmentGroup> QVEquipmentGroup::Clone() const
{
    auto copy = std::make_shared<QVEquipmentGroup>(m_flag);
    copy->CopyFrom(*this, nullptr);
    return copy;
}

void QVEquipmentGroup::CopyFrom(const QVEquipmentGroup& source, QVDataCloner* cloner)
{
    SetSecondName(source.GetSecondName());
    SetName(source.GetName());
    m_flag = source.m_flag;
    const std::vector<std::shared_ptr<QVCalibrationRecord>> items = source.m_items; // source may be this
    for (const auto& item : items)
    {
        if (!cloner)
        {
            AddItem(item);
            continue;
        }
        QVCalibrationRecord* copy = cloner->CloneObject(item.get());
        std::shared_ptr<QVCalibrationRecord> held = copy ? copy->weak_from_this().lock() : nullptr;
        if (!held)
        {
            zvl_err_log(kSource, kLineGroupCopyGone, "");
            continue;
        }
        AddItem(held);
    }
}

} // namespace zvl::qv
