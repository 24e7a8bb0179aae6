#include "qvObjects/QVPreciseDateTime.h"

#include <gtest/gtest.h>

using zvl::qv::QVPreciseDateTime;

namespace {

QVPreciseDateTime At(int hour, int minute, int second, std::uint16_t ms)
{
    return QVPreciseDateTime(2024, 5, 1, hour, minute, second, ms, -1);
}

QVPreciseDateTime Duration(long seconds, std::uint16_t ms)
{
    return QVPreciseDateTime(zvl::DateTime(seconds), ms);
}

void ExpectTime(const QVPreciseDateTime& t, int day, int hour, int minute, int second, int ms)
{
    EXPECT_EQ(t.GetDateTime().GetDay(), day);
    EXPECT_EQ(t.GetDateTime().GetHour(), hour);
    EXPECT_EQ(t.GetDateTime().GetMinute(), minute);
    EXPECT_EQ(t.GetDateTime().GetSecond(), second);
    EXPECT_EQ(t.GetMilliseconds(), ms);
}

} // namespace

TEST(PreciseDateTime, Constructors)
{
    const QVPreciseDateTime unset;
    EXPECT_FALSE(unset.GetDateTime().IsSet());
    EXPECT_EQ(unset.GetMilliseconds(), 0);
    ExpectTime(At(13, 0, 0, 700), 1, 13, 0, 0, 700);
    const QVPreciseDateTime fromSeconds(86400L + 3600, 5);
    EXPECT_EQ(fromSeconds.GetDateTime().ToSeconds(), 86400 + 3600);
    EXPECT_EQ(fromSeconds.GetMilliseconds(), 5);
    zvl::SystemTime system;
    system.year = 2024;
    system.month = 5;
    system.day = 1;
    system.hour = 7;
    system.milliseconds = 999;
    ExpectTime(QVPreciseDateTime(system, 12), 1, 7, 0, 0, 12);
    EXPECT_FALSE(QVPreciseDateTime(2024, 2, 30, 0, 0, 0, 1, -1).GetDateTime().IsSet());
}

// Milliseconds of 1000 or more carry whole seconds, so the count stays 0..999.
TEST(PreciseDateTime, ConstructorsCarryWholeSeconds)
{
    ExpectTime(At(13, 0, 59, 1250), 1, 13, 1, 0, 250);
    ExpectTime(At(23, 59, 59, 65535), 2, 0, 1, 4, 535);
    const QVPreciseDateTime duration = Duration(0, 2000);
    EXPECT_EQ(duration.GetDateTime().ToSeconds(), 2);
    EXPECT_EQ(duration.GetMilliseconds(), 0);
}

TEST(PreciseDateTime, AddAndSubtractDurations)
{
    const struct { int s; int ms; bool add; long ds; int dms; int hour; int minute; int second; int ms2; } cases[] = {
        {0, 700, true, 0, 600, 13, 0, 1, 300},
        {0, 300, false, 0, 800, 12, 59, 59, 500},
        {0, 0, true, 0, 999, 13, 0, 0, 999},
        {0, 999, true, 0, 1, 13, 0, 1, 0},
        {0, 0, false, 0, 0, 13, 0, 0, 0},
        {0, 0, false, 0, 1, 12, 59, 59, 999},
        {30, 500, true, 90, 500, 13, 2, 1, 0},
        {30, 500, false, 3600, 500, 12, 0, 30, 0},
    };
    for (const auto& c : cases) {
        QVPreciseDateTime t = At(13, 0, c.s, std::uint16_t(c.ms));
        const QVPreciseDateTime result = c.add ? t + Duration(c.ds, std::uint16_t(c.dms)) : t - Duration(c.ds, std::uint16_t(c.dms));
        ExpectTime(result, 1, c.hour, c.minute, c.second, c.ms2);
    }
}

TEST(PreciseDateTime, UnsetDateTimeKeepsUnset)
{
    QVPreciseDateTime t;
    t += Duration(5, 700);
    EXPECT_FALSE(t.GetDateTime().IsSet());
    EXPECT_EQ(t.GetMilliseconds(), 700);
}
