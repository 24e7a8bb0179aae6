#include "qvObjects/QVNameWatch.h"

#include "qvObjects/QVObjectBases.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace zvl::qv {

namespace {

// A count per 32 bytes of address (distinct texts never share one within a 128 MB window), so a
// change of a text no index watches costs one read. A count that reaches 255 stays there.
constexpr unsigned kFilterBits = 22;
std::atomic<std::uint8_t> g_filter[std::size_t{1} << kFilterBits];

std::atomic<std::uint8_t>& FilterOf(const void* text)
{
    const auto a = reinterpret_cast<std::uintptr_t>(text);
    return g_filter[(a >> 5) & ((std::uintptr_t{1} << kFilterBits) - 1)];
}

void FilterAdd(std::atomic<std::uint8_t>& f)
{
    std::uint8_t v = f.load(std::memory_order_relaxed);
    while (v != 255 && !f.compare_exchange_weak(v, static_cast<std::uint8_t>(v + 1), std::memory_order_relaxed))
    {
    }
}

void FilterRemove(std::atomic<std::uint8_t>& f)
{
    std::uint8_t v = f.load(std::memory_order_relaxed);
    while (v != 255 && v != 0 &&
           !f.compare_exchange_weak(v, static_cast<std::uint8_t>(v - 1), std::memory_order_relaxed))
    {
    }
}

struct Watch
{
    QVNameWatcher* watcher;
    std::uint32_t slot;
};

// Shards by 64 KB block of address, so that neighbouring objects share one and threads working on
// their own objects rarely meet on a lock.
struct alignas(64) Shard
{
    std::mutex mutex;
    std::unordered_multimap<const void*, Watch> watches;
};

constexpr std::size_t kShards = 256;

Shard& ShardOf(const void* text)
{
    // Never destroyed: names of static objects may still change or die at exit.
    static Shard* const shards = new Shard[kShards];
    const auto block = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text) >> 16);
    return shards[(block * 0x9E3779B97F4A7C15ull) >> 56];
}

// The watches of one text, taken out of the lock before they are told.
class Collected
{
public:
    void Add(const Watch& w)
    {
        if (m_count < kInline)
            m_inline[m_count] = w;
        else
            m_more.push_back(w);
        ++m_count;
    }
    template <class F>
    void ForEach(F f) const
    {
        for (std::size_t i = 0; i < m_count; ++i)
            f(i < kInline ? m_inline[i] : m_more[i - kInline]);
    }

private:
    static constexpr std::size_t kInline = 8;
    Watch m_inline[kInline] = {};
    std::size_t m_count = 0;
    std::vector<Watch> m_more;
};

} // namespace

void WatchName(const zvl::WString& name, QVNameWatcher* watcher, std::uint32_t slot)
{
    Shard& shard = ShardOf(&name);
    std::lock_guard<std::mutex> lock(shard.mutex);
    shard.watches.emplace(&name, Watch{watcher, slot});
    FilterAdd(FilterOf(&name));
}

void UnwatchName(const zvl::WString& name, QVNameWatcher* watcher, std::uint32_t slot) noexcept
{
    Shard& shard = ShardOf(&name);
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto [it, end] = shard.watches.equal_range(&name);
    for (; it != end; ++it)
    {
        if (it->second.watcher == watcher && it->second.slot == slot)
        {
            shard.watches.erase(it);
            FilterRemove(FilterOf(&name));
            return;
        }
    }
}

void NoteNameChange(const zvl::WString& name) noexcept
{
    if (FilterOf(&name).load(std::memory_order_relaxed) == 0)
        return;
    Collected told;
    {
        Shard& shard = ShardOf(&name);
        std::lock_guard<std::mutex> lock(shard.mutex);
        auto [it, end] = shard.watches.equal_range(&name);
        try
        {
            for (; it != end; ++it)
                told.Add(it->second);
        }
        catch (...)
        {
            for (; it != end; ++it)
                it->second.watcher->OnNamesLost();
        }
    }
    told.ForEach([](const Watch& w) { w.watcher->OnNameChanged(w.slot); });
}

void NoteNameGone(const zvl::WString& name) noexcept
{
    if (FilterOf(&name).load(std::memory_order_relaxed) == 0)
        return;
    Collected told;
    {
        Shard& shard = ShardOf(&name);
        std::lock_guard<std::mutex> lock(shard.mutex);
        auto [it, end] = shard.watches.equal_range(&name);
        while (it != end)
        {
            try
            {
                told.Add(it->second);
            }
            catch (...)
            {
                it->second.watcher->OnNameGone(it->second.slot);
            }
            it = shard.watches.erase(it);
            FilterRemove(FilterOf(&name));
        }
    }
    told.ForEach([](const Watch& w) { w.watcher->OnNameGone(w.slot); });
}

// ---------------------------------------------------------------------------------------------
// QVNameIndex

QVNameIndex::~QVNameIndex()
{
    Reset();
}

void QVNameIndex::Reset() noexcept
{
    for (std::uint32_t p = 0; p < m_slots.size(); ++p)
    {
        if (m_slots[p].watched)
            UnwatchName(*m_slots[p].watched, this, p);
    }
    m_slots.clear();
    m_map.clear();
    m_broken = false;
}

void QVNameIndex::Rebuild()
{
    for (std::uint32_t p = 0; p < m_slots.size(); ++p)
    {
        Slot& s = m_slots[p];
        if (s.watched)
            UnwatchName(*s.watched, this, p);
        s.watched = nullptr;
        s.entry = nullptr;
    }
    m_map.clear();
    m_broken = true;
    for (std::uint32_t p = 0; p < m_slots.size(); ++p)
    {
        Slot& s = m_slots[p];
        if (!s.item)
            continue;
        if (const zvl::WString* key = m_keyOf(s.item))
        {
            WatchName(*key, this, p);
            s.watched = key;
            Enter(p, *key);
        }
    }
    m_broken = false;
}

void QVNameIndex::Append(const void* item)
{
    const auto p = static_cast<std::uint32_t>(m_slots.size());
    m_slots.push_back(Slot{item, nullptr, nullptr});
    const zvl::WString* key = m_keyOf(item);
    if (!key)
        return;
    try
    {
        WatchName(*key, this, p);
        m_slots[p].watched = key;
        Enter(p, *key);
    }
    catch (...)
    {
        if (m_slots[p].watched)
            UnwatchName(*key, this, p);
        m_slots.pop_back();
        throw;
    }
}

const void* QVNameIndex::FindIndexed(const zvl::WString& name, bool* duplicate) const
{
    auto it = m_map.find(name.str());
    if (it == m_map.end())
        return nullptr;
    if (duplicate)
        *duplicate = it->second.count > 1;
    return m_slots[it->second.first].item;
}

void QVNameIndex::Enter(std::uint32_t position, const zvl::WString& name)
{
    auto [it, added] = m_map.try_emplace(name.str());
    Bucket& b = it->second;
    if (added)
    {
        b.first = position;
        b.count = 1;
    }
    else if (b.count == 1)
    {
        b.all = std::make_unique<std::set<std::uint32_t>>(std::initializer_list<std::uint32_t>{b.first, position});
        b.first = std::min(b.first, position);
        b.count = 2;
    }
    else
    {
        b.all->insert(position);
        b.first = std::min(b.first, position);
        ++b.count;
    }
    m_slots[position].entry = &*it;
}

void QVNameIndex::Leave(std::uint32_t position) noexcept
{
    Map::value_type* entry = m_slots[position].entry;
    m_slots[position].entry = nullptr;
    if (!entry)
        return;
    Bucket& b = entry->second;
    if (b.count == 1)
    {
        m_map.erase(m_map.find(entry->first));
        return;
    }
    b.all->erase(position);
    --b.count;
    b.first = *b.all->begin();
    if (b.count == 1)
        b.all.reset();
}

void QVNameIndex::OnNameChanged(std::uint32_t slot) noexcept
{
    if (m_broken || slot >= m_slots.size())
        return;
    Slot& s = m_slots[slot];
    if (!s.item)
        return;
    const zvl::WString* key = m_keyOf(s.item);
    if (key == s.watched && s.entry && key && s.entry->first == key->str())
        return;
    try
    {
        if (key != s.watched)
        {
            if (s.watched)
                UnwatchName(*s.watched, this, slot);
            s.watched = nullptr;
            if (key)
            {
                WatchName(*key, this, slot);
                s.watched = key;
            }
        }
        Leave(slot);
        if (key)
            Enter(slot, *key);
    }
    catch (...)
    {
        m_broken = true;
    }
}

void QVNameIndex::OnNameGone(std::uint32_t slot) noexcept
{
    if (slot >= m_slots.size())
        return;
    Slot& s = m_slots[slot];
    s.watched = nullptr;
    s.item = nullptr;
    if (!m_broken)
        Leave(slot);
    else
        s.entry = nullptr;
}

} // namespace zvl::qv
