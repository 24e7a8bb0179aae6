#pragma once

// Elements of alignment parts: lines, arcs, spirals and points of intersection of horizontal parts,
// vertical elements and vertical curve records of vertical parts. Plain records of values; the
// geometry on them lives in the geometry utilities.
//
// Unset rules: a point never given holds the unset coordinate (largest double) and a cleared bit of the
// set-points mask; an arc value never given is NaN. Directions are in the base angle unit of
// zvl::math::Angle (degrees), azimuths clockwise from +y, except an arc's value 2 and 6 written by the
// completion (degrees as well).
// Log lines (source "qvObjects/QVAlignmentPartsDictionary"): 601 point index out of range, 602 transition
// type out of range, 603 value 8 of a type-0 curve record.

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjectBases.h"
#include "zvlutils/WString.h"

#include <cstdint>

namespace zvl::qv {

// Logs a point index out of range of an element.
QV_API void LogElementPointIndex();

class QV_API QVHorizontalElement : public QVNamedObject
{
public:
    QVHorizontalElement() = default;
    QVHorizontalElement(const QVHorizontalElement&) = delete;
    QVHorizontalElement& operator=(const QVHorizontalElement&) = delete;
    ~QVHorizontalElement() override = default;

    // 0 line, 1 arc, 2 spiral, 3 point of intersection.
    virtual std::uint32_t GetElementType() const = 0;
    virtual QVCoord2D& GetStartPoint() = 0;
    virtual QVCoord2D& GetEndPoint() = 0;
    const QVCoord2D& GetStartPoint() const { return const_cast<QVHorizontalElement*>(this)->GetStartPoint(); }
    const QVCoord2D& GetEndPoint() const { return const_cast<QVHorizontalElement*>(this)->GetEndPoint(); }
    // A new element of the same type; the element's own name is not copied.
    virtual QVHorizontalElement* Clone() const = 0;

    bool HasName() const { return !GetName().IsEmpty(); }
};

// Named points, values and set-points mask shared by lines, arcs and spirals.
template <int N, int V>
class QVPointElement : public QVHorizontalElement
{
public:
    static constexpr int PointCount = N;
    static constexpr int ValueCount = V;

    // Point index out of range: logged, point 0.
    QVCoord2D& GetPoint(int index)
    {
        if (index < 0 || index >= N)
        {
            LogElementPointIndex();
            return m_points[0];
        }
        return m_points[index];
    }
    const QVCoord2D& GetPoint(int index) const { return const_cast<QVPointElement*>(this)->GetPoint(index); }
    bool IsPointSet(int index) const
    {
        return index >= 0 && index < N && (m_setPoints & (std::uint64_t{1} << index)) != 0;
    }
    void SetPoint(int index, const QVCoord2D& point, const zvl::WString& name)
    {
        SetPoint(index, point.x, point.y, name);
    }
    void SetPoint(int index, double x, double y, const zvl::WString& name)
    {
        if (index < 0 || index >= N)
            return;
        m_points[index] = QVCoord2D(x, y);
        m_pointNames[index] = name;
        m_setPoints |= std::uint64_t{1} << index;
    }
    zvl::WString GetPointName(int index) const
    {
        return index >= 0 && index < N ? m_pointNames[index] : zvl::WString();
    }
    std::uint64_t GetSetPointsMask() const { return m_setPoints; }

    bool IsChained() const { return m_chained; }
    void SetChained() { m_chained = true; }

protected:
    zvl::WString m_pointNames[N];
    QVCoord2D m_points[N];
    double m_values[V];
    std::uint64_t m_setPoints = 0;
    bool m_chained = false;
};

// Points 0 start, 1 end. Values 0 direction, 1 length, 2 start station, 3 second length.
class QV_API QVAlignmentLine : public QVPointElement<2, 4>
{
public:
    QVAlignmentLine();
    ~QVAlignmentLine() override;

    std::uint32_t GetElementType() const override { return 0; }
    QVCoord2D& GetStartPoint() override { return m_points[0]; }
    QVCoord2D& GetEndPoint() override { return m_points[1]; }
    using QVHorizontalElement::GetEndPoint;
    using QVHorizontalElement::GetStartPoint;
    QVAlignmentLine* Clone() const override;

    void SetStartPoint(const QVCoord2D& p, const zvl::WString& name) { SetPoint(0, p, name); }
    void SetStartPoint(double x, double y, const zvl::WString& name) { SetPoint(0, x, y, name); }
    void SetEndPoint(const QVCoord2D& p, const zvl::WString& name) { SetPoint(1, p, name); }
    void SetEndPoint(double x, double y, const zvl::WString& name) { SetPoint(1, x, y, name); }
    zvl::WString GetStartPointName() const { return GetPointName(0); }
    zvl::WString GetEndPointName() const { return GetPointName(1); }

    double GetValue(int index) const { return index >= 0 && index < 4 ? m_values[index] : 0.0; }
    // Value 0 also sets the direction-given flag.
    void SetValue(int index, double value);
    bool HasDirection() const { return m_hasDirection; }
    void SetHasDirection(bool has) { m_hasDirection = has; }

private:
    bool m_hasDirection = false;
};

// Points 0 start, 1 centre, 2 end, 3 point of intersection of the tangents. Values (NaN = not given):
// 0 length, 1 radius, 2 direction at the end, 3 direction at the start, 4 start station, 5 second
// length, 6 end minus start direction.
class QV_API QVAlignmentArc : public QVPointElement<4, 7>
{
public:
    QVAlignmentArc();
    ~QVAlignmentArc() override;

    std::uint32_t GetElementType() const override { return 1; }
    QVCoord2D& GetStartPoint() override { return m_points[0]; }
    QVCoord2D& GetEndPoint() override { return m_points[2]; }
    using QVHorizontalElement::GetEndPoint;
    using QVHorizontalElement::GetStartPoint;
    QVAlignmentArc* Clone() const override;

    void SetStartPoint(const QVCoord2D& p, const zvl::WString& name) { SetPoint(0, p, name); }
    void SetStartPoint(double x, double y, const zvl::WString& name) { SetPoint(0, x, y, name); }
    void SetEndPoint(const QVCoord2D& p, const zvl::WString& name) { SetPoint(2, p, name); }
    void SetEndPoint(double x, double y, const zvl::WString& name) { SetPoint(2, x, y, name); }
    zvl::WString GetStartPointName() const { return GetPointName(0); }
    zvl::WString GetEndPointName() const { return GetPointName(2); }

    // 0.0 out of range or not given.
    double GetValue(int index) const;
    void SetValue(int index, double value)
    {
        if (index >= 0 && index < 7)
            m_values[index] = value;
    }
    bool IsValueSet(int index) const;

    bool GetRotation() const { return m_rotation; }
    void SetRotation(bool rotation) { m_rotation = rotation; }
    std::uint32_t GetDefinitionCode() const { return m_definitionCode; }
    void SetDefinitionCode(std::uint32_t code) { m_definitionCode = code; }

private:
    std::uint32_t m_definitionCode = 0;
    bool m_rotation = true;
};

// Points 0 start, 1 end, 2 point of intersection of the tangents. Values: 0 length, 1 radius at the
// start, 2 direction at the end, 3 direction at the start, 4 start station, 5 second length, 6 radius
// at the end, 7 spiral parameter. A radius of 0 is infinite.
class QV_API QVAlignmentSpiral : public QVPointElement<3, 8>
{
public:
    QVAlignmentSpiral();
    ~QVAlignmentSpiral() override;

    std::uint32_t GetElementType() const override { return 2; }
    QVCoord2D& GetStartPoint() override { return m_points[0]; }
    QVCoord2D& GetEndPoint() override { return m_points[1]; }
    using QVHorizontalElement::GetEndPoint;
    using QVHorizontalElement::GetStartPoint;
    QVAlignmentSpiral* Clone() const override;

    void SetStartPoint(const QVCoord2D& p, const zvl::WString& name) { SetPoint(0, p, name); }
    void SetStartPoint(double x, double y, const zvl::WString& name) { SetPoint(0, x, y, name); }
    void SetEndPoint(const QVCoord2D& p, const zvl::WString& name) { SetPoint(1, p, name); }
    void SetEndPoint(double x, double y, const zvl::WString& name) { SetPoint(1, x, y, name); }
    zvl::WString GetStartPointName() const { return GetPointName(0); }
    zvl::WString GetEndPointName() const { return GetPointName(1); }

    double GetValue(int index) const { return index >= 0 && index < 8 ? m_values[index] : 0.0; }
    void SetValue(int index, double value)
    {
        if (index >= 0 && index < 8)
            m_values[index] = value;
    }

    bool GetRotation() const { return m_rotation; }
    void SetRotation(bool rotation) { m_rotation = rotation; }
    // 0 to 15 (names of GetTransitionTypeName); stored without check.
    std::uint32_t GetTransitionType() const { return m_transitionType; }
    void SetTransitionType(std::uint32_t type) { m_transitionType = type; }
    // The LandXML spiral type name; another code is logged and gives "clothoid".
    zvl::WString GetTransitionTypeName() const;

private:
    std::uint32_t m_transitionType = 3;
    bool m_rotation = true;
};

// A point of intersection of tangents owning the line, spirals and arc of its bend. Values: 0 arc
// radius, 1 entry spiral length, 2 exit spiral length.
class QV_API QVAlignmentPI : public QVHorizontalElement
{
public:
    explicit QVAlignmentPI(bool flag = false);
    ~QVAlignmentPI() override;

    std::uint32_t GetElementType() const override { return 3; }
    QVCoord2D& GetStartPoint() override { return m_point; }
    // The exit spiral's end, else the arc's, else the entry spiral's, else the line's, else the point.
    QVCoord2D& GetEndPoint() override;
    using QVHorizontalElement::GetEndPoint;
    using QVHorizontalElement::GetStartPoint;
    QVAlignmentPI* Clone() const override;

    const QVCoord2D& GetPoint() const { return m_point; }
    void SetPoint(const QVCoord2D& point) { m_point = point; }
    double GetValue(int index) const { return index >= 0 && index < 3 ? m_values[index] : 0.0; }
    void SetValue(int index, double value)
    {
        if (index >= 0 && index < 3)
            m_values[index] = value;
    }
    bool GetFlag() const { return m_flag; }

    // The setters take ownership and free the element they replace.
    QVAlignmentLine* GetLine() const { return m_line; }
    void SetLine(QVAlignmentLine* line);
    QVAlignmentSpiral* GetEntrySpiral() const { return m_entrySpiral; }
    void SetEntrySpiral(QVAlignmentSpiral* spiral);
    QVAlignmentArc* GetArc() const { return m_arc; }
    void SetArc(QVAlignmentArc* arc);
    QVAlignmentSpiral* GetExitSpiral() const { return m_exitSpiral; }
    void SetExitSpiral(QVAlignmentSpiral* spiral);

private:
    QVCoord2D m_point;
    double m_values[3] = {0.0, 0.0, 0.0};
    QVAlignmentLine* m_line = nullptr;
    QVAlignmentSpiral* m_entrySpiral = nullptr;
    QVAlignmentArc* m_arc = nullptr;
    QVAlignmentSpiral* m_exitSpiral = nullptr;
    bool m_flag = false;
};

// Values 0 to 11; the meaning per type is the conversion's.
class QV_API QVVerticalCurveRecord
{
public:
    explicit QVVerticalCurveRecord(std::uint32_t type);
    QVVerticalCurveRecord(const QVVerticalCurveRecord& other) = default;
    QVVerticalCurveRecord& operator=(const QVVerticalCurveRecord& other) = default;
    virtual ~QVVerticalCurveRecord();

    std::uint32_t GetType() const { return m_type; }
    // Value 8 of a type-0 record is logged and still returned.
    double GetValue(int index) const;
    void SetValue(int index, double value)
    {
        if (index >= 0 && index < 12)
            m_values[index] = value;
    }
    QVVerticalCurveRecord* Clone() const { return new QVVerticalCurveRecord(*this); }

private:
    std::uint32_t m_type;
    double m_values[12] = {};
};

// Values: 0 station of the vertex, 1 elevation, 2 curve length, 3 and 4 curve parameters.
class QV_API QVVerticalElement
{
public:
    explicit QVVerticalElement(std::uint32_t type);
    QVVerticalElement(const QVVerticalElement&) = delete;
    QVVerticalElement& operator=(const QVVerticalElement&) = delete;
    virtual ~QVVerticalElement();

    std::uint32_t GetType() const { return m_type; }
    double GetValue(int index) const { return index >= 0 && index < 5 ? m_values[index] : 0.0; }
    void SetValue(int index, double value)
    {
        if (index >= 0 && index < 5)
            m_values[index] = value;
    }
    void SetStationAndElevation(double station, double elevation)
    {
        m_values[0] = station;
        m_values[1] = elevation;
    }
    QVVerticalCurveRecord* GetCurveRecord() const { return m_record; }
    // Takes ownership and frees the record it replaces.
    void SetCurveRecord(QVVerticalCurveRecord* record);
    // Type, values and a copy of the curve record.
    QVVerticalElement* Clone() const;

private:
    std::uint32_t m_type;
    double m_values[5] = {};
    QVVerticalCurveRecord* m_record = nullptr;
};

} // namespace zvl::qv
