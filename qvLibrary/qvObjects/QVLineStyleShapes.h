#pragma once

#include "QVExport.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zvl::qv {

class QVCoordTriple;
class QVCustomLineStyle;
class QVDataObject;

// Dashes and gaps around the shape of one period of a custom line style (block units, unscaled).
struct QVShapeLayout
{
    const QVDataObject* startLine = nullptr; // not owned
    const QVDataObject* endLine = nullptr;   // not owned
    double startValues[3] = {0.0, 0.0, 0.0}; // > 0 a dash, < 0 a gap
    double endValues[3] = {0.0, 0.0, 0.0};
    std::int32_t startCount = 0;
    std::int32_t endCount = 0;
    double base = 0.0;
    double end = 0.0;
    double length = 0.0;
};

// Appends copies of the block's arcs and circles and one two-vertex line per segment of its lines;
// the caller owns them. A style without a block adds nothing. Answers the vector's size.
QV_API std::int64_t CollectShapePrimitives(const QVCustomLineStyle& style, std::vector<QVDataObject*>& out);
// (lower, upper) y of a primitive; (0, 0) for anything but lines, arcs and circles.
QV_API void GetPrimitiveExtent(const QVDataObject& primitive, std::pair<double, double>& out);
// With a null primitive list the primitives are collected and deleted here; startLine and endLine
// then only tell whether a line was found. A style without a block leaves the layout as given.
QV_API void ComputePatternLayout(const QVCustomLineStyle& style, QVShapeLayout& layout,
                                 const std::vector<QVDataObject*>* primitives);
QV_API double ShapeScaleStep(double extent);
// Writes the 11-byte group of a two-vertex line or a circle and answers 11; 0, writing nothing,
// for anything else or for values that are not finite.
QV_API std::int16_t EncodeShapePrimitive(const QVDataObject& primitive, const QVCoordTriple& origin, double scale,
                                         std::uint8_t* out);
// Name, zero, definition bytes, zero. 0 when the block gives no primitive, and 0 with nothing written
// when there is no block or the name and both zero bytes do not fit within maximum.
QV_API std::uint16_t EncodeShape(const QVCustomLineStyle& style, std::uint8_t* out, std::int16_t maximum);
QV_API bool HasTextPrimitive(const QVCustomLineStyle& style);

} // namespace zvl::qv
