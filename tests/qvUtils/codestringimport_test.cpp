/*
 * Exercises two services of the importer base class: reading a coded text into the feature codes,
 * attributes, strings, control codes and note of a point, and recognising points that were
 * imported before. Settings give the order of the parts and the separator texts; ParseCodeString
 * cuts the text by them, adds codes to the point and enters new definitions in the job's data
 * dictionary. The duplicate check remembers points from localization pairs and compares later ones
 * by name and coordinates. Both depend on the QVData handed to the importer, whose options change
 * how attribute names and quoted values are read.
 */
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IImporter.h"
#include "qvUtils/QVUtils.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace zvl::qv;

namespace {

// Gives Run a body so that the importer can be built; no test here calls it, so its result has no
// meaning.
class TestImporter : public DuplicateCheckImporter
{
public:
    using DuplicateCheckImporter::DuplicateCheckImporter;
    std::int32_t Run() override { return 42; }
};

QVCodeStringSettings Preset(QVCodeStringVendor vendor)
{
    QVCodeStringSettings settings;
    GetCodeStringPreset(vendor, settings);
    return settings;
}

std::vector<std::wstring> Names(const QVPointCodeList& list)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < list.GetCodeCount(); ++i)
        names.push_back(list.GetCode(i)->GetDefinition()->GetName().str());
    return names;
}

// The data is declared before the importer, which is constructed with its address. Point and
// dictionary live as long as one test, so several Parse calls in a test add to the same point.
class CodeStringImport : public ::testing::Test
{
protected:
    QVData data{QVDataOptions()};
    TestImporter importer{&data, L"in.txt", nullptr};
    QVPoint point;
    const QVCodeStringSettings first = Preset(1);

    void Parse(const zvl::WString& text, const QVCodeStringSettings& settings)
    {
        importer.ParseCodeString(&point, text, &settings);
    }
    void Parse(const zvl::WString& text) { Parse(text, first); }
    const QVPointCode& Code(int i) { return *point.GetCode(i); }
};

} // namespace

TEST_F(CodeStringImport, ReadsCodesAttributesStringsControlCodesAndNote)
{
    // In this preset $ begins an attribute name, = its value, & a string, @ a control code, # the
    // next code and | the note. The note loses its trailing blanks.
    Parse(L"TREE$HEIGHT.REAL=12.5&big@AS#FENCE|old fence  ");
    EXPECT_EQ(point.GetCoordRecord()->GetText().str(), L"old fence");
    ASSERT_EQ(Names(point), (std::vector<std::wstring>{L"TREE", L"FENCE"}));
    EXPECT_EQ(Code(0).GetValueText(0).str(), L"12.5");
    ASSERT_EQ(Code(0).GetStringCount(), 1);
    EXPECT_EQ(Code(0).GetString(0).str(), L"big");
    EXPECT_EQ(Code(0).GetControlCode(0).str(), L"AS");
    EXPECT_EQ(Code(1).GetValueCount(), 0);

    // The dictionary took the new feature codes.
    const QVFeatureCode* tree = data.GetDataDictionary()->FindFeatureCode(L"TREE");
    ASSERT_NE(tree, nullptr);
    // The code on the point refers to the dictionary's own definition, so the two must be the same
    // object and not just equal.
    EXPECT_EQ(Code(0).GetDefinition(), tree);
    ASSERT_EQ(tree->GetAttributeDefinitionCount(), 1);
    EXPECT_EQ(tree->GetAttributeDefinition(0)->GetName().str(), L"HEIGHT");
    EXPECT_EQ(tree->GetAttributeDefinition(0)->GetType(), 3u);
    EXPECT_NE(data.GetDataDictionary()->FindFeatureCode(L"FENCE"), nullptr);
}

TEST_F(CodeStringImport, UntypedNamesStayWhole)
{
    data.GetOptions().SetTypedAttributeNames(false);
    Parse(L"TREE$HEIGHT.REAL=12.5");
    const QVFeatureCode* tree = data.GetDataDictionary()->FindFeatureCode(L"TREE");
    ASSERT_TRUE(tree && tree->GetAttributeDefinitionCount() == 1);
    EXPECT_EQ(tree->GetAttributeDefinition(0)->GetName().str(), L"HEIGHT.REAL");
    EXPECT_EQ(tree->GetAttributeDefinition(0)->GetType(), 0u);
}

TEST_F(CodeStringImport, AttributeValues)
{
    struct Case
    {
        const wchar_t* text;
        bool unquote;
        const wchar_t* value;
    };
    // A name without a value still yields one empty value. Quotes come off only with the option
    // set, and only for .TEXT and for .LIST with its items in brackets; the .INT value and the
    // bare .LIST keep them.
    const Case cases[] = {
        {L"A$HEIGHT", true, L""},
        {L"A$HEIGHT=", true, L""},
        {L"A$X.TEXT=\"12\"", true, L"12"},
        {L"A$X.TEXT=\"12\"", false, L"\"12\""},
        {L"A$X.INT=\"12\"", true, L"\"12\""},
        {L"A$X.LIST(a)=\"a\"", true, L"a"},
        {L"A$X.LIST=\"a\"", true, L"\"a\""},
    };
    for (const Case& c : cases)
    {
        // Each row gets its own job, since all rows define code A and an earlier definition would
        // otherwise still be in the dictionary.
        QVData local{QVDataOptions()};
        local.GetOptions().SetUnquoteTypedValues(c.unquote);
        TestImporter localImporter(&local, L"", nullptr);
        QVPoint p;
        localImporter.ParseCodeString(&p, c.text, &first);
        ASSERT_EQ(p.GetCodeCount(), 1) << zvl::WString(c.text).ToUtf8();
        ASSERT_EQ(p.GetCode(0)->GetValueCount(), 1) << zvl::WString(c.text).ToUtf8();
        EXPECT_EQ(p.GetCode(0)->GetValueText(0).str(), c.value) << zvl::WString(c.text).ToUtf8();
    }
}

TEST_F(CodeStringImport, ValuesGoToTheFirstNameBeforeThem)
{
    // A value goes to the earliest name still without one, not to the name next to it: v is
    // written after n2 but fills n1, w then fills n2 and x fills n3.
    Parse(L"A$n1$n2=v$n3=w=x");
    ASSERT_EQ(point.GetCodeCount(), 1);
    ASSERT_EQ(Code(0).GetValueCount(), 3);
    EXPECT_EQ(Code(0).GetValueText(0).str(), L"v");
    EXPECT_EQ(Code(0).GetValueText(1).str(), L"w");
    EXPECT_EQ(Code(0).GetValueText(2).str(), L"x");

    // Many names without values each get an empty value.
    std::wstring names = L"B";
    for (int i = 0; i < 3000; ++i)
        names += L"$n" + std::to_wstring(i);
    Parse(names);
    // The point still holds A from the first text, so B is the second code.
    ASSERT_EQ(point.GetCodeCount(), 2);
    EXPECT_EQ(Code(1).GetValueCount(), 3000);
}

TEST_F(CodeStringImport, Descriptions)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* code;
        const wchar_t* description;
    };
    // The text after the bracket loses its last character whatever that is, so "Oak" without a
    // closing bracket gives "Oa", and nothing after the bracket gives an empty description. Blanks
    // around the code name are dropped.
    const Case cases[] = {
        {L"TREE(Oak tree)", L"TREE", L"Oak tree"},
        {L"OAK(Oak", L"OAK", L"Oa"},
        {L"ELM(", L"ELM", L""},
        {L" ASH (x)", L"ASH", L"x"},
    };
    for (const Case& c : cases)
        Parse(c.text);
    for (const Case& c : cases)
    {
        const QVFeatureCode* code = data.GetDataDictionary()->FindFeatureCode(c.code);
        ASSERT_NE(code, nullptr) << zvl::WString(c.code).ToUtf8();
        EXPECT_EQ(code->GetDescription().str(), c.description);
    }
    // "(" alone makes an empty code, which adds nothing.
    const int before = point.GetCodeCount();
    Parse(L"(x)");
    EXPECT_EQ(point.GetCodeCount(), before);
}

TEST_F(CodeStringImport, RepeatedCodesAreDroppedWithTheirParts)
{
    // The second A is dropped together with H=5 and AE, so the first A keeps AS and has no value.
    // Reading goes on with B.
    Parse(L"A@AS#A$H=5@AE#B");
    ASSERT_EQ(Names(point), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(Code(0).GetControlCode(0).str(), L"AS");
    EXPECT_EQ(Code(0).GetValueCount(), 0);
    // Codes the object held before count too.
    Parse(L"B#C");
    EXPECT_EQ(Names(point), (std::vector<std::wstring>{L"A", L"B", L"C"}));
}

TEST_F(CodeStringImport, ControlCodesBeyondThreeAreLogged)
{
    qvtest::LogCapture log;
    // A code has three places for control codes. The fourth, E, is reported in the log once and
    // does not cost the code itself. Quotes around a control code are taken off.
    Parse(L"A@\"AS\"@R@C@E");
    ASSERT_EQ(point.GetCodeCount(), 1);
    EXPECT_EQ(Code(0).GetControlCode(0).str(), L"AS");
    EXPECT_EQ(Code(0).GetControlCode(1).str(), L"R");
    EXPECT_EQ(Code(0).GetControlCode(2).str(), L"C");
    EXPECT_EQ(log.Count("qvUtils/IImporter", 412), 1u);
}

TEST_F(CodeStringImport, StringsLoseQuotesAndEmptyOnesAreNotAdded)
{
    // A lone quote leaves an empty string, which is not added. It does not protect the # after it
    // either, so B still starts a new code.
    Parse(L"A&\"#B&\"s\"");
    ASSERT_EQ(point.GetCodeCount(), 2);
    EXPECT_EQ(Code(0).GetStringCount(), 0);
    ASSERT_EQ(Code(1).GetStringCount(), 1);
    EXPECT_EQ(Code(1).GetString(0).str(), L"s");
}

TEST_F(CodeStringImport, BlankSeparatedStyleMakesACodeOfEveryWord)
{
    // The run of two blanks makes no empty code, and the blank inside the note no longer
    // separates.
    Parse(L"ONE TWO  THREE /a note", Preset(2));
    EXPECT_EQ(Names(point), (std::vector<std::wstring>{L"ONE", L"TWO", L"THREE"}));
    EXPECT_EQ(point.GetCoordRecord()->GetText().str(), L"a note");
}

TEST_F(CodeStringImport, NoteGoesOnlyIntoAnEmptyNote)
{
    point.GetCoordRecord()->SetText(L"mine");
    Parse(L"A|other");
    EXPECT_EQ(point.GetCoordRecord()->GetText().str(), L"mine");
}

TEST_F(CodeStringImport, TiesGoToTheLaterSeparator)
{
    // "=" and "==" both start at the same index; "==" (part 73) stands after "=" (part 71).
    QVCodeStringSettings s;
    s.elements = {{62, 0, 0}, {71, 0, 0}, {70, 0, 0}, {73, 0, 0}, {72, 0, 0}};
    s.separatorTexts[QVCodeStringSettings::AttributeNameSeparator] = L"=";
    s.separatorTexts[QVCodeStringSettings::AttributeValueSeparator] = L"==";
    Parse(L"A==v", s);
    ASSERT_EQ(point.GetCodeCount(), 1);
    // "==" ended the code, so the next part (Attribute Value, position 4 + 1) is beyond the
    // layout and the rest is dropped.
    EXPECT_EQ(Code(0).GetValueCount(), 0);
    // No attribute definition was made either, so nothing after the separator was read as a name.
    EXPECT_EQ(data.GetDataDictionary()->FindFeatureCode(L"A")->GetAttributeDefinitionCount(), 0);
}

TEST_F(CodeStringImport, EmptySeparatorsAreNeverSearched)
{
    // An empty text would be found at every position of a search. With both separators empty, #
    // and | are plain characters of the one code.
    QVCodeStringSettings s = first;
    s.separatorTexts[QVCodeStringSettings::CodeSeparator] = L"";
    s.separatorTexts[QVCodeStringSettings::NoteSeparator] = L"";
    Parse(L"A#B|n", s);
    EXPECT_EQ(Names(point), (std::vector<std::wstring>{L"A#B|n"}));
    EXPECT_TRUE(point.GetCoordRecord()->GetText().IsEmpty());
}

TEST_F(CodeStringImport, BadInputChangesNothing)
{
    QVCodeStringSettings bare;  // no parts: nothing to read an item as
    Parse(L"A#B", bare);
    // An empty text, a missing point, missing settings and an importer without data each have to
    // return without adding a code.
    Parse(L"");
    importer.ParseCodeString(nullptr, L"A", &first);
    importer.ParseCodeString(&point, L"A", nullptr);
    TestImporter noData(nullptr, L"", nullptr);
    noData.ParseCodeString(&point, L"A", &first);
    EXPECT_EQ(point.GetCodeCount(), 0);

    // Settings whose parts lie outside 61..73 read nothing either; separator runs give empty
    // segments.
    QVCodeStringSettings odd;
    odd.elements = {{500, 0, 0}, {7, 0, 0}};
    Parse(L"A#B", odd);
    Parse(L"####|");
    EXPECT_EQ(point.GetCodeCount(), 0);
}

TEST_F(CodeStringImport, GeneralPrefixIsTakenOff)
{
    QVCodeStringSettings s;
    s.elements = {{61, 0, 0}, {62, 0, 0}, {63, 0, 0}};
    s.separatorTexts[QVCodeStringSettings::GeneralPrefix] = L"*";
    s.separatorTexts[QVCodeStringSettings::CodeSeparator] = L",";
    // The last segment is the prefix alone; nothing is left once it is taken off, so no third code
    // appears.
    Parse(L"*A,B,*", s);
    EXPECT_EQ(Names(point), (std::vector<std::wstring>{L"A", L"B"}));
    // Index -1 asks for the first part to read. It is 1 when the layout starts with the general
    // prefix, otherwise 0, also for missing settings. Other indices just move on by one.
    EXPECT_EQ(IImporter::NextTokenIndex(-1, &s), 1);
    EXPECT_EQ(IImporter::NextTokenIndex(-1, &first), 0);
    EXPECT_EQ(IImporter::NextTokenIndex(-1, nullptr), 0);
    EXPECT_EQ(IImporter::NextTokenIndex(3, &s), 4);
}

TEST(CodeStringItems, FindItem)
{
    std::vector<CodeStringItem> items{{L"a", 62}, {L"b", 70}, {L"c", 70}};
    // A find uses the item up by setting its part to 0, so repeated searches from the start give
    // 1, then 2, then -1. A negative start counts as 0, and a start at or past the end finds
    // nothing.
    EXPECT_EQ(IImporter::FindItem(70, items, -5), 1);
    EXPECT_EQ(items[1].part, 0u);
    EXPECT_EQ(IImporter::FindItem(70, items, 0), 2);
    EXPECT_EQ(IImporter::FindItem(70, items, 0), -1);
    EXPECT_EQ(IImporter::FindItem(62, items, 3), -1);
    EXPECT_EQ(IImporter::FindItem(62, items, 100), -1);
}

TEST(CodeDefinitions, TypesFromNames)
{
    QVData data{QVDataOptions()};
    TestImporter importer(&data, L"", nullptr);
    struct Case
    {
        const wchar_t* name;
        const wchar_t* defined;
        std::uint32_t type;
        std::vector<zvl::WString> list;
    };
    // The name is cut at its first dot, and the rest must match a type word exactly, in upper
    // case. "Z.A.REAL" therefore becomes Z with type 0, because "A.REAL" is no type word. A list
    // needs round brackets; its items are split at #, and empty items are kept, so "()" gives one
    // empty item.
    const Case cases[] = {
        {L"X.LIST(a#b#c)", L"X", 4, {L"a", L"b", L"c"}},
        {L"X.LIST()", L"X", 4, {L""}},
        {L"X.LIST(a##b)", L"X", 4, {L"a", L"", L"b"}},
        {L"X.LIST", L"X", 0, {}},
        {L"X.LIST[a]", L"X", 0, {}},
        {L"X.list(a)", L"X", 0, {}},
        {L"Y.REAL", L"Y", 3, {}},
        {L"Y.INT", L"Y", 2, {}},
        {L"Y.BOOL", L"Y", 1, {}},
        {L"Y.DATE", L"Y", 5, {}},
        {L"Y.TEXT", L"Y", 0, {}},
        {L"Y.real", L"Y", 0, {}},
        {L"Y.FLOAT", L"Y", 0, {}},
        {L"Z.A.REAL", L"Z", 0, {}},
        {L"plain", L"plain", 0, {}},
        {L"", L"", 0, {}},
    };
    std::vector<zvl::WString> attributes;
    for (const Case& c : cases)
    {
        // The list alternates name and value; the values play no part in the definitions.
        attributes.push_back(c.name);
        attributes.push_back(L"ignored");
    }
    attributes.push_back(L"W.INT");  // a name without value still counts
    // The caller owns the returned definition, hence the unique_ptr.
    std::unique_ptr<QVFeatureCode> code(importer.MakeCodeDefinition(L"TREE", attributes, L"Oak"));
    EXPECT_EQ(code->GetName().str(), L"TREE");
    EXPECT_EQ(code->GetDescription().str(), L"Oak");
    ASSERT_EQ(code->GetAttributeDefinitionCount(), static_cast<int>(std::size(cases)) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const QVAttributeDefinition* definition = code->GetAttributeDefinition(static_cast<int>(i));
        EXPECT_EQ(definition->GetName().str(), cases[i].defined) << zvl::WString(cases[i].name).ToUtf8();
        EXPECT_EQ(definition->GetType(), cases[i].type) << zvl::WString(cases[i].name).ToUtf8();
        if (cases[i].type == 4)
        {
            EXPECT_EQ(definition->GetListItems(), cases[i].list);
        }
    }
    EXPECT_EQ(code->GetAttributeDefinition(static_cast<int>(std::size(cases)))->GetType(), 2u);
    // The feature code is in no dictionary.
    EXPECT_TRUE(data.GetDataDictionary() == nullptr || data.GetDataDictionary()->FindFeatureCode(L"TREE") == nullptr);

    data.GetOptions().SetTypedAttributeNames(false);
    std::unique_ptr<QVFeatureCode> untyped(importer.MakeCodeDefinition(L"T", {L"Y.REAL", L"1"}, L""));
    EXPECT_EQ(untyped->GetAttributeDefinition(0)->GetName().str(), L"Y.REAL");
    EXPECT_EQ(untyped->GetAttributeDefinition(0)->GetType(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Duplicate points

namespace {

// Builds the least that a duplicate check needs: a pair whose observation has a named point
// record. The caller owns the pair.
QVLocalizationPair* MakePair(const wchar_t* name, double x, double y, double z)
{
    auto* pair = new QVLocalizationPair;
    auto* observation = new QVGnssObservation;
    QVCoordRecord* record = observation->GetPointRecord();
    record->SetName(name);
    record->x = x;
    record->y = y;
    record->z = z;
    pair->SetObservation(observation);
    return pair;
}

class DuplicatePoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data.AddDataset(new QVDataset(L"d"));
        data.SetLocalization(new QVLocalization);
        ASSERT_NE(data.GetLocalization(), nullptr);
    }
    // The pair is gone when this returns, so a later IsDuplicate works only from what the importer
    // itself has kept.
    void Remember(const wchar_t* name, double x, double y, double z)
    {
        std::unique_ptr<QVLocalizationPair> pair(MakePair(name, x, y, z));
        importer.Remember(pair.get());
    }
    QVData data{QVDataOptions()};
    TestImporter importer{&data, L"in.txt", nullptr};
};

// The largest double marks a coordinate that was not set.
constexpr double kUnset = std::numeric_limits<double>::max();

} // namespace

TEST_F(DuplicatePoints, MatchesWithinATolerance)
{
    Remember(L"P1", 100.0, 200.0, 50.0);
    struct Case
    {
        const wchar_t* name;
        QVCoordTriple at;
        bool duplicate;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each axis is compared on its own: a difference of 0.0009 still matches, one of 0.001 does
    // not. Names are compared with case, and NaN matches nothing.
    const Case cases[] = {
        {L"P1", {100.0005, 199.9995, 50.0009}, true},
        {L"P1", {100.001, 200.0, 50.0}, false},
        {L"p1", {100.0, 200.0, 50.0}, false},
        {L"P1", {nan, 200.0, 50.0}, false},
        {L"P2", {100.0, 200.0, 50.0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(importer.IsDuplicate(c.name, c.at), c.duplicate) << zvl::WString(c.name).ToUtf8() << c.at.x;
}

TEST_F(DuplicatePoints, UnsetHeightsMatchOnlyUnsetHeights)
{
    Remember(L"P", 1.0, 2.0, kUnset);
    EXPECT_TRUE(importer.IsDuplicate(L"P", {1.0, 2.0, kUnset}));
    EXPECT_FALSE(importer.IsDuplicate(L"P", {1.0, 2.0, 0.0}));
}

TEST_F(DuplicatePoints, SeveralEntriesOfOneName)
{
    Remember(L"P", 0, 0, 0);
    Remember(L"P", 10, 10, 10);
    Remember(L"P", 10, 10, 10);
    // Entries are not merged, not even equal ones, and each entry of a name is tried. A point
    // between two entries matches neither.
    EXPECT_EQ(importer.GetKnownPoints().size(), 3u);
    EXPECT_TRUE(importer.IsDuplicate(L"P", {0, 0, 0}));
    EXPECT_TRUE(importer.IsDuplicate(L"P", {10, 10, 10}));
    EXPECT_FALSE(importer.IsDuplicate(L"P", {5, 5, 5}));
}

TEST_F(DuplicatePoints, PairsWithoutObservationAreIgnored)
{
    QVLocalizationPair empty;
    importer.Remember(&empty);
    importer.Remember(nullptr);
    EXPECT_TRUE(importer.GetKnownPoints().empty());
}

TEST_F(DuplicatePoints, NothingIsADuplicateWithoutLocalization)
{
    Remember(L"P", 0, 0, 0);
    QVData bare{QVDataOptions()};
    TestImporter other(&bare, L"", nullptr);
    // The importer was built on a job without localization, so it can find the point only if both
    // the job and the known points came over.
    other = importer;  // assignment takes the data too
    EXPECT_TRUE(other.IsDuplicate(L"P", {0, 0, 0}));
    TestImporter noData(nullptr, L"", nullptr);
    std::unique_ptr<QVLocalizationPair> pair(MakePair(L"P", 0, 0, 0));
    noData.Remember(pair.get());
    EXPECT_FALSE(noData.IsDuplicate(L"P", {0, 0, 0}));
    TestImporter withoutLocalization(&bare, L"", nullptr);
    withoutLocalization.Remember(pair.get());
    EXPECT_FALSE(withoutLocalization.IsDuplicate(L"P", {0, 0, 0}));
}

TEST_F(DuplicatePoints, CopiesCarryThePointsAndSelfAssignmentKeepsThem)
{
    Remember(L"P", 1, 2, 3);
    TestImporter copy(importer);
    EXPECT_EQ(copy.GetKnownPoints().size(), 1u);
    EXPECT_TRUE(copy.IsDuplicate(L"P", {1, 2, 3}));
    TestImporter& self = importer;
    // An assignment that cleared its own list before copying would lose the point here.
    importer = self;
    EXPECT_EQ(importer.GetKnownPoints().size(), 1u);
}
