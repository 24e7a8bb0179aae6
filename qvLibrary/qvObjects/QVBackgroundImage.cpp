#include "qvObjects/QVBackgroundImage.h"

namespace zvl::qv {

QVBackgroundImage::QVBackgroundImage() : m_imageFile(L"BkgImages"), m_worldFile(L"BkgImages") {}

QVBackgroundImage::QVBackgroundImage(const QVBackgroundImage& other)
    : QVNamedObject(other), QVSecondName(other), std::enable_shared_from_this<QVBackgroundImage>(),
      m_imageFile(L"BkgImages"), m_worldFile(L"BkgImages")
{
    CopyFrom(other);
    m_points = other.m_points;
}

void QVBackgroundImage::CopyFrom(const QVBackgroundImage& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_imageFile = source.m_imageFile;
    m_imageKind = source.m_imageKind;
    m_pixelWidth = source.m_pixelWidth;
    m_pixelHeight = source.m_pixelHeight;
    m_worldFile = source.m_worldFile;
    m_unitCode = source.m_unitCode;
    m_placement = source.m_placement;
    m_width = source.m_width;
    m_height = source.m_height;
    m_rotation = source.m_rotation;
    m_shear = source.m_shear;
    m_flag = source.m_flag;
    m_option = source.m_option;
    m_mark = source.m_mark;
}

std::shared_ptr<QVBackgroundImage> QVBackgroundImage::Clone() const
{
    auto copy = std::make_shared<QVBackgroundImage>();
    copy->CopyFrom(*this);
    return copy;
}

bool QVBackgroundImage::HasPlacement() const
{
    if (!m_worldFile.GetStoredFilePath().IsEmpty())
        return true;
    if (m_height != 0.0 && m_width != 0.0)
        return true;
    if (m_rotation != 0.0 || m_shear != 0.0)
        return true;
    return m_placement.IsValid();
}

void QVBackgroundImage::SetGeometry(double width, double height, double rotation, double shear)
{
    m_width = width;
    m_height = height;
    m_rotation = rotation;
    m_shear = shear;
}

} // namespace zvl::qv
