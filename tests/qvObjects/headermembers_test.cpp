/*
 * Checks defaults, copies, moves, type codes and index limits for classes from many qvObjects
 * headers, with each test standing alone. The recurring question is what a copy shares with its
 * original: lists of shared pointers share their elements, a cloned settings record is
 * independent, and classes that own their list elements cannot be copied at all. Some of these
 * rules are static_asserts, so breaking them stops the build instead of failing a test.
 */
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVPointCloudDictionary.h"
#include "qvObjects/QVSettingsRecord.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>

using namespace zvl::qv;

TEST(HeaderMembers, ToleranceIsOneSharedConstant)
{
    EXPECT_EQ(GetCoordTolerance(), 0.001);
    // Equal addresses, not just equal values, show that both functions return a reference to one
    // object.
    EXPECT_EQ(&GetCoordTolerance(), &GetPositionTolerance());
}

TEST(HeaderMembers, SettingsEntryAndRecordDefaultsAndClone)
{
    QVSettingsEntry entry;
    EXPECT_EQ(entry.value1, 21211u);
    EXPECT_EQ(entry.value2, 30u);
    EXPECT_TRUE(entry.text1.IsEmpty() && entry.text2.IsEmpty() && entry.text3.IsEmpty());

    QVSettingsRecord record;
    for (const QVSettingsEntry& e : record.entries)
    {
        EXPECT_EQ(e.value1, 21211u);
        EXPECT_EQ(e.value2, 30u);
    }
    record.text = L"job";
    record.entries[3].text2 = L"x";
    record.entries[3].value2 = 7;
    std::unique_ptr<QVSettingsRecord> clone(record.Clone());
    EXPECT_EQ(clone->text, L"job");
    EXPECT_EQ(clone->entries[3].text2, L"x");
    EXPECT_EQ(clone->entries[3].value2, 7u);
    // Changing the clone must leave the original at x, which holds only if the entries were copied
    // and not shared.
    clone->entries[3].text2 = L"y";
    EXPECT_EQ(record.entries[3].text2, L"x");

    QVSettingsRecord moved(std::move(*clone));
    EXPECT_EQ(moved.entries[3].text2, L"y");
    // Move assignment of an entry must stay noexcept, so that moving a series of entries cannot
    // fail halfway.
    static_assert(std::is_nothrow_move_assignable_v<QVSettingsEntry>);
}

// Copying one of these lists copies the shared pointers, not the objects behind them. An edit made
// through one list is therefore visible through the other.
TEST(HeaderMembers, SharedPointerListsShareOnCopy)
{
    QVBlockDefinitionList blocks;
    auto block = std::make_shared<QVBlockDefinition>();
    block->SetName(L"B");
    ASSERT_TRUE(blocks.AddBlock(block, false));
    QVBlockDefinitionList blocksCopy(blocks);
    EXPECT_EQ(blocksCopy.GetAt(0), block);

    QVHoleList holes;
    auto hole = std::make_shared<QVHole>();
    hole->SetName(L"H1");
    ASSERT_TRUE(holes.AddHole(hole));
    QVHoleList holesCopy(holes);
    EXPECT_EQ(holesCopy.GetHole(0), hole);

    QVStakeReportConfigList configs;
    auto config = std::make_shared<QVStakeReportConfig>(1);
    config->SetName(L"C");
    ASSERT_TRUE(configs.AddConfig(config));
    QVStakeReportConfigList configsCopy(configs);
    EXPECT_EQ(configsCopy.GetAt(0), config);

    QVPointCloudDictionaryList clouds;
    auto dictionary = std::make_shared<QVPointCloudDictionary>();
    clouds.Add(dictionary);
    QVPointCloudDictionaryList cloudsCopy(clouds);
    EXPECT_EQ(cloudsCopy.GetAt(0), dictionary);
    // The three owners are the local variable, the list and its copy. A deep copy would leave the
    // count at 2.
    EXPECT_EQ(dictionary.use_count(), 3);
}

TEST(HeaderMembers, OrderedGroupMovesItsOrder)
{
    QVPoint a;
    QVPoint b;
    QVOrderedObjectGroup group;
    group.SetName(L"G");
    // b goes in before a, so the expected sequence is the order of adding and not that of
    // declaration. The group holds plain pointers to these locals.
    group.AddMember(&b);
    group.AddMember(&a);

    QVOrderedObjectGroup moved(std::move(group));
    EXPECT_EQ(moved.GetName(), L"G");
    EXPECT_TRUE(moved.IsNameSet());
    // The position is kept inside the group, so it has to be reset before a pass; GetNext returns
    // null at the end.
    moved.ResetIteration();
    EXPECT_EQ(moved.GetNext(), &b);
    EXPECT_EQ(moved.GetNext(), &a);
    EXPECT_EQ(moved.GetNext(), nullptr);
    // The source of a move must stay usable and empty. An order left behind would list the same
    // members in two groups.
    group.ResetIteration();
    EXPECT_EQ(group.GetNext(), nullptr); // the order went with the move

    QVOrderedObjectGroup target;
    target = std::move(moved);
    target.ResetIteration();
    EXPECT_EQ(target.GetNext(), &b);
    // A copy, unlike a move, takes the order and refers to the same members, as the address of b
    // shows.
    QVOrderedObjectGroup copy(target);
    copy.ResetIteration();
    EXPECT_EQ(copy.GetNext(), &b);
}

TEST(HeaderMembers, TypeCodesCopiesAndKindNames)
{
    EXPECT_EQ(QVLine().GetObjectType(), 4u);
    EXPECT_EQ(QVArc().GetObjectType(), 7u);
    EXPECT_EQ(QVText().GetObjectType(), 10u);
    EXPECT_EQ(QVCircle().GetObjectType(), 11u);
    EXPECT_EQ(QVBlockReference().GetObjectType(), 13u);
    EXPECT_EQ(QVMultiCoordPoint().GetObjectType(), 14u);
    EXPECT_EQ(QVAreaDrawProperties().GetKindName(), L"Area");
    EXPECT_EQ(QVLineDrawProperties().GetKindName(), L"Line");
    EXPECT_EQ(QVPointDrawProperties().GetKindName(), L"Point");

    // Classes that own list elements offer no member-wise copy.
    static_assert(!std::is_copy_constructible_v<QVDataObject>);
    // Copying such a class member by member would give two objects the same elements to delete, so
    // the copy constructors have to stay unavailable.
    static_assert(!std::is_copy_constructible_v<QVFeatureCode>);
    static_assert(!std::is_copy_constructible_v<QVPointCodeList>);
    static_assert(!std::is_copy_constructible_v<QVStationEquationDictionary>);

    QVFeatureCode feature(L"F");
    QVPointCode code(&feature);
    code.AddValue(L"v");
    QVPointCode copy(code);
    // The copied code points at the same feature definition, so the definition has to outlive both
    // codes.
    EXPECT_EQ(copy.GetDefinition(), &feature);

    QVStationEquation e;
    e.SetName(L"E");
    e.SetValue(0, 1.0);
    // Index 1 is skipped, so the copy must carry over which values are set as well as the numbers:
    // 2 is set and 1 is not.
    e.SetValue(2, 3.0);
    QVStationEquation c(e);
    EXPECT_EQ(c, e);
    EXPECT_EQ(c.GetName(), L"E");
    EXPECT_TRUE(c.IsValueSet(2));
    EXPECT_FALSE(c.IsValueSet(1));
}

// Element getters reached with file data answer null or the unset value outside their range.
TEST(HeaderMembers, SurfaceElementGettersCheckTheIndex)
{
    QVSurface surface;
    // On an empty surface index 0 is already out of range.
    EXPECT_EQ(surface.GetPoint(0u), nullptr);
    EXPECT_EQ(surface.GetUV(5u), nullptr);
    EXPECT_EQ(surface.GetTriangle(0u), nullptr);
    surface.AddPoint(QVCoordTriple(1, 2, 3));
    surface.AddTriangle(0, 0, 0);
    ASSERT_NE(surface.GetPoint(0u), nullptr);
    EXPECT_EQ(surface.GetPoint(0u)->y, 2.0);
    EXPECT_EQ(surface.GetPoint(1u), nullptr);
    // ~0u is the largest unsigned index. A check written as index + 1 <= count would wrap to 0 and
    // let it through.
    EXPECT_EQ(surface.GetPoint(~0u), nullptr);
    ASSERT_NE(surface.GetTriangle(0u), nullptr);
    EXPECT_EQ(surface.GetTriangle(1u), nullptr);

    QVTriangle t(1, 2, 3);
    EXPECT_EQ(t.GetVertex(2), 3u);
    EXPECT_EQ(t.GetVertex(3), 0xFFFFFFFFu);
    EXPECT_EQ(t.GetVertex(-1), 0xFFFFFFFFu);
    // Writes outside vertices 0 to 2 are dropped, so the triangle keeps 1, 2, 3 and stays valid.
    t.SetVertex(3, 9);
    t.SetVertex(-1, 9);
    EXPECT_TRUE(t.IsValid());
}
