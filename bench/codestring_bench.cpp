// Code strings read into point-code lists and by importers: many points with a three-code string,
// and one string with many codes. Time per point, and per code, should stay flat as the counts grow.
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IImporter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace zvl::qv;

namespace {

// The two # signs divide the text into three codes, the same separator that ManyCodes uses.
const zvl::WString kThreeCodes(L"TREE$H=5&1@AS#FENCE&2#POLE|old");

// Run does nothing because the benchmarks call ParseCodeString directly. The class exists to have
// an importer that can be created with the inherited constructors.
class Importer : public IImporter
{
public:
    using IImporter::IImporter;
    std::int32_t Run() override { return 0; }
};

// Filled once from preset 1. The readers get its address, and the static storage keeps that valid
// for the whole run.
const QVCodeStringSettings& Settings()
{
    static const QVCodeStringSettings settings = [] {
        QVCodeStringSettings s;
        GetCodeStringPreset(1, s);
        return s;
    }();
    return settings;
}

// For a count of 3 the text is "C0#C1#C2". The codes all differ, so no code repeats an earlier one
// and the number of distinct names grows with the count.
zvl::WString ManyCodes(int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += L'#';
        text += L"C" + std::to_wstring(i);
    }
    return zvl::WString(std::move(text));
}

// Deletes the definitions behind the codes of a list that was read without a dictionary. It has to
// run while the list still exists, and no two codes may share a definition, or it would be deleted
// twice; the strings used here hold distinct codes.
void FreeRead(QVPointCodeList& list)
{
    for (int i = 0; i < list.GetCodeCount(); ++i)
        delete list.GetCode(i)->GetDefinition();
}

void BM_ReadCodeString(benchmark::State& state)
{
    const auto points = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        for (int i = 0; i < points; ++i)
        {
            // A new list for each point keeps codes from piling up between points. Making and
            // freeing it is part of the time per point.
            QVPointCodeList list;
            zvl::WString note;
            list.ReadCodeString(&Settings(), kThreeCodes, note, 0);
            FreeRead(list);
        }
    }
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_ParseCodeString(benchmark::State& state)
{
    const auto points = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        // Making and freeing a million points is not the reading.
        state.PauseTiming();
        // Each iteration starts from new data, so nothing the importer stored there in one
        // iteration shortens the next.
        auto data = std::make_unique<QVData>(QVDataOptions());
        Importer importer(data.get(), L"", nullptr);
        std::vector<std::unique_ptr<QVPoint>> objects;
        objects.reserve(static_cast<std::size_t>(points));
        for (int i = 0; i < points; ++i)
            objects.push_back(std::make_unique<QVPoint>());
        state.ResumeTiming();
        for (const auto& object : objects)
            importer.ParseCodeString(object.get(), kThreeCodes, &Settings());
        benchmark::DoNotOptimize(objects.data());
        state.PauseTiming();
        // The points were filled through an importer bound to this data, so they are destroyed
        // before it.
        objects.clear();
        data.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_ReadCodeStringLong(benchmark::State& state)
{
    const auto codes = static_cast<int>(state.range(0));
    const zvl::WString text = ManyCodes(codes);
    for (auto _ : state)
    {
        QVPointCodeList list;
        zvl::WString note;
        list.ReadCodeString(&Settings(), text, note, 0);
        FreeRead(list);
    }
    // Counts codes, not strings, so equal rates for 10000 and 100000 codes mean that the cost per
    // code does not grow.
    state.SetItemsProcessed(state.iterations() * codes);
}

void BM_ParseCodeStringLong(benchmark::State& state)
{
    const auto codes = static_cast<int>(state.range(0));
    const zvl::WString text = ManyCodes(codes);
    for (auto _ : state)
    {
        QVData data{QVDataOptions()};
        Importer importer(&data, L"", nullptr);
        // Declared last, so the point is destroyed before the importer and the data. All three are
        // made inside the timing, once per long string.
        QVPoint point;
        importer.ParseCodeString(&point, text, &Settings());
        benchmark::DoNotOptimize(point.GetCodeCount());
    }
    state.SetItemsProcessed(state.iterations() * codes);
}

} // namespace

BENCHMARK(BM_ReadCodeString)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCodeString)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCodeStringLong)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCodeStringLong)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
