#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVSurface.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVDataCloner;

// A surface whose points can each carry a second point, in a list parallel to the points.
class QV_API QVPairedPointSurface : public QVSurface
{
public:
    QVPairedPointSurface() = default;
    ~QVPairedPointSurface() override = default;

    void CopyFrom(const QVSurface& source, QVDataCloner* cloner) override;

    std::uint32_t AddPairedPoint(const QVCoordTriple& triple);
    std::uint32_t AddPoint(const QVCoordTriple& point) { return QVSurface::AddPoint(point); }
    std::uint32_t AddPoint(const QVCoordTriple& point, const QVCoordTriple& paired);
    std::uint32_t AddPoint(const QVCoordTriple& point, const QVCoord2D& value);
    std::uint32_t AddPoint(const QVCoordTriple& point, const QVCoordTriple& paired, const QVCoord2D& value);
    // The surface's own point accessors.
    using QVSurface::GetPoint;
    // Null for an index at or past the list's size.
    const QVCoordTriple* GetPairedPoint(std::uint32_t index) const;
    int GetPairedPointCount() const { return static_cast<int>(m_paired.size()); }
    void ReservePairedPoints(std::size_t count)
    {
        if (m_paired.capacity() < count)
            m_paired.reserve(count);
    }
    std::uint32_t GetValue() const { return m_value; }
    void SetValue(std::uint32_t value) { m_value = value; }

    QVPairedPointSurface* Clone() const;

private:
    std::vector<QVCoordTriple> m_paired;
    std::uint32_t m_value = 0;
};

} // namespace zvl::qv
