#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::qv {

class QVDataCloner;

// A piece of field equipment with its calibration table.
class QV_API QVEquipment : public QVNamedObject, public std::enable_shared_from_this<QVEquipment>
{
public:
    QVEquipment() = default;
    QVEquipment(const QVEquipment& other) : QVNamedObject(other), std::enable_shared_from_this<QVEquipment>() { CopyFields(other); }
    QVEquipment& operator=(const QVEquipment& other)
    {
        if (this != &other)
        {
            QVNamedObject::operator=(other);
            CopyFields(other);
        }
        return *this;
    }
    ~QVEquipment() override = default;

    const zvl::WString& GetText1() const { return m_text1; }
    void SetText1(const zvl::WString& text)
    {
        m_text1 = text;
        m_hasText1 = !text.IsEmpty();
    }
    bool HasText1() const { return m_hasText1; }
    const zvl::DateTime& GetDate() const { return m_date; }
    void SetDate(const zvl::DateTime& date) { m_date = date; }
    std::uint32_t GetKind() const { return m_kind; }
    void SetKind(std::uint32_t kind) { m_kind = kind; }

    void CopyFrom(const QVEquipment& source, QVDataCloner*) { *this = source; }

private:
    void CopyFields(const QVEquipment& other);

    bool m_hasText1 = false;
    zvl::WString m_text1;
    zvl::WString m_text2;
    std::uint16_t m_table[4][10] = {};
    std::uint32_t m_kind = 0;
    std::uint32_t m_value2 = 0;
    zvl::DateTime m_date;
};

// Ties one piece of equipment to up to two surveyed points.
class QV_API QVCalibrationRecord : public QVNamedObject, public std::enable_shared_from_this<QVCalibrationRecord>
{
public:
    explicit QVCalibrationRecord(const std::shared_ptr<QVEquipment>& equipment = nullptr) : m_equipment(equipment) {}
    QVCalibrationRecord(const QVCalibrationRecord& other)
        : QVNamedObject(other), std::enable_shared_from_this<QVCalibrationRecord>(), m_equipment(other.m_equipment),
          m_object1(other.m_object1), m_object2(other.m_object2)
    {
    }
    ~QVCalibrationRecord() override = default;

    const std::shared_ptr<QVEquipment>& GetEquipment() const { return m_equipment; }
    void SetEquipment(const std::shared_ptr<QVEquipment>& equipment) { m_equipment = equipment; }
    QVDataObject* GetFirstObject() const { return m_object1; }
    void SetFirstObject(QVDataObject* object) { m_object1 = object; }
    QVDataObject* GetSecondObject() const { return m_object2; }
    void SetSecondObject(QVDataObject* object) { m_object2 = object; }

    // Without a cloner the references are shared with the source.
    void CopyFrom(const QVCalibrationRecord& source, QVDataCloner* cloner);

private:
    std::shared_ptr<QVEquipment> m_equipment;
    QVDataObject* m_object1 = nullptr;
    QVDataObject* m_object2 = nullptr;
};

// At most four calibration records under a name and a second name.
class QV_API QVEquipmentGroup : public QVNamedObject, public QVSecondName,
                                public std::enable_shared_from_this<QVEquipmentGroup>
{
public:
    explicit QVEquipmentGroup(bool flag = false) : m_flag(flag) {}
    QVEquipmentGroup(const QVEquipmentGroup& other)
        : QVNamedObject(other), QVSecondName(other), std::enable_shared_from_this<QVEquipmentGroup>(),
          m_items(other.m_items), m_flag(other.m_flag)
    {
    }
    ~QVEquipmentGroup() override = default;

    // False when four records are held already or the record is empty.
    bool AddItem(const std::shared_ptr<QVCalibrationRecord>& item);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    std::shared_ptr<QVCalibrationRecord> GetItem(int index) const;
    bool GetFlag() const { return m_flag; }

private:
    std::vector<std::shared_ptr<QVCalibrationRecord>> m_items;
    bool m_flag = false;
};

} // namespace zvl::qv
