/*
 * Turns a constant table of file formats into the heap-allocated descriptors that the catalogue
 * queries read. M and F fold each row's bit numbers into integer masks while compiling, so an
 * out-of-range number stops the build. At run time InitFormats walks the table once, expands the
 * feature words into a QVFeatureSet through MakeFeatureSet, creates one descriptor for each row
 * and appends it to m_formats. Table order becomes catalogue order, and the first-match lookups
 * depend on it. A new row needs its place chosen with care and the row count in the static_assert
 * raised.
 */
#include "qvDefinitions/QVFormatsData.h"

#include "zvlutils/Log.h"
#include "zvlutils/Translate.h"

#include <initializer_list>
#include <iterator>

// The data-category and format rows, and the build of the catalogue from them.

namespace zvl::qv {

namespace {




// ---- format table ----

// One bit, or every bit from first to last.
struct BitRange
{
    // Has to stay implicit: a bare number in a list, such as the 13 in M({13}), becomes a BitRange
    // only through this conversion. Marked explicit, the single-number entries of the table would
    // no longer compile. It sets both ends to the same bit, so the loops in M and F run once for
    // it and need no special case for single bits.
    constexpr BitRange(unsigned bit) : first(bit), last(bit) {}
    // Chosen by an inner pair of braces, which also needs it to be non-explicit. The braces change
    // the meaning: {{0, 2}} is one range holding bits 0, 1 and 2, while {0, 2} is two single bits
    // that leave bit 1 out. As distance units the first gives mask 7 (row 1) and the second mask 5
    // (row 40). Nothing is checked here; M and F test the ends, since each has its own upper
    // limit.
    constexpr BitRange(unsigned from, unsigned to) : first(from), last(to) {}
    // Lowest bit of the range, itself included. M and F accept a range only when first is not
    // above last.
    unsigned first;
    // Highest bit of the range, itself included, so a range covers last - first + 1 bits: {10, 12}
    // covers three. This is the end that is compared with the upper limit.
    unsigned last;
};

// 64-bit mask from bit numbers; a number above 63 does not compile.
consteval std::uint64_t M(std::initializer_list<BitRange> ranges)
{
    // Starts with no bit set, and that is also the result for an empty list: M({}) runs no loop
    // pass and returns 0. Many rows use it for a column in which they set nothing, for example the
    // angle units of row 4.
    std::uint64_t mask = 0;
    // The ranges are merged with OR, so their order in the list does not matter, and a bit named
    // twice or covered by two overlapping ranges is simply set once. For example {{0, 4}, 2} gives
    // 31, the same as {{0, 4}}.
    for (const BitRange& r : ranges) {
        // The first test rejects a reversed range such as {5, 3}, which would otherwise pass
        // unnoticed, because the loop below would run zero times and add nothing. The second keeps
        // the shift below 64, the width of the mask. Together they bound first as well, as it
        // cannot exceed last. M is consteval, so reaching the throw means the call is no constant
        // expression and the compiler reports it; no exception can happen at run time.
        if (r.first > r.last || r.last > 63)
            throw "mask bit out of range";
        // Sets one bit per pass, with last included. The 1 is widened to 64 bits before the shift;
        // a plain int would be too narrow for numbers the table really uses, such as data kinds
        // 31, 34 and 36. As last is at most 63, k stops at 64 and cannot wrap round.
        for (unsigned k = r.first; k <= r.last; ++k)
            mask |= std::uint64_t(1) << k;
    }
    // Traced for the distance units of row 58, M({0, {10, 12}}): bit 0 gives 1, then bits 10, 11
    // and 12 add 1024, 2048 and 4096, which makes 7169. The commonly used M({27}) gives 134217728.
    // The table stores just this integer, so the list form is gone once the code is compiled.
    return mask;
}

// Feature numbers 0..77 as two words; a number above 77 does not compile.
struct FeatureBits
{
    // Features 0 to 63, with feature k at bit k. Row 31 lists only feature 18, so its low word is
    // 262144 and its high word 0. The zero initializer matters, since F builds the word up with |=
    // and reads it before any bit has been set.
    std::uint64_t low = 0;
    // Features from 64 on, with feature k at bit k - 64. Row 38 lists 64, 68, 69 and 77 among its
    // features, which land on bits 0, 4, 5 and 13 and give 1 + 16 + 32 + 8192 = 8241. F writes
    // with this offset and MakeFeatureSet reads with it, so the two must be changed together.
    std::uint64_t high = 0;
};

// Counterpart of M for the features column, which needs two words because its numbers go past 63.
// It returns plain integers instead of a QVFeatureSet, so that the result can sit in the constexpr
// table; MakeFeatureSet does the second half of the conversion when the catalogue is built. The
// brace rules are those of BitRange: {17, 20} inside the list is a range of four features, while
// the same two numbers without their own braces are two features.
consteval FeatureBits F(std::initializer_list<BitRange> ranges)
{
    // Both words begin at zero through their member initializers. An empty list, as in row 8,
    // returns them unchanged, and the descriptor is then built from a feature set to which nothing
    // was added.
    FeatureBits bits;
    // As in M, order, repeats and overlaps make no difference to the result. The lists in the
    // table are kept in ascending order, which makes two rows easy to compare by eye.
    for (const BitRange& r : ranges) {
        // The upper limit is taken from QV_FEATURE_COUNT and not written as a number, so the check
        // follows the enumeration when features are added. The cast makes both sides of the
        // comparison unsigned. The limit itself is excluded here (>=), whereas M compares with the
        // highest legal bit (>). The two words have room for 128 features; a larger count would
        // need a third word here and in MakeFeatureSet.
        if (r.first > r.last || r.last >= static_cast<unsigned>(QV_FEATURE_COUNT))
            throw "feature out of range";
        // Each number of a range picks its word on its own, so a range may cross the border
        // between the words: {62, 65} would set bits 62 and 63 of low and bits 0 and 1 of high.
        for (unsigned k = r.first; k <= r.last; ++k) {
            // The split is needed because shifting a 64-bit value by 64 or more is undefined in
            // C++. Feature 63 is the last one in low; feature 64 becomes bit 0 of high.
            // MakeFeatureSet tests the same border when it reads the words back.
            if (k < 64)
                bits.low |= std::uint64_t(1) << k;
            else
                bits.high |= std::uint64_t(1) << (k - 64);
        }
    }
    // Traced for row 4, F({0, 1, 11, {17, 20}, 71}): low gets 1 + 2 + 2048 for the first three and
    // 1966080 for features 17 to 20, which makes 1968131. Feature 71 goes to bit 7 of high, which
    // makes 128.
    return bits;
}

// Run-time half of the feature conversion: reads the two words that F packed and rebuilds the set
// feature by feature. InitFormats calls it once for each row. It depends on the same layout as F,
// with feature k at bit k of low below 64 and at bit k - 64 of high from there on, and it does no
// range check, because F has already refused numbers outside the enumeration.
QVFeatureSet MakeFeatureSet(const FeatureBits& bits)
{
    // Starts default-constructed and gains features only through the |= below, so two zero words
    // return it as it was constructed.
    QVFeatureSet set;
    // Walks all feature numbers and not just the set bits, which keeps the code independent of how
    // many a row has. k is a signed int, matching the way it is passed to QVFeatureSet. The upper
    // limit is the same constant that F checks against, so no bit that F can set is left unread.
    for (int k = 0; k < QV_FEATURE_COUNT; ++k) {
        // The conditional keeps both shift counts between 0 and 63, as long as the feature count
        // is not above 128. With the high word of row 38, 8241, feature 77 reads 8241 >> 13, which
        // is 1, so it is on; feature 70 reads 8241 >> 6, which is 128, and its lowest bit is 0, so
        // it is off.
        const bool on = k < 64 ? ((bits.low >> k) & 1u) != 0 : ((bits.high >> (k - 64)) & 1u) != 0;
        // The number k is turned into a QVFeatureSet of its own and merged into the result. The
        // position in FeatureBits is therefore also the feature number handed to that type;
        // renumbering the features means that the lists in the table must be renumbered as well.
        if (on)
            set |= QVFeatureSet(k);
    }
    // Returned by value. InitFormats keeps it in a local variable just long enough to pass it to
    // the descriptor's constructor.
    return set;
}

// Short names for the direction column, so that it stays narrow in the table. A file type whose
// import and export differ in masks or libraries gets two rows in place of one kBoth row: for
// *.dwg, row 37 (id 211) is kIn and row 38 (id 212) is kOut, and their data kinds and features
// differ.
constexpr QVDirection kIn = DIRECTION_IMPORT;
// An export-only row may still name an import library, as row 23 does, so the direction column and
// the library columns have to be read separately.
constexpr QVDirection kOut = DIRECTION_EXPORT;
// One record serves both directions, so its data kinds, units and features are the same for import
// and export. When they need to differ, split the row as was done for *.dwg.
constexpr QVDirection kBoth = DIRECTION_BOTH;
// Gives the last column a readable name, since a bare true at the end of a long row would say
// nothing. Row 6 is the one that uses it: it repeats row 5 in all columns but the id (199 against
// 28) and is created as a QVFormatDescriptorAlt.
constexpr bool kAlternate = true;

// One line of the table, as an aggregate filled by position. The order of the fields is therefore
// the order of the columns, and moving a field silently shifts values wherever the neighbouring
// types agree: the texts are all const wchar_t* and the four masks are all 64-bit integers, so the
// compiler would not notice a swap. InitFormats passes the fields on in this same order, except
// alternate, which selects the class. All members are literal types, which is what lets the whole
// table be constexpr.
struct FormatRow
{
    // The number of the format, unrelated to its position: row 1 has id 178 and gets index 0 in an
    // empty catalogue. Ids are not checked for uniqueness at compile time. Id 23 stands in rows 36
    // and 46, and since lookups give the first match, a search by that id yields row 36. Choose an
    // unused number for a new row, or it will be hidden behind the earlier one.
    std::uint32_t id;
    // Text key, not unique either. TextCustom stands in rows 4, 5 and 6, and DWG in rows 37 and
    // 38. A lookup by key gives the earliest: row 4 (id 221) for TextCustom and row 37, the import
    // row, for DWG. Code that needs one particular row of such a group must go by id.
    const wchar_t* key;
    // Display text, usually with the file pattern in brackets. Several rows share the same one,
    // for example rows 5 and 6 or the three LandXML-like Zorvel 3DQX file types that differ only
    // in the pattern, so it is unsuited as an identifier.
    const wchar_t* name;
    // Passed to the descriptor unchanged. Nothing here compares it with the two library columns
    // that follow.
    QVDirection direction;
    // Name of the library for the export side, without path or file ending. It is an empty string,
    // not a null pointer, where a row names none, as in row 3. An empty or filled text does not
    // settle the direction: row 37 is kIn and still names a library here.
    const wchar_t* exportLibrary;
    // The same for the import side. The two may differ within one row: row 71 exports through
    // Civil3DConnect and imports through DWG_2007Parser. They are neighbouring columns of the same
    // type, so check their order when adding a row; export comes first.
    const wchar_t* importLibrary;
    // Short group text, shared by related rows: rows 73 to 76 all carry SSS Roads. Some values
    // have an unusual form, such as the @@ in rows 202 and 209, and are passed on as they stand.
    const wchar_t* familyName;
    // Extensions without a leading dot, separated by | when there are several, as in txt|csv. The
    // text is empty where a row names none (row 30) and is * in row 182. Upper and lower case are
    // mixed, for example oxl in row 1 and TN3 in row 27. The order of rows counts here as well:
    // csv first appears in row 4, so a search by that extension in catalogue order meets row 4
    // before the other CSV formats.
    const wchar_t* extensions;
    // Filter entries separated by |, each one a label with its patterns in brackets. Where a
    // format has several file types, a combined entry usually comes first: row 5 lists *.txt;*.csv
    // together and then each alone. Most rows end with a | but some, such as rows 4 and 30, do
    // not, and some entries begin with a blank, so code that splits the text must cope with both.
    // Rows without a file, such as 71 and 72, have an empty string.
    const wchar_t* fileFilter;
    // Bit mask that belongs with the enabledGroups argument of the catalogue queries. The rows use
    // just two values, the empty mask 0 and M({0}), which is 1.
    std::uint64_t availabilityGroups;
    // Bit k stands for data kind number k. The numbers go up to 36, so the mask does not fit in 32
    // bits and must stay 64-bit wherever it is copied or tested. Row 100, M({0, 1, 18}), gives 1 +
    // 2 + 262144 = 262147.
    std::uint64_t dataKinds;
    // Bit k stands for distance unit number k. Rows hold either a list of low numbers, such as
    // bits 0 to 2 (mask 7), or bit 27 alone, or nothing at all, as in row 132. The highest bit in
    // use is 27.
    std::uint64_t distanceUnits;
    // Bit k stands for angle unit number k, and the highest bit in use is 6. Braces are easy to
    // misread in this column: row 184 has {{1, 4}}, which is bits 1 to 4 and mask 30, while row 97
    // has {1, 4}, which is two bits and mask 18.
    std::uint64_t angleUnits;
    // Kept in the packed form from F, as the table is a compile-time constant. The descriptor
    // never sees this type; it receives the QVFeatureSet that MakeFeatureSet derives from it.
    FeatureBits features;
    // Signed, because most rows hold -1. Real lengths are 10 in rows 12, 13, 14 and 147 and 12 in
    // row 166. The field has no default of its own, so a row that ends after the features would
    // compile and get 0, not -1; write the value in each row.
    std::int32_t pointNameLimit;
    // The only column with a default, so ordinary rows leave it out. It must come after an
    // explicit point-name limit: with the limit forgotten, kAlternate would fill that field as 1,
    // and this one would stay false without a compile error.
    bool alternate = false;
};

// Every format of the kit, in catalogue order (the comment gives the row number, from 1).
// Columns: id, key, name, direction; export library, import library, family name, extensions;
// file filter; availability groups, data kinds, distance units, angle units; features, point-name limit.
// The texts are stored exactly as hosts and stored jobs know them, irregularities included.
constexpr FormatRow kFormatRows[] = {
    // 1
    {178, L"OsXML", L"OSTREL XML (*.oxl)", kBoth,
     L"osxmlparser", L"osxmlparser", L"OSXML", L"oxl",
     L"OSXML Files (*.oxl)|",
     M({0}), M({{0, 11}, {13, 15}, {17, 29}, 31, 34, 36}), M({{0, 2}}), M({3}),
     F({10, 15, 17, 18, 21, 22, 24, 28, 30, 35, 36, 38, 42, 47, 50, 54, 56, 58, 61, 62, 64, 67, 68, 76}), -1},
    // 2
    {179, L"OxlZip", L"OSTREL XML package (*.oxlzip)", kBoth,
     L"osxmlparser", L"osxmlparser", L"OsXML package", L"oxlzip",
     L"OSXML package Files (*.oxlzip)|",
     M({0}), M({{0, 11}, {13, 15}, {17, 29}, 31, 34, 36}), M({{0, 2}}), M({3}),
     F({10, 15, 17, 18, 21, 22, 24, 28, 30, 35, 36, 38, 42, 47, 50, 54, 56, 58, 61, 62, 64, 67, 68, 76}), -1},
    // 3
    {195, L"OsXMLSettings", L"OSTREL XML (*.oxl)", kIn,
     L"", L"osxmlparser", L"OSXML", L"oxl",
     L"OSXML Files (*.oxl)|",
     M({0}), M({14}), M({{0, 2}}), M({3}),
     F({10, 15, 17, 18, 21, 22, 24, 28, 30, 35, 36, 38, 42, 47, 50, 54, 56, 58, 61, 62, 64, 67, 68, 76}), -1},
    // 4
    {221, L"TextCustom", L"Zorvel Text CSV Custom (*.csv)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Text", L"csv",
     L"CSV Files (*.csv)",
     M({}), M({0, 1, 3, 36}), M({27}), M({}),
     F({0, 1, 11, {17, 20}, 71}), -1},
    // 5
    {28, L"TextCustom", L"Zorvel Text Custom (*.txt; *.csv)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Text", L"txt|csv",
     L"Zorvel Text Custom (*.txt;*.csv)|Text Files (*.txt)|CSV Files (*.csv)|",
     M({}), M({0, 1, 3, 36}), M({27}), M({}),
     F({0, 1, 11, {17, 20}, 71}), -1},
    // 6
    {199, L"TextCustom", L"Zorvel Text Custom (*.txt; *.csv)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Text", L"txt|csv",
     L"Zorvel Text Custom (*.txt;*.csv)|Text Files (*.txt)|CSV Files (*.csv)|",
     M({}), M({0, 1, 3, 36}), M({27}), M({}),
     F({0, 1, 11, {17, 20}, 71}), -1, kAlternate},
    // 7
    {198, L"TextCustomFixed", L"Zorvel Text Custom Fixed (*.txt; *.csv)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Text", L"txt|csv",
     L"Zorvel Text Custom (*.txt;*.csv)|Text Files (*.txt)|CSV Files (*.csv)|",
     M({}), M({0, 1, 3, 36}), M({27}), M({}),
     F({0, 1, 11, {17, 20}, 70}), -1},
    // 8
    {177, L"APL", L"APL Text Custom (*.txt;*.csv;*.dat)", kIn,
     L"", L"ImportParsers", L"APL", L"csv",
     L"APL Text Custom(*.txt;*.csv;*.dat)|CSV Files (*.csv)|TXT Files (*.txt)|DAT Files (*.dat)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({}), -1},
    // 9
    {29, L"TextCustomReport", L"Zorvel Text Custom Report (*.txt; *.csv)", kOut,
     L"ExportParsers", L"", L"Text", L"txt",
     L"Zorvel Text Custom Report (*.txt;*.csv)|Text Files (*.txt)|CSV Files (*.csv)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({11, 12, 17, 19, 20, 71}), -1},
    // 10
    {30, L"TextCustomQC", L"Zorvel Text Custom QC (*.txt; *.csv)", kOut,
     L"ExportParsers", L"", L"Text QC", L"txt",
     L"Zorvel Text Custom QC (*.txt;*.csv)|Text Files (*.txt)|CSV Files (*.csv)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({11, 12, 17, 30, 46}), -1},
    // 11
    {31, L"RQ4Points", L"Zorvel RQ-4 (*.rq4)", kBoth,
     L"ExportParsers", L"ImportParsers", L"RQ4", L"rq4",
     L"RQ4 Files (*.rq4)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18}), -1},
    // 12
    {32, L"RQ5Points", L"Zorvel RQ-5 (*.rq5)", kBoth,
     L"ExportParsers", L"ImportParsers", L"RQ5", L"rq5",
     L"RQ5 Files (*.rq5)|",
     M({}), M({0, 1}), M({{0, 2}}), M({}),
     F({18}), 10},
    // 13
    {33, L"KRS210Points", L"Zorvel KRS210/310/10 (*.xyz)", kBoth,
     L"ExportParsers", L"ImportParsers", L"KRS210", L"xyz",
     L"KRS210/310/10 Files (*.xyz)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18}), 10},
    // 14
    {34, L"KR6Points", L"Zorvel KRS-6 (*.krs6)", kBoth,
     L"ExportParsers", L"ImportParsers", L"KRS6", L"krs6",
     L"KRS6 Files (*.krs6)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({}), 10},
    // 15
    {35, L"KRS7Points", L"Zorvel RQ-6/KRS-7 (*.pnt)", kBoth,
     L"ExportParsers", L"ImportParsers", L"RQ6/KRS7", L"pnt",
     L"RQ6/KRS7 Files (*.pnt)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18, 19, 32}), -1},
    // 16
    {36, L"KRS7PointsStrings", L"Zorvel KRS-7 w/strings (*.txt)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Text", L"txt",
     L"Text Files (*.txt)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18, 19, 32}), -1},
    // 17
    {37, L"KR", L"Zorvel KR (*.pnt)", kBoth,
     L"ExportParsers", L"ImportParsers", L"KR", L"pnt",
     L"KR Files (*.pnt)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18}), -1},
    // 18
    {38, L"KRFinland", L"Zorvel KR Finland (*.kr)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Finland KR", L"kr",
     L"Finland KR Files (*.kr)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18}), -1},
    // 19
    {106, L"GC3", L"Zorvel 3DQX (*.gc3)", kBoth,
     L"3DQXFormatParsers", L"3DQXFormatParsers", L"GC3", L"gc3",
     L"GC3 Files (*.gc3)|",
     M({}), M({0, 14, 23, 36}), M({0}), M({}),
     F({52, 63}), -1},
    // 20
    {160, L"LocalizationReport", L"Report (*.txt)", kOut,
     L"ExportParsers", L"", L"TXT", L"txt",
     L"TXT Files (*.txt)|",
     M({}), M({14}), M({{0, 2}}), M({}),
     F({54}), -1},
    // 21
    {41, L"PL3", L"Zorvel 3DQX (*.pl3)", kBoth,
     L"3DQXFormatParsers", L"3DQXFormatParsers", L"PL3", L"pl3",
     L"PL3 Files (*.pl3)|",
     M({0}), M({26}), M({0}), M({3}),
     F({16}), -1},
    // 22
    {203, L"GD3", L"Zorvel 3DQX (*.gd3)", kBoth,
     L"3DQXFormatParsers", L"3DQXFormatParsers", L"GD3", L"gd3",
     L"GD3 Files (*.gd3)|",
     M({0}), M({30}), M({0}), M({3}),
     F({16}), -1},
    // 23
    {204, L"TXT", L"Zorvel GRID text (*.txt)", kOut,
     L"3DQXFormatParsers", L"3DQXFormatParsers", L"TXT", L"txt",
     L"Grid Text Files (*.txt)|",
     M({0}), M({30}), M({0}), M({3}),
     F({16}), -1},
    // 24
    {39, L"PT3", L"Zorvel 3DQX (*.pt3)", kBoth,
     L"3DQXFormatParsers", L"3DQXFormatParsers", L"PT3", L"pt3",
     L"PT3 Files (*.pt3)|",
     M({0}), M({0, 1}), M({0}), M({}),
     F({9, 17, 59}), -1},
    // 25
    {40, L"LN3", L"Zorvel 3DQX (*.ln3)", kBoth,
     L"3DQXFormatParsers", L"3DQXFormatParsers", L"LN3", L"ln3",
     L"LN3 Files (*.ln3)|",
     M({0}), M({3}), M({0}), M({}),
     F({17, 50}), -1},
    // 26
    {71, L"RD3", L"Zorvel 3DQX (*.rd3)", kBoth,
     L"3DQXFormatParsers", L"3DQXFormatParsers", L"RD3", L"rd3",
     L"RD3 Files (*.rd3)|",
     M({}), M({10}), M({0}), M({3}),
     F({16, 24, 35, 36, 38, 47}), -1},
    // 27
    {161, L"TN3", L"Zorvel 3DQX Surface (*.tn3)", kBoth,
     L"3DQXFormatParsers", L"3DQXFormatParsers", L"TN3", L"TN3",
     L"3D Surface (*.tn3)|",
     M({}), M({11}), M({0}), M({}),
     F({16}), -1},
    // 28
    {155, L"TP3", L"Zorvel 3DQX Project (*.tp3)", kBoth,
     L"3DQXFormatParsers", L"3DQXFormatParsers", L"TP3", L"TP3",
     L"3D Project (*.tp3)|",
     M({}), M({0, 1, 3, 10, 11, 14, 17, 23, 26, 34, 36}), M({0}), M({3}),
     F({10, 17, 24, 35, 36, 38, 47, 50, 52, 59, 61}), -1},
    // 29
    {16, L"3DQX", L"Zorvel 3DQX (*.rd3; *.tn3; *.pt3; *.ln3; *.gc3; *.pl3)", kBoth,
     L"3DQXFormatParsers", L"3DQXFormatParsers", L"TP3", L"TP3",
     L"Zorvel 3DQX (*.rd3;*.tn3;*.pt3;*.ln3;*.gc3;*.pl3)|3DQX File (*.rd3)|3DQX File (*.tn3)|3DQX File (*.pt3)|3DQX File (*.ln3)|3DQX File (*.gc3)|3DQX File (*.pl3)|",
     M({}), M({0, 1, 3, 10, 11, 14, 23, 26, 36}), M({0}), M({3}),
     F({9, 10, 12, 17, 24, 35, 36, 38, 47, 50, 52}), -1},
    // 30
    {2, L"OFJob", L"OSTREL Field Job (*.ksj; *.ojf; *.ojfzip; *.ojf.zip)", kBoth,
     L"ExportParsers", L"ImportParsers", L"OSTREL Field Job", L"",
     L"OSTREL Field Job(*.ksj;*.ojf;*.ojfzip;*.ojf.zip)|Kestrum Project (*.ksj)| OSTREL Field Project (*.ojf)| OSTREL Field Project (*.ojfzip)| OSTREL Field Project (*.ojf.zip)",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({10, 12, 17, 24, 35, 36, 38, 47, 50, 76}), -1},
    // 31
    {3, L"OJF", L"OSTREL Field v8 Project (*.ojf)", kBoth,
     L"ExportParsers", L"ImportParsers", L"OSTREL Field Job", L"",
     L"OSTREL Field Project (*.ojf)",
     M({}), M({0, 1, 3, 10, 11, 14, 23, 36}), M({0}), M({3}),
     F({10, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 32
    {4, L"OJF_PREV", L"OSTREL Field v7 Project (*.ojf)", kBoth,
     L"ExportParsers", L"ImportParsers", L"OSTREL Field v6 Job", L"",
     L"OSTREL Field v6 Project (*.ojf)",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({10, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 33
    {5, L"OJFZIP", L"OSTREL Field Project Package(*.ojfzip)", kBoth,
     L"ExportParsers", L"ImportParsers", L"OSTREL Field Job", L"",
     L"OSTREL Field Project (*.ojfzip)",
     M({}), M({0, 1, 3, 10, 11, 14, 23, 36}), M({0}), M({3}),
     F({10, 12, 17, 24, 35, 36, 38, 47, 50, 76}), -1},
    // 34
    {18, L"RoadRunner", L"Leica Road Runner Files (*.dbx)", kOut,
     L"ExportParsers", L"", L"Leica Road Runner Files", L"",
     L"Leica Road Runner Files (*.dbx)",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 35
    {19, L"W3D", L"3D Viewer Files (*.w3d)", kOut,
     L"ExportParsers", L"", L"3D Viewer Files", L"",
     L"3D Viewer Files (*.w3d)",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 36
    {23, L"CadLegacy", L"AutoCAD Drawing Files (legacy)(*.dwg; *.dxf)", kBoth,
     L"ExportParsers", L"ImportParsers", L"AutoCAD", L"",
     L"AutoCAD Drawing Files (*.dwg;*.dxf)|AutoCAD Drawing Files (*.dwg)|AutoCAD Drawing Files (*.dxf)|",
     M({0}), M({0, 1, 3, 11, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 61}), -1},
    // 37
    {211, L"DWG", L"AutoCAD Drawing (*.dwg)", kIn,
     L"TeighaDWGParser", L"TeighaDWGParser", L"DWG", L"dwg",
     L"AutoCAD Drawing (*.dwg)|",
     M({0}), M({0, 1, {3, 11}, 17, 21, 28, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 38, 50, 56, 61, 64, 68, 69}), -1},
    // 38
    {212, L"DWG", L"AutoCAD Drawing (*.dwg)", kOut,
     L"TeighaDWGParser", L"TeighaDWGParser", L"DWG", L"dwg",
     L"AutoCAD Drawing (*.dwg)|",
     M({0}), M({0, 1, 3, 4, 11, 17, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 50, 56, 61, 64, 68, 69, 77}), -1},
    // 39
    {46, L"DXF", L"AutoCAD DXF (*.dxf)", kBoth,
     L"TeighaDWGParser", L"TeighaDWGParser", L"DXF", L"dxf",
     L"AutoCAD DXF (*.dxf)|",
     M({0}), M({0, 1, 3, 4, 11, 17, 28, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 50, 56, 61, 64, 69, 77}), -1},
    // 40
    {229, L"RVT", L"Autodesk Revit (*.rvt)", kIn,
     L"TeighaRevitParser", L"TeighaRevitParser", L"RVT", L"rvt",
     L"Autodesk Revit (*.rvt)|",
     M({}), M({27}), M({0, 2}), M({3}),
     F({}), -1},
    // 41
    {21, L"DwgOO", L"AutoCAD Drawing (*.dwg)", kOut,
     L"DWG_2007Parser", L"", L"DWG", L"dwg",
     L"AutoCAD Drawing via QVSDK(*.dwg)|",
     M({}), M({0, 1, 3, 4, 11, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 50, 56, 61}), -1},
    // 42
    {22, L"DxfOO", L"AutoCAD DXF (*.dxf)", kBoth,
     L"DWG_2007Parser", L"", L"DXF", L"dxf",
     L"AutoCAD DXF via QVSDK(*.dxf)|",
     M({}), M({0, 1, 3, 4, 11, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 50, 56, 61}), -1},
    // 43
    {20, L"CadOO", L"AutoCAD Drawing Files(*.dwg; *.dxf)", kIn,
     L"TeighaDWGParser", L"TeighaDWGParser", L"AutoCAD", L"",
     L"AutoCAD Drawing Files(*.dwg;*.dxf)|AutoCAD Drawing Files (*.dwg)|AutoCAD Drawing Files (*.dxf)|",
     M({0}), M({0, 1, 3, 4, 11, 17, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 50, 61}), -1},
    // 44
    {24, L"DwgOOLegacy", L"AutoCAD Drawing (legacy)(*.dwg)", kOut,
     L"DWG_2007Parser", L"", L"DWG", L"dwg",
     L"AutoCAD Drawing via QVSDK(*.dwg)|",
     M({}), M({0, 1, 3, 4, 11, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 50, 56, 61}), -1},
    // 45
    {25, L"DxfOOLegacy", L"AutoCAD DXF (legacy)(*.dxf)", kOut,
     L"DWG_2007Parser", L"", L"DXF", L"dxf",
     L"AutoCAD DXF via QVSDK(*.dxf)|",
     M({}), M({0, 1, 3, 4, 11, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 50, 56, 61}), -1},
    // 46
    {23, L"CadOOLegacy", L"AutoCAD Drawing Files (legacy)(*.dwg; *.dxf)", kIn,
     L"TeighaDWGParser", L"TeighaDWGParser", L"AutoCAD", L"",
     L"AutoCAD Drawing Files (*.dwg;*.dxf)|AutoCAD Drawing Files (*.dwg)|AutoCAD Drawing Files (*.dxf)|",
     M({0}), M({0, 1, 3, 4, 11, 17, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 50, 61}), -1},
    // 47
    {47, L"SHP", L"ESRI Shape (*.shp)", kBoth,
     L"SHPParser", L"SHPParser", L"SHP", L"shp",
     L"SHP Files (*.shp)|",
     M({}), M({0, 1, 3, 4, 14, 36}), M({{0, 2}}), M({}),
     F({5, 10, 11, {15, 18}, 30, 46, 50, 75, 76}), -1},
    // 48
    {48, L"ShpZip", L"ESRI Shape zipped (*.zip)", kBoth,
     L"SHPParser", L"SHPParser", L"ZIP", L"zip",
     L"Zip Files (*.zip)|",
     M({}), M({0, 1, 3, 4, 14, 36}), M({{0, 2}}), M({}),
     F({5, 10, 11, 15, 17, 18, 30, 46, 50, 75, 76}), -1},
    // 49
    {189, L"ESRIPRJ", L"ESRI PRJ (*.prj)", kOut,
     L"SHPParser", L"SHPParser", L"PRJ", L"prj",
     L"PRJ Files (*.prj)|",
     M({}), M({14}), M({{0, 2}}), M({}),
     F({10, 58, 75}), -1},
    // 50
    {49, L"MapInfo", L"MapInfo (*.mif)", kBoth,
     L"ExportParsers", L"ImportParsers", L"MIF", L"mif",
     L"MIF Files (*.mif)|",
     M({}), M({0, 1, 3, 36}), M({27}), M({}),
     F({50}), -1},
    // 51
    {50, L"MapInfoTab", L"MapInfo (*.tab)", kBoth,
     L"ExportParsers", L"ImportParsers", L"TAB", L"tab",
     L"TAB Files (*.tab)|",
     M({}), M({0, 1, 3, 36}), M({27}), M({}),
     F({}), -1},
    // 52
    {51, L"TdsCr5", L"TDS (*.cr5)", kBoth,
     L"ExportParsers", L"ImportParsers", L"TDS Points", L"cr5",
     L"TDS Point Files (*.cr5)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({9, 18, 32}), -1},
    // 53
    {52, L"LandXML", L"LandXML (*.xml)", kIn,
     L"", L"landxmlparser", L"LandXML", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({0, 1, 3, 4, {9, 11}, 18, 21, 28, 36}), M({{0, 2}, {7, 12}}), M({0, 1, 3, 4}),
     F({3, 10, 15, 18, 21, 22, 24, 25, 28, 35, 36, 38, 50, 53, 58, 68, 71}), -1},
    // 54
    {55, L"LandXML10", L"LandXML 1.0 (*.xml)", kOut,
     L"landxmlparser", L"", L"LandXML", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({0, 1, 3, 4, {9, 11}, 18, 21, 36}), M({{0, 2}, {7, 12}}), M({0, 1, 3, 4}),
     F({3, 15, 18, 21, 22, 24, 25, 28, 35, 36, 38, 50, 53, 58, 68, 71}), -1},
    // 55
    {56, L"LandXML12", L"LandXML 1.2 (*.xml)", kOut,
     L"landxmlparser", L"", L"LandXML", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({0, 1, 3, 4, {9, 11}, 18, 21, 36}), M({{0, 2}, {7, 12}}), M({0, 1, 3, 4}),
     F({3, 10, 15, 18, 21, 22, 24, 25, 28, 35, 36, 38, 50, 53, 58, 68, 71}), -1},
    // 56
    {57, L"LandXML20", L"LandXML 2.0 (*.xml)", kOut,
     L"landxmlparser", L"", L"LandXML", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({0, 1, 3, 4, {9, 11}, 18, 21, 28, 36}), M({{0, 2}, {7, 12}}), M({0, 1, 3, 4}),
     F({3, 10, 15, 18, 21, 22, 24, 25, 28, 35, 36, 38, 50, 53, 58, 68, 71}), -1},
    // 57
    {182, L"JapaneseXML", L"Japanese XML (*.xml)", kIn,
     L"", L"landxmlparser", L"Japanese XML", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({0, 1, 10, 11, 21, 36}), M({{0, 2}, {7, 12}}), M({0, 1, 3, 4}),
     F({3, 10, 15, 18, 24, 25, 35, 36, 38, 53}), -1},
    // 58
    {183, L"InFramodel3", L"Inframodel 3 (*.xml)", kBoth,
     L"landxmlparser", L"landxmlparser", L"Inframodel 3", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({3, {9, 11}, 21, 36}), M({0, {10, 12}}), M({0, 1, 3, 4}),
     F({3, 10, 15, 18, 24, 25, 35, 36, 38, 50, 53, 58}), -1},
    // 59
    {184, L"InFramodel4", L"Inframodel 4 (*.xml)", kBoth,
     L"landxmlparser", L"landxmlparser", L"Inframodel 4", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({3, {9, 11}, 21, 36}), M({0, {10, 12}}), M({0, 1, 3, 4}),
     F({3, 10, 15, 18, 24, 25, 35, 36, 38, 50, 53, 58}), -1},
    // 60
    {180, L"HeXML17", L"HeXML 1.7 (*.xml)", kBoth,
     L"landxmlparser", L"landxmlparser", L"HeXML 1.7", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({{0, 4}, {9, 11}, 18, 21, 36}), M({{0, 2}, {7, 12}}), M({0, 1, 3, 4}),
     F({3, 10, 15, 18, 21, 22, 24, 25, 28, 35, 36, 38, 50, 53, 58, 71}), -1},
    // 61
    {207, L"LandXMLGemini", L"LandXML Gemini (*.xml)", kOut,
     L"landxmlparser", L"", L"LandXML Gemini", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({0, 1, 3, 4, {9, 11}, 18, 21, 36}), M({{0, 2}, {7, 12}}), M({0, 1, 3, 4}),
     F({3, 15, 18, 21, 22, 24, 25, 28, 35, 36, 38, 50, 53, 58, 68, 71}), -1},
    // 62
    {210, L"LandXMLIsoMvd", L"LandXML ISO MVD (*.xml)", kBoth,
     L"landxmlparser", L"landxmlparser", L"LandXML ISO MVD", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({3, {9, 11}, 21, 36}), M({0, {10, 12}}), M({0, 1, 3, 4}),
     F({3, 10, 15, 18, 24, 25, 35, 36, 38, 50, 53, 58}), -1},
    // 63
    {1, L"OsXMLLegacy", L"OSTREL XML (*.xml)", kOut,
     L"landxmlparser", L"", L"OSTREL XML", L"xml",
     L"XML Files (*.xml)|",
     M({0}), M({0, 3, 4, 22, 36}), M({0}), M({3}),
     F({15, 17, 18, 28, 46, 48}), -1},
    // 64
    {186, L"TrimbleJxl", L"TRIMBLE JXL (*.jxl)", kBoth,
     L"trimblejxlparser", L"trimblejxlparser", L"TRIMBLE JXL", L"jxl",
     L"JXL Files (*.jxl)|",
     M({}), M({0, 2, 18}), M({{0, 2}}), M({{1, 3}}),
     F({21, 22, 29, 48, 58}), -1},
    // 65
    {58, L"MxGenioPoints", L"MXMOSS Points (*.mgn)", kBoth,
     L"ExportParsers", L"ImportParsers", L"MXMOSS Points", L"mgn",
     L"MXMOSS Points(*.mgn)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({14, 18}), -1},
    // 66
    {59, L"Credo", L"Credo (*.top)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Credo", L"top",
     L"Credo Files (*.top)|",
     M({}), M({0, 1, 3, 36}), M({27}), M({}),
     F({}), -1},
    // 67
    {60, L"CutSheetStandard", L"Cut Sheet Standard (*.txt)", kOut,
     L"ExportParsers", L"", L"Cut Sheet Std", L"txt",
     L"Text Files (*.txt)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18, 27, 40, 51}), -1},
    // 68
    {61, L"CutSheetUserDefined", L"Cut Sheet User Defined (*.txt)", kOut,
     L"ExportParsers", L"", L"Cut Sheet Usr", L"txt",
     L"Text Files (*.txt)| CSV Files (*.csv)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({11, 12, 27, 40, 51}), -1},
    // 69
    {62, L"CheckSheet", L"Check Sheet (*.txt)", kOut,
     L"ExportParsers", L"", L"Check Sheet", L"txt",
     L"Text Files (*.txt)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18, 27}), -1},
    // 70
    {63, L"PtlSheet", L"PTL Sheet (*.txt)", kOut,
     L"ExportParsers", L"", L"PTL Sheet", L"txt",
     L"Text Files (*.txt)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({{18, 20}}), -1},
    // 71
    {65, L"MapExchange", L"MAP Exchange", kBoth,
     L"Civil3DConnect", L"DWG_2007Parser", L"MAP Exchange", L"",
     L"",
     M({}), M({0, 1, 3, 11, 36}), M({}), M({}),
     F({12, 13, 17, 61}), -1},
    // 72
    {64, L"Civil3D", L"Civil 3D", kBoth,
     L"Civil3DConnect", L"Civil3DConnect", L"Civil 3D", L"",
     L"",
     M({}), M({0, 1, 3, 4, 11, 36}), M({{0, 4}, {7, 26}}), M({3}),
     F({12, 13, 17, 61}), -1},
    // 73
    {66, L"SssHal", L"SSS (*.hal)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SSS Roads", L"hal",
     L"SSS H.Alignments (*.hal)|",
     M({}), M({5}), M({27}), M({3}),
     F({16, 39}), -1},
    // 74
    {67, L"SssVal", L"SSS (*.val)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SSS Roads", L"val",
     L"SSS V.Alignments (*.val)|",
     M({}), M({6}), M({27}), M({}),
     F({16, 36}), -1},
    // 75
    {68, L"SssSections", L"SSS (*.rd)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SSS Roads", L"rd",
     L"SSS X-Sections (*.rd)|",
     M({}), M({7}), M({27}), M({}),
     F({16}), -1},
    // 76
    {69, L"SssRoad", L"SSS (*.hal; *.val; *.rd)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SSS Roads", L"",
     L"SSS (*.hal;*.val;*.rd)|SSS H.Alignments (*.hal)| SSS V.Alignments (*.val)| SSS X-Sections (*.rd)|",
     M({}), M({10}), M({27}), M({3}),
     F({16, 24, 36, 39}), -1},
    // 77
    {70, L"TdsRd5", L"TDS (*.rd5)", kBoth,
     L"ExportParsers", L"ImportParsers", L"RD5", L"rd5",
     L"RD5 Files (*.rd5)|",
     M({}), M({10}), M({27}), M({4}),
     F({16, 24, 37, 47}), -1},
    // 78
    {72, L"KestrumHal", L"Kestrum (*.khl)", kIn,
     L"ExportParsers", L"ImportParsers", L"Kestrum Roads", L"khl",
     L"Kestrum H.Alignments (*.khl)|",
     M({}), M({5}), M({{0, 2}}), M({{0, 4}}),
     F({16, 38, 39}), -1},
    // 79
    {73, L"KestrumVal", L"Kestrum (*.kvl)", kIn,
     L"ExportParsers", L"ImportParsers", L"Kestrum Roads", L"kvl",
     L"Kestrum V.Alignments (*.kvl)|",
     M({}), M({6}), M({27}), M({}),
     F({16, 35, 36}), -1},
    // 80
    {74, L"KestrumSections", L"Kestrum (*.krd)", kIn,
     L"ExportParsers", L"ImportParsers", L"Kestrum Roads", L"krd",
     L"Kestrum X-Sections (*.krd)|",
     M({}), M({7}), M({27}), M({}),
     F({16, 47}), -1},
    // 81
    {75, L"KestrumRoad", L"Kestrum (*.khl; *.kvl; *.krd)", kIn,
     L"ExportParsers", L"ImportParsers", L"Kestrum Roads", L"",
     L"Kestrum (*.khl;*.kvl;*.krd)|Kestrum H.Alignments (*.khl)| Kestrum V.Alignments (*.kvl)| Kestrum X-Sections (*.krd)|",
     M({}), M({10}), M({{0, 2}}), M({{0, 4}}),
     F({16, 24, 35, 36, 38, 39, 47}), -1},
    // 82
    {76, L"ClipHal", L"CLIP (*.PLT)", kBoth,
     L"ExportParsers", L"ImportParsers", L"CLIP Roads", L"PLT",
     L"CLIP H.Alignments (*.PLT)|",
     M({}), M({5}), M({0}), M({1}),
     F({16, 38}), -1},
    // 83
    {77, L"ClipVal", L"CLIP (*.ALZ)", kBoth,
     L"ExportParsers", L"ImportParsers", L"CLIP Roads", L"ALZ",
     L"CLIP V.Alignments (*.ALZ)|",
     M({}), M({6}), M({0}), M({}),
     F({16, 36}), -1},
    // 84
    {78, L"ClipSections", L"CLIP (*.TRV)", kBoth,
     L"ExportParsers", L"ImportParsers", L"CLIP Roads", L"TRV",
     L"CLIP X-Sections (*.TRV)|",
     M({}), M({7}), M({0}), M({}),
     F({16}), -1},
    // 85
    {79, L"ClipRoad", L"CLIP (*.PLT; *.ALZ; *.TRV)", kBoth,
     L"ExportParsers", L"ImportParsers", L"CLIP Roads", L"",
     L"CLIP (*.PLT;*.ALZ;*.TRV)|CLIP H.Alignments (*.PLT)| CLIP V.Alignments (*.ALZ)| CLIP X-Sections (*.TRV)|",
     M({}), M({10}), M({0}), M({1}),
     F({16, 24, 36, 38}), -1},
    // 86
    {91, L"CarlsonHal", L"Carlson (*.CL)", kIn,
     L"", L"ImportParsers", L"Carlson Roads", L"CL",
     L"Carlson H.Alignments (*.CL)|",
     M({}), M({5}), M({0}), M({1}),
     F({16, 38}), -1},
    // 87
    {92, L"CarlsonVal", L"Carlson (*.PRO)", kIn,
     L"", L"ImportParsers", L"Carlson Roads", L"PRO",
     L"Carlson V.Alignments (*.PRO)|",
     M({}), M({6}), M({0}), M({}),
     F({16, 36}), -1},
    // 88
    {93, L"CarlsonSections", L"Carlson (*.SCT)", kIn,
     L"", L"ImportParsers", L"Carlson Roads", L"SCT",
     L"Carlson X-Sections (*.SCT)|",
     M({}), M({7}), M({0}), M({}),
     F({16}), -1},
    // 89
    {94, L"CarlsonRoad", L"Carlson (*.CL; *.PRO; *.SCT)", kIn,
     L"", L"ImportParsers", L"Carlson Roads", L"",
     L"Carlson (*.CL;*.PRO;*.SCT)|Carlson H.Alignments (*.CL)| Carlson V.Alignments (*.PRO)| Carlson X-Sections (*.SCT)|",
     M({}), M({10}), M({0}), M({1}),
     F({16, 24, 36, 38}), -1},
    // 90
    {80, L"Inroads", L"INROADS (*.ASC)", kBoth,
     L"ExportParsers", L"ImportParsers", L"INROADS", L"ASC",
     L"INROADS Files (*.ASC)|",
     M({}), M({10}), M({0}), M({1}),
     F({16, 24, 37}), -1},
    // 91
    {81, L"IspolHal", L"ISPOL (*.ALI)", kBoth,
     L"ExportParsers", L"ImportParsers", L"ISPOL Roads", L"ALI",
     L"ISPOL H.Alignments (*.ALI)|",
     M({}), M({5}), M({0}), M({1}),
     F({16, 38}), -1},
    // 92
    {82, L"IspolVal", L"ISPOL (*.RAS)", kBoth,
     L"ExportParsers", L"ImportParsers", L"ISPOL Roads", L"RAS",
     L"ISPOL V.Alignments (*.RAS)|",
     M({}), M({6}), M({0}), M({}),
     F({16, 36}), -1},
    // 93
    {83, L"IspolSections", L"ISPOL (*.SC1)", kBoth,
     L"ExportParsers", L"ImportParsers", L"ISPOL Roads", L"SC1",
     L"ISPOL X-Sections (*.SC1)|",
     M({}), M({7}), M({0}), M({}),
     F({16}), -1},
    // 94
    {84, L"IspolRoad", L"ISPOL (*.ALI; *.RAS; *.SC1)", kBoth,
     L"ExportParsers", L"ImportParsers", L"ISPOL Roads", L"",
     L"ISPOL (*.ALI;*.RAS;*.SC1)|ISPOL H.Alignments (*.ALI)| ISPOL V.Alignments (*.RAS)| ISPOL X-Sections (*.SC1)|",
     M({}), M({10}), M({0}), M({1}),
     F({16, 24, 36, 38}), -1},
    // 95
    {85, L"Tekla", L"Tekla (*.vgp)", kBoth,
     L"ExportParsers", L"ImportParsers", L"VGP", L"vgp",
     L"VGP Files (*.vgp)|",
     M({}), M({10}), M({0}), M({}),
     F({16, 34, 36, 47}), -1},
    // 96
    {86, L"RQ5Raw", L"Zorvel RQ-5 (*.rq5)", kBoth,
     L"ExportParsers", L"ImportParsers", L"RQ5", L"rq5",
     L"RQ5 RAW Files (*.rq5)|",
     M({}), M({18}), M({{0, 2}}), M({1, 2, 4}),
     F({18, 22, 58, 65, 66}), -1},
    // 97
    {87, L"KRS210Raw", L"Zorvel KRS210/310/10 (*.raw)", kBoth,
     L"ExportParsers", L"ImportParsers", L"KRS210", L"raw",
     L"KRS210/310/10 RAW Files (*.raw)|",
     M({}), M({18}), M({0, 1}), M({1, 4}),
     F({18, 22, 58, 65, 66}), -1},
    // 98
    {88, L"KRS6Raw", L"Zorvel KRS-6 (*.krs6)", kBoth,
     L"ExportParsers", L"ImportParsers", L"KRS6", L"krs6",
     L"KRS6 RAW Files (*.krs6)|",
     M({}), M({18}), M({0, 1}), M({1, 4}),
     F({18, 22, 58, 65, 66}), -1},
    // 99
    {89, L"KRS7", L"Zorvel RQ-6/KRS-7 (*.krs7)", kBoth,
     L"ExportParsers", L"ImportParsers", L"RQ6/KRS7", L"krs7",
     L"RQ6/KRS7 RAW Files (*.krs7)|",
     M({}), M({18}), M({0, 1}), M({1, 4}),
     F({2, 18, 21, 22, 28, 42, 58, 65, 66}), -1},
    // 100
    {17, L"KRS700", L"Zorvel KRS-700 (*.kr7; *.krs7; *.pnt)", kBoth,
     L"ExportParsers", L"ImportParsers", L"KRS-700", L"",
     L"Zorvel KRS-700 (*.kr7;*.krs7;*.pnt)|KRS-700 Files (*.kr7)|KRS-700 Files (*.krs7)|KRS-700 Files (*.pnt)|",
     M({}), M({0, 1, 18}), M({0, 1}), M({1, 4}),
     F({2, 18, 19, 21, 22, 28, 32, 42}), -1},
    // 101
    {90, L"KRS7Plus", L"Zorvel KRS-7+ (*.krs7)", kBoth,
     L"ExportParsers", L"ImportParsers", L"KRS7+", L"krs7",
     L"KRS7+ RAW Files (*.krs7)|",
     M({}), M({18}), M({0, 1}), M({1, 4}),
     F({2, 18, 21, 22, 28, 42, 58, 65, 66}), -1},
    // 102
    {95, L"CarlsonRW5", L"SurvCE (*.RW5)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SurvCE RAW", L"RW5",
     L"SurvCE RAW Files (*.RW5)|",
     M({}), M({14, 18}), M({{0, 2}}), M({1, 4}),
     F({6, 10, 12, 15, 21, 22, {28, 30}, 41, 42, 44, 45, 54, 57, 58}), -1},
    // 103
    {96, L"TdsRaw", L"TDS (*.RAW)", kBoth,
     L"ExportParsers", L"ImportParsers", L"TDS RAW", L"RAW",
     L"TDS RAW Files (*.RAW)|",
     M({}), M({18}), M({{0, 2}}), M({1, 4}),
     F({2, 4, 6, 12, 21, 22, {28, 30}, 41, 45, 57, 58}), -1},
    // 104
    {97, L"MossGenioRaw", L"MOSS Survey (*.txt)", kOut,
     L"ExportParsers", L"", L"MOSS Survey", L"txt",
     L"Text Files (*.txt)|",
     M({}), M({18}), M({27}), M({0, 1, 3, 4}),
     F({18, 22}), -1},
    // 105
    {191, L"SurpacStr", L"Surpac String (*.str)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Surpac String", L"str",
     L"String Files (*.str)|",
     M({}), M({3}), M({27}), M({6}),
     F({}), -1},
    // 106
    {193, L"LAS", L"LAS (*.las; *.laz)", kIn,
     L"", L"ImportParsers", L"LAS", L"",
     L"LAS (*.las;*.laz)|LAS Files (*.las)|LAZ Files (*.laz)|",
     M({}), M({31}), M({27}), M({6}),
     F({74}), -1},
    // 107
    {218, L"LasExp", L"LAS (*.las)", kOut,
     L"ExportParsers", L"", L"LAS", L"",
     L"LAS Files (*.las)|",
     M({}), M({31}), M({27}), M({6}),
     F({16}), -1},
    // 108
    {219, L"LazExp", L"LAZ (*.laz)", kOut,
     L"ExportParsers", L"", L"LAZ", L"",
     L"LAZ Files (*.laz)|",
     M({}), M({31}), M({27}), M({6}),
     F({16}), -1},
    // 109
    {220, L"PLY", L"PLY (*.ply)", kBoth,
     L"ExportParsers", L"ImportParsers", L"PLY", L"ply",
     L"PLY (*.ply)|",
     M({}), M({31}), M({27}), M({6}),
     F({16, 74}), -1},
    // 110
    {224, L"E57", L"E57 (*.e57)", kIn,
     L"", L"ImportParsers", L"E57", L"",
     L"E57 (*.e57)|",
     M({}), M({31}), M({27}), M({6}),
     F({}), -1},
    // 111
    {227, L"CLR", L"CLR (*.clr)", kIn,
     L"", L"ImportParsers", L"CLR", L"",
     L"CLR (*.clr)|",
     M({}), M({31}), M({27}), M({6}),
     F({}), -1},
    // 112
    {230, L"PTS", L"PTS (*.pts)", kBoth,
     L"ExportParsers", L"ImportParsers", L"PTS", L"pts",
     L"PTS (*.pts)|",
     M({}), M({31}), M({27}), M({6}),
     F({16}), -1},
    // 113
    {231, L"PointCloudXyz", L"Point Cloud XYZ (*.xyz)", kBoth,
     L"ExportParsers", L"ImportParsers", L"XYZ", L"xyz",
     L"XYZ (*.xyz)|",
     M({}), M({31}), M({27}), M({6}),
     F({11, 16}), -1},
    // 114
    {232, L"EsriAscii", L"Esri ASCII (*.asc)", kIn,
     L"", L"ImportParsers", L"ESRI_ASCII", L"asc",
     L"Esri ASCII (*.asc)|",
     M({}), M({31}), M({27}), M({6}),
     F({}), -1},
    // 115
    {233, L"DEM", L"DEM (*.dem)", kIn,
     L"", L"ImportParsers", L"DEM", L"dem",
     L"DEM (*.dem)|",
     M({}), M({31}), M({27}), M({6}),
     F({58}), -1},
    // 116
    {234, L"RCP", L"Autodesk RCP (*.rcp,*.rcs)", kIn,
     L"", L"ImportParsers", L"RCP", L"rcp",
     L"RCP (*.rcp;*.rcs)|RCP Files (*.rcp)|RCS Files (*.rcs)|",
     M({}), M({31}), M({0, 2}), M({6}),
     F({}), -1},
    // 117
    {197, L"KML", L"KML (*.kml; *.kmz)", kIn,
     L"", L"KMLImporterParser", L"KML", L"",
     L"KML (*.kml;*.kmz)|KML Files (*.kml)|KMZ Files (*.kmz)|",
     M({}), M({0, 3, 4, 36}), M({0, 2}), M({3}),
     F({10}), -1},
    // 118
    {98, L"AutodeskFieldBook", L"Field Book (*.fbk)", kOut,
     L"ExportParsers", L"", L"Field Book", L"fbk",
     L"Field Book Files (*.fbk)|",
     M({}), M({18}), M({{0, 2}}), M({{0, 4}}),
     F({7, 9, 18, 21, 22, 28, 41, 50}), -1},
    // 119
    {99, L"Zvf", L"ZVF (*.zvf)", kBoth,
     L"ExportParsers", L"ImportParsers", L"ZVF", L"zvf",
     L"Zorvel Vector Files (*.zvf)|",
     M({}), M({18}), M({{0, 2}}), M({}),
     F({18, 21, 29}), -1},
    // 120
    {100, L"ZvfCode", L"ZVF with Code Style (*.zvf)", kOut,
     L"ExportParsers", L"", L"ZVF", L"zvf",
     L"Zorvel Vector Files (*.zvf)|",
     M({}), M({18}), M({{0, 2}}), M({}),
     F({12, 21, 29}), -1},
    // 121
    {101, L"KestrumSectionSurvey", L"Kestrum X-Section Survey (*.xss)", kOut,
     L"ExportParsers", L"", L"Survey X-Sects", L"xss",
     L"Survey X-Sections (*.xss)|",
     M({}), M({13}), M({27}), M({}),
     F({18, 24}), -1},
    // 122
    {217, L"Road Survey Zorvel Custom", L"Road Survey Zorvel Custom (*.txt)", kOut,
     L"ExportParsers", L"ImportParsers", L"Text", L"txt",
     L"Road Surv Custom (*.txt)|",
     M({}), M({13}), M({27}), M({6}),
     F({11, 18, 24}), -1},
    // 123
    {102, L"FindStationReport", L"Find Chainage/Station Report (*.txt)", kOut,
     L"ExportParsers", L"", L"Find Report", L"txt",
     L"Text Files (*.txt)|",
     M({}), M({13}), M({27}), M({}),
     F({26}), -1},
    // 124
    {103, L"SssSectionTemplates", L"SSS (*.xtl)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SSS Templates", L"xtl",
     L"SSS X-Section Templates (*.xtl)|",
     M({}), M({8}), M({27}), M({}),
     F({}), -1},
    // 125
    {104, L"TdsSectionTemplates", L"TDS (*.tp5)", kBoth,
     L"ExportParsers", L"ImportParsers", L"TDS Templates", L"tp5",
     L"TDS X-Section Templates (*.tp5)|",
     M({}), M({8}), M({27}), M({}),
     F({16, 47}), -1},
    // 126
    {105, L"KestrumSectionTemplates", L"Kestrum (*.xst)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Kestrum Templs", L"xst",
     L"Kestrum X-Section Templates (*.xst)|",
     M({}), M({8}), M({27}), M({}),
     F({}), -1},
    // 127
    {107, L"TdsLocalization", L"TDS (*.RAW)", kBoth,
     L"ExportParsers", L"ImportParsers", L"TDS RAW", L"RAW",
     L"TDS RAW Files (*.RAW)|",
     M({}), M({14}), M({{0, 2}}), M({1, 4}),
     F({12}), -1},
    // 128
    {108, L"TrimbleDC", L"Trimble DC/CAL (*.dc;*.cal)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Trimble DC", L"dc",
     L"Trimble DC/CAL (*.dc;*.cal)|Trimble DC/CAL Files (*.dc)|Trimble DC/CAL Files (*.cal)|",
     M({}), M({14}), M({{0, 2}}), M({1, 2, 4}),
     F({}), -1},
    // 129
    {109, L"TrimbleTinModel", L"Trimble TIN Model (*.ttm)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Trimble TM", L"ttm",
     L"Trimble TIN Model Files (*.ttm)|",
     M({}), M({11}), M({0}), M({}),
     F({}), -1},
    // 130
    {110, L"ZorvelNez", L"NEZ (*.csv)", kBoth,
     L"ExportParsers", L"ImportParsers", L"NEZ", L"csv",
     L"NEZ Files (*.csv)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18, 19, 71}), -1},
    // 131
    {111, L"ZorvelNezStrings", L"NEZ w/strings (*.csv)", kBoth,
     L"ExportParsers", L"ImportParsers", L"NEZ w/strings", L"csv",
     L"NEZ w/strings Files (*.csv)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18, 19, 71}), -1},
    // 132
    {112, L"CodeLibrary", L"Zorvel XML (*.xml)", kBoth,
     L"ExportParsers", L"ImportParsers", L"XML", L"xml",
     L"XML Files (*.xml)|",
     M({}), M({2, 17}), M({}), M({}),
     F({17, 18}), -1},
    // 133
    {113, L"CodeLibraryText", L"Zorvel Text (*.tdd)", kIn,
     L"", L"ImportParsers", L"TDD", L"tdd",
     L"TDD Files (*.tdd)|",
     M({}), M({2}), M({}), M({}),
     F({17, 18}), -1},
    // 134
    {114, L"DBF", L"DBF (*.dbf)", kBoth,
     L"SHPParser", L"SHPParser", L"DBF", L"dbf",
     L"DBF Files (*.dbf)|",
     M({}), M({2}), M({}), M({}),
     F({16, 18}), -1},
    // 135
    {115, L"CMM", L"CMM (*.cor)", kBoth,
     L"ExportParsers", L"ImportParsers", L"CMM", L"cor",
     L"CMM Files (*.cor)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({8}), -1},
    // 136
    {116, L"VQ3000", L"VQ-3000 (*.cmr; *.imc; *.csv)", kIn,
     L"", L"ImportParsers", L"VQ-3000", L"",
     L"VQ-3000 (*.cmr;*.imc;*.csv)|Camera Calibration Files (*.cmr)| Orientation Information Files(*.imc)| Control Points For Orientation(*.csv)|",
     M({}), M({15}), M({}), M({}),
     F({}), -1},
    // 137
    {117, L"VQ3000Project", L"VQ-3000 Project (*.fsc)", kOut,
     L"ExportParsers", L"", L"VQ-3000", L"fsc",
     L"Project Files (*.fsc)|",
     M({}), M({15}), M({}), M({}),
     F({16}), -1},
    // 138
    {118, L"Fotarix", L"Fotarix Project", kOut,
     L"ExportParsers", L"", L"Fotarix", L"",
     L"",
     M({}), M({15}), M({}), M({}),
     F({16, 55}), -1},
    // 139
    {119, L"FieldOrientation", L"Field Orientation (*.OCC; *.PIR)", kIn,
     L"", L"ImportParsers", L"F.Orient", L"",
     L"Field Orientation(*.OCC;*.PIR)|Occupation Files(*.OCC)|Stereo Pair Files(*.PIR)|",
     M({}), M({15}), M({}), M({}),
     F({}), -1},
    // 140
    {120, L"KestrumJobHistoryCsv", L"CSV (Comma delimited) (.csv)", kOut,
     L"ExportParsers", L"", L"CSV", L"csv",
     L"CSV Files (*.csv)|",
     M({}), M({16}), M({}), M({}),
     F({}), -1},
    // 141
    {121, L"KestrumJobHistoryTxt", L"Text report (*.txt)", kOut,
     L"ExportParsers", L"", L"Report", L"txt",
     L"Text Files (*.txt)|",
     M({}), M({16}), M({}), M({}),
     F({}), -1},
    // 142
    {122, L"AutodeskLas", L"Autodesk (*.las)", kBoth,
     L"ExportParsers", L"ImportParsers", L"LAS", L"las",
     L"LAS Files (*.las)|",
     M({}), M({17}), M({}), M({}),
     F({17}), -1},
    // 143
    {140, L"DGN", L"MicroStation V8 (*.dgn)", kIn,
     L"", L"TeighaDGNParser", L"DGN V8", L"dgn",
     L"DGN Files (*.dgn)|",
     M({0}), M({0, 1, 3, 4, 11, 17, 36}), M({{0, 2}, {7, 26}}), M({}),
     F({13, 17, 50, 56, 61}), -1},
    // 144
    {123, L"MMH360", L"MMH360 (*.360)", kBoth,
     L"ExportParsers", L"ImportParsers", L"MMH360", L"360",
     L"MMH360 Files (*.360)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18}), -1},
    // 145
    {124, L"MmlEtrs", L"MML-ETRS (*.mml)", kBoth,
     L"ExportParsers", L"ImportParsers", L"MML_ETRS", L"mml",
     L"MMLETRS Files (*.mml)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18}), -1},
    // 146
    {125, L"KofRaw", L"KOF (*.kof)", kOut,
     L"ExportParsers", L"", L"KOF RAW", L"kof",
     L"KOF RAW Files (*.kof)|",
     M({}), M({18}), M({27}), M({1}),
     F({18, 21, 22, {28, 30}, 33}), -1},
    // 147
    {126, L"KofPoints", L"KOF (*.kof)", kBoth,
     L"ExportParsers", L"ImportParsers", L"KOF", L"kof",
     L"KOF Files (*.kof)|",
     M({}), M({0, 1, 3, 36}), M({27}), M({}),
     F({18, 50}), 10},
    // 148
    {127, L"GnssRawReport", L"GNSS Raw Report (*.txt)", kOut,
     L"ExportParsers", L"", L"Report", L"txt",
     L"Text Files (*.txt)|",
     M({}), M({18}), M({27}), M({}),
     F({18, 21, 29}), -1},
    // 149
    {128, L"ZT", L"Zorvel (*.ZT)", kBoth,
     L"ExportParsers", L"ImportParsers", L"ZORVEL", L"ZT",
     L"ZORVEL Point Files (*.ZT)|",
     M({}), M({0}), M({27}), M({}),
     F({18}), -1},
    // 150
    {129, L"APA", L"APA (*.ZK)", kBoth,
     L"ExportParsers", L"ImportParsers", L"APA", L"ZK",
     L"APA Files (*.ZK)|",
     M({}), M({0}), M({27}), M({}),
     F({19, 32}), -1},
    // 151
    {159, L"ApaRaw", L"APA-SIMA (*.O2K)", kBoth,
     L"ExportParsers", L"ImportParsers", L"APA-SIMA", L"O2K",
     L"APA-SIMA Files (*.O2K)|",
     M({}), M({18}), M({0}), M({4}),
     F({18, 22, {41, 43}}), -1},
    // 152
    {214, L"ApaRaw", L"APA-SIMA (*.O2K)", kBoth,
     L"ExportParsers", L"ImportParsers", L"APA-SIMA", L"O2K",
     L"APA-SIMA Files (*.O2K)|",
     M({}), M({18}), M({0}), M({4}),
     F({18, 22, {41, 43}}), -1},
    // 153
    {130, L"CsvCodes", L"CSV w/codes (*.csv)", kOut,
     L"ExportParsers", L"", L"CSV w/codes", L"csv",
     L"CSV w/codes Files (*.csv)|",
     M({0}), M({0}), M({27}), M({}),
     F({18, 19, 71}), -1},
    // 154
    {131, L"CSV", L"CSV (*.csv)", kOut,
     L"ExportParsers", L"", L"CSV", L"csv",
     L"CSV Files (*.csv)|",
     M({0}), M({0, 1}), M({27}), M({}),
     F({19, 71}), -1},
    // 155
    {132, L"O1T", L"Zorvel (*.O1T)", kBoth,
     L"ExportParsers", L"ImportParsers", L"ZORVEL", L"O1T",
     L"ZORVEL RAW Files (*.O1T)|",
     M({}), M({18}), M({27}), M({}),
     F({18, 22}), -1},
    // 156
    {133, L"Sima", L"SIMA (*.SIM)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SIMA", L"SIM",
     L"SIMA Files (*.SIM)|",
     M({}), M({0, 4, 36}), M({0}), M({}),
     F({19, 32}), -1},
    // 157
    {134, L"SimaIndex", L"SIMA Index (*.SIM)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SIMA Index", L"SIM",
     L"SIMA Files (*.SIM)|",
     M({}), M({0, 4, 36}), M({0}), M({}),
     F({19, 32}), -1},
    // 158
    {135, L"SimaSections", L"SIMA X-Sections (*.SIM)", kOut,
     L"ExportParsers", L"", L"SIMA X-Sections", L"SIM",
     L"SIMA Files (*.SIM)|",
     M({}), M({7, 13}), M({0}), M({}),
     F({24, 25}), -1},
    // 159
    {136, L"BerlinGnssMittelwerte", L"Berlin GNSS-Mittelwerte (*.txt)", kOut,
     L"ExportParsers", L"", L"Report", L"txt",
     L"Text Files (*.txt)|",
     M({}), M({18}), M({27}), M({}),
     F({18, 21, 31}), -1},
    // 160
    {137, L"MMH360Z000", L"MMH360_Z000 (*.360)", kBoth,
     L"ExportParsers", L"ImportParsers", L"MMH360_Z000", L"360",
     L"MMH360_Z000 (*.360)|",
     M({}), M({0, 1}), M({27}), M({}),
     F({18}), -1},
    // 161
    {138, L"D40", L"D40 (*.D40)", kBoth,
     L"ExportParsers", L"ImportParsers", L"D40", L"D40",
     L"D40 Files (*.D40)|",
     M({}), M({10}), M({27}), M({}),
     F({}), -1},
    // 162
    {142, L"MXGenioRoads", L"MX GENIO (*.txt; *.gen)", kBoth,
     L"ExportParsers", L"ImportParsers", L"MX GENIO", L"gen",
     L"MX GENIO(*.txt;*.gen)|MX GENIO Files (*.txt)|MX GENIO Files (*.gen)|",
     M({}), M({0, 3, 10, 36}), M({0}), M({0, 1, 3, 4}),
     F({24, 37, 38, 50, 61}), -1},
    // 163
    {143, L"ZorvelCustomSections", L"Custom (*.cxs)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Custom X-Sects", L"cxs",
     L"Custom X-Sections (*.cxs)|",
     M({}), M({7}), M({27}), M({}),
     F({11, 16, 47}), -1},
    // 164
    {144, L"SbgRoads", L"SBG (*.LIN)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SBG", L"LIN",
     L"SBG Files (*.LIN)|",
     M({}), M({10}), M({27}), M({1}),
     F({16, 24, 34, {36, 38}}), -1},
    // 165
    {145, L"SbgRoadsOO", L"SBG (*.lin; *.prf; *.sec)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SBG", L"LIN",
     L"SBG Files (*.LIN)|",
     M({}), M({10}), M({27}), M({1}),
     F({24, 34, {36, 38}}), -1},
    // 166
    {146, L"SbgPxy", L"SBG Pxy (*.PXY)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Geo", L"PXY",
     L"SBG Files (*.PXY)|",
     M({}), M({0, 1, 3, 36}), M({27}), M({}),
     F({12, 18}), 12},
    // 167
    {147, L"SbgGeo", L"SBG Geo (*.Geo)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SBG Geo", L"Geo",
     L"SBG Geo Files (*.Geo)|",
     M({}), M({0, 1, 3, 36}), M({27}), M({}),
     F({12, 18, 50, 76}), -1},
    // 168
    {148, L"SbgSections", L"SBG (*.sec)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SBG Roads", L"sec",
     L"SBG X-Sections (*.sec)|",
     M({}), M({7}), M({27}), M({}),
     F({16}), -1},
    // 169
    {149, L"SDR", L"Sokkia SDR33 (*.sdr)", kBoth,
     L"ExportParsers", L"ImportParsers", L"SDR33", L"sdr",
     L"Sokkia SDR33 Files (*.sdr)|",
     M({}), M({0, 1, 18}), M({{0, 2}}), M({{1, 3}}),
     F({6, 12, 18, {21, 23}, 28, 30, 40, 41, 45, 58, 65}), -1},
    // 170
    {150, L"CarlsonLocalization", L"Carlson (*.loc)", kBoth,
     L"ExportParsers", L"ImportParsers", L"LOC", L"loc",
     L"Carlson loc Files (*.loc)|",
     M({}), M({14}), M({0}), M({}),
     F({}), -1},
    // 171
    {151, L"GeopakGen", L"GeoPAK (*.gen)", kIn,
     L"", L"ImportParsers", L"GeoPAK", L"gen",
     L"GeoPAK X-Sections (*.gen)|",
     M({}), M({7}), M({27}), M({}),
     F({16}), -1},
    // 172
    {152, L"GeopakSoe", L"GeoPAK (*.soe)", kBoth,
     L"ExportParsers", L"ImportParsers", L"GeoPAK", L"soe",
     L"GeoPAK X-Sections (*.soe)|",
     M({}), M({7}), M({27}), M({}),
     F({16}), -1},
    // 173
    {153, L"CodeLibraryUserDefined", L"Zorvel Text Custom (*.txt;*.csv)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Text", L"txt|csv",
     L"Text Code Library (*.txt;*.csv)|Text Files (*.txt)|CSV Files (*.csv)|",
     M({}), M({2}), M({}), M({}),
     F({11, 17, 18}), -1},
    // 174
    {154, L"CarlsonCodeLibrary", L"Carlson (*.FCL)", kBoth,
     L"ExportParsers", L"ImportParsers", L"FCL", L"FCL",
     L"Carlson Code Library (*.FCL)|",
     M({}), M({2}), M({}), M({}),
     F({17, 18}), -1},
    // 175
    {156, L"StakeoutReport", L"CSV Report (*.CSV)", kOut,
     L"ExportParsers", L"", L"CSV", L"CSV",
     L"CSV Report (*.CSV)|",
     M({}), M({19}), M({}), M({}),
     F({}), -1},
    // 176
    {157, L"CustomTs", L"Zorvel Custom TS(*.txt)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Text", L"txt",
     L"TS Raw Custom Text Files (*.txt)|",
     M({}), M({18}), M({27}), M({6}),
     F({11, 12, 22}), -1},
    // 177
    {158, L"CustomGNSS", L"Zorvel Custom GNSS (*.txt)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Text", L"txt",
     L"GPS Raw Custom Text Files (*.txt)|",
     M({}), M({18}), M({27}), M({}),
     F({11, 12, 21, {28, 30}}), -1},
    // 178
    {206, L"CustomGNSS", L"Zorvel Custom GNSS (*.html)", kOut,
     L"ExportParsers", L"", L"HTML", L"html",
     L"GPS Raw Custom HTML Files (*.html)|",
     M({}), M({18}), M({27}), M({}),
     F({11, 12, 21, {28, 30}, 73}), -1},
    // 179
    {162, L"GnssProDlf", L"GNSS-Pro(*.DLF)", kOut,
     L"ExportParsers", L"ImportParsers", L"DLF", L"DLF",
     L"GNSS-Pro Files(*.DLF)|",
     M({}), M({18}), M({0}), M({4}),
     F({16, 21, 29, 30, 45, 49}), -1},
    // 180
    {236, L"GnssProDlf", L"GNSS-Pro(*.DLF)", kOut,
     L"ExportParsers", L"ImportParsers", L"DLF", L"DLF",
     L"GNSS-Pro Files(*.DLF)|",
     M({}), M({18}), M({0}), M({4}),
     F({16, 21, 29, 30, 45, 49}), -1},
    // 181
    {228, L"GnssProDlf", L"GNSS-Pro(*.DLF)", kOut,
     L"ExportParsers", L"ImportParsers", L"DLF", L"DLF",
     L"GNSS-Pro Files(*.DLF)|",
     M({}), M({18}), M({0}), M({4}),
     F({16, 21, 29, 30, 45, 49}), -1},
    // 182
    {163, L"OstrelOfficeExchange", L"OSTREL Office exchange", kBoth,
     L"ExportParsers", L"ImportParsers", L"OSTREL Office", L"*",
     L"OSTREL Office (*.*)|",
     M({0}), M({0, {2, 7}, {9, 11}, 14, 17, 18, 21, 36}), M({0}), M({3}),
     F({10, 15, 17, 18, {21, 23}, 29, {35, 37}, 49, 50}), -1},
    // 183
    {164, L"BelgianCadastre", L"Belgian Cadastre (*.txt; *.csv)", kOut,
     L"ExportParsers", L"", L"Text", L"txt|csv",
     L"Belgian Cadastre Files (*.txt;*.csv)|Text Files (*.txt)|CSV Files (*.csv)|",
     M({}), M({0}), M({27}), M({}),
     F({18, 48}), -1},
    // 184
    {165, L"GSI8", L"GSI8 (*.gsi)", kOut,
     L"ExportParsers", L"", L"GSI", L"GSI",
     L"GSI8 format (*.gsi)|",
     M({}), M({0, 18}), M({0, 2}), M({{1, 4}}),
     F({18, 22, 58}), -1},
    // 185
    {166, L"GSI16", L"GSI16 (*.gsi)", kOut,
     L"ExportParsers", L"", L"GSI", L"GSI",
     L"GSI16 format (*.gsi)|",
     M({}), M({0, 18}), M({0, 2}), M({{1, 4}}),
     F({18, 22, 58}), -1},
    // 186
    {200, L"GSI", L"GSI (*.gsi)", kIn,
     L"", L"ImportParsers", L"GSI", L"GSI",
     L"GSI format (*.gsi)|",
     M({}), M({0, 18}), M({0, 2}), M({{1, 4}}),
     F({58}), -1},
    // 187
    {167, L"Profila", L"Finland Profila (*.txt)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Text", L"txt",
     L"Text Files (*.txt)|",
     M({}), M({0}), M({27}), M({}),
     F({9, 18}), -1},
    // 188
    {172, L"Neutral", L"Neu (*.neu)", kIn,
     L"", L"ImportParsers", L"Neutral", L"dc",
     L"Neutral Files (*.neu)|",
     M({}), M({18}), M({0, 2}), M({1, 4}),
     F({2, 18, 22, 28}), -1},
    // 189
    {168, L"12daImp", L"12d ASCII (*.12da)", kIn,
     L"12DAParser", L"12DAParser", L"12d ASCII", L"12da",
     L"12d ASCII (*.12da)|",
     M({}), M({0, 3, 4, 10, 11, 36}), M({{0, 4}, {7, 12}, {14, 16}, 20}), M({}),
     F({}), -1},
    // 190
    {169, L"12daExp", L"12d ASCII (*.12da)", kOut,
     L"12DAParser", L"12DAParser", L"12d ASCII", L"12da",
     L"12d ASCII (*.12da)|",
     M({}), M({0, 3, 4, 11, 36}), M({{0, 4}, {7, 12}, {14, 16}, 20}), M({}),
     F({17, 18, 50}), -1},
    // 191
    {170, L"Grontmij", L"Grontmij (*.dat)", kOut,
     L"ExportParsers", L"", L"Grontmij", L"dat",
     L"Grontmij format (*.dat)|",
     M({}), M({0}), M({0, 2}), M({{1, 4}}),
     F({18, 28}), -1},
    // 192
    {171, L"StarNet", L"Star*Net (*.dat)", kOut,
     L"ExportParsers", L"", L"Star*Net", L"dat",
     L"Star*Net Files (*.dat)|",
     M({}), M({18}), M({{0, 2}}), M({1, 4}),
     F({18, {21, 23}, 29, 57}), -1},
    // 193
    {209, L"VigilorObs", L"Vigilor OBS (*.DAT)", kOut,
     L"ExportParsers", L"", L"Vigilor OBS", L"DAT",
     L"Vigilor OBS (*.DAT)|",
     M({}), M({18}), M({0}), M({1}),
     F({16, 22}), -1},
    // 194
    {173, L"PdfFieldReport", L"PDF (*.pdf)", kOut,
     L"ExportParsers", L"", L"PDF", L"PDF",
     L"PDF (*.pdf)|",
     M({}), M({22}), M({}), M({}),
     F({16}), -1},
    // 195
    {174, L"PdfStakeReport", L"PDF (*.pdf)", kOut,
     L"ExportParsers", L"", L"PDF", L"PDF",
     L"PDF (*.pdf)|",
     M({}), M({19}), M({}), M({}),
     F({16}), -1},
    // 196
    {226, L"PdfDLReport", L"PDF (*.pdf)", kOut,
     L"ExportParsers", L"", L"PDF", L"PDF",
     L"PDF (*.pdf)|",
     M({}), M({33}), M({}), M({}),
     F({16}), -1},
    // 197
    {175, L"CpixmlExp", L"CPIXML (*.cpixml)", kOut,
     L"CPIXMLParser", L"CPIXMLParser", L"CPIXML", L"cpixml",
     L"CPIXML Files (*.cpixml)|",
     M({0}), M({0, {3, 5}, 10, 11, 36}), M({0}), M({}),
     F({50}), -1},
    // 198
    {176, L"CpixmlImp", L"CPIXML (*.cpixml)", kIn,
     L"CPIXMLParser", L"CPIXMLParser", L"CPIXML", L"cpixml",
     L"CPIXML Files (*.cpixml)|",
     M({0}), M({{3, 5}, 11, 36}), M({0}), M({}),
     F({}), -1},
    // 199
    {8, L"CivilCad5Dump", L"Civilcad 5 ASCII Dump Files (*.as5)", kIn,
     L"", L"ImportParsers", L"as5", L"as5",
     L"Civilcad 5 ASCII Dump Files (*.as5)|",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 10, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 200
    {6, L"CivilCad4Job", L"Civilcad 4 Job Files (*.laz)", kIn,
     L"", L"ImportParsers", L"laz", L"laz",
     L"Civilcad 4 Job Files (*.laz)|",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 10, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 201
    {7, L"CivilCad4Dump", L"Civilcad 4 ASCII Dump Files (*.asc)", kIn,
     L"", L"ImportParsers", L"asc", L"asc",
     L"Civilcad 4 ASCII Dump Files (*.asc)|",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 10, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 202
    {9, L"Geocomp", L"Geocomp Files (*.str)", kIn,
     L"", L"ImportParsers", L"str@@Geocomp Files (*.str)", L"str",
     L"Geocomp Files (*.str)|",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 10, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 203
    {10, L"Hayes", L"Hayes Data Files (*.dat)", kIn,
     L"", L"ImportParsers", L"str", L"str",
     L"Hayes Data Files (*.dat)|",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 10, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 204
    {11, L"OOReb", L"Reb Files (*.001; *.*45; *.*58; *.reb; *.040; *.d40; *.*21; *.*66)", kIn,
     L"", L"ImportParsers", L"REB", L"REB",
     L"Reb Files (*.001;*.*45;*.*58;*.reb;*.040;*.d40;*.*21;*.*66)|Reb Files (*.001)|Reb Files (*.*45)|Reb Files (*.*58)|Reb Files (*.reb)|Reb Files (*.040)|Reb Files (*.d40)|Reb Files (*.*21)|Reb Files (*.*66)|",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 10, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 205
    {12, L"NikonAp800", L"Nikon AP800 Files (*.ap8; *.raw)", kIn,
     L"", L"ImportParsers", L"AP800", L"AP800",
     L"Nikon AP800 Files(*.ap8;*.raw)|Nikon AP800 Files (*.ap8)|Nikon AP800 Files (*.raw)|",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 206
    {13, L"WildGre4", L"Wild GRE4 Files (*.gre)", kIn,
     L"", L"ImportParsers", L"GRE", L"GRE",
     L"Wild GRE4 Files (*.gre)|",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 207
    {27, L"GenioMultiple", L"GENIO Files (*.gen; *.crd; *.inp; *.txt)", kIn,
     L"", L"ImportParsers", L"GEN", L"GEN",
     L"GENIO Files (*.gen;*.crd;*.inp;*.txt)|GENIO Files (*.gen)|GENIO Files (*.crd)|GENIO Files (*.inp)|GENIO Files (*.txt)",
     M({}), M({0, 1, 3, 10, 11, 14, 36}), M({0}), M({3}),
     F({9, 10, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 208
    {14, L"GSI", L"Leica GSI Files (*.gsi)", kIn,
     L"", L"ImportParsers", L"GSI", L"GSI",
     L"Leica GSI Files (*.gsi)|",
     M({}), M({0}), M({0}), M({3}),
     F({9, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 209
    {15, L"OOCustomAscii", L"Customizable ASCII Point Files (*.pts; *.asc; *.xyz; *.csv; *.txt; *.ctf)", kIn,
     L"", L"ImportParsers", L"PTS@@*.pts file", L"PTS",
     L"Customizable ASCII Point Files (*.pts;*.asc;*.xyz;*.csv;*.txt;*.ctf)|Customizable ASCII Point Files(*.pts)|Customizable ASCII Point Files(*.asc)|Customizable ASCII Point Files(*.xyz)|Customizable ASCII Point Files(*.csv)|Customizable ASCII Point Files(*.txt)|Customizable ASCII Point Files(*.ctf)|",
     M({}), M({0}), M({0}), M({3}),
     F({9, 10, 12, 17, 24, 35, 36, 38, 47, 50}), -1},
    // 210
    {26, L"OO_PDF", L"PDF (*.pdf)", kBoth,
     L"ExportParsers", L"ImportParsers", L"PDF", L"pdf",
     L"PDF (*.pdf)|",
     M({}), M({0, 1, 3, 11, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 13, 17, 61}), -1},
    // 211
    {192, L"PDF", L"PDF (*.pdf)", kBoth,
     L"TeighaDWGParser", L"TeighaDWGParser", L"PDF", L"pdf",
     L"PDF (*.pdf)|",
     M({}), M({3, 36}), M({{0, 2}, {7, 26}}), M({3}),
     F({12, 17, 50, 58, 61, 77}), -1},
    // 212
    {181, L"RoadShapeManagement", L"Vivo Dodur Ozevevuviz RSM (*.xml)", kBoth,
     L"ExportParsers", L"ImportParsers", L"RSM", L"xml",
     L"RSM Files (*.xml)|",
     M({}), M({0, {5, 8}, 10, 21, 36}), M({0}), M({3}),
     F({9, 10, 12, 17, 24, 25, 35, 36, 38, 47, 53, 72}), -1},
    // 213
    {201, L"NZSurvey", L"NZ Survey Report (*.html)", kOut,
     L"ExportParsers", L"", L"NZ Survey Report", L"html",
     L"HTML (*.html)|",
     M({}), M({18}), M({}), M({}),
     F({15, 21, 22, 28, 30, 41, 42}), -1},
    // 214
    {235, L"PhotoNotes", L"Photo Notes", kOut,
     L"ExportParsers", L"", L"Photo Notes", L"",
     L"",
     M({}), M({35}), M({}), M({}),
     F({15, 16}), -1},
    // 215
    {188, L"IFC", L"IFC (*.ifc)", kIn,
     L"IFCParser", L"IFCParser", L"IFC", L"ifc",
     L"IFC Files (*.ifc)|",
     M({}), M({27}), M({0}), M({3}),
     F({}), -1},
    // 216
    {194, L"KML", L"KML (*.KML)", kOut,
     L"ExportParsers", L"", L"KML", L"KML",
     L"KML Files (*.KML)|",
     M({}), M({0, 3, 4, 11, 36}), M({0, 2}), M({3}),
     F({17}), -1},
    // 217
    {202, L"GVX", L"GVX (*.xml)", kBoth,
     L"ExportParsers", L"ImportParsers", L"GVX", L"xml",
     L"GVX Files (*.xml)|",
     M({}), M({18}), M({0}), M({3}),
     F({21, 29, 48, 58}), -1},
    // 218
    {205, L"GPX", L"GPX (*.gpx)", kOut,
     L"ExportParsers", L"", L"GPX", L"gpx",
     L"GPX Files (*.gpx)|",
     M({}), M({18}), M({0}), M({3}),
     F({21}), -1},
    // 219
    {208, L"GmlMmlEtrs", L"GML MML ETRS (*.xml)", kBoth,
     L"ExportParsers", L"ImportParsers", L"GML MML ETRS", L"xml",
     L"GML MML ETRS Files (*.xml)|",
     M({}), M({0, 3}), M({0}), M({3}),
     F({}), -1},
    // 220
    {213, L"CASS", L"CASS (.dat; .csv; *.txt)", kBoth,
     L"ExportParsers", L"ImportParsers", L"CASS", L"dat|csv|txt",
     L"CASS files(*.dat)|CASS files (*.csv)|CASS files (*.txt)|",
     M({}), M({0}), M({0}), M({}),
     F({18}), -1},
    // 221
    {215, L"SbgPlm", L"SBG plm (*.plm)", kOut,
     L"ExportParsers", L"", L"SBG plm", L"plm",
     L"SBG plm Files (*.plm)|",
     M({}), M({18}), M({}), M({0}),
     F({18, 22, 41}), -1},
    // 222
    {216, L"12DField", L"12D Field (*.fld)", kOut,
     L"ExportParsers", L"", L"12D Field", L"fld",
     L"12D Field Files (*.fld)|",
     M({}), M({18}), M({}), M({3}),
     F({18, 21, 22, 41}), -1},
    // 223
    {223, L"GeoDb", L"Geo DB XML (*.xml)", kBoth,
     L"ExportParsers", L"ImportParsers", L"Geo DB XML", L"xml",
     L"Geo DB XML Files (*.xml)|",
     M({}), M({2}), M({}), M({}),
     F({17, 18}), -1},
    // 224
    {225, L"IN2", L"IN2 (*.in2)", kOut,
     L"ExportParsers", L"", L"IN2", L"in2",
     L"IN2 (*.in2)|",
     M({}), M({18}), M({}), M({3}),
     F({18, 22, 41}), -1},
};

// Catches a row lost or doubled during an edit or merge, which would otherwise shift the index of
// all the rows after it. Change the number together with the table, and renumber the row comments
// after an insertion, as nothing checks those.
static_assert(std::size(kFormatRows) == 224);

} // namespace

// Appends a descriptor for each table row to m_formats, in table order. On an empty vector, row n
// gets index n - 1; the code-library record, id 112 in row 132, is then at index 131. The vector
// holds raw owning pointers, so the records live until they are deleted explicitly. It must run
// once for a catalogue: a second call would not replace the records but append another 224. It
// belongs to the build phase, before other threads can query, because it changes the vector
// without a lock.
void QVFormatsData::InitFormats()
{
    // All the room is obtained before the first descriptor is created. If this allocation fails,
    // it throws while there is nothing new to free. Adding the current size makes the guarantee
    // hold even when the vector already has entries; reserving only the row count could then leave
    // too little space.
    m_formats.reserve(m_formats.size() + std::size(kFormatRows));
    // Rows are visited by reference, which avoids copying a struct of this size, and strictly in
    // order. That order decides which row wins a first-match lookup. The key GSI stands in rows
    // 186 (id 200) and 208 (id 14), so a lookup by key gives id 200; sorting the table would
    // change such answers.
    for (const FormatRow& row : kFormatRows) {
        // Made before the descriptor is allocated, so an exception here cannot leave a
        // half-registered record behind. Both branches below use the same set.
        const QVFeatureSet features = MakeFeatureSet(row.features);
        // Base-class pointer that takes either kind of object, so that one push_back serves both
        // branches. Since a QVFormatDescriptorAlt is also held through it, deleting the records
        // through this type relies on QVFormatDescriptor having a virtual destructor.
        QVFormatDescriptor* format = nullptr;
        // Both constructors take the same sixteen arguments in the same order, so a new column has
        // to be added to both calls. If the new expression throws, the language releases that
        // object's memory and nothing is pushed; the records from earlier rows are already in
        // m_formats and can still be reached and freed through it.
        if (row.alternate)
            format = new QVFormatDescriptorAlt(row.id, row.key, row.name, row.direction, row.exportLibrary,
                                               row.importLibrary, row.familyName, row.extensions, row.fileFilter,
                                               row.availabilityGroups, row.dataKinds, row.distanceUnits,
                                               row.angleUnits, features, row.pointNameLimit);
        else
            format = new QVFormatDescriptor(row.id, row.key, row.name, row.direction, row.exportLibrary,
                                            row.importLibrary, row.familyName, row.extensions, row.fileFilter,
                                            row.availabilityGroups, row.dataKinds, row.distanceUnits,
                                            row.angleUnits, features, row.pointNameLimit);
        // Ownership passes to the vector here. Between the new above and this line the object is
        // held by a plain pointer only, so a push_back that had to reallocate and failed would
        // leak it; the reserve rules that out. Keep any step that may throw out of this gap.
        m_formats.push_back(format); // capacity reserved above: cannot throw
    }
}

} // namespace zvl::qv
