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

// Who and what produced a job's data, with the atmospheric values and the instrument height.
class QV_API QVJobInfoRecord
{
public:
    QVJobInfoRecord() = default;
    QVJobInfoRecord(const QVJobInfoRecord&) = default;
    QVJobInfoRecord& operator=(const QVJobInfoRecord&) = default;
    virtual ~QVJobInfoRecord() = default;

    const zvl::WString& GetName() const { return m_name; }
    void SetName(const zvl::WString& value) { m_name = value; }
    const zvl::WString& GetProduct() const { return m_product; }
    void SetProduct(const zvl::WString& value) { m_product = value; }
    const zvl::WString& GetVersion() const { return m_version; }
    void SetVersion(const zvl::WString& value) { m_version = value; }
    const zvl::WString& GetAuthor() const { return m_author; }
    void SetAuthor(const zvl::WString& value) { m_author = value; }
    double GetTemperature() const { return m_temperature; }
    void SetTemperature(double value) { m_temperature = value; }
    double GetPressure() const { return m_pressure; }
    void SetPressure(double value) { m_pressure = value; }
    double GetInstrumentHeight() const { return m_instrumentHeight; }
    void SetInstrumentHeight(double value) { m_instrumentHeight = value; }

    // Texts equal ignoring case, numbers equal after rounding to 4 decimals.
    bool operator==(const QVJobInfoRecord& other) const;
    bool operator!=(const QVJobInfoRecord& other) const { return !(*this == other); }

private:
    zvl::WString m_name;
    zvl::WString m_product;
    zvl::WString m_version;
    zvl::WString m_author;
    double m_temperature = 0.0;
    double m_pressure = 0.0;
    double m_instrumentHeight = 0.0;
};

// Unit codes of a job. Distance: 0 metres, 1 US feet, 2 international feet, 3 US feet and
// inches, 4 international feet and inches. Angle: 0 radians, 1 grads, 2 mils, 3 (default),
// 4 degrees. Pressure: 0 mmHg, 1 hPa, 2 inHg, 3 mbar. Temperature: 0 Fahrenheit, 1 Celsius.
class QV_API QVUnitsRecord
{
public:
    QVUnitsRecord() = default;
    QVUnitsRecord(const QVUnitsRecord&) = default;
    QVUnitsRecord& operator=(const QVUnitsRecord&) = default;
    virtual ~QVUnitsRecord() = default;

    std::uint32_t GetDistanceUnit() const { return m_distanceUnit; }
    void SetDistanceUnit(std::uint32_t code) { m_distanceUnit = code; }
    std::uint32_t GetAngleUnit() const { return m_angleUnit; }
    void SetAngleUnit(std::uint32_t code) { m_angleUnit = code; }
    std::uint32_t GetPressureUnit() const { return m_pressureUnit; }
    void SetPressureUnit(std::uint32_t code) { m_pressureUnit = code; }
    std::uint32_t GetTemperatureUnit() const { return m_temperatureUnit; }
    void SetTemperatureUnit(std::uint32_t code) { m_temperatureUnit = code; }

private:
    std::uint32_t m_distanceUnit = 0;
    std::uint32_t m_angleUnit = 3;
    std::uint32_t m_pressureUnit = 0;
    std::uint32_t m_temperatureUnit = 1;
};

// The back-sight station: its coordinate record with the calculated and measured back-sight
// angles.
class QV_API QVStationRecord
{
public:
    QVStationRecord();
    QVStationRecord(const QVStationRecord& other);
    QVStationRecord& operator=(const QVStationRecord& other);
    virtual ~QVStationRecord() = default;

    const QVCoordRecord& GetRecord() const { return m_record; }
    QVCoordRecord& GetRecord() { return m_record; }
    void SetRecord(const QVCoordRecord& record) { m_record = record; }
    double GetBSAngleCalc() const { return m_bsAngleCalc; }
    void SetBSAngleCalc(double value) { m_bsAngleCalc = value; }
    double GetBSAngleMeas() const { return m_bsAngleMeas; }
    void SetBSAngleMeas(double value) { m_bsAngleMeas = value; }

private:
    QVCoordRecord m_record;
    double m_bsAngleCalc = 0.0;
    double m_bsAngleMeas = 0.0;
};

class QVJobContext;

// Implemented by the records that embed a job context (GNSS observations, total-station
// records). The two time operations act on the owner's own time stamp; the others on the
// embedded context.
class QV_API QVJobContextInterface
{
public:
    virtual ~QVJobContextInterface() = default;

    virtual void SetTime(const zvl::DateTime& time) = 0;
    virtual const zvl::DateTime* GetTime() const = 0;
    // Gives the target new copies of the records this context refers to (see QVJobContext).
    virtual void CopyContextTo(QVJobContextInterface* target) const = 0;
    virtual std::uint32_t GetInt() const = 0;
    virtual QVJobInfoRecord* GetJobInfo() const = 0;
    virtual void SetJobInfo(QVJobInfoRecord* record) = 0;
    virtual QVUnitsRecord* GetUnits() const = 0;
    virtual void SetUnits(QVUnitsRecord* record) = 0;
    virtual QVStationRecord* GetStation() const = 0;
    virtual void SetStation(QVStationRecord* record) = 0;
    virtual QVCoordRecord* GetCoordRecord() const = 0;
    virtual void SetCoordRecord(QVCoordRecord* record) = 0;
    // The embedded context; it keeps the records that CopyContextTo makes for this target.
    virtual QVJobContext* GetJobContext() = 0;

protected:
    QVJobContextInterface() = default;
    QVJobContextInterface(const QVJobContextInterface&) = default;
    QVJobContextInterface& operator=(const QVJobContextInterface&) = default;
};

// Binds a job's info, units, station and occupied-point records to an observation. The four
// references are not owned: the setters only store the pointer given.
//
// CopyContextTo makes new copies of the referenced records for the target. Those copies are
// kept by the target's context (shared with copies of that context) and released with the last
// of them, so they live exactly as long as an observation can refer to them.
class QV_API QVJobContext : public QVInterface
{
public:
    explicit QVJobContext(std::uint32_t kind);
    // Copies take the kind and the references, and share the kept records.
    QVJobContext(const QVJobContext& other) = default;
    QVJobContext& operator=(const QVJobContext& other) = default;
    ~QVJobContext() override;

    std::uint32_t GetInt() const { return m_kind; }

    QVJobInfoRecord* GetJobInfo() const { return m_jobInfo; }
    void SetJobInfo(QVJobInfoRecord* record) { m_jobInfo = record; }
    QVUnitsRecord* GetUnits() const { return m_units; }
    void SetUnits(QVUnitsRecord* record) { m_units = record; }
    QVStationRecord* GetStation() const { return m_station; }
    void SetStation(QVStationRecord* record) { m_station = record; }
    QVCoordRecord* GetCoordRecord() const { return m_coordRecord; }
    void SetCoordRecord(QVCoordRecord* record) { m_coordRecord = record; }

    // For each reference that is set, a new copy of the record goes to the target's setter;
    // null references leave the target's as they were. The copies are kept by the target's
    // context (GetJobContext); a target without one receives nothing. Nothing for a null
    // target.
    void CopyContextTo(QVJobContextInterface* target) const;

private:
    void Keep(std::shared_ptr<void> record) { m_kept.push_back(std::move(record)); }

    std::uint32_t m_kind;
    QVJobInfoRecord* m_jobInfo = nullptr;
    QVUnitsRecord* m_units = nullptr;
    QVStationRecord* m_station = nullptr;
    QVCoordRecord* m_coordRecord = nullptr;
    std::vector<std::shared_ptr<void>> m_kept;
};

} // namespace zvl::qv
