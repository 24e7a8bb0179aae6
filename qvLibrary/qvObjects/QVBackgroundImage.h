#pragma once

#include "QVExport.h"
#include "qvDefinitions/QVExternalData.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::qv {

// A picture placed on the ground, with its image file and world file; held by shared pointers and
// found by its second name.
class QV_API QVBackgroundImage : public QVNamedObject, public QVSecondName,
                                 public std::enable_shared_from_this<QVBackgroundImage>
{
public:
    QVBackgroundImage();
    QVBackgroundImage(const QVBackgroundImage& other);
    QVBackgroundImage& operator=(const QVBackgroundImage&) = delete;
    ~QVBackgroundImage() override = default;

    virtual std::shared_ptr<QVBackgroundImage> Clone() const;
    virtual bool HasImageFile() const { return !m_imageFile.GetStoredFilePath().IsEmpty(); }
    virtual void CopyFrom(const QVBackgroundImage& source);

    // The image file passes the external-data validity test.
    bool IsValid() const { return m_imageFile.IsValid(); }
    bool HasPlacement() const;
    bool IsGeoreferenced() const { return HasPlacement(); }

    QVExternalData& GetImageFile() { return m_imageFile; }
    const QVExternalData& GetImageFile() const { return m_imageFile; }
    QVExternalData& GetWorldFile() { return m_worldFile; }
    const QVExternalData& GetWorldFile() const { return m_worldFile; }
    const QVCoord2D& GetPlacementPoint() const { return m_placement; }
    void SetPlacementPoint(const QVCoord2D& point) { m_placement = point; }
    void SetGeometry(double width, double height, double rotation, double shear);
    std::uint32_t GetUnitCode() const { return m_unitCode; }
    void SetUnitCode(std::uint32_t unit) { m_unitCode = unit; }
    void AddPoint(const QVCoordRecord& point) { m_points.push_back(point); }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }

private:
    QVExternalData m_imageFile;
    std::uint32_t m_imageKind = 0;
    std::uint32_t m_pixelWidth = 0;
    std::uint32_t m_pixelHeight = 0;
    QVExternalData m_worldFile;
    std::uint32_t m_unitCode = 27;
    QVCoord2D m_placement;
    std::vector<QVCoordRecord> m_points;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_rotation = 0.0;
    double m_shear = 0.0;
    bool m_flag = true;
    std::uint16_t m_option = 0;
    bool m_mark = false;
};

} // namespace zvl::qv
