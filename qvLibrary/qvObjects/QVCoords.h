#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjectBases.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/UtilBase.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <utility>

// Coordinates of the data model.
//
// A coordinate is unset when it holds the largest finite double (QVUnsetValue). IsValidValue is false
// for that value, the smallest positive normal double, NaN and both infinities; every validity test
// here is built from it.
//
// The tolerance comparisons below (==, <, <=, IsEqual) are not orderings: equality within a tolerance
// is not transitive, and operator< is not a strict weak ordering. Never use them as the comparator of
// a sort or of a sorted container (std::sort, std::map, std::set, ...).

namespace zvl::qv {

inline constexpr double QVUnsetValue = 1.7976931348623157e308;   // largest finite double
inline constexpr double QVCoordTolerance = 0.001;                // == of positions, ordering of 2D

QV_API bool IsValidValue(double value);
// The one shared position tolerance (QVCoordTolerance), under both of its names.
QV_API const double& GetCoordTolerance();
QV_API const double& GetPositionTolerance();

class QV_API QVCoord2D
{
public:
    QVCoord2D() = default;
    QVCoord2D(double x_, double y_) : x(x_), y(y_) {}
    QVCoord2D(const QVCoord2D&) = default;
    QVCoord2D& operator=(const QVCoord2D&) = default;

    bool IsValid() const;
    void Reset();

    // Every axis strictly within tol.
    bool IsEqual(const QVCoord2D& other, double tol) const;
    bool operator==(const QVCoord2D& other) const;
    bool operator!=(const QVCoord2D& other) const { return !(*this == other); }
    // Lexicographic over x, y with tolerance 0.001 (not an ordering, see above).
    bool operator<(const QVCoord2D& other) const;
    // Componentwise: each axis within 0.001 or below.
    bool operator<=(const QVCoord2D& other) const;

    QVCoord2D& operator*=(double s);
    // Component i (0 = x, 1 = y); other indexes are clamped into 0..1.
    double& operator[](int i);
    const double& operator[](int i) const;

    QVCoord2D* Clone() const;

    double x = QVUnsetValue;
    double y = QVUnsetValue;
};

class QV_API QVNamedCoord2D : public QVNamedObject
{
public:
    QVNamedCoord2D() = default;
    QVNamedCoord2D(const zvl::WString& name, double x, double y);
    QVNamedCoord2D(const QVNamedCoord2D& other);
    QVNamedCoord2D& operator=(const QVNamedCoord2D& other);
    ~QVNamedCoord2D() override = default;

    const QVCoord2D& GetPosition() const { return m_position; }
    QVCoord2D& GetPosition() { return m_position; }
    void SetPosition(const QVCoord2D& position) { m_position = position; }

    bool operator==(const QVNamedCoord2D& other) const;
    bool operator!=(const QVNamedCoord2D& other) const { return !(*this == other); }

    QVNamedCoord2D* Clone() const;

private:
    QVCoord2D m_position;
};

class QV_API QVCoordTriple
{
public:
    QVCoordTriple() = default;
    QVCoordTriple(const double& x_, const double& y_, const double& z_) : x(x_), y(y_), z(z_) {}
    QVCoordTriple(const QVCoordTriple& other) : x(other.x), y(other.y), z(other.z) {}
    QVCoordTriple& operator=(const QVCoordTriple& other)
    {
        x = other.x;
        y = other.y;
        z = other.z;
        return *this;
    }
    virtual ~QVCoordTriple() = default;

    // z becomes unset.
    virtual void ClearZ();
    // Scales about the origin, moves the origin to offset, then turns about offset by angle (base
    // unit of zvl::math::Angle). Only components that are set are scaled and moved; the planar
    // position is turned only when x and y are both set.
    virtual void Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle);

    bool IsValid() const;
    bool IsXYValid() const;
    bool IsZValid() const;

    void Unset();
    void ClearXY();
    void SetHasXY(bool has);
    void SetHasZ(bool has);
    // x and y are kept only when both are valid; an invalid z is cleared through ClearZ.
    void SetXYZ(double x, double y, double z);
    void SetXYZ(const QVCoordTriple& other);

    double Dot(const QVCoordTriple& b) const;
    // out = (b.y*a.z - a.y*b.z, a.x*b.z - b.x*a.z, a.y*b.x - a.x*b.y), the negated a x b.
    void Cross(const QVCoordTriple& b, QVCoordTriple& out) const;
    // Divides by the length; a zero vector gives NaN components.
    void Normalize();
    double Length() const;

    QVCoordTriple& operator*=(double s);
    // Component i (0 = x, 1 = y, 2 = z); other indexes are clamped into 0..2.
    double& operator[](int i);
    const double& operator[](int i) const;
    operator QVCoord2D() const { return QVCoord2D(x, y); }

    bool IsEqual(const QVCoordTriple& other, double tol) const;
    bool operator==(const QVCoordTriple& other) const;
    bool operator!=(const QVCoordTriple& other) const { return !(*this == other); }
    // Lexicographic over x, y, z with tolerance 1e-9 (not an ordering, see above).
    bool operator<(const QVCoordTriple& other) const;
    // Componentwise: each axis within 0.001 or below.
    bool operator<=(const QVCoordTriple& other) const;

    QVCoordTriple* Clone() const;

    double x = QVUnsetValue;
    double y = QVUnsetValue;
    double z = QVUnsetValue;
};

QV_API QVCoordTriple operator+(const QVCoordTriple& a, const QVCoordTriple& b);
QV_API QVCoordTriple operator-(const QVCoordTriple& a, const QVCoordTriple& b);

class QV_API QVCoordTripleEx : public QVCoordTriple
{
public:
    QVCoordTripleEx(double x_, double y_, double z_, double w_) : QVCoordTriple(x_, y_, z_), w(w_) {}
    QVCoordTripleEx(const QVCoordTripleEx& other) : QVCoordTriple(other), w(other.w) {}
    QVCoordTripleEx& operator=(const QVCoordTripleEx& other)
    {
        QVCoordTriple::operator=(other);
        w = other.w;
        return *this;
    }
    ~QVCoordTripleEx() override = default;

    // The triple's operator< holds and w is below other.w by more than 0.001.
    bool operator<(const QVCoordTripleEx& other) const;

    QVCoordTripleEx* Clone() const;

    double w = 0.0;
};

// The coordinate record of every point-like object and line vertex.
class QV_API QVCoordRecord : public QVCoordTriple,
                             public QVNamedObject,
                             public QVSecondName,
                             public zvl::UtilBase
{
public:
    // Flag bits and coordinate types callers pass.
    static constexpr std::uint32_t DefaultFlags = 2;            // bit 1
    static constexpr std::uint32_t CoordTypeGeographic = 1;
    static constexpr std::uint32_t CoordTypeNone = 5;
    static constexpr int AddFlagRuleLogLine = 518;

    QVCoordRecord(std::uint32_t flags, std::uint32_t coordinateType);
    // Copies and moves go member by member, without virtual calls; a moved-from record keeps its
    // numbers and loses its texts.
    QVCoordRecord(const QVCoordRecord& other)
        : QVCoordTriple(other),
          QVNamedObject(other),
          QVSecondName(other),
          zvl::UtilBase(other),
          m_flags(other.m_flags),
          m_coordinateType(other.m_coordinateType),
          m_text(other.m_text),
          m_timeStamp(other.m_timeStamp),
          m_hasSecondHeight(other.m_hasSecondHeight),
          m_secondHeight(other.m_secondHeight),
          m_extraInt1(other.m_extraInt1),
          m_bulge(other.m_bulge),
          m_scaleFactor(other.m_scaleFactor),
          m_extraInt2(other.m_extraInt2)
    {
    }
    QVCoordRecord(QVCoordRecord&& other) noexcept
        : QVCoordTriple(other),
          zvl::UtilBase(other),
          m_flags(other.m_flags),
          m_coordinateType(other.m_coordinateType),
          m_text(std::move(other.m_text)),
          m_timeStamp(other.m_timeStamp),
          m_hasSecondHeight(other.m_hasSecondHeight),
          m_secondHeight(other.m_secondHeight),
          m_extraInt1(other.m_extraInt1),
          m_bulge(other.m_bulge),
          m_scaleFactor(other.m_scaleFactor),
          m_extraInt2(other.m_extraInt2)
    {
        TakeName(other);
        m_secondName = std::move(other.m_secondName);
    }
    QVCoordRecord& operator=(const QVCoordRecord& other)
    {
        if (this != &other)
        {
            CopyNumbers(other);
            AssignName(other.m_name);
            m_secondName = other.m_secondName;
            m_text = other.m_text;
        }
        return *this;
    }
    QVCoordRecord& operator=(QVCoordRecord&& other) noexcept
    {
        if (this != &other)
        {
            CopyNumbers(other);
            TakeName(other);
            m_secondName = std::move(other.m_secondName);
            m_text = std::move(other.m_text);
        }
        return *this;
    }
    ~QVCoordRecord() override = default;

    // z unset and no second height.
    void ClearZ() override;
    // Reset of every field but flags and coordinateType.
    virtual void Reset();
    // Transform, then the second height is scaled by sz and moved by offset.z (when it is set).
    virtual void TransformRecord(const QVCoordTriple& offset, double sx, double sy, double sz, double angle);

    // zvl::UtilBase: planar position and height present.
    bool IsFirstValid() const override { return IsXYValid(); }
    bool IsSecondValid() const override { return IsZValid(); }

    // Names (QVNamedObject: the point's name; QVSecondName: the second name).

    void SetXYZH(double x, double y, double z, double h);
    // Stores h; the second height counts as given when h is valid. Returns that flag.
    bool SetSecondHeight(double h);
    double GetSecondHeight() const { return m_secondHeight; }
    bool HasSecondHeight() const { return m_hasSecondHeight; }
    void SetHasSecondHeight(bool has) { m_hasSecondHeight = has; }
    // secondHeight when given, else z (no validity test).
    double GetHeight() const;
    // A valid given second height, else a valid z, else 0.0.
    double GetEffectiveHeight() const;

    // Sets bit n % 32; logs when bit 1 and bits 2..4 stop excluding each other (one group must be set).
    void AddFlag(std::uint32_t n);
    bool HasFlag(std::uint32_t n) const;
    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }

    std::uint32_t GetCoordinateType() const { return m_coordinateType; }
    void SetCoordinateType(std::uint32_t type) { m_coordinateType = type; }

    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }
    const zvl::DateTime& GetTimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(const zvl::DateTime& time) { m_timeStamp = time; }

    double GetBulge() const { return m_bulge; }
    void SetBulge(double bulge) { m_bulge = bulge; }
    double GetScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(double factor) { m_scaleFactor = factor; }
    std::uint32_t GetExtraInt1() const { return m_extraInt1; }
    void SetExtraInt1(std::uint32_t value) { m_extraInt1 = value; }
    std::uint32_t GetExtraInt2() const { return m_extraInt2; }
    void SetExtraInt2(std::uint32_t value) { m_extraInt2 = value; }

    // Positions are NaN-tested here: an unset x or y still counts as positioned.
    bool IsPositionedXY() const;
    bool IsPositionedZ() const;
    bool IsPositioned() const { return IsPositionedXY() && IsPositionedZ(); }
    void SetCoordinates(double newX, double newY, double newZ) { SetXYZ(newX, newY, newZ); }

    // Position within 0.001, texts, time stamps, names, flags, z presence, second height (within 1e-12
    // when given), extraInt1, bulge (1e-12) and extraInt2. Not compared: coordinateType, second name,
    // scaleFactor.
    bool operator==(const QVCoordRecord& other) const;
    bool operator!=(const QVCoordRecord& other) const { return !(*this == other); }

    QVCoordRecord* Clone() const;

private:
    // Every field but the texts.
    void CopyNumbers(const QVCoordRecord& other) noexcept
    {
        x = other.x;
        y = other.y;
        z = other.z;
        m_flags = other.m_flags;
        m_coordinateType = other.m_coordinateType;
        m_timeStamp = other.m_timeStamp;
        m_hasSecondHeight = other.m_hasSecondHeight;
        m_secondHeight = other.m_secondHeight;
        m_extraInt1 = other.m_extraInt1;
        m_bulge = other.m_bulge;
        m_scaleFactor = other.m_scaleFactor;
        m_extraInt2 = other.m_extraInt2;
    }

    std::uint32_t m_flags;
    std::uint32_t m_coordinateType;
    zvl::WString m_text;
    zvl::DateTime m_timeStamp;
    bool m_hasSecondHeight = false;
    double m_secondHeight = 0.0;
    std::uint32_t m_extraInt1 = 0;
    double m_bulge = 0.0;
    double m_scaleFactor = 1.0;
    std::uint32_t m_extraInt2 = 0;
};

// Per-member extension of a point-list record; stored and copied only.
struct QV_API QVCoordRecordExtension
{
    double value1 = 0.0;
    zvl::WString text1;
    double value2 = 0.0;
    zvl::WString text2;
    double value3 = 0.0;
    std::int64_t int1 = 0;
    std::int64_t int2 = 0;
    double value4 = 0.0;
    double values[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
};

class QV_API QVCoordRecordEx : public QVCoordRecord
{
public:
    QVCoordRecordEx(std::uint32_t flags, std::uint32_t coordinateType);
    QVCoordRecordEx(const QVCoordRecordEx& other);
    QVCoordRecordEx& operator=(const QVCoordRecordEx& other);
    ~QVCoordRecordEx() override = default;

    const QVCoordRecordExtension& GetExtension() const { return m_extension; }
    QVCoordRecordExtension& GetExtension() { return m_extension; }
    void SetExtension(const QVCoordRecordExtension& extension) { m_extension = extension; }

    QVCoordRecordEx* Clone() const;

private:
    QVCoordRecordExtension m_extension;
};

} // namespace zvl::qv
