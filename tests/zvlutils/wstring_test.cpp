/*
 * Exercises the wide string class and its free helpers: case folding, number text, editing,
 * splitting, conversions and ordering. Two tests change the process locale to show that folding
 * and number text do not depend on it, and both restore it for the tests that follow. Number
 * reading comes in two forms, checked side by side: one without an argument takes what it can from
 * the front, the other takes the whole text or refuses and leaves its output alone.
 */
#include "zvlutils/Values.h"
#include "zvlutils/WString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <string>

using zvl::WString;

TEST(WString, CompareNoCaseFoldsBeyondAscii)
{
    struct Case { const wchar_t* a; const wchar_t* b; bool equal; };
    // The Greek row needs three forms to fold together, since the final "ς" of the first word
    // stands against "Σ" in the second. "ß" is the same on both sides.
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
    // Ignoring case, "a" comes before "B"; the plain Compare below goes by code, where "b" (98) is
    // above "B" (66).
    EXPECT_LT(WString(L"a").CompareNoCase(L"B"), 0);
    EXPECT_GT(WString(L"b").Compare(L"B"), 0);
}

TEST(WString, CaseFoldingIgnoresProcessLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied, because a later setlocale call may overwrite the text behind the returned pointer.
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(WString(L"ÉCOLE").CompareNoCase(L"école"), 0);
    std::setlocale(LC_ALL, saved.c_str());
}

namespace {

// A decimal-comma process locale for the scope. The test programs run under CTest with a
// generated de_DE.UTF-8 (LOCPATH); there it must be found, elsewhere its absence skips.
class CommaLocale
{
public:
    CommaLocale()
    {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_saved = old ? old : "C";
        // A failed setlocale changes nothing, so an inactive object leaves the old locale in force
        // and the destructor's restore does no harm.
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    bool Active() const { return m_active; }

private:
    std::string m_saved;
    bool m_active = false;
};

} // namespace

TEST(WString, NumbersIgnoreProcessLocale)
{
    CommaLocale locale;
    if (!locale.Active()) {
        if (std::getenv("LOCPATH"))
            FAIL() << "the generated de_DE.UTF-8 locale is missing";
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    }
    // The process locale really writes a decimal comma; otherwise nothing below is shown.
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.1f", 1.5);
    ASSERT_STREQ(buf, L"1,5");

    double d = 0;
    EXPECT_TRUE(WString(L" 1.5 ").ToDouble(d));
    EXPECT_DOUBLE_EQ(d, 1.5);
    // The whole-text form stops at the comma and refuses, rather than taking 1 or, by the locale,
    // 1.5.
    EXPECT_FALSE(WString(L"1,5").ToDouble(d));
    // Without an argument the leading number is enough, and the unit after it is ignored.
    EXPECT_DOUBLE_EQ(WString(L"2.75 m").ToDouble(), 2.75);
    EXPECT_EQ(WString::Format(L"%.3f", 2.25), WString(L"2.250"));
    EXPECT_EQ(WString::FromDouble(0.1), WString(L"0.1"));
    EXPECT_EQ(WString::FromDouble(-1234.5, 2), WString(L"-1234.50"));
    wchar_t* end = nullptr;
    const wchar_t* text = L"6.5e1x";
    EXPECT_EQ(zvl::StrToDouble(text, &end), 65.0);
    // "6.5e1" is five characters long, so the end pointer rests on the "x".
    EXPECT_EQ(end, text + 5);

    {
        // The runtime's own formatted reading and writing, as callers use them.
        zvl::CLocaleScope scope;
        double v = 0;
        int used = 0;
        // The result is 1 because %n does not count as a conversion; it stores 4, the characters
        // read for "3.25".
        ASSERT_EQ(std::swscanf(L"3.25;x", L"%lf%n", &v, &used), 1);
        EXPECT_EQ(v, 3.25);
        EXPECT_EQ(used, 4);
        std::swprintf(buf, 64, L"%23.17E", 0.5);
        // The text fills the width of 23 exactly: "5.", 17 decimals and "E-01". No leading blanks
        // are expected.
        EXPECT_STREQ(buf, L"5.00000000000000000E-01");
    }
    // The scope ends: the thread's locale is the process's again.
    std::swprintf(buf, 64, L"%.1f", 1.5);
    EXPECT_STREQ(buf, L"1,5");
}

TEST(WString, IntegerTextSaturatesOrRefuses)
{
    // Out of range, the form without an argument stops at the nearest limit of int.
    EXPECT_EQ(WString(L"99999999999999999999").ToInt(), INT_MAX);
    EXPECT_EQ(WString(L"-99999999999").ToInt(), INT_MIN);
    EXPECT_EQ(WString(L"12abc").ToInt(), 12);
    EXPECT_EQ(WString(L"abc").ToInt(), 0);
    int v = 7;
    // One above INT_MAX: the form with an output refuses instead of clamping, and `v` keeps its 7.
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

TEST(WString, NulInsideNumberTextIsACharacter)
{
    // "1", NUL, "2" and friends: the whole text is not a number.
    const std::wstring texts[] = {std::wstring(L"1\0" L"2", 3), std::wstring(L"1\0", 2),
                                  std::wstring(L"\0" L"1", 2), std::wstring(L" 7 \0", 4)};
    // The texts were built with explicit lengths, since a plain pointer would end at the NUL.
    // Reading through c_str() without checking the length would see "1" and wrongly accept it.
    for (const std::wstring& t : texts) {
        SCOPED_TRACE(t.size());
        int i = 5;
        long long ll = 5;
        double d = 5.0;
        EXPECT_FALSE(WString(t).ToInt(i));
        EXPECT_FALSE(WString(t).ToInt64(ll));
        EXPECT_FALSE(WString(t).ToDouble(d));
        EXPECT_FALSE(zvl::ParseInt(WString(t), i));
        EXPECT_EQ(i, 5);
        EXPECT_EQ(ll, 5);
        EXPECT_EQ(d, 5.0);
    }
}

TEST(WString, EditingClampsOutOfRangeArguments)
{
    WString s(L"abcdef");
    EXPECT_EQ(s.Mid(2, 2), WString(L"cd"));
    // A negative start becomes 0 and the count stays whole, so this gives two characters and not
    // none.
    EXPECT_EQ(s.Mid(-3, 2), WString(L"ab"));
    EXPECT_EQ(s.Mid(4, 100), WString(L"ef"));
    EXPECT_EQ(s.Mid(10), WString(L""));
    EXPECT_EQ(s.Find(L'c'), 2);
    EXPECT_EQ(s.Find(L"de", 1), 3);
    EXPECT_EQ(s.Find(L'z'), -1);
    EXPECT_EQ(s.Find(L'a', 100), -1);
    // Outside the text the answer is the NUL character.
    EXPECT_EQ(s.GetAt(-1), 0);
    s.Delete(1, 2);
    EXPECT_EQ(s, WString(L"adef"));
    // Neither call has a character to remove: one starts behind the end, the other before the
    // start.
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
    // `pos` carries the place from one call to the next and turns -1 when no piece is left. It has
    // to be tested after the call and before the push, or an extra empty piece would be stored.
    for (WString t = s.Tokenize(L",;", pos); pos != -1; t = s.Tokenize(L",;", pos))
        got.push_back(t);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], WString(L"a"));
    EXPECT_EQ(got[2], WString(L"c"));
    // Four commas make five pieces: "", "a", "", "b;c" and "". The semicolon separates nothing
    // here, whereas Tokenize took each character of its list as a separator.
    EXPECT_EQ(s.Split(L",").size(), 5u);
    EXPECT_EQ(s.Split(L",", true).size(), 2u); // "a", "b;c"
}

TEST(WString, ConversionsRoundTrip)
{
    WString s(L"Zürich \U0001F600 €");
    EXPECT_EQ(WString::FromUtf8(s.ToUtf8()), s);
    EXPECT_EQ(WString::FromUtf16(s.ToUtf16()), s);
    // The emoji is one character in the string but a surrogate pair in UTF-16, hence one unit
    // more.
    EXPECT_EQ(s.ToUtf16().size(), static_cast<std::size_t>(s.GetLength() + 1));
    // The literal is split so that "b" is not read as part of the hex escape.
    EXPECT_EQ(WString::FromUtf8(std::string("a\xff" "b")), WString(L"a\uFFFDb"));
    // The first two bytes of a three-byte sequence: each one gives its own replacement character.
    EXPECT_EQ(WString::FromUtf8(std::string("\xe2\x82")), WString(L"\uFFFD\uFFFD"));
    EXPECT_EQ(WString::Format(L"%ls-%d", L"x", 5), WString(L"x-5"));
}

TEST(WString, ListAndRangeHelpers)
{
    const std::vector<WString> list{L"A", L"Straße", L""};
    EXPECT_TRUE(zvl::ContainsString(list, L"Straße"));
    EXPECT_TRUE(zvl::ContainsString(list, L""));
    EXPECT_FALSE(zvl::ContainsString(list, L"a"));   // case counts
    EXPECT_FALSE(zvl::ContainsString({}, L"A"));

    const struct
    {
        const wchar_t* a;
        std::size_t countA;
        const wchar_t* b;
        std::size_t countB;
        int order;
    } cases[] = {
        {L"abc", 3, L"abd", 3, -1},
        {L"abc", 2, L"abd", 2, 0},        // only the ranges count
        {L"ab", 2, L"abc", 3, -1},
        {L"b", 1, L"abc", 3, 1},
        {L"\U0001F600", 1, L"\uFFFF", 1, 1},   // code points compare unsigned
        {L"", 0, L"", 0, 0},
    };
    // Results are exactly -1, 0 or 1, so swapping the two ranges must give the negated value. When
    // one range is the start of the other, the shorter comes first.
    for (const auto& c : cases) {
        EXPECT_EQ(zvl::CompareChars(c.a, c.countA, c.b, c.countB), c.order) << WString(c.a).ToUtf8();
        EXPECT_EQ(zvl::CompareChars(c.b, c.countB, c.a, c.countA), -c.order) << WString(c.a).ToUtf8();
    }
}
