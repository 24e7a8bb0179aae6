#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/nTree.h"
#include "zvlutils/WString.h"

#include "zvlutils/DateTime.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::qv {

class QVDataCloner;

// Breakline kinds: 0 and 1 breakline, 2 outer boundary, 3 hole, 4 not used by triangulation.
enum QVBreaklineType : std::uint32_t
{
    QVBreaklineSoft = 0,
    QVBreaklineHard = 1,
    QVBreaklineOuterBoundary = 2,
    QVBreaklineHole = 3,
    QVBreaklineIgnored = 4,
};

// A surface breakline: a line of kind 6 with a text (the name of its surface), a breakline type and
// an optional attached object that it owns.
class QV_API VizEvoruzize : public QVLine
{
public:
    VizEvoruzize(const zvl::WString& text, bool usesReferences);
    VizEvoruzize(std::uint32_t type, bool usesReferences);
    ~VizEvoruzize() override;

    std::uint32_t GetObjectType() const override { return QVKindBreakline; }
    // The line's copy, then type and text; the attached object is not copied.
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;
    void CopyProperties(const QVDataObject& source, QVDataCloner* cloner) override;
    // A new breakline with this text, type, vertex form and properties, without vertices.
    QVLine* NewPiece() const override;
    virtual const zvl::WString& GetText() const { return m_text; }

    const zvl::WString& GetSurfaceName() const { return m_text; }
    std::uint32_t GetBreaklineType() const { return m_type; }
    // Types 2 and 3 also mark the line closed.
    void SetBreaklineType(std::uint32_t type);

    QVInterface* GetAttachedObject() const { return m_attached; }
    // Takes ownership and frees the object it replaces; giving the held object again changes nothing.
    void SetAttachedObject(QVInterface* object);

private:
    zvl::WString m_text;
    std::uint32_t m_type = 0;
    QVInterface* m_attached = nullptr;
};

class QVAreaDrawProperties;
class QVLayer;
class QVLineDrawProperties;

// A triangle of a surface: three vertex indices and a visible flag.
struct QV_API QVTriangle
{
    std::uint32_t v[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint8_t visible = 1;

    QVTriangle() = default;
    QVTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) : v{a, b, c} {}
    QVTriangle(const QVTriangle&) = default;
    // Assigns the three indices alone; the visible flag stays.
    QVTriangle& operator=(const QVTriangle& other)
    {
        v[0] = other.v[0];
        v[1] = other.v[1];
        v[2] = other.v[2];
        return *this;
    }
    QVTriangle* Clone() const { return new QVTriangle(*this); }
    void SwapVertices(int i, int j)
    {
        const std::uint32_t t = v[i];
        v[i] = v[j];
        v[j] = t;
    }
    // Corner 0..2; other corners read as the unset index and are not written.
    std::uint32_t GetVertex(int i) const { return i >= 0 && i < 3 ? v[i] : 0xFFFFFFFFu; }
    void SetVertex(int i, std::uint32_t index)
    {
        if (i >= 0 && i < 3)
            v[i] = index;
    }
    bool IsValid() const { return v[0] != 0xFFFFFFFFu && v[1] != 0xFFFFFFFFu && v[2] != 0xFFFFFFFFu; }
    bool IsVisible() const { return visible != 0; }
    void SetVisible(bool on) { visible = on ? 1 : 0; }
};

// A date-time of an object.
class QV_API QVDateStamp
{
public:
    virtual ~QVDateStamp() = default;
    virtual void SetDateTime(const zvl::DateTime& time) { m_time = time; }
    virtual const zvl::DateTime& GetDateTime() const { return m_time; }

private:
    zvl::DateTime m_time;
};

// A triangulated surface: vertices, triangles, per-vertex 2D pairs and breaklines.
class QV_API QVSurface : public QVNamedObject, public QVSecondName, public QVDateStamp
{
public:
    QVSurface();
    QVSurface(const QVSurface&) = delete;
    QVSurface& operator=(const QVSurface&) = delete;
    ~QVSurface() override;

    // Stores the name without white space at either end.
    void SetName(const zvl::WString& name) override;
    virtual void CopyFrom(const QVSurface& source, QVDataCloner* cloner);
    QVSurface* Clone() const;

    std::uint32_t AddPoint(const QVCoordTriple& point);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // Null at or beyond the count.
    QVCoordTriple* GetPoint(std::uint32_t i) { return i < m_points.size() ? &m_points[i] : nullptr; }
    const QVCoordTriple* GetPoint(std::uint32_t i) const { return i < m_points.size() ? &m_points[i] : nullptr; }
    bool GetPoint(int i, QVCoordTriple& out) const;
    void ReservePoints(std::size_t n) { m_points.reserve(n); }
    // Cuts the list or extends it with unset triples; the index is left alone.
    void ResizePoints(std::size_t n);
    // Index of a vertex at exactly these coordinates, or 0xFFFFFFFF.
    std::uint32_t FindPoint(const QVCoordTriple& point);
    // The index's cube around the data (not the tight box); two unset triples when it is empty.
    void GetExtent(QVCoordTriple& minimum, QVCoordTriple& maximum) const;
    const nTree& GetIndex() const { return m_index; }
    const std::vector<QVCoordTriple>& GetVertexList() const { return m_points; }
    nTree& GetIndex() { return m_index; }

    std::uint32_t AddUV(const QVCoord2D& pair);
    const QVCoord2D* GetUV(std::uint32_t i) const { return i < m_uvs.size() ? &m_uvs[i] : nullptr; }
    int GetUVCount() const { return static_cast<int>(m_uvs.size()); }
    void ReserveUVs(std::size_t n) { m_uvs.reserve(n); }

    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { m_triangles.emplace_back(a, b, c); }
    void AddTriangle(const QVTriangle& triangle) { m_triangles.push_back(triangle); }
    int GetTriangleCount() const { return static_cast<int>(m_triangles.size()); }
    const QVTriangle* GetTriangle(std::uint32_t i) const { return i < m_triangles.size() ? &m_triangles[i] : nullptr; }
    QVTriangle* GetTriangle(std::uint32_t i) { return i < m_triangles.size() ? &m_triangles[i] : nullptr; }
    // Unset indices out of range.
    void GetTriangle(std::uint32_t i, std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) const
    {
        const bool inside = i < m_triangles.size();
        a = inside ? m_triangles[i].v[0] : 0xFFFFFFFFu;
        b = inside ? m_triangles[i].v[1] : 0xFFFFFFFFu;
        c = inside ? m_triangles[i].v[2] : 0xFFFFFFFFu;
    }
    void ReserveTriangles(std::size_t n) { m_triangles.reserve(n); }
    // Cuts the list or extends it with default triangles.
    void ResizeTriangles(std::size_t n);
    // Canonical order for comparing surfaces: each triangle's vertices ascending by (x, y, z) with
    // the tolerance band, then the list by first, second and third vertex. Triangles with an index
    // outside the vertex list keep their indices and go last.
    void SortTriangles(double tolerance);
    // Erases the hidden triangles; the others keep their order.
    void RemoveHiddenTriangles();
    void PurgeRemovedTriangles() { RemoveHiddenTriangles(); }

    void AddBreakline(const std::shared_ptr<VizEvoruzize>& breakline);
    int GetBreaklineCount() const { return static_cast<int>(m_breaklines.size()); }
    std::shared_ptr<VizEvoruzize> GetBreakline(int i) const;

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    QVLayer* GetSurfaceLayer() const { return m_layer; }
    // Take ownership and free what they replace.
    void SetLineDrawProperties(QVLineDrawProperties* properties);
    void SetAreaDrawProperties(QVAreaDrawProperties* properties);
    QVLineDrawProperties* GetLineDrawProperties() const { return m_lineStyle; }
    QVAreaDrawProperties* GetAreaDrawProperties() const { return m_areaStyle; }

    // Empties triangles, vertices, 2D pairs and breaklines and clears the index.
    void Clear();
    // Destroys the elements of the vector and sets its size to 0.
    static void ClearCoordinateList(std::vector<QVCoordTriple>& list);

private:
    std::vector<QVTriangle> m_triangles;
    std::vector<QVCoordTriple> m_points;
    std::vector<QVCoord2D> m_uvs;
    std::vector<std::shared_ptr<VizEvoruzize>> m_breaklines;
    QVLayer* m_layer = nullptr;
    QVLineDrawProperties* m_lineStyle = nullptr;
    QVAreaDrawProperties* m_areaStyle = nullptr;
    nTree m_index;
};

} // namespace zvl::qv
