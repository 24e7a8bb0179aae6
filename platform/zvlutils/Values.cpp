/*
 * Rounds and writes numbers, converts feet-and-inches text both ways and applies calibrations.
 * Rounding is done on decimal characters, not by binary arithmetic: GetShortestDigits splits a
 * double into digits and an exponent, RoundDigits cuts and carries, and Round and FormatDecimals
 * turn the kept digits into a double or into text. The functions share no state, and the parsers
 * write their result only on success.
 */
#include "zvlutils/Values.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace zvl {

namespace {

// An unsigned decimal number at pos (digits with an optional fraction); pos moves past it.
bool ReadUnsigned(const std::wstring& s, std::size_t& pos, double& out)
{
    std::size_t i = pos;
    std::size_t digits = 0;
    while (i < s.size() && IsDigitChar(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == L'.') {
        ++i;
        while (i < s.size() && IsDigitChar(s[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone point is no number. pos has not moved yet, so the caller can go on from the same
    // place.
    if (digits == 0)
        return false;
    const std::wstring number = s.substr(pos, i - pos);
    out = StrToDouble(number.c_str(), nullptr);
    pos = i;
    return true;
}

void SkipSpace(const std::wstring& s, std::size_t& pos)
{
    while (pos < s.size() && IsSpaceChar(s[pos]))
        ++pos;
}

} // namespace

namespace {

// The shortest decimal digits that read back as a finite, non-zero value: digit i stands for
// 10^(exponent - i).
struct ShortestDigits
{
    // A double needs at most 17 digits to read back exactly, so 20 are enough.
    char digits[20];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

bool GetShortestDigits(double value, ShortestDigits& out) noexcept
{
    // "-d.ddde-XXX" at most.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (res.ec != std::errc())
        return false;
    const char* p = buf;
    out.negative = *p == '-';
    if (out.negative)
        ++p;
    out.count = 0;
    // The point is dropped because exponent alone places the digits: "-1.25e+02" gives digits 125,
    // exponent 2 and negative true.
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.' && out.count < static_cast<int>(sizeof out.digits))
            out.digits[out.count++] = *p;
    }
    if (p == res.ptr)
        return false;
    ++p;
    const bool negativeExponent = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    int exponent = 0;
    for (; p < res.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    out.exponent = negativeExponent ? -exponent : exponent;
    return out.count > 0;
}

// The kept digits of value rounded half away from zero at 10^-decimals: digits down to that
// place (a carry can add one in front). keep is the number of digits before rounding, at most
// the count of the shortest digits. Answers the number of kept digits (0: the value rounds to
// zero).
int RoundDigits(const ShortestDigits& d, long keep, char* kept) noexcept
{
    // With keep below 0 the value is under a tenth of the rounding unit. With keep 0 the first
    // digit still decides: 0.5 at 0 decimals rounds up to 1.
    if (keep < 0)
        return 0;
    int n = static_cast<int>(keep);
    for (int i = 0; i < n; ++i)
        kept[i] = d.digits[i];
    // Reads the first dropped digit, so keep must be below d.count; both callers check this first.
    // 2.675 at 2 decimals keeps 267, sees 5 and gives 268.
    if (d.digits[n] >= '5') {
        int i = n - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            // Every kept digit was 9, so the number grows by one digit: 9.99 at 1 decimal keeps
            // 99, which becomes 00 and then 100, in tenths. kept therefore needs room for one
            // digit more than keep.
            for (int j = n; j > 0; --j)
                kept[j] = kept[j - 1];
            kept[0] = '1';
            ++n;
        }
    }
    return n;
}

} // namespace

double Round(double value, int decimals) noexcept
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    // The clamp also makes sure that negating decimals further down cannot overflow.
    if (decimals < -330)
        decimals = -330;
    if (decimals > 330)
        decimals = 330;

    ShortestDigits d;
    if (!GetShortestDigits(value, d))
        return value;
    // Keep the digits down to 10^-decimals.
    const long keep = static_cast<long>(d.exponent) + decimals + 1;
    if (keep >= d.count)
        return value;
    char text[40];
    // The digits start at index 1, which leaves index 0 free for a minus sign.
    const int n = RoundDigits(d, keep, text + 1);
    if (n == 0)
        return std::copysign(0.0, value);
    text[0] = '-';
    char* end = text + 1 + n;
    *end++ = 'e';
    // The rounded digits get an exponent and are read back: 2.675 at 2 decimals becomes 268e-2,
    // and the result is the double nearest to 2.68.
    end = std::to_chars(end, text + sizeof text, -decimals).ptr;
    const char* begin = d.negative ? text : text + 1;
    double out = value;
    const auto parsed = std::from_chars(begin, end, out);
    if (parsed.ec != std::errc())
        return value;
    return out;
}

WString FormatDecimals(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;

    // Up to 15 digits in units of 10^-decimals: the shortest digits, rounded, are the text
    // itself (a double holds 15 digits exactly, so they are what the fixed writing of the
    // rounded value gives).
    ShortestDigits d;
    if (std::isfinite(value) && value != 0.0 && decimals <= 40 && GetShortestDigits(value, d) &&
        d.exponent + decimals + 1 <= 15) {
        const long keep = static_cast<long>(d.exponent) + decimals + 1;
        char kept[20];
        int n = 0;
        // Places beyond the shortest digits are filled with zeros: 2.5 at 2 decimals has digits 25
        // and keep 3, so kept is 250 and the text 2.50.
        if (keep >= d.count) {
            for (; n < d.count; ++n)
                kept[n] = d.digits[n];
            for (; n < keep; ++n)
                kept[n] = '0';
        } else {
            n = RoundDigits(d, keep, kept);
        }
        // kept holds n digits in units of 10^-decimals.
        wchar_t out[64];
        int len = 0;
        // n is 0 when the value rounds to zero, and then no sign is written.
        if (d.negative && n > 0)
            out[len++] = L'-';
        const int integerDigits = n - decimals;
        if (integerDigits <= 0) {
            out[len++] = L'0';
        } else {
            for (int i = 0; i < integerDigits; ++i)
                out[len++] = kept[i];
        }
        if (decimals > 0) {
            out[len++] = L'.';
            // A negative integerDigits counts the zeros between the point and the first kept
            // digit: 0.05 at 2 decimals has n = 1, hence -1 and one zero.
            for (int i = integerDigits; i < 0; ++i)
                out[len++] = L'0';
            for (int i = integerDigits > 0 ? integerDigits : 0; i < n; ++i)
                out[len++] = kept[i];
        }
        return WString(out, len);
    }

    double rounded = Round(value, decimals);
    // Minus zero also compares equal to 0.0, so this assignment removes its sign.
    if (rounded == 0.0)
        rounded = 0.0;
    WString text = WString::FromDouble(rounded, decimals);
    // A value too small for the decimals written (past 40) is zero too.
    if (text.GetAt(0) == L'-' && !std::isinf(rounded) && text.FindOneOf(L"123456789") < 0)
        text.Delete(0, 1);
    return text;
}

WString FormatFeetAndInches(double feet, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 9)
        decimals = 9;
    if (!std::isfinite(feet))
        return FormatDecimals(feet, decimals);
    const double inches = std::fabs(feet) * 12.0;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const double scaled = inches * static_cast<double>(scale);
    // From 2^53 on a double no longer holds every whole number, so the ticks could not be counted
    // exactly. The negated test also catches an infinite product.
    if (!(scaled < 9007199254740992.0))
        return FormatDecimals(feet, decimals);
    // Rounding once, in the smallest unit shown, lets carries reach the feet: 5.999 feet at 0
    // decimals is 71.988 inches, 72 ticks, and so 6'0".
    const long long ticks = std::llround(scaled);
    const long long perFoot = 12 * scale;
    WString text;
    if (feet < 0 && ticks != 0)
        text += L'-';
    text += WString::FromInt(ticks / perFoot);
    text += L'\'';
    const long long rest = ticks % perFoot;
    text += WString::FromInt(rest / scale);
    if (decimals > 0)
        text += WString::Format(L".%0*lld", decimals, rest % scale);
    text += L'"';
    return text;
}

bool ParseFeetAndInches(const WString& text, double& feet)
{
    const std::wstring& s = text.str();
    std::size_t pos = 0;
    SkipSpace(s, pos);
    bool negative = false;
    if (pos < s.size() && (s[pos] == L'-' || s[pos] == L'+')) {
        negative = s[pos] == L'-';
        ++pos;
        SkipSpace(s, pos);
    }
    double first = 0.0;
    if (!ReadUnsigned(s, pos, first))
        return false;
    SkipSpace(s, pos);
    double result = 0.0;
    if (pos < s.size() && s[pos] == L'"') {
        ++pos;
        result = first / 12.0;
    } else if (pos < s.size() && s[pos] == L'\'') {
        ++pos;
        result = first;
        SkipSpace(s, pos);
        double inches = 0.0;
        // Inches may be absent and are not limited to below 12: 5'18" reads as 6.5. When no number
        // follows, pos stays put and the end check below refuses whatever is left, such as a lone
        // inch mark.
        if (ReadUnsigned(s, pos, inches)) {
            SkipSpace(s, pos);
            if (pos < s.size() && s[pos] == L'"')
                ++pos;
            result += inches / 12.0;
        }
    } else {
        // A number without a foot or inch mark has no known unit and is refused.
        return false;
    }
    SkipSpace(s, pos);
    if (pos != s.size() || !std::isfinite(result))
        return false;
    feet = negative ? -result : result;
    return true;
}

bool ParseInt(const WString& text, int& out) noexcept
{
    return text.ToInt(out);
}

bool IsCalibrationApplicable(unsigned kind, double value, bool inverse) noexcept
{
    (void)inverse;   // both directions apply to the same values
    if (!std::isfinite(value))
        return false;
    if (kind == 1)
        return true;
    if (kind == 2)
        return value >= 0.0;
    return false;
}

double ComputeCalibration(unsigned kind, double value, bool inverse, bool direct,
                          std::optional<double> extra) noexcept
{
    if (!IsCalibrationApplicable(kind, value, inverse))
        return 0.0;
    const double c = extra.value_or(0.0);
    if (!std::isfinite(c))
        return 0.0;
    double result;
    if (kind == 1) {
        // A direct c of 30 is an offset of 0.03, so 10 becomes 10.03.
        const double offset = direct ? c / 1000.0 : c;
        result = inverse ? value - offset : value + offset;
    } else {
        // A missing direct factor must count as 1, not as the 0 that c holds then, or the value
        // would not come back as it is. Without direct, c = 50 gives 1.00005 and turns 1000 into
        // 1000.05.
        const double factor = direct ? (extra ? c : 1.0) : 1.0 + c * 1e-6;
        // Also keeps the inverse direction from dividing by zero.
        if (!(factor > 0.0))
            return 0.0;
        result = inverse ? value / factor : value * factor;
    }
    return std::isfinite(result) ? result : 0.0;
}

} // namespace zvl
