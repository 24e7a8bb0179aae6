#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>

namespace zvl::qv {

class QVLayer;

// A georeferenced plane or raster (object kind 15), held by datasets as shared pointers and
// found by its second name.
class QV_API QVRaster : public QVDataItem, public QVSecondName
{
public:
    QVRaster() = default;
    QVRaster(const QVRaster&) = delete;
    QVRaster& operator=(const QVRaster&) = delete;
    ~QVRaster() override = default;

    virtual std::uint32_t GetObjectType() const { return 15; }

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    std::uint32_t GetValue() const { return m_value; }
    void SetValue(std::uint32_t value) { m_value = value; }
    const QVCoordRecord& GetPosition() const { return m_position; }
    void SetPosition(const QVCoordRecord& position) { m_position = position; }

    // Names, layer, value and position; the layer stays the source's.
    void CopyFrom(const QVRaster& source);

private:
    QVLayer* m_layer = nullptr;
    std::uint32_t m_value = 0;
    QVCoordRecord m_position{2, 5};
};

// A grid: a raster found by the same name.
class QV_API QVGrid : public QVRaster
{
public:
    QVGrid() = default;
    ~QVGrid() override = default;
};

} // namespace zvl::qv
