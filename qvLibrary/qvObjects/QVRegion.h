#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVAlignment;
class QVAttributeSet;
class QVDataCloner;
class QVLayer;
class QVSurface;

// A boundary vertex of a region: x, y, z and a fourth value w.
using QVRegionVertex = QVCoordTripleEx;

// A value record of one side of a region.
struct QVRegionRecord
{
    std::int64_t number8 = 0;
    zvl::WString text;
    std::uint32_t number = 0;
};

// A region (object kind 12): a vertex sequence with an optional alignment, two optional surfaces
// and two optional value records addressed by side, and an owned attachment; the second name is
// its description. Never owns its layer, alignment or surfaces.
// Log line (source "qvObjects/QVRegion"): 40 a vertex read out of range.
class QV_API QVRegion : public QVDataItem, public QVSecondName
{
public:
    QVRegion() = default;
    QVRegion(const QVRegion&) = delete;
    QVRegion& operator=(const QVRegion&) = delete;
    ~QVRegion() override;

    virtual std::uint32_t GetObjectType() const { return 12; }

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    std::uint32_t GetValue() const { return m_value; }
    void SetValue(std::uint32_t value) { m_value = value; }
    std::uint32_t GetNumber() const { return m_number; }
    void SetNumber(std::uint32_t number) { m_number = number; }
    bool GetFlag() const { return m_flag != 0; }
    void SetFlag(bool flag) { m_flag = flag ? 1 : 0; }

    void AddVertex(const QVRegionVertex& vertex) { m_vertices.push_back(vertex); }
    int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
    // Out of range: logged, and one shared read-only default vertex (0, 0, 0, 0) is answered.
    const QVRegionVertex& GetVertex(int index) const;
    // Each vertex as a triple, in order; false as soon as the visitor refuses.
    bool VisitVertices(QVCoordVisitor& visitor);

    QVAttributeSet* GetAttachment() const { return m_attachment; }
    // Takes ownership and frees the attachment replaced; the held one again changes nothing.
    void SetAttachment(QVAttributeSet* attachment);

    bool HasAlignment() const { return m_alignment != nullptr; }
    QVAlignment* GetAlignment() const { return m_alignment; }
    void SetAlignment(QVAlignment* alignment) { m_alignment = alignment; }
    // Side true is the first record slot.
    bool HasRecord(bool side) const { return GetRecord(side) != nullptr; }
    const QVRegionRecord* GetRecord(bool side) const { return side ? m_recordTrue : m_recordFalse; }
    // A new record of that side with the argument's values (which may be the side's own record).
    void SetRecord(bool side, const QVRegionRecord& record);
    // Side true is the second surface slot.
    bool HasSurface(bool side) const { return GetSurface(side) != nullptr; }
    QVSurface* GetSurface(bool side) const { return side ? m_surfaceTrue : m_surfaceFalse; }
    void SetSurface(bool side, QVSurface* surface) { (side ? m_surfaceTrue : m_surfaceFalse) = surface; }
    // Clears the alignment and deletes both records.
    void ClearAlignment();
    void ClearSurfaces();

    // The caller owns the clone.
    QVRegion* Clone() const;
    // Appends the source's vertices to this region's; references through the cloner when given.
    void CopyFrom(const QVRegion& source, QVDataCloner* cloner);

private:
    void ClearRecords();

    QVLayer* m_layer = nullptr;
    std::uint32_t m_value = 0;
    std::vector<QVRegionVertex> m_vertices;
    QVAttributeSet* m_attachment = nullptr;
    std::uint32_t m_number = 0;
    std::uint8_t m_flag = 1;
    QVAlignment* m_alignment = nullptr;
    QVRegionRecord* m_recordTrue = nullptr;
    QVRegionRecord* m_recordFalse = nullptr;
    QVSurface* m_surfaceFalse = nullptr;
    QVSurface* m_surfaceTrue = nullptr;
};

} // namespace zvl::qv
