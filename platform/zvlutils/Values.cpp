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

double Round(double value, int decimals) noexcept
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    if (decimals < -330)
        decimals = -330;
    if (decimals > 330)
        decimals = 330;

    // Shortest scientific text: "-d.ddde+XX".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (res.ec != std::errc())
        return value;
    const std::string text(buf, res.ptr);
    const std::size_t e = text.find('e');
    if (e == std::string::npos)
        return value;
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    const int exponent = std::stoi(text.substr(e + 1));

    // Digit i stands for 10^(exponent - i); keep those down to 10^-decimals.
    const long keep = static_cast<long>(exponent) + decimals + 1;
    if (keep >= static_cast<long>(digits.size()))
        return value;
    if (keep < 0)
        return std::copysign(0.0, value);

    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
        // Half away from zero: add one unit at the last kept place.
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    if (kept.empty())
        return std::copysign(0.0, value);

    const std::string rounded = (negative ? "-" : "") + kept + "e" + std::to_string(-decimals);
    double out = value;
    const auto parsed = std::from_chars(rounded.data(), rounded.data() + rounded.size(), out);
    if (parsed.ec != std::errc())
        return value;
    return out;
}

WString FormatDecimals(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    double rounded = Round(value, decimals);
    if (rounded == 0.0)
        rounded = 0.0;
    WString text = WString::FromDouble(rounded, decimals);
    if (text.GetAt(0) == L'-' && text.FindOneOf(L"123456789") < 0)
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
    if (!(scaled < 9007199254740992.0))
        return FormatDecimals(feet, decimals);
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
        if (ReadUnsigned(s, pos, inches)) {
            SkipSpace(s, pos);
            if (pos < s.size() && s[pos] == L'"')
                ++pos;
            result += inches / 12.0;
        }
    } else {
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
        const double offset = direct ? c / 1000.0 : c;
        result = inverse ? value - offset : value + offset;
    } else {
        const double factor = direct ? (extra ? c : 1.0) : 1.0 + c * 1e-6;
        if (!(factor > 0.0))
            return 0.0;
        result = inverse ? value / factor : value * factor;
    }
    return std::isfinite(result) ? result : 0.0;
}

} // namespace zvl
