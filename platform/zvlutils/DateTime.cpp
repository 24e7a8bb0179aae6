/*
 * Converts between file times, calendar fields and DateTime values by passing through one common
 * form, a signed count of seconds from 1970-01-01 00:00:00. The helpers in the unnamed namespace
 * do the calendar arithmetic and know nothing of zones; UtcToLocal and LocalToUtc ask the C
 * library for the machine's zone rules. The same count stands for a UTC instant in some places and
 * a wall-clock reading in others, so each caller must keep track of which one it holds. DateTime
 * keeps a reading, and its conversions between zones and to file times go through ToUtc. Failures
 * are reported as false, an unset value or empty text.
 */
#include "zvlutils/DateTime.h"

#include <climits>
#include <ctime>

namespace zvl {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;
constexpr std::uint64_t TicksPerSecond = 10000000ULL;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t EpochDifference = 11644473600LL;
constexpr std::uint64_t MaxFileTime = 0x7FFFFFFFFFFFFFFFULL;
// The last year of the calendar-field conversions.
constexpr int kLastSystemYear = 30827;

// Division rounded down instead of toward zero, so times before 1970 fall in the right day: -1 /
// 86400 gives 0 in C++, but second -1 belongs to day -1. The divisor must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

bool IsLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12, as it indexes the table; ValidFields tests the month before calling.
int DaysInMonth(std::int64_t y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // The year is counted from March, so January and February belong to the year before and the
    // leap day comes last, where it shifts no other month.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // (153 * mp + 2) / 5 is the number of days before month mp, with March as 0: 31 for April, 61
    // for May.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era always has 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so
    // 584388 + 135080 - 719468 gives day 0.
    return era * 146097 + doe - 719468;
}

// Calendar fields as the arithmetic yields them. The year is 64 bits wide because seconds are not
// limited to the range of DateTime here; users narrow it after their own range check.
struct Fields
{
    std::int64_t year = 0;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0, dayOfWeek = 0;
};

// Inverse of SecondsFromFields, also for negative input: -1 gives day -1 and rest 86399, which is
// Wednesday 1969-12-31 23:59:59.
Fields FieldsFromSeconds(std::int64_t seconds)
{
    Fields f;
    const std::int64_t days = FloorDiv(seconds, SecondsPerDay);
    const std::int64_t rest = seconds - days * SecondsPerDay;
    f.hour = static_cast<int>(rest / 3600);
    f.minute = static_cast<int>(rest / 60 % 60);
    f.second = static_cast<int>(rest % 60);
    f.dayOfWeek = static_cast<int>(days + 4 - FloorDiv(days + 4, 7) * 7);   // 1970-01-01 was a Thursday

    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, so the result stays in 0..399. On the last
    // day of an era, doe 146096, this is (146096 - 100 + 4 - 1) / 365 = 399; without the last term
    // it would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March, so 10 and 11 are January and February; the next line moves these two
    // into the following calendar year.
    f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    f.year = yoe + era * 400 + (f.month <= 2);
    return f;
}

// The order of the tests matters: the month is known to be 1..12 before DaysInMonth uses it. The
// year is not limited here, so callers apply their own range. Second 60 is refused.
bool ValidFields(std::int64_t year, int month, int day, int hour, int minute, int second)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// Checks nothing and applies no zone: the result counts in whatever zone the fields are in.
std::int64_t SecondsFromFields(std::int64_t year, int month, int day, int hour, int minute, int second)
{
    return DaysFromCivil(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second;
}

// UTC seconds -> local wall-clock seconds and the offset (seconds east) then in force.
bool UtcToLocal(std::int64_t utc, std::int64_t& local, long& offset)
{
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm {};
    if (::localtime_r(&t, &tm) == nullptr)
        return false;
    offset = tm.tm_gmtoff;
    // The local fields are counted as if they were UTC, which gives the wall-clock form the other
    // helpers work with. With an offset of 3600, instant 0 becomes local 3600.
    local = SecondsFromFields(static_cast<std::int64_t>(tm.tm_year) + 1900, tm.tm_mon + 1, tm.tm_mday,
                              tm.tm_hour, tm.tm_min, tm.tm_sec);
    return true;
}

// Local wall-clock seconds -> UTC seconds.
bool LocalToUtc(std::int64_t local, std::int64_t& utc)
{
    const Fields f = FieldsFromSeconds(local);
    // tm_year is an int counted from 1900, so a year that does not fit is refused before the cast.
    if (f.year - 1900 < INT_MIN || f.year - 1900 > INT_MAX)
        return false;
    std::tm tm {};
    tm.tm_year = static_cast<int>(f.year - 1900);
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // Lets mktime decide from the zone rules whether daylight saving applies at this time.
    tm.tm_isdst = -1;
    tm.tm_wday = -1;   // mktime sets it on success; -1 is also a valid result time
    const std::time_t t = ::mktime(&tm);
    // -1 alone is no proof of failure, as it is also the instant 1969-12-31 23:59:59 UTC. Only an
    // untouched tm_wday tells the two apart.
    if (t == static_cast<std::time_t>(-1) && tm.tm_wday == -1)
        return false;
    utc = static_cast<std::int64_t>(t);
    return true;
}

// Splits a file time into whole seconds and the remaining ticks, 0..9999999. File time 0 gives
// -11644473600.
bool FileTimeToUnix(FileTime ft, std::int64_t& seconds, std::uint64_t& subTicks)
{
    if (ft > MaxFileTime)
        return false;
    seconds = static_cast<std::int64_t>(ft / TicksPerSecond) - EpochDifference;
    subTicks = ft % TicksPerSecond;
    return true;
}

// subTicks must be less than one second's worth. out is written only on success.
bool UnixToFileTime(std::int64_t seconds, std::uint64_t subTicks, FileTime& out)
{
    if (seconds < -EpochDifference)
        return false;
    const auto whole = static_cast<std::uint64_t>(seconds + EpochDifference);
    // Dividing the limit instead of multiplying whole keeps the test itself from overflowing.
    if (whole > (MaxFileTime - subTicks) / TicksPerSecond)
        return false;
    out = whole * TicksPerSecond + subTicks;
    return true;
}

WString ZonePart(long offsetSeconds)
{
    if (offsetSeconds == 0)
        return WString(L"Z");
    const long minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    // The sign is written apart from the number, since the hours can be 0: -1800 seconds gives
    // "-00:30". Seconds beyond a whole minute are dropped.
    return WString::Format(L"%ls%02ld:%02ld", offsetSeconds < 0 ? L"-" : L"+", minutes / 60, minutes % 60);
}

} // namespace

bool FileTimeToSystemTime(FileTime fileTime, SystemTime& out) noexcept
{
    std::int64_t seconds;
    std::uint64_t sub;
    if (!FileTimeToUnix(fileTime, seconds, sub))
        return false;
    const Fields f = FieldsFromSeconds(seconds);
    // Years past 30827 (file times from 0x7FFF35F4F06C8000) are refused, as SystemTimeToFileTime
    // refuses them: the two conversions cover one range.
    if (f.year > kLastSystemYear)
        return false;
    out.year = static_cast<std::uint16_t>(f.year);
    out.month = static_cast<std::uint16_t>(f.month);
    out.dayOfWeek = static_cast<std::uint16_t>(f.dayOfWeek);
    out.day = static_cast<std::uint16_t>(f.day);
    out.hour = static_cast<std::uint16_t>(f.hour);
    out.minute = static_cast<std::uint16_t>(f.minute);
    out.second = static_cast<std::uint16_t>(f.second);
    // 10000 ticks make a millisecond; the rest is cut off, not rounded, so 9999999 gives 999 and
    // never 1000.
    out.milliseconds = static_cast<std::uint16_t>(sub / 10000);
    return true;
}

// dayOfWeek is not read, so a wrong one does no harm. The 999 limit on milliseconds also keeps the
// ticks passed on below one second.
bool SystemTimeToFileTime(const SystemTime& time, FileTime& out) noexcept
{
    if (time.year < 1601 || time.year > kLastSystemYear || time.milliseconds > 999 ||
        !ValidFields(time.year, time.month, time.day, time.hour, time.minute, time.second))
        return false;
    const std::int64_t seconds =
        SecondsFromFields(time.year, time.month, time.day, time.hour, time.minute, time.second);
    return UnixToFileTime(seconds, static_cast<std::uint64_t>(time.milliseconds) * 10000, out);
}

bool FileTimeToLocalFileTime(FileTime utc, FileTime& local) noexcept
{
    std::int64_t seconds, wall;
    std::uint64_t sub;
    long offset;
    if (!FileTimeToUnix(utc, seconds, sub) || !UtcToLocal(seconds, wall, offset))
        return false;
    // Ticks below a second pass through unchanged. West of Greenwich, a file time in the first
    // hours of 1601 fails here, because its wall-clock time lies before the epoch.
    return UnixToFileTime(wall, sub, local);
}

bool LocalFileTimeToFileTime(FileTime local, FileTime& utc) noexcept
{
    std::int64_t wall, seconds;
    std::uint64_t sub;
    if (!FileTimeToUnix(local, wall, sub) || !LocalToUtc(wall, seconds))
        return false;
    return UnixToFileTime(seconds, sub, utc);
}

DateTime::DateTime(long seconds) noexcept { *this = seconds; }

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int dst) noexcept
{
    Set(year, month, day, hour, minute, second, dst);
}

DateTime::DateTime(const SystemTime& time) noexcept
{
    Set(time.year, time.month, time.day, time.hour, time.minute, time.second, -1);
}

// Resets first, so a number out of range leaves the value unset, and an offset held before is lost
// in either case.
DateTime& DateTime::operator=(long seconds) noexcept
{
    *this = DateTime();
    if (seconds >= MinSeconds && seconds <= MaxSeconds) {
        m_seconds = seconds;
        m_state = 1;
    }
    return *this;
}

// The old value is gone even when the new fields are refused. dst is only checked for its range
// and does not shift the reading.
bool DateTime::Set(int year, int month, int day, int hour, int minute, int second, int dst) noexcept
{
    *this = DateTime();
    if (year < 1 || year > 9999 || dst < -1 || dst > 1 || !ValidFields(year, month, day, hour, minute, second))
        return false;
    m_seconds = SecondsFromFields(year, month, day, hour, minute, second);
    m_state = 1;
    return true;
}

// Changes the instant meant, not the reading: 12:00 with offset 60 is 11:00 UTC. The limit of 1439
// is 23:59.
bool DateTime::SetZoneOffset(int minutes) noexcept
{
    if (!IsSet() || minutes < -1439 || minutes > 1439)
        return false;
    m_zone = minutes;
    return true;
}

// From here on the reading is taken as the machine's local time.
void DateTime::ClearZoneOffset() noexcept { m_zone = NoZone; }

bool DateTime::GetZoneOffset(int& minutes) const noexcept
{
    if (!IsSet() || m_zone == NoZone)
        return false;
    minutes = m_zone;
    return true;
}

// With an offset this is plain arithmetic; without one the result depends on the machine's zone
// rules. 0001-01-01 00:00:00 at +60 would fall before year 1 and gives an unset value.
DateTime DateTime::ToUtc() const noexcept
{
    if (!IsSet())
        return DateTime();
    std::int64_t utc;
    if (m_zone != NoZone)
        utc = m_seconds - static_cast<std::int64_t>(m_zone) * 60;
    else if (!LocalToUtc(m_seconds, utc))
        return DateTime();
    if (utc < MinSeconds || utc > MaxSeconds)
        return DateTime();
    DateTime out;
    out.m_seconds = utc;
    out.m_zone = 0;
    out.m_state = 1;
    return out;
}

// Goes through UTC even for a reading without offset, which therefore comes back with its offset
// filled in.
DateTime DateTime::ToLocal() const noexcept
{
    const DateTime utc = ToUtc();
    if (!utc.IsSet())
        return DateTime();
    std::int64_t wall;
    long offset;
    if (!UtcToLocal(utc.m_seconds, wall, offset) || wall < MinSeconds || wall > MaxSeconds)
        return DateTime();
    DateTime out;
    out.m_seconds = wall;
    out.m_zone = static_cast<std::int32_t>(offset / 60);
    out.m_state = 1;
    return out;
}

// Each getter works the fields out anew from m_seconds. A 0 from the year, month or day means
// unset, but hour, minute, second and day of week can be 0 in a set value.
int DateTime::GetYear() const noexcept { return IsSet() ? static_cast<int>(FieldsFromSeconds(m_seconds).year) : 0; }
int DateTime::GetMonth() const noexcept { return IsSet() ? FieldsFromSeconds(m_seconds).month : 0; }
int DateTime::GetDay() const noexcept { return IsSet() ? FieldsFromSeconds(m_seconds).day : 0; }
int DateTime::GetHour() const noexcept { return IsSet() ? FieldsFromSeconds(m_seconds).hour : 0; }
int DateTime::GetMinute() const noexcept { return IsSet() ? FieldsFromSeconds(m_seconds).minute : 0; }
int DateTime::GetSecond() const noexcept { return IsSet() ? FieldsFromSeconds(m_seconds).second : 0; }
int DateTime::GetDayOfWeek() const noexcept { return IsSet() ? FieldsFromSeconds(m_seconds).dayOfWeek : 0; }

// 0 is also the answer for 1970-01-01 00:00:00; IsSet tells the two apart.
long long DateTime::ToSeconds() const noexcept { return IsSet() ? m_seconds : 0; }

// Moves the wall clock and ignores daylight saving: 86400 always gives the same time on the next
// day.
bool DateTime::AddSeconds(long long seconds) noexcept
{
    std::int64_t result;
    if (!IsSet() || __builtin_add_overflow(m_seconds, seconds, &result) || result < MinSeconds ||
        result > MaxSeconds)
        return false;
    m_seconds = result;
    return true;
}

// Not written as AddSeconds(-seconds), since negating the smallest long long would overflow.
bool DateTime::SubtractSeconds(long long seconds) noexcept
{
    std::int64_t result;
    if (!IsSet() || __builtin_sub_overflow(m_seconds, seconds, &result) || result < MinSeconds ||
        result > MaxSeconds)
        return false;
    m_seconds = result;
    return true;
}

bool DateTime::ToFileTime(FileTime& out) const noexcept
{
    const DateTime utc = ToUtc();
    return utc.IsSet() && UnixToFileTime(utc.m_seconds, 0, out);
}

DateTime DateTime::FromFileTime(FileTime fileTime) noexcept
{
    std::int64_t seconds;
    std::uint64_t sub;
    // No lower limit is needed, as file time 0 is 1601 and well above MinSeconds.
    if (!FileTimeToUnix(fileTime, seconds, sub) || seconds > MaxSeconds)
        return DateTime();
    DateTime out;
    out.m_seconds = seconds;
    out.m_zone = 0;
    out.m_state = 1;
    return out;
}

// Copies the reading without converting it to UTC, so the offset is lost. Years 1..1600 are
// refused, in line with SystemTimeToFileTime.
bool DateTime::ToSystemTime(SystemTime& out) const noexcept
{
    if (!IsSet())
        return false;
    const Fields f = FieldsFromSeconds(m_seconds);
    if (f.year < 1601)
        return false;
    out.year = static_cast<std::uint16_t>(f.year);
    out.month = static_cast<std::uint16_t>(f.month);
    out.dayOfWeek = static_cast<std::uint16_t>(f.dayOfWeek);
    out.day = static_cast<std::uint16_t>(f.day);
    out.hour = static_cast<std::uint16_t>(f.hour);
    out.minute = static_cast<std::uint16_t>(f.minute);
    out.second = static_cast<std::uint16_t>(f.second);
    out.milliseconds = 0;
    return true;
}

WString DateTime::Format(int formatCode) const
{
    if (!IsSet())
        return WString();
    const Fields f = FieldsFromSeconds(m_seconds);
    const int y = static_cast<int>(f.year);
    switch (formatCode) {
    case FormatDateTimeShort:
        return WString::Format(L"%04d-%02d-%02d %02d:%02d", y, f.month, f.day, f.hour, f.minute);
    case FormatDateOnly:
        return WString::Format(L"%04d-%02d-%02d", y, f.month, f.day);
    case FormatTimeOnly:
        return WString::Format(L"%02d:%02d:%02d", f.hour, f.minute, f.second);
    case FormatDayFirst:
        return WString::Format(L"%02d/%02d/%04d %02d:%02d:%02d", f.day, f.month, y, f.hour, f.minute, f.second);
    case FormatMonthFirst:
        return WString::Format(L"%02d/%02d/%04d %02d:%02d:%02d", f.month, f.day, y, f.hour, f.minute, f.second);
    default:
        return WString::Format(L"%04d-%02d-%02d %02d:%02d:%02d", y, f.month, f.day, f.hour, f.minute, f.second);
    }
}

// When the conversion gives an unset value, Format turns it into empty text.
WString DateTime::FormatZoned(int zoneCode, int formatCode) const
{
    switch (zoneCode) {
    case ZoneLocal:
        return ToLocal().Format(formatCode);
    case ZoneUtc:
        return ToUtc().Format(formatCode);
    default:
        return Format(formatCode);
    }
}

WString DateTime::FormatIso(int options) const
{
    const DateTime v = (options & IsoUtc) ? ToUtc() : *this;
    if (!v.IsSet())
        return WString();
    const Fields f = FieldsFromSeconds(v.m_seconds);
    WString text = WString::Format(L"%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(f.year), f.month, f.day,
                                   f.hour, f.minute, f.second);
    if (v.m_zone != NoZone) {
        text += ZonePart(static_cast<long>(v.m_zone) * 60);
    } else {
        // A local reading: the offset the machine had at that time, when it is known.
        std::int64_t utc;
        // Reading minus instant is the offset: 13:04:05 that is 11:04:05 UTC gives 7200 and
        // "+02:00". When the system cannot convert the time, the text ends without a zone part.
        if (LocalToUtc(v.m_seconds, utc))
            text += ZonePart(static_cast<long>(v.m_seconds - utc));
    }
    return text;
}

} // namespace zvl
