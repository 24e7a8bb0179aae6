/*
 * Exercises calendar readings, their arithmetic and text forms, and the conversion to and from
 * file times, which count 100-nanosecond ticks from 1601. A DateTime is either unset or holds a
 * reading, with an optional offset from UTC in minutes. Without an offset the reading counts as
 * local time, so tests that depend on the machine's zone run in a fixture that fixes TZ. Refusals
 * are checked in two ways: Set leaves an unset value behind, while failed arithmetic and failed
 * conversions leave their target unchanged.
 */
#include "zvlutils/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using zvl::DateTime;
using zvl::FileTime;
using zvl::SystemTime;

namespace {

// Runs a test under a fixed time zone and restores the previous one afterwards.
class DateTimeInZone : public ::testing::Test
{
protected:
    // Changing the environment alone is not enough: tzset makes the C library read TZ again, which
    // localtime_r is not required to do by itself.
    void UseZone(const char* tz)
    {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    void SetUp() override
    {
        // The pointer refers to the environment, which UseZone is about to overwrite, so the text
        // is copied into m_zone first.
        const char* tz = std::getenv("TZ");
        m_hadZone = tz != nullptr;
        if (tz)
            m_zone = tz;
        // A fixed starting zone; a test calls UseZone again to pick the one it needs.
        UseZone("UTC0");
    }
    // Runs after a failed ASSERT as well, so a zone set by one test does not leak into the next.
    void TearDown() override
    {
        if (m_hadZone)
            ::setenv("TZ", m_zone.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Tells a TZ that was absent from one that was set but empty; the two need different
    // restoring, unsetenv or setenv.
    bool m_hadZone = false;
    std::string m_zone;
};

// A tick is 100 ns, so one second is 10^7 of them.
constexpr FileTime TicksPerSecond = 10000000ULL;
// 2000-01-01 00:00:00 UTC.
constexpr FileTime Y2K = 125911584000000000ULL;

} // namespace

TEST(DateTime, UnsetIsEarliestAndDistinctFromZero)
{
    const DateTime unset;
    DateTime zero;
    // Assigning an integer means seconds from 1970, so 0 is a real instant and not the unset
    // state.
    zero = 0;
    const DateTime early(1, 1, 1, 0, 0, 0);

    EXPECT_EQ(sizeof(DateTime), 16u);
    EXPECT_FALSE(unset.IsSet());
    EXPECT_TRUE(zero.IsSet());
    EXPECT_EQ(unset, DateTime());
    EXPECT_NE(unset, zero);
    EXPECT_TRUE(unset < zero);
    EXPECT_TRUE(unset < early);
    EXPECT_FALSE(zero < unset);
    // std::sort below needs a strict ordering, in which no value is less than itself, the unset
    // one included.
    EXPECT_FALSE(unset < unset);
    EXPECT_TRUE(early < zero);

    EXPECT_EQ(zero.Format(), zvl::WString(L"1970-01-01 00:00:00"));
    EXPECT_EQ(zero.ToSeconds(), 0);

    // Two unset entries show that equal values sort together, ahead of the real dates.
    std::vector<DateTime> list = {DateTime(2024, 5, 1, 12, 0, 0), unset, zero, DateTime(1999, 12, 31, 23, 59, 59), unset};
    std::sort(list.begin(), list.end());
    EXPECT_FALSE(list[0].IsSet());
    EXPECT_FALSE(list[1].IsSet());
    EXPECT_EQ(list[2], zero);
    EXPECT_EQ(list[3].GetYear(), 1999);
    EXPECT_EQ(list[4].GetYear(), 2024);
}

TEST(DateTime, SetKeepsValidFieldsAndRefusesInvalidOnes)
{
    struct Case
    {
        // For dst the accepted values are -1, 0 and 1; the last row differs from a valid one just
        // by its 2.
        int y, mo, d, h, mi, s, dst;
        bool valid;
    };
    const Case cases[] = {
        {2024, 2, 29, 23, 59, 59, -1, true}, {1, 1, 1, 0, 0, 0, 0, true},      {9999, 12, 31, 23, 59, 59, 1, true},
        {2000, 2, 29, 0, 0, 0, -1, true},     {2023, 2, 29, 0, 0, 0, -1, false}, {1900, 2, 29, 0, 0, 0, -1, false},
        {2024, 4, 31, 0, 0, 0, -1, false},    {2024, 0, 1, 0, 0, 0, -1, false},  {2024, 13, 1, 0, 0, 0, -1, false},
        {2024, 1, 0, 0, 0, 0, -1, false},     {2024, 1, 1, 24, 0, 0, -1, false}, {2024, 1, 1, 0, 60, 0, -1, false},
        {2024, 1, 1, 0, 0, 60, -1, false},    {0, 1, 1, 0, 0, 0, -1, false},     {10000, 1, 1, 0, 0, 0, -1, false},
        {2024, 1, 1, 0, 0, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s);
        // Starts from a set value, so a refused Set is seen to clear it and not to keep the old
        // reading.
        DateTime d(2020, 6, 6, 6, 6, 6);
        EXPECT_EQ(d.Set(c.y, c.mo, c.d, c.h, c.mi, c.s, c.dst), c.valid);
        EXPECT_EQ(d.IsSet(), c.valid);
        if (c.valid) {
            EXPECT_EQ(d.GetYear(), c.y);
            EXPECT_EQ(d.GetMonth(), c.mo);
            EXPECT_EQ(d.GetDay(), c.d);
            EXPECT_EQ(d.GetHour(), c.h);
            EXPECT_EQ(d.GetMinute(), c.mi);
            EXPECT_EQ(d.GetSecond(), c.s);
        } else {
            EXPECT_EQ(d, DateTime());
        }
    }
    // Days of the week count from 0 for Sunday to 6 for Saturday.
    EXPECT_EQ(DateTime(2000, 1, 1, 0, 0, 0).GetDayOfWeek(), 6);   // Saturday
    EXPECT_EQ(DateTime(1969, 12, 28, 0, 0, 0).GetDayOfWeek(), 0); // Sunday, before the epoch
    // The year of an unset value is 0, which no set value can have because Set refuses year 0.
    EXPECT_EQ(DateTime().GetYear(), 0);
}

TEST(DateTime, AddingAndSubtractingSeconds)
{
    DateTime d(2023, 12, 31, 23, 59, 30);
    // 23:59:30 plus 31 seconds crosses minute, hour, day, month and year at once.
    ASSERT_TRUE(d.AddSeconds(31));
    EXPECT_EQ(d, DateTime(2024, 1, 1, 0, 0, 1));
    // From 1 January, 31 days lead to 1 February and 28 more to the 29th, which exists in 2024.
    ASSERT_TRUE(d.AddSeconds(59LL * 86400));
    EXPECT_EQ(d, DateTime(2024, 2, 29, 0, 0, 1));   // leap day
    ASSERT_TRUE(d.SubtractSeconds(2));
    EXPECT_EQ(d, DateTime(2024, 2, 28, 23, 59, 59));
    // A negative amount goes backwards: 23:59:59 less 86399 seconds is midnight of the same day.
    ASSERT_TRUE(d.AddSeconds(-86399));
    EXPECT_EQ(d, DateTime(2024, 2, 28, 0, 0, 0));

    // A value used as a duration gives its whole seconds.
    DateTime duration;
    duration = 90;
    DateTime t(2024, 5, 1, 13, 0, 0);
    ASSERT_TRUE(t.AddSeconds(duration.ToSeconds()));
    EXPECT_EQ(t, DateTime(2024, 5, 1, 13, 1, 30));

    // The offset travels with the reading.
    DateTime zoned(2024, 5, 1, 13, 0, 0);
    // The offset is in minutes east of UTC, so 540 is nine hours. Adding an hour moves the reading
    // from 13 to 14 and leaves the offset as it was.
    ASSERT_TRUE(zoned.SetZoneOffset(540));
    ASSERT_TRUE(zoned.AddSeconds(3600));
    int offset = 0;
    EXPECT_TRUE(zoned.GetZoneOffset(offset));
    EXPECT_EQ(offset, 540);
    EXPECT_EQ(zoned.GetHour(), 14);

    // Refused: unset values and results outside the year range; nothing changes.
    DateTime unset;
    EXPECT_FALSE(unset.AddSeconds(1));
    EXPECT_FALSE(unset.IsSet());
    DateTime last(9999, 12, 31, 23, 59, 59);
    EXPECT_FALSE(last.AddSeconds(1));
    EXPECT_EQ(last, DateTime(9999, 12, 31, 23, 59, 59));
    DateTime first(1, 1, 1, 0, 0, 0);
    EXPECT_FALSE(first.SubtractSeconds(1));
    EXPECT_FALSE(first.AddSeconds(LLONG_MIN));
    // LLONG_MIN has no positive counterpart, so subtracting it cannot be done by negating it and
    // adding; the call has to refuse it without overflowing.
    EXPECT_FALSE(first.SubtractSeconds(LLONG_MIN));
    EXPECT_EQ(first, DateTime(1, 1, 1, 0, 0, 0));

    DateTime outOfRange;
    // About 9500 years of seconds after 1970, well past 9999, so the assignment ends in the unset
    // state.
    outOfRange = 300000000000L;
    EXPECT_FALSE(outOfRange.IsSet());
}

TEST(DateTime, FormatCodes)
{
    const DateTime d(2024, 5, 1, 13, 4, 5);
    // The last two rows use codes that name no format and expect the full date and time, the same
    // text as the first row.
    const struct
    {
        int code;
        const wchar_t* text;
    } cases[] = {
        {DateTime::FormatDateTime, L"2024-05-01 13:04:05"}, {DateTime::FormatDateTimeShort, L"2024-05-01 13:04"},
        {DateTime::FormatDateOnly, L"2024-05-01"},          {DateTime::FormatTimeOnly, L"13:04:05"},
        {DateTime::FormatDayFirst, L"01/05/2024 13:04:05"}, {DateTime::FormatMonthFirst, L"05/01/2024 13:04:05"},
        {99, L"2024-05-01 13:04:05"},                        {-1, L"2024-05-01 13:04:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(d.Format(c.code), zvl::WString(c.text));
        // Unset gives empty text under each code, unknown ones included.
        EXPECT_TRUE(DateTime().Format(c.code).IsEmpty());
    }
    // The year is padded to four digits, which keeps the text the same width and in date order
    // when sorted.
    EXPECT_EQ(DateTime(5, 1, 2, 3, 4, 5).Format(), zvl::WString(L"0005-01-02 03:04:05"));
    EXPECT_TRUE(DateTime().FormatIso().IsEmpty());
    EXPECT_TRUE(DateTime().FormatZoned(DateTime::ZoneUtc).IsEmpty());
}

TEST_F(DateTimeInZone, IsoTextCarriesTheZonePart)
{
    // POSIX zone strings count hours west of Greenwich as positive, so JST-9 is nine hours ahead
    // of UTC.
    UseZone("JST-9");
    const struct
    {
        // Minutes east of UTC. Zero is written as Z, and a negative offset puts its sign before
        // hours and minutes together: -330 is -05:30. 1439 is the largest accepted, as 1440 is
        // refused below.
        int offset;
        const wchar_t* text;
    } cases[] = {
        {540, L"2024-05-01T13:04:05+09:00"}, {0, L"2024-05-01T13:04:05Z"},
        {-330, L"2024-05-01T13:04:05-05:30"}, {1439, L"2024-05-01T13:04:05+23:59"},
    };
    for (const auto& c : cases) {
        DateTime d(2024, 5, 1, 13, 4, 5);
        ASSERT_TRUE(d.SetZoneOffset(c.offset));
        EXPECT_EQ(d.FormatIso(), zvl::WString(c.text));
    }
    // Without an offset the reading is local: the machine's offset is written.
    EXPECT_EQ(DateTime(2024, 5, 1, 13, 4, 5).FormatIso(), zvl::WString(L"2024-05-01T13:04:05+09:00"));
    // Local 13:04:05 less nine hours is 04:04:05 UTC.
    EXPECT_EQ(DateTime(2024, 5, 1, 13, 4, 5).FormatIso(DateTime::IsoUtc), zvl::WString(L"2024-05-01T04:04:05Z"));

    DateTime d(2024, 5, 1, 13, 4, 5);
    EXPECT_FALSE(d.SetZoneOffset(1440));
    // An arbitrary start value, to show that a failed query does not write to its argument. The
    // refused 1440 must not have stored an offset either.
    int offset = 7;
    EXPECT_FALSE(d.GetZoneOffset(offset));
    EXPECT_EQ(offset, 7);
    EXPECT_FALSE(DateTime().SetZoneOffset(0));
}

TEST_F(DateTimeInZone, ZonedFormatAndConversions)
{
    // One hour ahead of UTC in winter, two in summer. Summer time runs from the last Sunday of
    // March, at 02:00 by default, to the last Sunday of October at 03:00.
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    DateTime tokyo(2024, 7, 1, 18, 0, 0);
    ASSERT_TRUE(tokyo.SetZoneOffset(540));

    // The stored reading is shown as it is. For the other two it first becomes UTC, 18 - 9 = 9,
    // and then local summer time, 9 + 2 = 11.
    EXPECT_EQ(tokyo.FormatZoned(DateTime::ZoneAsStored), zvl::WString(L"2024-07-01 18:00:00"));
    EXPECT_EQ(tokyo.FormatZoned(DateTime::ZoneUtc), zvl::WString(L"2024-07-01 09:00:00"));
    EXPECT_EQ(tokyo.FormatZoned(DateTime::ZoneLocal, DateTime::FormatTimeOnly), zvl::WString(L"11:00:00"));

    const DateTime local = tokyo.ToLocal();
    EXPECT_EQ(local.FormatIso(), zvl::WString(L"2024-07-01T11:00:00+02:00"));
    // Both values name one instant through different offsets, +02:00 and +09:00, so their UTC
    // forms have to agree.
    EXPECT_EQ(local.ToUtc(), tokyo.ToUtc());

    // Winter: the offset in force then, not the summer one.
    const DateTime winter(2024, 1, 15, 12, 0, 0);
    EXPECT_EQ(winter.ToUtc().FormatIso(), zvl::WString(L"2024-01-15T11:00:00Z"));
    EXPECT_EQ(winter.FormatIso(), zvl::WString(L"2024-01-15T12:00:00+01:00"));
}

TEST(DateTime, FileTimeRoundTripWithAKnownValue)
{
    SystemTime st;
    // The extra 1234567 ticks are 123.4567 ms; the fields keep 123 and drop the rest.
    ASSERT_TRUE(zvl::FileTimeToSystemTime(Y2K + 1234567, st));
    EXPECT_EQ(st.year, 2000);
    EXPECT_EQ(st.month, 1);
    EXPECT_EQ(st.day, 1);
    EXPECT_EQ(st.dayOfWeek, 6);
    EXPECT_EQ(st.hour, 0);
    EXPECT_EQ(st.minute, 0);
    EXPECT_EQ(st.second, 0);
    EXPECT_EQ(st.milliseconds, 123);

    // The third field is the day of the week. It is given as 0 although the date is a Thursday,
    // and the conversion still succeeds, so the value is not checked against the date.
    const SystemTime in {2024, 2, 0, 29, 13, 4, 5, 678};
    FileTime ft = 0;
    ASSERT_TRUE(zvl::SystemTimeToFileTime(in, ft));
    // 2024-02-29 13:04:05.678 UTC: seconds from 1601 times 10^7.
    EXPECT_EQ(ft, 133536854456780000ULL);
    SystemTime back;
    ASSERT_TRUE(zvl::FileTimeToSystemTime(ft, back));
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.month, 2);
    EXPECT_EQ(back.day, 29);
    EXPECT_EQ(back.dayOfWeek, 4);   // Thursday
    EXPECT_EQ(back.hour, 13);
    EXPECT_EQ(back.minute, 4);
    EXPECT_EQ(back.second, 5);
    EXPECT_EQ(back.milliseconds, 678);

    // Zero is a valid file time, the first instant of 1601, and not a marker for a missing one.
    ASSERT_TRUE(zvl::FileTimeToSystemTime(0, back));
    EXPECT_EQ(back.year, 1601);
    EXPECT_EQ(back.month, 1);
    EXPECT_EQ(back.day, 1);
    EXPECT_EQ(back.dayOfWeek, 1);   // Monday

    // DateTime: a UTC value from a file time, and back to the same whole seconds.
    const DateTime d = DateTime::FromFileTime(Y2K + 9999999);
    EXPECT_EQ(d.FormatIso(), zvl::WString(L"2000-01-01T00:00:00Z"));
    FileTime again = 0;
    ASSERT_TRUE(d.ToFileTime(again));
    EXPECT_EQ(again, Y2K);

    SystemTime fields;
    ASSERT_TRUE(d.ToSystemTime(fields));
    EXPECT_EQ(fields.year, 2000);
    EXPECT_EQ(DateTime(in), DateTime(2024, 2, 29, 13, 4, 5));
}

TEST(DateTime, FileTimeConversionsRefuseOutOfRangeInput)
{
    // Each row breaks one limit: a 29 February in a common year (2100 is not a leap year), a year
    // outside 1601 to 30827, month 13, hour 24, 1000 milliseconds or day 0.
    const SystemTime bad[] = {
        {2023, 2, 0, 29, 0, 0, 0, 0},  {2100, 2, 0, 29, 0, 0, 0, 0},   {1600, 12, 0, 31, 0, 0, 0, 0},
        {30828, 1, 0, 1, 0, 0, 0, 0},  {2024, 13, 0, 1, 0, 0, 0, 0},   {2024, 1, 0, 1, 24, 0, 0, 0},
        {2024, 1, 0, 1, 0, 0, 0, 1000}, {2024, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const SystemTime& st : bad) {
        SCOPED_TRACE(testing::Message() << st.year << "-" << st.month << "-" << st.day);
        // A start value that must survive the refusal.
        FileTime ft = 77;
        EXPECT_FALSE(zvl::SystemTimeToFileTime(st, ft));
        EXPECT_EQ(ft, 77u);
    }

    SystemTime out {};
    out.year = 42;
    // The first value with the top bit set, which is the sign bit if the ticks are taken as a
    // signed number.
    EXPECT_FALSE(zvl::FileTimeToSystemTime(0x8000000000000000ULL, out));
    EXPECT_EQ(out.year, 42);
    FileTime local = 5;
    EXPECT_FALSE(zvl::FileTimeToLocalFileTime(~0ULL, local));
    EXPECT_FALSE(zvl::LocalFileTimeToFileTime(~0ULL, local));
    EXPECT_EQ(local, 5u);

    EXPECT_FALSE(DateTime::FromFileTime(0x8000000000000000ULL).IsSet());
    // A DateTime ends with year 9999, so it refuses this one long before the tick count runs out.
    EXPECT_FALSE(DateTime::FromFileTime(0x7FFFFFFFFFFFFFFFULL).IsSet());   // year 30828
    FileTime ft = 5;
    EXPECT_FALSE(DateTime().ToFileTime(ft));
    DateTime early(1600, 12, 31, 0, 0, 0);
    // The offset ties the reading to UTC, so the result does not depend on the machine's zone. The
    // date itself is a valid DateTime; it is refused because file times begin in 1601.
    ASSERT_TRUE(early.SetZoneOffset(0));
    EXPECT_FALSE(early.ToFileTime(ft));
    EXPECT_EQ(ft, 5u);
    SystemTime st {};
    EXPECT_FALSE(early.ToSystemTime(st));
    EXPECT_FALSE(DateTime().ToSystemTime(st));
}

// Calendar fields and file times cover one range: every file time that gives fields gives them
// back, and the first tick of year 30828 is refused both ways.
TEST(DateTime, FileTimeAndSystemTimeCoverOneRange)
{
    constexpr FileTime firstOf30828 = 0x7FFF35F4F06C8000ULL;
    // 10000 ticks are one millisecond, so the last two values share the final millisecond of year
    // 30827: one opens it, the other is its last tick. Both convert back to firstOf30828 - 10000.
    const FileTime accepted[] = {0, Y2K, firstOf30828 - 10000, firstOf30828 - 1};
    for (const FileTime ft : accepted) {
        SCOPED_TRACE(ft);
        SystemTime st;
        ASSERT_TRUE(zvl::FileTimeToSystemTime(ft, st));
        FileTime back = 0;
        ASSERT_TRUE(zvl::SystemTimeToFileTime(st, back));
        EXPECT_EQ(back, ft - ft % 10000);   // milliseconds are kept, finer ticks dropped
    }
    SystemTime last;
    ASSERT_TRUE(zvl::FileTimeToSystemTime(firstOf30828 - 1, last));
    EXPECT_EQ(last.year, 30827);
    EXPECT_EQ(last.month, 12);
    EXPECT_EQ(last.day, 31);
    EXPECT_EQ(last.hour, 23);
    EXPECT_EQ(last.minute, 59);
    EXPECT_EQ(last.second, 59);
    EXPECT_EQ(last.milliseconds, 999);

    // The loop needs a list with a single element type, so the literal is written as a FileTime.
    for (const FileTime ft : {firstOf30828, firstOf30828 + 1, FileTime {0x7FFFFFFFFFFFFFFFULL}}) {
        SCOPED_TRACE(ft);
        SystemTime out {};
        out.year = 42;
        EXPECT_FALSE(zvl::FileTimeToSystemTime(ft, out));
        EXPECT_EQ(out.year, 42);
    }
}

TEST_F(DateTimeInZone, LocalFileTimeUsesTheOffsetInForceAtThatInstant)
{
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    const struct
    {
        // The instants lie in plain winter, in plain summer and on both sides of the March switch.
        // The switch is at 01:00 UTC, where the local clock goes from 01:59:59 to 03:00:00.
        SystemTime utc;
        int hoursEast;
    } cases[] = {
        {{2024, 1, 0, 15, 12, 0, 0, 250}, 1},
        {{2024, 7, 0, 1, 12, 0, 0, 250}, 2},
        {{2024, 3, 0, 31, 0, 59, 59, 0}, 1},   // one second before the switch to summer time
        {{2024, 3, 0, 31, 1, 0, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.utc.month << "/" << c.utc.day << " " << c.utc.hour);
        FileTime utc = 0, local = 0, back = 0;
        ASSERT_TRUE(zvl::SystemTimeToFileTime(c.utc, utc));
        ASSERT_TRUE(zvl::FileTimeToLocalFileTime(utc, local));
        // The zone lies east of Greenwich, so local is the larger and the unsigned difference does
        // not wrap. One hour is 36,000,000,000 ticks; the cast comes first so the product is not
        // computed in int.
        EXPECT_EQ(local - utc, static_cast<FileTime>(c.hoursEast) * 3600 * TicksPerSecond);
        ASSERT_TRUE(zvl::LocalFileTimeToFileTime(local, back));
        EXPECT_EQ(back, utc);   // sub-second ticks kept
    }

    // A local value without offset gives its instant.
    FileTime ft = 0;
    // 01:00 on the winter clock is midnight UTC, the Y2K value.
    ASSERT_TRUE(DateTime(2000, 1, 1, 1, 0, 0).ToFileTime(ft));
    EXPECT_EQ(ft, Y2K);
}
