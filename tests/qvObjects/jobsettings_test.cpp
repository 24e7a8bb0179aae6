/*
 * Checks that QVJobSettings and QVOptionalValues tell a value that was set from one that was not,
 * and that copies keep this difference. The getters with an output argument return the presence as
 * a bool. They differ in what a miss does to the output: unit getters overwrite it with a not-set
 * code, while date, block and optional-value getters leave it alone. The tests therefore preload
 * outputs with odd values and check them after a miss. Date texts depend on the process time zone,
 * so tests that compare such texts hold a ZoneScope first.
 */
#include "qvObjects/QVJobSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <cstdlib>
#include <ctime>

using namespace zvl::qv;

namespace {

// UTC file time of a calendar date.
zvl::FileTime FileTimeOf(int year, int month, int day, int hour, int minute, int second)
{
    // The casts narrow to 16 bits, so arguments must fit 0 to 65535. A refused conversion is
    // recorded as a failure but does not stop the caller, which then works with whatever is left
    // in the result.
    zvl::SystemTime fields;
    fields.year = static_cast<std::uint16_t>(year);
    fields.month = static_cast<std::uint16_t>(month);
    fields.day = static_cast<std::uint16_t>(day);
    fields.hour = static_cast<std::uint16_t>(hour);
    fields.minute = static_cast<std::uint16_t>(minute);
    fields.second = static_cast<std::uint16_t>(second);
    zvl::FileTime out = 0;
    EXPECT_TRUE(zvl::SystemTimeToFileTime(fields, out));
    return out;
}

// Sets the process time zone for the scope of a test.
class ZoneScope
{
public:
    explicit ZoneScope(const char* zone)
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid after the environment changes.
        if (const char* tz = std::getenv("TZ"))
        {
            m_had = true;
            m_old = tz;
        }
        setenv("TZ", zone, 1);
        // The C library keeps its own parsed copy of the zone, so tzset must follow a change of
        // TZ, both here and in the destructor.
        tzset();
    }
    ~ZoneScope()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Separates a TZ that was absent from one that was present but empty. The destructor removes
    // the variable in the first case and writes the old text back in the second.
    bool m_had = false;
    std::string m_old;
};

} // namespace

// A unit getter returns false and still writes its not-set code. As one variable is reused, the
// sequence 27, 6, 2, 4, 27 can only appear if each call really writes its output.
TEST(JobSettings, UnitCodesReportTheirNotSetValues)
{
    QVJobSettings settings;
    std::uint32_t out = 0;
    EXPECT_FALSE(settings.GetDistanceUnit(out));
    EXPECT_EQ(out, 27u);
    EXPECT_FALSE(settings.GetAngleUnit(out));
    EXPECT_EQ(out, 6u);
    EXPECT_FALSE(settings.GetTemperatureUnit(out));
    EXPECT_EQ(out, 2u);
    EXPECT_FALSE(settings.GetPressureUnit(out));
    EXPECT_EQ(out, 4u);
    EXPECT_FALSE(settings.GetSecondDistanceUnit(out));
    EXPECT_EQ(out, 27u);
    // The getter without an output argument returns the same code with no presence flag, so
    // callers of this form have to compare with the not-set code themselves.
    EXPECT_EQ(settings.GetDistanceUnit(), 27u);
    EXPECT_EQ(settings.GetAngleUnit(), 6u);
}

TEST(JobSettings, UnitCodesSetAndUnsetAgain)
{
    // Each row: setter, getter with output, the not-set value, a set value.
    struct Row
    {
        const char* what;
        // Plain function pointers are enough here because the lambdas in the table capture
        // nothing.
        void (*set)(QVJobSettings&, std::uint32_t);
        bool (*get)(const QVJobSettings&, std::uint32_t&);
        std::uint32_t notSet;
        std::uint32_t value;
    };
    // Distance and temperature use 0 as their set value, which proves that zero counts as a real
    // unit and is not taken for a missing one.
    const Row rows[] = {
        {"distance", [](QVJobSettings& s, std::uint32_t v) { s.SetDistanceUnit(v); },
         [](const QVJobSettings& s, std::uint32_t& o) { return s.GetDistanceUnit(o); }, 27, 0},
        {"angle", [](QVJobSettings& s, std::uint32_t v) { s.SetAngleUnit(v); },
         [](const QVJobSettings& s, std::uint32_t& o) { return s.GetAngleUnit(o); }, 6, 4},
        {"temperature", [](QVJobSettings& s, std::uint32_t v) { s.SetTemperatureUnit(v); },
         [](const QVJobSettings& s, std::uint32_t& o) { return s.GetTemperatureUnit(o); }, 2, 0},
        {"pressure", [](QVJobSettings& s, std::uint32_t v) { s.SetPressureUnit(v); },
         [](const QVJobSettings& s, std::uint32_t& o) { return s.GetPressureUnit(o); }, 4, 1},
        {"second distance", [](QVJobSettings& s, std::uint32_t v) { s.SetSecondDistanceUnit(v); },
         [](const QVJobSettings& s, std::uint32_t& o) { return s.GetSecondDistanceUnit(o); }, 27, 3},
    };
    for (const Row& row : rows)
    {
        QVJobSettings settings;
        std::uint32_t out = 999;
        row.set(settings, row.value);
        EXPECT_TRUE(row.get(settings, out)) << row.what;
        EXPECT_EQ(out, row.value) << row.what;
        // Storing the not-set code is what unsets a unit. Distance, for example, goes from 0 (set)
        // to 27 (not set), and the getter turns from true to false.
        row.set(settings, row.notSet);
        EXPECT_FALSE(row.get(settings, out)) << row.what;
        EXPECT_EQ(out, row.notSet) << row.what;
    }
}

TEST(JobSettings, DateIsReportedOnlyOnceSet)
{
    QVJobSettings settings;
    // The preset number and texts must survive the failed calls, unlike the unit getters, which
    // overwrite their output.
    zvl::FileTime out = 12345;
    zvl::WString date = L"d", time = L"t";
    EXPECT_FALSE(settings.GetDate(out));
    EXPECT_EQ(out, 12345u);
    EXPECT_FALSE(settings.GetDateText(date, time));
    EXPECT_EQ(date.Compare(L"d"), 0);
    EXPECT_EQ(time.Compare(L"t"), 0);

    // The zero file time is a date like any other once set.
    settings.SetDate(0);
    EXPECT_TRUE(settings.GetDate(out));
    EXPECT_EQ(out, 0u);
}

TEST(JobSettings, DateTextIsDayFirstWithTwoDigitYear)
{
    // GetDateText converts to local time. With the zone fixed to UTC the expected texts equal the
    // fields passed in, whatever zone the machine uses.
    ZoneScope utc("UTC");
    struct Case
    {
        int year, month, day, hour, minute, second;
        const wchar_t* date;
        const wchar_t* time;
    };
    // The day comes first, fields are padded to two digits and the year keeps its last two: 2100
    // gives 00 and 1999 gives 99. The century therefore cannot be recovered from the text.
    const Case cases[] = {
        {2005, 3, 7, 9, 5, 1, L"07/03/05", L"09:05:01"},
        {2100, 12, 31, 23, 59, 59, L"31/12/00", L"23:59:59"},
        {1999, 1, 2, 0, 0, 0, L"02/01/99", L"00:00:00"},
    };
    for (const Case& c : cases)
    {
        QVJobSettings settings;
        settings.SetDate(FileTimeOf(c.year, c.month, c.day, c.hour, c.minute, c.second));
        zvl::WString date, time;
        ASSERT_TRUE(settings.GetDateText(date, time)) << c.year;
        EXPECT_EQ(date.Compare(c.date), 0) << date.ToUtf8();
        EXPECT_EQ(time.Compare(c.time), 0) << time.ToUtf8();
    }
}

TEST(JobSettings, DateTextShowsLocalTime)
{
    // The sign in a POSIX zone string is reversed: it is the offset added to local time to reach
    // UTC, so -2 lies east. 23:30 on 7 March becomes 01:30 on 8 March, which tests the change of
    // day as well.
    ZoneScope zone("XST-2");   // two hours east of UTC, no daylight saving
    QVJobSettings settings;
    settings.SetDate(FileTimeOf(2005, 3, 7, 23, 30, 0));
    zvl::WString date, time;
    ASSERT_TRUE(settings.GetDateText(date, time));
    EXPECT_EQ(date.Compare(L"08/03/05"), 0) << date.ToUtf8();
    EXPECT_EQ(time.Compare(L"01:30:00"), 0) << time.ToUtf8();
}

// SetDate accepts a number that cannot be converted, and the failure shows up when the text is
// requested. Both texts must then stay as they were, so a caller never sees a half-written pair.
TEST(JobSettings, DateTextFailsForDatesThatCannotBeBrokenIntoFields)
{
    QVJobSettings settings;
    settings.SetDate(0x8000000000000000ULL);   // refused by every conversion
    zvl::WString date = L"keep", time = L"keep";
    EXPECT_FALSE(settings.GetDateText(date, time));
    EXPECT_EQ(date.Compare(L"keep"), 0);
    EXPECT_EQ(time.Compare(L"keep"), 0);
    zvl::FileTime out = 0;
    EXPECT_TRUE(settings.GetDate(out));   // the raw date is still there
}

TEST(JobSettings, BlockPresenceAndCopies)
{
    QVJobSettings settings;
    // Kind 9 and value 8 differ from the defaults 3 and 0 checked below, so a failed GetBlock that
    // reset the record would be noticed.
    QVJobSettingsBlock out(9, 8);
    out.text1 = L"untouched";
    EXPECT_FALSE(settings.GetBlock(out));
    EXPECT_EQ(out.kind, 9u);
    EXPECT_EQ(out.value, 8u);
    EXPECT_EQ(out.text1.Compare(L"untouched"), 0);

    QVJobSettingsBlock block;
    EXPECT_EQ(block.kind, 3u);
    EXPECT_EQ(block.value, 0u);
    block.kind = 5;
    block.text1 = L"a";
    block.text2 = L"b";
    block.text3 = L"c";
    block.value = 17;
    settings.SetBlock(block);
    ASSERT_TRUE(settings.GetBlock(out));
    EXPECT_EQ(out.kind, 5u);
    EXPECT_EQ(out.text2.Compare(L"b"), 0);
    EXPECT_EQ(out.text3.Compare(L"c"), 0);
    EXPECT_EQ(out.value, 17u);

    // Only assignment from a record without a block clears it.
    const QVJobSettings empty;
    // The copy constructor carries the block over. The later assignment must also carry over its
    // absence, or the old block would outlive the data it belonged to.
    QVJobSettings copy(settings);
    EXPECT_TRUE(copy.GetBlock(out));
    copy = empty;
    EXPECT_FALSE(copy.GetBlock(out));
}

TEST(JobSettings, AssignmentCopiesEveryField)
{
    QVJobSettings source;
    source.SetText1(L"one");
    source.SetText8(L"eight");
    source.SetDate(FileTimeOf(2020, 6, 1, 12, 0, 0));
    source.SetDistanceUnit(1);
    source.SetAngleUnit(4);
    source.SetTemperatureUnit(0);
    source.SetPressureUnit(3);
    source.SetSecondDistanceUnit(2);
    source.SetBlock(QVJobSettingsBlock(7, 1));

    QVJobSettings target;
    // Text 2 is filled in the target and empty in the source. Assignment has to replace it with
    // the empty text, not merge the two records.
    target.SetText2(L"two");
    target = source;
    EXPECT_EQ(target.GetText1().Compare(L"one"), 0);
    EXPECT_TRUE(target.GetText2().IsEmpty());
    EXPECT_EQ(target.GetText8().Compare(L"eight"), 0);
    zvl::FileTime a = 0, b = 0;
    EXPECT_TRUE(target.GetDate(a));
    source.GetDate(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(target.GetDistanceUnit(), 1u);
    EXPECT_EQ(target.GetAngleUnit(), 4u);
    EXPECT_EQ(target.GetTemperatureUnit(), 0u);
    EXPECT_EQ(target.GetPressureUnit(), 3u);
    EXPECT_EQ(target.GetSecondDistanceUnit(), 2u);
    QVJobSettingsBlock block;
    EXPECT_TRUE(target.GetBlock(block));
    EXPECT_EQ(block.kind, 7u);

    // Assigning through a reference to the same object is a self-assignment. An operator that
    // cleared the target before reading the source would lose the text and the angle unit here.
    QVJobSettings& self = target;
    target = self;
    EXPECT_EQ(target.GetText1().Compare(L"one"), 0);
    EXPECT_EQ(target.GetAngleUnit(), 4u);
}

TEST(OptionalValues, GettersReportOnlyTheValuesThatWereSet)
{
    QVOptionalValues values;
    // Misses must leave these numbers untouched. There is no not-set code in this class, so the
    // return value is the sole sign that the output is meaningful.
    double a = -1.0, b = -2.0;
    std::uint32_t unit = 99;
    EXPECT_FALSE(values.GetValuePair(a, b));
    EXPECT_FALSE(values.GetTemperature(a, unit));
    EXPECT_FALSE(values.GetPressure(a, unit));
    EXPECT_FALSE(values.GetExtraValue1(a));
    EXPECT_FALSE(values.GetExtraValue2(a));
    EXPECT_EQ(a, -1.0);
    EXPECT_EQ(b, -2.0);
    EXPECT_EQ(unit, 99u);

    values.SetTemperature(20.5, 0);
    EXPECT_TRUE(values.GetTemperature(a, unit));
    EXPECT_EQ(a, 20.5);
    EXPECT_EQ(unit, 0u);
    // Setting the temperature must not mark any of its neighbours as present, so the other getters
    // are asked again.
    EXPECT_FALSE(values.GetValuePair(a, b));
    EXPECT_FALSE(values.GetPressure(a, unit));
    EXPECT_FALSE(values.GetExtraValue1(a));
    EXPECT_FALSE(values.GetExtraValue2(a));

    // Extra values 1 and 2 are kept apart.
    values.SetExtraValue1(1.5);
    EXPECT_FALSE(values.GetExtraValue2(a));
    values.SetExtraValue2(2.5);
    EXPECT_TRUE(values.GetExtraValue1(a));
    EXPECT_EQ(a, 1.5);
    EXPECT_TRUE(values.GetExtraValue2(a));
    EXPECT_EQ(a, 2.5);

    values.SetPressure(1013.0, 1);
    EXPECT_TRUE(values.GetPressure(a, unit));
    EXPECT_EQ(a, 1013.0);
    EXPECT_EQ(unit, 1u);
    values.SetValuePair(3.0, 4.0);
    EXPECT_TRUE(values.GetValuePair(a, b));
    EXPECT_EQ(a, 3.0);
    EXPECT_EQ(b, 4.0);
}

TEST(OptionalValues, CopiesCarryValuesPresenceAndFlag)
{
    QVOptionalValues source;
    source.SetName(L"DS1");
    source.SetTextA(L"a");
    source.SetTextD(L"d");
    source.SetValueA(5);
    source.SetValueB(6);
    source.SetFlag(true);
    source.SetPressure(900.0, 3);

    QVOptionalValues copy(source);
    EXPECT_EQ(copy.GetName().Compare(L"DS1"), 0);
    EXPECT_EQ(copy.GetTextA().Compare(L"a"), 0);
    EXPECT_EQ(copy.GetTextD().Compare(L"d"), 0);
    EXPECT_EQ(copy.GetValueA(), 5u);
    EXPECT_EQ(copy.GetValueB(), 6u);
    EXPECT_TRUE(copy.GetFlag());
    double v = 0.0;
    std::uint32_t unit = 0;
    EXPECT_TRUE(copy.GetPressure(v, unit));
    EXPECT_EQ(v, 900.0);
    EXPECT_EQ(unit, 3u);

    // Assignment from a fresh record clears the presence bits.
    copy.SetExtraValue1(1.0);
    copy = QVOptionalValues();
    EXPECT_FALSE(copy.GetPressure(v, unit));
    EXPECT_FALSE(copy.GetExtraValue1(v));
    EXPECT_FALSE(copy.GetFlag());
    EXPECT_TRUE(copy.GetName().IsEmpty());
}
