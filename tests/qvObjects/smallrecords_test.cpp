/*
 * Exercises small record types alone and through QVDataCloner, which carries objects from one
 * QVData to another. The cloner tests build a source and a target, copy across, and then compare
 * pointers to show that matching objects end up as a single one in the target. Management items
 * match by identifier there, while the feature codes and holes used have equal names. The
 * remaining tests cover loops in the item tree, the rule for status dates and a hole grid with
 * fewer holes than cells.
 */
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVManagement.h"
#include "qvObjects/QVRoadSurveyList.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

// Writes only the first identifier byte, which is enough to make two items match, as 9 and 9 do in
// the store test.
std::shared_ptr<QVManagementItem> Item(const wchar_t* name, unsigned char idByte = 0)
{
    auto item = std::make_shared<QVManagementItem>();
    item->SetName(name);
    QVManagementId id;
    id.bytes[0] = idByte;
    item->SetId(id);
    return item;
}

} // namespace

TEST(ManagementItem, AddChildRefusesLoops)
{
    auto a = Item(L"A");
    auto b = Item(L"B");
    auto c = Item(L"C");
    a->AddChild(b);
    b->AddChild(c);

    LogCapture cap;
    // The chain is now A, B, C from the top. Each of the next three calls would close a ring (A-A,
    // A-B-C-A, A-B-A), and a walk down the children would never end.
    a->AddChild(a); // itself
    c->AddChild(a); // its ancestor
    b->AddChild(a);
    EXPECT_EQ(cap.Count("qvObjects/QVManagement", 585), 3u);
    EXPECT_EQ(a->GetChildCount(), 1);
    EXPECT_EQ(c->GetChildCount(), 0);
    EXPECT_EQ(b->GetChildCount(), 1);

    // A second parent (no loop) is allowed.
    auto d = Item(L"D");
    // C now sits under both B and D, so an item can't be assumed to have a single parent.
    d->AddChild(c);
    EXPECT_EQ(d->GetChildCount(), 1);
    EXPECT_EQ(cap.Count("qvObjects/QVManagement", 585), 3u);
}

TEST(ManagementItem, StatusDateOnlyFromTwoAndKeptByLowerCopies)
{
    const zvl::DateTime date(2021, 3, 4, 5, 6, 7);
    zvl::DateTime out;
    struct Case
    {
        int status;
        bool withDate;
        bool hasDate;
    };
    // A date is taken only from status 2 upwards: -1 and 1 drop the one they are given.
    for (const Case& c : {Case{-1, true, false}, Case{1, true, false}, Case{2, true, true}, Case{5, true, true},
                          Case{2, false, false}})
    {
        QVManagementItem item;
        item.SetStatus(c.status, c.withDate ? &date : nullptr);
        EXPECT_EQ(item.GetStatus(), c.status);
        // With status 2 and no date the date is unset but readable.
        const bool readable = item.GetStatusDate(out);
        EXPECT_EQ(readable, c.status >= 2) << c.status;
        if (c.hasDate) {
            EXPECT_EQ(out, date);
        }
    }

    QVManagementItem destination;
    destination.SetStatus(3, &date);
    QVManagementItem lower;
    lower.SetStatus(1, nullptr);
    // Copying a lower status hides the date but does not erase it.
    destination.CopyFrom(lower, nullptr);
    EXPECT_EQ(destination.GetStatus(), 1);
    // Raising the status without a date uncovers the stored one: set with 3, hidden by the copied
    // 1, readable again at 2.
    destination.SetStatus(2, nullptr);
    ASSERT_TRUE(destination.GetStatusDate(out));
    EXPECT_EQ(out, date); // the earlier date stayed
}

TEST(ManagementStore, ClonerMergesItemsByIdentifierAcrossRuns)
{
    QVDataOptions options;
    QVData first(options);
    QVData second(options);
    QVData target(options);
    ASSERT_NE(target.GetManagement(), nullptr);
    auto one = Item(L"Same", 9);
    auto other = Item(L"Renamed", 9);
    ASSERT_TRUE(first.GetManagement()->AddItem(one));
    ASSERT_TRUE(second.GetManagement()->AddItem(other));

    QVDataCloner fromFirst(&first, &target);
    QVManagementItem* copy1 = fromFirst.CloneObject(one.get());
    // This cloner is new and has not seen the first run, so it can only arrive at copy1 through
    // what the target already holds. The differing name does not prevent the match.
    QVDataCloner fromSecond(&second, &target);
    QVManagementItem* copy2 = fromSecond.CloneObject(other.get());
    ASSERT_NE(copy1, nullptr);
    EXPECT_EQ(copy1, copy2);
    EXPECT_EQ(target.GetManagement()->GetItemCount(), 1);
    QVManagementId id;
    id.bytes[0] = 9;
    EXPECT_EQ(target.GetManagement()->FindItemById(id).get(), copy1);
}

TEST(RoadSurveyList, ClonerCopyUsesTheTargetDictionarysCodes)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto* code = new QVFeatureCode(L"KERB");
    source.GetOrCreateDataDictionary()->AddFeatureCode(code);
    auto* existing = new QVFeatureCode(L"KERB");
    target.GetOrCreateDataDictionary()->AddFeatureCode(existing);

    QVRoadSurveyList list;
    list.SetName(L"R");
    auto* item = new QVRoadSurveyItem();
    item->SetFeatureCode(code);
    item->SetValue(4, 77);
    item->SetSecondText(L"t");
    list.AddItem(item);
    list.AddItem(new QVRoadSurveyItem()); // without a code

    QVDataCloner cloner(&source, &target);
    QVRoadSurveyList copy;
    copy.CopyFrom(list, &cloner);
    ASSERT_EQ(copy.GetItemCount(), 2);
    EXPECT_EQ(copy.GetName(), zvl::WString(L"R"));
    // The item must point at the target's own code. Keeping the source pointer would tie the copy
    // to the lifetime of the source dictionary.
    EXPECT_EQ(copy.GetItem(0)->GetFeatureCode(), existing);
    EXPECT_EQ(copy.GetItem(0)->GetValue(4), 77u);
    EXPECT_EQ(copy.GetItem(0)->GetSecondText(), zvl::WString(L"t"));
    EXPECT_EQ(copy.GetItem(1)->GetFeatureCode(), nullptr);
    EXPECT_EQ(copy.GetItem(2), nullptr);
}

TEST(HoleDictionary, ShortGridAndHolesSharedByTwoCopies)
{
    QVHoleDictionary short4;
    short4.SetRows(2, 0, L"");
    short4.SetColumns(3, 0, L"");
    for (int i = 0; i < 4; ++i)
        short4.AddHole(std::make_shared<QVHole>());
    // Cells are filled row by row, with index row * columns + column. Two rows of three make 6
    // cells for 4 holes: (1, 0) is index 3 and exists, (1, 1) is index 4 and gives null.
    EXPECT_NE(short4.GetHoleAt(1, 0), nullptr);
    EXPECT_EQ(short4.GetHoleAt(1, 1), nullptr);

    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    QVHoleDictionary first;
    QVHoleDictionary second;
    // Two separate hole objects with the same name, one in each dictionary.
    for (QVHoleDictionary* dictionary : {&first, &second})
    {
        auto hole = std::make_shared<QVHole>();
        hole->SetName(L"H1");
        dictionary->AddHole(hole);
    }
    QVDataCloner cloner(&source, &target);
    QVHoleDictionary firstCopy;
    QVHoleDictionary secondCopy;
    firstCopy.CopyFrom(first, &cloner);
    secondCopy.CopyFrom(second, &cloner);
    // The first copy adds H1 to the target and the second finds it there, so both dictionaries
    // share one hole.
    ASSERT_EQ(target.GetHoles()->GetHoleCount(), 1);
    EXPECT_EQ(firstCopy.GetHole(0), target.GetHoles()->GetHole(0));
    EXPECT_EQ(secondCopy.GetHole(0), target.GetHoles()->GetHole(0));
}
