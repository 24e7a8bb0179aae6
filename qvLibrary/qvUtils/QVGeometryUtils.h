#pragma once

// Geometry utilities: observation reduction, alignments, arcs and lines to and from the
// mathematics library, and surface triangulation.

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>

namespace zvl::math {
class ArcElement;
class HorizontalAlignment;
class HorizontalElement;
class Line;
class PIElement;
class Spiral;
class VerticalAlignment;
class VerticalCurveA;
class VerticalCurveB;
class VerticalCurveC;
class VerticalElement;
class VerticalSegment;
} // namespace zvl::math

#include <memory>
#include <vector>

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
// Logged refusals (source "qvUtils/QVGeometryUtils", empty message):
//   1001 no record, 1002 no measurement, 1003 set-up measurement not of type 4,
//   1004 backsight kind not 0 or 1 (kind 5, the resection element, has no backsight point),
//   1005 kind-0 backsight without a type-5 measurement, 1006 kind-1 backsight without a
//   measurement, 1007 its measurement of a type other than 0, 1, 2 or 6, 1008 no backsight point,
//   1009 its coordinate type not 2, 3 or 4, 1010 the point without a planar position.
// Silent refusals: no backsight, no set-up record or set-up measurement, a record measurement of
// a type other than 0 or 1.
QV_API bool ReduceObservation(QVTSRecord* observation, const QVTSRecord* backsight, bool applyScale, bool useSecond);

// ---- alignments, arcs, circles and lines ----
//
// Log lines (source "qvUtils/QVGeometryUtils"): 801 null factory, 802 arc without enough data,
// 803 failed start-centre-end arc, 804 arc start direction unset, 805 equal spiral radii with a
// length from A, 806 spiral with both radii 0, 807 element type outside 0..3, 811 walker point in
// an unexpected state, 821 curve element read failed, 822 no current element, 823 arc or circle
// without a position.

class DexCoordinateSystem;
class QVAlignment;
class QVAlignmentPI;
class QVArc;
class QVCircle;
class QVCoordRecord;
class QVDataset;
class QVHorizontalAlignment;
class QVHorizontalElement;
class QVLine;
class QVVerticalAlignment;
class QVVerticalCurveRecord;
class QVVerticalElement;
class QVFormatDescriptor;

// Makes the library elements of a conversion; a caller may substitute its own.
class QV_API QVHorizontalElementFactory
{
public:
    virtual ~QVHorizontalElementFactory() = default;
    virtual zvl::math::Line* CreateLine();
    virtual zvl::math::Spiral* CreateSpiral();
    virtual zvl::math::ArcElement* CreateArc();
    virtual zvl::math::PIElement* CreatePI();
    // The format the factory converts for; null for none.
    virtual const QVFormatDescriptor* GetContextFormat() const { return nullptr; }
};

class QV_API QVVerticalElementFactory
{
public:
    virtual ~QVVerticalElementFactory() = default;
    virtual zvl::math::VerticalSegment* CreateSegment5(double a, double b, double c, double d, double e);
    virtual zvl::math::VerticalSegment* CreateSegment4(double a, double b, double c, double d);
    virtual zvl::math::VerticalSegment* CreateSegment();
    virtual zvl::math::VerticalCurveA* CreateCurveA();
    virtual zvl::math::VerticalCurveB* CreateCurveB();
    virtual zvl::math::VerticalCurveC* CreateCurveC();
};

// Status of ConvertHorizontalElement.
enum QVConversionStatus : std::int32_t
{
    QVConversionOk = 0,
    QVConversionUnsupportedSpiral = 1,
    QVConversionNoInput = 2,
};

// New library alignments (the caller owns them), or null when an element fails.
QV_API zvl::math::HorizontalAlignment* BuildHorizontalAlignment(const QVHorizontalAlignment* part);
QV_API zvl::math::VerticalAlignment* BuildVerticalAlignment(const QVVerticalAlignment* part);
// notFirst: the element is not the first of its part. status: QVConversionStatus.
QV_API zvl::math::HorizontalElement* ConvertHorizontalElement(const QVHorizontalElement* element, bool notFirst,
                                                              std::int32_t& status);
QV_API zvl::math::HorizontalElement* ConvertHorizontalElement(const QVHorizontalElement* element, bool notFirst,
                                                              std::int32_t& status,
                                                              QVHorizontalElementFactory* factory);
QV_API zvl::math::VerticalElement* ConvertVerticalElement(const QVVerticalElement* element);
QV_API zvl::math::VerticalElement* ConvertVerticalElement(const QVVerticalElement* element,
                                                          QVVerticalElementFactory* factory);
QV_API zvl::math::VerticalElement* ConvertVerticalCurveRecord(const QVVerticalCurveRecord* record);
QV_API zvl::math::VerticalElement* ConvertVerticalCurveRecord(const QVVerticalCurveRecord* record,
                                                              QVVerticalElementFactory* factory);
// Fills start and end points, direction and length of a line, arc or spiral from the library's reading
// of it; true for other types. Points already set keep their coordinates and names. False when the
// element cannot be converted.
QV_API bool CompleteHorizontalElement(const QVCoord2D& startPoint, QVHorizontalElement* element);
// Attaches the missing line, spirals and arc of a point of intersection.
QV_API void ExpandPIElement(const QVCoord2D& previous, const QVCoord2D& next, double station, QVAlignmentPI* pi);

// Names the points that walkers hand out.
class QV_API QVPointNamer
{
public:
    virtual ~QVPointNamer() = default;
    // The name of the next point; the default namer gives an empty name.
    virtual zvl::WString& NextName(zvl::WString& out);
};

// Steps along a geometry by distance or by chord tolerance. Every walk ends: a step value that is
// negative, NaN or infinite is refused (false, state 3 for the circular walkers).
class QV_API QVCurveWalker
{
public:
    explicit QVCurveWalker(std::shared_ptr<QVPointNamer> namer);
    QVCurveWalker(const QVCurveWalker&) = delete;
    QVCurveWalker& operator=(const QVCurveWalker&) = delete;
    virtual ~QVCurveWalker() = default;

    virtual bool Reset() = 0;
    virtual bool StepBy(double distance) = 0;
    virtual bool StepByChord(double tolerance) = 0;
    virtual std::uint32_t GetState(double* station) = 0;
    // Owned by the walker (or, for line vertices, by the source line); valid until the next call.
    virtual QVCoordRecord* GetPoint() = 0;
    virtual const zvl::math::HorizontalAlignment* GetHorizontal() const = 0;
    virtual const zvl::math::VerticalAlignment* GetVertical() const = 0;

protected:
    zvl::WString NextName();

    std::shared_ptr<QVPointNamer> m_namer;
};

// Walks a library horizontal alignment and, in step, a vertical alignment. States: 0 walking,
// 2 end reached, 3 error or nothing to walk.
class QV_API QVAlignmentCurve : public QVCurveWalker
{
public:
    // Takes ownership of both alignments (either may be null).
    QVAlignmentCurve(zvl::math::HorizontalAlignment* horizontal, zvl::math::VerticalAlignment* vertical,
                     std::uint32_t coordinateKind, std::shared_ptr<QVPointNamer> namer, const QVLine* sourceLine);
    ~QVAlignmentCurve() override;

    bool Reset() override;
    bool StepBy(double distance) override { return Step(distance, 0); }
    bool StepByChord(double tolerance) override { return Step(tolerance, 1); }
    std::uint32_t GetState(double* station) override;
    QVCoordRecord* GetPoint() override;
    const zvl::math::HorizontalAlignment* GetHorizontal() const override { return m_horizontal; }
    const zvl::math::VerticalAlignment* GetVertical() const override { return m_vertical; }

private:
    bool Step(double value, int mode);
    // The step, shortened to the current vertical element's (which may be dropped).
    double VerticalStep(double value, int mode, double step);
    bool ReadHorizontal(std::int64_t index, double& start, double& length);
    bool ReadVertical(std::int64_t index, double& start, double& length);
    bool AdvanceVertical();

    double m_tolerance;
    zvl::math::HorizontalAlignment* m_horizontal;
    zvl::math::VerticalAlignment* m_vertical;
    const QVLine* m_sourceLine;
    double m_station = 0.0;
    double m_residual = 0.0;  // what the station's rounding left of the steps walked
    std::int64_t m_horizontalIndex = -1;
    std::int64_t m_verticalIndex = -1;
    std::uint32_t m_state = 3;
    QVCoordRecord* m_point;
    bool m_pointValid = false;
    QVCoordRecord* m_lastVertex = nullptr;  // a source-line vertex handed out for this position
};

QV_API QVAlignmentCurve* MakeAlignmentCurve(const QVAlignment* alignment, std::uint32_t coordinateKind,
                                            std::shared_ptr<QVPointNamer> namer);
QV_API QVAlignmentCurve* MakeAlignmentCurve(const QVHorizontalAlignment* part, std::uint32_t coordinateKind,
                                            std::shared_ptr<QVPointNamer> namer);
QV_API QVAlignmentCurve* MakeAlignmentCurve(const QVArc* arc, std::uint32_t coordinateKind,
                                            std::shared_ptr<QVPointNamer> namer);
QV_API QVAlignmentCurve* MakeAlignmentCurve(const QVCircle* circle, std::uint32_t coordinateKind,
                                            std::shared_ptr<QVPointNamer> namer);
// Null for a line without vertices, a bulge in geographic coordinates, or a segment that fails (points
// or an arc whose length is not a finite number).
QV_API QVAlignmentCurve* MakeAlignmentCurve(const QVLine* line, std::uint32_t coordinateKind,
                                            std::shared_ptr<QVPointNamer> namer);

// A circle in 3D: centre, unit normal and the frame of the arbitrary axis algorithm. Angles in radians.
class QV_API QVCircleGeometry
{
public:
    QVCircleGeometry();
    QVCircleGeometry(const QVCircleGeometry& other);
    QVCircleGeometry& operator=(const QVCircleGeometry& other);
    virtual ~QVCircleGeometry();

    virtual void SetRadius(double radius) { m_radius = radius; }
    virtual double GetRadius() const { return m_radius; }
    // Keeps the current centre's name when the record has none.
    virtual void SetCenter(const QVCoordRecord& record);
    virtual const QVCoordRecord& GetCenter() const { return *m_centre; }
    virtual void SetNormal(const QVCoordTriple& normal);
    virtual const QVCoordTriple& GetNormal() const { return m_normal; }
    virtual bool PointAtAngle(double angle, QVCoordTriple& out) const;

    // Frame row i: (first axis i, second axis i, normal i).
    double GetFrame(int row, int column) const { return m_frame[row][column]; }

protected:
    QVCoordRecord* m_centre;
    QVCoordTriple m_normal{0.0, 0.0, 1.0};
    double m_frame[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    double m_radius = 0.0;
};

class QV_API QVArcGeometry : public QVCircleGeometry
{
public:
    void SetAngles(double startAngle, double endAngle)
    {
        m_startAngle = startAngle;
        m_endAngle = endAngle;
    }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    // Counter-clockwise from start to end; equal angles give 2π.
    double GetSweep() const;
    // False outside the sweep.
    bool PointAtAngle(double angle, QVCoordTriple& out) const override;

private:
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};

// Geometry of an arc object (angles stored in degrees, counter-clockwise from +x) and of a circle.
QV_API void MakeArcGeometry(const QVArc& arc, QVArcGeometry& out);
QV_API void MakeCircleGeometry(const QVCircle& circle, QVCircleGeometry& out);

// Base of the arc and circle walkers. States: 0 start, 1 walking, 2 end, 3 error.
class QV_API QVCircularWalker : public QVCurveWalker
{
public:
    bool Reset() override;
    bool StepBy(double distance) override;
    bool StepByChord(double tolerance) override;
    std::uint32_t GetState(double* station) override;
    const zvl::math::HorizontalAlignment* GetHorizontal() const override { return nullptr; }
    const zvl::math::VerticalAlignment* GetVertical() const override { return nullptr; }
    ~QVCircularWalker() override;

protected:
    QVCircularWalker(const QVCircleGeometry* source, double maximum, std::uint32_t coordinateKind,
                     std::shared_ptr<QVPointNamer> namer);
    bool Advance();

    std::uint32_t m_mode = 0;
    double m_cachedTolerance = 0.0;
    double m_step = 0.0;
    double m_position = 0.0;
    QVCoordRecord* m_point;
    std::uint32_t m_state = 0;
    double m_radius;
    double m_maximum;
    const QVCircleGeometry* m_source;
};

class QV_API QVArcWalker : public QVCircularWalker
{
public:
    QVArcWalker(const QVArcGeometry* arc, std::uint32_t coordinateKind, std::shared_ptr<QVPointNamer> namer);
    QVCoordRecord* GetPoint() override;
};

class QV_API QVCircleWalker : public QVCircularWalker
{
public:
    QVCircleWalker(const QVCircleGeometry* circle, std::uint32_t coordinateKind,
                   std::shared_ptr<QVPointNamer> namer);
    QVCoordRecord* GetPoint() override;
};

// The arc's or circle's chord points (tolerance 0.001, 1e-8 in geographic coordinates) appended to line.
QV_API void DensifyArc(const QVArc& arc, const QVCoordTriple& normal, const DexCoordinateSystem& settings,
                       QVLine& line);
QV_API void DensifyCircle(const QVCircle& circle, const QVCoordTriple& normal, const DexCoordinateSystem& settings,
                          QVLine& line);
// Sets bulges whose sagitta is below 0.001 to 0; answers how many. Lines with fewer than 2 vertices
// are skipped.
QV_API std::uint32_t StraightenFlatArcs(QVDataset& dataset);
// Planar distance, or great-circle distance in metres for kind 1 (x latitude, y longitude, degrees;
// on a sphere of radius 6371000 m, right to rounding at every span from the shortest to the antipode).
QV_API double PointDistance(const QVCoordTriple& a, const QVCoordTriple& b, std::int32_t coordinateKind);

class QV_API QVExtent3D
{
public:
    QVExtent3D() = default;
    QVExtent3D(double minX, double minY, double minZ, double maxX, double maxY, double maxZ);
    void Set(double minX, double minY, double minZ, double maxX, double maxY, double maxZ);
    bool Get(double& minX, double& minY, double& minZ, double& maxX, double& maxY, double& maxZ) const;
    // Every maximum above its minimum.
    bool IsValid() const;

private:
    double m_min[3] = {0.0, 0.0, 0.0};
    double m_max[3] = {0.0, 0.0, 0.0};
};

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
