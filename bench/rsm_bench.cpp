/*
 * Measures look-ups by name and whole copies in the RSM part of the model against standard maps
 * and records built by hand. The plain look-up runs share one LookupWorld, which holds the model
 * and the baseline maps over the same keys. The naming runs file and rename points in a fresh
 * NamingRun per iteration, check what they find, and can have NamingThreads working on other roots
 * meanwhile. The clone runs start from a CloneWorld, whose counts and links the baseline repeats
 * by hand, so a change to one has to be made in the other.
 */
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVRsmData.h"
#include "qvUtils/QVDataCloner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace zvl::qv;

namespace {

constexpr int kEntries = 100000;

// Joins prefix and number, L"P" and 7 giving P7. The prefix decides between hit and miss: P and D
// names are filed, M and X names are only asked for.
zvl::WString Name(const wchar_t* prefix, int i)
{
    return zvl::WString(std::wstring(prefix) + std::to_wstring(i));
}

// Lookup kinds (the benchmark argument): 0 the root's sub-elements by point name, 1 an RSM
// alignment's list 3 by point name, 2 named references, 3 datasets by name, 4 datasets by job
// dataset. 100k entries, 10k datasets; queries are hits in random order and 10% misses.
constexpr int kDatasets = 10000;

// Model and baseline maps over the same keys. The constructor goes in order: fill the model, draw
// up the queries, read the keys back into the maps, then make one look-up of each kind.
struct LookupWorld
{
    QVDataset dataset{zvl::WString(L"A")};
    QVAlignment jobAlignment;
    QVRsmData root;
    // Takes the address of jobAlignment, which is declared earlier and so outlives this member.
    QVRsmAlignment alignment{&jobAlignment, 0, nullptr};
    // The named objects and job datasets are owned by these two vectors; the root receives plain
    // pointers to them.
    std::vector<std::unique_ptr<QVNamedObject>> named;
    std::vector<std::unique_ptr<QVDataset>> jobDatasets;
    std::vector<zvl::WString> nameQueries;
    std::vector<zvl::WString> datasetQueries;
    std::vector<const QVDataset*> jobQueries;
    // The same keys for the baselines.
    std::unordered_map<std::wstring, const void*> pointsHash, namedHash, datasetsHash;
    std::unordered_map<const QVDataset*, const void*> jobHash;
    std::map<std::wstring, const void*> pointsTree;

    LookupWorld()
    {
        for (int i = 0; i < kEntries; ++i)
        {
            // One point serves both the root's sub-element and the alignment's element. The named
            // object gets the same name, so one query list fits lookup kinds 0, 1 and 2.
            auto* p = new QVPoint();
            p->SetName(Name(L"P", i));
            dataset.AddObject(p);
            root.AddSubElement(new QVRsmSubElement2(p));
            alignment.AddElement3(new QVRsmAlignmentElement0(p));
            named.emplace_back(new QVNamedObject());
            named.back()->SetName(Name(L"P", i));
            root.AddNamedRef(named.back().get());
        }
        for (int d = 0; d < kDatasets; ++d)
        {
            jobDatasets.emplace_back(new QVDataset(Name(L"D", d)));
            auto* rds = new QVRsmDataset(jobDatasets.back().get());
            rds->SetName(Name(L"D", d));
            root.AddDataset(rds);
        }
        std::mt19937 rng(7);
        for (int i = 0; i < kEntries; ++i)
            nameQueries.push_back(Name(L"P", i));
        // Adds 10,000 names that no point has to the 100,000 that exist, so a full round is
        // 110,000 queries.
        for (int i = 0; i < kEntries / 10; ++i)
            nameQueries.push_back(Name(L"M", i));
        std::shuffle(nameQueries.begin(), nameQueries.end(), rng);
        for (int d = 0; d < kDatasets; ++d)
        {
            datasetQueries.push_back(Name(L"D", d));
            jobQueries.push_back(jobDatasets[static_cast<std::size_t>(d)].get());
        }
        for (int d = 0; d < kDatasets / 10; ++d)
        {
            datasetQueries.push_back(Name(L"X", d));
            // Made-up addresses 16, 32 and so on up to 16000 stand for datasets absent from the
            // root. Starting at d + 1 avoids null. They serve as key values and point to no
            // object, so they must not be dereferenced.
            jobQueries.push_back(reinterpret_cast<const QVDataset*>(static_cast<std::uintptr_t>(16 * (d + 1))));
        }
        std::shuffle(datasetQueries.begin(), datasetQueries.end(), rng);
        std::shuffle(jobQueries.begin(), jobQueries.end(), rng);
        for (int i = 0; i < kEntries; ++i)
        {
            // Keys are read back through the model's own getters and the values are the model's
            // pointers. try_emplace would keep the first entry on a duplicate name, but the names
            // here are unique.
            pointsHash.try_emplace(root.GetSubElement(i)->GetPoint()->GetName().str(), root.GetSubElement(i));
            pointsTree.try_emplace(root.GetSubElement(i)->GetPoint()->GetName().str(), root.GetSubElement(i));
            namedHash.try_emplace(root.GetNamedRef(i)->GetName().str(), root.GetNamedRef(i));
        }
        for (int d = 0; d < kDatasets; ++d)
        {
            datasetsHash.try_emplace(root.GetDataset(d)->GetName().str(), root.GetDataset(d));
            // Keyed by the address of the job dataset, which is what FindDatasetByJobDataset is
            // asked for.
            jobHash.try_emplace(root.GetDataset(d)->GetJobDataset(), root.GetDataset(d));
        }
        // Warm the model's indexes as the baselines' maps are built here.
        root.FindElementByPointName(nameQueries[0]);
        alignment.FindElementByPointName(nameQueries[0]);
        root.FindNamedRef(nameQueries[0]);
        root.FindDatasetByName(datasetQueries[0]);
        root.FindDatasetByJobDataset(jobQueries[0]);
    }
};

// Built on the first call and shared by the look-up benchmarks. They call it ahead of their loops,
// so the long construction is not timed.
LookupWorld& World()
{
    static LookupWorld world;
    return world;
}

// Hands out the queries in turn and starts again after the last. The list must not be empty and i
// must start below its size. The compare spares the timed loop a division.
template <class Q>
const Q& Next(const std::vector<Q>& queries, std::size_t& i)
{
    const Q& q = queries[i];
    if (++i == queries.size())
        i = 0;
    return q;
}

void BM_RsmLookup(benchmark::State& state)
{
    LookupWorld& w = World();
    std::size_t i = 0;
    // Read once before the loop; the switch itself runs in the timed part here and in the baseline
    // alike.
    const auto kind = state.range(0);
    for (auto _ : state)
    {
        const void* found = nullptr;
        switch (kind)
        {
        case 0: found = w.root.FindElementByPointName(Next(w.nameQueries, i)); break;
        case 1: found = w.alignment.FindElementByPointName(Next(w.nameQueries, i)); break;
        case 2: found = w.root.FindNamedRef(Next(w.nameQueries, i)); break;
        case 3: found = w.root.FindDatasetByName(Next(w.datasetQueries, i)); break;
        default: found = w.root.FindDatasetByJobDataset(Next(w.jobQueries, i)); break;
        }
        benchmark::DoNotOptimize(found);
    }
}

// Returns null for a miss, so the baselines have a result for misses as well as hits.
template <class Map, class Key>
const void* Lookup(const Map& map, const Key& key)
{
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

void BM_RsmLookup_Baseline(benchmark::State& state)
{
    LookupWorld& w = World();
    std::size_t i = 0;
    const auto kind = state.range(0);
    for (auto _ : state)
    {
        const void* found = nullptr;
        switch (kind)
        {
        // Kinds 0 and 1 search for the same point names, so one map serves both. It yields the
        // root's sub-element even for kind 1, where just the cost of the search matters.
        case 0:
        case 1: found = Lookup(w.pointsHash, Next(w.nameQueries, i).str()); break;
        case 2: found = Lookup(w.namedHash, Next(w.nameQueries, i).str()); break;
        case 3: found = Lookup(w.datasetsHash, Next(w.datasetQueries, i).str()); break;
        default: found = Lookup(w.jobHash, Next(w.jobQueries, i)); break;
        }
        benchmark::DoNotOptimize(found);
    }
}

// The ordered map on the point names, for scale.
void BM_RsmLookup_Map(benchmark::State& state)
{
    // Uses the same shuffled names as kinds 0 to 2, so its time can be set beside theirs.
    LookupWorld& w = World();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Lookup(w.pointsTree, Next(w.nameQueries, i).str()));
}

// Import record by record: name a new point, file it and look it up; then rename one point in
// ten and look it up under its new name. Arguments: records, threads naming points in roots of
// their own meanwhile. The baseline files the same records and keeps an unordered_map by hand.
class NamingThreads
{
public:
    // The threads start in the body, when m_stop and m_threads are already constructed. t is
    // captured by value because the loop goes on changing it. A count of 0 starts none.
    explicit NamingThreads(int count)
    {
        for (int t = 0; t < count; ++t)
            m_threads.emplace_back([this, t] { Run(t); });
    }
    ~NamingThreads()
    {
        // Must come before the joins: Run ends only once it sees the flag, so joining first would
        // wait forever.
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    void Run(int t)
    {
        // Gives each thread names of its own, such as T2_15 for thread 2.
        const std::wstring prefix = L"T" + std::to_wstring(t) + L"_";
        while (!m_stop)
        {
            QVRsmData root;
            std::vector<std::unique_ptr<QVPoint>> points;
            // After 10,000 points the root and its points are dropped and a new round begins,
            // which bounds the memory. Testing the flag here too lets a thread stop after the
            // current point instead of the current round.
            for (int i = 0; i < 10000 && !m_stop; ++i)
            {
                points.emplace_back(new QVPoint());
                points.back()->SetName(zvl::WString(prefix + std::to_wstring(i)));
                root.AddSubElement(new QVRsmSubElement2(points.back().get()));
                benchmark::DoNotOptimize(root.FindElementByPointName(points.back()->GetName()));
                // Every tenth step renames an earlier point: i = 9 renames point 4 to R9 behind
                // the thread's prefix, i = 19 renames point 9. No point is renamed twice in a
                // round.
                if (i % 10 == 9)
                    points[static_cast<std::size_t>(i / 2)]->SetName(zvl::WString(prefix + L"R" + std::to_wstring(i)));
            }
        }
    }

    // Atomic because the destructor's thread writes it while the workers read it.
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// State of one iteration. Names and new names are made in the constructor, so the timed part does
// not format text.
struct NamingRun
{
    QVRsmData root;
    std::vector<std::unique_ptr<QVPoint>> points;
    std::vector<zvl::WString> names;
    std::vector<zvl::WString> renames;

    explicit NamingRun(int records)
    {
        // Keeps growth of the vector out of the timed part.
        points.reserve(static_cast<std::size_t>(records));
        for (int i = 0; i < records; ++i)
            names.push_back(Name(L"P", i));
        for (int i = 0; i < records / 10; ++i)
            renames.push_back(Name(L"R", i));
    }
    // Must be called with i = 0, 1, 2 and so on, since it appends: that keeps point i, name i and
    // sub-element i together, which the checks after renaming rely on. The point is named before
    // it is filed. The result is the new element, for the caller to compare with.
    QVRsmSubElement* File(int i)
    {
        points.emplace_back(new QVPoint());
        points.back()->SetName(names[static_cast<std::size_t>(i)]);
        auto* e = new QVRsmSubElement2(points.back().get());
        root.AddSubElement(e);
        return e;
    }
    // The point renamed in step j of the second phase.
    std::size_t Renamed(int j) const { return static_cast<std::size_t>(j) * 10 + 3; }
};

void BM_RsmLookupWhileNaming(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    // Lives until the function returns, so the other threads work through all iterations and are
    // joined at the end.
    NamingThreads others(static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        // Making the names and, further down, freeing the run are kept out of the time.
        state.PauseTiming();
        auto run = std::make_unique<NamingRun>(records);
        state.ResumeTiming();
        bool right = true;
        for (int i = 0; i < records; ++i)
        {
            QVRsmSubElement* e = run->File(i);
            // Looks the point up right after filing it, so the index has to follow each single
            // insertion instead of being built once at the end.
            right &= run->root.FindElementByPointName(run->names[static_cast<std::size_t>(i)]) == e;
        }
        for (int j = 0; j < records / 10; ++j)
        {
            const zvl::WString& name = run->renames[static_cast<std::size_t>(j)];
            run->points[run->Renamed(j)]->SetName(name);
            // The new name must lead to the same sub-element as before. Its position equals the
            // point's index, as File appends both together.
            right &= run->root.FindElementByPointName(name) == run->root.GetSubElement(static_cast<std::int32_t>(run->Renamed(j)));
        }
        // One wrong result anywhere in the iteration clears the flag, and the benchmark then
        // reports an error.
        if (!right)
            state.SkipWithError("wrong look-up");
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    // An inverted rate is seconds divided by this value, and the factor 1e-9 turns that into
    // nanoseconds. 10,000 records make 11,000 steps with the renames, so an iteration of 0.011 s
    // shows as 1000.
    state.counters["ns_per_record"] = benchmark::Counter(
        static_cast<double>(records + records / 10) * static_cast<double>(state.iterations()) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RsmLookupWhileNaming_Baseline(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    NamingThreads others(static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto run = std::make_unique<NamingRun>(records);
        std::unordered_map<std::wstring, QVRsmSubElement*> byName;
        state.ResumeTiming();
        bool right = true;
        for (int i = 0; i < records; ++i)
        {
            // Files into the model as well, so both sides carry that cost and differ in how the
            // name is found.
            QVRsmSubElement* e = run->File(i);
            byName.try_emplace(run->names[static_cast<std::size_t>(i)].str(), e);
            right &= Lookup(byName, run->names[static_cast<std::size_t>(i)].str()) == e;
        }
        for (int j = 0; j < records / 10; ++j)
        {
            const zvl::WString& name = run->renames[static_cast<std::size_t>(j)];
            QVPoint* p = run->points[run->Renamed(j)].get();
            // The old name has to be read before SetName replaces it, or the entry could not be
            // found. It is present because the first phase entered every point and none is renamed
            // twice.
            auto it = byName.find(p->GetName().str());
            // Saved first, since erase invalidates the iterator.
            QVRsmSubElement* e = it->second;
            byName.erase(it);
            p->SetName(name);
            byName.try_emplace(name.str(), e);
            right &= Lookup(byName, name.str()) == run->root.GetSubElement(static_cast<std::int32_t>(run->Renamed(j)));
        }
        if (!right)
            state.SkipWithError("wrong look-up");
        state.PauseTiming();
        run.reset();
        // Empties the map while the timer is stopped, so that freeing its nodes is not counted.
        byName = {};
        state.ResumeTiming();
    }
    state.counters["ns_per_record"] = benchmark::Counter(
        static_cast<double>(records + records / 10) * static_cast<double>(state.iterations()) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A root of the given tenth-scale: per unit, 10 RSM datasets with 10k job points, 100 alignments
// with 10k elements, 10k sub-elements, 1k survey sets of 10 items and 10k measured points.
struct CloneWorld
{
    // Declared before source, whose initializer uses it.
    QVDataOptions options;
    QVData source{options};
    // Obtained from source and not deleted here.
    QVRsmData* root = nullptr;
    std::vector<QVPoint*> points;
    QVAlignment jobAlignment;
    QVRsmTemplateLink link{nullptr, nullptr, nullptr};

    explicit CloneWorld(int scale)
    {
        root = source.GetOrCreateRsmData();
        // Scale 1 gives 10 datasets of 1000 points, so 10,000 points in all; scale 10 gives
        // 100,000.
        const int datasets = 10 * scale;
        const int pointsPerDataset = 1000;
        for (int d = 0; d < datasets; ++d)
        {
            auto* ds = new QVDataset(Name(L"D", d));
            source.AddDataset(ds);
            auto* rds = new QVRsmDataset(ds);
            rds->SetName(Name(L"D", d));
            root->AddDataset(rds);
            for (int i = 0; i < pointsPerDataset; ++i)
            {
                auto* p = new QVPoint();
                // Numbers run on across the datasets: point 25 of dataset 3 is P3025, so no name
                // occurs twice.
                p->SetName(Name(L"P", d * pointsPerDataset + i));
                ds->AddObject(p);
                points.push_back(p);
            }
        }
        const std::size_t n = points.size();
        auto* group = new QVRsmAlignmentGroup(zvl::WString(L"G"), 0, 0);
        for (int a = 0; a < 100 * scale; ++a)
        {
            auto* ra = new QVRsmAlignment(&jobAlignment, static_cast<std::uint32_t>(a), root->GetDataset(0));
            // Each alignment takes the next hundred points, alignment 7 those from 700 to 799. The
            // remainder keeps the index valid should the counts change.
            for (int e = 0; e < 100; ++e)
                ra->AddElement3(new QVRsmAlignmentElement0(points[(a * 100 + e) % n]));
            group->AddAlignment(ra);
        }
        root->AddAlignmentGroup(group);
        // Has to come before the survey sets, whose items fetch these sub-elements from the root
        // by index.
        for (std::size_t i = 0; i < n; ++i)
            root->AddSubElement(new QVRsmSubElement0(points[i], 1));
        for (int s = 0; s < 1000 * scale; ++s)
        {
            auto* set = new QVRsmSurveySet(points[s % n], QVRsmValue16{}, 1, 2);
            for (int k = 0; k < 10; ++k)
            {
                QVRsmSurveyItem item(1);
                // Set 12 refers to sub-elements 120 to 129, so the sets together cover each
                // sub-element once.
                item.SetSubElement(root->GetSubElement(static_cast<std::int32_t>((s * 10 + k) % n)));
                item.SetValue(1.0);
                set->AddItem(item);
            }
            root->AddSurveySet(set);
        }
        // One more alignment, without elements, for the measured point set to refer to. The group
        // thus holds 100 * scale + 1 alignments, which the baseline picks up through
        // GetAlignmentCount.
        auto* ra = new QVRsmAlignment(&jobAlignment, 0, root->GetDataset(0));
        group->AddAlignment(ra);
        auto* mps = new QVRsmMeasPntSet(1, ra);
        mps->SetOptionalText(zvl::WString(L"a"));
        mps->SetSecondOptionalText(zvl::WString(L"b"));
        // All measured points refer to survey set 0 and to the one link member. The baseline
        // builds a set and a link per point instead, to match the copies a clone makes.
        for (std::size_t i = 0; i < n; ++i)
            mps->AddMeasPoint(new QVRsmMeasPoint(points[i], root->GetSurveySet(0), 1, 2, &link, 0));
        root->AddMeasPntSet(mps);
        // Scale 1 gives 100 groups of 100 sections with two links each: 10,000 sections and 20,000
        // links.
        for (int g = 0; g < 100 * scale; ++g)
        {
            auto* xg = new QVRsmXSectionGroup(nullptr, nullptr, 0);
            for (int x = 0; x < 100; ++x)
            {
                // Left without a value, so the section is created with the flag absent.
                std::optional<std::uint8_t> flag;
                auto* section = new QVRsmXSection(x, 0, flag);
                section->AddLink1(new QVRsmTemplateLink(nullptr, nullptr, nullptr));
                section->AddLink2(new QVRsmTemplateLink(nullptr, nullptr, nullptr));
                xg->AddXSection(section);
            }
            root->AddXSectionGroup(xg);
        }
    }
};

void BM_RsmClone(benchmark::State& state)
{
    CloneWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Setting up the target and copying the job datasets are not part of the measured clone.
        state.PauseTiming();
        QVData target{w.options};
        {
            // The job data is copied first, outside the measured part.
            QVDataCloner cloner(&w.source, &target);
            for (std::int32_t d = 0; d < w.source.GetDatasetCount(); ++d)
                cloner.CloneObject(w.source.GetDataset(d));
            state.ResumeTiming();
            // The same cloner that copied the datasets also makes the RSM copy. The caller owns
            // the result.
            std::unique_ptr<QVRsmData> copy(w.root->Clone(&cloner));
            benchmark::DoNotOptimize(copy.get());
            // Freed while the timer still runs, because the baseline also destroys its copy inside
            // the timed iteration.
            copy.reset();
            state.PauseTiming();
        }
        // The timer has to be running again when an iteration ends. The inner block has closed by
        // then, so the cloner was destroyed off the clock.
        state.ResumeTiming();
    }
}

// Builds the same records from scratch, with the extra copies the clone makes (a dataset per
// alignment, a job alignment per alignment, an alignment per measured point set, a survey set per
// measured point, a sub-element per survey item).
void BM_RsmClone_Baseline(benchmark::State& state)
{
    CloneWorld w(static_cast<int>(state.range(0)));
    const std::size_t n = w.points.size();
    for (auto _ : state)
    {
        auto copy = std::make_unique<QVRsmData>();
        // Refers to the source's job datasets directly, as copying them is outside the measured
        // part of the clone too.
        for (std::int32_t d = 0; d < w.root->GetDatasetCount(); ++d)
            copy->AddDataset(new QVRsmDataset(w.source.GetDataset(d)));
        auto* group = new QVRsmAlignmentGroup(zvl::WString(L"G"), 0, 0);
        // These vectors own the extra job alignments and datasets; the RSM objects get plain
        // pointers to them.
        std::vector<std::unique_ptr<QVAlignment>> alignments;
        std::vector<std::unique_ptr<QVRsmDataset>> datasets;
        const QVRsmAlignmentGroup* sourceGroup = w.root->GetAlignmentGroup(0);
        for (std::int32_t a = 0; a < sourceGroup->GetAlignmentCount(); ++a)
        {
            alignments.emplace_back(CreateCopy(w.jobAlignment));
            datasets.emplace_back(new QVRsmDataset(w.source.GetDataset(0)));
            auto* ra = new QVRsmAlignment(alignments.back().get(), 0, datasets.back().get());
            // The element count is read from the source, so the additional alignment at the end of
            // the group gets none here either.
            for (std::int32_t e = 0; e < sourceGroup->GetAlignment(a)->GetElement3Count(); ++e)
                ra->AddElement3(new QVRsmAlignmentElement0(w.points[(a * 100 + e) % n]));
            group->AddAlignment(ra);
        }
        copy->AddAlignmentGroup(group);
        for (std::size_t i = 0; i < n; ++i)
            copy->AddSubElement(new QVRsmSubElement0(w.points[i], 1));
        std::vector<std::unique_ptr<QVRsmSubElement>> subs;
        // Returns a new set that the caller must take over: the root does so for the plain sets,
        // the vector sets for those of the measured points. Its ten sub-elements go into subs,
        // which is captured by reference. At scale 1 the 1000 plain sets and 10,000 others add up
        // to 110,000 sub-elements.
        auto makeSet = [&](int s) {
            auto* set = new QVRsmSurveySet(w.points[s % n], QVRsmValue16{}, 1, 2);
            for (int k = 0; k < 10; ++k)
            {
                subs.emplace_back(new QVRsmSubElement0(w.points[(s * 10 + k) % n], 1));
                QVRsmSurveyItem item(1);
                item.SetSubElement(subs.back().get());
                item.SetValue(1.0);
                set->AddItem(item);
            }
            return set;
        };
        for (std::int32_t s = 0; s < w.root->GetSurveySetCount(); ++s)
            copy->AddSurveySet(makeSet(s));
        std::vector<std::unique_ptr<QVRsmSurveySet>> sets;
        std::vector<std::unique_ptr<QVRsmTemplateLink>> links;
        alignments.emplace_back(CreateCopy(w.jobAlignment));
        datasets.emplace_back(new QVRsmDataset(w.source.GetDataset(0)));
        // Stands apart from the group, as the measured point set gets an alignment of its own in
        // the clone. It is appended to neither group nor root, so it is held here.
        std::unique_ptr<QVRsmAlignment> setAlignment(new QVRsmAlignment(alignments.back().get(), 0, datasets.back().get()));
        auto* mps = new QVRsmMeasPntSet(1, setAlignment.get());
        for (std::size_t i = 0; i < n; ++i)
        {
            // Builds set 0 again for each point, because that is the set every measured point of
            // CloneWorld refers to.
            sets.emplace_back(makeSet(0));
            links.emplace_back(new QVRsmTemplateLink(nullptr, nullptr, nullptr));
            mps->AddMeasPoint(new QVRsmMeasPoint(w.points[i], sets.back().get(), 1, 2, links.back().get(), 0));
        }
        copy->AddMeasPntSet(mps);
        // Sections and links are rebuilt with the same fixed counts as in CloneWorld; only the
        // number of groups is read from the source.
        for (std::int32_t g = 0; g < w.root->GetXSectionGroupCount(); ++g)
        {
            auto* xg = new QVRsmXSectionGroup(nullptr, nullptr, 0);
            for (int x = 0; x < 100; ++x)
            {
                std::optional<std::uint8_t> flag;
                auto* section = new QVRsmXSection(x, 0, flag);
                section->AddLink1(new QVRsmTemplateLink(nullptr, nullptr, nullptr));
                section->AddLink2(new QVRsmTemplateLink(nullptr, nullptr, nullptr));
                xg->AddXSection(section);
            }
            copy->AddXSectionGroup(xg);
        }
        benchmark::DoNotOptimize(copy.get());
    }
}

// Records, and other threads naming points in roots of their own.
void WhileNamingArgs(benchmark::internal::Benchmark* b)
{
    // The rows with 0 threads show how the cost per record changes with size. Those with 3 threads
    // repeat two of the sizes, so the effect of the others can be read off directly.
    constexpr std::int64_t kArgs[][2] = {{10000, 0}, {30000, 0}, {100000, 0}, {300000, 0}, {10000, 3}, {100000, 3}};
    for (const auto& a : kArgs)
        b->Args({a[0], a[1]});
    // Real time includes waiting for other threads, which the CPU time of the benchmark's own
    // thread would leave out.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

// Both ends are included, so this runs the five lookup kinds 0 to 4.
BENCHMARK(BM_RsmLookup)->DenseRange(0, 4);
BENCHMARK(BM_RsmLookup_Baseline)->DenseRange(0, 4);
BENCHMARK(BM_RsmLookup_Map);
BENCHMARK(BM_RsmLookupWhileNaming)->Apply(WhileNamingArgs);
BENCHMARK(BM_RsmLookupWhileNaming_Baseline)->Apply(WhileNamingArgs);
// The argument is the scale of CloneWorld; ten times the records should show whether the cost per
// record holds.
BENCHMARK(BM_RsmClone)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RsmClone_Baseline)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
