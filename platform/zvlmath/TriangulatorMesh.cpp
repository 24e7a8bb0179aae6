// Point insertion, constraint insertion and the consistency check of the triangulator's mesh.

#include "zvlmath/detail/TriangulatorMesh.h"

#include <algorithm>
#include <cmath>

namespace zvl::math {

using namespace triangulator_detail;

namespace {

// u lies within rounding of the line of the input segment la-lb (a few ulps of its own largest
// coordinate, measured from the nearer end) and strictly between the ends of the piece a-b.
bool NearlyOn(const double* la, const double* lb, const double* a, const double* b, const double* u)
{
    // The tolerance scales with the point. For a largest coordinate of 1000, ilogb gives 9 and the
    // unit is 2^-43, about 1.1e-13. A point at the origin gets a reach of 0, since ilogb of zero
    // is no usable exponent.
    const double largest = std::max(std::fabs(u[0]), std::fabs(u[1]));
    const double reach = largest > 0.0 ? kOnSegmentUlps * std::ldexp(1.0, std::ilogb(largest) - 52) : 0.0;
    // Measuring from the nearer end keeps the factors of the cross product small, and with them
    // its rounding error.
    const bool fromA = std::max(std::fabs(u[0] - la[0]), std::fabs(u[1] - la[1])) <=
                       std::max(std::fabs(u[0] - lb[0]), std::fabs(u[1] - lb[1]));
    const double* e = fromA ? la : lb;
    const double* f = fromA ? lb : la;
    const double ldx = f[0] - e[0];
    const double ldy = f[1] - e[1];
    const double off = (u[0] - e[0]) * ldy - (u[1] - e[1]) * ldx;
    // off is the distance from the line times the line's length, so the reach is multiplied by
    // that length instead of dividing. The negated comparison also turns a NaN into false.
    if (!(std::fabs(off) <= reach * std::hypot(ldx, ldy)))
        return false;
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double length2 = dx * dx + dy * dy;
    const double ux = u[0] - a[0];
    const double uy = u[1] - a[1];
    // along / length2 would be the position of u on a-b, from 0 at a to 1 at b. Comparing without
    // the division also gives false for a piece of zero length.
    const double along = ux * dx + uy * dy;
    return along > 0.0 && along < length2;
}

} // namespace

// Finds the triangle for p by walking from t towards it. The result is a real triangle that holds
// p, its edges included, or the ghost behind a hull edge when p lies outside, or kNone when even
// the full scan finds nothing. Callers pass the result on as the first triangle of the cavity.
inline std::uint32_t Triangulator::Impl::Locate(const double* p, std::uint32_t t)
{
    // A ghost has no area to test, so the walk starts in the real triangle on the other side of
    // its hull edge.
    if (IsGhost(t))
    {
        const std::uint32_t* v = &tv[3 * t];
        for (std::uint32_t i = 0; i < 3; ++i)
            if (v[i] == kGhost)
                t = Tri(Twin(HalfEdge(t, i)));
    }
    // A visibility walk ends within a few steps per triangle on any valid mesh; a longer one
    // means a cycle, and the scan below answers instead.
    const std::size_t limit = 4 * static_cast<std::size_t>(triCount) + 64;
    std::uint32_t from = 3; // the edge the walk came in by: p is not beyond it
    for (std::size_t steps = 0; steps < limit; ++steps)
    {
        const std::uint32_t* v = &tv[3 * t];
        if (v[0] == kGhost || v[1] == kGhost || v[2] == kGhost)
            return t;
        // The edge tested first rotates from step to step, and carries on across calls, so that
        // the walk does not prefer one edge index.
        walkTurn = walkTurn == 2 ? 0 : walkTurn + 1;
        bool moved = false;
        for (std::uint32_t k = 0, i = walkTurn; k < 3; ++k, i = Next(i))
        {
            if (i == from)
                continue;
            // Triangles are counter-clockwise, so a negative result puts p strictly beyond this
            // edge. A point exactly on the edge does not move the walk.
            if (detail::Orient(P(v[Next(i)]), P(v[Prev(i)]), p) < 0)
            {
                const std::uint32_t g = Twin(HalfEdge(t, i));
                t = Tri(g);
                // The remainder by 3 is the index of the crossed edge within the new triangle,
                // which spares testing it again from the other side.
                from = g % 3;
                moved = true;
                break;
            }
        }
        if (!moved)
            return t;
    }
    const std::uint32_t count = triCount;
    // Real triangles come first, with a closed test that accepts points on edges. Ghosts are tried
    // after all of them have refused p.
    for (std::uint32_t s = 0; s < count; ++s)
    {
        if (IsFree(s) || IsGhost(s))
            continue;
        const std::uint32_t* v = &tv[3 * s];
        if (detail::Orient(P(v[0]), P(v[1]), p) >= 0 && detail::Orient(P(v[1]), P(v[2]), p) >= 0 &&
            detail::Orient(P(v[2]), P(v[0]), p) >= 0)
            return s;
    }
    for (std::uint32_t s = 0; s < count; ++s)
        if (!IsFree(s) && IsGhost(s) && Conflict(s, p))
            return s;
    return kNone;
}

// Puts v into the mesh by removing the triangles in conflict with it, which form the cavity, and
// joining v to each edge of the cavity's border. t0 enters the cavity untested, so it must come
// from Locate for the same point. All the returns of false come before the first triangle is
// freed, so the mesh is then unchanged. With kConstraints false the flags are not looked at, which
// is enough while BuildMesh has no constraints yet.
template <bool kConstraints> bool Triangulator::Impl::InsertVertex(std::uint32_t v, std::uint32_t t0)
{
    const double* p = P(v);
    NextEpoch();
    cavity.clear();
    stack.clear();
    stack.push_back(t0);
    // Triangles are stamped when pushed, not when popped, so none can enter the cavity twice by
    // two of its edges.
    stamp[t0] = epoch;
    std::uint32_t first = kNone;
    std::uint32_t splitFrom = kNone;
    std::uint32_t splitTo = kNone;
    std::uint8_t splitFlags = 0;
    while (!stack.empty())
    {
        const std::uint32_t t = stack.back();
        stack.pop_back();
        cavity.push_back(t);
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            const std::uint32_t h = HalfEdge(t, i);
            const std::uint32_t n = Tri(Twin(h));
            if (stamp[n] == epoch)
                continue;
            bool open = true;
            if (kConstraints && (tf[h] & kConstrained))
            {
                const double* u = P(From(h));
                const double* w = P(To(h));
                // A constraint stops the cavity from spreading, or the edge would vanish with its
                // two triangles. The exception is a point exactly on it and strictly between its
                // ends: the cavity then takes both sides, and the constraint is put back below as
                // two halves.
                open = detail::Orient(u, w, p) == 0 && Between(u, w, p);
                if (open)
                {
                    splitFrom = From(h);
                    splitTo = To(h);
                    splitFlags = tf[h];
                }
            }
            if (open && Conflict(n, p))
            {
                stamp[n] = epoch;
                stack.push_back(n);
            }
            else if (first == kNone)
                first = h;
        }
    }
    if (first == kNone)
        return false;
    // Walk the cavity's border once around, in order. Each border edge is met once, and
    // finding the next one turns around a vertex inside the cavity.
    border.clear();
    // Both loops draw on this one budget. It exceeds the three half-edges per cavity triangle, so
    // it runs out only when the links do not close into a ring.
    std::size_t guard = 4 * cavity.size() + 8;
    for (std::uint32_t h = first;;)
    {
        // The outer twin and the flags are copied now because the cavity's slots are freed before
        // the new triangles are linked.
        border.push_back({From(h), To(h), Twin(h), tf[h]});
        std::uint32_t g = NextEdge(h);
        // g starts at To(h). While the triangle across it is in the cavity, crossing over and
        // taking the next edge turns around that same vertex, until an edge has the outside behind
        // it.
        while (stamp[Tri(Twin(g))] == epoch)
        {
            g = NextEdge(Twin(g));
            if (guard-- == 0)
                return false;
        }
        h = g;
        if (h == first)
            break;
        if (guard-- == 0)
            return false;
    }
    const std::size_t nb = border.size();
    // A simple cavity of c triangles has c + 2 border edges, so the new fan is two triangles
    // larger. A point inside a single triangle removes 1 and makes 3.
    for (std::uint32_t t : cavity)
        FreeTri(t);
    std::uint32_t lastReal = kNone;
    made.resize(nb);
    for (std::size_t k = 0; k < nb; ++k)
    {
        const BorderEdge& b = border[k];
        const std::uint32_t t = NewTri();
        SetTri(t, b.from, b.to, v);
        // In the triangle (from, to, v), edge 2 lies opposite v and is therefore the old border
        // edge. It takes back the outer neighbour and the flags, while the two edges at v start
        // without any.
        Link(HalfEdge(t, 2), b.outside);
        tf[HalfEdge(t, 2)] = b.flags;
        tf[HalfEdge(t, 0)] = 0;
        tf[HalfEdge(t, 1)] = 0;
        made[k] = t;
        // Ghosts are passed over so that the next Locate can start from a real triangle.
        if (b.from != kGhost && b.to != kGhost)
            lastReal = t;
    }
    // Triangle k (s, e, v) meets triangle k + 1, which starts at e.
    for (std::size_t k = 0; k < nb; ++k)
        Link(HalfEdge(made[k], 0), HalfEdge(made[k + 1 == nb ? 0 : k + 1], 1));
    if (kConstraints && splitFrom != kNone)
    {
        // The halves inherit the line of the whole edge, so later tolerance tests still measure
        // against the input segment. The id is read before the erase, which invalidates the
        // iterator.
        const auto line = edgeLine.find(EdgeId(splitFrom, splitTo));
        const std::uint32_t id = line != edgeLine.end() ? line->second : kNone;
        if (line != edgeLine.end())
            edgeLine.erase(line);
        for (std::size_t k = 0; k < nb; ++k)
        {
            // Edge 0 of triangle k runs from border[k].to to v, so the two triangles whose border
            // edge ends at an end of the split constraint own its halves.
            if (border[k].to != splitFrom && border[k].to != splitTo)
                continue;
            SetEdgeFlags(HalfEdge(made[k], 0), splitFlags);
            if (id != kNone)
                edgeLine[EdgeId(border[k].to, v)] = id;
        }
    }
    last = lastReal != kNone ? lastReal : made[0];
    return true;
}

// Writes the triangles of verts into slots and finds all their links by sorting. An edge must turn
// up exactly twice, either in two new triangles or in one new triangle and the border. On false
// the slots are already overwritten and partly linked, so the mesh cannot be used further.
bool Triangulator::Impl::Rebuild(const std::vector<std::uint32_t>& slots, const std::vector<std::uint32_t>& verts,
             const std::vector<BorderEdge>& outer)
{
    // The smaller vertex goes first, so u->w and w->u get the same key and sort next to each
    // other.
    auto key = [](std::uint32_t u, std::uint32_t w) { return u < w ? EdgeKey(u, w) : EdgeKey(w, u); };
    ends.clear();
    for (std::size_t k = 0; k < outer.size(); ++k)
        ends.push_back({key(outer[k].from, outer[k].to), kNone, static_cast<std::uint32_t>(k)});
    for (std::size_t j = 0; j < slots.size(); ++j)
    {
        const std::uint32_t t = slots[j];
        SetTri(t, verts[3 * j], verts[3 * j + 1], verts[3 * j + 2]);
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            const std::uint32_t h = HalfEdge(t, i);
            ends.push_back({key(From(h), To(h)), h, kNone});
        }
    }
    std::sort(ends.begin(), ends.end());
    for (std::size_t k = 0; k < ends.size(); k += 2)
    {
        // Fails on an end without a partner, on neighbours with different keys, and on a third end
        // with the same key.
        if (k + 1 == ends.size() || ends[k].key != ends[k + 1].key ||
            (k + 2 < ends.size() && ends[k + 2].key == ends[k].key))
            return false;
        const EdgeEnd& x = ends[k];
        const EdgeEnd& y = ends[k + 1];
        if (x.halfEdge == kNone) // two border edges (a border end sorts last)
            return false;
        if (y.halfEdge == kNone)
        {
            const BorderEdge& b = outer[y.border];
            // A border entry was recorded from inside the removed area, so the new half-edge
            // taking its place must run in the same direction.
            if (From(x.halfEdge) != b.from)
                return false;
            Link(x.halfEdge, b.outside);
            tf[x.halfEdge] = b.flags;
            continue;
        }
        // Two counter-clockwise triangles pass their shared edge in opposite directions. The same
        // direction means that they overlap or that one is turned over.
        if (From(x.halfEdge) != To(y.halfEdge))
            return false;
        Link(x.halfEdge, y.halfEdge);
        // Inner edges lose their flags here. InsertEdgeThrough sets those of the slits and of the
        // new segment afterwards.
        tf[x.halfEdge] = 0;
        tf[y.halfEdge] = 0;
    }
    return true;
}

// Returns the half-edge u->w by turning around u, or kNone if the mesh has no such edge. Ghost
// triangles are part of the turn, so it closes for hull vertices too. u must be a vertex of the
// mesh, because vtri[u] is used as an index without a test.
std::uint32_t Triangulator::Impl::FindHalfEdge(std::uint32_t u, std::uint32_t w) const
{
    std::uint32_t t = vtri[u];
    const std::uint32_t start = t;
    for (std::uint32_t guard = 0; guard <= triCount; ++guard)
    {
        std::uint32_t i = 0;
        while (i < 3 && tv[3 * t + i] != u)
            ++i;
        if (i == 3)
            return kNone;
        if (tv[3 * t + Next(i)] == w)
            return HalfEdge(t, Prev(i));
        // The next triangle counter-clockwise around u shares the edge u->tv[i+2].
        t = Tri(Twin(HalfEdge(t, Next(i))));
        if (t == start)
            break;
    }
    return kNone;
}

// Flips edges until no unconstrained edge reached from the list has the opposite vertex inside its
// circle. The list is used up. An entry names a slot rather than a fixed edge, so everything about
// it is read afresh when it is popped.
void Triangulator::Impl::Legalize(std::vector<std::uint32_t>& edges)
{
    while (!edges.empty())
    {
        const std::uint32_t h = edges.back();
        edges.pop_back();
        if (tf[h] & kConstrained)
            continue;
        const std::uint32_t g = Twin(h);
        const std::uint32_t t = Tri(h);
        const std::uint32_t n = Tri(g);
        if (IsGhost(t) || IsGhost(n))
            continue;
        const std::uint32_t q = Apex(h);
        const std::uint32_t s = From(h);
        const std::uint32_t e = To(h);
        const std::uint32_t y = Apex(g);
        // Four points on one circle give 0 and are left alone. Flipping them would swap the
        // diagonals of a square back and forth without end. A vertex strictly inside the circle
        // also means the quadrilateral is convex, so both new triangles keep a positive area.
        if (detail::Circle(P(q), P(s), P(e), P(y)) <= 0)
            continue;
        // t = (q, s, e), n = (y, e, s) -> t = (q, s, y), n = (q, y, e).
        const std::uint32_t eq = NextEdge(h); // e->q
        const std::uint32_t qs = PrevEdge(h); // q->s
        const std::uint32_t sy = NextEdge(g); // s->y
        const std::uint32_t ye = PrevEdge(g); // y->e
        // Outer twins and flags are saved first, since SetTri and Link below overwrite the same
        // six half-edges.
        const std::uint32_t outEQ = Twin(eq), outQS = Twin(qs), outSY = Twin(sy), outYE = Twin(ye);
        const std::uint8_t fEQ = tf[eq], fQS = tf[qs], fSY = tf[sy], fYE = tf[ye];
        SetTri(t, q, s, y);
        SetTri(n, q, y, e);
        Link(HalfEdge(t, 0), outSY);
        tf[HalfEdge(t, 0)] = fSY;
        Link(HalfEdge(t, 2), outQS);
        tf[HalfEdge(t, 2)] = fQS;
        // The new diagonal: y->q in t is q->y in n.
        Link(HalfEdge(t, 1), HalfEdge(n, 2));
        tf[HalfEdge(t, 1)] = 0;
        tf[HalfEdge(n, 2)] = 0;
        Link(HalfEdge(n, 0), outYE);
        tf[HalfEdge(n, 0)] = fYE;
        Link(HalfEdge(n, 1), outEQ);
        tf[HalfEdge(n, 1)] = fEQ;
        // The four outer edges now face a different vertex, so each has to be tested again.
        edges.push_back(HalfEdge(t, 0));
        edges.push_back(HalfEdge(n, 0));
        edges.push_back(HalfEdge(t, 2));
        edges.push_back(HalfEdge(n, 1));
    }
}

// Makes a-x an edge by removing the triangles it passes through and filling the polygon on either
// side. crossed must list the half-edges in order from a, each running from the right of the
// segment to its left, as Cross collects them. The final lookups rely on Rebuild having linked
// everything.
bool Triangulator::Impl::InsertEdgeThrough(std::uint32_t a, std::uint32_t x, const std::vector<std::uint32_t>& crossed,
                       std::uint8_t flags, std::uint32_t line)
{
    NextEpoch();
    std::vector<std::uint32_t> removed;
    // The first triangle is the one at a. Each crossed edge adds the triangle behind it, so n
    // crossed edges remove n + 1 triangles.
    removed.push_back(Tri(crossed[0]));
    for (std::uint32_t h : crossed)
        removed.push_back(Tri(Twin(h)));
    for (std::uint32_t t : removed)
        stamp[t] = epoch;
    // The vertices right and left of a->x, in order from a.
    std::vector<std::uint32_t> left, right;
    for (std::uint32_t h : crossed)
    {
        const std::uint32_t r = From(h);
        const std::uint32_t l = To(h);
        // Successive crossed edges share one end, which must go into its chain once only.
        if (right.empty() || right.back() != r)
            right.push_back(r);
        if (left.empty() || left.back() != l)
            left.push_back(l);
    }
    // The border of the removed triangles; an edge between two of them that the segment does
    // not cross (a vertex next to the segment whose every triangle it crosses) is a slit of
    // the border, which the new triangles have again and whose flags it keeps.
    border.clear();
    std::vector<BorderEdge> slits;
    for (std::uint32_t t : removed)
    {
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            const std::uint32_t h = HalfEdge(t, i);
            if (stamp[Tri(Twin(h))] != epoch)
                border.push_back({From(h), To(h), Twin(h), tf[h]});
            else if (tf[h] != 0 && From(h) < To(h) && std::find(crossed.begin(), crossed.end(), h) == crossed.end() &&
                     std::find(crossed.begin(), crossed.end(), Twin(h)) == crossed.end())
                slits.push_back({From(h), To(h), kNone, tf[h]});
        }
    }
    std::vector<std::uint32_t> verts;
    // A job covers the chain entries from lo up to but not including hi. They run from v back to
    // u, which is why the left chain is reversed below and the right one is not.
    struct Job
    {
        std::uint32_t u, v;
        std::size_t lo, hi;
    };
    // Each side is a polygon on the base edge (u, v); the chain vertex whose circle with the
    // base holds no other one makes its triangle, and the two sub-polygons follow.
    auto fill = [&](std::uint32_t u0, std::uint32_t v0, const std::vector<std::uint32_t>& chain) {
        std::vector<Job> jobs = {{u0, v0, 0, chain.size()}};
        while (!jobs.empty())
        {
            const Job job = jobs.back();
            jobs.pop_back();
            if (job.lo >= job.hi)
                continue;
            std::size_t m = job.lo;
            // One pass is enough, since the circles through u and v are nested on the chain's side
            // of the base. A vertex on the circle itself does not replace the earlier one.
            for (std::size_t j = job.lo + 1; j < job.hi; ++j)
                if (detail::Circle(P(job.u), P(job.v), P(chain[m]), P(chain[j])) > 0)
                    m = j;
            verts.push_back(job.u);
            verts.push_back(job.v);
            verts.push_back(chain[m]);
            // With three entries and m = 1, the jobs become 0 to 1 and 2 to 3, each with one
            // vertex left. A chain thus gives one triangle per entry.
            jobs.push_back({chain[m], job.v, job.lo, m});
            jobs.push_back({job.u, chain[m], m + 1, job.hi});
        }
    };
    const std::vector<std::uint32_t> leftChain(left.rbegin(), left.rend());
    fill(a, x, leftChain);
    fill(x, a, right);
    // n crossed edges give n + 1 chain entries and so n + 1 triangles, the number removed. The
    // loops below act only if the counts differ.
    const std::size_t count = verts.size() / 3;
    std::vector<std::uint32_t> slots(removed.begin(), removed.end());
    while (slots.size() < count)
        slots.push_back(NewTri());
    while (slots.size() > count)
    {
        FreeTri(slots.back());
        slots.pop_back();
    }
    if (!Rebuild(slots, verts, border))
        return false;
    for (const BorderEdge& slit : slits)
    {
        const std::uint32_t g = FindHalfEdge(slit.from, slit.to);
        if (g == kNone)
            return false;
        SetEdgeFlags(g, slit.flags);
    }
    const std::uint32_t h = FindHalfEdge(a, x);
    if (h == kNone)
        return false;
    MarkConstrained(h, flags, line);
    return true;
}

// Inserts the first stretch of the segment and pushes what remains onto work, so the segment is
// complete only once work has been emptied. s must not refer to an element of work, because Cross
// and Intersect read it again after pushing.
bool Triangulator::Impl::InsertSegment(const Segment& s)
{
    const std::uint32_t a = s.a;
    const std::uint32_t b = s.b;
    // Intersect can queue such an empty piece when the crossing falls on an end of the segment.
    if (a == b)
        return true;
    const double* pa = P(a);
    const double* pb = P(b);
    // Nearness is measured against the input segment and not the current piece, so repeated
    // splitting does not let the constraint drift.
    const double* la = P(lineEnds[s.line][0]);
    const double* lb = P(lineEnds[s.line][1]);
    const std::uint8_t flags = s.flags | kConstrained;
    // Meant for a u that is exactly collinear with a-b: comparing one coordinate then tells
    // whether it lies on b's side of a. y decides when x is equal, that is, on a vertical line.
    auto sameDirection = [&](const double* u) {
        if (u[0] != pa[0])
            return (u[0] > pa[0]) == (pb[0] > pa[0]);
        return (u[1] > pa[1]) == (pb[1] > pa[1]);
    };
    // The edge a-b itself, before any vertex within reach beside it.
    const std::uint32_t direct = FindHalfEdge(a, b);
    if (direct != kNone)
    {
        MarkConstrained(direct, flags, s.line);
        return true;
    }
    // Around a, counter-clockwise: an edge along the segment, or the triangle the segment leaves
    // a through.
    std::uint32_t t = vtri[a];
    const std::uint32_t start = t;
    for (std::uint32_t guard = 0; guard <= triCount; ++guard)
    {
        std::uint32_t i = 0;
        while (i < 3 && tv[3 * t + i] != a)
            ++i;
        if (i == 3)
            return false;
        const std::uint32_t u = tv[3 * t + Next(i)];
        const std::uint32_t w = tv[3 * t + Prev(i)];
        const std::uint32_t toU = HalfEdge(t, Prev(i)); // a->u
        const std::uint32_t toW = HalfEdge(t, Next(i)); // w->a
        if (u != kGhost && w != kGhost)
        {
            if (u == b)
            {
                MarkConstrained(toU, flags, s.line);
                return true;
            }
            if (w == b)
            {
                MarkConstrained(toW, flags, s.line);
                return true;
            }
            const int o1 = detail::Orient(pa, P(u), pb);
            const int o2 = detail::Orient(pa, P(w), pb);
            // On the segment: exactly, or within reach of its line and between its ends.
            const bool onU = o1 == 0 ? sameDirection(P(u)) : NearlyOn(la, lb, pa, pb, P(u));
            const bool onW = o2 == 0 ? sameDirection(P(w)) : NearlyOn(la, lb, pa, pb, P(w));
            // The edge a-u already covers the start of the segment, so it is marked and just u-b
            // is left to do.
            if (onU)
            {
                MarkConstrained(toU, flags, s.line);
                work.push_back({u, b, s.flags, s.line});
                return true;
            }
            if (onW)
            {
                MarkConstrained(toW, flags, s.line);
                work.push_back({w, b, s.flags, s.line});
                return true;
            }
            // b lies left of a->u and right of a->w, so the segment leaves through the edge
            // opposite a.
            if (o1 > 0 && o2 < 0)
                return Cross(s, t, i);
        }
        t = Tri(Twin(toW));
        if (t == start)
            break;
    }
    return false;
}

// Follows the segment from the triangle t, whose vertex i is a, and collects the edges it crosses.
// It ends at b, at a vertex on or near the segment, or at a constraint. Nothing in the mesh
// changes during the walk itself.
bool Triangulator::Impl::Cross(const Segment& s, std::uint32_t t, std::uint32_t i)
{
    const std::uint32_t a = s.a;
    const std::uint32_t b = s.b;
    const double* pa = P(a);
    const double* pb = P(b);
    const double* la = P(lineEnds[s.line][0]);
    const double* lb = P(lineEnds[s.line][1]);
    const std::uint8_t flags = s.flags | kConstrained;
    std::vector<std::uint32_t> crossed;
    std::uint32_t h = HalfEdge(t, i);
    for (std::size_t guard = 0; guard <= 3 * static_cast<std::size_t>(triCount); ++guard)
    {
        // A constraint may not be removed, so the collected edges are dropped and Intersect splits
        // both segments at a common vertex.
        if (tf[h] & kConstrained)
            return Intersect(s, h);
        crossed.push_back(h);
        const std::uint32_t g = Twin(h);
        const std::uint32_t x = Apex(g);
        if (x == kGhost)
            return false;
        if (x == b)
            return InsertEdgeThrough(a, b, crossed, flags, s.line);
        const int o = detail::Orient(pa, pb, P(x));
        // The edges collected so far are exactly those between a and x, so this part can go in at
        // once.
        if (o == 0)
        {
            if (!InsertEdgeThrough(a, x, crossed, flags, s.line))
                return false;
            work.push_back({x, b, s.flags, s.line});
            return true;
        }
        if (NearlyOn(la, lb, pa, pb, P(x)))
        {
            // Through x as two segments, each inserted exactly.
            work.push_back({x, b, s.flags, s.line});
            work.push_back({a, x, s.flags, s.line});
            return true;
        }
        // The triangle across is (x, l, r): the segment leaves it by r->x or by x->l.
        h = o > 0 ? NextEdge(g) : PrevEdge(g);
    }
    return false;
}

// Replaces the constraint r-l by r-m and m-l. If the insertion of m has already split the edge,
// the lookup finds nothing, and the queued pieces simply meet their existing edges.
void Triangulator::Impl::Reroute(std::uint32_t r, std::uint32_t l, std::uint32_t m, std::uint8_t flags, std::uint32_t line)
{
    edgeLine.erase(EdgeId(r, l));
    const std::uint32_t h = FindHalfEdge(r, l);
    if (h != kNone)
    {
        // Both half-edges are cleared, as CheckMesh demands equal flags on twins. Without its
        // constraint the edge may fail the circle test, so it is legalized.
        tf[h] = 0;
        tf[Twin(h)] = 0;
        stack.assign(1, h);
        Legalize(stack);
    }
    work.push_back({m, l, flags, line});
    work.push_back({r, m, flags, line});
}

// Makes the segment and the constraint h share a vertex w, then queues the pieces of both. An
// existing end within reach of the other line is preferred to a new vertex, which would lie within
// rounding of it.
bool Triangulator::Impl::Intersect(const Segment& s, std::uint32_t h)
{
    const std::uint32_t r = From(h);
    const std::uint32_t l = To(h);
    const double* pa = P(s.a);
    const double* pb = P(s.b);
    const double* pr = P(r);
    const double* pl = P(l);
    const std::uint8_t crossedFlags = tf[h];
    const auto found = edgeLine.find(EdgeId(r, l));
    const std::uint32_t crossedLine = found != edgeLine.end() ? found->second : kNone;
    const std::array<std::uint32_t, 2> sl = lineEnds[s.line];
    const std::array<std::uint32_t, 2> cl = LineOf(r, l);
    const double* la = P(sl[0]);
    const double* lb = P(sl[1]);
    const double* lr = P(cl[0]);
    const double* ll = P(cl[1]);
    std::uint32_t w = kNone;
    if (NearlyOn(la, lb, pa, pb, pr))
        w = r;
    else if (NearlyOn(la, lb, pa, pb, pl))
        w = l;
    else if (NearlyOn(lr, ll, pr, pl, pa))
        w = s.a;
    else if (NearlyOn(lr, ll, pr, pl, pb))
        w = s.b;
    else
    {
        double q[2];
        double f;
        double z;
        auto inside = [](const double* u, const double* v, const double* p) {
            const double dx = v[0] - u[0], dy = v[1] - u[1];
            const double along = (p[0] - u[0]) * dx + (p[1] - u[1]) * dy;
            return along > 0.0 && along < dx * dx + dy * dy;
        };
        const int ar = detail::Orient(la, lb, lr);
        const int al = detail::Orient(la, lb, ll);
        // The crossing of the two input lines is preferred, as it does not depend on earlier
        // splits. It counts only if the ends of the crossed line lie strictly on either side and
        // the point falls inside both current pieces. Otherwise the pieces themselves are
        // intersected.
        bool lines = ar != 0 && al != 0 && ar != al;
        if (lines)
        {
            detail::Crossing(la, lb, lr, ll, q, f);
            // z comes from the crossed constraint, not from the segment being inserted. Values of
            // 10 and 18 with f = 0.25 give 12.
            z = Z(cl[0]) + f * (Z(cl[1]) - Z(cl[0]));
            lines = inside(pa, pb, q) && inside(pr, pl, q);
        }
        if (!lines)
        {
            detail::Crossing(pa, pb, pr, pl, q, f);
            z = Z(r) + f * (Z(l) - Z(r));
        }
        // Below the range the predicates are no longer exact, and moving the crossing to 0 would
        // bend both constraints by far more than rounding.
        if (!Triangulator::IsInRange(q[0], q[1]))
        {
            failure = TriangulateFailure::BadInput;
            return false;
        }
        const std::uint32_t t0 = Locate(q, Tri(h));
        if (t0 == kNone)
            return false;
        // The rounded crossing can coincide with an existing vertex. Inserting it again would make
        // triangles without area.
        w = VertexAt(t0, q);
        if (w == kNone)
        {
            w = NewVertex(q[0], q[1], z);
            if (w == kNone)
            {
                failure = TriangulateFailure::BadInput;
                return false;
            }
            if (!InsertVertex<true>(w, t0))
                return false;
        }
    }
    // If w is s.a, this queues the whole segment again along with an empty piece. That still makes
    // progress, because the constraint in its way is rerouted through w below.
    work.push_back({w, s.b, s.flags, s.line});
    work.push_back({s.a, w, s.flags, s.line});
    if (w != r && w != l)
    {
        std::uint32_t line = crossedLine;
        // An edge without a line gets one with its present ends, so that both halves go on being
        // measured against r-l.
        if (line == kNone)
        {
            line = static_cast<std::uint32_t>(lineEnds.size());
            lineEnds.push_back({r, l});
        }
        Reroute(r, l, w, crossedFlags, line);
    }
    return true;
}

// Builds the unconstrained triangulation: a first triangle with three ghosts around it, then the
// other points in order. Collinear is returned before any triangle is made, also when all the
// points coincide.
Triangulator::Impl::MeshBuild Triangulator::Impl::BuildMesh()
{
    const std::uint32_t n = VertexCount();
    // First three points in insertion order that are not collinear.
    const std::uint32_t ia = 0;
    std::uint32_t ib = kNone;
    std::uint32_t ic = kNone;
    const double* pa = P(ia);
    for (std::uint32_t k = 1; k < n; ++k)
    {
        const double* q = P(k);
        if (ib == kNone)
        {
            if (q[0] != pa[0] || q[1] != pa[1])
                ib = k;
            continue;
        }
        if (detail::Orient(pa, P(ib), q) != 0)
        {
            ic = k;
            break;
        }
    }
    if (ic == kNone)
        return MeshBuild::Collinear;
    std::uint32_t a = ia;
    std::uint32_t b = ib;
    const std::uint32_t c = ic;
    // Orientation tests everywhere expect counter-clockwise triangles, so a clockwise start is
    // swapped.
    if (detail::Orient(P(a), P(b), P(c)) < 0)
        std::swap(a, b);
    vtri.assign(n, kNone);
    // rep[v] == v marks a vertex that is in the mesh. A duplicate holds the index of the vertex
    // that stands for it.
    rep.assign(n, kNone);
    rep[a] = a;
    rep[b] = b;
    rep[c] = c;
    const std::uint32_t t0 = NewTri();
    const std::uint32_t g0 = NewTri();
    const std::uint32_t g1 = NewTri();
    const std::uint32_t g2 = NewTri();
    SetTri(t0, a, b, c);
    // The ghosts close the mesh, so that every half-edge has a twin and a point outside the hull
    // is inserted by the same code as one inside.
    SetTri(g0, c, b, kGhost); // across b->c
    SetTri(g1, a, c, kGhost); // across c->a
    SetTri(g2, b, a, kGhost); // across a->b
    Link(HalfEdge(t0, 0), HalfEdge(g0, 2));
    Link(HalfEdge(t0, 1), HalfEdge(g1, 2));
    Link(HalfEdge(t0, 2), HalfEdge(g2, 2));
    // Ghost (s, e, G): edge 0 is e->G, edge 1 is G->s.
    Link(HalfEdge(g0, 0), HalfEdge(g2, 1)); // b->G with G->b
    Link(HalfEdge(g2, 0), HalfEdge(g1, 1)); // a->G with G->a
    Link(HalfEdge(g1, 0), HalfEdge(g0, 1)); // c->G with G->c
    last = t0;
    for (std::uint32_t v = 0; v < n; ++v)
    {
        if (v == ia || v == ib || v == ic)
            continue;
        const std::uint32_t t = Locate(P(v), last);
        if (t == kNone)
            return MeshBuild::Broken;
        const std::uint32_t same = VertexAt(t, P(v));
        if (same != kNone)
        {
            rep[v] = same;
            continue;
        }
        rep[v] = v;
        if (!InsertVertex<false>(v, t))
            return MeshBuild::Broken;
    }
    return MeshBuild::Built;
}

// Checks links, flags, orientation, circles, hull and vertex entries, and stops at the first
// failure.
bool Triangulator::Impl::CheckMesh() const
{
    const std::uint32_t count = triCount;
    for (std::uint32_t t = 0; t < count; ++t)
    {
        if (IsFree(t))
            continue;
        const std::uint32_t* v = &tv[3 * t];
        const int ghosts = (v[0] == kGhost) + (v[1] == kGhost) + (v[2] == kGhost);
        if (ghosts > 1)
            return false;
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            const std::uint32_t h = HalfEdge(t, i);
            const std::uint32_t g = Twin(h);
            // The range test comes first because the tests after it use g as an index.
            if (g >= 3 * count || IsFree(Tri(g)) || Twin(g) != h || From(g) != To(h) || To(g) != From(h) ||
                tf[g] != tf[h])
                return false;
        }
        if (ghosts == 0)
        {
            if (detail::Orient(P(v[0]), P(v[1]), P(v[2])) <= 0)
                return false;
            for (std::uint32_t i = 0; i < 3; ++i)
            {
                const std::uint32_t h = HalfEdge(t, i);
                const std::uint32_t g = Twin(h);
                // An edge is tested from its lower half-edge, hence once. Constraints and hull
                // edges are exempt, just as Legalize leaves them alone.
                if (g < h || (tf[h] & kConstrained) || IsGhost(Tri(g)))
                    continue;
                if (detail::Circle(P(v[0]), P(v[1]), P(v[2]), P(Apex(g))) > 0)
                    return false;
            }
            continue;
        }
        // Ghost triangle: its hull edge s->e and the next one e->f turn clockwise or go straight.
        std::uint32_t i = 0;
        while (v[i] != kGhost)
            ++i;
        const std::uint32_t hull = HalfEdge(t, i);
        const std::uint32_t nextGhost = Tri(Twin(NextEdge(hull)));
        std::uint32_t j = 0;
        while (j < 3 && tv[3 * nextGhost + j] != kGhost)
            ++j;
        if (j == 3 || From(HalfEdge(nextGhost, j)) != To(hull))
            return false;
        // Ghosts run along the hull clockwise, so a left turn here would be a dent in it.
        if (detail::Orient(P(From(hull)), P(To(hull)), P(To(HalfEdge(nextGhost, j)))) > 0)
            return false;
    }
    for (std::uint32_t v = 0; v < VertexCount(); ++v)
    {
        if (rep[v] != v)
            continue;
        const std::uint32_t t = vtri[v];
        // FindHalfEdge and InsertSegment start from vtri, so it must name a live triangle that
        // contains the vertex.
        if (t >= count || IsFree(t) || (tv[3 * t] != v && tv[3 * t + 1] != v && tv[3 * t + 2] != v))
            return false;
    }
    return true;
}

} // namespace zvl::math
