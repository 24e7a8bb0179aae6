#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjectBases.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <vector>

// Equipment, calibration records and groups of calibration records. All three are held by shared
// pointers and hand out shared pointers to themselves; a copy starts with an empty self-reference.
//
// Log lines (source "qvObjects/QVEquipmentCalibration"): 372 ApplyCalibration without equipment,
// 378 calibration not applicable, 520 a group copy whose cloner has no living copy of a record
// (the record is skipped).

namespace zvl::qv {

class QVDataCloner;
class QVDataObject;

// A piece of field equipment with its calibration table.
class QV_API QVEquipment : public QVNamedObject, public std::enable_shared_from_this<QVEquipment>
{
public:
    static constexpr int TableRows = 4;
    static constexpr int TableColumns = 10;

    QVEquipment() = default;
    QVEquipment(const QVEquipment& other);
    QVEquipment(QVEquipment&& other) noexcept;
    QVEquipment& operator=(const QVEquipment& other);
    QVEquipment& operator=(QVEquipment&& other) noexcept;
    ~QVEquipment() override = default;

    // 1 when text1 was last set to a non-empty text.
    std::uint8_t HasText1() const { return m_hasText1; }
    void SetHasText1(std::uint8_t has) { m_hasText1 = has; }
    const zvl::WString& GetText1() const { return m_text1; }
    void SetText1(const zvl::WString& text)
    {
        m_text1 = text;
        m_hasText1 = text.IsEmpty() ? 0 : 1;
    }
    const zvl::WString& GetText2() const { return m_text2; }
    void SetText2(const zvl::WString& text) { m_text2 = text; }
    // 0 outside rows 0..3 and columns 0..9; the setter ignores those.
    std::uint16_t GetTableValue(int row, int column) const
    {
        return IsInTable(row, column) ? m_table[row][column] : 0;
    }
    void SetTableValue(int row, int column, std::uint16_t value)
    {
        if (IsInTable(row, column))
            m_table[row][column] = value;
    }
    std::uint32_t GetKind() const { return m_kind; }
    void SetKind(std::uint32_t kind) { m_kind = kind; }
    // The kind when it is 1 or 2, else 0.
    std::uint32_t GetCalibrationKind() const { return m_kind == 1 || m_kind == 2 ? m_kind : 0; }
    std::uint32_t GetValue2() const { return m_value2; }
    void SetValue2(std::uint32_t value) { m_value2 = value; }
    const zvl::DateTime& GetDate() const { return m_date; }
    void SetDate(const zvl::DateTime& date) { m_date = date; }

    std::shared_ptr<QVEquipment> Clone() const;
    // Name, texts, kind, value2, date and the whole table. The cloner is not used.
    void CopyFrom(const QVEquipment& source, QVDataCloner* cloner = nullptr);

private:
    static bool IsInTable(int row, int column)
    {
        return row >= 0 && row < TableRows && column >= 0 && column < TableColumns;
    }
    void CopyFields(const QVEquipment& other);

    std::uint8_t m_hasText1 = 0;
    zvl::WString m_text1;
    zvl::WString m_text2;
    std::uint16_t m_table[TableRows][TableColumns] = {};
    std::uint32_t m_kind = 0;
    std::uint32_t m_value2 = 0;
    zvl::DateTime m_date;
};

// Ties one piece of equipment to up to two surveyed points, with the measured values.
class QV_API QVCalibrationRecord : public QVNamedObject, public std::enable_shared_from_this<QVCalibrationRecord>
{
public:
    explicit QVCalibrationRecord(const std::shared_ptr<QVEquipment>& equipment = nullptr) : m_equipment(equipment) {}
    // Shares the equipment; the points are referred to as they are.
    QVCalibrationRecord(const QVCalibrationRecord& other);
    QVCalibrationRecord& operator=(const QVCalibrationRecord& other);
    ~QVCalibrationRecord() override = default;

    const std::shared_ptr<QVEquipment>& GetEquipment() const { return m_equipment; }
    void SetEquipment(const std::shared_ptr<QVEquipment>& equipment) { m_equipment = equipment; }
    QVDataObject* GetFirstObject() const { return m_object1; }
    void SetFirstObject(QVDataObject* object) { m_object1 = object; }
    QVDataObject* GetSecondObject() const { return m_object2; }
    void SetSecondObject(QVDataObject* object) { m_object2 = object; }

    // Stores x, y, z; the coordinates count as valid when neither x nor y is within 1e-12 of 0
    // (NaN is not within) and z is not NaN.
    void SetCoordinates(double x, double y, double z);
    // As stored, whatever the validity flag.
    void GetCoordinates(double& x, double& y, double& z) const
    {
        x = m_x;
        y = m_y;
        z = m_z;
    }
    std::uint8_t AreCoordinatesValid() const { return m_coordinatesValid; }
    void SetCoordinatesValid(std::uint8_t valid) { m_coordinatesValid = valid; }

    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    double GetExtraValue() const { return m_extraValue; }
    void SetExtraValue(double value) { m_extraValue = value; }
    std::uint8_t GetFlag1() const { return m_flag1; }
    void SetFlag1(std::uint8_t flag) { m_flag1 = flag; }
    std::uint32_t GetInt1() const { return m_int1; }
    void SetInt1(std::uint32_t value) { m_int1 = value; }
    std::uint8_t GetFlag2() const { return m_flag2; }
    void SetFlag2(std::uint8_t flag) { m_flag2 = flag; }
    std::uint32_t GetInt2() const { return m_int2; }
    void SetInt2(std::uint32_t value) { m_int2 = value; }
    std::uint64_t GetValue3() const { return m_value3; }
    void SetValue3(std::uint64_t value) { m_value3 = value; }
    std::uint32_t GetInt3() const { return m_int3; }
    void SetInt3(std::uint32_t value) { m_int3 = value; }
    std::uint8_t GetFlag3() const { return m_flag3; }
    void SetFlag3(std::uint8_t flag) { m_flag3 = flag; }
    double GetValue4() const { return m_value4; }
    void SetValue4(double value) { m_value4 = value; }

    // The calibrated value through the equipment's calibration kind; 0.0 (logged) without
    // equipment or when the calibration does not apply.
    double ApplyCalibration() const;

    // A new record without equipment filled by CopyFrom(*this, nullptr), so sharing the equipment.
    std::shared_ptr<QVCalibrationRecord> Clone() const;
    // Without a cloner the equipment and points are taken as they are. With one, the equipment
    // becomes the cloner's copy, and each point the cloner's copy in the destination dataset that
    // holds a point of that name (unchanged when no dataset does).
    void CopyFrom(const QVCalibrationRecord& source, QVDataCloner* cloner);

private:
    void CopyValues(const QVCalibrationRecord& other);

    std::shared_ptr<QVEquipment> m_equipment;
    std::uint8_t m_coordinatesValid = 0;
    QVDataObject* m_object1 = nullptr;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    double m_value = 0.0;
    double m_extraValue = 0.0;
    std::uint8_t m_flag1 = 0;
    std::uint32_t m_int1 = 0;
    QVDataObject* m_object2 = nullptr;
    std::uint8_t m_flag2 = 0;
    std::uint32_t m_int2 = 0;
    std::uint64_t m_value3 = 0;
    std::uint32_t m_int3 = 0;
    std::uint8_t m_flag3 = 0;
    double m_value4 = 0.0;
};

// At most four calibration records under a name and a second name (by which the root container
// finds groups).
class QV_API QVEquipmentGroup : public QVNamedObject, public QVSecondName,
                                public std::enable_shared_from_this<QVEquipmentGroup>
{
public:
    static constexpr int MaxItems = 4;

    explicit QVEquipmentGroup(std::uint8_t flag = 0) : m_flag(flag) {}
    // Shares the records.
    QVEquipmentGroup(const QVEquipmentGroup& other);
    QVEquipmentGroup& operator=(const QVEquipmentGroup& other);
    ~QVEquipmentGroup() override = default;

    // False, adding nothing, when four records are held already or the record is empty.
    bool AddItem(const std::shared_ptr<QVCalibrationRecord>& item);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Empty outside 0..count-1.
    std::shared_ptr<QVCalibrationRecord> GetItem(int index) const;
    std::uint8_t GetFlag() const { return m_flag; }

    // A new group of the same flag filled by CopyFrom(*this, nullptr).
    std::shared_ptr<QVEquipmentGroup> Clone() const;
    // Names and flag, then the source's records through AddItem (at most four in all): the same
    // records without a cloner, the cloner's copies with one.
    void CopyFrom(const QVEquipmentGroup& source, QVDataCloner* cloner);

private:
    std::vector<std::shared_ptr<QVCalibrationRecord>> m_items;
    std::uint8_t m_flag = 0;
};

} // namespace zvl::qv
