/*
 * Turns angles in degrees into unit vectors, rotations, reduced ranges and parsed values. The
 * component getters and RotatePoint2D share SinCosDegrees and test for finite input before calling
 * it. AddAngles and IsFace2 go through ReduceAngle, which only picks the bounds for
 * NormalizeAngle. ParseAngle works apart from these: it fills a local value through ParseMode0 and
 * writes the caller's result once the whole text has been accepted, without reducing it.
 */
#include "zvlmath/Angle.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace zvl::math {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Sine and cosine of an angle in degrees, exact at multiples of 90.
void SinCosDegrees(double degrees, double& s, double& c)
{
    // The caller must pass a finite angle: fmod of infinity is NaN, and converting NaN to int
    // below is undefined. Here r keeps the sign of the angle, so q runs from -4 to 4 and rest
    // stays within 45 degrees of zero. For 270, q is 3 and rest is exactly 0, so the default case
    // gives s = -1 and c = 0.
    const double r = std::fmod(degrees, FullTurn);
    const double q = std::nearbyint(r / 90.0);
    const double rest = (r - q * 90.0) * kDegToRad;
    const double sr = std::sin(rest);
    const double cr = std::cos(rest);
    int quadrant = static_cast<int>(q) % 4;
    // The remainder of a negative q is negative or zero: -90 gives q = -1, which becomes quadrant
    // 3.
    if (quadrant < 0)
        quadrant += 4;
    switch (quadrant)
    {
    case 0: s = sr; c = cr; break;
    case 1: s = cr; c = -sr; break;
    case 2: s = -sr; c = -cr; break;
    default: s = -cr; c = sr; break;
    }
    // Avoid -0.0 at exact quadrant angles.
    s += 0.0;
    c += 0.0;
}

bool IsSpace(wchar_t ch)
{
    return zvl::IsSpaceChar(ch);
}

bool IsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

bool IsDegreeMark(wchar_t ch)
{
    return ch == L'\u00B0' || ch == L'\u00BA';
}

bool IsMinuteMark(wchar_t ch)
{
    return ch == L'\'' || ch == L'\u2032';
}

bool IsSecondMark(wchar_t ch)
{
    return ch == L'"' || ch == L'\u2033';
}

struct Number
{
    double value = 0.0;
    bool integral = true;   // no fraction and no exponent
};

// Reads an unsigned decimal number at pos; pos moves past it.
bool ReadNumber(const std::wstring& s, std::size_t& pos, bool allowExponent, Number& out)
{
    const std::size_t start = pos;
    std::size_t i = pos;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
    {
        ++i;
        ++digits;
    }
    bool integral = true;
    if (i < s.size() && s[i] == L'.')
    {
        ++i;
        integral = false;
        while (i < s.size() && IsDigit(s[i]))
        {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "."
    // alone fails. "5." still counts as not integral.
    if (digits == 0)
        return false;
    if (allowExponent && i < s.size() && (s[i] == L'e' || s[i] == L'E'))
    {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == L'+' || s[j] == L'-'))
            ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && IsDigit(s[j]))
        {
            ++j;
            ++expDigits;
        }
        // An "e" without digits after it fails the whole number instead of ending it before the
        // "e".
        if (expDigits == 0)
            return false;
        i = j;
        integral = false;
    }
    const std::wstring token = s.substr(start, i - start);
    const double value = zvl::StrToDouble(token.c_str(), nullptr);
    if (!std::isfinite(value))
        return false;
    out.value = value;
    out.integral = integral;
    pos = i;
    return true;
}

void SkipSpace(const std::wstring& s, std::size_t& pos)
{
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
}

bool ParseMode0(const std::wstring& s, double& degrees)
{
    std::size_t pos = 0;
    SkipSpace(s, pos);
    bool negative = false;
    if (pos < s.size() && (s[pos] == L'+' || s[pos] == L'-'))
    {
        negative = s[pos] == L'-';
        ++pos;
    }

    // Degrees; an exponent is only taken when nothing follows.
    Number d;
    // This copy moves during the decimal attempt, while pos stays on the first digit for the
    // second reading.
    std::size_t afterD = pos;
    if (!ReadNumber(s, afterD, true, d))
        return false;
    {
        std::size_t p = afterD;
        SkipSpace(s, p);
        if (p < s.size() && IsDegreeMark(s[p]))
        {
            ++p;
            SkipSpace(s, p);
        }
        if (p == s.size())
        {
            degrees = negative ? -d.value : d.value;
            return true;
        }
    }
    if (!ReadNumber(s, pos, false, d) || !d.integral)
        return false;

    // Separator between degrees and minutes.
    const std::size_t beforeSep = pos;
    SkipSpace(s, pos);
    if (pos < s.size() && (IsDegreeMark(s[pos]) || s[pos] == L':'))
    {
        ++pos;
        SkipSpace(s, pos);
    }
    // Something must part degrees from minutes, be it white space, a degree mark or a colon;
    // "12'30" stops here.
    if (pos == beforeSep)
        return false;

    Number m;
    if (!ReadNumber(s, pos, false, m) || m.value >= 60.0)
        return false;

    Number sec;
    bool haveSeconds = false;
    const std::size_t afterM = pos;
    SkipSpace(s, pos);
    wchar_t minuteSep = 0;
    if (pos < s.size() && (IsMinuteMark(s[pos]) || s[pos] == L':'))
    {
        minuteSep = s[pos];
        ++pos;
        SkipSpace(s, pos);
    }
    if (pos < s.size())
    {
        // Text directly after the minutes without a separator, as in "12 30x", is refused.
        if (pos == afterM)
            return false;
        // Minutes may carry a fraction only when no seconds follow: "12 30.5" passes, "12 30.5 10"
        // does not.
        if (!m.integral)
            return false;
        if (!ReadNumber(s, pos, false, sec) || sec.value >= 60.0)
            return false;
        haveSeconds = true;
        SkipSpace(s, pos);
        // Two minute marks in a row also close the seconds, as in "12°30'15''".
        if (pos < s.size() && IsSecondMark(s[pos]))
            ++pos;
        else if (pos + 1 < s.size() && IsMinuteMark(s[pos]) && IsMinuteMark(s[pos + 1]))
            pos += 2;
        SkipSpace(s, pos);
        if (pos != s.size())
            return false;
    }
    else if (minuteSep == L':')
    {
        return false;   // "12:30:" lacks its seconds
    }

    // For "12 30 15.5" this is 12 + 0.5 + 0.0043056, about 12.5043056.
    double value = d.value + m.value / 60.0;
    if (haveSeconds)
        value += sec.value / 3600.0;
    degrees = negative ? -value : value;
    return true;
}

} // namespace

Angle Angle::FromRadians(double radians)
{
    return Angle(radians / kDegToRad);
}

double Angle::GetRadians() const
{
    return m_value * kDegToRad;
}

void Angle::SetFromPoints(const Point2D& from, const Point2D& to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    m_value = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx) / kDegToRad;
}

double Angle::GetFirstComponent() const
{
    if (!std::isfinite(m_value))
        return std::numeric_limits<double>::quiet_NaN();
    double s = 0.0;
    double c = 1.0;
    SinCosDegrees(m_value, s, c);
    return c;
}

double Angle::GetSecondComponent() const
{
    if (!std::isfinite(m_value))
        return std::numeric_limits<double>::quiet_NaN();
    double s = 0.0;
    double c = 1.0;
    SinCosDegrees(m_value, s, c);
    return s;
}

Angle AddAngles(const Angle& a, const Angle& b)
{
    return Angle(ReduceAngle(a.GetValue() + b.GetValue(), true));
}

bool RotatePoint2D(const Angle& angle, const Point2D& centre, const Point2D& point, Point2D& out)
{
    const double a = angle.GetValue();
    if (!std::isfinite(a) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(point.x) || !std::isfinite(point.y))
    {
        // Assigning out on failure too means the caller always has a point to use.
        out = point;
        return false;
    }
    double s = 0.0;
    double c = 1.0;
    SinCosDegrees(a, s, c);
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    // The result is built in a local so that out may be the same object as point or centre.
    // Turning (1, 0) by 90 about the origin gives (0, 1).
    Point2D result;
    result.x = centre.x + dx * c - dy * s;
    result.y = centre.y + dx * s + dy * c;
    out = result;
    return true;
}

double NormalizeAngle(double angle, double low, double high)
{
    if (!std::isfinite(angle) || !std::isfinite(low) || !std::isfinite(high) || !(high > low))
        return angle;
    // Two finite bounds can still lie so far apart that their difference overflows to infinity.
    const double span = high - low;
    if (!std::isfinite(span))
        return angle;
    // Values already in range return early and so escape rounding from the subtraction and
    // addition of low.
    if (angle >= low && angle < high)
        return angle;
    // fmod keeps the sign of its first argument, hence the added span. For [0, 360), -30 stays -30
    // and becomes 330; for [-180, 180), 270 gives 450, then 90, then -90.
    double r = std::fmod(angle - low, span);
    if (r < 0.0)
        r += span;
    double result = low + r;
    // Rounding may land on the open end or just below the closed one.
    if (result >= high || result < low)
        result = low;
    return result;
}

double ReduceAngle(double angle, bool positive)
{
    return positive ? NormalizeAngle(angle, 0.0, FullTurn) : NormalizeAngle(angle, -HalfTurn, HalfTurn);
}

bool IsFace2(double zenithDegrees)
{
    if (!std::isfinite(zenithDegrees))
        return false;
    // Exactly 180 is not the second face; -10 reduces to 350 and is.
    return ReduceAngle(zenithDegrees, true) > HalfTurn;
}

bool ParseAngle(const zvl::WString& text, double& out, int mode)
{
    double degrees = 0.0;
    if (mode != 0 || !ParseMode0(text.str(), degrees))
    {
        out = 0.0;
        return false;
    }
    out = degrees;
    return true;
}

} // namespace zvl::math
