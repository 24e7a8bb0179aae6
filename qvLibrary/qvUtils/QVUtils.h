#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

// A point number held as decimal-digit text: keeps leading zeros when counting ("0009" -> "0010")
// and counts on past the 32-bit range.
class QV_API PointNumberText
{
public:
    PointNumberText();                          // "0"
    PointNumberText(const PointNumberText& other) = default;
    explicit PointNumberText(const zvl::WString& text);   // normalised: digits only, no leading zeros
    explicit PointNumberText(int32_t number);
    PointNumberText& operator=(const PointNumberText& other) = default;

    PointNumberText& operator++();
    bool operator<(const PointNumberText& other) const;

    const zvl::WString& GetText() const { return m_text; }

private:
    zvl::WString m_text;
};

// Hands out free point numbers: first told the names in use, then started, then asked name by name.
class QV_API PointNumberSequence
{
public:
    static constexpr int32_t kLimit = 2147483647;

    PointNumberSequence();
    PointNumberSequence(const PointNumberSequence& other) = default;
    PointNumberSequence& operator=(const PointNumberSequence& other);
    ~PointNumberSequence() = default;

    void AddUsedName(const zvl::WString& name);
    void AddUsedNumber(int32_t number);
    void Start();
    zvl::WString NameFor(const zvl::WString& name);
    void Advance();
    zvl::WString GetCurrentText() const;
    int32_t GetCurrent() const;
    int32_t GetLastOfBlock() const;
    bool IsNumberName(const zvl::WString& name) const;

private:
    int32_t m_current = 1;
    PointNumberText m_currentText;
    uint64_t m_cursor = 0;
    std::vector<int32_t> m_usedNumbers;
    int32_t m_pendingCount = 0;
    PointNumberText m_limitText;
};

// Units of measure. The data model keeps distances in metres, volumes in cubic metres, angles in
// decimal degrees, temperatures in degrees Celsius, pressures in hectopascals and ratios as plain
// fractions; the unit codes are those of the job settings.
//
// Distance codes: 0 metres, 1 US survey feet, 2 international feet, 3 and 4 the same in feet and
// inches, 5 US survey chains, 6 chains, 7 miles, 8 inches, 9 US survey inches, 10 millimetres,
// 11 centimetres, 12 kilometres, 13 microinches, 14 mils, 15 yards, 16 US survey yards,
// 17 angstroms, 18 nanometres, 19 microns, 20 decimetres, 21 decametres, 22 hectometres,
// 23 gigametres, 24 astronomical units, 25 light years, 26 parsecs; any other code converts nothing.
// Angle codes: 0 radians, 1 grads, 2 mils, 3 decimal degrees, 4 packed DDD.MMSSsss, 5 arc seconds.
// Temperature codes: 0 Fahrenheit, 1 Celsius. Pressure codes: 0 mmHg, 1 hPa, 2 inHg, 3 mbar.
// Ratio codes: 0 fraction, 1 parts per million, 2 parts per billion, 3 one in N.
//
// The unset value (the largest double) passes the distance, volume, angle and ratio conversions
// unchanged.

inline constexpr double kUnsetQuantity = 1.7976931348623157e308;

QV_API double MetresToLengthUnit(double value, std::uint32_t code);
QV_API double LengthUnitToMetres(double value, std::uint32_t code);
QV_API double CubicMetresToVolumeUnit(double value, std::uint32_t code);
QV_API double VolumeUnitToCubicMetres(double value, std::uint32_t code);
// The decimals round the packed value of code 4 only.
QV_API double DegreesToAngleUnit(std::uint32_t code, double value, std::int32_t decimals);
QV_API double AngleUnitToDegrees(std::uint32_t code, double value);
// Codes outside the lists are logged and the value comes back unchanged.
QV_API double CelsiusToTemperatureUnit(double value, std::uint32_t code);
QV_API double TemperatureUnitToCelsius(double value, std::uint32_t code);
QV_API double HectopascalsToPressureUnit(double value, std::uint32_t code);
QV_API double PressureUnitToHectopascals(double value, std::uint32_t code);
// Code 3 of a zero value gives the unset value.
QV_API double FractionToRatioUnit(double value, std::uint32_t code);
QV_API double RatioUnitToFraction(double value, std::uint32_t code);
// 0 to 6 unchanged, 9 gives 15, 10 gives 16, anything else 0.
QV_API std::uint32_t MapCompactUnitCode(std::uint32_t code);

// Values as text in a unit ("C" numbers whatever the process locale).
QV_API zvl::WString FormatAngleValue(std::uint32_t code, double value, std::int32_t decimals);
// With feetAndInches set, codes 3 and 4 are written as feet and inches (5'6.00").
QV_API zvl::WString FormatDistance(std::uint32_t code, double value, std::int32_t decimals, bool feetAndInches);
QV_API zvl::WString FormatVolume(std::uint32_t code, double value, std::int32_t decimals);
// True for a feet code (1 to 4) and a text holding ' or ".
QV_API bool IsFeetAndInchesText(std::uint32_t code, const zvl::WString& text);
// Lenient: the leading number of the text (0 when there is none or the text is empty).
QV_API double ParseAngleValue(std::uint32_t code, const zvl::WString& text);
QV_API double ParseDistance(std::uint32_t code, const zvl::WString& text);
// Strict (ParseDouble): 0 and ok false when the text is not one number.
QV_API double ParseDistanceChecked(std::uint32_t code, const zvl::WString& text, bool& ok);
// state: 0 not a valid value, 1 empty text (value 0), 2 valid.
QV_API double ParseDistanceState(std::uint32_t code, const zvl::WString& text, std::int32_t& state);

// Angle text formats: 0 decimal degrees, 1 packed DDD.MMSSsss, 2 packed with the point after the
// seconds (DDDMMSS.sss), 3 "D MM SS.sss", 4 packed DDDMMSS without a point (always 4 decimals),
// 5 decimal degrees with 3 default decimals, 6 D°MM'SS.sss" with an optional hemisphere letter,
// 7 to 9 the mathematics library's angle texts A to C. Decimals -1 take the format's default
// (12, 12, 9, 9, 4, 3, 9); formats 2, 3 and 6 use at least 4. Hemisphere of format 6: 0 none,
// 1 "N"/"S", any other "E"/"W" (the second letter for negative values).
QV_API zvl::WString FormatAngle(std::int32_t format, double value, std::int32_t decimals, std::int32_t hemisphere);
QV_API double ParseAngle(std::int32_t format, const zvl::WString& text, bool& ok);
QV_API double ParseAngleState(std::int32_t format, const zvl::WString& text, std::int32_t& state);
// One number, white space before and after allowed. Empty text (or white space) gives the unset
// value and true, as does a number followed by '#' ("1.#INF").
QV_API bool ParseDouble(const zvl::WString& text, double& out);
// Exponent notation with the mantissa in [0.1, 1): "0.15000000000000000E+01", "-.15000000000000000E+01".
// False leaves out unchanged.
QV_API bool FormatExponentText(double value, zvl::WString& out);

// Quotes around a text field.

// Takes a leading double quote off the text, and then the first double quote left when it is the
// last character ("\"abc\"" becomes abc, a lone quote becomes empty). A text that does not begin
// with a double quote is left alone.
QV_API void StripQuotes(zvl::WString& text);

} // namespace zvl::qv
