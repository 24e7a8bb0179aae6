#pragma once

// Name indexes that follow renames. An index watches the name text of every item it holds; a
// change of a watched text (reported through NoteNameChange and NoteNameGone) reaches only the
// indexes that watch it. Texts no index watches cost one table read per change.

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zvl::qv {

// Told, on the thread that changes the name, that a watched text changed or is going away.
class QV_API QVNameWatcher
{
public:
    virtual void OnNameChanged(std::uint32_t slot) noexcept = 0;
    // The watch is already removed.
    virtual void OnNameGone(std::uint32_t slot) noexcept = 0;
    // A change could not be told (out of memory); the watches stay. Called under the registry's
    // lock: it must not call the registry.
    virtual void OnNamesLost() noexcept = 0;

protected:
    ~QVNameWatcher() = default;
};

// The process-wide registry of watches, each a (watcher, slot) pair on one name text. Safe on
// any thread; a text is watched and changed under the rules of the object that holds it.
QV_API void WatchName(const zvl::WString& name, QVNameWatcher* watcher, std::uint32_t slot);
QV_API void UnwatchName(const zvl::WString& name, QVNameWatcher* watcher, std::uint32_t slot) noexcept;

// The items of a list that only grows (between resets), by the name keyOf gives (null: none),
// answering the first item of a name in list order. An item whose watched text dies counts as
// nameless from then on. One thread at a time, as the list it follows.
class QV_API QVNameIndex final : public QVNameWatcher
{
public:
    using KeyOf = const zvl::WString* (*)(const void* item);

    explicit QVNameIndex(KeyOf keyOf) : m_keyOf(keyOf) {}
    QVNameIndex(const QVNameIndex&) = delete;
    QVNameIndex& operator=(const QVNameIndex&) = delete;
    ~QVNameIndex();

    // Takes in the items appended since the last call, then looks up; duplicate tells whether
    // another item has the name too. When the index cannot grow (out of memory) the answer is the
    // walk's, and the index catches up at a later look-up.
    template <class T>
    T* Find(const std::vector<T*>& items, const zvl::WString& name, bool* duplicate = nullptr)
    {
        if ((m_slots.size() != items.size() || m_broken) && !CatchUp(items))
            return Walk(items, name, duplicate);
        return static_cast<T*>(const_cast<void*>(FindIndexed(name, duplicate)));
    }
    // Forgets every item.
    void Reset() noexcept;

    void OnNameChanged(std::uint32_t slot) noexcept override;
    void OnNameGone(std::uint32_t slot) noexcept override;
    void OnNamesLost() noexcept override { m_broken = true; }

private:
    // The first position holding one name; with several, all of them are in m_sets[set - 1].
    struct Bucket
    {
        const void* firstItem = nullptr;
        std::uint32_t first = 0;
        std::uint32_t set = 0;
    };
    using Map = std::unordered_map<std::wstring, Bucket>;
    struct Slot
    {
        const void* item = nullptr; // null once its text died
        const zvl::WString* watched = nullptr;
        Map::value_type* entry = nullptr;
    };

    // Out of line: the look-up itself stays small enough to inline.
    template <class T>
    [[gnu::noinline]] bool CatchUp(const std::vector<T*>& items)
    {
        try
        {
            if (m_slots.size() > items.size())
                Reset();
            else if (m_broken)
                Rebuild();
            for (std::size_t i = m_slots.size(); i < items.size(); ++i)
                Append(items[i]);
            return true;
        }
        catch (const std::bad_alloc&)
        {
            // Safe to carry on: a failed Append takes back its slot and a failed Rebuild leaves
            // m_broken set, so the index holds exactly the items before m_slots.size() or is
            // rebuilt whole at the next look-up.
            return false;
        }
    }
    // The first item in list order with the name, without the index; an item whose watched text
    // died has none.
    template <class T>
    [[gnu::noinline]] T* Walk(const std::vector<T*>& items, const zvl::WString& name, bool* duplicate) const noexcept
    {
        T* first = nullptr;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            if (!Named(items[i], i, name))
                continue;
            if (first)
            {
                if (duplicate)
                    *duplicate = true;
                return first;
            }
            first = items[i];
        }
        if (first && duplicate)
            *duplicate = false;
        return first;
    }
    bool Named(const void* item, std::size_t position, const zvl::WString& name) const noexcept
    {
        if (position < m_slots.size() && !m_slots[position].item)
            return false;
        const zvl::WString* key = m_keyOf(item);
        return key && key->str() == name.str();
    }
    void Append(const void* item);
    const void* FindIndexed(const zvl::WString& name, bool* duplicate) const
    {
        auto it = m_map.find(name.str());
        if (it == m_map.end())
            return nullptr;
        if (duplicate)
            *duplicate = it->second.set != 0;
        return it->second.firstItem;
    }
    // Enters every live item anew; a failure leaves m_broken set.
    void Rebuild();
    // Moves the watch of slot p to key (no watch when key is null). A throw leaves p unwatched.
    void Rewatch(std::uint32_t p, const zvl::WString* key);
    // Changes nothing when it throws.
    void Enter(std::uint32_t position, const zvl::WString& name);
    void Leave(std::uint32_t position) noexcept;

    KeyOf m_keyOf;
    std::vector<Slot> m_slots;
    Map m_map;
    std::vector<std::set<std::uint32_t>> m_sets;
    std::vector<std::uint32_t> m_freeSets;
    // A change could not be followed (out of memory): rebuilt at the next look-up.
    bool m_broken = false;
};

} // namespace zvl::qv
