/*
 * Pins down the numeric helpers with tables of inputs and exact or near-exact results: decimal
 * rounding, number text, feet and inches, calibration and sized memory blocks. Most tables hold a
 * boundary next to an ordinary case, and the loop prints the failing row through SCOPED_TRACE.
 * Parsers are handed a variable with a known value, so a refusal can be seen to leave it
 * untouched. Formatting and parsing of feet are also run against each other, within the error that
 * rounding allows.
 */
#include "zvlutils/Memory.h"
#include "zvlutils/Values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using zvl::WString;

// Halves go away from zero, judged on the decimal digits: 2.5 gives 3 and -2.5 gives -3. The value
// 0.49999999999999994 must give 0, though adding 0.5 to it in binary already yields 1. A negative
// count rounds left of the point, so 1250 at -2 becomes 1300.
TEST(Round, DecimalRounding)
{
    const struct
    {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},          // 2.67499999... in binary
        {1.005, 2, 1.01},
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {0.49999999999999994, 0, 0.0},
        {9.995, 2, 10.0},          // carry into a new digit
        {999.9996, 3, 1000.0},
        {0.0005, 3, 0.001},
        {0.0004, 3, 0.0},
        {1234.5678, -2, 1200.0},
        {1250.0, -2, 1300.0},
        {123.456, 10, 123.456},    // nothing to round
        {1e300, 2, 1e300},
        {12.3456789, 4, 12.3457},
        {-0.00015, 4, -0.0002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        EXPECT_EQ(zvl::Round(c.value, c.decimals), c.expected);
    }

    // EXPECT_EQ holds -0.0 and 0.0 equal, so the kept sign needs signbit; NaN equals nothing, so
    // it needs isnan.
    EXPECT_TRUE(std::signbit(zvl::Round(-0.0004, 3)));
    EXPECT_TRUE(std::isnan(zvl::Round(std::nan(""), 2)));
    EXPECT_EQ(zvl::Round(-INFINITY, 2), -INFINITY);
    // The digit sits at the 324th decimal place, so rounding at the 400th changes nothing.
    EXPECT_EQ(zvl::Round(5e-324, 400), 5e-324);
    EXPECT_EQ(zvl::Round(1.7976931348623157e308, -308), 1.7976931348623157e308);   // 2e308 would overflow
    // The rounding unit 1e400 is far more than twice the value, so the nearest multiple is 0.
    EXPECT_EQ(zvl::Round(1.7976931348623157e308, -400), 0.0);
    EXPECT_EQ(zvl::Round(4.9e-300, -400), 0.0);
}

// Unlike Round, which keeps the sign of a result of zero, the text drops it: -0.004 at two
// decimals is "0.00".
TEST(NumberText, FormatDecimals)
{
    const struct
    {
        double value;
        int decimals;
        const wchar_t* text;
    } cases[] = {
        {1234.5, 2, L"1234.50"},
        {2.675, 2, L"2.68"},          // rounded on the decimal text, not the binary value
        {-2.5, 0, L"-3"},
        {-0.004, 2, L"0.00"},         // no negative zero
        {-0.0, 3, L"0.000"},
        {9.9996, 3, L"10.000"},
        {12.5, -1, L"13"},            // a negative count is 0
        {1e21, 1, L"1000000000000000000000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " / " << c.decimals);
        EXPECT_EQ(zvl::FormatDecimals(c.value, c.decimals), WString(c.text));
    }
}

TEST(NumberText, FeetAndInchesRoundTrip)
{
    const struct
    {
        double feet;
        int decimals;
        const wchar_t* text;
    } cases[] = {
        {5.5, 2, L"5'6.00\""},
        {-2.25, 0, L"-2'3\""},
        {0.0, 1, L"0'0.0\""},
        {-0.0001, 2, L"0'0.00\""},          // rounds to zero: no sign
        {1.0 - 0.001 / 12, 2, L"1'0.00\""},  // 11.999 inches carry into the next foot
        {3.0 + 1.0 / 24, 12, L"3'0.500000000\""},   // decimals capped at 9
    };
    // 5.5 feet are 66 inches, hence 5 feet and 6.00 inches. The inches are rounded before they are
    // split from the feet, or 11.999 would show as 12.00 inches instead of one more foot.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.feet << " / " << c.decimals);
        const WString text = zvl::FormatFeetAndInches(c.feet, c.decimals);
        EXPECT_EQ(text, WString(c.text));
        double back = 99.0;
        ASSERT_TRUE(zvl::ParseFeetAndInches(text, back)) << text.ToUtf8();
        // Half a unit of the last inch digit, turned into feet: at two decimals 0.5 / 12 * 0.01,
        // about 0.00042. The min repeats the cap of nine decimals, and 1e-12 leaves room for
        // binary error.
        EXPECT_NEAR(back, c.feet, 0.5 / 12 * std::pow(10.0, -std::min(c.decimals, 9)) + 1e-12);
    }
    // Values that cannot be counted in inches fall back to the decimal form.
    EXPECT_EQ(zvl::FormatFeetAndInches(1e300, 0).Find(L'\''), -1);
    // Compared as text, because the two NaN values themselves would never be equal.
    EXPECT_EQ(zvl::FormatFeetAndInches(std::nan(""), 2), zvl::FormatDecimals(std::nan(""), 2));
}

// The foot mark or the inch mark gives a number its unit. After a foot mark the inch mark may be
// left out, so "5'6" is 5.5, but a bare "5" is refused. One sign at the front covers the whole
// length; a second sign, an exponent or a decimal comma is refused.
TEST(NumberText, ParseFeetAndInches)
{
    const struct
    {
        const wchar_t* text;
        double feet;
    } accepted[] = {
        {L"5'6\"", 5.5},
        {L" 5 ' 6.5 \" ", 5.0 + 6.5 / 12},
        {L"5'6", 5.5},
        {L"-2'", -2.0},
        {L"+ 18\"", 1.5},
        {L".5'", 0.5},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(WString(c.text).ToUtf8());
        double feet = 0.0;
        EXPECT_TRUE(zvl::ParseFeetAndInches(c.text, feet));
        EXPECT_DOUBLE_EQ(feet, c.feet);
    }
    // 400 nines are beyond the range of a double. The string must outlive `refused`, which holds a
    // pointer into it.
    const std::wstring huge = std::wstring(400, L'9') + L"'";
    const wchar_t* refused[] = {L"", L"5", L"'6\"", L"5'6\"x", L"5''", L"1e3'", L"5,5'", L"--5'", L"5'-6\"",
                                huge.c_str()};
    for (const wchar_t* text : refused) {
        // Cut to 20 characters so that the long row does not flood the trace.
        SCOPED_TRACE(WString(text).Left(20).ToUtf8());
        double feet = 7.0;
        EXPECT_FALSE(zvl::ParseFeetAndInches(text, feet));
        // A refusal leaves the caller's value as it was.
        EXPECT_EQ(feet, 7.0);
    }
}

TEST(NumberText, ParseIntTakesTheWholeText)
{
    int v = 0;
    EXPECT_TRUE(zvl::ParseInt(L" 12 ", v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(zvl::ParseInt(L"-2147483648", v));
    EXPECT_EQ(v, -2147483648);
    for (const wchar_t* text : {L"", L"  ", L"3x", L"1.5", L"2147483648", L"0x10"}) {
        // Reset for each text, so a value stored by an earlier row cannot hide in the comparison.
        // The refused 2147483648 is one above the largest int.
        v = 5;
        EXPECT_FALSE(zvl::ParseInt(text, v)) << WString(text).ToUtf8();
        EXPECT_EQ(v, 5);
    }
}

TEST(Value16, DefaultIsZeroAndCopiesWhole)
{
    // Exactly 16 bytes means no padding, so the memcmp below covers the whole object.
    static_assert(sizeof(zvl::Value16) == 16);
    zvl::Value16 a;
    for (unsigned char b : a.bytes)
        EXPECT_EQ(b, 0);
    // The last byte is the one changed, so a copy or comparison that stops early would show.
    a.bytes[15] = 7;
    const zvl::Value16 b = a;
    EXPECT_EQ(std::memcmp(a.bytes, b.bytes, 16), 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, zvl::Value16());
}

TEST(Calibration, ComputedValues)
{
    const struct
    {
        unsigned kind;
        double value;
        bool inverse, direct;
        std::optional<double> extra;
        double expected;
    } cases[] = {
        {1, 100.0, false, false, 0.002, 100.002},
        {1, 100.0, true, false, 0.002, 99.998},
        {1, 100.0, false, true, 2.0, 100.002},     // millimetres
        {1, -5.0, false, false, 1.0, -4.0},
        {1, 42.0, false, false, std::nullopt, 42.0},
        {2, 1000.0, false, false, 10.0, 1000.01},  // 10 ppm
        {2, 1000.0, true, false, 10.0, 1000.0 / 1.00001},
        {2, 1000.0, false, true, 1.5, 1500.0},     // the factor itself
        {2, 1000.0, true, true, 2.0, 500.0},
        {2, 0.0, false, false, 10.0, 0.0},
        {2, 7.0, false, true, std::nullopt, 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value);
        EXPECT_TRUE(zvl::IsCalibrationApplicable(c.kind, c.value, c.inverse));
        EXPECT_NEAR(zvl::ComputeCalibration(c.kind, c.value, c.inverse, c.direct, c.extra), c.expected, 1e-9);
    }
    // Calibrating and taking it out again gives the value back.
    const double v = zvl::ComputeCalibration(2, 1234.5, false, false, -35.0);
    // Multiplies by 0.999965 (-35 ppm) first, then divides by the same factor.
    EXPECT_NEAR(zvl::ComputeCalibration(2, v, true, false, -35.0), 1234.5, 1e-9);
}

// A refusal is reported as 0.0, which is also the proper result for a kind 2 value of 0;
// IsCalibrationApplicable tells the two apart. Negative values are refused for kind 2, while kind
// 1 takes them.
TEST(Calibration, NotApplicableGivesZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        unsigned kind;
        double value;
    } refused[] = {{0, 1.0}, {3, 1.0}, {7, 1.0}, {1, nan}, {1, INFINITY}, {2, -1.0}, {2, nan}};
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value);
        EXPECT_FALSE(zvl::IsCalibrationApplicable(c.kind, c.value, false));
        EXPECT_FALSE(zvl::IsCalibrationApplicable(c.kind, c.value, true));
        EXPECT_EQ(zvl::ComputeCalibration(c.kind, c.value, false, false, 1.0), 0.0);
    }
    // Unusable corrections.
    EXPECT_EQ(zvl::ComputeCalibration(1, 5.0, false, false, nan), 0.0);
    EXPECT_EQ(zvl::ComputeCalibration(2, 5.0, false, true, 0.0), 0.0);        // factor 0
    // -1e6 ppm gives 1 - 1e6 / 1e6 = 0, which could not be divided out again.
    EXPECT_EQ(zvl::ComputeCalibration(2, 5.0, false, false, -1e6), 0.0);      // factor 0
    EXPECT_EQ(zvl::ComputeCalibration(2, 1e308, false, true, 10.0), 0.0);     // overflow
}

TEST(Memory, AllocAndSizedFree)
{
    void* a = zvl::Alloc(24);
    void* b = zvl::Alloc(0);
    void* c = zvl::Alloc(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two empty blocks alive together still have distinct addresses, and each is freed with the
    // size it was asked for.
    EXPECT_NE(b, c);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
    std::memset(a, 0xAB, 24);
    zvl::Free(a, 24);
    zvl::Free(b, 0);
    zvl::Free(c, 0);
    // A null pointer is accepted whatever size comes with it.
    zvl::Free(nullptr, 8);
}
