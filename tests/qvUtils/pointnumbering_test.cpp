/*
 * Checks how points get numeric names: a text form of a number that can grow past the int range,
 * and a sequence that hands out numbers not yet in use. Used numbers and names are registered
 * first, then Start picks the current number and the end of the block the pending names need, and
 * NameFor hands numbers out one by one. Once something is registered, nothing is handed out until
 * Start is called.
 */
#include "qvUtils/QVUtils.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using zvl::WString;
using zvl::qv::PointNumberSequence;
using zvl::qv::PointNumberText;

namespace {

// Order matters, because a name that needs a number advances the sequence for the names after it.
std::vector<std::wstring> Names(PointNumberSequence& seq, std::initializer_list<const wchar_t*> names)
{
    std::vector<std::wstring> out;
    for (const wchar_t* n : names)
        out.push_back(seq.NameFor(n).str());
    return out;
}

// Builds a started sequence. "X" is not a number, so each time it is added it counts as one more
// name needing a number, repeats included.
PointNumberSequence Started(std::initializer_list<int> used, int pending)
{
    PointNumberSequence seq;
    for (int u : used)
        seq.AddUsedNumber(u);
    for (int i = 0; i < pending; ++i)
        seq.AddUsedName(L"X");
    seq.Start();
    return seq;
}

} // namespace

TEST(PointNumberText, NormalisesIncrementsAndOrders)
{
    // Leading zeros go, and text with anything but digits becomes "0", as does empty text. The
    // value is not held to the int range: 99999999999 is kept whole.
    struct { const wchar_t* in; const wchar_t* norm; } cases[] = {
        {L"0042", L"42"}, {L"000", L"0"}, {L"", L"0"}, {L"12a", L"0"},
        {L"-5", L"0"}, {L" 7", L"0"}, {L"1 2", L"0"}, {L"99999999999", L"99999999999"},
    };
    for (auto& c : cases)
        EXPECT_EQ(PointNumberText(WString(c.in)).GetText().str(), c.norm) << c.in;

    PointNumberText t(WString(L"999"));
    ++t;
    EXPECT_EQ(t.GetText().str(), L"1000");
    PointNumberText big(2147483647);
    ++big;
    EXPECT_EQ(big.GetText().str(), L"2147483648");

    // Compared by value: as plain strings "9" would sort after "10".
    EXPECT_TRUE(PointNumberText(WString(L"9")) < PointNumberText(WString(L"10")));
    EXPECT_TRUE(PointNumberText(WString(L"19")) < PointNumberText(WString(L"20")));
    EXPECT_FALSE(PointNumberText(WString(L"10")) < PointNumberText(WString(L"10")));
    EXPECT_FALSE(PointNumberText(WString(L"20")) < PointNumberText(WString(L"19")));
}

// Only the plain decimal form from 0 to 2147483646 counts as a number; leading zeros, spaces or a
// sign make it an ordinary name, and so does 2147483647.
TEST(PointNumberSequence, NumberNames)
{
    PointNumberSequence seq;
    struct { const wchar_t* name; bool number; } cases[] = {
        {L"0", true}, {L"1", true}, {L"2147483646", true}, {L"2147483647", false},
        {L"", false}, {L"00", false}, {L"007", false}, {L" 7", false}, {L"7 ", false},
        {L"A1", false}, {L"-3", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(seq.IsNumberName(c.name), c.number) << c.name;
}

TEST(PointNumberSequence, HandsOutFreeNumbers)
{
    // With nothing registered the sequence works without Start, from 1.
    PointNumberSequence fresh;
    EXPECT_EQ(Names(fresh, {L"a", L"b", L"c"}), (std::vector<std::wstring>{L"1", L"2", L"3"}));

    PointNumberSequence seq;
    seq.AddUsedName(L"5");
    seq.AddUsedName(L"A");
    seq.AddUsedName(L"B");
    seq.Start();
    EXPECT_EQ(seq.GetCurrent(), 6);
    // "5" is already a number, so it comes back as it is and uses up none.
    EXPECT_EQ(Names(seq, {L"A", L"B", L"5"}), (std::vector<std::wstring>{L"6", L"7", L"5"}));

    PointNumberSequence zeros;
    zeros.AddUsedName(L"007");
    zeros.AddUsedName(L"0");
    zeros.AddUsedName(L"00");
    zeros.Start();
    // "007" and "00" count as pending names and only "0" as a used number, so the block is 1 to 2.
    EXPECT_EQ(zeros.GetCurrent(), 1);
    EXPECT_EQ(zeros.GetLastOfBlock(), 2);
}

TEST(PointNumberSequence, StartFindsGapsWhenNoRoomAfterMaximum)
{
    // Start prefers the numbers after the maximum, as in the last case. If the pending names do
    // not fit there, it takes the lowest gap that holds them all: with 2, 4, 5 and 9 used and
    // three pending, 1 and 3 are too narrow and 6 to 8 fits.
    struct { std::initializer_list<int> used; int pending; int current; int last; } cases[] = {
        {{1, 2, 2147483646}, 5, 3, 7},
        {{10, 2147483640}, 9, 1, 9},
        {{2, 4, 5, 9, 2147483646}, 3, 6, 8},
        {{3, 1, 2}, 2, 4, 5},
    };
    for (auto& c : cases) {
        PointNumberSequence seq = Started(c.used, c.pending);
        EXPECT_EQ(seq.GetCurrent(), c.current);
        EXPECT_EQ(seq.GetLastOfBlock(), c.last);
    }
}

TEST(PointNumberSequence, AdvanceSkipsUsedNumbers)
{
    PointNumberSequence seq = Started({1, 2, 3, 10, 12}, 0);
    EXPECT_EQ(seq.GetCurrent(), 13);

    // Used numbers below the maximum are skipped when a gap is chosen.
    PointNumberSequence gap = Started({1, 10, 11, 2147483646}, 3);
    EXPECT_EQ(gap.GetCurrent(), 2);
    std::vector<std::wstring> got;
    // Asks for more than the three pending names: the gap ends at 9, then 10 and 11 are stepped
    // over and 12 follows.
    for (int i = 0; i < 10; ++i)
        got.push_back(gap.NameFor(L"p").str());
    EXPECT_EQ(got, (std::vector<std::wstring>{L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"12", L"13"}));
}

TEST(PointNumberSequence, NoFreeNumberContinuesAsText)
{
    PointNumberSequence limit;
    limit.AddUsedNumber(2147483646);
    limit.AddUsedNumber(0);
    limit.AddUsedNumber(1);
    limit.Start();
    EXPECT_EQ(limit.GetCurrent(), 2147483647);
    EXPECT_EQ(limit.GetLastOfBlock(), 2147483647);
    EXPECT_EQ(Names(limit, {L"a", L"b"}), (std::vector<std::wstring>{L"2147483647", L"2147483648"}));
    // The int stays at its largest value while the names continue as text.
    EXPECT_EQ(limit.GetCurrent(), 2147483647);

    // A registered 2147483647 and pending names with no room after it: a gap below is used.
    PointNumberSequence top = Started({2147483645, 2147483646, 2147483647}, 1);
    EXPECT_EQ(top.GetCurrent(), 1);
    EXPECT_EQ(top.GetLastOfBlock(), 1);
}

TEST(PointNumberSequence, LastOfBlockAfterMaximumIgnoresSmallerUsedNumbers)
{
    // Used numbers below the current one do not pull the block back.
    PointNumberSequence seq = Started({1, 100}, 3);
    // The maximum is 100, so three pending names take 101 to 103, although 2 to 99 are free.
    EXPECT_EQ(seq.GetCurrent(), 101);
    EXPECT_EQ(seq.GetLastOfBlock(), 103);
    EXPECT_EQ(Names(seq, {L"a", L"b", L"c"}), (std::vector<std::wstring>{L"101", L"102", L"103"}));
}

TEST(PointNumberSequence, RegisteringStopsHandingOut)
{
    qvtest::LogCapture cap;
    PointNumberSequence seq;
    seq.AddUsedName(L"A");
    EXPECT_EQ(seq.GetCurrent(), 0);
    EXPECT_EQ(seq.GetCurrentText().str(), L"");
    EXPECT_EQ(seq.GetLastOfBlock(), 0);
    // Before Start an ordinary name gets empty text, while one that is already a number still
    // passes through.
    EXPECT_EQ(seq.NameFor(L"A").str(), L"");
    EXPECT_EQ(seq.NameFor(L"8").str(), L"8");
    EXPECT_GE(cap.Count(), 2u);
    seq.Start();
    EXPECT_EQ(seq.GetCurrentText().str(), L"1");

    PointNumberSequence copy;
    copy = seq;
    copy = copy;
    // The copy, also after assignment to itself, advances on its own: both sequences hand out 1.
    EXPECT_EQ(copy.NameFor(L"b").str(), L"1");
    EXPECT_EQ(seq.NameFor(L"b").str(), L"1");
}
