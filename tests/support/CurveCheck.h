// Whether two horizontal curves are the same: b rebuilt from values stored from a, each element placed
// in both or in neither.
//
// The bound, from what storing and reading again can change. Each stored coordinate is a's within
// half an ulp, and the library places an element from its start within kRoundingUlps ulps of its
// coordinates and of the distance walked (PositionRounding). Beyond that, b's element can differ from
// a's only by what a stored value read again carries:
// - a length read from two stored points is good to their rounding, 2 ulps of the coordinates;
// - a direction an element with a start of its own reads from two stored points is good to their
//   rounding over the chord between them (ChordTurnRounding: √2 half-ulps from each point, within 2
//   ulps); a direction carried through degrees to kRoundingUlps ulps of itself;
// - a point of intersection stores nothing: its curves follow from where it starts and from the lead
//   point it turns towards, so it is compared with a's placed from b's start, and may differ only as
//   far as b's lead point lies from a's over the distance to it (a lead point in one curve only must
//   leave it as it is).
// Every difference b shows at an element's start (position and direction) is measured and carried
// on: the element's end, its points along and its end direction may differ by what that difference
// makes of them over the element (the turn times its length or chord), plus what the element itself
// may add by the rules above. So a shift or turn beyond rounding is seen where it appears, however
// far along, and an element of no length or a point of intersection ends no comparison.
#pragma once

#include "zvlmath/Alignment.h"
#include "zvlmath/Angle.h"
#include "zvlmath/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace qvtest {

// The rounding of a point computed at (x, y) over the distance walked to it.
inline double CurveTolerance(double x, double y, double walked) { return zvl::math::PositionRounding(x, y, walked); }

// Beyond this turn (radians) the library does not keep a spiral's points to rounding, so points
// along such an element are not compared.
constexpr double kAccurateTurn = 1e4;

inline double TurnOf(const zvl::math::HorizontalElement& e)
{
    double turn = 0.0;
    for (const zvl::math::CurvePiece& p : e.GetPieces())
        turn += std::max(std::fabs(p.k0), std::fabs(p.k1)) * p.length;
    return turn;
}

namespace detail {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

// Where an element starts and how it heads (radians), as placed: its first piece, else where it came
// in. A point of intersection starts where it came in (its first piece may start at a tangent point)
// and heads along its first piece, its back tangent.
struct Pose
{
    double x = 0.0, y = 0.0, azimuth = 0.0;
};

inline Pose StartOf(const zvl::math::HorizontalElement& e, const Pose& in)
{
    if (e.GetPieces().empty())
        return in;
    const zvl::math::CurvePiece& p = e.GetPieces().front();
    if (e.GetKind() == 3)
        return {in.x, in.y, p.azimuth};
    return {p.x, p.y, p.azimuth};
}

inline Pose EndOf(const zvl::math::HorizontalElement& e)
{
    Pose s;
    e.GetResolvedEnd(s.x, s.y, s.azimuth);
    s.azimuth *= kRadiansPerDegree;
    return s;
}

// The difference of two directions (radians), as directions.
inline double Turned(double a, double b) { return std::remainder(a - b, 2.0 * 3.141592653589793); }

inline double MaxCurvature(const zvl::math::HorizontalElement& e)
{
    double k = 0.0;
    for (const zvl::math::CurvePiece& p : e.GetPieces())
        k = std::max({k, std::fabs(p.k0), std::fabs(p.k1)});
    return k;
}

// What a difference makes over a distance: none where there is none (the distance of a curve near the
// largest double may not be finite).
inline double Over(double difference, double distance) { return difference == 0.0 ? 0.0 : difference * distance; }

// Whether an element of b may read its own direction from two stored points.
inline bool ReadsDirectionFromPoints(const zvl::math::HorizontalElement& e)
{
    if (!e.HasOwnStart() || !e.HasStartDirection())
        return false;
    if (e.GetKind() == 0)
        return static_cast<const zvl::math::Line&>(e).HasEndPoint();
    return e.GetKind() == 1 || e.GetKind() == 2;
}

// The lead point a point of intersection turns towards (the next element's start, or the next point
// of intersection), when it gives a direction: beyond rounding of the point.
inline bool LeadOf(const zvl::math::HorizontalAlignment& c, int i, const Pose& start, double& x, double& y)
{
    const zvl::math::HorizontalElement* e = c.GetElement(i);
    const zvl::math::HorizontalElement* next = i + 1 < c.GetElementCount() ? c.GetElement(i + 1) : nullptr;
    if (!e || !next || !zvl::math::PIElement::GetLeadPoint(*next, x, y))
        return false;
    const auto& pi = static_cast<const zvl::math::PIElement&>(*e).GetCurves();
    return !zvl::math::WithinRounding(pi.GetX(), pi.GetY(), x, y, std::hypot(pi.GetX() - start.x, pi.GetY() - start.y));
}

} // namespace detail

inline bool SameCurve(const zvl::math::HorizontalAlignment& a, const zvl::math::HorizontalAlignment& b,
                      std::string* why = nullptr)
{
    using namespace detail;
    auto fail = [&](int i, const char* what, double u = 0.0, double v = 0.0, double tol = 0.0) {
        if (why)
        {
            char numbers[128];
            std::snprintf(numbers, sizeof numbers, " (%.17g against %.17g, within %.3g)", u, v, tol);
            *why = "element " + std::to_string(i) + ": " + what + numbers;
        }
        return false;
    };
    if (a.GetElementCount() != b.GetElementCount())
        return fail(-1, "element count");
    // What b shows so far: how far its current start lies from a's, and how far it has turned.
    double shift = std::hypot(b.GetStartX() - a.GetStartX(), b.GetStartY() - a.GetStartY());
    double turn = 0.0;
    double walked = 0.0;
    // Where each curve's element comes in: the previous end (direction in degrees, as placed).
    double inAx = a.GetStartX(), inAy = a.GetStartY(), inAz = 0.0;
    double inBx = b.GetStartX(), inBy = b.GetStartY(), inBz = 0.0;
    for (int i = 0; i < a.GetElementCount(); ++i)
    {
        const zvl::math::HorizontalElement* ea = a.GetElement(i);
        const zvl::math::HorizontalElement* eb = b.GetElement(i);
        if (!ea || !eb)
        {
            if (ea || eb)
                return fail(i, "placed in one curve only");
            // Neither places: the elements after it are not placed either.
            return true;
        }
        // A direction carried in went through degrees at the size it had there.
        const double carried = zvl::math::DirectionRounding(inAz * kRadiansPerDegree);
        const Pose inA{inAx, inAy, inAz * kRadiansPerDegree}, inB{inBx, inBy, inBz * kRadiansPerDegree};
        // What b's element is compared with: a's, or for a point of intersection a's placed from where
        // b's comes in (its curves follow from its start and lead point alone, however much that
        // start's difference turns them).
        const zvl::math::HorizontalElement* ref = ea;
        std::unique_ptr<zvl::math::HorizontalElement> replaced;
        double extra = 0.0, extraReach = 0.0, startShiftAllowed = shift, startTurn = std::fabs(turn) + carried;
        Pose sa = StartOf(*ea, inA);
        const Pose sb = StartOf(*eb, inB);
        const double la = ea->GetResolvedLength();
        walked += std::max(std::fabs(la), std::fabs(eb->GetResolvedLength()));
        double scale = std::max({std::fabs(sa.x), std::fabs(sa.y), std::fabs(inAx), std::fabs(inAy)});
        if (ea->GetKind() == 3)
        {
            const auto& pi = static_cast<const zvl::math::PIElement&>(*ea).GetCurves();
            double xa = 0.0, ya = 0.0, xb = 0.0, yb = 0.0;
            // A lead point in one curve only must not turn it: b's is then compared with a's as it is.
            const bool leadA = LeadOf(a, i, inA, xa, ya), leadB = LeadOf(b, i, inB, xb, yb);
            const bool last = i + 1 == a.GetElementCount();
            const zvl::math::HorizontalElement* nextA = last ? nullptr : a.GetElement(i + 1);
            if (!last && !nextA)
            {
                // The element after it does not place (nor does b's, which completion left as it was),
                // and the lead point a turned towards is not at hand: b's is the same where it comes
                // in the same way; otherwise it ends both curves uncompared.
                if (inAx != inBx || inAy != inBy || inAz != inBz)
                    return b.GetElement(i + 1) == nullptr || fail(i + 1, "placed in one curve only");
            }
            else
            {
                replaced.reset(ea->Clone());
                if (!replaced->Resolve(inBx, inBy, inBz, eb->GetStartStation(), nextA))
                    return fail(i, "point of intersection placed from the other curve's start");
                ref = replaced.get();
                sa = StartOf(*ref, inB);
            }
            startShiftAllowed = 0.0;
            startTurn = carried;
            if (leadA && leadB)
            {
                const double toLead = std::hypot(xa - pi.GetX(), ya - pi.GetY());
                extra = (std::hypot(xb - xa, yb - ya) + zvl::math::PositionRounding(scale, 0.0, walked)) / toLead;
                extraReach = std::hypot(pi.GetX() - inBx, pi.GetY() - inBy) + toLead;
            }
        }
        else if (ea->HasOwnStart() && ea->HasStartDirection() && eb->HasOwnStart() && eb->HasStartDirection())
            startTurn = zvl::math::DirectionRounding(sa.azimuth);
        const Pose na = EndOf(*ref), nb = EndOf(*eb);
        const double lr = ref->GetResolvedLength(), lb = eb->GetResolvedLength();
        scale = std::max({scale, std::fabs(na.x), std::fabs(na.y)});
        const double rounding = zvl::math::PositionRounding(scale, 0.0, walked);
        const double chord = std::hypot(na.x - sa.x, na.y - sa.y), reach = std::max(std::fabs(lr), chord);
        if (ref == ea && ReadsDirectionFromPoints(*eb) && ea->HasOwnStart() && ea->HasStartDirection())
            startTurn += zvl::math::ChordTurnRounding(scale, 0.0, chord);

        // The start: where the previous element ended (or a start of its own, stored from there).
        const double startShift = std::hypot(sb.x - sa.x, sb.y - sa.y);
        if (!(startShift <= startShiftAllowed + rounding))
            return fail(i, "start", startShift, startShiftAllowed, rounding);
        // The start direction: carried on, or read from two points.
        const double startDirection = Turned(sb.azimuth, sa.azimuth);
        if (!(std::fabs(startDirection) <= startTurn))
            return fail(i, "start direction", sb.azimuth, sa.azimuth, startTurn);
        // Length: one read from two points is good to their rounding (and a point of intersection's
        // tangents run as far as its lead point turns them).
        const double lengthTol = rounding + 2.0 * zvl::math::Ulp(scale) + Over(extra, extraReach);
        if (!(std::fabs(lr - lb) <= lengthTol))
            return fail(i, "length", lr, lb, lengthTol);
        const double dl = std::fabs(lr - lb);
        // The end and the points along: the start's shift, its turn over the element, the length's
        // difference and what that turns a curve by.
        const double curvature = MaxCurvature(*ref);
        const double turned = std::fabs(startDirection) + extra;
        const double tol = startShift + Over(turned, reach + extraReach) + Over(dl, 1.0 + Over(curvature, reach)) + rounding;
        const double endShift = std::hypot(nb.x - na.x, nb.y - na.y);
        if (!(endShift <= tol))
            return fail(i, "end", endShift, 0.0, tol);
        const double endTurnTol = turned + Over(dl, curvature) + zvl::math::DirectionRounding(na.azimuth);
        const double endDirection = Turned(nb.azimuth, na.azimuth);
        if (!(std::fabs(endDirection) <= endTurnTol))
            return fail(i, "end direction", nb.azimuth, na.azimuth, endTurnTol);
        // The turn itself, not wrapped (a spiral that turns a whole circle more is another curve).
        const double turnA = na.azimuth - sa.azimuth, turnB = nb.azimuth - sb.azimuth;
        if (!(std::fabs(turnA - turnB) <= std::fabs(startDirection) + endTurnTol))
            return fail(i, "turn", turnA, turnB, std::fabs(startDirection) + endTurnTol);
        if (TurnOf(*ref) <= kAccurateTurn)
        {
            // Each at its own stations: rounded lengths before it may shift where an element starts.
            for (const double f : {0.25, 0.5, 0.75})
            {
                double px = 0.0, py = 0.0, qx = 0.0, qy = 0.0;
                const bool pa = ref->GetPointAtStation(ref->GetStartStation() + f * lr, px, py);
                const bool pb = eb->GetPointAtStation(eb->GetStartStation() + f * lb, qx, qy);
                if (pa != pb)
                    return fail(i, "point along it answered in one curve only");
                const double along = tol + zvl::math::PositionRounding(0.0, 0.0, eb->GetStartStation() + f * lb);
                if (pa && !(std::hypot(px - qx, py - qy) <= along))
                    return fail(i, "point along it", std::hypot(px - qx, py - qy), f, along);
            }
        }
        // What b carries on: its difference from a itself.
        double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
        ea->GetResolvedEnd(ax, ay, inAz);
        eb->GetResolvedEnd(bx, by, inBz);
        shift = std::hypot(bx - ax, by - ay);
        turn = std::remainder(inBz - inAz, 360.0) * kRadiansPerDegree;
        inAx = ax;
        inAy = ay;
        inBx = bx;
        inBy = by;
    }
    return true;
}

} // namespace qvtest
