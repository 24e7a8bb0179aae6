// Completion of imported alignment parts, and elements made from mathematics-library elements.

#include "qvObjects/QVAlignment.h"

#include "qvObjects/QVObjects.h"
#include "qvUtils/QVGeometryUtils.h"
#include "zvlmath/Alignment.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVAlignmentPartsDictionary";
constexpr int kLineSpiralKind = 404;
constexpr int kLineSpiralRadii = 405;
// Relative difference within which a given line length and the length its curve runs are one.
constexpr double kLengthAgreement = 1e-12;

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

// Stores a point the curve gives when the data support it and the element holds no usable one; a
// point that was set keeps its name.
template <class E>
void FillPoint(E& e, int index, double x, double y, bool known)
{
    if (known && !HasPoint(e, index) && Finite(x) && Finite(y))
        e.SetPoint(index, x, y, e.GetPointName(index));
}

// The spacing of doubles at the largest magnitude of the values.
double UlpOf(std::initializer_list<double> values)
{
    double scale = 0.0;
    for (double v : values)
        scale = std::max(scale, std::fabs(v));
    return std::nextafter(scale, INFINITY) - scale;
}

// Whether the chord between two points is the given length, within the rounding of the points.
bool ChordRuns(double x0, double y0, double x1, double y1, double length)
{
    constexpr double kUlps = 16.0;
    return std::fabs(std::hypot(x1 - x0, y1 - y0) - length) <= kUlps * UlpOf({x0, y0, x1, y1, length});
}

// False when the curve runs a line on another length than the one given, so that its end is not the
// data's.
bool LineRunsItsLength(const QVAlignmentLine& line, const Joint& j)
{
    const double given = line.GetValue(1);
    return given == 0.0 || std::fabs(given - j.length) <= kLengthAgreement * std::fabs(given);
}

void StoreLine(QVAlignmentLine& line, const Joint& j, Footing start)
{
    if (start.direction)
        line.SetValue(0, j.a0);
    else if (!Finite(line.GetValue(0)))
    {
        // A direction that is no number and cannot be derived is left unset.
        line.SetValue(0, 0.0);
        line.SetHasDirection(false);
    }
    // A given length stays; an end the curve places on another length is not stored.
    const bool runsItsLength = LineRunsItsLength(line, j);
    if (line.GetValue(1) == 0.0)
        line.SetValue(1, j.length);
    // A line holding both points is read again from them. A point is added only where the pair then
    // runs the length the curve runs; a line that runs no length holds at most one point (two equal
    // points read again would give it the direction 0 in place of its own).
    const bool runsNoLength = j.length == 0.0;
    auto pairRuns = [&](int held, double x, double y) {
        if (!HasPoint(line, held))
            return true;
        const QVCoord2D& p = line.GetPoint(held);
        return !runsNoLength && ChordRuns(p.x, p.y, x, y, j.length);
    };
    FillPoint(line, 0, j.x0, j.y0, start.position && pairRuns(1, j.x0, j.y0));
    FillPoint(line, 1, j.x1, j.y1, start.position && start.direction && runsItsLength && pairRuns(0, j.x1, j.y1));
}

void StoreArc(QVAlignmentArc& arc, const zvl::math::ArcElement& placed, const Joint& j, Footing start)
{
    if (start.direction)
    {
        arc.SetValue(3, j.a0);
        arc.SetValue(2, j.a1);
    }
    if (const double turn = (zvl::math::Angle(j.a1) - zvl::math::Angle(j.a0)).GetDegrees(); Finite(turn))
        arc.SetValue(6, turn);
    // With its length given, an arc is read again from its length and radius: the radius is the one the
    // curve runs (taken from a centre or from ends, it may not be the value the data gave).
    arc.SetValue(0, j.length);
    if (const double radius = std::fabs(placed.GetCurve().GetSignedRadius()); Finite(radius) && radius > 0.0)
        arc.SetValue(1, radius);
    FillPoint(arc, 0, j.x0, j.y0, start.position);
    FillPoint(arc, 2, j.x1, j.y1, start.position && start.direction);
    double cx = 0.0, cy = 0.0;
    if (placed.GetCentre(cx, cy))
        FillPoint(arc, 1, cx, cy, start.position && start.direction);
}

void StoreSpiral(QVAlignmentSpiral& spiral, const Joint& j, Footing start)
{
    // A spiral too short to run its length is built from its two directions: the end one is the
    // start one plus the curve's turn, so a spiral that does not turn keeps the two equal.
    if (start.direction)
    {
        spiral.SetValue(3, j.a0);
        spiral.SetValue(2, j.a0 + j.turn);
    }
    // A length of 0 reads as "derive it from the spiral parameter": one that runs none keeps the
    // tiny length it was given.
    if (j.length != 0.0 || spiral.GetValue(0) == 0.0)
        spiral.SetValue(0, j.length);
    FillPoint(spiral, 0, j.x0, j.y0, start.position);
    FillPoint(spiral, 1, j.x1, j.y1, start.position && start.direction);
}

// Stores the values the curve gives; the footing of the element's end.
Footing Store(QVHorizontalElement& e, const zvl::math::HorizontalElement& placed, const Joint& j, Footing start)
{
    Footing end{start.position && start.direction, start.direction};
    switch (e.GetElementType())
    {
    case 0:
        StoreLine(static_cast<QVAlignmentLine&>(e), j, start);
        end.position = end.position && LineRunsItsLength(static_cast<QVAlignmentLine&>(e), j);
        break;
    case 1:
        StoreArc(static_cast<QVAlignmentArc&>(e), static_cast<const zvl::math::ArcElement&>(placed), j, start);
        break;
    case 2: StoreSpiral(static_cast<QVAlignmentSpiral&>(e), j, start); break;
    default:
        // A point of intersection turns its curves along the tangent from the previous end to its point.
        end = {start.position, placed.GetPieces().empty() ? start.direction : start.position};
        break;
    }
    return end;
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

// Whether two placements of an element are one within rounding: the same start, length, end and end
// direction. A direction is held to the rounding of positions over the element's length (at least
// 1 mm, so that an element of no length keeps its direction), and to 1e-6 rad at most, so that
// coordinates too large for their digits do not make any direction pass.
bool SamePlacement(const zvl::math::HorizontalElement& a, const zvl::math::HorizontalElement& b)
{
    constexpr double kUlps = 64.0;
    constexpr double kRelative = 1e-9;
    constexpr double kShortest = 1e-3;
    constexpr double kLargestTurn = 1e-6;
    double ax = 0.0, ay = 0.0, aa = 0.0, bx = 0.0, by = 0.0, ba = 0.0;
    a.GetResolvedEnd(ax, ay, aa);
    b.GetResolvedEnd(bx, by, ba);
    const double la = a.GetResolvedLength(), lb = b.GetResolvedLength();
    const double tol = kUlps * UlpOf({ax, ay, 1.0}) + kRelative * (1.0 + std::fabs(la));
    auto near = [&](double u, double v) { return std::fabs(u - v) <= tol; };
    if (a.GetPieces().empty() != b.GetPieces().empty())
        return false;
    if (!a.GetPieces().empty() &&
        !(near(a.GetPieces().front().x, b.GetPieces().front().x) && near(a.GetPieces().front().y, b.GetPieces().front().y)))
        return false;
    const double angleTol =
        std::min(tol / std::max(std::fabs(la), kShortest), kLargestTurn) * 180.0 / std::numbers::pi + kRelative;
    return near(la, lb) && near(ax, bx) && near(ay, by) && std::fabs(std::remainder(aa - ba, 360.0)) <= angleTol;
}

// A copy of an element to try values on, with every value and flag the conversion reads.
std::unique_ptr<QVHorizontalElement> TrialCopy(const QVHorizontalElement& e)
{
    std::unique_ptr<QVHorizontalElement> copy(e.Clone());
    if (e.GetElementType() == 0)
        static_cast<QVAlignmentLine&>(*copy).SetHasDirection(static_cast<const QVAlignmentLine&>(e).HasDirection());
    return copy;
}

// Whether the element, with the values completion would store, is read again as the curve placed it,
// and leaves a point of intersection before it placed as it was (it may turn towards the element's
// start).
bool ReadsAgainAsPlaced(const QVHorizontalElement& trial, bool notFirst, const zvl::math::HorizontalAlignment& curve,
                        int index)
{
    std::int32_t status = QVConversionNoInput;
    const std::unique_ptr<zvl::math::HorizontalElement> again(ConvertHorizontalElement(&trial, notFirst, status));
    if (!again || status != QVConversionOk || !again->HasFiniteValues())
        return false;
    const Origin o = OriginOf(curve, index);
    const zvl::math::HorizontalElement* placed = curve.GetElement(index);
    // Only a point of intersection reads the element after it, and those store nothing.
    if (!placed || !again->Resolve(o.x, o.y, o.azimuth, o.station, nullptr) || !SamePlacement(*placed, *again))
        return false;
    const zvl::math::HorizontalElement* before = index > 0 ? curve.GetElement(index - 1) : nullptr;
    if (!before || before->GetKind() != 3)
        return true;
    const std::unique_ptr<zvl::math::HorizontalElement> pi(before->Clone());
    const Origin po = OriginOf(curve, index - 1);
    return pi->Resolve(po.x, po.y, po.azimuth, po.station, again.get()) && SamePlacement(*before, *pi);
}

// Completes the elements of a part from the curve it builds: each element is converted and placed as
// BuildHorizontalAlignment places it, and takes the values that curve gives it when the element read
// again with them is placed the same; otherwise it keeps its own. Values that rest on the library's
// defaults stay unset. An element that does not convert or place keeps its values, and after it the
// curve starts afresh with nothing known. False when a line, arc or spiral does not convert, has no
// length, or does not place with finite ends.
bool CompleteChain(QVHorizontalAlignment& part)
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
        const std::unique_ptr<QVHorizontalElement> trial = TrialCopy(e);
        previous = Store(*trial, *placed, joint, start);
        if (type > 2 || ReadsAgainAsPlaced(*trial, i > 0, *curve, i - base))
            Store(e, *placed, joint, start);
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
    for (QVAlignmentPart* part : m_parts[QVPartHorizontal])
    {
        if (QVHorizontalAlignment* horizontal = Horizontal(part); horizontal && !CompleteChain(*horizontal))
            result = false;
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
