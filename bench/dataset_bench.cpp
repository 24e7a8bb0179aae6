#include "qvObjects/QVDataset.h"

#include <benchmark/benchmark.h>

using namespace zvl::qv;

namespace {

constexpr int kPoints = 1000000;

// Builds a dataset of 1M named points, indexes it, looks every point up by name and clears it.
void BM_DatasetBuildIndexFindClear(benchmark::State& state)
{
    std::vector<zvl::WString> names;
    names.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i)
        names.push_back(zvl::WString::Format(L"P%d", i));
    for (auto _ : state)
    {
        QVDataset dataset(L"Bench");
        for (int i = 0; i < kPoints; ++i)
        {
            auto* point = new QVPoint();
            point->SetName(names[static_cast<std::size_t>(i)]);
            point->SetXYZ(i, i, 0.0);
            dataset.AddObject(point);
        }
        dataset.BuildNameIndex();
        std::size_t found = 0;
        for (int i = 0; i < kPoints; i += 7)
            found += dataset.FindObject(names[static_cast<std::size_t>(i)], QVKindPoint) != nullptr;
        benchmark::DoNotOptimize(found);
        dataset.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DatasetBuildIndexFindClear)->Unit(benchmark::kMillisecond)->Iterations(3);

// Tidies a dataset in which every other object is degenerate.
void BM_DatasetRemoveDegenerateContent(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        QVDataset dataset(L"Bench");
        for (int i = 0; i < kPoints / 4; ++i)
        {
            auto* text = new QVText();
            if (i % 2)
                text->SetText(zvl::WString(L"t"));
            dataset.AddObject(text);
        }
        state.ResumeTiming();
        dataset.RemoveDegenerateContent();
        benchmark::DoNotOptimize(dataset.GetObjectCount());
        state.PauseTiming();
        dataset.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DatasetRemoveDegenerateContent)->Unit(benchmark::kMillisecond)->Iterations(3);

// Splits 100k lines of six vertices (vertex 2 and 5 flagged) into two pieces each.
void BM_DatasetSplitPolylinesAtGaps(benchmark::State& state)
{
    constexpr int kLines = 100000;
    for (auto _ : state)
    {
        state.PauseTiming();
        QVDataset dataset(L"Bench");
        for (int i = 0; i < kLines; ++i)
        {
            auto* line = new QVLine();
            for (int v = 0; v < 6; ++v)
            {
                QVCoordRecord vertex(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
                vertex.SetXYZ(i + v * 0.1, v, 0.0);
                line->AddVertex(vertex, v == 2 || v == 5);
            }
            dataset.AddObject(line);
        }
        state.ResumeTiming();
        dataset.SplitPolylinesAtGaps();
        benchmark::DoNotOptimize(dataset.GetObjectCount());
        state.PauseTiming();
        dataset.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DatasetSplitPolylinesAtGaps)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
