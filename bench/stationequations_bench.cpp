/*
 * Times QVStationEquationList::Validate on shuffled lists of 10,000 and 100,000 equations and fits
 * the results to n log n; each iteration validates a newly built list, with building and teardown
 * kept off the clock.
 */
#include "qvObjects/QVStakeoutReports.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace zvl::qv;

namespace {

// n unnamed equations of a consistent chain, added in random order.
std::unique_ptr<QVStationEquationList> Chain(int n)
{
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // The fixed seed gives the same order on every run, so timings stay comparable.
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    auto list = std::make_unique<QVStationEquationList>();
    for (int i : order)
    {
        QVStationEquation e;
        e.SetValue(0, 10.0 * i);
        e.SetValue(2, 10.0 * i + 0.5);
        list->AddEquation(&e);
    }
    return list;
}

void BM_ValidateEquations(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<QVStationEquationList> list = Chain(n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(list->Validate());
        state.PauseTiming();
        // Without this reset the list would be destroyed at the end of the loop body, after timing
        // has resumed.
        list.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

BENCHMARK(BM_ValidateEquations)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

} // namespace
