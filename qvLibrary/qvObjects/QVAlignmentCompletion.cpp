// Completion of imported alignment parts, and elements made from mathematics-library elements.

#include "qvObjects/QVAlignment.h"

#include "qvObjects/QVObjects.h"
#include "qvUtils/QVGeometryUtils.h"
#include "zvlmath/Alignment.h"
#include "zvlmath/Rounding.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <type_traits>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVAlignmentPartsDictionary";
constexpr int kLineSpiralKind = 404;
constexpr int kLineSpiralRadii = 405;
constexpr int kLineLeftUnfilled = 406;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

bool Finite(double v) { return std::isfinite(v); }

// Library start point: the placed start when placed, else its own.
void StartOf(const zvl::math::HorizontalElement& e, double& x, double& y)
{
    if (e.IsResolved() && !e.GetPieces().empty())
    {
        x = e.GetPieces().front().x;
        y = e.GetPieces().front().y;
        return;
    }
    x = e.HasStartPoint() ? e.GetStartX() : 0.0;
    y = e.HasStartPoint() ? e.GetStartY() : 0.0;
}

void EndOf(const zvl::math::HorizontalElement& e, double& x, double& y)
{
    double sx = 0.0, sy = 0.0, dx = 0.0, dy = 0.0;
    StartOf(e, sx, sy);
    if (e.IsResolved())
    {
        double az = 0.0;
        e.GetResolvedEnd(x, y, az);
        return;
    }
    if (!e.GetEndOffset(dx, dy))
        dx = dy = 0.0;
    x = sx + dx;
    y = sy + dy;
}

double DirectionValue(const zvl::math::HorizontalElement& e)
{
    zvl::math::Angle a(0.0);
    e.GetStartDirection(a);
    return a.GetValue();
}

double LengthOf(const zvl::math::HorizontalElement& e)
{
    double l = 0.0;
    return e.GetLength(l) ? l : 0.0;
}

// End station of an element of a horizontal part.
bool EndStation(const QVHorizontalElement* e, double& out)
{
    if (!e)
        return false;
    switch (e->GetElementType())
    {
    case 0:
    {
        const auto* line = static_cast<const QVAlignmentLine*>(e);
        out = line->GetValue(2) + line->GetValue(1);
        return true;
    }
    case 1:
    {
        const auto* arc = static_cast<const QVAlignmentArc*>(e);
        out = arc->GetValue(4) + arc->GetValue(0);
        return true;
    }
    case 2:
    {
        const auto* spiral = static_cast<const QVAlignmentSpiral*>(e);
        out = spiral->GetValue(4) + spiral->GetValue(0);
        return true;
    }
    case 3:
    {
        const auto* pi = static_cast<const QVAlignmentPI*>(e);
        if (pi->GetExitSpiral())
            return EndStation(pi->GetExitSpiral(), out);
        if (pi->GetArc())
            return EndStation(pi->GetArc(), out);
        if (pi->GetEntrySpiral())
            return EndStation(pi->GetEntrySpiral(), out);
        if (pi->GetLine())
            return EndStation(pi->GetLine(), out);
        return false;
    }
    default: return false;
    }
}

QVHorizontalAlignment* Horizontal(QVAlignmentPart* part) { return dynamic_cast<QVHorizontalAlignment*>(part); }
QVVerticalAlignment* Vertical(QVAlignmentPart* part) { return dynamic_cast<QVVerticalAlignment*>(part); }

void CompleteArcPoint(QVAlignmentArc* arc)
{
    if (!arc || arc->IsPointSet(3))
        return;
    std::unique_ptr<QVAlignmentArc> temporary(
        CreateArcFromPoints(arc->GetPoint(0), arc->GetPoint(1), arc->GetPoint(2), arc->GetRotation()));
    if (temporary && temporary->IsPointSet(3))
        arc->SetPoint(3, temporary->GetPoint(3), zvl::WString());
}

void CompleteSpiralPoint(QVAlignmentSpiral* spiral)
{
    if (!spiral || spiral->IsPointSet(2))
        return;
    std::unique_ptr<QVAlignmentSpiral> temporary(CreateSpiral(spiral->GetPoint(0), spiral->GetValue(0),
                                                              spiral->GetValue(1), spiral->GetValue(6),
                                                              spiral->GetValue(3), spiral->GetRotation()));
    if (temporary && temporary->IsPointSet(2))
        spiral->SetPoint(2, temporary->GetPoint(2), zvl::WString());
}

// ---- completion of a chain from its curve ----

// What a joint of the chain's curve rests on: a position and a direction taken from the data, rather
// than from the library's defaults (start (0, 0), direction 0, a line's direction value 0 never given).
struct Footing
{
    bool position = false;
    bool direction = false;
};

bool Usable(const QVCoord2D& p) { return p.IsValid() && Finite(p.x) && Finite(p.y); }

template <class E>
bool HasPoint(const E& e, int index)
{
    return e.IsPointSet(index) && Usable(e.GetPoint(index));
}

// Whether the start point the conversion gave the library element comes from the element's own points.
bool OwnPointGiven(const QVHorizontalElement& e)
{
    // A line holding only its end point is set back from it along a direction that was never given.
    if (e.GetElementType() == 0)
        return HasPoint(static_cast<const QVAlignmentLine&>(e), 0);
    return true;
}

// Whether the start direction the conversion gave the library element comes from the element's data.
bool OwnDirectionGiven(const QVHorizontalElement& e, const zvl::math::HorizontalElement& converted)
{
    if (e.GetElementType() != 0)
        return true;
    const auto& line = static_cast<const QVAlignmentLine&>(e);
    if (line.HasDirection())
        return true;
    if (!HasPoint(line, 0) || !HasPoint(line, 1))
        return false;
    // Both points give the direction when their chord matches the length the line runs.
    double length = 0.0;
    zvl::math::Angle chord(0.0);
    const QVCoord2D& p0 = line.GetPoint(0);
    const QVCoord2D& p1 = line.GetPoint(1);
    return converted.GetLength(length) && length > 0.0 &&
           chord.SetFromChord({p0.x, p0.y}, {p1.x, p1.y}, 0.0, 0.0, length, 0);
}

Footing StartFooting(const QVHorizontalElement& e, const zvl::math::HorizontalElement& converted, Footing previous)
{
    if (e.GetElementType() > 2)
        return previous;
    if (!converted.HasOwnStart())
        return previous;
    Footing start;
    start.position = converted.HasStartPoint() ? OwnPointGiven(e) : previous.position;
    start.direction = converted.HasStartDirection() ? OwnDirectionGiven(e, converted) : previous.direction;
    return start;
}

// The footing after an element: a point of intersection turns its curves along the tangent from the
// previous end to its point.
Footing EndFooting(const zvl::math::HorizontalElement& placed, Footing start)
{
    if (placed.GetKind() == 3)
        return {start.position, placed.GetPieces().empty() ? start.direction : start.position};
    return {start.position && start.direction, start.direction};
}

// Start and end of an element as the placed curve gives them; directions in degrees. The turn is
// the end minus the start direction of the placed pieces, so it is exactly 0 where they do not turn.
struct Joint
{
    double x0 = 0.0, y0 = 0.0, a0 = 0.0;
    double x1 = 0.0, y1 = 0.0, a1 = 0.0;
    double turn = 0.0;
    double length = 0.0;
};

Joint JointOf(const zvl::math::HorizontalElement& placed, const zvl::math::HorizontalElement& converted)
{
    Joint j;
    placed.GetResolvedEnd(j.x1, j.y1, j.a1);
    j.x0 = j.x1;
    j.y0 = j.y1;
    j.a0 = j.a1;
    if (!placed.GetPieces().empty())
    {
        const zvl::math::CurvePiece& first = placed.GetPieces().front();
        j.x0 = first.x;
        j.y0 = first.y;
        j.a0 = zvl::math::Angle::FromRadians(first.azimuth).GetValue();
        j.turn = j.a1 - j.a0;
    }
    // A direction of the element's own keeps its given value, not the value through radians and back.
    zvl::math::Angle own(0.0);
    if (converted.HasOwnStart() && converted.HasStartDirection() && converted.GetStartDirection(own))
        j.a0 = own.GetValue();
    j.length = placed.GetResolvedLength();
    return j;
}

bool Finite(const Joint& j)
{
    return Finite(j.x0) && Finite(j.y0) && Finite(j.a0) && Finite(j.x1) && Finite(j.y1) && Finite(j.a1) &&
           Finite(j.turn) && Finite(j.length);
}

// The largest coordinate of the element's ends, which their rounding is taken at.
double ScaleOf(const Joint& j) { return std::max({std::fabs(j.x0), std::fabs(j.y0), std::fabs(j.x1), std::fabs(j.y1)}); }

// The rounding of a direction (radians) given in degrees.
double DirectionRounding(double degrees) { return zvl::math::DirectionRounding(degrees * kRadiansPerDegree); }

// What completion stores in an element: the points it adds (each where the curve puts it, from the
// element's own start when it holds one) and the values it sets.
struct Fill
{
    struct Point
    {
        int index = 0;
        double x = 0.0, y = 0.0;
    };
    struct Value
    {
        int index = 0;
        double value = 0.0;
    };
    std::array<Point, 3> points{};
    int pointCount = 0;
    std::array<Value, 5> values{};
    int valueCount = 0;
    // A line direction that is no number and cannot be derived is left unset.
    bool dropDirection = false;
    // A point left out because it would lie within rounding of the element's other end, where two
    // points read again give no direction: its index, else -1.
    int withheld = -1;

    void Add(int index, double x, double y)
    {
        if (Finite(x) && Finite(y))
            points[static_cast<std::size_t>(pointCount++)] = {index, x, y};
    }
    void Set(int index, double value) { values[static_cast<std::size_t>(valueCount++)] = {index, value}; }
    bool AddsPoint(int index) const
    {
        return std::any_of(points.begin(), points.begin() + pointCount, [&](const Point& p) { return p.index == index; });
    }
    bool SetsValue(int index) const
    {
        return std::any_of(values.begin(), values.begin() + valueCount, [&](const Value& v) { return v.index == index; });
    }
    // The same without the points the conversion reads (an element's start and end).
    Fill WithoutEnds(int startIndex, int endIndex) const
    {
        Fill f = *this;
        f.pointCount = 0;
        for (int k = 0; k < pointCount; ++k)
            if (points[static_cast<std::size_t>(k)].index != startIndex && points[static_cast<std::size_t>(k)].index != endIndex)
                f.points[static_cast<std::size_t>(f.pointCount++)] = points[static_cast<std::size_t>(k)];
        return f;
    }
};

// Whether an element's end lies within rounding of its start, so that two points on it read again
// give it no direction (an element with a start of its own takes its direction from them).
bool EndsWithinRounding(const Joint& j) { return zvl::math::WithinRounding(j.x0, j.y0, j.x1, j.y1, 0.0); }

// Adds the start and end an element lacks: the start from its own point or the chain, the end from
// the start and the curve's offset. Where the element takes its direction from its two points, both
// are added only when they lie beyond rounding of each other.
template <class E>
void PlanEnds(const E& e, int endIndex, const Joint& j, Footing start, bool readsPair, Fill& f)
{
    if (!start.position)
        return;
    const bool has0 = HasPoint(e, 0), has1 = HasPoint(e, endIndex);
    const double sx = has0 ? e.GetPoint(0).x : j.x0, sy = has0 ? e.GetPoint(0).y : j.y0;
    const bool both = !(readsPair && EndsWithinRounding(j));
    if (!has0 && (both || !has1))
        f.Add(0, sx, sy);
    else if (!has0)
        f.withheld = 0;
    if (!start.direction || has1)
        return;
    if (both)
        f.Add(endIndex, sx + (j.x1 - j.x0), sy + (j.y1 - j.y0));
    else
        f.withheld = endIndex;
}

// A line holding both points is read again from them, so the one it lacks is the held one moved by
// the curve's offset: the pair runs the length and direction the curve runs. (A line holding only
// its end runs back from it, as the conversion sets an unchained one back.) A line whose two points
// lie within rounding of each other holds one when it has a start of its own (the pair would read
// again as a line in direction 0 or in the direction of their rounding).
Fill PlanLine(const QVAlignmentLine& line, const Joint& j, Footing start, bool readsPair)
{
    Fill f;
    if (start.direction)
        f.Set(0, j.a0);
    else if (!Finite(line.GetValue(0)))
        f.dropDirection = true;
    // A given length stays.
    if (line.GetValue(1) == 0.0)
        f.Set(1, j.length);
    if (!HasPoint(line, 0) && HasPoint(line, 1))
    {
        if (!start.position || !start.direction)
            return f;
        if (readsPair && EndsWithinRounding(j))
            f.withheld = 0;
        else
            f.Add(0, line.GetPoint(1).x - (j.x1 - j.x0), line.GetPoint(1).y - (j.y1 - j.y0));
        return f;
    }
    PlanEnds(line, 1, j, start, readsPair, f);
    return f;
}

// An arc stores the radius its curve runs with its length (taken from a centre or from ends, it may
// not be the value the data gave), so that it is read again from length and radius.
Fill PlanArc(const QVAlignmentArc& arc, const zvl::math::ArcElement& placed, const Joint& j, Footing start,
             bool readsPair)
{
    Fill f;
    if (start.direction)
    {
        f.Set(3, j.a0);
        f.Set(2, j.a1);
    }
    if (const double turn = (zvl::math::Angle(j.a1) - zvl::math::Angle(j.a0)).GetDegrees(); Finite(turn))
        f.Set(6, turn);
    f.Set(0, j.length);
    if (const double radius = std::fabs(placed.GetCurve().GetSignedRadius()); Finite(radius) && radius > 0.0)
        f.Set(1, radius);
    PlanEnds(arc, 2, j, start, readsPair, f);
    double cx = 0.0, cy = 0.0;
    if (start.position && start.direction && !HasPoint(arc, 1) && placed.GetCentre(cx, cy))
    {
        const bool own = HasPoint(arc, 0);
        f.Add(1, (own ? arc.GetPoint(0).x : j.x0) + (cx - j.x0), (own ? arc.GetPoint(0).y : j.y0) + (cy - j.y0));
    }
    return f;
}

// A spiral too short to run its length is built from its two directions: the end one is the start
// one plus the curve's turn, so a spiral that does not turn keeps the two equal. A length of 0 reads
// as "derive it from the spiral parameter": one that runs none keeps the tiny length it was given.
Fill PlanSpiral(const QVAlignmentSpiral& spiral, const Joint& j, Footing start, bool readsPair)
{
    Fill f;
    if (start.direction)
    {
        f.Set(3, j.a0);
        f.Set(2, j.a0 + j.turn);
    }
    if (j.length != 0.0 || spiral.GetValue(0) == 0.0)
        f.Set(0, j.length);
    PlanEnds(spiral, 1, j, start, readsPair, f);
    return f;
}

// Points keep a name they were given before their coordinates.
template <class E>
void Apply(const Fill& f, E& e)
{
    for (int k = 0; k < f.pointCount; ++k)
    {
        const Fill::Point& p = f.points[static_cast<std::size_t>(k)];
        e.SetPoint(p.index, p.x, p.y, e.GetPointName(p.index));
    }
    for (int k = 0; k < f.valueCount; ++k)
        e.SetValue(f.values[static_cast<std::size_t>(k)].index, f.values[static_cast<std::size_t>(k)].value);
    if constexpr (std::is_same_v<E, QVAlignmentLine>)
    {
        if (f.dropDirection)
        {
            e.SetValue(0, 0.0);
            e.SetHasDirection(false);
        }
    }
}

// A fresh element holding what the conversion reads of another: points, values and flags (no names).
template <class E>
void CopyReadValues(const E& from, E& to)
{
    for (int i = 0; i < E::PointCount; ++i)
        if (from.IsPointSet(i))
            to.SetPoint(i, from.GetPoint(i), zvl::WString());
    if (from.IsChained())
        to.SetChained();
    if constexpr (std::is_same_v<E, QVAlignmentLine>)
    {
        for (int i = 0; i < E::ValueCount; ++i)
            to.SetValue(i, from.GetValue(i));
        to.SetHasDirection(from.HasDirection());
    }
    else if constexpr (std::is_same_v<E, QVAlignmentArc>)
    {
        for (int i = 0; i < E::ValueCount; ++i)
            if (from.IsValueSet(i))
                to.SetValue(i, from.GetValue(i));
        to.SetRotation(from.GetRotation());
        to.SetDefinitionCode(from.GetDefinitionCode());
    }
    else
    {
        for (int i = 0; i < E::ValueCount; ++i)
            to.SetValue(i, from.GetValue(i));
        to.SetRotation(from.GetRotation());
        to.SetTransitionType(from.GetTransitionType());
    }
}

// Whether two conversions of an element run the same curve, length aside: the same kind, rotation
// and curvatures (within rounding of the radii).
bool SameShape(const zvl::math::HorizontalElement& a, const zvl::math::HorizontalElement& b)
{
    auto near = [](double u, double v) { return std::fabs(u - v) <= zvl::math::kRoundingUlps * zvl::math::Ulp(u); };
    switch (a.GetKind())
    {
    case 1:
    {
        const auto& p = static_cast<const zvl::math::ArcElement&>(a).GetCurve();
        const auto& q = static_cast<const zvl::math::ArcElement&>(b).GetCurve();
        return p.IsClockwise() == q.IsClockwise() && near(p.GetRadius(), q.GetRadius());
    }
    case 2:
    {
        const auto& p = static_cast<const zvl::math::Spiral&>(a).GetCurve();
        const auto& q = static_cast<const zvl::math::Spiral&>(b).GetCurve();
        return p.GetKind() == q.GetKind() && p.IsClockwise() == q.IsClockwise() &&
               near(p.GetStartCurvature(), q.GetStartCurvature()) && near(p.GetEndCurvature(), q.GetEndCurvature());
    }
    default: return true;
    }
}

// How an element reads again with the values completion would store: the library element, whether
// it starts, runs and turns as the curve placed it within rounding, and by how much it does not
// (metres at its end).
struct Reading
{
    std::unique_ptr<zvl::math::HorizontalElement> again;
    bool same = false;
    double disagreement = std::numeric_limits<double>::infinity();
    // The element reads again the same, but a point of intersection before it would turn otherwise.
    bool turnsPointOfIntersection = false;
};

// The conversion of the trial is compared with the placed element before anything is placed again:
// its own start point and direction (a direction read from two points is good to their rounding over
// the chord), its length and its curve. A spiral built from its two directions runs their rounding
// over its curvature on top.
Reading ReadAgain(const QVHorizontalElement& trial, bool notFirst, const zvl::math::HorizontalElement& converted,
                  const Joint& j)
{
    Reading r;
    std::int32_t status = QVConversionNoInput;
    r.again.reset(ConvertHorizontalElement(&trial, notFirst, status));
    const zvl::math::HorizontalElement* a = r.again.get();
    double length = 0.0;
    if (!a || status != QVConversionOk || !a->HasFiniteValues() || a->GetKind() != converted.GetKind() ||
        a->HasOwnStart() != converted.HasOwnStart() || !a->GetLength(length) || !SameShape(*a, converted))
        return r;
    double ds = 0.0, dd = 0.0;
    if (a->HasOwnStart())
    {
        if (a->HasStartPoint() != converted.HasStartPoint() && !a->HasStartPoint())
            return r;
        if (a->HasStartPoint())
            ds = std::hypot(a->GetStartX() - j.x0, a->GetStartY() - j.y0);
        zvl::math::Angle direction(0.0);
        if (a->GetStartDirection(direction))
            dd = std::fabs(std::remainder(direction.GetValue() - j.a0, 360.0)) * kRadiansPerDegree;
    }
    const double dl = std::fabs(length - j.length);
    const double scale = ScaleOf(j), chord = std::hypot(j.x1 - j.x0, j.y1 - j.y0);
    const double rounding = zvl::math::PositionRounding(scale, 0.0, j.length);
    double lengthRounding = rounding;
    if (a->GetKind() == 2)
    {
        const auto& curve = static_cast<const zvl::math::Spiral&>(*a).GetCurve();
        const double curvature = std::fabs(curve.GetStartCurvature()) + std::fabs(curve.GetEndCurvature());
        if (curvature > 0.0)
            lengthRounding += 2.0 * DirectionRounding(std::max(std::fabs(j.a0), std::fabs(j.a1))) / curvature;
    }
    const double turnRounding = zvl::math::ChordTurnRounding(scale, 0.0, chord) + DirectionRounding(j.a0);
    r.disagreement = std::max({ds, dl, dd * std::max(chord, j.length)});
    r.same = ds <= rounding && dl <= lengthRounding && dd <= turnRounding;
    return r;
}

// Where an element of a curve is placed from: the previous element's end, or the curve's start.
struct Origin
{
    double x = 0.0, y = 0.0, azimuth = 0.0, station = 0.0;
};

Origin OriginOf(const zvl::math::HorizontalAlignment& curve, int index)
{
    Origin o;
    o.x = curve.GetStartX();
    o.y = curve.GetStartY();
    o.station = curve.GetStationing().GetStartStation();
    if (const zvl::math::HorizontalElement* prev = index > 0 ? curve.GetElement(index - 1) : nullptr)
    {
        prev->GetResolvedEnd(o.x, o.y, o.azimuth);
        o.station = prev->GetStartStation() + prev->GetResolvedLength();
    }
    return o;
}

// Whether a point of intersection just before the element is placed as it was with the element read
// again as next: it turns towards the next start point, so one added there must give it no direction.
bool PointOfIntersectionKeeps(const zvl::math::HorizontalAlignment& curve, int index,
                              const zvl::math::HorizontalElement& next)
{
    const zvl::math::HorizontalElement* before = index > 0 ? curve.GetElement(index - 1) : nullptr;
    if (!before || before->GetKind() != 3)
        return true;
    const std::unique_ptr<zvl::math::HorizontalElement> pi(before->Clone());
    const Origin o = OriginOf(curve, index - 1);
    if (!pi->Resolve(o.x, o.y, o.azimuth, o.station, &next))
        return false;
    double ax = 0.0, ay = 0.0, aa = 0.0, bx = 0.0, by = 0.0, ba = 0.0;
    before->GetResolvedEnd(ax, ay, aa);
    pi->GetResolvedEnd(bx, by, ba);
    return ax == bx && ay == by && aa == ba && before->GetResolvedLength() == pi->GetResolvedLength();
}

// The value a fill sets, else the element's own.
template <class E>
double ValueAfter(const E& e, const Fill& f, int index)
{
    for (int k = 0; k < f.valueCount; ++k)
        if (f.values[static_cast<std::size_t>(k)].index == index)
            return f.values[static_cast<std::size_t>(k)].value;
    return e.GetValue(index);
}

template <class E>
const QVCoord2D* PointAfter(const E& e, const Fill& f, int index, QVCoord2D& scratch)
{
    for (int k = 0; k < f.pointCount; ++k)
        if (const Fill::Point& p = f.points[static_cast<std::size_t>(k)]; p.index == index)
        {
            scratch = QVCoord2D(p.x, p.y);
            return &scratch;
        }
    return HasPoint(e, index) ? &e.GetPoint(index) : nullptr;
}

// How a chained element reads again, from the values its conversion read before, without converting
// it again: a chained arc or spiral runs the length and radii it holds from the previous end (its
// points and directions are not read), a chained line its length, or the chord of its two points
// (which a point of intersection before it turns towards). Empty where that does not settle it: a
// stored length or radius other than the one read (a spiral built from its two directions).
template <class E>
std::optional<Reading> ReadChainedAgain(const E& e, const Fill& f, const zvl::math::HorizontalElement& converted,
                                        const Joint& j, const zvl::math::HorizontalAlignment& curve, int index)
{
    Reading r;
    r.same = true;
    r.disagreement = 0.0;
    if constexpr (std::is_same_v<E, QVAlignmentArc>)
    {
        // An arc built from its points holds its start, which a point of intersection before it turns
        // towards; read from its length and radius it holds none.
        const auto& read = static_cast<const zvl::math::ArcElement&>(converted).GetCurve();
        if (converted.HasStartPoint() || std::fabs(ValueAfter(e, f, 0)) != read.GetLength() ||
            std::fabs(ValueAfter(e, f, 1)) != read.GetRadius())
            return std::nullopt;
    }
    else if constexpr (std::is_same_v<E, QVAlignmentSpiral>)
    {
        if (std::fabs(ValueAfter(e, f, 0)) != static_cast<const zvl::math::Spiral&>(converted).GetCurve().GetLength())
            return std::nullopt;
    }
    else
    {
        QVCoord2D s0, s1;
        const QVCoord2D* p0 = PointAfter(e, f, 0, s0);
        const QVCoord2D* p1 = PointAfter(e, f, 1, s1);
        if (!f.AddsPoint(0) && !f.AddsPoint(1))
        {
            double read = 0.0;
            return converted.GetLength(read) && ValueAfter(e, f, 1) == (p0 && p1 ? e.GetValue(1) : read)
                       ? std::optional<Reading>(std::move(r))
                       : std::nullopt;
        }
        if (p0 && p1)
        {
            zvl::math::Line pair;
            pair.SetPoints(p0->x, p0->y, p1->x, p1->y);
            double chord = 0.0;
            if (!pair.GetLength(chord))
                return std::nullopt;
            r.disagreement = std::fabs(chord - j.length);
            r.same = r.disagreement <= zvl::math::PositionRounding(ScaleOf(j), 0.0, j.length);
        }
        if (r.same && f.AddsPoint(0))
        {
            zvl::math::Line lead;
            lead.SetStartPoint(p0->x, p0->y);
            r.turnsPointOfIntersection = !PointOfIntersectionKeeps(curve, index, lead);
            r.same = !r.turnsPointOfIntersection;
        }
    }
    return r;
}

// Tries a fill: from what the conversion read of a chained element where that settles it, else on a
// fresh element holding what the conversion reads of e, converted again.
template <class E>
Reading TryFill(const E& e, const Fill& f, bool notFirst, const zvl::math::HorizontalElement& converted,
                const Joint& j, const zvl::math::HorizontalAlignment& curve, int index)
{
    if (!converted.HasOwnStart())
        if (std::optional<Reading> quick = ReadChainedAgain(e, f, converted, j, curve, index))
            return std::move(*quick);
    E trial;
    CopyReadValues(e, trial);
    Apply(f, trial);
    Reading r = ReadAgain(trial, notFirst, converted, j);
    if (r.same && r.again->HasStartPoint() != converted.HasStartPoint() &&
        !PointOfIntersectionKeeps(curve, index, *r.again))
    {
        r.same = false;
        r.turnsPointOfIntersection = true;
    }
    return r;
}

// Names of what a fill gives that the element lacked.
template <class E>
std::string MissingFilled(const E& e, const Fill& f, const Fill& kept)
{
    std::string out;
    auto add = [&](const char* what) { out += (out.empty() ? "" : ", ") + std::string(what); };
    const int endIndex = e.GetElementType() == 1 ? 2 : 1;
    if (f.AddsPoint(0) && !kept.AddsPoint(0))
        add("start point");
    if (f.AddsPoint(endIndex) && !kept.AddsPoint(endIndex))
        add("end point");
    if (e.GetElementType() == 1 && f.AddsPoint(1) && !kept.AddsPoint(1))
        add("centre");
    if constexpr (std::is_same_v<E, QVAlignmentLine>)
    {
        if (!e.HasDirection() && f.SetsValue(0) && !kept.SetsValue(0))
            add("direction");
        if (e.GetValue(1) == 0.0 && f.SetsValue(1) && !kept.SetsValue(1))
            add("length");
    }
    else if constexpr (std::is_same_v<E, QVAlignmentArc>)
    {
        if (!e.IsValueSet(3) && f.SetsValue(3) && !kept.SetsValue(3))
            add("direction");
        if (!e.IsValueSet(0) && f.SetsValue(0) && !kept.SetsValue(0))
            add("length");
    }
    else
    {
        if (e.GetValue(0) == 0.0 && f.SetsValue(0) && !kept.SetsValue(0))
            add("length");
    }
    return out;
}

// Where a completed element is: its part (index among the horizontal parts, and name) and index.
struct Place
{
    std::int32_t part = 0;
    const QVHorizontalAlignment* partObject = nullptr;
    std::int32_t element = 0;
};

void LogWarning(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogWarning(int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    zvl::LogRecordV(kSource, line, zvl::LogLevelWarning, format, args);
    va_end(args);
}

const char* PointName(std::uint32_t type, int index)
{
    if (index == 0)
        return "start point";
    return type == 1 && index == 1 ? "centre" : "end point";
}

// Stores the fill when the element reads again as the curve placed it. Otherwise it tries the fill
// without the start and end points. What is left unfilled is logged: what, and by how much the
// element's own data disagree, or how near its ends lie.
template <class E>
void StoreChecked(E& e, const Fill& fill, bool notFirst, const zvl::math::HorizontalElement& converted,
                  const Joint& j, const zvl::math::HorizontalAlignment& curve, int index, const Place& where)
{
    const Reading full = TryFill(e, fill, notFirst, converted, j, curve, index);
    Fill kept = fill;
    if (!full.same)
    {
        const int endIndex = e.GetElementType() == 1 ? 2 : 1;
        kept = fill.WithoutEnds(0, endIndex);
        if (kept.pointCount == fill.pointCount || !TryFill(e, kept, notFirst, converted, j, curve, index).same)
            kept = Fill();
    }
    const std::string left = full.same ? std::string() : MissingFilled(e, fill, kept);
    const int partIndex = static_cast<int>(where.part), elementIndex = static_cast<int>(where.element);
    if (!left.empty() && full.turnsPointOfIntersection)
        LogWarning(kLineLeftUnfilled,
                   "horizontal part %d \"%ls\", element %d: %s left unfilled, a point of intersection before it would "
                   "turn otherwise",
                   partIndex, where.partObject->GetName().c_str(), elementIndex, left.c_str());
    else if (!left.empty())
        LogWarning(kLineLeftUnfilled, "horizontal part %d \"%ls\", element %d: %s left unfilled, its data disagree by %.6g m",
                   partIndex, where.partObject->GetName().c_str(), elementIndex, left.c_str(), full.disagreement);
    if (kept.withheld >= 0)
        LogWarning(kLineLeftUnfilled,
                   "horizontal part %d \"%ls\", element %d: %s left unfilled, its ends lie within rounding of each other (%.6g m)",
                   partIndex, where.partObject->GetName().c_str(), elementIndex,
                   PointName(e.GetElementType(), kept.withheld), std::hypot(j.x1 - j.x0, j.y1 - j.y0));
    Apply(kept, e);
}

// The part's start: its data object's position when it has one.
bool PartStart(const QVHorizontalAlignment& part, double& x, double& y)
{
    x = y = 0.0;
    const QVDataObject* object = part.GetDataObject();
    const QVCoordRecord* record = object ? object->GetCoordRecord() : nullptr;
    if (!record || !record->IsXYValid() || !Finite(record->x) || !Finite(record->y))
        return false;
    x = record->x;
    y = record->y;
    return true;
}

// Completes the elements of a part from the curve it builds: each element is converted and placed as
// BuildHorizontalAlignment places it, and takes the values that curve gives it when the element read
// again with them is the same within rounding; otherwise it keeps its own, and what it lacks is
// logged. Values that rest on the library's defaults stay unset. An element that does not convert or
// place keeps its values, and after it the curve starts afresh with nothing known. False when a
// line, arc or spiral does not convert, has no length, or does not place with finite ends.
bool CompleteChain(QVHorizontalAlignment& part, std::int32_t partIndex)
{
    bool result = true;
    double x = 0.0, y = 0.0;
    Footing previous;
    previous.position = PartStart(part, x, y);
    auto curve = std::make_unique<zvl::math::HorizontalAlignment>();
    curve->SetStartPoint(x, y, 0.0);
    std::int32_t base = 0;
    for (std::int32_t i = 0; i < part.GetElementCount(); ++i)
    {
        QVHorizontalElement& e = *part.GetElement(i);
        const std::uint32_t type = e.GetElementType();
        std::int32_t status = QVConversionNoInput;
        std::unique_ptr<zvl::math::HorizontalElement> converted(
            type <= 3 ? ConvertHorizontalElement(&e, i > 0, status) : nullptr);
        double length = 0.0;
        const bool usable = converted && status == QVConversionOk && converted->GetLength(length);
        const zvl::math::HorizontalElement* placed =
            usable && curve->AddElement(*converted) ? curve->GetElement(i - base) : nullptr;
        const Joint joint = placed ? JointOf(*placed, *converted) : Joint();
        if (!placed || !Finite(joint))
        {
            // Refused: nothing of the element is stored.
            if (type <= 2)
                result = false;
            curve = std::make_unique<zvl::math::HorizontalAlignment>();
            base = i + 1;
            previous = Footing();
            continue;
        }
        const Footing start = StartFooting(e, *converted, previous);
        previous = EndFooting(*placed, start);
        const Place where{partIndex, &part, i};
        const int index = i - base;
        const bool readsPair = converted->HasOwnStart();
        switch (type)
        {
        case 0:
        {
            auto& line = static_cast<QVAlignmentLine&>(e);
            StoreChecked(line, PlanLine(line, joint, start, readsPair), i > 0, *converted, joint, *curve, index, where);
            break;
        }
        case 1:
        {
            auto& arc = static_cast<QVAlignmentArc&>(e);
            const auto& placedArc = static_cast<const zvl::math::ArcElement&>(*placed);
            StoreChecked(arc, PlanArc(arc, placedArc, joint, start, readsPair), i > 0, *converted, joint, *curve, index, where);
            break;
        }
        case 2:
        {
            auto& spiral = static_cast<QVAlignmentSpiral&>(e);
            StoreChecked(spiral, PlanSpiral(spiral, joint, start, readsPair), i > 0, *converted, joint, *curve, index, where);
            break;
        }
        default: break;
        }
    }
    return result;
}

} // namespace

// ---- elements from the library ----

QVAlignmentLine* CreateLineFromLibrary(const zvl::math::Line& line, double startStation, double secondLength)
{
    auto* element = new QVAlignmentLine();
    double x = 0.0, y = 0.0;
    StartOf(line, x, y);
    element->SetPoint(0, x, y, zvl::WString());
    EndOf(line, x, y);
    element->SetPoint(1, x, y, zvl::WString());
    element->SetValue(0, DirectionValue(line));
    element->SetValue(1, LengthOf(line));
    element->SetValue(2, startStation);
    element->SetValue(3, secondLength);
    return element;
}

QVAlignmentArc* CreateArcFromLibrary(const zvl::math::ArcElement& arc, double startStation, double secondLength)
{
    auto* element = new QVAlignmentArc();
    element->SetDefinitionCode(0);
    double x = 0.0, y = 0.0;
    StartOf(arc, x, y);
    element->SetPoint(0, x, y, zvl::WString());
    if (arc.GetPointOfIntersection(x, y))
        element->SetPoint(3, x, y, zvl::WString());
    EndOf(arc, x, y);
    element->SetPoint(2, x, y, zvl::WString());
    element->SetValue(0, LengthOf(arc));
    const double signedRadius = arc.GetCurve().GetSignedRadius();
    element->SetValue(1, std::fabs(signedRadius));
    element->SetRotation(signedRadius > 0.0);
    zvl::math::Angle start(0.0), end(0.0);
    arc.GetStartDirection(start);
    if (!arc.GetEndDirection(end))
        end = start;
    element->SetValue(6, (end - start).GetDegrees());
    element->SetValue(2, end.GetValue());
    element->SetValue(3, start.GetValue());
    if (arc.GetCentre(x, y))
        element->SetPoint(1, x, y, zvl::WString());
    element->SetValue(4, startStation);
    element->SetValue(5, secondLength);
    return element;
}

QVAlignmentSpiral* CreateSpiralFromLibrary(const zvl::math::Spiral& spiral, double startStation, double secondLength)
{
    auto* element = new QVAlignmentSpiral();
    const zvl::math::SpiralCurve& curve = spiral.GetCurve();
    if (curve.GetKind() == 1)
        element->SetTransitionType(3);
    else if (curve.GetKind() == 2)
        element->SetTransitionType(6);
    else
        zvl_err_log(kSource, kLineSpiralKind, "");
    double x = 0.0, y = 0.0;
    StartOf(spiral, x, y);
    element->SetPoint(0, x, y, zvl::WString());
    if (spiral.GetPointOfIntersection(x, y))
        element->SetPoint(2, x, y, zvl::WString());
    EndOf(spiral, x, y);
    element->SetPoint(1, x, y, zvl::WString());
    element->SetValue(0, LengthOf(spiral));
    const double p = curve.GetSignedParameter();
    element->SetRotation(spiral.GetFlag() ? p > 0.0 : p <= 0.0);
    const double r1 = curve.GetStartRadius(), r2 = curve.GetEndRadius();
    if (curve.IsStartStraight())
        element->SetValue(6, r2);
    else if (curve.IsEndStraight())
        element->SetValue(1, r1);
    else
    {
        element->SetValue(1, r1);
        element->SetValue(6, r2);
    }
    zvl::math::Angle start(0.0), end(0.0);
    spiral.GetStartDirection(start);
    if (!spiral.GetEndDirection(end))
        end = start;
    element->SetValue(2, end.GetValue());
    element->SetValue(3, start.GetValue());
    element->SetValue(7, curve.GetParameter());
    element->SetValue(4, startStation);
    element->SetValue(5, secondLength);
    return element;
}

QVAlignmentArc* CreateArcFromPoints(const QVCoord2D& start, const QVCoord2D& centre, const QVCoord2D& end,
                                    bool rotation)
{
    zvl::math::Arc arc({start.x, start.y}, {centre.x, centre.y}, {end.x, end.y}, rotation);
    double length = 0.0;
    if (!arc.GetLength(length))
        length = 0.0;
    return CreateArcFromLibrary(arc, 0.0, length);
}

QVAlignmentSpiral* CreateSpiral(const QVCoord2D& start, double length, double radius1, double radius2,
                                double direction, bool rotation)
{
    zvl::math::Spiral spiral;
    if (Finite(start.x) && Finite(start.y) && start.IsValid())
        spiral.SetStartPoint(start.x, start.y);
    if (radius1 == 0.0 && radius2 == 0.0)
    {
        zvl_err_log(kSource, kLineSpiralRadii, "");
        return nullptr;
    }
    bool ok = false;
    if (radius1 == 0.0)
        ok = spiral.GetCurve().InitOneRadius(length, std::fabs(radius2), rotation, true);
    else if (radius2 == 0.0)
        ok = spiral.GetCurve().InitOneRadius(length, std::fabs(radius1), rotation, false);
    else
        ok = spiral.GetCurve().InitTwoRadii(length, std::fabs(radius1), std::fabs(radius2), rotation);
    if (!ok || !Finite(direction))
        return nullptr;
    spiral.SetStartDirection(direction);
    return CreateSpiralFromLibrary(spiral, 0.0, length);
}

// ---- passes ----

bool QVAlignmentPartsDictionary::CompleteHorizontalElements()
{
    bool result = true;
    std::int32_t index = 0;
    for (QVAlignmentPart* part : m_parts[QVPartHorizontal])
    {
        if (QVHorizontalAlignment* horizontal = Horizontal(part); horizontal && !CompleteChain(*horizontal, index))
            result = false;
        ++index;
    }
    return result;
}

void QVAlignmentPartsDictionary::ComputePointOfIntersectionElements()
{
    for (QVAlignmentPart* part : m_parts[QVPartHorizontal])
    {
        QVHorizontalAlignment* horizontal = Horizontal(part);
        if (!horizontal)
            continue;
        QVCoord2D prev;
        for (std::int32_t j = 0; j < horizontal->GetElementCount(); ++j)
        {
            QVHorizontalElement* e = horizontal->GetElement(j);
            if (e->GetElementType() != 3)
                continue;
            QVCoord2D next;
            if (const QVHorizontalElement* following = horizontal->GetElement(j + 1))
                next = following->GetStartPoint();
            double station = horizontal->GetStartStation();
            double end = 0.0;
            if (j > 0 && EndStation(horizontal->GetElement(j - 1), end))
                station = end;
            ExpandPIElement(prev, next, station, static_cast<QVAlignmentPI*>(e));
            prev = e->GetEndPoint();
        }
    }
}

void QVAlignmentPartsDictionary::CompleteElementPoints()
{
    for (QVAlignmentPart* part : m_parts[QVPartHorizontal])
    {
        QVHorizontalAlignment* horizontal = Horizontal(part);
        if (!horizontal)
            continue;
        for (std::int32_t i = 0; i < horizontal->GetElementCount(); ++i)
        {
            QVHorizontalElement* e = horizontal->GetElement(i);
            switch (e->GetElementType())
            {
            case 1: CompleteArcPoint(static_cast<QVAlignmentArc*>(e)); break;
            case 2: CompleteSpiralPoint(static_cast<QVAlignmentSpiral*>(e)); break;
            case 3:
            {
                auto* pi = static_cast<QVAlignmentPI*>(e);
                CompleteSpiralPoint(pi->GetEntrySpiral());
                CompleteArcPoint(pi->GetArc());
                CompleteSpiralPoint(pi->GetExitSpiral());
                break;
            }
            default: break;
            }
        }
    }
}

void QVAlignmentPartsDictionary::ComputePartLengths()
{
    for (QVAlignmentPart* part : m_parts[QVPartHorizontal])
    {
        QVHorizontalAlignment* horizontal = Horizontal(part);
        if (!horizontal || horizontal->GetLength() != 0.0)
            continue;
        double sum = 0.0;
        for (std::int32_t i = 0; i < horizontal->GetElementCount(); ++i)
        {
            const QVHorizontalElement* e = horizontal->GetElement(i);
            switch (e->GetElementType())
            {
            case 0: sum += static_cast<const QVAlignmentLine*>(e)->GetValue(1); break;
            case 1: sum += static_cast<const QVAlignmentArc*>(e)->GetValue(0); break;
            case 2: sum += static_cast<const QVAlignmentSpiral*>(e)->GetValue(0); break;
            case 3:
            {
                const auto* pi = static_cast<const QVAlignmentPI*>(e);
                if (pi->GetLine())
                    sum += pi->GetLine()->GetValue(1);
                if (pi->GetEntrySpiral())
                    sum += pi->GetEntrySpiral()->GetValue(0);
                if (pi->GetArc())
                    sum += pi->GetArc()->GetValue(0);
                if (pi->GetExitSpiral())
                    sum += pi->GetExitSpiral()->GetValue(0);
                break;
            }
            default: break;
            }
        }
        horizontal->SetLength(sum);
    }
    for (QVAlignmentPart* part : m_parts[QVPartVertical])
    {
        QVVerticalAlignment* vertical = Vertical(part);
        if (!vertical || vertical->GetLength() != 0.0 || vertical->GetElementCount() < 2)
            continue;
        const QVVerticalElement* first = vertical->GetElement(0);
        const QVVerticalElement* last = vertical->GetElement(vertical->GetElementCount() - 1);
        vertical->SetLength((last->GetValue(0) + last->GetValue(2) * 0.5) -
                            (first->GetValue(0) - first->GetValue(2) * 0.5));
    }
}

void QVAlignmentPartsDictionary::MakeVerticalCurveLengthsPositive()
{
    for (QVAlignmentPart* part : m_parts[QVPartVertical])
    {
        QVVerticalAlignment* vertical = Vertical(part);
        if (!vertical)
            continue;
        for (std::int32_t i = 0; i < vertical->GetElementCount(); ++i)
        {
            QVVerticalElement* e = vertical->GetElement(i);
            if (e->GetValue(2) < 0.0)
                e->SetValue(2, -e->GetValue(2));
        }
    }
}

} // namespace zvl::qv
