#pragma once

// Geometry utilities: observation reduction, alignments, arcs and lines to and from the
// mathematics library, and surface triangulation.

#include "QVExport.h"

namespace zvl::qv {

// ---- observation reduction ----

class QVTSRecord;

// Computes the point a total-station record measured and stores it as the record's coordinates
// (with useSecond: from the second measurements, into the second coordinates). A set-up record
// (kind 8) takes its own type-4 measurement. Otherwise the orientation comes from the backsight
// (kind 0: the azimuth of its type-5 measurement; kind 1: the direction from the station to its
// backsight point, the reading turned by 180 in face 2), the offset from the record's type-0
// (slope) or type-1 (horizontal) measurement, and the height adds the set-up height minus the
// record's height; applyScale scales the plane offset by the set-up's scale factor. x is north,
// y east. False, storing nothing, on every refusal and when a value read or a result is not
// finite or is the unset value.
// Logged refusals (source "QVGeometryUtils", empty message):
//   1001 no record, 1002 no measurement, 1003 set-up measurement not of type 4,
//   1004 backsight kind not 0 or 1 (kind 5, the resection element, has no backsight point),
//   1005 kind-0 backsight without a type-5 measurement, 1006 kind-1 backsight without a
//   measurement, 1007 its measurement of a type other than 0, 1, 2 or 6, 1008 no backsight point,
//   1009 its coordinate type not 2, 3 or 4, 1010 the point without a planar position.
// Silent refusals: no backsight, no set-up record or set-up measurement, a record measurement of
// a type other than 0 or 1.
QV_API bool ReduceObservation(QVTSRecord* observation, const QVTSRecord* backsight, bool applyScale, bool useSecond);

// ---- alignments, arcs, circles and lines ----

// ---- surfaces ----

} // namespace zvl::qv
