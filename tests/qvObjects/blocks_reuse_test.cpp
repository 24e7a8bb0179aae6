// Block copies through one cloner while copies are freed between the calls and their addresses
// are taken by new copies. This program's operator new hands out the block freed last of the same
// size first, so a freed copy's address is reused at once.

#include "qvObjects/QVBlocks.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVDataCloner.h"
#include "support/ReplacedNew.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// Freed blocks by size, the last freed on top; sizes up to 4 KB are kept.
constexpr std::size_t kKeptSize = 4096;
constexpr std::size_t kHeader = alignof(std::max_align_t);

struct FreeLists
{
    std::mutex lock;
    std::vector<void*> bySize[kKeptSize / kHeader + 1];
};

FreeLists& Lists()
{
    static FreeLists* lists = new (std::malloc(sizeof(FreeLists))) FreeLists();
    return *lists;
}

std::size_t Rounded(std::size_t size) { return (size + kHeader - 1) / kHeader * kHeader; }

} // namespace

void* qvtest::Allocate(std::size_t size)
{
    const std::size_t rounded = Rounded(size == 0 ? 1 : size);
    if (rounded <= kKeptSize)
    {
        FreeLists& lists = Lists();
        std::lock_guard<std::mutex> guard(lists.lock);
        std::vector<void*>& list = lists.bySize[rounded / kHeader];
        if (!list.empty())
        {
            void* p = list.back();
            list.pop_back();
            return p;
        }
    }
    auto* raw = static_cast<unsigned char*>(std::malloc(rounded + kHeader));
    if (!raw)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(raw) = rounded;
    return raw + kHeader;
}

void qvtest::Release(void* p) noexcept
{
    if (!p)
        return;
    unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
    const std::size_t rounded = *reinterpret_cast<std::size_t*>(raw);
    if (rounded <= kKeptSize)
    {
        FreeLists& lists = Lists();
        std::lock_guard<std::mutex> guard(lists.lock);
        std::vector<void*>& list = lists.bySize[rounded / kHeader];
        // The list's own storage comes from malloc through the standard allocator only when the
        // vector grows, which goes through this operator new again: reserve ahead to avoid it.
        if (list.size() < list.capacity())
        {
            list.push_back(p);
            return;
        }
    }
    std::free(raw);
}

using namespace zvl::qv;

namespace {

// Called while no other thread allocates; reserving allocates through the operator new above, so the
// lists' lock is not held.
void ReserveFreeLists()
{
    FreeLists& lists = Lists();
    for (auto& list : lists.bySize)
        if (list.capacity() == 0)
        {
            // Grown through malloc-backed blocks of this operator new; kept for the program's life.
            std::vector<void*> reserved;
            reserved.reserve(64);
            list.swap(reserved);
        }
}

std::shared_ptr<QVDataObject> Point(const std::wstring& name)
{
    auto point = std::make_shared<QVPoint>();
    point->SetName(zvl::WString(name.c_str()));
    return point;
}

std::shared_ptr<QVBlock> BlockOf(const wchar_t* name, std::vector<std::shared_ptr<QVDataObject>> objects)
{
    auto block = std::make_shared<QVBlock>();
    block->SetName(zvl::WString(name));
    for (auto& object : objects)
        block->AddObject(object);
    return block;
}

} // namespace

// The copy of S went with the only block holding it, and the copy of X took its address: a later
// block sharing S must not receive the copy of X (before, the owner was looked up by the copy's
// address).
TEST(BlockCopies, AFreedCopyDoesNotAnswerForTheObjectAtItsAddress)
{
    ReserveFreeLists();
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto s = Point(L"S");
    auto x = Point(L"X");
    auto holdingS = BlockOf(L"HS", {s});
    auto holdingX = BlockOf(L"HX", {x});
    QVDataCloner cloner(&source, &target);

    auto b1 = std::make_shared<QVBlock>();
    b1->CopyFrom(*holdingS, &cloner);
    ASSERT_EQ(b1->GetObjectCount(), 1);
    const QVDataObject* copyOfS = b1->GetObject(0).get();
    b1.reset();
    auto b3 = std::make_shared<QVBlock>();
    b3->CopyFrom(*holdingX, &cloner);
    ASSERT_EQ(b3->GetObjectCount(), 1);
    // The allocator gave X's copy the freed address (the fault needs it).
    EXPECT_EQ(b3->GetObject(0).get(), copyOfS);

    auto b2 = std::make_shared<QVBlock>();
    b2->CopyFrom(*holdingS, &cloner);
    for (int i = 0; i < b2->GetObjectCount(); ++i)
        EXPECT_EQ(b2->GetObject(i)->GetName(), zvl::WString(L"S"));
    EXPECT_EQ(b3->GetObject(0)->GetName(), zvl::WString(L"X"));
}

// Random copies of source blocks that share objects, with target blocks dropped between them: every
// copied block holds, in order, copies of its source's objects (by name), copies of one source object
// are one object while some block holds it, and no block ever holds another source's copy.
TEST(BlockCopies, RandomCopiesWithCopiesFreedInBetween)
{
    ReserveFreeLists();
    std::mt19937 rng(124);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 40; ++round)
    {
        QVDataOptions options;
        QVData source(options);
        QVData target(options);
        std::vector<std::shared_ptr<QVDataObject>> objects;
        for (int i = 0; i < 12; ++i)
            objects.push_back(Point(L"P" + std::to_wstring(i)));
        std::vector<std::shared_ptr<QVBlock>> sources;
        for (int b = 0; b < 6; ++b)
        {
            std::vector<std::shared_ptr<QVDataObject>> members;
            for (int k = 0, n = 1 + static_cast<int>(pick(4)); k < n; ++k)
                members.push_back(objects[pick(objects.size())]);
            sources.push_back(BlockOf(L"B", members));
        }
        QVDataCloner cloner(&source, &target);
        struct Copied
        {
            std::shared_ptr<QVBlock> block;
            std::size_t from;
        };
        std::vector<Copied> live;
        for (int step = 0; step < 60; ++step)
        {
            if (!live.empty() && pick(3) == 0)
            {
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick(live.size())));
                continue;
            }
            const std::size_t from = pick(sources.size());
            auto block = std::make_shared<QVBlock>();
            block->CopyFrom(*sources[from], &cloner);
            // A subsequence of the source's objects, by name.
            std::size_t next = 0;
            for (int i = 0; i < block->GetObjectCount(); ++i)
            {
                const zvl::WString name = block->GetObject(i)->GetName();
                while (next < static_cast<std::size_t>(sources[from]->GetObjectCount()) &&
                       sources[from]->GetObject(static_cast<int>(next))->GetName() != name)
                    ++next;
                ASSERT_LT(next, static_cast<std::size_t>(sources[from]->GetObjectCount()))
                    << "round " << round << " step " << step << ": " << name.ToUtf8();
                ++next;
            }
            live.push_back({block, from});
            // One object per name across the live blocks.
            std::map<std::wstring, const QVDataObject*> byName;
            for (const Copied& c : live)
                for (int i = 0; i < c.block->GetObjectCount(); ++i)
                {
                    const QVDataObject* o = c.block->GetObject(i).get();
                    const auto [it, added] = byName.emplace(o->GetName().str(), o);
                    EXPECT_EQ(it->second, o) << "round " << round << " step " << step;
                }
        }
    }
}
