#pragma once

// Reference readers and writers of number text, built on the runtime's own formatted reading and
// writing: what the fast number text of the library must agree with. Header-only, so that the
// fuzz targets use it as well as the tests.

#include "zvlutils/Values.h"
#include "zvlutils/WString.h"

#include <charconv>
#include <cmath>
#include <cwchar>
#include <limits>
#include <string>

namespace qvtest {

inline constexpr double kReferenceUnset = 1.7976931348623157e308;

// ParseDouble as the runtime reads it: swscanf "%lf%n" on the text.
inline bool ReferenceParseDouble(const zvl::WString& text, double& out)
{
    zvl::WString t(text);
    t.TrimRight();
    if (t.IsEmpty()) {
        out = kReferenceUnset;
        return true;
    }
    double value = 0.0;
    int consumed = 0;
    int read = 0;
    {
        zvl::CLocaleScope cLocale;
        read = std::swscanf(text.c_str(), L"%lf%n", &value, &consumed);
    }
    if (read != 1)
        return false;
    out = value;
    const int m = t.GetLength() - consumed;
    if (m == 0)
        return true;
    if (m < 0)
        return false;
    if (t.GetAt(consumed) == L'#') {
        out = kReferenceUnset;
        return true;
    }
    return false;
}

// wcstod under the "C" locale.
inline double ReferenceStrToDouble(const wchar_t* text, const wchar_t** end)
{
    zvl::CLocaleScope cLocale;
    wchar_t* e = nullptr;
    const double v = std::wcstod(text, &e);
    *end = e;
    return v;
}

// Round on the shortest decimal text, by plain string work.
inline double ReferenceRound(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    decimals = decimals < -330 ? -330 : (decimals > 330 ? 330 : decimals);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const std::size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    const int exponent = std::stoi(text.substr(e + 1));
    const long keep = static_cast<long>(exponent) + decimals + 1;
    if (keep >= static_cast<long>(digits.size()))
        return value;
    if (keep < 0)
        return std::copysign(0.0, value);
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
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
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), out);
    return out;
}

// FormatDecimals by the runtime's "%.*f" of the rounded value.
inline zvl::WString ReferenceFormatDecimals(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    double rounded = ReferenceRound(value, decimals);
    if (rounded == 0.0)
        rounded = 0.0;
    zvl::WString text = zvl::WString::Format(L"%.*f", decimals > 40 ? 40 : decimals, rounded);
    if (text.GetAt(0) == L'-' && !std::isinf(rounded) && text.FindOneOf(L"123456789") < 0)
        text.Delete(0, 1);
    return text;
}

// Same doubles, NaNs equal whatever their payload.
inline bool SameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace qvtest
