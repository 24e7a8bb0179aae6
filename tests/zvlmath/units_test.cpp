/*
 * Checks the unit conversions, the packed degree format and the angle texts against known values,
 * and by sending values through a conversion and back. Packed numbers hold degrees before the
 * point, then two digits of minutes and two of seconds, so 47.3015 stands for 47°30'15". Most of
 * the effort goes into rounding: carries at 60, signs on small angles and decimal fractions that
 * binary cannot hold. The text tests also read the output back with ParseAngle and repeat the
 * formatting under a locale with a decimal comma.
 */
#include "zvlmath/Units.h"

#include "zvlmath/Angle.h"

#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace zvl::math;
using zvl::WString;

namespace {

// Turns a text into narrow characters for the failure messages.
std::string Utf8(const WString& s)
{
    return s.ToUtf8();
}

} // namespace

TEST(MathUnits, AngleConversionsAndTheirInverses)
{
    EXPECT_DOUBLE_EQ(DegreesToRadians(180.0), std::numbers::pi);
    EXPECT_DOUBLE_EQ(RadiansToDegrees(std::numbers::pi / 2), 90.0);
    EXPECT_DOUBLE_EQ(DegreesToGrads(90.0), 100.0);
    EXPECT_DOUBLE_EQ(GradsToDegrees(50.0), 45.0);
    EXPECT_DOUBLE_EQ(DegreesToMils(360.0), 6400.0);
    EXPECT_DOUBLE_EQ(MilsToDegrees(1600.0), 90.0);

    // The tolerance grows with the value, to 0.001 at a million degrees, and stays at 1e-9 for
    // angles below one.
    for (double d : {-725.5, -0.001, 0.0, 13.25, 359.999, 1e6})
    {
        EXPECT_NEAR(RadiansToDegrees(DegreesToRadians(d)), d, 1e-9 * std::max(1.0, std::fabs(d))) << d;
        EXPECT_NEAR(GradsToDegrees(DegreesToGrads(d)), d, 1e-9 * std::max(1.0, std::fabs(d))) << d;
        EXPECT_NEAR(MilsToDegrees(DegreesToMils(d)), d, 1e-9 * std::max(1.0, std::fabs(d))) << d;
    }
}

TEST(MathUnits, ReduceBringsTheResultIntoOneTurnOfTheTargetUnit)
{
    // -90° becomes 270°, which is 300 grads; 450° becomes 90°, or 1600 mils. A full turn has to
    // give 0, not 400 or 360.
    EXPECT_DOUBLE_EQ(DegreesToGrads(-90.0, true), 300.0);
    EXPECT_DOUBLE_EQ(DegreesToMils(450.0, true), 1600.0);
    EXPECT_DOUBLE_EQ(GradsToDegrees(400.0, true), 0.0);
    EXPECT_NEAR(RadiansToDegrees(-std::numbers::pi / 2, true), 270.0, 1e-12);
    // Adding a full turn to so small a negative number rounds to the full turn itself, which lies
    // outside the half-open range. The result must still be below 2 pi.
    const double r = DegreesToRadians(-1e-300, true);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 2 * std::numbers::pi);
    // Without reduce the value keeps its turns.
    EXPECT_DOUBLE_EQ(DegreesToGrads(-90.0), -100.0);
}

TEST(MathUnits, NonFiniteValuesPassEveryConversion)
{
    // Infinity has to come back unchanged even with reduce, where a plain remainder would give
    // NaN. NaN never equals itself, so it is tested with isnan.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DegreesToRadians(inf, true), inf);
    EXPECT_EQ(MilsToDegrees(-inf), -inf);
    EXPECT_EQ(DegreesToDms(inf, 4), inf);
    EXPECT_EQ(DmsToDegrees(-inf), -inf);
    EXPECT_TRUE(std::isnan(DegreesToDms(nan, 12)));
    EXPECT_TRUE(std::isnan(DmsToDegrees(nan)));
}

TEST(MathUnits, DegreesToDmsRoundsAndCarries)
{
    struct Case
    {
        double degrees;
        int decimals;
        double packed;
    };
    const double a = 47.0 + 30.0 / 60 + 15.0 / 3600;   // 47°30'15"
    // decimals counts digits of the packed number: 4 means whole seconds, 6 hundredths of a
    // second. Thus 59.996" at 6 becomes 60.00 and carries, turning 10°59' into 11°. At 3 decimals
    // 16" rounds to 20", giving 47.302.
    const Case cases[] = {
        {a, 12, 47.3015},
        {a, 4, 47.3015},
        {-a, 8, -47.3015},
        {47.0 + 5.0 / 60 + 3.25 / 3600, 6, 47.050325},
        // seconds that round up to 60 carry into the minutes, minutes into the degrees
        {10.0 + 59.0 / 60 + 59.996 / 3600, 6, 11.0},
        {10.0 + 29.0 / 60 + 59.996 / 3600, 6, 10.30},
        {-(10.0 + 59.0 / 60 + 59.996 / 3600), 6, -11.0},
        // fewer than four decimals: tens of seconds, minutes, tens of minutes, degrees
        {47.0 + 30.0 / 60 + 16.0 / 3600, 3, 47.302},
        {47.0 + 30.0 / 60 + 40.0 / 3600, 2, 47.31},
        {47.0 + 34.0 / 60, 1, 47.30},
        {47.6, 0, 48.0},
        // unrounded
        {a, -1, 47.3015},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DegreesToDms(c.degrees, c.decimals), c.packed, 1e-12) << c.degrees << " / " << c.decimals;
    // reduce first brings the angle into [0, 360)
    EXPECT_NEAR(DegreesToDms(-a, 4, true), DegreesToDms(360.0 - a, 4), 1e-12);
}

TEST(MathUnits, DegreesToDmsTakesAnyDecimalsCount)
{
    // Counts past the finest tick round as the finest tick: no overflow, no division by zero.
    const double a = 47.0 + 30.0 / 60 + 15.0 / 3600;
    // From 19 on, the power of ten no longer fits a signed 64-bit integer, and the last value is
    // the largest int, so neither can be used directly as a scale.
    for (int decimals : {19, 20, 30, 60, 64, 400, 2147483647}) {
        SCOPED_TRACE(decimals);
        EXPECT_NEAR(DegreesToDms(12.5, decimals), 12.30, 1e-12);
        EXPECT_NEAR(DegreesToDms(-a, decimals), -47.3015, 1e-12);
        EXPECT_EQ(DegreesToDms(0.0, decimals), 0.0);
        EXPECT_NEAR(DegreesToDms(1e-10, decimals), DegreesToDms(1e-10, -1), 1e-20);
    }
    // A double this large has no fraction, so there is nothing to pack and it must return as it
    // is.
    EXPECT_EQ(DegreesToDms(1e300, 64), 1e300);
}

TEST(MathUnits, DegreesToDmsNeverRoundsToSixtyInTheDouble)
{
    // With ticks finer than the packed double holds, 24°24' once came out as the double nearest
    // 24.236, 23'60". The shortest text of every packed number must show minutes and seconds
    // below 60.
    std::mt19937 rng(38);
    std::uniform_int_distribution<int> degrees(0, 359), minutes(0, 59);
    // Seconds just under 60 are where rounding is most likely to produce a 60 that was not
    // carried.
    std::uniform_real_distribution<double> seconds(59.9999, 60.0), any(-1e5, 1e5);
    // 1°57' once packed to the double below the nearest one to 1.57, whose shortest text is
    // 1.5699999999999998.
    std::vector<double> angles{24.4, 0.7, 303.05, -24.4, 1.95};
    for (int i = 0; i < 400; ++i)
        angles.push_back(degrees(rng) + minutes(rng) / 60.0 + seconds(rng) / 3600.0);
    for (int i = 0; i < 400; ++i)
        angles.push_back(any(rng));
    int failures = 0;
    for (const double v : angles) {
        // Starts at 4 because the check reads two full digits each for minutes and seconds.
        for (int decimals = 4; decimals <= 20; ++decimals) {
            const double packed = DegreesToDms(v, decimals);
            char text[64];
            // to_chars writes the shortest text that reads back as the same double, and ignores
            // the locale.
            const auto end = std::to_chars(text, text + sizeof text, std::fabs(packed)).ptr;
            const std::string s(text, end);
            const std::size_t point = s.find('.');
            std::string fraction = point == std::string::npos ? std::string() : s.substr(point + 1);
            fraction.resize(4, '0');
            // The fraction was padded or cut to four digits, so 24.24 reads as 24 and 00. A packed
            // 24.236 would read as 23 and 60 and be caught.
            const int m = std::stoi(fraction.substr(0, 2));
            const int sec = std::stoi(fraction.substr(2, 2));
            // An exponent in the text counts as a failure too, since its digits could not be read
            // this way. Only the first ten are printed, while the counter takes them all.
            if ((m >= 60 || sec >= 60 || s.find('e') != std::string::npos) && ++failures <= 10)
                ADD_FAILURE() << v << " with " << decimals << " decimals packs to " << s;
            // And the packed number is the angle, to the tick or what the double holds.
            EXPECT_NEAR(DmsToDegrees(packed), v, 0.5 * std::pow(10.0, 4 - decimals) / 3600 + 1e-10 * (1 + std::fabs(v)));
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(MathUnits, DmsToDegreesReadsPackedNumbersWrittenInBinary)
{
    struct Case
    {
        double packed;
        double degrees;
    };
    // Cutting digits off 47.30 would read 29 minutes and about 100 seconds, or 47.511 instead of
    // 47.5. The cases with zero degrees check that the sign is taken from the whole number, as a
    // degree part of zero cannot carry it.
    const Case cases[] = {
        {47.3015, 47.0 + 30.0 / 60 + 15.0 / 3600},
        {47.30, 47.5},           // 0.30 in binary is just below 30 minutes
        {12.59, 12.0 + 59.0 / 60},
        {-0.03, -0.05},
        {-0.0030, -30.0 / 3600},
        {-33.3, -33.5},
        {0.000036, 0.36 / 3600},
        {0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DmsToDegrees(c.packed), c.degrees, 1e-11) << c.packed;

    // Large angles: the binary error of the fraction grows with the degrees.
    for (const double whole : {337853.0, 1e6, 123456789.0})
        EXPECT_NEAR(DmsToDegrees(whole + 0.30), whole + 0.5, whole * 1e-14) << whole;

    // Round trip at the usual twelve decimals.
    for (double d = -400.0; d <= 400.0; d += 7.123456789)
        EXPECT_NEAR(DmsToDegrees(DegreesToDms(d, 12)), d, 1e-8 / 3600 + 1e-12) << d;
}

TEST(MathUnits, FeetTemperaturesAndPressures)
{
    EXPECT_DOUBLE_EQ(FeetToMetres(1.0), 0.3048);
    EXPECT_DOUBLE_EQ(MetresToFeet(0.3048), 1.0);
    // The US survey foot is defined as 1200/3937 m, so 3937 feet make exactly 1200 m.
    EXPECT_DOUBLE_EQ(UsFeetToMetres(3937.0), 1200.0);
    EXPECT_DOUBLE_EQ(MetresToUsFeet(1200.0), 3937.0);
    EXPECT_DOUBLE_EQ(UsFeetToMetres(1.0), UsFootMetres);

    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(100.0), 212.0);
    // The two scales meet at -40, which tests the factor and the offset together.
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(-40.0), -40.0);
    EXPECT_DOUBLE_EQ(FahrenheitToCelsius(32.0), 0.0);
    EXPECT_NEAR(FahrenheitToCelsius(CelsiusToFahrenheit(21.7)), 21.7, 1e-12);

    // standard atmosphere
    EXPECT_NEAR(HectopascalsToMmHg(1013.25), 760.0, 1e-3);
    EXPECT_NEAR(HectopascalsToInHg(1013.25), 29.9213, 1e-4);
    EXPECT_NEAR(MmHgToHectopascals(760.0), 1013.25, 1e-3);
    EXPECT_NEAR(InHgToHectopascals(HectopascalsToInHg(987.6)), 987.6, 1e-9);
    // An inch is 25.4 mm, so the two mercury units must agree through hectopascals.
    EXPECT_NEAR(InHgToHectopascals(1.0), MmHgToHectopascals(25.4), 1e-12);
}

TEST(MathUnits, AngleTexts)
{
    struct Case
    {
        int form;
        double degrees;
        bool symbols;
        int decimals;
        const wchar_t* text;
    };
    const double a = 47.0 + 30.0 / 60 + 15.0 / 3600;
    // With -1 the three forms fall back to 2, 4 and 6 decimals. Rounding carries into minutes and
    // degrees as in the packed format, and a negative angle that rounds to zero loses its minus
    // sign.
    const Case cases[] = {
        {0, a, true, -1, L"47°30'15.00\""},
        {0, a, false, -1, L"47:30:15.00"},
        {0, a, true, 0, L"47°30'15\""},
        {0, -a, true, 3, L"-47°30'15.000\""},
        {0, 5.0 / 60 + 3.25 / 3600, true, 2, L"0°05'03.25\""},
        {0, 10.0 + 59.0 / 60 + 59.996 / 3600, true, 2, L"11°00'00.00\""},
        {0, -0.000001, false, 2, L"0:00:00.00"},
        {1, a, true, -1, L"47°30.2500'"},
        {1, a, false, 1, L"47:30.3"},
        {1, -(2.0 + 59.99999 / 60), true, 2, L"-3°00.00'"},
        {2, a, true, -1, L"47.504167°"},
        {2, a, false, 2, L"47.50"},
        {2, -0.0000001, false, 3, L"0.000"},
    };
    for (const Case& c : cases)
    {
        WString text = c.form == 0 ? AngleTextA(c.degrees, c.symbols, c.decimals)
                     : c.form == 1 ? AngleTextB(c.degrees, c.symbols, c.decimals)
                                   : AngleTextC(c.degrees, c.symbols, c.decimals);
        EXPECT_EQ(text, WString(c.text)) << c.form << " " << c.degrees << " " << c.decimals;
    }
    // Values that are not finite have no angle text and give an empty string.
    EXPECT_TRUE(AngleTextA(std::numeric_limits<double>::quiet_NaN(), true, 2).IsEmpty());
    EXPECT_TRUE(AngleTextC(std::numeric_limits<double>::infinity(), true, 2).IsEmpty());
}

TEST(MathUnits, AngleTextsReadBackThroughParseAngle)
{
    for (double d : {-123.456789, -0.5, 0.0, 0.01, 47.50416666, 359.99})
    {
        for (bool symbols : {true, false})
        {
            // The decimals are chosen so that rounding in any form stays far below the 1e-6
            // allowed: half of 0.0001" is about 1.4e-8 degrees.
            const WString texts[] = {AngleTextA(d, symbols, 4), AngleTextB(d, symbols, 6), AngleTextC(d, symbols, 8)};
            for (const WString& t : texts)
            {
                // Starts at a value that is none of the angles, so a successful parse that wrote
                // nothing would show up.
                double back = 1.0;
                ASSERT_TRUE(ParseAngle(t, back, 0)) << Utf8(t);
                EXPECT_NEAR(back, d, 1e-6) << Utf8(t);
            }
        }
    }
}

TEST(MathUnits, AngleTextsIgnoreADecimalCommaLocale)
{
    qvtest::CommaLocale locale;
    // The locale may not be installed, and without it the test would pass without proving
    // anything.
    if (!locale.Active())
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    const double a = 47.0 + 30.0 / 60 + 15.0 / 3600;
    EXPECT_EQ(AngleTextA(a, true, 2), WString(L"47°30'15.00\""));
    EXPECT_EQ(AngleTextB(a, false, 4), WString(L"47:30.2500"));
    EXPECT_EQ(AngleTextC(a, false, 3), WString(L"47.504"));
}
