/*
 * Checks how the block of a line style, drawn along the Y axis over one pattern length, is turned
 * into dashes, gaps and a compact byte shape. The helpers build objects from plain numbers, and
 * Style ties a line style to a fresh block that the tests fill. The layout tests read how the
 * pattern splits into leading dashes and gaps, a middle part and trailing ones; the encoding tests
 * compare byte counts and single bytes. Layout values are signed: positive for a dash, negative
 * for a gap.
 */
#include "qvObjects/QVLineStyleShapes.h"

#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVCustomSymbols.h"
#include "qvObjects/QVObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace zvl::qv;

namespace {

QVCoordRecord At(double x, double y)
{
    QVCoordRecord r(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
    r.SetXYZ(x, y, 0.0);
    return r;
}

// Returns a raw pointer, so the caller hands the line to a block through Style::Add or wraps it in
// a unique_ptr.
QVLine* Polyline(std::initializer_list<std::pair<double, double>> points)
{
    auto* line = new QVLine(false);
    for (auto [x, y] : points)
        line->AddVertex(At(x, y), false);
    return line;
}

QVCircle* Circle(double x, double y, double r)
{
    auto* c = new QVCircle();
    c->GetCoordRecord()->SetXYZ(x, y, 0.0);
    c->SetValue(0, r);
    return c;
}

// The style and this struct share one block, so objects added after SetBlock still count. The
// origin at zero makes Y coordinates equal to positions along the pattern.
struct Style
{
    std::shared_ptr<QVCustomLineStyle> style = std::make_shared<QVCustomLineStyle>();
    std::shared_ptr<QVBlockDefinition> block = std::make_shared<QVBlockDefinition>();
    Style(const wchar_t* name, double length)
    {
        style->SetName(name);
        style->SetLength(length);
        style->SetBlock(block);
        block->SetOrigin(QVCoordTriple(0, 0, 0));
    }
    void Add(QVDataObject* o) { block->AddObject(o); }
};

} // namespace

// On a pattern of length 10 the line from 0 to 2 is the start dash, the circle at 5 with radius 1
// covers 4 to 6, and the line from 8 to 10 is the end dash. The gaps are 4 - 2 and 8 - 6, both
// stored as -2.
TEST(LineStyleShapes, WorkedExampleDot)
{
    Style s(L"DOT", 10.0);
    s.Add(Polyline({{0, 0}, {0, 2}}));
    s.Add(Circle(0, 5, 1));
    s.Add(Polyline({{0, 8}, {0, 10}}));

    QVShapeLayout layout{};
    ComputePatternLayout(*s.style, layout, nullptr);
    EXPECT_NE(layout.startLine, nullptr);
    EXPECT_NE(layout.endLine, nullptr);
    ASSERT_EQ(layout.startCount, 2);
    EXPECT_DOUBLE_EQ(layout.startValues[0], 2.0);
    EXPECT_DOUBLE_EQ(layout.startValues[1], -2.0);
    ASSERT_EQ(layout.endCount, 2);
    // End values follow the pattern order, gap before dash, which mirrors the start side.
    EXPECT_DOUBLE_EQ(layout.endValues[0], -2.0);
    EXPECT_DOUBLE_EQ(layout.endValues[1], 2.0);
    EXPECT_DOUBLE_EQ(layout.base, 4.0);
    EXPECT_DOUBLE_EQ(layout.end, 6.0);
    EXPECT_DOUBLE_EQ(layout.length, 2.0);

    std::uint8_t out[64] = {};
    ASSERT_EQ(EncodeShape(*s.style, out, 64), 16);
    // Three name characters and a zero, an 11-byte record for the circle and a closing zero make
    // 16. Counted from 0 within the record, byte 3 is the distance from base, (5 - 4) * 20, byte 4
    // is x plus radius, (0 + 1) * 20, and byte 7 is the radius times 20. The two dashes get no
    // record.
    const std::uint8_t expected[16] = {'D', 'O', 'T', 0, 5, 2, 8, 20, 20, 1, 0x0A, 20, 0x20, 2, 6, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 16), std::vector<std::uint8_t>(expected, expected + 16));
}

TEST(LineStyleShapes, SingleBaselineSegmentIsStartNotEnd)
{
    Style s(L"AB", 5.0);
    s.Add(Polyline({{0, 0}, {0, 2}}));
    QVShapeLayout layout{};
    ComputePatternLayout(*s.style, layout, nullptr);
    EXPECT_NE(layout.startLine, nullptr);
    EXPECT_EQ(layout.endLine, nullptr);
    ASSERT_EQ(layout.startCount, 1);
    EXPECT_DOUBLE_EQ(layout.startValues[0], 2.0);
    ASSERT_EQ(layout.endCount, 1);
    // Without an end line the rest of the pattern is one gap, 2 - 5 = -3, and the middle part
    // shrinks to nothing at 2.
    EXPECT_DOUBLE_EQ(layout.endValues[0], -3.0);
    EXPECT_DOUBLE_EQ(layout.base, 2.0);
    EXPECT_DOUBLE_EQ(layout.end, 2.0);
    EXPECT_DOUBLE_EQ(layout.length, 0.0);
    std::uint8_t out[32];
    // The only line is a dash, so just the two name characters and two zeros are written.
    EXPECT_EQ(EncodeShape(*s.style, out, 32), 2 + 2);
}

TEST(LineStyleShapes, OffBaselineLineGivesOneStartGap)
{
    Style s(L"X", 10.0);
    s.Add(Polyline({{0.002, 1}, {0.002, 3}}));
    QVShapeLayout layout{};
    ComputePatternLayout(*s.style, layout, nullptr);
    // An x of 0.002 is already too far from the axis for a dash. The line belongs to the middle
    // part, and only the gap from 0 to 1 comes before it.
    EXPECT_EQ(layout.startLine, nullptr);
    ASSERT_EQ(layout.startCount, 1);
    EXPECT_DOUBLE_EQ(layout.startValues[0], -1.0);
    EXPECT_DOUBLE_EQ(layout.base, 1.0);
}

TEST(LineStyleShapes, PolylineSegmentsAndArcs)
{
    Style s(L"P", 100.0);
    s.Add(Polyline({{1, 0}, {1, 1}, {2, 1}, {2, 3}}));
    auto* arc = new QVArc();
    arc->GetCoordRecord()->SetXYZ(5, 50, 0);
    arc->SetValue(0, 10.0);
    s.Add(arc);
    auto* text = new QVText();
    s.Add(text);

    std::vector<QVDataObject*> primitives;
    // Four vertices give three segments, the arc is the fourth primitive, and the text is skipped.
    EXPECT_EQ(CollectShapePrimitives(*s.style, primitives), 4);
    std::pair<double, double> e;
    // The arc reaches its radius to both sides of the centre: 50 - 10 and 50 + 10.
    GetPrimitiveExtent(*primitives[3], e);
    EXPECT_DOUBLE_EQ(e.first, 40.0);
    EXPECT_DOUBLE_EQ(e.second, 60.0);
    GetPrimitiveExtent(*primitives[2], e);
    EXPECT_DOUBLE_EQ(e.first, 1.0);
    EXPECT_DOUBLE_EQ(e.second, 3.0);
    // The caller owns the collected objects. They are separate from the block's own, which is
    // encoded again below.
    for (QVDataObject* p : primitives)
        delete p;

    std::uint8_t out[128] = {};
    // Three segments of 11 bytes each; the arc writes nothing.
    EXPECT_EQ(EncodeShape(*s.style, out, 128), 2 + 33 + 1);
    EXPECT_TRUE(HasTextPrimitive(*s.style));
}

TEST(LineStyleShapes, TextsAndPointsOnlyGiveNothing)
{
    Style s(L"T", 1.0);
    s.Add(new QVText());
    s.Add(new QVPoint());
    std::uint8_t out[16];
    // With no primitive at all, not even the name is written.
    EXPECT_EQ(EncodeShape(*s.style, out, 16), 0);
    EXPECT_TRUE(HasTextPrimitive(*s.style));
    Style empty(L"E", 3.0);
    QVShapeLayout layout{};
    ComputePatternLayout(*empty.style, layout, nullptr);
    EXPECT_EQ(layout.startCount + layout.endCount, 0);
    EXPECT_DOUBLE_EQ(layout.base, 0.0);
    // In an empty block the middle part spans the whole pattern, from 0 to 3.
    EXPECT_DOUBLE_EQ(layout.end, 3.0);
    EXPECT_FALSE(HasTextPrimitive(*empty.style));
}

TEST(LineStyleShapes, UnsetBasePointCountsAsOrigin)
{
    Style s(L"U", 10.0);
    // An origin at the largest double stands for a base point never set. Subtracting it as a real
    // position would ruin the layout, so the results must match an origin of zero.
    const double unset = std::numeric_limits<double>::max();
    s.block->SetOrigin(QVCoordTriple(unset, unset, unset));
    s.Add(Circle(0, 5, 1));
    QVShapeLayout layout{};
    ComputePatternLayout(*s.style, layout, nullptr);
    EXPECT_DOUBLE_EQ(layout.base, 4.0);
    EXPECT_DOUBLE_EQ(layout.end, 6.0);
    std::uint8_t out[32];
    ASSERT_EQ(EncodeShape(*s.style, out, 32), 2 + 11 + 1);
    EXPECT_EQ(out[5], 20); // (5 - 4) * 20
}

TEST(LineStyleShapes, ScaleSteps)
{
    // In the rows with a positive extent, extent times scale stays within 127, the most a signed
    // byte holds: 31.6 * 4 = 126.4. Zero, negative and NaN extents fall back to the largest scale,
    // 20.
    const std::pair<double, double> cases[] = {
        {-1.0, 20}, {0.0, 20}, {6.1, 20}, {6.2, 10}, {12.1, 10}, {25.1, 5}, {31.6, 4}, {31.7, 2.5}, {50.1, 2.5},
        {50.2, 2}, {66.0, 1}, {126.9, 1}, {127.0, 1}, {254.0, 0.5}, {std::nan(""), 20},
    };
    for (auto [extent, scale] : cases)
        EXPECT_DOUBLE_EQ(ShapeScaleStep(extent), scale) << extent;
}

TEST(LineStyleShapes, PrimitiveBytesRoundAndWrap)
{
    const QVCoordTriple origin(0, 0, 0);
    std::uint8_t out[11] = {};
    std::unique_ptr<QVCircle> c(Circle(0, 0, 0.5));
    ASSERT_EQ(EncodeShapePrimitive(*c, origin, 20.0, out), 11);
    EXPECT_EQ(out[7], 10);
    EXPECT_EQ(out[4], 10); // (0 + 0.5) * 20

    std::unique_ptr<QVLine> line(Polyline({{0, 0}, {0, 10}}));
    // The scale is passed in, not derived from the extent, so 10 * 20 = 200 overflows a signed
    // byte and reads back as 200 - 256 = -56.
    ASSERT_EQ(EncodeShapePrimitive(*line, origin, 20.0, out), 11);
    EXPECT_EQ(out[7], 0xC8); // 200 wraps
    EXPECT_EQ(static_cast<std::int8_t>(out[7]), -56);

    // Radius cut towards zero, not rounded.
    std::unique_ptr<QVCircle> c2(Circle(0, 0, 0.099));
    // 0.099 * 10 = 0.99 becomes 0.
    ASSERT_EQ(EncodeShapePrimitive(*c2, origin, 10.0, out), 11);
    EXPECT_EQ(out[7], 0);

    std::uint8_t untouched[11] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    std::unique_ptr<QVLine> three(Polyline({{0, 0}, {0, 1}, {0, 2}}));
    // One call encodes a single segment, so a line with three vertices must be split first, as
    // CollectShapePrimitives does. Refusals return 0 before anything is written, which the sevens
    // prove.
    EXPECT_EQ(EncodeShapePrimitive(*three, origin, 1.0, untouched), 0);
    std::unique_ptr<QVCircle> bad(Circle(std::nan(""), 0, 1));
    EXPECT_EQ(EncodeShapePrimitive(*bad, origin, 1.0, untouched), 0);
    EXPECT_EQ(EncodeShapePrimitive(*c, origin, std::numeric_limits<double>::infinity(), untouched), 0);
    for (std::uint8_t b : untouched)
        EXPECT_EQ(b, 7);
}

// Faults mended: no block, a name that does not fit, a segment whose vertices merged.
TEST(LineStyleShapes, UnsafeInputsAreRefused)
{
    QVCustomLineStyle bare;
    bare.SetName(L"NOBLOCK");
    std::vector<QVDataObject*> primitives;
    EXPECT_EQ(CollectShapePrimitives(bare, primitives), 0);
    QVShapeLayout layout{};
    ComputePatternLayout(bare, layout, nullptr);
    EXPECT_EQ(layout.startCount, 0);
    EXPECT_EQ(layout.length, 0.0);
    std::uint8_t out[16] = {};
    EXPECT_EQ(EncodeShape(bare, out, 16), 0);
    EXPECT_FALSE(HasTextPrimitive(bare));

    Style s(L"LONGNAME", 10.0);
    s.Add(Circle(0, 5, 1));
    // The buffer is larger than the capacities passed below, so a write past the limit would show
    // as a changed 0xEE.
    std::vector<std::uint8_t> small(12, 0xEE);
    EXPECT_EQ(EncodeShape(*s.style, small.data(), 9), 0); // 8 + 2 > 9
    for (std::uint8_t b : small)
        EXPECT_EQ(b, 0xEE);
    EXPECT_EQ(EncodeShape(*s.style, small.data(), -3), 0);
    // Exactly fitting name: written, the group left out.
    EXPECT_EQ(EncodeShape(*s.style, small.data(), 10), 10);
    EXPECT_EQ(small[9], 0);
    EXPECT_EQ(small[10], 0xEE);

    Style merged(L"M", 10.0);
        // A line through two points at one position: its segment merges into one vertex.
    auto* refs = new QVLine(true);
    for (int i = 0; i < 2; ++i)
    {
        auto point = std::make_unique<QVPoint>();
        point->GetCoordRecord()->SetXYZ(0, 0, 0);
        refs->AddVertexRef(std::move(point));
    }
    merged.Add(refs);
    // The stored line still reports two vertices; they merge only when its segment is built.
    ASSERT_EQ(static_cast<QVLine&>(*merged.block->GetObject(0)).GetVertexCount(), 2);
    QVShapeLayout m{};
    ComputePatternLayout(*merged.style, m, nullptr);
    EXPECT_EQ(m.startLine, nullptr);
    EXPECT_EQ(m.endLine, nullptr);
    std::uint8_t mout[16];
    // One name character and two zeros: the merged segment counts as a primitive but adds no
    // record.
    EXPECT_EQ(EncodeShape(*merged.style, mout, 16), 3);
}

TEST(LineStyleShapes, BlockOfEveryKindKeepsOnlyLinesArcsAndCircles)
{
    Style s(L"ALL", 10.0);
    s.Add(new QVPoint());
    s.Add(new QVAnnotatedPoint());
    s.Add(new QVPointList());
    auto* area = new QVArea(false);
    area->AddVertex(At(0, 0));
    area->AddVertex(At(0, 1));
    s.Add(area);
    s.Add(new QVArc());
    s.Add(new QVText());
    s.Add(Circle(0, 5, 1));
    s.Add(new QVBlockReference());
    s.Add(new QVMultiCoordPoint());
    s.Add(new QVLine(false)); // no vertices
    std::vector<QVDataObject*> primitives;
    // Only the arc and the circle remain, since a line without vertices has no segment to give.
    EXPECT_EQ(CollectShapePrimitives(*s.style, primitives), 2);
    for (QVDataObject* p : primitives)
        delete p;
    std::uint8_t out[64];
    // Three name characters with their zero, the circle's record and the closing zero; the arc
    // adds no bytes.
    EXPECT_EQ(EncodeShape(*s.style, out, 64), 4 + 11 + 1);
    EXPECT_TRUE(HasTextPrimitive(*s.style));
}
