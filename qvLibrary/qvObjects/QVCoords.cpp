#include "qvObjects/QVCoords.h"

#include "zvlmath/Angle.h"
#include "zvlutils/Log.h"

#include <cfloat>
#include <cmath>

namespace zvl::qv {

namespace {

constexpr const char* kSource = "qvObjects/QVCoords";
constexpr double kTripleOrderTolerance = 1e-9;
constexpr double kRecordValueTolerance = 1e-12;

bool Within(double a, double b, double t)
{
    return std::fabs(a - b) <= t;
}

bool Below(double a, double b, double t)
{
    return b - t > a;
}

bool StrictlyWithin(double a, double b, double t)
{
    return std::fabs(a - b) < t;
}

// One step of a tolerant lexicographic comparison: 1 when a is below b, 0 when within, -1 above.
int LexStep(double a, double b, double t)
{
    if (Within(a, b, t))
        return 0;
    return Below(a, b, t) ? 1 : -1;
}

bool WithinOrBelow(double a, double b, double t)
{
    return Within(a, b, t) || Below(a, b, t);
}

} // namespace

const double& GetCoordTolerance() { return QVCoordTolerance; }

const double& GetPositionTolerance() { return QVCoordTolerance; }

bool IsValidValue(double value)
{
    if (!std::isfinite(value))
        return false;
    return value != DBL_MAX && value != DBL_MIN;
}

// ---------------------------------------------------------------------------------------- QVCoord2D

bool QVCoord2D::IsValid() const
{
    return IsValidValue(x) && IsValidValue(y);
}

void QVCoord2D::Reset()
{
    x = QVUnsetValue;
    y = QVUnsetValue;
}

bool QVCoord2D::IsEqual(const QVCoord2D& other, double tol) const
{
    return StrictlyWithin(x, other.x, tol) && StrictlyWithin(y, other.y, tol);
}

bool QVCoord2D::operator==(const QVCoord2D& other) const
{
    return IsEqual(other, QVCoordTolerance);
}

bool QVCoord2D::operator<(const QVCoord2D& other) const
{
    const int sx = LexStep(x, other.x, QVCoordTolerance);
    if (sx != 0)
        return sx > 0;
    return LexStep(y, other.y, QVCoordTolerance) > 0;
}

bool QVCoord2D::operator<=(const QVCoord2D& other) const
{
    return WithinOrBelow(x, other.x, QVCoordTolerance) && WithinOrBelow(y, other.y, QVCoordTolerance);
}

QVCoord2D& QVCoord2D::operator*=(double s)
{
    x *= s;
    y *= s;
    return *this;
}

double& QVCoord2D::operator[](int i)
{
    return i <= 0 ? x : y;
}

const double& QVCoord2D::operator[](int i) const
{
    return i <= 0 ? x : y;
}

QVCoord2D* QVCoord2D::Clone() const
{
    return new QVCoord2D(x, y);
}

// ----------------------------------------------------------------------------------- QVNamedCoord2D

QVNamedCoord2D::QVNamedCoord2D(const zvl::WString& name, double x, double y) : m_position(x, y)
{
    m_name = name;
}

QVNamedCoord2D::QVNamedCoord2D(const QVNamedCoord2D& other) : QVNamedObject(), m_position(other.m_position)
{
    m_name = other.GetName();
}

QVNamedCoord2D& QVNamedCoord2D::operator=(const QVNamedCoord2D& other)
{
    if (this != &other)
    {
        SetName(other.GetName());
        m_position = other.m_position;
    }
    return *this;
}

bool QVNamedCoord2D::operator==(const QVNamedCoord2D& other) const
{
    return m_position == other.m_position && GetName().Compare(other.GetName()) == 0;
}

QVNamedCoord2D* QVNamedCoord2D::Clone() const
{
    return new QVNamedCoord2D(GetName(), m_position.x, m_position.y);
}

// ------------------------------------------------------------------------------------ QVCoordTriple

void QVCoordTriple::ClearZ()
{
    z = QVUnsetValue;
}

void QVCoordTriple::Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle)
{
    // An unset component stays unset: scaling or moving the marker would make it look like a value.
    const bool hasX = IsValidValue(x);
    const bool hasY = IsValidValue(y);
    if (hasX)
        x = x * sx + offset.x;
    if (hasY)
        y = y * sy + offset.y;
    if (IsValidValue(z))
        z = z * sz + offset.z;

    if (angle != 0.0 && hasX && hasY)
    {
        const zvl::math::Angle a(angle);
        const zvl::math::Point2D centre{offset.x, offset.y};
        const zvl::math::Point2D point{x, y};
        zvl::math::Point2D out;
        if (zvl::math::RotatePoint2D(a, centre, point, out))
        {
            x = out.x;
            y = out.y;
        }
    }
}

bool QVCoordTriple::IsValid() const
{
    return IsValidValue(x) && IsValidValue(y) && IsValidValue(z);
}

bool QVCoordTriple::IsXYValid() const
{
    return IsValidValue(x) && IsValidValue(y);
}

bool QVCoordTriple::IsZValid() const
{
    return IsValidValue(z);
}

void QVCoordTriple::Unset()
{
    x = QVUnsetValue;
    y = QVUnsetValue;
    z = QVUnsetValue;
}

void QVCoordTriple::ClearXY()
{
    x = QVUnsetValue;
    y = QVUnsetValue;
}

void QVCoordTriple::SetHasXY(bool has)
{
    if (!has)
        ClearXY();
}

void QVCoordTriple::SetHasZ(bool has)
{
    if (!has)
        ClearZ();
}

void QVCoordTriple::SetXYZ(double x_, double y_, double z_)
{
    x = x_;
    y = y_;
    if (!IsValidValue(x) || !IsValidValue(y))
        ClearXY();
    if (IsValidValue(z_))
        z = z_;
    else
        ClearZ();
}

void QVCoordTriple::SetXYZ(const QVCoordTriple& other)
{
    // Read first: other may be this object.
    const double ox = other.x;
    const double oy = other.y;
    const double oz = other.z;
    SetXYZ(ox, oy, oz);
}

double QVCoordTriple::Dot(const QVCoordTriple& b) const
{
    return x * b.x + y * b.y + z * b.z;
}

void QVCoordTriple::Cross(const QVCoordTriple& b, QVCoordTriple& out) const
{
    const double cx = b.y * z - y * b.z;
    const double cy = x * b.z - b.x * z;
    const double cz = y * b.x - x * b.y;
    out.x = cx;
    out.y = cy;
    out.z = cz;
}

void QVCoordTriple::Normalize()
{
    const double len = Length();
    x /= len;
    y /= len;
    z /= len;
}

double QVCoordTriple::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

QVCoordTriple& QVCoordTriple::operator*=(double s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

double& QVCoordTriple::operator[](int i)
{
    return i <= 0 ? x : (i == 1 ? y : z);
}

const double& QVCoordTriple::operator[](int i) const
{
    return i <= 0 ? x : (i == 1 ? y : z);
}

bool QVCoordTriple::IsEqual(const QVCoordTriple& other, double tol) const
{
    return StrictlyWithin(x, other.x, tol) && StrictlyWithin(y, other.y, tol) &&
           StrictlyWithin(z, other.z, tol);
}

bool QVCoordTriple::operator==(const QVCoordTriple& other) const
{
    return IsEqual(other, QVCoordTolerance);
}

bool QVCoordTriple::operator<(const QVCoordTriple& other) const
{
    const int sx = LexStep(x, other.x, kTripleOrderTolerance);
    if (sx != 0)
        return sx > 0;
    const int sy = LexStep(y, other.y, kTripleOrderTolerance);
    if (sy != 0)
        return sy > 0;
    return LexStep(z, other.z, kTripleOrderTolerance) > 0;
}

bool QVCoordTriple::operator<=(const QVCoordTriple& other) const
{
    return WithinOrBelow(x, other.x, QVCoordTolerance) && WithinOrBelow(y, other.y, QVCoordTolerance) &&
           WithinOrBelow(z, other.z, QVCoordTolerance);
}

QVCoordTriple* QVCoordTriple::Clone() const
{
    return new QVCoordTriple(x, y, z);
}

QVCoordTriple operator+(const QVCoordTriple& a, const QVCoordTriple& b)
{
    return QVCoordTriple(a.x + b.x, a.y + b.y, a.z + b.z);
}

QVCoordTriple operator-(const QVCoordTriple& a, const QVCoordTriple& b)
{
    return QVCoordTriple(a.x - b.x, a.y - b.y, a.z - b.z);
}

// ---------------------------------------------------------------------------------- QVCoordTripleEx

bool QVCoordTripleEx::operator<(const QVCoordTripleEx& other) const
{
    return QVCoordTriple::operator<(other) && Below(w, other.w, QVCoordTolerance);
}

QVCoordTripleEx* QVCoordTripleEx::Clone() const
{
    return new QVCoordTripleEx(x, y, z, w);
}

// ------------------------------------------------------------------------------------ QVCoordRecord

QVCoordRecord::QVCoordRecord(std::uint32_t flags, std::uint32_t coordinateType)
    : m_flags(flags), m_coordinateType(coordinateType)
{
    Reset();
}

void QVCoordRecord::ClearZ()
{
    z = QVUnsetValue;
    m_hasSecondHeight = false;
}

void QVCoordRecord::Reset()
{
    m_text.Empty();
    m_timeStamp = 0L;
    SetName(zvl::WString());
    SetSecondName(zvl::WString());
    m_hasSecondHeight = false;
    m_secondHeight = 0.0;
    m_extraInt1 = 0;
    m_bulge = 0.0;
    x = QVUnsetValue;
    y = QVUnsetValue;
    z = QVUnsetValue;
    m_scaleFactor = 1.0;
    m_extraInt2 = 0;
}

void QVCoordRecord::TransformRecord(const QVCoordTriple& offset, double sx, double sy, double sz, double angle)
{
    Transform(offset, sx, sy, sz, angle);
    // Applied whether or not the second height is flagged, but never to a marker value.
    if (IsValidValue(m_secondHeight))
        m_secondHeight = m_secondHeight * sz + offset.z;
}

void QVCoordRecord::SetXYZH(double x_, double y_, double z_, double h)
{
    SetXYZ(x_, y_, z_);
    SetSecondHeight(h);
}

bool QVCoordRecord::SetSecondHeight(double h)
{
    m_secondHeight = h;
    m_hasSecondHeight = IsValidValue(h);
    return m_hasSecondHeight;
}

double QVCoordRecord::GetHeight() const
{
    return m_hasSecondHeight ? m_secondHeight : z;
}

double QVCoordRecord::GetEffectiveHeight() const
{
    if (m_hasSecondHeight && IsValidValue(m_secondHeight))
        return m_secondHeight;
    if (IsValidValue(z))
        return z;
    return 0.0;
}

void QVCoordRecord::AddFlag(std::uint32_t n)
{
    m_flags |= 1u << (n % 32u);
    const bool group = (m_flags & ((1u << 2) | (1u << 3) | (1u << 4))) != 0;
    const bool bit1 = (m_flags & (1u << 1)) != 0;
    if (group == bit1)
        zvl_err_log(kSource, AddFlagRuleLogLine, "");
}

bool QVCoordRecord::HasFlag(std::uint32_t n) const
{
    return (m_flags & (1u << (n % 32u))) != 0;
}

bool QVCoordRecord::IsPositionedXY() const
{
    return !std::isnan(x) && !std::isnan(y);
}

bool QVCoordRecord::IsPositionedZ() const
{
    if (m_hasSecondHeight && IsValidValue(m_secondHeight))
        return true;
    return IsValidValue(z);
}

bool QVCoordRecord::operator==(const QVCoordRecord& other) const
{
    if (!StrictlyWithin(x, other.x, QVCoordTolerance) || !StrictlyWithin(y, other.y, QVCoordTolerance) ||
        !StrictlyWithin(z, other.z, QVCoordTolerance))
        return false;
    if (m_text.Compare(other.m_text) != 0)
        return false;
    if (!(m_timeStamp == other.m_timeStamp))
        return false;
    if (GetName().Compare(other.GetName()) != 0)
        return false;
    if (m_flags != other.m_flags)
        return false;
    if (IsZValid() != other.IsZValid())
        return false;
    if (m_hasSecondHeight != other.m_hasSecondHeight)
        return false;
    if (m_hasSecondHeight && !Within(m_secondHeight, other.m_secondHeight, kRecordValueTolerance))
        return false;
    if (m_extraInt1 != other.m_extraInt1)
        return false;
    if (!Within(m_bulge, other.m_bulge, kRecordValueTolerance))
        return false;
    return m_extraInt2 == other.m_extraInt2;
}

QVCoordRecord* QVCoordRecord::Clone() const
{
    auto* copy = new QVCoordRecord(m_flags, m_coordinateType);
    *copy = *this;
    return copy;
}

// ---------------------------------------------------------------------------------- QVCoordRecordEx

QVCoordRecordEx::QVCoordRecordEx(std::uint32_t flags, std::uint32_t coordinateType)
    : QVCoordRecord(flags, coordinateType)
{
}

QVCoordRecordEx::QVCoordRecordEx(const QVCoordRecordEx& other) : QVCoordRecord(other), m_extension(other.m_extension)
{
}

QVCoordRecordEx& QVCoordRecordEx::operator=(const QVCoordRecordEx& other)
{
    if (this == &other)
        return *this;
    QVCoordRecord::operator=(other);
    m_extension = other.m_extension;
    return *this;
}

QVCoordRecordEx* QVCoordRecordEx::Clone() const
{
    auto* copy = new QVCoordRecordEx(GetFlags(), GetCoordinateType());
    *copy = *this;
    return copy;
}

} // namespace zvl::qv
