/*
 * Checks the table that ties field ids to text keys per layout kind, and the functions that turn
 * layouts into text and back. The tests go from the table itself to what rests on it: key lookups
 * and listings, display names, layout text with widths, text made of ids, default layouts of
 * catalogue formats, and code string presets. A layout is an ordered list of id, width and
 * alignment, and the three helpers below cut it down to its ids so that order can be compared
 * alone. The catalogue comes from a shared instance that the tests only query, so they do not
 * depend on one another's order.
 */
#include "qvDefinitions/QVFormats.h"
#include "qvDefinitions/QVFormatsData.h"
#include "qvUtils/QVAsciiFields.h"
#include "support/LogCapture.h"
#include "zvlutils/Translate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace zvl::qv;

namespace {

// Drops width and alignment, so a failed comparison points to a wrong id or a wrong order and not
// to a changed default width.
std::vector<QVAsciiFieldId> Ids(const QVAsciiLayout& layout)
{
    std::vector<QVAsciiFieldId> ids;
    for (const QVAsciiField& field : layout)
        ids.push_back(field.fieldId);
    return ids;
}

std::vector<QVAsciiFieldId> ListKind(QVAsciiLayoutKind kind)
{
    // The listing function appends to the layout it is given, so the result is exact only because
    // this one starts empty.
    QVAsciiLayout layout;
    ListAsciiFieldsOfKind(layout, kind);
    return Ids(layout);
}

// Gives the ids that belong to kind but not to except, still in table order.
std::vector<QVAsciiFieldId> ListExcept(QVAsciiLayoutKind kind, QVAsciiLayoutKind except)
{
    QVAsciiLayout layout;
    ListAsciiFieldsOfKindExcept(layout, kind, except);
    return Ids(layout);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Dictionary

TEST(AsciiFieldTable, Invariants)
{
    // Both sets are keyed with the kind, since an id or a key may come back in another kind. Id 0,
    // for example, is "Name" in kind 0 and "POINT NUMBER" in kind 9.
    std::set<std::pair<QVAsciiFieldId, QVAsciiLayoutKind>> idInKind;
    std::set<std::pair<std::wstring, QVAsciiLayoutKind>> keyInKind;
    std::set<QVAsciiFieldId> ids;
    for (const QVAsciiFieldDef& entry : AsciiFieldTable)
    {
        EXPECT_FALSE(entry.key.empty());
        // A lookup reports a miss with ASCII_FIELD_NONE, so a real id must stay below it or a hit
        // could not be told from a miss.
        EXPECT_LT(entry.id, ASCII_FIELD_NONE);
        // Only kinds 0..16 exist, and 10 and 12 hold nothing.
        EXPECT_EQ(entry.kinds >> 17, 0u) << std::wstring(entry.key).size();
        EXPECT_EQ(entry.kinds & ((1u << 10) | (1u << 12)), 0u);
        ids.insert(entry.id);
        for (QVAsciiLayoutKind kind = 0; kind < 17; ++kind)
        {
            // The field kinds is a bit mask in which kind n is bit n, so an entry of kinds 0 and 9
            // has the mask 1 + 512 = 513. Kinds the entry does not belong to are skipped.
            if (!((entry.kinds >> kind) & 1u))
                continue;
            // At most one entry of an id in a kind; keys are unique in a kind.
            EXPECT_TRUE(idInKind.insert({entry.id, kind}).second) << entry.id << " kind " << kind;
            // The insert returns false in second when the pair is already there. Two equal keys in
            // one kind would make the lookup by key ambiguous.
            EXPECT_TRUE(keyInKind.insert({std::wstring(entry.key), kind}).second) << entry.id << " kind " << kind;
            // Key to id and id to key must be exact inverses within one kind, and this holds only
            // while the two uniqueness checks above hold.
            EXPECT_EQ(FindAsciiFieldId(zvl::WString(std::wstring(entry.key)), kind), entry.id);
            EXPECT_EQ(GetAsciiFieldKey(entry.id, kind).str(), std::wstring(entry.key));
        }
    }
    // Pins the number of entries, not of ids. Adding or removing a table row means changing this
    // number as well.
    EXPECT_EQ(AsciiFieldTable.size(), 179u);
    EXPECT_EQ(ids.count(ASCII_FIELD_NONE), 0u);
}

TEST(AsciiFieldTable, LookUps)
{
    struct Case
    {
        const wchar_t* key;
        QVAsciiLayoutKind kind;
        QVAsciiFieldId id;
    };
    // The kind decides what a key means: "X" is id 95 in kind 0, id 2 in kind 9 and unknown in
    // kind 2. Matching is exact, so a lower-case "name" or a leading blank finds nothing. Kinds 64
    // and 0xFFFFFFFF must be turned away before a mask is shifted by them, because C++ leaves a
    // shift by the width of the type or more undefined.
    const Case cases[] = {
        {L"Name", 0, 0},          {L"Name", 9, ASCII_FIELD_NONE}, {L"POINT NUMBER", 9, 0},
        {L"X", 0, 95},            {L"X", 1, 95},                  {L"X", 16, 95},
        {L"X", 9, 2},             {L"X", 2, ASCII_FIELD_NONE},    {L"Station", 3, 34},
        {L"Station", 15, 164},    {L"Station", 0, ASCII_FIELD_NONE}, {L"Cut", 3, 30},
        {L"Cut", 4, 59},          {L"name", 0, ASCII_FIELD_NONE}, {L" Name", 0, ASCII_FIELD_NONE},
        {L"", 0, ASCII_FIELD_NONE}, {L"Name", 64, ASCII_FIELD_NONE}, {L"Name", 0xFFFFFFFFu, ASCII_FIELD_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindAsciiFieldId(c.key, c.kind), c.id) << zvl::WString(c.key).ToUtf8() << " in " << c.kind;

    for (const QVAsciiFieldDef& entry : AsciiFieldTable)
    {
        EXPECT_EQ(FindAsciiFieldId(zvl::WString(std::wstring(entry.key)), 10), ASCII_FIELD_NONE);
        EXPECT_EQ(FindAsciiFieldId(zvl::WString(std::wstring(entry.key)), 12), ASCII_FIELD_NONE);
    }

    EXPECT_EQ(GetAsciiFieldKey(0, 9).str(), L"POINT NUMBER");
    EXPECT_EQ(GetAsciiFieldKey(0, 0).str(), L"Name");
    // Id 50 has a key in another kind, but the answer is empty rather than borrowed from there.
    EXPECT_TRUE(GetAsciiFieldKey(50, 0).IsEmpty());
    // Two ids may share a key text as long as their kinds differ: "Code" is id 62 in kind 6 and id
    // 58 in kind 4.
    EXPECT_EQ(GetAsciiFieldKey(62, 6).str(), L"Code");
    EXPECT_EQ(GetAsciiFieldKey(58, 4).str(), L"Code");
    // This call takes no kind and gives the key of the id's first table entry, so id 0 gives
    // "Name" and not "POINT NUMBER".
    EXPECT_EQ(GetAsciiFieldFirstKey(0).str(), L"Name");
    EXPECT_TRUE(GetAsciiFieldFirstKey(ASCII_FIELD_NONE).IsEmpty());
    EXPECT_TRUE(GetAsciiFieldKey(0, 64).IsEmpty());

    EXPECT_TRUE(IsAsciiFieldInKind(0, 9));
    EXPECT_FALSE(IsAsciiFieldInKind(0, 3));
    EXPECT_FALSE(IsAsciiFieldInKind(ASCII_FIELD_NONE, 0));
    EXPECT_TRUE(IsAsciiFieldInKind(155, 0));
    EXPECT_FALSE(IsAsciiFieldInKind(0, 64));
    EXPECT_FALSE(IsAsciiFieldInKind(0, 1000));
}

// Table order is part of the behaviour: sorting the table by id would change these lists. Kind 9
// starts 7, 6, 0, and kind 2 has id 156 between 3 and 4.
TEST(AsciiFieldTable, ListsFollowTableOrder)
{
    using V = std::vector<QVAsciiFieldId>;
    EXPECT_EQ(ListKind(15), (V{0, 7, 76, 164, 165, 166}));
    EXPECT_EQ(ListKind(9), (V{7, 6, 0, 2, 1, 3, 76}));
    EXPECT_EQ(ListKind(5), (V{61, 63, 62, 67, 66, 65, 64, 69, 68, 71, 70, 73, 72}));
    EXPECT_TRUE(ListKind(10).empty());
    EXPECT_TRUE(ListKind(64).empty());
    const V kind2 = ListKind(2);
    // Stops the test before begin() + 6 could run past the end of a shorter list.
    ASSERT_GE(kind2.size(), 6u);
    EXPECT_EQ(V(kind2.begin(), kind2.begin() + 6), (V{0, 1, 2, 3, 156, 4}));
    const auto hdop = std::find(kind2.begin(), kind2.end(), 17u);
    const auto pdop = std::find(kind2.begin(), kind2.end(), 16u);
    EXPECT_LT(hdop, pdop);

    EXPECT_EQ(ListExcept(0, 1), (V{6, 8, 9, 10, 11}));
    // The exclusion works in one direction only. Kind 14 has 158 that kind 8 lacks, and kind 8 has
    // 155 that kind 14 lacks, so swapping the arguments gives a different answer.
    EXPECT_EQ(ListExcept(14, 8), (V{158}));
    EXPECT_EQ(ListExcept(8, 14), (V{155}));
    // An except kind that is no bit excludes nothing.
    EXPECT_EQ(ListExcept(15, 64), ListKind(15));

    // The three items already present must stay in front, followed by the six ids of kind 15. A
    // caller that wants only the listing has to clear its layout first.
    QVAsciiLayout layout{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    ListAsciiFieldsOfKind(layout, 15);
    EXPECT_EQ(Ids(layout), (V{1, 2, 3, 0, 7, 76, 164, 165, 166}));
}

// ---------------------------------------------------------------------------------------------
// Display names

TEST(AsciiFieldNames, Wording)
{
    using zvl::Translate;
    struct Case
    {
        bool useChainage;
        QVCoordinateKind kind;
        // The id is wide and signed so that the table can hold -1, which is cast to the field id
        // type only at the call.
        std::int64_t id;
        bool swapXY;
        const wchar_t* key;  // null: empty
    };
    // The swap flag trades the names of ids 1 and 2 in coordinate kind 2, while id 3 keeps Z, and
    // in kind 1 id 1 stays Lat despite the flag. The chainage flag changes ids 164 and 52 but not
    // 47, which reads Chainage either way. A name need not match the key: id 34 has the key
    // "Station" in kind 3 and is shown as "Shot Number". Ids outside the table give an empty name.
    const Case cases[] = {
        {false, 2, 1, false, L"X@@text custom common coords"},
        {false, 2, 1, true, L"Y@@text custom common coords"},
        {false, 2, 2, true, L"X@@text custom common coords"},
        {false, 2, 3, false, L"Z@@text custom common coords"},
        {false, 2, 3, true, L"Z@@text custom common coords"},
        {false, 1, 1, true, L"Lat@@text custom common coords"},
        {false, 0, 2, false, L"E@@text custom common coords"},
        {true, 0, 164, false, L"Chainage"},
        {false, 0, 164, false, L"Station"},
        {true, 0, 52, false, L"Chainage"},
        {false, 0, 52, false, L"Station"},
        {true, 0, 50, false, L"Template Name"},
        {false, 0, 47, false, L"Chainage"},
        {true, 0, 47, false, L"Chainage"},
        {false, 0, 34, false, L"Shot Number"},
        {false, 0, 4, false, L"Elev"},
        {false, 0, 156, false, L"Ell ht"},
        {false, 0, 155, false, L"<Empty>"},
        {false, 5, 0, false, L"Name"},
        {false, 0, 172, false, nullptr},
        {false, 0, 1000, false, nullptr},
        {false, 0, -1, false, nullptr},
    };
    for (const Case& c : cases)
    {
        const zvl::WString name =
            GetAsciiFieldName(c.useChainage, c.kind, static_cast<QVAsciiFieldId>(c.id), c.swapXY);
        if (c.key)
            EXPECT_EQ(name.str(), Translate(c.key).str()) << c.id;
        else
            EXPECT_TRUE(name.IsEmpty()) << c.id;
    }
}

TEST(AsciiFieldNames, UnknownCoordinateKindIsLoggedForCoordinatesOnly)
{
    // The capture has to exist before the first call, or that call's message would be missed.
    qvtest::LogCapture log;
    // Coordinate kind 5 is unknown and falls back to the name that kind 0 gives for id 2, with one
    // log entry. Id 0 is no coordinate, so the same bad kind goes unnoticed below.
    EXPECT_EQ(GetAsciiFieldName(false, 5, 2, false).str(), zvl::Translate(L"E@@text custom common coords").str());
    EXPECT_EQ(log.Count("qvUtils/QVAsciiFields", 151), 1u);
    // Without this the entry of the first call would still be counted in the last check.
    log.Clear();
    GetAsciiFieldName(false, 5, 0, false);
    EXPECT_EQ(log.Count(), 0u);
}

TEST(AsciiFieldNames, EveryIdWithAKeyHasAName)
{
    for (const QVAsciiFieldDef& entry : AsciiFieldTable)
        EXPECT_FALSE(GetAsciiFieldName(false, 0, entry.id, false).IsEmpty()) << entry.id;
}

// ---------------------------------------------------------------------------------------------
// Layout text

TEST(AsciiLayoutText, ParsesAndWritesWidths)
{
    QVAsciiLayout layout;
    EXPECT_TRUE(ParseAsciiFieldLayout(L"Name%20,Lat(North)%-12,Codes", layout, LAYOUT_POINTS));
    // The sign of the number carries the alignment: 20 means right-aligned in 20 characters, -12
    // left-aligned in 12. A key with no suffix gets width 0 and right alignment.
    EXPECT_EQ(layout, (QVAsciiLayout{{0, 20, ALIGN_RIGHT}, {1, 12, ALIGN_LEFT}, {7, 0, ALIGN_RIGHT}}));
    EXPECT_EQ(FormatAsciiFieldLayout(layout, L',', L'%', true).str(), L"Name%20,Lat(North)%-12,Codes");
    EXPECT_EQ(FormatAsciiFieldLayout(layout, L',', L'%', false).str(), L"Name,Lat(North),Codes");
}

TEST(AsciiLayoutText, StrictAndLenientResults)
{
    struct Case
    {
        const wchar_t* text;
        // The number of recognised items is the same in both modes; only the return value differs.
        // Strict needs an item from each piece, lenient needs at least one. "Name,,Codes" has
        // three pieces and two items, so strict returns false and lenient true.
        std::size_t items;
        bool strict;
        bool lenient;
    };
    // Split keeps empty pieces, and strict mode counts them.
    const Case cases[] = {
        {L"Name,Foo,Codes", 2, false, true},
        {L"Foo", 0, false, false},
        {L"name", 0, false, false},
        {L"", 0, false, false},
        {L"Name,,Codes", 2, false, true},
        {L",Name", 1, false, true},
        {L"Name,", 1, false, true},
        {L"Name,Codes", 2, true, true},
    };
    for (const Case& c : cases)
    {
        // The made-up item checks that parsing replaces the old content. If it appended, "Foo"
        // would leave one item instead of none.
        QVAsciiLayout layout{{3, 3, 3}};
        EXPECT_EQ(ParseAsciiFieldLayout(c.text, layout, LAYOUT_POINTS, L',', PARSE_STRICT, L'%'), c.strict)
            << zvl::WString(c.text).ToUtf8();
        EXPECT_EQ(layout.size(), c.items);
        EXPECT_EQ(ParseAsciiFieldLayout(c.text, layout, LAYOUT_POINTS, L',', PARSE_LENIENT, L'%'), c.lenient);
        EXPECT_EQ(layout.size(), c.items);
        // Any mode but lenient is strict.
        EXPECT_EQ(ParseAsciiFieldLayout(c.text, layout, LAYOUT_POINTS, L',', 7, L'%'), c.strict);
    }
}

TEST(AsciiLayoutText, KeysDependOnTheKind)
{
    QVAsciiLayout layout;
    ParseAsciiFieldLayout(L"POINT NUMBER,X,Y", layout, LAYOUT_POINT_COLUMNS);
    EXPECT_EQ(Ids(layout), (std::vector<QVAsciiFieldId>{0, 2, 1}));
    // Writing takes no kind and uses each id's first key, so id 2, read here from "X", comes out
    // as "Lon(East)". The text does not read back in the kind it came from, as the next parse
    // shows.
    const zvl::WString written = FormatAsciiFieldLayout(layout, L',', L'%', true);
    EXPECT_EQ(written.str(), L"Name,Lon(East),Lat(North)");
    QVAsciiLayout again;
    EXPECT_FALSE(ParseAsciiFieldLayout(written, again, LAYOUT_POINT_COLUMNS));

    // The result is false although two items were found, which shows that strict is the mode used
    // when none is given. The same "X" and "Y" now stand for 95 and 96.
    EXPECT_FALSE(ParseAsciiFieldLayout(L"POINT NUMBER,X,Y", layout, LAYOUT_POINTS));
    EXPECT_EQ(Ids(layout), (std::vector<QVAsciiFieldId>{95, 96}));
}

TEST(AsciiLayoutText, WidthForms)
{
    struct Case
    {
        const wchar_t* text;
        QVAsciiField field;
        const wchar_t* written;
    };
    // A second percent sign voids the width, giving 0 and right alignment, whereas one percent
    // sign with zero or no number gives 0 and left alignment. Leading blanks and a plus are
    // accepted and trailing letters ignored, so " +7x" reads as 7. Larger sizes are cut to 1024,
    // including -2147483648, whose magnitude does not fit a 32-bit signed integer.
    const Case cases[] = {
        {L"Name%10%5", {0, 0, ALIGN_RIGHT}, L"Name"},
        {L"Name%0", {0, 0, ALIGN_LEFT}, L"Name"},
        {L"Name%-0", {0, 0, ALIGN_LEFT}, L"Name"},
        {L"Name%", {0, 0, ALIGN_LEFT}, L"Name"},
        {L"Name%abc", {0, 0, ALIGN_LEFT}, L"Name"},
        {L"Name% +7x", {0, 7, ALIGN_RIGHT}, L"Name%7"},
        {L"Name%-2147483648", {0, ASCII_FIELD_WIDTH_LIMIT, ALIGN_LEFT}, L"Name%-1024"},
        {L"Name%999999999999999999999999", {0, ASCII_FIELD_WIDTH_LIMIT, ALIGN_RIGHT}, L"Name%1024"},
        {L"Name%1024", {0, 1024, ALIGN_RIGHT}, L"Name%1024"},
        {L"Name%1025", {0, 1024, ALIGN_RIGHT}, L"Name%1024"},
    };
    for (const Case& c : cases)
    {
        QVAsciiLayout layout;
        ParseAsciiFieldLayout(c.text, layout, LAYOUT_POINTS);
        ASSERT_EQ(layout.size(), 1u) << zvl::WString(c.text).ToUtf8();
        EXPECT_EQ(layout[0], c.field) << zvl::WString(c.text).ToUtf8();
        EXPECT_EQ(FormatAsciiFieldLayout(layout, L',', L'%', true).str(), c.written);
    }

    // A left-aligned zero width does not survive the round trip.
    QVAsciiLayout zero;
    ParseAsciiFieldLayout(L"Name%0", zero, LAYOUT_POINTS);
    QVAsciiLayout back;
    // The width 0 is not written, so the text is just "Name", and reading that gives the default
    // right alignment where the first layout holds left.
    ParseAsciiFieldLayout(FormatAsciiFieldLayout(zero, L',', L'%', true), back, LAYOUT_POINTS);
    EXPECT_FALSE(AreAsciiLayoutsEqual(zero, back));
}

TEST(AsciiLayoutText, ItemsWithoutKeyWriteNothing)
{
    // Id 172 has no key: its width is not glued to the previous key, and no empty piece appears.
    const QVAsciiLayout layout{{0, 20, ALIGN_RIGHT}, {ASCII_FIELD_NONE, 12, ALIGN_RIGHT}, {7, 0, ALIGN_RIGHT}};
    const zvl::WString text = FormatAsciiFieldLayout(layout, L',', L'%', true);
    EXPECT_EQ(text.str(), L"Name%20,Codes");
    QVAsciiLayout back;
    // Strict success proves that no empty piece was written, since one would have counted as a
    // failure.
    EXPECT_TRUE(ParseAsciiFieldLayout(text, back, LAYOUT_POINTS));
    EXPECT_EQ(back, (QVAsciiLayout{{0, 20, ALIGN_RIGHT}, {7, 0, ALIGN_RIGHT}}));

    // With no writable item at all the result is empty, without a leftover comma or width. Id 500
    // lies past the table and is treated the same way.
    const QVAsciiLayout none{{ASCII_FIELD_NONE, 3, 0}, {500, 0, 0}};
    EXPECT_TRUE(FormatAsciiFieldLayout(none, L',', L'%', true).IsEmpty());
}

TEST(AsciiLayoutText, FieldIds)
{
    QVAsciiLayout layout;
    // Text made of ids carries no widths, so each item gets the default width of its id, here 20
    // and 10. The unknown id 999 is dropped.
    ParseAsciiFieldIds(L"0,7,999", layout, LAYOUT_POINTS, L'%');
    EXPECT_EQ(layout, (QVAsciiLayout{{0, 20, ALIGN_RIGHT}, {7, 10, ALIGN_RIGHT}}));
    // Id 6 is not part of this kind and is dropped. The layout ends up empty because the items of
    // the call before are cleared first.
    ParseAsciiFieldIds(L"6", layout, LAYOUT_POINTS_ONE_WAY, L'%');
    EXPECT_TRUE(layout.empty());
    // The width after the percent sign is cut off and ignored: id 7 keeps its default of 10, not
    // 30.
    ParseAsciiFieldIds(L"7%30", layout, LAYOUT_POINTS, L'%');
    EXPECT_EQ(layout, (QVAsciiLayout{{7, 10, ALIGN_RIGHT}}));
    // The negative number and the one too large for an id are dropped instead of wrapping round to
    // some valid id.
    ParseAsciiFieldIds(L"-1,,99999999999999999999,1,2,3", layout, LAYOUT_POINTS, L'%');
    // The empty piece reads as id 0.
    EXPECT_EQ(Ids(layout), (std::vector<QVAsciiFieldId>{0, 1, 2, 3}));
    EXPECT_EQ(layout[1].width, 12u);

    // Commas stand only between written ids.
    EXPECT_EQ(FormatAsciiFieldIds({{6, 0, 0}, {7, 0, 0}}, LAYOUT_POINTS_ONE_WAY).str(), L"7");
    EXPECT_EQ(FormatAsciiFieldIds({{0, 0, 0}, {1, 0, 0}, {7, 0, 0}}, LAYOUT_POINTS).str(), L"0,1,7");
    EXPECT_TRUE(FormatAsciiFieldIds({}, LAYOUT_POINTS).IsEmpty());
    ParseAsciiFieldIds(L"7", layout, LAYOUT_POINTS_ONE_WAY, L'%');
    EXPECT_EQ(Ids(layout), (std::vector<QVAsciiFieldId>{7}));
}

TEST(AsciiLayoutText, FitToFieldWidth)
{
    struct Case
    {
        const wchar_t* value;
        QVAsciiField field;
        const wchar_t* expected;
    };
    // With a width set, white space at both ends is trimmed first, then the text is padded or cut.
    // "  ab " in 5 becomes "ab" with three blanks in front or behind. Cutting keeps the start of
    // the text under either alignment. Width 0 means no fitting at all, so even the outer blanks
    // stay.
    const Case cases[] = {
        {L"  ab ", {0, 5, ALIGN_RIGHT}, L"   ab"},
        {L"  ab ", {0, 5, ALIGN_LEFT}, L"ab   "},
        {L"abcdef", {0, 3, ALIGN_RIGHT}, L"abc"},
        {L"abcdef", {0, 3, ALIGN_LEFT}, L"abc"},
        {L"  ab ", {0, 0, ALIGN_RIGHT}, L"  ab "},
        {L"\tab\n", {0, 3, ALIGN_RIGHT}, L" ab"},
        {L"", {0, 2, 9}, L"  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToFieldWidth(c.field, c.value).str(), c.expected) << zvl::WString(c.value).ToUtf8();

    // Widths are bounded whatever the record says.
    EXPECT_EQ(FitToFieldWidth({0, 999999999, ALIGN_RIGHT}, L"x").GetLength(),
              static_cast<int>(ASCII_FIELD_WIDTH_LIMIT));
    QVAsciiLayout layout;
    ParseAsciiFieldLayout(L"Name%999999999", layout, LAYOUT_POINTS);
    ASSERT_EQ(layout.size(), 1u);
    EXPECT_EQ(FitToFieldWidth(layout[0], L"P1").GetLength(), static_cast<int>(ASCII_FIELD_WIDTH_LIMIT));

    // A width of 0 writes nothing, even when left-aligned, and the unknown alignment 7 below is
    // written without a minus, like right alignment.
    EXPECT_TRUE(FormatFieldWidth({0, 0, ALIGN_LEFT}).IsEmpty());
    EXPECT_EQ(FormatFieldWidth({0, 12, ALIGN_LEFT}).str(), L"-12");
    EXPECT_EQ(FormatFieldWidth({0, 12, 7}).str(), L"12");
}

TEST(AsciiLayoutText, SmallHelpers)
{
    // Gives the index of the first match, 1 and not 2, and -1 when the field is absent.
    EXPECT_EQ(FindFieldInLayout(7, {{0, 0, 0}, {7, 0, 0}, {7, 0, 0}}), 1);
    EXPECT_EQ(FindFieldInLayout(7, {}), -1);
    EXPECT_TRUE(AreAsciiLayoutsEqual({{1, 2, 0}}, {{1, 2, 0}}));
    EXPECT_FALSE(AreAsciiLayoutsEqual({{1, 2, 0}}, {{1, 2, 1}}));
    EXPECT_FALSE(AreAsciiLayoutsEqual({{1, 2, 0}}, {{1, 2, 0}, {1, 2, 0}}));
    EXPECT_EQ(GetAsciiSeparators(),
              (std::vector<wchar_t>{L' ', L',', L'\t', L'|', L'~', L'!', L'%', L'^', L'*', L';'}));

    QVFormatsData& catalog = *QVFormatsData::GetInstance();
    const QVFormatDescriptor* library = catalog.FindFormatByKey(L"CodeLibrary");
    const QVFormatDescriptor* userLibrary = catalog.FindFormatByKey(L"CodeLibraryUserDefined");
    // Both descriptors are dereferenced below, so a missing catalogue key must end the test here.
    ASSERT_TRUE(library && userLibrary);
    EXPECT_EQ(GetDefaultAsciiSeparator(*library), L'|');
    EXPECT_EQ(GetDefaultAsciiSeparator(*userLibrary), L',');
}

// ---------------------------------------------------------------------------------------------
// Default layouts of the catalogue's user-defined formats

TEST(AsciiDefaultLayouts, CatalogueRows)
{
    using V = std::vector<QVAsciiFieldId>;
    // The two orders differ only in ids 1 and 2 changing places. Formats that offer both must list
    // them in this sequence, since the loop below compares by index.
    const V firstPoints{0, 1, 2, 4, 7};
    const V secondPoints{0, 2, 1, 4, 7};
    struct Row
    {
        std::uint32_t id;
        QVAsciiLayoutKind kind;
        std::vector<V> layouts;
    };
    const Row rows[] = {
        {28, LAYOUT_POINTS, {firstPoints, secondPoints}},
        {199, LAYOUT_POINTS, {firstPoints, secondPoints}},
        {221, LAYOUT_POINTS, {firstPoints, secondPoints}},
        {198, LAYOUT_POINTS, {firstPoints, secondPoints}},
        {29, LAYOUT_POINTS_ONE_WAY, {firstPoints, secondPoints}},
        {30, LAYOUT_QUALITY_REPORT, {firstPoints, secondPoints}},
        {47, LAYOUT_OBJECT_ATTRIBUTES, {{0, 6, 10, 157}}},
        {48, LAYOUT_OBJECT_ATTRIBUTES, {{0, 6, 10, 157}}},
        {61, LAYOUT_CUT_SHEET, {{28, 7, 29, 32, 128}}},
        {143, LAYOUT_CROSS_SECTIONS, {{50, 51, 52, 53, 56, 58, 59, 60}}},
        {153, LAYOUT_CODE_LIBRARY, {{76, 77, 78, 79, 80, 81, 82, 62, 74, 75, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92}}},
        {157, LAYOUT_TS_RAW, {{108, 103, 27, 106, 109, 105, 7}}},
        {158, LAYOUT_GNSS_RAW, {{103, 93, 94, 3, 12, 13, 7}}},
        {206, LAYOUT_GNSS_RAW_EXPORT, {{103, 93, 94, 3, 12, 13, 7, 158}}},
        {217, LAYOUT_ROAD_SURVEY, {{0, 7, 76, 164, 165, 166}}},
        {231, LAYOUT_POINT_CLOUD, {{95, 96, 97}}},
    };
    QVFormatsData& catalog = *QVFormatsData::GetInstance();
    for (const Row& row : rows)
    {
        const QVFormatDescriptor* format = catalog.FindFormatById(row.id);
        // A format id missing from the catalogue gives null, and the next lines dereference the
        // pointer.
        ASSERT_NE(format, nullptr) << row.id;
        EXPECT_EQ(GetAsciiLayoutKind(*format), row.kind) << row.id;
        const std::vector<QVAsciiLayout> layouts = GetDefaultAsciiFields(*format);
        // The loop indexes both vectors by the same counter, so unequal sizes have to stop the
        // test before it.
        ASSERT_EQ(layouts.size(), row.layouts.size()) << row.id;
        for (std::size_t i = 0; i < layouts.size(); ++i)
        {
            EXPECT_EQ(Ids(layouts[i]), row.layouts[i]) << row.id;
            for (const QVAsciiField& field : layouts[i])
                EXPECT_EQ(field.alignment, ALIGN_RIGHT);
        }
    }

    // The layout is copied on purpose: the returned vector is a temporary that dies at the end of
    // this statement, and a reference into it would dangle.
    const QVAsciiLayout first = GetDefaultAsciiFields(*catalog.FindFormatById(28))[0];
    std::vector<std::uint32_t> widths;
    for (const QVAsciiField& field : first)
        widths.push_back(field.width);
    // These are the default widths for ids 0, 1, 2, 4 and 7 in turn, matching the 20, 12 and 10
    // that reading ids 0, 1 and 7 from text gives.
    EXPECT_EQ(widths, (std::vector<std::uint32_t>{20, 12, 12, 10, 10}));
}

// ---------------------------------------------------------------------------------------------
// Presets

TEST(CodeStringPresets, Styles)
{
    using V = std::vector<QVAsciiFieldId>;
    QVCodeStringSettings first;
    ASSERT_TRUE(GetCodeStringPreset(1, first));
    EXPECT_EQ(first.name.str(), L"Zorvel");
    EXPECT_EQ(first.presetId, 1u);
    EXPECT_EQ(Ids(first.elements), (V{62, 71, 70, 73, 72, 67, 66, 65, 64, 63, 69, 68}));
    // The position in the array carries the meaning, so an empty string holds its place and must
    // not be removed. The same goes for the eight keywords.
    const std::array<zvl::WString, 7> separators{L"#", L"&", L"@", L"|", L"", L"$", L"="};
    EXPECT_EQ(first.separatorTexts, separators);
    const std::array<zvl::WString, 8> keywords{L"AS", L"AE", L"R", L"C", L"", L"", L"E", L""};
    EXPECT_EQ(first.keywordTexts, keywords);
    for (const QVAsciiField& part : first.elements)
    {
        EXPECT_EQ(part.width, 0u);
        EXPECT_EQ(part.alignment, 0u);
    }

    QVCodeStringSettings fifth;
    ASSERT_TRUE(GetCodeStringPreset(5, fifth));
    EXPECT_EQ(fifth.name.str(), L"Sokkia");
    EXPECT_EQ(fifth.presetId, 5u);
    // Preset 5 differs from preset 1 in name and id only, so a change to the parts, separators or
    // keywords of one must be made to the other too.
    EXPECT_EQ(fifth.elements, first.elements);
    EXPECT_EQ(fifth.separatorTexts, first.separatorTexts);
    EXPECT_EQ(fifth.keywordTexts, first.keywordTexts);

    struct Other
    {
        QVCodeStringVendor vendor;
        const wchar_t* name;
        V parts;
        std::array<zvl::WString, 7> separators;
        std::array<zvl::WString, 8> keywords;
    };
    const Other others[] = {
        {2, L"Carlson", {62, 66, 65, 64, 63, 69, 68}, {L" ", L"", L" ", L" /", L"", L"", L""},
         {L"PC", L"PT", L"REC", L"CLO", L"BEG", L"END", L"GAP", L""}},
        {3, L"Eagle Point", {62, 66, 64, 63, 69, 68}, {L" ", L"", L"", L" * ", L"", L"", L""},
         {L"", L"", L"#", L"+", L"", L"!", L"", L""}},
        {4, L"GeoPAK", {64, 62, 66, 63, 69, 68}, {L" ", L"", L" ", L"\\", L"", L"", L""},
         {L"OC*", L"OC*", L"", L"CL*", L"BL*", L"EL*", L"", L""}},
    };
    for (const Other& o : others)
    {
        // A new record for each pass is needed because the preset adds its parts to those already
        // there.
        QVCodeStringSettings s;
        ASSERT_TRUE(GetCodeStringPreset(o.vendor, s));
        EXPECT_EQ(s.name.str(), o.name);
        EXPECT_EQ(s.presetId, o.vendor);
        EXPECT_EQ(Ids(s.elements), o.parts);
        EXPECT_EQ(s.separatorTexts, o.separators) << o.vendor;
        EXPECT_EQ(s.keywordTexts, o.keywords) << o.vendor;
    }
}

TEST(CodeStringPresets, OtherVendorsLeaveTheRecord)
{
    QVCodeStringSettings filled;
    // Starting from a filled record makes an unwanted reset visible, which an empty one would
    // hide.
    ASSERT_TRUE(GetCodeStringPreset(2, filled));
    // The values lie just below and just above the presets 1 to 5, plus the largest 32-bit value.
    for (QVCodeStringVendor vendor : {0u, 6u, 0xFFFFFFFFu})
    {
        QVCodeStringSettings copy = filled;
        EXPECT_FALSE(GetCodeStringPreset(vendor, copy));
        EXPECT_EQ(copy.name, filled.name);
        EXPECT_EQ(copy.elements, filled.elements);
        EXPECT_EQ(copy.separatorTexts, filled.separatorTexts);
        EXPECT_EQ(copy.keywordTexts, filled.keywordTexts);
        EXPECT_EQ(copy.presetId, filled.presetId);
    }
    // Parts are appended to what the record holds.
    QVCodeStringSettings twice;
    GetCodeStringPreset(3, twice);
    GetCodeStringPreset(3, twice);
    // Preset 3 has six parts, so two calls give twelve. A caller that reuses a record must clear
    // its elements first.
    EXPECT_EQ(twice.elements.size(), 12u);
}
