// Name look-ups of the road-survey root and alignments against the plain walk in list order, over
// random mixes of naming, adding, destroying and looking up, on one thread and on several.

#include "qvObjects/QVRsmData.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVEquipmentCalibration.h"
#include "qvObjects/QVObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace zvl::qv;

namespace {

// Lets the tests pass a wide literal or std::wstring where the look-ups want a zvl::WString.
zvl::WString W(const std::wstring& text)
{
    return zvl::WString(text);
}

// Reaches QVNamedObject by way of the QVObjectNamePart base. The resulting address may differ from
// that of the point itself, which is why AddRef takes the owner separately from the reference.
QVNamedObject* AsNamed(QVPoint* p)
{
    return static_cast<QVObjectNamePart*>(p);
}

// Two roots and an alignment over one pool of points and equipment, with the walks they must
// answer as. Destroyed objects stay listed (as a host may leave them) and count as nameless.
class World
{
public:
    explicit World(unsigned seed) : m_rng(seed), m_alignment(&m_jobAlignment, 0, nullptr) {}

    // The roots are cleared while the live points and equipment still exist. The pool comes after,
    // as the lists do not own it. Entries in m_dead are skipped because DestroySomething has
    // already deleted them.
    ~World()
    {
        m_root.Clear();
        m_other.Clear();
        for (QVPoint* p : m_points)
            if (!m_dead.count(p))
                delete p;
        for (QVEquipment* e : m_equipment)
            if (!m_dead.count(e))
                delete e;
        // Parked objects are deleted without asking m_dead: each sits at an address recorded
        // there, so the check used above would leave every one of them allocated.
        for (QVPoint* p : m_parked)
            delete p;
        for (QVEquipment* e : m_parkedEquipment)
            delete e;
    }

    // One random step, then look-ups checked against their walks.
    void Step()
    {
        // Values 11 to 15 fall to the default and change nothing, so about a third of the steps
        // only look up again. A full clear needs case 10 and then a one in twenty draw, about once
        // in 320 steps.
        switch (Pick(16))
        {
        case 0:
        case 1: AddPoint(); break;
        case 2: AddEquipment(); break;
        case 3: AddDataset(); break;
        case 4:
        case 5: RenamePoint(); break;
        case 6:
        case 7: RenameEquipment(); break;
        case 8:
            // Pick takes a remainder by its argument, so a count of zero must not reach it.
            if (!m_root.GetDatasetCount())
                break;
            m_root.GetDataset(Pick(m_root.GetDatasetCount()))->SetName(RandomName());
            break;
        case 9: DestroySomething(); break;
        case 10:
            if (Pick(20) == 0)
            {
                m_root.Clear();
                // The walk's own copy of the cache has to go with the datasets, or WalkDatasets
                // would read the name of one the root has dropped.
                m_lastFound = nullptr;
            }
            break;
        default: break;
        }
        for (int i = 0; i < 3; ++i)
            CheckLookups(RandomName());
    }

    // An ASSERT only returns from this method, so Step still tries its remaining names and the
    // loops around Step have to ask HasFatalFailure.
    void CheckLookups(const zvl::WString& name)
    {
        ASSERT_EQ(m_root.FindElementByPointName(name), WalkSubElements(m_root, name)) << name.str();
        ASSERT_EQ(m_other.FindElementByPointName(name), WalkSubElements(m_other, name)) << name.str();
        ASSERT_EQ(m_alignment.FindElementByPointName(name), WalkElements(name)) << name.str();
        ASSERT_EQ(m_root.FindNamedRef(name), WalkRefs(name)) << name.str();
        // WalkDatasets updates m_lastFound as it answers, so it must run exactly once for each
        // FindDatasetByName call on the root. An extra call to either side would let the two
        // caches drift apart.
        ASSERT_EQ(m_root.FindDatasetByName(name), WalkDatasets(name)) << name.str();
    }

    // Names run from P0 to P23. With so few, duplicates soon become common and the order of the
    // list decides which holder must answer.
    zvl::WString RandomName() { return W(L"P" + std::to_wstring(Pick(24))); }

private:
    // Returns 0 to n - 1 and needs n above zero. All choices come from the one seeded generator,
    // so a seed repeats the same sequence of steps.
    std::int32_t Pick(std::int32_t n) { return static_cast<std::int32_t>(m_rng() % static_cast<unsigned>(n)); }

    // A new object never sits where a destroyed one sat, so the lists' stale pointers stay stale.
    template <class T>
    T* Fresh(std::vector<T*>& parked)
    {
        T* object = new T();
        // An object that lands on a recorded address is kept allocated, so the allocator cannot
        // offer that address again and the loop ends once the reused spots are taken. The set
        // holds points and equipment together, so a point landing on an old equipment address is
        // caught too.
        while (m_dead.count(object))
        {
            parked.push_back(object);
            object = new T();
        }
        return object;
    }

    // Draws at random up to eight times and gives null when the pool is empty or each draw hit a
    // destroyed point. With three in four destroyed, that happens about one time in ten (0.75 to
    // the eighth power), so callers must accept null and do nothing.
    QVPoint* LivePoint()
    {
        for (int tries = 0; tries < 8 && !m_points.empty(); ++tries)
        {
            QVPoint* p = m_points[static_cast<std::size_t>(Pick(static_cast<std::int32_t>(m_points.size())))];
            if (!m_dead.count(p))
                return p;
        }
        return nullptr;
    }

    QVEquipment* LiveEquipment()
    {
        for (int tries = 0; tries < 8 && !m_equipment.empty(); ++tries)
        {
            QVEquipment* e =
                m_equipment[static_cast<std::size_t>(Pick(static_cast<std::int32_t>(m_equipment.size())))];
            if (!m_dead.count(e))
                return e;
        }
        return nullptr;
    }

    void AddPoint()
    {
        QVPoint* p = Fresh(m_parked);
        p->SetName(RandomName());
        m_points.push_back(p);
        // About one element in ten has no point, so the root's look-up has to step over empty
        // entries. The point itself stays in the pool and may still be listed by the other root or
        // the alignment.
        m_root.AddSubElement(Pick(10) == 0 ? new QVRsmSubElement2(nullptr) : new QVRsmSubElement2(p));
        // The other root and the alignment each take about half of the points, so one point stands
        // at different positions in the three lists and a single rename has to be right in each.
        if (Pick(2))
            m_other.AddSubElement(new QVRsmSubElement0(p, 1));
        if (Pick(2))
            m_alignment.AddElement3(new QVRsmAlignmentElement0(p));
        if (Pick(4) == 0)
            AddRef(AsNamed(p), p);
    }

    void AddEquipment()
    {
        QVEquipment* e = Fresh(m_parkedEquipment);
        e->SetName(RandomName());
        m_equipment.push_back(e);
        AddRef(e, e);
    }

    void AddRef(QVNamedObject* ref, const void* owner)
    {
        // WalkRefs takes entry i of m_refOwners as the owner of reference i, so these two appends
        // must stay paired and in step.
        m_root.AddNamedRef(ref);
        m_refOwners.push_back(owner);
    }

    void AddDataset()
    {
        auto* d = new QVRsmDataset(&m_jobDataset);
        d->SetName(RandomName());
        m_root.AddDataset(d);
    }

    // Every way a point's name changes.
    void RenamePoint()
    {
        QVPoint* p = LivePoint();
        if (!p)
            return;
        QVCoordRecord record(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
        record.SetName(RandomName());
        switch (Pick(6))
        {
        case 0: p->SetName(RandomName()); break;
        case 1: p->GetCoordinates() = record; break;
        case 2: p->GetCoordinates() = std::move(record); break;
        case 3: {
            // Moving the record out leaves the point without a name.
            QVCoordRecord taken(std::move(p->GetCoordinates()));
            (void)taken;
            break;
        }
        case 4: {
            QVPoint* source = LivePoint();
            // The second draw may return the same point or null; both are left out, so CopyFrom is
            // never given the point itself as its source.
            if (source && source != p)
                p->CopyFrom(*source, nullptr);
            break;
        }
        default: p->SetCoordinates(record); break;
        }
    }

    // Every way an equipment's name changes.
    void RenameEquipment()
    {
        QVEquipment* e = LiveEquipment();
        if (!e)
            return;
        // This source is local and dies on return, so the renamed equipment has to keep its new
        // name without it.
        QVEquipment named;
        named.SetName(RandomName());
        switch (Pick(5))
        {
        case 0: e->SetName(RandomName()); break;
        case 1: *e = named; break;
        case 2: *e = std::move(named); break;
        case 3: {
            QVEquipment taken(std::move(*e));
            (void)taken;
            break;
        }
        default: e->CopyFrom(named); break;
        }
    }

    void DestroySomething()
    {
        // The draw picks the kind first. If it picks points and LivePoint finds none, nothing is
        // destroyed; the equipment branch is not tried instead.
        if (Pick(2))
        {
            if (QVPoint* p = LivePoint())
            {
                // The address is recorded before the delete, since the pointer's value may no
                // longer be relied on afterwards. The lists are told nothing here: the look-ups
                // must cope with the object being gone.
                m_dead.insert(p);
                delete p;
            }
        }
        else if (QVEquipment* e = LiveEquipment())
        {
            m_dead.insert(e);
            delete e;
        }
    }

    bool Named(const QVDataObject* point, const zvl::WString& name) const
    {
        // The order of the tests matters: null first, then the dead set, and only then the name,
        // as reading it from a destroyed point would touch freed memory. The set compares plain
        // addresses, so this relies on the QVDataObject part of a point starting at the point's
        // own address.
        return point && !m_dead.count(point) && point->GetName().Compare(name) == 0;
    }

    // The reference answer: the first element in list order whose point is alive and bears the
    // name, or null.
    QVRsmSubElement* WalkSubElements(const QVRsmData& root, const zvl::WString& name) const
    {
        for (std::int32_t i = 0; i < root.GetSubElementCount(); ++i)
            if (Named(root.GetSubElement(i)->GetPoint(), name))
                return root.GetSubElement(i);
        return nullptr;
    }

    QVRsmAlignmentElement* WalkElements(const zvl::WString& name) const
    {
        for (std::int32_t i = 0; i < m_alignment.GetElement3Count(); ++i)
            if (Named(m_alignment.GetElement3(i)->GetPoint(), name))
                return m_alignment.GetElement3(i);
        return nullptr;
    }

    QVNamedObject* WalkRefs(const zvl::WString& name) const
    {
        for (std::int32_t i = 0; i < m_root.GetNamedRefCount(); ++i)
        {
            // The owner is checked before the reference is touched, because a destroyed owner
            // takes its name part with it.
            if (m_dead.count(m_refOwners[static_cast<std::size_t>(i)]))
                continue;
            if (m_root.GetNamedRef(i)->GetName().Compare(name) == 0)
                return m_root.GetNamedRef(i);
        }
        return nullptr;
    }

    // With the root's last-found cache.
    QVRsmDataset* WalkDatasets(const zvl::WString& name)
    {
        if (m_lastFound && m_lastFound->GetName().Compare(name) == 0)
            return m_lastFound;
        for (std::int32_t i = 0; i < m_root.GetDatasetCount(); ++i)
        {
            if (m_root.GetDataset(i)->GetName().Compare(name) == 0)
            {
                m_lastFound = m_root.GetDataset(i);
                return m_lastFound;
            }
        }
        return nullptr;
    }

    std::mt19937 m_rng;
    // Declared ahead of m_root, so it is destroyed later: the datasets in the root were built with
    // its address.
    QVDataset m_jobDataset{W(L"J")};
    // Must stay above m_alignment, whose constructor receives its address. Members are built in
    // the order of declaration, whatever the initializer list says.
    QVAlignment m_jobAlignment;
    QVRsmData m_root;
    QVRsmData m_other;
    QVRsmAlignment m_alignment;
    std::vector<QVPoint*> m_points;
    std::vector<QVEquipment*> m_equipment;
    // One owner per AddRef call, as the address that m_dead would hold. For a point this is the
    // point, not its QVNamedObject part.
    std::vector<const void*> m_refOwners;
    // Addresses of destroyed points and equipment. Entries are never removed, which is sound only
    // because Fresh keeps new pool objects off these addresses.
    std::set<const void*> m_dead;
    std::vector<QVPoint*> m_parked;
    std::vector<QVEquipment*> m_parkedEquipment;
    QVRsmDataset* m_lastFound = nullptr;
};

// Stops at the first step that leaves a fatal failure, since later steps would only repeat the
// same mismatch.
void RunWorld(unsigned seed, int steps)
{
    World world(seed);
    for (int i = 0; i < steps && !::testing::Test::HasFatalFailure(); ++i)
        world.Step();
}

TEST(RsmLookupWalk, RandomMixesAnswerAsTheWalk)
{
    for (unsigned seed : {1u, 2u, 3u, 17u, 2024u})
    {
        SCOPED_TRACE(seed);
        // Each seed gives 3000 steps of three names, each checked in five look-ups, so 45,000
        // comparisons.
        RunWorld(seed, 3000);
        if (HasFatalFailure())
            return;
    }
}

// Each rename way, applied to a named reference and to the point of an element that both roots
// have looked up before.
TEST(RsmLookupWalk, EveryRenameReachesTheIndexes)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*rename)(QVEquipment& e);
        const wchar_t* expectedName;
    };
    const Case cases[] = {
        {"setter", [](QVEquipment& e) { e.SetName(W(L"B")); }, L"B"},
        {"copy", [](QVEquipment& e) {
             QVEquipment other;
             other.SetName(W(L"B"));
             e = other;
         }, L"B"},
        {"move", [](QVEquipment& e) {
             QVEquipment other;
             other.SetName(W(L"B"));
             e = std::move(other);
         }, L"B"},
        {"moved from", [](QVEquipment& e) {
             QVEquipment taken(std::move(e));
             (void)taken;
         }, L""},
        {"CopyFrom", [](QVEquipment& e) {
             QVEquipment other;
             other.SetName(W(L"B"));
             e.CopyFrom(other);
         }, L"B"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Declared before the root, so it outlives it. The root gets the address of a local object
        // and must not own it.
        QVEquipment e;
        e.SetName(W(L"A"));
        QVRsmData root;
        root.AddNamedRef(&e);
        // This look-up has to come before the rename. An index filled on first use would otherwise
        // never have held the old name, and the checks below would pass without testing that it is
        // dropped.
        ASSERT_EQ(root.FindNamedRef(W(L"A")), &e);
        c.rename(e);
        EXPECT_EQ(e.GetName().str(), c.expectedName);
        EXPECT_EQ(root.FindNamedRef(W(L"A")), nullptr);
        EXPECT_EQ(root.FindNamedRef(W(c.expectedName)), &e);
    }

    struct PointCase
    {
        const char* what;
        void (*rename)(QVPoint& p);
        const wchar_t* expectedName;
    };
    const PointCase pointCases[] = {
        {"setter", [](QVPoint& p) { p.SetName(W(L"B")); }, L"B"},
        {"record copy", [](QVPoint& p) {
             QVCoordRecord r(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
             r.SetName(W(L"B"));
             // The assignment goes through the reference from GetCoordinates, so the name changes
             // without any naming method of the point being called. The indexes still have to
             // notice.
             p.GetCoordinates() = r;
         }, L"B"},
        {"record move", [](QVPoint& p) {
             QVCoordRecord r(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
             r.SetName(W(L"B"));
             p.GetCoordinates() = std::move(r);
         }, L"B"},
        {"record moved from", [](QVPoint& p) {
             QVCoordRecord taken(std::move(p.GetCoordinates()));
             (void)taken;
         }, L""},
        {"CopyFrom", [](QVPoint& p) {
             QVPoint other;
             other.SetName(W(L"B"));
             p.CopyFrom(other, nullptr);
         }, L"B"},
    };
    for (const PointCase& c : pointCases)
    {
        SCOPED_TRACE(c.what);
        QVPoint p;
        p.SetName(W(L"A"));
        QVRsmData root;
        QVRsmData other;
        QVAlignment jobAlignment;
        QVRsmAlignment alignment(&jobAlignment, 0, nullptr);
        // The elements are allocated for the lists to keep, while all three share the one local
        // point. One rename must therefore reach two roots, an alignment and a named reference.
        auto* e = new QVRsmSubElement2(&p);
        root.AddSubElement(e);
        auto* e2 = new QVRsmSubElement2(&p);
        other.AddSubElement(e2);
        auto* a = new QVRsmAlignmentElement0(&p);
        alignment.AddElement3(a);
        root.AddNamedRef(AsNamed(&p));
        ASSERT_EQ(root.FindElementByPointName(W(L"A")), e);
        ASSERT_EQ(other.FindElementByPointName(W(L"A")), e2);
        ASSERT_EQ(alignment.FindElementByPointName(W(L"A")), a);
        ASSERT_EQ(root.FindNamedRef(W(L"A")), AsNamed(&p));
        c.rename(p);
        EXPECT_EQ(p.GetName().str(), c.expectedName);
        EXPECT_EQ(root.FindElementByPointName(W(L"A")), nullptr);
        EXPECT_EQ(other.FindElementByPointName(W(L"A")), nullptr);
        EXPECT_EQ(alignment.FindElementByPointName(W(L"A")), nullptr);
        EXPECT_EQ(root.FindNamedRef(W(L"A")), nullptr);
        // The same element must answer under the new name: a rename changes the key, not the entry
        // or its place.
        EXPECT_EQ(root.FindElementByPointName(W(c.expectedName)), e);
        EXPECT_EQ(other.FindElementByPointName(W(c.expectedName)), e2);
        EXPECT_EQ(alignment.FindElementByPointName(W(c.expectedName)), a);
        EXPECT_EQ(root.FindNamedRef(W(c.expectedName)), AsNamed(&p));
    }
}

// The first of several holders of a name goes; the next in list order answers, and the one
// renamed back answers again from its own place.
TEST(RsmLookupWalk, FirstOfADuplicateNameMovesAlongTheList)
{
    QVRsmData root;
    std::vector<std::unique_ptr<QVEquipment>> pool;
    for (int i = 0; i < 4; ++i)
    {
        pool.emplace_back(new QVEquipment());
        pool.back()->SetName(W(L"P1"));
        root.AddNamedRef(pool.back().get());
    }
    EXPECT_EQ(root.FindNamedRef(W(L"P1")), pool[0].get());
    // The names now read P2, P1, P1, P1 in list order, so the second holder has to answer for P1.
    pool[0]->SetName(W(L"P2"));
    EXPECT_EQ(root.FindNamedRef(W(L"P1")), pool[1].get());
    // Destroys the second holder without any call to the root. The next look-up must pass over it
    // and reach the third.
    pool[1].reset();
    EXPECT_EQ(root.FindNamedRef(W(L"P1")), pool[2].get());
    // The first holder takes P1 again and must come before the third, though it got the name
    // later: position in the list counts, not the time of naming. Nobody is left under P2.
    pool[0]->SetName(W(L"P1"));
    EXPECT_EQ(root.FindNamedRef(W(L"P1")), pool[0].get());
    EXPECT_EQ(root.FindNamedRef(W(L"P2")), nullptr);
}

// A dataset renamed after it was found: the cache and the index both follow.
TEST(RsmLookupWalk, DatasetRenamesAndTheLastFoundCache)
{
    // Declared before the root so that it outlives the datasets built on it.
    QVDataset job(W(L"J"));
    QVRsmData root;
    auto* a = new QVRsmDataset(&job);
    a->SetName(W(L"A"));
    auto* b = new QVRsmDataset(&job);
    b->SetName(W(L"B"));
    root.AddDataset(a);
    root.AddDataset(b);
    EXPECT_EQ(root.FindDatasetByName(W(L"B")), b);
    a->SetName(W(L"B"));
    // The cached dataset still matches, so it answers before the first in list order.
    EXPECT_EQ(root.FindDatasetByName(W(L"B")), b);
    // Now a is called B and b is called C. The cached b no longer matches, so the search has to go
    // on to a; the look-up of C after it must in turn get past a.
    b->SetName(W(L"C"));
    EXPECT_EQ(root.FindDatasetByName(W(L"B")), a);
    EXPECT_EQ(root.FindDatasetByName(W(L"C")), b);
    EXPECT_EQ(root.FindDatasetByName(W(L"A")), nullptr);
}

// Roots on several threads at once, each with objects of its own.
TEST(RsmLookupThreads, RootsOnSeveralThreadsStayIndependent)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own element and nothing is reallocated.
    // The elements are int because std::vector<bool> packs its flags, and neighbouring writes
    // would then race.
    std::vector<int> failed(4, 0);
    for (unsigned t = 0; t < 4; ++t)
    {
        // The counter is captured by value, as the loop changes it while the threads run. Each
        // world is built, used and destroyed inside its thread, with seeds 100 to 103.
        threads.emplace_back([t, &failed] {
            World world(100 + t);
            for (int i = 0; i < 1500 && !::testing::Test::HasFatalFailure(); ++i)
                world.Step();
            // Google Test keeps one result per test, not per thread, so a failure in one thread
            // can also stop the others and mark their slots.
            failed[t] = ::testing::Test::HasFatalFailure() ? 1 : 0;
        });
    }
    // Joining must come before the flags are read, and a std::thread destroyed while still
    // joinable ends the program.
    for (std::thread& thread : threads)
        thread.join();
    for (unsigned t = 0; t < 4; ++t)
        EXPECT_EQ(failed[t], 0) << t;
}

// Filled and looked up on one thread, renamed on a second, looked up on a third.
TEST(RsmLookupThreads, IndexFollowsRenamesMadeOnAnotherThread)
{
    QVRsmData root;
    std::vector<std::unique_ptr<QVPoint>> points;
    // Each thread is joined before the next starts, so the root is never used by two at once and
    // needs no lock here. What is tested is that the index does not depend on the thread that
    // filled it.
    std::thread([&] {
        for (int i = 0; i < 1000; ++i)
        {
            points.emplace_back(new QVPoint());
            points.back()->SetName(W(L"P" + std::to_wstring(i)));
            root.AddSubElement(new QVRsmSubElement2(points.back().get()));
        }
        // Point i is named P followed by i and stands at position i. This look-up lets the index
        // take in the names before the second thread changes them.
        EXPECT_EQ(root.FindElementByPointName(W(L"P10")), root.GetSubElement(10));
    }).join();
    std::thread([&] {
        points[10]->SetName(W(L"Q"));
        // The name P10 passes from element 10 to element 500. An index that missed either rename
        // would still answer with element 10, or with nothing.
        points[500]->SetName(W(L"P10"));
    }).join();
    std::thread([&] {
        EXPECT_EQ(root.FindElementByPointName(W(L"P10")), root.GetSubElement(500));
        EXPECT_EQ(root.FindElementByPointName(W(L"Q")), root.GetSubElement(10));
        // The thousand names were all different, so once point 500 is renamed nobody holds P500.
        EXPECT_EQ(root.FindElementByPointName(W(L"P500")), nullptr);
    }).join();
}

} // namespace
