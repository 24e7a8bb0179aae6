#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zvl::qv {

class QVFormatDescriptor;

// Alignment of a value inside a fixed-width field.
enum QVAsciiAlignment : std::uint32_t
{
    ALIGN_RIGHT = 0,   // a short value is padded on the left
    ALIGN_LEFT = 1,    // padded on the right
};

// One field of an ASCII layout.
struct QV_API QVAsciiField
{
    std::uint32_t fieldId = 0;
    std::uint32_t width = 0;       // 0: no fixed width
    std::uint32_t alignment = ALIGN_RIGHT;
};

// Equal when id, width and alignment are equal.
QV_API bool operator==(const QVAsciiField& a, const QVAsciiField& b) noexcept;

// An ordered list of fields; the same id may occur more than once.
using QVAsciiLayout = std::vector<QVAsciiField>;

// ---------------------------------------------------------------------------------------------
// Field dictionary

// Field ids run from 0 to 171; ASCII_FIELD_NONE is what a failed look-up answers.
using QVAsciiFieldId = std::uint32_t;
inline constexpr QVAsciiFieldId ASCII_FIELD_NONE = 172;

// Layout kinds are bit numbers of the entries' masks. Kinds 10 and 12 hold no field; a kind of 64
// or more is no bit of a mask and misses every look-up.
using QVAsciiLayoutKind = std::uint32_t;
enum : QVAsciiLayoutKind
{
    LAYOUT_POINTS = 0,
    LAYOUT_POINTS_ONE_WAY = 1,
    LAYOUT_QUALITY_REPORT = 2,
    LAYOUT_CUT_SHEET = 3,
    LAYOUT_CROSS_SECTIONS = 4,
    LAYOUT_CODE_STRING = 5,
    LAYOUT_CODE_LIBRARY = 6,
    LAYOUT_TS_RAW = 7,
    LAYOUT_GNSS_RAW = 8,
    LAYOUT_POINT_COLUMNS = 9,
    LAYOUT_NONE = 10,
    LAYOUT_POINT_EXTRAS = 11,
    LAYOUT_OBJECT_ATTRIBUTES = 13,
    LAYOUT_GNSS_RAW_EXPORT = 14,
    LAYOUT_ROAD_SURVEY = 15,
    LAYOUT_POINT_CLOUD = 16,
};

// The parts of a code string (fields of LAYOUT_CODE_STRING). The odd ones are separators.
enum QVCodeStringPart : QVAsciiFieldId
{
    CODE_PART_GENERAL_PREFIX = 61,
    CODE_PART_CODE = 62,
    CODE_PART_CODE_SEPARATOR = 63,
    CODE_PART_CONTROL_CODE = 64,
    CODE_PART_CONTROL_CODE_SEPARATOR = 65,
    CODE_PART_STRING = 66,
    CODE_PART_STRING_SEPARATOR = 67,
    CODE_PART_NOTE = 68,
    CODE_PART_NOTE_SEPARATOR = 69,
    CODE_PART_ATTRIBUTE_NAME = 70,
    CODE_PART_ATTRIBUTE_NAME_SEPARATOR = 71,
    CODE_PART_ATTRIBUTE_VALUE = 72,
    CODE_PART_ATTRIBUTE_VALUE_SEPARATOR = 73,
};

// One entry of the field dictionary: the key that names the field in layout text, its id and
// the mask of the layout kinds that offer it (bit k for kind k).
struct QVAsciiFieldDef
{
    std::wstring_view key;
    QVAsciiFieldId id;
    std::uint64_t kinds;
};

inline constexpr std::size_t AsciiFieldCount = 179;
// The 179 entries in their fixed order; every look-up takes the first entry that matches. Keys are
// matched exactly (case-sensitive, no trimming). Constant from load time on: any thread may read it.
extern QV_API const std::array<QVAsciiFieldDef, AsciiFieldCount> AsciiFieldTable;

// The id of the key in that kind, ASCII_FIELD_NONE when the kind does not offer it.
QV_API QVAsciiFieldId FindAsciiFieldId(const zvl::WString& key, QVAsciiLayoutKind kind);
// The key of the id in that kind, or the empty string.
QV_API zvl::WString GetAsciiFieldKey(QVAsciiFieldId id, QVAsciiLayoutKind kind);
// The key of the first entry with the id, whatever its kinds ("Name" for 0, never "POINT NUMBER"),
// or the empty string.
QV_API zvl::WString GetAsciiFieldFirstKey(QVAsciiFieldId id);
// True when some entry with the id is in the kind.
QV_API bool IsAsciiFieldInKind(QVAsciiFieldId id, QVAsciiLayoutKind kind);
// Append one item {id, 0, ALIGN_RIGHT} per entry of the kind (and not of exceptKind), in table
// order; items already in the layout stay in front.
QV_API void ListAsciiFieldsOfKind(QVAsciiLayout& layout, QVAsciiLayoutKind kind);
QV_API void ListAsciiFieldsOfKindExcept(QVAsciiLayout& layout, QVAsciiLayoutKind kind, QVAsciiLayoutKind exceptKind);

// ---------------------------------------------------------------------------------------------
// Display names

// Coordinate kinds: 0 grid (N, E, H), 1 geodetic (Lat, Lon, Ht), 2 cartesian (X, Y, Z).
using QVCoordinateKind = std::uint32_t;

// The translated display name of a field. Ids 1 to 3 are worded by the coordinate kind (swapXY
// exchanges X and Y of kind 2); id 164, and id 52, say "Chainage" with useChainage and "Station"
// otherwise; id 50 is "Template Name", like its key. An id outside 0..171 (compared as signed)
// gives the empty string.
// Log line (source "qvUtils/QVAsciiFields"): 151, a coordinate kind other than 0..2 with ids 1 to 3
// (the grid wording is used).
QV_API zvl::WString GetAsciiFieldName(bool useChainage, QVCoordinateKind coordinateKind, QVAsciiFieldId fieldId,
                                      bool swapXY);

// ---------------------------------------------------------------------------------------------
// Layout text: «Name%20,Lat(North)%-12,Codes», keys joined by the field separator, each with an
// optional width after the width separator (a minus sign or 0 makes the field left-aligned).

enum QVAsciiParseMode : std::uint32_t
{
    PARSE_STRICT = 0,    // every value but PARSE_LENIENT is strict
    PARSE_LENIENT = 1,
};

// Widths are bounded: a parsed width and the width FitToFieldWidth pads to are at most this.
inline constexpr std::uint32_t ASCII_FIELD_WIDTH_LIMIT = 1024;

// Reads layout text for a kind into layout (emptied first). The text is split at every field
// separator, keeping empty pieces (an empty text is one empty piece, two separators in a row or
// one at either end give an empty piece); a piece whose key the kind does not offer is skipped.
// A piece with more than one width separator keeps no width. Strict mode answers true when no
// piece was skipped (empty pieces count), lenient mode when at least one item was read; the
// items read stay in layout either way. The short form uses ',', PARSE_STRICT and '%'.
QV_API bool ParseAsciiFieldLayout(const zvl::WString& text, QVAsciiLayout& layout, QVAsciiLayoutKind kind);
QV_API bool ParseAsciiFieldLayout(const zvl::WString& text, QVAsciiLayout& layout, QVAsciiLayoutKind kind,
                                  wchar_t fieldSeparator, std::uint32_t mode, wchar_t widthSeparator);
// Writes each item with the first key of its id and, with withWidths, its non-zero width. An item
// whose id has no key writes nothing, and separators stand only between written items.
QV_API zvl::WString FormatAsciiFieldLayout(const QVAsciiLayout& layout, wchar_t fieldSeparator, wchar_t widthSeparator,
                                           bool withWidths);

// The numeric form «0,1,2,4,7» (no widths). Reading splits at commas and takes the number before
// the first partSeparator of each piece; ids the kind does not offer are skipped, the others get
// their default width, right-aligned. Writing skips items whose id the kind does not offer, and
// commas stand only between written ids.
QV_API void ParseAsciiFieldIds(const zvl::WString& text, QVAsciiLayout& layout, QVAsciiLayoutKind kind,
                               wchar_t partSeparator);
QV_API zvl::WString FormatAsciiFieldIds(const QVAsciiLayout& layout, QVAsciiLayoutKind kind);

// Width text: leading white space, one sign and the digits that follow ("abc" and "" read as 0).
// A value of 0 or less makes the field left-aligned; the width is the absolute value, at most
// ASCII_FIELD_WIDTH_LIMIT. fieldId is untouched.
QV_API void ParseFieldWidth(const zvl::WString& text, QVAsciiField& field);
// Empty for width 0; else "-" for ALIGN_LEFT and the width.
QV_API zvl::WString FormatFieldWidth(const QVAsciiField& field);
// Width 0: the value unchanged. Otherwise the value without white space at either end (white space
// as zvl::IsSpaceChar tells it), cut to the width or padded with blanks before it (ALIGN_RIGHT) or
// after it (any other alignment). A width above ASCII_FIELD_WIDTH_LIMIT counts as the limit.
QV_API zvl::WString FitToFieldWidth(const QVAsciiField& field, const zvl::WString& value);

// Position of the first item with the id, -1 when none.
QV_API std::int32_t FindFieldInLayout(QVAsciiFieldId fieldId, const QVAsciiLayout& layout);
// Same count and equal items at each position.
QV_API bool AreAsciiLayoutsEqual(const QVAsciiLayout& a, const QVAsciiLayout& b);

// The ten field separators offered to users: space , tab | ~ ! % ^ * ;
QV_API std::vector<wchar_t> GetAsciiSeparators();
// '|' for a code-library format (category 2) with feature 17 and without feature 11, else ','.
QV_API wchar_t GetDefaultAsciiSeparator(const QVFormatDescriptor& descriptor);

// ---------------------------------------------------------------------------------------------
// Default layouts by format

// The layout kind of a format's records (LAYOUT_NONE without feature 11).
QV_API QVAsciiLayoutKind GetAsciiLayoutKind(const QVFormatDescriptor& descriptor);
// The proposed layouts of a format: none, one or two, every item with its default width.
QV_API std::vector<QVAsciiLayout> GetDefaultAsciiFields(const QVFormatDescriptor& descriptor);

// ---------------------------------------------------------------------------------------------
// Code-string settings

// The shape of one code-string style: its parts in order (`elements`, field ids 61 to 73), the
// texts of the seven separator parts and the words of the canonical control codes. A plain record,
// owned by whoever makes it; the options keep one as their ASCII format layout.
struct QV_API QVCodeStringSettings
{
    // Positions in separatorTexts.
    enum : int
    {
        CodeSeparator = 0,            // part 63
        StringSeparator = 1,          // part 67
        ControlCodeSeparator = 2,     // part 65
        NoteSeparator = 3,            // part 69
        GeneralPrefix = 4,            // part 61
        AttributeNameSeparator = 5,   // part 71
        AttributeValueSeparator = 6,  // part 73
    };
    // Positions in keywordTexts: the words for "AS", "AE", "R", "C", "BEG_LINE", "END_LINE", "E",
    // then a spare word nothing reads.
    enum : int
    {
        KeywordAS = 0,
        KeywordAE = 1,
        KeywordR = 2,
        KeywordC = 3,
        KeywordBegLine = 4,
        KeywordEndLine = 5,
        KeywordE = 6,
        KeywordSpare = 7,
    };

    zvl::WString name;
    QVAsciiLayout elements;
    std::array<zvl::WString, 7> separatorTexts;
    std::array<zvl::WString, 8> keywordTexts;
    std::uint32_t presetId = 0;
};

// Presets: 1 "Zorvel", 2 "Carlson", 3 "Eagle Point", 4 "GeoPAK", 5 "Sokkia" (the style of 1).
using QVCodeStringVendor = std::uint32_t;

// Fills the record with a preset: name, presetId, the parts appended to elements, every separator
// and keyword text. False, with the record untouched, for any other vendor.
QV_API bool GetCodeStringPreset(QVCodeStringVendor vendor, QVCodeStringSettings& settings);

} // namespace zvl::qv
