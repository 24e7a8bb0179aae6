#pragma once

// The triangulator's mesh: triangles of half-edges, ghost triangles on the hull, and the
// operations that insert points and constraints. Shared by the triangulator's sources; not
// exported.

#include "zvlmath/Predicates.h"
#include "zvlmath/Triangulator.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zvl::math {

namespace triangulator_detail {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kGhost = 0xFFFFFFFEu;
// The points, added ones too, stay below 2^31 - 1, well clear of the two marks above.
constexpr std::uint32_t kMaxVertices = 0x7FFFFFFFu;
constexpr std::uint8_t kConstrained = 1;
constexpr std::uint8_t kLoopEdge = 2;
// The predicates are exact for magnitudes in this range: no product of differences of such
// coordinates (nor of their squares) overflows or underflows.
constexpr double kRangeHigh = 1e60;
constexpr double kRangeLow = 1e-60;
// A vertex this close to a constraint's line lies on it, so the constraint runs through it: a
// crossing rounded to doubles misses the exact line by rounding, and so does a later constraint
// through an earlier crossing. The reach is a few ulps of the vertex's own largest coordinate.
constexpr double kOnSegmentUlps = 4.0;
// Constraint insertion takes at most this many segment steps per point, constraint and crossing
// (each crossing or vertex on a constraint adds a few); beyond it Triangulate gives up. Crossings
// count up to the square of the constraint segments, the most that straight segments make.
constexpr std::size_t kWorkPerItem = 64;
constexpr std::size_t kWorkBase = 1024;

inline std::uint32_t Next(std::uint32_t i) { return i == 2 ? 0 : i + 1; }
inline std::uint32_t Prev(std::uint32_t i) { return i == 0 ? 2 : i - 1; }

inline std::uint64_t EdgeKey(std::uint32_t u, std::uint32_t v) { return (static_cast<std::uint64_t>(u) << 32) | v; }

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

} // namespace triangulator_detail

struct Triangulator::Impl
{
    template <typename T> using Buffer = triangulator_detail::Buffer<T>;
    using Breakline = triangulator_detail::Breakline;
    using Segment = triangulator_detail::Segment;
    using BorderEdge = triangulator_detail::BorderEdge;
    using EdgeEnd = triangulator_detail::EdgeEnd;
    static constexpr std::uint32_t kNone = triangulator_detail::kNone;
    static constexpr std::uint32_t kGhost = triangulator_detail::kGhost;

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
    static std::uint32_t NextEdge(std::uint32_t h) { return 3 * (h / 3) + triangulator_detail::Next(h % 3); }
    static std::uint32_t PrevEdge(std::uint32_t h) { return 3 * (h / 3) + triangulator_detail::Prev(h % 3); }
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
        if (PointCount() >= triangulator_detail::kMaxVertices)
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

    static std::uint64_t EdgeId(std::uint32_t u, std::uint32_t w)
    {
        return u < w ? triangulator_detail::EdgeKey(u, w) : triangulator_detail::EdgeKey(w, u);
    }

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
                const double* u = P(v[triangulator_detail::Next(i)]);
                const double* w = P(v[triangulator_detail::Prev(i)]);
                const int o = detail::Orient(u, w, p);
                return o > 0 || (o == 0 && Between(u, w, p));
            }
        }
        return detail::Circle(P(v[0]), P(v[1]), P(v[2]), p) > 0;
    }

    // A triangle holding p (inside or on its border), or a ghost triangle whose hull edge p lies
    // beyond; kNone when there is none.
    [[gnu::always_inline]] std::uint32_t Locate(const double* p, std::uint32_t t);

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
    template <bool kConstraints> bool InsertVertex(std::uint32_t v, std::uint32_t t0);

    // Sets the triangles in slots to verts (three per slot) and links their edges: with each other
    // where two of them share an edge, else with the border edge they run along. False when an
    // edge pairs with neither or with more than one.
    bool Rebuild(const std::vector<std::uint32_t>& slots, const std::vector<std::uint32_t>& verts,
                 const std::vector<BorderEdge>& outer);

    // Half-edge of the triangle edge u->w, or kNone.
    std::uint32_t FindHalfEdge(std::uint32_t u, std::uint32_t w) const;

    // Flips the unconstrained edges of the list that are not locally Delaunay, and then the four
    // edges around each flipped one.
    void Legalize(std::vector<std::uint32_t>& edges);

    // Retriangulates the triangles crossed by the new edge a->x (crossed: the crossed half-edges in
    // order from a, x exactly on the segment) and marks the edge. False on an inconsistency.
    bool InsertEdgeThrough(std::uint32_t a, std::uint32_t x, const std::vector<std::uint32_t>& crossed,
                           std::uint8_t flags, std::uint32_t line);

    // Processes one constraint segment; pushes follow-up segments. False on an inconsistency.
    bool InsertSegment(const Segment& s);

    // The segment leaves a through the edge opposite a in triangle t: walk along it to b, to a
    // vertex on it, or to a constraint it crosses.
    bool Cross(const Segment& s, std::uint32_t t, std::uint32_t i);

    // Replaces the constraint on the edge r-l by the two segments r-m and m-l.
    void Reroute(std::uint32_t r, std::uint32_t l, std::uint32_t m, std::uint8_t flags, std::uint32_t line);

    // The segment s crosses the constraint on the half-edge h. Both run through the crossing
    // afterwards: an end of one within reach of the other, or a vertex at the crossing rounded
    // to doubles, wherever that lies. The crossing is taken between the two input segments, so
    // that pieces of pieces do not drift off their line, unless that falls outside the two
    // pieces (nearly parallel segments), where the pieces' own crossing is taken.
    bool Intersect(const Segment& s, std::uint32_t h);

    enum class MeshBuild
    {
        Built,
        Collinear,
        Broken
    };

    // Delaunay triangulation of the vertices in their order, with ghost triangles on the hull.
    MeshBuild BuildMesh();

    // The mesh is consistent: twins agree and carry the same flags, real triangles turn
    // counter-clockwise, unconstrained edges between real triangles are locally Delaunay, the
    // hull turns one way, and each used vertex's triangle holds it.
    bool CheckMesh() const;

    // Even-odd test of p against a loop of (x, y, z) points, by exact orientation; p on the loop
    // counts as outside.
    static bool InsideLoop(const std::vector<double>& loop, const double* p);

    void Classify(std::vector<std::uint8_t>& keep);

    void ResetMesh();

    std::size_t MeshBytes() const;

    // Ends a Triangulate that answers false: no triangles, no added points.
    bool Fail(TriangulateFailure cause);

    std::vector<Segment> MapBreaklineVertices();
    void OrderVertices();
    bool InsertConstraints(const std::vector<Segment>& segments);
    void CollectResult();
    bool Run();
};

} // namespace zvl::math
