/*
 * Checks the selection rules of QVFilter: bits for categories and for extras, a list of codes
 * compared with an object's name, and lists of names kept per category. An empty list places no
 * restriction, and its first entry turns it into a list of the only accepted values. Bit numbers
 * wrap at 64, while the categories of the name lists are used as they are.
 */
#include "qvUtils/QVFilter.h"

#include "qvObjects/QVObjectBases.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>

using zvl::qv::QVFilter;
using zvl::qv::QVNamedObject;

TEST(Filter, NewFilterSelectsNothingAndAcceptsEverything)
{
    const QVFilter filter;
    EXPECT_TRUE(filter.IsEmpty());
    EXPECT_FALSE(filter.NeedsCoordinates());
    EXPECT_FALSE(filter.HasCodes());
    // Without listed names the category does not matter, not even a negative one.
    for (int category : {0, 3, 35, 63, -1})
        EXPECT_TRUE(filter.AcceptsName(category, L"any"));
    QVNamedObject named;
    named.SetName(L"L1");
    EXPECT_TRUE(filter.AcceptsCode(&named));
    EXPECT_TRUE(filter.AcceptsCode(nullptr));
}

// Every number selects bit (k & 63): wrapping above 63 and the residue for negative numbers.
TEST(Filter, CategoryAndExtraNumbersSelectTheirResidueBit)
{
    struct Case { int selected; int asked; };
    // Examples: 127 & 63 is 63, -1 has all bits set and gives 63, INT_MIN has its low six bits
    // clear and gives 0, and 69 is 64 + 5, so it meets 5.
    const Case cases[] = {{64, 0}, {0, 64}, {127, 63}, {-1, 63}, {-64, 0}, {INT_MIN, 0}, {INT_MAX, 63}, {5, 69}};
    for (const Case& c : cases) {
        QVFilter filter;
        filter.SelectKind(c.selected);
        EXPECT_TRUE(filter.IsKindSelected(c.asked)) << c.selected << " " << c.asked;
        // Selecting with one number and deselecting with the other must leave nothing behind,
        // which shows that both reach the same bit. It also empties the filter for the extra bits
        // that follow.
        filter.DeselectKind(c.asked);
        EXPECT_TRUE(filter.IsEmpty()) << c.selected;
        filter.SelectExtra(c.selected);
        EXPECT_TRUE(filter.IsExtraSelected(c.asked)) << c.selected;
        filter.DeselectExtra(c.asked);
        EXPECT_TRUE(filter.IsEmpty()) << c.selected;
    }
}

TEST(Filter, IsOnlyKindCountsCategoriesBelow36AndNoExtraBits)
{
    QVFilter filter;
    EXPECT_FALSE(filter.IsOnlyKind(5));
    filter.SelectKind(5);
    EXPECT_TRUE(filter.IsOnlyKind(5));
    EXPECT_FALSE(filter.IsOnlyKind(4));
    filter.SelectKind(40);
    EXPECT_TRUE(filter.IsOnlyKind(5)); // bit 40 is not counted
    EXPECT_FALSE(filter.IsOnlyKind(40));
    // A single extra bit is enough to make the answer false, although category 5 is still the only
    // one counted.
    filter.SelectExtra(0);
    EXPECT_FALSE(filter.IsOnlyKind(5));
    filter.DeselectExtra(0);
    // 35 is the last category that counts, so two are now selected. The extra bit was removed
    // first so that it cannot be the cause.
    filter.SelectKind(35);
    EXPECT_FALSE(filter.IsOnlyKind(5));
}

TEST(Filter, NeedsCoordinatesForDatasetCategoriesAndExtraBitZero)
{
    for (int category = 0; category < 64; ++category) {
        // A fresh filter per round ties the answer to one bit; the loop also covers 36 to 63,
        // where false is expected.
        QVFilter filter;
        filter.SelectKind(category);
        const bool expected = category == 0 || category == 1 || category == 3 || category == 4 || category == 10 ||
                              category == 11 || category == 13 || category == 15 || category == 16 ||
                              category == 18 || category == 19 || category == 22 || category == 24 || category == 26;
        EXPECT_EQ(filter.NeedsCoordinates(), expected) << category;
    }
    QVFilter extra;
    extra.SelectExtra(0);
    EXPECT_TRUE(extra.NeedsCoordinates());
    QVFilter numbered;
    numbered.SelectExtra(1);
    EXPECT_FALSE(numbered.NeedsCoordinates());
}

TEST(Filter, NamesPerCategory)
{
    QVFilter filter;
    // AddName returns the number of names listed afterwards. An empty name is not stored, so it
    // does not start to restrict the category.
    EXPECT_EQ(filter.AddName(3, L""), 0u);
    EXPECT_EQ(filter.GetListedNameCount(3), 0u);
    EXPECT_TRUE(filter.AcceptsName(3, L"x"));

    EXPECT_EQ(filter.AddName(3, L"Road"), 1u);
    EXPECT_EQ(filter.AddName(3, L"Road"), 2u); // duplicates stay
    EXPECT_TRUE(filter.AcceptsName(3, L"Road"));
    EXPECT_FALSE(filter.AcceptsName(3, L"road"));
    EXPECT_TRUE(filter.AcceptsName(4, L"anything"));
    // 67 & 63 is 3, so a wrapped key would find the list holding "Road" and reject this name.
    EXPECT_TRUE(filter.AcceptsName(67, L"anything")); // map keys are not wrapped
    EXPECT_EQ(filter.GetListedName(3, 1), zvl::WString(L"Road"));

    // Removing the list lifts the restriction instead of leaving a category that accepts nothing.
    filter.ClearCategoryNames(3);
    EXPECT_EQ(filter.GetListedNameCount(3), 0u);
    EXPECT_TRUE(filter.AcceptsName(3, L"x"));
    filter.ClearCategoryNames(9); // no entry: nothing happens
    EXPECT_EQ(filter.GetListedNameCount(9), 0u);
}

TEST(Filter, CodesSelectByName)
{
    QVNamedObject layer;
    layer.SetName(L"TREES");
    QVFilter filter;
    filter.AddCode(L"TREES");
    EXPECT_TRUE(filter.AcceptsCode(&layer));
    // A null object is treated as having an empty name, which "TREES" does not match.
    EXPECT_FALSE(filter.AcceptsCode(nullptr));
    layer.SetName(L"trees");
    EXPECT_FALSE(filter.AcceptsCode(&layer));
    // Unlike AddName, AddCode stores an empty string, hence the count of 2 below.
    filter.AddCode(L"");
    EXPECT_TRUE(filter.AcceptsCode(nullptr)); // the empty code matches the empty name
    EXPECT_EQ(filter.GetCodeCount(), 2u);
    filter.ClearCodes();
    EXPECT_TRUE(filter.AcceptsCode(&layer));
}

TEST(Filter, OutOfRangeReadsLogAndAnswerEmpty)
{
    // The capture has to exist before the reads whose log entries it is asked for.
    qvtest::LogCapture log;
    QVFilter filter;
    EXPECT_TRUE(filter.GetCode(0).IsEmpty());
    EXPECT_TRUE(log.Has("qvUtils/QVFilter", QVFilter::kLogCodeIndex));
    EXPECT_TRUE(filter.GetListedName(3, 0).IsEmpty());
    EXPECT_TRUE(log.Has("qvUtils/QVFilter", QVFilter::kLogNameIndex));
    filter.AddName(3, L"a");
    // The same log code was already recorded above; without clearing, the next check would pass on
    // that older entry.
    log.Clear();
    // One name is listed, so index 1 is the first one out of range.
    EXPECT_TRUE(filter.GetListedName(3, 1).IsEmpty());
    EXPECT_TRUE(log.Has("qvUtils/QVFilter", QVFilter::kLogNameIndex));
    EXPECT_EQ(filter.GetListedNameCount(4), 0u); // asking creates no entry
}

TEST(Filter, CopiesAreIndependentAndClearEmptiesAll)
{
    QVFilter source;
    source.SelectKind(3);
    source.SelectExtra(1);
    source.AddCode(L"C");
    source.AddName(3, L"N");
    QVFilter copy(source);
    QVFilter assigned;
    // This name must be gone after the assignment, which replaces the lists and does not merge
    // them.
    assigned.AddName(7, L"old");
    assigned = source;
    const QVFilter& same = assigned;
    assigned = same; // to itself: nothing changes
    for (const QVFilter* f : {&copy, &assigned}) {
        EXPECT_TRUE(f->IsKindSelected(3));
        EXPECT_TRUE(f->IsExtraSelected(1));
        EXPECT_EQ(f->GetCode(0), zvl::WString(L"C"));
        EXPECT_EQ(f->GetListedName(3, 0), zvl::WString(L"N"));
    }
    EXPECT_EQ(assigned.GetListedNameCount(7), 0u);
    // Clearing the source must not reach the copy, which still has its name at the end.
    source.Clear();
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_FALSE(source.HasCodes());
    EXPECT_EQ(source.GetListedNameCount(3), 0u);
    EXPECT_EQ(copy.GetListedNameCount(3), 1u);
}
