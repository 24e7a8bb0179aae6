#pragma once

#include "zvlmath/Export.h"
#include "zvlutils/WString.h"

namespace zvl::math {

// The base angle unit is the degree. Positive angles turn counter-clockwise (from +x towards +y).
// The standard range of a reduced angle is [0, 360).
inline constexpr double FullTurn = 360.0;
inline constexpr double HalfTurn = 180.0;

struct Point2D;

// An angle value in the base unit (degrees). The value is kept as given, not reduced.
class ZVLMATH_API Angle
{
public:
    Angle() = default;
    explicit Angle(double value) : m_value(value) {}

    static Angle FromRadians(double radians);

    double GetValue() const { return m_value; }
    double GetDegrees() const { return m_value; }
    double GetRadians() const;
    void Set(double value) { m_value = value; }
    void Reset() { m_value = 0.0; }

    // Azimuth (clockwise from +y) of the vector (dx, dy), given as (dy, dx); false for a zero or
    // non-finite vector (the value is then unchanged). Defined with the alignment geometry.
    bool SetFromDelta(double dy, double dx);
    // The start azimuth of a curve of the length whose signed end radii (0 straight) are r1 and r2
    // (kind 0 arc or line, 1 clothoid, 2 cubic parabola) and that runs from p0 to p1. False when the
    // points coincide, a value is not finite, or the curve's chord differs from p0–p1 by more than
    // 0.01 + 1e-4 × length. Defined with the alignment geometry.
    bool SetFromChord(const Point2D& p0, const Point2D& p1, double r1, double r2, double length,
                      int kind);

    // Plain difference, not reduced.
    Angle operator-(const Angle& other) const { return Angle(m_value - other.m_value); }

    // The direction from one point to another, atan2(dy, dx) in degrees, in (-180, 180]. With x
    // north and y east (coordinate type 4: north, east, up) this is a bearing clockwise from north.
    // Coincident points give 0.
    void SetFromPoints(const Point2D& from, const Point2D& to);
    // The unit vector of the direction: cos and sin, exact at multiples of 90 degrees (NaN for a
    // value that is not finite). Added to x and y in that order.
    double GetFirstComponent() const;
    double GetSecondComponent() const;

private:
    double m_value = 0.0;
};

// A planar point of the library.
struct Point2D
{
    double x = 0.0;
    double y = 0.0;
};

// The sum of two angles, brought into the standard range.
ZVLMATH_API Angle AddAngles(const Angle& a, const Angle& b);

// out = point turned about centre by angle. False (out = point) when the angle or a coordinate is
// not finite.
ZVLMATH_API bool RotatePoint2D(const Angle& angle, const Point2D& centre, const Point2D& point, Point2D& out);

// The angle brought into the standard range [0, 360) when positive is true, else into [-180, 180).
// A value that is not finite is returned unchanged.
ZVLMATH_API double ReduceAngle(double angle, bool positive);
// The same range rule under the name rotations use.
inline double WrapAngle(double angle, bool positive)
{
    return ReduceAngle(angle, positive);
}

// The angle brought into [low, high). Returned unchanged when it is not finite or the range is empty.
ZVLMATH_API double NormalizeAngle(double angle, double low, double high);

// True when a zenith angle (degrees) lies in the second face: reduced into [0, 360), above 180.
ZVLMATH_API bool IsFace2(double zenithDegrees);

// Reads an angle text into degrees. Mode 0 accepts, with an optional sign and white space around:
//   decimal degrees ("12.5", "1.5e-3", "12.5°");
//   degrees, minutes and optional seconds separated by '°', '\'', '"', ':' or white space
//   ("12°30'15.5\"", "12 30 15.5", "12:30", "-12°30'").
// Minutes and seconds must lie in [0, 60); only the last component may have a fraction.
// On failure (or any other mode) out becomes 0.0 and the result is false.
ZVLMATH_API bool ParseAngle(const zvl::WString& text, double& out, int mode);

} // namespace zvl::math
