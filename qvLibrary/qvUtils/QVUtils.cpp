#include "qvUtils/QVUtils.h"

#include "qvObjects/QVCoords.h"
#include "zvlmath/Units.h"
#include "zvlutils/Log.h"
#include "zvlutils/Values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwchar>
#include <string_view>
#include <vector>

namespace zvl::qv {

namespace {
constexpr const char* kSource = "qvUtils/QVUtils";
constexpr int kLogCurrentTextBeforeStart = 1571;
constexpr int kLogCurrentBeforeStart = 1583;

// Value of a normalised number text below the limit.
int32_t TextValue(const zvl::WString& text)
{
    int64_t v = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        v = v * 10 + (text[i] - L'0');
        if (v > PointNumberSequence::kLimit)
            return PointNumberSequence::kLimit;
    }
    return static_cast<int32_t>(v);
}
} // namespace

PointNumberText::PointNumberText() : m_text(L"0") {}

PointNumberText::PointNumberText(const zvl::WString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9') {
            m_text.Empty();
            break;
        }
        if (c == L'0' && m_text.IsEmpty())
            continue;
        m_text.AppendChar(c);
    }
    if (m_text.IsEmpty())
        m_text = L"0";
}

PointNumberText::PointNumberText(int32_t number) : m_text(zvl::WString::FromInt(number)) {}

PointNumberText& PointNumberText::operator++()
{
    std::wstring& s = m_text.str();
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] == L'9') {
            s[i] = L'0';
            continue;
        }
        ++s[i];
        return *this;
    }
    s.insert(s.begin(), L'1');
    return *this;
}

bool PointNumberText::operator<(const PointNumberText& other) const
{
    const std::wstring& a = m_text.str();
    const std::wstring& b = other.m_text.str();
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

PointNumberSequence::PointNumberSequence() : m_currentText(1), m_limitText(kLimit) {}

PointNumberSequence& PointNumberSequence::operator=(const PointNumberSequence& other)
{
    if (this == &other)
        return *this;
    m_current = other.m_current;
    m_currentText = other.m_currentText;
    m_cursor = other.m_cursor;
    m_usedNumbers = other.m_usedNumbers;
    m_pendingCount = other.m_pendingCount;
    return *this;
}

bool PointNumberSequence::IsNumberName(const zvl::WString& name) const
{
    if (name.GetLength() > 1 && (name[0] == L' ' || name[0] == L'0'))
        return false;
    const PointNumberText text(name);
    if (text.GetText() == zvl::WString(L"0"))
        return name == zvl::WString(L"0");
    return text < m_limitText;
}

void PointNumberSequence::AddUsedName(const zvl::WString& name)
{
    m_current = -1;
    if (IsNumberName(name))
        m_usedNumbers.push_back(TextValue(PointNumberText(name).GetText()));
    else if (m_pendingCount < kLimit)
        ++m_pendingCount;
}

void PointNumberSequence::AddUsedNumber(int32_t number)
{
    m_current = -1;
    if (number >= 0)
        m_usedNumbers.push_back(number);
    else if (m_pendingCount < kLimit)
        ++m_pendingCount;
}

void PointNumberSequence::Start()
{
    m_cursor = 0;
    if (m_usedNumbers.empty()) {
        m_current = 1;
        m_currentText = PointNumberText(1);
        return;
    }
    m_current = -1;
    std::sort(m_usedNumbers.begin(), m_usedNumbers.end());
    const int64_t max = m_usedNumbers.back();
    if (int64_t{kLimit - 1} - max >= m_pendingCount) {
        m_current = static_cast<int32_t>(max + 1);
    } else {
        for (size_t i = m_cursor; i < m_usedNumbers.size(); ++i) {
            if (i == 0) {
                if (m_usedNumbers[0] > 1) {
                    m_current = 1;
                    if (int64_t{m_usedNumbers[0]} - 1 >= m_pendingCount)
                        break;
                }
            } else if (int64_t{m_usedNumbers[i]} - m_usedNumbers[i - 1] - 1 >= m_pendingCount) {
                m_current = m_usedNumbers[i - 1] + 1;
                break;
            }
            m_cursor = i + 1;
        }
    }
    if (m_current == -1) {
        m_current = kLimit;
        m_currentText = m_limitText;
    } else {
        m_currentText = PointNumberText(m_current);
    }
}

void PointNumberSequence::Advance()
{
    if (m_current == kLimit) {
        ++m_currentText;
        return;
    }
    const int32_t old = m_current;
    int64_t n = int64_t{m_current} + 1;
    while (m_cursor < m_usedNumbers.size()) {
        const int64_t u = m_usedNumbers[m_cursor];
        if (n < u)
            break;
        if (n == u)
            ++n;
        ++m_cursor;
    }
    if (n >= kLimit) {
        // Past the last number: go on as text from the limit, never a negative number.
        m_current = kLimit;
        m_currentText = m_limitText;
        return;
    }
    m_current = static_cast<int32_t>(n);
    if (m_current == old + 1)
        ++m_currentText;
    else
        m_currentText = PointNumberText(m_current);
}

zvl::WString PointNumberSequence::NameFor(const zvl::WString& name)
{
    if (IsNumberName(name))
        return name;
    zvl::WString result = GetCurrentText();
    if (m_current != -1)
        Advance();
    return result;
}

zvl::WString PointNumberSequence::GetCurrentText() const
{
    if (m_current == -1) {
        zvl_err_log(kSource, kLogCurrentTextBeforeStart, "");
        return zvl::WString();
    }
    return m_currentText.GetText();
}

int32_t PointNumberSequence::GetCurrent() const
{
    if (m_current == -1) {
        zvl_err_log(kSource, kLogCurrentBeforeStart, "");
        return 0;
    }
    return m_current;
}

int32_t PointNumberSequence::GetLastOfBlock() const
{
    if (m_current == -1)
        return 0;
    if (m_current == kLimit)
        return kLimit;
    int64_t n = m_current;
    int64_t k = m_pendingCount;
    size_t j = m_cursor;
    while (k != 0 && j < m_usedNumbers.size()) {
        const int64_t u = m_usedNumbers[j];
        if (u <= n) {
            // A used number below n is already passed; only a hit moves n on.
            n = std::max(n, u + 1);
            ++j;
        } else {
            const int64_t step = std::min(u - n, k);
            k -= step;
            n += step;
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(n - 1 + k, kLimit));
}

// ---------------------------------------------------------------------------------------------
// Units of measure
//
// Log lines: 2204 CelsiusToTemperatureUnit, 2214 TemperatureUnitToCelsius,
// 2226 HectopascalsToPressureUnit, 2238 PressureUnitToHectopascals (a code outside the list).

namespace {

constexpr int kLogTemperatureFromCelsius = 2204;
constexpr int kLogTemperatureToCelsius = 2214;
constexpr int kLogPressureFromHectopascals = 2226;
constexpr int kLogPressureToHectopascals = 2238;

constexpr double kUsFoot = 1200.0 / 3937.0;
constexpr double kFoot = 0.3048;

// Metres per unit of the distance codes; 0 where the code has no size (no conversion).
constexpr double kMetresPerUnit[] = {
    1.0,                 // 0 metres
    kUsFoot,             // 1 US survey feet
    kFoot,               // 2 international feet
    kUsFoot,             // 3 US survey feet and inches
    kFoot,               // 4 international feet and inches
    66 * kUsFoot,        // 5 US survey chains
    66 * kFoot,          // 6 chains
    1609.344,            // 7 miles
    0.0254,              // 8 inches
    kUsFoot / 12,        // 9 US survey inches
    0.001,               // 10 millimetres
    0.01,                // 11 centimetres
    1000.0,              // 12 kilometres
    0.0000000254,        // 13 microinches
    0.0000254,           // 14 mils
    3 * kFoot,           // 15 yards
    3 * kUsFoot,         // 16 US survey yards
    1e-10,               // 17 angstroms
    1e-9,                // 18 nanometres
    1e-6,                // 19 microns
    0.1,                 // 20 decimetres
    10.0,                // 21 decametres
    100.0,               // 22 hectometres
    1e9,                 // 23 gigametres
    149597870691.0,      // 24 astronomical units
    9460730472580800.0,  // 25 light years
    3.08567782e16,       // 26 parsecs
};
constexpr std::uint32_t kDistanceCodeCount = sizeof(kMetresPerUnit) / sizeof(kMetresPerUnit[0]);

double MetresPerUnit(std::uint32_t code)
{
    return code < kDistanceCodeCount ? kMetresPerUnit[code] : 0.0;
}

double ReadLeadingNumber(const zvl::WString& text)
{
    if (text.IsEmpty())
        return 0.0;
    return zvl::StrToDouble(text.c_str(), nullptr);
}

// What follows the number read up to consumed, of a text length long without its end's white space.
bool ParseDoubleTail(const wchar_t* s, std::size_t consumed, std::size_t length, double& out)
{
    if (consumed == length)
        return true;
    if (consumed > length)
        return false;
    if (s[consumed] == L'#') {
        out = kUnsetQuantity;
        return true;
    }
    return false;
}

// The forms the plain reader leaves (other white space first, hexadecimal, "inf", "1e", ...), by
// the runtime's formatted reading.
[[gnu::noinline]] bool ParseDoubleFormatted(const wchar_t* s, std::size_t length, double& out)
{
    double value = 0.0;
    int used = 0;
    int read = 0;
    {
        zvl::CLocaleScope cLocale;
        read = std::swscanf(s, L"%lf%n", &value, &used);
    }
    if (read != 1)
        return false;
    out = value;
    return ParseDoubleTail(s, static_cast<std::size_t>(used), length, out);
}

// The white space that ParseDouble takes off the end of a text: zvl::IsSpaceChar, with the common
// characters decided here.
inline bool IsNumberSpace(wchar_t c)
{
    if (c == L' ')
        return true;
    if (static_cast<std::uint32_t>(c) - L'0' < 10u)
        return false;
    return zvl::IsSpaceChar(c);
}

// ParseDouble on size characters with a NUL after them.
[[gnu::always_inline]] inline bool ParseDoubleChars(const wchar_t* s, std::size_t size, double& out)
{
    std::size_t length = size;   // of t, the text without white space at its end
    while (length > 0 && IsNumberSpace(s[length - 1]))
        --length;
    if (length == 0) {
        out = kUnsetQuantity;
        return true;
    }
    // Plain decimal text directly.
    std::size_t start = 0;
    while (s[start] == L' ' || (s[start] >= L'\t' && s[start] <= L'\r'))
        ++start;
    double value = 0.0;
    std::size_t n = zvl::ReadShortDecimal(s + start, size - start, value);
    if (n == 0)
        n = zvl::ReadPlainDecimal(s + start, size - start, value);
    if (n == 0)
        return ParseDoubleFormatted(s, length, out);
    out = value;
    return ParseDoubleTail(s, start + n, length, out);
}

// Value states of the readers that report one.
constexpr std::int32_t kStateInvalid = 0;
constexpr std::int32_t kStateEmpty = 1;
constexpr std::int32_t kStateValid = 2;

// The empty text or white space only: what ParseDouble reads as no value.
bool IsBlankText(const zvl::WString& text)
{
    const std::wstring& t = text.str();
    return std::all_of(t.begin(), t.end(), IsNumberSpace);
}

// The state of a value read from text: empty for blank text (which the readers read as the unset
// value, or refuse), valid only when the data model takes the value as one (not the unset value of
// a '#' text, not infinite or NaN), else invalid.
double ValueWithState(const zvl::WString& text, double value, bool ok, std::int32_t& state)
{
    if ((!ok || value == kUnsetQuantity) && IsBlankText(text)) {
        state = kStateEmpty;
        return 0.0;
    }
    if (!ok || !IsValidValue(value)) {
        state = kStateInvalid;
        return 0.0;
    }
    state = kStateValid;
    return value;
}

// The exported functions are called through the PLT inside the library too; the readers call these.
double LengthToMetres(double value, std::uint32_t code)
{
    if (value == kUnsetQuantity)
        return value;
    switch (code) {
    case 1:
    case 3:
        return zvl::math::UsFeetToMetres(value);
    case 2:
    case 4:
        return zvl::math::FeetToMetres(value);
    default:
        break;
    }
    const double size = MetresPerUnit(code);
    return size != 0.0 && code != 0 ? value * size : value;
}

bool HasFeetAndInches(std::uint32_t code, const zvl::WString& text)
{
    if (code < 1 || code > 4)
        return false;
    return text.Find(L'\'') >= 0 || text.Find(L'"') >= 0;
}

double ReadDistanceChecked(std::uint32_t code, const zvl::WString& text, bool& ok)
{
    double value = 0.0;
    if (HasFeetAndInches(code, text))
        ok = zvl::ParseFeetAndInches(text, value);
    else
        ok = ParseDoubleChars(text.c_str(), static_cast<std::size_t>(text.GetLength()), value);
    if (!ok)
        return 0.0;
    // Infinity or NaN in the text, or a size that overflows in the unit's conversion.
    value = LengthToMetres(value, code);
    if (!std::isfinite(value)) {
        ok = false;
        return 0.0;
    }
    return value;
}

} // namespace

double MetresToLengthUnit(double value, std::uint32_t code)
{
    if (value == kUnsetQuantity)
        return value;
    switch (code) {
    case 1:
    case 3:
        return zvl::math::MetresToUsFeet(value);
    case 2:
    case 4:
        return zvl::math::MetresToFeet(value);
    default:
        break;
    }
    const double size = MetresPerUnit(code);
    return size != 0.0 && code != 0 ? value / size : value;
}

double LengthUnitToMetres(double value, std::uint32_t code)
{
    return LengthToMetres(value, code);
}

double CubicMetresToVolumeUnit(double value, std::uint32_t code)
{
    if (value == kUnsetQuantity)
        return value;
    const double size = MetresPerUnit(code);
    return size != 0.0 && code != 0 ? value / std::pow(size, 3.0) : value;
}

double VolumeUnitToCubicMetres(double value, std::uint32_t code)
{
    if (value == kUnsetQuantity)
        return value;
    const double size = MetresPerUnit(code);
    return size != 0.0 && code != 0 ? value * std::pow(size, 3.0) : value;
}

double DegreesToAngleUnit(std::uint32_t code, double value, std::int32_t decimals)
{
    if (value == kUnsetQuantity)
        return value;
    switch (code) {
    case 0: return zvl::math::DegreesToRadians(value, false);
    case 1: return zvl::math::DegreesToGrads(value, false);
    case 2: return zvl::math::DegreesToMils(value, false);
    case 4: return zvl::math::DegreesToDms(value, decimals, false);
    case 5: return value * 3600.0;
    default: return value;
    }
}

double AngleUnitToDegrees(std::uint32_t code, double value)
{
    if (value == kUnsetQuantity)
        return value;
    switch (code) {
    case 0: return zvl::math::RadiansToDegrees(value, false);
    case 1: return zvl::math::GradsToDegrees(value, false);
    case 2: return zvl::math::MilsToDegrees(value, false);
    case 4: return zvl::math::DmsToDegrees(value);
    case 5: return value * (1.0 / 3600.0);
    default: return value;
    }
}

double CelsiusToTemperatureUnit(double value, std::uint32_t code)
{
    switch (code) {
    case 0: return zvl::math::CelsiusToFahrenheit(value);
    case 1: return value;
    default:
        zvl_err_log(kSource, kLogTemperatureFromCelsius, "");
        return value;
    }
}

double TemperatureUnitToCelsius(double value, std::uint32_t code)
{
    switch (code) {
    case 0: return zvl::math::FahrenheitToCelsius(value);
    case 1: return value;
    default:
        zvl_err_log(kSource, kLogTemperatureToCelsius, "");
        return value;
    }
}

double HectopascalsToPressureUnit(double value, std::uint32_t code)
{
    switch (code) {
    case 0: return zvl::math::HectopascalsToMmHg(value);
    case 2: return zvl::math::HectopascalsToInHg(value);
    case 1:
    case 3: return value;
    default:
        zvl_err_log(kSource, kLogPressureFromHectopascals, "");
        return value;
    }
}

double PressureUnitToHectopascals(double value, std::uint32_t code)
{
    switch (code) {
    case 0: return zvl::math::MmHgToHectopascals(value);
    case 2: return zvl::math::InHgToHectopascals(value);
    case 1:
    case 3: return value;
    default:
        zvl_err_log(kSource, kLogPressureToHectopascals, "");
        return value;
    }
}

double FractionToRatioUnit(double value, std::uint32_t code)
{
    if (value == kUnsetQuantity)
        return value;
    switch (code) {
    case 1: return value * 1000000.0;
    case 2: return value * 1000000000.0;
    case 3: return value == 0.0 ? kUnsetQuantity : 1.0 / value;
    default: return value;
    }
}

double RatioUnitToFraction(double value, std::uint32_t code)
{
    if (value == kUnsetQuantity)
        return value;
    switch (code) {
    case 1: return value / 1000000.0;
    case 2: return value / 1000000000.0;
    case 3: return value == 0.0 ? kUnsetQuantity : 1.0 / value;
    default: return value;
    }
}

std::uint32_t MapCompactUnitCode(std::uint32_t code)
{
    if (code <= 6)
        return code;
    if (code == 9)
        return 15;
    if (code == 10)
        return 16;
    return 0;
}

zvl::WString FormatAngleValue(std::uint32_t code, double value, std::int32_t decimals)
{
    return zvl::FormatDecimals(DegreesToAngleUnit(code, value, decimals), decimals);
}

zvl::WString FormatDistance(std::uint32_t code, double value, std::int32_t decimals, bool feetAndInches)
{
    const double converted = MetresToLengthUnit(value, code);
    if (feetAndInches && (code == 3 || code == 4))
        return zvl::FormatFeetAndInches(converted, decimals);
    return zvl::FormatDecimals(converted, decimals);
}

zvl::WString FormatVolume(std::uint32_t code, double value, std::int32_t decimals)
{
    return zvl::FormatDecimals(CubicMetresToVolumeUnit(value, code), decimals);
}

bool IsFeetAndInchesText(std::uint32_t code, const zvl::WString& text)
{
    return HasFeetAndInches(code, text);
}

double ParseAngleValue(std::uint32_t code, const zvl::WString& text)
{
    return AngleUnitToDegrees(code, ReadLeadingNumber(text));
}

double ParseDistance(std::uint32_t code, const zvl::WString& text)
{
    double value = 0.0;
    if (IsFeetAndInchesText(code, text))
        zvl::ParseFeetAndInches(text, value);
    else
        value = ReadLeadingNumber(text);
    return LengthUnitToMetres(value, code);
}

double ParseDistanceChecked(std::uint32_t code, const zvl::WString& text, bool& ok)
{
    return ReadDistanceChecked(code, text, ok);
}

double ParseDistanceState(std::uint32_t code, const zvl::WString& text, std::int32_t& state)
{
    bool ok = false;
    const double value = ReadDistanceChecked(code, text, ok);
    return ValueWithState(text, value, ok, state);
}

// ---------------------------------------------------------------------------------------------
// Angle and number text

namespace {

constexpr wchar_t kDegreeSign = L'\u00B0';
// Packed text of an angle up to this long (with its NUL) is built on the stack.
constexpr std::size_t kShortTextRoom = 96;

int DefaultAngleDecimals(std::int32_t format)
{
    switch (format) {
    case 0:
    case 1: return 12;
    case 4: return 4;
    case 5: return 3;
    default: return 9;
    }
}

} // namespace

zvl::WString FormatAngle(std::int32_t format, double value, std::int32_t decimals, std::int32_t hemisphere)
{
    const int d = decimals < 0 ? DefaultAngleDecimals(format) : decimals;
    switch (format) {
    case 0:
    case 5:
        return zvl::FormatDecimals(value, d);
    case 1:
        return zvl::FormatDecimals(zvl::math::DegreesToDms(value, d, false), d);
    case 2:
    case 3:
    case 6: {
        // The seconds need the four digits of minutes and seconds before their point.
        const int packedDecimals = std::max(d, 4);
        const bool letter = format == 6 && hemisphere != 0;
        const double packed = zvl::math::DegreesToDms(letter ? std::fabs(value) : value, packedDecimals, false);
        zvl::WString text = zvl::FormatDecimals(packed, packedDecimals);
        const int p = text.Find(L'.');
        if (p < 0)
            return zvl::WString();   // not a number
        text.Delete(p, 1);
        text.Insert(p + 4, L'.');
        if (format == 3) {
            text.Insert(p + 2, L' ');
            text.Insert(p, L' ');
        } else if (format == 6) {
            text.Insert(p + 2, L'\'');
            text.Insert(p, kDegreeSign);
            text += L'"';
            if (hemisphere != 0) {
                const wchar_t* letters = hemisphere == 1 ? L"NS" : L"EW";
                text += letters[value >= 0 ? 0 : 1];
            }
        }
        return text;
    }
    case 4: {
        zvl::WString text = zvl::FormatDecimals(zvl::math::DegreesToDms(value, 4, false), 4);
        text.Remove(L'.');
        return text;
    }
    case 7:
        return zvl::math::AngleTextA(value, true, decimals);
    case 8:
        return zvl::math::AngleTextB(value, true, decimals);
    case 9:
        return zvl::math::AngleTextC(value, true, decimals);
    default:
        return zvl::WString();
    }
}

namespace {

// Minutes and whole seconds are two digits at most and below 60.
constexpr std::size_t kPieceDigits = 2;
constexpr int kPieceLimit = 60;
// The seconds' last whole digit in DDD.MMSSsss, and in DDDMMSS.sss.
constexpr int kPackedSecondsPower = -4;
constexpr int kWholeSecondsPower = 0;
// Room for the shortest text of any double ("-2.2250738585072014e-308").
constexpr std::size_t kShortestDoubleText = 32;

bool IsDigit(wchar_t c)
{
    return static_cast<std::uint32_t>(c) - L'0' < 10u;
}

// A number text "[sign]digits[.digits][e[sign]digits]" with white space around it, read digit by
// digit.
class DecimalText
{
public:
    // False when the text is not of that shape.
    bool Read(const wchar_t* s, std::size_t size)
    {
        std::size_t i = 0;
        while (i < size && IsNumberSpace(s[i]))
            ++i;
        if (i < size && (s[i] == L'-' || s[i] == L'+'))
            ++i;
        m_text = s;
        m_begin = i;
        m_exponent = 0;
        while (i < size && IsDigit(s[i]))
            ++i;
        m_point = i;
        if (i < size && s[i] == L'.') {
            ++i;
            while (i < size && IsDigit(s[i]))
                ++i;
        }
        m_end = i;
        if (m_end - m_begin == (m_point < m_end ? 1u : 0u))
            return false;   // no digit
        if (i < size && (s[i] == L'e' || s[i] == L'E') && !ReadExponent(s, size, ++i))
            return false;
        while (i < size && IsNumberSpace(s[i]))
            ++i;
        return i == size;
    }

    // The two digits of minutes and the two of whole seconds, whose last has weight
    // 10^secondsPower, are below 60 each: as written, or with the number rounded to the 15
    // significant digits that every double holds.
    bool PiecesBelowSixty(int secondsPower, bool rounded) const
    {
        const auto digit = [&](int power) { return rounded ? RoundedDigitOf(power) : DigitOf(power); };
        const int minutes = 10 * digit(secondsPower + 3) + digit(secondsPower + 2);
        const int seconds = 10 * digit(secondsPower + 1) + digit(secondsPower);
        return minutes < kPieceLimit && seconds < kPieceLimit;
    }

private:
    // Significant digits that every double holds (DBL_DIG).
    static constexpr long long kHeldDigits = 15;

    // The weight, as a power of ten, of the digit at a position of the text.
    long long PowerAt(std::size_t at) const
    {
        const long long point = static_cast<long long>(m_point);
        const long long i = static_cast<long long>(at);
        return (i < point ? point - 1 - i : point - i) + m_exponent;
    }

    // The digit of weight 10^power of the number.
    int DigitOf(long long power) const
    {
        const long long k = power - m_exponent;   // its weight in the text
        const long long at = k >= 0 ? static_cast<long long>(m_point) - 1 - k : static_cast<long long>(m_point) - k;
        if (at < static_cast<long long>(m_begin) || at >= static_cast<long long>(m_end))
            return 0;
        return m_text[at] - L'0';
    }

    // The digit of weight 10^power once the number is rounded, half up, to kHeldDigits
    // significant digits.
    int RoundedDigitOf(long long power) const
    {
        std::size_t first = m_begin;
        while (first < m_end && (m_text[first] == L'0' || m_text[first] == L'.'))
            ++first;
        if (first == m_end)
            return 0;   // the number is 0
        const long long last = PowerAt(first) - (kHeldDigits - 1);
        if (power < last)
            return 0;
        bool carry = DigitOf(last - 1) >= 5;
        for (long long j = last; carry && j < power; ++j)
            carry = DigitOf(j) == 9;
        return (DigitOf(power) + (carry ? 1 : 0)) % 10;
    }

    // Beyond this an exponent leaves no digit near the point (and the value is 0 or not finite).
    static constexpr long kExponentLimit = 100000;

    bool ReadExponent(const wchar_t* s, std::size_t size, std::size_t& i)
    {
        bool negative = false;
        if (i < size && (s[i] == L'-' || s[i] == L'+'))
            negative = s[i++] == L'-';
        if (i == size || !IsDigit(s[i]))
            return false;
        long exponent = 0;
        for (; i < size && IsDigit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i] - L'0'), kExponentLimit);
        m_exponent = negative ? -exponent : exponent;
        return true;
    }

    const wchar_t* m_text = nullptr;
    std::size_t m_begin = 0;
    std::size_t m_point = 0;   // where the whole digits end
    std::size_t m_end = 0;
    long m_exponent = 0;
};

// Packed numbers below this keep the seconds to 10^-4 or finer (2^40 * 2^-52 * 10^4).
constexpr double kClearPackedLimit = 1099511627776.0;
// Seconds at least a hundredth inside [0, 60) are below 60 in the text of any packed number that
// reads as the value: the value's rounding stays below 10^-4 seconds.
constexpr double kClearSecondsMargin = 0.01;

// Whether the value of a packed number alone shows its minutes and seconds below 60: the seconds
// are well inside [0, 60), so that no rounding of the text moves them across 0 or 60.
bool PackedPiecesClearlyBelowSixty(double packed)
{
    const double a = std::fabs(packed);
    if (!(a < kClearPackedLimit))
        return false;
    // Not negative and below 2^63: the conversions truncate.
    const double fraction = a - static_cast<double>(static_cast<std::int64_t>(a));
    const double minutes = static_cast<double>(static_cast<std::int64_t>(fraction * 100.0));
    const double seconds = fraction * 10000.0 - minutes * 100.0;
    return minutes < kPieceLimit && seconds >= kClearSecondsMargin && seconds < kPieceLimit - kClearSecondsMargin;
}

// The minutes and the seconds of a packed angle below 60, by the digits of its text (whose
// seconds' last whole digit has weight 10^textSecondsPower): as written, or rounded to the 15
// significant digits that a double holds, since FormatAngle writes the packed double's binary
// expansion (0°42' with 40 decimals is 0.4199999999999999844568776552478084340692). A text of
// another shape (hexadecimal) is judged by the shortest decimal text of its value.
[[gnu::noinline]] bool PackedDigitsBelowSixty(int textSecondsPower, const wchar_t* s, std::size_t size,
                                              double textValue)
{
    DecimalText text;
    wchar_t wide[kShortestDoubleText];
    if (!text.Read(s, size)) {
        char narrow[kShortestDoubleText];
        const std::to_chars_result written = std::to_chars(narrow, narrow + kShortestDoubleText, textValue);
        if (written.ec != std::errc())
            return false;
        std::size_t n = 0;
        for (const char* c = narrow; c != written.ptr; ++c)
            wide[n++] = static_cast<wchar_t>(*c);
        if (!text.Read(wide, n))
            return false;
    }
    return text.PiecesBelowSixty(textSecondsPower, false) || text.PiecesBelowSixty(textSecondsPower, true);
}

// The value decides alone where it can; the digits are read near 0 or 60 seconds.
inline bool PackedPiecesBelowSixty(int textSecondsPower, const wchar_t* s, std::size_t size, double textValue,
                                   double packed)
{
    return PackedPiecesClearlyBelowSixty(packed) || PackedDigitsBelowSixty(textSecondsPower, s, size, textValue);
}

// The digits [begin, end) of a text.
struct DigitRun
{
    std::size_t begin = 0;
    std::size_t end = 0;

    std::size_t Size() const { return end - begin; }
};

DigitRun ReadDigits(std::wstring_view t, std::size_t& i)
{
    DigitRun run{i, i};
    while (i < t.size() && IsDigit(t[i]))
        ++i;
    run.end = i;
    return run;
}

// The value of a minutes or seconds piece (two digits at most).
int PieceValue(std::wstring_view t, const DigitRun& run)
{
    int value = 0;
    for (std::size_t i = run.begin; i < run.end; ++i)
        value = value * 10 + (t[i] - L'0');
    return value;
}

void SkipNumberSpace(std::wstring_view t, std::size_t& i)
{
    while (i < t.size() && IsNumberSpace(t[i]))
        ++i;
}

// An angle of format 3 or 6 taken apart: "[sign]D<first>M<second>S[.s]", with format 6's seconds
// mark '"' after the seconds and a hemisphere letter at the end.
struct SeparatedAngle
{
    wchar_t sign = 0;
    DigitRun degrees;
    DigitRun minutes;
    DigitRun seconds;
    DigitRun decimals;
    bool letter = false;
    bool negative = false;   // S or W
};

// The hemisphere letter at i, if there is one: S and W (either case) make the angle negative; N
// and E are taken only after format 6's seconds mark. False for any other character.
bool ReadHemisphereLetter(std::wstring_view t, std::size_t& i, bool afterMark, SeparatedAngle& angle)
{
    if (i == t.size())
        return true;
    switch (t[i]) {
    case L'S':
    case L's':
    case L'W':
    case L'w':
        angle.negative = true;
        break;
    case L'N':
    case L'n':
    case L'E':
    case L'e':
        if (!afterMark)
            return false;
        break;
    default:
        return false;
    }
    angle.letter = true;
    ++i;
    return true;
}

// The packed number "[sign]D.MMSS[s]" of a separated angle, written while the text is taken apart.
// It is never longer than the text and kPackedGrowth characters (its NUL included).
struct PackedText
{
    static constexpr std::size_t kPackedGrowth = 8;

    wchar_t* c;
    std::size_t n = 0;

    void Put(wchar_t ch) { c[n++] = ch; }

    // The digits from i on, copied as they are read.
    DigitRun CopyDigits(std::wstring_view t, std::size_t& i)
    {
        DigitRun run{i, i};
        while (i < t.size() && IsDigit(t[i]))
            c[n++] = t[i++];
        run.end = i;
        return run;
    }

    // A minutes or seconds piece from i on, copied with zeros in front up to two digits; false for
    // more digits.
    bool CopyPiece(std::wstring_view t, std::size_t& i, DigitRun& run)
    {
        run = ReadDigits(t, i);
        if (run.Size() > kPieceDigits)
            return false;
        for (std::size_t k = run.Size(); k < kPieceDigits; ++k)
            Put(L'0');
        for (std::size_t k = run.begin; k < run.end; ++k)
            Put(t[k]);
        return true;
    }
};

// Takes a text of format 3 or 6 apart into its pieces and its packed number. White space may
// stand before and after it, and between the seconds and the letter. Degrees need a digit; empty
// minutes or seconds are 0. False for anything else: marks out of their order or doubled, three
// digits of minutes or seconds, a point outside the seconds, a letter before the end, a sign and
// a letter together.
bool SplitSeparatedAngle(std::int32_t format, std::wstring_view t, SeparatedAngle& angle, PackedText& packed)
{
    const wchar_t first = format == 3 ? L' ' : kDegreeSign;
    const wchar_t second = format == 3 ? L' ' : L'\'';
    std::size_t i = 0;
    SkipNumberSpace(t, i);
    if (i < t.size() && (t[i] == L'-' || t[i] == L'+')) {
        angle.sign = t[i++];
        packed.Put(angle.sign);
    }
    angle.degrees = packed.CopyDigits(t, i);
    if (angle.degrees.Size() == 0 || i == t.size() || t[i] != first)
        return false;
    packed.Put(L'.');
    if (!packed.CopyPiece(t, ++i, angle.minutes) || i == t.size() || t[i] != second)
        return false;
    if (!packed.CopyPiece(t, ++i, angle.seconds))
        return false;
    if (i < t.size() && t[i] == L'.')
        angle.decimals = packed.CopyDigits(t, ++i);
    packed.c[packed.n] = L'\0';
    const bool mark = format == 6 && i < t.size() && t[i] == L'"';
    if (mark)
        ++i;
    SkipNumberSpace(t, i);
    if (!ReadHemisphereLetter(t, i, mark, angle))
        return false;
    SkipNumberSpace(t, i);
    return i == t.size() && !(angle.letter && angle.sign != 0);
}

// Reads a separated angle with its packed number built in the given room.
double ReadSeparatedAngleInto(wchar_t* room, std::int32_t format, std::wstring_view t, bool& ok)
{
    SeparatedAngle angle;
    PackedText packed{room};
    ok = SplitSeparatedAngle(format, t, angle, packed);
    double value = 0.0;
    ok = ok && ParseDoubleChars(packed.c, packed.n, value) &&
         ((PieceValue(t, angle.minutes) < kPieceLimit && PieceValue(t, angle.seconds) < kPieceLimit) ||
          PackedDigitsBelowSixty(kPackedSecondsPower, packed.c, packed.n, value));
    if (!ok)
        return 0.0;
    return zvl::math::DmsToDegrees(value) * (angle.negative ? -1.0 : 1.0);
}

[[gnu::noinline]] double ReadLongSeparatedAngle(std::int32_t format, std::wstring_view t, bool& ok)
{
    std::vector<wchar_t> room(t.size() + PackedText::kPackedGrowth);
    return ReadSeparatedAngleInto(room.data(), format, t, ok);
}

double ReadSeparatedAngle(std::int32_t format, const zvl::WString& text, bool& ok)
{
    const std::wstring_view t(text.str());
    if (t.size() + PackedText::kPackedGrowth > kShortTextRoom)
        return ReadLongSeparatedAngle(format, t, ok);
    wchar_t room[kShortTextRoom];
    return ReadSeparatedAngleInto(room, format, t, ok);
}

double ReadAngleText(std::int32_t format, const zvl::WString& text, bool& ok)
{
    if (format == 3 || format == 6)
        return ReadSeparatedAngle(format, text, ok);
    const std::size_t size = static_cast<std::size_t>(text.GetLength());
    double value = 0.0;
    ok = ParseDoubleChars(text.c_str(), size, value);
    if (!ok)
        return 0.0;
    if (value == kUnsetQuantity)
        return value;   // the empty marker stays a marker
    switch (format) {
    case 1:
    case 2:
    case 4: {
        const double packed = format == 1 ? value : value / 10000.0;
        const int secondsPower = format == 1 ? kPackedSecondsPower : kWholeSecondsPower;
        if (!std::isfinite(packed) || !PackedPiecesBelowSixty(secondsPower, text.c_str(), size, value, packed)) {
            ok = false;
            return 0.0;
        }
        return zvl::math::DmsToDegrees(packed);
    }
    default:
        return value;
    }
}

} // namespace

double ParseAngle(std::int32_t format, const zvl::WString& text, bool& ok)
{
    const double value = ReadAngleText(format, text, ok);
    if (ok && !std::isfinite(value)) {
        ok = false;
        return 0.0;
    }
    return value;
}

double ParseAngleState(std::int32_t format, const zvl::WString& text, std::int32_t& state)
{
    bool ok = false;
    const double value = ParseAngle(format, text, ok);
    return ValueWithState(text, value, ok, state);
}

bool ParseDouble(const zvl::WString& text, double& out)
{
    return ParseDoubleChars(text.c_str(), static_cast<std::size_t>(text.GetLength()), out);
}

bool FormatExponentText(double value, zvl::WString& out)
{
    if (value == 0.0) {
        out = L"0.00000000000000000E+00";
        return true;
    }
    zvl::WString text = zvl::WString::Format(L"%23.17E", std::fabs(value));
    const int e = text.Find(L'E');
    if (e < 0)
        return false;
    int exponent = 0;
    {
        zvl::CLocaleScope cLocale;
        if (std::swscanf(text.c_str() + e + 1, L"%d", &exponent) != 1)
            return false;
    }
    text.Truncate(e);
    const int point = text.Find(L'.');
    if (point < 1)
        return false;
    text.SetAt(point, text.GetAt(point - 1));
    text.SetAt(point - 1, L'.');
    const zvl::WString mantissa = text.Mid(point - 1);
    exponent += 1;
    out = zvl::WString::Format(L"%lc%18.18lsE%lc%02d", value < 0 ? L'-' : L'0', mantissa.c_str(),
                               exponent < 0 ? L'-' : L'+', exponent < 0 ? -exponent : exponent);
    return true;
}

// Quotes around a text field.

void StripQuotes(zvl::WString& text)
{
    if (text.IsEmpty() || text.GetAt(0) != L'"')
        return;
    text.Delete(0, 1);
    const int quote = text.Find(L'"');
    if (quote >= 0 && quote == text.GetLength() - 1)
        text.Delete(quote, 1);
}

} // namespace zvl::qv
