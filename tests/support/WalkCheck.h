// Walking a curve walker the way callers do, "step until the state is not 0", with the checks every
// walk must pass: each step answered true moves the station forward (or ends the walk), and the
// walk ends.
#pragma once

#include "qvUtils/QVGeometryUtils.h"
#include "zvlmath/Alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace qvtest {

struct WalkResult
{
    int steps = 0;          // steps answered true
    bool forward = true;    // no true step left the station where it was (unless it ended) or turned back
    bool refusedAfterEnd = false;
    std::uint32_t state = 0;
    double station = 0.0;
};

template <class Step>
WalkResult WalkUntilEnd(zvl::qv::QVCurveWalker& walker, Step step, int cap)
{
    WalkResult r;
    double s = 0.0;
    walker.GetState(&s);
    while (r.steps < cap && step())
    {
        ++r.steps;
        double t = 0.0;
        const std::uint32_t state = walker.GetState(&t);
        if (t < s || (t == s && state != 2))
            r.forward = false;
        s = t;
        if (state != 0)
            break;
    }
    r.state = walker.GetState(&r.station);
    r.refusedAfterEnd = !step();
    return r;
}

// Chord steps a walk needs, from the largest curvature of each piece (2·acos(1 − t/R) of turn per
// step, a half turn when t ≥ R), plus one step per piece for the piece ends.
inline long long ChordWalkBound(const zvl::math::HorizontalAlignment& h, double tolerance)
{
    long long bound = 0;
    for (int i = 0; i < h.GetElementCount(); ++i)
    {
        const zvl::math::HorizontalElement* e = h.GetElement(i);
        if (!e)
            return -1;
        for (const zvl::math::CurvePiece& p : e->GetPieces())
        {
            const double k = std::max(std::fabs(p.k0), std::fabs(p.k1));
            long double steps = 1.0L;
            if (p.kind != 0 && k > 0.0 && tolerance < 2.0 / k)
            {
                const long double r = 1.0L / k;
                const long double turn =
                    tolerance < r ? 2.0L * std::acos(1.0L - tolerance / r) : std::numbers::pi_v<long double>;
                const long double step = turn * r;
                // A radius beyond the doubles is straight; a step of nothing has no bound.
                steps = std::isinf(r) ? 1.0L : step > 0.0L ? std::ceil(p.length / step) : 1e15L;
            }
            bound += static_cast<long long>(std::isnan(steps) ? 1e15L : std::min(steps, 1e15L)) + 1;
        }
    }
    return bound;
}

} // namespace qvtest
