// Random chains of lines, arcs, spirals and points of intersection with finite values, from tiny to
// huge radii and lengths and at large start stations: every query answers a finite value or false,
// and every walk moves forward and ends within its bound.

#include "qvUtils/QVGeometryUtils.h"

#include "support/LogCapture.h"
#include "support/WalkCheck.h"
#include "zvlmath/Alignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace zvl::qv;
namespace zm = zvl::math;

namespace {

// Builds one random alignment from a seed, which the failure messages print so that the chain can
// be built again. Adding, removing or moving a draw changes the values after it, so a seed noted
// earlier then stands for another chain. The standard distributions may also give other values
// with another standard library. Make appends to elements without clearing it, so use one Chain
// for one Make.
class Chain
{
public:
    explicit Chain(unsigned seed) : m_rng(seed) {}

    // Both bounds of the distribution are inclusive, hence n - 1: Pick(6) gives 0 to 5. n must be
    // at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    double Real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_rng); }
    // Draws evenly over the logarithm, so each power of ten gets an equal share; lo must be above
    // zero. An even draw up to 2000 would fall below 0.1 about once in 20000 times.
    double LogUniform(double lo, double hi) { return std::exp(Real(std::log(lo), std::log(hi))); }

    // Mostly survey sizes; now and then a value at the edges of the doubles.
    double Length(double scale)
    {
        // Four of the 14 outcomes are edge values and the other ten are ordinary. The two tiniest
        // lengths and 1.06e9 ignore the scale.
        switch (Pick(14))
        {
        case 0: return 1e-310;
        case 1: return 1e-300;
        case 2: return 1e12 * scale;
        case 3: return 1.06e9;
        default: return LogUniform(1e-4, 2000.0) * scale;
        }
    }
    double Radius(double scale)
    {
        // The smallest radii test the curvature: 1 / 1e-310 overflows to infinity, while 1 /
        // 6.4e-308 is still finite, at about 1.6e307.
        switch (Pick(14))
        {
        case 0: return 1e-310;
        case 1: return 6.4e-308;
        case 2: return 1.1e-306;
        case 3: return 1e300;
        case 4: return 1e-3;
        default: return LogUniform(5.0, 1e5) * scale;
        }
    }
    double Start()
    {
        switch (Pick(8))
        {
        case 0: return 268435456.0 * Real(1.0, 4.0);
        case 1: return 1e14 * Real(1.0, 10.0);
        case 2: return 4e15;
        // Doubles near 1e212 lie about 1.9e196 apart, so adding a length of 2000 would leave the
        // station as it was. The scale of 3e196 makes ordinary lengths large enough to move it.
        case 3: m_scale = 3e196; return Pick(2) ? 1e212 : -1e212;
        default: return Real(-1e4, 1e5);
        }
    }

    std::unique_ptr<zm::HorizontalAlignment> Make()
    {
        // The reset comes before Start, which may raise the scale, and Start comes before the
        // elements, whose lengths and radii read it.
        m_scale = 1.0;
        auto h = std::make_unique<zm::HorizontalAlignment>();
        h->GetStationing().SetStartStation(Start());
        const double x0 = Real(2e5, 8e5), y0 = Real(0.0, 1e7);
        h->SetStartPoint(x0, y0, 0.0);
        const int count = 1 + Pick(6);
        for (int i = 0; i < count; ++i)
        {
            std::unique_ptr<zm::HorizontalElement> e;
            const bool right = Pick(2);
            switch (Pick(4))
            {
            case 0:
            {
                auto* line = new zm::Line();
                line->SetLength(Length(m_scale));
                e.reset(line);
                break;
            }
            case 1:
            {
                auto* arc = new zm::ArcElement();
                arc->GetCurve().Init(Length(m_scale), Radius(m_scale), right);
                e.reset(arc);
                break;
            }
            case 2:
            {
                auto* spiral = new zm::Spiral();
                spiral->GetCurve().SetKind(1 + Pick(2));
                const double l = Length(m_scale);
                if (Pick(3))
                    spiral->GetCurve().InitOneRadius(l, Radius(m_scale), right, Pick(2));
                else
                    spiral->GetCurve().InitTwoRadii(l, Radius(m_scale), Radius(m_scale), right);
                e.reset(spiral);
                break;
            }
            default:
            {
                auto* pi = new zm::PIElement();
                // The intersection point falls within this reach of the start point on both axes.
                // Each length passed to Define is multiplied by 0 or 1, so half of the time it is
                // zero.
                const double reach = LogUniform(1.0, 5000.0) * m_scale;
                pi->GetCurves().Define(x0 + Real(-reach, reach), y0 + Real(-reach, reach), Length(m_scale) * Pick(2),
                                       Radius(m_scale), Length(m_scale) * Pick(2));
                pi->GetCurves().SetForwardDirection(zm::Angle(Real(0.0, 360.0)));
                e.reset(pi);
                break;
            }
            }
            // The first element has no predecessor to take a direction from, so it is given one.
            // Later elements get their own about once in six times.
            if (i == 0 || Pick(6) == 0)
                e->SetStartDirection(Real(0.0, 360.0));
            else
                e->SetOwnStart(false);
            h->AddElement(*e);
            // The elements are kept in chain order so that the test can add the same ones to a
            // zm::Alignment afterwards; the Chain must live until then.
            elements.push_back(std::move(e));
        }
        return h;
    }

    std::vector<std::unique_ptr<zm::HorizontalElement>> elements;

private:
    std::mt19937 m_rng;
    double m_scale = 1.0;
};

// A query may refuse by returning false; what fails is an answer of true with a NaN or an
// infinity.
void ExpectFiniteAnswers(const zm::HorizontalAlignment& h, double station, unsigned seed)
{
    double x = 0.0, y = 0.0, az = 0.0;
    EXPECT_TRUE(!h.GetCoordinatesAtStation(station, x, y) || (std::isfinite(x) && std::isfinite(y)))
        << seed << " at " << station;
    EXPECT_TRUE(!h.GetDirectionAtStation(station, az) || std::isfinite(az)) << seed << " at " << station;
}

} // namespace

TEST(AlignmentCurvesRandom, QueriesAreFiniteAndWalksMoveForwardAndEnd)
{
    qvtest::LogCapture quiet;
    int walked = 0;
    for (unsigned seed = 1; seed <= 400; ++seed)
    {
        Chain g(seed);
        std::unique_ptr<zm::HorizontalAlignment> h = g.Make();
        const double start = h->GetStationing().GetStartStation();
        double length = 0.0;
        const bool haveLength = h->GetLength(length);
        EXPECT_TRUE(!haveLength || (std::isfinite(length) && length >= 0.0)) << seed;
        int pieces = 0;
        for (int i = 0; i < h->GetElementCount(); ++i)
        {
            const zm::HorizontalElement* e = h->GetElement(i);
            if (!e)
                continue;
            // The total feeds the bound of the distance walk below, which allows one extra step
            // for each piece.
            pieces += static_cast<int>(e->GetPieces().size());
            const double s0 = e->GetStartStation(), s1 = s0 + e->GetResolvedLength();
            for (double s : {s0, s1, s0 + 0.5 * (s1 - s0)})
            {
                ExpectFiniteAnswers(*h, s, seed);
                const double step = e->GetChordStep(s, 0.01);
                EXPECT_TRUE(std::isfinite(step) && step >= 0.0) << seed;
            }
            zm::Angle end;
            EXPECT_TRUE(!e->GetEndDirection(end) || std::isfinite(end.GetValue())) << seed;
        }
        // The stations reach a tenth of the length beyond both ends, so queries off the alignment
        // are tried too. Without a length, 100 takes its place.
        for (int k = 0; k < 8; ++k)
            ExpectFiniteAnswers(*h, start + g.Real(-0.1, 1.1) * (haveLength ? length : 100.0), seed);
        zm::Alignment a;
        a.SetStartPoint(h->GetStartX(), h->GetStartY(), 0.0);
        a.GetStationing().SetStartStation(start);
        for (const auto& e : g.elements)
            a.AddHorizontalElement(*e);
        for (double s : {start, start + 0.5 * length, start + length})
        {
            double value = 0.0, x = 0.0, y = 0.0;
            EXPECT_TRUE(!a.GetValueAtStation(s, value) || std::isfinite(value)) << seed;
            EXPECT_TRUE(!a.GetCoordinatesAtStation(s, x, y) || (std::isfinite(x) && std::isfinite(y))) << seed;
        }

        // A zero length would make distance 0 and length / distance NaN, which can't be converted
        // to an integer.
        if (!haveLength || length <= 0.0)
            continue;
        const std::uint32_t kind = g.Pick(3) == 0 ? 1u : 0u;
        // This is one metre in the units of the alignment. The tolerance, in metres, is multiplied
        // by it, and the distance is divided by it before StepBy: for kind 1, 0.009 becomes about
        // 1001 metres.
        const double metre = kind == 1 ? 8.993216059187306e-6 : 1.0;
        const double tolerance = g.LogUniform(1e-4, 10.0);
        const long long chordBound = qvtest::ChordWalkBound(*h, tolerance * metre);
        const double distance = length / g.LogUniform(1.0, 3000.0);
        // A length of 100 walked by 30 over two pieces gives ceil(3.33) + 2 = 6 steps at most.
        const long long distanceBound = static_cast<long long>(std::ceil(length / distance)) + pieces;
        QVAlignmentCurve curve(new zm::HorizontalAlignment(*h), nullptr, kind, nullptr, nullptr);
        if (curve.GetState(nullptr) != 0)
            continue;
        ++walked;
        for (int mode = 0; mode < 2; ++mode)
        {
            const long long bound = mode == 0 ? distanceBound : chordBound;
            // A distance in metres beyond the doubles is refused, as any other that is not finite.
            if (bound > 20000 || !std::isfinite(distance / metre))
                continue;
            // The walk of the first mode leaves the curve at its end, so the second has to start
            // afresh.
            curve.Reset();
            int nanPoints = 0, calls = 0;
            const auto walk = qvtest::WalkUntilEnd(
                curve,
                [&] {
                    // Points of spirals that turn a great deal are slow to integrate: a sample of them.
                    if (++calls % 32 == 1)
                    {
                        const QVCoordRecord* p = curve.GetPoint();
                        nanPoints += std::isnan(p->x) || std::isnan(p->y);
                    }
                    return mode == 0 ? curve.StepBy(distance / metre) : curve.StepByChord(tolerance);
                },
                30000);
            // The limit of 30000 steps passed above exceeds the largest bound tried, 20000, so a
            // walk that overruns its bound shows up in the step count instead of being cut off at
            // it.
            EXPECT_TRUE(walk.forward) << seed << " mode " << mode;
            EXPECT_EQ(walk.state, 2u) << seed << " mode " << mode << " steps " << walk.steps;
            EXPECT_LE(walk.steps, bound) << seed << " mode " << mode;
            EXPECT_TRUE(walk.refusedAfterEnd) << seed << " mode " << mode;
            EXPECT_EQ(nanPoints, 0) << seed << " mode " << mode;
        }
    }
    // Most chains are walkable: the check is not vacuous.
    EXPECT_GT(walked, 150);
}
