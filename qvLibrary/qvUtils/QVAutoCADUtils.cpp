/*
 * Translates between this library's codes and those of CAD drawings: colours, angle and distance
 * units, line types, line weights, extrusion coordinates, names and block attributes. Constant
 * tables carry most of the mapping, and the methods add the range checks and the answer for a code
 * without a counterpart. A QVAutoCADUtils object holds a copy of the palette, filled on
 * construction and read by both colour look-ups, and the current angle and distance units in the
 * library's own codes. The unit setters change those two codes, and the getters turn them into CAD
 * codes at the moment of the call. QVBlockAttributeTags works apart from this: its constructor
 * collects all tag and value pairs of an object, which are then read by index.
 */
#include "qvUtils/QVAutoCADUtils.h"

#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/Log.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace zvl::qv {

namespace {

constexpr const char* kSource = "qvUtils/QVAutoCADUtils";
// Each number is logged from a single place, so a log line identifies the conversion that failed.
constexpr int kLogSetAutoCADAngleUnits = 419;
constexpr int kLogGetAutoCADAngleUnits = 432;
constexpr int kLogSetAutoCADDistanceUnits = 478;
constexpr int kLogGetAutoCADDistanceUnits = 510;

// One constant palette entry, one byte per channel. FillColorPalette turns these into the
// QVRGBColor records that the look-ups read.
struct Rgb
{
    std::uint8_t r, g, b;
};

// Colour index -> RGB. Within each hue (10-249) the entries run through the levels
// 255, 204, 153, 127, 76, each at full and then at half saturation.
// Entries 7 and 255 are black.
constexpr std::array<Rgb, 256> kPalette = {{
    {  0,   0,   0}, {255,   0,   0}, {255, 255,   0}, {  0, 255,   0}, {  0, 255, 255}, // 0-4
    {  0,   0, 255}, {255,   0, 255}, {  0,   0,   0}, {128, 128, 128}, {192, 192, 192}, // 5-9
    {255,   0,   0}, {255, 127, 127}, {204,   0,   0}, {204, 102, 102}, {153,   0,   0}, // 10-14, hue 0
    {153,  76,  76}, {127,   0,   0}, {127,  63,  63}, { 76,   0,   0}, { 76,  38,  38}, // 15-19
    {255,  63,   0}, {255, 159, 127}, {204,  51,   0}, {204, 127, 102}, {153,  38,   0}, // 20-24, hue 15
    {153,  95,  76}, {127,  31,   0}, {127,  79,  63}, { 76,  19,   0}, { 76,  47,  38}, // 25-29
    {255, 127,   0}, {255, 191, 127}, {204, 102,   0}, {204, 153, 102}, {153,  76,   0}, // 30-34, hue 30
    {153, 114,  76}, {127,  63,   0}, {127,  95,  63}, { 76,  38,   0}, { 76,  57,  38}, // 35-39
    {255, 191,   0}, {255, 223, 127}, {204, 153,   0}, {204, 178, 102}, {153, 114,   0}, // 40-44, hue 45
    {153, 133,  76}, {127,  95,   0}, {127, 111,  63}, { 76,  57,   0}, { 76,  66,  38}, // 45-49
    {255, 255,   0}, {255, 255, 127}, {204, 204,   0}, {204, 204, 102}, {153, 153,   0}, // 50-54, hue 60
    {153, 153,  76}, {127, 127,   0}, {127, 127,  63}, { 76,  76,   0}, { 76,  76,  38}, // 55-59
    {191, 255,   0}, {223, 255, 127}, {153, 204,   0}, {178, 204, 102}, {114, 153,   0}, // 60-64, hue 75
    {133, 153,  76}, { 95, 127,   0}, {111, 127,  63}, { 57,  76,   0}, { 66,  76,  38}, // 65-69
    {127, 255,   0}, {191, 255, 127}, {102, 204,   0}, {153, 204, 102}, { 76, 153,   0}, // 70-74, hue 90
    {114, 153,  76}, { 63, 127,   0}, { 95, 127,  63}, { 38,  76,   0}, { 57,  76,  38}, // 75-79
    { 63, 255,   0}, {159, 255, 127}, { 51, 204,   0}, {127, 204, 102}, { 38, 153,   0}, // 80-84, hue 105
    { 95, 153,  76}, { 31, 127,   0}, { 79, 127,  63}, { 19,  76,   0}, { 47,  76,  38}, // 85-89
    {  0, 255,   0}, {127, 255, 127}, {  0, 204,   0}, {102, 204, 102}, {  0, 153,   0}, // 90-94, hue 120
    { 76, 153,  76}, {  0, 127,   0}, { 63, 127,  63}, {  0,  76,   0}, { 38,  76,  38}, // 95-99
    {  0, 255,  63}, {127, 255, 159}, {  0, 204,  51}, {102, 204, 127}, {  0, 153,  38}, // 100-104, hue 135
    { 76, 153,  95}, {  0, 127,  31}, { 63, 127,  79}, {  0,  76,  19}, { 38,  76,  47}, // 105-109
    {  0, 255, 127}, {127, 255, 191}, {  0, 204, 102}, {102, 204, 153}, {  0, 153,  76}, // 110-114, hue 150
    { 76, 153, 114}, {  0, 127,  63}, { 63, 127,  95}, {  0,  76,  38}, { 38,  76,  57}, // 115-119
    {  0, 255, 191}, {127, 255, 223}, {  0, 204, 153}, {102, 204, 178}, {  0, 153, 114}, // 120-124, hue 165
    { 76, 153, 133}, {  0, 127,  95}, { 63, 127, 111}, {  0,  76,  57}, { 38,  76,  66}, // 125-129
    {  0, 255, 255}, {127, 255, 255}, {  0, 204, 204}, {102, 204, 204}, {  0, 153, 153}, // 130-134, hue 180
    { 76, 153, 153}, {  0, 127, 127}, { 63, 127, 127}, {  0,  76,  76}, { 38,  76,  76}, // 135-139
    {  0, 191, 255}, {127, 223, 255}, {  0, 153, 204}, {102, 178, 204}, {  0, 114, 153}, // 140-144, hue 195
    { 76, 133, 153}, {  0,  95, 127}, { 63, 111, 127}, {  0,  57,  76}, { 38,  66,  76}, // 145-149
    {  0, 127, 255}, {127, 191, 255}, {  0, 102, 204}, {102, 153, 204}, {  0,  76, 153}, // 150-154, hue 210
    { 76, 114, 153}, {  0,  63, 127}, { 63,  95, 127}, {  0,  38,  76}, { 38,  57,  76}, // 155-159
    {  0,  63, 255}, {127, 159, 255}, {  0,  51, 204}, {102, 127, 204}, {  0,  38, 153}, // 160-164, hue 225
    { 76,  95, 153}, {  0,  31, 127}, { 63,  79, 127}, {  0,  19,  76}, { 38,  47,  76}, // 165-169
    {  0,   0, 255}, {127, 127, 255}, {  0,   0, 204}, {102, 102, 204}, {  0,   0, 153}, // 170-174, hue 240
    { 76,  76, 153}, {  0,   0, 127}, { 63,  63, 127}, {  0,   0,  76}, { 38,  38,  76}, // 175-179
    { 63,   0, 255}, {159, 127, 255}, { 51,   0, 204}, {127, 102, 204}, { 38,   0, 153}, // 180-184, hue 255
    { 95,  76, 153}, { 31,   0, 127}, { 79,  63, 127}, { 19,   0,  76}, { 47,  38,  76}, // 185-189
    {127,   0, 255}, {191, 127, 255}, {102,   0, 204}, {153, 102, 204}, { 76,   0, 153}, // 190-194, hue 270
    {114,  76, 153}, { 63,   0, 127}, { 95,  63, 127}, { 38,   0,  76}, { 57,  38,  76}, // 195-199
    {191,   0, 255}, {223, 127, 255}, {153,   0, 204}, {178, 102, 204}, {114,   0, 153}, // 200-204, hue 285
    {133,  76, 153}, { 95,   0, 127}, {111,  63, 127}, { 57,   0,  76}, { 66,  38,  76}, // 205-209
    {255,   0, 255}, {255, 127, 255}, {204,   0, 204}, {204, 102, 204}, {153,   0, 153}, // 210-214, hue 300
    {153,  76, 153}, {127,   0, 127}, {127,  63, 127}, { 76,   0,  76}, { 76,  38,  76}, // 215-219
    {255,   0, 191}, {255, 127, 223}, {204,   0, 153}, {204, 102, 178}, {153,   0, 114}, // 220-224, hue 315
    {153,  76, 133}, {127,   0,  95}, {127,  63, 111}, { 76,   0,  57}, { 76,  38,  66}, // 225-229
    {255,   0, 127}, {255, 127, 191}, {204,   0, 102}, {204, 102, 153}, {153,   0,  76}, // 230-234, hue 330
    {153,  76, 114}, {127,   0,  63}, {127,  63,  95}, { 76,   0,  38}, { 76,  38,  57}, // 235-239
    {255,   0,  63}, {255, 127, 159}, {204,   0,  51}, {204, 102, 127}, {153,   0,  38}, // 240-244, hue 345
    {153,  76,  95}, {127,   0,  31}, {127,  63,  79}, { 76,   0,  19}, { 76,  38,  47}, // 245-249
    { 51,  51,  51}, { 91,  91,  91}, {132, 132, 132}, {173, 173, 173}, {214, 214, 214}, // 250-254
    {  0,   0,   0}, // 255
}};

// Answer of the nearest-colour search when entry 0 wins or the palette is empty. In AutoCAD index
// 0 means BYBLOCK and not a colour, so it must not leave the search; entry 250 is a dark grey (51,
// 51, 51).
constexpr int kNearestOfBlack = 250;

// Distance code (0..27) -> CAD drawing-units code; -1 marks codes without one.
constexpr std::array<int, 28> kDistanceToAutoCAD = {
    6,  // 0 metres
    2,  // 1 US survey feet
    2,  // 2 international feet
    -1, // 3 US survey feet and inches
    -1, // 4 international feet and inches
    -1, // 5 US survey chains
    -1, // 6 chains
    3,  // 7 miles
    1,  // 8 inches
    22, // 9 US survey inches
    4,  // 10 millimetres
    5,  // 11 centimetres
    7,  // 12 kilometres
    8,  // 13 microinches
    9,  // 14 mils
    10, // 15 yards
    23, // 16 US survey yards
    11, // 17 angstroms
    12, // 18 nanometres
    13, // 19 microns
    14, // 20 decimetres
    15, // 21 decametres
    16, // 22 hectometres
    17, // 23 gigametres
    18, // 24 astronomical units
    19, // 25 light years
    20, // 26 parsecs
    6,  // 27 not set
};
// Metres, the answer for distance codes without a CAD counterpart, such as 5 and 6 (chains).
constexpr int kAutoCADDistanceFallback = 6;

// CAD drawing-units code (3..22) -> distance code; 0, 1 and 2 depend on the hint; -1 has none.
constexpr std::array<int, 23> kAutoCADToDistance = {
    -1, // 0 unitless: the hint
    -1, // 1 inches: by the hint
    -1, // 2 feet: by the hint
    7,  // 3 miles
    10, // 4 millimetres
    11, // 5 centimetres
    0,  // 6 metres
    12, // 7 kilometres
    13, // 8 microinches
    14, // 9 mils
    15, // 10 yards
    17, // 11 angstroms
    18, // 12 nanometres
    19, // 13 microns
    20, // 14 decimetres
    21, // 15 decametres
    22, // 16 hectometres
    23, // 17 gigametres
    24, // 18 astronomical units
    25, // 19 light years
    26, // 20 parsecs
    -1, // 21 US survey feet
    9,  // 22 US survey inches
};

// Angle code (0..4) -> CAD angle-units code.
constexpr std::array<int, 5> kAngleToAutoCAD = {
    3, // 0 radians
    2, // 1 grads
    0, // 2 mils
    0, // 3 decimal degrees
    1, // 4 packed degrees-minutes-seconds
};

// CAD angle-units code (0..3) -> angle code; 4 (surveyor's units) takes the caller's fallback.
constexpr std::array<int, 4> kAutoCADToAngle = {
    3, // 0 decimal degrees
    4, // 1 degrees/minutes/seconds
    1, // 2 grads
    0, // 3 radians
};

// The position in kLineTypes is the line type index, so reordering the table changes the meaning
// of indexes held elsewhere.
struct LineType
{
    const wchar_t* name;     // as written
    const wchar_t* accepted; // as read, ignoring case
};

// Entry 0 also serves as the answer for an unknown name or index, so the continuous type has to
// stay first.
constexpr std::array<LineType, 5> kLineTypes = {{
    {L"Continuous", L"CONTINUOUS"},
    {L"DASHED", L"DASHED"},
    {L"DOTTED", L"DOTTED"},
    {L"DASHDOTTED", L"DASHDOTTED"},
    {L"DASHDOTDOTTED", L"DASHDOTDOTTED"},
}};

// Width of each lineweight class 0..5; classes below 0 take class 0's.
constexpr std::array<int, 6> kLineWeightOfClass = {30, 30, 60, 90, 106, 140};
// Answer for class 6 and above. GetLineWeightClass puts this width back into class 5, so such
// classes do not survive a round trip.
constexpr int kLineWeightAboveClasses = 200;

struct LineWeightBand
{
    double upper; // widths up to this value, above the previous band
    int lineWeightClass;
};

// The bands must stay in ascending order, because the search takes the first one whose upper limit
// is not exceeded. The limits equal the widths of classes 1 to 4 in kLineWeightOfClass, so those
// classes map to a width and back unchanged.
constexpr std::array<LineWeightBand, 4> kLineWeightBands = {{
    {30.0, 1},
    {60.0, 2},
    {90.0, 3},
    {106.0, 4},
}};

// Threshold of the DXF arbitrary axis algorithm. It has to be exactly 1/64, since any other value
// would pick a different X axis for some normals than the program that wrote the coordinates.
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;

// Scales the vector to length 1 in place. A zero vector is left as it is, which avoids a division
// by zero that would spread NaN into the result.
void NormalizeVector(double* x, double* y, double* z)
{
    const double length = std::sqrt(*x * *x + *y * *y + *z * *z);
    if (length == 0.0)
        return;
    const double inverse = 1.0 / length;
    *x *= inverse;
    *y *= inverse;
    *z *= inverse;
}

} // namespace

QVAutoCADUtils::QVAutoCADUtils()
{
    FillColorPalette();
}

// The palette is copied along with the units, so FillColorPalette must not run here; it would
// append a second set of entries.
QVAutoCADUtils::QVAutoCADUtils(const QVAutoCADUtils& other) = default;

QVAutoCADUtils& QVAutoCADUtils::operator=(const QVAutoCADUtils& other)
{
    // The guard covers the palette alone; on self-assignment the two unit codes are simply written
    // over themselves.
    if (this != &other)
        m_palette = other.m_palette;
    m_angleUnits = other.m_angleUnits;
    m_distanceUnits = other.m_distanceUnits;
    return *this;
}

QVAutoCADUtils::~QVAutoCADUtils() = default;

// Appends without clearing, so it expects an empty palette. The entry order must follow kPalette,
// because the position in m_palette is the colour index.
void QVAutoCADUtils::FillColorPalette()
{
    if (m_palette.capacity() < kPalette.size())
        m_palette.reserve(kPalette.size());
    for (const Rgb& c : kPalette)
        m_palette.emplace_back(c.r, c.g, c.b);
}

// Packs the colour with red in the lowest byte, the layout GetNearestColorIndex takes apart. Index
// 30 (255, 127, 0) gives 0x007FFF. An index out of range gives 0, which can't be told from the
// black entries 0, 7 and 255.
std::uint32_t QVAutoCADUtils::GetColorRGB(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_palette.size())
        return 0;
    const QVRGBColor& c = m_palette[static_cast<std::size_t>(index)];
    return (c.red & 0xFFu) | (c.green & 0xFFu) << 8 | (c.blue & 0xFFu) << 16;
}

// Finds the entry with the smallest sum of absolute channel differences. White has no exact entry:
// 254 (214, 214, 214) is 3 * 41 = 123 away and beats 51 (255, 255, 127) at 128, so the answer is
// 254.
int QVAutoCADUtils::GetNearestColorIndex(std::uint32_t color) const
{
    const int red = static_cast<int>(color & 0xFFu);
    const int green = static_cast<int>((color >> 8) & 0xFFu);
    const int blue = static_cast<int>((color >> 16) & 0xFFu);
    if (m_palette.empty())
        return kNearestOfBlack;

    // Any start above 3 * 255 = 765, the greatest possible distance, works: the first entry then
    // always replaces it.
    int bestDistance = 17000000;
    int bestIndex = 0;
    for (std::size_t i = 0; i < m_palette.size(); ++i)
    {
        const QVRGBColor& c = m_palette[i];
        const int distance = std::abs(static_cast<int>(c.red) - red) +
                             std::abs(static_cast<int>(c.green) - green) +
                             std::abs(static_cast<int>(c.blue) - blue);
        // The strict comparison keeps the lowest index among equals. Pure red is both entry 1 and
        // entry 10, and the answer is 1.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            bestIndex = static_cast<int>(i);
            // No later entry can be closer than an exact match.
            if (distance == 0)
                break;
        }
    }
    // Black matches entry 0 before the equally black 7 and 255, and very dark colours land there
    // too: (20, 20, 20) is 60 away from entry 0 but 93 from entry 250. All of these are answered
    // with 250.
    return bestIndex == 0 ? kNearestOfBlack : bestIndex;
}

// Mils have no CAD angle code, so they are stored as decimal degrees. Other codes are stored
// unchecked; a negative one becomes a huge unsigned value, which GetAutoCADAngleUnits then reports
// as out of range.
void QVAutoCADUtils::SetAngleUnits(int code)
{
    m_angleUnits = static_cast<std::uint32_t>(code == 2 ? 3 : code);
}

// The two feet-and-inches codes are stored as the plain feet they are based on, 3 as 1 and 4 as 2.
// Without this they would reach the -1 entries of kDistanceToAutoCAD and be exported as metres.
void QVAutoCADUtils::SetDistanceUnits(int code)
{
    if (code == 3)
        code = 1;
    else if (code == 4)
        code = 2;
    m_distanceUnits = static_cast<std::uint32_t>(code);
}

// An unknown stored code is logged and answered as 0, decimal degrees; the stored code itself
// stays unchanged.
int QVAutoCADUtils::GetAutoCADAngleUnits() const
{
    if (m_angleUnits >= kAngleToAutoCAD.size())
    {
        zvl_err_log(kSource, kLogGetAutoCADAngleUnits, "");
        return 0;
    }
    return kAngleToAutoCAD[m_angleUnits];
}

// US survey feet and international feet both become CAD code 2, so the difference is lost here;
// SetAutoCADDistanceUnits needs its hint to restore it.
int QVAutoCADUtils::GetAutoCADDistanceUnits() const
{
    // Codes beyond the table and codes marked -1 share one failure path. The range check must come
    // first, as it guards the table access.
    const int acad = m_distanceUnits < kDistanceToAutoCAD.size() ? kDistanceToAutoCAD[m_distanceUnits] : -1;
    if (acad < 0)
    {
        zvl_err_log(kSource, kLogGetAutoCADDistanceUnits, "");
        return kAutoCADDistanceFallback;
    }
    return acad;
}

// Surveyor's units have no angle code of their own, so the caller's fallback, already an angle
// code of this library, is stored as given. An unknown CAD code is logged and leaves the current
// units in place.
void QVAutoCADUtils::SetAutoCADAngleUnits(int acadCode, int fallback)
{
    if (acadCode == 4)
    {
        m_angleUnits = static_cast<std::uint32_t>(fallback);
        return;
    }
    if (acadCode < 0 || acadCode >= static_cast<int>(kAutoCADToAngle.size()))
    {
        zvl_err_log(kSource, kLogSetAutoCADAngleUnits, "");
        return;
    }
    m_angleUnits = static_cast<std::uint32_t>(kAutoCADToAngle[static_cast<std::size_t>(acadCode)]);
}

// The hint is a distance code of this library that settles what CAD codes 0, 1 and 2 leave open.
// CAD code 2 (feet) with hint 4 gives international feet (2), while hint 0 gives US survey feet
// (1). On failure the units keep their former value.
void QVAutoCADUtils::SetAutoCADDistanceUnits(int acadCode, int hint)
{
    int code = -1;
    switch (acadCode)
    {
    case 0:
        // A unitless drawing takes the hint itself, with the feet-and-inches codes reduced to
        // plain feet just as SetDistanceUnits does.
        code = hint == 3 ? 1 : hint == 4 ? 2 : hint;
        break;
    case 1:
        // Inches are read as US survey inches unless the hint is exactly 8.
        code = hint == 8 ? 8 : 9;
        break;
    case 2:
        code = (hint == 2 || hint == 4) ? 2 : 1;
        break;
    default:
        // Codes below 0 or above 22 skip the table and leave code at -1, and entry 21 holds -1
        // itself, so all of them end in the log branch below.
        if (acadCode > 2 && acadCode < static_cast<int>(kAutoCADToDistance.size()))
            code = kAutoCADToDistance[static_cast<std::size_t>(acadCode)];
        if (code < 0)
        {
            zvl_err_log(kSource, kLogSetAutoCADDistanceUnits, "");
            return;
        }
        break;
    }
    m_distanceUnits = static_cast<std::uint32_t>(code);
}

// An unknown name gives 0, the same answer as for the continuous type, so a caller can't tell the
// two apart.
int QVAutoCADUtils::GetLineTypeIndex(const zvl::WString& name) const
{
    for (std::size_t i = 0; i < kLineTypes.size(); ++i)
    {
        if (name.CompareNoCase(zvl::WString(kLineTypes[i].accepted)) == 0)
            return static_cast<int>(i);
    }
    return 0;
}

// An index outside 1 to 4 gives "Continuous", which mirrors the fallback of GetLineTypeIndex.
zvl::WString QVAutoCADUtils::GetLineTypeName(int index) const
{
    if (index < 1 || index >= static_cast<int>(kLineTypes.size()))
        index = 0;
    return zvl::WString(kLineTypes[static_cast<std::size_t>(index)].name);
}

// The upper limits are inclusive: 30.0 is class 1, 30.5 is class 2, and anything above 106 is
// class 5. Class 0 is never answered.
int QVAutoCADUtils::GetLineWeightClass(double width) const
{
    // Written as a negated test because every comparison with NaN is false; a plain width < 0.0
    // would let NaN through to class 5.
    if (!(width >= 0.0)) // negative and NaN
        return 1;
    for (const LineWeightBand& band : kLineWeightBands)
    {
        if (width <= band.upper)
            return band.lineWeightClass;
    }
    return 5;
}

// Class 0 has the same width as class 1, so reading that width back gives class 1.
int QVAutoCADUtils::GetLineWeight(int lineWeightClass) const
{
    if (lineWeightClass < 0)
        return kLineWeightOfClass[0];
    if (lineWeightClass >= static_cast<int>(kLineWeightOfClass.size()))
        return kLineWeightAboveClasses;
    return kLineWeightOfClass[static_cast<std::size_t>(lineWeightClass)];
}

// Rebuilds the axes of the extrusion system from its normal N: X from a world axis crossed with N,
// Y as N x X. The world point is x * X + y * Y + z * N. N must have length 1, since it is not
// normalized here. With N = (0, 0, -1), X is (-1, 0, 0) and Y is (0, 1, 0), so (1, 2, 3) becomes
// (-1, 2, -3).
void QVAutoCADUtils::ConvertOCSToWCS(double x, double y, double z, double nx, double ny, double nz, double* wx,
                                     double* wy, double* wz) const
{
    double ax, ay, az;
    // Near the world Z axis the product of world Z and N shrinks towards zero and gives no usable
    // direction, so world Y takes its place. For N = (0, 0, 1) this yields the world axes
    // themselves.
    if (std::fabs(nx) < kArbitraryAxisLimit && std::fabs(ny) < kArbitraryAxisLimit)
    {
        // world Y x N
        ax = nz;
        ay = 0.0;
        az = -nx;
    }
    else
    {
        // world Z x N
        ax = -ny;
        ay = nx;
        az = 0.0;
    }
    // X must have length 1 before it enters the cross product for Y and the final sums; otherwise
    // the coordinates would be scaled.
    NormalizeVector(&ax, &ay, &az);

    double bx = ny * az - nz * ay;
    double by = nz * ax - nx * az;
    double bz = nx * ay - ny * ax;
    NormalizeVector(&bx, &by, &bz);

    // Each output pointer may be null when the caller does not need that coordinate. The inputs
    // are passed by value, so an output may point to the variable that supplied x, y or z.
    if (wx)
        *wx = x * ax + y * bx + z * nx;
    if (wy)
        *wy = x * ay + y * by + z * ny;
    if (wz)
        *wz = x * az + y * bz + z * nz;
}

// True for an open line of two vertices whose first GetFlag1 check gives 0 and whose only segment
// is straight. A null line or a null first vertex gives false.
bool QVAutoCADUtils::IsSingleSegmentLine(const QVLine* line)
{
    if (!line || line->GetVertexCount() != 2 || line->IsClosed() || line->GetFlag1() != 0)
        return false;
    const QVCoordRecord* first = line->GetVertex(0);
    if (!first)
        return false;
    // Only the first vertex is asked, as in DXF polylines, where a bulge belongs to the segment
    // starting at its vertex. The tolerance absorbs rounding, and a NaN bulge fails both
    // comparisons.
    const double bulge = first->GetBulge();
    return bulge >= -1e-12 && bulge <= 1e-12;
}

// Names and block attributes.

namespace {
constexpr int kLogMakeValidNameKind = 331;

constexpr wchar_t kLayerNameCharacters[] = L"<>/\\\":;?*|,`=";

// The set used for names of kind 0. Letters, digits, hyphen and underscore lie in the gaps between
// the ranges, and so does everything above 0x7E, so accented and non-Latin letters are kept.
bool InWideSet(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\r' || (c >= 0x20 && c <= 0x2C) || c == 0x2E || c == 0x2F ||
           (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x5E) || c == 0x60 || (c >= 0x7B && c <= 0x7E);
}

bool InNarrowSet(wchar_t c)
{
    static constexpr wchar_t kNarrow[] = L" \"*+,./:<=>?\\|";
    // The zero test is needed because wcschr also finds the terminator, which would put a null
    // character into the set.
    return c != 0 && std::wcschr(kNarrow, c) != nullptr;
}

const wchar_t* AttributeSuffix(std::uint32_t type)
{
    if (type == 2)
        return L"N003000";
    if (type == 3)
        return L"N006006";
    return L"C016000";
}

// The getters return references, so their empty answer must outlive the call; a local static does,
// and its initialization is thread-safe.
const zvl::WString& EmptyText()
{
    static const zvl::WString empty;
    return empty;
}
} // namespace

// Replaces each listed character with an underscore, so the length stays the same. The log gets
// one line per distinct character, showing the name as changed so far: "A/B:C" logs "A/B:C" for
// the slash, then "A_B:C" for the colon, and returns "A_B_C". An empty name stays empty, unlike in
// MakeValidName.
zvl::WString QVAutoCADUtils::MakeValidLayerName(const zvl::WString& name)
{
    zvl::WString result(name);
    for (const wchar_t* p = kLayerNameCharacters; *p; ++p) {
        if (name.Find(*p) < 0)
            continue;
        // The vertical bar is replaced as well, but without a log line.
        if (*p != L'|')
            zvl::LogFormat("Autocad DWG/DXF Export Error: The layer %ls contains invalid symbols!", result.c_str());
        for (wchar_t& c : result.str()) {
            if (c == *p)
                c = L'_';
        }
    }
    return result;
}

// Kind 0 replaces the wide set, kind 1 the narrow one, and kind 2 changes nothing but an empty
// name. "A-1 (B)" becomes "A-1__B_" for kind 0 and "A-1_(B)" for kind 1. Different names can end
// up equal, as nothing here keeps them distinct.
zvl::WString QVAutoCADUtils::MakeValidName(QVCadNameKind kind, const zvl::WString& name, bool apply) const
{
    if (!apply)
        return name;
    // Comes before the kind check, so an empty name becomes "0" even for an unknown kind. With
    // apply false it stays empty.
    if (name.IsEmpty())
        return zvl::WString(L"0");
    if (kind != 0 && kind != 1 && kind != 2) {
        zvl_err_log(kSource, kLogMakeValidNameKind, "");
        return name;
    }
    zvl::WString out(name);
    if (kind == 2)
        return out;
    for (wchar_t& c : out.str()) {
        if (kind == 0 ? InWideSet(c) : InNarrowSet(c))
            c = L'_';
    }
    return out;
}

zvl::WString QVAutoCADUtils::MakeValidName(const zvl::WString& name) const
{
    return MakeValidName(0, name, true);
}

// Joins the attributes of all codes as name=value pairs with a bar between them, for example
// "HEIGHT=12|KIND=OAK". Codes without a definition are skipped, and a name that occurs in several
// codes is repeated. A null object gives an empty text.
zvl::WString QVAutoCADUtils::BuildAttributeText(const QVDataObject* object)
{
    zvl::WString text;
    if (!object)
        return text;
    for (int i = 0; i < object->GetCodeCount(); ++i) {
        const QVPointCode* code = object->GetCode(i);
        const QVFeatureCode* feature = code ? code->GetDefinition() : nullptr;
        if (!feature)
            continue;
        for (int a = 0; a < feature->GetAttributeDefinitionCount(); ++a) {
            const QVAttributeDefinition* def = feature->GetAttributeDefinition(a);
            if (!def)
                continue;
            // Testing the text instead of the counters keeps a stray bar out when earlier codes or
            // definitions were skipped.
            if (!text.IsEmpty())
                text += L"|";
            zvl::WString value = code->GetValueText(a);
            // An attribute without a value of its own shows the default of its definition;
            // QVBlockAttributeTags keeps such a value empty.
            if (value.IsEmpty())
                value = def->GetDefaultValue();
            text += def->GetName();
            text += L"=";
            text += value;
        }
    }
    return text;
}

// Works in two passes: the first counts the pairs, the second fills them. Both must apply the same
// rule, one pair per attribute definition and one for a code without any, or slot would run past
// the end of m_pairs.
QVBlockAttributeTags::QVBlockAttributeTags(const QVDataObject* object)
{
    if (!object || object->GetCodeCount() == 0)
        return;
    std::size_t total = 0;
    for (int i = 0; i < object->GetCodeCount(); ++i) {
        const QVPointCode* code = object->GetCode(i);
        const QVFeatureCode* feature = code ? code->GetDefinition() : nullptr;
        const int n = feature ? feature->GetAttributeDefinitionCount() : 0;
        // A code with no definition or no attributes still takes one pair, which carries its code
        // name.
        total += n >= 1 ? static_cast<std::size_t>(n) : 1;
    }
    if (total == 0)
        return;
    m_pairs.resize(total);
    std::size_t slot = 0;
    for (int i = 0; i < object->GetCodeCount(); ++i) {
        const QVPointCode* code = object->GetCode(i);
        const QVFeatureCode* feature = code ? code->GetDefinition() : nullptr;
        const zvl::WString codeName = feature ? feature->GetName() : zvl::WString();
        const int n = feature ? feature->GetAttributeDefinitionCount() : 0;
        if (n >= 1) {
            for (int a = 0; a < n; ++a) {
                const QVAttributeDefinition* def = feature->GetAttributeDefinition(a);
                // The slot advances before the null check below, because the first pass counted
                // missing definitions too.
                auto& pair = m_pairs[slot++];
                // A missing definition leaves its pair empty.
                if (!def)
                    continue;
                zvl::WString tag = def->GetName();
                // The tag keeps just the part after the dot. A definition "TREE.HEIGHT" of type 3
                // in a feature named "T1" gives the tag "HEIGHT:T1:N006006".
                const int dot = tag.Find(L'.');
                if (dot >= 0)
                    tag = tag.Mid(dot + 1);
                pair.first = tag + L":" + codeName + L":" + AttributeSuffix(def->GetType());
                pair.second = code->GetValueText(a);
            }
        } else {
            auto& pair = m_pairs[slot++];
            pair.first = L"CODENAME";
            // The number is the position of the code in the object, not a count of these pairs. If
            // codes 0 and 2 have no attributes, their tags are "CODENAME" and "CODENAME2"; the
            // first carries no number.
            if (i != 0)
                pair.first += zvl::WString::FromInt(i);
            pair.second = codeName;
        }
    }
}

QVBlockAttributeTags& QVBlockAttributeTags::operator=(QVBlockAttributeTags&& other) noexcept
{
    if (this != &other) {
        m_pairs = std::move(other.m_pairs);
        // A moved-from vector is only guaranteed to be valid, so clearing it makes sure the source
        // ends up without pairs. The self check above keeps this line from wiping the object's own
        // pairs.
        other.m_pairs.clear();
    }
    return *this;
}

// The reference points into m_pairs and is valid until the object is assigned to or destroyed. An
// index out of range gives a shared empty text.
const zvl::WString& QVBlockAttributeTags::GetAttributeTag(int i) const
{
    if (i < 0 || i >= GetAttributesCount())
        return EmptyText();
    return m_pairs[static_cast<std::size_t>(i)].first;
}

// An empty answer has several causes: an index out of range, a missing definition, or an attribute
// or code name that is itself empty.
const zvl::WString& QVBlockAttributeTags::GetAttributeValue(int i) const
{
    if (i < 0 || i >= GetAttributesCount())
        return EmptyText();
    return m_pairs[static_cast<std::size_t>(i)].second;
}

} // namespace zvl::qv
