/*
 * Checks the unit conversions and the text formatting and parsing built on top of them. A table of
 * metres per unit drives the length and volume checks in both directions, while most text checks
 * walk rows of code, input and expected result and stream the row into the failure message. Two
 * conventions run through the tests: a code without a conversion hands its input back, and
 * kUnsetQuantity stands for a missing value that no conversion may scale. LogCapture shows which
 * codes are reported, and CommaLocale shows that the text functions keep to the decimal point.
 */
#include "qvUtils/QVUtils.h"

#include "support/LogCapture.h"

#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <numbers>
#include <string>

using namespace zvl::qv;
using qvtest::LogCapture;
using zvl::WString;

namespace {

const char* const kSource = "qvUtils/QVUtils";
// Equals 1200/3937 and is about 0.6 micrometres longer than 0.3048. Over 1000 units the two feet
// differ by 0.6 mm, so codes 1 and 3 must not share a factor with 2 and 4.
constexpr double kUsFoot = 0.3048006096012192;

struct UnitSize
{
    std::uint32_t code;
    // Multiplying by this gives metres and dividing goes back: 250 of code 11 is 250 * 0.01 = 2.5
    // m.
    double metres;
};

// Metres per unit of every distance code.
const UnitSize kSizes[] = {
    {0, 1.0},
    {1, kUsFoot},
    {2, 0.3048},
    {3, kUsFoot},
    {4, 0.3048},
    {5, 20.116840233680467},
    {6, 20.1168},
    {7, 1609.344},
    {8, 0.0254},
    {9, 0.0254000508001016},
    {10, 0.001},
    {11, 0.01},
    {12, 1000.0},
    {13, 0.0000000254},
    {14, 0.0000254},
    {15, 0.9144000000000001},
    {16, 0.9144018288036575},
    {17, 1e-10},
    {18, 1e-9},
    {19, 1e-6},
    {20, 0.1},
    {21, 10.0},
    {22, 100.0},
    {23, 1e9},
    {24, 149597870691.0},
    {25, 9460730472580800.0},
    {26, 3.08567782e16},
};

} // namespace

TEST(LengthUnits, EveryCodeHasItsSize)
{
    for (const UnitSize& s : kSizes)
    {
        EXPECT_DOUBLE_EQ(LengthUnitToMetres(1.0, s.code), s.metres) << s.code;
        // The metres of 2.5 units must come back as 2.5 for every code, which ties the reverse
        // direction to the same factor.
        EXPECT_DOUBLE_EQ(MetresToLengthUnit(s.metres * 2.5, s.code), 2.5) << s.code;
        // An absolute tolerance works although the sizes run from 1e-10 to 3e16, because the round
        // trip ends in metres again and only rounding errors remain.
        EXPECT_NEAR(LengthUnitToMetres(MetresToLengthUnit(123.456, s.code), s.code), 123.456, 1e-9) << s.code;
    }
    // The yard is three feet in double arithmetic, not 0.9144.
    EXPECT_EQ(MetresToLengthUnit(1.0, 15), 1.0 / 0.9144000000000001);
    // EXPECT_DOUBLE_EQ in the loop accepts four units in the last place, too loose to tell 0.9144
    // from the double next to it. These exact compares give no such slack.
    EXPECT_EQ(MetresToLengthUnit(1.0, 5), 1.0 / 20.116840233680467);
    // Codes without a size convert nothing.
    for (std::uint32_t code : {27u, 28u, 1000u, 0xFFFFFFFFu})
    {
        // 27 is the first code past the table, and 0xFFFFFFFF is what -1 becomes as an unsigned
        // code. The value comes back untouched, so an exact compare is right.
        EXPECT_EQ(MetresToLengthUnit(7.25, code), 7.25) << code;
        EXPECT_EQ(LengthUnitToMetres(7.25, code), 7.25) << code;
        EXPECT_EQ(CubicMetresToVolumeUnit(7.25, code), 7.25) << code;
        EXPECT_EQ(VolumeUnitToCubicMetres(7.25, code), 7.25) << code;
    }
}

// The volume factor is the length factor cubed: code 11 gives 0.01^3 = 1e-6, and code 12 turns 2
// into 2 * 1000^3 = 2e9.
TEST(VolumeUnits, CubesOfTheLengthUnits)
{
    EXPECT_DOUBLE_EQ(CubicMetresToVolumeUnit(1.0, 2), 35.314666721488585);
    EXPECT_DOUBLE_EQ(CubicMetresToVolumeUnit(1.0, 4), 35.314666721488585);
    EXPECT_DOUBLE_EQ(CubicMetresToVolumeUnit(1.0, 1), 1.0 / (kUsFoot * kUsFoot * kUsFoot));
    EXPECT_DOUBLE_EQ(VolumeUnitToCubicMetres(1.0, 11), 1e-6);
    EXPECT_DOUBLE_EQ(VolumeUnitToCubicMetres(2.0, 12), 2e9);
    for (const UnitSize& s : kSizes)
        EXPECT_NEAR(VolumeUnitToCubicMetres(CubicMetresToVolumeUnit(5.5, s.code), s.code), 5.5, 1e-9) << s.code;
}

// The marker equals itself, so it is not NaN, and exact compares work. Each conversion has to
// return it before scaling, or a missing value would turn into a number that later checks no
// longer recognise. The length and volume loop runs to 27 to take in a code without a size.
TEST(Units, UnsetValuePassesDistanceVolumeAngleAndRatioConversions)
{
    for (std::uint32_t code = 0; code <= 27; ++code)
    {
        EXPECT_EQ(MetresToLengthUnit(kUnsetQuantity, code), kUnsetQuantity) << code;
        EXPECT_EQ(LengthUnitToMetres(kUnsetQuantity, code), kUnsetQuantity) << code;
        EXPECT_EQ(CubicMetresToVolumeUnit(kUnsetQuantity, code), kUnsetQuantity) << code;
        EXPECT_EQ(VolumeUnitToCubicMetres(kUnsetQuantity, code), kUnsetQuantity) << code;
    }
    for (std::uint32_t code = 0; code <= 6; ++code)
    {
        // The 4 is the number of decimals, which code 4 uses for rounding; the marker must not be
        // rounded or split into minutes and seconds either.
        EXPECT_EQ(DegreesToAngleUnit(code, kUnsetQuantity, 4), kUnsetQuantity) << code;
        EXPECT_EQ(AngleUnitToDegrees(code, kUnsetQuantity), kUnsetQuantity) << code;
    }
    for (std::uint32_t code = 0; code <= 4; ++code)
    {
        EXPECT_EQ(FractionToRatioUnit(kUnsetQuantity, code), kUnsetQuantity) << code;
        EXPECT_EQ(RatioUnitToFraction(kUnsetQuantity, code), kUnsetQuantity) << code;
    }
}

TEST(AngleUnits, ConversionsByCode)
{
    // 47 degrees 30 minutes 15 seconds, or 47.50416... in decimal degrees. Code 4 packs the same
    // angle into digits as 47.3015: degrees before the point, then two digits of minutes and two
    // of seconds.
    const double a = 47.0 + 30.0 / 60 + 15.0 / 3600;
    EXPECT_DOUBLE_EQ(DegreesToAngleUnit(0, 180.0, 0), std::numbers::pi);
    EXPECT_DOUBLE_EQ(DegreesToAngleUnit(1, 90.0, 0), 100.0);
    EXPECT_DOUBLE_EQ(DegreesToAngleUnit(2, 90.0, 0), 1600.0);
    EXPECT_EQ(DegreesToAngleUnit(3, 12.3, 0), 12.3);
    EXPECT_NEAR(DegreesToAngleUnit(4, a, 4), 47.3015, 1e-12);
    EXPECT_NEAR(DegreesToAngleUnit(4, a + 0.4 / 3600, 4), 47.3015, 1e-12);   // rounded to the second
    // A fifth decimal holds tenths of a second, so 15.4 seconds stay visible as 47.30154, where
    // four decimals drop them.
    EXPECT_NEAR(DegreesToAngleUnit(4, a + 0.4 / 3600, 5), 47.30154, 1e-12);
    EXPECT_DOUBLE_EQ(DegreesToAngleUnit(5, 1.5, 0), 5400.0);
    EXPECT_EQ(DegreesToAngleUnit(6, 12.3, 0), 12.3);

    EXPECT_DOUBLE_EQ(AngleUnitToDegrees(0, std::numbers::pi), 180.0);
    EXPECT_DOUBLE_EQ(AngleUnitToDegrees(1, 100.0), 90.0);
    EXPECT_DOUBLE_EQ(AngleUnitToDegrees(2, 1600.0), 90.0);
    // Unpacking takes no decimals argument. Plain scaling would be wrong here, as 47.3015 has to
    // be read as 47 + 30/60 + 15/3600.
    EXPECT_NEAR(AngleUnitToDegrees(4, 47.3015), a, 1e-12);
    EXPECT_DOUBLE_EQ(AngleUnitToDegrees(5, 5400.0), 1.5);
    EXPECT_EQ(AngleUnitToDegrees(99, 12.3), 12.3);
}

// Known codes convert silently. Others return the value unchanged and log one entry, with a
// different number for each of the four functions, so the log tells which conversion met the bad
// code.
TEST(TemperatureAndPressureUnits, ConvertKnownCodesAndLogOthers)
{
    LogCapture cap;
    EXPECT_DOUBLE_EQ(CelsiusToTemperatureUnit(100.0, 0), 212.0);
    EXPECT_EQ(CelsiusToTemperatureUnit(21.5, 1), 21.5);
    EXPECT_DOUBLE_EQ(TemperatureUnitToCelsius(212.0, 0), 100.0);
    EXPECT_EQ(TemperatureUnitToCelsius(-273.0, 1), -273.0);
    EXPECT_NEAR(HectopascalsToPressureUnit(1013.25, 0), 760.0, 1e-3);
    EXPECT_NEAR(HectopascalsToPressureUnit(1013.25, 2), 29.9213, 1e-4);
    EXPECT_EQ(HectopascalsToPressureUnit(1013.25, 1), 1013.25);
    EXPECT_EQ(HectopascalsToPressureUnit(1013.25, 3), 1013.25);
    EXPECT_NEAR(PressureUnitToHectopascals(760.0, 0), 1013.25, 1e-3);
    // The tolerance is wider than above because 29.9213 is itself rounded: half a unit in its
    // fourth decimal is already about 0.0017 hPa, more than 1e-3.
    EXPECT_NEAR(PressureUnitToHectopascals(29.9213, 2), 1013.25, 1e-2);
    EXPECT_EQ(PressureUnitToHectopascals(990.0, 3), 990.0);
    // Must stay ahead of the unknown codes below. It shows that the known ones logged nothing, so
    // the final count of 4 belongs to the last four calls alone.
    EXPECT_EQ(cap.Count(), 0u);

    // 2 and 4 are the job settings' not-set codes.
    EXPECT_EQ(CelsiusToTemperatureUnit(21.5, 2), 21.5);
    EXPECT_EQ(TemperatureUnitToCelsius(21.5, 7), 21.5);
    EXPECT_EQ(HectopascalsToPressureUnit(990.0, 4), 990.0);
    EXPECT_EQ(PressureUnitToHectopascals(990.0, 100), 990.0);
    EXPECT_TRUE(cap.Has(kSource, 2204));
    EXPECT_TRUE(cap.Has(kSource, 2214));
    EXPECT_TRUE(cap.Has(kSource, 2226));
    EXPECT_TRUE(cap.Has(kSource, 2238));
    EXPECT_EQ(cap.Count(), 4u);
}

TEST(RatioUnits, FractionsPartsAndReciprocals)
{
    struct Case
    {
        double fraction;
        std::uint32_t code;
        double unit;
    };
    // Code 1 multiplies by 1e6 (0.000012 gives 12), code 2 by 1e9, and code 3 takes the reciprocal
    // (0.0001 gives 10000, -0.5 gives -2). Code 9 has no conversion and changes nothing.
    const Case cases[] = {
        {0.000012, 0, 0.000012}, {0.000012, 1, 12.0}, {0.000012, 2, 12000.0},
        {0.0001, 3, 10000.0}, {-0.5, 3, -2.0}, {0.25, 9, 0.25},
    };
    for (const Case& c : cases)
    {
        // The tolerance scales with the expected value, which ranges from 0.000012 to 12000.
        // Without fabs the -2.0 row would get a negative tolerance and could not pass.
        EXPECT_NEAR(FractionToRatioUnit(c.fraction, c.code), c.unit, 1e-9 * std::fabs(c.unit)) << c.code;
        EXPECT_NEAR(RatioUnitToFraction(c.unit, c.code), c.fraction, 1e-15) << c.code;
    }
    // Zero has no reciprocal, so code 3 answers with the unset value in both directions instead of
    // infinity. The scaling codes keep zero as zero.
    EXPECT_EQ(FractionToRatioUnit(0.0, 3), kUnsetQuantity);
    EXPECT_EQ(RatioUnitToFraction(0.0, 3), kUnsetQuantity);
    EXPECT_EQ(FractionToRatioUnit(0.0, 1), 0.0);
}

TEST(Units, MapCompactUnitCode)
{
    // Codes 0 to 6 map to themselves, 9 and 10 to 15 and 16, and the rest to 0. A compact code
    // without a match therefore ends up as metres, not as an error.
    const std::uint32_t expected[] = {0, 1, 2, 3, 4, 5, 6, 0, 0, 15, 16, 0, 0, 0, 0, 0};
    for (std::uint32_t code = 0; code < 16; ++code)
        EXPECT_EQ(MapCompactUnitCode(code), expected[code]) << code;
    EXPECT_EQ(MapCompactUnitCode(27), 0u);
    EXPECT_EQ(MapCompactUnitCode(0xFFFFFFFFu), 0u);
}

TEST(UnitText, FormatDistanceVolumeAndAngleValues)
{
    struct Case
    {
        std::uint32_t code;
        double metres;
        int decimals;
        bool feetAndInches;
        const wchar_t* text;
    };
    // Metres are converted first and rounded last: 1.23456 m at code 10 is 1234.56 and prints as
    // 1234.6. For feet and inches the sign is written once and the magnitude is split, so -2.25
    // feet is 2 feet and 0.25 * 12 = 3.0 inches. The decimals apply to the inches only.
    const Case cases[] = {
        {0, 12.3456, 3, false, L"12.346"},
        {0, 1.0005, 3, false, L"1.001"},       // half away from zero on the decimal value
        {0, -2.675, 2, false, L"-2.68"},
        {0, -0.0004, 3, false, L"0.000"},      // no negative zero
        {0, 7.0, 0, false, L"7"},
        {10, 1.23456, 1, false, L"1234.6"},
        {27, 2.5, 2, false, L"2.50"},
        {2, 5.5 * 0.3048, 2, true, L"5.50"},   // feet and inches only for codes 3 and 4
        {1, 2.25 * kUsFoot, 2, true, L"2.25"},
        {4, 5.5 * 0.3048, 2, true, L"5'6.00\""},
        {4, 5.5 * 0.3048, 2, false, L"5.50"},
        {3, -2.25 * kUsFoot, 1, true, L"-2'3.0\""},
        {4, 0.999999 * 0.3048, 2, true, L"1'0.00\""},   // inches that round to 12 carry
        {4, 0.1 * 0.3048, 0, true, L"0'1\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDistance(c.code, c.metres, c.decimals, c.feetAndInches), WString(c.text))
            << c.code << " " << c.metres << " -> " << FormatDistance(c.code, c.metres, c.decimals, c.feetAndInches).ToUtf8();

    EXPECT_EQ(FormatVolume(2, 1.0, 3), WString(L"35.315"));
    // 1.25 is exact in binary, so this is a true tie. Rounding half to even would give 1.2.
    EXPECT_EQ(FormatVolume(0, 1.25, 1), WString(L"1.3"));
    const double a = 47.0 + 30.0 / 60 + 15.0 / 3600;
    EXPECT_EQ(FormatAngleValue(4, a, 4), WString(L"47.3015"));
    EXPECT_EQ(FormatAngleValue(5, 1.5, 0), WString(L"5400"));
    EXPECT_EQ(FormatAngleValue(1, 90.0, 2), WString(L"100.00"));
    EXPECT_EQ(FormatAngleValue(3, a, 5), WString(L"47.50417"));
}

// Only looks for a foot or inch mark in combination with codes 1 to 4; it does not check that the
// text can be read, so a lone mark passes. The codes are wider than in FormatDistance, which
// writes feet and inches for 3 and 4 only.
TEST(UnitText, FeetAndInchesTextNeedsAFeetCodeAndAMark)
{
    struct Case
    {
        std::uint32_t code;
        const wchar_t* text;
        bool expected;
    };
    const Case cases[] = {
        {0, L"5'6\"", false}, {5, L"5'", false}, {27, L"6\"", false},
        {1, L"5'", true}, {2, L"x\"y", true}, {3, L"'", true}, {4, L"12 6\"", true},
        {2, L"5.5", false}, {1, L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFeetAndInchesText(c.code, WString(c.text)), c.expected) << c.code << " " << WString(c.text).ToUtf8();
}

// Reads the leading number and ignores what follows. Unreadable text gives 0, which a caller
// cannot tell from a typed 0; ParseDistanceChecked reports the difference. A unit in the text has
// no say: "250 cm" becomes 2.5 m because code 11 scales it.
TEST(UnitText, ParseDistanceIsLenient)
{
    struct Case
    {
        std::uint32_t code;
        const wchar_t* text;
        double metres;
    };
    const Case cases[] = {
        {0, L"12.5x", 12.5}, {0, L"", 0.0}, {0, L"abc", 0.0}, {0, L"  -3.5", -3.5},
        {1, L"10", 10 * kUsFoot}, {11, L"250 cm", 2.5},
        {2, L"5'6\"", 5.5 * 0.3048}, {4, L"6\"", 0.5 * 0.3048}, {3, L"2'", 2 * kUsFoot},
        {2, L"bad'", 0.0},   // a feet text that cannot be read gives 0
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ParseDistance(c.code, WString(c.text)), c.metres, 1e-12) << c.code << " " << WString(c.text).ToUtf8();
    EXPECT_NEAR(ParseAngleValue(5, WString(L"5400 sec")), 1.5, 1e-12);
    EXPECT_EQ(ParseAngleValue(0, WString()), 0.0);
    EXPECT_EQ(ParseAngleValue(3, WString(L"abc")), 0.0);
    EXPECT_NEAR(ParseAngleValue(4, WString(L"47.3015")), 47.0 + 30.0 / 60 + 15.0 / 3600, 1e-12);
}

TEST(UnitText, ParseDistanceCheckedAndState)
{
    struct Case
    {
        std::uint32_t code;
        const wchar_t* text;
        bool ok;
        double metres;
    };
    // The whole text has to be used up, apart from blanks around it. A leading minus covers feet
    // and inches together, so -1'6" is -(1 + 6/12) = -1.5 feet, and the closing inch mark may be
    // left out. A refused text gives 0 with ok false, whereas the unset value comes with ok true.
    const Case cases[] = {
        {0, L"12.5", true, 12.5},
        {0, L" 12.5 ", true, 12.5},
        {0, L"12.5x", false, 0.0},
        {0, L"12,5", false, 0.0},
        {11, L"250", true, 2.5},
        {2, L"5' 6\"", true, 5.5 * 0.3048},
        {2, L"-1'6\"", true, -1.5 * 0.3048},
        {1, L"3' 1.5", true, (3 + 1.5 / 12) * kUsFoot},
        {2, L"5'6\"x", false, 0.0},
        {4, L"'6\"", false, 0.0},
        {2, L"5\"6'", false, 0.0},
        // white space only and "#" markers give the unset value
        {0, L"   ", true, kUnsetQuantity},
        {10, L"1.#INF", true, kUnsetQuantity},
        {0, L"12#", true, kUnsetQuantity},
        {0, L"", true, kUnsetQuantity},
        // no metres that are not finite (were ok with infinity or NaN)
        {0, L"1e999", false, 0.0},
        {0, L"-inf", false, 0.0},
        {0, L"nan", false, 0.0},
        {12, L"1e306", false, 0.0},    // 1e309 metres
        {26, L"1e300", false, 0.0},
        {12, L"1e300", true, 1e303},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected flag, so a call that never writes it fails the
        // check.
        bool ok = !c.ok;
        const double m = ParseDistanceChecked(c.code, WString(c.text), ok);
        EXPECT_EQ(ok, c.ok) << c.code << " " << WString(c.text).ToUtf8();
        if (c.metres == kUnsetQuantity) {
            EXPECT_EQ(m, kUnsetQuantity) << WString(c.text).ToUtf8();
        } else {
            // Relative for large results and absolute for small ones: 1e303 may be off by 1e291,
            // while values below 1 keep a tolerance of 1e-12.
            EXPECT_NEAR(m, c.metres, 1e-12 * std::max(1.0, std::fabs(c.metres))) << c.code << " "
                                                                                 << WString(c.text).ToUtf8();
        }
    }

    // -1 is none of the states, so the first check proves that the call wrote one. The states are
    // 0 for a text without a valid value, 1 for empty and 2 for valid; metres are 0 unless the
    // state is 2.
    std::int32_t state = -1;
    EXPECT_EQ(ParseDistanceState(0, WString(), state), 0.0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(ParseDistanceState(0, WString(L"12.5x"), state), 0.0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(ParseDistanceState(0, WString(L"12.5"), state), 12.5);
    EXPECT_EQ(state, 2);
    EXPECT_NEAR(ParseDistanceState(2, WString(L"1'"), state), 0.3048, 1e-15);
    EXPECT_EQ(state, 2);
}

TEST(UnitText, DistanceStateIsValidOnlyForAValidValue)
{
    // Blank is empty as ParseDouble reads it; the unset value of a '#' text, infinity and NaN are
    // no valid value (all three were state 2).
    struct Case
    {
        std::uint32_t code;
        const wchar_t* text;
        std::int32_t state;
        double metres;
    };
    // Validity is judged on the metres, not on the number typed: 1e306 is a finite double, but
    // code 12 multiplies it by 1000 and it overflows.
    const Case cases[] = {
        {0, L"", 1, 0.0},
        {0, L" ", 1, 0.0},
        {2, L"\t \r\n", 1, 0.0},
        {0, L"12#", 0, 0.0},
        {10, L"1.#INF", 0, 0.0},
        {0, L"1.#QNAN", 0, 0.0},
        {0, L"-1.#IND", 0, 0.0},
        {0, L"1e999", 0, 0.0},
        {0, L"inf", 0, 0.0},
        {0, L"nan", 0, 0.0},
        {12, L"1e306", 0, 0.0},
        {0, L"2.2250738585072014e-308", 0, 0.0},   // IsValidValue refuses the smallest normal double
        {0, L"1.7976931348623157e308", 0, 0.0},
        {0, L"5001260.5", 2, 5001260.5},
        {10, L"  1500 ", 2, 1.5},
        {1, L"10", 2, 10 * kUsFoot},
        {4, L"5'6\"", 2, 5.5 * 0.3048},
        {0, L"12.5x", 0, 0.0},
    };
    for (const Case& c : cases)
    {
        std::int32_t state = -1;
        const double m = ParseDistanceState(c.code, WString(c.text), state);
        EXPECT_EQ(state, c.state) << c.code << " [" << WString(c.text).ToUtf8() << "]";
        EXPECT_NEAR(m, c.metres, 1e-9) << c.code << " [" << WString(c.text).ToUtf8() << "]";
    }
}

// C number functions such as strtod follow the decimal separator of the locale. Relying on it
// would write "1234,50", stop reading "1.5" at the point and accept "1,5". The test is skipped
// where the locale is not installed.
TEST(UnitText, NumbersIgnoreADecimalCommaLocale)
{
    qvtest::CommaLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_EQ(FormatDistance(0, 1234.5, 2, false), WString(L"1234.50"));
    EXPECT_EQ(FormatDistance(4, 5.5 * 0.3048, 2, true), WString(L"5'6.00\""));
    EXPECT_EQ(FormatVolume(2, 1.0, 3), WString(L"35.315"));
    bool ok = false;
    EXPECT_EQ(ParseDistanceChecked(0, WString(L"1.5"), ok), 1.5);
    EXPECT_TRUE(ok);
    ParseDistanceChecked(0, WString(L"1,5"), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ParseDistance(0, WString(L"2.25")), 2.25);
    EXPECT_NEAR(ParseDistance(2, WString(L"5'6.5\"")), (5 + 6.5 / 12) * 0.3048, 1e-12);
    EXPECT_EQ(ParseAngleValue(3, WString(L"2.5")), 2.5);
}
