/*
 * Measures copying a job, numbered items and a management store into an empty target, each beside
 * a baseline that fills a target or builds the content directly. The replaced global operator new
 * and delete keep g_live at the bytes in use, and the two job benchmarks take its difference
 * around the timed work. BuildJob and BuildManagementStore make the sources, with names prepared
 * ahead so that formatting them is not measured. In the copy loops the cloner is dropped before
 * the target it works on, with the timer paused.
 */
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVManagement.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVDataCloner.h"
#include "qvUtils/QVFilter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

using namespace zvl::qv;

// Counting allocator: the bytes the program holds at any moment (the library's included).
namespace {
// Constant-initialized, so it is ready before any dynamic initializer in the program calls
// operator new. Relaxed updates are enough, because it is a plain total that orders nothing else.
std::atomic<long long> g_live{0};
} // namespace

void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would be mistaken for a lack of memory, so an empty request
    // asks for one byte.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    // Counts the size of the block that malloc really gave, not the size asked for. operator
    // delete can get the same number from the pointer alone, so additions and subtractions cancel
    // without a stored header.
    g_live.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// The size has to be read before the block is freed. A null pointer changes no count, and free
// ignores it.
void operator delete(void* p) noexcept
{
    if (p)
        g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
// The size passed in is dropped on purpose: it is the requested size and would not match what
// operator new added.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

namespace {

// The heap keeps the pages it is given back, and each bench makes one untimed run first: every
// timed run then starts from a warm heap, whichever bench ran before it in this program.
const bool g_heapKept = [] {
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    ::mallopt(M_MMAP_THRESHOLD, 1 << 30);
    // The value only gives the variable something to hold. The lambda runs for its mallopt calls,
    // during static initialization and so before the first benchmark.
    return true;
}();

constexpr int kPoints = 1000000;
constexpr int kLines = 10000;
constexpr int kCodes = 16;

// Point names come first and line names after them, so line i is at kPoints + i. One table serves
// every job, which keeps formatting out of the timed builds.
const std::vector<zvl::WString>& Names()
{
    static const std::vector<zvl::WString> names = [] {
        std::vector<zvl::WString> made;
        made.reserve(kPoints + kLines);
        for (int i = 0; i < kPoints; ++i)
            made.push_back(zvl::WString::Format(L"P%d", i));
        for (int i = 0; i < kLines; ++i)
            made.push_back(zvl::WString::Format(L"L%d", i));
        return made;
    }();
    return names;
}

// A job of 1M named points with a code each and 10k four-vertex lines, all on one layer.
std::unique_ptr<QVData> BuildJob(const QVDataOptions& options)
{
    const auto& names = Names();
    auto data = std::make_unique<QVData>(options);
    auto* layer = new QVLayer();
    layer->SetName(zvl::WString(L"Survey"));
    data->GetOrCreateLayersLibrary()->AddLayer(layer);
    QVDataDictionary* dictionary = data->GetOrCreateDataDictionary();
    std::vector<QVFeatureCode*> codes;
    // The codes are kept in a local list as well as in the dictionary, so the points can refer to
    // them by index without a lookup by name.
    for (int c = 0; c < kCodes; ++c)
    {
        auto* code = new QVFeatureCode(zvl::WString::Format(L"C%d", c));
        code->SetLayer(layer);
        dictionary->AddFeatureCode(code);
        codes.push_back(code);
    }
    auto* dataset = new QVDataset(zvl::WString(L"Job"));
    data->AddDataset(dataset);
    for (int i = 0; i < kPoints; ++i)
    {
        auto* point = new QVPoint();
        point->SetName(names[static_cast<std::size_t>(i)]);
        point->SetXYZ(i, 2.0 * i, 0.5);
        point->SetLayer(layer);
        // Each point gets its own QVPointCode, but the 16 definitions are shared in turn: point 17
        // refers to codes[1], which is C1.
        point->AddCode(new QVPointCode(codes[static_cast<std::size_t>(i % kCodes)]));
        dataset->AddObject(point);
    }
    for (int i = 0; i < kLines; ++i)
    {
        auto* line = new QVLine(false);
        line->SetName(names[static_cast<std::size_t>(kPoints + i)]);
        line->SetLayer(layer);
        for (int v = 0; v < 4; ++v)
        {
            QVCoordRecord vertex(2, 4);
            vertex.SetXYZ(i + v, i - v, 0.0);
            line->AddVertex(vertex);
        }
        dataset->AddObject(line);
    }
    return data;
}

// The text passed to AddCode is the name of the layer that BuildJob puts its objects on, not one
// of the codes C0 to C15. The two have to stay the same if the layer is renamed.
QVFilter BenchFilter()
{
    QVFilter filter;
    filter.SelectKind(0);
    filter.SelectKind(3);
    filter.AddCode(zvl::WString(L"Survey"));
    return filter;
}

// CopyTo of the job into an empty target; bytes: what the copy leaves allocated (copies and the
// cloner the source keeps).
void BM_FilteredCopy(benchmark::State& state)
{
    QVDataOptions options;
    std::unique_ptr<QVData> job = BuildJob(options);
    const QVFilter filter = BenchFilter();
    {
        // The untimed run has its own scope, so its target is gone before the measured iterations
        // begin.
        auto warm = std::make_unique<QVData>(options);
        job->CopyTo(warm.get(), filter);
    }
    long long bytes = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Drops the cloner left by the previous copy before g_live is read. Otherwise its bytes
        // would already be in the starting value and be missing from the difference.
        job->CreateCloner(nullptr);
        auto target = std::make_unique<QVData>(options);
        // Read after the empty target is made, so the target's own size is not counted as part of
        // the copy.
        const long long before = g_live.load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(job->CopyTo(target.get(), filter));
        state.PauseTiming();
        // Has to come before the cloner and the target are released, since the figure is meant to
        // include both. Each iteration overwrites it, so the counter shows the last one.
        bytes = g_live.load() - before;
        job->CreateCloner(nullptr);
        target.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * (kPoints + kLines));
}
BENCHMARK(BM_FilteredCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

// Building the same job; bytes: what the built job holds.
void BM_FilteredCopy_Baseline(benchmark::State& state)
{
    QVDataOptions options;
    // The names and one discarded job are made first, so neither the name table nor the first
    // growth of the heap falls into the measured builds.
    Names();
    BuildJob(options).reset();
    long long bytes = 0;
    for (auto _ : state)
    {
        const long long before = g_live.load();
        std::unique_ptr<QVData> job = BuildJob(options);
        state.PauseTiming();
        bytes = g_live.load() - before;
        // The job is destroyed with the timer paused, after its bytes have been read.
        job.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * (kPoints + kLines));
}
BENCHMARK(BM_FilteredCopy_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

// Copying n numbered items (extra bit 1): each item's number is found without a walk, so the time
// per item stays flat as n grows, as it does for the baseline.
struct BenchNumbered : QVNumberedItem
{
    // The item carries no content of its own, so the benchmark measures the numbering and storing
    // rather than the copying of data. The caller gets a new object to own.
    QVNumberedItem* Clone() const override { return new BenchNumbered(); }
};

void BM_NumberedItemsCopy(benchmark::State& state)
{
    QVDataOptions options;
    QVData job(options);
    for (std::int64_t i = 0; i < state.range(0); ++i)
        job.AddNumberedObject(static_cast<std::int32_t>(i), new BenchNumbered());
    QVFilter filter;
    filter.SelectExtra(1);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto target = std::make_unique<QVData>(options);
        // Binding the cloner to the target happens outside the timing, and Run is then called on
        // it directly, so only the copying itself is measured.
        job.CreateCloner(target.get());
        state.ResumeTiming();
        benchmark::DoNotOptimize(job.GetCloner()->Run(filter));
        state.PauseTiming();
        job.CreateCloner(nullptr);
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NumberedItemsCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Filling a target with clones of the same items under the same numbers, without the cloner.
void BM_NumberedItemsCopy_Baseline(benchmark::State& state)
{
    QVDataOptions options;
    QVData job(options);
    for (std::int64_t i = 0; i < state.range(0); ++i)
        job.AddNumberedObject(static_cast<std::int32_t>(i), new BenchNumbered());
    for (auto _ : state)
    {
        state.PauseTiming();
        auto target = std::make_unique<QVData>(options);
        state.ResumeTiming();
        // Walks the pairs of number and item and stores each clone under the number of its source,
        // so the target ends up with the same numbering.
        for (auto it = job.GetNumberedObjectsBegin(); it != job.GetNumberedObjectsEnd(); ++it)
            target->AddNumberedObject(it->first, it->second->Clone());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NumberedItemsCopy_Baseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A management store of n items: a tree (four children an item), one item link per two items, and
// one group, property set and assignment per hundred items that the items refer to. Every object
// has its own identifier.
QVManagementId BenchId(std::uint32_t kind, std::int64_t i)
{
    QVManagementId id;
    // Bytes 0 to 7 hold i, low byte first, and byte 15 holds the kind: i = 300 gives 0x2C, 0x01
    // and then zeros. Objects of different kinds can thus share an index and still have different
    // identifiers.
    for (int b = 0; b < 8; ++b)
        id.bytes[b] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(i) >> (8 * b));
    id.bytes[15] = static_cast<std::uint8_t>(kind);
    return id;
}

// The table only grows, so it may hold more than n names after a larger request. A later call that
// adds names can move the strings, so do not keep references to single names across calls.
const std::vector<zvl::WString>& ManagementNames(std::int64_t n)
{
    static std::vector<zvl::WString> names;
    while (static_cast<std::int64_t>(names.size()) < n)
        names.push_back(zvl::WString::Format(L"M%d", static_cast<int>(names.size())));
    return names;
}

void BuildManagementStore(QVManagementStore& store, std::int64_t n)
{
    const auto& names = ManagementNames(n);
    // The added 1 keeps the count above zero for n below 100, since i % shared divides by it
    // later. For n = 10000 it is 101.
    const std::int64_t shared = n / 100 + 1;
    std::vector<std::shared_ptr<QVManagementGroup>> groups;
    std::vector<std::shared_ptr<QVManagementPropertySet>> sets;
    std::vector<std::shared_ptr<QVManagementAssignment>> assignments;
    for (std::int64_t i = 0; i < shared; ++i)
    {
        const zvl::WString& name = names[static_cast<std::size_t>(i)];
        auto group = std::make_shared<QVManagementGroup>();
        group->SetName(name);
        group->SetId(BenchId(1, i));
        store.AddGroup(group);
        groups.push_back(group);
        auto set = std::make_shared<QVManagementPropertySet>();
        set->SetName(name);
        set->SetId(BenchId(2, i));
        set->SetInteger(1, i);
        store.AddPropertySet(set);
        sets.push_back(set);
        // An assignment is built from its group and property set, so those two are made first in
        // each round.
        auto assignment = std::make_shared<QVManagementAssignment>(group, set);
        assignment->SetName(name);
        assignment->SetId(BenchId(3, i));
        assignment->AddPoint(500000.0 + i, 6000000.0 + i, 100.0);
        store.AddAssignment(assignment);
        assignments.push_back(assignment);
    }
    // Item b of the tree has the children 4b+1 to 4b+4; the store lists them in preorder (an item,
    // then its subtree), as a nested file gives them.
    std::vector<std::int64_t> preorder;
    std::vector<std::int64_t> position(static_cast<std::size_t>(n));
    preorder.reserve(static_cast<std::size_t>(n));
    // Walks the tree with an explicit stack instead of recursion. Children are pushed from last to
    // first, so the first is popped next: n = 7 gives the order 0, 1, 5, 6, 2, 3, 4. The walk
    // starts at 0 unconditionally, so n must be at least 1.
    for (std::vector<std::int64_t> pending{0}; !pending.empty();)
    {
        const std::int64_t b = pending.back();
        pending.pop_back();
        // The inverse of preorder: it tells at which place in the list a tree number ends up. With
        // n = 7, number 5 is at place 2.
        position[static_cast<std::size_t>(b)] = static_cast<std::int64_t>(preorder.size());
        preorder.push_back(b);
        for (std::int64_t c = 4 * b + 4; c > 4 * b; --c)
        {
            if (c < n)
                pending.push_back(c);
        }
    }
    std::vector<std::shared_ptr<QVManagementItem>> items;
    items.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i)
    {
        auto item = std::make_shared<QVManagementItem>();
        item->SetName(names[static_cast<std::size_t>(i)]);
        item->SetId(BenchId(4, i));
        item->SetCode(static_cast<std::uint32_t>(i));
        // Spreads the items over the shared objects in turn: with 101 of them, item 102 uses
        // number 1. The same k for all three means that the assignment is the one built from this
        // very group and set.
        const auto k = static_cast<std::size_t>(i % shared);
        item->SetGroup(groups[k]);
        item->SetPropertySet(sets[k]);
        item->AddAssignment(assignments[k]);
        item->AddPoint(500000.0 + i, 6000000.0 - i, 100.0);
        // Here i is the place in the list and b the number in the tree; b = 0 is the root and gets
        // no parent.
        if (const std::int64_t b = preorder[static_cast<std::size_t>(i)]; b > 0)
        {
            // (b - 1) / 4 inverts the child rule: 5 to 8 all give 1. Preorder puts a parent ahead
            // of its children, so it is already in items when it is looked up.
            const auto& parent = items[static_cast<std::size_t>(position[static_cast<std::size_t>((b - 1) / 4)])];
            // The relation is stored in both directions, and each side has to be set by hand.
            parent->AddChild(item);
            item->SetParent(parent);
        }
        store.AddItem(item);
        items.push_back(item);
    }
    // Pairs item i with the one equally far from the end. For n = 10 the pairs are 0-9, 2-7, 4-5,
    // 6-3 and 8-1, so with an even n each item is in exactly one link.
    for (std::int64_t i = 0; i + 1 < n; i += 2)
    {
        auto link = std::make_shared<QVManagementItemLink>(items[static_cast<std::size_t>(i)],
                                                           items[static_cast<std::size_t>(n - 1 - i)]);
        link->SetCode(static_cast<std::uint32_t>(i));
        store.AddItemLink(link);
    }
    // Links each group to the next one, which makes one link fewer than there are groups and none
    // at all for a single group.
    for (std::int64_t i = 0; i + 1 < shared; ++i)
    {
        auto link = std::make_shared<QVManagementGroupLink>(groups[static_cast<std::size_t>(i)],
                                                            groups[static_cast<std::size_t>(i + 1)]);
        link->SetSecondName(names[static_cast<std::size_t>(i)]);
        store.AddGroupLink(link);
    }
}

// The job's management store copied into an empty target through the cloner.
void BM_ManagementCopy(benchmark::State& state)
{
    QVDataOptions options;
    QVData job(options);
    // Built once and used as the source of every iteration; only the target is new each time.
    BuildManagementStore(*job.GetManagement(), state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto target = std::make_unique<QVData>(options);
        job.CreateCloner(target.get());
        state.ResumeTiming();
        benchmark::DoNotOptimize(job.CopyManagement());
        state.PauseTiming();
        job.CreateCloner(nullptr);
        target.reset();
        state.ResumeTiming();
    }
    // The rate counts the n items alone, although links, groups, property sets and assignments are
    // copied with them. The baseline counts in the same way, so the two rates can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ManagementCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Building the same store in the target directly.
void BM_ManagementCopy_Baseline(benchmark::State& state)
{
    QVDataOptions options;
    // Fills the name table before the loop; otherwise the first iteration would also be timed for
    // formatting the names.
    ManagementNames(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto target = std::make_unique<QVData>(options);
        state.ResumeTiming();
        BuildManagementStore(*target->GetManagement(), state.range(0));
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ManagementCopy_Baseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
