#include "qvUtils/QVAsciiFields.h"

#include "qvDefinitions/QVFormats.h"
#include "zvlutils/Log.h"
#include "zvlutils/Translate.h"

#include <algorithm>
#include <climits>
#include <string>

namespace zvl::qv {

bool operator==(const QVAsciiField& a, const QVAsciiField& b) noexcept
{
    return a.fieldId == b.fieldId && a.width == b.width && a.alignment == b.alignment;
}

// ---------------------------------------------------------------------------------------------
// Field dictionary

namespace {

template <typename... K>
constexpr std::uint64_t Kinds(K... kinds)
{
    return ((std::uint64_t{1} << kinds) | ... | std::uint64_t{0});
}

} // namespace

const std::array<QVAsciiFieldDef, AsciiFieldCount> AsciiFieldTable = {{
    {L"Name", 0, Kinds(0, 1, 2, 13, 15)},
    {L"Lat(North)", 1, Kinds(0, 1, 2, 13)},
    {L"Lon(East)", 2, Kinds(0, 1, 2, 13)},
    {L"Ht", 3, Kinds(0, 1, 2, 8, 13, 14)},
    {L"EllHt", 156, Kinds(0, 1, 2, 8, 13, 14)},
    {L"Ht(G)", 4, Kinds(0, 1, 2, 8, 14)},
    {L"Depth", 5, Kinds(2, 7, 8, 13, 14)},
    {L"Notes", 6, Kinds(0, 7, 13)},
    {L"Codes", 7, Kinds(0, 1, 2, 3, 7, 8, 14, 15)},
    {L"Codes&Descriptions", 8, Kinds(0, 13)},
    {L"Codes&Strings", 9, Kinds(0)},
    {L"Codes&Attributes", 10, Kinds(0, 13)},
    {L"FullCodes", 11, Kinds(0)},
    {L"HRMS", 12, Kinds(2, 8, 11, 13, 14)},
    {L"VRMS", 13, Kinds(2, 8, 11, 13, 14)},
    {L"Date", 14, Kinds(2, 7, 8, 13, 14)},
    {L"Time", 15, Kinds(2, 7, 8, 13, 14)},
    {L"HDOP", 17, Kinds(2, 8, 13, 14)},
    {L"PDOP", 16, Kinds(2, 8, 13, 14)},
    {L"VDOP", 18, Kinds(2, 8, 13, 14)},
    {L"GDOP", 19, Kinds(2, 8, 13, 14)},
    {L"TDOP", 20, Kinds(2, 8, 13, 14)},
    {L"Solution Type", 21, Kinds(2, 8, 13, 14)},
    {L"GPS satellites", 22, Kinds(2, 8, 13, 14)},
    {L"GLONASS satellites", 23, Kinds(2, 8, 13, 14)},
    {L"GALILEO satellites", 129, Kinds(2, 8, 13, 14)},
    {L"BEIDOU satellites", 130, Kinds(2, 8, 13, 14)},
    {L"SBAS satellites", 132, Kinds(2, 8, 13, 14)},
    {L"QZSS satellites", 131, Kinds(2, 8, 13, 14)},
    {L"Mountpoint Address or Domain", 159, Kinds(2, 8, 14)},
    {L"Mountpoint Port", 160, Kinds(2, 8, 14)},
    {L"Mountpoint Name", 161, Kinds(2, 8, 14)},
    {L"HI/Base Ant. Ht.", 24, Kinds(3, 7, 8, 14)},
    {L"Backsight Pt", 25, Kinds(3)},
    {L"Instrument/Base Point", 26, Kinds(3, 7, 8, 14)},
    {L"HR/Ant Ht.", 27, Kinds(2, 3, 7, 8, 13, 14)},
    {L"Design Point", 28, Kinds(3)},
    {L"Staked Point", 29, Kinds(3)},
    {L"Cut", 30, Kinds(3)},
    {L"Fill", 31, Kinds(3)},
    {L"Cut(Fill)", 32, Kinds(3)},
    {L"Tolerance", 128, Kinds(3)},
    {L"Time Stamp", 33, Kinds(3, 7, 8, 14)},
    {L"Station", 34, Kinds(3, 7, 8, 14)},
    {L"Offset Direction", 35, Kinds(3, 7)},
    {L"Offset Distance", 36, Kinds(3, 7)},
    {L"Design North", 37, Kinds(3)},
    {L"Design East", 38, Kinds(3)},
    {L"Design Elevation", 39, Kinds(3)},
    {L"Station North", 40, Kinds(3)},
    {L"Station East", 41, Kinds(3)},
    {L"Station Elevation", 42, Kinds(3)},
    {L"Delta North", 43, Kinds(3, 8, 14)},
    {L"Delta East", 44, Kinds(3, 8, 14)},
    {L"Delta Elevation", 45, Kinds(3, 8, 14)},
    {L"Internal Chainage", 46, Kinds(3)},
    {L"Chainage", 47, Kinds(3)},
    {L"PTL Distance", 48, Kinds(3)},
    {L"Delta H", 49, Kinds(3)},
    {L"Template Name", 50, Kinds(4)},
    {L"Road Side", 51, Kinds(4)},
    {L"Chainage", 52, Kinds(4)},
    {L"Offset From CL", 53, Kinds(4)},
    {L"Offset From Prev. Seg.", 54, Kinds(4)},
    {L"Absolute Height", 55, Kinds(4)},
    {L"Height From CL", 56, Kinds(4)},
    {L"Height From Prev. Seg.", 57, Kinds(4)},
    {L"Code", 58, Kinds(4)},
    {L"Cut", 59, Kinds(4)},
    {L"Fill", 60, Kinds(4)},
    {L"General Prefix", 61, Kinds(5)},
    {L"Code Separator", 63, Kinds(5)},
    {L"Code", 62, Kinds(5, 6)},
    {L"String Separator", 67, Kinds(5)},
    {L"Code String", 66, Kinds(5)},
    {L"Control Code Separator", 65, Kinds(5)},
    {L"Control Code", 64, Kinds(5)},
    {L"Note Separator", 69, Kinds(5)},
    {L"Note", 68, Kinds(5)},
    {L"Attribute Name Separator", 71, Kinds(5)},
    {L"Attribute Name", 70, Kinds(5)},
    {L"Attribute Value Separator", 73, Kinds(5)},
    {L"Attribute Value", 72, Kinds(5)},
    {L"Description", 74, Kinds(6)},
    {L"Code Type", 75, Kinds(6)},
    {L"Layer Name", 76, Kinds(0, 1, 2, 6, 13, 15)},
    {L"Layer Color", 77, Kinds(6)},
    {L"Layer Point Symbol", 78, Kinds(6)},
    {L"Layer Line Style", 79, Kinds(6)},
    {L"Layer Line Width", 80, Kinds(6)},
    {L"Layer Area Style", 81, Kinds(6)},
    {L"Layer Area Transparency", 82, Kinds(6)},
    {L"Code Point Symbol", 83, Kinds(6)},
    {L"Code Point Color", 84, Kinds(6)},
    {L"Code Line Style", 85, Kinds(6)},
    {L"Code Line Width", 86, Kinds(6)},
    {L"Code Line Color", 87, Kinds(6)},
    {L"Code Area Style", 88, Kinds(6)},
    {L"Code Area Color", 89, Kinds(6)},
    {L"Code Area Transparency", 90, Kinds(6)},
    {L"Code Attribute Prompt", 91, Kinds(6)},
    {L"Code Attribute Names", 92, Kinds(6)},
    {L"Lat", 93, Kinds(0, 1, 8, 14)},
    {L"Lon", 94, Kinds(0, 1, 8, 14)},
    {L"X", 95, Kinds(0, 1, 16)},
    {L"Y", 96, Kinds(0, 1, 16)},
    {L"Z", 97, Kinds(0, 1, 16)},
    {L"Northing", 98, Kinds(0, 1, 8, 14)},
    {L"Easting", 99, Kinds(0, 1, 8, 14)},
    {L"Geoid Separation", 100, Kinds(0, 1, 11)},
    {L"Combined Scale Factor", 101, Kinds(0, 1, 11)},
    {L"Target Point", 103, Kinds(7, 8, 14)},
    {L"Azimuth", 104, Kinds(7, 8, 14)},
    {L"Slope Distance", 105, Kinds(7, 8, 14)},
    {L"Horizontal Angle", 106, Kinds(7)},
    {L"Zenith Angle", 107, Kinds(7)},
    {L"TS Type", 108, Kinds(7)},
    {L"Vertical Angle", 109, Kinds(7, 8, 14)},
    {L"Horizontal Distance", 110, Kinds(7)},
    {L"Vertical Distance", 111, Kinds(7)},
    {L"Offset Height", 112, Kinds(7)},
    {L"Scale Factor", 102, Kinds(7)},
    {L"Base Antenna Type", 113, Kinds(8, 14)},
    {L"Rover Antenna Type", 114, Kinds(8, 14)},
    {L"DX", 115, Kinds(8, 14)},
    {L"DY", 116, Kinds(8, 14)},
    {L"DZ", 117, Kinds(8, 14)},
    {L"SigmaX", 118, Kinds(8, 14)},
    {L"SigmaY", 119, Kinds(8, 14)},
    {L"SigmaZ", 120, Kinds(8, 14)},
    {L"CorXY", 121, Kinds(8, 14)},
    {L"CorXZ", 122, Kinds(8, 14)},
    {L"CorYZ", 123, Kinds(8, 14)},
    {L"CovXY", 124, Kinds(8, 14)},
    {L"CovXZ", 125, Kinds(8, 14)},
    {L"CovYZ", 126, Kinds(8, 14)},
    {L"TiltX", 133, Kinds(8, 14)},
    {L"TiltY", 134, Kinds(8, 14)},
    {L"Heading", 135, Kinds(8, 14)},
    {L"SigmaTiltX", 136, Kinds(8, 14)},
    {L"SigmaTiltY", 137, Kinds(8, 14)},
    {L"SigmaHeading", 138, Kinds(8, 14)},
    {L"Magnetic Field", 139, Kinds(8, 14)},
    {L"Epochs count", 127, Kinds(8, 14)},
    {L"Physical Station ID", 140, Kinds(2, 8, 13, 14)},
    {L"Virtual Station ID", 141, Kinds(2, 8, 13, 14)},
    {L"Prism Constant", 142, Kinds(7)},
    {L"Refraction PPM", 143, Kinds(7)},
    {L"CODE", 7, Kinds(9)},
    {L"DESCRIPTION", 6, Kinds(9)},
    {L"POINT NUMBER", 0, Kinds(9)},
    {L"X", 2, Kinds(9)},
    {L"Y", 1, Kinds(9)},
    {L"Z", 3, Kinds(9)},
    {L"Layer", 76, Kinds(9)},
    {L"Offset Type", 144, Kinds(8, 14)},
    {L"Offset Start Pt", 145, Kinds(8, 14)},
    {L"Offset End Pt", 146, Kinds(8, 14)},
    {L"Offset Azimuth", 147, Kinds(8, 14)},
    {L"Offset Vert Angle", 148, Kinds(8, 14)},
    {L"Offset Dist Along", 149, Kinds(8, 14)},
    {L"Offset Dist Across", 150, Kinds(8, 14)},
    {L"Offset Dist Vert", 151, Kinds(8, 14)},
    {L"Offset Start Dist", 152, Kinds(8, 14)},
    {L"Offset End Dist", 153, Kinds(8, 14)},
    {L"Offset Side", 154, Kinds(8, 14)},
    {L"Elevation Mask", 158, Kinds(14)},
    {L"Photo Notes", 157, Kinds(13)},
    {L"Length", 162, Kinds(13)},
    {L"Area", 163, Kinds(13)},
    {L"Station", 164, Kinds(15)},
    {L"Offset", 165, Kinds(15)},
    {L"Height", 166, Kinds(15)},
    {L"Color Red", 167, Kinds(16)},
    {L"Color Green", 168, Kinds(16)},
    {L"Color Blue", 169, Kinds(16)},
    {L"Intensity (0-1)", 170, Kinds(16)},
    {L"Intensity (0-255)", 171, Kinds(16)},
    {L"<Empty>", 155, Kinds(0, 1, 7, 8, 16)},
}};

namespace {

const char* const kSource = "qvUtils/QVAsciiFields";
constexpr int kLineCoordinateKind = 151;

bool InKind(const QVAsciiFieldDef& entry, QVAsciiLayoutKind kind)
{
    return kind < 64 && ((entry.kinds >> kind) & 1u) != 0;
}

// The first entry of the id in the kind (any kind when anyKind), or null.
const QVAsciiFieldDef* FindEntry(QVAsciiFieldId id, QVAsciiLayoutKind kind, bool anyKind)
{
    for (const QVAsciiFieldDef& entry : AsciiFieldTable)
    {
        if (entry.id == id && (anyKind || InKind(entry, kind)))
            return &entry;
    }
    return nullptr;
}

std::wstring_view FirstKey(QVAsciiFieldId id)
{
    const QVAsciiFieldDef* entry = FindEntry(id, 0, true);
    return entry ? entry->key : std::wstring_view();
}

} // namespace

QVAsciiFieldId FindAsciiFieldId(const zvl::WString& key, QVAsciiLayoutKind kind)
{
    const std::wstring_view wanted(key.str());
    for (const QVAsciiFieldDef& entry : AsciiFieldTable)
    {
        if (InKind(entry, kind) && entry.key == wanted)
            return entry.id;
    }
    return ASCII_FIELD_NONE;
}

zvl::WString GetAsciiFieldKey(QVAsciiFieldId id, QVAsciiLayoutKind kind)
{
    const QVAsciiFieldDef* entry = FindEntry(id, kind, false);
    return entry ? zvl::WString(std::wstring(entry->key)) : zvl::WString();
}

zvl::WString GetAsciiFieldFirstKey(QVAsciiFieldId id)
{
    return zvl::WString(std::wstring(FirstKey(id)));
}

bool IsAsciiFieldInKind(QVAsciiFieldId id, QVAsciiLayoutKind kind)
{
    return FindEntry(id, kind, false) != nullptr;
}

void ListAsciiFieldsOfKind(QVAsciiLayout& layout, QVAsciiLayoutKind kind)
{
    for (const QVAsciiFieldDef& entry : AsciiFieldTable)
    {
        if (InKind(entry, kind))
            layout.push_back(QVAsciiField{entry.id, 0, ALIGN_RIGHT});
    }
}

void ListAsciiFieldsOfKindExcept(QVAsciiLayout& layout, QVAsciiLayoutKind kind, QVAsciiLayoutKind exceptKind)
{
    for (const QVAsciiFieldDef& entry : AsciiFieldTable)
    {
        if (InKind(entry, kind) && !InKind(entry, exceptKind))
            layout.push_back(QVAsciiField{entry.id, 0, ALIGN_RIGHT});
    }
}

// ---------------------------------------------------------------------------------------------
// Display names

namespace {

struct OwnName
{
    QVAsciiFieldId id;
    const wchar_t* key;
};

// Fields whose translation key is not their field key.
constexpr OwnName kOwnNames[] = {
    {4, L"Elev"},
    {8, L"Codes Descriptions"},
    {9, L"Codes Strings"},
    {10, L"Codes Attributes"},
    {11, L"Full Codes"},
    {22, L"Num. of GPS"},
    {23, L"Num. of GLONASS"},
    {25, L"Backsight"},
    {34, L"Shot Number"},
    {40, L"Staked North"},
    {41, L"Staked East"},
    {42, L"Staked Elevation"},
    {64, L"Control Codes"},
    {66, L"String"},
    {70, L"Attrib. Name"},
    {71, L"Attrib. Name Separator"},
    {72, L"Attrib. Value"},
    {73, L"Attrib. Value Separator"},
    {93, L"Latitude"},
    {94, L"Longitude"},
    {95, L"Coord X"},
    {96, L"Coord Y"},
    {97, L"Coord Z"},
    {129, L"Num. of GALILEO"},
    {130, L"Num. of BDS"},
    {131, L"Num. of QZSS"},
    {132, L"Num. of SBAS"},
    {133, L"Tilt X"},
    {134, L"Tilt Y"},
    {136, L"Sigma Tilt X"},
    {137, L"Sigma Tilt Y"},
    {138, L"Sigma Heading"},
    {156, L"Ell ht"},
};

const wchar_t* CoordinateKey(QVCoordinateKind kind, QVAsciiFieldId id, bool swapXY)
{
    // Rows: ids 1, 2, 3; columns: grid, geodetic, cartesian, cartesian swapped.
    static const wchar_t* const keys[3][4] = {
        {L"N@@text custom common coords", L"Lat@@text custom common coords", L"X@@text custom common coords",
         L"Y@@text custom common coords"},
        {L"E@@text custom common coords", L"Lon@@text custom common coords", L"Y@@text custom common coords",
         L"X@@text custom common coords"},
        {L"H@@text custom common coords", L"Ht@@text custom common coords", L"Z@@text custom common coords",
         L"Z@@text custom common coords"},
    };
    int column = 0;
    if (kind == 1)
        column = 1;
    else if (kind == 2)
        column = swapXY ? 3 : 2;
    else if (kind != 0)
        zvl_err_log(kSource, kLineCoordinateKind, "");
    return keys[id - 1][column];
}

} // namespace

zvl::WString GetAsciiFieldName(bool useChainage, QVCoordinateKind coordinateKind, QVAsciiFieldId fieldId, bool swapXY)
{
    const auto id = static_cast<std::int32_t>(fieldId);
    if (id < 0 || id >= static_cast<std::int32_t>(ASCII_FIELD_NONE))
        return zvl::WString();
    if (id >= 1 && id <= 3)
        return zvl::Translate(CoordinateKey(coordinateKind, fieldId, swapXY));
    if (id == 164 || id == 52)
        return zvl::Translate(useChainage ? L"Chainage" : L"Station");
    for (const OwnName& own : kOwnNames)
    {
        if (own.id == fieldId)
            return zvl::Translate(own.key);
    }
    return zvl::Translate(zvl::WString(std::wstring(FirstKey(fieldId))));
}

// ---------------------------------------------------------------------------------------------
// Layout text

namespace {

// The signed decimal number at the start of the text: leading white space, one sign, the digits
// that follow. Saturates at the int range; no digits give 0.
long long ReadLeadingInteger(const std::wstring& s)
{
    std::size_t i = 0;
    while (i < s.size() && zvl::IsSpaceChar(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+'))
    {
        negative = s[i] == L'-';
        ++i;
    }
    constexpr long long kCap = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < s.size() && zvl::IsDigitChar(s[i]); ++i)
    {
        if (value < kCap)
            value = std::min(kCap, value * 10 + (s[i] - L'0'));
    }
    if (negative)
        return -value;
    return std::min<long long>(value, INT_MAX);
}

QVAsciiField MakeDefaultAsciiField(QVAsciiFieldId fieldId)
{
    std::uint32_t width = 10;
    switch (fieldId)
    {
    case 0:
    case 6:
        width = 20;
        break;
    case 1:
    case 2:
    case 3:
        width = 12;
        break;
    case 10:
    case 157:
        width = 15;
        break;
    default:
        break;
    }
    return QVAsciiField{fieldId, width, ALIGN_RIGHT};
}

} // namespace

bool ParseAsciiFieldLayout(const zvl::WString& text, QVAsciiLayout& layout, QVAsciiLayoutKind kind)
{
    return ParseAsciiFieldLayout(text, layout, kind, L',', PARSE_STRICT, L'%');
}

bool ParseAsciiFieldLayout(const zvl::WString& text, QVAsciiLayout& layout, QVAsciiLayoutKind kind,
                           wchar_t fieldSeparator, std::uint32_t mode, wchar_t widthSeparator)
{
    layout.clear();
    const std::vector<zvl::WString> tokens = text.Split(zvl::WString(1, fieldSeparator));
    const zvl::WString widthSeparators(1, widthSeparator);
    for (const zvl::WString& token : tokens)
    {
        const std::vector<zvl::WString> parts = token.Split(widthSeparators);
        const QVAsciiFieldId id = FindAsciiFieldId(parts.empty() ? zvl::WString() : parts[0], kind);
        if (id == ASCII_FIELD_NONE)
            continue;
        QVAsciiField field{id, 0, ALIGN_RIGHT};
        if (parts.size() == 2)
            ParseFieldWidth(parts[1], field);
        layout.push_back(field);
    }
    if (mode == PARSE_LENIENT)
        return !layout.empty();
    return layout.size() == tokens.size();
}

zvl::WString FormatAsciiFieldLayout(const QVAsciiLayout& layout, wchar_t fieldSeparator, wchar_t widthSeparator,
                                    bool withWidths)
{
    std::wstring out;
    bool written = false;
    for (const QVAsciiField& field : layout)
    {
        const std::wstring_view key = FirstKey(field.fieldId);
        if (key.empty())
            continue;
        if (written)
            out += fieldSeparator;
        out += key;
        written = true;
        if (withWidths && field.width != 0)
        {
            out += widthSeparator;
            out += FormatFieldWidth(field).str();
        }
    }
    return zvl::WString(std::move(out));
}

void ParseAsciiFieldIds(const zvl::WString& text, QVAsciiLayout& layout, QVAsciiLayoutKind kind, wchar_t partSeparator)
{
    layout.clear();
    const zvl::WString partSeparators(1, partSeparator);
    for (const zvl::WString& token : text.Split(L","))
    {
        const std::vector<zvl::WString> parts = token.Split(partSeparators);
        const long long number = parts.empty() ? 0 : ReadLeadingInteger(parts[0].str());
        if (number < 0 || number >= ASCII_FIELD_NONE)
            continue;
        const auto id = static_cast<QVAsciiFieldId>(number);
        if (IsAsciiFieldInKind(id, kind))
            layout.push_back(MakeDefaultAsciiField(id));
    }
}

zvl::WString FormatAsciiFieldIds(const QVAsciiLayout& layout, QVAsciiLayoutKind kind)
{
    std::wstring out;
    bool written = false;
    for (const QVAsciiField& field : layout)
    {
        if (!IsAsciiFieldInKind(field.fieldId, kind))
            continue;
        if (written)
            out += L',';
        out += std::to_wstring(field.fieldId);
        written = true;
    }
    return zvl::WString(std::move(out));
}

void ParseFieldWidth(const zvl::WString& text, QVAsciiField& field)
{
    const long long value = ReadLeadingInteger(text.str());
    field.alignment = value <= 0 ? ALIGN_LEFT : ALIGN_RIGHT;
    const long long magnitude = value < 0 ? -value : value;
    field.width = static_cast<std::uint32_t>(std::min<long long>(magnitude, ASCII_FIELD_WIDTH_LIMIT));
}

zvl::WString FormatFieldWidth(const QVAsciiField& field)
{
    if (field.width == 0)
        return zvl::WString();
    std::wstring out;
    if (field.alignment == ALIGN_LEFT)
        out += L'-';
    out += std::to_wstring(field.width);
    return zvl::WString(std::move(out));
}

zvl::WString FitToFieldWidth(const QVAsciiField& field, const zvl::WString& value)
{
    const std::size_t width = std::min(field.width, ASCII_FIELD_WIDTH_LIMIT);
    if (width == 0)
        return value;
    const std::wstring& s = value.str();
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && zvl::IsSpaceChar(s[begin]))
        ++begin;
    while (end > begin && zvl::IsSpaceChar(s[end - 1]))
        --end;
    const std::size_t length = end - begin;
    if (length >= width)
        return zvl::WString(s.substr(begin, width));
    std::wstring out;
    out.reserve(width);
    if (field.alignment == ALIGN_RIGHT)
        out.append(width - length, L' ');
    out.append(s, begin, length);
    if (field.alignment != ALIGN_RIGHT)
        out.append(width - length, L' ');
    return zvl::WString(std::move(out));
}

std::int32_t FindFieldInLayout(QVAsciiFieldId fieldId, const QVAsciiLayout& layout)
{
    for (std::size_t i = 0; i < layout.size(); ++i)
    {
        if (layout[i].fieldId == fieldId)
            return static_cast<std::int32_t>(std::min<std::size_t>(i, INT_MAX));
    }
    return -1;
}

bool AreAsciiLayoutsEqual(const QVAsciiLayout& a, const QVAsciiLayout& b)
{
    return a == b;
}

std::vector<wchar_t> GetAsciiSeparators()
{
    return {L' ', L',', L'\t', L'|', L'~', L'!', L'%', L'^', L'*', L';'};
}

wchar_t GetDefaultAsciiSeparator(const QVFormatDescriptor& descriptor)
{
    if (descriptor.SupportsDataKind(2) && descriptor.HasFeature(17) && !descriptor.HasFeature(11))
        return L'|';
    return L',';
}

// ---------------------------------------------------------------------------------------------
// Default layouts by format

namespace {

// Data categories and features read here.
constexpr std::uint32_t kCategoryPoints = 0;
constexpr std::uint32_t kCategoryCodeLibrary = 2;
constexpr std::uint32_t kCategoryCrossSections = 7;
constexpr std::uint32_t kCategoryRoadSurvey = 13;
constexpr std::uint32_t kCategoryRawData = 18;
constexpr std::uint32_t kCategoryPointClouds = 31;
constexpr int kFeatureObjectAttributes = 5;
constexpr int kFeatureUserDefined = 11;
constexpr int kFeatureCodeLibraryLayers = 17;
constexpr int kFeatureGnssRaw = 21;
constexpr int kFeatureTsRaw = 22;
constexpr int kFeatureCutSheet = 27;
constexpr int kFeatureQualityReport = 46;
constexpr int kFeatureTolerance = 51;
constexpr int kFeatureElevationMask = 73;

void AppendDefaults(QVAsciiLayout& layout, std::initializer_list<QVAsciiFieldId> ids)
{
    for (QVAsciiFieldId id : ids)
        layout.push_back(MakeDefaultAsciiField(id));
}

QVAsciiLayout FirstDefaultLayout(const QVFormatDescriptor& d)
{
    QVAsciiLayout layout;
    if (d.HasFeature(kFeatureObjectAttributes))
    {
        AppendDefaults(layout, {0, 6, 10, 157});
    }
    else if (d.SupportsDataKind(kCategoryPoints) && !d.HasFeature(kFeatureCutSheet))
    {
        AppendDefaults(layout, {0, 1, 2, 4, 7});
    }
    else if (d.SupportsDataKind(kCategoryRawData) && d.HasFeature(kFeatureTsRaw))
    {
        AppendDefaults(layout, {108, 103, 27, 106, 109, 105, 7});
    }
    else if (d.SupportsDataKind(kCategoryRawData) && d.HasFeature(kFeatureGnssRaw))
    {
        AppendDefaults(layout, {103, 93, 94, 3, 12, 13, 7});
        if (d.HasFeature(kFeatureElevationMask))
            AppendDefaults(layout, {158});
    }
    else if (d.HasFeature(kFeatureCutSheet))
    {
        AppendDefaults(layout, {28, 7, 29, 32});
        if (d.HasFeature(kFeatureTolerance))
            AppendDefaults(layout, {128});
    }
    else if (d.SupportsDataKind(kCategoryCrossSections))
    {
        AppendDefaults(layout, {50, 51, 52, 53, 56, 58, 59, 60});
    }
    else if (d.HasFeature(kFeatureCodeLibraryLayers))
    {
        AppendDefaults(layout, {76, 77, 78, 79, 80, 81, 82});
        if (d.SupportsDataKind(kCategoryCodeLibrary))
            AppendDefaults(layout, {62, 74, 75, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92});
    }
    else if (d.SupportsDataKind(kCategoryRoadSurvey))
    {
        AppendDefaults(layout, {0, 7, 76, 164, 165, 166});
    }
    else if (d.SupportsDataKind(kCategoryPointClouds))
    {
        AppendDefaults(layout, {95, 96, 97});
    }
    return layout;
}

} // namespace

QVAsciiLayoutKind GetAsciiLayoutKind(const QVFormatDescriptor& d)
{
    if (!d.HasFeature(kFeatureUserDefined))
        return LAYOUT_NONE;
    if (d.HasFeature(kFeatureObjectAttributes))
        return LAYOUT_OBJECT_ATTRIBUTES;
    if (d.HasFeature(kFeatureQualityReport))
        return LAYOUT_QUALITY_REPORT;
    if (d.SupportsDataKind(kCategoryCrossSections))
        return LAYOUT_CROSS_SECTIONS;
    if (d.HasFeature(kFeatureCutSheet))
        return LAYOUT_CUT_SHEET;
    if (d.SupportsDataKind(kCategoryPoints))
        return d.GetDirection() == DIRECTION_BOTH ? LAYOUT_POINTS : LAYOUT_POINTS_ONE_WAY;
    if (d.SupportsDataKind(kCategoryCodeLibrary) && d.HasFeature(kFeatureCodeLibraryLayers))
        return LAYOUT_CODE_LIBRARY;
    if (d.SupportsDataKind(kCategoryRawData) && d.HasFeature(kFeatureTsRaw))
        return LAYOUT_TS_RAW;
    if (d.SupportsDataKind(kCategoryRawData) && d.HasFeature(kFeatureGnssRaw))
        return d.HasFeature(kFeatureElevationMask) ? LAYOUT_GNSS_RAW_EXPORT : LAYOUT_GNSS_RAW;
    if (d.SupportsDataKind(kCategoryRoadSurvey))
        return LAYOUT_ROAD_SURVEY;
    if (d.SupportsDataKind(kCategoryPointClouds))
        return LAYOUT_POINT_CLOUD;
    return LAYOUT_NONE;
}

std::vector<QVAsciiLayout> GetDefaultAsciiFields(const QVFormatDescriptor& d)
{
    std::vector<QVAsciiLayout> layouts;
    if (d.HasFeature(kFeatureUserDefined))
    {
        QVAsciiLayout first = FirstDefaultLayout(d);
        if (!first.empty())
            layouts.push_back(std::move(first));
    }
    if (d.SupportsDataKind(kCategoryPoints) && !d.HasFeature(kFeatureCutSheet) &&
        !d.HasFeature(kFeatureObjectAttributes))
    {
        QVAsciiLayout second;
        AppendDefaults(second, {0, 2, 1, 4, 7});
        layouts.push_back(std::move(second));
    }
    return layouts;
}

// ---------------------------------------------------------------------------------------------
// Code-string presets

namespace {

struct Preset
{
    const wchar_t* name;
    std::vector<QVAsciiFieldId> parts;
    // In the order of separatorTexts and keywordTexts.
    std::array<const wchar_t*, 7> separators;
    std::array<const wchar_t*, 8> keywords;
};

// Presets 1 and 5 share their style.
const Preset& FirstStyle()
{
    static const Preset preset{
        L"Zorvel",
        {62, 71, 70, 73, 72, 67, 66, 65, 64, 63, 69, 68},
        {L"#", L"&", L"@", L"|", L"", L"$", L"="},
        {L"AS", L"AE", L"R", L"C", L"", L"", L"E", L""},
    };
    return preset;
}

const Preset* FindPreset(QVCodeStringVendor vendor)
{
    static const Preset second{
        L"Carlson",
        {62, 66, 65, 64, 63, 69, 68},
        {L" ", L"", L" ", L" /", L"", L"", L""},
        {L"PC", L"PT", L"REC", L"CLO", L"BEG", L"END", L"GAP", L""},
    };
    static const Preset third{
        L"Eagle Point",
        {62, 66, 64, 63, 69, 68},
        {L" ", L"", L"", L" * ", L"", L"", L""},
        {L"", L"", L"#", L"+", L"", L"!", L"", L""},
    };
    static const Preset fourth{
        L"GeoPAK",
        {64, 62, 66, 63, 69, 68},
        {L" ", L"", L" ", L"\\", L"", L"", L""},
        {L"OC*", L"OC*", L"", L"CL*", L"BL*", L"EL*", L"", L""},
    };
    switch (vendor)
    {
    case 1:
    case 5:
        return &FirstStyle();
    case 2:
        return &second;
    case 3:
        return &third;
    case 4:
        return &fourth;
    default:
        return nullptr;
    }
}

} // namespace

bool GetCodeStringPreset(QVCodeStringVendor vendor, QVCodeStringSettings& settings)
{
    const Preset* preset = FindPreset(vendor);
    if (!preset)
        return false;
    settings.presetId = vendor;
    settings.name = vendor == 5 ? L"Sokkia" : preset->name;
    for (QVAsciiFieldId part : preset->parts)
        settings.elements.push_back(QVAsciiField{part, 0, 0});
    for (std::size_t i = 0; i < settings.separatorTexts.size(); ++i)
        settings.separatorTexts[i] = preset->separators[i];
    for (std::size_t i = 0; i < settings.keywordTexts.size(); ++i)
        settings.keywordTexts[i] = preset->keywords[i];
    return true;
}

} // namespace zvl::qv
