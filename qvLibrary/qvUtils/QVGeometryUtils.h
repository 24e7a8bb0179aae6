#pragma once

// Geometry utilities: observation reduction, alignments, arcs and lines to and from the
// mathematics library, and surface triangulation.

#include "QVExport.h"

namespace zvl::qv {

// ---- observation reduction ----

// ---- alignments, arcs, circles and lines ----

// ---- surfaces ----

} // namespace zvl::qv
