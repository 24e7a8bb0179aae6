// Whether two horizontal curves are the same: each element placed in both or in neither, with equal
// lengths, ends, end directions and points along it, within rounding of the coordinates and of the
// length walked so far. A length or direction read from two rounded points of an element (a
// completed element holding both its ends) is as uncertain as their rounding (over its length), and
// that shift and turn carry on to the elements after it.
#pragma once

#include "zvlmath/Alignment.h"
#include "zvlmath/Angle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace qvtest {

// 64 ulps of the largest coordinate, and 1e-9 m per metre walked (directions carried through
// degrees and radians).
inline double CoordinateUlp(double x, double y)
{
    const double scale = std::max({std::fabs(x), std::fabs(y), 1.0});
    return std::nextafter(scale, INFINITY) - scale;
}

inline double CurveTolerance(double x, double y, double walked) { return 64.0 * CoordinateUlp(x, y) + 1e-9 * (1.0 + walked); }

// Largest turn (radians) two rounded points can give a chord between them; more is no rounding.
constexpr double kChordTurnCap = 1e-4;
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

inline bool SameCurve(const zvl::math::HorizontalAlignment& a, const zvl::math::HorizontalAlignment& b,
                      std::string* why = nullptr)
{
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
    double walked = 0.0, turned = 0.0, drift = 0.0, shifted = 0.0, startTol = 0.0;
    // Where the element starts: the previous end, or the curve's start.
    double startX = a.GetStartX(), startY = a.GetStartY();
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
        double xa = 0.0, ya = 0.0, aa = 0.0, xb = 0.0, yb = 0.0, ab = 0.0;
        ea->GetResolvedEnd(xa, ya, aa);
        eb->GetResolvedEnd(xb, yb, ab);
        const double la = ea->GetResolvedLength(), lb = eb->GetResolvedLength();
        walked += std::max(std::fabs(la), std::fabs(lb));
        // A point of intersection's back tangent runs from where the element starts to its point: a
        // start known to within startTol turns it by up to startTol over that distance. Once that is
        // no direction at all, what follows is beyond rounding.
        if (ea->GetKind() == 3)
        {
            const auto& pi = static_cast<const zvl::math::PIElement&>(*ea).GetCurves();
            const double toPoint = std::hypot(pi.GetX() - startX, pi.GetY() - startY);
            if (startTol > 0.0 && !(startTol < kChordTurnCap * toPoint))
                return true;
            if (toPoint > 0.0)
                turned += startTol / toPoint;
        }
        const double rounding = 4.0 * CoordinateUlp(xa, ya);
        // An element run to a point of its own (a point of intersection's tangent) is as much longer
        // or shorter as its start moved.
        if (!(std::fabs(la - lb) <= 1e-12 * std::fabs(la) + 1e-9 + rounding + startTol))
            return fail(i, "length", la, lb);
        shifted += rounding;
        // The turn so far moves this element's end about its start (by its chord, which a cubic
        // parabola's offset can make far longer than its length).
        double sx = xa, sy = ya;
        if (!ea->GetPieces().empty())
        {
            sx = ea->GetPieces().front().x;
            sy = ea->GetPieces().front().y;
        }
        const double length = std::fabs(la), chord = std::hypot(xa - sx, ya - sy);
        if (length > 0.0)
            turned = std::min(kChordTurnCap, turned + rounding / length);
        drift += turned * std::max(length, chord);
        const double tol = CurveTolerance(xa, ya, walked) + drift + shifted;
        startTol = tol;
        startX = xa;
        startY = ya;
        if (!(std::fabs(xa - xb) <= tol))
            return fail(i, "end x", xa, xb, tol);
        if (!(std::fabs(ya - yb) <= tol))
            return fail(i, "end y", ya, yb, tol);
        // End directions are not wrapped: the same direction (a start given as -89 or read as 271 from
        // two points is one), and the same turn from the element's start, up to rounding of their size.
        const double angleTol = 1e-9 + 1e-13 * std::fabs(aa) + turned * 180.0 / 3.141592653589793;
        if (!(std::fabs(std::remainder(aa - ab, 360.0)) <= angleTol))
            return fail(i, "end direction", aa, ab);
        if (!ea->GetPieces().empty() && !eb->GetPieces().empty())
        {
            const double ta = aa - zvl::math::Angle::FromRadians(ea->GetPieces().front().azimuth).GetValue();
            const double tb = ab - zvl::math::Angle::FromRadians(eb->GetPieces().front().azimuth).GetValue();
            if (!(std::fabs(ta - tb) <= angleTol))
                return fail(i, "turn", ta, tb);
        }
        if (!(TurnOf(*ea) <= kAccurateTurn))
            continue;
        // Each at its own stations: rounded lengths before it may shift where an element starts.
        for (const double f : {0.0, 0.25, 0.5, 0.75})
        {
            double px = 0.0, py = 0.0, qx = 0.0, qy = 0.0;
            const bool pa = ea->GetPointAtStation(ea->GetStartStation() + f * la, px, py);
            const bool pb = eb->GetPointAtStation(eb->GetStartStation() + f * lb, qx, qy);
            if (pa != pb)
                return fail(i, "point along it answered in one curve only");
            if (pa && !(std::fabs(px - qx) <= tol && std::fabs(py - qy) <= tol))
                return fail(i, "point along it", std::hypot(px - qx, py - qy), f, tol);
        }
    }
    return true;
}

} // namespace qvtest
