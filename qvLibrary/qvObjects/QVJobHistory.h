#pragma once

#include "QVExport.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl {
class Document;
}

namespace zvl::qv {

class QVCoordRecord;
class QVData;
class QVJobContextInterface;
class QVJobInfoRecord;
class QVPointCodeList;
class QVStationRecord;
class QVTSMeasurement;
class QVUnitsRecord;

// Results of the job-history import beyond those of the document loader.
constexpr std::int32_t QV_JOBHISTORY_OK = 42;
constexpr std::int32_t QV_JOBHISTORY_BAD_CONTENT = -9990;
constexpr std::int32_t QV_JOBHISTORY_CANNOT_READ = -9995;
constexpr std::int32_t QV_JOBHISTORY_NO_DOCUMENT = -10000;

// One node of a record's content as the XML reader delivers it: an element start (name, its
// attribute list as text), character data (the enclosing element's name, the data) or an end
// ("/" and the element name).
struct QV_API QVJobHistoryItem
{
    zvl::WString name;
    zvl::WString secondText;
    zvl::WString text;
};

// One "Table" of the file: its date, type and content items.
struct QV_API QVJobHistoryRecord
{
    zvl::WString date;
    zvl::WString type;
    std::vector<QVJobHistoryItem> items;
};

// Name maps of the records.
QV_API std::uint32_t DistanceUnitFromName(const zvl::WString& name);
QV_API std::uint32_t AngleUnitFromName(const zvl::WString& name);
QV_API std::uint32_t PressureUnitFromName(const zvl::WString& name);
QV_API std::uint32_t TemperatureUnitFromName(const zvl::WString& name);
// -1 for a text not in the map.
QV_API std::int32_t ShotTypeFromName(const zvl::WString& name);
QV_API std::int32_t MeasurementTypeFromName(const zvl::WString& name);
QV_API std::uint32_t SolutionTypeFromStatus(const zvl::WString& name);
// -1 for a text not in the map.
QV_API std::int32_t ResectionUseFromName(const zvl::WString& name);
QV_API std::int32_t ResectionUseCoordFromName(const zvl::WString& name);
QV_API std::uint32_t ResectionDimensionFromName(const zvl::WString& name);
QV_API std::uint32_t ResectionScaleModeFromNames(const zvl::WString& estScale, const zvl::WString& scale);

// Reads a job-history file for a root container: the records in file order, then the job-context
// records and raw records they produce. Owns every record it creates; the raw records refer to
// its job-context records, so they are not used after it is destroyed unless copied.
class QV_API QVJobHistory
{
public:
    explicit QVJobHistory(QVData* data);
    QVJobHistory(const QVJobHistory&) = delete;
    QVJobHistory& operator=(const QVJobHistory&) = delete;
    virtual ~QVJobHistory();

    // Loads, reads and applies the file. 42, or a negative code: -9995 the file cannot be read,
    // -9990 bad content (and the loader's other codes), -10000 no document. A negative status
    // of the records clears every list of created records.
    std::int32_t ImportJobHistory(const zvl::WString& path);
    // Reads every record of a loaded document into the records list: 42, or -9990 without the
    // root element or with a malformed "Table".
    std::int32_t ReadJobHistoryXml(zvl::Document& document);
    // The record's date ("MM/DD/YYYY hh:mm:ss", UTC) as local time; unset for an impossible date.
    zvl::DateTime ParseHistoryDateTime(const QVJobHistoryRecord& record) const;

    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    const QVJobHistoryRecord* GetRecord(int index) const;

    int GetRawRecordCount() const { return static_cast<int>(m_rawRecords.size()); }
    QVJobContextInterface* GetRawRecord(int index) const;
    int GetJobInfoRecordCount() const { return static_cast<int>(m_jobInfoRecords.size()); }
    QVJobInfoRecord* GetJobInfoRecord(int index) const;
    int GetUnitsRecordCount() const { return static_cast<int>(m_unitsRecords.size()); }
    QVUnitsRecord* GetUnitsRecord(int index) const;
    int GetStationRecordCount() const { return static_cast<int>(m_stationRecords.size()); }
    QVStationRecord* GetStationRecord(int index) const;
    int GetOccupationCount() const { return static_cast<int>(m_occupations.size()); }
    QVCoordRecord* GetOccupation(int index) const;

    // Append and take ownership; the current records stay as they are. Null is ignored.
    void AddJobInfoRecord(QVJobInfoRecord* record);
    void AddUnitsRecord(QVUnitsRecord* record);
    void AddStationRecord(QVStationRecord* record);
    void AddOccupation(QVCoordRecord* record);

    // Delete every element of the list and forget the matching current record.
    void ClearRawRecords();
    void ClearJobInfoRecords();
    void ClearUnitsRecords();
    void ClearStationRecords();
    void ClearOccupations();

    QVJobInfoRecord* GetCurrentJobInfo() const { return m_currentJobInfo; }
    QVUnitsRecord* GetCurrentUnits() const { return m_currentUnits; }
    QVStationRecord* GetCurrentStation() const { return m_currentStation; }
    QVCoordRecord* GetCurrentOccupation() const { return m_currentOccupation; }

    // Fills a measurement from an item: the type from "Shot" (unknown gives 0), the values from
    // "X", "Y" and "Z" by type.
    static void ReadShot(const QVJobHistoryItem& item, QVTSMeasurement& measurement);

private:
    struct ApplyState;

    std::int32_t ApplyRecords(std::size_t first);
    void ApplyJobInfo(const QVJobHistoryRecord& record);
    void ApplyInstrumentParams(const QVJobHistoryRecord& record);
    void ApplyJobUnits(const QVJobHistoryRecord& record);
    void ApplyBackSightChanged(const QVJobHistoryRecord& record);
    void ApplyOccupationChanged(const QVJobHistoryRecord& record);
    std::uint32_t ApplySolutionTypeChanged(const QVJobHistoryRecord& record);
    std::int32_t ApplyRawGPSAdded(const QVJobHistoryRecord& record, ApplyState& state);
    std::int32_t ApplyRawTSAdded(const QVJobHistoryRecord& record, ApplyState& state);
    std::int32_t ApplyResectionAdded(const QVJobHistoryRecord& record, ApplyState& state);
    void ApplyStakeoutAdded(const QVJobHistoryRecord& record);
    void AddGnssObservation(const QVJobHistoryRecord& record, const QVJobHistoryRecord& point,
                            ApplyState& state);
    void AddTSShot(const QVJobHistoryRecord& record, const QVJobHistoryRecord& point, std::uint32_t shotType,
                   ApplyState& state);
    void AddStakeout(const QVJobHistoryRecord& record, std::uint32_t stakeKind);
    void ReadPointCodes(const QVJobHistoryRecord& point, QVPointCodeList* codes);
    void LinkContext(QVJobContextInterface* record) const;
    const QVJobHistoryRecord* PointRecord(const ApplyState& state) const;

    std::vector<QVJobContextInterface*> m_rawRecords;
    std::vector<QVJobHistoryRecord> m_records;
    std::vector<QVJobInfoRecord*> m_jobInfoRecords;
    QVJobInfoRecord* m_currentJobInfo = nullptr;
    std::vector<QVUnitsRecord*> m_unitsRecords;
    QVUnitsRecord* m_currentUnits = nullptr;
    std::vector<QVStationRecord*> m_stationRecords;
    QVStationRecord* m_currentStation = nullptr;
    std::vector<QVCoordRecord*> m_occupations;
    QVCoordRecord* m_currentOccupation = nullptr;
    QVData* m_data;
};

} // namespace zvl::qv
