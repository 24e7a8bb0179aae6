#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

#include <cstdint>

namespace zvl {

// Windows file time: 100-nanosecond ticks since 1601-01-01 00:00:00 UTC. Values from
// 0x8000000000000000 up are refused by every conversion, as on Windows.
using FileTime = std::uint64_t;

// Calendar fields as Windows keeps them. dayOfWeek is 0 for Sunday; it is written by the
// conversions and ignored on input.
struct SystemTime
{
    std::uint16_t year = 0;
    std::uint16_t month = 0;         // 1..12
    std::uint16_t dayOfWeek = 0;     // 0..6, Sunday = 0
    std::uint16_t day = 0;           // 1..31
    std::uint16_t hour = 0;          // 0..23
    std::uint16_t minute = 0;        // 0..59
    std::uint16_t second = 0;        // 0..59
    std::uint16_t milliseconds = 0;  // 0..999
};

// UTC file time -> calendar fields (years 1601..30827, the range SystemTimeToFileTime accepts; file
// times from 0x7FFF35F4F06C8000, year 30828, are refused). False leaves out unchanged.
ZVLUTILS_API bool FileTimeToSystemTime(FileTime fileTime, SystemTime& out) noexcept;
// Calendar fields -> file time. False for fields out of range (month 13, 30 February, year
// before 1601, ...); out is then unchanged.
ZVLUTILS_API bool SystemTimeToFileTime(const SystemTime& time, FileTime& out) noexcept;
// UTC file time -> the machine's local wall-clock time as a file time. The offset used is the
// one in force at that instant (daylight saving included), not today's.
ZVLUTILS_API bool FileTimeToLocalFileTime(FileTime utc, FileTime& local) noexcept;
// Local wall-clock file time -> UTC. A local time that occurs twice (end of daylight saving)
// takes the system's choice; one that does not occur is moved forward by the gap.
ZVLUTILS_API bool LocalFileTimeToFileTime(FileTime local, FileTime& utc) noexcept;

// A date and time of day to the second, 16 bytes, copied whole.
//
// A value is either unset (the default) or holds a wall-clock reading: calendar fields of the
// proleptic Gregorian calendar, years 1..9999. A reading may carry its offset from UTC; one
// without an offset is a local time of the machine. The integer form (construction and
// assignment from a number, ToSeconds) counts the seconds of the reading from
// 1970-01-01 00:00:00, so `d = 0` gives the zero date-time 1970-01-01 00:00:00 (a set value)
// and a value can stand for a duration in whole seconds.
//
// Ordering: an unset value is earlier than every set one; set values are ordered by their
// reading, then by their offset (no offset first). Equal values are equal in every field.
// To order instants of different zones, convert both with ToUtc first.
class ZVLUTILS_API DateTime
{
public:
    // Codes of Format.
    enum FormatCode : int
    {
        FormatDateTime = 0,        // 2024-05-01 13:04:05
        FormatDateTimeShort = 1,   // 2024-05-01 13:04
        FormatDateOnly = 2,        // 2024-05-01
        FormatTimeOnly = 3,        // 13:04:05
        FormatDayFirst = 4,        // 01/05/2024 13:04:05
        FormatMonthFirst = 5,      // 05/01/2024 13:04:05
    };
    // Codes of FormatZoned: the zone in which the value is shown.
    enum ZoneCode : int
    {
        ZoneAsStored = 0,   // the reading as it stands
        ZoneLocal = 1,      // the machine's local time
        ZoneUtc = 2,        // UTC
    };
    // Options of FormatIso.
    enum IsoOption : int
    {
        IsoDefault = 0,     // the reading with its offset (the local offset when it has none)
        IsoUtc = 1,         // converted to UTC, written with "Z"
    };

    static constexpr std::int64_t MinSeconds = -62135596800LL;   // 0001-01-01 00:00:00
    static constexpr std::int64_t MaxSeconds = 253402300799LL;   // 9999-12-31 23:59:59

    DateTime() noexcept = default;
    // Seconds from 1970-01-01 00:00:00, without offset; out of range gives an unset value.
    explicit DateTime(long seconds) noexcept;
    // As Set; invalid fields give an unset value.
    DateTime(int year, int month, int day, int hour, int minute, int second, int dst = -1) noexcept;
    // The fields of a SystemTime (milliseconds dropped), without offset.
    explicit DateTime(const SystemTime& time) noexcept;

    // The zero date-time for 0; any other number as the seconds of the constructor.
    DateTime& operator=(long seconds) noexcept;

    // Sets a reading without offset. dst is accepted for callers that pass it (-1 unknown, 0 or
    // 1); the fields are taken as they stand. Invalid fields (month 0, 31 April, 24:00:00, year
    // outside 1..9999, dst other than -1, 0, 1) leave the value unset and answer false.
    bool Set(int year, int month, int day, int hour, int minute, int second, int dst = -1) noexcept;
    void Clear() noexcept { *this = DateTime(); }
    bool IsSet() const noexcept { return m_state != 0; }

    // Offset of the reading from UTC in minutes (east positive, -1439..1439); the reading
    // itself is kept. False (and no change) for an unset value or an offset out of range.
    bool SetZoneOffset(int minutes) noexcept;
    void ClearZoneOffset() noexcept;
    // False when the value has no offset (or is unset); minutes unchanged then.
    bool GetZoneOffset(int& minutes) const noexcept;

    // The same instant as UTC (offset 0), or as the machine's local time (with the offset then
    // in force). A value without offset is taken as local time. Unset stays unset; a result
    // outside the year range gives unset.
    DateTime ToUtc() const noexcept;
    DateTime ToLocal() const noexcept;

    // Fields of the reading; 0 for an unset value. Day of week: 0 Sunday .. 6 Saturday.
    int GetYear() const noexcept;
    int GetMonth() const noexcept;
    int GetDay() const noexcept;
    int GetHour() const noexcept;
    int GetMinute() const noexcept;
    int GetSecond() const noexcept;
    int GetDayOfWeek() const noexcept;
    // The reading's seconds from 1970-01-01 00:00:00; 0 for an unset value.
    long long ToSeconds() const noexcept;

    // Moves the reading; the offset is kept. False (and no change) for an unset value or when
    // the result would leave the year range.
    bool AddSeconds(long long seconds) noexcept;
    bool SubtractSeconds(long long seconds) noexcept;

    // The instant as a file time: a value without offset is taken as local time. False for an
    // unset value or an instant before 1601.
    bool ToFileTime(FileTime& out) const noexcept;
    // A UTC value (offset 0) from a file time, sub-second ticks dropped; unset when the file
    // time is refused or lies after 9999.
    static DateTime FromFileTime(FileTime fileTime) noexcept;
    // The fields of the reading (milliseconds 0). False for an unset value or a year before
    // 1601.
    bool ToSystemTime(SystemTime& out) const noexcept;

    // Text of the reading in the form of the code (FormatCode; other codes use
    // FormatDateTime). Empty for an unset value.
    WString Format(int formatCode = FormatDateTime) const;
    // Format of the value shown in the zone of the code (ZoneCode; other codes show it as
    // stored).
    WString FormatZoned(int zoneCode, int formatCode = FormatDateTime) const;
    // "2024-05-01T13:04:05" followed by the zone part: "Z" for offset 0, else "+09:00" or
    // "-05:30". Empty for an unset value.
    WString FormatIso(int options = IsoDefault) const;

    friend bool operator==(const DateTime& a, const DateTime& b) noexcept
    {
        return a.m_state == b.m_state && a.m_seconds == b.m_seconds && a.m_zone == b.m_zone;
    }
    friend bool operator!=(const DateTime& a, const DateTime& b) noexcept { return !(a == b); }
    friend bool operator<(const DateTime& a, const DateTime& b) noexcept
    {
        if (a.m_state != b.m_state)
            return a.m_state < b.m_state;
        if (a.m_seconds != b.m_seconds)
            return a.m_seconds < b.m_seconds;
        return a.m_zone < b.m_zone;
    }
    friend bool operator>(const DateTime& a, const DateTime& b) noexcept { return b < a; }
    friend bool operator<=(const DateTime& a, const DateTime& b) noexcept { return !(b < a); }
    friend bool operator>=(const DateTime& a, const DateTime& b) noexcept { return !(a < b); }

private:
    static constexpr std::int32_t NoZone = INT32_MIN;

    std::int64_t m_seconds = 0;        // the reading, seconds from 1970-01-01 00:00:00
    std::int32_t m_zone = NoZone;      // offset from UTC in minutes, or NoZone
    std::int32_t m_state = 0;          // 0 unset, 1 set
};

static_assert(sizeof(DateTime) == 16, "DateTime is a 16-byte value");

} // namespace zvl
