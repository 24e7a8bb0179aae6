/*
 * Implements the breakline object and the triangulated surface that holds it. A surface keeps its
 * vertices in a list and refers to them by position: triangles store those numbers and the spatial
 * index is fed the same ones, so list and index have to be filled and cleared together. Copying
 * therefore empties the target first and re-adds the vertices in source order. Breaklines are held
 * by shared pointer and may be split on entry, draw properties are owned, and the layer is a plain
 * pointer that is not freed here.
 */
#include "qvObjects/QVSurface.h"

#include "qvObjects/QVDrawProperties.h"
#include "qvUtils/QVDataCloner.h"

#include "zvlutils/Log.h"

#include <algorithm>
#include <cfloat>

namespace zvl::qv {

VizEvoruzize::VizEvoruzize(const zvl::WString& text, bool usesReferences) : QVLine(usesReferences), m_text(text) {}

// The type is stored directly, so unlike SetBreaklineType this does not mark types 2 and 3 closed.
VizEvoruzize::VizEvoruzize(std::uint32_t type, bool usesReferences) : QVLine(usesReferences), m_type(type) {}

VizEvoruzize::~VizEvoruzize() { delete m_attached; }

void VizEvoruzize::SetBreaklineType(std::uint32_t type)
{
    m_type = type;
    if (type == QVBreaklineOuterBoundary || type == QVBreaklineHole)
        MarkClosed(true);
}

void VizEvoruzize::SetAttachedObject(QVInterface* object)
{
    // Without this test, passing the held object again would delete it and then keep a dangling
    // pointer.
    if (object == m_attached)
        return;
    delete m_attached;
    m_attached = object;
}

void VizEvoruzize::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVLine::CopyFrom(source, cloner);
    // A source that is some other kind of line still supplies the line part; type and text then
    // stay as they were.
    if (const auto* breakline = dynamic_cast<const VizEvoruzize*>(&source))
    {
        m_type = breakline->m_type;
        m_text = breakline->m_text;
    }
}

void VizEvoruzize::CopyProperties(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVLine::CopyProperties(source, cloner);
    if (const auto* breakline = dynamic_cast<const VizEvoruzize*>(&source))
    {
        m_type = breakline->m_type;
        m_text = breakline->m_text;
    }
}

// The constructor used here leaves the type at 0; CopyProperties then brings in the real one. The
// caller owns the returned object.
QVLine* VizEvoruzize::NewPiece() const
{
    auto* piece = new VizEvoruzize(m_text, UsesReferences());
    piece->CopyProperties(*this, nullptr);
    return piece;
}

// ---------------------------------------------------------------------------------------------
// QVSurface

namespace {
constexpr const char* kSurfaceSource = "qvObjects/QVSurface";
constexpr int kLogIndexRefused = 1;
constexpr std::uint32_t kSurfaceIndexCapacity = 16;
} // namespace

// The index receives a pointer to this surface. It is the last member declared, so the vertex list
// already exists when it is built and still exists when it is destroyed.
QVSurface::QVSurface() : m_index(this, kSurfaceIndexCapacity) {}

QVSurface::~QVSurface()
{
    m_index.Clear();
    delete m_areaStyle;
    delete m_lineStyle;
}

void QVSurface::SetName(const zvl::WString& name)
{
    zvl::WString trimmed(name);
    trimmed.TrimLeft();
    trimmed.TrimRight();
    QVNamedObject::SetName(trimmed);
}

// Name, layer and draw properties survive; only the geometry and its index go.
void QVSurface::Clear()
{
    m_triangles.clear();
    m_points.clear();
    m_uvs.clear();
    m_breaklines.clear();
    m_index.Clear();
}

void QVSurface::ClearCoordinateList(std::vector<QVCoordTriple>& list) { list.clear(); }

// The vertex must be in the list before its number goes to the index, which works on numbers
// rather than coordinates. If the index refuses it, the vertex stays and its number is still
// returned, so triangles can use it.
std::uint32_t QVSurface::AddPoint(const QVCoordTriple& point)
{
    m_points.emplace_back(point.x, point.y, point.z);
    const auto index = static_cast<std::uint32_t>(m_points.size() - 1);
    if (!m_index.Insert(index))
        zvl_err_log(kSurfaceSource, kLogIndexRefused, "");
    return index;
}

std::uint32_t QVSurface::FindPoint(const QVCoordTriple& point) { return m_index.Find(point); }

void QVSurface::GetExtent(QVCoordTriple& minimum, QVCoordTriple& maximum) const
{
    // The maximum is DBL_MAX as well, so callers have to test for the unset value before computing
    // a size from the corners.
    if (m_index.GetRootStep() == 0)
    {
        minimum = QVCoordTriple(DBL_MAX, DBL_MAX, DBL_MAX);
        maximum = QVCoordTriple(DBL_MAX, DBL_MAX, DBL_MAX);
        return;
    }
    m_index.GetCorners(minimum, maximum);
}

void QVSurface::ResizePoints(std::size_t n)
{
    // Triangles that use a cut vertex are not touched; their indices are then out of range, a case
    // SortTriangles allows for.
    if (n < m_points.size())
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(n), m_points.end());
    while (m_points.size() < n)
        m_points.emplace_back(DBL_MAX, DBL_MAX, DBL_MAX);
}

void QVSurface::ResizeTriangles(std::size_t n)
{
    if (n < m_triangles.size())
        m_triangles.erase(m_triangles.begin() + static_cast<std::ptrdiff_t>(n), m_triangles.end());
    else
        m_triangles.resize(n);
}

namespace {

// p before q in the tolerance order.
bool VertexBefore(const QVCoordTriple& p, const QVCoordTriple& q, double tolerance)
{
    // Coordinates closer than the tolerance count as equal and the next axis decides. With
    // tolerance 0.01, x values 0 and 0.008 tie, 0.008 and 0.016 tie, yet 0 comes before 0.016, so
    // ties are not transitive. NaN makes each comparison false and also acts as a tie.
    if (q.x - tolerance > p.x)
        return true;
    if (p.x > q.x + tolerance)
        return false;
    if (q.y - tolerance > p.y)
        return true;
    if (p.y > q.y + tolerance)
        return false;
    return q.z - tolerance > p.z;
}

} // namespace

void QVSurface::SortTriangles(double tolerance)
{
    const std::size_t count = m_points.size();
    // Has to hold before the vertex comparison runs, since that reads the vertex list unchecked.
    auto inRange = [count](const QVTriangle& t) { return t.v[0] < count && t.v[1] < count && t.v[2] < count; };
    auto before = [&](std::uint32_t a, std::uint32_t b) { return VertexBefore(m_points[a], m_points[b], tolerance); };
    for (QVTriangle& t : m_triangles)
    {
        if (!inRange(t))
            continue;
        // Three compare-and-swap steps sort the corners. If vertices 3, 5 and 7 lie in ascending
        // order, corners (7, 3, 5) stay, become (3, 7, 5), then (3, 5, 7). An odd number of swaps
        // reverses the triangle's winding.
        if (before(t.v[2], t.v[1]))
            t.SwapVertices(1, 2);
        if (before(t.v[1], t.v[0]))
            t.SwapVertices(0, 1);
        if (before(t.v[2], t.v[1]))
            t.SwapVertices(1, 2);
    }
    // A merge sort: the tolerance order is not a strict weak ordering, and the merge stays within
    // its ranges whatever the comparator answers. Out-of-range triangles compare after all others.
    auto less = [&](const QVTriangle& a, const QVTriangle& b) {
        const bool ga = inRange(a);
        const bool gb = inRange(b);
        if (!ga || !gb)
            return ga && !gb;
        for (int k = 0; k < 3; ++k)
        {
            if (before(a.v[k], b.v[k]))
                return true;
            if (before(b.v[k], a.v[k]))
                return false;
        }
        return false;
    };
    const std::size_t n = m_triangles.size();
    std::vector<std::uint32_t> order(n);
    std::vector<std::uint32_t> buffer(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<std::uint32_t>(i);
    // Each pass merges neighbouring runs of the given width. With 5 triangles the widths are 1, 2
    // and 4; in the last pass run 0..3 meets the single entry 4, and the clamped bounds keep a
    // short or missing right run within the list.
    for (std::size_t width = 1; width < n; width *= 2)
    {
        for (std::size_t lo = 0; lo < n; lo += 2 * width)
        {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo;
            std::size_t j = mid;
            std::size_t k = lo;
            // The right entry is taken only when strictly less, so ties keep their earlier order.
            while (i < mid && j < hi)
                buffer[k++] = less(m_triangles[order[j]], m_triangles[order[i]]) ? order[j++] : order[i++];
            while (i < mid)
                buffer[k++] = order[i++];
            while (j < hi)
                buffer[k++] = order[j++];
        }
        order.swap(buffer);
    }
    // Builds a new list because push_back uses the copy constructor, which carries the visible
    // flag; moving triangles by assignment would leave the flags behind. Triangle numbers held
    // from before the sort no longer fit.
    std::vector<QVTriangle> sorted;
    sorted.reserve(n);
    for (std::uint32_t i : order)
        sorted.push_back(m_triangles[i]);
    m_triangles.swap(sorted);
}

bool QVSurface::GetPoint(int i, QVCoordTriple& out) const
{
    if (i < 0 || i >= GetPointCount())
        return false;
    // A plain copy: the index needs the coordinates as stored, NaN included.
    const QVCoordTriple& p = m_points[static_cast<std::size_t>(i)];
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
    return true;
}

std::uint32_t QVSurface::AddUV(const QVCoord2D& pair)
{
    m_uvs.push_back(pair);
    return static_cast<std::uint32_t>(m_uvs.size() - 1);
}

void QVSurface::RemoveHiddenTriangles()
{
    // Triangle assignment copies indices only, so the flag is carried by hand.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_triangles.size(); ++i)
    {
        if (!m_triangles[i].IsVisible())
            continue;
        m_triangles[kept] = m_triangles[i];
        // With flags 1, 0, 1 the third triangle lands in slot 1, which still carries the hidden
        // flag of the one it overwrites.
        m_triangles[kept].visible = 1;
        ++kept;
    }
    m_triangles.erase(m_triangles.begin() + static_cast<std::ptrdiff_t>(kept), m_triangles.end());
}

// One call can add several entries, as the line may be split into pieces.
void QVSurface::AddBreakline(const std::shared_ptr<VizEvoruzize>& breakline)
{
    if (!breakline)
        return;
    std::vector<QVDataObject*> pieces;
    QVLine::SplitAtClosures(breakline.get(), pieces);
    m_breaklines.push_back(breakline);
    // Starts at 1 because the breakline itself was already added under its own shared pointer.
    // Later pieces are raw pointers owned here: each is either adopted by the list or deleted.
    for (std::size_t i = 1; i < pieces.size(); ++i)
    {
        auto* piece = dynamic_cast<VizEvoruzize*>(pieces[i]);
        if (piece)
            m_breaklines.emplace_back(piece);
        else
            delete pieces[i];
    }
}

std::shared_ptr<VizEvoruzize> QVSurface::GetBreakline(int i) const
{
    if (i < 0 || i >= GetBreaklineCount())
        return nullptr;
    return m_breaklines[static_cast<std::size_t>(i)];
}

void QVSurface::SetLineDrawProperties(QVLineDrawProperties* properties)
{
    if (properties == m_lineStyle)
        return;
    delete m_lineStyle;
    m_lineStyle = properties;
}

void QVSurface::SetAreaDrawProperties(QVAreaDrawProperties* properties)
{
    if (properties == m_areaStyle)
        return;
    delete m_areaStyle;
    m_areaStyle = properties;
}

void QVSurface::CopyFrom(const QVSurface& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    Clear();
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    SetDateTime(source.GetDateTime());
    m_triangles.reserve(source.m_triangles.size());
    for (const QVTriangle& t : source.m_triangles)
        m_triangles.push_back(t);
    m_uvs = source.m_uvs;
    // Goes through AddPoint so that this surface's own index is filled too. As the list was just
    // emptied, each vertex gets the number it has in the source and the copied triangles stay
    // valid.
    for (const QVCoordTriple& point : source.m_points)
        AddPoint(point);
    for (const auto& breakline : source.m_breaklines)
    {
        // Without a cloner both surfaces share the same breakline objects, so a later change to
        // one shows in both.
        if (!cloner)
        {
            AddBreakline(breakline);
            continue;
        }
        auto copy = std::make_shared<VizEvoruzize>(breakline->GetBreaklineType(), breakline->UsesReferences());
        copy->CopyFrom(*breakline, cloner);
        AddBreakline(copy);
    }
    if (source.m_layer)
    {
        m_layer = cloner ? cloner->CloneObject(source.m_layer) : source.m_layer;
    }
    if (source.m_lineStyle)
        SetLineDrawProperties(source.m_lineStyle->Clone(cloner));
    if (source.m_areaStyle)
        SetAreaDrawProperties(source.m_areaStyle->Clone(cloner));
}

// Passing no cloner means the copy shares breaklines and layer with this surface but gets its own
// points, triangles and draw properties. The caller owns the result.
QVSurface* QVSurface::Clone() const
{
    auto* copy = new QVSurface();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

} // namespace zvl::qv
