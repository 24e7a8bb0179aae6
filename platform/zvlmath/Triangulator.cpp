/*
 * Builds constrained Delaunay triangulations and traces the outlines of triangle sets. Triangulate
 * maps breakline vertices to points, orders the points along a Hilbert curve, builds the mesh,
 * inserts the constraint segments one at a time and keeps triangles region by region. Two
 * numberings meet here: result points in xyz and internal vertices in curve order in ixy, with
 * orig leading from the second to the first. Mesh arrays are scratch for one run, while points,
 * triangles and constrained edges stay for the getters. BuildBoundaries reads the stored
 * triangles, so it has to follow AddTriangle or Triangulate.
 */
#include "zvlmath/Triangulator.h"

#include "zvlmath/Predicates.h"
#include "zvlmath/detail/TriangulatorMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace zvl::math {

using namespace triangulator_detail;

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

// Hilbert curve position on a 2^16 grid, two bits of each coordinate per step. The state is the
// orientation of the current quadrant (swap of the axes, complement of the bits).
struct HilbertTable
{
    std::uint8_t digit[4][16];
    std::uint8_t next[4][16];
    // Precomputes two curve levels per lookup. In state 0, x bits 10 and y bits 00 give digit 3 at
    // the first level and turn the state to swapped and complemented; the second level then gives
    // 2, so the entry is 3 * 4 + 2 = 14 with next state 3.
    HilbertTable()
    {
        for (int state = 0; state < 4; ++state)
        {
            for (int in = 0; in < 16; ++in)
            {
                int sw = state & 1;
                int cm = state >> 1;
                int d = 0;
                for (int level = 1; level >= 0; --level)
                {
                    int rx = ((in >> (2 + level)) & 1) ^ cm;
                    int ry = ((in >> level) & 1) ^ cm;
                    if (sw)
                        std::swap(rx, ry);
                    // Numbers the quadrants in curve order: (0,0) is 0, (0,1) is 1, (1,1) is 2 and
                    // (1,0) is 3, so consecutive digits are neighbours.
                    d = (d << 2) | ((3 * rx) ^ ry);
                    if (ry == 0)
                    {
                        sw ^= 1;
                        if (rx == 1)
                            cm ^= 1;
                    }
                }
                digit[state][in] = static_cast<std::uint8_t>(d);
                next[state][in] = static_cast<std::uint8_t>(sw | (cm << 1));
            }
        }
    }
};

std::uint32_t HilbertKey(std::uint32_t x, std::uint32_t y)
{
    static const HilbertTable table;
    std::uint32_t d = 0;
    unsigned state = 0;
    // Eight steps take two bits of x and of y from the top down and add four bits to the key,
    // which fills 32 bits. Bits of x and y above the sixteenth are ignored.
    for (int shift = 14; shift >= 0; shift -= 2)
    {
        const unsigned in = (((x >> shift) & 3u) << 2) | ((y >> shift) & 3u);
        d = (d << 4) | table.digit[state][in];
        state = table.next[state][in];
    }
    return d;
}

struct XYKey
{
    double x, y;
    bool operator==(const XYKey& o) const { return x == o.x && y == o.y; }
};
struct XYHash
{
    // Hashes the bit patterns while equality compares values. 0.0 and -0.0 are equal but differ in
    // bits, so callers must add 0.0 to a coordinate before making a key, which turns -0.0 into
    // 0.0.
    std::size_t operator()(const XYKey& k) const
    {
        std::uint64_t a, b;
        std::memcpy(&a, &k.x, 8);
        std::memcpy(&b, &k.y, 8);
        return std::hash<std::uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ (b + 0x7F4A7C15ull + (a << 6)));
    }
};

// One stable counting pass over 16 bits of the keys: out lists in (the indices of the keys when
// in is empty) by the digit at shift.
void RadixPass(const std::vector<std::uint32_t>& keys, unsigned shift, const std::vector<std::uint32_t>& in,
               std::vector<std::uint32_t>& out, std::vector<std::uint32_t>& count)
{
    // out must already hold as many entries as keys, since it is written by index; count is sized
    // here and can be reused between passes.
    const auto n = static_cast<std::uint32_t>(keys.size());
    count.assign(65536, 0);
    for (std::uint32_t k : keys)
        ++count[(k >> shift) & 0xFFFFu];
    // Turns the counts into the first output slot of each digit: counts 2, 0, 3 become 0, 2, 2.
    // The loop below then advances a slot each time it places an index.
    std::uint32_t sum = 0;
    for (std::uint32_t& c : count)
    {
        const std::uint32_t c0 = c;
        c = sum;
        sum += c0;
    }
    for (std::uint32_t k = 0; k < n; ++k)
    {
        const std::uint32_t v = in.empty() ? k : in[k];
        out[count[(keys[v] >> shift) & 0xFFFFu]++] = v;
    }
}

} // namespace

bool Triangulator::Impl::InsideLoop(const std::vector<double>& loop, const double* p)
{
    // Even-odd test with a ray from p towards larger x. The loop holds three doubles per point
    // with the height unused here, and the edge from the last point to the first is included, so
    // the loop need not repeat its start.
    const std::size_t n = loop.size() / 3;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const double* u = &loop[3 * j];
        const double* w = &loop[3 * i];
        // An end exactly at p's height counts as below, so a vertex on the ray is counted once
        // where the loop passes through it, and horizontal edges drop out.
        if ((w[1] > p[1]) != (u[1] > p[1]))
        {
            // With the edge taken upwards, a positive sign puts p on its left, so the ray meets
            // the edge. For p (1,1) and the edge (2,0) to (2,2) the determinant is 1 - (-1) = 2,
            // and inside flips.
            const bool up = w[1] > u[1];
            if (detail::Orient(up ? u : w, up ? w : u, p) > 0)
                inside = !inside;
        }
    }
    return inside;
}

void Triangulator::Impl::Classify(std::vector<std::uint8_t>& keep)
{
    const std::uint32_t count = triCount;
    keep.assign(count, 0);
    bool anyOuter = false;
    bool anyLoop = false;
    for (const Breakline& line : breaklines)
    {
        if (line.type == 1 || line.type == 2)
            anyLoop = true;
        if (line.type == 1)
            anyOuter = true;
    }
    // Marks triangles on being pushed rather than popped, so a triangle enters the stack once and
    // belongs to one region.
    std::vector<std::uint8_t> seen(count, 0);
    std::vector<std::uint32_t> region;
    for (std::uint32_t t = 0; t < count; ++t)
    {
        if (IsFree(t) || IsGhost(t))
            continue;
        if (!anyLoop)
        {
            keep[t] = 1;
            continue;
        }
        if (seen[t])
            continue;
        // Flood the region of t; the centroid of its largest triangle decides, taken among the
        // triangles whose rounded centroid lies inside them. A region open to the outside of the
        // hull is outside every outer boundary, also where a boundary's edges run within reach of
        // its given line rather than on it.
        region.clear();
        // The stack is a member shared with other mesh work, so leftovers have to go before the
        // flood starts.
        stack.clear();
        stack.push_back(t);
        seen[t] = 1;
        double sample[2] = {0.0, 0.0};
        double bestArea = -1.0;
        bool bestInside = false;
        bool open = false;
        while (!stack.empty())
        {
            const std::uint32_t r = stack.back();
            stack.pop_back();
            region.push_back(r);
            const double* p0 = P(tv[3 * r]);
            const double* p1 = P(tv[3 * r + 1]);
            const double* p2 = P(tv[3 * r + 2]);
            const double ux = p1[0] - p0[0], uy = p1[1] - p0[1];
            const double wx = p2[0] - p0[0], wy = p2[1] - p0[1];
            // Twice the area; the factor does not matter because the value is only compared.
            const double area = ux * wy - uy * wx;
            // Adding a third of the offsets to p0, instead of averaging three large coordinates,
            // keeps the rounding small. In a sliver the result can still land outside, hence the
            // exact test that follows.
            const double c[2] = {p0[0] + (ux + wx) / 3.0, p0[1] + (uy + wy) / 3.0};
            const bool inside = detail::Orient(p0, p1, c) > 0 && detail::Orient(p1, p2, c) > 0 &&
                                detail::Orient(p2, p0, c) > 0;
            // A centroid that lies inside its triangle beats one that does not, whatever the
            // areas; between two of the same kind the larger area wins.
            if ((inside && !bestInside) || (inside == bestInside && area > bestArea))
            {
                bestArea = area;
                bestInside = inside;
                sample[0] = c[0];
                sample[1] = c[1];
            }
            for (std::uint32_t i = 0; i < 3; ++i)
            {
                const std::uint32_t h = HalfEdge(r, i);
                // Loop edges alone stop the flood. An edge constrained by a plain breakline is
                // crossed, so breaklines do not split a region.
                if (tf[h] & kLoopEdge)
                    continue;
                const std::uint32_t nt = Tri(Twin(h));
                if (IsGhost(nt))
                    open = true;
                if (seen[nt] || IsGhost(nt))
                    continue;
                seen[nt] = 1;
                stack.push_back(nt);
            }
        }
        // keep starts at 0, so skipping the region is enough to drop it. Without outer boundaries
        // an open region is still judged, against the holes.
        if (anyOuter && open)
            continue;
        bool inOuter = !anyOuter;
        bool inHole = false;
        for (const Breakline& line : breaklines)
        {
            // A loop of fewer than three points encloses nothing.
            if (line.xyz.size() < 9)
                continue;
            if (line.type == 1 && !inOuter && InsideLoop(line.xyz, sample))
                inOuter = true;
            if (line.type == 2 && !inHole && InsideLoop(line.xyz, sample))
                inHole = true;
        }
        // One hole outweighs every outer boundary, so a boundary nested inside a hole does not
        // bring its triangles back.
        if (inOuter && !inHole)
            for (std::uint32_t r : region)
                keep[r] = 1;
    }
}

// Empties the mesh but leaves xyz, tris, ixy and orig to the caller, because results and ordering
// outlive the mesh by different amounts. Clearing keeps the capacity for the next run.
void Triangulator::Impl::ResetMesh()
{
    tv.clear();
    tn.clear();
    tf.clear();
    stamp.clear();
    vtri.clear();
    rep.clear();
    freeTris.clear();
    cavity.clear();
    stack.clear();
    border.clear();
    ends.clear();
    work.clear();
    lineEnds.clear();
    edgeLine.clear();
    epoch = 0;
    triCount = 0;
    last = kNone;
}

// Counts capacity rather than size, since that is the memory held. Small work lists such as stack
// and cavity are left out, so callers add their own temporary arrays where these matter.
std::size_t Triangulator::Impl::MeshBytes() const
{
    return tv.capacity() * 4 + tn.capacity() * 4 + tf.capacity() + stamp.capacity() * 4 +
           vtri.capacity() * 4 + rep.capacity() * 4 +
           xyz.capacity() * 8 + tris.capacity() * 4 + ixy.capacity() * 8 + orig.capacity() * 4;
}

// Drops the mesh, the triangles and the points added during the run, so a failed run leaves the
// input points alone. A cause recorded earlier is kept over the general one passed here. The
// result is false so that callers can return the call directly.
bool Triangulator::Impl::Fail(TriangulateFailure cause)
{
    ResetMesh();
    tris.clear();
    constrainedEdges.clear();
    xyz.resize(3 * static_cast<std::size_t>(inputCount));
    ixy.clear();
    orig.clear();
    if (failure == TriangulateFailure::None)
        failure = cause;
    return false;
}

// Breakline vertices: the first point at the same x and y, else a new point. Returns the
// constraint segments between result points.
std::vector<Segment> Triangulator::Impl::MapBreaklineVertices()
{
    std::vector<Segment> segments;
    if (breaklines.empty())
        return segments;
    // Holds breakline positions only, so its size follows the breaklines and not the point count.
    // kNone marks a position with no point yet.
    std::unordered_map<XYKey, std::uint32_t, XYHash> byPosition;
    for (const Breakline& line : breaklines)
        for (std::size_t k = 0; k + 2 < line.xyz.size(); k += 3)
            byPosition.emplace(XYKey{line.xyz[k] + 0.0, line.xyz[k + 1] + 0.0}, kNone);
    for (std::uint32_t v = 0; v < inputCount; ++v)
    {
        auto it = byPosition.find(XYKey{PO(v)[0] + 0.0, PO(v)[1] + 0.0});
        // Points are visited in index order and a filled entry is left alone, so among points at
        // the same position the lowest index is taken.
        if (it != byPosition.end() && it->second == kNone)
            it->second = v;
    }
    for (const Breakline& line : breaklines)
    {
        const std::size_t n = line.xyz.size() / 3;
        if (n < 2)
            continue;
        std::vector<std::uint32_t> ids(n);
        for (std::size_t k = 0; k < n; ++k)
        {
            // The entry is a reference, so a point made here is found again by later vertices at
            // the same position. They share it, and with it the height of the first vertex.
            std::uint32_t& id = byPosition[XYKey{line.xyz[3 * k] + 0.0, line.xyz[3 * k + 1] + 0.0}];
            if (id == kNone)
                id = AddPointRaw(line.xyz[3 * k], line.xyz[3 * k + 1], line.xyz[3 * k + 2]);
            ids[k] = id;
        }
        // Loops carry a second flag besides the constraint flag; Classify relies on it to stop its
        // flood at boundaries and holes.
        const auto flags = static_cast<std::uint8_t>(kConstrained | (line.type != 0 ? kLoopEdge : 0));
        for (std::size_t k = 0; k + 1 < n; ++k)
            segments.push_back({ids[k], ids[k + 1], flags, kNone});
        if (line.type != 0 || line.closed)
            segments.push_back({ids[n - 1], ids[0], flags, kNone});
    }
    return segments;
}

// Internal vertices in the order of a Hilbert curve over the points' box: orig maps each to its
// result point and ixy holds its x and y.
void Triangulator::Impl::OrderVertices()
{
    // Reads point 0 without a check, so there must be at least one point; Run has already returned
    // for fewer than three.
    const std::uint32_t n = PointCount();
    double minX = PO(0)[0], maxX = minX, minY = PO(0)[1], maxY = minY;
    for (std::uint32_t v = 1; v < n; ++v)
    {
        minX = std::min(minX, PO(v)[0]);
        maxX = std::max(maxX, PO(v)[0]);
        minY = std::min(minY, PO(v)[1]);
        maxY = std::max(maxY, PO(v)[1]);
    }
    const double span = std::max(maxX - minX, maxY - minY);
    // One scale for both axes keeps the shape of the point set. With a span of 10, an offset of 5
    // falls on cell 32767. A zero span gives scale 0 and equal keys instead of a division by zero.
    const double scale = span > 0.0 && std::isfinite(span) ? 65535.0 / span : 0.0;
    std::vector<std::uint32_t> keys(n);
    for (std::uint32_t v = 0; v < n; ++v)
    {
        const auto qx = static_cast<std::uint32_t>(std::min(65535.0, std::max(0.0, (PO(v)[0] - minX) * scale)));
        const auto qy = static_cast<std::uint32_t>(std::min(65535.0, std::max(0.0, (PO(v)[1] - minY) * scale)));
        keys[v] = HilbertKey(qx, qy);
    }
    // Stable radix sort of the 32-bit keys, low half first: equal keys keep their point order, so
    // the first of equal points is inserted first.
    std::vector<std::uint32_t> low(n);
    std::vector<std::uint32_t> count;
    RadixPass(keys, 0, {}, low, count);
    orig.resize(n);
    RadixPass(keys, 16, low, orig, count);
    peakBytes = std::max(peakBytes, MeshBytes() + (keys.capacity() + low.capacity() + count.capacity()) * 4);
    // A compact copy of x and y in curve order, so that vertices close in the plane are also close
    // in memory.
    ixy.resize(2 * static_cast<std::size_t>(n));
    for (std::uint32_t k = 0; k < n; ++k)
    {
        const std::uint32_t v = orig[k];
        ixy[2 * static_cast<std::size_t>(k)] = PO(v)[0];
        ixy[2 * static_cast<std::size_t>(k) + 1] = PO(v)[1];
    }
}

// Inserts the constraint segments one by one, each with the follow-up segments it makes.
bool Triangulator::Impl::InsertConstraints(const std::vector<Segment>& segments)
{
    const std::uint32_t n = static_cast<std::uint32_t>(ixy.size() / 2);
    // The inverse of orig: from a result point to its place in the curve order. Segments name
    // result points while the mesh uses internal vertices. It covers the vertices present before
    // crossings are added, which is enough for the ends of the given segments.
    std::vector<std::uint32_t> rank(segments.empty() ? 0 : n);
    for (std::uint32_t k = 0; k < rank.size(); ++k)
        rank[orig[k]] = k;
    std::size_t budget = kWorkPerItem * (segments.size() + static_cast<std::size_t>(n)) + kWorkBase;
    std::size_t crossingsGranted = 0;
    // Bounds the extra budget that crossings can earn: three segments earn it at most nine times.
    // The total number of steps is therefore finite even if new vertices kept appearing.
    const std::size_t maxCrossings = segments.size() * segments.size();
    for (const Segment& s : segments)
    {
        // rep leads from a place in the order to the vertex that stands for it in the mesh. A
        // segment with an end that has none is skipped, not treated as a failure.
        const std::uint32_t a = rep[rank[s.a]];
        const std::uint32_t b = rep[rank[s.b]];
        if (a == kNone || b == kNone)
            continue;
        // The index travels with the segment and names the ends of the whole constraint, which
        // remain available when the segment has been cut into pieces.
        const auto line = static_cast<std::uint32_t>(lineEnds.size());
        lineEnds.push_back({a, b});
        work.push_back({a, b, s.flags, line});
        while (!work.empty())
        {
            if (budget-- == 0)
                return Fail(TriangulateFailure::WorkBudget);
            // Taken by value before the pop, because InsertSegment may add follow-up segments to
            // the same list.
            const Segment next = work.back();
            work.pop_back();
            const std::uint32_t before = VertexCount();
            if (!InsertSegment(next))
                return Fail(TriangulateFailure::Inconsistent);
            // A higher vertex count means that the step added a crossing, whose pieces need
            // further steps, so the budget grows with it.
            if (VertexCount() != before && crossingsGranted < maxCrossings)
            {
                ++crossingsGranted;
                budget += kWorkPerItem;
            }
        }
        // Waits until the work list is empty, so the constraint is complete when the mesh is
        // checked.
        if (meshChecks && !CheckMesh())
            return Fail(TriangulateFailure::Inconsistent);
    }
    peakBytes = std::max(peakBytes, MeshBytes() + rank.capacity() * 4);
    return true;
}

// The kept triangles in result point indices, and the constrained edges among them.
void Triangulator::Impl::CollectResult()
{
    std::vector<std::uint8_t> keep;
    Classify(keep);
    const std::uint32_t count = triCount;
    tris.reserve(3 * static_cast<std::size_t>(count));
    for (std::uint32_t t = 0; t < count; ++t)
    {
        if (!keep[t])
            continue;
        // orig has to cover the vertices made at crossings as well, or this would read past its
        // end.
        tris.push_back(orig[tv[3 * t]]);
        tris.push_back(orig[tv[3 * t + 1]]);
        tris.push_back(orig[tv[3 * t + 2]]);
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            const std::uint32_t h = HalfEdge(t, i);
            if (tf[h] & kConstrained)
            {
                const std::uint32_t u = orig[From(h)];
                const std::uint32_t w = orig[To(h)];
                // The smaller index goes first, so both directions of an edge share one key;
                // IsConstrainedEdge builds its key in the same way.
                constrainedEdges.push_back(u < w ? EdgeKey(u, w) : EdgeKey(w, u));
            }
        }
    }
    // An edge between two kept triangles is collected from both sides. The sort brings the copies
    // together for unique and is also what the binary search in IsConstrainedEdge needs.
    std::sort(constrainedEdges.begin(), constrainedEdges.end());
    constrainedEdges.erase(std::unique(constrainedEdges.begin(), constrainedEdges.end()), constrainedEdges.end());
}

bool Triangulator::Impl::Run()
{
    ResetMesh();
    tris.clear();
    constrainedEdges.clear();
    ixy.clear();
    orig.clear();
    // Removes points added by an earlier run, so repeated calls start from the same input and do
    // not pile up crossings.
    xyz.resize(3 * static_cast<std::size_t>(inputCount));

    const std::vector<Segment> segments = MapBreaklineVertices();
    if (PointCount() < 3)
        return true;
    // The order matters: breakline vertices must be in xyz before the points are ordered, since
    // the mesh is built from that order and the constraints are looked up through it.
    OrderVertices();
    Grow(2 * static_cast<std::size_t>(PointCount()) + 16);
    switch (BuildMesh())
    {
    case MeshBuild::Collinear:
        ResetMesh();
        ixy.clear();
        orig.clear();
        return true; // no triangles
    case MeshBuild::Broken:
        return Fail(TriangulateFailure::Inconsistent);
    case MeshBuild::Built:
        break;
    }
    if (meshChecks && !CheckMesh())
        return Fail(TriangulateFailure::Inconsistent);
    peakBytes = std::max(peakBytes, MeshBytes());
    if (!InsertConstraints(segments))
        return false;
    // Must come before ResetMesh, which empties the triangles, flags and vertices that it reads.
    CollectResult();
    ResetMesh();
    ixy.clear();
    ixy.shrink_to_fit();
    orig.clear();
    orig.shrink_to_fit();
    return true;
}

// ---------------------------------------------------------------------------------------------

Triangulator::Triangulator() : m_impl(std::make_unique<Impl>()) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Triangulator::~Triangulator() = default;

bool Triangulator::IsInRange(double x, double y)
{
    // NaN fails both the equality and the comparisons, and infinity fails the upper limit, so no
    // separate test for finite values is needed.
    auto ok = [](double v) {
        const double a = std::fabs(v);
        return v == 0.0 || (a >= kRangeLow && a <= kRangeHigh);
    };
    return ok(x) && ok(y);
}

std::uint32_t Triangulator::AddPoint(double x, double y, double z)
{
    if (!IsInRange(x, y) || m_impl->inputCount >= 0x7FFFFFFFu)
        return kNoIndex;
    // Drops points that an earlier Triangulate appended, so the new point lands at index
    // inputCount, the number returned.
    m_impl->xyz.resize(3 * static_cast<std::size_t>(m_impl->inputCount));
    m_impl->AddPointRaw(x, y, z);
    return m_impl->inputCount++;
}

bool Triangulator::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    // The count includes points added by Triangulate. The triangle joins those already stored, and
    // the next Triangulate discards them together.
    const std::uint32_t n = GetPointCount();
    if (a >= n || b >= n || c >= n)
        return false;
    m_impl->tris.push_back(a);
    m_impl->tris.push_back(b);
    m_impl->tris.push_back(c);
    return true;
}

bool Triangulator::AddBreakline(const std::vector<double>& xyz, int type, bool closed, int /*flags*/)
{
    if (type < 0 || type > 2 || xyz.size() % 3 != 0)
        return false;
    // The whole line is checked before it is stored, so a refused line leaves nothing behind.
    // Heights are not checked.
    for (std::size_t k = 0; k < xyz.size(); k += 3)
        if (!IsInRange(xyz[k], xyz[k + 1]))
            return false;
    m_impl->breaklines.push_back({xyz, type, closed});
    return true;
}

bool Triangulator::Triangulate(int /*flags*/)
{
    m_impl->peakBytes = 0;
    // Has to be reset before the run, because Fail keeps a cause that is already set.
    m_impl->failure = TriangulateFailure::None;
    return m_impl->Run();
}

std::uint32_t Triangulator::GetPointCount() const { return m_impl->PointCount(); }

bool Triangulator::GetPoint(std::uint32_t i, double& x, double& y, double& z) const
{
    if (i >= GetPointCount())
        return false;
    const double* p = m_impl->PO(i);
    x = p[0];
    y = p[1];
    z = p[2];
    return true;
}

std::uint32_t Triangulator::GetTriangleCount() const { return static_cast<std::uint32_t>(m_impl->tris.size() / 3); }

bool Triangulator::GetTriangle(std::uint32_t i, std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) const
{
    if (i >= GetTriangleCount())
        return false;
    a = m_impl->tris[3 * static_cast<std::size_t>(i)];
    b = m_impl->tris[3 * static_cast<std::size_t>(i) + 1];
    c = m_impl->tris[3 * static_cast<std::size_t>(i) + 2];
    return true;
}

bool Triangulator::IsConstrainedEdge(std::uint32_t a, std::uint32_t b) const
{
    const std::uint64_t key = a < b ? EdgeKey(a, b) : EdgeKey(b, a);
    return std::binary_search(m_impl->constrainedEdges.begin(), m_impl->constrainedEdges.end(), key);
}

std::size_t Triangulator::GetPeakBytes() const { return m_impl->peakBytes; }

TriangulateFailure Triangulator::GetLastFailure() const { return m_impl->failure; }

void Triangulator::SetMeshChecks(bool on) { m_impl->meshChecks = on; }

bool Triangulator::BuildBoundaries()
{
    Impl& m = *m_impl;
    m.boundaries.clear();
    m.holes.clear();
    // Net multiplicity of each directed edge over the counter-clockwise triangles.
    std::unordered_map<std::uint64_t, std::int64_t> net;
    bool any = false;
    for (std::size_t k = 0; k + 2 < m.tris.size(); k += 3)
    {
        std::uint32_t a = m.tris[k], b = m.tris[k + 1], c = m.tris[k + 2];
        if (a == b || b == c || a == c)
            continue;
        const int o = detail::Orient(m.PO(a), m.PO(b), m.PO(c));
        if (o == 0)
            continue;
        // Clockwise triangles are turned round first; otherwise the shared edges of mixed input
        // would add up instead of cancelling.
        if (o < 0)
            std::swap(b, c);
        any = true;
        const std::uint32_t e[3][2] = {{a, b}, {b, c}, {c, a}};
        for (const auto& d : e)
        {
            if (d[0] < d[1])
                ++net[EdgeKey(d[0], d[1])];
            else
                --net[EdgeKey(d[1], d[0])];
        }
    }
    if (!any)
        return false;
    // Outgoing boundary edges per vertex, in a deterministic order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (const auto& [key, count] : net)
    {
        const auto u = static_cast<std::uint32_t>(key >> 32);
        const auto w = static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
        // A net count of 2 gives the edge twice, a negative one gives reversed edges and 0 gives
        // none.
        for (std::int64_t c = 0; c < count; ++c)
            edges.emplace_back(u, w);
        for (std::int64_t c = 0; c < -count; ++c)
            edges.emplace_back(w, u);
    }
    // The map's iteration order is unspecified. Sorting fixes the order of the loops and groups
    // the edges by start vertex, which the lower_bound in outgoing depends on.
    std::sort(edges.begin(), edges.end());
    std::vector<std::uint8_t> used(edges.size(), 0);
    std::vector<double> xy;
    auto outgoing = [&](std::uint32_t v) {
        return std::lower_bound(edges.begin(), edges.end(), std::make_pair(v, 0u)) - edges.begin();
    };
    for (std::size_t s = 0; s < edges.size(); ++s)
    {
        if (used[s])
            continue;
        std::vector<std::uint32_t> loop;
        std::size_t cur = s;
        used[cur] = 1;
        loop.push_back(edges[cur].first);
        const std::uint32_t origin = edges[cur].first;
        // Each pass uses up one edge, so the edge count is a sufficient limit. The walk ends at
        // its first return to the start vertex, which is not stored twice.
        for (std::size_t guard = 0; guard <= edges.size(); ++guard)
        {
            const std::uint32_t from = edges[cur].first;
            const std::uint32_t v = edges[cur].second;
            if (v == origin)
                break;
            loop.push_back(v);
            // Among unused edges leaving v, the first clockwise from the way back to from.
            const double* pv = m.PO(v);
            const double* pf = m.PO(from);
            // The interior lies left of the edge, and a clockwise sweep from the way back passes
            // through it, so the first edge met closes the same corner. Triangles touching at v
            // therefore get separate loops. Coming from (0,0) to (1,0), the edge to (1,1) turns by
            // a quarter and wins over the one to (1,-1) at three quarters.
            const double back = std::atan2(pf[1] - pv[1], pf[0] - pv[0]);
            std::size_t best = kNone;
            double bestTurn = 0.0;
            for (std::size_t k = static_cast<std::size_t>(outgoing(v)); k < edges.size() && edges[k].first == v; ++k)
            {
                if (used[k])
                    continue;
                const double* pw = m.PO(edges[k].second);
                double turn = back - std::atan2(pw[1] - pv[1], pw[0] - pv[0]);
                // Brings the turn above 0 and up to a full turn, so an edge straight back along
                // the way in ranks last, not first.
                while (turn <= 0.0)
                    turn += kTwoPi;
                while (turn > kTwoPi)
                    turn -= kTwoPi;
                if (best == kNone || turn < bestTurn)
                {
                    best = k;
                    bestTurn = turn;
                }
            }
            if (best == kNone)
                break;
            cur = best;
            used[cur] = 1;
        }
        if (loop.size() < 3)
            continue;
        // The turning sense by the exact sign of the area, whatever the loop's offset from the origin.
        xy.clear();
        for (std::uint32_t v : loop)
        {
            xy.push_back(m.PO(v)[0]);
            xy.push_back(m.PO(v)[1]);
        }
        // With the interior on the left, outer loops run counter-clockwise and holes clockwise, so
        // the sign alone sorts them. A loop of zero area goes to neither list.
        const int sense = detail::LoopOrientation(xy.data(), loop.size());
        if (sense > 0)
            m.boundaries.push_back(std::move(loop));
        else if (sense < 0)
            m.holes.push_back(std::move(loop));
    }
    return true;
}

std::uint32_t Triangulator::GetBoundaryCount() const { return static_cast<std::uint32_t>(m_impl->boundaries.size()); }

const std::vector<std::uint32_t>& Triangulator::GetBoundary(std::uint32_t k) const
{
    // A shared empty list lets the function return a reference for an index out of range.
    // References to real loops last until the next BuildBoundaries, which clears the lists.
    static const std::vector<std::uint32_t> empty;
    return k < m_impl->boundaries.size() ? m_impl->boundaries[k] : empty;
}

std::uint32_t Triangulator::GetHoleCount() const { return static_cast<std::uint32_t>(m_impl->holes.size()); }

const std::vector<std::uint32_t>& Triangulator::GetHole(std::uint32_t k) const
{
    static const std::vector<std::uint32_t> empty;
    return k < m_impl->holes.size() ? m_impl->holes[k] : empty;
}

} // namespace zvl::math
