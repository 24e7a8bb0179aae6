/*
 * Times building, indexing, searching, cloning, tidying and splitting the contents of a QVDataset,
 * and measures the heap that named points and lines take. The replaced global operator new and
 * delete keep two running totals of live memory; the heap runs take a snapshot of them before they
 * build something and report the growth per object. The find and clone runs get their objects from
 * caches that hold one size at a time, which ties the order of the registrations at the end to the
 * cost of setup. Other setup is done before the timed loop or while the timer is paused.
 */
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvUtils/QVDataCloner.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <unordered_map>
#include <vector>

using namespace zvl::qv;

// Heap accounting for the memory runs: every operator new of the process (the library's too) is
// counted as one chunk of its malloc_usable_size.
namespace heapcount {
// Both totals describe live memory: operator new adds and operator delete subtracts, so a
// difference between two readings is what is still held, not what passed through.
std::atomic<long long> chunks{0};
std::atomic<long long> bytes{0};
} // namespace heapcount

// Kept out of line: inlined into a caller, GCC would pair that caller's new with the free below.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would look like a failure below, while operator new has to
    // return a real pointer for size 0. One byte is asked for instead.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    heapcount::chunks.fetch_add(1, std::memory_order_relaxed);
    // The usable size can be larger than the requested one. It is counted because operator delete
    // can ask for the same figure again from the pointer alone, so each block subtracts exactly
    // what it added.
    heapcount::bytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

[[gnu::noinline]] void operator delete(void* p) noexcept
{
    // Deleting null is legal and must leave the totals alone, or the chunk count would drop for a
    // block that was never counted.
    if (!p)
        return;
    heapcount::chunks.fetch_sub(1, std::memory_order_relaxed);
    // The size has to be read before the free, while the block still belongs to this call.
    heapcount::bytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

// The sized form ignores its size and forwards, so that both forms go through the same accounting.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

// Each *_Baseline run does the same work on the same points with standard containers: a vector of
// points with a std::unordered_map for the name index, and the points' own copies for a clone.

namespace {

// Gives P0 to P(n-1). The names are all different, so a name index over them has n entries and no
// point replaces another.
std::vector<zvl::WString> PointNames(int n)
{
    std::vector<zvl::WString> names;
    names.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        names.push_back(zvl::WString::Format(L"P%d", i));
    return names;
}

// Returns a raw pointer that the caller has to delete or hand to a dataset. The number i becomes
// both X and Y.
QVPoint* MakePoint(const zvl::WString& name, int i)
{
    auto* point = new QVPoint();
    point->SetName(name);
    point->SetXYZ(i, i, 0.0);
    return point;
}

using PlainIndex = std::unordered_map<zvl::WString, QVDataObject*>;

// The name alone decides which entry is looked at; the kind is checked afterwards. An object with
// the right name but another type therefore counts as not found.
QVDataObject* PlainFind(const PlainIndex& index, const zvl::WString& name, std::uint32_t kind)
{
    auto it = index.find(name);
    if (it == index.end() || it->second->GetObjectType() != kind)
        return nullptr;
    return it->second;
}

// Adds n named points, builds the name index, looks every 7th point up by name and clears.
void BM_DatasetBuildIndexFindClear(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Formatting the names happens before the loop, so it is not part of the measured time.
    const std::vector<zvl::WString> names = PointNames(n);
    for (auto _ : state)
    {
        QVDataset dataset(L"Bench");
        for (int i = 0; i < n; ++i)
            dataset.AddObject(MakePoint(names[static_cast<std::size_t>(i)], i));
        // The index is built in one go after all points are in, unlike in FindFixture, whose
        // dataset is indexed from its construction.
        dataset.BuildNameIndex();
        // Counting the hits gives the lookups a result that DoNotOptimize can keep alive. With n =
        // 100000, i runs 0, 7, ... 99995, which makes 14286 lookups.
        std::size_t found = 0;
        for (int i = 0; i < n; i += 7)
            found += dataset.FindObject(names[static_cast<std::size_t>(i)], QVKindPoint) != nullptr;
        benchmark::DoNotOptimize(found);
        // Clearing is left inside the timed part on purpose of the comparison: the baseline
        // deletes its objects within the timed loop as well.
        dataset.Clear();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_DatasetBuildIndexFindClear_Baseline(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<zvl::WString> names = PointNames(n);
    for (auto _ : state)
    {
        std::vector<QVDataObject*> objects;
        // Only 1024 places are reserved, so for the sizes registered below the regrowth of the
        // vector is part of the measured work.
        objects.reserve(1024);
        for (int i = 0; i < n; ++i)
            objects.push_back(MakePoint(names[static_cast<std::size_t>(i)], i));
        PlainIndex index;
        // With room for all entries up front, the inserts below cause no rehash.
        index.reserve(objects.size());
        for (QVDataObject* object : objects)
            index.insert_or_assign(object->GetName(), object);
        std::size_t found = 0;
        for (int i = 0; i < n; i += 7)
            found += PlainFind(index, names[static_cast<std::size_t>(i)], QVKindPoint) != nullptr;
        benchmark::DoNotOptimize(found);
        // The vector holds plain pointers, so the points have to be deleted by hand before it is
        // cleared. The index still holds the same pointers until its own clear, but nothing looks
        // them up in between.
        for (QVDataObject* object : objects)
            delete object;
        objects.clear();
        index.clear();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// n indexed points, the same points in a plain index, and every name once in shuffled order.
struct FindFixture
{
    // The dataset is created with its third argument true, so the points are indexed without a
    // later BuildNameIndex. Both indexes refer to the same QVPoint objects, and the plain one
    // merely borrows them from the dataset.
    explicit FindFixture(int n) : dataset(L"Bench", 0, true)
    {
        queries = PointNames(n);
        plain.reserve(queries.size());
        for (int i = 0; i < n; ++i)
        {
            QVPoint* point = MakePoint(queries[static_cast<std::size_t>(i)], i);
            dataset.AddObject(point);
            plain.insert_or_assign(point->GetName(), point);
        }
        // The shuffle comes after the points are made, so creation still runs in the order P0, P1,
        // ... while the lookups jump around in memory. The fixed seed lets every run ask in the
        // same order when built with the same standard library.
        std::shuffle(queries.begin(), queries.end(), std::mt19937(12));
    }

    QVDataset dataset;
    PlainIndex plain;
    std::vector<zvl::WString> queries;
};

// Returns the cached fixture while the size stays the same and replaces it otherwise. A reference
// from an earlier call dangles once another size has been asked for.
FindFixture& FindFixtureOf(int n)
{
    static std::unique_ptr<FindFixture> fixture;
    // No run asks for size -1, so the first call builds a fixture.
    static int fixtureSize = -1;
    if (fixtureSize != n)
    {
        // The old fixture is released before the new one is built, so the two never take up memory
        // together.
        fixture.reset();
        fixture = std::make_unique<FindFixture>(n);
        fixtureSize = n;
    }
    return *fixture;
}

void BM_FindObject(benchmark::State& state)
{
    // Google Benchmark may call this function several times while it looks for a suitable
    // iteration count. The cache keeps the points from being rebuilt on each call.
    FindFixture& fixture = FindFixtureOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // One iteration asks for all n names and each of them exists, so the reported time covers
        // n successful lookups.
        for (const zvl::WString& name : fixture.queries)
            benchmark::DoNotOptimize(fixture.dataset.FindObject(name, QVKindPoint));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fixture.queries.size()));
}

void BM_FindObject_Baseline(benchmark::State& state)
{
    FindFixture& fixture = FindFixtureOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const zvl::WString& name : fixture.queries)
            benchmark::DoNotOptimize(PlainFind(fixture.plain, name, QVKindPoint));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fixture.queries.size()));
}

// A container with one dataset of n named points.
struct CloneFixture
{
    // The dataset is handed to the container while still empty and filled afterwards through the
    // kept pointer.
    explicit CloneFixture(int n) : source(options)
    {
        dataset = new QVDataset(L"Bench");
        source.AddDataset(dataset);
        const std::vector<zvl::WString> names = PointNames(n);
        for (int i = 0; i < n; ++i)
            dataset->AddObject(MakePoint(names[static_cast<std::size_t>(i)], i));
    }

    // Members are initialised in the order of declaration, and source is constructed from options,
    // so options has to stay above it.
    QVDataOptions options;
    QVData source;
    // Set by the constructor to the dataset added to source; the fixture does not delete it
    // itself.
    QVDataset* dataset = nullptr;
};

// Works like FindFixtureOf: one size is held at a time, and asking for another invalidates the
// earlier reference.
CloneFixture& CloneFixtureOf(int n)
{
    static std::unique_ptr<CloneFixture> fixture;
    static int fixtureSize = -1;
    if (fixtureSize != n)
    {
        fixture.reset();
        fixture = std::make_unique<CloneFixture>(n);
        fixtureSize = n;
    }
    return *fixture;
}

// The dataset copied into a new container through a cloner (its destruction is not timed).
void BM_CloneDataset(benchmark::State& state)
{
    CloneFixture& fixture = CloneFixtureOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Each iteration needs a container of its own, or the copies of earlier rounds would pile
        // up in it. Creating it is part of the measured time.
        auto target = std::make_unique<QVData>(fixture.options);
        {
            // The inner block ends the cloner's life before the timer is paused, so its
            // destruction is timed and comes before that of the target it points to.
            QVDataCloner cloner(&fixture.source, target.get());
            benchmark::DoNotOptimize(cloner.CloneObject(fixture.dataset));
        }
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CloneDataset_Baseline(benchmark::State& state)
{
    CloneFixture& fixture = CloneFixtureOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        std::vector<QVDataObject*> copies;
        copies.reserve(static_cast<std::size_t>(fixture.dataset->GetObjectCount()));
        // Each object makes its own copy through Clone, and the copies go into a bare vector
        // without a container or cloner around them.
        for (std::int32_t i = 0; i < fixture.dataset->GetObjectCount(); ++i)
            copies.push_back(fixture.dataset->GetObject(i)->Clone());
        benchmark::DoNotOptimize(copies.data());
        state.PauseTiming();
        for (QVDataObject* copy : copies)
            delete copy;
        // The copies are gone by now; just the vector's own buffer is released after the timer
        // resumes.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Remembers both totals at the moment it is constructed, so its place in the code decides what is
// counted. If 200000 chunks are added after the mark and n is 100000, ChunksPer gives 2.0.
struct HeapMark
{
    long long chunks = heapcount::chunks.load();
    long long bytes = heapcount::bytes.load();
    double ChunksPer(int n) const { return static_cast<double>(heapcount::chunks.load() - chunks) / n; }
    double BytesPer(int n) const { return static_cast<double>(heapcount::bytes.load() - bytes) / n; }
};

// Heap per named point: alone (object and name), in an indexed dataset, and indexed after the fact.
// Reported as counters (chunks and usable bytes per point); the time is not of interest.
void BM_NamedPointHeap(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<zvl::WString> names = PointNames(n);
    for (auto _ : state)
    {
        std::vector<QVPoint*> alone;
        // Reserving before the mark keeps the vector's buffer out of the figures for the points.
        alone.reserve(static_cast<std::size_t>(n));
        const HeapMark plainMark;
        for (int i = 0; i < n; ++i)
            alone.push_back(MakePoint(names[static_cast<std::size_t>(i)], i));
        // The counters are read while the points are still alive; after the deletes below the
        // difference would be lost.
        state.counters["plain_chunks"] = plainMark.ChunksPer(n);
        state.counters["plain_bytes"] = plainMark.BytesPer(n);
        for (QVPoint* point : alone)
            delete point;

        {
            // Here the mark comes before the dataset, so the dataset's own storage and its index
            // are spread over the n points too.
            const HeapMark mark;
            QVDataset dataset(L"Bench", 0, true);
            for (int i = 0; i < n; ++i)
                dataset.AddObject(MakePoint(names[static_cast<std::size_t>(i)], i));
            state.counters["indexed_chunks"] = mark.ChunksPer(n);
            state.counters["indexed_bytes"] = mark.BytesPer(n);
        }
        {
            const HeapMark mark;
            QVDataset dataset(L"Bench");
            for (int i = 0; i < n; ++i)
                dataset.AddObject(MakePoint(names[static_cast<std::size_t>(i)], i));
            // Memory that building the index needs for a while and gives back is not seen, because
            // the totals are read afterwards.
            dataset.BuildNameIndex();
            state.counters["built_chunks"] = mark.ChunksPer(n);
            state.counters["built_bytes"] = mark.BytesPer(n);
        }
    }
    // Uses the values the loop has stored, so it has to come after the loop. It tells how many
    // chunks an indexed point takes for each chunk of a point on its own.
    state.counters["chunk_ratio"] = state.counters["indexed_chunks"] / state.counters["plain_chunks"];
    state.counters["sizeof_point"] = sizeof(QVPoint);
}

// Heap of lines of four own vertices, per line and per vertex of one long line.
void BM_LineHeap(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::vector<QVLine*> lines;
        lines.reserve(static_cast<std::size_t>(n));
        const HeapMark mark;
        for (int i = 0; i < n; ++i)
        {
            auto* line = new QVLine();
            // Room for exactly the four vertices is asked for first, so that growth steps of the
            // storage do not blur the figure.
            line->ReserveVertices(4);
            for (int v = 0; v < 4; ++v)
            {
                QVCoordRecord vertex(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
                // Y is v, so the four vertices of a line all differ.
                vertex.SetXYZ(i + v, v, 0.0);
                line->AddVertex(vertex);
            }
            lines.push_back(line);
        }
        state.counters["line_chunks"] = mark.ChunksPer(n);
        state.counters["line_bytes"] = mark.BytesPer(n);
        for (QVLine* line : lines)
            delete line;

        const HeapMark vertexMark;
        // This line is a local variable, so the object itself is not on the heap and the figure
        // covers what it allocates for its n vertices.
        QVLine line;
        line.ReserveVertices(n);
        for (int v = 0; v < n; ++v)
        {
            QVCoordRecord vertex(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
            vertex.SetXYZ(v, 0.0, 0.0);
            line.AddVertex(vertex);
        }
        state.counters["vertex_bytes"] = vertexMark.BytesPer(n);
    }
    state.counters["sizeof_line"] = sizeof(QVLine);
    state.counters["sizeof_vertex"] = sizeof(QVCoordRecord);
}

// Tidies a dataset in which every other object is degenerate.
void BM_DatasetRemoveDegenerateContent(benchmark::State& state)
{
    constexpr int kTexts = 250000;
    for (auto _ : state)
    {
        state.PauseTiming();
        QVDataset dataset(L"Bench");
        for (int i = 0; i < kTexts; ++i)
        {
            auto* text = new QVText();
            // Texts with an odd i get content; the other 125000 stay as constructed and are the
            // degenerate half.
            if (i % 2)
                text->SetText(zvl::WString(L"t"));
            dataset.AddObject(text);
        }
        state.ResumeTiming();
        dataset.RemoveDegenerateContent();
        benchmark::DoNotOptimize(dataset.GetObjectCount());
        state.PauseTiming();
        // The dataset is destroyed at the end of the loop body, after the timer has resumed.
        // Emptying it here keeps the release of the objects out of the measured time.
        dataset.Clear();
        state.ResumeTiming();
    }
}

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
                // The flag on vertex 2 ends the first piece, giving vertices 0 to 2 and 3 to 5.
                // The flag on vertex 5 sits on the last vertex, where no further piece follows.
                line->AddVertex(vertex, v == 2 || v == 5);
            }
            dataset.AddObject(line);
        }
        state.ResumeTiming();
        dataset.SplitPolylinesAtGaps();
        benchmark::DoNotOptimize(dataset.GetObjectCount());
        state.PauseTiming();
        // As in the run above, the objects are released while the timer is still paused, ahead of
        // the dataset's destructor.
        dataset.Clear();
        state.ResumeTiming();
    }
}

} // namespace

// The iteration count is fixed, since a single pass over a million points is already long.
BENCHMARK(BM_DatasetBuildIndexFindClear)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DatasetBuildIndexFindClear_Baseline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
// One size after the other, so that each fixture is built once.
BENCHMARK(BM_FindObject)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindObject_Baseline)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindObject)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindObject_Baseline)->Arg(1000000)->Unit(benchmark::kMillisecond);
// The clone runs are paired by size as well, so that CloneFixtureOf builds each size once.
BENCHMARK(BM_CloneDataset)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CloneDataset_Baseline)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CloneDataset)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CloneDataset_Baseline)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
// One iteration is enough here: the result is in the counters, and a further round would just
// overwrite them.
BENCHMARK(BM_NamedPointHeap)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineHeap)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
// These two take no argument, because their sizes are constants inside the functions.
BENCHMARK(BM_DatasetRemoveDegenerateContent)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DatasetSplitPolylinesAtGaps)->Unit(benchmark::kMillisecond)->Iterations(3);
