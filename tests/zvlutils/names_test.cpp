/*
 * Checks the name helpers with tables of name, length limit and rule set. What FixName returns
 * must pass IsValidName under the same limit and rule set, except when no character is left to
 * keep: then the result is empty and still invalid.
 */
#include "zvlutils/Names.h"

#include <gtest/gtest.h>

using zvl::WString;

TEST(Names, PrepareNameKeepsTheName)
{
    for (const wchar_t* name : {L"", L" a,b ", L"P-1\tA"})
        EXPECT_EQ(zvl::PrepareName(name), WString(name));
}

TEST(Names, FixedNamesPassTheirRuleSet)
{
    const struct
    {
        const wchar_t* name;
        // 0 sets no limit, so the last row keeps all eight characters. An underscore put before a
        // leading digit counts towards the limit: 9abc with limit 3 becomes _9a.
        int limit;
        int ruleSet;
        const wchar_t* fixed;
    } cases[] = {
        {L"Pt 1", 50, 1, L"Pt 1"},
        {L"a/b:c*?\"<>|d", 50, 1, L"a_b_c______d"},
        {L"  job.  ", 50, 1, L"job"},
        {L"tab\there", 50, 1, L"tab_here"},
        {L"abcdef", 3, 1, L"abc"},
        {L"ab. cd", 3, 1, L"ab"},         // the cut leaves a dot and a blank at the end
        {L"Straße 5", 50, 1, L"Straße 5"},
        {L"Pt 1", 50, 4, L"Pt_1"},
        {L"1st", 50, 4, L"_1st"},
        {L"Straße", 50, 4, L"Stra_e"},
        {L"9abc", 3, 4, L"_9a"},
        {L"any<thing>", 4, 2, L"any<"},    // other rule sets: only the limit
        {L"no limit", 0, 4, L"no_limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << WString(c.name).ToUtf8() << " rule " << c.ruleSet);
        const WString fixed = zvl::FixName(c.name, c.limit, c.ruleSet);
        EXPECT_EQ(fixed, WString(c.fixed));
        EXPECT_TRUE(zvl::IsValidName(fixed, c.limit, c.ruleSet));
        // Fixing is idempotent.
        EXPECT_EQ(zvl::FixName(fixed, c.limit, c.ruleSet), fixed);
    }
}

TEST(Names, InvalidNames)
{
    // Each row breaks one rule. The limit holds even under rule set 7, where abcd has four
    // characters for three places.
    const struct
    {
        const wchar_t* name;
        int limit;
        int ruleSet;
    } invalid[] = {
        {L"", 50, 1}, {L"", 50, 4}, {L"", 50, 2},
        {L"abcd", 3, 1}, {L"abcd", 3, 4}, {L"abcd", 3, 7},
        {L"a/b", 50, 1}, {L" a", 50, 1}, {L"a ", 50, 1}, {L"a.", 50, 1}, {L"a\x7f", 50, 1},
        {L"a-b", 50, 4}, {L"2a", 50, 4}, {L"ä", 50, 4},
    };
    for (const auto& c : invalid)
        EXPECT_FALSE(zvl::IsValidName(c.name, c.limit, c.ruleSet))
            << WString(c.name).ToUtf8() << " rule " << c.ruleSet;

    // Names that have nothing left stay empty, and so stay invalid.
    EXPECT_TRUE(zvl::FixName(L"", 50, 4).IsEmpty());
    // Blanks and dots are both dropped at the ends, so nothing remains here.
    EXPECT_TRUE(zvl::FixName(L" . ", 50, 1).IsEmpty());
}
