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

class QVCoordVisitor;

// Kinds of picture files.
enum QVImageKind : std::uint32_t
{
    QVImageKindUnknown = 0,
    QVImageKindBmp = 1,
    QVImageKindPng = 2,
    QVImageKindJpeg = 3,
    QVImageKindTiff = 4,
    QVImageKindTga = 5,
    QVImageKindPdf = 6,
};

// A picture placed on the ground, with its image file and world file; held by shared pointers and
// found by its second name. The code is never owned: its object must outlive the image.
// Log lines (source "qvObjects/QVBackgroundImage"): 310 a world file asked for a zero pixel size or
// a placement that gives no finite mapping, 320 a world file that could not be written.
class QV_API QVBackgroundImage : public QVNamedObject, public QVSecondName,
                                 public std::enable_shared_from_this<QVBackgroundImage>
{
public:
    QVBackgroundImage();
    // Copies every field, the points included (CopyFrom leaves them out).
    QVBackgroundImage(const QVBackgroundImage& other);
    QVBackgroundImage& operator=(const QVBackgroundImage& other);
    ~QVBackgroundImage() override = default;

    virtual std::shared_ptr<QVBackgroundImage> Clone() const;
    // The image file passes the external-data completeness test.
    virtual bool HasImageFile() const { return m_imageFile.IsValid(); }
    // Every field but the points; the code stays the same pointer.
    virtual void CopyFrom(const QVBackgroundImage& source);

    QVExternalData& GetImageFile() { return m_imageFile; }
    const QVExternalData& GetImageFile() const { return m_imageFile; }
    void SetImageFile(const QVExternalData& file) { m_imageFile = file; }
    QVExternalData& GetWorldFile() { return m_worldFile; }
    const QVExternalData& GetWorldFile() const { return m_worldFile; }
    void SetWorldFile(const QVExternalData& file) { m_worldFile = file; }

    void SetImageInfo(std::uint32_t kind, std::uint32_t pixelWidth, std::uint32_t pixelHeight);
    std::uint32_t GetImageKind() const { return m_imageKind; }
    std::uint32_t GetPixelWidth() const { return m_pixelWidth; }
    std::uint32_t GetPixelHeight() const { return m_pixelHeight; }
    bool HasImageInfo() const { return m_imageKind != 0 || (m_pixelWidth > 0 && m_pixelHeight > 0); }
    // By the text after the last '.', lowered (ASCII): bmp, png, jpg, tiff, tga, pdf; anything else
    // gives 0; a name without a '.' leaves the kind as it is.
    void SetImageKindFromFileName(const zvl::WString& fileName);

    std::uint32_t GetUnitCode() const { return m_unitCode; }
    void SetUnitCode(std::uint32_t unit) { m_unitCode = unit; }
    // The ground position of the lower-left corner.
    const QVCoord2D& GetPlacement() const { return m_placement; }
    void SetPlacement(const QVCoord2D& point) { m_placement = point; }
    // Replaces the caller's vector by a copy of the points.
    void GetPoints(std::vector<QVCoordRecord>& points) const;
    void SetPoints(const std::vector<QVCoordRecord>& points);

    void SetGeometry(double width, double height, double rotation, double shear);
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    // Degrees.
    double GetRotation() const { return m_rotation; }
    double GetShear() const { return m_shear; }
    // The negated rotation brought into [0, 360).
    double GetReverseRotation() const;
    bool HasPlacement() const;
    // Writes the world file of the image's file for that pixel size and stores its path as the
    // world file. Writes nothing, and leaves the world file as it was, for a zero size, a mapping
    // that is not finite, or a file that cannot be written (each logged).
    void CreateWorldFile(std::int32_t pixelWidth, std::int32_t pixelHeight);
    bool VisitPlacement(QVCoordVisitor& visitor);

    bool GetFlag() const { return m_flag != 0; }
    void SetFlag(bool flag) { m_flag = flag ? 1 : 0; }
    std::uint16_t GetOptionValue() const { return m_option; }
    void SetOptionValue(std::uint16_t value) { m_option = value; }
    bool IsMarked() const { return m_mark != 0; }
    void SetMarked() { m_mark = 1; }
    QVNamedObject* GetCode() const { return m_code; }
    void SetCode(QVNamedObject* code) { m_code = code; }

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
    std::uint8_t m_flag = 1;
    std::uint16_t m_option = 0;
    std::uint8_t m_mark = 0;
    QVNamedObject* m_code = nullptr;
};

} // namespace zvl::qv
