// The fast number text against the runtime's own reading and writing.
#include "zvlutils/Values.h"
#include "zvlutils/WString.h"

#include "support/NumberTextReference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

TEST(NumberText, PlainDecimalsReadAsWcstodReadsThem)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 rng(42);
    // Texts where rounding or range is hard: 9007199254740993 is 2^53 + 1, which no double holds,
    // 1e22 is the last power of ten a double holds exactly, and 4.9e-324 is the smallest
    // subnormal.
    const wchar_t* fixed[] = {L"0",         L"-0",           L"0.000",         L"123456.7890",       L"1e22",
                              L"1e23",      L"9007199254740993", L"0.1",       L"-.5",               L"5.",
                              L"1e-22",     L"123456789012345678901234567890", L"4.9e-324",  L"2.2250738585072011e-308",
                              L"1.7976931348623157e308", L"000000000000000000001.5", L"0.30000000000000004"};
    for (const wchar_t* text : fixed) {
        const wchar_t* end = nullptr;
        const double reference = qvtest::ReferenceStrToDouble(text, &end);
        wchar_t* ours = nullptr;
        EXPECT_TRUE(qvtest::SameDouble(zvl::StrToDouble(text, &ours), reference)) << text;
        EXPECT_EQ(ours, end) << text;
    }
    for (int i = 0; i < 200000; ++i) {
        std::wstring text;
        if (rng() % 4 == 0)
            text += L'-';
        // Up to 17 digits here and 17 after the point, more than a double can hold. Both parts can
        // be empty, which gives texts such as "-" or "." that hold no number; the end pointers
        // have to agree on those too.
        const int whole = static_cast<int>(rng() % 18);
        for (int k = 0; k < whole; ++k)
            text += static_cast<wchar_t>(L'0' + rng() % 10);
        if (rng() % 3 != 0) {
            text += L'.';
            const int part = static_cast<int>(rng() % 18);
            for (int k = 0; k < part; ++k)
                text += static_cast<wchar_t>(L'0' + rng() % 10);
        }
        if (rng() % 4 == 0)
            text += L"e" + std::to_wstring(static_cast<int>(rng() % 60) - 30);
        const wchar_t* end = nullptr;
        const double reference = qvtest::ReferenceStrToDouble(text.c_str(), &end);
        wchar_t* ours = nullptr;
        const double value = zvl::StrToDouble(text.c_str(), &ours);
        ASSERT_TRUE(qvtest::SameDouble(value, reference)) << std::string(text.begin(), text.end());
        ASSERT_EQ(ours, end) << std::string(text.begin(), text.end());
        // 7.0 is a marker: when ReadShortDecimal declines by returning 0, it must leave the output
        // untouched.
        double shortValue = 7.0;
        if (const std::size_t n = zvl::ReadShortDecimal(text.c_str(), text.size(), shortValue)) {
            ASSERT_TRUE(qvtest::SameDouble(shortValue, reference)) << std::string(text.begin(), text.end());
            // An accepted text must be read as far as the reference reads it. Taking 1.5 out of
            // 1.5e3 and stopping at the exponent would fail here.
            ASSERT_EQ(text.c_str() + n, end) << std::string(text.begin(), text.end());
        } else {
            ASSERT_EQ(shortValue, 7.0);
        }
    }
}

// The inline reader takes the short plain forms and leaves the others to ReadPlainDecimal.
TEST(NumberText, ShortDecimalsTakeOnlyTheCommonForm)
{
    // Passed below with the largest size_t as its count, so the count gives no useful bound and
    // the reader has to decline by what it finds in the text.
    const std::wstring longDigits(300, L'1');
    struct Case
    {
        const wchar_t* text;
        // The most characters the reader may use: 12.5 with a count of 2 reads as 12.
        std::size_t count;
        // Characters consumed, not the count given: "-0.5 " has five and reads four, leaving the
        // blank.
        std::size_t read;   // 0: declined
    };
    // Leading zeros are not significant, so twenty of them before 1.5 are accepted, while sixteen
    // significant digits are declined.
    const Case cases[] = {
        {L"123456.7890", 11, 11},
        {L"-0.5 ", 5, 4},
        {L"+.5", 3, 3},
        {L"5.", 2, 2},
        {L"000000000000000000001.5", 23, 23},
        {L"0.0000000000000000000001", 24, 24},    // 22 digits after the point
        {L"0.00000000000000000000001", 25, 0},    // 23
        {L"123456789012345", 15, 15},
        {L"1234567890123456", 16, 0},             // 16 significant digits
        {L"12.5", 2, 2},                          // the count ends the text
        {L"1e5", 3, 0},
        {L"1E5", 3, 0},
        {L"0x10", 4, 0},
        {L"", 0, 0},
        {L".", 1, 0},
        {L"-", 1, 0},
        {L" 1", 2, 0},
        {longDigits.c_str(), static_cast<std::size_t>(-1), 0},
    };
    for (const Case& c : cases) {
        double value = 7.0;
        EXPECT_EQ(zvl::ReadShortDecimal(c.text, c.count, value), c.read) << std::wstring(c.text).size();
        if (c.read == 0) {
            EXPECT_EQ(value, 7.0);
            continue;
        }
        // Starts from another value than 7.0, so two outputs that were never written cannot
        // compare equal.
        double plain = 9.0;
        EXPECT_EQ(zvl::ReadPlainDecimal(c.text, c.count, plain), c.read);
        EXPECT_TRUE(qvtest::SameDouble(value, plain));
    }
}

TEST(NumberText, FormatDecimalsWritesWhatPrintfWrites)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> spread(-1e7, 1e7);
    for (int i = 0; i < 100000; ++i) {
        // About one value in five is a whole number of thousandths. These include ties such as
        // 0.125 at two decimals, where the rounding has to match printf.
        const double v = rng() % 5 == 0 ? static_cast<double>(static_cast<long>(spread(rng))) / 1000.0 : spread(rng);
        const int decimals = static_cast<int>(rng() % 12);
        ASSERT_EQ(zvl::FormatDecimals(v, decimals), qvtest::ReferenceFormatDecimals(v, decimals)) << v << " " << decimals;
    }
}
