#include "zvlmath/Units.h"

#include "zvlmath/Angle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zvl::math {

namespace {

// Largest count of ticks that a double holds exactly.
constexpr double kExactLimit = 9007199254740992.0;   // 2^53

// Finest tick of the rounded packed number: 10^-15 seconds (3600 * 10^15 fits in 64 bits).
constexpr int kMaxSecondDecimals = 15;

double Reduced(double value, double turn)
{
    double r = std::fmod(value, turn);
    if (r < 0)
        r += turn;
    if (r >= turn)   // a tiny negative value plus a turn rounds up to the turn
        r = 0.0;
    return r + 0.0;
}

double Convert(double value, double factor, double turn, bool reduce)
{
    if (!std::isfinite(value))
        return value;
    const double r = value * factor;
    return reduce ? Reduced(r, turn) : r;
}

std::int64_t PowerOf10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The magnitude counted in ticks (units per degree given), rounded to whole multiples of step.
// False when the count would not be exact in a double.
bool CountTicks(double magnitude, double ticksPerDegree, std::int64_t step, std::int64_t& ticks)
{
    const double scaled = magnitude * ticksPerDegree / static_cast<double>(step);
    if (!(scaled < kExactLimit / static_cast<double>(step)))
        return false;
    ticks = static_cast<std::int64_t>(std::llround(scaled)) * step;
    return true;
}

// Significant digits that every double holds (DBL_DIG): a decimal text of no more digits reads as
// a double that writes back as the same text.
constexpr double kHeldDigitsLimit = 1e15;

// Whether the packed number DDD.MMSSsss of an angle of this magnitude, with ticks of 10^-n
// seconds (10^-(4 + n) of the packed number), has no more significant digits than a double holds.
bool PackedDigitsHeld(double magnitude, std::int64_t scale)
{
    return (magnitude + 1.0) * 10000.0 * static_cast<double>(scale) <= kHeldDigitsLimit;
}

// Fixed digits of a non-negative integer, zero-padded to width.
zvl::WString Digits(std::int64_t value, int width)
{
    return zvl::WString::Format(L"%0*lld", width, static_cast<long long>(value));
}

zvl::WString Fraction(std::int64_t value, int decimals)
{
    if (decimals <= 0)
        return zvl::WString();
    return zvl::WString(L".") + Digits(value, decimals);
}

constexpr wchar_t kDegreeSign = L'\u00B0';
constexpr int kMaxTextDecimals = 9;

} // namespace

double DegreesToRadians(double degrees, bool reduce)
{
    return Convert(degrees, std::numbers::pi / 180.0, 2.0 * std::numbers::pi, reduce);
}

double RadiansToDegrees(double radians, bool reduce)
{
    return Convert(radians, 180.0 / std::numbers::pi, FullTurn, reduce);
}

double DegreesToGrads(double degrees, bool reduce)
{
    return Convert(degrees, GradsPerTurn / FullTurn, GradsPerTurn, reduce);
}

double GradsToDegrees(double grads, bool reduce)
{
    return Convert(grads, FullTurn / GradsPerTurn, FullTurn, reduce);
}

double DegreesToMils(double degrees, bool reduce)
{
    return Convert(degrees, MilsPerTurn / FullTurn, MilsPerTurn, reduce);
}

double MilsToDegrees(double mils, bool reduce)
{
    return Convert(mils, FullTurn / MilsPerTurn, FullTurn, reduce);
}

double DegreesToDms(double degrees, int decimals, bool reduce)
{
    if (!std::isfinite(degrees))
        return degrees;
    if (reduce)
        degrees = Reduced(degrees, FullTurn);
    const bool negative = degrees < 0;
    const double a = std::fabs(degrees);

    if (decimals >= 0)
    {
        // Count in ticks of 10^-(decimals - 4) seconds; fewer than 4 decimals round to tens of
        // seconds, minutes, tens of minutes or degrees. Too fine a tick for the magnitude is
        // made coarser until the count is exact and the packed number has no more digits than a
        // double holds.
        static constexpr std::int64_t kCoarseSteps[4] = {3600, 600, 60, 10};
        // Beyond 15 decimals of seconds no double changes any more, and 3600 * 10^n must stay
        // within 64 bits.
        int secondDecimals = decimals > 4 ? std::min(decimals - 4, kMaxSecondDecimals) : 0;
        const std::int64_t step = decimals < 4 ? kCoarseSteps[decimals] : 1;
        for (; secondDecimals >= 0; --secondDecimals)
        {
            const std::int64_t scale = PowerOf10(secondDecimals);
            if (secondDecimals > 0 && !PackedDigitsHeld(a, scale))
                continue;
            std::int64_t ticks = 0;
            if (!CountTicks(a, 3600.0 * static_cast<double>(scale), step, ticks))
                continue;
            const std::int64_t perDegree = 3600 * scale;
            const std::int64_t whole = ticks / perDegree;
            const std::int64_t rest = ticks % perDegree;
            const std::int64_t minutes = rest / (60 * scale);
            const std::int64_t seconds = rest % (60 * scale);
            // One rounding: the nearest double to the packed decimal.
            const std::int64_t packedTicks = (whole * 100 + minutes) * 100 * scale + seconds;
            const double packed = static_cast<double>(packedTicks) / (10000.0 * static_cast<double>(scale));
            return negative ? -packed : packed;
        }
        if (a >= kExactLimit)
            return degrees;
    }

    // Unrounded.
    const double whole = std::floor(a);
    const double minutesAll = (a - whole) * 60.0;
    double minutes = std::floor(minutesAll);
    double seconds = (minutesAll - minutes) * 60.0;
    if (seconds >= 60.0)
    {
        seconds -= 60.0;
        minutes += 1.0;
    }
    const double packed = whole + minutes / 100.0 + seconds / 10000.0;
    return negative ? -packed : packed;
}

double DmsToDegrees(double packed)
{
    if (!std::isfinite(packed))
        return packed;
    const bool negative = packed < 0;
    const double a = std::fabs(packed);
    if (a >= kExactLimit)
        return packed;
    // Both below 2^63 and not negative: the integer conversion is the floor.
    const double whole = static_cast<double>(static_cast<std::int64_t>(a));
    const double minutesPart = (a - whole) * 100.0;
    // 30.99999999999 is 31 minutes written in binary, not 30 minutes and 99.99 seconds; the
    // error of the fraction grows with the degrees.
    const double minutes = static_cast<double>(static_cast<std::int64_t>(minutesPart + 1e-9 + a * 1e-13));
    double seconds = (minutesPart - minutes) * 100.0;
    if (seconds < 0)
        seconds = 0.0;
    // One division: minutes * 60 is exact.
    const double degrees = whole + (minutes * 60.0 + seconds) / 3600.0;
    return negative ? -degrees : degrees;
}

double MetresToUsFeet(double metres)
{
    return metres * 3937.0 / 1200.0;
}

double UsFeetToMetres(double feet)
{
    return feet * 1200.0 / 3937.0;
}

double MetresToFeet(double metres)
{
    return metres / FootMetres;
}

double FeetToMetres(double feet)
{
    return feet * FootMetres;
}

double CelsiusToFahrenheit(double celsius)
{
    return celsius * 9.0 / 5.0 + 32.0;
}

double FahrenheitToCelsius(double fahrenheit)
{
    return (fahrenheit - 32.0) * 5.0 / 9.0;
}

double HectopascalsToMmHg(double hectopascals)
{
    return hectopascals / MmHgHectopascals;
}

double MmHgToHectopascals(double mmHg)
{
    return mmHg * MmHgHectopascals;
}

double HectopascalsToInHg(double hectopascals)
{
    return hectopascals / InHgHectopascals;
}

double InHgToHectopascals(double inHg)
{
    return inHg * InHgHectopascals;
}

zvl::WString AngleTextA(double degrees, bool symbols, int decimals)
{
    if (!std::isfinite(degrees))
        return zvl::WString();
    int d = decimals < 0 ? 2 : (decimals > kMaxTextDecimals ? kMaxTextDecimals : decimals);
    const double a = std::fabs(degrees);
    for (; d >= 0; --d)
    {
        const std::int64_t scale = PowerOf10(d);
        std::int64_t ticks = 0;
        if (!CountTicks(a, 3600.0 * static_cast<double>(scale), 1, ticks))
            continue;
        const std::int64_t perDegree = 3600 * scale;
        const std::int64_t whole = ticks / perDegree;
        const std::int64_t minutes = ticks % perDegree / (60 * scale);
        const std::int64_t seconds = ticks % (60 * scale);
        zvl::WString text;
        if (degrees < 0 && ticks != 0)
            text += L'-';
        text += Digits(whole, 1);
        text += symbols ? kDegreeSign : L':';
        text += Digits(minutes, 2);
        text += symbols ? L'\'' : L':';
        text += Digits(seconds / scale, 2);
        text += Fraction(seconds % scale, d);
        if (symbols)
            text += L'"';
        return text;
    }
    return AngleTextC(degrees, symbols, decimals);
}

zvl::WString AngleTextB(double degrees, bool symbols, int decimals)
{
    if (!std::isfinite(degrees))
        return zvl::WString();
    int d = decimals < 0 ? 4 : (decimals > kMaxTextDecimals ? kMaxTextDecimals : decimals);
    const double a = std::fabs(degrees);
    for (; d >= 0; --d)
    {
        const std::int64_t scale = PowerOf10(d);
        std::int64_t ticks = 0;
        if (!CountTicks(a, 60.0 * static_cast<double>(scale), 1, ticks))
            continue;
        const std::int64_t perDegree = 60 * scale;
        const std::int64_t minutes = ticks % perDegree;
        zvl::WString text;
        if (degrees < 0 && ticks != 0)
            text += L'-';
        text += Digits(ticks / perDegree, 1);
        text += symbols ? kDegreeSign : L':';
        text += Digits(minutes / scale, 2);
        text += Fraction(minutes % scale, d);
        if (symbols)
            text += L'\'';
        return text;
    }
    return AngleTextC(degrees, symbols, decimals);
}

zvl::WString AngleTextC(double degrees, bool symbols, int decimals)
{
    if (!std::isfinite(degrees))
        return zvl::WString();
    const int d = decimals < 0 ? 6 : (decimals > kMaxTextDecimals ? kMaxTextDecimals : decimals);
    zvl::WString text = zvl::WString::FromDouble(degrees, d);
    // No sign on a value that rounds to zero.
    if (text.GetAt(0) == L'-' && text.FindOneOf(L"123456789") < 0)
        text.Delete(0, 1);
    if (symbols)
        text += kDegreeSign;
    return text;
}

} // namespace zvl::math
