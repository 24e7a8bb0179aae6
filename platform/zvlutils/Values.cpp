#include "zvlutils/Values.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace zvl {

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
