#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::qv {

class QVAlignment;
class QVDataCloner;
class QVLayer;
class QVSurface;

// One hole of a pattern: two names, two points and a value; held by shared pointers.
class QV_API QVHole : public QVNamedObject, public QVSecondName, public std::enable_shared_from_this<QVHole>
{
public:
    QVHole() = default;
    ~QVHole() override = default;

    const QVCoordTriple& GetFirstPoint() const { return m_firstPoint; }
    const QVCoordTriple& GetSecondPoint() const { return m_secondPoint; }
    void SetFirstPoint(const QVCoordTriple& point) { m_firstPoint.SetXYZ(point.x, point.y, point.z); }
    void SetSecondPoint(const QVCoordTriple& point) { m_secondPoint.SetXYZ(point.x, point.y, point.z); }
    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

    void CopyFrom(const QVHole& source);
    std::shared_ptr<QVHole> Clone() const;

private:
    QVCoordTriple m_firstPoint;
    QVCoordTriple m_secondPoint;
    double m_value = 0.0;
};

// The root container's registry of holes, unique by non-empty name.
class QV_API QVHoleList
{
public:
    QVHoleList() = default;
    QVHoleList(const QVHoleList&) = default;
    virtual ~QVHoleList() = default;

    // False for an empty pointer, an unnamed hole or a name already held.
    bool AddHole(const std::shared_ptr<QVHole>& hole);
    std::shared_ptr<QVHole> FindHole(const zvl::WString& name) const;
    std::shared_ptr<QVHole> GetHole(std::uint64_t index) const;
    int GetHoleCount() const { return static_cast<int>(m_holes.size()); }
    // Hands every hole to the cloner, which files the copies in its target's list.
    void CloneAll(QVDataCloner* cloner) const;

private:
    std::vector<std::shared_ptr<QVHole>> m_holes;
};

// A pattern of holes in rows and columns around a reference point.
class QV_API QVHoleDictionary : public QVNamedObject, public QVSecondName, public QVIntProperty
{
public:
    QVHoleDictionary();
    // Member-wise: the holes are shared, layer, alignment and surface pointers copied as they stand.
    QVHoleDictionary(const QVHoleDictionary&) = default;
    QVHoleDictionary& operator=(const QVHoleDictionary&) = default;
    ~QVHoleDictionary() override;

    // The names live in the reference point.
    void SetName(const zvl::WString& name) override;
    const zvl::WString& GetName() const override;
    virtual void CopyFrom(const QVHoleDictionary& source, QVDataCloner* cloner);

    void SetSecondName(const zvl::WString& name) override { m_referencePoint.SetSecondName(name); }
    const zvl::WString& GetSecondName() const override { return m_referencePoint.GetSecondName(); }

    void AddHole(const std::shared_ptr<QVHole>& hole) { m_holes.push_back(hole); }
    int GetHoleCount() const { return static_cast<int>(m_holes.size()); }
    std::shared_ptr<QVHole> GetHole(int index) const;
    std::shared_ptr<QVHole> GetHoleAt(std::uint32_t row, std::uint32_t column) const;
    void ClearHoles() { m_holes.clear(); }

    void GetRows(std::uint32_t& count, std::uint32_t& value, zvl::WString& text) const;
    void SetRows(std::uint32_t count, std::uint32_t value, const zvl::WString& text);
    void GetColumns(std::uint32_t& count, std::uint32_t& value, zvl::WString& text) const;
    void SetColumns(std::uint32_t count, std::uint32_t value, const zvl::WString& text);

    double GetParameter(int index) const;
    void SetParameter(int index, double value);

    const QVCoordRecord& GetReferencePoint() const { return m_referencePoint; }
    void SetReferencePoint(const QVCoordRecord& point) { m_referencePoint = point; }
    void SetReferenceXYZ(double x, double y, double z) { m_referencePoint.SetXYZ(x, y, z); }
    const zvl::WString& GetReferenceText() const { return m_referencePoint.GetText(); }
    void SetReferenceText(const zvl::WString& text) { m_referencePoint.SetText(text); }
    const zvl::DateTime& GetReferenceTime() const { return m_referencePoint.GetTimeStamp(); }
    void SetReferenceTime(const zvl::DateTime& time) { m_referencePoint.SetTimeStamp(time); }

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    QVAlignment* GetAlignment() const { return m_alignment; }
    void SetAlignment(QVAlignment* alignment) { m_alignment = alignment; }
    QVSurface* GetSurface() const { return m_surface; }
    void SetSurface(QVSurface* surface) { m_surface = surface; }

    std::shared_ptr<QVHoleDictionary> Clone() const;

private:
    struct Layout
    {
        std::uint32_t count = 0;
        std::uint32_t value = 0;
        zvl::WString text;
    };

    QVLayer* m_layer = nullptr;
    std::vector<std::shared_ptr<QVHole>> m_holes;
    QVCoordRecord m_referencePoint{2, 5};
    Layout m_rows;
    Layout m_columns;
    double m_parameters[8] = {};
    QVAlignment* m_alignment = nullptr;
    QVSurface* m_surface = nullptr;
};

} // namespace zvl::qv
