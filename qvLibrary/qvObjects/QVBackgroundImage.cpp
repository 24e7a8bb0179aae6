/*
 * Keeps the data of a picture laid on the ground and computes its world file. The setters only
 * store, and nothing is recomputed when a field changes. CreateWorldFile joins size, rotation,
 * shear and placement into one pixel-to-ground mapping, so these and the image path have to be set
 * before it runs; it takes the pixel size from its arguments, not from the stored image info.
 * Copying runs through CopyFrom, to which the copy constructor and the assignment add the points.
 */
#include "qvObjects/QVBackgroundImage.h"

#include "zvlmath/Angle.h"
#include "zvlutils/Log.h"
#include "zvlutils/WorldFile.h"

#include <cmath>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVBackgroundImage";
constexpr int kLineWorldFileValues = 310;
constexpr int kLineWorldFileWrite = 320;

// Changes only A to Z, so the result does not depend on the locale.
wchar_t LowerAscii(wchar_t ch)
{
    return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
}

} // namespace

QVBackgroundImage::QVBackgroundImage() : m_imageFile(L"BkgImages"), m_worldFile(L"BkgImages") {}

// The sharing base starts empty, so the copy has no owner until a shared pointer takes it.
// CopyFrom is virtual, but a call from a constructor runs this class's own version.
QVBackgroundImage::QVBackgroundImage(const QVBackgroundImage& other)
    : QVNamedObject(other), QVSecondName(other), std::enable_shared_from_this<QVBackgroundImage>(),
      m_imageFile(L"BkgImages"), m_worldFile(L"BkgImages")
{
    CopyFrom(other);
    m_points = other.m_points;
}

QVBackgroundImage& QVBackgroundImage::operator=(const QVBackgroundImage& other)
{
    if (&other != this)
    {
        CopyFrom(other);
        m_points = other.m_points;
    }
    return *this;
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
    m_placement.x = source.m_placement.x;
    m_placement.y = source.m_placement.y;
    m_width = source.m_width;
    m_height = source.m_height;
    m_rotation = source.m_rotation;
    m_shear = source.m_shear;
    m_flag = source.m_flag;
    m_option = source.m_option;
    m_mark = source.m_mark;
    m_code = source.m_code;
}

// The clone has no points, because CopyFrom leaves them out; the copy constructor carries them.
std::shared_ptr<QVBackgroundImage> QVBackgroundImage::Clone() const
{
    auto copy = std::make_shared<QVBackgroundImage>();
    copy->CopyFrom(*this);
    return copy;
}

void QVBackgroundImage::SetImageInfo(std::uint32_t kind, std::uint32_t pixelWidth, std::uint32_t pixelHeight)
{
    m_imageKind = kind;
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
}

void QVBackgroundImage::SetImageKindFromFileName(const zvl::WString& fileName)
{
    const int dot = fileName.ReverseFind(L'.');
    if (dot < 0)
        return;
    std::wstring ending;
    for (int i = dot + 1; i < fileName.GetLength(); ++i)
        ending.push_back(LowerAscii(fileName[i]));
    static const struct
    {
        const wchar_t* ending;
        std::uint32_t kind;
    } kTable[] = {{L"bmp", QVImageKindBmp}, {L"png", QVImageKindPng},   {L"tga", QVImageKindTga},
                  {L"tiff", QVImageKindTiff}, {L"jpg", QVImageKindJpeg}, {L"pdf", QVImageKindPdf}};
    // Reset before the search, so that an ending outside the table cannot leave an earlier kind in
    // place. "plan.TIFF" is lowered to tiff and gives 4; "plan." has an empty ending and gives 0.
    m_imageKind = QVImageKindUnknown;
    for (const auto& entry : kTable)
        if (ending == entry.ending)
        {
            m_imageKind = entry.kind;
            return;
        }
}

void QVBackgroundImage::GetPoints(std::vector<QVCoordRecord>& points) const
{
    if (&points != &m_points)
        points = m_points;
}

void QVBackgroundImage::SetPoints(const std::vector<QVCoordRecord>& points)
{
    if (&points != &m_points)
        m_points = points;
}

void QVBackgroundImage::SetGeometry(double width, double height, double rotation, double shear)
{
    m_width = width;
    m_height = height;
    m_rotation = rotation;
    m_shear = shear;
}

double QVBackgroundImage::GetReverseRotation() const
{
    // For example, 30 becomes -30 and then 330.
    return zvl::math::WrapAngle(-m_rotation, true);
}

bool QVBackgroundImage::HasPlacement() const
{
    if (m_worldFile.IsValid())
        return true;
    // Width and height count only together: a width of 5 with a height of 0 is no size.
    if (m_height != 0.0 && m_width != 0.0)
        return true;
    if (m_rotation != 0.0 || m_shear != 0.0)
        return true;
    return m_placement.IsValid();
}

void QVBackgroundImage::CreateWorldFile(std::int32_t pixelWidth, std::int32_t pixelHeight)
{
    const double w = static_cast<double>(pixelWidth);
    const double h = static_cast<double>(pixelHeight);
    const double theta = m_rotation * 0.017453292519943295;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // S·K, then R·(S·K), then F·(R·S·K).
    const double sk00 = m_width / w;
    // Shear is a plain ratio, not an angle: each pixel row shifts x by shear times the ground
    // width of a pixel.
    const double sk01 = m_width / w * m_shear;
    const double sk10 = 0.0;
    const double sk11 = m_height / h;
    const double r00 = c * sk00 + s * sk10;
    const double r01 = c * sk01 + s * sk11;
    const double r10 = -s * sk00 + c * sk10;
    const double r11 = -s * sk01 + c * sk11;
    const double m00 = r00;
    const double m01 = r01;
    // Pixel rows count downward while ground y grows upward, so the y terms change sign.
    const double m10 = -r10;
    const double m11 = -r11;
    // The placement is the lower-left corner, but the mapping starts at the top pixel row, so it
    // steps back over all h rows. Example: 200 by 100 on 400 by 200 pixels, no rotation or shear,
    // placed at (10, 20): m11 is -0.5 and the origin is (10, 20 + 200 * 0.5) = (10, 120).
    const double x0 = m_placement.x - h * m01;
    const double y0 = m_placement.y - h * m11;
    // A zero size was already divided by above; in floating point that gives infinity or NaN,
    // which must not get past this test.
    if (pixelWidth == 0 || pixelHeight == 0 || !std::isfinite(m00) || !std::isfinite(m01) ||
        !std::isfinite(m10) || !std::isfinite(m11) || !std::isfinite(x0) || !std::isfinite(y0))
    {
        zvl_err_log(kSource, kLineWorldFileValues, "world file of \"%ls\" not written: %ls",
                    m_imageFile.GetFilePath().c_str(),
                    pixelWidth == 0 || pixelHeight == 0 ? L"the pixel size is zero" : L"the mapping is not finite");
        return;
    }
    // The two diagonal terms go first, then m01 and m10. An empty path afterwards means failure,
    // and m_worldFile is touched only once that is ruled out.
    zvl::WorldFile file(m00, m11, m01, m10, x0, y0, m_imageFile.GetFilePath());
    if (file.GetPath().IsEmpty())
    {
        zvl_err_log(kSource, kLineWorldFileWrite, "world file of \"%ls\" not written: %ls",
                    m_imageFile.GetFilePath().c_str(), file.GetError().c_str());
        return;
    }
    m_worldFile.SetFilePath(file.GetPath());
}

bool QVBackgroundImage::VisitPlacement(QVCoordVisitor& visitor)
{
    return visitor.VisitCoord2D(m_placement);
}

} // namespace zvl::qv
