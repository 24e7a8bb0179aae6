#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjectBases.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <vector>

// DL reports: the report header and the tables of levelling rows.
// Log lines (source "qvObjects/QVDLReports"): 100 the ISO rendering of the date has no 'T', 107 its
// zone part is shorter than 5 characters (FormatDateWithZone then answers the zoned text alone).

namespace zvl::qv {

class QVCoordVisitor;

// The header of a DL report: names, texts, a dated time stamp and a reference handed over by its
// creator, which the report only keeps and shares with its copies.
class QV_API QVDLReport : public QVNamedObject, public QVSecondName
{
public:
    QVDLReport() = default;
    explicit QVDLReport(const std::shared_ptr<void>& reference) : m_reference(reference) {}
    QVDLReport(const QVDLReport&) = delete;
    QVDLReport& operator=(const QVDLReport&) = delete;
    ~QVDLReport() override = default;

    const zvl::WString& GetText1() const { return m_text1; }
    const zvl::WString& GetText2() const { return m_text2; }
    const zvl::WString& GetText3() const { return m_text3; }
    const zvl::WString& GetText4() const { return m_text4; }
    void SetText1(const zvl::WString& text) { m_text1 = text; }
    void SetText2(const zvl::WString& text) { m_text2 = text; }
    void SetText3(const zvl::WString& text) { m_text3 = text; }
    void SetText4(const zvl::WString& text) { m_text4 = text; }

    const std::shared_ptr<void>& GetReference() const { return m_reference; }
    void SetReference(const std::shared_ptr<void>& reference) { m_reference = reference; }

    const zvl::DateTime& GetDate() const { return m_date; }
    std::uint32_t GetFormatCode() const { return m_formatCode; }
    std::uint32_t GetZoneCode() const { return m_zoneCode; }
    void SetDateTime(const zvl::DateTime& date, std::uint32_t formatCode, std::uint32_t zoneCode);
    // As the field report's.
    zvl::WString FormatDate() const;
    zvl::WString FormatDateWithZone() const;

    // A default report filled by CopyFrom; the caller owns it.
    QVDLReport* Clone() const;
    // Names, texts, date, codes; the reference is shared.
    void CopyFrom(const QVDLReport& source);

private:
    zvl::WString m_text1;
    zvl::WString m_text2;
    zvl::WString m_text3;
    zvl::WString m_text4;
    zvl::DateTime m_date;
    std::uint32_t m_zoneCode = 0;
    std::uint32_t m_formatCode = 0;
    std::shared_ptr<void> m_reference;
};

// One levelling row: seven numbers (2, 3 and 4 are the x, y and z of its position) and a name;
// setting value 5 marks it as given.
class QV_API QVDLRecord
{
public:
    static constexpr int ValueCount = 7;

    QVDLRecord() = default;
    QVDLRecord(const QVDLRecord&) = default;
    QVDLRecord& operator=(const QVDLRecord&) = default;
    virtual ~QVDLRecord() = default;

    // Positions 0..6; others are ignored.
    virtual void SetValue(int position, double value);
    // 0.0 outside 0..6.
    virtual double GetValue(int position) const;
    virtual void SetName(const zvl::WString& name) { m_name = name; }
    virtual const zvl::WString& GetName() const { return m_name; }
    std::uint8_t GetValue5Set() const { return m_value5Set; }

    // Values 2, 3, 4 as one triple through the visitor's triple operation; written back only
    // when it succeeds.
    bool TransformCoordinates(QVCoordVisitor& visitor);

private:
    double m_values[ValueCount] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::uint8_t m_value5Set = 0;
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

    // Appends and takes ownership; null is ignored.
    void AddRecord(QVDLRecord* record);
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    // Null outside 0..count-1.
    QVDLRecord* GetRecord(int index) const;
    const zvl::WString& GetName() const { return m_name; }
    void SetName(const zvl::WString& name) { m_name = name; }

    // The records in order; the first failure ends the walk with false (those before it stay
    // transformed). An empty table gives true.
    bool TransformCoordinates(QVCoordVisitor& visitor);

    // A new table filled by CopyFrom; the caller owns it.
    QVDLRecordTable* Clone() const;
    // The name, then a copy of every source record appended to the ones held.
    void CopyFrom(const QVDLRecordTable& source);

private:
    std::vector<QVDLRecord*> m_records;
    zvl::WString m_name;
};

} // namespace zvl::qv
