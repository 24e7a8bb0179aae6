#pragma once

// Constrained Delaunay triangulation on exact predicates, and boundary tracing of triangle sets.

#include "zvlmath/Export.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::math {

// Exact signs: Orient2d is positive when a, b, c turn counter-clockwise, negative when clockwise,
// 0 when collinear. InCircle is positive when d lies strictly inside the circle through the
// counter-clockwise a, b, c, negative outside, 0 on it. Each point is two doubles (x, y). Exact for
// coordinates in the triangulator's range (see Triangulator::IsInRange); a floating-point filter
// answers most calls, exact expansions the rest.
ZVLMATH_API int Orient2d(const double* a, const double* b, const double* c);
ZVLMATH_API int InCircle(const double* a, const double* b, const double* c, const double* d);

// Why the last Triangulate answered false: BadInput when a crossing of constraints falls outside
// the range of IsInRange (or the points would pass 2^31 - 1), WorkBudget when constraint
// insertion ran out of steps, Inconsistent when the mesh failed a check.
enum class TriangulateFailure
{
    None,
    BadInput,
    WorkBudget,
    Inconsistent
};

// Points, triangles and breaklines in; triangles, points, boundaries and holes out.
//
// Points are numbered from 0 in the order added. The result of Triangulate lists the added points
// first, unchanged and in order, then the points it added (breakline vertices that match no point,
// crossings of constraints). Points at the same x and y as an earlier point are kept but unused.
// A breakline vertex at the x and y of a point uses that point; a new breakline vertex keeps the
// breakline's height; a crossing takes the height interpolated along the constraint it splits.
// A crossing is the exact crossing of the two breakline segments rounded to doubles, and both run
// through it. A constraint runs through a point off its line only when the point lies within 4
// ulps of its own largest coordinate of the line (a rounded crossing), and between its ends.
// Breaklines (type 0) are constraint edges; outer boundaries (1) and holes (2) are loops whatever
// the closed flag and cut away the triangles outside every outer boundary (none given: the convex
// hull) or inside a hole. Results are deterministic.
class ZVLMATH_API Triangulator
{
public:
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

    Triangulator();
    Triangulator(const Triangulator&) = delete;
    Triangulator& operator=(const Triangulator&) = delete;
    ~Triangulator();

    // x and y must be finite and 0 or of magnitude in [1e-60, 1e60], where the predicates are
    // exact; z is carried as given.
    static bool IsInRange(double x, double y);

    // Index of the new point, kNoIndex when x or y is outside the range.
    std::uint32_t AddPoint(double x, double y, double z);
    // A triangle for BuildBoundaries; false when an index is not below the point count.
    bool AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // xyz holds three doubles per point in line order; type 0 breakline, 1 outer boundary, 2 hole.
    // False for another type or a point outside the range. Fewer than two points are taken and
    // add nothing.
    bool AddBreakline(const std::vector<double>& xyz, int type, bool closed, int flags);

    // Replaces the triangles by the constrained Delaunay triangulation of the points and
    // breaklines. All-collinear or fewer than three distinct points: true with no triangles. False
    // (GetLastFailure says why) leaves no triangles and only the added points.
    bool Triangulate(int flags);

    std::uint32_t GetPointCount() const;
    // x, y, z of point i; false when i is out of range.
    bool GetPoint(std::uint32_t i, double& x, double& y, double& z) const;
    std::uint32_t GetTriangleCount() const;
    // Counter-clockwise after Triangulate; false when i is out of range.
    bool GetTriangle(std::uint32_t i, std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) const;
    // Whether the edge between two points is a constraint of the last Triangulate.
    bool IsConstrainedEdge(std::uint32_t a, std::uint32_t b) const;

    // Traces the loops of the current triangles (added or triangulated): outer boundaries run
    // counter-clockwise, holes clockwise. Triangles touching at a vertex or sharing an edge more
    // than twice are allowed; collinear and repeated-index triangles are passed over. False when no
    // triangle has an area.
    bool BuildBoundaries();
    std::uint32_t GetBoundaryCount() const;
    const std::vector<std::uint32_t>& GetBoundary(std::uint32_t k) const;
    std::uint32_t GetHoleCount() const;
    const std::vector<std::uint32_t>& GetHole(std::uint32_t k) const;

    // Bytes the last Triangulate held at its peak.
    std::size_t GetPeakBytes() const;

    // Cause of the last Triangulate that answered false; None after a success.
    TriangulateFailure GetLastFailure() const;
    // Checks the mesh after it is built and after each constraint (twins agree, triangles
    // counter-clockwise, unconstrained edges locally Delaunay, each vertex in its triangle); a
    // failed check ends Triangulate with false and Inconsistent. On by default without NDEBUG.
    void SetMeshChecks(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zvl::math
