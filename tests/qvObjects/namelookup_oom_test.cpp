// Name look-ups while allocations fail, injected by this program's own operator new: every answer
// equals the walk in list order, and once memory is back the indexes catch up and answer again.

#include "qvObjects/QVNameWatch.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjectBases.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVRsmData.h"
#include "qvObjects/QVStringIndex.h"
#include "support/LogCapture.h"
#include "support/ReplacedNew.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Allocations left before one fails; negative: none fails. When persistent, every allocation
// after the first failure fails too, until disarmed.
long g_allowed = -1;
bool g_persistent = false;
long g_injected = 0;

} // namespace

void* qvtest::Allocate(std::size_t size)
{
    if (g_allowed == 0)
    {
        if (!g_persistent)
            g_allowed = -1;
        ++g_injected;
        throw std::bad_alloc();
    }
    if (g_allowed > 0)
        --g_allowed;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void qvtest::Release(void* p) noexcept { std::free(p); }


using namespace zvl::qv;

namespace {

// While alive, the allocation after `after` more fails (and, when persistent, every later one).
// Nothing that may allocate on the test's side (assertions, names) runs while one is alive.
class FailingAllocations
{
public:
    FailingAllocations(long after, bool persistent) : m_before(g_injected)
    {
        g_allowed = after;
        g_persistent = persistent;
    }
    ~FailingAllocations()
    {
        g_allowed = -1;
        g_persistent = false;
    }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
    bool Injected() const { return g_injected != m_before; }

private:
    long m_before;
};

// Runs lookUp under a failure after every count of allocations until one round runs clean, and hands
// each round's answer to check (with the count). Between failed rounds, interlude may change the data
// that the next round meets. Stops at the first fatal failure of check.
template <class LookUp, class Check, class Interlude>
void UnderEveryFailure(bool persistent, LookUp lookUp, Check check, Interlude interlude)
{
    for (long after = 0;; ++after)
    {
        decltype(lookUp()) got{};
        bool injected = false;
        {
            FailingAllocations fail(after, persistent);
            got = lookUp();
            injected = fail.Injected();
        }
        check(got, after);
        if (::testing::Test::HasFatalFailure() || !injected)
            return;
        ASSERT_LT(after, 100000);
        interlude();
    }
}

// Twelve names: short ones live in the string itself, long ones are a heap chunk of their own
// (in the index's key too).
zvl::WString PoolName(unsigned i)
{
    return i % 3 == 0 ? zvl::WString(L"Station point " + std::to_wstring(i)) : zvl::WString(L"P" + std::to_wstring(i));
}
constexpr unsigned kNames = 12;

// A new object never sits where a destroyed one sat, so stale list entries stay stale.
template <class T>
class FreshPool
{
public:
    ~FreshPool()
    {
        for (T* t : m_parked)
            delete t;
    }
    T* Make(const std::set<const void*>& dead)
    {
        T* t = new T();
        while (dead.count(t))
        {
            m_parked.push_back(t);
            t = new T();
        }
        return t;
    }

private:
    std::vector<T*> m_parked;
};

TEST(FailingAllocator, ReplacesTheLibrarysAllocationsToo)
{
    {
        FailingAllocations fail(0, false);
        EXPECT_THROW(zvl::WString(L"a text longer than the string's own room"), std::bad_alloc);
    }
    {
        FailingAllocations fail(0, true);
        EXPECT_THROW(zvl::WString(L"a text longer than the string's own room"), std::bad_alloc);
    }
    EXPECT_NO_THROW(zvl::WString(L"a text longer than the string's own room"));
}

// ---------------------------------------------------------------------------------------------
// QVNameIndex on its own: items named by a QVWatchedName, key reads counted.

struct Item
{
    QVWatchedName name;
    bool named = true;
};

long g_keyReads = 0;

const zvl::WString* ItemName(const void* item)
{
    ++g_keyReads;
    const auto* it = static_cast<const Item*>(item);
    return it->named ? &it->name.Get() : nullptr;
}

struct Answer
{
    const Item* found = nullptr;
    bool duplicate = false;
    bool operator==(const Answer& o) const { return found == o.found && duplicate == o.duplicate; }
};

class IndexWorld
{
public:
    explicit IndexWorld(unsigned seed) : m_rng(seed) {}
    ~IndexWorld()
    {
        m_first.Reset();
        m_second.Reset();
        for (Item* item : m_owned)
            if (!m_dead.count(item))
                delete item;
    }

    void Mutate()
    {
        switch (Pick(10))
        {
        case 0:
        case 1:
        case 2: Add(); break;
        case 3:
            // The same item again: several slots watch one text (more than the registry tells
            // without allocating once an item is listed nine times).
            if (Item* item = Live())
                for (int n = Pick(6) + 1; n > 0; --n)
                    m_items.push_back(item);
            break;
        case 4:
        case 5:
        case 6: RenameUnderFailures(); break;
        case 7:
            // Only a named item can die: an index learns of a death through the watched text
            // (as in the model, where an entry without a key is a record of the list itself).
            if (Item* item = Live(); item && item->named)
            {
                m_dead.insert(item);
                delete item;
            }
            break;
        case 8:
            if (Pick(15) == 0)
                Shrink();
            break;
        default: break;
        }
    }

    // Look-ups under a failure after every count of allocations until one round runs clean; each
    // answer against the walk. Then the indexes answer without reading any key.
    void CheckUnderFailures(bool persistent)
    {
        const zvl::WString name = PoolName(static_cast<unsigned>(Pick(kNames + 1)));
        UnderEveryFailure(
            persistent,
            [&]
            {
                return std::array<Answer, 4>{LookUp(m_first, name), LookUp(m_second, name), LookUp(m_first, name),
                                             LookUp(m_second, name)};
            },
            [&](const std::array<Answer, 4>& got, long after)
            {
                const Answer walk = Walk(name);
                for (const Answer& a : got)
                {
                    ASSERT_EQ(a.found, walk.found) << name.str() << " after " << after;
                    ASSERT_EQ(a.duplicate, walk.duplicate) << name.str() << " after " << after;
                }
            },
            // A rename between a failed look-up and the next one meets what the failure left.
            [&]
            {
                if (Pick(4) == 0)
                    RenameUnderFailures();
            });
        if (::testing::Test::HasFatalFailure())
            return;
        // Caught up: answered by the index, which reads no key and allocates nothing.
        for (unsigned i = 0; i <= kNames; ++i)
        {
            const zvl::WString other = PoolName(i);
            const long reads = g_keyReads;
            Answer a;
            {
                FailingAllocations fail(0, true);
                a = LookUp(m_first, other);
            }
            ASSERT_EQ(g_keyReads, reads) << other.str();
            ASSERT_TRUE(a == Walk(other)) << other.str();
        }
    }

private:
    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

    Item* Live()
    {
        for (int tries = 0; tries < 8 && !m_owned.empty(); ++tries)
        {
            Item* item = m_owned[static_cast<std::size_t>(Pick(static_cast<int>(m_owned.size())))];
            if (!m_dead.count(item))
                return item;
        }
        return nullptr;
    }

    void Add()
    {
        Item* item = m_pool.Make(m_dead);
        item->named = Pick(8) != 0;
        item->name.Assign(PoolName(static_cast<unsigned>(Pick(kNames))));
        m_owned.push_back(item);
        m_items.push_back(item);
    }

    // A shorter list (the indexes start again); it keeps only live items, as an index that starts
    // again reads every item's key.
    void Shrink()
    {
        std::vector<Item*> kept;
        for (Item* item : m_items)
            if (!m_dead.count(item))
                kept.push_back(item);
        kept.resize(kept.size() / 2);
        m_items.swap(kept);
    }

    // A rename whose report may meet a failing allocation (the index then rebuilds).
    void RenameUnderFailures()
    {
        Item* item = Live();
        Item* other = Live();
        if (!item)
            return;
        const zvl::WString name = PoolName(static_cast<unsigned>(Pick(kNames)));
        const int way = Pick(3);
        FailingAllocations fail(Pick(4), Pick(2) != 0);
        try
        {
            if (way == 0 || !other)
                item->name.Assign(name);
            else if (way == 1)
                item->name = other->name;
            else
                item->name.Take(other->name);
        }
        catch (const std::bad_alloc&)
        {
            // The text could not be copied: the name stays as it was.
        }
    }

    Answer LookUp(QVNameIndex& index, const zvl::WString& name)
    {
        Answer a;
        a.found = index.Find(m_items, name, &a.duplicate);
        return a;
    }

    Answer Walk(const zvl::WString& name) const
    {
        Answer a;
        for (const Item* item : m_items)
        {
            if (m_dead.count(item) || !item->named || item->name.Get().Compare(name) != 0)
                continue;
            if (a.found)
            {
                a.duplicate = true;
                break;
            }
            a.found = item;
        }
        return a;
    }

    std::mt19937 m_rng;
    std::vector<Item*> m_items;
    std::vector<Item*> m_owned;
    std::set<const void*> m_dead;
    FreshPool<Item> m_pool;
    QVNameIndex m_first{&ItemName};
    QVNameIndex m_second{&ItemName};
};

TEST(NameIndexUnderFailures, EveryAnswerIsTheWalksAndTheIndexComesBack)
{
    for (unsigned seed : {1u, 5u, 33u, 2024u})
    {
        SCOPED_TRACE(seed);
        IndexWorld world(seed);
        for (int step = 0; step < 400 && !HasFatalFailure(); ++step)
        {
            world.Mutate();
            world.CheckUnderFailures(step % 2 == 0);
        }
        if (HasFatalFailure())
            return;
    }
}

// One text watched from more slots than the registry tells without allocating: a rename whose
// report cannot be collected leaves the index to be rebuilt, and until it can be, the walk answers.
TEST(NameIndexUnderFailures, ALostRenameReportIsRebuiltAtTheNextLookup)
{
    Item a;
    a.name.Assign(zvl::WString(L"A"));
    Item b;
    b.name.Assign(zvl::WString(L"B"));
    std::vector<Item*> items(12, &a);
    items.insert(items.begin(), &b);
    QVNameIndex index(&ItemName);
    ASSERT_EQ(index.Find(items, zvl::WString(L"A")), &a);
    const zvl::WString renamed(L"B");
    const zvl::WString old(L"A");
    Item* foundOld = &b;
    Item* foundNew = nullptr;
    bool duplicate = false;
    {
        FailingAllocations fail(0, true);
        a.name.Assign(renamed);
        foundOld = index.Find(items, old);
        foundNew = index.Find(items, renamed, &duplicate);
    }
    EXPECT_EQ(foundOld, nullptr);
    EXPECT_EQ(foundNew, &b);
    EXPECT_TRUE(duplicate);
    // Memory back: rebuilt once, then answered by the index alone.
    EXPECT_EQ(index.Find(items, renamed), &b);
    const long reads = g_keyReads;
    EXPECT_EQ(index.Find(items, old), nullptr);
    EXPECT_EQ(index.Find(items, renamed), &b);
    EXPECT_EQ(g_keyReads, reads);
    b.name.Assign(zvl::WString(L"C"));
    EXPECT_EQ(index.Find(items, renamed), &a);
}

// ---------------------------------------------------------------------------------------------
// The road-survey look-ups.

struct RsmAnswers
{
    const void* rootElement = nullptr;
    const void* alignmentElement = nullptr;
    const void* ref = nullptr;
    const void* byName = nullptr;
    const void* byJob = nullptr;
};

class RsmWorld
{
public:
    explicit RsmWorld(unsigned seed) : m_rng(seed), m_alignment(&m_jobAlignment, 0, nullptr)
    {
        for (int i = 0; i < 3; ++i)
            m_jobs.emplace_back(new QVDataset(zvl::WString(L"J" + std::to_wstring(i))));
    }
    ~RsmWorld()
    {
        m_root.Clear();
        for (QVPoint* p : m_points)
            if (!m_dead.count(p))
                delete p;
        for (QVNamedObject* r : m_refs)
            if (!m_dead.count(r))
                delete r;
    }

    void Mutate()
    {
        switch (Pick(12))
        {
        case 0:
        case 1:
        case 2: AddPoint(); break;
        case 3: AddRef(); break;
        case 4: {
            auto* d = new QVRsmDataset(m_jobs[static_cast<std::size_t>(Pick(3))].get());
            d->SetName(PoolName(static_cast<unsigned>(Pick(kNames))));
            m_root.AddDataset(d);
            break;
        }
        case 5:
        case 6: RenameUnderFailures(); break;
        case 7: Destroy(); break;
        case 8:
            if (Pick(25) == 0)
            {
                m_root.Clear();
                m_lastFound = nullptr;
            }
            break;
        default: break;
        }
    }

    void CheckUnderFailures(bool persistent)
    {
        const zvl::WString name = PoolName(static_cast<unsigned>(Pick(kNames + 1)));
        const QVDataset* job = m_jobs[static_cast<std::size_t>(Pick(3))].get();
        UnderEveryFailure(
            persistent, [&] { return LookUp(name, job); },
            [&](const RsmAnswers& got, long after)
            {
                const RsmAnswers walk = Walk(name, job);
                ASSERT_EQ(got.rootElement, walk.rootElement) << name.str() << " after " << after;
                ASSERT_EQ(got.alignmentElement, walk.alignmentElement) << name.str() << " after " << after;
                ASSERT_EQ(got.ref, walk.ref) << name.str() << " after " << after;
                ASSERT_EQ(got.byName, walk.byName) << name.str() << " after " << after;
                ASSERT_EQ(got.byJob, walk.byJob) << name.str() << " after " << after;
            },
            // A rename between a failed look-up and the next one meets what the failure left.
            [&]
            {
                if (Pick(4) == 0)
                    RenameUnderFailures();
            });
        if (::testing::Test::HasFatalFailure())
            return;
        // Caught up: the indexes answer without allocating.
        for (unsigned i = 0; i <= kNames; ++i)
        {
            const zvl::WString other = PoolName(i);
            RsmAnswers got;
            bool injected = false;
            {
                FailingAllocations fail(0, true);
                got = LookUp(other, job);
                injected = fail.Injected();
            }
            ASSERT_FALSE(injected) << other.str();
            const RsmAnswers walk = Walk(other, job);
            ASSERT_EQ(got.rootElement, walk.rootElement) << other.str();
            ASSERT_EQ(got.ref, walk.ref) << other.str();
            ASSERT_EQ(got.byName, walk.byName) << other.str();
        }
    }

private:
    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

    QVPoint* LivePoint()
    {
        for (int tries = 0; tries < 8 && !m_points.empty(); ++tries)
        {
            QVPoint* p = m_points[static_cast<std::size_t>(Pick(static_cast<int>(m_points.size())))];
            if (!m_dead.count(p))
                return p;
        }
        return nullptr;
    }

    QVNamedObject* LiveRef()
    {
        for (int tries = 0; tries < 8 && !m_refs.empty(); ++tries)
        {
            QVNamedObject* r = m_refs[static_cast<std::size_t>(Pick(static_cast<int>(m_refs.size())))];
            if (!m_dead.count(r))
                return r;
        }
        return nullptr;
    }

    void AddPoint()
    {
        QVPoint* p = Pick(3) == 0 ? LivePoint() : nullptr;
        if (!p)
        {
            p = m_pointPool.Make(m_dead);
            p->SetName(PoolName(static_cast<unsigned>(Pick(kNames))));
            m_points.push_back(p);
        }
        m_root.AddSubElement(new QVRsmSubElement2(p));
        if (Pick(2))
            m_alignment.AddElement3(new QVRsmAlignmentElement0(p));
    }

    void AddRef()
    {
        QVNamedObject* r = m_refPool.Make(m_dead);
        r->SetName(PoolName(static_cast<unsigned>(Pick(kNames))));
        m_refs.push_back(r);
        m_root.AddNamedRef(r);
    }

    // A rename whose report may meet a failing allocation (an index then rebuilds).
    void RenameUnderFailures()
    {
        const zvl::WString name = PoolName(static_cast<unsigned>(Pick(kNames)));
        FailingAllocations fail(Pick(3), Pick(2) != 0);
        try
        {
            Rename(name);
        }
        catch (const std::bad_alloc&)
        {
            // The text could not be copied: the name stays as it was.
        }
    }

    void Rename(const zvl::WString& name)
    {
        switch (Pick(3))
        {
        case 0:
            if (QVPoint* p = LivePoint())
                p->SetName(name);
            break;
        case 1:
            if (QVNamedObject* r = LiveRef())
                r->SetName(name);
            break;
        default:
            if (m_root.GetDatasetCount() > 0)
                m_root.GetDataset(Pick(m_root.GetDatasetCount()))->SetName(name);
            break;
        }
    }

    void Destroy()
    {
        if (Pick(2))
        {
            if (QVPoint* p = LivePoint())
            {
                m_dead.insert(p);
                delete p;
            }
        }
        else if (QVNamedObject* r = LiveRef())
        {
            m_dead.insert(r);
            delete r;
        }
    }

    RsmAnswers LookUp(const zvl::WString& name, const QVDataset* job)
    {
        RsmAnswers a;
        a.rootElement = m_root.FindElementByPointName(name);
        a.alignmentElement = m_alignment.FindElementByPointName(name);
        a.ref = m_root.FindNamedRef(name);
        a.byName = m_root.FindDatasetByName(name);
        a.byJob = m_root.FindDatasetByJobDataset(job);
        return a;
    }

    bool Named(const QVDataObject* point, const zvl::WString& name) const
    {
        return point && !m_dead.count(point) && point->GetName().Compare(name) == 0;
    }

    // In the order of LookUp, with the root's last-found cache that both dataset look-ups share.
    RsmAnswers Walk(const zvl::WString& name, const QVDataset* job)
    {
        RsmAnswers a;
        for (std::int32_t i = 0; i < m_root.GetSubElementCount() && !a.rootElement; ++i)
            if (Named(m_root.GetSubElement(i)->GetPoint(), name))
                a.rootElement = m_root.GetSubElement(i);
        for (std::int32_t i = 0; i < m_alignment.GetElement3Count() && !a.alignmentElement; ++i)
            if (Named(m_alignment.GetElement3(i)->GetPoint(), name))
                a.alignmentElement = m_alignment.GetElement3(i);
        for (std::int32_t i = 0; i < m_root.GetNamedRefCount() && !a.ref; ++i)
        {
            QVNamedObject* r = m_root.GetNamedRef(i);
            if (!m_dead.count(r) && r->GetName().Compare(name) == 0)
                a.ref = r;
        }
        a.byName = WalkDatasets([&](const QVRsmDataset* d) { return d->GetName().Compare(name) == 0; });
        a.byJob = WalkDatasets([&](const QVRsmDataset* d) { return d->GetJobDataset() == job; });
        return a;
    }

    template <class Match>
    const QVRsmDataset* WalkDatasets(Match match)
    {
        if (m_lastFound && match(m_lastFound))
            return m_lastFound;
        for (std::int32_t i = 0; i < m_root.GetDatasetCount(); ++i)
        {
            if (match(m_root.GetDataset(i)))
            {
                m_lastFound = m_root.GetDataset(i);
                return m_lastFound;
            }
        }
        return nullptr;
    }

    std::mt19937 m_rng;
    std::vector<std::unique_ptr<QVDataset>> m_jobs;
    QVAlignment m_jobAlignment;
    QVRsmData m_root;
    QVRsmAlignment m_alignment;
    std::vector<QVPoint*> m_points;
    std::vector<QVNamedObject*> m_refs;
    std::set<const void*> m_dead;
    FreshPool<QVPoint> m_pointPool;
    FreshPool<QVNamedObject> m_refPool;
    const QVRsmDataset* m_lastFound = nullptr;
};

TEST(RsmLookupUnderFailures, EveryAnswerIsTheWalksAndTheIndexesComeBack)
{
    for (unsigned seed : {3u, 8u, 41u})
    {
        SCOPED_TRACE(seed);
        RsmWorld world(seed);
        for (int step = 0; step < 300 && !HasFatalFailure(); ++step)
        {
            world.Mutate();
            world.CheckUnderFailures(step % 2 == 1);
        }
        if (HasFatalFailure())
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// The dataset's own name index (last added wins) and the string index.

struct DatasetFixture
{
    std::map<std::wstring, QVDataObject*> first;
    std::map<std::wstring, QVDataObject*> last;

    bool Add(QVDataset& dataset, const zvl::WString& name)
    {
        auto* p = new QVPoint();
        p->SetName(name);
        if (!dataset.AddObject(p))
        {
            delete p;
            return false;
        }
        first.try_emplace(name.str(), p);
        last[name.str()] = p;
        return true;
    }
};

// A point whose add meets a failing allocation anywhere is refused whole (false): not in the list,
// and no entry of the index points at it or at a text it never stored. The candidate is
// the 25th name, so its add regrows the slot array, and its text regrows the text buffer.
TEST(DatasetNameIndexUnderFailures, AFailedAddLeavesListAndIndexInStep)
{
    const zvl::WString candidateName(std::wstring(300, L'C'));
    for (long after = 0;; ++after)
    {
        SCOPED_TRACE(after);
        QVDataset dataset(zvl::WString(L"D"), 0, true);
        DatasetFixture f;
        for (int i = 0; i < 24; ++i)
            ASSERT_TRUE(f.Add(dataset, zvl::WString(L"Q" + std::to_wstring(i))));
        auto* candidate = new QVPoint();
        candidate->SetName(candidateName);
        bool added = false;
        bool injected = false;
        {
            FailingAllocations fail(after, true);
            added = dataset.AddObject(candidate);
            injected = fail.Injected();
        }
        if (!added)
        {
            EXPECT_EQ(dataset.GetObjectCount(), 24);
            EXPECT_EQ(dataset.FindObject(candidateName), nullptr);
            delete candidate;
        }
        else
        {
            EXPECT_EQ(dataset.GetObjectCount(), 25);
            f.last[candidateName.str()] = candidate;
        }
        // Later texts fill the buffer where a failed add's text would have gone.
        for (int i = 0; i < 30 && !HasFailure(); ++i)
        {
            ASSERT_TRUE(f.Add(dataset, i % 3 == 0 ? candidateName : zvl::WString(L"Q" + std::to_wstring(i * 7 % 40))));
            for (const auto& [name, object] : f.last)
                EXPECT_EQ(dataset.FindObject(zvl::WString(name)), object) << i << " " << name.size();
        }
        if (HasFailure() || !injected)
            break;
    }
}

// A name index that cannot be filled is not installed: look-ups keep walking the view until a
// later call builds it whole.
TEST(DatasetNameIndexUnderFailures, AFailedBuildLeavesNoHalfIndex)
{
    for (long after = 0;; ++after)
    {
        SCOPED_TRACE(after);
        QVDataset dataset(zvl::WString(L"D"));
        DatasetFixture f;
        for (unsigned i = 0; i < 40; ++i)
            ASSERT_TRUE(f.Add(dataset, PoolName(i % 7)));
        bool injected = false;
        {
            FailingAllocations fail(after, true);
            dataset.BuildNameIndex();
            injected = fail.Injected();
        }
        // Without an index the first in the view answers, with one the last added.
        for (const auto& [name, object] : injected ? f.first : f.last)
            EXPECT_EQ(dataset.FindObject(zvl::WString(name)), object) << name;
        dataset.BuildNameIndex();
        for (const auto& [name, object] : f.last)
            EXPECT_EQ(dataset.FindObject(zvl::WString(name)), object) << name;
        if (HasFailure() || !injected)
            break;
    }
}

// The string index's look-up logs a character it cannot store; with no memory for the record,
// the record is dropped and the look-up still answers.
TEST(StringIndexUnderFailures, LookupsAnswerWithoutMemory)
{
    QVStringIndex index;
    ASSERT_EQ(index.Add(zvl::WString(L"Alpha")), 0);
    const zvl::WString stored(L"Alpha");
    const zvl::WString unstorable(L"Al pha");
    qvtest::LogCapture cap;
    std::optional<std::uint16_t> found;
    std::optional<std::uint16_t> refused = 7;
    {
        FailingAllocations fail(0, true);
        found = index.Find(stored);
        refused = index.Find(unstorable);
    }
    EXPECT_EQ(found, std::optional<std::uint16_t>(0));
    EXPECT_EQ(refused, std::nullopt);
    EXPECT_EQ(cap.Count(), 0u);
    EXPECT_EQ(index.Find(unstorable), std::nullopt);
    EXPECT_EQ(cap.Count("trie", 86), 1u);
}

} // namespace
