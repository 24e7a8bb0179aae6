/*
 * Stores job-wide settings and per-dataset optional values and tells callers whether each has been
 * set. Absence is marked in two ways: a unit code equals its own not-set constant, while the date,
 * the block and the optional numbers depend on a separate flag or bit, so zero is a valid value
 * for them. Setters store the value and raise its mark. Only assignment can lower a flag or bit
 * again, because it takes over the marks of the source.
 */
#include "qvObjects/QVJobSettings.h"

namespace zvl::qv {

QVJobSettings::QVJobSettings() = default;

// Members first get their header defaults and assignment then fills them, so a new field has to be
// copied in operator= only.
QVJobSettings::QVJobSettings(const QVJobSettings& other)
{
    *this = other;
}

QVJobSettings& QVJobSettings::operator=(const QVJobSettings& other)
{
    if (this == &other)
        return *this;
    for (int i = 0; i < 8; ++i)
        m_texts[i] = other.m_texts[i];
    // Flags and date travel together: copying from settings without a date also drops the mark
    // here, and GetDate answers false afterwards.
    m_flags = other.m_flags;
    m_date = other.m_date;
    m_distanceUnit = other.m_distanceUnit;
    m_angleUnit = other.m_angleUnit;
    m_temperatureUnit = other.m_temperatureUnit;
    m_pressureUnit = other.m_pressureUnit;
    m_secondDistanceUnit = other.m_secondDistanceUnit;
    m_hasBlock = other.m_hasBlock;
    m_block = other.m_block;
    return *this;
}

QVJobSettings::~QVJobSettings() = default;

// Unlike GetDate, the unit getters write the output in both cases: with no distance unit set the
// caller receives 27 and false.
bool QVJobSettings::GetDistanceUnit(std::uint32_t& out) const
{
    out = m_distanceUnit;
    return m_distanceUnit != DistanceUnitNotSet;
}

bool QVJobSettings::GetAngleUnit(std::uint32_t& out) const
{
    out = m_angleUnit;
    return m_angleUnit != AngleUnitNotSet;
}

bool QVJobSettings::GetTemperatureUnit(std::uint32_t& out) const
{
    out = m_temperatureUnit;
    return m_temperatureUnit != TemperatureUnitNotSet;
}

bool QVJobSettings::GetPressureUnit(std::uint32_t& out) const
{
    out = m_pressureUnit;
    return m_pressureUnit != PressureUnitNotSet;
}

bool QVJobSettings::GetSecondDistanceUnit(std::uint32_t& out) const
{
    out = m_secondDistanceUnit;
    return m_secondDistanceUnit != SecondDistanceUnitNotSet;
}

bool QVJobSettings::GetDate(zvl::FileTime& out) const
{
    if ((m_flags & DateSetFlag) == 0)
        return false;
    out = m_date;
    return true;
}

void QVJobSettings::SetDate(zvl::FileTime date)
{
    m_date = date;
    m_flags |= DateSetFlag;
}

bool QVJobSettings::GetDateText(zvl::WString& date, zvl::WString& time) const
{
    if ((m_flags & DateSetFlag) == 0)
        return false;
    // The stored date is UTC, so it is shifted to local time before it is split into fields; the
    // texts are assigned only after both conversions succeed.
    zvl::FileTime local = 0;
    if (!zvl::FileTimeToLocalFileTime(m_date, local))
        return false;
    zvl::SystemTime fields;
    if (!zvl::FileTimeToSystemTime(local, fields))
        return false;
    // Day comes before month and the year keeps two digits: 5 March 2024 gives "05/03/24".
    date = zvl::WString::Format(L"%02d/%02d/%02d", int(fields.day), int(fields.month), int(fields.year % 100));
    time = zvl::WString::Format(L"%02d:%02d:%02d", int(fields.hour), int(fields.minute), int(fields.second));
    return true;
}

bool QVJobSettings::GetBlock(QVJobSettingsBlock& out) const
{
    if (m_hasBlock)
        out = m_block;
    return m_hasBlock;
}

void QVJobSettings::SetBlock(const QVJobSettingsBlock& block)
{
    m_block = block;
    m_hasBlock = true;
}

bool QVOptionalValues::GetValuePair(double& first, double& second) const
{
    if ((m_present & PairBit) == 0)
        return false;
    first = m_pairFirst;
    second = m_pairSecond;
    return true;
}

// One bit covers both numbers, so they are present or absent together.
void QVOptionalValues::SetValuePair(double first, double second)
{
    m_pairFirst = first;
    m_pairSecond = second;
    m_present |= PairBit;
}

// The value comes back in the unit it was stored with, without conversion; the unit's header
// default is not reported before SetTemperature has run.
bool QVOptionalValues::GetTemperature(double& value, std::uint32_t& unit) const
{
    if ((m_present & TemperatureBit) == 0)
        return false;
    value = m_temperature;
    unit = m_temperatureUnit;
    return true;
}

void QVOptionalValues::SetTemperature(double value, std::uint32_t unit)
{
    m_temperature = value;
    m_temperatureUnit = unit;
    m_present |= TemperatureBit;
}

bool QVOptionalValues::GetPressure(double& value, std::uint32_t& unit) const
{
    if ((m_present & PressureBit) == 0)
        return false;
    value = m_pressure;
    unit = m_pressureUnit;
    return true;
}

void QVOptionalValues::SetPressure(double value, std::uint32_t unit)
{
    m_pressure = value;
    m_pressureUnit = unit;
    m_present |= PressureBit;
}

bool QVOptionalValues::GetExtraValue1(double& value) const
{
    if ((m_present & Extra1Bit) == 0)
        return false;
    value = m_extraValue1;
    return true;
}

void QVOptionalValues::SetExtraValue1(double value)
{
    m_extraValue1 = value;
    m_present |= Extra1Bit;
}

bool QVOptionalValues::GetExtraValue2(double& value) const
{
    if ((m_present & Extra2Bit) == 0)
        return false;
    value = m_extraValue2;
    return true;
}

void QVOptionalValues::SetExtraValue2(double value)
{
    m_extraValue2 = value;
    m_present |= Extra2Bit;
}

} // namespace zvl::qv
