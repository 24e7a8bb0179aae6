#pragma once

#include "zvlmath/Angle.h"
#include "zvlmath/Export.h"

namespace zvl::math {

// A coordinate offset from a direction and distances, in the axes of Angle: x along the direction 0
// (north), y along 90 (east), z up. Plane geometry: no curvature or refraction term.
class ZVLMATH_API PolarOffset
{
public:
    // x = y = z = 0, both angles 0, slope distance NaN.
    PolarOffset();

    // direction = azimuth (degrees); x = cos(azimuth) * distance, y = sin(azimuth) * distance,
    // z = height difference. The zenith angle is 0 and the slope distance NaN.
    void SetHorizontal(double azimuth, double horizontalDistance, double heightDifference);
    // direction = azimuth, zenith = zenithAngle (degrees from the vertical), slopeDistance =
    // distance * distanceFactor; the horizontal distance is slope * sin(zenith), placed as in
    // SetHorizontal, and z = slope * cos(zenith).
    void SetSlope(double azimuth, double zenithAngle, double distance, double distanceFactor);
    // Multiplies x and y by the factor; z is kept.
    void Scale(double factor);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    Angle direction;
    Angle zenith;
    double slopeDistance;

private:
    void Clear();
};

} // namespace zvl::math
