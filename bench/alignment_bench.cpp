/*
 * Times station queries, appending and point completion on a horizontal alignment, with a plainer
 * computation beside the query and the completion. Chain builds the alignment from ChainElement,
 * and RandomStations gives both query benchmarks the same stations from a fixed seed. One query
 * runs before each timed query loop, so work done only for the first query is not measured. The
 * completion pair makes a new chain for each iteration with the timer paused.
 */
#include "qvObjects/QVAlignment.h"
#include "qvUtils/QVGeometryUtils.h"
#include "zvlmath/Alignment.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace zvl::qv;

namespace {

// Element i of a chain of lines, clothoids and arcs: line, spiral in, arc, spiral out, turning
// left and right in turn.
QVHorizontalElement* ChainElement(int i)
{
    // i / 4 numbers the group of four, so the two spirals and the arc of a group turn the same
    // way: elements 1 to 3 get true, elements 5 to 7 get false.
    const bool right = (i / 4) % 2 == 0;
    switch (i % 4)
    {
    case 0:
    {
        auto* line = new QVAlignmentLine();
        line->SetValue(0, 0.0);
        line->SetValue(1, 50.0);
        // The first element has no predecessor to follow; ChainToComplete gives it a start point
        // instead.
        if (i > 0)
            line->SetChained();
        return line;
    }
    case 1:
    case 3:
    {
        auto* spiral = new QVAlignmentSpiral();
        spiral->SetValue(0, 30.0);
        // The 300.0 is the value the arc keeps in slot 1. The spiral before the arc (i = 1) stores
        // it in slot 6, the one after it (i = 3) in slot 1.
        spiral->SetValue(i % 4 == 1 ? 6 : 1, 300.0);
        spiral->SetRotation(right);
        spiral->SetChained();
        return spiral;
    }
    default:
    {
        auto* arc = new QVAlignmentArc();
        arc->SetValue(0, 40.0);
        arc->SetValue(1, 300.0);
        arc->SetRotation(right);
        arc->SetChained();
        return arc;
    }
    }
}

std::unique_ptr<QVHorizontalAlignment> Chain(int n)
{
    auto part = std::make_unique<QVHorizontalAlignment>();
    for (int i = 0; i < n; ++i)
        part->AddElement(ChainElement(i));
    return part;
}

// Repeats the lengths set in ChainElement and has to change with them: 150 / 4 = 37.5, so 1000
// elements span stations 0 to 37500.
constexpr double kMeanLength = (50.0 + 30.0 + 40.0 + 30.0) / 4.0;

std::vector<double> RandomStations(int n)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(0.0, n * kMeanLength);
    // The size is a power of two so that the callers can wrap their index with & 1023 instead of a
    // division.
    std::vector<double> out(1024);
    for (double& s : out)
        s = d(rng);
    return out;
}

void BM_PointAtStation(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto part = Chain(n);
    QVCoord2D p;
    part->GetPointAtStation(p, 0.0);
    const std::vector<double> stations = RandomStations(n);
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(part->GetPointAtStation(p, stations[i++ & 1023]));
        benchmark::DoNotOptimize(p);
    }
}

// The same query by scanning every element of the built curve for the one holding the station.
void BM_PointAtStation_Baseline(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto part = Chain(n);
    QVCoord2D p;
    // Keep this query ahead of GetCachedCurve, whose result is dereferenced at once.
    part->GetPointAtStation(p, 0.0);
    const zvl::math::HorizontalAlignment& curve = part->GetCachedCurve()->GetHorizontal();
    const std::vector<double> stations = RandomStations(n);
    std::size_t i = 0;
    for (auto _ : state)
    {
        const double s = stations[i++ & 1023];
        double x = 0.0, y = 0.0;
        for (int e = 0; e < curve.GetElementCount(); ++e)
        {
            const zvl::math::HorizontalElement* element = curve.GetElement(e);
            // Both ends count as inside, so a station on a joint goes to the earlier element: 50.0
            // ends the first line and starts the first spiral, and the line answers. If no element
            // matches, x and y stay 0.
            if (s >= element->GetStartStation() && s <= element->GetStartStation() + element->GetResolvedLength())
            {
                element->GetPointAtStation(s, x, y);
                break;
            }
        }
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}

// Appending elements one at a time with a query after each: linear in the element count.
void BM_AppendAndQuery(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        QVHorizontalAlignment part;
        QVCoord2D p;
        double station = 0.0;
        for (int i = 0; i < n; ++i)
        {
            part.AddElement(ChainElement(i));
            benchmark::DoNotOptimize(part.GetPointAtStation(p, station));
            // The station moves 1.0 per element while the chain grows by 37.5 on average, so the
            // queried station stays inside the part already built.
            station += 1.0;
        }
    }
    state.SetComplexityN(n);
}

// The chain from a given start and direction, as an importer leaves it: every point to be filled.
std::unique_ptr<QVHorizontalAlignment> ChainToComplete(int n)
{
    auto part = Chain(n);
    // The cast relies on ChainElement(0) being a line, and n must be at least 1.
    auto* first = static_cast<QVAlignmentLine*>(part->GetElement(0));
    first->SetStartPoint(500000.0, 4500000.0, zvl::WString());
    first->SetValue(0, 30.0);
    return part;
}

// Completion of the chain: one conversion and placement of each element, and the values it stores.
void BM_CompleteChain(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto parts = std::make_unique<QVAlignmentPartsDictionary>();
        // release() gives up the unique_ptr's ownership, so from here the part is reached only
        // through the dictionary.
        parts->AddPart(ChainToComplete(n).release());
        state.ResumeTiming();
        benchmark::DoNotOptimize(parts->CompleteHorizontalElements());
        state.PauseTiming();
        parts.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

// One build and placement of the same chain.
void BM_CompleteChain_Baseline(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto part = ChainToComplete(n);
        state.ResumeTiming();
        std::unique_ptr<zvl::math::HorizontalAlignment> curve(BuildHorizontalAlignment(part.get()));
        double length = 0.0;
        benchmark::DoNotOptimize(curve->GetLength(length));
        state.PauseTiming();
        curve.reset();
        part.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_PointAtStation)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PointAtStation_Baseline)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_AppendAndQuery)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(40000)->Complexity(benchmark::oN);
BENCHMARK(BM_CompleteChain)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_CompleteChain_Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);
