/*
 * Turns the lines, arcs, spirals and points of intersection of a horizontal alignment into curve
 * pieces, and answers positions, directions and chord steps by station. An element makes its
 * pieces in BuildPieces; Resolve places them at a start point, direction and station and keeps the
 * end, from which HorizontalAlignment::ResolveUpTo starts the next element. Station queries
 * therefore need resolved elements, and the alignment resolves them on demand and remembers how
 * far it got. Directions run clockwise from the y axis, in degrees on elements and in radians on
 * pieces, and positive curvature bends to the right. Values that are not finite are refused,
 * mostly by a false return.
 */
#include "zvlmath/Alignment.h"

#include "zvlmath/Rounding.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace zvl::math {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kMaxTurnPerPiece = 0.5;  // radians per quadrature interval
constexpr double kMaxPieces = 20000.0;     // beyond 10000 rad of turn the bound is not kept
// Floor of StationSlack: the relative term 4 * DBL_EPSILON * station exceeds it only beyond a
// station of about 1.1 million.
constexpr double kStationEps = 1e-9;

bool Finite(double v) { return std::isfinite(v); }

// A station's own rounding: offsets along an element computed from it are good to this much.
double StationSlack(double station) { return std::max(kStationEps, 4.0 * DBL_EPSILON * std::fabs(station)); }

// A circular arc whose curvature and turn are numbers.
bool ArcSound(double length, double radius)
{
    // The quotients are tested as well as the inputs: a radius of 1e-310 is positive and finite,
    // but its reciprocal overflows to infinity.
    return Finite(length) && length >= 0.0 && Finite(radius) && radius > 0.0 && Finite(1.0 / radius) &&
           Finite(length / radius);
}

// A spiral whose curvatures, change of curvature, turn and (for the cubic parabola, kind 2) lateral
// offset are numbers.
bool SpiralSound(int kind, double length, double k0, double k1)
{
    if (!Finite(length) || length < 0.0 || !Finite(k0) || !Finite(k1))
        return false;
    // Must come before the division by length below. A spiral of no length is sound with any
    // finite curvatures.
    if (length == 0.0)
        return true;
    // Curvature is linear along the spiral, so its largest absolute value is at one of the ends,
    // and kMax * length bounds the turn.
    const double kMax = std::max(std::fabs(k0), std::fabs(k1));
    if (!Finite((k1 - k0) / length) || !Finite(kMax * length))
        return false;
    // Kind 2 here is the spiral's own numbering; the cubic parabola is kind 3 in a CurvePiece, and
    // Resolve translates between the two.
    return kind != 2 || Finite(kMax * length * length);
}

// Gauss–Legendre nodes and weights on [-1, 1].
constexpr int kNodes = 8;
// Finds the roots of the Legendre polynomial of degree kNodes by Newton's method and derives the
// weights from the derivative there, so no table of constants is needed.
struct GaussTable
{
    std::array<double, kNodes> x{};
    std::array<double, kNodes> w{};
    GaussTable()
    {
        for (int i = 0; i < kNodes; ++i)
        {
            // A starting guess near root i: for i = 0 it is cos(0.277) = 0.9618, next to the root
            // 0.9603. Being this close makes Newton's method settle on that root and not on a
            // neighbour.
            long double z = std::cos(kPi * (i + 0.75) / (kNodes + 0.5));
            long double dp = 0.0L;
            for (int it = 0; it < 100; ++it)
            {
                // Three-term recurrence: after the loop p1 holds the polynomial of degree kNodes
                // at z and p2 the one of degree kNodes - 1, which the derivative below needs.
                long double p1 = 1.0L, p2 = 0.0L;
                for (int j = 1; j <= kNodes; ++j)
                {
                    const long double p3 = p2;
                    p2 = p1;
                    p1 = ((2.0L * j - 1.0L) * z * p2 - (j - 1.0L) * p3) / j;
                }
                // The divisor is not zero, since the roots lie strictly between -1 and 1.
                dp = kNodes * (z * p1 - p2) / (z * z - 1.0L);
                const long double dz = p1 / dp;
                z -= dz;
                if (std::fabs(static_cast<double>(dz)) < 1e-19)
                    break;
            }
            x[i] = static_cast<double>(z);
            w[i] = static_cast<double>(2.0L / ((1.0L - z * z) * dp * dp));
        }
    }
};

const GaussTable& Gauss()
{
    // Built on first use, and initialised once even when several threads arrive together, as the
    // language guarantees for a local static.
    static const GaussTable table;
    return table;
}

// Local offset (along the start tangent u, to the right v) of a curve with linear curvature.
void ClothoidLocal(double k0, double k1, double length, double s, double& u, double& v)
{
    // Without a length there is no rate of change, and the division would not give a number.
    const double dk = length > 0.0 ? (k1 - k0) / length : 0.0;
    const double kEnd = std::fabs(k0 + dk * s);
    // Upper bound of the turn up to s: the larger absolute curvature of the two ends, held over
    // the whole distance.
    const double turn = std::max(std::fabs(k0), kEnd) * s;
    // A turn of 1.2 rad asks for 2.4 and gets 3 parts. A turn that is not finite gets the cap,
    // which also keeps the conversion to int in range.
    const double wanted = std::isfinite(turn) ? std::min(turn / kMaxTurnPerPiece, kMaxPieces) : kMaxPieces;
    const int parts = std::max(1, static_cast<int>(std::ceil(wanted)));
    const double h = s / parts;
    const GaussTable& g = Gauss();
    double su = 0.0, sv = 0.0;
    for (int p = 0; p < parts; ++p)
    {
        const double a = p * h;
        double pu = 0.0, pv = 0.0;
        for (int i = 0; i < kNodes; ++i)
        {
            // Moves the node from [-1, 1] into the part that runs from a to a + h.
            const double t = a + 0.5 * h * (g.x[i] + 1.0);
            // Heading relative to the start tangent: the integral k0 * t + dk * t * t / 2 of the
            // curvature, factored.
            const double phi = t * (k0 + 0.5 * dk * t);
            pu += g.w[i] * std::cos(phi);
            pv += g.w[i] * std::sin(phi);
        }
        su += pu;
        sv += pv;
    }
    // The factor h / 2 of the interval change is the same in all parts, so it is applied once. The
    // weights of a part add up to 2, so a straight curve gives u = s.
    u = 0.5 * h * su;
    v = 0.5 * h * sv;
}

// Position and heading after distance s in the piece's own frame: u along the start tangent, v to
// the right of it, phi the turn so far, positive to the right. Kind 1 is an arc, 2 a clothoid, 3 a
// cubic parabola, and other kinds are straight.
void PieceLocal(const CurvePiece& piece, double s, double& u, double& v, double& phi)
{
    switch (piece.kind)
    {
    case 1:
    {
        const double k = piece.k0;
        // An arc without curvature is a straight line; the formulas below would divide by zero.
        if (k == 0.0)
        {
            u = s;
            v = 0.0;
            phi = 0.0;
            break;
        }
        phi = k * s;
        u = std::sin(phi) / k;
        // 2 * sin(phi / 2)^2 equals 1 - cos(phi) but keeps its digits for small angles: at phi =
        // 1e-9 the cosine rounds to 1 and the offset would vanish. With k = 0.01 and s = 100, phi
        // is 1, u is 84.15 and v is 45.97.
        const double h = std::sin(0.5 * phi);
        v = 2.0 * h * h / k;
        break;
    }
    case 2:
    {
        ClothoidLocal(piece.k0, piece.k1, piece.length, s, u, v);
        const double dk = piece.length > 0.0 ? (piece.k1 - piece.k0) / piece.length : 0.0;
        // The heading has a closed form, so only the position needs the quadrature.
        phi = s * (piece.k0 + 0.5 * dk * s);
        break;
    }
    case 3:
    {
        const double dk = piece.length > 0.0 ? (piece.k1 - piece.k0) / piece.length : 0.0;
        // For the cubic parabola s is measured along the start tangent, not along the curve.
        u = s;
        // With k0 = 0, k1 = 0.01 and a length of 60, the end has v = 6.0 and a slope of 0.3.
        v = piece.k0 * s * s / 2.0 + dk * s * s * s / 6.0;
        // The argument is the derivative of v by s, so the heading stays below a quarter turn
        // either way.
        phi = std::atan(piece.k0 * s + dk * s * s / 2.0);
        break;
    }
    default:
        u = s;
        v = 0.0;
        phi = 0.0;
        break;
    }
}

// Wrap degrees into [0, 360).
double Wrap360(double a)
{
    double r = std::fmod(a, 360.0);
    if (r < 0.0)
        r += 360.0;
    // A tiny negative remainder such as -1e-20 becomes exactly 360.0 when 360 is added, which lies
    // outside the half-open range.
    if (r >= 360.0)
        r = 0.0;
    return r;
}

// The arguments of atan2 are swapped on purpose, which measures from the y axis clockwise: (1, 0)
// gives pi / 2. The result is in radians from -pi to pi.
double Azimuth(double dx, double dy) { return std::atan2(dx, dy); }

} // namespace

// ---- pieces ----

void EvaluatePiece(const CurvePiece& piece, double s, double& x, double& y, double& azimuth)
{
    // Distances outside the piece give its nearest end; callers rely on this for stations that
    // overshoot by rounding. The inner max keeps the bounds in order, since std::clamp must not
    // get an upper bound below the lower one.
    s = std::clamp(s, 0.0, std::max(piece.length, 0.0));
    double u = 0.0, v = 0.0, phi = 0.0;
    PieceLocal(piece, s, u, v, phi);
    // Local axes in the plane: the tangent is (sin, cos) and its right-hand normal (cos, -sin). At
    // azimuth 0 an offset v = 1 therefore moves x by +1.
    const double sa = std::sin(piece.azimuth), ca = std::cos(piece.azimuth);
    x = piece.x + (u * sa + v * ca);
    y = piece.y + (u * ca - v * sa);
    // Not wrapped, so that the difference from the start azimuth is the full turn, even beyond a
    // circle.
    azimuth = piece.azimuth + phi;
}

// Angle of the arc whose chord stays within tolerance of it, from the arc's height radius * (1 -
// cos(angle / 2)). For radius 100 and tolerance 0.01 it is 0.0283 rad. Unusable input gives 0.0.
double ChordStepAngle(double radius, double tolerance)
{
    if (!Finite(tolerance) || tolerance <= 0.0 || !Finite(radius) || radius <= 0.0)
        return 0.0;
    // A half circle has a height of exactly one radius, so the formula below gives pi at this
    // limit too, and larger tolerances are held there.
    if (tolerance >= radius)
        return kPi;
    return 4.0 * std::asin(std::sqrt(tolerance / (2.0 * radius)));
}

double PieceChordStep(const CurvePiece& piece, double s, double tolerance)
{
    if (!Finite(tolerance) || tolerance <= 0.0 || !Finite(s))
        return 0.0;
    const double remaining = piece.length - std::clamp(s, 0.0, piece.length);
    if (remaining <= 0.0)
        return 0.0;
    if (piece.kind == 0)
        return remaining;
    const double dk = piece.length > 0.0 ? (piece.k1 - piece.k0) / piece.length : 0.0;
    const double kNow = std::fabs(piece.k0 + dk * std::clamp(s, 0.0, piece.length));
    // On the rest of the piece the absolute curvature is largest either here or at the end. An arc
    // has the same curvature throughout.
    const double kMax = piece.kind == 1 ? std::fabs(piece.k0) : std::max(kNow, std::fabs(piece.k1));
    // Infinite for zero curvature; the test below catches that before the radius is used.
    const double radius = 1.0 / kMax;
    // No curvature, or one too small for its radius to be a number: straight to the end.
    if (kMax == 0.0 || !Finite(radius))
        return remaining;
    // Within a diameter of the tolerance the whole rest of the piece stays near its chord.
    if (tolerance >= 2.0 * radius)
        return remaining;
    // Angle times radius is a distance along the curve: 0.0283 * 100 gives a step of 2.83 for
    // radius 100 and tolerance 0.01.
    const double step = ChordStepAngle(radius, tolerance) * radius;
    return std::min(step, remaining);
}

// ---- angles ----

bool Angle::SetFromDelta(double dy, double dx)
{
    // Two equal points have no direction. The stored angle is left as it was on a refusal.
    if (!Finite(dx) || !Finite(dy) || (dx == 0.0 && dy == 0.0))
        return false;
    // The method takes dy before dx: dy = 0 and dx = 1 give 90 degrees.
    m_value = Wrap360(Azimuth(dx, dy) / kDeg);
    return true;
}

// Finds the start direction of a curve from its two ends: lays the curve out in its own frame,
// checks that its chord is as long as the given one, and turns it until the chords coincide. Radii
// are signed, positive to the right, and 0 means straight.
bool Angle::SetFromChord(const Point2D& p0, const Point2D& p1, double r1, double r2, double length, int kind)
{
    if (!Finite(p0.x) || !Finite(p0.y) || !Finite(p1.x) || !Finite(p1.y) || !Finite(r1) || !Finite(r2) ||
        !Finite(length) || length <= 0.0)
        return false;
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double chord = std::hypot(dx, dy);
    if (chord == 0.0)
        return false;
    CurvePiece piece;
    piece.length = length;
    piece.k0 = r1 != 0.0 ? 1.0 / r1 : 0.0;
    piece.k1 = r2 != 0.0 ? 1.0 / r2 : 0.0;
    // Kind 0 is an arc or, without a radius, a line, and takes its curvature from r1 alone. Kind 2
    // becomes the cubic parabola, piece kind 3, and other kinds the clothoid.
    if (kind == 0)
    {
        piece.kind = piece.k0 == 0.0 ? 0 : 1;
        piece.k1 = piece.k0;
    }
    else
        piece.kind = kind == 2 ? 3 : 2;
    double u = 0.0, v = 0.0, phi = 0.0;
    PieceLocal(piece, length, u, v, phi);
    const double local = std::hypot(u, v);
    // The shape must fit the given ends: for a length of 100 the chords may differ by 0.02. A
    // closed curve has no chord to take a direction from.
    if (std::fabs(local - chord) > 0.01 + 1e-4 * length || local == 0.0)
        return false;
    // Chord azimuth minus the chord's angle to the start tangent (v is to the right).
    const double start = Azimuth(dx, dy) - std::atan2(v, u);
    m_value = Wrap360(start / kDeg);
    return true;
}

// ---- horizontal elements ----

void HorizontalElement::SetStartPoint(double x, double y)
{
    m_startX = x;
    m_startY = y;
    m_hasStartPoint = true;
    // The pieces were laid out from the old start, so Resolve has to run again before station
    // queries answer.
    m_resolved = false;
}

void HorizontalElement::SetStartDirection(double azimuth)
{
    m_startDirection = azimuth;
    m_hasStartDirection = true;
    m_resolved = false;
}

bool HorizontalElement::GetStartDirection(Angle& out) const
{
    // The resolved direction wins over the stored one, because an element may have inherited its
    // start from the element before it.
    if (m_resolved && !m_pieces.empty())
    {
        out = Angle(m_pieces.front().azimuth / kDeg);
        return Finite(out.GetValue());
    }
    if (!m_hasStartDirection || !Finite(m_startDirection))
        return false;
    out = Angle(m_startDirection);
    return true;
}

// Looks at the start point and direction only if they have been set. AddElement uses the derived
// versions to turn elements away.
bool HorizontalElement::HasFiniteValues() const
{
    return (!m_hasStartPoint || (Finite(m_startX) && Finite(m_startY))) &&
           (!m_hasStartDirection || Finite(m_startDirection));
}

// Builds the pieces from the element's own start without changing the element. A missing start
// point counts as the origin and a missing direction as 0, and there is no next element to look
// at.
bool HorizontalElement::ResolveLocally(std::vector<CurvePiece>& pieces) const
{
    const double x = m_hasStartPoint ? m_startX : 0.0;
    const double y = m_hasStartPoint ? m_startY : 0.0;
    const double az = m_hasStartDirection ? m_startDirection * kDeg : 0.0;
    if (!Finite(x) || !Finite(y) || !Finite(az))
        return false;
    pieces.clear();
    return BuildPieces(x, y, az, nullptr, pieces);
}

bool HorizontalElement::GetEndDirection(Angle& out) const
{
    std::vector<CurvePiece> local;
    const std::vector<CurvePiece>* pieces = &m_pieces;
    // An unresolved element is laid out in a local list, so the question can be asked before it
    // belongs to an alignment.
    if (!m_resolved)
    {
        if (!ResolveLocally(local))
            return false;
        pieces = &local;
    }
    // Nothing turns the direction on the way, so the end direction is the start direction.
    if (pieces->empty())
        return GetStartDirection(out);
    double x = 0.0, y = 0.0, az = 0.0;
    EvaluatePiece(pieces->back(), pieces->back().length, x, y, az);
    // Unwrapped: the difference from the start direction is the element's turn. A turn too large for
    // degrees is refused.
    out = Angle(az / kDeg);
    return Finite(out.GetValue());
}

// Works from the element's own values even when it is resolved, so a start taken over from the
// previous element does not enter into the offset.
bool HorizontalElement::GetEndOffset(double& dx, double& dy) const
{
    std::vector<CurvePiece> local;
    if (!ResolveLocally(local))
        return false;
    if (local.empty())
    {
        dx = dy = 0.0;
        return true;
    }
    double x = 0.0, y = 0.0, az = 0.0;
    EvaluatePiece(local.back(), local.back().length, x, y, az);
    // The pieces were laid out from the stored start, so it is taken off again; GetEndX and
    // GetEndY of a line add it back.
    dx = x - (m_hasStartPoint ? m_startX : 0.0);
    dy = y - (m_hasStartPoint ? m_startY : 0.0);
    return Finite(dx) && Finite(dy);
}

bool HorizontalElement::GetStartStation(double& out) const
{
    // The station is known only once Resolve has placed the element.
    if (!m_resolved)
        return false;
    out = m_station;
    return true;
}

double HorizontalElement::GetResolvedLength() const
{
    double sum = 0.0;
    for (const CurvePiece& p : m_pieces)
        sum += p.length;
    return sum;
}

// Places the element at the given start, with azimuth in degrees, and tests the pieces before
// accepting them. The next element is handed on to BuildPieces, where a point of intersection
// takes its forward direction from it.
bool HorizontalElement::Resolve(double x, double y, double azimuth, double station, const HorizontalElement* next)
{
    // Cleared first, so that a failed call leaves the element unresolved and without pieces, not
    // with the old result.
    m_resolved = false;
    m_pieces.clear();
    // An element with its own start replaces the incoming point and direction, each only if it was
    // set. The station still comes from the caller.
    if (m_ownStart)
    {
        if (m_hasStartPoint)
        {
            x = m_startX;
            y = m_startY;
        }
        if (m_hasStartDirection)
            azimuth = m_startDirection;
    }
    if (!Finite(x) || !Finite(y) || !Finite(azimuth) || !Finite(station))
        return false;
    // Whole turns go in degrees, where they are exact: a direction far beyond a turn would lose the
    // direction itself in radians.
    if (std::fabs(azimuth) >= 360.0)
        azimuth = std::fmod(azimuth, 360.0);
    if (!BuildPieces(x, y, azimuth * kDeg, next, m_pieces))
    {
        m_pieces.clear();
        return false;
    }
    // Direction of an element without pieces stays the incoming one.
    double ex = x, ey = y, ea = azimuth * kDeg, length = 0.0;
    for (const CurvePiece& p : m_pieces)
    {
        bool sound = Finite(p.length) && p.length >= 0.0 && Finite(p.x) && Finite(p.y) && Finite(p.azimuth);
        // Piece kind 3 maps to the spiral check's kind 2, which also tests the lateral offset. An
        // arc passes k0 twice, since its k1 plays no part in the layout.
        if (sound)
            sound = SpiralSound(p.kind == 3 ? 2 : 1, p.length, p.k0, p.kind == 1 ? p.k0 : p.k1);
        // Every point of a piece lies within the bounds its end is computed in.
        if (sound)
        {
            EvaluatePiece(p, p.length, ex, ey, ea);
            length += p.length;
            sound = Finite(ex) && Finite(ey) && Finite(ea) && Finite(length);
        }
        if (!sound)
        {
            m_pieces.clear();
            return false;
        }
    }
    // Stored only after the whole list has passed, so the station and the end belong to the pieces
    // kept.
    m_station = station;
    m_resolved = true;
    m_endX = ex;
    m_endY = ey;
    m_endAzimuth = ea;
    return true;
}

void HorizontalElement::GetResolvedEnd(double& x, double& y, double& azimuth) const
{
    x = m_endX;
    y = m_endY;
    // Back to degrees, the unit in which Resolve takes the direction for the next element.
    azimuth = m_endAzimuth / kDeg;
}

bool HorizontalElement::GetPointAtStation(double station, double& x, double& y) const
{
    if (!m_resolved || !Finite(station))
        return false;
    double s = station - m_station;
    const double length = GetResolvedLength();
    const double slack = StationSlack(station);
    // Stations off either end by no more than their own rounding still count; EvaluatePiece then
    // pulls them onto the end.
    if (s < -slack || s > length + slack)
        return false;
    // Without pieces the element is a single point, and its end is also its start.
    if (m_pieces.empty())
    {
        x = m_endX;
        y = m_endY;
        return true;
    }
    for (const CurvePiece& p : m_pieces)
    {
        // With pieces of 30 and 20, s = 40 passes the first and lands 10 into the second. The last
        // piece takes whatever is left, so an overshoot from rounding still finds a piece.
        if (s <= p.length || &p == &m_pieces.back())
        {
            double az = 0.0;
            EvaluatePiece(p, s, x, y, az);
            return Finite(x) && Finite(y);
        }
        s -= p.length;
    }
    return false;
}

// Unlike GetPointAtStation this does not test the range: a station before or after the element
// gives the direction at its nearer end. With pieces the result is wrapped into [0, 360).
bool HorizontalElement::GetDirectionAtStation(double station, double& azimuth) const
{
    if (!m_resolved || !Finite(station))
        return false;
    double s = station - m_station;
    if (m_pieces.empty())
    {
        azimuth = m_endAzimuth / kDeg;
        return true;
    }
    for (const CurvePiece& p : m_pieces)
    {
        // At a joint the earlier piece answers, with the direction at its end.
        if (s <= p.length || &p == &m_pieces.back())
        {
            double x = 0.0, y = 0.0, az = 0.0;
            EvaluatePiece(p, s, x, y, az);
            azimuth = Wrap360(az / kDeg);
            return Finite(azimuth);
        }
        s -= p.length;
    }
    return false;
}

// 0.0 means that no step can be given: the element is unresolved, the input unusable or the end
// reached.
double HorizontalElement::GetChordStep(double station, double tolerance) const
{
    if (!m_resolved || !Finite(station) || !Finite(tolerance) || tolerance <= 0.0)
        return 0.0;
    // A station before the element steps from its start.
    double s = std::max(0.0, station - m_station);
    double end = 0.0;
    for (const CurvePiece& p : m_pieces)
    {
        end += p.length;
        // A piece whose end the station cannot tell from the station itself is passed: the step
        // comes from the next piece.
        if (s < p.length && m_station + end > station)
        {
            const double step = PieceChordStep(p, s, tolerance);
            return Finite(step) ? step : 0.0;
        }
        s -= p.length;
    }
    return 0.0;
}

// ---- line ----

bool Line::SetPoints(double x0, double y0, double x1, double y1)
{
    if (!Finite(x0) || !Finite(y0))
        return false;
    // Set before the end is looked at, so a refusal further down still leaves the new start in
    // place.
    SetStartPoint(x0, y0);
    if (!Finite(x1) || !Finite(y1))
        return false;
    m_endX = x1;
    m_endY = y1;
    m_hasEndPoint = true;
    const double dx = x1 - x0, dy = y1 - y0;
    m_length = std::hypot(dx, dy);
    // Coincident points, or a length that overflows, give no direction; the end point and the
    // length have been stored by then.
    if (m_length == 0.0 || !Finite(m_length))
        return false;
    SetStartDirection(Wrap360(Azimuth(dx, dy) / kDeg));
    return true;
}

double Line::GetEndX() const
{
    // A stored end point is returned as given; otherwise the end follows from the start, direction
    // and length. 0.0 is also the answer when the line cannot be laid out.
    if (m_hasEndPoint)
        return m_endX;
    double dx = 0.0, dy = 0.0;
    return GetEndOffset(dx, dy) ? (m_hasStartPoint ? m_startX : 0.0) + dx : 0.0;
}

double Line::GetEndY() const
{
    if (m_hasEndPoint)
        return m_endY;
    double dx = 0.0, dy = 0.0;
    return GetEndOffset(dx, dy) ? (m_hasStartPoint ? m_startY : 0.0) + dy : 0.0;
}

bool Line::HasFiniteValues() const
{
    return HorizontalElement::HasFiniteValues() && Finite(m_length) &&
           (!m_hasEndPoint || (Finite(m_endX) && Finite(m_endY)));
}

bool Line::GetLength(double& out) const
{
    // A length of 0 is accepted and gives a piece without extent.
    if (!Finite(m_length) || m_length < 0.0)
        return false;
    out = m_length;
    return true;
}

// A stored end point is not used here: the piece runs the stored length along the direction handed
// in, so a line placed elsewhere moves as a whole.
bool Line::BuildPieces(double x, double y, double azimuthRad, const HorizontalElement*,
                       std::vector<CurvePiece>& pieces) const
{
    double length = 0.0;
    if (!GetLength(length))
        return false;
    CurvePiece p;
    p.kind = 0;
    p.x = x;
    p.y = y;
    p.azimuth = azimuthRad;
    p.length = length;
    pieces.push_back(p);
    return true;
}

// ---- arcs ----

void ArcCurve::Init(double length, double radius, bool clockwise)
{
    // Stored without a check. ArcSound is applied when the length or the pieces are asked for,
    // which lets Arc mark a failed construction with NaN.
    m_length = length;
    m_radius = radius;
    m_clockwise = clockwise;
}

// Derived from the two points and not stored, so it cannot disagree with them.
double ArcDefinition::GetRadius() const { return std::hypot(startX - centreX, startY - centreY); }

double ArcDefinition::GetLength() const
{
    const double r = GetRadius();
    // A quarter turn at radius 50 gives 78.54. A full circle does not depend on the sweep's
    // rounding.
    return fullCircle ? 2.0 * kPi * r : sweep.GetRadians() * r;
}

namespace {

// A definition whose points, radius, curvature and length are numbers.
bool DefinitionSound(const ArcDefinition& d)
{
    return Finite(d.startX) && Finite(d.startY) && Finite(d.centreX) && Finite(d.centreY) &&
           Finite(d.sweep.GetValue()) && ArcSound(d.GetLength(), d.GetRadius());
}

} // namespace

// Gives the arc of at most half a circle between the two points; which side of the chord the
// centre lies on follows from the turning direction.
bool ArcDefinition::FromRadiusAndEnds(ArcDefinition& d, double radius, const Point2D& start, const Point2D& end,
                                      bool clockwise)
{
    if (!Finite(radius) || radius <= 0.0 || !Finite(start.x) || !Finite(start.y) || !Finite(end.x) ||
        !Finite(end.y))
        return false;
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double chord = std::hypot(dx, dy);
    // A chord longer than the diameter by up to one part in 1e9 is taken as a half circle, and the
    // clamps below absorb the excess.
    if (chord == 0.0 || chord > 2.0 * radius * (1.0 + 1e-9))
        return false;
    const double half = 0.5 * chord;
    // The distance from the chord to the centre, the root of radius^2 - half^2, taken in two
    // factors so that squares of large values cannot overflow.
    const double h = std::sqrt(std::max(0.0, radius - half)) * std::sqrt(radius + half);
    const double b = Azimuth(dx, dy);
    const double side = clockwise ? 1.0 : -1.0;
    d.startX = start.x;
    d.startY = start.y;
    // The centre lies right of the chord when clockwise. From (0, 0) to (60, 0) with radius 50,
    // half is 30 and h is 40, which puts it at (30, -40) with a sweep of 73.74 degrees.
    d.centreX = start.x + 0.5 * dx + side * h * std::cos(b);
    d.centreY = start.y + 0.5 * dy - side * h * std::sin(b);
    d.sweep = Angle(2.0 * std::asin(std::min(1.0, half / radius)) / kDeg);
    d.clockwise = clockwise;
    d.fullCircle = false;
    return DefinitionSound(d);
}

bool ArcDefinition::FromCentreAndDirection(ArcDefinition& d, const Point2D& start, const Point2D& centre,
                                           const Angle& sweep, bool clockwise)
{
    if (!Finite(start.x) || !Finite(start.y) || !Finite(centre.x) || !Finite(centre.y) ||
        !Finite(sweep.GetValue()))
        return false;
    if (std::hypot(start.x - centre.x, start.y - centre.y) == 0.0)
        return false;
    d.startX = start.x;
    d.startY = start.y;
    d.centreX = centre.x;
    d.centreY = centre.y;
    // The sign of the sweep is dropped, as the turning direction comes from clockwise alone. -90
    // is read as 90, while 0 and anything from 360 up mean a full circle.
    const double s = std::fabs(sweep.GetValue());
    d.fullCircle = s == 0.0 || s >= 360.0;
    d.sweep = Angle(d.fullCircle ? 360.0 : s);
    d.clockwise = clockwise;
    return DefinitionSound(d);
}

bool ArcDefinition::FromStartCentreEnd(ArcDefinition& d, const Point2D& start, const Point2D& centre,
                                       const Point2D& end, bool clockwise)
{
    if (!Finite(start.x) || !Finite(start.y) || !Finite(centre.x) || !Finite(centre.y) || !Finite(end.x) ||
        !Finite(end.y))
        return false;
    const double r1 = std::hypot(start.x - centre.x, start.y - centre.y);
    const double r2 = std::hypot(end.x - centre.x, end.y - centre.y);
    // The end need not lie exactly on the circle: at radius 1000 the two distances may differ by
    // 0.002. The distance to the start is the radius kept.
    if (r1 == 0.0 || r2 == 0.0 || std::fabs(r1 - r2) > 0.001 + 1e-6 * r1)
        return false;
    const double rs = Azimuth(start.x - centre.x, start.y - centre.y) / kDeg;
    const double re = Azimuth(end.x - centre.x, end.y - centre.y) / kDeg;
    // From direction 0 to 90 the sweep is 90 clockwise and 270 the other way.
    double sweep = clockwise ? Wrap360(re - rs) : Wrap360(rs - re);
    d.startX = start.x;
    d.startY = start.y;
    d.centreX = centre.x;
    d.centreY = centre.y;
    // Start and end in the same direction mean the whole circle, not an empty arc.
    d.fullCircle = sweep == 0.0;
    d.sweep = Angle(d.fullCircle ? 360.0 : sweep);
    d.clockwise = clockwise;
    return DefinitionSound(d);
}

// The directions point from the centre to the two ends of the arc; they are not tangents.
bool ArcDefinition::FromRadialDirections(ArcDefinition& d, double radius, const Angle& startDirection,
                                         const Point2D& centre, const Angle& endDirection, bool clockwise)
{
    const double sd = startDirection.GetValue(), ed = endDirection.GetValue();
    if (!Finite(radius) || radius <= 0.0 || !Finite(sd) || !Finite(ed) || !Finite(centre.x) || !Finite(centre.y))
        return false;
    d.centreX = centre.x;
    d.centreY = centre.y;
    d.startX = centre.x + radius * std::sin(sd * kDeg);
    d.startY = centre.y + radius * std::cos(sd * kDeg);
    // As with three points, equal directions come out as 0 and become a full circle.
    const double sweep = clockwise ? Wrap360(ed - sd) : Wrap360(sd - ed);
    d.fullCircle = sweep == 0.0;
    d.sweep = Angle(d.fullCircle ? 360.0 : sweep);
    d.clockwise = clockwise;
    return DefinitionSound(d);
}

bool ArcDefinition::FromChordAndBulge(ArcDefinition& d, const Point2D& p, const Point2D& c, double bulge)
{
    if (!Finite(p.x) || !Finite(p.y) || !Finite(c.x) || !Finite(c.y) || !Finite(bulge) || bulge == 0.0)
        return false;
    const double dx = c.x - p.x, dy = c.y - p.y;
    const double chord = std::hypot(dx, dy);
    if (chord == 0.0)
        return false;
    // The bulge is the tangent of a quarter of the sweep: a bulge of 1 is a half circle, whose
    // radius is half the chord.
    const double theta = 4.0 * std::atan(std::fabs(bulge));
    const double radius = chord / (2.0 * std::sin(0.5 * theta));
    if (!Finite(radius) || radius <= 0.0)
        return false;
    // A negative bulge turns clockwise. Zero, a straight chord, was refused above.
    const bool clockwise = bulge < 0.0;
    const double b = Azimuth(dx, dy);
    const double side = clockwise ? 1.0 : -1.0;
    // Signed: past half a circle the cosine is negative, which moves the centre to the other side
    // of the chord without a separate case.
    const double h = radius * std::cos(0.5 * theta);
    d.startX = p.x;
    d.startY = p.y;
    d.centreX = p.x + 0.5 * dx + side * h * std::cos(b);
    d.centreY = p.y + 0.5 * dy - side * h * std::sin(b);
    d.sweep = Angle(theta / kDeg);
    d.clockwise = clockwise;
    d.fullCircle = false;
    return DefinitionSound(d);
}

void ArcElement::SetFromDefinition(const ArcDefinition& d)
{
    const double radius = d.GetRadius();
    const double radial = Azimuth(d.startX - d.centreX, d.startY - d.centreY) / kDeg;
    SetStartPoint(d.startX, d.startY);
    // The tangent is at a right angle to the radius. A start straight above its centre has radial
    // direction 0 and heads for 90 when clockwise, for 270 otherwise.
    SetStartDirection(Wrap360(d.clockwise ? radial + 90.0 : radial - 90.0));
    m_curve.Init(d.GetLength(), radius, d.clockwise);
}

bool ArcElement::HasFiniteValues() const
{
    return HorizontalElement::HasFiniteValues() && Finite(m_curve.GetLength()) && Finite(m_curve.GetRadius());
}

bool ArcElement::GetLength(double& out) const
{
    const double l = m_curve.GetLength();
    // out is written only if length, radius, curvature and turn are all usable.
    if (!ArcSound(l, m_curve.GetRadius()))
        return false;
    out = l;
    return true;
}

// Vector from the arc's start to its centre, which needs no start point. Without a known direction
// the arc is taken to start at azimuth 0.
bool ArcElement::GetCentreOffset(double& dx, double& dy) const
{
    const double r = m_curve.GetRadius();
    if (!Finite(r) || r <= 0.0)
        return false;
    Angle a;
    if (!GetStartDirection(a))
        a = Angle(0.0);
    const double az = a.GetValue() * kDeg;
    const double side = m_curve.IsClockwise() ? 1.0 : -1.0;
    // The right-hand normal (cos, -sin) of the start direction, scaled by the radius and reversed
    // for a counterclockwise arc.
    dx = side * r * std::cos(az);
    dy = -side * r * std::sin(az);
    return Finite(dx) && Finite(dy);
}

bool ArcElement::GetCentre(double& x, double& y) const
{
    double dx = 0.0, dy = 0.0;
    if (!GetCentreOffset(dx, dy))
        return false;
    // Takes the start from the resolved piece first, the same order of preference as in
    // GetStartDirection, so that point and direction belong together.
    const double sx = m_resolved && !m_pieces.empty() ? m_pieces.front().x : (m_hasStartPoint ? m_startX : 0.0);
    const double sy = m_resolved && !m_pieces.empty() ? m_pieces.front().y : (m_hasStartPoint ? m_startY : 0.0);
    x = sx + dx;
    y = sy + dy;
    return Finite(x) && Finite(y);
}

bool ArcElement::GetPointOfIntersection(double& x, double& y) const
{
    const double r = m_curve.GetRadius(), l = m_curve.GetLength();
    if (!ArcSound(l, r) || l <= 0.0)
        return false;
    const double sweep = l / r;
    // From half a circle on, the end tangents no longer meet ahead of the start. The margin keeps
    // the tangent below from becoming huge just before that.
    if (sweep >= kPi - 1e-9)
        return false;
    Angle a;
    if (!GetStartDirection(a))
        a = Angle(0.0);
    // Distance from the start to the point along the tangent: at radius 100 a quarter turn gives
    // 100.
    const double t = r * std::tan(0.5 * sweep);
    const double sx = m_resolved && !m_pieces.empty() ? m_pieces.front().x : (m_hasStartPoint ? m_startX : 0.0);
    const double sy = m_resolved && !m_pieces.empty() ? m_pieces.front().y : (m_hasStartPoint ? m_startY : 0.0);
    x = sx + t * std::sin(a.GetValue() * kDeg);
    y = sy + t * std::cos(a.GetValue() * kDeg);
    return Finite(x) && Finite(y);
}

bool ArcElement::BuildPieces(double x, double y, double azimuthRad, const HorizontalElement*,
                             std::vector<CurvePiece>& pieces) const
{
    const double r = m_curve.GetRadius(), l = m_curve.GetLength();
    if (!ArcSound(l, r))
        return false;
    CurvePiece p;
    p.kind = 1;
    p.x = x;
    p.y = y;
    p.azimuth = azimuthRad;
    p.length = l;
    // The sign carries the turning direction: clockwise is positive and bends to the right.
    p.k0 = p.k1 = (m_curve.IsClockwise() ? 1.0 : -1.0) / r;
    pieces.push_back(p);
    return true;
}

// A constructor cannot return a failure, so points that make no arc leave a NaN length and radius.
// HasFiniteValues is then false and AddElement refuses the arc.
Arc::Arc(const Point2D& start, const Point2D& centre, const Point2D& end, bool clockwise)
{
    ArcDefinition d;
    if (ArcDefinition::FromStartCentreEnd(d, start, centre, end, clockwise))
        SetFromDefinition(d);
    else
        m_curve.Init(std::nan(""), std::nan(""), clockwise);
}

bool Arc::InitFromStartAndCentre(const Point2D& start, const Point2D& centre, bool clockwise)
{
    if (!Finite(start.x) || !Finite(start.y) || !Finite(centre.x) || !Finite(centre.y))
        return false;
    const double r = std::hypot(start.x - centre.x, start.y - centre.y);
    if (r == 0.0)
        return false;
    const double radial = Azimuth(start.x - centre.x, start.y - centre.y) / kDeg;
    SetStartPoint(start.x, start.y);
    SetStartDirection(Wrap360(clockwise ? radial + 90.0 : radial - 90.0));
    // The end is not known here, so the arc has its start, direction and radius but no extent yet.
    m_curve.Init(0.0, r, clockwise);
    return true;
}

Angle Arc::GetStartDirection() const
{
    // Stays NaN if no direction has been set, since the inherited method then returns without
    // writing.
    Angle a(std::nan(""));
    ArcElement::GetStartDirection(a);
    return a;
}

// ---- spirals ----

bool SpiralCurve::Set(double length, double k0, double k1, bool clockwise)
{
    m_clockwise = clockwise;
    // The check depends on m_kind: a cubic parabola must also have a finite lateral offset.
    if (!SpiralSound(m_kind, length, k0, k1))
    {
        // Left without a length: the element holding it does not resolve.
        m_length = std::nan("");
        m_k0 = m_k1 = 0.0;
        return false;
    }
    m_length = length;
    m_k0 = k0;
    m_k1 = k1;
    return true;
}

// Tests the stored values again, and so also recognises the NaN length left by a refused Set.
// Spiral::GetLength asks it first.
bool SpiralCurve::IsSound() const { return SpiralSound(m_kind, m_length, m_k0, m_k1); }

// One end is straight. With atEnd the curvature grows from 0 to 1 / radius, as in a spiral leading
// into an arc; otherwise it falls to 0. Clockwise with radius 200 and atEnd gives 0 to 0.005.
bool SpiralCurve::InitOneRadius(double length, double radius, bool clockwise, bool atEnd)
{
    if (!Finite(radius) || radius <= 0.0)
        return Set(std::nan(""), 0.0, 0.0, clockwise);
    const double k = (clockwise ? 1.0 : -1.0) / radius;
    return Set(length, atEnd ? 0.0 : k, atEnd ? k : 0.0, clockwise);
}

bool SpiralCurve::InitTwoRadii(double length, double radius1, double radius2, bool clockwise)
{
    // A radius of 0 is refused here, while InitRadiiOnly reads it as a straight end.
    if (!Finite(radius1) || radius1 <= 0.0 || !Finite(radius2) || radius2 <= 0.0)
        return Set(std::nan(""), 0.0, 0.0, clockwise);
    const double s = clockwise ? 1.0 : -1.0;
    return Set(length, s / radius1, s / radius2, clockwise);
}

// Derives the length from the directions at the two ends, in degrees; a radius of 0 stands for a
// straight end.
bool SpiralCurve::InitRadiiOnly(double radius1, double radius2, double startDirection, double endDirection,
                                bool clockwise)
{
    if (!Finite(radius1) || radius1 < 0.0 || !Finite(radius2) || radius2 < 0.0 || !Finite(startDirection) ||
        !Finite(endDirection))
        return Set(std::nan(""), 0.0, 0.0, clockwise);
    const double s = clockwise ? 1.0 : -1.0;
    const double k0 = radius1 > 0.0 ? s / radius1 : 0.0;
    const double k1 = radius2 > 0.0 ? s / radius2 : 0.0;
    const double turn = (clockwise ? Wrap360(endDirection - startDirection) : Wrap360(startDirection - endDirection)) *
                        kDeg;
    const double sum = std::fabs(k0) + std::fabs(k1);
    // The turn is the length times the mean curvature, solved for the length: radii 0 and 100 with
    // a turn of 30 degrees give 104.72. Two straight ends give length 0.
    return Set(sum > 0.0 ? 2.0 * turn / sum : 0.0, k0, k1, clockwise);
}

// 0 stands for a straight end, which has no finite radius.
double SpiralCurve::GetStartRadius() const { return m_k0 == 0.0 ? 0.0 : 1.0 / std::fabs(m_k0); }
double SpiralCurve::GetEndRadius() const { return m_k1 == 0.0 ? 0.0 : 1.0 / std::fabs(m_k1); }

double SpiralCurve::GetParameter() const
{
    const double dk = std::fabs(m_k1 - m_k0);
    // Written as a negation so that the NaN length of a refused spiral also ends here.
    if (!(m_length > 0.0) || dk == 0.0)
        return 0.0;
    // The clothoid parameter, the root of length over change of curvature: length 100 from
    // straight to radius 400 gives 200.
    return std::sqrt(m_length / dk);
}

double SpiralCurve::GetSignedParameter() const
{
    return m_clockwise ? GetParameter() : -GetParameter();
}

bool Spiral::HasFiniteValues() const
{
    // A spiral refused by SpiralCurve::Set has a NaN length and fails here, which keeps it out of
    // an alignment.
    return HorizontalElement::HasFiniteValues() && Finite(m_curve.GetLength()) &&
           Finite(m_curve.GetStartCurvature()) && Finite(m_curve.GetEndCurvature()) &&
           (!m_hasParameter || Finite(m_parameter));
}

bool Spiral::GetLength(double& out) const
{
    const double l = m_curve.GetLength();
    if (!m_curve.IsSound())
        return false;
    out = l;
    return true;
}

bool Spiral::BuildPieces(double x, double y, double azimuthRad, const HorizontalElement*,
                         std::vector<CurvePiece>& pieces) const
{
    double l = 0.0;
    if (!GetLength(l))
        return false;
    CurvePiece p;
    // The curve's kind 2, the cubic parabola, is piece kind 3; other curve kinds are laid out as
    // clothoids.
    p.kind = m_curve.GetKind() == 2 ? 3 : 2;
    p.x = x;
    p.y = y;
    p.azimuth = azimuthRad;
    p.length = l;
    p.k0 = m_curve.GetStartCurvature();
    p.k1 = m_curve.GetEndCurvature();
    pieces.push_back(p);
    return true;
}

namespace {

// Intersection of the lines through a along direction da and through b along db (radians).
bool IntersectTangents(double ax, double ay, double da, double bx, double by, double db, double& x, double& y)
{
    const double ux = std::sin(da), uy = std::cos(da);
    const double vx = std::sin(db), vy = std::cos(db);
    // Equals sin(db - da), so the test below catches tangents that are parallel or opposite and
    // never meet.
    const double det = ux * (-vy) - uy * (-vx);
    if (std::fabs(det) < 1e-12)
        return false;
    const double rx = bx - ax, ry = by - ay;
    // Signed distance from a along da to the crossing; it is negative if the tangents meet behind
    // a.
    const double t = (rx * (-vy) - ry * (-vx)) / det;
    x = ax + t * ux;
    y = ay + t * uy;
    return Finite(x) && Finite(y);
}

} // namespace

bool Spiral::GetPointOfIntersection(double& x, double& y) const
{
    std::vector<CurvePiece> local;
    const std::vector<CurvePiece>* pieces = &m_pieces;
    if (!m_resolved)
    {
        if (!ResolveLocally(local))
            return false;
        pieces = &local;
    }
    // A spiral without extent has the same tangent at both ends, so there is no point to find.
    if (pieces->empty() || !(pieces->front().length > 0.0))
        return false;
    const CurvePiece& p = pieces->front();
    double ex = 0.0, ey = 0.0, ea = 0.0;
    EvaluatePiece(p, p.length, ex, ey, ea);
    return IntersectTangents(p.x, p.y, p.azimuth, ex, ey, ea, x, y);
}

// ---- points of intersection ----

PICurves::PICurves(const PICurves& other) { *this = other; }

// Copies the definition but not the parts. They are owned through raw pointers, so sharing them
// would delete them twice; the copy computes its own when asked.
PICurves& PICurves::operator=(const PICurves& other)
{
    if (this == &other)
        return *this;
    Clear();
    m_x = other.m_x;
    m_y = other.m_y;
    m_entryLength = other.m_entryLength;
    m_radius = other.m_radius;
    m_exitLength = other.m_exitLength;
    m_hasBack = other.m_hasBack;
    m_backX = other.m_backX;
    m_backY = other.m_backY;
    m_backDirection = other.m_backDirection;
    m_hasForward = other.m_hasForward;
    m_forwardDirection = other.m_forwardDirection;
    return *this;
}

PICurves::~PICurves() { Clear(); }

// The parts are a cache of the definition, which is why a const method may drop them. Pointers
// handed out by GetPart are invalid afterwards.
void PICurves::Clear() const
{
    for (HorizontalElement*& part : m_parts)
    {
        delete part;
        part = nullptr;
    }
    m_computed = false;
}

void PICurves::Define(double x, double y, double entryLength, double radius, double exitLength)
{
    // The old parts no longer match once the definition changes, so the setters drop them first.
    Clear();
    m_x = x;
    m_y = y;
    m_entryLength = entryLength;
    m_radius = radius;
    m_exitLength = exitLength;
}

void PICurves::SetBackTangent(double x, double y, const Angle& direction)
{
    Clear();
    m_backX = x;
    m_backY = y;
    m_backDirection = direction.GetValue();
    // A tangent that is not finite counts as not set, and Compute then makes no parts.
    m_hasBack = Finite(x) && Finite(y) && Finite(m_backDirection);
}

void PICurves::SetForwardDirection(const Angle& direction)
{
    Clear();
    m_forwardDirection = direction.GetValue();
    m_hasForward = Finite(m_forwardDirection);
}

bool PICurves::HasFiniteValues() const
{
    return Finite(m_x) && Finite(m_y) && Finite(m_entryLength) && Finite(m_radius) && Finite(m_exitLength) &&
           (!m_hasBack || (Finite(m_backX) && Finite(m_backY) && Finite(m_backDirection))) &&
           (!m_hasForward || Finite(m_forwardDirection));
}

bool PICurves::IsSound() const
{
    // The answer depends on the parts, so they are computed first if needed. A point without a
    // back tangent has no parts and counts as sound.
    if (!m_computed)
        Compute();
    return !m_unsound;
}

// Role 0 is the line to the curve, 1 the entry spiral, 2 the arc and 3 the exit spiral. Null means
// the part does not exist. This object keeps ownership.
const HorizontalElement* PICurves::GetPart(int role) const
{
    if (role < 0 || role > 3)
        return nullptr;
    if (!m_computed)
        Compute();
    return m_parts[role];
}

// Fits entry spiral, arc and exit spiral between the back and forward tangents and adds the line
// that leads up to them.
void PICurves::Compute() const
{
    Clear();
    // Set before the work, so that the early returns are remembered too and are not tried again at
    // the next question.
    m_computed = true;
    m_unsound = false;
    if (!m_hasBack || !Finite(m_x) || !Finite(m_y))
        return;
    const double toPI = std::hypot(m_x - m_backX, m_y - m_backY);
    const double back = m_backDirection * kDeg;
    // The remainder picks the shorter turn: from 350 to 10 is +20 and not -340. Positive turns
    // right.
    double delta = m_hasForward ? std::remainder(m_forwardDirection - m_backDirection, 360.0) * kDeg : 0.0;
    const double R = std::fabs(m_radius);
    const double turn = std::fabs(delta);
    // A curve needs a forward direction, a radius and a real deflection. Near a half turn the
    // tangents are almost parallel, and the sine in t1 would come close to zero.
    const bool curves = m_hasForward && Finite(R) && R > 0.0 && turn > 1e-12 && turn < kPi - 1e-9;
    double t1 = 0.0;
    double ls1 = curves && Finite(m_entryLength) ? std::fabs(m_entryLength) : 0.0;
    double ls2 = curves && Finite(m_exitLength) ? std::fabs(m_exitLength) : 0.0;
    // A spiral turns by its length / (2 * R). With R = 100, two spirals of 60 use 0.6 rad; if the
    // deflection is only 0.5, both are dropped and a plain arc is fitted.
    if (curves && (ls1 + ls2) / (2.0 * R) > turn)
        ls1 = ls2 = 0.0;
    const bool clockwise = delta > 0.0;
    double p1 = 0.0, k1 = 0.0, p2 = 0.0, k2 = 0.0;
    // Works out how a spiral moves the arc: p is the arc's shift away from the tangent, k the
    // distance along the tangent to the foot of the arc's centre. For R = 300 and ls = 60 they are
    // about 0.5 and 30.
    auto shift = [&](double ls, double& p, double& k) {
        if (ls <= 0.0)
            return;
        double u = 0.0, v = 0.0;
        ClothoidLocal(0.0, 1.0 / R, ls, ls, u, v);
        const double th = ls / (2.0 * R);
        p = v - R * (1.0 - std::cos(th));
        k = u - R * std::sin(th);
    };
    if (curves)
    {
        shift(ls1, p1, k1);
        shift(ls2, p2, k2);
        // Distance from the start of the curve to the point. The two shifts enter separately
        // because the spirals may differ; without spirals it reduces to R * tan(turn / 2), which
        // is 100 for R = 100 and a quarter turn.
        t1 = ((R + p2) - (R + p1) * std::cos(turn)) / std::sin(turn) + k1;
        if (!Finite(t1))
        {
            m_unsound = true;
            return;
        }
    }
    // Start of the curve on the back tangent. Without curves t1 is 0 and this is the point itself.
    const double tsx = m_x - t1 * std::sin(back), tsy = m_y - t1 * std::cos(back);
    const double lineLength = toPI - t1;
    // If the curve needs more tangent than there is before the point, no line part is made.
    if (lineLength >= 0.0 && Finite(lineLength))
    {
        auto* line = new Line();
        line->SetStartPoint(m_backX, m_backY);
        line->SetDirection(m_backDirection);
        line->SetLength(lineLength);
        // Station 0 is enough for a part: PIElement takes over only its pieces, and the element
        // that holds them has its own station.
        line->Resolve(m_backX, m_backY, m_backDirection, 0.0, nullptr);
        m_parts[0] = line;
    }
    if (!curves)
        return;
    // Running end of the chain, with az in degrees; place moves it on after each part, so the
    // parts must be placed in the order of travel.
    double x = tsx, y = tsy, az = m_backDirection;
    auto place = [&](HorizontalElement* e, int role) {
        e->SetStartPoint(x, y);
        e->SetStartDirection(az);
        if (!e->Resolve(x, y, az, 0.0, nullptr))
        {
            // A curve the point of intersection asks for cannot be built from its values.
            m_unsound = true;
            delete e;
            return;
        }
        e->GetResolvedEnd(x, y, az);
        // m_parts takes ownership here; Clear deletes the part later.
        m_parts[role] = e;
    };
    if (ls1 > 0.0)
    {
        auto* s = new Spiral();
        s->GetCurve().InitOneRadius(ls1, R, clockwise, true);
        place(s, 1);
    }
    // The arc turns through what the spirals leave over: for R = 300, a turn of 0.5 and two
    // spirals of 60 it is 300 * (0.5 - 0.2) = 90. Nothing is added if they use up the whole turn.
    const double arcLength = R * (turn - (ls1 + ls2) / (2.0 * R));
    if (arcLength > 0.0)
    {
        auto* a = new ArcElement();
        a->GetCurve().Init(arcLength, R, clockwise);
        place(a, 2);
    }
    if (ls2 > 0.0)
    {
        auto* s = new Spiral();
        s->GetCurve().InitOneRadius(ls2, R, clockwise, false);
        place(s, 3);
    }
}

bool PIElement::GetLeadPoint(const HorizontalElement& next, double& x, double& y)
{
    // Kind 3 marks a PIElement, which the cast below relies on. The tangent leads to its point of
    // intersection, not to where it starts.
    if (next.GetKind() == 3)
    {
        const auto& pi = static_cast<const PIElement&>(next);
        x = pi.m_curves.GetX();
        y = pi.m_curves.GetY();
    }
    else if (next.HasStartPoint())
    {
        x = next.GetStartX();
        y = next.GetStartY();
    }
    else
        return false;
    return Finite(x) && Finite(y);
}

bool PIElement::HasFiniteValues() const
{
    return HorizontalElement::HasFiniteValues() && m_curves.HasFiniteValues();
}

bool PIElement::GetLength(double& out) const
{
    // Uses the tangents stored in m_curves, while BuildPieces sets those given by the neighbouring
    // elements on a copy, so this sum can differ from GetResolvedLength.
    if (!m_curves.IsSound())
        return false;
    double sum = 0.0;
    for (int role = 0; role < 4; ++role)
    {
        double l = 0.0;
        if (const HorizontalElement* part = m_curves.GetPart(role); part && part->GetLength(l))
            sum += l;
    }
    out = sum;
    return true;
}

bool PIElement::BuildPieces(double x, double y, double azimuthRad, const HorizontalElement* next,
                            std::vector<CurvePiece>& pieces) const
{
    // A copy, since the tangents depend on where the element is placed and what follows it; the
    // stored definition stays as it was given.
    PICurves curves = m_curves;
    const double px = curves.GetX(), py = curves.GetY();
    if (!Finite(px) || !Finite(py))
        return false;
    // The back tangent runs from where the element starts to the point; from a start within rounding
    // of the point that direction is noise, and the incoming one stands.
    Angle back(azimuthRad / kDeg);
    if (!WithinRounding(px, py, x, y, 0.0))
        back.SetFromDelta(py - y, px - x);
    curves.SetBackTangent(x, y, back);
    // A lead point within rounding of the point (as the end of the tangent into it is, which the
    // completion of imported parts stores as the next start) gives no direction: its offset is noise.
    double nx = 0.0, ny = 0.0;
    if (next && GetLeadPoint(*next, nx, ny) && !WithinRounding(px, py, nx, ny, std::hypot(px - x, py - y)))
    {
        Angle forward;
        if (forward.SetFromDelta(ny - py, nx - px))
            curves.SetForwardDirection(forward);
    }
    // Checked before any piece is taken over, so a curve that cannot be built fails the whole
    // element and is not silently left out.
    if (!curves.IsSound())
        return false;
    // The roles are in the order of travel, which the list of pieces must keep.
    for (int role = 0; role < 4; ++role)
    {
        if (const HorizontalElement* part = curves.GetPart(role))
            for (const CurvePiece& p : part->GetPieces())
                pieces.push_back(p);
    }
    return true;
}

// ---- horizontal alignment ----

HorizontalAlignment::HorizontalAlignment(const HorizontalAlignment& other) { *this = other; }

HorizontalAlignment& HorizontalAlignment::operator=(const HorizontalAlignment& other)
{
    if (this == &other)
        return *this;
    m_stationing = other.m_stationing;
    m_startX = other.m_startX;
    m_startY = other.m_startY;
    m_startZ = other.m_startZ;
    m_elements.clear();
    m_elements.reserve(other.m_elements.size());
    // Cloned, so that the two alignments own separate elements and resolving one does not move the
    // other.
    for (const auto& e : other.m_elements)
        m_elements.emplace_back(e->Clone());
    // The count starts again at 0, so the clones are resolved in their new home on first use.
    m_resolved = 0;
    m_failed = false;
    return *this;
}

void HorizontalAlignment::SetStartPoint(double x, double y, double z)
{
    // Only a change in plan moves the elements; a new height alone keeps what has been resolved.
    if (x != m_startX || y != m_startY)
    {
        m_resolved = 0;
        m_failed = false;
    }
    m_startX = x;
    m_startY = y;
    m_startZ = z;
}

bool HorizontalAlignment::AddElement(const HorizontalElement& element)
{
    // Refused before anything is stored, so the alignment is unchanged on a false return.
    if (!element.HasFiniteValues())
        return false;
    const int n = GetElementCount();
    m_elements.emplace_back(element.Clone());
    // A point of intersection takes its forward direction from the element after it. If the former
    // last element is one and was resolved without a successor, it has to be resolved again.
    if (n > 0 && m_elements[n - 1]->GetKind() == 3 && m_resolved >= n)
    {
        m_resolved = n - 1;
        m_failed = false;
    }
    return true;
}

// Resolves in order up to index. m_resolved counts the elements done from the front, and m_failed
// records that the next one could not be placed.
bool HorizontalAlignment::ResolveUpTo(int index) const
{
    // The start station can change in m_stationing without notice here, so the value last used is
    // compared, and a difference starts everything over.
    if (m_resolvedStart != m_stationing.GetStartStation())
    {
        m_resolved = 0;
        m_failed = false;
        m_resolvedStart = m_stationing.GetStartStation();
    }
    // Tested before the failure, so the elements ahead of a failed one can still be served.
    if (index < m_resolved)
        return true;
    if (m_failed)
        return false;
    while (m_resolved <= index)
    {
        const int i = m_resolved;
        // The first element starts at the alignment's start, heading for azimuth 0 unless it has
        // its own start; later ones start where the previous one ends.
        double x = m_startX, y = m_startY, az = 0.0, station = m_stationing.GetStartStation();
        if (i > 0)
        {
            const HorizontalElement& prev = *m_elements[i - 1];
            prev.GetResolvedEnd(x, y, az);
            station = prev.GetStartStation() + prev.GetResolvedLength();
        }
        const HorizontalElement* next = i + 1 < GetElementCount() ? m_elements[i + 1].get() : nullptr;
        if (!m_elements[i]->Resolve(x, y, az, station, next))
        {
            m_failed = true;
            return false;
        }
        ++m_resolved;
    }
    return true;
}

const HorizontalElement* HorizontalAlignment::GetElement(int index) const
{
    if (index < 0 || index >= GetElementCount() || !ResolveUpTo(index))
        return nullptr;
    return m_elements[index].get();
}

int HorizontalAlignment::FindElementAtStation(double station) const
{
    const int n = GetElementCount();
    // Needs the whole alignment: if one element cannot be resolved, no station is found.
    if (n == 0 || !Finite(station) || !ResolveUpTo(n - 1))
        return -1;
    // Finds the first element that starts after the station; the one before it holds the station.
    // With starts at 0, 100 and 250, station 100 gives index 1, so at a joint the later element
    // answers.
    auto it = std::upper_bound(m_elements.begin(), m_elements.end(), station,
                               [](double s, const std::unique_ptr<HorizontalElement>& e) {
                                   return s < e->GetStartStation();
                               });
    const double slack = StationSlack(station);
    // The station lies before the first start, which is accepted only within rounding.
    if (it == m_elements.begin())
        return station >= m_elements.front()->GetStartStation() - slack ? 0 : -1;
    const int index = static_cast<int>(it - m_elements.begin()) - 1;
    const HorizontalElement& e = *m_elements[index];
    // Each element starts where the one before it ends, so this rejects stations past the end of
    // the alignment.
    if (station > e.GetStartStation() + e.GetResolvedLength() + slack)
        return -1;
    return index;
}

bool HorizontalAlignment::GetLength(double& out) const
{
    const int n = GetElementCount();
    if (n == 0)
    {
        out = 0.0;
        return true;
    }
    if (!ResolveUpTo(n - 1))
        return false;
    const HorizontalElement& last = *m_elements[n - 1];
    // Taken as a difference of stations, so the start station does not count towards the length.
    out = last.GetStartStation() + last.GetResolvedLength() - m_stationing.GetStartStation();
    return Finite(out);
}

bool HorizontalAlignment::GetCoordinatesAtStation(double station, double& x, double& y) const
{
    const int index = FindElementAtStation(station);
    // The index test comes first, since -1 must not reach m_elements.
    return index >= 0 && m_elements[index]->GetPointAtStation(station, x, y);
}

bool HorizontalAlignment::GetDirectionAtStation(double station, double& azimuth) const
{
    const int index = FindElementAtStation(station);
    return index >= 0 && m_elements[index]->GetDirectionAtStation(station, azimuth);
}

} // namespace zvl::math
