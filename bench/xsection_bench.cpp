// Cross-section building from plug-in lines, and the vertex lookup of the side graphs against a
// plain scan of a vector.
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVData.h"
#include "qvUtils/XSectionUtils.h"
#include "zvlutils/Values.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace zvl::qv;

namespace {

// A line across the centreline with pointsPerLine points, a gentle crown and a wobble.
std::vector<QVCoord2D> Line(int pointsPerLine, double station, double lift)
{
    // x runs evenly from -20 to 20, so 401 points are 0.1 apart and number 200 lies at x = 0. At
    // least 2 points are needed, since the spacing divides by pointsPerLine - 1. The station
    // shifts the phase of the sine, so neighbouring stations get slightly different shapes.
    std::vector<QVCoord2D> points;
    const double half = 20.0;
    for (int i = 0; i < pointsPerLine; ++i)
    {
        const double x = -half + 2.0 * half * i / (pointsPerLine - 1);
        points.emplace_back(x, 100.0 + lift - 0.02 * std::fabs(x) + 0.1 * std::sin(x + station * 0.01));
    }
    return points;
}

void BM_BuildCrossSections(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    const int pointsPerLine = static_cast<int>(state.range(1));
    const double slopes[4] = {0, 0, 0, 0};
    for (auto _ : state)
    {
        // Data, alignment and input lines are rebuilt in each iteration, and all of that is timed
        // along with BuildCrossSections.
        QVData data{QVDataOptions()};
        QVAlignment alignment;
        alignment.SetName(zvl::WString(L"Road"));
        std::vector<CrossSectionInputSet> inputs(1);
        for (int s = 0; s < stations; ++s)
        {
            const double station = 10.0 * s;
            // Both lines of a station go into the same record map. D is the same curve as G lifted
            // by 0.5, so the two never cross.
            CrossSectionRecordMap& records = inputs[0][station];
            const std::vector<zvl::WString> names(static_cast<std::size_t>(pointsPerLine));
            AddCrossSectionLine(Line(pointsPerLine, station, 0.0), names, zvl::WString(L"G"), station, false, false, 2,
                                slopes, records);
            AddCrossSectionLine(Line(pointsPerLine, station, 0.5), names, zvl::WString(L"D"), station, true, false, 2,
                                slopes, records);
        }
        BuildCrossSections(&data, &alignment, inputs, false, nullptr);
        benchmark::DoNotOptimize(alignment.GetCrossSectionSetCount());
    }
    // Items are stations, so the reported rate is stations per second and stays comparable across
    // the sizes.
    state.SetItemsProcessed(state.iterations() * stations);
}
// 200 points a side; 10,000 points a line; growth with the stations.
BENCHMARK(BM_BuildCrossSections)->Args({250, 401})->Args({500, 401})->Args({1001, 401})->Unit(benchmark::kMillisecond);
// One iteration already handles 1001 stations with 2 lines of 10,000 points, about 20 million
// points.
BENCHMARK(BM_BuildCrossSections)->Args({1001, 10000})->Unit(benchmark::kMillisecond)->Iterations(1);

// Layer tracing of one side with n points (two lines on one side).
void BM_BuildRecordLayers(benchmark::State& state)
{
    // n is split between the two lines: 200 gives 100 points each, 0.4 apart from x = 0 to 39.6.
    // The sine and cosine curves share their x values and cross about every 3.14 units, so the
    // layers change places along the way.
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        // The record is filled anew with the clock stopped, so each timed call starts from a graph
        // without layers from an earlier call.
        CrossSectionRecord record(zvl::WString(L"R"), 0.0);
        std::vector<QVCoord2D> a, b;
        for (int i = 0; i < n / 2; ++i)
        {
            const double x = 40.0 * i / (n / 2);
            a.emplace_back(x, std::sin(x));
            b.emplace_back(x, std::cos(x));
        }
        const std::vector<zvl::WString> names(a.size());
        AddPolylineToGraph(record, zvl::WString(L"A"), a, names, false, 1);
        AddPolylineToGraph(record, zvl::WString(L"B"), b, names, false, 1);
        state.ResumeTiming();
        BuildRecordLayers(record);
        benchmark::DoNotOptimize(record.rightTop.Size());
    }
}
BENCHMARK(BM_BuildRecordLayers)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Neighbouring x values are 0.004 apart, well over the 0.0005 tolerance of the baseline scan, so
// no input matches an earlier one and each becomes a new vertex.
std::vector<QVCoord2D> VertexInputs(int n)
{
    std::vector<QVCoord2D> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(0.004 * i, 100.0 + 0.1 * std::sin(i * 0.37));
    return points;
}

void BM_FindOrAddVertex(benchmark::State& state)
{
    const std::vector<QVCoord2D> points = VertexInputs(static_cast<int>(state.range(0)));
    const zvl::WString line(L"L");
    const zvl::WString none;
    for (auto _ : state)
    {
        // Starts empty in each iteration; otherwise later iterations would find the vertices
        // already there instead of adding them.
        CrossSectionRecord record(line, 0.0);
        for (const QVCoord2D& p : points)
            benchmark::DoNotOptimize(FindOrAddVertex(record, p.x, p.y, line, none, 1));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindOrAddVertex)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same inputs with a plain scan of a vector of vertices.
void BM_FindOrAddVertex_Baseline(benchmark::State& state)
{
    const std::vector<QVCoord2D> points = VertexInputs(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // As no input matches, the scan always runs to the end: 10,000 inputs take 0 + 1 + ... +
        // 9,999 = 49,995,000 comparisons.
        std::vector<CrossSectionVertex> vertices;
        for (const QVCoord2D& p : points)
        {
            const double x = zvl::Round(p.x, 3);
            const double y = zvl::Round(p.y, 3);
            // Declared outside the loop because it is also the result: the position of the match,
            // or size() if there is none, which is where the new vertex then goes.
            std::size_t i = 0;
            for (; i < vertices.size(); ++i)
                if (std::fabs(vertices[i].offset - x) <= 0.0005 && std::fabs(vertices[i].elevation - y) <= 0.0005)
                    break;
            if (i == vertices.size())
                vertices.push_back(CrossSectionVertex{x, y, {}, {}});
            benchmark::DoNotOptimize(i);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindOrAddVertex_Baseline)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
