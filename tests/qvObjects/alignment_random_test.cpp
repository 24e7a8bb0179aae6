// Arbitrary element records pushed through completion, builds, station queries and walks: every
// operation ends and nothing crashes (run under the sanitizers in the sanitized build).

#include "qvObjects/QVAlignment.h"

#include "qvObjects/QVObjects.h"
#include "qvUtils/QVGeometryUtils.h"
#include "support/LogCapture.h"
#include "zvlmath/Alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

using namespace zvl::qv;

namespace {

// Every draw comes from one engine seeded in the constructor, so a seed named in a failure brings
// back the same records. Adding, dropping or moving a draw changes everything drawn after it, for
// all seeds.
class Generator
{
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    // Six of the twelve picks fall to the default, so half the values are plain numbers from 0 to
    // 500 and the rest are edge cases.
    double Value()
    {
        switch (Pick(12))
        {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return Pick(2) ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
        case 2: return 0.0;
        case 3: return -Real(0.0, 500.0);
        case 4: return QVUnsetValue;
        case 5: return 1e-9;
        default: return Real(0.0, 500.0);
        }
    }
    double Coordinate() { return Pick(8) == 0 ? Value() : Real(-1000.0, 1000.0); }
    // The distribution includes both bounds, hence n - 1; n must be at least 1. Pick(2) serves as
    // a coin toss.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    double Real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_rng); }

    // Points and values are set independently of each other, so an element may hold too little to
    // be placed or data that contradict each other.
    template <class E>
    void FillPoints(E& e)
    {
        for (int i = 0; i < E::PointCount; ++i)
            if (Pick(2))
                e.SetPoint(i, Coordinate(), Coordinate(), zvl::WString());
        for (int i = 0; i < E::ValueCount; ++i)
            if (Pick(2))
                e.SetValue(i, Value());
        if (Pick(3) == 0)
            e.SetChained();
    }

    // A nonzero depth limits the choice to a line, an arc or a spiral.
    QVHorizontalElement* Element(int depth = 0)
    {
        switch (Pick(depth ? 3 : 5))
        {
        case 0:
        {
            auto* line = new QVAlignmentLine();
            FillPoints(*line);
            return line;
        }
        case 1:
        {
            auto* arc = new QVAlignmentArc();
            FillPoints(*arc);
            arc->SetRotation(Pick(2));
            return arc;
        }
        case 2:
        {
            auto* spiral = new QVAlignmentSpiral();
            FillPoints(*spiral);
            // Type 3 comes up in 41 of 60 spirals: two thirds directly, plus one in twenty of the
            // remaining third.
            spiral->SetTransitionType(Pick(3) ? 3u : static_cast<std::uint32_t>(Pick(20)));
            spiral->SetRotation(Pick(2));
            return spiral;
        }
        case 3:
            if (Pick(2))
            {
                // A plausible chain piece keeps some walks long.
                auto* line = new QVAlignmentLine();
                line->SetValue(0, Real(0.0, 360.0));
                line->SetValue(1, Real(1.0, 300.0));
                return line;
            }
            // Half of case 3 lands here, so at depth 0 a PI is drawn with chance 1/5 + 1/10, three
            // in ten.
            [[fallthrough]];
        default:
        {
            auto* pi = new QVAlignmentPI(Pick(2));
            pi->SetPoint(QVCoord2D(Coordinate(), Coordinate()));
            for (int i = 0; i < 3; ++i)
                pi->SetValue(i, Pick(2) ? Value() : 0.0);
            if (Pick(4) == 0)
                pi->SetArc(static_cast<QVAlignmentArc*>(nullptr));
            return pi;
        }
        }
    }

    // The station is the caller's running total. It usually grows by up to 200, but one draw in
    // six adds an arbitrary value, so stations can run backwards, and once the total is NaN it
    // stays NaN for the elements after it.
    QVVerticalElement* Vertical(double& station)
    {
        auto* e = new QVVerticalElement(static_cast<std::uint32_t>(Pick(3)));
        station += Pick(6) ? Real(0.0, 200.0) : Value();
        e->SetStationAndElevation(station, Pick(6) ? Real(-50.0, 50.0) : Value());
        for (int i = 2; i < 5; ++i)
            if (Pick(2))
                e->SetValue(i, Pick(3) ? Real(0.0, 80.0) : Value());
        return e;
    }

private:
    std::mt19937 m_rng;
};

// Counts the steps that return true and fails once the count reaches the limit. With a limit of 3,
// a walk of two steps passes and one of three fails.
template <class Walk>
void ExpectEnds(Walk step, int limit, const char* what, unsigned seed)
{
    int n = 0;
    while (step() && n < limit)
        ++n;
    EXPECT_LT(n, limit) << what << " seed " << seed;
}

} // namespace

TEST(AlignmentRandom, ArbitraryRecordsAlwaysEnd)
{
    qvtest::LogCapture quiet;
    for (unsigned seed = 1; seed <= 150; ++seed)
    {
        Generator g(seed);
        QVAlignmentPartsDictionary parts;
        auto* h = new QVHorizontalAlignment();
        h->SetStartStation(g.Pick(5) ? g.Real(-100.0, 100.0) : g.Value());
        const int count = 1 + g.Pick(8);
        for (int i = 0; i < count; ++i)
            h->AddElement(g.Element());
        auto* v = new QVVerticalAlignment();
        double station = 0.0;
        // Pick(5) can give 0, so the vertical alignment may stay empty.
        for (int i = 0, n = g.Pick(5); i < n; ++i)
            v->AddElement(g.Vertical(station));
        if (g.Pick(4) == 0)
        {
            auto* record = new QVVerticalCurveRecord(static_cast<std::uint32_t>(g.Pick(4)));
            for (int i = 0; i < 12; ++i)
                record->SetValue(i, g.Value());
            v->AddRecord(record);
        }
        parts.AddPart(h);
        parts.AddPart(v);

        // Completion may refuse such data. The passes below run either way, and only the NaN check
        // depends on the result.
        const bool complete = parts.CompleteHorizontalElements();
        parts.ComputePointOfIntersectionElements();
        parts.CompleteElementPoints();
        parts.ComputePartLengths();
        parts.MakeVerticalCurveLengthsPositive();
        if (complete)
        {
            for (std::int32_t i = 0; i < h->GetElementCount(); ++i)
            {
                if (auto* line = dynamic_cast<QVAlignmentLine*>(h->GetElement(i)))
                {
                    EXPECT_FALSE(std::isnan(line->GetValue(0))) << seed;
                    EXPECT_FALSE(std::isnan(line->GetValue(1))) << seed;
                }
            }
        }

        // Holds the same h and v as the dictionary, so the queries below see them as the passes
        // left them.
        QVAlignment alignment;
        alignment.AddPart(h);
        alignment.AddPart(v);
        QVCoord2D p;
        double z = 0.0;
        for (int i = 0; i < 20; ++i)
        {
            // The results are ignored; the calls only have to return, also for stations before the
            // start, past the end or not finite.
            const double s = g.Pick(10) ? g.Real(-200.0, 2000.0) : g.Value();
            alignment.GetPointAtStation(p, s);
            alignment.GetElevationAtStation(z, s);
            h->GetPointAtStation(p, s);
        }
        const double tolerances[] = {0.01, 0.5, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
        for (double tolerance : tolerances)
        {
            double s = alignment.GetStartStation();
            ExpectEnds(
                [&] {
                    double out = 0.0;
                    if (alignment.GetNextStation(out, s, tolerance) != 0)
                        return false;
                    // A station that did not advance would repeat forever. The comparison also
                    // fails when s is NaN, so from such a start the first call must report the
                    // end.
                    EXPECT_GT(out, s);
                    s = out;
                    return true;
                },
                200000, "next station", seed);
        }

        // Geographic curves step in metres along stations in degrees.
        const std::uint32_t kind = g.Pick(4) == 0 ? 1u : 0u;
        // Degrees per metre for kind 1. A length of 1 degree gives a step of 1 / 50 / metre, about
        // 2224 m.
        const double metre = kind == 1 ? 8.993216059187306e-6 : 1.0;
        std::unique_ptr<QVAlignmentCurve> curve(MakeAlignmentCurve(&alignment, kind, nullptr));
        ASSERT_NE(curve, nullptr);
        double length = 0.0;
        // A length that is missing, zero or NaN fails the test and gives a step of 1, since a step
        // derived from it would be useless.
        const double stepLength =
            curve->GetHorizontal() && curve->GetHorizontal()->GetLength(length) && length > 0.0
                ? length / 50.0 / metre
                : 1.0;
        ExpectEnds([&] { curve->GetPoint(); return curve->StepBy(stepLength); }, 200000, "distance walk", seed);
        // Without the reset the chord walk would begin where the distance walk stopped. If there
        // is no horizontal curve, length is still 0 and the walk must end with a zero chord too.
        curve->Reset();
        ExpectEnds([&] { curve->GetPoint(); return curve->StepByChord(0.05 * length / metre); }, 200000, "chord walk", seed);
        curve->Reset();
        EXPECT_FALSE(curve->StepBy(-1.0));
    }
}
