// What angle text of each format holds an angle, and that every text FormatAngle writes reads back.
#include "qvUtils/QVUtils.h"

#include "qvObjects/QVCoords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>

using namespace zvl::qv;
using zvl::WString;

namespace {

constexpr double kUnset = kUnsetQuantity;
constexpr double kRefused = 0.0;   // the value of a refused text

// Degrees, minutes and seconds to degrees, the reference of every expected value.
double Dms(double degrees, double minutes, double seconds)
{
    return degrees + minutes / 60.0 + seconds / 3600.0;
}

const double kA = Dms(47, 30, 15);   // 47°30'15"

struct Case
{
    int format;
    const wchar_t* text;
    bool ok;
    double degrees;
};

std::string Show(const Case& c)
{
    return std::to_string(c.format) + " [" + WString(c.text).ToUtf8() + "]";
}

void ExpectCases(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        bool ok = !c->ok;
        const double value = ParseAngle(c->format, WString(c->text), ok);
        EXPECT_EQ(ok, c->ok) << Show(*c);
        if (!c->ok || c->degrees == kUnset)
            EXPECT_EQ(value, c->degrees) << Show(*c);
        else
            EXPECT_NEAR(value, c->degrees, 1e-12) << Show(*c);
    }
}

} // namespace

// The texts that were read as another angle, or the right angle with the wrong sign, with success.
TEST(AngleTextFaults, SymbolTextThatHoldsNoAngleIsRefused)
{
    const Case cases[] = {
        {6, L"47'30°15\"", false, kRefused},      // marks out of order (was 47301.08)
        {6, L"'47°30\"", false, kRefused},        // a mark first (was 473)
        {6, L"S47°30'15\"", false, kRefused},     // the letter first (was -473.03)
        {6, L"-47°30'15\"S", false, kRefused},    // a sign and a letter (was +47.504)
        {6, L"47°300'15\"", false, kRefused},
        {6, L"47°030'15\"", false, kRefused},     // three minute digits (was 47.5004)
        {6, L"47°30'5\"", true, Dms(47, 30, 5)},  // was 47°30'50"
        {6, L"47°'15\"", true, Dms(47, 0, 15)},   // was 47°01'50"
        {3, L"47 5 3", true, Dms(47, 5, 3)},      // was 47°05'30"
        {3, L" 47 30", false, kRefused},          // was 0°47'30"
        {6, L"47°60'00\"", false, kRefused},      // was 48
        {3, L"47 30 60.5", false, kRefused},      // was 47°31'00.5"
    };
    ExpectCases(std::begin(cases), std::end(cases));
}

TEST(AngleTextFaults, PackedPiecesOfSixtyOrMoreAreRefused)
{
    const Case cases[] = {
        {1, L"47.6000", false, kRefused},   // was 48
        {1, L"47.3060", false, kRefused},   // was 47.5167
        {1, L"47.9999", false, kRefused},   // was 48.6775
        {2, L"476000", false, kRefused},    // was 48
        {4, L"-479999", false, kRefused},   // was -48.6775
    };
    ExpectCases(std::begin(cases), std::end(cases));
    for (const Case& c : cases) {
        std::int32_t state = -1;
        EXPECT_EQ(ParseAngleState(c.format, WString(c.text), state), 0.0) << Show(c);
        EXPECT_EQ(state, 0) << Show(c);
    }
}

// Where each piece and mark may stand, format by format.
TEST(AngleTextRules, EveryFormatAndMarkPosition)
{
    const double b = Dms(47, 5, 3.25);
    const Case cases[] = {
        // 0, 5, 7, 8, 9: one number; blank and '#' texts are the unset value, as ParseDouble reads them.
        {0, L"47.5", true, 47.5},
        {0, L" -47.5 ", true, -47.5},
        {0, L"", true, kUnset},
        {0, L"  ", true, kUnset},
        {0, L"12#", true, kUnset},
        {0, L"47.5x", false, kRefused},
        {0, L"47°30'", false, kRefused},
        {0, L"1e999", false, kRefused},
        {5, L"1.25", true, 1.25},
        {7, L"12.5", true, 12.5},
        {8, L"12°30.0000'", false, kRefused},
        {9, L"-inf", false, kRefused},
        // 1: DDD.MMSSsss, the minutes and the seconds below 60 as written.
        {1, L"47.3015", true, kA},
        {1, L"-47.3015", true, -kA},
        {1, L"47.5959", true, Dms(47, 59, 59)},
        {1, L"47.59599", true, Dms(47, 59, 59.9)},
        {1, L"47.3", true, Dms(47, 30, 0)},
        {1, L"47.6", false, kRefused},
        {1, L"47.0060", false, kRefused},
        {1, L"47.30155", true, Dms(47, 30, 15.5)},
        {1, L"4.73015e1", true, kA},
        {1, L"4.76e1", false, kRefused},
        {1, L"4730.15e-2", true, kA},
        {1, L"0x1.7ap+5", true, Dms(47, 25, 0)},    // 47.25
        // Digits past a double's precision: FormatAngle's text of 0°42' with 40 decimals.
        {1, L"0.4199999999999999844568776552478084340692", true, Dms(0, 42, 0)},
        {1, L"0.4199999999", false, kRefused},
        {1, L"1.5699999999999998401", true, Dms(1, 57, 0)},
        {1, L"24.2360000000000006537", false, kRefused},   // 23'60", not 24'
        {2, L"15699.999999999998401", true, Dms(1, 57, 0)},
        {3, L"1 56 99.999999999998401", true, Dms(1, 57, 0)},
        {1, L"0x1.7dp+5", false, kRefused},         // 47.625: 62 minutes
        {1, L"  ", true, kUnset},
        {1, L"47.6#", true, kUnset},
        // 2: DDDMMSS.sss; 4: DDDMMSS.
        {2, L"473015", true, kA},
        {2, L"473015.5", true, Dms(47, 30, 15.5)},
        {2, L"-473015", true, -kA},
        {2, L"1500", true, Dms(0, 15, 0)},
        {2, L"59.5", true, Dms(0, 0, 59.5)},
        {2, L"75", false, kRefused},
        {2, L"473060", false, kRefused},
        {2, L"476000.5", false, kRefused},
        {2, L"4.73015e5", true, kA},
        {2, L"3030299.9999999997271516", true, Dms(303, 3, 0)},   // FormatAngle's 303°03' with 16 decimals
        {4, L"473015", true, kA},
        {4, L"475959", true, Dms(47, 59, 59)},
        {4, L"4730", true, Dms(0, 47, 30)},
        {4, L"-479999", false, kRefused},
        {4, L"3596000", false, kRefused},
        // 3 and 6: whole texts.
        {3, L"47 30 15", true, kA},
        {3, L"47 30 15.00000", true, kA},
        {3, L"47 30 15.", true, kA},
        {6, L"47°30'15.00000\"", true, kA},
        {6, L"47°30'15", true, kA},
        {6, L"47°30'15.25\"", true, Dms(47, 30, 15.25)},
        {3, L"123 05 03.25", true, Dms(123, 5, 3.25)},
        {6, L"0°00'00.5\"", true, Dms(0, 0, 0.5)},
        {6, L"047°30'15\"", true, kA},
        {3, L"0 41 99.999999999999984456877655247808434", true, Dms(0, 42, 0)},
        {6, L"0°41'99.9999999\"", false, kRefused},
        // One digit of minutes or seconds is padded in front.
        {3, L"47 5 3.25", true, b},
        {6, L"47°5'3.25\"", true, b},
        {6, L"47°5'3.25\"S", true, -b},
        {3, L"47 30 5", true, Dms(47, 30, 5)},
        {6, L"47°5'03\"", true, Dms(47, 5, 3)},
        // Missing pieces: minutes and seconds are 0, degrees are needed.
        {3, L"47  15", true, Dms(47, 0, 15)},
        {3, L"47 30 ", true, Dms(47, 30, 0)},
        {3, L"47  ", true, 47.0},
        {6, L"47°30'", true, Dms(47, 30, 0)},
        {6, L"47°30'\"", true, Dms(47, 30, 0)},
        {6, L"47°'\"", true, 47.0},
        {3, L"47 30 .5", true, Dms(47, 30, 0.5)},
        {6, L"47°30'.5\"", true, Dms(47, 30, 0.5)},
        {6, L"°30'15\"", false, kRefused},
        {6, L"-°30'15\"", false, kRefused},
        {3, L"47 30", false, kRefused},
        {3, L"47", false, kRefused},
        {6, L"47°30", false, kRefused},
        {6, L"47°30\"", false, kRefused},
        {6, L"47°", false, kRefused},
        {6, L"47'30\"", false, kRefused},
        {3, L"", false, kRefused},
        {6, L"  ", false, kRefused},
        // Marks out of order, doubled or first.
        {6, L"'47°30\"", false, kRefused},
        {6, L"\"47°30'15", false, kRefused},
        {6, L"°47'30\"", false, kRefused},
        {6, L"47'30°15\"", false, kRefused},
        {6, L"47°30\"15'", false, kRefused},
        {6, L"47'30'15\"", false, kRefused},
        {6, L"47°°30'15\"", false, kRefused},
        {6, L"47°30''15\"", false, kRefused},
        {6, L"47°30'15\"\"", false, kRefused},
        {3, L"47 30  15", false, kRefused},
        {3, L"47  30 15", false, kRefused},
        // Three digits, 60 or more.
        {6, L"47°300'15\"", false, kRefused},
        {6, L"47°030'15\"", false, kRefused},
        {6, L"47°30'150\"", false, kRefused},
        {3, L"47 300 15", false, kRefused},
        {3, L"47 30 015", false, kRefused},
        {6, L"47°60'00\"", false, kRefused},
        {6, L"47°30'60\"", false, kRefused},
        {3, L"47 30 99.5", false, kRefused},
        {6, L"47°59'59.999\"", true, Dms(47, 59, 59.999)},
        {3, L"359 59 59.9999", true, Dms(359, 59, 59.9999)},
        // A point only in the seconds.
        {6, L"47.5°30'15\"", false, kRefused},
        {6, L"47°30.5'15\"", false, kRefused},
        {3, L"47.5 30 15", false, kRefused},
        {6, L"47°30'15.5.5\"", false, kRefused},
        // Signs.
        {6, L"-47°30'15\"", true, -kA},
        {6, L"+47°30'15\"", true, kA},
        {3, L"-47 30 15.5", true, -Dms(47, 30, 15.5)},
        {3, L"-0 15 00", true, -Dms(0, 15, 0)},
        {3, L"- 47 30 15", false, kRefused},
        {6, L"--47°30'15\"", false, kRefused},
        {6, L"47°-30'15\"", false, kRefused},
        // Letters: at the end only, S and W negative, N and E only after the seconds mark.
        {6, L"47°30'15\"S", true, -kA},
        {6, L"47°30'15\"W", true, -kA},
        {6, L"47°30'15\"s", true, -kA},
        {6, L"47°30'15\"N", true, kA},
        {6, L"47°30'15\"e", true, kA},
        {6, L"47°30'15\" S", true, -kA},
        {6, L"47°30'15S", true, -kA},
        {6, L"47°30'S", true, -Dms(47, 30, 0)},
        {6, L"47°30'15N", false, kRefused},
        {6, L"47°30'15S\"", false, kRefused},
        {6, L"S47°30'15\"", false, kRefused},
        {6, L"N47°30'15\"", false, kRefused},
        {6, L"47°S30'15\"", false, kRefused},
        {6, L"47°30'S15\"", false, kRefused},
        {6, L"-47°30'15\"S", false, kRefused},
        {6, L"-47°30'15\"N", false, kRefused},
        {6, L"+47°30'15\"S", false, kRefused},
        {6, L"47°30'15\"SW", false, kRefused},
        {6, L"47°30'15\"x", false, kRefused},
        {6, L"47°30'15\"5", false, kRefused},
        {3, L"47 30 15 S", true, -kA},
        {3, L"47 30 15S", true, -kA},
        {3, L"47 30 15 w", true, -kA},
        {3, L"47 30 15 N", false, kRefused},
        {3, L"47 30 15 E", false, kRefused},
        {3, L"S 47 30 15", false, kRefused},
        {3, L"-47 30 15 S", false, kRefused},
        // White space around the text, not inside it.
        {6, L" 47°30'15\"", true, kA},
        {6, L"47°30'15\"  ", true, kA},
        {3, L" 47 30 15", true, kA},
        {3, L"\t47 30 15\r\n", true, kA},
        {6, L"47° 30'15\"", false, kRefused},
        {6, L"47°30' 15\"", false, kRefused},
        {6, L"47 °30'15\"", false, kRefused},
        // No number that is not finite, no '#' form.
        {3, L"47 30 15#", false, kRefused},
        {6, L"47°30'1e400\"", false, kRefused},
        {10, L"47.5", true, 47.5},   // a format outside the table reads a plain number
    };
    ExpectCases(std::begin(cases), std::end(cases));
    // Degrees past the largest double, and a long text read through the heap.
    bool ok = true;
    EXPECT_EQ(ParseAngle(3, WString(std::wstring(400, L'9') + L" 30 15"), ok), 0.0);
    EXPECT_FALSE(ok);
    const std::wstring seconds = L"15." + std::wstring(200, L'0');
    EXPECT_NEAR(ParseAngle(6, WString(L"47°30'" + seconds + L"\"S"), ok), -kA, 1e-12);
    EXPECT_TRUE(ok);
}

// Blank text is empty; the valid state only holds a value the data model takes as one.
TEST(AngleTextRules, StateIsValidOnlyForAValidValue)
{
    struct StateCase
    {
        int format;
        const wchar_t* text;
        std::int32_t state;
        double value;
    };
    const StateCase cases[] = {
        {0, L"", 1, 0.0},
        {0, L" ", 1, 0.0},
        {3, L" \t ", 1, 0.0},
        {6, L"\u3000", 1, 0.0},
        {0, L"12#", 0, 0.0},
        {1, L"12#", 0, 0.0},
        {4, L"1.#INF", 0, 0.0},
        {5, L"1.#QNAN", 0, 0.0},
        {0, L"1e999", 0, 0.0},
        {2, L"inf", 0, 0.0},
        {9, L"nan", 0, 0.0},
        {0, L"2.2250738585072014e-308", 0, 0.0},   // the smallest normal double is no valid value
        {0, L"1.7976931348623157e308", 0, 0.0},    // nor is the unset value
        {0, L"12.5", 2, 12.5},
        {1, L"12.3", 2, Dms(12, 30, 0)},
        {3, L"47 30 15", 2, kA},
        {6, L"47°30'15\"S", 2, -kA},
        {6, L"47°30'15\"x", 0, 0.0},
    };
    for (const StateCase& c : cases) {
        std::int32_t state = -1;
        const double value = ParseAngleState(c.format, WString(c.text), state);
        EXPECT_EQ(state, c.state) << c.format << " [" << WString(c.text).ToUtf8() << "]";
        EXPECT_NEAR(value, c.value, 1e-12) << c.format << " [" << WString(c.text).ToUtf8() << "]";
    }
}

namespace {

// How far a text of the format written with these decimals may be from the angle, in degrees: half
// its last place, and rounding of the packed number at the angle's magnitude.
double WrittenTolerance(int format, int decimals, double degrees)
{
    // The packed number's coarse steps below 4 decimals: degrees, tens of minutes, minutes, tens of seconds.
    static constexpr double kCoarseSeconds[4] = {3600.0, 600.0, 60.0, 10.0};
    const double rounding = 1e-12 * std::max(1.0, std::fabs(degrees));
    const int d = decimals;
    double halfPlaceSeconds = 0.0;
    switch (format) {
    case 0:
    case 5: return 0.5 * std::pow(10.0, -d) + rounding;
    case 1: halfPlaceSeconds = d < 4 ? kCoarseSeconds[d] / 2 : 0.5 * std::pow(10.0, -(d - 4)); break;
    case 4: halfPlaceSeconds = 0.5; break;
    default: halfPlaceSeconds = 0.5 * std::pow(10.0, -(std::max(d, 4) - 4)); break;
    }
    return halfPlaceSeconds / 3600.0 + rounding;
}

// The decimals that -1 stands for, as documented for each format.
int DefaultDecimals(int format)
{
    switch (format) {
    case 0:
    case 1: return 12;
    case 4: return 4;
    case 5: return 3;
    default: return 9;
    }
}

// Angles as surveys hold them: any direction, whole minutes and seconds, values next to a carry,
// and a few far outside one turn.
std::vector<double> SurveyAngles()
{
    std::mt19937 rng(20240605);
    std::uniform_real_distribution<double> turn(-360.0, 360.0);
    std::uniform_int_distribution<int> degrees(0, 359), minutes(0, 59), seconds(0, 59);
    std::uniform_real_distribution<double> far(-1e5, 1e5);
    std::vector<double> out;
    for (int i = 0; i < 120; ++i)
        out.push_back(turn(rng));
    for (int i = 0; i < 60; ++i)
        out.push_back(Dms(degrees(rng), minutes(rng), seconds(rng)));
    for (int i = 0; i < 60; ++i)
        out.push_back(-Dms(degrees(rng), 59, 59.99999999 + 1e-9 * (i % 10)));
    // Whole minutes, whose packed number a double often holds just below its decimal (0.7 is
    // 0.41999999999999998... packed).
    for (int i = 0; i < 60; ++i)
        out.push_back(Dms(degrees(rng), minutes(rng), 0));
    for (int i = 1; i < 10; ++i)
        out.push_back(0.1 * i);
    for (int i = 0; i < 20; ++i)
        out.push_back(far(rng));
    // Texts found by fuzzing: 0°42' once wrote 41'99.99...", 24°24' wrote 23'60.00...".
    for (const double v : {0.0, -0.0, 1e-9, -1e-9, 359.99999999999, 0.5 / 3600, 0.7, 24.4, 303.05})
        out.push_back(v);
    return out;
}

} // namespace

TEST(AngleTextRules, EveryWrittenTextReadsBack)
{
    std::vector<int> decimalsCounts{-1};
    for (int d = 0; d <= 20; ++d)
        decimalsCounts.push_back(d);
    for (int d : {25, 30, 40, 48, 64})
        decimalsCounts.push_back(d);
    int failures = 0;
    for (const double v : SurveyAngles()) {
        for (int format = 0; format <= 6; ++format) {
            for (const int decimals : decimalsCounts) {
                for (int hemisphere : {0, 1, 2}) {
                    if (hemisphere != 0 && format != 6)
                        continue;
                    const WString text = FormatAngle(format, v, decimals, hemisphere);
                    bool ok = false;
                    const double back = ParseAngle(format, text, ok);
                    const int d = decimals < 0 ? DefaultDecimals(format) : decimals;
                    const double tolerance = WrittenTolerance(format, format == 4 ? 4 : d, v);
                    const bool good = ok && std::fabs(back - v) <= tolerance;
                    if (!good && ++failures <= 10) {
                        ADD_FAILURE() << "format " << format << " decimals " << decimals << " hemisphere "
                                      << hemisphere << ": " << v << " -> [" << text.ToUtf8() << "] -> " << ok
                                      << " " << back << " (off by " << back - v << ", tolerance " << tolerance
                                      << ")";
                    }
                    // Read back, the angle writes the same text again, while the text's digits fit
                    // a double (and but for the sign of a zero, whose letter follows the sign bit).
                    if (ok && d <= 12 && std::fabs(v) < 360.0 && back != 0.0) {
                        const WString again = FormatAngle(format, back, decimals, hemisphere);
                        if (again != text && ++failures <= 10)
                            ADD_FAILURE() << "format " << format << " decimals " << decimals << ": [" << text.ToUtf8()
                                          << "] rewrites as [" << again.ToUtf8() << "]";
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}
