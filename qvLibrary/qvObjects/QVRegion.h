#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVAlignment;
class QVDataCloner;
class QVLayer;
class QVSurface;

// A boundary vertex of a region.
using QVRegionVertex = QVCoordTripleEx;

// A region: an outline with a layer; found by its second name.
class QV_API QVRegion : public QVDataItem, public QVSecondName
{
public:
    QVRegion() = default;
    QVRegion(const QVRegion&) = delete;
    QVRegion& operator=(const QVRegion&) = delete;
    ~QVRegion() override = default;

    virtual std::uint32_t GetObjectType() const { return 12; }

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    void AddVertex(const QVRegionVertex& vertex) { m_vertices.push_back(vertex); }
    int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
    const QVRegionVertex* GetVertex(int index) const;
    QVAlignment* GetAlignment() const { return m_alignment; }
    void SetAlignment(QVAlignment* alignment) { m_alignment = alignment; }

    // References stay the source's unless the cloner can copy them.
    void CopyFrom(const QVRegion& source, QVDataCloner* cloner);
    QVRegion* Clone() const;

private:
    QVLayer* m_layer = nullptr;
    std::uint32_t m_value = 0;
    std::vector<QVRegionVertex> m_vertices;
    std::uint32_t m_number = 0;
    bool m_flag = true;
    QVAlignment* m_alignment = nullptr;
};

} // namespace zvl::qv
