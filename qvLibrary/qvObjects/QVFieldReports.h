#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

// One encoded value of a field report.
class QV_API QVFieldReportValue
{
public:
    QVFieldReportValue() = default;
    QVFieldReportValue(const QVFieldReportValue&) = default;
    QVFieldReportValue& operator=(const QVFieldReportValue&) = default;
    virtual ~QVFieldReportValue() = default;

    // Exchanges the data with the given vector.
    void SetData(std::vector<std::uint8_t>& data) { m_data.swap(data); }
    const std::vector<std::uint8_t>& GetData() const { return m_data; }
    std::uint32_t GetKind() const { return m_kind; }
    void SetKind(std::uint32_t kind) { m_kind = kind; }

private:
    std::vector<std::uint8_t> m_data;
    std::uint32_t m_kind = 3;
};

// A note made in the field: texts, date, location and values.
class QV_API QVFieldReport : public QVNamedObject, public QVSecondName
{
public:
    explicit QVFieldReport(bool flag = true) : m_flag(flag) {}
    QVFieldReport(const QVFieldReport&) = delete;
    QVFieldReport& operator=(const QVFieldReport&) = delete;
    ~QVFieldReport() override;

    const zvl::WString& GetText(int index) const;
    void SetText(int index, const zvl::WString& text);
    const zvl::DateTime& GetDate() const { return m_date; }
    void SetDate(const zvl::DateTime& date) { m_date = date; }
    void AddValue(const QVFieldReportValue& value) { m_values.push_back(value); }
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    const QVFieldReportValue* GetValue(int index) const;
    QVCoordRecord& GetLocation() { return m_location; }
    const QVCoordRecord& GetLocation() const { return m_location; }
    const QVCoordRecord* GetSecondLocation() const { return m_secondLocation; }
    void SetSecondLocation(const QVCoordRecord& location);
    bool GetFlag() const { return m_flag; }
    void AddListText(const zvl::WString& text) { m_texts.push_back(text); }
    const std::vector<zvl::WString>& GetListTexts() const { return m_texts; }

    void CopyFrom(const QVFieldReport& source);
    QVFieldReport* Clone() const;

private:
    zvl::WString m_text[4];
    zvl::DateTime m_date;
    std::vector<QVFieldReportValue> m_values;
    QVCoordRecord m_location{2, 5};
    QVCoordRecord* m_secondLocation = nullptr;
    bool m_flag = true;
    std::vector<zvl::WString> m_texts;
    std::uint32_t m_value1 = 0;
    std::uint32_t m_zoneCode = 0;
    std::uint32_t m_formatCode = 0;
};

} // namespace zvl::qv
