/*
 * Pins down the tables and rules in QVAutoCADUtils that turn palette indices, unit codes, line
 * types, line weights and extrusion directions into drawing values and back. Most tests walk a
 * table of inputs and expected results against one object, and print the input when a case fails.
 * The unit tests go through the stored code: a setter normalises or refuses a value, and the
 * getters then show the stored code or its AutoCAD counterpart. A LogCapture alongside checks
 * which conversions leave a numbered message under the shared source name and which stay silent.
 */
#include "qvUtils/QVAutoCADUtils.h"

#include "qvObjects/QVObjects.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

constexpr const char* kSource = "qvUtils/QVAutoCADUtils";

// Red sits in the low byte, so Packed(255, 127, 127) is 0x7F7FFF. Nothing is masked, so a
// component above 255 would spill into the next one.
constexpr std::uint32_t Packed(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return r | g << 8 | b << 16;
}

} // namespace

TEST(AutoCADPalette, SpotValues)
{
    const QVAutoCADUtils u;
    struct Case
    {
        int index;
        std::uint32_t rgb;
    };
    // Indices 0, 7 and 255 are black, and so is every index tried outside 0 to 255. The two int
    // limits are there to catch a range check that covers one end only or overflows.
    const Case cases[] = {
        {0, 0},
        {1, 0x0000FF},
        {5, 0xFF0000},
        {7, 0},
        {8, Packed(128, 128, 128)},
        {9, Packed(192, 192, 192)},
        {10, Packed(255, 0, 0)},
        {11, Packed(255, 127, 127)},
        {19, Packed(76, 38, 38)},
        {20, Packed(255, 63, 0)},
        {21, Packed(255, 159, 127)},
        {60, Packed(191, 255, 0)},
        {110, Packed(0, 255, 127)},
        {149, Packed(38, 66, 76)},
        {249, Packed(76, 38, 47)},
        {250, Packed(51, 51, 51)},
        {254, Packed(214, 214, 214)},
        {255, 0},
        {-1, 0},
        {256, 0},
        {std::numeric_limits<int>::min(), 0},
        {std::numeric_limits<int>::max(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u.GetColorRGB(c.index), c.rgb) << "index " << c.index;
    // A newly built object starts with both unit codes at 0.
    EXPECT_EQ(u.GetAngleUnits(), 0u);
    EXPECT_EQ(u.GetDistanceUnits(), 0u);
}

// Every hue entry against the level/saturation rule, in integer arithmetic (factors in quarters).
TEST(AutoCADPalette, HueEntriesFollowTheRule)
{
    const QVAutoCADUtils u;
    // Each hue has five brightness levels, and each level takes two entries: the full colour at
    // the even index and a paler one at the odd index after it.
    const std::uint32_t levels[5] = {255, 204, 153, 127, 76};
    // 24 hues of ten entries each cover indices 10 to 249.
    for (std::uint32_t h = 0; h < 24; ++h)
    {
        // The colour wheel is split into six sectors of four hues, and k is the number of quarter
        // steps into the sector. In each sector one component stays at 4 quarters, one at 0, and
        // the third rises or falls with k.
        const std::uint32_t k = h % 4;
        std::uint32_t f[3];
        switch (h / 4)
        {
        case 0: f[0] = 4, f[1] = k, f[2] = 0; break;
        case 1: f[0] = 4 - k, f[1] = 4, f[2] = 0; break;
        case 2: f[0] = 0, f[1] = 4, f[2] = k; break;
        case 3: f[0] = 0, f[1] = 4 - k, f[2] = 4; break;
        case 4: f[0] = k, f[1] = 0, f[2] = 4; break;
        default: f[0] = 4, f[1] = 0, f[2] = 4 - k; break;
        }
        for (int l = 0; l < 5; ++l)
        {
            const std::uint32_t v = levels[l];
            // For h = 13 and l = 4 this is 10 + 130 + 8 = 148, so the paler partner is 149.
            const int index = 10 + 10 * static_cast<int>(h) + 2 * l;
            // Multiplying before dividing keeps the fraction until one final truncation. Index 20
            // has h = 1 and factors 4, 1, 0, so its green is 255 * 1 / 4 = 63.
            EXPECT_EQ(u.GetColorRGB(index), Packed(v * f[0] / 4, v * f[1] / 4, v * f[2] / 4)) << index;
            // The paler entry averages each factor with full strength, which is why the divisor is
            // 8. Index 21 gets 255 * 5 / 8 = 159 for green and 255 * 4 / 8 = 127 for blue.
            EXPECT_EQ(u.GetColorRGB(index + 1),
                      Packed(v * (4 + f[0]) / 8, v * (4 + f[1]) / 8, v * (4 + f[2]) / 8))
                << index + 1;
        }
    }
}

TEST(AutoCADPalette, NearestColour)
{
    const QVAutoCADUtils u;
    struct Case
    {
        std::uint32_t rgb;
        int index;
    };
    // Inputs are packed with red lowest, so 0x0000FF is pure red. The search measures closeness
    // rather than equality, and a black winner is reported as 250.
    const Case cases[] = {
        {0, 250},                        // black is index 0, never answered
        {Packed(10, 10, 10), 250},       // nearest entry is 0
        {0x0000FF, 1},                   // not the equal entry 10
        {0xFFFFFF, 254},                 // no white entry; 7 and 255 are black
        {Packed(0, 255, 127), 110},
        {0xAB0000FF, 1},                 // bits 24-31 ignored
        {0xFF00FF7F, 70},                // (127, 255, 0)
        {Packed(250, 250, 0), 2},
        {Packed(52, 52, 52), 250},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u.GetNearestColorIndex(c.rgb), c.index) << std::hex << c.rgb;
}

// Every entry's own colour finds that entry, unless a lower index has the same colour.
TEST(AutoCADPalette, OwnColourFindsLowestEqualEntry)
{
    const QVAutoCADUtils u;
    for (int i = 0; i < 256; ++i)
    {
        const std::uint32_t rgb = u.GetColorRGB(i);
        int lowest = 0;
        // The scan needs no bound, because it stops at i at the latest.
        while (u.GetColorRGB(lowest) != rgb)
            ++lowest;
        // Entries 0, 7 and 255 share black, so for them the scan ends at 0 and the expected answer
        // is 250.
        EXPECT_EQ(u.GetNearestColorIndex(rgb), lowest == 0 ? 250 : lowest) << "index " << i;
    }
    // These six full-strength hues repeat the colours of entries 1 to 6, and the lower index must
    // win. For 50, 50 / 40 + 1 = 2.
    for (int twin : {10, 50, 90, 130, 170, 210})
        EXPECT_EQ(u.GetNearestColorIndex(u.GetColorRGB(twin)), twin / 40 + 1);
}

TEST(AutoCADUtils, CopyAndAssignmentCarryPaletteAndCodes)
{
    QVAutoCADUtils a;
    a.SetAngleUnits(1);
    a.SetDistanceUnits(12);
    const QVAutoCADUtils copy(a);
    EXPECT_EQ(copy.GetAngleUnits(), 1u);
    EXPECT_EQ(copy.GetDistanceUnits(), 12u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(copy.GetColorRGB(i), a.GetColorRGB(i));
    // The copy must keep the bounds behaviour as well as the 256 entries.
    EXPECT_EQ(copy.GetColorRGB(256), 0u);

    QVAutoCADUtils b;
    b = a;
    EXPECT_EQ(b.GetAngleUnits(), 1u);
    EXPECT_EQ(b.GetDistanceUnits(), 12u);
    // The reference names b itself, so the next assignment is a self-assignment, which must leave
    // codes and palette intact.
    QVAutoCADUtils& self = b;
    b = self;
    EXPECT_EQ(b.GetAngleUnits(), 1u);
    EXPECT_EQ(b.GetColorRGB(254), Packed(214, 214, 214));
}

TEST(AutoCADUnits, SettersReplaceTheAmbiguousCodes)
{
    QVAutoCADUtils u;
    // Only angle code 2 changes on the way in: it is stored as 3.
    const std::pair<int, std::uint32_t> angles[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 4}, {6, 6}};
    for (auto [in, stored] : angles)
    {
        u.SetAngleUnits(in);
        EXPECT_EQ(u.GetAngleUnits(), stored) << in;
    }
    // Distance codes 3 and 4 collapse to 1 and 2, while the others listed are stored as given.
    const std::pair<int, std::uint32_t> distances[] = {{0, 0}, {3, 1}, {4, 2}, {5, 5}, {27, 27}};
    for (auto [in, stored] : distances)
    {
        u.SetDistanceUnits(in);
        EXPECT_EQ(u.GetDistanceUnits(), stored) << in;
    }
}

TEST(AutoCADUnits, DistanceCodeToAutoCAD)
{
    // Stored codes 3 and 4 are never stored, so the logged middle of the table shows through 5 and 6.
    const int expected[28] = {6, 2, 2, 6, 6, 6, 6, 3, 1, 22, 4, 5, 7, 8, 9, 10, 23, 11, 12, 13, 14,
                              15, 16, 17, 18, 19, 20, 6};
    QVAutoCADUtils u;
    for (int code = 0; code < 28; ++code)
    {
        // The setter would store 1 or 2 for these codes, so their slots in the table could not
        // match. They only keep the later entries at their right positions.
        if (code == 3 || code == 4)
            continue;
        // A new capture for each code keeps the counts below from adding up over the loop.
        LogCapture cap;
        u.SetDistanceUnits(code);
        EXPECT_EQ(u.GetAutoCADDistanceUnits(), expected[code]) << code;
        // A result of 6 does not by itself mean a message: codes 0 and 27 also give 6, but
        // silently.
        const bool logged = code == 5 || code == 6;
        EXPECT_EQ(cap.Count(kSource, 510), logged ? 1u : 0u) << code;
        // The unfiltered count shows that no other message came along with the expected one.
        EXPECT_EQ(cap.Count(), logged ? 1u : 0u) << code;
    }
    // Values beyond either end of the table fall back to 6 and are logged too.
    for (int code : {28, 100, -1})
    {
        LogCapture cap;
        u.SetDistanceUnits(code);
        EXPECT_EQ(u.GetAutoCADDistanceUnits(), 6) << code;
        EXPECT_TRUE(cap.Has(kSource, 510)) << code;
    }
}

TEST(AutoCADUnits, AutoCADToDistanceCode)
{
    struct Case
    {
        int acad;
        int hint;
        std::uint32_t stored;
    };
    // The second number is a hint that matters only where one AutoCAD code stands for several
    // stored ones. Code 0 takes the hint itself, with 3 and 4 turned into 1 and 2; code 1 gives 8
    // if hinted and otherwise 9; code 2 gives 2 for hints 2 and 4 and otherwise 1. Code 6 gives 0
    // even with hint 5.
    const Case cases[] = {
        {0, 0, 0},   {0, 3, 1},   {0, 4, 2},   {0, 15, 15}, {0, 99, 99}, {1, 8, 8},   {1, 0, 9},
        {1, 9, 9},   {2, 2, 2},   {2, 4, 2},   {2, 0, 1},   {2, 1, 1},   {3, 0, 7},   {4, 0, 10},
        {5, 0, 11},  {6, 5, 0},   {7, 0, 12},  {8, 0, 13},  {9, 0, 14},  {10, 0, 15}, {11, 0, 17},
        {12, 0, 18}, {13, 0, 19}, {14, 0, 20}, {15, 0, 21}, {16, 0, 22}, {17, 0, 23}, {18, 0, 24},
        {19, 0, 25}, {20, 0, 26}, {22, 0, 9},
    };
    LogCapture cap;
    for (const Case& c : cases)
    {
        QVAutoCADUtils u;
        // No row expects 16, so a setter that silently did nothing would fail here.
        u.SetDistanceUnits(16);
        u.SetAutoCADDistanceUnits(c.acad, c.hint);
        EXPECT_EQ(u.GetDistanceUnits(), c.stored) << c.acad << "/" << c.hint;
    }
    EXPECT_EQ(cap.Count(), 0u);

    for (int acad : {21, 23, 24, 25, -1})
    {
        // The capture is shared by the whole loop, so it has to be emptied for the count to stand
        // for one code.
        cap.Clear();
        QVAutoCADUtils u;
        u.SetDistanceUnits(16);
        u.SetAutoCADDistanceUnits(acad, 2);
        // An unknown code must leave the earlier value alone and must not fall back to the hint.
        EXPECT_EQ(u.GetDistanceUnits(), 16u) << acad;
        EXPECT_EQ(cap.Count(kSource, 478), 1u) << acad;
    }
}

TEST(AutoCADUnits, AngleCodesBothWays)
{
    QVAutoCADUtils u;
    const std::pair<int, int> toAcad[] = {{0, 3}, {1, 2}, {3, 0}, {4, 1}};
    for (auto [code, acad] : toAcad)
    {
        LogCapture cap;
        u.SetAngleUnits(code);
        EXPECT_EQ(u.GetAutoCADAngleUnits(), acad) << code;
        EXPECT_EQ(cap.Count(), 0u);
    }
    // Unknown codes read as 0, the same answer as stored code 3, so only the message tells them
    // apart.
    for (int code : {5, 6, -1})
    {
        LogCapture cap;
        u.SetAngleUnits(code);
        EXPECT_EQ(u.GetAutoCADAngleUnits(), 0) << code;
        EXPECT_EQ(cap.Count(kSource, 432), 1u) << code;
    }

    const std::pair<int, std::uint32_t> fromAcad[] = {{0, 3}, {1, 4}, {2, 1}, {3, 0}};
    for (auto [acad, code] : fromAcad)
    {
        // Starting from 6, which no row expects, proves that the setter wrote the result.
        u.SetAngleUnits(6);
        u.SetAutoCADAngleUnits(acad, 1);
        EXPECT_EQ(u.GetAngleUnits(), code) << acad;
    }
    // Surveyor's units take the fallback as given, even the mils code 2.
    u.SetAutoCADAngleUnits(4, 2);
    // SetAngleUnits would have turned 2 into 3, so this is a way for code 2 to be stored.
    EXPECT_EQ(u.GetAngleUnits(), 2u);
    {
        LogCapture cap;
        // Stored code 2 reads as 0 without a message, unlike 5 and 6.
        EXPECT_EQ(u.GetAutoCADAngleUnits(), 0);
        EXPECT_EQ(cap.Count(), 0u);
    }
    for (int acad : {5, -1})
    {
        LogCapture cap;
        // The stored 1 differs from the fallback 0 passed next, so the check shows that a refused
        // code does not apply the fallback.
        u.SetAngleUnits(1);
        u.SetAutoCADAngleUnits(acad, 0);
        EXPECT_EQ(u.GetAngleUnits(), 1u) << acad;
        EXPECT_EQ(cap.Count(kSource, 419), 1u) << acad;
    }
}

TEST(AutoCADLineTypes, NamesAndIndices)
{
    const QVAutoCADUtils u;
    // Case is ignored, but the whole name must match: a trailing space is enough to miss. An
    // unknown or empty name gives 0, so 0 does not prove that the name was recognised.
    const std::pair<const wchar_t*, int> names[] = {
        {L"CONTINUOUS", 0}, {L"Continuous", 0}, {L"cOnTiNuOuS", 0}, {L"DASHED", 1},
        {L"dotted", 2},     {L"dashdotted", 3}, {L"DashDotDotted", 4}, {L"Dash-Dot", 0},
        {L"", 0},           {L"DASHED ", 0},
    };
    for (auto [name, index] : names)
        EXPECT_EQ(u.GetLineTypeIndex(name), index) << zvl::WString(name).ToUtf8();

    const std::pair<int, const wchar_t*> indices[] = {
        {0, L"Continuous"}, {1, L"DASHED"}, {2, L"DOTTED"}, {3, L"DASHDOTTED"},
        {4, L"DASHDOTDOTTED"}, {5, L"Continuous"}, {7, L"Continuous"}, {-1, L"Continuous"},
    };
    for (auto [index, name] : indices)
        EXPECT_EQ(u.GetLineTypeName(index).Compare(name), 0) << index;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(u.GetLineTypeIndex(u.GetLineTypeName(i)), i);
}

TEST(AutoCADLineWeights, ClassesAndWidths)
{
    const QVAutoCADUtils u;
    // Upper limits belong to the lower class: 30.0 is class 1 and 30.5 is class 2, with further
    // limits at 60, 90 and 106. NaN compares false with everything, so its class hangs on how the
    // comparisons are written; rewriting them must keep it at 1.
    const std::pair<double, int> widths[] = {
        {0.0, 1},   {30.0, 1},  {30.5, 2},  {60.0, 2},   {60.001, 3},   {90.0, 3},
        {90.5, 4},  {106.0, 4}, {106.1, 5}, {200.0, 5},  {-5.0, 1},     {-0.0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},   {std::numeric_limits<double>::infinity(), 5},
        {-std::numeric_limits<double>::infinity(), 1},
    };
    for (auto [w, cls] : widths)
        EXPECT_EQ(u.GetLineWeightClass(w), cls) << w;

    // Classes below 1 act as 1 and those above 6 as 6.
    const std::pair<int, int> classes[] = {{-1, 30}, {0, 30}, {1, 30}, {2, 60}, {3, 90},
                                           {4, 106}, {5, 140}, {6, 200}, {9, 200},
                                           {std::numeric_limits<int>::min(), 30},
                                           {std::numeric_limits<int>::max(), 200}};
    for (auto [cls, w] : classes)
        EXPECT_EQ(u.GetLineWeight(cls), w) << cls;
    // The round trip stops at 5 because class 6 has width 200, which maps back to class 5. Class 5
    // returns 140, which lies above the 106 limit.
    for (int cls = 1; cls <= 5; ++cls)
        EXPECT_EQ(u.GetLineWeightClass(u.GetLineWeight(cls)), cls);
}

TEST(AutoCADArbitraryAxis, ObjectToWorld)
{
    const QVAutoCADUtils u;
    const double a = 1.0 / std::sqrt(1.0001);            // extrusion (0.01, 0, 1): A = (a, 0, -0.01a)
    const double b = 1.0 / std::sqrt(1.0 + 1.0 / 4096.0); // extrusion (1/64, 0, 1): B = (-b, 0, b/64)
    struct Case
    {
        double n[3];
        double p[3];
        double w[3];
    };
    // The point is x * A + y * B + z * n, where A and B have unit length but n is used as given.
    // With n = (0.6, 0, 0.8), A is (0, 1, 0) and B is (-0.8, 0, 0.6), so (1, 2, 3) gives x = -1.6
    // + 1.8 = 0.2 and z = 1.2 + 2.4 = 3.6. A zero extrusion must give zeros, not the NaN that
    // dividing by its length would bring.
    const Case cases[] = {
        {{0, 0, 1}, {1, 2, 3}, {1, 2, 3}},
        {{0, 0, -1}, {1, 2, 3}, {-1, 2, -3}},
        {{1, 0, 0}, {1, 2, 3}, {3, 1, 2}},
        {{0.01, 0, 1}, {1, 2, 3}, {a + 0.03, 2, 3 - 0.01 * a}},
        // not below 1/64: the world z axis rule, A = (0, 1, 0)
        {{0.015625, 0, 1}, {1, 2, 3}, {-2 * b + 0.046875, 1, 2 * b / 64 + 3}},
        {{0.6, 0, 0.8}, {1, 2, 3}, {0.2, 1, 3.6}},
        {{0, 0.6, 0.8}, {1, 2, 3}, {-1, 0.2, 3.6}},
        {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // Starting from NaN makes the comparisons fail if an output is never written.
        double wx = NAN, wy = NAN, wz = NAN;
        u.ConvertOCSToWCS(c.p[0], c.p[1], c.p[2], c.n[0], c.n[1], c.n[2], &wx, &wy, &wz);
        EXPECT_NEAR(wx, c.w[0], 1e-12) << c.n[0] << "," << c.n[1] << "," << c.n[2];
        EXPECT_NEAR(wy, c.w[1], 1e-12) << c.n[0] << "," << c.n[1] << "," << c.n[2];
        EXPECT_NEAR(wz, c.w[2], 1e-12) << c.n[0] << "," << c.n[1] << "," << c.n[2];
    }
}

TEST(AutoCADUtils, SingleSegmentLineNeedsTwoOpenStraightVertices)
{
    struct Case
    {
        int vertices;
        bool closed;
        std::uint8_t flag1;
        double bulge;
        bool expected;
    };
    // A bulge of up to 1e-12 in either direction still counts as straight. A nonzero flag, a
    // closed line or any vertex count other than two rules the line out.
    const Case cases[] = {
        {2, false, 0, 0.0, true},
        {2, false, 0, 1e-13, true},
        {2, false, 0, -1e-12, true},
        {2, false, 0, 2e-12, false},
        {2, true, 0, 0.0, false},
        {2, false, 1, 0.0, false},
        {3, false, 0, 0.0, false},
        {1, false, 0, 0.0, false},
    };
    for (const Case& c : cases)
    {
        QVLine line(false);
        for (int i = 0; i < c.vertices; ++i)
        {
            QVCoordRecord vertex(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
            vertex.SetXYZ(i * 10.0, 0.0, 0.0);
            // A bulge belongs to the segment that starts at its vertex, so on an open two-vertex
            // line the first one shapes the only segment.
            vertex.SetBulge(i == 0 ? c.bulge : 0.0);
            line.AddVertex(vertex, false);
        }
        line.MarkClosed(c.closed);
        line.SetFlag1(c.flag1);
        EXPECT_EQ(QVAutoCADUtils::IsSingleSegmentLine(&line), c.expected)
            << c.vertices << " " << c.closed << " " << int(c.flag1) << " " << c.bulge;
    }
    EXPECT_FALSE(QVAutoCADUtils::IsSingleSegmentLine(nullptr));
}
