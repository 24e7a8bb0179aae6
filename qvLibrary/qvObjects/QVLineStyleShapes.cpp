/*
 * Turns one period of a custom line style's block into shape bytes, plus the dashes and gaps
 * around that shape. CollectShapePrimitives breaks the block into arcs, circles and two-vertex
 * lines; ComputePatternLayout sorts them along y, takes a baseline dash off either end and narrows
 * the range; ShapeScaleStep picks a scale from the length left. EncodeShape runs these steps in
 * that order and writes the rest with EncodeShapePrimitive. The layout points into the primitive
 * list it was computed from, so the two must be used together.
 */
#include "qvObjects/QVLineStyleShapes.h"

#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVCustomSymbols.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/Values.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace zvl::qv {

namespace {

constexpr double kBaselineTolerance = 0.001;

// A two-vertex line lying on the baseline x = 0, its vertices ordered by y.
bool BaselineSegment(const QVDataObject* object, QVCoordTriple& lo, QVCoordTriple& hi)
{
    if (!object || object->GetObjectType() != QVKindLine)
        return false;
    const auto* line = static_cast<const QVLine*>(object);
    // A segment whose vertices merged has no vertex 1: not on the baseline.
    if (line->GetVertexCount() < 2)
        return false;
    const QVCoordRecord* a = line->GetVertex(0);
    const QVCoordRecord* b = line->GetVertex(1);
    // The comparisons are negated so that a NaN x, for which both would be false, is turned away
    // too. z plays no part.
    if (!a || !b || !(std::fabs(a->x) < kBaselineTolerance) || !(std::fabs(b->x) < kBaselineTolerance))
        return false;
    lo = QVCoordTriple(a->x, a->y, a->z);
    hi = QVCoordTriple(b->x, b->y, b->z);
    if (lo.y > hi.y)
        std::swap(lo, hi);
    return true;
}

void Append(double* values, std::int32_t& count, double value)
{
    // A layout has three slots a side, enough for a gap, a dash and another gap; a value beyond
    // them is dropped.
    if (count < 3)
        values[count++] = value;
}

double Lower(const QVDataObject* p)
{
    std::pair<double, double> e;
    GetPrimitiveExtent(*p, e);
    return e.first;
}

double Upper(const QVDataObject* p)
{
    std::pair<double, double> e;
    GetPrimitiveExtent(*p, e);
    return e.second;
}

// The whole number of a rounded value; false when it is not finite or too large for a byte pattern.
bool Whole(double value, std::int64_t& out)
{
    // The bound stays below the largest 64-bit integer, about 9.2e18; casting a double outside the
    // integer's range would be undefined.
    if (!std::isfinite(value) || std::fabs(value) > 4.0e18)
        return false;
    out = static_cast<std::int64_t>(value);
    return true;
}

bool Rounded(double value, std::int64_t& out) { return std::isfinite(value) && Whole(zvl::Round(value, 0), out); }

// Keeps the low eight bits, so a negative number comes out in two's complement: -3 gives 0xFD.
std::uint8_t Byte(std::int64_t value) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFFu); }

// The block's base point; an axis that is not set counts as 0.
QVCoordTriple BasePoint(const QVBlockDefinition& block)
{
    const QVCoordTriple& o = block.GetOrigin();
    return QVCoordTriple(IsValidValue(o.x) ? o.x : 0.0, IsValidValue(o.y) ? o.y : 0.0, IsValidValue(o.z) ? o.z : 0.0);
}

struct OwnedPrimitives
{
    std::vector<QVDataObject*> items;
    ~OwnedPrimitives()
    {
        for (QVDataObject* p : items)
            delete p;
    }
};

} // namespace

std::int64_t CollectShapePrimitives(const QVCustomLineStyle& style, std::vector<QVDataObject*>& out)
{
    const std::shared_ptr<QVBlockDefinition>& block = style.GetBlock();
    if (!block)
        return static_cast<std::int64_t>(out.size());
    for (int i = 0; i < block->GetObjectCount(); ++i)
    {
        std::shared_ptr<QVDataObject> object = block->GetObject(i);
        if (!object)
            continue;
        const std::uint32_t kind = object->GetObjectType();
        if (kind == QVKindArc || kind == QVKindCircle)
        {
            if (QVDataObject* copy = object->Clone())
                out.push_back(copy);
        }
        else if (kind == QVKindLine)
        {
            const auto& line = static_cast<const QVLine&>(*object);
            const int n = line.GetVertexCount();
            // Four vertices give three segments, 0-1, 1-2 and 2-3; a line with fewer than two
            // gives none.
            for (int k = 0; k + 1 < n; ++k)
            {
                auto segment = std::make_unique<QVLine>(false);
                for (int j = k; j <= k + 1; ++j)
                    if (const QVCoordRecord* v = line.GetVertex(j))
                        segment->AddVertex(*v, false);
                out.push_back(segment.release());
            }
        }
    }
    return static_cast<std::int64_t>(out.size());
}

void GetPrimitiveExtent(const QVDataObject& primitive, std::pair<double, double>& out)
{
    out = {0.0, 0.0};
    switch (primitive.GetObjectType())
    {
    case QVKindLine:
    {
        const auto& line = static_cast<const QVLine&>(primitive);
        bool any = false;
        for (int i = 0; i < line.GetVertexCount(); ++i)
        {
            const QVCoordRecord* v = line.GetVertex(i);
            if (!v)
                continue;
            // The first vertex replaces the zeros set above; otherwise a line from y 4 to 6 would
            // answer (0, 6).
            if (!any)
                out = {v->y, v->y};
            out.first = std::min(out.first, v->y);
            out.second = std::max(out.second, v->y);
            any = true;
        }
        break;
    }
    case QVKindCircle:
    {
        const auto& circle = static_cast<const QVCircle&>(primitive);
        const double cy = circle.GetCoordRecord()->y;
        out = {cy - circle.GetRadius(), cy + circle.GetRadius()};
        break;
    }
    case QVKindArc:
    {
        const auto& arc = static_cast<const QVArc&>(primitive);
        const double cy = arc.GetCoordRecord()->y;
        // Counts GetValue(0) on both sides of the centre whichever part the arc covers: centre y 5
        // with value 2 gives (3, 7).
        out = {cy - arc.GetValue(0), cy + arc.GetValue(0)};
        break;
    }
    default:
        break;
    }
}

// Expects a fresh layout, since the counts and line pointers are not reset. Example with base 0
// and length 10: a baseline dash from 0 to 3, a circle from 5 to 7 and a baseline dash from 8 to
// 10. The start values become 3 and -2 with base 5, the end values -1 and 2 with end 7, and the
// length left for the shape is 2.
void ComputePatternLayout(const QVCustomLineStyle& style, QVShapeLayout& layout,
                          const std::vector<QVDataObject*>* primitives)
{
    const std::shared_ptr<QVBlockDefinition>& block = style.GetBlock();
    if (!block)
        return;
    OwnedPrimitives own;
    if (!primitives)
    {
        CollectShapePrimitives(style, own.items);
        primitives = &own.items;
    }

    const double base0 = BasePoint(*block).y;
    const double end0 = base0 + style.GetLength();
    layout.base = base0;
    layout.end = end0;
    layout.length = end0 - base0;

    std::vector<const QVDataObject*> byStart;
    std::vector<const QVDataObject*> byEnd;
    for (const QVDataObject* p : *primitives)
    {
        if (!p)
            continue;
        const double lo = Lower(p);
        const double hi = Upper(p);
        // Insertion keeps byStart ascending by lower y and byEnd descending by upper y, so each
        // front is the outermost primitive. On a tie the later one goes in front.
        auto s = std::find_if(byStart.begin(), byStart.end(), [&](const QVDataObject* q) { return Lower(q) >= lo; });
        byStart.insert(s, p);
        auto e = std::find_if(byEnd.begin(), byEnd.end(), [&](const QVDataObject* q) { return Upper(q) <= hi; });
        byEnd.insert(e, p);
    }

    QVCoordTriple a, b;
    if (!byStart.empty() && BaselineSegment(byStart.front(), a, b))
    {
        const double next = byStart.size() > 1 ? Lower(byStart[1]) : b.y;
        // The first dash leaves the shape only when nothing else starts below its top, give or
        // take the tolerance; an overlapped dash stays an ordinary primitive.
        if (byStart.size() == 1 || next > b.y || std::fabs(next - b.y) < kBaselineTolerance)
        {
            layout.startLine = byStart.front();
            if (a.y > base0 && std::fabs(a.y - base0) > kBaselineTolerance)
                Append(layout.startValues, layout.startCount, -(a.y - base0));
            // Only the part above the base counts as dash: from -1 to 3 with base 0 gives 3.
            Append(layout.startValues, layout.startCount, b.y - std::max(a.y, base0));
            if (next > b.y)
                Append(layout.startValues, layout.startCount, -(next - b.y));
            layout.base = next;
        }
    }

    QVCoordTriple c, d;
    if (!byEnd.empty() && BaselineSegment(byEnd.front(), c, d))
    {
        const double prev = byEnd.size() > 1 ? Upper(byEnd[1]) : c.y;
        const bool fits = byEnd.size() == 1 || c.y > prev || std::fabs(prev - c.y) < kBaselineTolerance;
        // A lone dash is at the front of both lists; the pointer test keeps it from being counted
        // at both ends.
        if (fits && byEnd.front() != layout.startLine)
        {
            layout.endLine = byEnd.front();
            if (c.y > prev)
                Append(layout.endValues, layout.endCount, -(c.y - prev));
            Append(layout.endValues, layout.endCount, d.y - c.y);
            if (end0 > d.y)
                Append(layout.endValues, layout.endCount, -(end0 - d.y));
            layout.end = prev;
        }
    }

    if (!layout.startLine && !byStart.empty())
    {
        const double lo = Lower(byStart.front());
        if (lo > base0 && std::fabs(lo - base0) > kBaselineTolerance)
        {
            layout.startValues[0] = -(lo - base0);
            layout.startCount = 1;
            layout.base = lo;
        }
    }
    // Also reached when the sole primitive is the start dash: a dash from 0 to 3 in a length of 10
    // gives the end value -7 and a remaining length of 0.
    if (!layout.endLine && !byEnd.empty())
    {
        const double hi = Upper(byEnd.front());
        if (end0 > hi && std::fabs(hi - end0) > kBaselineTolerance)
        {
            layout.endValues[0] = -(end0 - hi);
            layout.endCount = 1;
            layout.end = hi;
        }
    }
    layout.length = layout.end - layout.base;
}

// The factor shrinks in steps as the extent grows: 6.1 times 20 is 122, 31.6 times 4 is 126.4.
// From 127 up it brings the extent to 127, so 254 gives 0.5. The negated first test sends NaN to
// 20.
double ShapeScaleStep(double extent)
{
    if (!(extent > 6.1))
        return 20.0;
    if (extent <= 12.1)
        return 10.0;
    if (extent <= 25.1)
        return 5.0;
    if (extent <= 31.6)
        return 4.0;
    if (extent <= 50.1)
        return 2.5;
    if (extent < 66.0)
        return 2.0;
    if (extent < 127.0)
        return 1.0;
    return 127.0 / extent;
}

std::int16_t EncodeShapePrimitive(const QVDataObject& primitive, const QVCoordTriple& origin, double scale,
                                  std::uint8_t* out)
{
    if (!out)
        return 0;
    const std::uint32_t kind = primitive.GetObjectType();
    if (kind == QVKindLine)
    {
        const auto& line = static_cast<const QVLine&>(primitive);
        if (line.GetVertexCount() != 2)
            return 0;
        const QVCoordRecord* v0 = line.GetVertex(0);
        const QVCoordRecord* v1 = line.GetVertex(1);
        std::int64_t x0, y0, x1, y1;
        // Drawing y becomes the first byte coordinate and drawing x the second, so the pattern
        // runs along the first. With origin (0, 5) and scale 10, a line from (0, 5) to (1, 7)
        // gives 0, 0 and then the step 20, 10.
        if (!v0 || !v1 || !Rounded((v0->y - origin.y) * scale, x0) || !Rounded((v0->x - origin.x) * scale, y0) ||
            !Rounded((v1->y - origin.y) * scale, x1) || !Rounded((v1->x - origin.x) * scale, y1))
            return 0;
        // The step is the difference of the rounded ends, so the end lands on its own rounded
        // position.
        const std::uint8_t group[11] = {5, 2, 8, Byte(x0), Byte(y0), 1, 8, Byte(x1 - x0), Byte(y1 - y0), 2, 6};
        std::memcpy(out, group, sizeof group);
        return 11;
    }
    if (kind == QVKindCircle)
    {
        const auto& circle = static_cast<const QVCircle&>(primitive);
        const QVCoordRecord* centre = circle.GetCoordRecord();
        const double r = circle.GetRadius();
        std::int64_t x, y, q;
        // The group starts from the point at centre x plus radius, not from the centre. The radius
        // is cut, not rounded: 12.7 goes in as 12.
        if (!centre || !Rounded((centre->y - origin.y) * scale, x) || !Rounded((centre->x + r - origin.x) * scale, y) ||
            !Whole(std::trunc(r * scale), q))
            return 0;
        const std::uint8_t group[11] = {5, 2, 8, Byte(x), Byte(y), 1, 0x0A, Byte(q), 0x20, 2, 6};
        std::memcpy(out, group, sizeof group);
        return 11;
    }
    return 0;
}

std::uint16_t EncodeShape(const QVCustomLineStyle& style, std::uint8_t* out, std::int16_t maximum)
{
    const std::shared_ptr<QVBlockDefinition>& block = style.GetBlock();
    if (!block || !out)
        return 0;

    zvl::WString name = style.GetName();
    name.MakeUpper();
    const std::string bytes = name.ToLatin1();
    // The name, its zero byte and the final zero byte must fit.
    if (static_cast<long long>(bytes.size()) + 2 > static_cast<long long>(maximum))
        return 0;

    OwnedPrimitives primitives;
    CollectShapePrimitives(style, primitives.items);
    QVShapeLayout layout;
    // The same list must go in, because the loop below finds the start and end dash by comparing
    // pointers with its entries; separately collected copies would never match.
    ComputePatternLayout(style, layout, &primitives.items);

    QVCoordTriple origin = BasePoint(*block);
    // The leading dash and gap are kept out of the bytes, so the shape's coordinates begin where
    // they end.
    if (layout.startCount != 0)
        origin.y = layout.base;
    const double scale = ShapeScaleStep(layout.length);

    std::memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = 0;
    int pos = static_cast<int>(bytes.size()) + 1;

    for (const QVDataObject* p : primitives.items)
    {
        if (p == layout.startLine || p == layout.endLine)
            continue;
        std::uint8_t work[11];
        const int k = EncodeShapePrimitive(*p, origin, scale, work);
        // Leaves room for the closing zero. After a two-letter name pos is 3; with maximum 16 one
        // group passes, as 3 + 11 < 15, and the answer is 15. A group that does not fit is left
        // out.
        if (pos + k < static_cast<int>(maximum) - 1)
        {
            std::memcpy(out + pos, work, static_cast<std::size_t>(k));
            pos += k;
        }
    }
    if (primitives.items.empty())
        return 0;
    out[pos] = 0;
    return static_cast<std::uint16_t>(pos + 1);
}

bool HasTextPrimitive(const QVCustomLineStyle& style)
{
    const std::shared_ptr<QVBlockDefinition>& block = style.GetBlock();
    if (!block)
        return false;
    // Looks at the block itself, since CollectShapePrimitives leaves text out.
    for (int i = 0; i < block->GetObjectCount(); ++i)
    {
        std::shared_ptr<QVDataObject> object = block->GetObject(i);
        if (object && object->GetObjectType() == QVKindText)
            return true;
    }
    return false;
}

} // namespace zvl::qv
