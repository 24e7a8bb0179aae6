/*
 * Pins the contents of the format catalogue by comparing literal counts, texts, masks and row
 * positions with what the QVFormatsData singleton returns. The helpers translate between row
 * numbers counted from 1 and the catalogue's zero-based indexes, and PositionsWhere turns a
 * predicate into a list of row numbers, so many checks read as a statement of which rows have a
 * property. The later tests drive the lookup and selection calls, whose answers are row addresses,
 * ids or zero-based indexes. None of the tests adds or edits a row, so their order does not
 * matter. Inserting or moving a row shifts many expectations at once, so they have to be updated
 * together.
 */
#include "qvDefinitions/QVFormats.h"
#include "qvDefinitions/QVFormatsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zvl::qv;

namespace {

// Row and AllRows both go through this one instance, so the addresses they give can be compared
// with those a lookup returns, as the id lookups do with &Row(...).
QVFormatsData& Catalog()
{
    return *QVFormatsData::GetInstance();
}

// Row by its number in the list, counted from 1.
const QVFormatDescriptor& Row(int position)
{
    // Position 224 asks for index 223. A position of 0 would turn into the largest 64-bit value,
    // because -1 wraps around in an unsigned type.
    const QVFormatDescriptor* f = Catalog().GetFormat(static_cast<std::uint64_t>(position - 1));
    // The function returns a reference, so it has nothing to give back for a missing row, and
    // gtest's ASSERT macros do not compile in a function that returns a value. gtest reports the
    // exception as a failure of the running test and goes on with the next one.
    if (!f)
        throw std::runtime_error("no row " + std::to_string(position));
    return *f;
}

// Collects the catalogue's own pointers in index order, so element i is row i + 1. The descriptors
// are not copied.
std::vector<const QVFormatDescriptor*> AllRows()
{
    std::vector<const QVFormatDescriptor*> rows;
    for (std::uint64_t i = 0; i < Catalog().GetFormatCount(); ++i)
        rows.push_back(Catalog().GetFormat(i));
    return rows;
}

// Row numbers (from 1) of the rows that satisfy pred.
template <typename Pred>
std::vector<int> PositionsWhere(Pred pred)
{
    // Filled in row order, so an expected list has to be written in ascending order to compare
    // equal. Without a match it stays empty.
    std::vector<int> out;
    const auto rows = AllRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (pred(*rows[i]))
            out.push_back(static_cast<int>(i) + 1);
    }
    return out;
}

// Returns a size_t, which is why the expected counts carry a u suffix; a plain int literal would
// make gtest compare signed with unsigned.
template <typename Pred>
std::size_t CountWhere(Pred pred)
{
    return PositionsWhere(pred).size();
}

// The mask is probed number by number through SupportsDataKind, from 0 to 63, and the first
// supported kind settles the answer.
bool EmptyDataKinds(const QVFormatDescriptor& f)
{
    for (std::uint32_t k = 0; k < 64; ++k) {
        if (f.SupportsDataKind(k))
            return false;
    }
    return true;
}

// Two rows count as the same when the getters listed here agree. Besides the id, IsAlternate is
// left out too: row 6 is the alternate row and still has to match row 5. A field added to the
// descriptor takes part only after it is added here.
bool SameFieldsButId(const QVFormatDescriptor& a, const QVFormatDescriptor& b)
{
    // The library getter takes true for the export side and false for the import side, so both are
    // compared. The extension lists are compared as whole vectors, which makes their order count.
    if (a.GetKey() != b.GetKey() || a.GetName() != b.GetName() || a.GetDirection() != b.GetDirection() ||
        a.GetPluginLibrary(true) != b.GetPluginLibrary(true) ||
        a.GetPluginLibrary(false) != b.GetPluginLibrary(false) || a.GetFamilyName() != b.GetFamilyName() ||
        a.GetExtensions(false) != b.GetExtensions(false) || a.GetFileFilter() != b.GetFileFilter() ||
        a.GetPointNameLimit() != b.GetPointNameLimit())
        return false;
    // Groups, data kinds and units share the range 0 to 63 and so fit in one loop.
    for (std::uint32_t k = 0; k < 64; ++k) {
        if (a.HasGroup(k) != b.HasGroup(k) || a.SupportsDataKind(k) != b.SupportsDataKind(k) ||
            a.SupportsDistanceUnit(k) != b.SupportsDistanceUnit(k) || a.SupportsAngleUnit(k) != b.SupportsAngleUnit(k))
            return false;
    }
    // Features need a loop of their own because their numbers pass 63: row 1 alone has 64, 67, 68
    // and 76.
    for (int k = 0; k < QV_FEATURE_COUNT; ++k) {
        if (a.HasFeature(k) != b.HasFeature(k))
            return false;
    }
    return true;
}

} // namespace

TEST(CatalogRows, CountEndsAndTheOneAlternateRow)
{
    // An ASSERT, because the row numbers used below mean little once the count is off.
    ASSERT_EQ(Catalog().GetFormatCount(), 224u);
    EXPECT_EQ(Row(1).GetId(), 178u);
    EXPECT_EQ(Row(1).GetKey(), L"OsXML");
    // Ids do not follow positions: row 224 has id 225 and row 1 has id 178.
    EXPECT_EQ(Row(224).GetId(), 225u);
    EXPECT_EQ(Row(224).GetKey(), L"IN2");

    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) { return f.IsAlternate(); }), std::vector<int>{6});
    EXPECT_EQ(Row(5).GetId(), 28u);
    EXPECT_EQ(Row(6).GetId(), 199u);
    EXPECT_TRUE(SameFieldsButId(Row(5), Row(6)));
    EXPECT_FALSE(SameFieldsButId(Row(5), Row(7))); // feature 70 instead of 71
}

TEST(CatalogRows, SampleRowsHoldTheirTextsVerbatim)
{
    // One row's expected texts. They are compared field by field below, so that a failure names
    // the field that differs.
    struct Case
    {
        int position;
        std::uint32_t id;
        const wchar_t* key;
        const wchar_t* name;
        QVDirection direction;
        const wchar_t* exportLibrary;
        const wchar_t* importLibrary;
        const wchar_t* familyName;
        const wchar_t* firstExtension;
        const wchar_t* fileFilter;
    };
    // Several of these rows carry the irregularities that later tests single out: row 42 has both
    // directions but no import library, row 122 is export only yet names an import library, row
    // 182 has * as its extension, and rows 202 and 209 hold @@ in the family name.
    const Case cases[] = {
        {4, 221, L"TextCustom", L"Zorvel Text CSV Custom (*.csv)", DIRECTION_BOTH, L"ExportParsers",
         L"ImportParsers", L"Text", L"csv", L"CSV Files (*.csv)"},
        {30, 2, L"OFJob", L"OSTREL Field Job (*.ksj; *.ojf; *.ojfzip; *.ojf.zip)", DIRECTION_BOTH, L"ExportParsers",
         L"ImportParsers", L"OSTREL Field Job", L"",
         L"OSTREL Field Job(*.ksj;*.ojf;*.ojfzip;*.ojf.zip)|Kestrum Project (*.ksj)| OSTREL Field Project (*.ojf)| "
         L"OSTREL Field Project (*.ojfzip)| OSTREL Field Project (*.ojf.zip)"},
        {42, 22, L"DxfOO", L"AutoCAD DXF (*.dxf)", DIRECTION_BOTH, L"DWG_2007Parser", L"", L"DXF", L"dxf",
         L"AutoCAD DXF via QVSDK(*.dxf)|"},
        {122, 217, L"Road Survey Zorvel Custom", L"Road Survey Zorvel Custom (*.txt)", DIRECTION_EXPORT,
         L"ExportParsers", L"ImportParsers", L"Text", L"txt", L"Road Surv Custom (*.txt)|"},
        {182, 163, L"OstrelOfficeExchange", L"OSTREL Office exchange", DIRECTION_BOTH, L"ExportParsers",
         L"ImportParsers", L"OSTREL Office", L"*", L"OSTREL Office (*.*)|"},
        {202, 9, L"Geocomp", L"Geocomp Files (*.str)", DIRECTION_IMPORT, L"", L"ImportParsers",
         L"str@@Geocomp Files (*.str)", L"str", L"Geocomp Files (*.str)|"},
        {209, 15, L"OOCustomAscii", L"Customizable ASCII Point Files (*.pts; *.asc; *.xyz; *.csv; *.txt; *.ctf)",
         DIRECTION_IMPORT, L"", L"ImportParsers", L"PTS@@*.pts file", L"PTS",
         L"Customizable ASCII Point Files (*.pts;*.asc;*.xyz;*.csv;*.txt;*.ctf)|Customizable ASCII Point "
         L"Files(*.pts)|Customizable ASCII Point Files(*.asc)|Customizable ASCII Point Files(*.xyz)|Customizable "
         L"ASCII Point Files(*.csv)|Customizable ASCII Point Files(*.txt)|Customizable ASCII Point Files(*.ctf)|"},
        {220, 213, L"CASS", L"CASS (.dat; .csv; *.txt)", DIRECTION_BOTH, L"ExportParsers", L"ImportParsers",
         L"CASS", L"dat", L"CASS files(*.dat)|CASS files (*.csv)|CASS files (*.txt)|"},
    };
    for (const Case& c : cases) {
        const QVFormatDescriptor& f = Row(c.position);
        // Adds the row number to each failure message of this pass, since the checks below are the
        // same lines for all cases.
        SCOPED_TRACE(testing::Message() << "row " << c.position);
        EXPECT_EQ(f.GetId(), c.id);
        EXPECT_EQ(f.GetKey(), c.key);
        EXPECT_EQ(f.GetName(), c.name);
        EXPECT_EQ(f.GetDirection(), c.direction);
        EXPECT_EQ(f.GetPluginLibrary(true), c.exportLibrary);
        EXPECT_EQ(f.GetPluginLibrary(false), c.importLibrary);
        EXPECT_EQ(f.GetFamilyName(), c.familyName);
        EXPECT_EQ(f.GetFirstExtension(false), c.firstExtension);
        EXPECT_EQ(f.GetFileFilter(), c.fileFilter);
    }
    // With true each extension comes with its leading dot, with false without it, as in the dat
    // expected for row 220 above. This is also the one check here that covers the second and third
    // extension.
    EXPECT_EQ(Row(220).GetExtensions(true), (std::vector<zvl::WString>{L".dat", L".csv", L".txt"}));
}

TEST(CatalogRows, SampleRowsHoldTheirMasks)
{
    // row 1: data kinds 0-11, 13-15, 17-29, 31, 34, 36; distance 0-2; angle 3
    const QVFormatDescriptor& osxml = Row(1);
    for (std::uint32_t k = 0; k < 64; ++k) {
        // The gaps matter as much as the ranges: 12, 16, 30, 32, 33, 35 and everything above 36
        // must come back as unsupported. For k = 30 each part of the condition is false, for k =
        // 31 the fifth one holds.
        const bool expected = k <= 11 || (k >= 13 && k <= 15) || (k >= 17 && k <= 29) || k == 31 || k == 34 || k == 36;
        EXPECT_EQ(osxml.SupportsDataKind(k), expected) << k;
        EXPECT_EQ(osxml.SupportsDistanceUnit(k), k <= 2) << k;
        EXPECT_EQ(osxml.SupportsAngleUnit(k), k == 3) << k;
    }
    EXPECT_TRUE(osxml.HasGroup(0));
    // The loop below runs over every feature number, so a feature missing from the row and one too
    // many both fail, each with its number in the message.
    const std::set<int> osxmlFeatures = {10, 15, 17, 18, 21, 22, 24, 28, 30, 35, 36, 38,
                                         42, 47, 50, 54, 56, 58, 61, 62, 64, 67, 68, 76};
    for (int k = 0; k < QV_FEATURE_COUNT; ++k)
        EXPECT_EQ(osxml.HasFeature(k), osxmlFeatures.count(k) == 1) << k;

    // row 40: category 27 alone, distance units 0 and 2, angle unit 3, no feature
    const QVFormatDescriptor& rvt = Row(40);
    EXPECT_TRUE(rvt.SupportsOnlyDataKind(27));
    for (std::uint32_t k = 0; k < 64; ++k)
        EXPECT_EQ(rvt.SupportsDistanceUnit(k), k == 0 || k == 2) << k;
    EXPECT_TRUE(rvt.SupportsAngleUnit(3));
    for (int k = 0; k < QV_FEATURE_COUNT; ++k)
        EXPECT_FALSE(rvt.HasFeature(k)) << k;

    EXPECT_TRUE(Row(3).SupportsOnlyDataKind(14));
    EXPECT_TRUE(Row(196).SupportsOnlyDataKind(33));
    EXPECT_EQ(Row(4).GetUserDefinedGroup(), L"USER_DEFINED_ZORVEL_ASCII");
    EXPECT_EQ(Row(7).GetUserDefinedGroup(), L"USER_DEFINED_ZORVEL_ASCII"); // feature 70 but both directions
}

TEST(CatalogRows, DirectionsAndLibraries)
{
    // The three counts split the catalogue without overlap: 44 + 61 + 119 = 224.
    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return f.GetDirection() == DIRECTION_IMPORT; }), 44u);
    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return f.GetDirection() == DIRECTION_EXPORT; }), 61u);
    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return f.GetDirection() == DIRECTION_BOTH; }), 119u);

    // operator[] creates a missing entry with both counts at zero, so the first row that names a
    // library can increment it directly.
    std::map<std::wstring, std::pair<int, int>> libraries; // export rows, import rows
    for (const QVFormatDescriptor* f : AllRows()) {
        // Counts by the library a row names, not by its direction. Hence the export counts add up
        // to 191: the 180 rows that export plus the 11 import-only rows listed further down. The
        // import counts add up to 171: 163 rows that import, less row 42, plus 9 export-only rows.
        if (!f->GetPluginLibrary(true).IsEmpty())
            ++libraries[f->GetPluginLibrary(true).str()].first;
        if (!f->GetPluginLibrary(false).IsEmpty())
            ++libraries[f->GetPluginLibrary(false).str()].second;
    }
    const std::map<std::wstring, std::pair<int, int>> expected = {
        {L"ExportParsers", {147, 0}},   {L"ImportParsers", {0, 131}},     {L"3DQXFormatParsers", {10, 10}},
        {L"landxmlparser", {9, 6}},     {L"TeighaDWGParser", {6, 6}},     {L"SHPParser", {4, 4}},
        {L"osxmlparser", {2, 3}},       {L"DWG_2007Parser", {4, 1}},      {L"12DAParser", {2, 2}},
        {L"CPIXMLParser", {2, 2}},      {L"Civil3DConnect", {2, 1}},      {L"TeighaRevitParser", {1, 1}},
        {L"trimblejxlparser", {1, 1}},  {L"IFCParser", {1, 1}},           {L"KMLImporterParser", {0, 1}},
        {L"TeighaDGNParser", {0, 1}},
    };
    // Compares the whole map, so a library that is not in the expected list fails as well as a
    // wrong count.
    EXPECT_EQ(libraries, expected);

    // a library for every supported direction, except row 42's import
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) {
                  // Anything but export-only can import, so rows with both directions make both
                  // flags true and need both libraries.
                  const bool imports = f.GetDirection() != DIRECTION_EXPORT;
                  const bool exports = f.GetDirection() != DIRECTION_IMPORT;
                  return (imports && f.GetPluginLibrary(false).IsEmpty()) ||
                         (exports && f.GetPluginLibrary(true).IsEmpty());
              }),
              std::vector<int>{42});
    // libraries named for a direction the row does not support
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) {
                  return f.GetDirection() == DIRECTION_IMPORT && !f.GetPluginLibrary(true).IsEmpty();
              }),
              (std::vector<int>{37, 40, 43, 46, 78, 79, 80, 81, 189, 198, 215}));
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) {
                  return f.GetDirection() == DIRECTION_EXPORT && !f.GetPluginLibrary(false).IsEmpty();
              }),
              (std::vector<int>{23, 38, 49, 122, 179, 180, 181, 190, 197}));
}

TEST(CatalogRows, ExtensionAndFilterOddities)
{
    // This counts the rows with an empty extension list; the seven positions below are some of
    // them.
    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return f.GetExtensions(false).empty(); }), 27u);
    for (int p : {30, 35, 71, 72, 100, 138, 214}) {
        EXPECT_TRUE(Row(p).GetExtensions(true).empty()) << p;
        // Asked for with a dot, the first extension of an empty list is still an empty text and
        // not a lone dot.
        EXPECT_EQ(Row(p).GetFirstExtension(true), L"") << p;
    }
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) { return f.GetFirstExtension(false) == L"*"; }),
              std::vector<int>{182});

    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) {
                  // The emptiness test comes first because an empty filter does not end with a bar
                  // either; without it rows 71, 72, 138 and 214 would join the list.
                  return !f.GetFileFilter().IsEmpty() && !f.GetFileFilter().EndsWith(L"|");
              }),
              (std::vector<int>{4, 30, 31, 32, 33, 34, 35, 207}));
    // Finds filters with a blank after the separator, as in row 30. Find gives a negative number
    // when there is no match, so position 0 counts as found.
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) { return f.GetFileFilter().Find(L"| ") >= 0; }),
              (std::vector<int>{30, 68, 76, 81, 85, 89, 94, 136}));
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) { return f.GetFileFilter().IsEmpty(); }),
              (std::vector<int>{71, 72, 138, 214}));
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) { return f.GetFamilyName().Find(L"@@") >= 0; }),
              (std::vector<int>{202, 209}));

    // display names without any file pattern
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) { return f.GetName().Find(L'(') < 0; }),
              (std::vector<int>{71, 72, 138, 182, 214}));
    // rows whose first extension is none of the patterns their name and filter show
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) {
                  // Taken with its dot, so that the search looks for .str and is not satisfied by
                  // the same letters inside a word of the display name.
                  zvl::WString first = f.GetFirstExtension(true);
                  // A row without an extension, or with the catch-all, has no pattern that could
                  // be missing from its texts.
                  if (first.IsEmpty() || first == L".*")
                      return false;
                  // Name and filter are joined because a pattern shown in either of them is
                  // enough.
                  zvl::WString shown = f.GetName() + f.GetFileFilter();
                  // Both sides are folded to lower case, so a difference in case alone is no
                  // mismatch: row 209 has PTS, which becomes .pts and is found in its *.pts
                  // pattern.
                  return shown.MakeLower().Find(first.MakeLower()) < 0;
              }),
              (std::vector<int>{29, 188, 203, 205}));
    EXPECT_EQ(Row(188).GetFirstExtension(false), L"dc");
    EXPECT_EQ(Row(203).GetFirstExtension(false), L"str");
    EXPECT_EQ(Row(205).GetFirstExtension(false), L"AP800");
}

TEST(CatalogRows, SharedIdsAndKeys)
{
    std::map<std::uint32_t, std::vector<int>> byId;
    std::map<std::wstring, std::vector<int>> byKey;
    std::set<std::wstring> foldedKeys;
    // Counts along with the loop from 1, so the lists collected here hold the same numbers that
    // Row takes.
    int position = 1;
    for (const QVFormatDescriptor* f : AllRows()) {
        byId[f->GetId()].push_back(position);
        byKey[f->GetKey().str()].push_back(position);
        // Folding works on a copy, while byKey above is filled with the key as it is spelled.
        zvl::WString folded = f->GetKey();
        foldedKeys.insert(folded.MakeLower().str());
        ++position;
    }
    // One less than the 224 rows, because a single id occurs twice; the pair is pinned below as
    // rows 36 and 46.
    EXPECT_EQ(byId.size(), 223u);
    // Seven keys are shared by 16 rows in all, which takes 9 off the row count: 224 - 9 = 215.
    EXPECT_EQ(byKey.size(), 215u);
    EXPECT_EQ(foldedKeys.size(), 215u); // no two keys differ only in case

    std::map<std::uint32_t, std::vector<int>> sharedIds;
    for (const auto& [id, rows] : byId) {
        if (rows.size() > 1)
            sharedIds[id] = rows;
        EXPECT_GE(id, 1u);
        // The bounds and the list of unused numbers fit together: 236 possible ids less 223
        // distinct ones leaves 13, which is as many as the list below holds. A new row that takes
        // one of them has to drop it there.
        EXPECT_LE(id, 236u);
    }
    EXPECT_EQ(sharedIds, (std::map<std::uint32_t, std::vector<int>>{{23, {36, 46}}}));
    for (std::uint32_t unused : {42u, 43u, 44u, 45u, 53u, 54u, 139u, 141u, 185u, 187u, 190u, 196u, 222u})
        EXPECT_EQ(byId.count(unused), 0u) << unused;

    std::map<std::wstring, std::vector<int>> sharedKeys;
    for (const auto& [key, rows] : byKey) {
        if (rows.size() > 1)
            sharedKeys[key] = rows;
    }
    const std::map<std::wstring, std::vector<int>> expectedKeys = {
        {L"TextCustom", {4, 5, 6}}, {L"DWG", {37, 38}},        {L"KML", {117, 216}},
        {L"ApaRaw", {151, 152}},    {L"CustomGNSS", {177, 178}}, {L"GnssProDlf", {179, 180, 181}},
        {L"GSI", {186, 208}},
    };
    EXPECT_EQ(sharedKeys, expectedKeys);
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) { return f.GetKey().Find(L' ') >= 0; }),
              std::vector<int>{122});

    EXPECT_TRUE(SameFieldsButId(Row(151), Row(152)));
    // Comparing row 179 with each of the other two is enough, since equality of the fields carries
    // over to rows 180 and 181.
    EXPECT_TRUE(SameFieldsButId(Row(179), Row(180)));
    EXPECT_TRUE(SameFieldsButId(Row(179), Row(181)));
}

TEST(CatalogRows, GroupsKindsUnitsAndLimits)
{
    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return f.HasGroup(0); }), 31u);
    // With groups 1 and 2 unused, only group 0 can change a selection. The selection test further
    // down relies on this when it expects mask 6 to give the same result as mask 0.
    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return f.HasGroup(1) || f.HasGroup(2); }), 0u);

    EXPECT_EQ(CountWhere(EmptyDataKinds), 0u);
    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return f.SupportsDataKind(9); }), 13u);
    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return f.SupportsDataKind(21); }), 15u);
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) { return f.SupportsDataKind(33); }),
              std::vector<int>{196});

    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return f.SupportsDistanceUnit(27); }), 77u);
    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return !f.HasDistanceUnits(); }), 23u);
    EXPECT_EQ(CountWhere([](const QVFormatDescriptor& f) { return !f.HasAngleUnits(); }), 106u);
    // These sets gather the codes used by at least one row, so they pin the vocabulary of the
    // whole table and not the units of a single row.
    std::set<std::uint32_t> distanceCodes;
    std::set<std::uint32_t> angleCodes;
    for (const QVFormatDescriptor* f : AllRows()) {
        for (std::uint32_t k = 0; k < 64; ++k) {
            if (f->SupportsDistanceUnit(k))
                distanceCodes.insert(k);
            if (f->SupportsAngleUnit(k))
                angleCodes.insert(k);
        }
    }
    std::set<std::uint32_t> expectedDistance = {0, 1, 2, 3, 4};
    // Numbers 5 and 6 stay out on purpose: the distance codes jump from 4 to 7. The angle codes
    // have a similar gap at 5.
    for (std::uint32_t k = 7; k <= 27; ++k)
        expectedDistance.insert(k);
    EXPECT_EQ(distanceCodes, expectedDistance);
    EXPECT_EQ(angleCodes, (std::set<std::uint32_t>{0, 1, 2, 3, 4, 6}));

    std::set<std::uint32_t> limited;
    for (const QVFormatDescriptor* f : AllRows()) {
        // The argument matters: with 0 the rows that have a limit answer true, while with 1 no row
        // does. Collecting ids loses no row here, because the one shared id, 23, is not among the
        // five expected.
        if (f->HasPointNameLimit(0))
            limited.insert(f->GetId());
        EXPECT_FALSE(f->HasPointNameLimit(1));
        EXPECT_TRUE(f->GetPointNameLimit() == -1 || f->GetPointNameLimit() == 10 || f->GetPointNameLimit() == 12);
    }
    EXPECT_EQ(limited, (std::set<std::uint32_t>{32, 33, 34, 126, 146}));
    EXPECT_EQ(Catalog().FindFormatById(146)->GetPointNameLimit(), 12);
}

TEST(CatalogRows, RowsPerFeature)
{
    // One slot per feature number. The single pass over the rows fills these counts and also
    // counts the rows that have no feature.
    std::vector<int> perFeature(QV_FEATURE_COUNT, 0);
    std::size_t withoutFeatures = 0;
    for (const QVFormatDescriptor* f : AllRows()) {
        // Reset for each row, so that a feature of one row does not hide a following row without
        // features.
        bool any = false;
        for (int k = 0; k < QV_FEATURE_COUNT; ++k) {
            if (f->HasFeature(k)) {
                ++perFeature[k];
                any = true;
            }
        }
        withoutFeatures += any ? 0 : 1;
    }
    EXPECT_EQ(withoutFeatures, 25u);
    // the features the library itself reads
    const std::map<int, int> readFeatures = {{5, 2},   {10, 32}, {11, 16}, {17, 58}, {21, 33},
                                             {22, 36}, {27, 3},  {46, 4},  {51, 2},  {56, 11},
                                             {58, 28}, {70, 1},  {73, 1},  {76, 8}};
    for (const auto& [feature, rows] : readFeatures)
        EXPECT_EQ(perFeature[feature], rows) << "feature " << feature;
    // Feature 60 is the one number no row carries. Giving it to a row, or taking a feature from
    // its last row, fails here even if the feature is not in the list above.
    for (int k = 0; k < QV_FEATURE_COUNT; ++k) {
        if (k == 60)
            EXPECT_EQ(perFeature[k], 0);
        else
            EXPECT_GT(perFeature[k], 0) << "feature " << k;
    }
    EXPECT_EQ(PositionsWhere([](const QVFormatDescriptor& f) { return f.HasFeature(70); }), std::vector<int>{7});
}

TEST(CatalogRows, LookupsByIdAndKeyGiveTheFirstRow)
{
    QVFormatsData& catalog = Catalog();
    struct Case
    {
        std::uint32_t id;
        int position;
    };
    // Id 23 belongs to rows 36 and 46, and the lookup has to return the earlier one. Id 199 has to
    // lead to row 6 although row 5 has the same fields.
    for (const Case& c : {Case{178, 1}, Case{23, 36}, Case{112, 132}, Case{225, 224}, Case{199, 6}}) {
        // Compares addresses, not contents, so an equal row at another position does not pass.
        EXPECT_EQ(catalog.FindFormatById(c.id), &Row(c.position)) << c.id;
        EXPECT_EQ(catalog.FindFormatIndexById(c.id), static_cast<std::uint32_t>(c.position - 1)) << c.id;
    }
    EXPECT_EQ(catalog.FindFormatById(23)->GetKey(), L"CadLegacy");
    EXPECT_EQ(catalog.FindFormatById(42), nullptr);
    // An unknown id gives index 0, which is also the index of row 1. A caller that has to tell a
    // miss from id 178 needs FindFormatById, which returns null for it.
    EXPECT_EQ(catalog.FindFormatIndexById(42), 0u);
    EXPECT_EQ(catalog.FindFormatById(0), nullptr);

    struct KeyCase
    {
        const wchar_t* key;
        std::uint32_t id;
    };
    // The lookup ignores case, and for a shared key the earliest row wins: textcustom is held by
    // rows 4, 5 and 6 and gives id 221, which is row 4.
    const KeyCase keys[] = {
        {L"textcustom", 221}, {L"TEXTCUSTOM", 221}, {L"dwg", 211},      {L"GSI", 200},
        {L"kml", 197},        {L"ApaRaw", 159},     {L"customgnss", 158}, {L"GnssProDlf", 162},
        {L"road survey zorvel custom", 217},        {L"osxml", 178},
    };
    for (const KeyCase& k : keys) {
        const QVFormatDescriptor* f = catalog.FindFormatByKey(k.key);
        ASSERT_NE(f, nullptr) << k.key;
        EXPECT_EQ(f->GetId(), k.id) << k.key;
    }
    EXPECT_EQ(catalog.FindFormatByKey(L"NoSuchFormat"), nullptr);
    EXPECT_EQ(catalog.FindFormatByKey(L""), nullptr);
    // The key has to match as a whole; the trailing blank is not trimmed.
    EXPECT_EQ(catalog.FindFormatByKey(L"TextCustom "), nullptr);
}

TEST(CatalogRows, LookupsByExtension)
{
    QVFormatsData& catalog = Catalog();
    struct Case
    {
        const wchar_t* extension;
        // Text and flag have to agree: .csv is found with true and csv with false, while the two
        // mixed forms find no first extension.
        bool withDot;
        std::uint32_t firstId; // 0: none
        // Expected from FindFormatByExtension, which answers with id 112 (row 132) where the
        // first-extension lookup finds nothing. It gives 112 for dwg, xml, TP3, * and dc too,
        // although the other lookup does find a row for them.
        std::uint32_t extensionId;
    };
    const Case cases[] = {
        {L"csv", false, 221, 221},   {L"CSV", false, 221, 221},   {L".csv", true, 221, 221},
        {L".csv", false, 0, 112},    {L"csv", true, 0, 112},      {L"txt", false, 28, 28},
        {L"oxl", false, 178, 178},   {L"OXLZIP", false, 179, 179}, {L"gc3", false, 106, 106},
        {L".gc3", true, 106, 106},   {L"dwg", false, 211, 112},   {L"xml", false, 52, 112},
        {L"TP3", false, 155, 112},   {L"*", false, 163, 112},     {L"dc", false, 108, 112},
        {L"nosuch", false, 0, 112},  {L"", false, 2, 112},        {L"", true, 2, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "extension '" << zvl::WString(c.extension).ToUtf8() << "' dot "
                                        << c.withDot);
        const QVFormatDescriptor* first = catalog.FindFormatByFirstExtension(c.extension, c.withDot);
        if (c.firstId == 0) {
            EXPECT_EQ(first, nullptr);
        } else {
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->GetId(), c.firstId);
        }
        const QVFormatDescriptor* found = catalog.FindFormatByExtension(c.extension, c.withDot);
        // Unlike the lookup above, this one has to return a row in each case, even for an
        // extension the catalogue does not have.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetId(), c.extensionId);
    }
    // only the first extension takes part: row 5 ("txt|csv") is never found by "csv"
    EXPECT_NE(catalog.FindFormatByFirstExtension(L"csv", false), &Row(5));
}

TEST(CatalogRows, SelectFormatsPerDirectionWithAndWithoutGroups)
{
    struct Case
    {
        std::uint32_t direction;
        // A bit mask of enabled groups: 7 enables groups 0 to 2, 6 leaves out group 0, and 1
        // enables group 0 alone.
        std::uint64_t groups;
        std::size_t count;
        // A zero-based index, so 3 means row 4.
        std::uint32_t first;
    };
    // With mask 7 the counts follow from the directions: 44 + 119 = 163 rows import and 61 + 119 =
    // 180 export. Mask 0 drops the group 0 rows: 21 importing, 23 exporting, 13 of them doing
    // both, and 21 + 23 - 13 = 31 is the number of rows in group 0.
    const Case cases[] = {
        {DIRECTION_IMPORT, 7, 163, 0}, {DIRECTION_IMPORT, 0, 142, 3}, {DIRECTION_EXPORT, 7, 180, 0},
        {DIRECTION_EXPORT, 0, 157, 3}, {DIRECTION_BOTH, 7, 119, 0},   {DIRECTION_BOTH, 0, 106, 3},
        {DIRECTION_IMPORT, 6, 142, 3}, {DIRECTION_IMPORT, 1, 163, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> out;
        Catalog().SelectFormats(out, c.direction, c.groups);
        ASSERT_EQ(out.size(), c.count) << "direction " << c.direction << " groups " << c.groups;
        EXPECT_EQ(out.front(), c.first) << "direction " << c.direction << " groups " << c.groups;
    }
    // row 143 ("DGN", group 0) is left out unless group 0 is enabled
    std::vector<std::uint32_t> out;
    Catalog().SelectFormats(out, DIRECTION_IMPORT, 0);
    // The result holds zero-based indexes, so row 143 is looked for as 142.
    EXPECT_EQ(std::count(out.begin(), out.end(), 142u), 0);
}

TEST(CatalogRows, FormatsForDataKind)
{
    struct Case
    {
        std::uint32_t kind;
        std::uint32_t direction;
        std::uint64_t groups;
        std::size_t count;
        std::vector<std::uint32_t> leading;
    };
    // The leading indexes show that rows are filtered, not just counted: the first case goes from
    // 1 to 3 because index 2, row 3, supports only data kind 14.
    const Case cases[] = {
        {0, DIRECTION_IMPORT, 7, 79, {0, 1, 3}},   {0, DIRECTION_EXPORT, 0, 68, {3, 4, 5}},
        {31, DIRECTION_IMPORT, 7, 11, {0, 1, 105}}, {18, DIRECTION_BOTH, 7, 21, {0, 1, 59}},
        {7, DIRECTION_EXPORT, 7, 11, {0, 1, 74}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> out;
        Catalog().FormatsForDataKind(out, c.kind, c.direction, c.groups);
        // Has to stop the test on a wrong size, since the next line reads three elements; the
        // smallest expected count is 11.
        ASSERT_EQ(out.size(), c.count) << "kind " << c.kind;
        EXPECT_EQ(std::vector<std::uint32_t>(out.begin(), out.begin() + 3), c.leading) << "kind " << c.kind;
    }
}

TEST(CatalogRows, CategoryNamesWithoutTranslator)
{
    // The numbers are data kinds, the same ones SupportsDataKind takes, and the texts are what
    // GetName gives when the test has set no translator.
    EXPECT_EQ(Catalog().FindDataKind(19)->GetName(), L"Stake Reports");
    EXPECT_EQ(Catalog().FindDataKind(20)->GetName(), L"Stake Report Configs");
    EXPECT_EQ(Catalog().FindDataKind(36)->GetName(), L"Multiple");
}
