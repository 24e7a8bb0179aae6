#include "qvObjects/QVNameWatch.h"

#include "qvObjects/QVObjectBases.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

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

// Watches by text address: open addressing with linear probing, at most half full, one entry per
// watch (a text may have several).
class WatchTable
{
public:
    void Insert(const void* text, const Watch& watch)
    {
        if ((m_count + 1) * 2 > m_entries.size())
            Grow();
        std::size_t i = Home(text);
        while (m_entries[i].text)
            i = (i + 1) & m_mask;
        m_entries[i] = Entry{text, watch};
        ++m_count;
    }
    template <class F>
    void ForEach(const void* text, F f) const
    {
        if (m_count == 0)
            return;
        for (std::size_t i = Home(text); m_entries[i].text; i = (i + 1) & m_mask)
            if (m_entries[i].text == text)
                f(m_entries[i].watch);
    }
    bool Erase(const void* text, const Watch& watch)
    {
        if (m_count == 0)
            return false;
        for (std::size_t i = Home(text); m_entries[i].text; i = (i + 1) & m_mask)
        {
            const Entry& e = m_entries[i];
            if (e.text == text && e.watch.watcher == watch.watcher && e.watch.slot == watch.slot)
            {
                EraseAt(i);
                return true;
            }
        }
        return false;
    }
    // Removes the first watch of the text into out; false when it has none.
    bool Take(const void* text, Watch& out)
    {
        if (m_count == 0)
            return false;
        for (std::size_t i = Home(text); m_entries[i].text; i = (i + 1) & m_mask)
        {
            if (m_entries[i].text == text)
            {
                out = m_entries[i].watch;
                EraseAt(i);
                return true;
            }
        }
        return false;
    }

private:
    struct Entry
    {
        const void* text = nullptr;
        Watch watch = {};
    };

    std::size_t Home(const void* text) const
    {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(text) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void Grow()
    {
        std::vector<Entry> old(m_entries.empty() ? 16 : m_entries.size() * 2);
        old.swap(m_entries);
        m_mask = m_entries.size() - 1;
        m_shift = 64;
        for (std::size_t n = m_entries.size(); n > 1; n >>= 1)
            --m_shift;
        m_count = 0;
        for (const Entry& e : old)
        {
            if (!e.text)
                continue;
            std::size_t i = Home(e.text);
            while (m_entries[i].text)
                i = (i + 1) & m_mask;
            m_entries[i] = e;
            ++m_count;
        }
    }
    // Backward-shift deletion: later entries of the probe run move up into the hole when their
    // home does not lie after it.
    void EraseAt(std::size_t hole)
    {
        for (std::size_t j = (hole + 1) & m_mask; m_entries[j].text; j = (j + 1) & m_mask)
        {
            const std::size_t home = Home(m_entries[j].text);
            const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (!stays)
            {
                m_entries[hole] = m_entries[j];
                hole = j;
            }
        }
        m_entries[hole] = Entry{};
        --m_count;
    }

    std::vector<Entry> m_entries;
    std::size_t m_count = 0;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
};

// Shards by 64 KB block of address, so that neighbouring objects share one and threads working on
// their own objects rarely meet on a lock.
struct alignas(64) Shard
{
    std::mutex mutex;
    WatchTable watches;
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
    shard.watches.Insert(&name, Watch{watcher, slot});
    FilterAdd(FilterOf(&name));
}

void UnwatchName(const zvl::WString& name, QVNameWatcher* watcher, std::uint32_t slot) noexcept
{
    Shard& shard = ShardOf(&name);
    std::lock_guard<std::mutex> lock(shard.mutex);
    if (shard.watches.Erase(&name, Watch{watcher, slot}))
        FilterRemove(FilterOf(&name));
}

void NoteNameChange(const zvl::WString& name) noexcept
{
    if (FilterOf(&name).load(std::memory_order_relaxed) == 0)
        return;
    Collected told;
    {
        Shard& shard = ShardOf(&name);
        std::lock_guard<std::mutex> lock(shard.mutex);
        bool lost = false;
        shard.watches.ForEach(&name, [&](const Watch& w) {
            if (!lost)
            {
                try
                {
                    told.Add(w);
                    return;
                }
                catch (const std::bad_alloc&)
                {
                    // This and every later watcher is told the change was lost and rebuilds.
                    lost = true;
                }
            }
            w.watcher->OnNamesLost();
        });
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
        Watch w{};
        while (shard.watches.Take(&name, w))
        {
            FilterRemove(FilterOf(&name));
            try
            {
                told.Add(w);
            }
            catch (const std::bad_alloc&)
            {
                // Told here: the index only drops the entry and never calls the registry.
                w.watcher->OnNameGone(w.slot);
            }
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
    m_sets.clear();
    m_freeSets.clear();
    m_broken = false;
}

void QVNameIndex::Rebuild()
{
    m_broken = true;
    m_map.clear();
    for (Slot& s : m_slots)
        s.entry = nullptr;
    // Sets in use are the non-empty ones; every set has room in m_freeSets.
    for (std::uint32_t set = 1; set <= m_sets.size(); ++set)
    {
        if (!m_sets[set - 1].empty())
        {
            m_sets[set - 1].clear();
            m_freeSets.push_back(set);
        }
    }
    // Watches that still fit stay, so that an item whose text dies meanwhile is still told.
    for (std::uint32_t p = 0; p < m_slots.size(); ++p)
    {
        Slot& s = m_slots[p];
        if (!s.item)
            continue;
        const zvl::WString* key = m_keyOf(s.item);
        Rewatch(p, key);
        if (key)
            Enter(p, *key);
    }
    m_broken = false;
}

void QVNameIndex::Rewatch(std::uint32_t p, const zvl::WString* key)
{
    Slot& s = m_slots[p];
    if (key == s.watched)
        return;
    if (s.watched)
        UnwatchName(*s.watched, this, p);
    s.watched = nullptr;
    if (key)
    {
        WatchName(*key, this, p);
        s.watched = key;
    }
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
    catch (const std::bad_alloc&)
    {
        // Taken back whole: the index holds the items before p, as before the call.
        if (m_slots[p].watched)
            UnwatchName(*key, this, p);
        m_slots.pop_back();
        throw;
    }
}

void QVNameIndex::Enter(std::uint32_t position, const zvl::WString& name)
{
    auto [it, added] = m_map.try_emplace(name.str());
    Bucket& b = it->second;
    if (added)
    {
        b.first = position;
    }
    else if (b.set != 0)
    {
        m_sets[b.set - 1].insert(position);
    }
    else
    {
        std::uint32_t set = 0;
        if (m_freeSets.empty())
        {
            // Room for every set to be free, so that Leave and the undo below never allocate.
            m_freeSets.reserve(m_sets.size() + 1);
            m_sets.emplace_back();
            set = static_cast<std::uint32_t>(m_sets.size());
        }
        else
        {
            set = m_freeSets.back();
            m_freeSets.pop_back();
        }
        std::set<std::uint32_t>& all = m_sets[set - 1];
        try
        {
            all.insert(b.first);
            all.insert(position);
        }
        catch (const std::bad_alloc&)
        {
            // Undone whole: the bucket keeps its single holder and the set is free again.
            all.clear();
            m_freeSets.push_back(set);
            throw;
        }
        b.set = set;
    }
    b.first = std::min(b.first, position);
    b.firstItem = m_slots[b.first].item;
    m_slots[position].entry = &*it;
}

void QVNameIndex::Leave(std::uint32_t position) noexcept
{
    Map::value_type* entry = m_slots[position].entry;
    m_slots[position].entry = nullptr;
    if (!entry)
        return;
    Bucket& b = entry->second;
    if (b.set == 0)
    {
        m_map.erase(m_map.find(entry->first));
        return;
    }
    std::set<std::uint32_t>& all = m_sets[b.set - 1];
    all.erase(position);
    b.first = *all.begin();
    b.firstItem = m_slots[b.first].item;
    if (all.size() == 1)
    {
        all.clear();
        m_freeSets.push_back(b.set);
        b.set = 0;
    }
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
        Rewatch(slot, key);
        Leave(slot);
        if (key)
            Enter(slot, *key);
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory: the next look-up rebuilds the index (and answers by the walk until
        // it can).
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
