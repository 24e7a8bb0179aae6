/*
 * Checks QVStringIndex, which numbers wide strings from 0 in the order they are first added, and
 * the mapping of characters to trie slots beneath it. The StringIndex tests each build a fresh
 * index and drive it through Add and Find, which walk the trie one character at a time. A
 * character without a slot stops the walk and leaves a log record, so LogCapture counts show which
 * walk met it. One test uses up the whole number range to pin what happens at its end.
 */
#include "qvObjects/QVStringIndex.h"

#include "support/LogCapture.h"
#include "zvlutils/Trie.h"

#include <gtest/gtest.h>

#include <set>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

constexpr const char* kTrie = "trie";
// Add searches before it inserts, so one refused key can leave two records: 86 from the search and
// 61 from the insertion.
constexpr int kInsertNoSlot = 61;
constexpr int kFindNoSlot = 86;

// The n-th key of a family of distinct storable keys: n in base 64, written with one character per slot.
zvl::WString KeyOf(int n)
{
    static const wchar_t digits[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-";
    zvl::WString key;
    // The lowest digit comes first, and n = 0 still gives one character, "0". For 64 the result is
    // "01" and for 65535 it is "--F", so the keys stay short and differ.
    do
    {
        key += digits[n % 64];
        n /= 64;
    } while (n > 0);
    return key;
}

} // namespace

TEST(TrieSlot, MapsSixtyFourCharactersOntoDistinctSlots)
{
    std::set<int> slots;
    for (wchar_t ch = 0; ch < 0x3000; ++ch)
    {
        const int slot = zvl::TrieSlotOfChar(ch);
        if (slot < 0)
            continue;
        EXPECT_LT(slot, zvl::TrieSlotCount) << static_cast<int>(ch);
        EXPECT_TRUE(slots.insert(slot).second) << "slot " << slot << " given twice";
    }
    // The scan must meet 64 characters with a slot; fewer would mean that a storable character
    // lost its slot.
    EXPECT_EQ(slots.size(), 64u);
    for (wchar_t ch : {L' ', L'.', L'$', L'\0', static_cast<wchar_t>(0xE9), static_cast<wchar_t>(0x1F600)})
        EXPECT_EQ(zvl::TrieSlotOfChar(ch), -1) << static_cast<int>(ch);
}

TEST(StringIndex, NumbersDistinctKeysInOrderAndKeepsThem)
{
    LogCapture cap;
    QVStringIndex index;
    EXPECT_EQ(index.Add(L"alpha"), 0);
    EXPECT_EQ(index.Add(L"beta"), 1);
    EXPECT_EQ(index.Add(L"alpha"), 0);
    EXPECT_EQ(index.Add(L"Alpha"), 2); // case matters
    EXPECT_EQ(index.Find(L"beta"), std::optional<std::uint16_t>(1));
    EXPECT_EQ(index.Find(L"gamma"), std::nullopt);
    EXPECT_EQ(cap.Count(), 0u);
}

TEST(StringIndex, PrefixesAndEmptyKeyAreKeysOfTheirOwn)
{
    QVStringIndex index;
    EXPECT_EQ(index.Add(L"abc"), 0);
    // The nodes of "a" and "ab" exist but end no key yet.
    EXPECT_EQ(index.Find(L"ab"), std::nullopt);
    EXPECT_EQ(index.Find(L""), std::nullopt);
    EXPECT_EQ(index.Add(L"ab"), 1);
    EXPECT_EQ(index.Add(L""), 2);
    EXPECT_EQ(index.Add(L"abcd"), 3);
    EXPECT_EQ(index.Find(L"ab"), std::optional<std::uint16_t>(1));
    EXPECT_EQ(index.Find(L""), std::optional<std::uint16_t>(2));
    EXPECT_EQ(index.Find(L"abc"), std::optional<std::uint16_t>(0));
    EXPECT_EQ(index.Find(L"abcd"), std::optional<std::uint16_t>(3));
}

TEST(StringIndex, KeyWithoutSlotIsNeverStoredButSpendsAnIndex)
{
    LogCapture cap;
    QVStringIndex index;
    EXPECT_EQ(index.Add(L"$x"), 0);
    EXPECT_EQ(cap.Count(kTrie, kFindNoSlot), 1u);
    EXPECT_EQ(cap.Count(kTrie, kInsertNoSlot), 1u);
    EXPECT_EQ(index.Add(L"$x"), 1);
    EXPECT_EQ(cap.Count(kTrie, kFindNoSlot), 2u);
    EXPECT_EQ(cap.Count(kTrie, kInsertNoSlot), 2u);
    EXPECT_EQ(cap.Count(), 4u);

    cap.Clear();
    EXPECT_EQ(index.Find(L"$x"), std::nullopt);
    EXPECT_TRUE(cap.Has(kTrie, kFindNoSlot));
    EXPECT_EQ(cap.Count(), 1u);
}

TEST(StringIndex, StoppedInsertionLeavesItsPathUnmarked)
{
    LogCapture cap;
    QVStringIndex index;
    // The search stops at the missing node of "a" before it meets the space; the insertion
    // makes that node and then stops at the space.
    EXPECT_EQ(index.Add(L"a b"), 0);
    EXPECT_EQ(cap.Count(kTrie, kFindNoSlot), 0u);
    EXPECT_EQ(cap.Count(kTrie, kInsertNoSlot), 1u);
    // Now the search reaches the space.
    EXPECT_EQ(index.Add(L"a b"), 1);
    EXPECT_EQ(cap.Count(kTrie, kFindNoSlot), 1u);
    EXPECT_EQ(cap.Count(kTrie, kInsertNoSlot), 2u);

    EXPECT_EQ(index.Find(L"a"), std::nullopt);
    // The two stopped insertions spent 0 and 1, so the first key that is really stored gets 2.
    EXPECT_EQ(index.Add(L"a"), 2);
    EXPECT_EQ(index.Find(L"a"), std::optional<std::uint16_t>(2));
}

TEST(StringIndex, RefusesNewKeysOnceEveryIndexIsUsed)
{
    QVStringIndex index;
    constexpr int kIndices = 65535; // 0..65534; 65535 marks "no value"
    // ASSERT stops at the first wrong number, since the later additions would be off as well.
    for (int n = 0; n < kIndices; ++n)
        ASSERT_EQ(index.Add(KeyOf(n)), n);

    // The capture starts only after the filling, so the counts below belong to the refused key
    // alone.
    LogCapture cap;
    EXPECT_EQ(index.Add(KeyOf(kIndices)), QVStringIndex::kNoIndex);
    EXPECT_EQ(cap.Count("qvObjects/QVStringIndex", 30), 1u);
    EXPECT_EQ(index.Find(KeyOf(kIndices)), std::nullopt);

    // Known keys keep their indices, without a log record; nothing wrapped to 0.
    cap.Clear();
    EXPECT_EQ(index.Add(KeyOf(0)), 0);
    EXPECT_EQ(index.Add(KeyOf(kIndices - 1)), kIndices - 1);
    EXPECT_EQ(index.Find(KeyOf(kIndices - 1)), std::optional<std::uint16_t>(kIndices - 1));
    EXPECT_EQ(cap.Count(), 0u);

    EXPECT_EQ(index.Add(L"fresh"), QVStringIndex::kNoIndex);
    EXPECT_EQ(cap.Count("qvObjects/QVStringIndex", 30), 1u);
}

TEST(StringIndex, DestroysALongChainWithoutDeepRecursion)
{
    QVStringIndex index;
    zvl::WString key;
    // Makes one node per character, 200000 deep. The real check comes when index leaves scope: a
    // destructor that called itself for every child would need as many stack frames.
    for (int i = 0; i < 200000; ++i)
        key += L'x';
    EXPECT_EQ(index.Add(key), 0);
    EXPECT_EQ(index.Find(key), std::optional<std::uint16_t>(0));
}
