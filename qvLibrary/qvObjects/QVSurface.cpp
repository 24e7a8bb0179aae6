#include "qvObjects/QVSurface.h"

#include "qvObjects/QVDrawProperties.h"
#include "qvUtils/QVDataCloner.h"

#include <algorithm>

namespace zvl::qv {

VizEvoruzize::VizEvoruzize(const zvl::WString& text, bool usesReferences) : QVLine(usesReferences), m_text(text) {}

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

QVLine* VizEvoruzize::NewPiece() const
{
    auto* piece = new VizEvoruzize(m_text, UsesReferences());
    piece->CopyProperties(*this, nullptr);
    return piece;
}

// ---------------------------------------------------------------------------------------------
// QVSurface

QVSurface::~QVSurface()
{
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

void QVSurface::Clear()
{
    m_triangles.clear();
    m_points.clear();
    m_uvs.clear();
    m_breaklines.clear();
}

std::uint32_t QVSurface::AddPoint(const QVCoordTriple& point)
{
    m_points.emplace_back(point.x, point.y, point.z);
    return static_cast<std::uint32_t>(m_points.size() - 1);
}

bool QVSurface::GetPoint(int i, QVCoordTriple& out) const
{
    if (i < 0 || i >= GetPointCount())
        return false;
    const QVCoordTriple& p = m_points[static_cast<std::size_t>(i)];
    out.SetXYZ(p.x, p.y, p.z);
    return true;
}

std::uint32_t QVSurface::AddUV(const QVCoord2D& pair)
{
    m_uvs.push_back(pair);
    return static_cast<std::uint32_t>(m_uvs.size() - 1);
}

void QVSurface::RemoveHiddenTriangles()
{
    m_triangles.erase(std::remove_if(m_triangles.begin(), m_triangles.end(),
                                     [](const QVTriangle& t) { return !t.IsVisible(); }),
                      m_triangles.end());
}

void QVSurface::AddBreakline(const std::shared_ptr<VizEvoruzize>& breakline)
{
    if (breakline)
        m_breaklines.push_back(breakline);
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
    m_triangles = source.m_triangles;
    m_uvs = source.m_uvs;
    for (const QVCoordTriple& point : source.m_points)
        AddPoint(point);
    for (const auto& breakline : source.m_breaklines)
    {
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

QVSurface* QVSurface::Clone() const
{
    auto* copy = new QVSurface();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

} // namespace zvl::qv
