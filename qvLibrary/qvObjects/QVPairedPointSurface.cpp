/*
 * Adds a list of second points and one stored number to a base surface. The AddPoint overloads
 * pass the point to QVSurface first, then add the paired point, the UV value or both. CopyFrom
 * lets the base copy its part before it takes the pairs from a source that has them.
 */
#include "qvObjects/QVPairedPointSurface.h"

namespace zvl::qv {

std::uint32_t QVPairedPointSurface::AddPairedPoint(const QVCoordTriple& triple)
{
    m_paired.emplace_back(triple.x, triple.y, triple.z);
    return static_cast<std::uint32_t>(m_paired.size() - 1);
}

std::uint32_t QVPairedPointSurface::AddPoint(const QVCoordTriple& point, const QVCoordTriple& paired)
{
    // The base call's answer is dropped: the index returned counts paired points, so the first
    // pair gives 0 even after points added without one.
    QVSurface::AddPoint(point);
    return AddPairedPoint(paired);
}

std::uint32_t QVPairedPointSurface::AddPoint(const QVCoordTriple& point, const QVCoord2D& value)
{
    QVSurface::AddPoint(point);
    return AddUV(value);
}

std::uint32_t QVPairedPointSurface::AddPoint(const QVCoordTriple& point, const QVCoordTriple& paired,
                                             const QVCoord2D& value)
{
    QVSurface::AddPoint(point);
    AddPairedPoint(paired);
    return AddUV(value);
}

const QVCoordTriple* QVPairedPointSurface::GetPairedPoint(std::uint32_t index) const
{
    return index < m_paired.size() ? &m_paired[index] : nullptr;
}

void QVPairedPointSurface::CopyFrom(const QVSurface& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVSurface::CopyFrom(source, cloner);
    const auto* paired = dynamic_cast<const QVPairedPointSurface*>(&source);
    // A source of another surface type ends here: its base part is copied, while m_value and
    // m_paired stay as they were.
    if (!paired)
        return;
    m_value = paired->m_value;
    m_paired.resize(paired->m_paired.size());
    for (std::size_t i = 0; i < m_paired.size(); ++i)
    {
        m_paired[i].x = paired->m_paired[i].x;
        m_paired[i].y = paired->m_paired[i].y;
        m_paired[i].z = paired->m_paired[i].z;
    }
}

QVPairedPointSurface* QVPairedPointSurface::Clone() const
{
    auto* copy = new QVPairedPointSurface();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

} // namespace zvl::qv
