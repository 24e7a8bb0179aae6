/*
 * Checks how angles and plain numbers are turned into text and read back, mostly with tables that
 * pair a format number and a value with the exact text. FormatAngle and ParseAngle are tested
 * apart and then against each other for formats 0 to 6; formats 7 to 9 write marks but read plain
 * numbers. ParseAngleState, ParseDouble and FormatExponentText have tables of their own. The last
 * tests repeat a few conversions under a decimal comma locale and refuse marks in the wrong order.
 */
#include "qvUtils/QVUtils.h"

#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace zvl::qv;
using zvl::WString;

namespace {

// The decimal and the packed notation of this angle differ clearly, 47.5042 against 47.3015, so a
// mix-up of formats can't pass unnoticed.
const double kA = 47.0 + 30.0 / 60 + 15.0 / 3600;   // 47°30'15"

// Used for failure messages and traces; the comparisons themselves are made on WString.
std::string Utf8(const WString& s)
{
    return s.ToUtf8();
}

} // namespace

// Rounding has to carry through: 59.9999999 seconds become 60.00000, which makes 60 minutes and so
// 11 00 00.00000. A value that rounds to zero is written without its minus sign, while -0.25 keeps
// it although its degrees are 0.
TEST(FormatAngle, EveryFormat)
{
    struct Case
    {
        int format;
        double degrees;
        int decimals;
        int hemisphere;
        const wchar_t* text;
    };
    // A count of -1 asks for the default of the format. In formats 2, 3 and 6 the count includes
    // the four digits of minutes and seconds: 7 leaves 7 - 4 = 3 decimals of a second, as in
    // 473015.000. Format 7 counts decimals of the second directly, so 0 gives 15.
    const Case cases[] = {
        // default decimals
        {0, kA, -1, 0, L"47.504166666667"},
        {1, kA, -1, 0, L"47.301500000000"},
        {2, kA, -1, 0, L"473015.00000"},
        {3, kA, -1, 0, L"47 30 15.00000"},
        {4, kA, -1, 0, L"473015"},
        {5, kA, -1, 0, L"47.504"},
        {6, kA, -1, 0, L"47°30'15.00000\""},
        {7, kA, -1, 0, L"47°30'15.00\""},
        {8, kA, -1, 0, L"47°30.2500'"},
        {9, kA, -1, 0, L"47.504167°"},
        // the caller's decimals
        {0, kA, 2, 0, L"47.50"},
        {1, kA, 6, 0, L"47.301500"},
        {2, kA, 7, 0, L"473015.000"},
        {3, kA, 6, 0, L"47 30 15.00"},
        {4, kA, 9, 0, L"473015"},             // always 4 decimals
        {5, kA, 0, 0, L"48"},
        {6, kA, 5, 0, L"47°30'15.0\""},
        {7, kA, 0, 0, L"47°30'15\""},
        // more and fewer degree digits, negative values, carries
        {3, 123.0 + 5.0 / 60 + 3.25 / 3600, -1, 0, L"123 05 03.25000"},
        {3, -kA, -1, 0, L"-47 30 15.00000"},
        {2, -0.25, 6, 0, L"-01500.00"},
        {3, 10.0 + 59.0 / 60 + 59.9999999 / 3600, -1, 0, L"11 00 00.00000"},
        {1, -(10.0 + 59.0 / 60 + 59.9999999 / 3600), 9, 0, L"-11.000000000"},
        {4, -kA, -1, 0, L"-473015"},
        {0, -0.0000000000001, -1, 0, L"0.000000000000"},
        // unknown formats
        {10, kA, -1, 0, L""},
        {-1, kA, -1, 0, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAngle(c.format, c.degrees, c.decimals, c.hemisphere), WString(c.text))
            << c.format << " " << c.degrees << " " << c.decimals << " -> "
            << Utf8(FormatAngle(c.format, c.degrees, c.decimals, c.hemisphere));
}

TEST(FormatAngle, AnyDecimalsCountReadsBack)
{
    // Counts far past what a double holds still give the angle, never an overflowed one.
    for (int format : {1, 2, 3, 6}) {
        // From 19 on, 10 to the power of the count no longer fits a signed 64-bit integer, which
        // ends near 9.2e18.
        for (int decimals : {19, 30, 60, 64}) {
            for (double degrees : {12.5, 0.0, -kA}) {
                const WString text = FormatAngle(format, degrees, decimals, 0);
                SCOPED_TRACE(Utf8(text));
                bool ok = false;
                EXPECT_NEAR(ParseAngle(format, text, ok), degrees, 1e-9);
                EXPECT_TRUE(ok);
            }
        }
    }
}

TEST(FormatAngle, HemisphereLetters)
{
    struct Case
    {
        double degrees;
        int hemisphere;
        const wchar_t* text;
    };
    // The number 0 keeps the sign, 1 writes N or S, and the others tried here, 2, 7 and -1, write
    // E or W. A letter replaces the minus sign, so the hemisphere of the text is lost if the
    // letter is dropped.
    const Case cases[] = {
        {-33.5, 1, L"33°30'00.00000\"S"},
        {-33.5, 2, L"33°30'00.00000\"W"},
        {-33.5, 7, L"33°30'00.00000\"W"},
        {-33.5, 0, L"-33°30'00.00000\""},
        {33.5, 1, L"33°30'00.00000\"N"},
        {33.5, -1, L"33°30'00.00000\"E"},
        {0.0, 1, L"0°00'00.00000\"N"},   // zero counts as north or east
        {0.0, 2, L"0°00'00.00000\"E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAngle(6, c.degrees, -1, c.hemisphere), WString(c.text)) << c.degrees << " " << c.hemisphere;
    // Only format 6 writes letters.
    EXPECT_EQ(FormatAngle(3, -33.5, -1, 1), WString(L"-33 30 00.00000"));
}

TEST(ParseAngle, TextsOfEveryFormat)
{
    struct Case
    {
        int format;
        const wchar_t* text;
        bool ok;
        double degrees;
    };
    const double b = 47.0 + 5.0 / 60 + 3.25 / 3600;
    // A trailing S or W, in either case, makes the angle negative. Format 6 also accepts N, which
    // format 3 refuses. Single digits count as units, so 47 5 3.25 means 5 minutes and not 50. The
    // rows with a long run of trailing blanks show that the length of the text must not change the
    // answer.
    const Case cases[] = {
        {0, L"47.5", true, 47.5},
        {0, L" 47.5 ", true, 47.5},
        {0, L"47.5x", false, 0.0},
        {5, L"1.25", true, 1.25},
        {7, L"12.5", true, 12.5},
        {7, L"12°30'00.00\"", false, 0.0},   // formats 7 to 9 read plain numbers only
        {1, L"47.3015", true, kA},
        {1, L"-47.3015", true, -kA},
        {2, L"473015", true, kA},
        {2, L"473015.5", true, kA + 0.5 / 3600},
        {4, L"473015", true, kA},
        {4, L"47x", false, 0.0},
        {3, L"47 30 15", true, kA},
        {3, L"47 30 15.00000", true, kA},
        {3, L"47 5 3.25", true, b},          // minutes and seconds padded
        {3, L"47 30 15 S", true, -kA},
        {3, L"47 30 15 w", true, -kA},
        {3, L"47 30 15 N", false, 0.0},      // the N stays in the text
        {3, L"-47 30 15.5", true, -(kA + 0.5 / 3600)},
        {3, L"4730", false, 0.0},            // no separator
        {3, L"47 3015", false, 0.0},         // one separator
        {3, L"47.5 30 15", false, 0.0},      // a point before the seconds
        {6, L"47°5'3.25\"S", true, -b},
        {6, L"47°30'15.00000\"N", true, kA},
        {6, L"47°30'15", true, kA},
        {6, L"33°30'00\"W", true, -33.5},
        {6, L"47 30 15", false, 0.0},        // no degree sign
        {6, L"47°30", false, 0.0},           // no minute mark
        {6, L"47°30.5'15\"", false, 0.0},
        // Neither a number that is not finite nor separators without a digit are an angle.
        {3, L"47 30 1e400", false, 0.0},
        {3, L"47 30 1e400                                                                                  ", false, 0.0},
        {3, L"  ", false, 0.0},
        {6, L"°'", false, 0.0},
        {6, L"'°", false, 0.0},
        {6, L"°'.\"S", false, 0.0},
        {6, L"°'                                                                                   ", false, 0.0},
        // Digits after the seconds mark make no angle, nor minutes without degrees.
        {6, L"°'\"5", false, 0.0},
        {6, L"°'\"12N", false, 0.0},
        {6, L"°'\"5                                                                                  ", false, 0.0},
        {6, L"°5'\"7", false, 0.0},
        {0, L"1e400", false, 0.0},
        {0, L"-inf", false, 0.0},
        {5, L"nan", false, 0.0},
        {1, L"inf", false, 0.0},
        {2, L"1e999", false, 0.0},
        {6, L"°5'", false, 0.0},
    };
    for (const Case& c : cases)
    {
        // Starting from the opposite of the expected answer makes a row fail if ParseAngle leaves
        // ok untouched.
        bool ok = !c.ok;
        const double d = ParseAngle(c.format, WString(c.text), ok);
        EXPECT_EQ(ok, c.ok) << c.format << " " << Utf8(WString(c.text));
        // Refused rows are judged by ok alone, so the 0.0 in their last column is not compared.
        if (c.ok) {
            EXPECT_NEAR(d, c.degrees, 1e-10) << c.format << " " << Utf8(WString(c.text));
        }
    }
}

TEST(ParseAngle, ReadsBackWhatFormatAngleWrites)
{
    struct Tolerance
    {
        int format;
        double degrees;
    };
    // The tolerances follow from the digits written. Format 4 stops at whole seconds, so it may be
    // off by half a second, 0.5 / 3600 degrees; format 5 has three decimals, so by 0.0005. Five
    // decimals of a second, as in formats 2, 3 and 6, round by about 1.4e-9 degrees, well within
    // 1e-8.
    const Tolerance formats[] = {
        {0, 1e-11}, {1, 1e-11}, {2, 1e-8}, {3, 1e-8}, {4, 0.5 / 3600 + 1e-12}, {5, 0.0005}, {6, 1e-8},
    };
    for (const Tolerance& f : formats)
    {
        // The value -0.25 has 0 whole degrees, so its sign survives only if it is handled apart
        // from the degree number.
        for (double v : {-123.4567, -0.25, 0.0, 5.0508, kA, 359.9999})
        {
            for (int hemisphere : {0, 1, 2})
            {
                // Other formats ignore the hemisphere, so a second pass would test the same text
                // again.
                if (hemisphere != 0 && f.format != 6)
                    continue;
                const WString text = FormatAngle(f.format, v, -1, hemisphere);
                bool ok = false;
                const double back = ParseAngle(f.format, text, ok);
                EXPECT_TRUE(ok) << f.format << " " << Utf8(text);
                EXPECT_NEAR(back, v, f.degrees) << f.format << " " << Utf8(text);
            }
        }
    }
}

TEST(ParseAngle, StateSeparatesEmptyFromInvalid)
{
    // The number returned is 0.0 for empty and for invalid text alike, so a caller has to look at
    // the state: 1 is empty, 0 invalid and 2 a valid angle.
    std::int32_t state = -1;
    EXPECT_EQ(ParseAngleState(3, WString(), state), 0.0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(ParseAngleState(3, WString(L"47 30 15 N"), state), 0.0);
    EXPECT_EQ(state, 0);
    EXPECT_NEAR(ParseAngleState(3, WString(L"47 30 15"), state), kA, 1e-12);
    EXPECT_EQ(state, 2);
    // Blanks are empty, as ParseDouble reads them, whatever the format.
    for (int format = 0; format <= 9; ++format)
    {
        // Set back for each format, or the 1 left by the previous round would hide a state that
        // was not written.
        state = -1;
        EXPECT_EQ(ParseAngleState(format, WString(L"  "), state), 0.0) << format;
        EXPECT_EQ(state, 1) << format;
    }
}

TEST(ParseDouble, StrictReadingOfOneNumber)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        double value;
    };
    // Empty or blank text and the texts with a # succeed with kUnsetQuantity, so true doesn't mean
    // that a number was read. Otherwise the whole text must be one number, with blanks allowed
    // around it: 1,5 is refused and not read as 1.
    const Case cases[] = {
        {L"", true, kUnsetQuantity},
        {L"   ", true, kUnsetQuantity},
        {L"1.#INF", true, kUnsetQuantity},
        {L"-1.#IND", true, kUnsetQuantity},
        {L"12#x", true, kUnsetQuantity},
        {L"  12", true, 12.0},
        {L"12  ", true, 12.0},
        {L"\t7\n", true, 7.0},
        {L"-1.5e3", true, -1500.0},
        {L".5", true, 0.5},
        {L"12abc", false, 0.0},
        {L"1.5 2", false, 0.0},
        {L"abc", false, 0.0},
        {L"-", false, 0.0},
        {L"1,5", false, 0.0},
    };
    for (const Case& c : cases)
    {
        // With this start, a row that expects 12.0 or 0.5 can't pass on a value that was never
        // written.
        double value = -99.0;
        EXPECT_EQ(ParseDouble(WString(c.text), value), c.ok) << Utf8(WString(c.text));
        if (c.ok) {
            EXPECT_EQ(value, c.value) << Utf8(WString(c.text));
        }
    }
}

TEST(FormatExponentText, MantissaBelowOne)
{
    struct Case
    {
        double value;
        const wchar_t* text;
    };
    // The mantissa has 17 digits and lies from 0.1 up to 1, so 1.5 is 0.15 times 10 to the 1. A
    // minus sign takes the place of the leading zero, which keeps both signs equally wide. The
    // exponent has at least two digits and grows to three for 1e100, and negative zero is written
    // like zero.
    const Case cases[] = {
        {1.5, L"0.15000000000000000E+01"},
        {-1.5, L"-.15000000000000000E+01"},
        {0.1, L"0.10000000000000000E+00"},
        {0.00123, L"0.12299999999999999E-02"},
        {1.0, L"0.10000000000000000E+01"},
        {123456.789, L"0.12345678900000000E+06"},
        {1e-5, L"0.10000000000000000E-04"},
        {0.0, L"0.00000000000000000E+00"},
        {-0.0, L"0.00000000000000000E+00"},
        {1e100, L"0.10000000000000000E+101"},
        {-2.5e-300, L"-.24999999999999999E-299"},
    };
    for (const Case& c : cases)
    {
        WString out;
        EXPECT_TRUE(FormatExponentText(c.value, out)) << c.value;
        EXPECT_EQ(out, WString(c.text)) << c.value << " -> " << Utf8(out);
    }
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        // A value that is not finite must leave the caller's text as it was.
        WString out(L"kept");
        EXPECT_FALSE(FormatExponentText(v, out));
        EXPECT_EQ(out, WString(L"kept"));
    }
}

TEST(AngleText, NumbersIgnoreADecimalCommaLocale)
{
    qvtest::CommaLocale locale;
    // Without the locale installed the comma case can't be set up, and the skip leaves the test
    // before any of the checks below.
    if (!locale.Active())
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_EQ(FormatAngle(0, kA, -1, 0), WString(L"47.504166666667"));
    EXPECT_EQ(FormatAngle(6, -33.5, -1, 1), WString(L"33°30'00.00000\"S"));
    bool ok = false;
    EXPECT_NEAR(ParseAngle(3, WString(L"47 30 15.5"), ok), kA + 0.5 / 3600, 1e-12);
    EXPECT_TRUE(ok);
    double value = 0;
    EXPECT_TRUE(ParseDouble(WString(L"2.5"), value));
    EXPECT_EQ(value, 2.5);
    // The comma is refused even where the locale uses it as the decimal mark, so a text reads the
    // same on every machine.
    EXPECT_FALSE(ParseDouble(WString(L"2,5"), value));
    WString out;
    EXPECT_TRUE(FormatExponentText(1.5, out));
    EXPECT_EQ(out, WString(L"0.15000000000000000E+01"));
}

TEST(AngleTextSeparated, MarksOutOfOrderAreRefused)
{
    // The minutes mark before the degree sign once read as a padded number (50, 12300).
    for (const wchar_t* text : {L"5'\u00b0", L"12'30\u00b0", L"\x7f'\u00b0"}) {
        // Starts as true so that the refusal has to be written by ParseAngle.
        bool ok = true;
        EXPECT_EQ(zvl::qv::ParseAngle(6, zvl::WString(text), ok), 0.0) << zvl::WString(text).ToUtf8();
        EXPECT_FALSE(ok) << zvl::WString(text).ToUtf8();
    }
}
