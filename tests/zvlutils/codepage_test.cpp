/*
 * Checks the conversion between wide text and the bytes of a named code page, plus the
 * process-wide ANSI code page that the unnamed conversions use. Tables of cases feed one call each
 * and compare the whole result, with a replacement character where the input has no counterpart.
 * Tests that switch the ANSI code page hold an AnsiGuard, because the setting outlives the test
 * that changed it.
 */
#include "zvlutils/CodePage.h"

#include <gtest/gtest.h>

#include <string>

using zvl::WString;

namespace {

// Restores the ANSI code page a test changed.
struct AnsiGuard
{
    // Read when the guard is created, so a guard has to be declared before the first
    // SetAnsiCodePage of its test. The destructor also runs when an ASSERT leaves the test early.
    WString saved = zvl::GetAnsiCodePage();
    ~AnsiGuard() { zvl::SetAnsiCodePage(saved); }
};

} // namespace

TEST(CodePage, AnsiDefaultsToWindowsLatin1)
{
    EXPECT_EQ(zvl::GetAnsiCodePage(), WString(L"CP1252"));
    // Characters that Latin-1 lacks but the Windows code page has.
    EXPECT_EQ(zvl::WideToAnsi(L"\u20AC\u201Ca\u00E9\u201D"), std::string("\x80\x93" "a\xE9\x94"));
    // The literal is split before the letter a because a hex escape takes in every hex digit after
    // it, and a is one.
    EXPECT_EQ(zvl::AnsiToWide(std::string("\x80\x93" "a\xE9\x94")), WString(L"\u20AC\u201Ca\u00E9\u201D"));
}

TEST(CodePage, EncodesWithReplacementForMissingCharacters)
{
    struct Case
    {
        const wchar_t* text;
        const char* codePage;
        std::string bytes;
    } cases[] = {
        {L"abc", "CP1252", "abc"},
        {L"a\u4E2Db", "CP1252", "a?b"},          // not in the code page
        {L"a\U0001F600b", "CP1252", "a?b"},      // beyond the basic plane
        {L"x\xD800y", "CP1252", "x?y"},          // a lone surrogate is no character
        {L"\u4E2D", "932", "\x92\x86"},          // a number names the Windows code page
        {L"\u0160", "ISO-8859-2", "\xA9"},
        {L"\u00E9", "UTF-8", "\xC3\xA9"},
        {L"", "CP1252", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        // Seeded so that the empty-text row shows the output is overwritten, not left alone or
        // appended to.
        std::string out = "stale";
        ASSERT_TRUE(zvl::WideToCodePage(c.text, WString::FromUtf8(c.codePage), out));
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(CodePage, DecodesWithReplacementAndDropsACutCharacterAtTheEnd)
{
    struct Case
    {
        std::string bytes;
        const char* codePage;
        // Null marks the row with an embedded zero byte: a plain pointer would end after the a, so
        // that row is compared with a string of explicit length 3.
        const wchar_t* text;
    } cases[] = {
        {"\x81" "a", "CP1252", L"\uFFFDa"},             // a byte the code page leaves undefined
        {"\x92\x86" "a", "CP932", L"\u4E2Da"},
        {"a\x92", "CP932", L"a"},                       // lead byte without its trail byte
        {"a\xC3", "UTF-8", L"a"},
        {"\xFF" "b", "UTF-8", L"\uFFFDb"},
        {std::string("a\0b", 3), "CP1252", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        WString out = L"stale";
        ASSERT_TRUE(zvl::CodePageToWide(c.bytes, WString::FromUtf8(c.codePage), out));
        if (c.text)
            EXPECT_EQ(out, WString(c.text));
        else
            EXPECT_EQ(out, WString(L"a\0b", 3));
    }
}

TEST(CodePage, UnknownOrUnsafeCodePageNamesAreRefused)
{
    AnsiGuard guard;
    const wchar_t* names[] = {L"", L"NO-SUCH-CODEPAGE", L"CP1252//IGNORE", L"UTF-8//TRANSLIT", L"CP\u00E91252"};
    for (const wchar_t* name : names) {
        SCOPED_TRACE(WString(name).ToUtf8());
        EXPECT_FALSE(zvl::IsCodePageKnown(name));
        // Both outputs start filled, so a refused name is seen to empty them instead of leaving
        // old text behind.
        std::string bytes = "stale";
        EXPECT_FALSE(zvl::WideToCodePage(L"a", name, bytes));
        EXPECT_TRUE(bytes.empty());
        WString text = L"stale";
        EXPECT_FALSE(zvl::CodePageToWide("a", name, text));
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_FALSE(zvl::SetAnsiCodePage(name));
        EXPECT_EQ(zvl::GetAnsiCodePage(), guard.saved);
    }
}

TEST(CodePage, AnsiCodePageIsAProcessSetting)
{
    AnsiGuard guard;
    ASSERT_TRUE(zvl::SetAnsiCodePage(L"932"));
    // The bare number is accepted and reads back in its CP form.
    EXPECT_EQ(zvl::GetAnsiCodePage(), WString(L"CP932"));
    EXPECT_EQ(zvl::WideToAnsi(L"\u4E2D"), std::string("\x92\x86"));
    EXPECT_EQ(zvl::AnsiToWide("\x92\x86"), WString(L"\u4E2D"));
    ASSERT_TRUE(zvl::SetAnsiCodePage(L"CP1252"));
    EXPECT_EQ(zvl::WideToAnsi(L"\u4E2D"), std::string("?"));
}

TEST(CodePage, NarrowTextOfAString)
{
    AnsiGuard guard;
    const WString text(L"Zürich € 日");
    const zvl::AString ansi(text, zvl::AString::AStringAnsi);
    EXPECT_EQ(ansi.str(), std::string("Z\xFCrich \x80 ?"));
    // Ten bytes for ten characters: six letters, two spaces, 0x80 for the euro sign and ? for the
    // character CP1252 lacks.
    EXPECT_EQ(ansi.GetLength(), 10);
    EXPECT_EQ(zvl::AString(text, 99).str(), ansi.str());   // unknown conversions use the ANSI code page
    EXPECT_EQ(zvl::AString(text, zvl::AString::AStringUtf8).str(), text.ToUtf8());
    ASSERT_TRUE(zvl::SetAnsiCodePage(L"CP1251"));
    // The bytes are now the CP1251 codes, so the conversion follows the setting at the time of the
    // call.
    EXPECT_EQ(zvl::AString(L"Жк", 0).str(), std::string("\xC6\xEA"));
    EXPECT_STREQ(zvl::AString().c_str(), "");
}
