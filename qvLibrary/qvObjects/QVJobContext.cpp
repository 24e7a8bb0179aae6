#include "qvObjects/QVJobContext.h"

#include "zvlutils/Values.h"

namespace zvl::qv {

bool QVJobInfoRecord::operator==(const QVJobInfoRecord& other) const
{
    return m_name.CompareNoCase(other.m_name) == 0 && m_product.CompareNoCase(other.m_product) == 0 &&
           m_version.CompareNoCase(other.m_version) == 0 && m_author.CompareNoCase(other.m_author) == 0 &&
           zvl::Round(m_temperature, 4) == zvl::Round(other.m_temperature, 4) &&
           zvl::Round(m_pressure, 4) == zvl::Round(other.m_pressure, 4) &&
           zvl::Round(m_instrumentHeight, 4) == zvl::Round(other.m_instrumentHeight, 4);
}

QVStationRecord::QVStationRecord()
    : m_record(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone)
{
}

QVStationRecord::QVStationRecord(const QVStationRecord& other)
    : m_record(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone)
{
    m_record = other.m_record;
    m_bsAngleCalc = other.m_bsAngleCalc;
    m_bsAngleMeas = other.m_bsAngleMeas;
}

QVStationRecord& QVStationRecord::operator=(const QVStationRecord& other)
{
    if (this != &other)
    {
        m_record = other.m_record;
        m_bsAngleCalc = other.m_bsAngleCalc;
        m_bsAngleMeas = other.m_bsAngleMeas;
    }
    return *this;
}

QVJobContext::QVJobContext(std::uint32_t kind) : m_kind(kind) {}

QVJobContext::~QVJobContext() = default;

void QVJobContext::CopyContextTo(QVJobContextInterface* target) const
{
    if (target == nullptr)
        return;
    QVJobContext* keeper = target->GetJobContext();
    if (keeper == nullptr)
        return;
    // Read every reference first: the target may be this context itself.
    QVJobInfoRecord* jobInfo = m_jobInfo;
    QVUnitsRecord* units = m_units;
    QVStationRecord* station = m_station;
    QVCoordRecord* coordRecord = m_coordRecord;

    if (jobInfo != nullptr)
    {
        auto copy = std::make_shared<QVJobInfoRecord>(*jobInfo);
        keeper->Keep(copy);
        target->SetJobInfo(copy.get());
    }
    if (units != nullptr)
    {
        auto copy = std::make_shared<QVUnitsRecord>();
        copy->SetDistanceUnit(units->GetDistanceUnit());
        copy->SetAngleUnit(units->GetAngleUnit());
        copy->SetPressureUnit(units->GetPressureUnit());
        copy->SetTemperatureUnit(units->GetTemperatureUnit());
        keeper->Keep(copy);
        target->SetUnits(copy.get());
    }
    if (station != nullptr)
    {
        auto copy = std::make_shared<QVStationRecord>();
        *copy = *station;
        keeper->Keep(copy);
        target->SetStation(copy.get());
    }
    if (coordRecord != nullptr)
    {
        auto copy = std::make_shared<QVCoordRecord>(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
        *copy = *coordRecord;
        keeper->Keep(copy);
        target->SetCoordRecord(copy.get());
    }
}

} // namespace zvl::qv
