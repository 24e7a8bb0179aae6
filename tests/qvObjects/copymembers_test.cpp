#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCustomSymbols.h"
#include "qvObjects/QVManagement.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVHoleDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>

using namespace zvl::qv;

namespace {

zvl::WString W(const wchar_t* text) { return zvl::WString(text); }

QVKeyedText Keyed()
{
    QVKeyedText item(W(L"KEY"), W(L"VALUE"));
    item.SetName(W(L"NAME"));
    return item;
}

} // namespace

TEST(KeyedTextMembers, CopyMoveAndAssignKeepEveryText)
{
    const QVKeyedText source = Keyed();
    QVKeyedText copied(source);
    QVKeyedText assigned;
    assigned = source;
    QVKeyedText moveFrom = Keyed();
    QVKeyedText moved(std::move(moveFrom));
    QVKeyedText moveAssignFrom = Keyed();
    QVKeyedText moveAssigned;
    moveAssigned = std::move(moveAssignFrom);
    for (const QVKeyedText* item : {&copied, &assigned, &moved, &moveAssigned})
    {
        EXPECT_EQ(item->GetName(), W(L"NAME"));
        EXPECT_EQ(item->GetKey(), W(L"KEY"));
        EXPECT_EQ(item->GetText(), W(L"VALUE"));
    }
    // The moved-from item keeps its name; self-assignment changes nothing.
    EXPECT_EQ(moveFrom.GetName(), W(L"NAME"));
    QVKeyedText& self = moveAssigned;
    moveAssigned = std::move(self);
    EXPECT_EQ(moveAssigned.GetKey(), W(L"KEY"));

    const QVKeyedText empty;
    EXPECT_TRUE(empty.GetName().IsEmpty() && empty.GetKey().IsEmpty() && empty.GetText().IsEmpty());
    const QVKeyedText fromKey(W(L"K"), W(L"V"));
    EXPECT_TRUE(fromKey.GetName().IsEmpty());
}

TEST(CopyMembers, OwningClassesCannotBeCopiedIntoTwoOwners)
{
    // Classes that own what they point to delete their copy operations.
    static_assert(!std::is_copy_constructible_v<QVDataObject>);
    static_assert(std::is_copy_constructible_v<QVHole>);
}

TEST(CopyMembers, HoleCopyStartsWithoutItsSelfReference)
{
    auto hole = std::make_shared<QVHole>();
    hole->SetName(W(L"H1"));
    QVHole copy(*hole);
    EXPECT_EQ(copy.GetName(), W(L"H1"));
    EXPECT_TRUE(copy.weak_from_this().expired());
    auto held = std::make_shared<QVHole>();
    *held = *hole;
    EXPECT_EQ(held->weak_from_this().lock(), held);
}

TEST(CopyMembers, BlockAndHoleDictionaryCopiesShareTheirItems)
{
    auto block = std::make_shared<QVBlockDefinition>();
    block->SetName(W(L"B"));
    block->SetSecondName(W(L"B2"));
    auto point = std::make_shared<QVPoint>();
    block->AddObject(point);
    QVBlockDefinition copy(*block);
    EXPECT_EQ(copy.GetName(), W(L"B"));
    EXPECT_EQ(copy.GetSecondName(), W(L"B2"));
    EXPECT_TRUE(copy.weak_from_this().expired());
    EXPECT_EQ(point.use_count(), 3);
    auto held = std::make_shared<QVBlockDefinition>();
    *held = *block;
    EXPECT_EQ(held->weak_from_this().lock(), held);
    EXPECT_EQ(held->GetName(), W(L"B"));

    QVHoleDictionary dictionary;
    dictionary.SetName(W(L"D"));
    auto hole = std::make_shared<QVHole>();
    dictionary.AddHole(hole);
    QVHoleDictionary copied(dictionary);
    QVHoleDictionary assigned;
    assigned = dictionary;
    EXPECT_EQ(copied.GetName(), W(L"D"));
    EXPECT_EQ(assigned.GetName(), W(L"D"));
    EXPECT_EQ(hole.use_count(), 4);
}

TEST(CopyMembers, StoreAndSymbolLibraryShareTheirLists)
{
    QVManagementStore store;
    auto item = std::make_shared<QVManagementItem>();
    const std::uint8_t id[16] = {7};
    item->SetId(QVManagementId(id));
    item->SetName(W(L"I"));
    ASSERT_TRUE(store.AddItem(item));
    QVManagementStore copy(store);
    QVManagementStore assigned;
    assigned = store;
    ASSERT_EQ(copy.GetItemCount(), 1);
    EXPECT_EQ(copy.GetItem(0), item);
    EXPECT_EQ(assigned.GetItem(0), item);
    static_assert(std::is_copy_constructible_v<QVCustomSymbolsLibrary>);
    static_assert(std::is_copy_assignable_v<QVCustomSymbolsLibrary>);
}
