/*
 * Pins down what the small base classes promise to the objects built on them: default values,
 * assignment through a base, references copied without a cloner, and fixed object sizes. The sizes
 * are checked while compiling, the rest at run time. The last test runs a table of operations on a
 * watched name and counts the calls its watcher receives, both while the name lives and when it
 * ends.
 */
#include "qvObjects/QVObjectBases.h"

#include "qvObjects/QVCoords.h"
#include "qvObjects/QVNameWatch.h"
#include "qvObjects/QVObjects.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace zvl::qv;

namespace {
// Counts calls that reach the override and passes the text on, so the name is still stored.
struct Renamed : QVNamedObject
{
    int sets = 0;
    void SetName(const zvl::WString& n) override
    {
        ++sets;
        QVNamedObject::SetName(n);
    }
};
struct Ref : QVObjectRef
{
};
} // namespace

TEST(ObjectBases, DefaultsAndAssignmentKeepClass)
{
    QVNamedObject n;
    EXPECT_TRUE(n.GetName().IsEmpty());
    QVIntProperty p;
    EXPECT_EQ(p.GetInt(), 2u);
    Renamed r;
    QVNamedObject src;
    src.SetName(L"P1");
    // Assigning through the base copies the name but not the dynamic type. It also bypasses
    // SetName, as the single counted call below shows.
    static_cast<QVNamedObject&>(r) = src;
    EXPECT_EQ(r.GetName(), zvl::WString(L"P1"));
    r.SetName(L"P2");
    EXPECT_EQ(r.sets, 1); // still the derived operation after assignment
}

TEST(ObjectBases, CloneRefWithoutClonerKeepsPointer)
{
    Ref a, b;
    // Only an address to compare: it points at no QVDataObject, so nothing may dereference it.
    // CloneRef without a cloner must therefore copy the pointer alone.
    auto* fake = reinterpret_cast<QVDataObject*>(&a);
    a.SetRef(fake);
    b.CloneRef(a, nullptr);
    EXPECT_EQ(b.GetRef(), fake);
    Ref empty;
    b.CloneRef(empty, nullptr);
    EXPECT_EQ(b.GetRef(), nullptr);
}

// The watched name keeps the layout of the string it wraps, so no object size moves.
static_assert(sizeof(QVWatchedName) == sizeof(zvl::WString) && alignof(QVWatchedName) == alignof(zvl::WString));
static_assert(std::is_standard_layout_v<QVWatchedName>);
// Byte sizes for the platform's pointer and string layout. A new member or a first virtual
// function that changes one of them stops the build here.
static_assert(sizeof(QVNamedObject) == 40);
static_assert(sizeof(QVCoordRecord) == 224);
static_assert(sizeof(QVPoint) == 392);
static_assert(sizeof(QVLine) == 280);

namespace {

struct Counts
{
    int changed = 0;
    int gone = 0;
};

// OnNamesLost is not counted, so such a call would pass unnoticed. The number handed to the
// callbacks is ignored, since a single name is watched.
class CountingWatcher final : public QVNameWatcher
{
public:
    void OnNameChanged(std::uint32_t) noexcept override { ++counts.changed; }
    void OnNameGone(std::uint32_t) noexcept override { ++counts.gone; }
    void OnNamesLost() noexcept override {}
    Counts counts;
};

} // namespace

// Every write of the text reports a change; its end reports once; a copy is a text of its own.
TEST(ObjectBases, WatchedNameReportsItsWritesAndItsEnd)
{
    struct Case
    {
        const char* what;
        void (*write)(QVWatchedName& watched, QVWatchedName& other);
        const wchar_t* after;
        Counts counts;
    };
    // Each row gives the text of the watched name afterwards and the expected calls as {changed,
    // gone}. Self assignment counts as a write although the text stays the same, while Take on
    // itself does nothing. In the "copied" row the copy dies inside the lambda, and its end must
    // not be reported for the original.
    const Case cases[] = {
        {"Assign", [](QVWatchedName& w, QVWatchedName&) { w.Assign(zvl::WString(L"B")); }, L"B", {1, 0}},
        {"text assignment", [](QVWatchedName& w, QVWatchedName&) { w = zvl::WString(L"B"); }, L"B", {1, 0}},
        {"copy assignment", [](QVWatchedName& w, QVWatchedName& o) { w = o; }, L"Other", {1, 0}},
        {"move assignment copies", [](QVWatchedName& w, QVWatchedName& o) { w = std::move(o); }, L"Other", {1, 0}},
        {"self assignment", [](QVWatchedName& w, QVWatchedName&) { w = w; }, L"A", {1, 0}},
        {"Take into", [](QVWatchedName& w, QVWatchedName& o) { w.Take(o); }, L"Other", {1, 0}},
        {"Take from", [](QVWatchedName& w, QVWatchedName& o) { o.Take(w); }, L"", {1, 0}},
        {"Take itself", [](QVWatchedName& w, QVWatchedName&) { w.Take(w); }, L"A", {0, 0}},
        {"copied", [](QVWatchedName& w, QVWatchedName&) { QVWatchedName copy(w); }, L"A", {0, 0}},
        {"moved from", [](QVWatchedName& w, QVWatchedName&) { QVWatchedName taken(std::move(w)); }, L"A", {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Declared outside the inner scope because the watched name reports its end from its
        // destructor, when the watcher must still exist.
        CountingWatcher watcher;
        {
            QVWatchedName watched(zvl::WString(L"A"));
            QVWatchedName other(zvl::WString(L"Other"));
            // Only this name is registered, so writes to the other one leave the counts alone.
            WatchName(watched.Get(), &watcher, 0);
            c.write(watched, other);
            EXPECT_EQ(watched.Get().str(), c.after);
            EXPECT_EQ(watcher.counts.changed, c.counts.changed);
            EXPECT_EQ(watcher.counts.gone, 0);
        }
        EXPECT_EQ(watcher.counts.gone, 1);
    }
}
