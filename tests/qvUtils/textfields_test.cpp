/*
 * Table-driven tests for the text helpers: splitting comma-separated fields, stripping quotes,
 * collapsing repeats, fitting text to a width, and measuring, cutting and converting text by its
 * bytes in the ANSI code page. Results come back as WString and are compared as std::wstring or as
 * raw bytes. The code page is a setting shared by the whole process, so the byte tests switch it
 * through a scope object and must keep that object alive while they call the helpers. Its
 * destructor puts the earlier page back, also when an ASSERT leaves the test early.
 */
#include "qvUtils/QVUtils.h"

#include "support/LogCapture.h"
#include "zvlutils/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using zvl::WString;
using namespace zvl::qv;

namespace {

std::vector<std::wstring> Strings(const std::vector<WString>& list)
{
    std::vector<std::wstring> out;
    for (const WString& s : list)
        out.push_back(s.str());
    return out;
}

// Sets the ANSI code page for one test.
class CodePageScope
{
public:
    // The current page is saved in the initializer list, before the body replaces it. A name that
    // is refused fails the test but does not stop it.
    explicit CodePageScope(const wchar_t* name) : m_previous(zvl::GetAnsiCodePage())
    {
        EXPECT_TRUE(zvl::SetAnsiCodePage(name));
    }
    ~CodePageScope() { zvl::SetAnsiCodePage(m_previous); }

private:
    WString m_previous;
};

} // namespace

TEST(SplitFiveFields, TakesAtMostFiveCleanedFields)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<std::wstring> fields;
    };
    // Blanks at the ends of a field and line breaks inside it go, so " x\r\ny " gives "xy". An
    // empty field between commas counts towards the five, which is why e and f are dropped in the
    // first case. A trailing comma adds no field after "a", yet a lone comma gives one empty
    // field.
    const Case cases[] = {
        {L"a, b ,,c,d,e,f", {L"a", L"b", L"", L"c", L"d"}},
        {L"a,", {L"a"}},
        {L"", {}},
        {L" x\r\ny ,\tz\n", {L"xy", L"z"}},
        {L",", {L""}},
    };
    for (const Case& c : cases) {
        // The entry already present must survive: the split appends to the list and does not clear
        // it.
        std::vector<WString> fields{WString(L"kept")};
        EXPECT_TRUE(SplitFiveFields(c.text, fields));
        std::vector<std::wstring> expected{L"kept"};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(Strings(fields), expected) << c.text;
    }
}

TEST(SplitFieldsMerging, FoldsTheSurplusIntoTheMergeField)
{
    struct Case
    {
        int expected;
        int merge;
        std::vector<std::wstring> fields;
    };
    // The text has four fields. With 3 expected and merge 1 the surplus is one, so field 1 takes
    // in its neighbour and becomes "b,c". Merge -1 drops the surplus instead, and expected -1
    // keeps all four. Merged text keeps its inner blanks, as in "a, b,c", and too few fields are
    // not padded.
    const Case cases[] = {
        {3, 1, {L"a", L"b,c", L"d"}},
        {3, -1, {L"a", L"b", L"c"}},
        {5, 1, {L"a", L"b", L"c", L"d"}},
        {-1, -1, {L"a", L"b", L"c", L"d"}},
        {2, 0, {L"a, b,c", L"d"}},
        {1, 0, {L"a, b,c, d"}},
        {4, 4, {L"a", L"b", L"c", L"d"}},   // no surplus: nothing to merge
    };
    for (const Case& c : cases) {
        std::vector<WString> fields;
        EXPECT_TRUE(SplitFieldsMerging(L"a, b,c, d", fields, c.expected, c.merge));
        EXPECT_EQ(Strings(fields), c.fields) << c.expected << " " << c.merge;
    }
}

TEST(SplitFieldsMerging, RefusesAMergeFieldThatDoesNotExist)
{
    qvtest::LogCapture log;
    // With a surplus to fold, the merge index must lie below the expected count, so 3 with 3 is
    // refused. The 4 with 4 case of the previous test passes because four fields leave no surplus.
    for (const auto& [expected, merge] : {std::pair{3, 4}, std::pair{3, 3}, std::pair{0, 0}, std::pair{-1, 0}}) {
        std::vector<WString> fields;
        EXPECT_FALSE(SplitFieldsMerging(L"a,b,c,d", fields, expected, merge)) << expected << " " << merge;
        EXPECT_TRUE(fields.empty());
    }
    EXPECT_EQ(log.Count("qvUtils/QVUtils", 2131), 4u);
}

TEST(StripQuotes, RemovesSurroundingQuotes)
{
    // A leading quote decides: without one, a closing quote stays. In "a"bc" an inner quote comes
    // before the last, and just the first is removed.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"\"abc\"", L"abc"},  {L"\"a\"bc\"", L"a\"bc\""}, {L"abc\"", L"abc\""},
        {L"\"", L""},          {L"\"abc", L"abc"},           {L"", L""},
        {L"\"\"", L""},
    };
    for (const auto& [in, out] : cases) {
        WString text(in);
        StripQuotes(text);
        EXPECT_EQ(text.str(), out) << in;
    }
}

TEST(CollapseRepeats, KeepsOneOfEachRunAndTrimsTheEnds)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"__a___b__", L"a_b"}, {L"____", L""}, {L"_", L""}, {L"a_b", L"a_b"}, {L"", L""}, {L"_a", L"a"},
    };
    for (const auto& [in, out] : cases) {
        WString text(in);
        CollapseRepeats(text, L'_');
        EXPECT_EQ(text.str(), out) << in;
    }
}

TEST(FitText, GivesExactlyTheWidth)
{
    EXPECT_EQ(FitText(L'.', 6, false, L"ab", 0).str(), L"ab....");
    EXPECT_EQ(FitText(L'.', 6, true, L"ab", 0).str(), L"....ab");
    // The last argument holds columns back from the text: 4 - 1 leaves three characters, and the
    // filler makes up the fourth.
    EXPECT_EQ(FitText(L' ', 4, false, L"abcdef", 1).str(), L"abc ");
    EXPECT_EQ(FitText(L' ', 4, false, L"abcd", 0).str(), L"abcd");
    EXPECT_EQ(FitText(L' ', 0, false, L"abc", 0).str(), L"");
    EXPECT_EQ(FitText(L' ', -5, true, L"abc", 0).str(), L"");
    // A reserve above the width keeps nothing of the text.
    EXPECT_EQ(FitText(L'*', 3, false, L"abcdef", 200).str(), L"***");
    EXPECT_EQ(Spaces(3).str(), L"   ");
    EXPECT_EQ(Spaces(0).str(), L"");
    EXPECT_EQ(Spaces(-2).str(), L"");
}

TEST(CombineCheckResults, MapsBothFlags)
{
    // The two mixed cases have different codes, so swapped arguments would show.
    EXPECT_EQ(CombineCheckResults(true, true), 42);
    EXPECT_EQ(CombineCheckResults(true, false), 24);
    EXPECT_EQ(CombineCheckResults(false, true), 23);
    EXPECT_EQ(CombineCheckResults(false, false), 22);
}

TEST(CodePageBytes, CountsAnsiBytes)
{
    {
        CodePageScope cp(L"CP1252");
        EXPECT_EQ(AnsiByteLength(L"caf\u00e9"), 4);
        EXPECT_EQ(AnsiByteLength(L"\u3042"), 1);   // not in the code page: '?'
        EXPECT_EQ(AnsiByteLength(L""), 0);
    }
    CodePageScope cp(L"CP932");
    // One byte for the letter and two for each kana: 1 + 2 + 2.
    EXPECT_EQ(AnsiByteLength(L"a\u3042\u3044"), 5);
}

TEST(CodePageBytes, TruncatesOnWholeCharacters)
{
    struct Case
    {
        const wchar_t* codePage;
        const wchar_t* text;
        int limit;
        const wchar_t* head;
        // Bytes of the limit left unused. For CP932 and limit 4, "a" and U+3042 take 3, the next
        // character would make 5, so 1 remains. A negative limit gives 0.
        int remaining;
    };
    const Case cases[] = {
        {L"CP1252", L"\u00e9t\u00e9s", 3, L"\u00e9t\u00e9", 0},
        {L"CP1252", L"abc", 10, L"abc", 7},
        {L"CP1252", L"abc", -4, L"", 0},
        {L"CP1252", L"a\u3042b", 2, L"a\u3042", 0},   // '?' is one byte
        {L"CP932", L"a\u3042\u3044", 2, L"a", 1},      // the lead byte of U+3042 does not fit
        {L"CP932", L"a\u3042\u3044", 3, L"a\u3042", 0},
        {L"CP932", L"a\u3042\u3044", 4, L"a\u3042", 1},
        {L"CP932", L"\u3042", 1, L"", 1},
        {L"CP932", L"\U0001F600x", 1, L"\U0001F600", 0},   // not encodable: '?'
    };
    for (const Case& c : cases) {
        CodePageScope cp(c.codePage);
        WString text(c.text);
        // No case expects -99, so a call that leaves it unset fails.
        int remaining = -99;
        const WString head = TruncateToCodePageBytes(text, c.limit, remaining);
        EXPECT_EQ(head.str(), c.head) << c.text << " " << c.limit;
        EXPECT_EQ(remaining, c.remaining) << c.text << " " << c.limit;
        // The argument keeps the tail, so head and tail together restore the input, including
        // characters that count as '?'.
        EXPECT_EQ(head.str() + text.str(), std::wstring(c.text));
    }
}

TEST(CodePageBytes, CopiesIntoANarrowBuffer)
{
    CodePageScope cp(L"CP1252");
    char buffer[6];
    // The filler makes zero padding visible.
    std::memset(buffer, 'x', sizeof buffer);
    CopyToNarrowBuffer(L"ab\u00e9", buffer, 6);
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\xe9\0\0\0", 6));
    CopyToNarrowBuffer(L"abcdefgh", buffer, 6);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");   // fills it without a terminator
    buffer[0] = 'q';
    CopyToNarrowBuffer(L"abc", buffer, 0);
    EXPECT_EQ(buffer[0], 'q');
    CopyToNarrowBuffer(L"abc", nullptr, 4);
}

TEST(CodePageBytes, NarrowBufferEndsOnAWholeCharacter)
{
    // "a日本b一" character by character, in each code page's bytes.
    struct Page
    {
        const wchar_t* name;
        std::vector<std::string> chars;
    };
    const Page pages[] = {
        {L"CP932", {"a", "\x93\xfa", "\x96\x7b", "b", "\x88\xea"}},
        {L"CP936", {"a", "\xc8\xd5", "\xb1\xbe", "b", "\xd2\xbb"}},
    };
    for (const Page& page : pages) {
        CodePageScope cp(page.name);
        // The text takes 8 bytes, so the sizes run from a cut inside a character to spare room.
        // Size 4 holds 1 + 2 bytes and one zero, since the next character needs two.
        for (int size = 1; size <= 10; ++size) {
            // The whole characters that fit, then zero bytes.
            std::string want;
            for (const std::string& c : page.chars) {
                if (want.size() + c.size() > static_cast<std::size_t>(size))
                    break;
                want += c;
            }
            want.resize(static_cast<std::size_t>(size), '\0');
            std::string buffer(static_cast<std::size_t>(size), 'x');
            CopyToNarrowBuffer(L"a\u65e5\u672cb\u4e00", buffer.data(), size);
            EXPECT_EQ(buffer, want) << WString(page.name).ToUtf8() << " size " << size;
        }
    }
}

TEST(CodePageBytes, ConvertsLongTextAndFollowsTheSetting)
{
    std::wstring text;
    for (int i = 0; i < 5000; ++i)
        text += L"\u00e9a\u20ac";
    CodePageScope cp(L"CP1252");
    const std::string bytes = zvl::WideToAnsi(WString(text));
    // Each of these characters is one byte in CP1252.
    ASSERT_EQ(bytes.size(), text.size());
    // The literal is split because "\xe9a" would be read as one longer hex escape.
    EXPECT_EQ(bytes.substr(0, 3), "\xe9" "a\x80");
    EXPECT_EQ(zvl::AnsiToWide(bytes).str(), text);
    // Switching inside the scope must affect the very next conversion; the destructor still
    // restores the page saved at the start.
    ASSERT_TRUE(zvl::SetAnsiCodePage(L"CP932"));
    EXPECT_EQ(zvl::WideToAnsi(L"\u3042"), "\x82\xa0");
    EXPECT_EQ(zvl::AnsiToWide("\x82\xa0\x82").str(), L"\u3042");   // cut lead byte left out
    EXPECT_EQ(zvl::AnsiToWide("\xa0" "a").str(), L"\ufffd" L"a");
}

TEST(CodePageBytes, TablesAgreeWithTheConverter)
{
    for (const wchar_t* name : {L"CP1252", L"CP1251", L"ISO-8859-2", L"CP932", L"CP437"}) {
        CodePageScope cp(name);
        std::wstring all;
        for (wchar_t c = 1; c < 0x3100; ++c)
            all += c;
        all += L"\U0001F600\xD800\xDFFF";
        std::string expected;
        // The explicit converter supplies the reference, so without it there is nothing to
        // compare.
        ASSERT_TRUE(zvl::WideToCodePage(WString(all), name, expected));
        EXPECT_EQ(zvl::WideToAnsi(WString(all)), expected) << name;
        EXPECT_EQ(static_cast<std::size_t>(AnsiByteLength(WString(all))), expected.size()) << name;
        std::string bytes;
        for (int b = 1; b < 256; ++b)
            bytes += static_cast<char>(b);
        // In CP932 0x81 is a lead byte, so there the input ends in half a character.
        bytes += "a\x81";
        WString wide;
        ASSERT_TRUE(zvl::CodePageToWide(bytes, name, wide));
        EXPECT_EQ(zvl::AnsiToWide(bytes), wide) << name;
    }
}
