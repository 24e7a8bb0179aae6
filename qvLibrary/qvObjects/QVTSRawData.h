#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVDataCloner;

// Atmospheric data of a record or session; a temperature of -273 means not set.
struct QV_API QVMeteoData
{
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0;
    double temperature = -273.0;
    double value3 = 0.0;
    double value4 = 0.0;
    double value5 = 0.0;
};

// Equipment data of a record or session; the first text is a session's key.
struct QV_API QVEquipmentInfo
{
    zvl::WString text1;
    zvl::DateTime date;
    std::uint32_t value = 0;
    zvl::WString text2;
    zvl::WString text3;
};

// A named value kept once per root container.
class QV_API QVNamedConstant
{
public:
    QVNamedConstant() = default;
    QVNamedConstant(const zvl::WString& name, double value) : m_name(name), m_value(value) {}
    QVNamedConstant(const QVNamedConstant&) = default;
    QVNamedConstant& operator=(const QVNamedConstant&) = default;
    virtual ~QVNamedConstant() = default;

    const zvl::WString& GetName() const { return m_name; }
    void SetName(const zvl::WString& name) { m_name = name; }
    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

    bool operator==(const QVNamedConstant& other) const
    {
        return m_name.Compare(other.m_name) == 0 && m_value == other.m_value;
    }
    bool operator!=(const QVNamedConstant& other) const { return !(*this == other); }

private:
    zvl::WString m_name;
    double m_value = 0.0;
};

// Common interface of the records of a raw-data list. GetRawKind tells the family:
// 0 total-station records, 1 raw observations, 2 generic records, 3 session references.
class QV_API QVRawRecord : public QVNamedRecordBase
{
public:
    QVRawRecord() = default;
    QVRawRecord(const QVRawRecord&) = default;
    QVRawRecord& operator=(const QVRawRecord&) = default;
    ~QVRawRecord() override = default;

    virtual std::uint32_t GetRawKind() const = 0;
    virtual void SetTime(const zvl::DateTime& time) = 0;
    virtual const zvl::DateTime* GetTime() const = 0;
};

// The raw records of a field job in recording order; owns its records.
class QV_API QVRawData
{
public:
    QVRawData() = default;
    QVRawData(const QVRawData&) = delete;
    QVRawData& operator=(const QVRawData&) = delete;
    virtual ~QVRawData();

    // Appends and takes ownership; null is ignored.
    void Add(QVRawRecord* record);
    // Deletes the record at the index and closes the gap; other indexes change nothing.
    void Remove(int index);

    int GetCount() const { return static_cast<int>(m_records.size()); }
    QVRawRecord* GetRecord(int index) const;

private:
    std::vector<QVRawRecord*> m_records;
};

} // namespace zvl::qv
