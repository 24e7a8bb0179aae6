/*
 * Converts an azimuth with distances into x, y and z through the unit vector of Angle. Both
 * setters clear the whole object first, so nothing from an earlier setter call survives. Scale
 * then works on the stored x and y.
 */
#include "zvlmath/PolarOffset.h"

#include <limits>

namespace zvl::math {

PolarOffset::PolarOffset() : direction(0.0), zenith(0.0)
{
    Clear();
}

void PolarOffset::Clear()
{
    x = 0.0;
    y = 0.0;
    z = 0.0;
    direction.Reset();
    zenith.Reset();
    // NaN marks that no slope distance was given; test it with isnan, as NaN never equals itself.
    slopeDistance = std::numeric_limits<double>::quiet_NaN();
}

void PolarOffset::SetHorizontal(double azimuth, double horizontalDistance, double heightDifference)
{
    Clear();
    direction.Set(azimuth);
    x = direction.GetFirstComponent() * horizontalDistance;
    y = direction.GetSecondComponent() * horizontalDistance;
    z = heightDifference;
}

void PolarOffset::SetSlope(double azimuth, double zenithAngle, double distance, double distanceFactor)
{
    Clear();
    const double slope = distance * distanceFactor;
    const Angle vertical(zenithAngle);
    // Zenith 90 leaves the full slope horizontal and makes z exactly 0.
    const double horizontal = slope * vertical.GetSecondComponent();
    direction.Set(azimuth);
    x = direction.GetFirstComponent() * horizontal;
    y = direction.GetSecondComponent() * horizontal;
    z = slope * vertical.GetFirstComponent();
    zenith = vertical;
    slopeDistance = slope;
}

void PolarOffset::Scale(double factor)
{
    // The angles and slopeDistance keep their values from before the scaling.
    x *= factor;
    y *= factor;
}

} // namespace zvl::math
