#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVSurface.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVDrawProperties;
class QVLayer;
class QVLineDrawProperties;

// A plane (object kind 15): placed by its own position or by a referenced point, with an outline,
// drawing styles and stored settings. Held by datasets as shared pointers, found by its second name.
// Owns its three draw properties; never its layer or its point reference.
class QV_API QVPlane : public QVDataItem, public QVSecondName, public QVDateStamp
{
public:
    QVPlane() = default;
    // A plane owns its draw properties; copies go through CopyFrom or Clone.
    QVPlane(const QVPlane&) = delete;
    QVPlane& operator=(const QVPlane&) = delete;
    ~QVPlane() override;

    virtual std::uint32_t GetObjectType() const { return 15; }

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    std::uint32_t GetValue() const { return m_value; }
    void SetValue(std::uint32_t value) { m_value = value; }
    // 0 shown, 1 hidden, 2 as the layer says.
    std::uint32_t GetVisibilityMode() const { return m_visibility; }
    void SetVisibilityMode(std::uint32_t mode) { m_visibility = mode; }
    bool IsVisible() const;

    // Draw properties 0, 1 and 2: null out of range. Setting takes ownership in every case and
    // frees the one replaced (the held object again changes nothing). An object that cannot be
    // held (index outside 0..2, or one the plane holds elsewhere: another slot, the outline's style)
    // changes nothing on the plane and is deleted, unless the plane already holds it.
    QVDrawProperties* GetDrawProperties(int index) const;
    void SetDrawProperties(int index, QVDrawProperties* properties);

    // The referenced point's record when there is a reference, else the plane's own.
    const QVCoordRecord& GetPosition() const;
    // Copies the record into the own position and clears the point reference.
    void SetPosition(const QVCoordRecord& position);
    QVDataObject* GetPointReference() const { return m_pointRef; }
    void SetPointReference(QVDataObject* object) { m_pointRef = object; }
    bool HasPointReference() const { return m_pointRef != nullptr; }
    double GetHeight() const { return GetPosition().GetHeight(); }

    std::shared_ptr<QVLine> GetOutline() const { return m_outline; }
    // With draw properties and a non-empty outline, the outline takes them as its own style. The
    // properties are taken in every case: without an outline, or when the plane already holds them
    // elsewhere (a slot, the old outline's style), they are not set, and deleted unless held.
    void SetOutline(const std::shared_ptr<QVLine>& outline, QVLineDrawProperties* properties = nullptr);
    QVDrawProperties* GetOutlineDrawProperties() const;

    void GetVector(double& a, double& b, double& c) const;
    void SetVector(double a, double b, double c);
    double GetFactor1() const { return m_factor1; }
    void SetFactor1(double value) { m_factor1 = value; }
    double GetFactor2() const { return m_factor2; }
    void SetFactor2(double value) { m_factor2 = value; }
    double GetFactor3() const { return m_factor3; }
    void SetFactor3(double value) { m_factor3 = value; }
    double GetOffset() const { return m_offset; }
    void SetOffset(double value) { m_offset = value; }
    bool GetFlag1() const { return m_flag1 != 0; }
    void SetFlag1(bool flag) { m_flag1 = flag ? 1 : 0; }
    bool GetFlag2() const { return m_flag2 != 0; }
    void SetFlag2(bool flag) { m_flag2 = flag ? 1 : 0; }
    bool GetFlag3() const { return m_flag3 != 0; }
    void SetFlag3(bool flag) { m_flag3 = flag ? 1 : 0; }
    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }

    // The own position (unless a point reference places the plane), then the outline.
    bool VisitCoords(QVCoordVisitor& visitor);

    QVPlane* Clone() const;
    // References through the cloner when given, else shared; draw properties are always copies.
    void CopyFrom(const QVPlane& source, QVDataCloner* cloner);

private:
    // One of the three draw properties or the outline's style.
    bool Holds(const QVDrawProperties* properties) const;

    QVLayer* m_layer = nullptr;
    std::uint32_t m_value = 0;
    std::uint32_t m_visibility = 0;
    QVDrawProperties* m_drawProperties[3] = {nullptr, nullptr, nullptr};
    QVCoordRecord m_position{2, 5};
    QVDataObject* m_pointRef = nullptr;
    std::shared_ptr<QVLine> m_outline;
    double m_vector[3] = {0.0, 0.0, 0.0};
    double m_factor1 = 1.0;
    double m_factor2 = 1.0;
    std::uint8_t m_flag1 = 1;
    double m_factor3 = 1.0;
    double m_offset = 0.0;
    zvl::WString m_text;
    std::uint8_t m_flag2 = 1;
    std::uint8_t m_flag3 = 1;
};

using QVRaster = QVPlane;

// A plane with a row-major grid of values; the value list always holds rows × columns values.
class QV_API QVGrid : public QVPlane
{
public:
    QVGrid() = default;
    ~QVGrid() override = default;

    // Keeps stored values at their list positions; new positions take the fill value. When the
    // storage cannot be had, logs (source "qvObjects/QVGrid", line 110) and leaves the grid as it
    // was.
    void SetSize(std::uint16_t rows, std::uint16_t columns, double fill);
    std::uint16_t GetRowCount() const { return m_rows; }
    std::uint16_t GetColumnCount() const { return m_columns; }
    std::uint64_t GetValueCount() const { return m_values.size(); }
    bool GetValue(std::uint16_t row, std::uint32_t column, double& value) const
    {
        if (row >= m_rows || column >= m_columns)
            return false;
        // The value list always holds rows × columns values, so every cell inside the grid has one.
        value = m_values[static_cast<std::size_t>(row) * m_columns + column];
        return true;
    }
    void SetValue(std::uint16_t row, std::uint32_t column, double value)
    {
        if (row >= m_rows || column >= m_columns)
            return;
        m_values[static_cast<std::size_t>(row) * m_columns + column] = value;
    }
    double GetRowSpacing() const { return m_rowSpacing; }
    void SetRowSpacing(double spacing) { m_rowSpacing = spacing; }
    double GetColumnSpacing() const { return m_columnSpacing; }
    void SetColumnSpacing(double spacing) { m_columnSpacing = spacing; }

    QVGrid* Clone() const;
    void CopyFrom(const QVGrid& source, QVDataCloner* cloner);

private:
    std::uint16_t m_rows = 0;
    std::uint16_t m_columns = 0;
    double m_rowSpacing = 0.0;
    double m_columnSpacing = 0.0;
    std::vector<double> m_values;
};

} // namespace zvl::qv
