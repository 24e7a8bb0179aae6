#include "zvlutils/WString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>

using zvl::WString;

TEST(WString, CompareNoCaseFoldsBeyondAscii)
{
    struct Case { const wchar_t* a; const wchar_t* b; bool equal; };
    const Case cases[] = {
        {L"abc", L"ABC", true},
        {L"Straße", L"STRAßE", true},
        {L"ÄÖÜ", L"äöü", true},
        {L"Σίσυφος", L"ΣΊΣΥΦΟΣ", true},
        {L"ПРИВЕТ", L"привет", true},
        {L"abc", L"abd", false},
        {L"abc", L"ab", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WString(c.a).CompareNoCase(c.b) == 0, c.equal) << WString(c.a).ToUtf8();
    EXPECT_LT(WString(L"a").CompareNoCase(L"B"), 0);
    EXPECT_GT(WString(L"b").Compare(L"B"), 0);
}

TEST(WString, CaseFoldingIgnoresProcessLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(WString(L"ÉCOLE").CompareNoCase(L"école"), 0);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(WString, NumbersIgnoreProcessLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    // A locale with a decimal comma, when the machine has one.
    bool have = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    double d = 0;
    EXPECT_TRUE(WString(L" 1.5 ").ToDouble(d));
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_EQ(WString::Format(L"%.3f", 2.25), WString(L"2.250"));
    EXPECT_EQ(WString::FromDouble(0.1), WString(L"0.1"));
    EXPECT_EQ(WString::FromDouble(-1234.5, 2), WString(L"-1234.50"));
    std::setlocale(LC_ALL, saved.c_str());
    (void)have;
}

TEST(WString, IntegerTextSaturatesOrRefuses)
{
    EXPECT_EQ(WString(L"99999999999999999999").ToInt(), INT_MAX);
    EXPECT_EQ(WString(L"-99999999999").ToInt(), INT_MIN);
    EXPECT_EQ(WString(L"12abc").ToInt(), 12);
    EXPECT_EQ(WString(L"abc").ToInt(), 0);
    int v = 7;
    EXPECT_FALSE(WString(L"2147483648").ToInt(v));
    EXPECT_FALSE(WString(L"12abc").ToInt(v));
    EXPECT_FALSE(WString(L"").ToInt(v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(WString(L" -42 ").ToInt(v));
    EXPECT_EQ(v, -42);
    double d = 3;
    EXPECT_FALSE(WString(L"1.5x").ToDouble(d));
    EXPECT_EQ(d, 3);
}

TEST(WString, EditingClampsOutOfRangeArguments)
{
    WString s(L"abcdef");
    EXPECT_EQ(s.Mid(2, 2), WString(L"cd"));
    EXPECT_EQ(s.Mid(-3, 2), WString(L"ab"));
    EXPECT_EQ(s.Mid(4, 100), WString(L"ef"));
    EXPECT_EQ(s.Mid(10), WString(L""));
    EXPECT_EQ(s.Find(L'c'), 2);
    EXPECT_EQ(s.Find(L"de", 1), 3);
    EXPECT_EQ(s.Find(L'z'), -1);
    EXPECT_EQ(s.Find(L'a', 100), -1);
    EXPECT_EQ(s.GetAt(-1), 0);
    s.Delete(1, 2);
    EXPECT_EQ(s, WString(L"adef"));
    s.Delete(10, 1);
    s.Delete(-1, 1);
    EXPECT_EQ(s, WString(L"adef"));
    s.InsertText(1, L"XY");
    EXPECT_EQ(s, WString(L"aXYdef"));
    EXPECT_EQ(s.Replace(L'X', L'_'), 1);
    EXPECT_EQ(WString(L"a.b.c").Replace(L".", L"::"), 2);
    WString t(L"--x--");
    t.TrimChar(L'-');
    EXPECT_EQ(t, WString(L"x"));
    WString u(L" \t y \n");
    EXPECT_EQ(u.Trim(), WString(L"y"));
    WString v(L"abcdef");
    v.Truncate(3);
    EXPECT_EQ(v, WString(L"abc"));
}

TEST(WString, TokenizeSkipsEmptyPiecesAndSplitKeepsThem)
{
    WString s(L",a,,b;c,");
    int pos = 0;
    std::vector<WString> got;
    for (WString t = s.Tokenize(L",;", pos); pos != -1; t = s.Tokenize(L",;", pos))
        got.push_back(t);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], WString(L"a"));
    EXPECT_EQ(got[2], WString(L"c"));
    EXPECT_EQ(s.Split(L",").size(), 5u);
    EXPECT_EQ(s.Split(L",", true).size(), 2u); // "a", "b;c"
}

TEST(WString, ConversionsRoundTrip)
{
    WString s(L"Zürich \U0001F600 €");
    EXPECT_EQ(WString::FromUtf8(s.ToUtf8()), s);
    EXPECT_EQ(WString::FromUtf16(s.ToUtf16()), s);
    EXPECT_EQ(s.ToUtf16().size(), static_cast<std::size_t>(s.GetLength() + 1));
    EXPECT_EQ(WString::FromUtf8(std::string("a\xff" "b")), WString(L"a\uFFFDb"));
    EXPECT_EQ(WString::FromUtf8(std::string("\xe2\x82")), WString(L"\uFFFD\uFFFD"));
    EXPECT_EQ(WString::Format(L"%ls-%d", L"x", 5), WString(L"x-5"));
}
