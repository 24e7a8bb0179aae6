#include "qvObjects/QVObjects.h"
#include "qvObjects/QVCoords.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zvl::qv;

namespace {

QVCoordRecord Vertex(double x, double y)
{
    QVCoordRecord record(2, 5);
    record.SetXYZ(x, y, 0.0);
    return record;
}

// Returns to the first vertex after every second vertex: about n / 2 closed pieces.
std::unique_ptr<QVLine> ManyClosures(int n)
{
    auto line = std::make_unique<QVLine>(false);
    line->ReserveVertices(n);
    for (int i = 0; i < n; ++i)
        line->AddVertex(i % 2 == 0 ? Vertex(0.0, 0.0) : Vertex(1.0 + i, 1.0), false);
    return line;
}

// A large ring that closes once at its end, after a return near its start.
std::unique_ptr<QVLine> LateClosure(int n)
{
    auto line = std::make_unique<QVLine>(false);
    line->ReserveVertices(n);
    line->AddVertex(Vertex(0.0, 0.0), false);
    line->AddVertex(Vertex(1.0, -1.0), false);
    line->AddVertex(Vertex(0.0, 0.0), false);
    for (int i = 3; i < n - 1; ++i)
        line->AddVertex(Vertex(1.0 + i, 1.0), false);
    line->AddVertex(Vertex(0.0, 0.0), false);
    return line;
}

template <std::unique_ptr<QVLine> (*Make)(int)>
void BM_SplitAtClosures(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto line = Make(n);
        std::vector<QVDataObject*> pieces;
        pieces.reserve(static_cast<std::size_t>(n));
        state.ResumeTiming();

        QVLine::SplitAtClosures(line.get(), pieces);
        benchmark::DoNotOptimize(pieces.data());

        state.PauseTiming();
        for (std::size_t i = 1; i < pieces.size(); ++i)
            delete pieces[i];
        line.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Every middle vertex of a straight line goes.
std::unique_ptr<QVLine> Straight(int n)
{
    auto line = std::make_unique<QVLine>(false);
    line->ReserveVertices(n);
    for (int i = 0; i < n; ++i)
        line->AddVertex(Vertex(static_cast<double>(i), 0.0), false);
    return line;
}

// Straight runs of three with a corner after each: one vertex in three goes.
std::unique_ptr<QVLine> Steps(int n)
{
    auto line = std::make_unique<QVLine>(false);
    line->ReserveVertices(n);
    for (int i = 0; i < n; ++i)
        line->AddVertex(Vertex(static_cast<double>(i - i / 3), static_cast<double>(i / 3)), false);
    return line;
}

template <std::unique_ptr<QVLine> (*Make)(int)>
void BM_RemoveCollinearVertices(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto line = Make(n);
        state.ResumeTiming();

        line->RemoveCollinearVertices();
        benchmark::DoNotOptimize(line->GetVertexCount());

        state.PauseTiming();
        line.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_SplitAtClosures<ManyClosures>)->RangeMultiplier(10)->Range(100000, 1000000)->Arg(300000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SplitAtClosures<LateClosure>)->RangeMultiplier(10)->Range(100000, 1000000)->Arg(300000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_RemoveCollinearVertices<Straight>)->RangeMultiplier(10)->Range(100000, 1000000)->Arg(300000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_RemoveCollinearVertices<Steps>)->RangeMultiplier(10)->Range(100000, 1000000)->Arg(300000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
