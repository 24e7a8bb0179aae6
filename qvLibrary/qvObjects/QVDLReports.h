#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

// One levelling row: seven numbers and a name; setting value 5 marks it as given.
class QV_API QVDLRecord
{
public:
    QVDLRecord() = default;
    QVDLRecord(const QVDLRecord&) = default;
    QVDLRecord& operator=(const QVDLRecord&) = default;
    virtual ~QVDLRecord() = default;

    virtual void SetValue(int position, double value);
    virtual double GetValue(int position) const;
    virtual void SetName(const zvl::WString& name) { m_name = name; }
    virtual const zvl::WString& GetName() const { return m_name; }
    bool GetValue5Set() const { return m_value5Set; }

private:
    double m_values[7] = {};
    bool m_value5Set = false;
    zvl::WString m_name;
};

// A named table of levelling rows; owns them.
class QV_API QVDLRecordTable
{
public:
    QVDLRecordTable() = default;
    QVDLRecordTable(const QVDLRecordTable&) = delete;
    QVDLRecordTable& operator=(const QVDLRecordTable&) = delete;
    virtual ~QVDLRecordTable();

    void AddRecord(QVDLRecord* record);
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    QVDLRecord* GetRecord(int index) const;
    const zvl::WString& GetName() const { return m_name; }
    void SetName(const zvl::WString& name) { m_name = name; }

    void CopyFrom(const QVDLRecordTable& source);
    QVDLRecordTable* Clone() const;

private:
    std::vector<QVDLRecord*> m_records;
    zvl::WString m_name;
};

} // namespace zvl::qv
