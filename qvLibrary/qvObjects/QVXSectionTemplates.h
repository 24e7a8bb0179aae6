#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zvl::qv {

class QVDataCloner;

// One point of a cross-section template: offset (value 0) and elevation (value 1).
class QV_API QVXSectionTemplatePoint : public QVNamedObject
{
public:
    QVXSectionTemplatePoint() = default;
    QVXSectionTemplatePoint(const QVXSectionTemplatePoint&) = default;
    QVXSectionTemplatePoint& operator=(const QVXSectionTemplatePoint&) = default;
    ~QVXSectionTemplatePoint() override = default;

    virtual void SetFlags(std::uint32_t flags) { m_flags = flags; }
    virtual std::uint32_t GetFlags() const { return m_flags; }

    double GetValue(int index) const { return index == 0 ? m_offset : index == 1 ? m_elevation : 0.0; }
    void SetValue(int index, double value);
    std::uint32_t GetFirstNumber() const { return m_firstNumber; }
    void SetFirstNumber(std::uint32_t n) { m_firstNumber = n; }
    std::uint32_t GetSecondNumber() const { return m_secondNumber; }
    void SetSecondNumber(std::uint32_t n) { m_secondNumber = n; }

    bool GetFlag0() const { return (m_flags & 1u) != 0; }
    bool GetFlag1() const { return (m_flags & 2u) != 0; }
    bool GetFlag2() const { return (m_flags & 4u) != 0; }
    bool IsFlag1Given() const { return (m_flags & 8u) != 0; }
    bool IsFlag0Given() const { return (m_flags & 16u) != 0; }
    void SetFlag0(bool on) { m_flags = (on ? (m_flags | 1u) : (m_flags & ~1u)) | 16u; }
    void SetFlag1(bool on) { m_flags = (on ? (m_flags | 2u) : (m_flags & ~2u)) | 8u; }
    void SetFlag2(bool on) { m_flags = on ? (m_flags | 4u) : (m_flags & ~4u); }

    QVXSectionTemplatePoint* Clone() const { return new QVXSectionTemplatePoint(*this); }

private:

    double m_offset = 0.0;
    double m_elevation = 0.0;
    std::uint32_t m_firstNumber = 0;
    std::uint32_t m_flags = 3;
    std::uint32_t m_secondNumber = 0;
};

// A cross-section shape: a chain of points with a name, a key, two side slopes and a number.
class QV_API QVXSectionTemplate : public QVNamedObject, public QVSecondName
{
public:
    QVXSectionTemplate() = default;
    QVXSectionTemplate(const QVXSectionTemplate&) = delete;
    QVXSectionTemplate& operator=(const QVXSectionTemplate&) = delete;
    ~QVXSectionTemplate() override;

    virtual void SetSlope(int index, double slope);
    virtual double GetSlope(int index) const;

    // The key is the second name.
    const zvl::WString& GetKey() const { return GetSecondName(); }
    void SetKey(const zvl::WString& key) { SetSecondName(key); }
    std::uint32_t GetNumber() const { return m_number; }
    void SetNumber(std::uint32_t number) { m_number = number; }

    // Take ownership; null is ignored.
    void AddPoint(QVXSectionTemplatePoint* point);
    void InsertPoint(int index, QVXSectionTemplatePoint* point);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    QVXSectionTemplatePoint* GetPoint(int index) const;
    double GetOffsetStep(int index) const;
    double GetElevationStep(int index) const;
    void ConvertLastSegmentToSlope();
    // Running sums: steps from the previous point become absolute values.
    void Accumulate(bool offsets, bool elevations);
    void SortByOffset();
    // Negative offsets become positive; with reorder each is moved after the last point not beyond it.
    void MirrorNegativeOffsets(bool reorder);
    void ShiftElevations(double d);
    // Moves the points of negative offset (and a copy of those at 0) into a new template owned by
    // the caller; null when there are none.
    QVXSectionTemplate* SplitNegativeSide();
    // Index of the first point of equal offset, elevation and name, or -1.
    int FindPoint(const QVXSectionTemplatePoint* point) const;
    double GetCentreElevation() const;
    // Compares names and points to 3 decimals; with adjust a missing zero end point of the other is
    // copied into this template first.
    bool IsSameAs(const QVXSectionTemplate* other, bool adjust);

    void CopyFrom(const QVXSectionTemplate* source);
    QVXSectionTemplate* Clone() const;

private:
    std::vector<QVXSectionTemplatePoint*> m_points;
    double m_slopes[2] = {0.0, 0.0};
    std::uint32_t m_number = 0xFFFFFFFFu;
};

// The root container's templates by key; a template displaced by a later one of the same key
// stays owned here.
class QV_API QVXSectionTemplates
{
public:
    explicit QVXSectionTemplates(bool flag) : m_flag(flag) {}
    QVXSectionTemplates(const QVXSectionTemplates&) = delete;
    QVXSectionTemplates& operator=(const QVXSectionTemplates&) = delete;
    virtual ~QVXSectionTemplates();

    // Takes ownership; an empty key becomes the template's name.
    void Add(QVXSectionTemplate* tmpl);
    QVXSectionTemplate* Find(const zvl::WString& key) const;
    void Remove(const zvl::WString& key);
    int GetCount() const { return static_cast<int>(m_map.size()); }
    // Hands every template to the cloner's template copy.
    void Clone(QVDataCloner* cloner) const;
    // Last segment of every filed template, in key order, becomes its end slope.
    void ConvertLastSegmentToSlope();
    // Accumulate on every filed template in key order, then on the displaced ones.
    void AccumulateAll(bool offsets, bool elevations);
    bool GetFlag() const { return m_flag; }

private:
    struct KeyLess
    {
        bool operator()(const zvl::WString& a, const zvl::WString& b) const { return a.Compare(b) < 0; }
    };

    bool IsDisplaced(const QVXSectionTemplate* tmpl) const;

    std::map<zvl::WString, QVXSectionTemplate*, KeyLess> m_map;
    std::vector<QVXSectionTemplate*> m_displaced;
    bool m_flag = false;
};

} // namespace zvl::qv
