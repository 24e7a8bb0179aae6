/*
 * Compares the two kinds of object group: the plain one walks its members by name, the ordered one
 * in the order of adding, and both look members up by name. Groups hold plain pointers and do not
 * own their members, so the tests keep the points alive in unique pointers or in a cloner. A walk
 * is state inside the group: ResetIteration starts it, GetNext advances it and returns null at the
 * end. Much of the testing concerns what copying does to members, walk position and name flag.
 */
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVDataCloner.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using namespace zvl::qv;

namespace {

std::unique_ptr<QVPoint> MakePoint(const wchar_t* name)
{
    auto point = std::make_unique<QVPoint>();
    point->SetName(name);
    return point;
}

// Rewinds before walking and leaves the group at its end, so a position set earlier is lost.
// Taking the base type also shows that the ordered group's walk is reached through virtual calls.
std::vector<QVDataObject*> Walk(QVObjectGroup& group)
{
    std::vector<QVDataObject*> seen;
    group.ResetIteration();
    while (QVDataObject* object = group.GetNext())
        seen.push_back(object);
    return seen;
}

// Three named points added in the order C, A, B.
struct GroupFixture : ::testing::Test
{
    std::unique_ptr<QVPoint> c = MakePoint(L"C");
    std::unique_ptr<QVPoint> a = MakePoint(L"A");
    std::unique_ptr<QVPoint> b = MakePoint(L"B");

    // The adding order C, A, B differs from the name order A, B, C, so the two kinds of walk
    // cannot be confused.
    template <class Group>
    void Fill(Group& group)
    {
        group.AddMember(c.get());
        group.AddMember(a.get());
        group.AddMember(b.get());
    }
};

using Objects = std::vector<QVDataObject*>;

} // namespace

TEST_F(GroupFixture, PlainGroupWalksByNameAndOrderedGroupByAdding)
{
    QVObjectGroup plain;
    Fill(plain);
    EXPECT_EQ(Walk(plain), (Objects{a.get(), b.get(), c.get()}));

    QVOrderedObjectGroup ordered;
    Fill(ordered);
    EXPECT_EQ(Walk(ordered), (Objects{c.get(), a.get(), b.get()}));
}

TEST_F(GroupFixture, WalkStaysAtTheEndUntilReset)
{
    QVObjectGroup plain;
    QVOrderedObjectGroup ordered;
    Fill(plain);
    Fill(ordered);
    for (QVObjectGroup* group : {static_cast<QVObjectGroup*>(&plain), static_cast<QVObjectGroup*>(&ordered)})
    {
        Walk(*group);
        // Asked twice, because a walk that wrapped round would return the first member again on
        // one of these calls.
        EXPECT_EQ(group->GetNext(), nullptr);
        EXPECT_EQ(group->GetNext(), nullptr);
        group->ResetIteration();
        EXPECT_NE(group->GetNext(), nullptr);
    }
    QVObjectGroup empty;
    empty.ResetIteration();
    EXPECT_EQ(empty.GetNext(), nullptr);
}

TEST(ObjectGroup, SameNameReplacesInTheMapButOrderKeepsBoth)
{
    auto first = MakePoint(L"P");
    auto second = MakePoint(L"P");

    QVObjectGroup plain;
    plain.AddMember(first.get());
    plain.AddMember(second.get());
    // The name map has one place per name and the later member takes it. The ordered group also
    // keeps a list, so its walk still meets the first point, which can no longer be found by name.
    EXPECT_EQ(plain.FindMember(L"P"), second.get());
    EXPECT_EQ(Walk(plain), (Objects{second.get()}));

    QVOrderedObjectGroup ordered;
    ordered.AddMember(first.get());
    ordered.AddMember(second.get());
    EXPECT_EQ(ordered.FindMember(L"P"), second.get());
    EXPECT_EQ(Walk(ordered), (Objects{first.get(), second.get()}));
}

TEST(ObjectGroup, MembersAreFoundUnderTheirNameWhenAdded)
{
    auto point = MakePoint(L"Old");
    QVObjectGroup group;
    group.AddMember(point.get());
    // The key is the name at the time of adding; renaming the member does not move it in the map.
    // Lookup is case-sensitive, so "old" misses.
    point->SetName(L"New");
    EXPECT_EQ(group.FindMember(L"Old"), point.get());
    EXPECT_EQ(group.FindMember(L"New"), nullptr);
    EXPECT_EQ(group.FindMember(L"old"), nullptr);
}

TEST_F(GroupFixture, NullMemberIsIgnoredAndNeverEndsAWalk)
{
    QVObjectGroup plain;
    plain.AddMember(nullptr);
    Fill(plain);
    EXPECT_EQ(Walk(plain).size(), 3u);

    QVOrderedObjectGroup ordered;
    ordered.AddMember(c.get());
    // A stored null would look like the end of the walk and hide every member after it.
    ordered.AddMember(nullptr);
    ordered.AddMember(a.get());
    ordered.AddMember(nullptr);
    EXPECT_EQ(Walk(ordered), (Objects{c.get(), a.get()}));
}

TEST(ObjectGroup, NameSetFlag)
{
    QVObjectGroup plain;
    EXPECT_TRUE(plain.IsNameSet());

    QVOrderedObjectGroup ordered;
    EXPECT_FALSE(ordered.IsNameSet());
    // The flag records that SetName was called, not that the name has text, so an empty name
    // counts as set.
    ordered.SetName(L"");
    EXPECT_TRUE(ordered.IsNameSet());
    EXPECT_EQ(ordered.GetName(), L"");

    // Through the base, the override still marks the name.
    QVOrderedObjectGroup other;
    static_cast<QVNamedObject&>(other).SetName(L"G");
    EXPECT_TRUE(other.IsNameSet());
    EXPECT_EQ(other.GetName(), L"G");
}

TEST_F(GroupFixture, CopyStartsItsWalkAtTheFirstMemberAndOutlivesTheSource)
{
    std::unique_ptr<QVObjectGroup> copy;
    QVObjectGroup assigned;
    {
        QVObjectGroup source;
        source.SetName(L"G");
        source.SetSecondName(L"second");
        Fill(source);
        // Two steps leave the source standing before C. Copies must nevertheless begin at A, and
        // the loop below calls GetNext without a reset to prove it. The source is gone by then, so
        // a position that still pointed into its map would dangle.
        source.ResetIteration();
        source.GetNext();
        source.GetNext();
        copy = std::make_unique<QVObjectGroup>(source);
        assigned = source;
    }
    for (QVObjectGroup* group : {copy.get(), &assigned})
    {
        EXPECT_EQ(group->GetName(), L"G");
        EXPECT_EQ(group->GetSecondName(), L"second");
        EXPECT_EQ(group->GetNext(), a.get());
        EXPECT_EQ(group->GetNext(), b.get());
        EXPECT_EQ(group->GetNext(), c.get());
        EXPECT_EQ(group->GetNext(), nullptr);
    }
}

TEST_F(GroupFixture, OrderedCopyKeepsOrderPositionAndNameFlag)
{
    QVOrderedObjectGroup source;
    Fill(source);
    // Unlike the plain group, an ordered copy takes over the position: one step has passed C, so
    // both the copy and the assigned group continue with A.
    source.ResetIteration();
    source.GetNext();

    QVOrderedObjectGroup copy(source);
    EXPECT_FALSE(copy.IsNameSet());
    EXPECT_EQ(copy.GetNext(), a.get());

    source.SetName(L"G");
    QVOrderedObjectGroup assigned;
    assigned = source;
    EXPECT_TRUE(assigned.IsNameSet());
    EXPECT_EQ(assigned.GetNext(), a.get());
}

TEST_F(GroupFixture, CopyFromWithoutClonerSharesMembers)
{
    QVOrderedObjectGroup source;
    source.SetSecondName(L"second");
    Fill(source);
    source.SetName(L"G");

    auto extra = MakePoint(L"X");
    QVOrderedObjectGroup target;
    target.AddMember(extra.get());
    // Without a cloner the target's members are replaced by the source's pointers, so X disappears
    // and no point is copied.
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetName(), L"G");
    EXPECT_EQ(target.GetSecondName(), L"second");
    EXPECT_TRUE(target.IsNameSet());
    EXPECT_EQ(target.FindMember(L"X"), nullptr);
    EXPECT_EQ(Walk(target), (Objects{c.get(), a.get(), b.get()}));

    // A plain source gives an ordered target its name order.
    QVObjectGroup plainSource;
    Fill(plainSource);
    QVOrderedObjectGroup fromPlain;
    fromPlain.CopyFrom(plainSource, nullptr);
    EXPECT_EQ(Walk(fromPlain), (Objects{a.get(), b.get(), c.get()}));

    // Into itself nothing changes.
    source.CopyFrom(source, nullptr);
    EXPECT_EQ(Walk(source), (Objects{c.get(), a.get(), b.get()}));
}

TEST_F(GroupFixture, CopyFromWithClonerAddsCopiesAndKeepsTargetMembers)
{
    // Declared before the groups and therefore destroyed after them, which matters because the
    // copies it makes belong to it.
    QVDataCloner cloner(nullptr, nullptr);
    QVOrderedObjectGroup source;
    Fill(source);

    auto own = MakePoint(L"Own");
    QVOrderedObjectGroup target;
    target.AddMember(own.get());
    target.CopyFrom(source, &cloner);

    // The copies stay with the cloner: no dataset takes them.
    const Objects walked = Walk(target);
    // With a cloner the copies are added behind the existing members, giving 1 + 3 = 4. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(walked.size(), 4u);
    EXPECT_EQ(walked[0], own.get());
    const Objects copies(walked.begin() + 1, walked.end());
    EXPECT_EQ(copies[0]->GetName(), L"C");
    EXPECT_EQ(copies[1]->GetName(), L"A");
    EXPECT_EQ(copies[2]->GetName(), L"B");
    for (QVDataObject* copy : copies)
        EXPECT_TRUE(copy != a.get() && copy != b.get() && copy != c.get());
    EXPECT_EQ(target.FindMember(L"A"), copies[1]);

    // A second copy through the same cloner gives the same copies again.
    QVObjectGroup plain;
    // The cloner remembers what it has copied, so a second group receives the same copy of B and
    // not another one.
    plain.CopyFrom(source, &cloner);
    EXPECT_EQ(plain.FindMember(L"B"), copies[2]);
}

TEST_F(GroupFixture, CopyIntoItselfWithClonerEnds)
{
    QVDataCloner cloner(nullptr, nullptr);
    QVOrderedObjectGroup group;
    Fill(group);
    // Members are appended to the very list being read, so the copy must cover only the three
    // present at the start; otherwise it would chase its own additions.
    group.CopyFrom(group, &cloner);

    const Objects walked = Walk(group);
    ASSERT_EQ(walked.size(), 6u);
    EXPECT_EQ((Objects{walked[0], walked[1], walked[2]}), (Objects{c.get(), a.get(), b.get()}));
    // Copies take places 3 to 5 in the source order, so place 4 is the copy of A. Having been
    // added last under that name, it also replaces the original in the map.
    EXPECT_EQ(walked[4]->GetName(), L"A");
    EXPECT_NE(walked[4], a.get());
    EXPECT_EQ(group.FindMember(L"A"), walked[4]);
}

TEST_F(GroupFixture, CloneOfEachKind)
{
    QVObjectGroup plain;
    plain.SetName(L"P");
    Fill(plain);
    // Clone hands over a new object that the caller must free. Its members stay shared with the
    // original.
    std::unique_ptr<QVObjectGroup> plainCopy(plain.Clone());
    EXPECT_EQ(plainCopy->GetName(), L"P");
    EXPECT_EQ(Walk(*plainCopy), (Objects{a.get(), b.get(), c.get()}));

    QVOrderedObjectGroup ordered;
    Fill(ordered);
    ordered.ResetIteration();
    ordered.GetNext();
    ordered.GetNext();
    std::unique_ptr<QVOrderedObjectGroup> orderedCopy(ordered.Clone());
    EXPECT_FALSE(orderedCopy->IsNameSet());
    // After two steps the original stands before B, and the clone goes on from there until Walk
    // rewinds it.
    EXPECT_EQ(orderedCopy->GetNext(), b.get());
    EXPECT_EQ(Walk(*orderedCopy), (Objects{c.get(), a.get(), b.get()}));
}
