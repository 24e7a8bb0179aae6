#pragma once

// Cross sections from plug-in lines: per-station records with one graph per side, layer tracing,
// building along an alignment and writing templates and cross-section sets into the data.
//
// Log lines (source "qvUtils/XSectionUtils", empty message): 101 shape reference of a null
// polyline, 102 edge index out of range, 103 side above 1 or point and name counts that differ, 104
// line with values that are not finite or too large, 105 layer trace stopped without progress, 106
// break flag on the last vertex before a slope, 107 IsTopSegment inconsistency, 108 null record,
// 109 missing other half, 110 interpolation stations out of order or equal, 111 side outside 0 and
// 1, 112 shape refused after re-keying, 113 missing following record.

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zvl::qv {

class QVAlignment;
class QVAlignmentPart;
class QVData;
class QVXSectionTemplate;

// One input line as a plain record.
struct QV_API CrossSectionLine
{
    CrossSectionLine() = default;
    CrossSectionLine(const zvl::WString& lineName, double lineStation) : name(lineName), station(lineStation) {}

    zvl::WString name;
    double station = 0.0;
    std::vector<QVCoord2D> points;
    std::vector<zvl::WString> pointNames;
    std::int32_t firstInteger = 0;
    std::int32_t secondInteger = 2;
    double values[4] = {0.0, 0.0, 0.0, 0.0};
};

// One layer of one side at one station; the four vectors hold one entry per vertex.
struct QV_API CrossSectionPolyline
{
    CrossSectionPolyline(zvl::WString layerName, double polylineStation)
        : station(polylineStation), name(std::move(layerName))
    {
    }
    CrossSectionPolyline(const CrossSectionPolyline&) = default;
    CrossSectionPolyline& operator=(const CrossSectionPolyline&) = default;
    // The source is left with empty vectors.
    CrossSectionPolyline(CrossSectionPolyline&& other) noexcept;
    CrossSectionPolyline& operator=(CrossSectionPolyline&& other) noexcept;
    ~CrossSectionPolyline() = default;

    std::size_t Size() const { return offsets.size(); }
    void Append(double offset, double elevation, const zvl::WString& pointName, bool breakFlag);
    void RemoveAt(std::size_t index);
    void PopBack();
    void ClearVertices();

    std::vector<double> offsets;
    std::vector<double> elevations;
    std::vector<zvl::WString> pointNames;
    std::vector<bool> breakBefore;
    double station = 0.0;
    double risingSlope = 0.0;
    double fallingSlope = 0.0;
    double slopeStart = 0.0;
    zvl::WString name;
};

struct QV_API CrossSectionSource
{
    zvl::WString lineName;
    zvl::WString pointName;
};

struct QV_API CrossSectionVertex
{
    double offset = 0.0;
    double elevation = 0.0;
    std::vector<std::int32_t> sources;
    std::vector<std::int32_t> neighbours;
};

// Lookup cache of FindOrAddVertex: vertices by grid cell and sources by name. It follows the
// vertices and sources appended since it was last used; code that changes vertex values or
// removes entries in place calls Reset (ShiftElevations and BuildRecordLayers do). Copies start
// empty and rebuild on first use.
class QV_API CrossSectionGraphIndex
{
public:
    CrossSectionGraphIndex() = default;
    CrossSectionGraphIndex(const CrossSectionGraphIndex&) {}
    CrossSectionGraphIndex& operator=(const CrossSectionGraphIndex&)
    {
        Reset();
        return *this;
    }
    void Reset()
    {
        cells.clear();
        unindexed.clear();
        sourceNames.clear();
        vertexCount = 0;
        sourceCount = 0;
    }

    struct PairLess
    {
        bool operator()(const std::pair<zvl::WString, zvl::WString>& a,
                        const std::pair<zvl::WString, zvl::WString>& b) const;
    };

    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> cells;
    // Vertices whose values cannot be put in a cell; always scanned.
    std::vector<std::int32_t> unindexed;
    std::map<std::pair<zvl::WString, zvl::WString>, std::int32_t, PairLess> sourceNames;
    std::size_t vertexCount = 0;
    std::size_t sourceCount = 0;
};

// One side of a station.
struct QV_API CrossSectionGraph
{
    std::vector<CrossSectionSource> sources;
    std::vector<CrossSectionVertex> vertices;
    CrossSectionGraphIndex index;
};

// One station of one surface: graph index 0 is the left side, 1 the right side.
struct QV_API CrossSectionRecord
{
    CrossSectionRecord(const zvl::WString& recordName, double recordStation);

    CrossSectionGraph& Graph(int side) { return side == 0 ? left : right; }

    CrossSectionPolyline& GetLeftBottom() { return leftBottom; }
    CrossSectionPolyline& GetRightTop() { return rightTop; }
    CrossSectionPolyline& GetRightBottom() { return rightBottom; }
    const zvl::WString& GetRecordName() const { return name; }
    double GetRecordStation() const { return station; }

    CrossSectionGraph left;
    CrossSectionGraph right;
    CrossSectionPolyline leftTop;
    CrossSectionPolyline leftBottom;
    CrossSectionPolyline rightTop;
    CrossSectionPolyline rightBottom;
    zvl::WString name;
    double station = 0.0;
};

// Orders by name (case-sensitive), then right flag, then design flag.
struct QV_API CrossSectionKey
{
    zvl::WString name;
    bool right = false;
    bool design = false;

    bool operator<(const CrossSectionKey& other) const;
};

using CrossSectionRecordMap = std::map<CrossSectionKey, std::shared_ptr<CrossSectionRecord>>;
// Per-station record maps by ascending station.
using CrossSectionInputSet = std::map<double, CrossSectionRecordMap>;

struct QV_API CrossSectionSegment
{
    double startOffset = 0.0;
    double startElevation = 0.0;
    double endOffset = 0.0;
    double endElevation = 0.0;
    double slope = 0.0;
    double code = 0.0;
    std::int32_t startVertex = 0;
    std::int32_t endVertex = 0;
};

// Slope and monotone direction code (2 up, -2 down for vertical segments).
QV_API CrossSectionSegment MakeSegment(double x0, double y0, double x1, double y1, std::int32_t i, std::int32_t j);
QV_API double SegmentElevationAt(const CrossSectionSegment& segment, double x);

// A distinct layer shape (owned) and the template made from it.
struct QV_API CrossSectionShapeRef
{
    explicit CrossSectionShapeRef(CrossSectionPolyline* polyline);
    CrossSectionShapeRef(const CrossSectionShapeRef&) = delete;
    CrossSectionShapeRef& operator=(const CrossSectionShapeRef&) = delete;
    ~CrossSectionShapeRef();

    CrossSectionPolyline* shape = nullptr;
    QVXSectionTemplate* xsTemplate = nullptr;
    // Set when this shape was merged away into an equivalent one of the set.
    std::shared_ptr<CrossSectionShapeRef> mergedInto;
};

using CrossSectionShapePtr = std::shared_ptr<CrossSectionShapeRef>;

// Strict order of the shape set: exact values, so the order is a strict weak ordering; shapes
// equal within the tolerances of ShapeLess are found by FindEquivalentShape.
struct QV_API CrossSectionShapeOrder
{
    bool operator()(const CrossSectionShapePtr& a, const CrossSectionShapePtr& b) const;
};

// A shape at a station.
struct QV_API CrossSectionShapeEntry
{
    CrossSectionShapePtr shape;
    double station = 0.0;
};

using CrossSectionShapeEntries = std::vector<CrossSectionShapeEntry>;

// The cross sections of one surface along one alignment.
class QV_API CrossSectionCollection
{
public:
    CrossSectionCollection(QVData* data, QVAlignment* alignment, const zvl::WString& suffix);
    // Deep copies: the polylines and the shapes are copied.
    CrossSectionCollection(const CrossSectionCollection& other);
    CrossSectionCollection& operator=(const CrossSectionCollection& other);
    ~CrossSectionCollection();

    std::vector<CrossSectionPolyline*> leftTop;
    std::vector<CrossSectionPolyline*> leftBottom;
    std::vector<CrossSectionPolyline*> rightTop;
    std::vector<CrossSectionPolyline*> rightBottom;
    std::set<CrossSectionShapePtr, CrossSectionShapeOrder> shapes;
    QVData* data = nullptr;
    QVAlignment* alignment = nullptr;
    zvl::WString name;

private:
    void CopyContents(const CrossSectionCollection& other);
    void DeleteLists();
};

// Answers the centreline elevation of a station, when it can. An answer of a magnitude above
// kCrossSectionValueLimit (or not finite) is taken as no answer.
class QV_API CrossSectionElevationProvider
{
public:
    virtual ~CrossSectionElevationProvider() = default;
    virtual bool GetElevation(double station, double& elevation) = 0;
};

// A half of a split line.
struct QV_API CrossSectionHalfLine
{
    std::vector<QVCoord2D> points;
    std::vector<zvl::WString> pointNames;
    zvl::WString name;
    double risingSlope = 0.0;
    double fallingSlope = 0.0;
};

// ---- records ----
QV_API void SetPolylineSlope(CrossSectionPolyline& polyline, double slopeStart, double risingSlope, double fallingSlope);
QV_API void MergePolylineSlope(CrossSectionPolyline& polyline, double slopeStart, double risingSlope,
                               double fallingSlope);
QV_API void SetRecordSlopes(CrossSectionRecord& record, double start0, double rising0, double falling0, double start1,
                            double rising1, double falling1);
QV_API void MergeRecordSlopes(CrossSectionRecord& record, double start0, double rising0, double falling0,
                              double start1, double rising1, double falling1);
QV_API void MergeRecordSlopesFrom(CrossSectionRecord& target, const CrossSectionRecord& source);
QV_API void SetRecordName(CrossSectionRecord& record, const zvl::WString& name);
QV_API bool IsSameShape(const CrossSectionPolyline& a, const CrossSectionPolyline& b);
QV_API bool ShapeLess(const CrossSectionPolyline& a, const CrossSectionPolyline& b);
QV_API bool IsCollectionEmpty(const CrossSectionCollection& collection);
// A held shape equivalent under ShapeLess, or null.
QV_API CrossSectionShapePtr FindEquivalentShape(const CrossSectionCollection& collection,
                                                const CrossSectionPolyline& polyline);

// zvl::Round (value, 3), computed without text where the result cannot differ.
QV_API double RoundToMillimetre(double value);

// ---- graphs and the centreline ----
QV_API std::int32_t FindOrAddVertex(CrossSectionRecord& record, double offset, double elevation,
                                    const zvl::WString& lineName, const zvl::WString& pointName, int side);
QV_API void AddEdge(CrossSectionRecord& record, std::int32_t i, std::int32_t j, int side);
QV_API bool AddPolylineToGraph(CrossSectionRecord& record, const zvl::WString& lineName,
                               const std::vector<QVCoord2D>& points, const std::vector<zvl::WString>& pointNames,
                               bool closed, unsigned side);
QV_API void MergeRecordIntoGraphs(CrossSectionRecord& target, const CrossSectionRecord& source);
QV_API void SplitAtCentreline(bool extendToCentre, int side, std::vector<QVCoord2D> points,
                              std::vector<zvl::WString> pointNames, CrossSectionHalfLine& left,
                              CrossSectionHalfLine& right);
QV_API void AddHalfLine(const CrossSectionHalfLine& half, int side, const zvl::WString& name, double station,
                        bool design, bool closed, CrossSectionRecordMap& records);
// The largest magnitude of a station, coordinate or slope of an input line. The building divides
// differences by small differences (a slope over 1e-12 of height) and multiplies values together;
// below this bound every such result stays far inside the double range.
inline constexpr double kCrossSectionValueLimit = 1e12;

// The plug-in entry: splits the line at the centreline into the records of the station. A line
// with values that are not finite or of a magnitude above kCrossSectionValueLimit, or point and
// name counts that differ, is refused with a log (104 for the values).
QV_API bool AddCrossSectionLine(const std::vector<QVCoord2D>& points, const std::vector<zvl::WString>& pointNames,
                                const zvl::WString& name, double station, bool design, bool closed, int side,
                                const double slopes[4], CrossSectionRecordMap& records);
QV_API bool FindInnermostVertex(const CrossSectionRecord& record, double& offset, double& elevation, unsigned side);
QV_API double CentrelineElevation(const CrossSectionRecord& record);
QV_API void ShiftElevations(CrossSectionRecord& record, double value);
QV_API bool IsTopSegment(const CrossSectionRecord& record, const std::vector<CrossSectionSegment>& segments,
                         const CrossSectionSegment& segment, const std::vector<double>& offsets, double offset);

// ---- layer tracing ----
struct QV_API CrossSectionTracePoint
{
    double offset = 0.0;
    double elevation = 0.0;
    std::int32_t vertex = 0;
};

QV_API void BuildRecordLayers(CrossSectionRecord& record);
QV_API void BuildLayers(CrossSectionRecord& record, CrossSectionGraph& graph, CrossSectionPolyline& top,
                        CrossSectionPolyline& bottom);
QV_API bool CompareSegments(const CrossSectionSegment& a, const CrossSectionSegment& b);
QV_API void PruneSegments(CrossSectionRecord& record, std::vector<CrossSectionSegment>& segments);
QV_API void TraceEnvelope(CrossSectionRecord& record, CrossSectionGraph& graph, CrossSectionPolyline& polyline,
                          const std::vector<CrossSectionTracePoint>& points, const std::vector<zvl::WString>& labels,
                          const std::vector<CrossSectionSegment>& segments, bool negate);
// The index of the next segment, or -1.
QV_API std::int32_t TraceStep(CrossSectionRecord& record, CrossSectionPolyline& polyline, std::int32_t current,
                              const std::vector<CrossSectionTracePoint>& points,
                              const std::vector<zvl::WString>& labels,
                              const std::vector<CrossSectionSegment>& segments);
QV_API bool FindRisingPoint(const CrossSectionRecord& record, const CrossSectionSegment& a,
                            const CrossSectionSegment& b, double from, double& x, double& elevationOnB,
                            double& elevationOnA);
QV_API void RoundPolyline(CrossSectionRecord& record, CrossSectionPolyline& polyline, bool bottom);
QV_API void ConvertEndToSlope(CrossSectionPolyline& polyline);
QV_API void ConvertEndsToSlopes(CrossSectionRecord& record);
QV_API void ClearBottomLayers(CrossSectionRecord& record);

// ---- building ----
QV_API void InterpolatePolyline(CrossSectionRecord& target, const CrossSectionPolyline& a,
                                const CrossSectionPolyline& b, int side);
QV_API void InterpolateRecord(CrossSectionRecord& target, const CrossSectionRecord& a, const CrossSectionRecord& b);
// Always true. Without a target nothing is written.
QV_API bool BuildCrossSections(QVData* data, QVAlignment* alignment, std::vector<CrossSectionInputSet>& inputs,
                               bool elevationFlag, CrossSectionElevationProvider* provider);

// ---- writing ----
QV_API void AddPolylineCopy(CrossSectionCollection& collection, std::vector<CrossSectionPolyline*>& list,
                            const CrossSectionPolyline& polyline);
QV_API void AddRecordPolylines(CrossSectionCollection& collection, const CrossSectionRecord& record);
QV_API void SortByStation(CrossSectionCollection& collection);
QV_API void CollapseShapes(CrossSectionCollection& collection, std::vector<CrossSectionPolyline*>& list,
                           CrossSectionShapeEntries& entries);
QV_API void CollapseAllShapes(CrossSectionCollection& collection, CrossSectionShapeEntries& leftTop,
                              CrossSectionShapeEntries& rightTop, CrossSectionShapeEntries& leftBottom,
                              CrossSectionShapeEntries& rightBottom);
// Takes P's station and name when lower and its missing slopes; the shape to go on with.
QV_API CrossSectionShapePtr MergeIntoShape(CrossSectionCollection& collection, const CrossSectionShapePtr& shape,
                                           const CrossSectionPolyline& polyline);
QV_API void ReleaseShapePolylines(CrossSectionCollection& collection);
QV_API bool FillCrossSectionSet(CrossSectionCollection& collection, QVAlignmentPart* part,
                                const CrossSectionShapeEntries& left, const CrossSectionShapeEntries& right);
QV_API void WriteCrossSections(CrossSectionCollection& collection);

} // namespace zvl::qv
