#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>

namespace zvl::qv {

// Optional block of the job settings: a kind, three texts and a value.
struct QV_API QVJobSettingsBlock
{
    explicit QVJobSettingsBlock(std::uint32_t blockKind = 3, std::uint32_t blockValue = 0)
        : kind(blockKind), value(blockValue)
    {
    }
    QVJobSettingsBlock(const QVJobSettingsBlock&) = default;
    QVJobSettingsBlock(QVJobSettingsBlock&&) noexcept = default;
    QVJobSettingsBlock& operator=(const QVJobSettingsBlock&) = default;
    QVJobSettingsBlock& operator=(QVJobSettingsBlock&&) noexcept = default;
    ~QVJobSettingsBlock() = default;

    std::uint32_t kind = 3;
    zvl::WString text1;
    zvl::WString text2;
    zvl::WString text3;
    std::uint32_t value = 0;
};

// Job-wide texts, date and unit codes of a root container. Every unit code has a not-set value
// of its own; the getters with an output report whether the code is set.
class QV_API QVJobSettings
{
public:
    static constexpr std::uint32_t DistanceUnitNotSet = 27;
    static constexpr std::uint32_t AngleUnitNotSet = 6;
    static constexpr std::uint32_t TemperatureUnitNotSet = 2;
    static constexpr std::uint32_t PressureUnitNotSet = 4;
    static constexpr std::uint32_t SecondDistanceUnitNotSet = 27;

    QVJobSettings();
    QVJobSettings(const QVJobSettings& other);
    QVJobSettings& operator=(const QVJobSettings& other);
    virtual ~QVJobSettings();

    std::uint32_t GetDistanceUnit() const { return m_distanceUnit; }
    bool GetDistanceUnit(std::uint32_t& out) const;
    void SetDistanceUnit(std::uint32_t code) { m_distanceUnit = code; }

    std::uint32_t GetAngleUnit() const { return m_angleUnit; }
    bool GetAngleUnit(std::uint32_t& out) const;
    void SetAngleUnit(std::uint32_t code) { m_angleUnit = code; }

    std::uint32_t GetTemperatureUnit() const { return m_temperatureUnit; }
    bool GetTemperatureUnit(std::uint32_t& out) const;
    void SetTemperatureUnit(const std::uint32_t& code) { m_temperatureUnit = code; }

    std::uint32_t GetPressureUnit() const { return m_pressureUnit; }
    bool GetPressureUnit(std::uint32_t& out) const;
    void SetPressureUnit(const std::uint32_t& code) { m_pressureUnit = code; }

    std::uint32_t GetSecondDistanceUnit() const { return m_secondDistanceUnit; }
    bool GetSecondDistanceUnit(std::uint32_t& out) const;
    void SetSecondDistanceUnit(std::uint32_t code) { m_secondDistanceUnit = code; }

    // The date as a UTC file time; false (out untouched) while no date is set.
    bool GetDate(zvl::FileTime& out) const;
    void SetDate(zvl::FileTime date);
    // Local date "dd/mm/yy" and time "hh:mm:ss". False, both texts untouched, when no date is set
    // or the date cannot be converted to local calendar fields.
    bool GetDateText(zvl::WString& date, zvl::WString& time) const;

    // Copies the block into out only when one is set; returns whether one is set.
    bool GetBlock(QVJobSettingsBlock& out) const;
    void SetBlock(const QVJobSettingsBlock& block);

    const zvl::WString& GetText1() const { return m_texts[0]; }
    const zvl::WString& GetText2() const { return m_texts[1]; }
    const zvl::WString& GetText3() const { return m_texts[2]; }
    const zvl::WString& GetText4() const { return m_texts[3]; }
    const zvl::WString& GetText5() const { return m_texts[4]; }
    const zvl::WString& GetText6() const { return m_texts[5]; }
    const zvl::WString& GetText7() const { return m_texts[6]; }
    const zvl::WString& GetText8() const { return m_texts[7]; }
    void SetText1(const zvl::WString& text) { m_texts[0] = text; }
    void SetText2(const zvl::WString& text) { m_texts[1] = text; }
    void SetText3(const zvl::WString& text) { m_texts[2] = text; }
    void SetText4(const zvl::WString& text) { m_texts[3] = text; }
    void SetText5(const zvl::WString& text) { m_texts[4] = text; }
    void SetText6(const zvl::WString& text) { m_texts[5] = text; }
    void SetText7(const zvl::WString& text) { m_texts[6] = text; }
    void SetText8(const zvl::WString& text) { m_texts[7] = text; }

private:
    static constexpr std::uint32_t DateSetFlag = 1;

    zvl::WString m_texts[8];
    bool m_hasBlock = false;
    QVJobSettingsBlock m_block;
    std::uint32_t m_flags = 0;
    zvl::FileTime m_date = 0;
    std::uint32_t m_distanceUnit = DistanceUnitNotSet;
    std::uint32_t m_angleUnit = AngleUnitNotSet;
    std::uint32_t m_temperatureUnit = TemperatureUnitNotSet;
    std::uint32_t m_pressureUnit = PressureUnitNotSet;
    std::uint32_t m_secondDistanceUnit = SecondDistanceUnitNotSet;
};

// Per-dataset values that are each present or absent. A getter answers false and leaves its
// outputs untouched while its value has not been set; no operation clears a value again.
class QV_API QVOptionalValues : public QVNamedObject
{
public:
    QVOptionalValues() = default;
    QVOptionalValues(const QVOptionalValues& other) = default;
    QVOptionalValues& operator=(const QVOptionalValues& other) = default;
    ~QVOptionalValues() override = default;

    bool GetValuePair(double& first, double& second) const;
    void SetValuePair(double first, double second);
    bool GetTemperature(double& value, std::uint32_t& unit) const;
    void SetTemperature(double value, std::uint32_t unit);
    bool GetPressure(double& value, std::uint32_t& unit) const;
    void SetPressure(double value, std::uint32_t unit);
    bool GetExtraValue1(double& value) const;
    void SetExtraValue1(double value);
    bool GetExtraValue2(double& value) const;
    void SetExtraValue2(double value);

    const zvl::WString& GetTextA() const { return m_textA; }
    void SetTextA(const zvl::WString& text) { m_textA = text; }
    const zvl::WString& GetTextB() const { return m_textB; }
    void SetTextB(const zvl::WString& text) { m_textB = text; }
    const zvl::WString& GetTextC() const { return m_textC; }
    void SetTextC(const zvl::WString& text) { m_textC = text; }
    std::uint64_t GetValueA() const { return m_valueA; }
    void SetValueA(std::uint64_t value) { m_valueA = value; }
    const zvl::WString& GetTextD() const { return m_textD; }
    void SetTextD(const zvl::WString& text) { m_textD = text; }
    std::uint64_t GetValueB() const { return m_valueB; }
    void SetValueB(std::uint64_t value) { m_valueB = value; }
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }

private:
    enum : std::uint32_t
    {
        PairBit = 1u << 0,
        TemperatureBit = 1u << 1,
        PressureBit = 1u << 2,
        Extra1Bit = 1u << 3,
        Extra2Bit = 1u << 4,
    };

    zvl::WString m_textA;
    zvl::WString m_textB;
    zvl::WString m_textC;
    std::uint64_t m_valueA = 0;
    zvl::WString m_textD;
    std::uint64_t m_valueB = 0;
    bool m_flag = false;
    std::uint32_t m_present = 0;
    std::uint32_t m_temperatureUnit = 1;   // Celsius
    std::uint32_t m_pressureUnit = 1;      // hPa
    double m_pairFirst = 0.0;
    double m_pairSecond = 0.0;
    double m_temperature = 0.0;
    double m_pressure = 0.0;
    double m_extraValue2 = 0.0;
    double m_extraValue1 = 0.0;
};

} // namespace zvl::qv
