/*
 * Checks what a copied, assigned or moved object takes from its source: values are carried over,
 * referenced items are shared, road survey items are cloned, and classes that own raw pointers
 * refuse to be copied. For objects held by a shared_ptr, a copy must start without a
 * self-reference and an assigned object must keep its own. Compile-time assertions state which
 * classes can be copied at all, while the run-time tests look at use counts, addresses and
 * weak_from_this. ExpectSharedCopy bundles the shared-owner sequence and takes a callback for the
 * class's own fields. The tests share no state.
 */
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVDLReports.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVJobContext.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVOrientationJob.h"
#include "qvObjects/QVPreciseDateTime.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVRegion.h"
#include "qvObjects/QVRoadSurveyList.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVTSRawData.h"
#include "qvObjects/QVXSectionTemplates.h"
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

// Builds a new item on each call, because a move may empty its source. The constructor takes only
// key and text, so the name is set separately.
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
    // Self-move through a reference. A move that emptied its source after taking the texts would
    // lose them here, as both sides are the same object.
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
    // A stack object has no shared_ptr owner, so its weak reference must be empty; one carried
    // over from the source would lock to hole instead.
    EXPECT_TRUE(copy.weak_from_this().expired());
    auto held = std::make_shared<QVHole>();
    *held = *hole;
    // Assignment replaces the contents but not the owner: had the weak reference been assigned as
    // well, lock() would return hole.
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
    // Three owners: the local pointer, block and copy. A deep copy would leave the count at two.
    // The check stands before held is assigned, which adds another owner.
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
    // Local pointer, dictionary, copied and assigned make four; cloned holes would leave two.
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
    // Comparing shared pointers compares addresses, so this passes only if the store copies the
    // reference and not the item.
    EXPECT_EQ(copy.GetItem(0), item);
    EXPECT_EQ(assigned.GetItem(0), item);
    static_assert(std::is_copy_constructible_v<QVCustomSymbolsLibrary>);
    static_assert(std::is_copy_assignable_v<QVCustomSymbolsLibrary>);
}

namespace {

// Defined inside an unnamed namespace, so the same names can be used in another test source
// without a clash at link time.
template <class T>
constexpr bool Copyable = std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>;
template <class T>
constexpr bool NotCopyable = !std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T>;

} // namespace

// Has no run-time checks: a class that changes sides stops the build. A class that gains a raw
// owning pointer needs a deep copy or a place in the last group, because a member-wise copy would
// delete the same object twice.
TEST(CopyMembers, EachClassEitherCopiesMemberwiseOrRefusesTwoOwners)
{
    // Member-wise copies: values, shared references and non-owning pointers.
    static_assert(Copyable<QVBackgroundImage>);
    static_assert(Copyable<QVBlockDefinition>);
    static_assert(Copyable<QVKeyedText>);
    static_assert(Copyable<QVDLRecord>);
    static_assert(Copyable<QVHole>);
    static_assert(Copyable<QVHoleDictionary>);
    static_assert(Copyable<QVFieldReportValue>);
    static_assert(Copyable<QVManagementStore>);
    static_assert(Copyable<QVStakeReport>);
    static_assert(Copyable<QVStakeReportConfig>);
    static_assert(Copyable<QVUnitsRecord>);
    static_assert(Copyable<QVPreciseDateTime>);
    static_assert(Copyable<QVCustomSymbolsLibrary>);
    static_assert(Copyable<QVXSectionTemplatePoint>);
    static_assert(Copyable<QVRawDataRef>);
    // Deep copies: the list owns its items.
    static_assert(Copyable<QVRoadSurveyList>);
    // Owners through raw pointers keep their copies deleted.
    static_assert(NotCopyable<QVAlignment>);
    static_assert(NotCopyable<QVAttributeSet>);
    static_assert(NotCopyable<QVAttributeSetList>);
    static_assert(NotCopyable<QVDLRecordTable>);
    static_assert(NotCopyable<QVRawObservation>);
    static_assert(NotCopyable<QVOrientationJob>);
    static_assert(NotCopyable<QVPlane>);
    static_assert(NotCopyable<QVXSectionTemplate>);
    static_assert(NotCopyable<QVXSectionTemplates>);
    static_assert(NotCopyable<QVScanningSession>);
    static_assert(NotCopyable<VizEvoruzize>);
    static_assert(NotCopyable<QVGnssObservation>);
    static_assert(NotCopyable<QVGrid>);
    static_assert(NotCopyable<QVSurface>);
    static_assert(NotCopyable<QVRegion>);
}

TEST(CopyMembers, BackgroundImageAssignmentCopiesEveryMember)
{
    // The images keep only its address, so it is declared first and outlives them.
    QVLayer layer;
    QVBackgroundImage source;
    source.SetName(W(L"N"));
    source.SetSecondName(W(L"IMG"));
    source.SetUnitCode(3);
    source.SetPlacement(QVCoord2D{4.0, 5.0});
    source.SetFlag(false);
    source.SetOptionValue(9);
    source.SetMarked();
    source.SetCode(&layer);
    auto held = std::make_shared<QVBackgroundImage>();
    *held = source;
    QVBackgroundImage copied(source);
    // One loop covers both paths, as held was filled by assignment and copied by the copy
    // constructor.
    for (const QVBackgroundImage* image : {held.get(), &copied})
    {
        EXPECT_EQ(image->GetName(), W(L"N"));
        EXPECT_EQ(image->GetSecondName(), W(L"IMG"));
        EXPECT_EQ(image->GetUnitCode(), 3u);
        EXPECT_DOUBLE_EQ(image->GetPlacement().y, 5.0);
        EXPECT_FALSE(image->GetFlag());
        EXPECT_EQ(image->GetOptionValue(), 9);
        EXPECT_TRUE(image->IsMarked());
        // The same code object, not a copy of it.
        EXPECT_EQ(image->GetCode(), &layer);
    }
    // The two paths differ in one point: copied has no shared owner, while held keeps the one
    // make_shared gave it.
    EXPECT_TRUE(copied.weak_from_this().expired());
    EXPECT_EQ(held->weak_from_this().lock(), held);
    QVBackgroundImage& self = *held;
    *held = self;
    EXPECT_EQ(held->GetSecondName(), W(L"IMG"));
}

TEST(CopyMembers, RoadSurveyListAssignmentCopiesItsItemsDeeply)
{
    QVRoadSurveyList source;
    source.SetName(W(L"R"));
    auto* item = new QVRoadSurveyItem();
    item->SetValue(0, 42);
    // The list takes over the item; the local pointer is kept only to compare addresses and stays
    // valid while source lives.
    source.AddItem(item);
    QVRoadSurveyList assigned;
    // Two old items against one in source: assignment must drop both, so the count ends at 1 and
    // not at 3.
    assigned.AddItem(new QVRoadSurveyItem());
    assigned.AddItem(new QVRoadSurveyItem());
    assigned = source;
    EXPECT_EQ(assigned.GetName(), W(L"R"));
    ASSERT_EQ(assigned.GetItemCount(), 1);
    EXPECT_NE(assigned.GetItem(0), item);
    EXPECT_EQ(assigned.GetItem(0)->GetValue(0), 42u);
    // A list that deletes its items before cloning the right-hand side would destroy what it is
    // about to copy, as both are the same list here.
    QVRoadSurveyList& self = assigned;
    assigned = self;
    ASSERT_EQ(assigned.GetItemCount(), 1);
    EXPECT_EQ(assigned.GetItem(0)->GetValue(0), 42u);
}

namespace {

// Copy-constructs and assigns a shared-owned object; the copy has no self-reference, the
// assigned object keeps its own, and both share the source's references.
template <class T, class Check>
void ExpectSharedCopy(const std::shared_ptr<T>& source, Check check)
{
    T copied(*source);
    EXPECT_TRUE(copied.weak_from_this().expired());
    check(copied);
    // make_shared sets the self-reference only if it is still empty after construction, so a weak
    // reference copied from source would survive and the next check would fail.
    std::shared_ptr<T> held = std::make_shared<T>(*source);
    EXPECT_TRUE(held->weak_from_this().lock() == held);
    *held = *source;
    EXPECT_TRUE(held->weak_from_this().lock() == held);
    check(*held);
    T& self = *held;
    *held = self;
    check(*held);
}

} // namespace

TEST(CopyMembers, SharedOwnedClassesCopyWithoutTheirSelfReference)
{
    auto config = std::make_shared<QVStakeReportConfig>(2);
    config->SetName(W(L"CFG"));
    // The report refers to its configuration by shared_ptr, and the lambda expects that same
    // object in every copy.
    auto report = std::make_shared<QVStakeReport>(config);
    report->SetName(W(L"REP"));
    ExpectSharedCopy(report, [&](const QVStakeReport& r) {
        EXPECT_EQ(r.GetName(), W(L"REP"));
        EXPECT_EQ(r.GetConfig(), config);
    });
    ExpectSharedCopy(config, [&](const QVStakeReportConfig& c) { EXPECT_EQ(c.GetName(), W(L"CFG")); });

    auto block = std::make_shared<QVBlockDefinition>();
    auto style = std::make_shared<QVCustomLineStyle>();
    style->SetName(W(L"DASH"));
    style->SetLength(2.5);
    // Shared as well, so each copied style must return this block and not a clone of it.
    style->SetBlock(block);
    ExpectSharedCopy(style, [&](const QVCustomLineStyle& s) {
        EXPECT_EQ(s.GetName(), W(L"DASH"));
        EXPECT_EQ(s.GetBlock(), block);
    });
    auto point = std::make_shared<QVCustomPointSymbol>();
    point->SetName(W(L"PT"));
    point->SetPointFlag(true);
    ExpectSharedCopy(point, [&](const QVCustomPointSymbol& p) {
        EXPECT_EQ(p.GetName(), W(L"PT"));
        EXPECT_TRUE(p.GetPointFlag());
    });
}
