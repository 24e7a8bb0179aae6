/*
 * Tests writing a point code list as one line of text and reading such a line back. The settings
 * list the parts in order and hold the separator texts; when null is passed for them, a preset is
 * picked by number, and if neither is given, nothing is written and reading fails. The reader
 * makes feature codes that belong to no dictionary, so the tests read into OwningList, which frees
 * them. On the writing side the tests keep their feature codes in unique_ptr, declared before the
 * list that refers to them.
 */
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVDataDictionary.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using namespace zvl::qv;

namespace {

// A list that also frees the feature codes its codes refer to, as ReadCodeString's callers must.
class OwningList : public QVPointCodeList
{
public:
    // Runs before the base destructor, while the point codes still exist and can be asked for
    // their definitions. Collecting first and deleting afterwards frees a definition once even if
    // two codes refer to it.
    ~OwningList() override
    {
        for (int i = 0; i < GetCodeCount(); ++i)
        {
            if (QVPointCode* code = GetCode(i))
                owned.insert(code->GetDefinition());
        }
        // The point codes do not touch their feature code when they die.
        for (QVFeatureCode* definition : owned)
            delete definition;
    }
    std::set<QVFeatureCode*> owned;
};

// Returns the preset by value, so a test can change one separator without affecting the others.
QVCodeStringSettings Preset(QVCodeStringVendor vendor)
{
    QVCodeStringSettings settings;
    GetCodeStringPreset(vendor, settings);
    return settings;
}

} // namespace

// FENCE has string 1 and control code AS, TREE has H with value 5. Style 1 puts & before a string,
// @ before a control code, # between codes, $ and = around an attribute name and | before the
// note, which gives FENCE&1@AS#TREE$H=5|old.
TEST(CodeStrings, WriteAndReadBack)
{
    auto fence = std::make_unique<QVFeatureCode>(L"FENCE");
    auto tree = std::make_unique<QVFeatureCode>(L"TREE");
    tree->AddAttributeDefinition(new QVAttributeDefinition(L"H", 0));
    QVPointCodeList list;
    auto* first = new QVPointCode(fence.get());
    first->AddString(L"1");
    first->SetControlCode(0, L"AS");
    list.AddCode(first);
    auto* second = new QVPointCode(tree.get());
    // Added by position: value 0 belongs to H, the first definition, and is written under that
    // name.
    second->AddValue(zvl::WString(L"5"));
    list.AddCode(second);

    const QVCodeStringSettings settings = Preset(1);
    zvl::WString text;
    EXPECT_EQ(list.FormatCodeString(text, &settings, L"old", 0).str(), L"FENCE&1@AS#TREE$H=5|old");
    zvl::WString byVendor;
    // Null settings with number 1 must give the same text as passing that preset.
    EXPECT_EQ(list.FormatCodeString(byVendor, nullptr, L"old", 1).str(), text.str());

    OwningList read;
    zvl::WString note;
    ASSERT_TRUE(read.ReadCodeString(&settings, text, note, 0));
    EXPECT_EQ(note.str(), L"old");
    ASSERT_EQ(read.GetCodeCount(), 2);
    const QVPointCode* a = read.GetCode(0);
    EXPECT_EQ(a->GetDefinition()->GetName().str(), L"FENCE");
    ASSERT_EQ(a->GetStringCount(), 1);
    EXPECT_EQ(a->GetString(0).str(), L"1");
    EXPECT_EQ(a->GetControlCode(0).str(), L"AS");
    const QVPointCode* b = read.GetCode(1);
    EXPECT_EQ(b->GetDefinition()->GetName().str(), L"TREE");
    // The reader's TREE is a new feature code, so this definition can only come from the H= in the
    // text.
    ASSERT_EQ(b->GetDefinition()->GetAttributeDefinitionCount(), 1);
    EXPECT_EQ(b->GetDefinition()->GetAttributeDefinition(0)->GetName().str(), L"H");
    EXPECT_EQ(b->GetValueText(0).str(), L"5");
    // The feature codes made are no dictionary's and no code's.
    EXPECT_NE(a->GetDefinition(), fence.get());
}

TEST(CodeStrings, WriterCases)
{
    auto line = std::make_unique<QVFeatureCode>(L"LINE");
    QVPointCodeList list;
    auto* code = new QVPointCode(line.get());
    code->SetControlCode(0, L"BEG_LINE");
    list.AddCode(code);
    list.AddCode(new QVPointCode(nullptr));  // no feature code: not written
    const QVCodeStringSettings settings = Preset(1);
    // Old content in the output must be replaced, not extended.
    zvl::WString out = L"stale";
    // Style 1 leaves BEG_LINE out altogether, while style 2 below writes it as BEG.
    EXPECT_EQ(list.FormatCodeString(out, &settings, L"", 0).str(), L"LINE");

    // The style's word stands for a canonical control code.
    QVCodeStringSettings second = Preset(2);
    EXPECT_EQ(list.FormatCodeString(out, &second, L"n", 0).str(), L"LINE BEG /n");
    EXPECT_EQ(GetStyleKeyword(&second, L"AS").str(), L"PC");
    // The lookup respects case, and a word without a match comes back unchanged, as AS does when
    // there are no settings.
    EXPECT_EQ(GetStyleKeyword(&second, L"as").str(), L"as");
    EXPECT_EQ(GetStyleKeyword(nullptr, L"AS").str(), L"AS");
    // 69 is the note separator, seen as " /" before the n in the line just written; 62 is no
    // separator and has no text.
    EXPECT_EQ(GetSeparatorText(69, &second).str(), L" /");
    EXPECT_TRUE(GetSeparatorText(62, &second).IsEmpty());
    EXPECT_TRUE(GetSeparatorText(63, nullptr).IsEmpty());
    // Runs past both ends of the separators, which are the odd numbers from 61 to 73; the even
    // ones between them must be refused.
    for (std::uint32_t part = 55; part < 80; ++part)
        EXPECT_EQ(IsSeparatorToken(part), part >= 61 && part <= 73 && part % 2 == 1) << part;

    // Without settings nothing is written.
    EXPECT_TRUE(list.FormatCodeString(out, nullptr, L"n", 0).IsEmpty());
    EXPECT_TRUE(list.FormatCodeString(out, nullptr, L"n", 6).IsEmpty());
}

// Part 69 is the note separator and 68 the note. When both are listed they are written in that
// order, as |n or n|. When neither is, the bare note is written. The separator without a note part
// gives nothing, and so does an empty note.
TEST(CodeStrings, EmptyListWritesTheNoteByPartOrder)
{
    QVPointCodeList empty;
    zvl::WString out;
    QVCodeStringSettings s;
    s.separatorTexts[QVCodeStringSettings::NoteSeparator] = L"|";
    struct Case
    {
        std::vector<QVAsciiFieldId> parts;
        const wchar_t* note;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {{62, 63}, L"n", L"n"},
        {{62, 69, 68}, L"n", L"|n"},
        {{62, 68, 69}, L"n", L"n|"},
        {{62, 69, 68}, L"", L""},
        {{62, 69}, L"n", L""},
    };
    for (const Case& c : cases)
    {
        // The settings are reused, so the parts of the previous case have to go first.
        s.elements.clear();
        for (QVAsciiFieldId id : c.parts)
            s.elements.push_back({id, 0, 0});
        EXPECT_EQ(empty.FormatCodeString(out, &s, c.note, 0).str(), c.expected);
    }
}

// Parts 7 and 500 are passed over with one log entry each, while part 62 still writes the name.
TEST(CodeStrings, UnknownPartIsLogged)
{
    auto fc = std::make_unique<QVFeatureCode>(L"A");
    QVPointCodeList list;
    list.AddCode(new QVPointCode(fc.get()));
    QVCodeStringSettings s;
    s.elements = {{62, 0, 0}, {7, 0, 0}, {500, 0, 0}};
    qvtest::LogCapture log;
    zvl::WString out;
    EXPECT_EQ(list.FormatCodeString(out, &s, L"", 0).str(), L"A");
    EXPECT_EQ(log.Count("qvObjects/QVCodesDataInterface", 656), 2u);
}

// Empty pieces yield no code, so A##B gives A and B, and a lone # gives none. A piece with
// delimiters but no name, such as $=&@, yields none either.
TEST(CodeStrings, ReaderCases)
{
    const QVCodeStringSettings first = Preset(1);
    struct Case
    {
        const wchar_t* text;
        std::vector<const wchar_t*> codes;
    };
    const Case cases[] = {
        {L"", {}},
        {L"A##B", {L"A", L"B"}},
        {L"#", {}},
        {L"A@R@C@E@X", {L"A"}},
        {L"$=&@", {}},
    };
    for (const Case& c : cases)
    {
        OwningList list;
        // None of these texts carries a note, so the caller's value must survive.
        zvl::WString note = L"kept";
        EXPECT_TRUE(list.ReadCodeString(&first, c.text, note, 0));
        EXPECT_EQ(note.str(), L"kept");
        ASSERT_EQ(list.GetCodeCount(), static_cast<int>(c.codes.size())) << zvl::WString(c.text).ToUtf8();
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(list.GetCode(static_cast<int>(i))->GetDefinition()->GetName().str(), c.codes[i]);
    }

    // Up to three control codes, the third replaced by later ones; keywords stay as written.
    OwningList controls;
    zvl::WString note;
    ASSERT_TRUE(controls.ReadCodeString(&first, L"A@R@C@E", note, 0));
    ASSERT_EQ(controls.GetCodeCount(), 1);
    EXPECT_EQ(controls.GetCode(0)->GetControlCode(0).str(), L"R");
    EXPECT_EQ(controls.GetCode(0)->GetControlCode(1).str(), L"C");
    EXPECT_EQ(controls.GetCode(0)->GetControlCode(2).str(), L"E");

    // Every character of the code separator splits.
    QVCodeStringSettings set = first;
    set.separatorTexts[QVCodeStringSettings::CodeSeparator] = L" ;";
    OwningList words;
    ASSERT_TRUE(words.ReadCodeString(&set, L"A;B C@PC", note, 0));
    // A;B C@PC falls apart at the semicolon and at the space, which leaves PC with the third code.
    ASSERT_EQ(words.GetCodeCount(), 3);
    EXPECT_EQ(words.GetCode(2)->GetControlCode(0).str(), L"PC");

    // An empty code separator leaves the text one piece.
    QVCodeStringSettings whole = first;
    whole.separatorTexts[QVCodeStringSettings::CodeSeparator] = L"";
    OwningList one;
    ASSERT_TRUE(one.ReadCodeString(&whole, L"A#B", note, 0));
    ASSERT_EQ(one.GetCodeCount(), 1);
    // The # is an ordinary character here and stays in the name.
    EXPECT_EQ(one.GetCode(0)->GetDefinition()->GetName().str(), L"A#B");
}

// A refused read returns false and changes neither the list nor the note.
TEST(CodeStrings, ReaderRefusals)
{
    QVCodeStringSettings twoData;
    // Two data parts with no separator between them, which the reader refuses.
    twoData.elements = {{62, 0, 0}, {66, 0, 0}};
    OwningList list;
    zvl::WString note = L"kept";
    EXPECT_FALSE(list.ReadCodeString(&twoData, L"A", note, 0));
    // Neither 0 nor 9 leads to a preset, so the null settings stay unresolved.
    EXPECT_FALSE(list.ReadCodeString(nullptr, L"A", note, 0));
    EXPECT_FALSE(list.ReadCodeString(nullptr, L"A", note, 9));
    EXPECT_EQ(list.GetCodeCount(), 0);
    EXPECT_EQ(note.str(), L"kept");

    // Settings without parts read nothing; odd parts are passed over.
    QVCodeStringSettings bare;
    // Returns true although no code was read, so true does not mean that the list grew.
    EXPECT_TRUE(list.ReadCodeString(&bare, L"A#B", note, 0));
    bare.elements = {{500, 0, 0}, {63, 0, 0}, {9, 0, 0}};
    EXPECT_TRUE(list.ReadCodeString(&bare, L"A#B", note, 0));
    EXPECT_EQ(list.GetCodeCount(), 0);
}

// Passes null settings both ways, so the same number has to lead to the same preset in writer and
// reader. Presets 1 and 5 must give back both codes; 2, 3 and 4 must be refused.
TEST(CodeStrings, EveryPresetRoundTripsItsOwnText)
{
    auto a = std::make_unique<QVFeatureCode>(L"A");
    auto b = std::make_unique<QVFeatureCode>(L"B");
    for (QVCodeStringVendor vendor = 1; vendor <= 5; ++vendor)
    {
        QVPointCodeList list;
        list.AddCode(new QVPointCode(a.get()));
        list.AddCode(new QVPointCode(b.get()));
        zvl::WString text;
        list.FormatCodeString(text, nullptr, L"", vendor);
        OwningList back;
        zvl::WString note;
        // The other styles put two data parts in a row, which the reader refuses.
        const bool readable = vendor == 1 || vendor == 5;
        ASSERT_EQ(back.ReadCodeString(nullptr, text, note, vendor), readable) << vendor;
        if (!readable)
            continue;
        ASSERT_EQ(back.GetCodeCount(), 2) << vendor << " " << text.ToUtf8();
        EXPECT_EQ(back.GetCode(1)->GetDefinition()->GetName().str(), L"B");
    }
}
