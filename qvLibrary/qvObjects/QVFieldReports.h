#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjectBases.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

// Field reports.
// Log lines (source "qvObjects/QVFieldReports"): 153 the ISO rendering of the date has no 'T', 160
// its zone part is shorter than 5 characters (FormatDateWithZone then answers the zoned text alone).

namespace zvl::qv {

class QVCoordVisitor;

// One encoded value of a field report: bytes and a kind (3 when new), stored and copied only.
class QV_API QVFieldReportValue
{
public:
    QVFieldReportValue() = default;
    QVFieldReportValue(const QVFieldReportValue&) = default;
    QVFieldReportValue& operator=(const QVFieldReportValue&) = default;
    virtual ~QVFieldReportValue() = default;

    // Exchanges the data with the given vector (which receives the old data).
    void SetData(std::vector<std::uint8_t>& data) { m_data.swap(data); }
    const std::vector<std::uint8_t>& GetData() const { return m_data; }
    std::uint32_t GetKind() const { return m_kind; }
    void SetKind(std::uint32_t kind) { m_kind = kind; }

private:
    std::vector<std::uint8_t> m_data;
    std::uint32_t m_kind = 3;
};

// A note made in the field: texts, when (with the zone it was made in), where, a list of texts and
// encoded values. Owns its second location.
class QV_API QVFieldReport : public QVNamedObject, public QVSecondName
{
public:
    explicit QVFieldReport(std::uint8_t flag = 1) : m_flag(flag) {}
    QVFieldReport(const QVFieldReport&) = delete;
    QVFieldReport& operator=(const QVFieldReport&) = delete;
    ~QVFieldReport() override;

    const zvl::WString& GetText1() const { return m_text1; }
    const zvl::WString& GetText2() const { return m_text2; }
    const zvl::WString& GetText3() const { return m_text3; }
    const zvl::WString& GetText4() const { return m_text4; }
    void SetText1(const zvl::WString& text) { m_text1 = text; }
    void SetText2(const zvl::WString& text) { m_text2 = text; }
    void SetText3(const zvl::WString& text) { m_text3 = text; }
    void SetText4(const zvl::WString& text) { m_text4 = text; }

    const zvl::DateTime& GetDate() const { return m_date; }
    std::uint32_t GetFormatCode() const { return m_formatCode; }
    std::uint32_t GetZoneCode() const { return m_zoneCode; }
    void SetDateTime(const zvl::DateTime& date, std::uint32_t formatCode, std::uint32_t zoneCode);
    // The date in the form of formatCode.
    zvl::WString FormatDate() const;
    // The date shown in the zone of zoneCode, followed directly by "(UTC<offset>)" of its ISO
    // rendering; the zoned text alone (logged) when the rendering has no usable offset.
    zvl::WString FormatDateWithZone() const;

    const QVCoordRecord& GetLocation() const { return m_location; }
    QVCoordRecord& GetLocation() { return m_location; }
    void SetLocation(const QVCoordRecord& location) { m_location = location; }
    // Null when there is none.
    const QVCoordRecord* GetSecondLocation() const { return m_secondLocation; }
    QVCoordRecord* GetSecondLocation() { return m_secondLocation; }
    // Replaces the second location with a new copy of the given record.
    void SetSecondLocation(const QVCoordRecord& location);

    std::uint8_t GetFlag() const { return m_flag; }
    std::uint32_t GetValue1() const { return m_value1; }
    void SetValue1(std::uint32_t value) { m_value1 = value; }

    // Appends a copy.
    void AddValueEntry(const QVFieldReportValue& entry) { m_values.push_back(entry); }
    int GetValueEntryCount() const { return static_cast<int>(m_values.size()); }
    // Null outside 0..count-1.
    QVFieldReportValue* GetValueEntry(int position);
    const QVFieldReportValue* GetValueEntry(int position) const;
    // False outside 0..count-1; the later entries move up.
    bool RemoveValueEntry(int position);

    const std::vector<zvl::WString>& GetTexts() const { return m_texts; }
    std::vector<zvl::WString>& GetTexts() { return m_texts; }
    void SetTexts(const std::vector<zvl::WString>& texts) { m_texts = texts; }

    // The location, then the second location when there is one; false as soon as the visitor refuses.
    bool VisitCoordinates(QVCoordVisitor& visitor);

    // A new report filled by CopyFrom (so with this report's flag); the caller owns it.
    QVFieldReport* Clone() const;
    // Takes every field; a source without second location leaves this report's own.
    void CopyFrom(const QVFieldReport& source);

private:
    zvl::WString m_text1;
    zvl::WString m_text2;
    zvl::WString m_text3;
    zvl::WString m_text4;
    zvl::DateTime m_date;
    std::vector<QVFieldReportValue> m_values;
    QVCoordRecord m_location{QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone};
    QVCoordRecord* m_secondLocation = nullptr;
    std::uint8_t m_flag = 1;
    std::vector<zvl::WString> m_texts;
    std::uint32_t m_value1 = 0;
    std::uint32_t m_zoneCode = 0;
    std::uint32_t m_formatCode = 0;
};

} // namespace zvl::qv
