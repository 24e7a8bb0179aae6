#include "zvlmath/Triangulator.h"

#include "zvlmath/Predicates.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace zvl::math {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kGhost = 0xFFFFFFFEu;
constexpr std::uint8_t kConstrained = 1;
constexpr std::uint8_t kLoopEdge = 2;
constexpr double kRangeHigh = 1e60;
constexpr double kRangeLow = 1e-60;
constexpr double kTwoPi = 6.283185307179586476925286766559;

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

struct Segment
{
    std::uint32_t a, b;
    std::uint8_t flags;
};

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

    // Mesh: triangle t has vertices tv[3t..3t+2] counter-clockwise; edge i is opposite vertex i;
    // tn[3t+i] is the half-edge across edge i; tf holds its flags.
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
    std::vector<std::uint32_t> boundary;
    std::vector<std::uint32_t> stack;
    std::vector<std::uint32_t> made;
    std::vector<Segment> work;
    std::unordered_map<std::uint64_t, std::uint32_t> edgeMap;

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

    void Grow(std::size_t capacity)
    {
        tv.resize(3 * capacity);
        tn.resize(3 * capacity);
        tf.resize(3 * capacity);
        stamp.resize(capacity);
    }

    std::uint32_t NewTri()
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

    void SetTri(std::uint32_t t, std::uint32_t a, std::uint32_t b, std::uint32_t c)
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
    bool Between(const double* u, const double* w, const double* p) const
    {
        if (u[0] != w[0])
            return (u[0] < p[0] && p[0] < w[0]) || (w[0] < p[0] && p[0] < u[0]);
        return (u[1] < p[1] && p[1] < w[1]) || (w[1] < p[1] && p[1] < u[1]);
    }

    bool Conflict(std::uint32_t t, const double* p) const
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

    std::uint32_t Locate(const double* p, std::uint32_t t)
    {
        if (IsGhost(t))
        {
            const std::uint32_t* v = &tv[3 * t];
            for (std::uint32_t i = 0; i < 3; ++i)
                if (v[i] == kGhost)
                    t = tn[3 * t + i] / 3;
        }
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
                    const std::uint32_t g = tn[3 * t + i];
                    t = g / 3;
                    from = g % 3;
                    moved = true;
                    break;
                }
            }
            if (!moved)
                return t;
        }
        // Not reached for a Delaunay mesh; fall back to a scan.
        const std::uint32_t count = triCount;
        for (std::uint32_t s = 0; s < count; ++s)
        {
            if (tv[3 * s] == kNone || IsGhost(s))
                continue;
            const std::uint32_t* v = &tv[3 * s];
            if (detail::Orient(P(v[0]), P(v[1]), p) >= 0 && detail::Orient(P(v[1]), P(v[2]), p) >= 0 &&
                detail::Orient(P(v[2]), P(v[0]), p) >= 0)
                return s;
        }
        for (std::uint32_t s = 0; s < count; ++s)
            if (tv[3 * s] != kNone && IsGhost(s) && Conflict(s, p))
                return s;
        return kNone;
    }

    // Bowyer-Watson insertion of point v (no constraints are present yet).
    void InsertPoint(std::uint32_t v)
    {
        const double* p = P(v);
        const std::uint32_t t0 = Locate(p, last);
        if (t0 == kNone)
        {
            rep[v] = kNone;
            return;
        }
        if (!IsGhost(t0))
        {
            for (std::uint32_t i = 0; i < 3; ++i)
            {
                const double* q = P(tv[3 * t0 + i]);
                if (q[0] == p[0] && q[1] == p[1])
                {
                    rep[v] = tv[3 * t0 + i];
                    return;
                }
            }
        }
        NextEpoch();
        cavity.clear();
        stack.clear();
        stack.push_back(t0);
        stamp[t0] = epoch;
        std::uint32_t first = kNone;
        while (!stack.empty())
        {
            const std::uint32_t t = stack.back();
            stack.pop_back();
            cavity.push_back(t);
            for (std::uint32_t i = 0; i < 3; ++i)
            {
                const std::uint32_t h = 3 * t + i;
                const std::uint32_t n = tn[h] / 3;
                if (stamp[n] == epoch)
                    continue;
                if (Conflict(n, p))
                {
                    stamp[n] = epoch;
                    stack.push_back(n);
                }
                else if (first == kNone)
                    first = h;
            }
        }
        // Walk the cavity's boundary once around, in order: (start, end, outer half-edge, flag).
        stack.clear();
        for (std::uint32_t h = first;;)
        {
            const std::uint32_t t = h / 3;
            const std::uint32_t i = h % 3;
            const std::uint32_t e = tv[3 * t + Prev(i)];
            stack.push_back(tv[3 * t + Next(i)]);
            stack.push_back(e);
            stack.push_back(tn[h]);
            stack.push_back(tf[h]);
            // The next boundary edge starts at e: turn around e inside the cavity.
            std::uint32_t g = 3 * t + Next(i);
            while (stamp[tn[g] / 3] == epoch)
            {
                const std::uint32_t g2 = tn[g];
                g = 3 * (g2 / 3) + Next(g2 % 3);
            }
            h = g;
            if (h == first)
                break;
        }
        const std::size_t nb = stack.size() / 4;
        for (std::uint32_t t : cavity)
            freeTris.push_back(t);
        std::uint32_t lastReal = kNone;
        made.resize(nb);
        for (std::size_t k = 0; k < nb; ++k)
        {
            const std::uint32_t s = stack[4 * k];
            const std::uint32_t e = stack[4 * k + 1];
            const std::uint32_t outer = stack[4 * k + 2];
            const auto flag = static_cast<std::uint8_t>(stack[4 * k + 3]);
            const std::uint32_t t = NewTri();
            SetTri(t, s, e, v);
            Link(3 * t + 2, outer);
            tf[3 * t + 2] = flag;
            tf[3 * t] = 0;
            tf[3 * t + 1] = 0;
            made[k] = t;
            if (s != kGhost && e != kGhost)
                lastReal = t;
        }
        // Triangle k (s, e, v) meets triangle k + 1, which starts at e.
        for (std::size_t k = 0; k < nb; ++k)
            Link(3 * made[k], 3 * made[k + 1 == nb ? 0 : k + 1] + 1);
        last = lastReal != kNone ? lastReal : made[0];
    }

    // Links new triangles with each other and with the given outer half-edges.
    // outer: (u, v, half-edge, flag) per boundary edge as seen from inside.
    void Rebuild(const std::vector<std::uint32_t>& slots, const std::vector<std::uint32_t>& verts,
                 const std::vector<std::uint32_t>& outer)
    {
        edgeMap.clear();
        for (std::size_t k = 0; k + 4 <= outer.size(); k += 4)
            edgeMap[EdgeKey(outer[k], outer[k + 1])] = 0x80000000u | static_cast<std::uint32_t>(k / 4);
        for (std::size_t j = 0; j < slots.size(); ++j)
        {
            const std::uint32_t t = slots[j];
            SetTri(t, verts[3 * j], verts[3 * j + 1], verts[3 * j + 2]);
        }
        std::unordered_map<std::uint64_t, std::uint32_t> inner;
        for (std::size_t j = 0; j < slots.size(); ++j)
        {
            const std::uint32_t t = slots[j];
            for (std::uint32_t i = 0; i < 3; ++i)
            {
                const std::uint32_t u = tv[3 * t + Next(i)];
                const std::uint32_t w = tv[3 * t + Prev(i)];
                const std::uint32_t h = 3 * t + i;
                auto it = edgeMap.find(EdgeKey(u, w));
                if (it != edgeMap.end() && (it->second & 0x80000000u))
                {
                    const std::uint32_t k = it->second & 0x7FFFFFFFu;
                    Link(h, outer[4 * k + 2]);
                    tf[h] = static_cast<std::uint8_t>(outer[4 * k + 3]);
                    continue;
                }
                auto twin = inner.find(EdgeKey(w, u));
                if (twin != inner.end())
                {
                    Link(h, twin->second);
                    tf[h] = 0;
                    tf[twin->second] = 0;
                    inner.erase(twin);
                }
                else
                    inner[EdgeKey(u, w)] = h;
            }
        }
    }

    void SetEdgeFlags(std::uint32_t h, std::uint8_t flags)
    {
        tf[h] |= flags;
        tf[tn[h]] |= flags;
    }

    // Half-edge of the triangle edge u->w, or kNone.
    std::uint32_t FindHalfEdge(std::uint32_t u, std::uint32_t w) const
    {
        std::uint32_t t = vtri[u];
        const std::uint32_t start = t;
        for (int guard = 0; guard < 1 << 20; ++guard)
        {
            std::uint32_t i = 0;
            while (tv[3 * t + i] != u)
                ++i;
            if (tv[3 * t + Next(i)] == w)
                return 3 * t + Prev(i);
            // Next triangle counter-clockwise around u shares the edge u->tv[i+2].
            t = tn[3 * t + Next(i)] / 3;
            if (t == start)
                break;
        }
        return kNone;
    }

    void Legalize(std::vector<std::uint32_t>& edges)
    {
        while (!edges.empty())
        {
            const std::uint32_t h = edges.back();
            edges.pop_back();
            if (tf[h] & kConstrained)
                continue;
            const std::uint32_t t = h / 3;
            const std::uint32_t i = h % 3;
            const std::uint32_t g = tn[h];
            const std::uint32_t n = g / 3;
            const std::uint32_t j = g % 3;
            if (IsGhost(t) || IsGhost(n))
                continue;
            const std::uint32_t q = tv[3 * t + i];
            const std::uint32_t s = tv[3 * t + Next(i)];
            const std::uint32_t e = tv[3 * t + Prev(i)];
            const std::uint32_t y = tv[3 * n + j];
            if (detail::Circle(P(q), P(s), P(e), P(y)) <= 0)
                continue;
            // t = (q, s, e), n = (y, e, s) -> t = (q, s, y), n = (q, y, e).
            const std::uint32_t tEQ = tn[3 * t + Next(i)]; // edge e->q, opposite s
            const std::uint8_t fEQ = tf[3 * t + Next(i)];
            const std::uint32_t tQS = tn[3 * t + Prev(i)]; // edge q->s, opposite e
            const std::uint8_t fQS = tf[3 * t + Prev(i)];
            const std::uint32_t nSY = tn[3 * n + Next(j)]; // edge s->y, opposite e
            const std::uint8_t fSY = tf[3 * n + Next(j)];
            const std::uint32_t nYE = tn[3 * n + Prev(j)]; // edge y->e, opposite s
            const std::uint8_t fYE = tf[3 * n + Prev(j)];
            SetTri(t, q, s, y);
            SetTri(n, q, y, e);
            Link(3 * t + 0, nSY);
            tf[3 * t + 0] = fSY;
            Link(3 * t + 2, tQS);
            tf[3 * t + 2] = fQS;
            Link(3 * t + 1, 3 * n + 2);
            tf[3 * t + 1] = 0;
            tf[3 * n + 2] = 0;
            Link(3 * n + 0, nYE);
            tf[3 * n + 0] = fYE;
            Link(3 * n + 1, tEQ);
            tf[3 * n + 1] = fEQ;
            edges.push_back(3 * t + 0);
            edges.push_back(3 * n + 0);
        }
    }

    // Splits the constrained edge h at a new point (x, y, z). kNone when the four triangles would
    // not all turn counter-clockwise.
    std::uint32_t SplitEdge(std::uint32_t h, double x, double y, double z)
    {
        const std::uint32_t t1 = h / 3;
        const std::uint32_t i1 = h % 3;
        const std::uint32_t h2 = tn[h];
        const std::uint32_t t2 = h2 / 3;
        const std::uint32_t i2 = h2 % 3;
        if (IsGhost(t1) || IsGhost(t2))
            return kNone;
        const std::uint32_t e = tv[3 * t1 + i1];
        const std::uint32_t c = tv[3 * t1 + Next(i1)];
        const std::uint32_t d = tv[3 * t1 + Prev(i1)];
        const std::uint32_t f = tv[3 * t2 + i2];
        const double q[2] = {x, y};
        if (detail::Orient(P(e), P(c), q) <= 0 || detail::Orient(P(e), q, P(d)) <= 0 || detail::Orient(P(f), P(d), q) <= 0 ||
            detail::Orient(P(f), q, P(c)) <= 0)
            return kNone;
        const std::uint8_t flag = tf[h];
        const std::uint32_t v = VertexCount();
        orig.push_back(AddPointRaw(x, y, z));
        ixy.push_back(x);
        ixy.push_back(y);
        vtri.push_back(kNone);
        rep.push_back(v);
        // Outer half-edges: t1 = (e, c, d), t2 = (f, d, c).
        std::vector<std::uint32_t> outer = {
            e, c, tn[3 * t1 + Prev(i1)], tf[3 * t1 + Prev(i1)],  // e->c, opposite d
            d, e, tn[3 * t1 + Next(i1)], tf[3 * t1 + Next(i1)],  // d->e, opposite c
            f, d, tn[3 * t2 + Prev(i2)], tf[3 * t2 + Prev(i2)],  // f->d, opposite c
            c, f, tn[3 * t2 + Next(i2)], tf[3 * t2 + Next(i2)]}; // c->f, opposite d
        const std::uint32_t t3 = NewTri();
        const std::uint32_t t4 = NewTri();
        std::vector<std::uint32_t> slots = {t1, t3, t2, t4};
        std::vector<std::uint32_t> verts = {e, c, v, e, v, d, f, d, v, f, v, c};
        Rebuild(slots, verts, outer);
        SetEdgeFlags(3 * t1 + 0, flag); // c->v in (e, c, v)
        SetEdgeFlags(3 * t3 + 0, flag); // v->d in (e, v, d)
        std::vector<std::uint32_t> edges = {3 * t1 + 2, 3 * t3 + 1, 3 * t2 + 2, 3 * t4 + 1};
        // Opposite v: in (e, c, v) edge 2; in (e, v, d) edge 1; in (f, d, v) edge 2; in (f, v, c) edge 1.
        // Legalize expects the new point at the edge's opposite vertex, so rotate to (v, ...) form.
        for (std::uint32_t& g : edges)
        {
            const std::uint32_t t = g / 3;
            std::uint32_t k = 0;
            while (tv[3 * t + k] != v)
                ++k;
            g = 3 * t + k;
        }
        Legalize(edges);
        return v;
    }

    // Retriangulates the triangles crossed by the new edge a->x (crossed: the crossed half-edges in
    // order from a) and marks the edge.
    void InsertEdgeThrough(std::uint32_t a, std::uint32_t x, const std::vector<std::uint32_t>& crossed,
                           std::uint8_t flags)
    {
        NextEpoch();
        std::vector<std::uint32_t> removed;
        removed.push_back(crossed[0] / 3);
        for (std::uint32_t h : crossed)
            removed.push_back(tn[h] / 3);
        for (std::uint32_t t : removed)
            stamp[t] = epoch;
        std::vector<std::uint32_t> left, right;
        for (std::uint32_t h : crossed)
        {
            const std::uint32_t t = h / 3;
            const std::uint32_t i = h % 3;
            const std::uint32_t r = tv[3 * t + Next(i)];
            const std::uint32_t l = tv[3 * t + Prev(i)];
            if (right.empty() || right.back() != r)
                right.push_back(r);
            if (left.empty() || left.back() != l)
                left.push_back(l);
        }
        std::vector<std::uint32_t> outer;
        for (std::uint32_t t : removed)
        {
            for (std::uint32_t i = 0; i < 3; ++i)
            {
                const std::uint32_t h = 3 * t + i;
                if (stamp[tn[h] / 3] == epoch)
                    continue;
                outer.push_back(tv[3 * t + Next(i)]);
                outer.push_back(tv[3 * t + Prev(i)]);
                outer.push_back(tn[h]);
                outer.push_back(tf[h]);
            }
        }
        std::vector<std::uint32_t> verts;
        struct Job
        {
            std::uint32_t u, v;
            std::size_t lo, hi;
        };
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
                // Sub-polygons in counter-clockwise order after their base edge.
                jobs.push_back({chain[m], job.v, job.lo, m});
                jobs.push_back({job.u, chain[m], m + 1, job.hi});
            }
        };
        std::vector<std::uint32_t> leftChain(left.rbegin(), left.rend());
        fill(a, x, leftChain);
        fill(x, a, right);
        const std::size_t count = verts.size() / 3;
        std::vector<std::uint32_t> slots(removed.begin(), removed.end());
        while (slots.size() < count)
            slots.push_back(NewTri());
        while (slots.size() > count)
        {
            const std::uint32_t t = slots.back();
            slots.pop_back();
            tv[3 * t] = kNone;
            tv[3 * t + 1] = kNone;
            tv[3 * t + 2] = kNone;
            freeTris.push_back(t);
        }
        Rebuild(slots, verts, outer);
        const std::uint32_t h = FindHalfEdge(a, x);
        if (h != kNone)
            SetEdgeFlags(h, flags);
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
        auto sameDirection = [&](const double* u) {
            if (u[0] != pa[0])
                return (u[0] > pa[0]) == (pb[0] > pa[0]);
            return (u[1] > pa[1]) == (pb[1] > pa[1]);
        };
        const double dx = pb[0] - pa[0];
        const double dy = pb[1] - pa[1];
        const double length2 = dx * dx + dy * dy;
        const double reach = 1e-12 * std::sqrt(length2);
        // u lies on the segment within rounding (a crossing made earlier) and before b.
        auto nearlyOn = [&](const double* u) {
            const double ux = u[0] - pa[0];
            const double uy = u[1] - pa[1];
            const double along = ux * dx + uy * dy;
            return along > 0 && along < length2 && std::fabs(ux * dy - uy * dx) <= reach * std::sqrt(length2);
        };
        std::uint32_t t = vtri[a];
        const std::uint32_t start = t;
        for (int guard = 0; guard < 1 << 22; ++guard)
        {
            std::uint32_t i = 0;
            while (tv[3 * t + i] != a)
                ++i;
            const std::uint32_t u = tv[3 * t + Next(i)];
            const std::uint32_t w = tv[3 * t + Prev(i)];
            if (u != kGhost && w != kGhost)
            {
                if (u == b)
                {
                    SetEdgeFlags(3 * t + Prev(i), s.flags | kConstrained);
                    return true;
                }
                if (w == b)
                {
                    SetEdgeFlags(3 * t + Next(i), s.flags | kConstrained);
                    return true;
                }
                int o1 = detail::Orient(pa, P(u), pb);
                int o2 = detail::Orient(pa, P(w), pb);
                if (o1 != 0 && nearlyOn(P(u)))
                    o1 = 0;
                if (o2 != 0 && nearlyOn(P(w)))
                    o2 = 0;
                if (o1 == 0 && sameDirection(P(u)))
                {
                    SetEdgeFlags(3 * t + Prev(i), s.flags | kConstrained);
                    work.push_back({u, b, s.flags});
                    return true;
                }
                if (o2 == 0 && sameDirection(P(w)))
                {
                    SetEdgeFlags(3 * t + Next(i), s.flags | kConstrained);
                    work.push_back({w, b, s.flags});
                    return true;
                }
                if (o1 > 0 && o2 < 0)
                    return Cross(s, t, i);
            }
            t = tn[3 * t + Next(i)] / 3;
            if (t == start)
                break;
        }
        return false;
    }

    // The segment leaves a through the edge opposite a in triangle t.
    bool Cross(const Segment& s, std::uint32_t t, std::uint32_t i)
    {
        const std::uint32_t a = s.a;
        const std::uint32_t b = s.b;
        const double* pa = P(a);
        const double* pb = P(b);
        const double dx = pb[0] - pa[0];
        const double dy = pb[1] - pa[1];
        const double length = std::hypot(dx, dy);
        const double reach = 1e-12 * length;
        std::vector<std::uint32_t> crossed;
        std::uint32_t h = 3 * t + i;
        for (std::size_t guard = 0; guard <= 3 * static_cast<std::size_t>(triCount); ++guard)
        {
            const std::uint32_t ht = h / 3;
            const std::uint32_t hi = h % 3;
            const std::uint32_t r = tv[3 * ht + Next(hi)];
            const std::uint32_t l = tv[3 * ht + Prev(hi)];
            if (tf[h] & kConstrained)
                return Intersect(s, h, r, l);
            crossed.push_back(h);
            const std::uint32_t g = tn[h];
            const std::uint32_t nt = g / 3;
            const std::uint32_t ni = g % 3;
            const std::uint32_t x = tv[3 * nt + ni];
            if (x == kGhost)
                return false;
            if (x == b)
            {
                InsertEdgeThrough(a, b, crossed, s.flags | kConstrained);
                return true;
            }
            int o = detail::Orient(pa, pb, P(x));
            // A vertex within rounding of the segment (a crossing made earlier) is on it.
            if (o != 0 && std::fabs((P(x)[0] - pa[0]) * dy - (P(x)[1] - pa[1]) * dx) <= reach * length)
                o = 0;
            if (o == 0)
            {
                InsertEdgeThrough(a, x, crossed, s.flags | kConstrained);
                work.push_back({x, b, s.flags});
                return true;
            }
            // In nt = (x, l, r): edge r->x is opposite l, edge x->l opposite r.
            h = o > 0 ? 3 * nt + Next(ni) : 3 * nt + Prev(ni);
        }
        return false;
    }

    bool Intersect(const Segment& s, std::uint32_t h, std::uint32_t r, std::uint32_t l)
    {
        const double* pa = P(s.a);
        const double* pb = P(s.b);
        const double* pr = P(r);
        const double* pl = P(l);
        const double dx = pb[0] - pa[0];
        const double dy = pb[1] - pa[1];
        const double ex = pl[0] - pr[0];
        const double ey = pl[1] - pr[1];
        const double denom = ex * dy - ey * dx;
        double f = denom != 0.0 ? ((pa[0] - pr[0]) * dy - (pa[1] - pr[1]) * dx) / denom : 0.5;
        if (!(f > 0.0 && f < 1.0))
            f = 0.5;
        double x = pr[0] + f * ex;
        double y = pr[1] + f * ey;
        const double z = Z(r) + f * (Z(l) - Z(r));
        if (std::fabs(x) < kRangeLow)
            x = 0.0;
        if (std::fabs(y) < kRangeLow)
            y = 0.0;
        // A crossing within rounding of an end of the crossed edge is that end, so that repeated or
        // overlapping constraints through a split point do not add near-copies of it.
        const double reach = 1e-12 * std::max(std::hypot(dx, dy), std::hypot(ex, ey));
        const double dr = std::hypot(x - pr[0], y - pr[1]);
        const double dl = std::hypot(x - pl[0], y - pl[1]);
        std::uint32_t v = kNone;
        if (dr <= reach && dr <= dl)
            v = r;
        else if (dl <= reach)
            v = l;
        else
            v = SplitEdge(h, x, y, z);
        if (v == kNone)
        {
            // The nearest vertex of the two triangles at the crossed edge.
            v = dr <= dl ? r : l;
            double best = std::min(dr, dl);
            for (std::uint32_t g : {h, tn[h]})
            {
                const std::uint32_t apex = tv[3 * (g / 3) + g % 3];
                if (apex == kGhost || apex == s.a || apex == s.b)
                    continue;
                const double d = std::hypot(x - P(apex)[0], y - P(apex)[1]);
                if (d < best)
                {
                    best = d;
                    v = apex;
                }
            }
        }
        work.push_back({v, s.b, s.flags});
        work.push_back({s.a, v, s.flags});
        return true;
    }

    bool BuildMesh(const std::vector<std::uint32_t>& order)
    {
        const std::uint32_t n = VertexCount();
        // First three points in insertion order that are not collinear.
        std::size_t ia = 0;
        std::size_t ib = kNone;
        std::size_t ic = kNone;
        const double* pa = P(order[0]);
        for (std::size_t k = 1; k < order.size(); ++k)
        {
            const double* q = P(order[k]);
            if (ib == kNone)
            {
                if (q[0] != pa[0] || q[1] != pa[1])
                    ib = k;
                continue;
            }
            if (detail::Orient(pa, P(order[ib]), q) != 0)
            {
                ic = k;
                break;
            }
        }
        if (ic == kNone)
            return false;
        std::uint32_t a = order[ia];
        std::uint32_t b = order[ib];
        const std::uint32_t c = order[ic];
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
        Link(3 * t0 + 0, 3 * g0 + 2);
        Link(3 * t0 + 1, 3 * g1 + 2);
        Link(3 * t0 + 2, 3 * g2 + 2);
        // Ghost (s, e, G): edge 0 is e->G, edge 1 is G->s.
        Link(3 * g0 + 0, 3 * g2 + 1); // b->G with G->b
        Link(3 * g2 + 0, 3 * g1 + 1); // a->G with G->a
        Link(3 * g1 + 0, 3 * g0 + 1); // c->G with G->c
        last = t0;
        for (std::size_t k = 0; k < order.size(); ++k)
        {
            if (k == ia || k == ib || k == ic)
                continue;
            const std::uint32_t v = order[k];
            rep[v] = v;
            InsertPoint(v);
        }
        return true;
    }

    // Even-odd test of p against a loop of (x, y, z) points.
    static bool InsideLoop(const std::vector<double>& loop, double px, double py)
    {
        const std::size_t n = loop.size() / 3;
        bool inside = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        {
            const double xi = loop[3 * i], yi = loop[3 * i + 1];
            const double xj = loop[3 * j], yj = loop[3 * j + 1];
            if ((yi > py) != (yj > py))
            {
                const double xc = xj + (py - yj) * (xi - xj) / (yi - yj);
                if (px < xc)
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
        for (std::uint32_t t = 0; t < count; ++t)
        {
            if (tv[3 * t] == kNone || IsGhost(t))
                continue;
            if (!anyLoop)
            {
                keep[t] = 1;
                continue;
            }
            if (seen[t])
                continue;
            // Flood the region of t; its largest triangle decides.
            std::vector<std::uint32_t> region;
            stack.clear();
            stack.push_back(t);
            seen[t] = 1;
            std::uint32_t best = t;
            double bestArea = -1.0;
            while (!stack.empty())
            {
                const std::uint32_t r = stack.back();
                stack.pop_back();
                region.push_back(r);
                const double* p0 = P(tv[3 * r]);
                const double* p1 = P(tv[3 * r + 1]);
                const double* p2 = P(tv[3 * r + 2]);
                const double area = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0]);
                if (area > bestArea)
                {
                    bestArea = area;
                    best = r;
                }
                for (std::uint32_t i = 0; i < 3; ++i)
                {
                    const std::uint32_t h = 3 * r + i;
                    if (tf[h] & kLoopEdge)
                        continue;
                    const std::uint32_t nt = tn[h] / 3;
                    if (seen[nt] || IsGhost(nt))
                        continue;
                    seen[nt] = 1;
                    stack.push_back(nt);
                }
            }
            const double* p0 = P(tv[3 * best]);
            const double* p1 = P(tv[3 * best + 1]);
            const double* p2 = P(tv[3 * best + 2]);
            const double cx = (p0[0] + p1[0] + p2[0]) / 3.0;
            const double cy = (p0[1] + p1[1] + p2[1]) / 3.0;
            bool inOuter = !anyOuter;
            bool inHole = false;
            for (const Breakline& line : breaklines)
            {
                if (line.xyz.size() < 9)
                    continue;
                if (line.type == 1 && !inOuter && InsideLoop(line.xyz, cx, cy))
                    inOuter = true;
                if (line.type == 2 && !inHole && InsideLoop(line.xyz, cx, cy))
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
        boundary.clear();
        stack.clear();
        work.clear();
        edgeMap.clear();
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

    bool Run();
};

bool Triangulator::Impl::Run()
{
    ResetMesh();
    tris.clear();
    constrainedEdges.clear();
    ixy.clear();
    orig.clear();
    xyz.resize(3 * static_cast<std::size_t>(inputCount));

    // Breakline vertices: the first point at the same x and y, else a new point.
    std::vector<Segment> segments;
    if (!breaklines.empty())
    {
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
                segments.push_back({ids[k], ids[k + 1], flags});
            if (line.type != 0 || line.closed)
                segments.push_back({ids[n - 1], ids[0], flags});
        }
    }

    const std::uint32_t n = PointCount();
    if (n < 3)
        return true;
    // Insertion order along a Hilbert curve; internal vertices are numbered in that order.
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
    // Stable radix sort of the 32-bit curve keys (two passes of 16 bits): equal keys keep their
    // point order, so the first of equal points is inserted first.
    std::vector<std::uint32_t> keys(n);
    for (std::uint32_t v = 0; v < n; ++v)
    {
        const auto qx = static_cast<std::uint32_t>(std::min(65535.0, std::max(0.0, (PO(v)[0] - minX) * scale)));
        const auto qy = static_cast<std::uint32_t>(std::min(65535.0, std::max(0.0, (PO(v)[1] - minY) * scale)));
        keys[v] = HilbertKey(qx, qy);
    }
    orig.resize(n);
    {
        std::vector<std::uint32_t> tmp(n);
        std::vector<std::uint32_t> count(65536);
        for (std::uint32_t v = 0; v < n; ++v)
            ++count[keys[v] & 0xFFFFu];
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count)
        {
            const std::uint32_t c0 = c;
            c = sum;
            sum += c0;
        }
        for (std::uint32_t v = 0; v < n; ++v)
            tmp[count[keys[v] & 0xFFFFu]++] = v;
        std::fill(count.begin(), count.end(), 0);
        for (std::uint32_t v = 0; v < n; ++v)
            ++count[keys[v] >> 16];
        sum = 0;
        for (std::uint32_t& c : count)
        {
            const std::uint32_t c0 = c;
            c = sum;
            sum += c0;
        }
        for (std::uint32_t k = 0; k < n; ++k)
        {
            const std::uint32_t v = tmp[k];
            orig[count[keys[v] >> 16]++] = v;
        }
    }
    keys.clear();
    keys.shrink_to_fit();
    ixy.resize(2 * static_cast<std::size_t>(n));
    for (std::uint32_t k = 0; k < n; ++k)
    {
        const std::uint32_t v = orig[k];
        ixy[2 * static_cast<std::size_t>(k)] = PO(v)[0];
        ixy[2 * static_cast<std::size_t>(k) + 1] = PO(v)[1];
    }
    std::vector<std::uint32_t> order(n);
    for (std::uint32_t k = 0; k < n; ++k)
        order[k] = k;
    const std::size_t reserveTris = 2 * static_cast<std::size_t>(n) + 16;
    Grow(reserveTris);
    if (!BuildMesh(order))
    {
        ResetMesh();
        return true; // all collinear: no triangles
    }
    peakBytes = std::max(peakBytes, MeshBytes() + order.capacity() * 4);
    order.clear();
    order.shrink_to_fit();
    std::vector<std::uint32_t> rank(segments.empty() ? 0 : n);
    for (std::uint32_t k = 0; k < rank.size(); ++k)
        rank[orig[k]] = k;

    // Constraints, endpoints mapped to the vertex used at their position.
    std::size_t budget = 64 * (segments.size() + static_cast<std::size_t>(n)) + 1024;
    for (const Segment& s : segments)
    {
        const std::uint32_t a = rep[rank[s.a]];
        const std::uint32_t b = rep[rank[s.b]];
        if (a == kNone || b == kNone)
            continue;
        work.push_back({a, b, s.flags});
        while (!work.empty())
        {
            if (budget-- == 0)
            {
                ResetMesh();
                failure = TriangulateFailure::WorkBudget;
                return false;
            }
            const Segment next = work.back();
            work.pop_back();
            if (!InsertSegment(next))
            {
                ResetMesh();
                failure = TriangulateFailure::Inconsistent;
                return false;
            }
        }
    }
    peakBytes = std::max(peakBytes, MeshBytes() + rank.capacity() * 4);

    for (std::uint32_t t : freeTris)
        tv[3 * t] = tv[3 * t + 1] = tv[3 * t + 2] = kNone;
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
            if (tf[3 * t + i] & kConstrained)
            {
                const std::uint32_t u = orig[tv[3 * t + Next(i)]];
                const std::uint32_t w = orig[tv[3 * t + Prev(i)]];
                constrainedEdges.push_back(u < w ? EdgeKey(u, w) : EdgeKey(w, u));
            }
        }
    }
    std::sort(constrainedEdges.begin(), constrainedEdges.end());
    constrainedEdges.erase(std::unique(constrainedEdges.begin(), constrainedEdges.end()), constrainedEdges.end());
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
        double area = 0.0;
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        {
            const double* p = m.PO(loop[j]);
            const double* q = m.PO(loop[i]);
            area += p[0] * q[1] - q[0] * p[1];
        }
        if (area > 0.0)
            m.boundaries.push_back(std::move(loop));
        else if (area < 0.0)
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
