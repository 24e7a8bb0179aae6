// Surface triangulation and boundaries through the mathematics library's triangulator.

#include "qvUtils/QVGeometryUtils.h"

#include "qvObjects/QVCoords.h"
#include "qvObjects/QVSurface.h"
#include "zvlmath/Triangulator.h"
#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

constexpr const char* kSurfaceSource = "qvUtils/QVGeometryUtils";
constexpr int kLogBreaklineType = 3001;

constexpr int kConstraintBreakline = 0;
constexpr int kConstraintOuter = 1;
constexpr int kConstraintHole = 2;

// Maps a breakline type to a constraint type; -1 for a line the triangulation does not use.
int ConstraintType(std::uint32_t type)
{
    switch (type)
    {
    case QVBreaklineSoft:
    case QVBreaklineHard:
        return kConstraintBreakline;
    case QVBreaklineOuterBoundary:
        return kConstraintOuter;
    case QVBreaklineHole:
        return kConstraintHole;
    case QVBreaklineIgnored:
        return -1;
    default:
        // An unknown type is logged but still used as a plain breakline, so one odd line does not
        // stop the triangulation.
        zvl_err_log(kSurfaceSource, kLogBreaklineType, "");
        return kConstraintBreakline;
    }
}

std::shared_ptr<VizEvoruzize> MakeBreakline(std::uint32_t type)
{
    return std::make_shared<VizEvoruzize>(type, false);
}

// Makes one closed breakline of the given type from a loop of vertex indices.
void AddLoops(QVSurface& surface, bool add, const zvl::math::Triangulator& triangulator, bool holesWanted,
              std::vector<std::shared_ptr<VizEvoruzize>>& out)
{
    // Boundaries and holes take the same path and differ only in the triangulator's list and the
    // type given to the line. Loop indices are looked up in the surface, so the triangulator must
    // number its points as the surface does.
    const std::uint32_t count = holesWanted ? triangulator.GetHoleCount() : triangulator.GetBoundaryCount();
    for (std::uint32_t k = 0; k < count; ++k)
    {
        const std::vector<std::uint32_t>& loop = holesWanted ? triangulator.GetHole(k) : triangulator.GetBoundary(k);
        auto line = MakeBreakline(holesWanted ? QVBreaklineHole : QVBreaklineOuterBoundary);
        for (std::uint32_t index : loop)
        {
            QVCoordTriple p;
            // An index without a point in the surface is left out, and the loop closes over the
            // gap.
            if (!surface.GetPoint(static_cast<int>(index), p))
                continue;
            QVCoordRecord record(2, 5);
            record.SetXYZ(p.x, p.y, p.z);
            line->AddVertex(record);
        }
        // Counted after the lookups, because dropped points can leave too little to enclose an
        // area: a loop of four indices with two dropped has two vertices and is skipped.
        if (line->GetVertexCount() < 3)
            continue;
        line->MarkClosed(true);
        // The output vector and the surface share the same line object, so a later change through
        // one is seen through the other.
        out.push_back(line);
        if (add)
            surface.AddBreakline(line);
    }
}

} // namespace

// Feeds points and breaklines to a triangulator and then replaces the surface's points and
// triangles with its result. Until triangulation has succeeded the surface is only read, so a
// false return leaves it unchanged. The breaklines stay in the surface either way.
bool TriangulateSurface(QVSurface& surface)
{
    zvl::math::Triangulator triangulator;
    const int count = surface.GetPointCount();
    for (int i = 0; i < count; ++i)
    {
        const QVCoordTriple* p = surface.GetPoint(static_cast<std::uint32_t>(i));
        if (triangulator.AddPoint(p->x, p->y, p->z) == zvl::math::Triangulator::kNoIndex)
            return false;
    }
    bool ok = true;
    std::vector<double> points;
    for (int i = 0; i < surface.GetBreaklineCount(); ++i)
    {
        const std::shared_ptr<VizEvoruzize> line = surface.GetBreakline(i);
        if (!line)
            return false;
        // Skipped before ConstraintType is called, so its -1 never reaches the triangulator.
        if (line->GetBreaklineType() == QVBreaklineIgnored)
            continue;
        points.clear();
        for (int v = 0; v < line->GetVertexCount(); ++v)
        {
            const QVCoordRecord* record = line->GetVertex(v);
            if (!record)
            {
                // A missing vertex fails the whole call. The flag also keeps later breaklines from
                // being added, and the surface is left alone by the check after the loop.
                ok = false;
                break;
            }
            points.push_back(record->x);
            points.push_back(record->y);
            // The height comes from GetEffectiveHeight, while x and y are taken directly from the
            // record.
            points.push_back(record->GetEffectiveHeight());
        }
        // Each vertex gives three numbers, so 6 means at least two vertices. A line with one
        // vertex has 3 numbers and is passed over without failing the call.
        if (ok && points.size() >= 6)
            ok = triangulator.AddBreakline(points, ConstraintType(line->GetBreaklineType()), line->IsClosed(), 0);
    }
    if (!ok || !triangulator.Triangulate(0))
        return false;

    // Triangles go together with the points because they refer to them by index. The index is
    // cleared too, before the new points are added.
    surface.ResizeTriangles(0);
    surface.ResizePoints(0);
    surface.GetIndex().Clear();
    surface.ReservePoints(triangulator.GetPointCount());
    // Points are read back from the triangulator because its triangles are numbered by its own
    // list. Adding them in that order to the emptied surface keeps the indices a, b and c valid.
    for (std::uint32_t i = 0; i < triangulator.GetPointCount(); ++i)
    {
        double x, y, z;
        triangulator.GetPoint(i, x, y, z);
        surface.AddPoint(QVCoordTriple(x, y, z));
    }
    surface.ReserveTriangles(triangulator.GetTriangleCount());
    for (std::uint32_t i = 0; i < triangulator.GetTriangleCount(); ++i)
    {
        std::uint32_t a, b, c;
        triangulator.GetTriangle(i, a, b, c);
        surface.AddTriangle(a, b, c);
    }
    return true;
}

// Prefers outer boundaries already stored in the surface and works them out from the triangles
// only when there are none. Both vectors are appended to and never cleared, so pass them in empty
// if the result is to speak for this call alone.
bool BuildSurfaceBoundary(QVSurface& surface, bool add, std::vector<std::shared_ptr<VizEvoruzize>>& boundaries,
                          std::vector<std::shared_ptr<VizEvoruzize>>& holes)
{
    bool found = false;
    for (int i = 0; i < surface.GetBreaklineCount(); ++i)
    {
        const std::shared_ptr<VizEvoruzize> line = surface.GetBreakline(i);
        if (!line)
            continue;
        if (line->GetBreaklineType() == QVBreaklineOuterBoundary)
        {
            boundaries.push_back(line);
            found = true;
        }
        else if (line->GetBreaklineType() == QVBreaklineHole)
            holes.push_back(line);
    }
    // Holes alone do not end the search. When an outer boundary is stored, add has no effect and
    // nothing is computed.
    if (found)
        return true;

    zvl::math::Triangulator triangulator;
    const int count = surface.GetPointCount();
    for (int i = 0; i < count; ++i)
    {
        // Points go in by surface order so that the triangle indices below, and the loop indices
        // AddLoops gets back, mean the same points in both objects.
        const QVCoordTriple* p = surface.GetPoint(static_cast<std::uint32_t>(i));
        if (triangulator.AddPoint(p->x, p->y, p->z) == zvl::math::Triangulator::kNoIndex)
            return false;
    }
    for (int i = 0; i < surface.GetTriangleCount(); ++i)
    {
        std::uint32_t a, b, c;
        surface.GetTriangle(static_cast<std::uint32_t>(i), a, b, c);
        if (!triangulator.AddTriangle(a, b, c))
            return false;
    }
    if (!triangulator.BuildBoundaries())
        return false;
    // With add set the new lines become breaklines of the surface, so a later call can find the
    // outer boundary in the first loop instead of computing it again.
    AddLoops(surface, add, triangulator, false, boundaries);
    AddLoops(surface, add, triangulator, true, holes);
    return !boundaries.empty();
}

} // namespace zvl::qv
