#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zvl::qv {

class QVDataCloner;

// Stake reports and station equations.
// Log lines (source "qvObjects/QVStakeoutReports"): 65 configuration field name out of range,
// 203 and 225 record entry text and code out of range, 300 report record out of range, 314, 324
// and 334 field count, field name and report type of a report without configuration.

// A jump in the stationing: internal chainage (0), back station (1), ahead station (2).
class QV_API QVStationEquation : public QVNamedObject
{
public:
    QVStationEquation() = default;
    QVStationEquation(const QVStationEquation&) = default;
    QVStationEquation& operator=(const QVStationEquation&) = default;
    ~QVStationEquation() override = default;

    double GetValue(int index) const { return index >= 0 && index < 3 ? m_values[index] : 0.0; }
    bool IsValueSet(int index) const { return index >= 0 && index < 3 && m_isSet[index]; }
    void SetValue(int index, double value);
    QVStationEquation* Clone() const { return new QVStationEquation(*this); }

    bool operator==(const QVStationEquation& other) const;
    bool operator!=(const QVStationEquation& other) const { return !(*this == other); }

private:
    double m_values[3] = {0.0, 0.0, 0.0};
    bool m_isSet[3] = {false, false, false};
};

// A named list of station equations; owns copies of what it is given.
class QV_API QVStationEquationList : public QVNamedObject, public QVSecondName
{
public:
    QVStationEquationList() = default;
    QVStationEquationList(const QVStationEquationList&) = delete;
    QVStationEquationList& operator=(const QVStationEquationList&) = delete;
    ~QVStationEquationList() override;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    const QVStationEquation* GetAt(int index) const;
    // Adds a copy; the caller keeps its equation.
    bool AddEquation(const QVStationEquation* equation);
    // Ascending internal chainage (NaN last); equal chainages cannot both be held.
    void SortEquations();
    // Sorts, fills missing back stations from the chain, checks the chain (tolerance 0.0001)
    // and gives every unnamed item a unique number; false leaves the changes made so far.
    bool Validate();
    int IndexOf(const QVStationEquation* equation) const;
    void CopyFrom(const QVStationEquationList& source);
    QVStationEquationList* Clone() const;

    bool operator==(const QVStationEquationList& other) const;
    bool operator!=(const QVStationEquationList& other) const { return !(*this == other); }

private:
    std::vector<QVStationEquation*> m_items;
};

// The root container's station equation lists; owns them.
class QV_API QVStationEquationDictionary
{
public:
    QVStationEquationDictionary() = default;
    QVStationEquationDictionary(const QVStationEquationDictionary&) = delete;
    QVStationEquationDictionary& operator=(const QVStationEquationDictionary&) = delete;
    virtual ~QVStationEquationDictionary();

    int GetCount() const { return static_cast<int>(m_lists.size()); }
    QVStationEquationList* GetAt(int index) const;
    QVStationEquationList* FindByName(const zvl::WString& name) const;
    int IndexOf(const QVStationEquationList* list) const;
    // Validates the list and takes ownership when it passes; on false the caller keeps it.
    bool AddList(QVStationEquationList* list);
    void CloneAll(QVDataCloner* cloner) const;

private:
    std::vector<QVStationEquationList*> m_lists;
};

// Report type, field names and three optional values that lay a stake report out.
class QV_API QVStakeReportConfig : public QVNamedObject, public std::enable_shared_from_this<QVStakeReportConfig>
{
public:
    explicit QVStakeReportConfig(std::uint32_t reportType) : m_reportType(reportType) {}
    // Own copies of every field; the copy's self-reference starts empty.
    QVStakeReportConfig(const QVStakeReportConfig&) = default;
    QVStakeReportConfig& operator=(const QVStakeReportConfig&) = default;
    ~QVStakeReportConfig() override = default;

    std::uint32_t GetReportType() const { return m_reportType; }
    void AddField(const zvl::WString& name) { m_fieldNames.push_back(name); }
    int GetFieldCount() const { return static_cast<int>(m_fieldNames.size()); }
    zvl::WString GetFieldName(int index) const;

    double GetValue1() const { return m_values[0]; }
    double GetValue2() const { return m_values[1]; }
    double GetValue3() const { return m_values[2]; }
    bool IsValue1Set() const { return m_valueSet[0]; }
    bool IsValue2Set() const { return m_valueSet[1]; }
    bool IsValue3Set() const { return m_valueSet[2]; }
    void SetValue1(double value) { SetValue(0, value); }
    void SetValue2(double value) { SetValue(1, value); }
    void SetValue3(double value) { SetValue(2, value); }

    void CopyFrom(const QVStakeReportConfig& source);
    QVStakeReportConfig* Clone() const;

    bool operator==(const QVStakeReportConfig& other) const;
    bool operator!=(const QVStakeReportConfig& other) const { return !(*this == other); }

private:
    void SetValue(int i, double value)
    {
        m_values[i] = value;
        m_valueSet[i] = true;
    }

    std::uint32_t m_reportType = 0;
    std::vector<zvl::WString> m_fieldNames;
    double m_values[3] = {0.0, 0.0, 0.0};
    bool m_valueSet[3] = {false, false, false};
};

// The root container's shared stake report configurations.
class QV_API QVStakeReportConfigList
{
public:
    QVStakeReportConfigList() = default;
    QVStakeReportConfigList(const QVStakeReportConfigList&) = default;
    virtual ~QVStakeReportConfigList() = default;

    int GetCount() const { return static_cast<int>(m_configs.size()); }
    std::shared_ptr<QVStakeReportConfig> GetAt(int index) const;
    std::shared_ptr<QVStakeReportConfig> FindByName(const zvl::WString& name) const;
    int IndexOf(const std::shared_ptr<QVStakeReportConfig>& config) const;
    bool AddConfig(const std::shared_ptr<QVStakeReportConfig>& config);
    void CloneAll(QVDataCloner* cloner) const;

private:
    std::vector<std::shared_ptr<QVStakeReportConfig>> m_configs;
};

// One row of a stake report.
class QV_API QVStakeReportRecord
{
public:
    QVStakeReportRecord() = default;
    QVStakeReportRecord(const QVStakeReportRecord&) = default;
    QVStakeReportRecord& operator=(const QVStakeReportRecord&) = default;
    virtual ~QVStakeReportRecord() = default;

    void AddEntry(const zvl::WString& text, std::uint32_t code) { m_entries.emplace_back(text, code); }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    zvl::WString GetEntryText(int index) const;
    std::uint32_t GetEntryCode(int index) const;
    zvl::WString GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }
    // Replaces the text and appends the source's entries to the ones held.
    void CopyFrom(const QVStakeReportRecord& source);
    QVStakeReportRecord* Clone() const;

private:
    std::vector<std::pair<zvl::WString, std::uint32_t>> m_entries;
    zvl::WString m_text;
};

// A stake report: records laid out by a shared configuration.
class QV_API QVStakeReport : public QVNamedObject, public std::enable_shared_from_this<QVStakeReport>
{
public:
    explicit QVStakeReport(const std::shared_ptr<QVStakeReportConfig>& config) : m_config(config) {}
    // Shares the source's configuration and record objects; the self-reference starts empty.
    QVStakeReport(const QVStakeReport&) = default;
    QVStakeReport& operator=(const QVStakeReport&) = default;
    ~QVStakeReport() override = default;

    const std::shared_ptr<QVStakeReportConfig>& GetConfig() const { return m_config; }
    void SetConfig(const std::shared_ptr<QVStakeReportConfig>& config) { m_config = config; }
    void AddRecord(const std::shared_ptr<QVStakeReportRecord>& record) { m_records.push_back(record); }
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    std::shared_ptr<QVStakeReportRecord> GetRecord(int index) const;
    zvl::WString GetFieldName(int index) const;
    int GetFieldCount() const;
    std::uint32_t GetReportType() const;
    // Takes the name, appends deep copies of the source's records and shares its configuration
    // (with a cloner: the cloner's counterpart of it, through that object's self-reference).
    void CopyFrom(const QVStakeReport& source, QVDataCloner* cloner);
    // Shares the configuration, owns copies of the records.
    QVStakeReport* Clone() const;

private:
    std::shared_ptr<QVStakeReportConfig> m_config;
    std::vector<std::shared_ptr<QVStakeReportRecord>> m_records;
};

} // namespace zvl::qv
