#pragma once

// Geometry utilities: observation reduction, alignments, arcs and lines to and from the
// mathematics library, and surface triangulation.

#include "QVExport.h"

#include <memory>
#include <vector>

namespace zvl::qv {

// ---- observation reduction ----

// ---- alignments, arcs, circles and lines ----

// ---- surfaces ----

class QVSurface;
class VizEvoruzize;

// Rebuilds the surface's vertices and triangles by the constrained Delaunay triangulation of its
// vertices and breaklines (types 0 and 1 constrain, 2 bounds, 3 cuts a hole, 4 is not used; another
// type is logged, source "qvUtils/QVGeometryUtils" line 3001, and constrains). The result's first
// vertices are the surface's own, in order; vertices the triangulation adds (breakline vertices at
// no vertex, crossings of breaklines) follow. 2D pairs and breaklines stay. False, with the surface
// unchanged, when a vertex is outside the triangulator's range, a breakline is null or has a vertex
// that cannot be had, or the triangulation fails.
QV_API bool TriangulateSurface(QVSurface& surface);

// Appends the surface's outer-boundary (type 2) and hole (type 3) breaklines to the vectors; when
// it has no outer boundary, derives them from its triangles instead (outer loops counter-clockwise,
// holes clockwise, closed, at least three vertices) and, with add, also gives them to the surface.
// True when boundaries is not empty at the end; the vectors are never cleared.
QV_API bool BuildSurfaceBoundary(QVSurface& surface, bool add, std::vector<std::shared_ptr<VizEvoruzize>>& boundaries,
                                 std::vector<std::shared_ptr<VizEvoruzize>>& holes);

} // namespace zvl::qv
