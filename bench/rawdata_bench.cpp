/*
 * Compares building and walking a million survey records as model objects with the same work on
 * plain structs, in time and in bytes allocated. The replaced operator new feeds one running
 * total, and each benchmark takes the difference around its build step. BuildRawData and
 * BuildPlain must produce the same stations, shots and values, and WalkRawData and WalkPlain the
 * same sums, or the two rows stop being comparable. The names are made once ahead of the loops, so
 * formatting them enters neither the time nor the byte count.
 */
#include "qvObjects/QVTSRawData.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

using namespace zvl::qv;

// Counting allocator: every allocation of the program (the library's included) adds its size.
namespace {
// Constant-initialized, so it is ready even for allocations made while other static objects are
// being constructed.
std::atomic<std::size_t> g_allocated{0};
} // namespace

void* operator new(std::size_t size)
{
    // The total only grows, since the delete operators subtract nothing. A difference therefore
    // includes temporaries that are already freed. Relaxed order is enough for a plain sum.
    g_allocated.fetch_add(size, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here; asking for one byte avoids
    // that.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Pairs with the malloc above. The sized form below drops the size because free does not need it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kShotsPerStation = 48;
// The 48 shots plus one setup and one backsight.
constexpr int kRecordsPerStation = kShotsPerStation + 2;
constexpr int kStations = 1000000 / kRecordsPerStation;
// Multiplied back from the whole number of stations, so that the count fits the build loops
// exactly: 1000000 / 50 = 20000 stations and 20000 * 50 = 1000000 records.
constexpr int kRecords = kStations * kRecordsPerStation;
constexpr double kDegToRad = 0.017453292519943295;

std::vector<zvl::WString> MakeNames()
{
    std::vector<zvl::WString> names;
    names.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i)
        names.push_back(zvl::WString::Format(L"P%d", i));
    return names;
}

const std::vector<zvl::WString>& Names()
{
    static const std::vector<zvl::WString> names = MakeNames();
    return names;
}

// Fills slots 0 to 2. For a shot WalkPlain reads these as horizontal angle, zenith angle and slope
// distance.
QVTSMeasurement Measurement(std::uint32_t type, double a, double b, double c)
{
    QVTSMeasurement m(type);
    m.SetValue(0, a);
    m.SetValue(1, b);
    m.SetValue(2, c);
    return m;
}

struct WalkSums
{
    double angles = 0.0;
    double distances = 0.0;
    std::size_t placed = 0;
};

void BuildRawData(QVRawData& raw)
{
    const auto& names = Names();
    int n = 0;
    for (int s = 0; s < kStations; ++s)
    {
        auto* setup = new QVTSResection();
        // n runs on over all three record kinds, so record k carries the name Pk. BuildPlain
        // counts the same way.
        setup->SetName(names[static_cast<std::size_t>(n++)]);
        setup->SetHeight(1.5);
        setup->SetMeasurement(Measurement(4, s, 2.0 * s, 100.0));
        raw.Add(setup);
        auto* backsight = new QVTSPointBacksight();
        backsight->SetName(names[static_cast<std::size_t>(n++)]);
        // The setup is still used after it was handed to raw, as the station of the backsight and
        // of the 48 shots, so it must remain the same live object.
        backsight->SetStationRecord(setup);
        backsight->SetMeasurement(Measurement(2, 0.0, 90.0, 0.0));
        raw.Add(backsight);
        for (int i = 0; i < kShotsPerStation; ++i)
        {
            auto* shot = new QVTSShot();
            shot->SetName(names[static_cast<std::size_t>(n++)]);
            shot->SetStationRecord(setup);
            shot->SetHeight(1.8);
            // Shot 10 gets 75 degrees, 81 degrees and 20. The last shot, 47, gets 352.5, 84.7 and
            // 57.
            shot->SetMeasurement(Measurement(0, 7.5 * i, 80.0 + 0.1 * i, 10.0 + i));
            shot->SetCoordinates(QVCoordTriple(s, i, 0.0));
            raw.Add(shot);
        }
    }
}

WalkSums WalkRawData(const QVRawData& raw)
{
    WalkSums sums;
    const int count = raw.GetCount();
    for (int i = 0; i < count; ++i)
    {
        // The cast is unchecked and relies on raw holding nothing but the records BuildRawData
        // adds.
        const auto* record = static_cast<const QVTSRecord*>(raw.GetRecord(i));
        // Kind 2 is the number BuildPlain gives its shots; setups and backsights are passed over
        // on both sides.
        if (record->GetRecordKind() != 2)
            continue;
        const QVTSMeasurement* m = record->GetMeasurement();
        sums.angles += m->GetHorizontalAngle() + m->GetZenithAngle();
        sums.distances += m->GetSlopeDistance() + m->GetHorizontalDistance();
        sums.placed += record->GetCoordinates() != nullptr;
    }
    return sums;
}

// The same fields as plain data, the measurement inline.
struct PlainMeasurement
{
    std::vector<zvl::WString> firstTexts;
    std::vector<zvl::WString> secondTexts;
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    std::uint32_t type = 0;
    std::uint32_t ints[3] = {0, 0, 0};
    std::uint32_t constantCode = 3;
    const void* constant = nullptr;
    std::uint32_t face = 0;
    std::uint8_t flags = 0;
};

// The walk reads the kind, the measurement values and the coordinates. The other fields are there
// to give the record its size, which counts in bytes_per_record.
struct PlainRecord
{
    zvl::WString name;
    zvl::WString secondName;
    std::uint32_t kind = 0;
    double height = 0.0;
    double extraValue = 0.0;
    PlainMeasurement measurement;
    bool hasMeasurement = false;
    std::uint32_t intValue = 0;
    zvl::DateTime time;
    std::uint8_t flag = 0;
    zvl::WString text;
    // Index of the setup in the record vector, or -1 for none. Unlike a pointer, it stays right if
    // the vector moves its elements.
    std::int64_t station = -1;
    double coordinates[3] = {QVUnsetValue, QVUnsetValue, QVUnsetValue};
    double secondCoordinates[3] = {QVUnsetValue, QVUnsetValue, QVUnsetValue};
    const void* session = nullptr;
    const void* blocks[3] = {nullptr, nullptr, nullptr};
    zvl::WString observationText;
    std::uint32_t observationInt = 1;
};

void BuildPlain(std::vector<PlainRecord>& records)
{
    const auto& names = Names();
    int n = 0;
    for (int s = 0; s < kStations; ++s)
    {
        const auto setupIndex = static_cast<std::int64_t>(records.size());
        // This reference holds until the vector reallocates; the caller reserves kRecords, which
        // rules that out here.
        PlainRecord& setup = records.emplace_back();
        setup.name = names[static_cast<std::size_t>(n++)];
        setup.kind = 8;
        setup.height = 1.5;
        setup.measurement.type = 4;
        setup.measurement.values[0] = s;
        setup.measurement.values[1] = 2.0 * s;
        setup.measurement.values[2] = 100.0;
        setup.hasMeasurement = true;
        PlainRecord& backsight = records.emplace_back();
        backsight.name = names[static_cast<std::size_t>(n++)];
        backsight.kind = 1;
        backsight.station = setupIndex;
        backsight.measurement.type = 2;
        backsight.measurement.values[1] = 90.0;
        backsight.hasMeasurement = true;
        for (int i = 0; i < kShotsPerStation; ++i)
        {
            PlainRecord& shot = records.emplace_back();
            shot.name = names[static_cast<std::size_t>(n++)];
            shot.kind = 2;
            shot.station = setupIndex;
            shot.height = 1.8;
            shot.measurement.values[0] = 7.5 * i;
            shot.measurement.values[1] = 80.0 + 0.1 * i;
            shot.measurement.values[2] = 10.0 + i;
            shot.hasMeasurement = true;
            shot.coordinates[0] = s;
            shot.coordinates[1] = i;
            shot.coordinates[2] = 0.0;
        }
    }
}

// A coordinate counts as present if it is finite and differs from the unset marker that the struct
// starts with.
bool Valid(double v)
{
    return std::isfinite(v) && v != QVUnsetValue;
}

WalkSums WalkPlain(const std::vector<PlainRecord>& records)
{
    WalkSums sums;
    for (const PlainRecord& record : records)
    {
        if (record.kind != 2)
            continue;
        const PlainMeasurement& m = record.measurement;
        sums.angles += m.values[0] + m.values[1];
        // The horizontal distance is worked out by hand from the zenith angle: 81 degrees and 20
        // give sin(81) * 20 = 19.754, so this shot adds 39.754.
        sums.distances += m.values[2] + std::sin(m.values[1] * kDegToRad) * m.values[2];
        sums.placed += Valid(record.coordinates[0]) && Valid(record.coordinates[1]) && Valid(record.coordinates[2]);
    }
    return sums;
}

void Report(benchmark::State& state, std::size_t bytes, const WalkSums& sums)
{
    state.counters["bytes_per_record"] = static_cast<double>(bytes) / kRecords;
    state.counters["records"] = kRecords;
    benchmark::DoNotOptimize(sums);
}

void BM_RawDataWalk(benchmark::State& state)
{
    // Forces the names into being now; otherwise the first iteration would count their allocations
    // as record bytes.
    Names();
    std::size_t bytes = 0;
    WalkSums sums;
    for (auto _ : state)
    {
        const std::size_t before = g_allocated.load();
        {
            QVRawData raw;
            BuildRawData(raw);
            // Taken between build and walk, so that the figure covers the records alone. Each
            // iteration overwrites it and the last one is reported.
            bytes = g_allocated.load() - before;
            sums = WalkRawData(raw);
            benchmark::DoNotOptimize(sums);
        }
    }
    Report(state, bytes, sums);
}
BENCHMARK(BM_RawDataWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawDataWalk_Baseline(benchmark::State& state)
{
    Names();
    std::size_t bytes = 0;
    WalkSums sums;
    for (auto _ : state)
    {
        const std::size_t before = g_allocated.load();
        {
            std::vector<PlainRecord> records;
            // Lies after the first reading of the counter, so the one large block is part of the
            // bytes. Without the reserve, the blocks outgrown on the way would be added too.
            records.reserve(kRecords);
            BuildPlain(records);
            bytes = g_allocated.load() - before;
            sums = WalkPlain(records);
            benchmark::DoNotOptimize(sums);
        }
    }
    Report(state, bytes, sums);
}
BENCHMARK(BM_RawDataWalk_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
