/*
 * Turns the size of coordinates and distances into absolute tolerances by scaling the ulp at the
 * largest magnitude. Non-finite values count as 0, which keeps the NaN of Ulp out of the results.
 */
#include "zvlmath/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zvl::math {

double PositionRounding(double x, double y, double distance)
{
    const double scale = std::max(std::isfinite(x) ? std::fabs(x) : 0.0, std::isfinite(y) ? std::fabs(y) : 0.0);
    return kRoundingUlps * (Ulp(scale) + Ulp(std::isfinite(distance) ? distance : 0.0));
}

bool WithinRounding(double ax, double ay, double bx, double by, double distance)
{
    // One tolerance from both points serves x and y, so swapping the points gives the same answer.
    const double scale = std::max({std::fabs(ax), std::fabs(ay), std::fabs(bx), std::fabs(by)});
    const double tolerance = PositionRounding(scale, 0.0, distance);
    return std::fabs(bx - ax) <= tolerance && std::fabs(by - ay) <= tolerance;
}

double DirectionRounding(double radians)
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    return kRoundingUlps * Ulp(std::max(std::isfinite(radians) ? std::fabs(radians) : 0.0, kTurn));
}

double ChordTurnRounding(double x, double y, double chord)
{
    const double scale = std::max(std::isfinite(x) ? std::fabs(x) : 0.0, std::isfinite(y) ? std::fabs(y) : 0.0);
    // Written as a negation so that a NaN chord gives infinity too.
    if (!(chord > 0.0))
        return std::numeric_limits<double>::infinity();
    return 2.0 * Ulp(scale) / chord;
}

} // namespace zvl::math
