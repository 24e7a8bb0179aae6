// Vertical elements, profiles and alignments.

#include "zvlmath/Alignment.h"

#include <algorithm>
#include <cmath>

namespace zvl::math {

namespace {

// Slack for stations that come out of arithmetic: one that lands a rounding error past an
// element's end still counts as on it.
constexpr double kStationEps = 1e-9;

bool Finite(double v) { return std::isfinite(v); }

} // namespace

// ---- vertical elements ----

double VerticalElement::GetStartStation() const { return m_pieces.empty() ? 0.0 : m_pieces.front().s0; }
double VerticalElement::GetEndStation() const { return m_pieces.empty() ? 0.0 : m_pieces.back().s1; }
double VerticalElement::GetStartElevation() const { return m_pieces.empty() ? 0.0 : m_pieces.front().z0; }

namespace {

// Does not limit s to the piece, so a caller that may hold a station slightly outside clamps it
// first.
double PieceZ(const VerticalPiece& p, double s)
{
    const double t = s - p.s0;
    return p.z0 + p.g0 * t + p.c * t * t;
}

// Relies on the pieces running in station order. A station on a joint goes to the earlier piece,
// and one past the end gets the last piece, so the callers clamp before evaluating.
const VerticalPiece* PieceAt(const std::vector<VerticalPiece>& pieces, double s)
{
    for (const VerticalPiece& p : pieces)
        if (s <= p.s1 + kStationEps)
            return &p;
    return pieces.empty() ? nullptr : &pieces.back();
}

} // namespace

bool VerticalElement::GetElevationAtStation(double station, double& z) const
{
    if (!m_resolved || !Finite(station) || station < GetStartStation() - kStationEps ||
        station > GetEndStation() + kStationEps)
        return false;
    const VerticalPiece* p = PieceAt(m_pieces, station);
    if (!p)
        return false;
    // A station accepted through the tolerance is pinned to the piece, so the parabola is not
    // extrapolated. std::clamp needs s0 <= s1, which PiecesFinite has checked before m_resolved is
    // set.
    z = PieceZ(*p, std::clamp(station, p->s0, p->s1));
    return Finite(z);
}

// Unlike the elevation query, this does not refuse a station outside the element: it answers with
// the grade at the nearer end. Profile narrows the station to an element before calling it.
bool VerticalElement::GetGradeAtStation(double station, double& grade) const
{
    if (!m_resolved || !Finite(station))
        return false;
    const VerticalPiece* p = PieceAt(m_pieces, station);
    if (!p)
        return false;
    // The derivative of the piece's parabola, g0 + 2c·t.
    grade = p->g0 + 2.0 * p->c * (std::clamp(station, p->s0, p->s1) - p->s0);
    return Finite(grade);
}

// Profile::ResolveUpTo hands this end to the next element as its start, so it is read after this
// element has been placed.
void VerticalElement::GetEnd(double& s, double& z, double& grade) const
{
    if (m_pieces.empty())
    {
        s = z = grade = 0.0;
        return;
    }
    const VerticalPiece& p = m_pieces.back();
    s = p.s1;
    z = PieceZ(p, p.s1);
    grade = p.g0 + 2.0 * p.c * (p.s1 - p.s0);
}

double VerticalElement::GetChordStep(double station, double tolerance) const
{
    if (!m_resolved || !Finite(station) || !Finite(tolerance) || tolerance <= 0.0)
        return 0.0;
    for (const VerticalPiece& p : m_pieces)
    {
        // A station exactly on a piece's end moves on to the next piece. Past the last piece the
        // step is 0, which tells a walk to stop.
        if (station < p.s1)
        {
            const double from = std::max(station, p.s0);
            const double remaining = p.s1 - from;
            // A parabola is curved most sharply where its grade is 0, with radius 1/(2|c|). Using
            // that radius for the whole piece keeps the step on the short side where the grade is
            // steep. For c = 0.0005 the radius is 1000, and a tolerance of 0.01 gives a step of
            // about 8.94.
            const double radius = 1.0 / (2.0 * std::fabs(p.c));
            if (p.c == 0.0 || !Finite(radius) || tolerance >= 2.0 * radius)
                return remaining;
            const double step = std::min(remaining, ChordStepAngle(radius, tolerance) * radius);
            return Finite(step) ? step : 0.0;
        }
    }
    return 0.0;
}

namespace {

// Also refuses a piece that runs backwards, because the station queries clamp to [s0, s1].
bool PiecesFinite(const std::vector<VerticalPiece>& pieces)
{
    for (const VerticalPiece& p : pieces)
        if (!Finite(p.s0) || !Finite(p.s1) || !Finite(p.z0) || !Finite(p.g0) || !Finite(p.c) || p.s1 < p.s0)
            return false;
    return true;
}

// The vertex and its two curve halves of a point of vertical intersection.
bool ResolveIntersection(std::vector<VerticalPiece>& pieces, bool first, double vs, double vz, double length,
                         double radius, bool byRadius, double prevS, double prevZ, bool hasPrev,
                         const VerticalElement* next)
{
    pieces.clear();
    if (!Finite(vs) || !Finite(vz))
        return false;
    // The grades come from the straight lines between vertices, not from placed curves. With the
    // previous point at (0, 5), the vertex at (100, 10) and the next at (200, 7), gin is 0.05 and
    // gout is -0.03.
    double gin = 0.0, gout = 0.0;
    bool hasNext = false;
    double ns = vs, nz = vz;
    // A next element whose key station is not beyond the vertex counts as no next, which also
    // keeps the division below from having a zero divisor.
    if (next && Finite(next->GetKeyStation()) && Finite(next->GetKeyElevation()) && next->GetKeyStation() > vs)
    {
        ns = next->GetKeyStation();
        nz = next->GetKeyElevation();
        hasNext = true;
        gout = (nz - vz) / (ns - vs);
    }
    // Without a usable point before the vertex the incoming grade copies the outgoing one, and
    // without a next the reverse holds. The grade change is then 0 and the vertex gets no curve.
    if (hasPrev && vs > prevS)
        gin = (vz - prevZ) / (vs - prevS);
    else
        gin = gout;
    if (!hasNext)
        gout = gin;
    // With the grades 0.05 and -0.03, a radius of 1000 gives a length of 1000 · 0.08 = 80.
    double l = byRadius ? std::fabs(radius) * std::fabs(gout - gin) : std::fabs(length);
    if (first || !hasNext || !Finite(l))
        l = 0.0;
    double room = hasNext ? ns - vs : 0.0;
    if (hasPrev && !first)
        room = std::min(room, vs - prevS);
    // Half the curve lies on either side of the vertex, so the length is cut to twice the shorter
    // distance to a neighbour. With 30 to the next vertex, a length of 80 becomes 60.
    l = std::min(l, 2.0 * std::max(room, 0.0));
    const double bvc = vs - 0.5 * l, evc = vs + 0.5 * l;
    // The grade changes by 2c per unit of station, so this c turns gin into gout over l. In the
    // example the curve runs from (60, 8) with c = -0.0005 and reaches 8 + 4 - 3.2 = 8.8 at
    // station 140, where the outgoing tangent also has 10 - 0.03 · 40 = 8.8.
    if (l > 0.0)
        pieces.push_back({bvc, evc, vz - gin * 0.5 * l, gin, (gout - gin) / (2.0 * l)});
    else
        pieces.push_back({vs, vs, vz, gout, 0.0});
    // The tangent reaches to the next vertex, although the next element's curve may begin before
    // it. Profile::FindElementAtStation settles that overlap. A curve cut to end at the next
    // vertex leaves no tangent.
    if (hasNext && ns > evc)
        pieces.push_back({evc, ns, vz + gout * 0.5 * l, gout, 0.0});
    return PiecesFinite(pieces);
}

} // namespace

VerticalSegment::VerticalSegment(double s0, double z0, double s1, double z1) { Set(s0, z0, s1, z1); }
VerticalSegment::VerticalSegment(double s0, double z0, double s1, double z1, double e) { Set(s0, z0, s1, z1, e); }

void VerticalSegment::Set(double s0, double z0, double s1, double z1, double e)
{
    m_s0 = s0;
    m_z0 = z0;
    m_s1 = s1;
    m_z1 = z1;
    m_e = e;
    // Changed values make the old placement stale, so queries refuse until Resolve runs again.
    m_resolved = false;
}

bool VerticalSegment::Resolve(bool, double, double, double, const VerticalElement*, const VerticalElement*)
{
    m_resolved = false;
    m_pieces.clear();
    const double d = m_s1 - m_s0;
    // Written as a negated comparison so that a NaN length is refused together with a negative
    // one.
    if (!(d >= 0.0) || !Finite(d) || !Finite(m_z0) || !Finite(m_z1) || !Finite(m_e))
        return false;
    // A segment without length becomes a level point at z0, which avoids dividing by zero.
    if (d == 0.0)
        m_pieces.push_back({m_s0, m_s1, m_z0, 0.0, 0.0});
    else
        m_pieces.push_back({m_s0, m_s1, m_z0, (m_z1 - m_z0) / d + 4.0 * m_e / d, m_e != 0.0 ? -4.0 * m_e / d / d : 0.0});
    // The extra 4e/d of start grade and the matching c cancel at the far end and leave e at the
    // middle. From (0, 10) to (100, 12) with e = 0.5, g0 is 0.04 and c is -0.0002, so the middle
    // is 10 + 2 - 0.5 = 11.5, half a unit above the chord.
    m_resolved = PiecesFinite(m_pieces);
    return m_resolved;
}

bool VerticalSegment::HasFiniteValues() const
{
    return Finite(m_s0) && Finite(m_z0) && Finite(m_s1) && Finite(m_z1) && Finite(m_e);
}

void VerticalCurveA::Init(double z1, double k, double s1)
{
    m_z1 = z1;
    m_k = k;
    m_s1 = s1;
    m_resolved = false;
}

bool VerticalCurveA::Resolve(bool first, double s, double z, double grade, const VerticalElement*,
                             const VerticalElement*)
{
    m_resolved = false;
    m_pieces.clear();
    // With no previous end to join, the curve shrinks to a level point at its own end.
    if (first)
    {
        s = m_s1;
        z = m_z1;
        grade = 0.0;
    }
    const double d = m_s1 - s;
    if (!(d >= 0.0) || !Finite(d) || !Finite(m_z1) || !Finite(z) || !Finite(grade))
        return false;
    // Start point, start grade and end point fix the parabola, so k takes no part. From (0, 10) at
    // grade 0.02 to (100, 11), c = (0.01 - 0.02) / 100 = -0.0001, and the curve arrives level.
    const double c = d > 0.0 ? ((m_z1 - z) / d - grade) / d : 0.0;
    m_pieces.push_back({s, m_s1, z, grade, c});
    m_resolved = PiecesFinite(m_pieces);
    return m_resolved;
}

bool VerticalCurveA::HasFiniteValues() const { return Finite(m_z1) && Finite(m_k) && Finite(m_s1); }

void VerticalCurveB::Init(double station, double elevation, double radius)
{
    m_station = station;
    m_elevation = elevation;
    m_radius = radius;
    m_resolved = false;
}

bool VerticalCurveB::Resolve(bool first, double s, double z, double, const VerticalElement* previous,
                             const VerticalElement* next)
{
    double ps = s, pz = z;
    // A previous intersection's tangent ends at this very vertex, so its end would give no
    // distance to measure the incoming grade over. Its own vertex is used instead.
    if (previous && previous->IsIntersection())
    {
        ps = previous->GetKeyStation();
        pz = previous->GetKeyElevation();
    }
    m_resolved = ResolveIntersection(m_pieces, first, m_station, m_elevation, 0.0, m_radius, true, ps, pz,
                                     !first, next);
    return m_resolved;
}

bool VerticalCurveB::HasFiniteValues() const
{
    return Finite(m_station) && Finite(m_elevation) && Finite(m_radius);
}

void VerticalCurveC::Init(const double record[5], bool)
{
    m_station = record[0];
    m_elevation = record[1];
    m_length = record[2];
    m_curveStart = record[3];
    m_resolved = false;
}

bool VerticalCurveC::Resolve(bool first, double s, double z, double, const VerticalElement* previous,
                             const VerticalElement* next)
{
    double ps = s, pz = z;
    // Takes the previous vertex for the same reason as VerticalCurveB::Resolve. The stored curve
    // start does not enter the placement, which centres the curve on the vertex.
    if (previous && previous->IsIntersection())
    {
        ps = previous->GetKeyStation();
        pz = previous->GetKeyElevation();
    }
    m_resolved = ResolveIntersection(m_pieces, first, m_station, m_elevation, m_length, 0.0, false, ps, pz,
                                     !first, next);
    return m_resolved;
}

bool VerticalCurveC::HasFiniteValues() const
{
    // The optional value counts only when it is present.
    return Finite(m_station) && Finite(m_elevation) && Finite(m_length) && Finite(m_curveStart) &&
           (!m_hasOptional || Finite(m_optional));
}

// ---- profiles ----

Profile::Profile(const Profile& other) { *this = other; }

Profile& Profile::operator=(const Profile& other)
{
    // Clearing the elements first would destroy the source of a self-assignment.
    if (this == &other)
        return *this;
    m_elements.clear();
    m_elements.reserve(other.m_elements.size());
    for (const auto& e : other.m_elements)
        m_elements.emplace_back(e->Clone());
    // The clones are placed afresh on the next query instead of relying on the placement they were
    // copied with.
    m_resolved = 0;
    m_failed = false;
    return *this;
}

bool Profile::AddElement(const VerticalElement& element)
{
    if (!element.HasFiniteValues())
        return false;
    const int n = GetElementCount();
    m_elements.emplace_back(element.Clone());
    // The previous element's end may follow this one.
    if (n > 0 && m_resolved >= n)
    {
        // One step back is enough, since an element's placement reads just its direct neighbours:
        // with three placed, adding a fourth leaves two. Elements are held by pointer, so one
        // handed out by GetElement stays where it is but is placed again in place.
        m_resolved = n - 1;
        m_failed = false;
    }
    return true;
}

// Places elements from the front, because each one needs the placed end of the one before and the
// key point of the one after. Const queries call this, so they can write the cached state.
bool Profile::ResolveUpTo(int index) const
{
    // Tested before m_failed, so elements ahead of one that could not be placed remain available
    // through GetElement.
    if (index < m_resolved)
        return true;
    if (m_failed)
        return false;
    while (m_resolved <= index)
    {
        const int i = m_resolved;
        double s = 0.0, z = 0.0, g = 0.0;
        const VerticalElement* prev = i > 0 ? m_elements[i - 1].get() : nullptr;
        if (prev)
            prev->GetEnd(s, z, g);
        const VerticalElement* next = i + 1 < GetElementCount() ? m_elements[i + 1].get() : nullptr;
        if (!m_elements[i]->Resolve(i == 0, s, z, g, prev, next))
        {
            m_failed = true;
            return false;
        }
        ++m_resolved;
    }
    return true;
}

const VerticalElement* Profile::GetElement(int index) const
{
    if (index < 0 || index >= GetElementCount() || !ResolveUpTo(index))
        return nullptr;
    return m_elements[index].get();
}

int Profile::FindElementAtStation(double station, int from) const
{
    const int n = GetElementCount();
    // The whole profile must be placed, so a single element that cannot be placed makes station
    // searches fail everywhere.
    if (n == 0 || !Finite(station) || !ResolveUpTo(n - 1))
        return -1;
    from = std::clamp(from, 0, n);
    // Finds the last element starting at or before the station, which requires start stations in
    // ascending order. Where a tangent overlaps the next curve, the later element wins: if one
    // covers 0 to 100 and the next starts at 60, station 80 belongs to the next.
    auto it = std::upper_bound(m_elements.begin() + from, m_elements.end(), station,
                               [](double s, const std::unique_ptr<VerticalElement>& e) {
                                   return s < e->GetStartStation();
                               });
    // The station lies before the first element searched, or from equals n and nothing is
    // searched. A station short of the start by no more than the tolerance is still accepted.
    if (it == m_elements.begin() + from)
        return from < n && station >= m_elements[from]->GetStartStation() - kStationEps ? from : -1;
    const int index = static_cast<int>(it - m_elements.begin()) - 1;
    // The station falls in a gap between elements or beyond the last one.
    if (station > m_elements[index]->GetEndStation() + kStationEps)
        return -1;
    return index;
}

bool Profile::GetElevationAtStation(double station, double& z) const
{
    const int index = FindElementAtStation(station, 0);
    // When no element holds the station, z is left untouched.
    return index >= 0 && m_elements[index]->GetElevationAtStation(station, z);
}

bool Profile::GetGradeAtStation(double station, double& grade) const
{
    const int index = FindElementAtStation(station, 0);
    return index >= 0 && m_elements[index]->GetGradeAtStation(station, grade);
}

double VerticalAlignment::GetStartHeight() const
{
    // Null for an empty profile or when the first element cannot be placed; both fall back to the
    // start point's height.
    const VerticalElement* first = GetElement(0);
    return first ? first->GetStartElevation() : m_startZ;
}

// ---- alignment ----

void Alignment::SetStartPoint(double x, double y, double z) { m_horizontal.SetStartPoint(x, y, z); }

const HorizontalElement* Alignment::FindHorizontalElementAtStation(double station, int& index) const
{
    // On a miss the caller gets index -1 together with a null pointer.
    index = m_horizontal.FindElementAtStation(station);
    return index >= 0 ? m_horizontal.GetElement(index) : nullptr;
}

const VerticalElement* Alignment::FindVerticalElementAtStation(double station, int& index) const
{
    index = m_profile.FindElementAtStation(station, 0);
    return index >= 0 ? m_profile.GetElement(index) : nullptr;
}

bool Alignment::GetCoordinatesAtStation(double station, double& x, double& y) const
{
    return m_horizontal.GetCoordinatesAtStation(station, x, y);
}

bool Alignment::GetElevationAtStation(double station, double& z) const
{
    return m_profile.GetElevationAtStation(station, z);
}

bool Alignment::GetValueAtStation(double station, double& out) const
{
    return m_horizontal.GetDirectionAtStation(station, out);
}

bool Alignment::GetOtherValueAtStation(double station, double& out) const
{
    return m_profile.GetGradeAtStation(station, out);
}

} // namespace zvl::math
