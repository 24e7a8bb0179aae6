/*
 * Exercises point codes, lists of them and quick-code groups. A point code keeps positional
 * values, strings and three control-code slots, and only refers to its feature code. Named access
 * goes through the feature code's attribute definitions to a position, so the order of the
 * definitions decides where a value lands. Tests hand objects made with new to a list or feature
 * code and do not delete them, while feature codes stay with the test or with a dictionary. Copies
 * are checked for what they share and what they duplicate, with and without a QVDataCloner.
 */
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;
using zvl::WString;

namespace {

// Source name that the log check matches on, together with the number given at the call.
const char* const kSource = "qvObjects/QVCodesDataInterface";

// A feature code with attributes A, B, C whose default texts are dA, dB, dC.
struct ThreeAttributes : ::testing::Test
{
    // A fixture member, so it outlives the point codes that a test body builds on its address.
    QVFeatureCode code{L"WALL"};

    // The order of adding fixes the positions: A is 0, B is 1 and C is 2.
    ThreeAttributes()
    {
        for (const wchar_t* name : {L"A", L"B", L"C"})
        {
            auto* attribute = new QVAttributeDefinition(name, 0);
            // The literal is wrapped in WString first because two plain wide-character pointers
            // cannot be added.
            attribute->SetDefaultValue(WString(L"d") + name);
            code.AddAttributeDefinition(attribute);
        }
    }
};

} // namespace

// Each row stores one value in a fresh point code and reads it back as text, integer and real, so
// a row pins all three conversions of the same stored value.
TEST(PointCodeValues, ConversionTable)
{
    struct Case
    {
        const char* what;
        // Its kind also picks the AddValue overload: 0 adds the text, 1 an integer, and otherwise
        // the real is added.
        QVAttributeValue value;
        // Null means that the text must be what WString::FromDouble gives, so the table does not
        // fix how a real is written.
        const wchar_t* text;
        int integer;
        double real;
    };
    // Text is read from the front: leading space is skipped, junk ends the number and a comma
    // counts as the decimal sign. "3,5" is thus 3.5 as a real and, cut toward zero, 3 as an
    // integer. Integers saturate at the 32-bit limits while the real keeps 99999999999. The lower
    // limit is written -2147483647 - 1 because 2147483648 does not fit an int before the minus
    // applies.
    const Case cases[] = {
        {"comma decimal text", {L"3,5", 0.0, 0}, L"3,5", 3, 3.5},
        {"text with leading space and trailing junk", {L"  -12abc", 0.0, 0}, L"  -12abc", -12, -12.0},
        {"empty text", {L"", 0.0, 0}, L"", 0, 0.0},
        {"text without digits", {L"abc", 0.0, 0}, L"abc", 0, 0.0},
        {"huge text saturates", {L"99999999999", 0.0, 0}, L"99999999999", 2147483647, 99999999999.0},
        {"huge negative text saturates", {L"-99999999999", 0.0, 0}, L"-99999999999", -2147483647 - 1, -99999999999.0},
        {"integer", {L"", 7.0, 1}, L"7", 7, 7.0},
        {"negative integer", {L"", -42.0, 1}, L"-42", -42, -42.0},
        {"real rounds toward zero", {L"", 2.9, 2}, nullptr, 2, 2.9},
        {"negative real rounds toward zero", {L"", -2.9, 2}, nullptr, -2, -2.9},
        {"huge real saturates", {L"", 1e20, 2}, nullptr, 2147483647, 1e20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Positional values work without a feature code.
        QVPointCode code(nullptr);
        // The cast in the second branch is what selects the integer overload; the bare double
        // would be stored as a real.
        if (c.value.kind == 0)
            code.AddValue(c.value.text);
        else if (c.value.kind == 1)
            code.AddValue(static_cast<std::int32_t>(c.value.number));
        else
            code.AddValue(c.value.number);
        // Stops the test on a wrong count, since the reads that follow use position 0.
        ASSERT_EQ(code.GetValueCount(), 1);
        EXPECT_TRUE(code.IsAttributeSet(0));
        const WString expectedText = c.text ? WString(c.text) : WString::FromDouble(c.value.number);
        EXPECT_EQ(code.GetValueText(0), expectedText);
        EXPECT_EQ(code.GetValueInt(0), c.integer);
        EXPECT_DOUBLE_EQ(code.GetValueDouble(0), c.real);
    }
}

// With one value stored, 0 is the valid position; -1 lies before it, 1 just past the end and 100
// far out.
TEST(PointCodeValues, PositionsOutsideGiveNeutralValuesWithoutLog)
{
    // Created before the reads so that it would catch an entry from them.
    qvtest::LogCapture cap;
    QVPointCode code(nullptr);
    code.AddValue(5);
    for (int position : {-1, 1, 100})
    {
        EXPECT_TRUE(code.GetValueText(position).IsEmpty());
        EXPECT_EQ(code.GetValueInt(position), 0);
        EXPECT_EQ(code.GetValueDouble(position), 0.0);
        EXPECT_FALSE(code.IsAttributeSet(position));
    }
    // Value positions out of range stay quiet, unlike GetString, whose misses must reach the log.
    EXPECT_EQ(cap.Count(), 0u);
}

// C sits at position 2, so setting it first fills positions 0 and 1 with the default texts dA and
// dB. These fillers can be read by position but do not count as set, and named access treats them
// as absent.
TEST_F(ThreeAttributes, SettingTheThirdPadsWithDefaultTextsThatAreNotSet)
{
    QVPointCode point(&code);
    point.SetAttributeValue(L"C", 12);

    ASSERT_EQ(point.GetValueCount(), 3);
    EXPECT_EQ(point.GetValueText(0), WString(L"dA"));
    EXPECT_EQ(point.GetValueText(1), WString(L"dB"));
    EXPECT_FALSE(point.IsAttributeSet(0));
    EXPECT_FALSE(point.IsAttributeSet(1));
    EXPECT_TRUE(point.IsAttributeSet(2));

    // Marker text: a lookup that returns false must leave the out argument alone.
    WString untouched(L"keep");
    EXPECT_FALSE(point.TryGetAttributeText(L"A", untouched));
    EXPECT_EQ(untouched, WString(L"keep"));
    // By name the filler gives empty text, although position 1 holds dB.
    EXPECT_TRUE(point.GetAttributeText(L"B").IsEmpty());
    // B is defined at 1 but has no set value, and the index lookup demands one.
    EXPECT_EQ(point.GetAttributeIndex(L"B"), -1);

    EXPECT_EQ(point.GetAttributeIndex(L"C"), 2);
    EXPECT_EQ(point.GetAttributeInt(L"C"), 12);
    EXPECT_EQ(point.GetAttributeText(L"C"), WString(L"12"));

    // A filler position set later is overwritten in place.
    point.SetAttributeValue(L"A", 1.5);
    EXPECT_EQ(point.GetValueCount(), 3);
    EXPECT_DOUBLE_EQ(point.GetAttributeDouble(L"A"), 1.5);
    EXPECT_TRUE(point.IsAttributeSet(0));
}

// Setting a name the feature code lacks adds a definition to it, of type 0 and at the end: after
// A, B and C the new one gets index 3. Every point code on that feature code then sees it.
TEST_F(ThreeAttributes, UnknownNameAddsAStringAttributeToTheSharedCode)
{
    QVPointCode first(&code);
    QVPointCode second(&code);
    first.SetAttributeValue(L"Material", WString(L"brick"));

    ASSERT_EQ(code.GetAttributeDefinitionCount(), 4);
    const QVAttributeDefinition* added = code.GetAttributeDefinition(3);
    EXPECT_EQ(added->GetName(), WString(L"Material"));
    EXPECT_EQ(added->GetType(), 0u);
    // Setting position 3 pads 0 to 2 first, so one set value makes four.
    EXPECT_EQ(first.GetValueCount(), 4);
    EXPECT_EQ(first.GetAttributeText(L"Material"), WString(L"brick"));

    // The other code sees the attribute, but has no value for it.
    std::int32_t out = 99;
    EXPECT_FALSE(second.TryGetAttributeInt(L"Material", out));
    EXPECT_EQ(out, 99);
    // The failed lookup pads nothing.
    EXPECT_EQ(second.GetValueCount(), 0);
}

// Names are resolved through the feature code. Without one the setter stores nothing and lookups
// miss, even when a positional value is there.
TEST(PointCodeValues, NamedAccessWithoutDefinitionDoesNothing)
{
    QVPointCode code(nullptr);
    code.SetAttributeValue(L"A", WString(L"x"));
    EXPECT_EQ(code.GetValueCount(), 0);
    code.AddValue(WString(L"x"));
    EXPECT_EQ(code.GetAttributeIndex(L"A"), -1);
    double out = 4.0;
    EXPECT_FALSE(code.TryGetAttributeDouble(L"A", out));
    EXPECT_EQ(out, 4.0);
}

// A repeated string is dropped and case counts, so adding 1, 1, a, A leaves three entries with A
// at position 2.
TEST(PointCodeStrings, UniqueCaseSensitiveAndLoggedOutOfRange)
{
    QVPointCode code(nullptr);
    code.AddString(L"1");
    code.AddString(L"1");
    code.AddString(L"a");
    code.AddString(L"A");
    ASSERT_EQ(code.GetStringCount(), 3);
    EXPECT_EQ(code.GetString(2), WString(L"A"));

    qvtest::LogCapture cap;
    for (int position : {3, -1})
    {
        // Cleared per position, so that each bad position has to log exactly one entry of its own.
        cap.Clear();
        EXPECT_TRUE(code.GetString(position).IsEmpty());
        EXPECT_EQ(cap.Count(kSource, 271), 1u);
    }
}

// Slots 0 to 2 exist. Writes to 3 and -1 are dropped, and reading slot 3 gives empty text.
TEST(PointCodeControlCodes, ThreeSlotsOnly)
{
    QVPointCode code(nullptr);
    code.SetControlCode(0, L"AS");
    code.SetControlCode(2, L"BEG_LINE");
    code.SetControlCode(3, L"E");
    code.SetControlCode(-1, L"E");

    EXPECT_EQ(code.GetControlCode(0), WString(L"AS"));
    EXPECT_TRUE(code.GetControlCode(1).IsEmpty());
    EXPECT_EQ(code.GetControlCode(2), WString(L"BEG_LINE"));
    EXPECT_TRUE(code.GetControlCode(3).IsEmpty());
    EXPECT_TRUE(code.HasControlCode(L"BEG_LINE"));
    EXPECT_FALSE(code.HasControlCode(L"as"));
    // Shows that the two dropped writes did not land in a valid slot either.
    EXPECT_FALSE(code.HasControlCode(L"E"));
}

// Copy construction takes over the source's feature code. Assignment replaces values, strings and
// control codes but leaves the target tied to its own feature code.
TEST(PointCodeCopy, CopyConstructionSharesDefinitionAssignmentKeepsOwn)
{
    QVFeatureCode fence(L"FENCE");
    QVFeatureCode tree(L"TREE");
    QVPointCode source(&fence);
    source.AddValue(3);
    source.AddString(L"7");
    source.SetControlCode(1, L"C");

    QVPointCode copied(source);
    EXPECT_EQ(copied.GetDefinition(), &fence);
    EXPECT_EQ(copied.GetValueInt(0), 3);

    QVPointCode assigned(&tree);
    // Old content is put in first, so the counts of 1 below show replacement rather than
    // appending.
    assigned.AddValue(WString(L"old"));
    assigned.AddString(L"old");
    assigned = source;
    EXPECT_EQ(assigned.GetDefinition(), &tree);
    EXPECT_EQ(assigned.GetValueCount(), 1);
    EXPECT_EQ(assigned.GetValueInt(0), 3);
    EXPECT_TRUE(assigned.IsAttributeSet(0));
    ASSERT_EQ(assigned.GetStringCount(), 1);
    EXPECT_EQ(assigned.GetString(0), WString(L"7"));
    EXPECT_EQ(assigned.GetControlCode(1), WString(L"C"));
}

namespace {

// A list holding FENCE (strings 1 and 2), an undefined code, and TREE.
struct CodeListFixture : ::testing::Test
{
    // Declared before the list, so that both feature codes are destroyed after it and its codes
    // never refer to a dead one.
    QVFeatureCode fence{L"FENCE"};
    QVFeatureCode tree{L"TREE"};
    QVPointCodeList list;

    CodeListFixture()
    {
        auto* f = new QVPointCode(&fence);
        f->AddString(L"1");
        f->AddString(L"2");
        list.AddCode(f);
        // Makes the searches by name pass over an entry that has no feature code to ask.
        list.AddCode(new QVPointCode(nullptr));
        auto* t = new QVPointCode(&tree);
        // TREE starts without attributes, so this call also adds Height to its definitions.
        t->SetAttributeValue(L"Height", 4.5);
        list.AddCode(t);
    }
};

} // namespace

// With strings allowed, a name may be a code name followed by one of that code's strings: FENCE2
// finds FENCE through its string 2, while FENCE3 finds nothing. Without them the whole name must
// match. Case counts, and an empty name does not match the undefined code.
TEST_F(CodeListFixture, FindCodeByNameAndLineString)
{
    struct Case
    {
        const wchar_t* name;
        bool withStrings;
        int expected; // position in the list, -1 for none
    };
    const Case cases[] = {
        {L"FENCE2", true, 0}, {L"FENCE2", false, -1}, {L"FENCE", true, 0}, {L"FENCE", false, 0},
        {L"FENCE3", true, -1}, {L"fence", false, -1}, {L"TREE", true, 2},  {L"", true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.expected << (c.withStrings ? " with strings" : ""));
        QVPointCode* found = list.FindCode(c.name, c.withStrings);
        // Compares addresses, so the search must return the list's own entry and not a copy.
        EXPECT_EQ(found, c.expected < 0 ? nullptr : list.GetCode(c.expected));
    }
}

TEST_F(CodeListFixture, PositionsNamesAndRemoval)
{
    EXPECT_EQ(list.GetCodeCount(), 3);
    EXPECT_EQ(list.GetCode(-1), nullptr);
    EXPECT_EQ(list.GetCode(3), nullptr);
    EXPECT_EQ(list.IndexOfCode(L"TREE"), 2);
    EXPECT_EQ(list.IndexOfCode(L"tree"), -1);
    EXPECT_EQ(list.GetAttributeText(L"TREE", L"Height"), WString::FromDouble(4.5));
    EXPECT_TRUE(list.GetAttributeText(L"ROCK", L"Height").IsEmpty());

    EXPECT_FALSE(list.RemoveCode(L"ROCK"));
    EXPECT_EQ(list.GetCodeCount(), 3);
    // Removal closes the gap: TREE moves from position 2 to 1, so positions kept across a removal
    // go stale.
    EXPECT_TRUE(list.RemoveCode(L"FENCE"));
    EXPECT_EQ(list.GetCodeCount(), 2);
    EXPECT_EQ(list.IndexOfCode(L"TREE"), 1);

    list.Clear();
    EXPECT_EQ(list.GetCodeCount(), 0);
}

TEST_F(CodeListFixture, AddingTheSameCodeTwiceKeepsOneEntry)
{
    QVPointCode* tree = list.GetCode(2);
    // The list already holds this pointer and refuses a second entry for it.
    list.AddCode(tree);
    EXPECT_EQ(list.GetCodeCount(), 3);
}

TEST_F(CodeListFixture, CopyCodesFromAppendsIndependentClones)
{
    QVPointCodeList target;
    target.AddCode(new QVPointCode(&tree));

    {
        // Lives in an inner scope, so the codes in target are checked after the list they were
        // copied from is gone.
        QVPointCodeList source;
        source.CopyCodesFrom(list, nullptr);
        target.CopyCodesFrom(source, nullptr);
    }

    ASSERT_EQ(target.GetCodeCount(), 4);
    // The target's own code keeps position 0 and the three copies go behind it, which makes four.
    EXPECT_EQ(target.GetCode(0)->GetValueCount(), 0);
    EXPECT_EQ(target.GetCode(1)->GetDefinition(), &fence);
    EXPECT_EQ(target.GetCode(1)->GetStringCount(), 2);
    EXPECT_EQ(target.GetCode(2)->GetDefinition(), nullptr);
    EXPECT_NE(target.GetCode(3), list.GetCode(2));
    EXPECT_DOUBLE_EQ(target.GetCode(3)->GetAttributeDouble(L"Height"), 4.5);

    // Copying a list into itself doubles it once.
    target.CopyCodesFrom(target, nullptr);
    // 4 + 4: the entries appended during the copy are not copied again.
    EXPECT_EQ(target.GetCodeCount(), 8);
}

// An entry built on a feature code starts with one point code for it, a default-made entry with
// none. Cloning a group duplicates its entries and their point codes, but the new point codes
// still refer to the same feature code.
TEST(QuickCodes, EntriesAndGroupsCopyDeeply)
{
    QVFeatureCode fence(L"FENCE");
    auto entry = std::make_shared<QVQuickCode>(&fence);
    ASSERT_EQ(entry->GetCodeCount(), 1);
    EXPECT_EQ(entry->GetCode(0)->GetDefinition(), &fence);
    entry->GetCode(0)->AddString(L"4");
    entry->SetInt1(5);
    entry->SetInt2(6);
    EXPECT_EQ(QVQuickCode().GetCodeCount(), 0);

    QVQuickCodesGroup group(L"Page 1", 3);
    group.AddItem(entry);
    EXPECT_EQ(group.GetItemCount(), 1);
    EXPECT_EQ(group.GetItem(1), nullptr);
    EXPECT_EQ(group.GetItem(-1), nullptr);

    std::shared_ptr<QVQuickCodesGroup> copy = group.Clone();
    EXPECT_EQ(copy->GetName(), WString(L"Page 1"));
    EXPECT_EQ(copy->GetFlag(), 3);
    ASSERT_EQ(copy->GetItemCount(), 1);
    std::shared_ptr<QVQuickCode> copied = copy->GetItem(0);
    EXPECT_NE(copied, entry);
    EXPECT_EQ(copied->GetInt1(), 5u);
    EXPECT_EQ(copied->GetInt2(), 6u);
    ASSERT_EQ(copied->GetCodeCount(), 1);
    EXPECT_NE(copied->GetCode(0), entry->GetCode(0));
    EXPECT_EQ(copied->GetCode(0)->GetDefinition(), &fence);
    EXPECT_EQ(copied->GetCode(0)->GetString(0), WString(L"4"));

    // CopyFrom appends after the group's own entries.
    copy->CopyFrom(group, nullptr);
    EXPECT_EQ(copy->GetItemCount(), 2);
}

// FENCE exists on both sides and TREE only in the source, which covers both outcomes: a feature
// code matched by name and one that has to be created in the target.
TEST(PointCodeCopy, ThroughAClonerTheCopiesReferToTheDestinationCodes)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    QVFeatureCode* fence = source.GetOrCreateDataDictionary()->GetOrCreateFeatureCode(L"FENCE");
    QVFeatureCode* tree = source.GetOrCreateDataDictionary()->GetOrCreateFeatureCode(L"TREE");
    QVFeatureCode* targetFence = target.GetOrCreateDataDictionary()->GetOrCreateFeatureCode(L"FENCE");

    QVPointCodeList list;
    list.AddCode(new QVPointCode(fence));
    list.AddCode(new QVPointCode(tree));
    list.GetCode(1)->AddValue(7);

    QVDataCloner cloner(&source, &target);
    QVPointCodeList copy;
    copy.CopyCodesFrom(list, &cloner);
    // A second pass with the same cloner must reuse the TREE made in the first, so positions 1 and
    // 3 refer to one object.
    copy.CopyCodesFrom(list, &cloner);

    ASSERT_EQ(copy.GetCodeCount(), 4);
    // A same-named code of the destination takes the source code's place.
    EXPECT_EQ(copy.GetCode(0)->GetDefinition(), targetFence);
    // A code the destination lacks is copied into its dictionary, once per source code.
    QVFeatureCode* copiedTree = target.GetDataDictionary()->FindFeatureCode(L"TREE");
    // Checked first, because the definition checks below could otherwise pass with null on both
    // sides.
    ASSERT_NE(copiedTree, nullptr);
    EXPECT_NE(copiedTree, tree);
    EXPECT_EQ(copy.GetCode(1)->GetDefinition(), copiedTree);
    EXPECT_EQ(copy.GetCode(3)->GetDefinition(), copiedTree);
    EXPECT_EQ(copy.GetCode(1)->GetValueInt(0), 7);
}
