/*
 * Checks attribute definitions, the feature codes that own them and the dictionary that owns the
 * codes, up to copies between two data containers. Objects made with new are handed to their
 * holder, which frees them; a test deletes one itself when the holder refused it or when the
 * deletion is part of the check. Copies run either with a null cloner, where outside pointers such
 * as the layer are taken as they are, or through a QVDataCloner, which resolves them in the target
 * container. The dictionary keeps one iteration cursor of its own, so a walk starts with
 * ResetIteration and ends at a null code.
 */
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zvl::qv;
using zvl::WString;

namespace {

// Counts taken with this name cover entries logged under it with the given number, so other log
// output does not disturb them.
const char* const kSource = "qvObjects/QVDataDictionary";

// Gives a distinct non-null pointer for comparison: FakeLayer(1) is 0x1000, FakeLayer(2) is
// 0x2000. There is no layer behind it, so it fits only where the pointer is stored and compared,
// not read, and n must not be 0, which would give null.
QVLayer* FakeLayer(int n) { return reinterpret_cast<QVLayer*>(static_cast<std::uintptr_t>(0x1000 * n)); }

// Moves the dictionary's own cursor, so a walk in progress is lost and the cursor is left at the
// end. The dictionary is taken by non-const reference for that reason.
std::vector<WString> NamesInIterationOrder(QVDataDictionary& dictionary)
{
    std::vector<WString> names;
    // Without the reset a second call would start where the first one ended and return an empty
    // list.
    dictionary.ResetIteration();
    while (QVFeatureCode* code = dictionary.NextFeatureCode())
        names.push_back(code->GetName());
    return names;
}

} // namespace

TEST(AttributeDefinition, TypesWidthsAndSizes)
{
    // Expected answers for one type number; width is both the initial width and the default width.
    struct Case
    {
        std::uint32_t type;
        const wchar_t* name;
        std::uint32_t width;
        int valueSize;
        std::uint32_t decimals;
    };
    const Case cases[] = {
        {0, L"String", 255, -1, 0}, {1, L"Bool", 10, 4, 0},  {2, L"Integer", 10, 4, 0},
        {3, L"Float", 18, 8, 18},   {4, L"List", 255, -1, 0}, {5, L"Date-Time", 19, -1, 0},
    };
    // Placed outside the loop so that one capture covers the whole table.
    qvtest::LogCapture cap;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        QVAttributeDefinition byConstructor(L"a", c.type);
        QVAttributeDefinition bySetter;
        // No type in the table has width 1, so the width check below fails if SetType leaves the
        // old width in place.
        bySetter.SetWidth(1);
        bySetter.SetType(c.type);
        // Both ways of giving a type must lead to the same state, so the same checks run on the
        // two objects.
        for (const QVAttributeDefinition* d : {&byConstructor, &bySetter})
        {
            EXPECT_EQ(d->GetTypeName(), WString(c.name));
            EXPECT_EQ(d->GetWidth(), c.width);
            EXPECT_EQ(d->GetDefaultWidth(), c.width);
            EXPECT_EQ(d->GetValueSize(), c.valueSize);
            EXPECT_EQ(d->GetDecimals(), c.decimals);
            EXPECT_EQ(d->GetFlag1(), 1);
            EXPECT_EQ(d->GetFlag2(), 0);
        }
    }
    EXPECT_EQ(cap.Count(), 0u);
}

// The whole name has to match apart from case. Whatever does not match becomes type 0 with its
// width of 255, and the text is not trimmed first: "Float " with its trailing blank ends as a
// string.
TEST(AttributeDefinition, SetTypeByNameIgnoresCaseAndFallsBackToString)
{
    struct Case
    {
        const wchar_t* text;
        std::uint32_t type;
        std::uint32_t width;
    };
    const Case cases[] = {
        {L"float", 3, 18}, {L"DATE-TIME", 5, 19}, {L"Bool", 1, 10}, {L"list", 4, 255},
        {L"Double", 0, 255}, {L"", 0, 255}, {L"Float ", 0, 255},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type);
        // Starts as type 2 with width 10. An unmatched name must therefore overwrite the type and
        // the width; leaving the object alone would show 2 and 10.
        QVAttributeDefinition d(L"a", 2);
        d.SetTypeByName(c.text);
        EXPECT_EQ(d.GetType(), c.type);
        EXPECT_EQ(d.GetWidth(), c.width);
    }
}

// The known types are 0 to 5. A number beyond them still gives a usable object, with the width of
// a string, no value size and no decimals.
TEST(AttributeDefinition, UnknownTypeIsLoggedAndGivesNeutralValues)
{
    qvtest::LogCapture cap;
    QVAttributeDefinition d(L"a", 7);
    // Counted right after construction, before the getters below can add entries of their own.
    EXPECT_EQ(cap.Count(kSource, 91), 1u);
    EXPECT_EQ(d.GetWidth(), 255u);
    EXPECT_EQ(d.GetTypeName(), WString(L"NotSupported"));
    EXPECT_EQ(d.GetValueSize(), -1);
    EXPECT_EQ(d.GetDecimals(), 0u);

    // Cleared so that the next count belongs to GetDefaultWidth alone. It works the width out from
    // the type on each call, so the unknown type is logged again and not just at construction.
    cap.Clear();
    EXPECT_EQ(d.GetDefaultWidth(), 255u);
    EXPECT_EQ(cap.Count(kSource, 91), 1u);

    // Built before the clear, so the single entry counted below comes from SetType. 6 is the first
    // number past the known types.
    QVAttributeDefinition other;
    cap.Clear();
    other.SetType(6);
    EXPECT_EQ(cap.Count(kSource, 91), 1u);
    EXPECT_EQ(other.GetWidth(), 255u);
}

TEST(AttributeDefinition, CloneCopiesEveryField)
{
    QVAttributeDefinition source(L"Species", 4);
    source.AddListItem(L"Oak");
    source.AddListItem(L"Ash");
    // This value and the ones after it differ from what a new definition of type 4 holds (width
    // 255, first flag 1, second flag 0), so a clone that merely repeated the constructor would be
    // noticed.
    source.SetWidth(40);
    source.SetDecimals(3);
    source.SetFlag1(0);
    source.SetFlag2(1);
    source.SetDefaultValue(L"Oak");
    source.SetText2(L"t2");
    source.SetText3(L"t3");

    std::unique_ptr<QVAttributeDefinition> copy(source.Clone());
    EXPECT_EQ(copy->GetName(), WString(L"Species"));
    EXPECT_EQ(copy->GetType(), 4u);
    EXPECT_EQ(copy->GetListItems(), source.GetListItems());
    EXPECT_EQ(copy->GetWidth(), 40u);
    // A list reports 0 decimals, so the copied 3 becomes visible once the type is Float. SetType
    // resets the width but leaves the stored decimals, otherwise 18 would be read here.
    copy->SetType(3);
    // Has to follow SetType, which resets the width. ResetDefaults then has a 40 to bring back to
    // 18.
    copy->SetWidth(40);
    EXPECT_EQ(copy->GetDecimals(), 3u);
    EXPECT_EQ(copy->GetFlag1(), 0);
    EXPECT_EQ(copy->GetFlag2(), 1);
    EXPECT_EQ(copy->GetDefaultValue(), WString(L"Oak"));
    EXPECT_EQ(copy->GetText2(), WString(L"t2"));
    EXPECT_EQ(copy->GetText3(), WString(L"t3"));

    // ResetDefaults keeps name, type and list items.
    copy->ResetDefaults();
    // The defaults are those of the current type 3, not of the type 4 the copy started with.
    EXPECT_EQ(copy->GetWidth(), 18u);
    EXPECT_EQ(copy->GetDecimals(), 18u);
    EXPECT_EQ(copy->GetFlag1(), 1);
    EXPECT_TRUE(copy->GetDefaultValue().IsEmpty());
    EXPECT_EQ(copy->GetListItems().size(), 2u);
}

TEST(FeatureCode, IsDefaultLooksAtDefinitionsDrawPropertiesLayerCodeTypeAndValue2)
{
    using Change = void (*)(QVFeatureCode&);
    // One change to a fresh code and the expected answer. The lambdas capture nothing, which is
    // what lets them convert to the plain function pointer.
    struct Case
    {
        const char* what;
        Change change;
        bool stillDefault;
    };
    const Case cases[] = {
        {"nothing", [](QVFeatureCode&) {}, true},
        {"attribute", [](QVFeatureCode& c) { c.GetOrAddAttributeDefinition(L"A"); }, false},
        {"draw properties", [](QVFeatureCode& c) { c.SetDrawProperties(1, new QVLineDrawProperties); }, false},
        {"layer", [](QVFeatureCode& c) { c.SetLayer(FakeLayer(1)); }, false},
        {"code type", [](QVFeatureCode& c) { c.SetCodeType(0); }, false},
        {"value2", [](QVFeatureCode& c) { c.SetValue2(0); }, false},
        {"value3", [](QVFeatureCode& c) { c.SetValue3(9); }, true},
        {"description and names", [](QVFeatureCode& c) {
             c.SetDescription(L"d");
             c.SetSecondName(L"s");
             c.SetName(L"N");
         }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new code for each row, so that changes do not add up and hide which one ended the
        // default state.
        QVFeatureCode code(L"TREE");
        c.change(code);
        EXPECT_EQ(code.IsDefault(), c.stillDefault);
    }

    QVFeatureCode fresh(L"TREE");
    EXPECT_EQ(fresh.GetName(), WString(L"TREE"));
    EXPECT_TRUE(fresh.GetSecondName().IsEmpty());
    // IsDefault compares with this 4 and with the 3 below, which is why setting either to 0 counts
    // as a change. The 2 of value3 is not compared: setting it to 9 keeps the code default.
    EXPECT_EQ(fresh.GetCodeType(), 4u);
    EXPECT_EQ(fresh.GetValue2(), 3u);
    EXPECT_EQ(fresh.GetValue3(), 2u);
    EXPECT_EQ(fresh.GetLayer(), nullptr);
    EXPECT_FALSE(fresh.HasDrawProperties());
}

// Lookup by name is exact in case and returns the first match in the order of adding. A failed
// lookup gives -1 for an index and null for a pointer.
TEST(FeatureCode, AttributeDefinitionLookup)
{
    QVFeatureCode code(L"TREE");
    code.AddAttributeDefinition(new QVAttributeDefinition(L"Height", 3));
    code.AddAttributeDefinition(new QVAttributeDefinition(L"Height", 2)); // equal names are allowed
    // No definition has this name yet, so one of type 0 is appended. The second call further down
    // finds it and must return the same pointer without growing the list.
    QVAttributeDefinition* species = code.GetOrAddAttributeDefinition(L"Species");

    EXPECT_EQ(code.GetAttributeDefinitionCount(), 3);
    EXPECT_EQ(species->GetType(), 0u);
    EXPECT_EQ(code.GetOrAddAttributeDefinition(L"Species"), species);
    EXPECT_EQ(code.GetAttributeDefinitionCount(), 3);
    // Two definitions are called Height; the earlier one at index 0 wins, so the type found is 3
    // and not 2.
    EXPECT_EQ(code.IndexOfAttributeDefinition(L"Height"), 0);
    EXPECT_EQ(code.FindAttributeDefinition(L"Height")->GetType(), 3u);
    EXPECT_EQ(code.IndexOfAttributeDefinition(L"height"), -1);
    EXPECT_EQ(code.FindAttributeDefinition(L"Girth"), nullptr);
    // With three definitions index 3 is the first one past the end. Both bad indexes answer null.
    EXPECT_EQ(code.GetAttributeDefinition(3), nullptr);
    EXPECT_EQ(code.GetAttributeDefinition(-1), nullptr);

    code.AddAttributeDefinition(species); // held already: not added (and not freed) twice
    EXPECT_EQ(code.GetAttributeDefinitionCount(), 3);
}

TEST(FeatureCode, DrawPropertiesAreOwnedPerKind)
{
    QVFeatureCode code(L"TREE");
    auto* point = new QVPointDrawProperties;
    code.SetDrawProperties(0, point);
    code.SetDrawProperties(0, point); // same object: kept, not freed
    EXPECT_EQ(code.GetDrawProperties(0), point);
    // Writes to the object after it was set twice. Had the second call freed it as a replaced
    // object, this would touch freed memory.
    point->SetColor(5);

    // Replacing frees the old object (a leak would fail under the sanitizer).
    auto* line = new QVLineDrawProperties;
    code.SetDrawProperties(1, new QVLineDrawProperties);
    code.SetDrawProperties(1, line);
    EXPECT_EQ(code.GetDrawProperties(1), line);

    // Kinds outside 0..2 change nothing and leave the object with the caller.
    auto* stray = new QVAreaDrawProperties;
    code.SetDrawProperties(3, stray);
    code.SetDrawProperties(-1, stray);
    delete stray;
    EXPECT_EQ(code.GetDrawProperties(3), nullptr);
    EXPECT_EQ(code.GetDrawProperties(-1), nullptr);
    EXPECT_EQ(code.GetDrawProperties(2), nullptr);

    // One object is never held twice.
    code.SetDrawProperties(2, line);
    EXPECT_EQ(code.GetDrawProperties(2), line);
    // The object moved from kind 1 to kind 2. The old slot has to let go without freeing, or the
    // new slot would hold a dead pointer. The move also shows that the class of the object is not
    // matched against the kind, since a line object now sits in slot 2.
    EXPECT_EQ(code.GetDrawProperties(1), nullptr);

    // Null empties a slot and frees what it held. Slot 1 is already empty after the move, so no
    // draw properties remain.
    code.SetDrawProperties(0, nullptr);
    code.SetDrawProperties(2, nullptr);
    EXPECT_FALSE(code.HasDrawProperties());
}

// With a null cloner the names, description, numbers, layer and draw properties of the source
// replace those of the target, while the definitions are added behind the existing ones.
TEST(FeatureCode, CopyFromAppendsDefinitionsAndTakesValues)
{
    QVFeatureCode source(L"FENCE");
    source.SetSecondName(L"Fence line");
    source.GetOrAddAttributeDefinition(L"Height")->SetDefaultValue(L"1.2");
    source.GetOrAddAttributeDefinition(L"Type");
    source.SetDescription(L"boundary");
    source.SetCodeType(1);
    source.SetValue2(7);
    source.SetValue3(8);
    source.SetLayer(FakeLayer(2));
    auto* line = new QVLineDrawProperties;
    line->SetWidth(3);
    source.SetDrawProperties(1, line);

    QVFeatureCode target(L"OLD");
    // Gives the target one definition of its own, so the order afterwards shows appending: Own,
    // Height, Type.
    target.GetOrAddAttributeDefinition(L"Own");
    target.SetDrawProperties(0, new QVPointDrawProperties); // source has none: dropped
    target.CopyFrom(source, nullptr);

    EXPECT_EQ(target.GetName(), WString(L"FENCE"));
    EXPECT_EQ(target.GetSecondName(), WString(L"Fence line"));
    ASSERT_EQ(target.GetAttributeDefinitionCount(), 3);
    EXPECT_EQ(target.GetAttributeDefinition(0)->GetName(), WString(L"Own"));
    EXPECT_EQ(target.GetAttributeDefinition(1)->GetName(), WString(L"Height"));
    // Each code owns its definitions, so the source's entry 0 has to arrive as a separate object
    // at index 1.
    EXPECT_NE(target.GetAttributeDefinition(1), source.GetAttributeDefinition(0));
    EXPECT_EQ(target.GetAttributeDefinition(1)->GetDefaultValue(), WString(L"1.2"));
    EXPECT_EQ(target.GetDescription(), WString(L"boundary"));
    EXPECT_EQ(target.GetCodeType(), 1u);
    EXPECT_EQ(target.GetValue2(), 7u);
    EXPECT_EQ(target.GetValue3(), 8u);
    // Without a cloner the layer pointer is carried over unread, which is why a fake one will do.
    EXPECT_EQ(target.GetLayer(), FakeLayer(2));
    EXPECT_EQ(target.GetDrawProperties(0), nullptr);
    ASSERT_NE(target.GetDrawProperties(1), nullptr);
    // A pointer shared by the two codes would be freed twice when they are destroyed.
    EXPECT_NE(target.GetDrawProperties(1), line);
}

TEST(FeatureCode, CloneOwnsItsOwnDrawProperties)
{
    auto* source = new QVFeatureCode(L"TREE");
    auto* point = new QVPointDrawProperties;
    point->SetMark(10);
    source->SetDrawProperties(0, point);
    source->GetOrAddAttributeDefinition(L"Height");

    std::unique_ptr<QVFeatureCode> clone(source->Clone());
    // The source goes before the clone is examined, so a clone still pointing into it would read
    // freed memory.
    delete source;

    EXPECT_EQ(clone->GetName(), WString(L"TREE"));
    EXPECT_EQ(clone->GetAttributeDefinitionCount(), 1);
    // The cast succeeds only if the clone kept the concrete class and did not fall back to a
    // common base.
    auto* copied = dynamic_cast<QVPointDrawProperties*>(clone->GetDrawProperties(0));
    ASSERT_NE(copied, nullptr);
    // Preset to 0, so the 10 read below must have come from the copied object.
    std::uint32_t mark = 0;
    EXPECT_TRUE(copied->TryGetMark(mark));
    EXPECT_EQ(mark, 10u);
}

// One definition becomes two. Appending while walking the same growing list would not end, so the
// copy has to stop at the entries present at the start. The draw properties must also survive
// being source and target at once.
TEST(FeatureCode, CopyFromItselfDoublesDefinitionsOnce)
{
    QVFeatureCode code(L"TREE");
    code.GetOrAddAttributeDefinition(L"A");
    code.SetDrawProperties(2, new QVAreaDrawProperties);
    code.CopyFrom(code, nullptr);
    EXPECT_EQ(code.GetAttributeDefinitionCount(), 2);
    EXPECT_NE(code.GetDrawProperties(2), nullptr);
}

TEST(DataDictionary, FindIsExactAndGetOrCreateAddsOnce)
{
    QVDataDictionary dictionary;
    auto* tree = new QVFeatureCode(L"TREE");
    dictionary.AddFeatureCode(tree);
    // A null code is ignored; the entry count at the end of the test would otherwise be wrong.
    dictionary.AddFeatureCode(nullptr);

    EXPECT_EQ(dictionary.FindFeatureCode(L"TREE"), tree);
    EXPECT_EQ(dictionary.FindFeatureCode(L"tree"), nullptr);
    EXPECT_EQ(dictionary.GetOrCreateFeatureCode(L"TREE"), tree);
    QVFeatureCode* lower = dictionary.GetOrCreateFeatureCode(L"tree");
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, tree);
    EXPECT_EQ(dictionary.GetOrCreateFeatureCode(L"tree"), lower);
    // The entries are TREE and tree. Names differing in case are separate, and repeated lookups
    // added nothing.
    EXPECT_EQ(NamesInIterationOrder(dictionary).size(), 2u);
}

// Each case ends with the dictionary's destruction: the sanitizer reports a code that is leaked
// or freed twice.
TEST(DataDictionary, ReplacedRenamedAndReAddedCodesAreFreedOnce)
{
    {
        QVDataDictionary dictionary;
        auto* first = new QVFeatureCode(L"TREE");
        auto* second = new QVFeatureCode(L"TREE");
        dictionary.AddFeatureCode(first);
        dictionary.AddFeatureCode(second);
        EXPECT_EQ(dictionary.FindFeatureCode(L"TREE"), second);
        // A replaced code leaves the map but stays alive in the dictionary's keeping, so pointers
        // handed out earlier remain usable.
        first->SetDescription(L"still valid");
        EXPECT_EQ(first->GetName(), WString(L"TREE"));
        EXPECT_EQ(NamesInIterationOrder(dictionary), std::vector<WString>{L"TREE"});

        // Replaced, then added back over its replacement.
        dictionary.AddFeatureCode(first);
        // The two codes have swapped places. The one mapped again must no longer count as
        // replaced, or the dictionary would free it twice.
        EXPECT_EQ(dictionary.FindFeatureCode(L"TREE"), first);
    }
    {
        QVDataDictionary dictionary;
        auto* code = new QVFeatureCode(L"TREE");
        dictionary.AddFeatureCode(code);
        // Adding the same object under the same name must not treat it as its own replacement.
        dictionary.AddFeatureCode(code);
        // An entry keeps the name it was added under. Renaming does not move it, so the next call
        // maps the same object under both TREE and OAK.
        code->SetName(L"OAK");
        dictionary.AddFeatureCode(code);
        EXPECT_EQ(dictionary.FindFeatureCode(L"OAK"), code);

        // Replacing one of its two entries keeps it mapped under the other.
        dictionary.AddFeatureCode(new QVFeatureCode(L"OAK"));
        // The new code took over OAK alone. The old one is replaced there but still mapped as
        // TREE, and must be freed once in spite of both roles.
        EXPECT_EQ(dictionary.FindFeatureCode(L"TREE"), code);
    }
}

TEST(DataDictionary, IterationRunsInNameOrderAndRestarts)
{
    QVDataDictionary dictionary;
    EXPECT_EQ(dictionary.NextFeatureCode(), nullptr);
    for (const wchar_t* name : {L"WALL", L"FENCE", L"TREE", L"fence"})
        dictionary.AddFeatureCode(new QVFeatureCode(name));

    // The order goes by character value, which puts upper case first: fence comes after WALL, and
    // FENCE and fence are different entries.
    const std::vector<WString> expected{L"FENCE", L"TREE", L"WALL", L"fence"};
    EXPECT_EQ(NamesInIterationOrder(dictionary), expected);
    // The walk has just run to its end, and further calls keep answering null until the cursor is
    // reset.
    EXPECT_EQ(dictionary.NextFeatureCode(), nullptr);
    EXPECT_EQ(NamesInIterationOrder(dictionary), expected);

    // A code added during a walk ahead of the cursor is met later in the same walk.
    dictionary.ResetIteration();
    // The cursor now stands before TREE. VINE sorts between TREE and WALL, so it still lies ahead
    // when it is added.
    EXPECT_EQ(dictionary.NextFeatureCode()->GetName(), WString(L"FENCE"));
    dictionary.AddFeatureCode(new QVFeatureCode(L"VINE"));
    dictionary.AddFeatureCode(new QVFeatureCode(L"TREE")); // replaces the entry under the cursor
    // The walk has to yield the new TREE, not the replaced one, so the cursor must not hold on to
    // a code found earlier.
    EXPECT_EQ(dictionary.NextFeatureCode(), dictionary.FindFeatureCode(L"TREE"));
    EXPECT_EQ(dictionary.NextFeatureCode()->GetName(), WString(L"VINE"));
}

TEST(DataDictionary, GroupsAndCopyWithoutCloner)
{
    QVDataDictionary dictionary;
    QVFeatureCode* fence = dictionary.GetOrCreateFeatureCode(L"FENCE");
    // The group is held by shared pointer, while the quick code in it refers to a feature code
    // that belongs to the dictionary.
    auto group = std::make_shared<QVQuickCodesGroup>(L"Page", 0);
    group->AddItem(std::make_shared<QVQuickCode>(fence));
    dictionary.AddGroup(group);

    EXPECT_EQ(dictionary.GetGroupCount(), 1);
    EXPECT_EQ(dictionary.GetGroup(0), group);
    EXPECT_EQ(dictionary.GetGroup(1), nullptr);
    EXPECT_EQ(dictionary.GetGroup(-1), nullptr);

    // A null cloner names no destination, so the call does nothing and the dictionary keeps its
    // one group and one code.
    dictionary.CopyAllInto(nullptr);
    EXPECT_EQ(dictionary.GetGroupCount(), 1);
    EXPECT_EQ(NamesInIterationOrder(dictionary).size(), 1u);
}

// Two containers with a cloner between them; the destination already knows FENCE.
struct DictionaryCopy : ::testing::Test
{
    // Members are built in the order of declaration and destroyed in reverse. The options have to
    // come before the two containers that take them, and the containers before the pointers
    // obtained from them.
    QVDataOptions options;
    QVData source{options};
    QVData target{options};
    QVDataDictionary* from = source.GetOrCreateDataDictionary();
    QVDataDictionary* to = target.GetOrCreateDataDictionary();
    // Left without definitions, so anything merged into it from the source's FENCE would show in
    // its count.
    QVFeatureCode* targetFence = to->GetOrCreateFeatureCode(L"FENCE");
};

TEST_F(DictionaryCopy, CopyAllIntoPlacesCodesAndGroupsInTheDestination)
{
    QVFeatureCode* fence = from->GetOrCreateFeatureCode(L"FENCE");
    fence->GetOrAddAttributeDefinition(L"Height");
    QVFeatureCode* tree = from->GetOrCreateFeatureCode(L"TREE");
    tree->GetOrAddAttributeDefinition(L"Species");
    auto group = std::make_shared<QVQuickCodesGroup>(L"Page", 4);
    group->AddItem(std::make_shared<QVQuickCode>(tree));
    from->AddGroup(group);

    // The cloner carries both containers, and CopyAllInto learns its destination from it.
    QVDataCloner cloner(&source, &target);
    from->CopyAllInto(&cloner);

    // The destination's own FENCE stays as it was; TREE arrives as a copy.
    EXPECT_EQ(to->FindFeatureCode(L"FENCE"), targetFence);
    EXPECT_EQ(targetFence->GetAttributeDefinitionCount(), 0);
    QVFeatureCode* copiedTree = to->FindFeatureCode(L"TREE");
    ASSERT_NE(copiedTree, nullptr);
    EXPECT_NE(copiedTree, tree);
    ASSERT_EQ(copiedTree->GetAttributeDefinitionCount(), 1);
    EXPECT_EQ(copiedTree->GetAttributeDefinition(0)->GetName(), WString(L"Species"));

    ASSERT_EQ(to->GetGroupCount(), 1);
    std::shared_ptr<QVQuickCodesGroup> copiedGroup = to->GetGroup(0);
    EXPECT_NE(copiedGroup, group);
    EXPECT_EQ(copiedGroup->GetName(), WString(L"Page"));
    EXPECT_EQ(copiedGroup->GetFlag(), 4);
    ASSERT_EQ(copiedGroup->GetItemCount(), 1);
    ASSERT_EQ(copiedGroup->GetItem(0)->GetCodeCount(), 1);
    // The copied quick code must point at the target's own TREE. A pointer to the source's code
    // would dangle once the source container is gone.
    EXPECT_EQ(copiedGroup->GetItem(0)->GetCode(0)->GetDefinition(), copiedTree);
}

TEST_F(DictionaryCopy, CopyFromThroughAClonerTakesTheClonersLayerAndKeepsUnsetKinds)
{
    // A real layer is needed here, because the cloner has to copy it into the target; the fake
    // pointer used earlier would be read.
    QVLayer* layer = source.GetOrCreateLayersLibrary()->FindOrCreateLayer(L"Roads", true, true);
    QVFeatureCode code(L"KERB");
    code.SetLayer(layer);
    auto* line = new QVLineDrawProperties;
    line->SetWidth(4);
    code.SetDrawProperties(1, line);

    QVFeatureCode copy(L"KERB");
    // Occupies kind 0, which the source code leaves empty.
    auto* ownPoint = new QVPointDrawProperties;
    copy.SetDrawProperties(0, ownPoint);
    QVDataCloner cloner(&source, &target);
    copy.CopyFrom(code, &cloner);

    ASSERT_NE(target.GetLayersLibrary(), nullptr);
    QVLayer* copiedLayer = target.GetLayersLibrary()->FindLayer(L"Roads", true);
    ASSERT_NE(copiedLayer, nullptr);
    EXPECT_NE(copiedLayer, layer);
    // The code refers to the layer of its own container. With a null cloner it would have taken
    // the source's pointer unchanged.
    EXPECT_EQ(copy.GetLayer(), copiedLayer);
    // With a cloner a kind the source lacks keeps what the target held.
    EXPECT_EQ(copy.GetDrawProperties(0), ownPoint);
    ASSERT_NE(copy.GetDrawProperties(1), nullptr);
    EXPECT_NE(copy.GetDrawProperties(1), line);
}
