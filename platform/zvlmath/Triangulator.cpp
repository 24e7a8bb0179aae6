#include "zvlmath/Triangulator.h"

#include "zvlmath/Predicates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace zvl::math {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kGhost = 0xFFFFFFFEu;
// Vertex indices stay below the two marks above and below the 0x80000000 of the point count.
constexpr std::uint32_t kMaxVertices = 0x7FFFFFFFu;
constexpr std::uint8_t kConstrained = 1;
constexpr std::uint8_t kLoopEdge = 2;
// The predicates are exact for magnitudes in this range: no product of differences of such
// coordinates (nor of their squares) overflows or underflows.
constexpr double kRangeHigh = 1e60;
constexpr double kRangeLow = 1e-60;
constexpr double kTwoPi = 6.283185307179586476925286766559;
// A vertex this close to a constraint lies on it, so the constraint runs through it: a crossing
// rounded to doubles misses the exact line by rounding, and so does a later constraint through an
// earlier crossing. The reach is a fraction of the segment's length, or a few ulps of its largest
// coordinate where that is larger (short segments far from the origin).
constexpr double kOnSegmentRelative = 1e-12;
constexpr double kOnSegmentUlps = 4.0;
// Constraint insertion takes at most this many segment steps per point, constraint and crossing
// (each crossing or vertex on a constraint adds a few); beyond it Triangulate gives up. Crossings
// count up to the square of the constraint segments, the most that straight segments make.
constexpr std::size_t kWorkPerItem = 64;
constexpr std::size_t kWorkBase = 1024;

inline std::uint32_t Next(std::uint32_t i) { return i == 2 ? 0 : i + 1; }
inline std::uint32_t Prev(std::uint32_t i) { return i == 0 ? 2 : i - 1; }

// Hilbert curve position on a 2^16 grid, two bits of each coordinate per step. The state is the
// orientation of the current quadrant (swap of the axes, complement of the bits).
struct HilbertTable
{
    std::uint8_t digit[4][16];
    std::uint8_t next[4][16];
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
    for (int shift = 14; shift >= 0; shift -= 2)
    {
        const unsigned in = (((x >> shift) & 3u) << 2) | ((y >> shift) & 3u);
        d = (d << 4) | table.digit[state][in];
        state = table.next[state][in];
    }
    return d;
}

std::uint64_t EdgeKey(std::uint32_t u, std::uint32_t v) { return (static_cast<std::uint64_t>(u) << 32) | v; }

struct XYKey
{
    double x, y;
    bool operator==(const XYKey& o) const { return x == o.x && y == o.y; }
};
struct XYHash
{
    std::size_t operator()(const XYKey& k) const
    {
        std::uint64_t a, b;
        std::memcpy(&a, &k.x, 8);
        std::memcpy(&b, &k.y, 8);
        return std::hash<std::uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ (b + 0x7F4A7C15ull + (a << 6)));
    }
};

// A growable array whose new elements are left uninitialised (the mesh writes every field it
// reads).
template <typename T> class Buffer
{
public:
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_size; }
    T* begin() { return m_data.get(); }
    T* end() { return m_data.get() + m_size; }
    void resize(std::size_t n)
    {
        if (n > m_size)
        {
            std::unique_ptr<T[]> data(new T[n]);
            if (m_size)
                std::memcpy(data.get(), m_data.get(), m_size * sizeof(T));
            m_data = std::move(data);
        }
        m_size = n;
    }
    void clear()
    {
        m_data.reset();
        m_size = 0;
    }

private:
    std::unique_ptr<T[]> m_data;
    std::size_t m_size = 0;
};

struct Breakline
{
    std::vector<double> xyz;
    int type;
    bool closed;
};

// A constraint segment a-b, a piece of the input segment `line`.
struct Segment
{
    std::uint32_t a, b;
    std::uint8_t flags;
    std::uint32_t line;
};

// An edge on the border of a region being retriangulated, as the new triangle inside runs it
// (from, to), with the half-edge outside it and its flags.
struct BorderEdge
{
    std::uint32_t from, to;
    std::uint32_t outside;
    std::uint8_t flags;
};

// A half-edge of a new triangle, or a border edge, under its undirected key, for pairing.
struct EdgeEnd
{
    std::uint64_t key;
    std::uint32_t halfEdge; // kNone for a border edge
    std::uint32_t border;   // index into the border edges, or kNone
    bool operator<(const EdgeEnd& o) const
    {
        return key != o.key ? key < o.key : halfEdge < o.halfEdge;
    }
};

// One stable counting pass over 16 bits of the keys: out lists in (the indices of the keys when
// in is empty) by the digit at shift.
void RadixPass(const std::vector<std::uint32_t>& keys, unsigned shift, const std::vector<std::uint32_t>& in,
               std::vector<std::uint32_t>& out, std::vector<std::uint32_t>& count)
{
    const auto n = static_cast<std::uint32_t>(keys.size());
    count.assign(65536, 0);
    for (std::uint32_t k : keys)
        ++count[(k >> shift) & 0xFFFFu];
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

// How far from the line through a and b a point may lie and still be on the segment.
double OnSegmentReach(const double* a, const double* b)
{
    const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
    const double largest = std::max(std::max(std::fabs(a[0]), std::fabs(a[1])), std::max(std::fabs(b[0]), std::fabs(b[1])));
    const double ulp = largest > 0.0 ? std::ldexp(1.0, std::ilogb(largest) - 52) : 0.0;
    return std::max(kOnSegmentRelative * length, kOnSegmentUlps * ulp);
}

// u lies within the reach of the input segment la-lb and strictly between the ends of its piece
// a-b.
bool NearlyOn(const double* la, const double* lb, const double* a, const double* b, const double* u)
{
    const double ldx = lb[0] - la[0];
    const double ldy = lb[1] - la[1];
    const double off = (u[0] - la[0]) * ldy - (u[1] - la[1]) * ldx;
    if (!(std::fabs(off) <= OnSegmentReach(la, lb) * std::hypot(ldx, ldy)))
        return false;
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double length2 = dx * dx + dy * dy;
    const double ux = u[0] - a[0];
    const double uy = u[1] - a[1];
    const double along = ux * dx + uy * dy;
    return along > 0.0 && along < length2;
}

} // namespace

struct Triangulator::Impl
{
    std::vector<double> xyz; // the result's points, three per point
    std::uint32_t inputCount = 0;
    // Points in insertion order for locality: x, y per internal vertex, and its result index.
    std::vector<double> ixy;
    std::vector<std::uint32_t> orig;
    std::vector<std::uint32_t> tris; // result or added triangles, three per triangle
    std::vector<Breakline> breaklines;
    std::vector<std::vector<std::uint32_t>> boundaries;
    std::vector<std::vector<std::uint32_t>> holes;
    std::vector<std::uint64_t> constrainedEdges; // sorted (min, max) keys of the last run
    std::size_t peakBytes = 0;
    TriangulateFailure failure = TriangulateFailure::None;
#ifdef NDEBUG
    bool meshChecks = false;
#else
    bool meshChecks = true;
#endif

    // Mesh: triangle t has vertices tv[3t..3t+2] counter-clockwise; half-edge h = 3t + i is the
    // edge of t opposite its vertex i, running from tv[3t + i + 1] to tv[3t + i + 2]; tn[h] is its
    // twin in the neighbouring triangle and tf[h] its flags. A free triangle has tv[3t] = kNone.
    Buffer<std::uint32_t> tv;
    Buffer<std::uint32_t> tn;
    Buffer<std::uint8_t> tf;
    Buffer<std::uint32_t> stamp;
    std::uint32_t triCount = 0;
    std::uint32_t epoch = 0;
    std::vector<std::uint32_t> vtri;
    std::vector<std::uint32_t> rep;
    std::vector<std::uint32_t> freeTris;
    std::uint32_t last = kNone;
    std::uint32_t walkTurn = 0;

    // Scratch.
    std::vector<std::uint32_t> cavity;
    std::vector<std::uint32_t> stack;
    std::vector<std::uint32_t> made;
    std::vector<BorderEdge> border;
    std::vector<EdgeEnd> ends;
    std::vector<Segment> work;
    // The input segments by their end vertices, and the input segment of each constrained edge.
    std::vector<std::array<std::uint32_t, 2>> lineEnds;
    std::unordered_map<std::uint64_t, std::uint32_t> edgeLine;

    // Half-edge arithmetic.
    static std::uint32_t HalfEdge(std::uint32_t t, std::uint32_t i) { return 3 * t + i; }
    static std::uint32_t Tri(std::uint32_t h) { return h / 3; }
    static std::uint32_t NextEdge(std::uint32_t h) { return 3 * (h / 3) + Next(h % 3); }
    static std::uint32_t PrevEdge(std::uint32_t h) { return 3 * (h / 3) + Prev(h % 3); }
    std::uint32_t Twin(std::uint32_t h) const { return tn[h]; }
    std::uint32_t Apex(std::uint32_t h) const { return tv[h]; }
    std::uint32_t From(std::uint32_t h) const { return tv[NextEdge(h)]; }
    std::uint32_t To(std::uint32_t h) const { return tv[PrevEdge(h)]; }
    bool IsFree(std::uint32_t t) const { return tv[3 * t] == kNone; }

    const double* P(std::uint32_t v) const { return &ixy[2 * static_cast<std::size_t>(v)]; }
    double Z(std::uint32_t v) const { return xyz[3 * static_cast<std::size_t>(orig[v]) + 2]; }
    const double* PO(std::uint32_t i) const { return &xyz[3 * static_cast<std::size_t>(i)]; }
    std::uint32_t PointCount() const { return static_cast<std::uint32_t>(xyz.size() / 3); }
    std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(orig.size()); }
    bool IsGhost(std::uint32_t t) const
    {
        return tv[3 * t] == kGhost || tv[3 * t + 1] == kGhost || tv[3 * t + 2] == kGhost;
    }

    std::uint32_t AddPointRaw(double x, double y, double z)
    {
        xyz.push_back(x);
        xyz.push_back(y);
        xyz.push_back(z);
        return PointCount() - 1;
    }

    // A new internal vertex at (x, y) with a new result point; kNone past the index space.
    std::uint32_t NewVertex(double x, double y, double z)
    {
        if (PointCount() >= kMaxVertices)
            return kNone;
        const std::uint32_t v = VertexCount();
        orig.push_back(AddPointRaw(x, y, z));
        ixy.push_back(x);
        ixy.push_back(y);
        vtri.push_back(kNone);
        rep.push_back(v);
        return v;
    }

    void Grow(std::size_t capacity)
    {
        tv.resize(3 * capacity);
        tn.resize(3 * capacity);
        tf.resize(3 * capacity);
        stamp.resize(capacity);
    }

    [[gnu::always_inline]] std::uint32_t NewTri()
    {
        if (!freeTris.empty())
        {
            const std::uint32_t t = freeTris.back();
            freeTris.pop_back();
            return t;
        }
        const std::uint32_t t = triCount++;
        if (t == stamp.size())
            Grow(std::max<std::size_t>(64, 2 * stamp.size()));
        stamp[t] = 0;
        tf[3 * t] = tf[3 * t + 1] = tf[3 * t + 2] = 0;
        return t;
    }

    [[gnu::always_inline]] void FreeTri(std::uint32_t t)
    {
        tv[3 * t] = tv[3 * t + 1] = tv[3 * t + 2] = kNone;
        freeTris.push_back(t);
    }

    [[gnu::always_inline]] void SetTri(std::uint32_t t, std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        tv[3 * t] = a;
        tv[3 * t + 1] = b;
        tv[3 * t + 2] = c;
        if (a != kGhost)
            vtri[a] = t;
        if (b != kGhost)
            vtri[b] = t;
        if (c != kGhost)
            vtri[c] = t;
    }

    void Link(std::uint32_t h1, std::uint32_t h2)
    {
        tn[h1] = h2;
        tn[h2] = h1;
    }

    void SetEdgeFlags(std::uint32_t h, std::uint8_t flags)
    {
        tf[h] |= flags;
        tf[Twin(h)] |= flags;
    }

    static std::uint64_t EdgeId(std::uint32_t u, std::uint32_t w) { return u < w ? EdgeKey(u, w) : EdgeKey(w, u); }

    void MarkConstrained(std::uint32_t h, std::uint8_t flags, std::uint32_t line)
    {
        SetEdgeFlags(h, flags);
        edgeLine[EdgeId(From(h), To(h))] = line;
    }

    // The ends of the input segment of the constrained edge u-w, or u and w.
    std::array<std::uint32_t, 2> LineOf(std::uint32_t u, std::uint32_t w) const
    {
        const auto it = edgeLine.find(EdgeId(u, w));
        return it != edgeLine.end() ? lineEnds[it->second] : std::array<std::uint32_t, 2>{u, w};
    }

    std::uint32_t NextEpoch()
    {
        if (++epoch == 0)
        {
            std::fill(stamp.begin(), stamp.end(), 0);
            epoch = 1;
        }
        return epoch;
    }

    // p lies strictly between u and w, all three collinear.
    static bool Between(const double* u, const double* w, const double* p)
    {
        if (u[0] != w[0])
            return (u[0] < p[0] && p[0] < w[0]) || (w[0] < p[0] && p[0] < u[0]);
        return (u[1] < p[1] && p[1] < w[1]) || (w[1] < p[1] && p[1] < u[1]);
    }

    // p lies in the circumcircle of t, or for a ghost triangle beyond its hull edge.
    [[gnu::always_inline]] bool Conflict(std::uint32_t t, const double* p) const
    {
        const std::uint32_t* v = &tv[3 * t];
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            if (v[i] == kGhost)
            {
                const double* u = P(v[Next(i)]);
                const double* w = P(v[Prev(i)]);
                const int o = detail::Orient(u, w, p);
                return o > 0 || (o == 0 && Between(u, w, p));
            }
        }
        return detail::Circle(P(v[0]), P(v[1]), P(v[2]), p) > 0;
    }

    // A triangle holding p (inside or on its border), or a ghost triangle whose hull edge p lies
    // beyond; kNone when there is none.
    [[gnu::always_inline]] std::uint32_t Locate(const double* p, std::uint32_t t)
    {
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
            walkTurn = walkTurn == 2 ? 0 : walkTurn + 1;
            bool moved = false;
            for (std::uint32_t k = 0, i = walkTurn; k < 3; ++k, i = Next(i))
            {
                if (i == from)
                    continue;
                if (detail::Orient(P(v[Next(i)]), P(v[Prev(i)]), p) < 0)
                {
                    const std::uint32_t g = Twin(HalfEdge(t, i));
                    t = Tri(g);
                    from = g % 3;
                    moved = true;
                    break;
                }
            }
            if (!moved)
                return t;
        }
        const std::uint32_t count = triCount;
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

    // The vertex of triangle t at the x and y of p, or kNone.
    std::uint32_t VertexAt(std::uint32_t t, const double* p) const
    {
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            const std::uint32_t u = tv[3 * t + i];
            if (u != kGhost && P(u)[0] == p[0] && P(u)[1] == p[1])
                return u;
        }
        return kNone;
    }

    // Bowyer-Watson insertion of vertex v, found in triangle t0 and at no vertex's position: the
    // triangles whose circumcircle holds v, reached from t0 without crossing a constraint, become a
    // fan around v. A constraint through v is crossed, and its two halves stay constraints. False
    // when the cavity is not a disk (an inconsistent mesh). Without constraints in the mesh
    // (building it), the flags are not read.
    template <bool kConstraints> bool InsertVertex(std::uint32_t v, std::uint32_t t0)
    {
        const double* p = P(v);
        NextEpoch();
        cavity.clear();
        stack.clear();
        stack.push_back(t0);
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
        std::size_t guard = 4 * cavity.size() + 8;
        for (std::uint32_t h = first;;)
        {
            border.push_back({From(h), To(h), Twin(h), tf[h]});
            std::uint32_t g = NextEdge(h);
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
        for (std::uint32_t t : cavity)
            FreeTri(t);
        std::uint32_t lastReal = kNone;
        made.resize(nb);
        for (std::size_t k = 0; k < nb; ++k)
        {
            const BorderEdge& b = border[k];
            const std::uint32_t t = NewTri();
            SetTri(t, b.from, b.to, v);
            Link(HalfEdge(t, 2), b.outside);
            tf[HalfEdge(t, 2)] = b.flags;
            tf[HalfEdge(t, 0)] = 0;
            tf[HalfEdge(t, 1)] = 0;
            made[k] = t;
            if (b.from != kGhost && b.to != kGhost)
                lastReal = t;
        }
        // Triangle k (s, e, v) meets triangle k + 1, which starts at e.
        for (std::size_t k = 0; k < nb; ++k)
            Link(HalfEdge(made[k], 0), HalfEdge(made[k + 1 == nb ? 0 : k + 1], 1));
        if (kConstraints && splitFrom != kNone)
        {
            const auto line = edgeLine.find(EdgeId(splitFrom, splitTo));
            const std::uint32_t id = line != edgeLine.end() ? line->second : kNone;
            if (line != edgeLine.end())
                edgeLine.erase(line);
            for (std::size_t k = 0; k < nb; ++k)
            {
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

    // Sets the triangles in slots to verts (three per slot) and links their edges: with each other
    // where two of them share an edge, else with the border edge they run along. False when an
    // edge pairs with neither or with more than one.
    bool Rebuild(const std::vector<std::uint32_t>& slots, const std::vector<std::uint32_t>& verts,
                 const std::vector<BorderEdge>& outer)
    {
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
                if (From(x.halfEdge) != b.from)
                    return false;
                Link(x.halfEdge, b.outside);
                tf[x.halfEdge] = b.flags;
                continue;
            }
            if (From(x.halfEdge) != To(y.halfEdge))
                return false;
            Link(x.halfEdge, y.halfEdge);
            tf[x.halfEdge] = 0;
            tf[y.halfEdge] = 0;
        }
        return true;
    }

    // Half-edge of the triangle edge u->w, or kNone.
    std::uint32_t FindHalfEdge(std::uint32_t u, std::uint32_t w) const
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

    // Flips the unconstrained edges of the list that are not locally Delaunay, and then the four
    // edges around each flipped one.
    void Legalize(std::vector<std::uint32_t>& edges)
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
            if (detail::Circle(P(q), P(s), P(e), P(y)) <= 0)
                continue;
            // t = (q, s, e), n = (y, e, s) -> t = (q, s, y), n = (q, y, e).
            const std::uint32_t eq = NextEdge(h); // e->q
            const std::uint32_t qs = PrevEdge(h); // q->s
            const std::uint32_t sy = NextEdge(g); // s->y
            const std::uint32_t ye = PrevEdge(g); // y->e
            const std::uint32_t outEQ = Twin(eq), outQS = Twin(qs), outSY = Twin(sy), outYE = Twin(ye);
            const std::uint8_t fEQ = tf[eq], fQS = tf[qs], fSY = tf[sy], fYE = tf[ye];
            SetTri(t, q, s, y);
            SetTri(n, q, y, e);
            Link(HalfEdge(t, 0), outSY);
            tf[HalfEdge(t, 0)] = fSY;
            Link(HalfEdge(t, 2), outQS);
            tf[HalfEdge(t, 2)] = fQS;
            Link(HalfEdge(t, 1), HalfEdge(n, 2));
            tf[HalfEdge(t, 1)] = 0;
            tf[HalfEdge(n, 2)] = 0;
            Link(HalfEdge(n, 0), outYE);
            tf[HalfEdge(n, 0)] = fYE;
            Link(HalfEdge(n, 1), outEQ);
            tf[HalfEdge(n, 1)] = fEQ;
            edges.push_back(HalfEdge(t, 0));
            edges.push_back(HalfEdge(n, 0));
            edges.push_back(HalfEdge(t, 2));
            edges.push_back(HalfEdge(n, 1));
        }
    }

    // Retriangulates the triangles crossed by the new edge a->x (crossed: the crossed half-edges in
    // order from a, x exactly on the segment) and marks the edge. False on an inconsistency.
    bool InsertEdgeThrough(std::uint32_t a, std::uint32_t x, const std::vector<std::uint32_t>& crossed,
                           std::uint8_t flags, std::uint32_t line)
    {
        NextEpoch();
        std::vector<std::uint32_t> removed;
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
                for (std::size_t j = job.lo + 1; j < job.hi; ++j)
                    if (detail::Circle(P(job.u), P(job.v), P(chain[m]), P(chain[j])) > 0)
                        m = j;
                verts.push_back(job.u);
                verts.push_back(job.v);
                verts.push_back(chain[m]);
                jobs.push_back({chain[m], job.v, job.lo, m});
                jobs.push_back({job.u, chain[m], m + 1, job.hi});
            }
        };
        const std::vector<std::uint32_t> leftChain(left.rbegin(), left.rend());
        fill(a, x, leftChain);
        fill(x, a, right);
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

    // Processes one constraint segment; pushes follow-up segments. False on an inconsistency.
    bool InsertSegment(const Segment& s)
    {
        const std::uint32_t a = s.a;
        const std::uint32_t b = s.b;
        if (a == b)
            return true;
        const double* pa = P(a);
        const double* pb = P(b);
        const double* la = P(lineEnds[s.line][0]);
        const double* lb = P(lineEnds[s.line][1]);
        const std::uint8_t flags = s.flags | kConstrained;
        auto sameDirection = [&](const double* u) {
            if (u[0] != pa[0])
                return (u[0] > pa[0]) == (pb[0] > pa[0]);
            return (u[1] > pa[1]) == (pb[1] > pa[1]);
        };
        // Around a, counter-clockwise: the edge to b, an edge along the segment, or the triangle
        // the segment leaves a through.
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
                if (o1 > 0 && o2 < 0)
                    return Cross(s, t, i);
            }
            t = Tri(Twin(toW));
            if (t == start)
                break;
        }
        return false;
    }

    // The segment leaves a through the edge opposite a in triangle t: walk along it to b, to a
    // vertex on it, or to a constraint it crosses.
    bool Cross(const Segment& s, std::uint32_t t, std::uint32_t i)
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

    // Replaces the constraint on the edge r-l by the two segments r-m and m-l.
    void Reroute(std::uint32_t r, std::uint32_t l, std::uint32_t m, std::uint8_t flags, std::uint32_t line)
    {
        edgeLine.erase(EdgeId(r, l));
        const std::uint32_t h = FindHalfEdge(r, l);
        if (h != kNone)
        {
            tf[h] = 0;
            tf[Twin(h)] = 0;
            stack.assign(1, h);
            Legalize(stack);
        }
        work.push_back({m, l, flags, line});
        work.push_back({r, m, flags, line});
    }

    // The segment s crosses the constraint on the half-edge h. Both run through the crossing
    // afterwards: an end of one within reach of the other, or a vertex at the crossing rounded
    // to doubles, wherever that lies. The crossing is taken between the two input segments, so
    // that pieces of pieces do not drift off their line, unless that falls outside the two
    // pieces (nearly parallel segments), where the pieces' own crossing is taken.
    bool Intersect(const Segment& s, std::uint32_t h)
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
            bool lines = ar != 0 && al != 0 && ar != al;
            if (lines)
            {
                detail::Crossing(la, lb, lr, ll, q, f);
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
        work.push_back({w, s.b, s.flags, s.line});
        work.push_back({s.a, w, s.flags, s.line});
        if (w != r && w != l)
        {
            std::uint32_t line = crossedLine;
            if (line == kNone)
            {
                line = static_cast<std::uint32_t>(lineEnds.size());
                lineEnds.push_back({r, l});
            }
            Reroute(r, l, w, crossedFlags, line);
        }
        return true;
    }

    enum class MeshBuild
    {
        Built,
        Collinear,
        Broken
    };

    // Delaunay triangulation of the vertices in their order, with ghost triangles on the hull.
    MeshBuild BuildMesh()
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
        if (detail::Orient(P(a), P(b), P(c)) < 0)
            std::swap(a, b);
        vtri.assign(n, kNone);
        rep.assign(n, kNone);
        rep[a] = a;
        rep[b] = b;
        rep[c] = c;
        const std::uint32_t t0 = NewTri();
        const std::uint32_t g0 = NewTri();
        const std::uint32_t g1 = NewTri();
        const std::uint32_t g2 = NewTri();
        SetTri(t0, a, b, c);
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

    // The mesh is consistent: twins agree and carry the same flags, real triangles turn
    // counter-clockwise, unconstrained edges between real triangles are locally Delaunay, the
    // hull turns one way, and each used vertex's triangle holds it.
    bool CheckMesh() const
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
            if (detail::Orient(P(From(hull)), P(To(hull)), P(To(HalfEdge(nextGhost, j)))) > 0)
                return false;
        }
        for (std::uint32_t v = 0; v < VertexCount(); ++v)
        {
            if (rep[v] != v)
                continue;
            const std::uint32_t t = vtri[v];
            if (t >= count || IsFree(t) || (tv[3 * t] != v && tv[3 * t + 1] != v && tv[3 * t + 2] != v))
                return false;
        }
        return true;
    }

    // Even-odd test of p against a loop of (x, y, z) points, by exact orientation; p on the loop
    // counts as outside.
    static bool InsideLoop(const std::vector<double>& loop, const double* p)
    {
        const std::size_t n = loop.size() / 3;
        bool inside = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        {
            const double* u = &loop[3 * j];
            const double* w = &loop[3 * i];
            if ((w[1] > p[1]) != (u[1] > p[1]))
            {
                const bool up = w[1] > u[1];
                if (detail::Orient(up ? u : w, up ? w : u, p) > 0)
                    inside = !inside;
            }
        }
        return inside;
    }

    void Classify(std::vector<std::uint8_t>& keep)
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
            // triangles whose rounded centroid lies inside them.
            region.clear();
            stack.clear();
            stack.push_back(t);
            seen[t] = 1;
            double sample[2] = {0.0, 0.0};
            double bestArea = -1.0;
            bool bestInside = false;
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
                const double area = ux * wy - uy * wx;
                const double c[2] = {p0[0] + (ux + wx) / 3.0, p0[1] + (uy + wy) / 3.0};
                const bool inside = detail::Orient(p0, p1, c) > 0 && detail::Orient(p1, p2, c) > 0 &&
                                    detail::Orient(p2, p0, c) > 0;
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
                    if (tf[h] & kLoopEdge)
                        continue;
                    const std::uint32_t nt = Tri(Twin(h));
                    if (seen[nt] || IsGhost(nt))
                        continue;
                    seen[nt] = 1;
                    stack.push_back(nt);
                }
            }
            bool inOuter = !anyOuter;
            bool inHole = false;
            for (const Breakline& line : breaklines)
            {
                if (line.xyz.size() < 9)
                    continue;
                if (line.type == 1 && !inOuter && InsideLoop(line.xyz, sample))
                    inOuter = true;
                if (line.type == 2 && !inHole && InsideLoop(line.xyz, sample))
                    inHole = true;
            }
            if (inOuter && !inHole)
                for (std::uint32_t r : region)
                    keep[r] = 1;
        }
    }

    void ResetMesh()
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

    std::size_t MeshBytes() const
    {
        return tv.capacity() * 4 + tn.capacity() * 4 + tf.capacity() + stamp.capacity() * 4 +
               vtri.capacity() * 4 + rep.capacity() * 4 +
               xyz.capacity() * 8 + tris.capacity() * 4 + ixy.capacity() * 8 + orig.capacity() * 4;
    }

    // Ends a Triangulate that answers false: no triangles, no added points.
    bool Fail(TriangulateFailure cause)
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

    std::vector<Segment> MapBreaklineVertices();
    void OrderVertices();
    bool InsertConstraints(const std::vector<Segment>& segments);
    void CollectResult();
    bool Run();
};

// Breakline vertices: the first point at the same x and y, else a new point. Returns the
// constraint segments between result points.
std::vector<Segment> Triangulator::Impl::MapBreaklineVertices()
{
    std::vector<Segment> segments;
    if (breaklines.empty())
        return segments;
    std::unordered_map<XYKey, std::uint32_t, XYHash> byPosition;
    for (const Breakline& line : breaklines)
        for (std::size_t k = 0; k + 2 < line.xyz.size(); k += 3)
            byPosition.emplace(XYKey{line.xyz[k] + 0.0, line.xyz[k + 1] + 0.0}, kNone);
    for (std::uint32_t v = 0; v < inputCount; ++v)
    {
        auto it = byPosition.find(XYKey{PO(v)[0] + 0.0, PO(v)[1] + 0.0});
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
            std::uint32_t& id = byPosition[XYKey{line.xyz[3 * k] + 0.0, line.xyz[3 * k + 1] + 0.0}];
            if (id == kNone)
                id = AddPointRaw(line.xyz[3 * k], line.xyz[3 * k + 1], line.xyz[3 * k + 2]);
            ids[k] = id;
        }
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
    std::vector<std::uint32_t> rank(segments.empty() ? 0 : n);
    for (std::uint32_t k = 0; k < rank.size(); ++k)
        rank[orig[k]] = k;
    std::size_t budget = kWorkPerItem * (segments.size() + static_cast<std::size_t>(n)) + kWorkBase;
    std::size_t crossingsGranted = 0;
    const std::size_t maxCrossings = segments.size() * segments.size();
    for (const Segment& s : segments)
    {
        const std::uint32_t a = rep[rank[s.a]];
        const std::uint32_t b = rep[rank[s.b]];
        if (a == kNone || b == kNone)
            continue;
        const auto line = static_cast<std::uint32_t>(lineEnds.size());
        lineEnds.push_back({a, b});
        work.push_back({a, b, s.flags, line});
        while (!work.empty())
        {
            if (budget-- == 0)
                return Fail(TriangulateFailure::WorkBudget);
            const Segment next = work.back();
            work.pop_back();
            const std::uint32_t before = VertexCount();
            if (!InsertSegment(next))
                return Fail(TriangulateFailure::Inconsistent);
            if (VertexCount() != before && crossingsGranted < maxCrossings)
            {
                ++crossingsGranted;
                budget += kWorkPerItem;
            }
        }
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
                constrainedEdges.push_back(u < w ? EdgeKey(u, w) : EdgeKey(w, u));
            }
        }
    }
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
    xyz.resize(3 * static_cast<std::size_t>(inputCount));

    const std::vector<Segment> segments = MapBreaklineVertices();
    if (PointCount() < 3)
        return true;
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

Triangulator::~Triangulator() = default;

bool Triangulator::IsInRange(double x, double y)
{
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
    m_impl->xyz.resize(3 * static_cast<std::size_t>(m_impl->inputCount));
    m_impl->AddPointRaw(x, y, z);
    return m_impl->inputCount++;
}

bool Triangulator::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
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
    for (std::size_t k = 0; k < xyz.size(); k += 3)
        if (!IsInRange(xyz[k], xyz[k + 1]))
            return false;
    m_impl->breaklines.push_back({xyz, type, closed});
    return true;
}

bool Triangulator::Triangulate(int /*flags*/)
{
    m_impl->peakBytes = 0;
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
        for (std::int64_t c = 0; c < count; ++c)
            edges.emplace_back(u, w);
        for (std::int64_t c = 0; c < -count; ++c)
            edges.emplace_back(w, u);
    }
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
            const double back = std::atan2(pf[1] - pv[1], pf[0] - pv[0]);
            std::size_t best = kNone;
            double bestTurn = 0.0;
            for (std::size_t k = static_cast<std::size_t>(outgoing(v)); k < edges.size() && edges[k].first == v; ++k)
            {
                if (used[k])
                    continue;
                const double* pw = m.PO(edges[k].second);
                double turn = back - std::atan2(pw[1] - pv[1], pw[0] - pv[0]);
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
