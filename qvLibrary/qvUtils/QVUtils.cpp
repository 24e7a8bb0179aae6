#include "qvUtils/QVUtils.h"

#include "zvlmath/Units.h"
#include "zvlutils/Log.h"
#include "zvlutils/Values.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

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

// ParseDouble on size characters with a NUL after them.
[[gnu::always_inline]] inline bool ParseDoubleChars(const wchar_t* s, std::size_t size, double& out)
{
    // zvl::IsSpaceChar, with the common characters decided here.
    const auto isSpace = [](wchar_t c) {
        if (c == L' ')
            return true;
        if (static_cast<std::uint32_t>(c) - L'0' < 10u)
            return false;
        return zvl::IsSpaceChar(c);
    };
    std::size_t length = size;   // of t, the text without white space at its end
    while (length > 0 && isSpace(s[length - 1]))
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
    return ok ? LengthToMetres(value, code) : 0.0;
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
    if (text.IsEmpty()) {
        state = 1;
        return 0.0;
    }
    bool ok = false;
    const double value = ReadDistanceChecked(code, text, ok);
    state = ok ? 2 : 0;
    return value;
}

// ---------------------------------------------------------------------------------------------
// Angle and number text

namespace {

constexpr wchar_t kDegreeSign = L'\u00B0';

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

} // namespace

namespace {

// A short text edited in place, for the angle forms with separators.
struct ShortText
{
    static constexpr int kRoom = 96;
    wchar_t c[kRoom + 1];
    int n = 0;

    int Find(wchar_t ch) const
    {
        for (int i = 0; i < n; ++i) {
            if (c[i] == ch)
                return i;
        }
        return -1;
    }
    int FindOneOf(const wchar_t* set) const
    {
        for (int i = 0; i < n; ++i) {
            for (const wchar_t* p = set; *p; ++p) {
                if (c[i] == *p)
                    return i;
            }
        }
        return -1;
    }
    void Delete(int i)
    {
        for (int k = i; k + 1 < n; ++k)
            c[k] = c[k + 1];
        --n;
    }
    // As WString::Insert: a position past the end appends.
    void Insert(int i, wchar_t ch, int count = 1)
    {
        if (i > n)
            i = n;
        for (int k = n - 1; k >= i; --k)
            c[k + count] = c[k];
        for (int k = 0; k < count; ++k)
            c[i + k] = ch;
        n += count;
    }
};

// Formats 3 and 6 on a text of at most 80 characters: the same steps as the general form.
double ParseSeparatedAngle(std::int32_t format, const zvl::WString& text, bool& ok)
{
    ok = false;
    const std::wstring& t = text.str();
    const wchar_t firstSeparator = format == 3 ? L' ' : kDegreeSign;
    const wchar_t secondSeparator = format == 3 ? L' ' : L'\'';

    // The plain shape "[sign]D<sep>MM<sep>SS[.sss]" (format 6 with an optional closing '"')
    // packs to "[sign]D.MMSS[sss]" directly.
    {
        const auto digit = [](wchar_t c) { return static_cast<std::uint32_t>(c) - L'0' < 10u; };
        const std::size_t n = t.size();
        std::size_t i = 0;
        wchar_t packed[ShortText::kRoom + 1];
        std::size_t m = 0;
        if (i < n && (t[i] == L'-' || t[i] == L'+'))
            packed[m++] = t[i++];
        const std::size_t degrees = i;
        while (i < n && digit(t[i]))
            packed[m++] = t[i++];
        bool plain = i > degrees && i + 6 <= n && t[i] == firstSeparator && digit(t[i + 1]) && digit(t[i + 2]) &&
                     t[i + 3] == secondSeparator && digit(t[i + 4]) && digit(t[i + 5]);
        if (plain) {
            packed[m++] = L'.';
            packed[m++] = t[i + 1];
            packed[m++] = t[i + 2];
            packed[m++] = t[i + 4];
            packed[m++] = t[i + 5];
            i += 6;
            if (i < n && t[i] == L'.') {
                for (++i; i < n && digit(t[i]);)
                    packed[m++] = t[i++];
            }
            if (format == 6 && i + 1 == n && t[i] == L'"')
                ++i;
            plain = i == n;
        }
        if (plain) {
            packed[m] = L'\0';
            double value = 0.0;
            ok = ParseDoubleChars(packed, m, value);
            if (!ok)
                return 0.0;
            return zvl::math::DmsToDegrees(value);
        }
    }

    ShortText s;
    s.n = static_cast<int>(t.size());
    std::copy(t.begin(), t.end(), s.c);

    const int p = s.Find(firstSeparator);
    if (p < 0)
        return 0.0;
    s.Delete(p);
    int q = s.Find(secondSeparator);
    if (q < 0)
        return 0.0;
    s.Delete(q);
    if (q < p + 2) {
        const int missing = format == 3 ? p + 2 - q : 1;
        s.Insert(p, L'0', missing);
        q += missing;
    }
    int r = s.Find(L'.');
    if (r >= 0) {
        if (r < q)
            return 0.0;
        s.Delete(r);
        while (r < q + 2) {
            s.Insert(q, L'0');
            ++r;
        }
    }
    double sign = 1.0;
    const int hemisphere = s.FindOneOf(L"SWsw");
    if (hemisphere >= 0) {
        s.Delete(hemisphere);
        sign = -1.0;
    }
    s.Insert(p, L'.');
    if (format == 6) {
        const int mark = s.Find(L'"');
        if (mark >= 0)
            s.n = mark;
    }
    s.c[s.n] = L'\0';
    double value = 0.0;
    ok = ParseDoubleChars(s.c, static_cast<std::size_t>(s.n), value);
    if (!ok)
        return 0.0;
    if (value == kUnsetQuantity)
        return value;
    return zvl::math::DmsToDegrees(value) * sign;
}

} // namespace

namespace {

double ReadAngleText(std::int32_t format, const zvl::WString& text, bool& ok)
{
    if (format != 3 && format != 6) {
        double value = 0.0;
        ok = ParseDoubleChars(text.c_str(), static_cast<std::size_t>(text.GetLength()), value);
        if (!ok)
            return 0.0;
        if (value == kUnsetQuantity)
            return value;   // the empty marker stays a marker
        switch (format) {
        case 1: return zvl::math::DmsToDegrees(value);
        case 2:
        case 4: return zvl::math::DmsToDegrees(value / 10000.0);
        default: return value;
        }
    }
    if (text.GetLength() <= 80)
        return ParseSeparatedAngle(format, text, ok);

    ok = false;
    zvl::WString s(text);
    const wchar_t firstSeparator = format == 3 ? L' ' : kDegreeSign;
    const wchar_t secondSeparator = format == 3 ? L' ' : L'\'';

    const int p = s.Find(firstSeparator);
    if (p < 0)
        return 0.0;
    s.Delete(p, 1);
    int q = s.Find(secondSeparator);
    if (q < 0)
        return 0.0;
    s.Delete(q, 1);
    if (q < p + 2) {
        const int missing = format == 3 ? p + 2 - q : 1;
        s.InsertText(p, zvl::WString(missing, L'0'));
        q += missing;
    }
    int r = s.Find(L'.');
    if (r >= 0) {
        // A point before the seconds is no angle of this shape.
        if (r < q)
            return 0.0;
        s.Delete(r, 1);
        while (r < q + 2) {
            s.Insert(q, L'0');
            ++r;
        }
    }
    double sign = 1.0;
    const int hemisphere = s.FindOneOf(L"SWsw");
    if (hemisphere >= 0) {
        s.Delete(hemisphere, 1);
        sign = -1.0;
    }
    s.Insert(p, L'.');
    if (format == 6) {
        const int mark = s.Find(L'"');
        if (mark >= 0)
            s.Truncate(mark);
    }
    double value = 0.0;
    ok = ParseDouble(s, value);
    if (!ok)
        return 0.0;
    if (value == kUnsetQuantity)
        return value;
    return zvl::math::DmsToDegrees(value) * sign;
}

} // namespace

double ParseAngle(std::int32_t format, const zvl::WString& text, bool& ok)
{
    // The separated forms pad missing minutes with zeros: a text of separators alone is no angle.
    // The symbol form is read up to its seconds mark, so its digits must stand before the mark.
    if (format == 3 || format == 6) {
        const std::wstring& t = text.str();
        const auto end = format == 6 ? std::find(t.begin(), t.end(), L'"') : t.end();
        if (std::none_of(t.begin(), end, [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
            ok = false;
            return 0.0;
        }
    }
    const double value = ReadAngleText(format, text, ok);
    if (ok && !std::isfinite(value)) {
        ok = false;
        return 0.0;
    }
    return value;
}

double ParseAngleState(std::int32_t format, const zvl::WString& text, std::int32_t& state)
{
    if (text.IsEmpty()) {
        state = 1;
        return 0.0;
    }
    bool ok = false;
    const double value = ParseAngle(format, text, ok);
    state = ok ? 2 : 0;
    return value;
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
