/*
 * Deep-copies the contents of one QVData into another, using a table from source address to copy
 * so that shared and circular references meet at a single copy. A clone call first asks the table,
 * may then reuse an item of the same name in the target, and otherwise creates a copy, which is
 * usually recorded before it is filled because the fill can call back for other objects. A
 * recorded null means that the source has no copy. The current target dataset decides where
 * dataset content goes. Copies that find no owner stay with the cloner and are destroyed with it.
 */
#include "qvUtils/QVDataCloner.h"

#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCustomSymbols.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVJobSettings.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVDLReports.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVOrientationJob.h"
#include "qvObjects/QVPairedPointSurface.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVRegion.h"
#include "qvObjects/QVRoadSurveyList.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVEquipmentCalibration.h"
#include "qvObjects/QVTSRawData.h"
#include "qvObjects/QVBimProjectDictionary.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVManagement.h"
#include "qvObjects/QVObsSession.h"
#include "qvObjects/QVPointCloudDictionary.h"
#include "qvObjects/QVRsmData.h"
#include "qvObjects/QVSettingsRecord.h"
#include "qvObjects/QVXSectionTemplates.h"

#include "zvlutils/Log.h"

#include <algorithm>
#include <type_traits>
#include <unordered_set>

#include <sys/mman.h>

namespace zvl::qv {

namespace {


// Fills a new copy from its source, through the cloner where the class takes one.
template <class T>
void FillCopy(T& copy, const T& source, QVDataCloner* cloner)
{
    // Decided at compile time for each class: the form with the cloner wins wherever it compiles,
    // so that references inside the object can be re-linked.
    if constexpr (requires { copy.CopyFrom(source, cloner); })
        copy.CopyFrom(source, cloner);
    else
        copy.CopyFrom(source);
}

// A grid is copied as a grid.
void FillCopy(QVPlane& copy, const QVPlane& source, QVDataCloner* cloner)
{
    auto* grid = dynamic_cast<QVGrid*>(&copy);
    const auto* sourceGrid = dynamic_cast<const QVGrid*>(&source);
    if (grid && sourceGrid)
        grid->CopyFrom(*sourceGrid, cloner);
    else
        copy.CopyFrom(source, cloner);
}


// Together with the overload below, lets CloneIntoTargetDataset read the plain pointer from either
// kind of holder. Ownership stays with the holder.
template <class T>
T* RawOf(const std::unique_ptr<T>& holder)
{
    return holder.get();
}

template <class T>
T* RawOf(const std::shared_ptr<T>& holder)
{
    return holder.get();
}

// Storage that asks for huge pages once it is large: a big table is probed at random.
template <class T>
struct HugePageAllocator
{
    using value_type = T;
    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }
    // The advice may cover only whole 2 MiB pages inside the block, so the start is rounded up and
    // the end down. A 4 MiB block that starts 1 MiB past a boundary gets it for the one page in
    // its middle. It is given before the vector writes its slots, so the first touch can already
    // map huge pages. The result of madvise is ignored, as the block is usable either way.
    T* allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        void* block = ::operator new(bytes);
        constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
        if (bytes >= 2 * kHuge)
        {
            const auto start = reinterpret_cast<std::uintptr_t>(block);
            const std::uintptr_t first = (start + kHuge - 1) & ~(kHuge - 1);
            const std::uintptr_t last = (start + bytes) & ~(kHuge - 1);
            if (last > first)
                ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { ::operator delete(block); }
    // The allocator has no state, so any instance can free the memory of another. The vector swap
    // in Rehash relies on this: containers whose allocators compare unequal must not be swapped.
    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace

// Open addressing with linear probing over a power-of-two table, at most half full; entries are
// never removed. A slot reference stays valid until the next insertion.
class QVDataCloner::CopyTable
{
public:
    // The count comes on top of the entries already held. Reserving 100 in an empty table gives
    // 256 slots, the first power of two that is not below 200.
    void Reserve(std::size_t count)
    {
        if (m_size + count > Capacity())
            Rehash(SlotCountFor(m_size + count));
    }

    // The copy slot of source; inserted (holding null) when missing.
    void*& FindOrInsert(const void* source, bool& inserted)
    {
        // Growth is settled before the probe, so the returned reference lies in the final array.
        // With 16 slots and 8 entries the next call grows the table to 32, even if it then finds
        // its source; a slot reference from an earlier call must not be used after that. The
        // source must not be null: null marks a free slot and would be reported as found.
        if ((m_size + 1) * 2 > m_slots.size())
            Rehash(SlotCountFor(m_size + 1));
        const std::size_t mask = m_slots.size() - 1;
        // The loop ends because at least half of the slots are free, and the mask wraps the index
        // from the last slot to the first.
        for (std::size_t i = IndexOf(source); ; i = (i + 1) & mask)
        {
            Slot& slot = m_slots[i];
            if (slot.source == source)
            {
                inserted = false;
                return slot.copy;
            }
            if (!slot.source)
            {
                slot.source = source;
                slot.copy = nullptr;
                ++m_size;
                inserted = true;
                return slot.copy;
            }
        }
    }

    // Starts loading the first slot source's look-up reads.
    void Prefetch(const void* source) const
    {
        // Without slots there is no address to load, and the shift of IndexOf is not set up yet.
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[IndexOf(source)]);
    }

    bool Find(const void* source, void*& copy) const
    {
        // Also covers the table that has no slots yet, for which neither the mask nor the shift is
        // usable.
        if (m_size == 0)
            return false;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = IndexOf(source); ; i = (i + 1) & mask)
        {
            const Slot& slot = m_slots[i];
            if (slot.source == source)
            {
                // The copy may be null here and still count as found: the source was handled
                // before and gave no copy.
                copy = slot.copy;
                return true;
            }
            if (!slot.source)
                return false;
        }
    }

    // Drops every entry whose copy is in the set; the table is rebuilt (probe chains stay whole).
    void EraseCopies(const std::unordered_set<const void*>& copies)
    {
        std::vector<Slot> kept;
        kept.reserve(m_size);
        // Entries with a null copy are kept, as they point at no object that could go away.
        for (const Slot& slot : m_slots)
            if (slot.source && !(slot.copy && copies.count(slot.copy)))
                kept.push_back(slot);
        if (kept.size() == m_size)
            return;
        // Emptying single slots would cut the probe chains running through them and hide later
        // entries. All slots are therefore cleared and the kept entries placed anew; the slot
        // count and the shift stay as they are.
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
        m_size = kept.size();
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot& slot : kept)
        {
            std::size_t i = IndexOf(slot.source);
            while (m_slots[i].source)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

private:
    struct Slot
    {
        // Null marks a free slot and ends a probe.
        const void* source = nullptr;
        // Null in a used slot records a source without a copy.
        void* copy = nullptr;
    };

    using SlotVector = std::vector<Slot, HugePageAllocator<Slot>>;

    std::size_t Capacity() const { return m_slots.size() / 2; }

    // Doubles from 16 until the count fills at most half of the slots: 8 entries fit in 16 slots,
    // 9 need 32. The result has to be a power of two because the index is masked with slots - 1.
    static std::size_t SlotCountFor(std::size_t count)
    {
        std::size_t slots = 16;
        while (slots < count * 2)
            slots *= 2;
        return slots;
    }

    // Sources of one 4 KiB page share a window of 64 neighbouring slots (placed by Fibonacci
    // hashing of the page number), so that objects allocated one after another are looked up in
    // few cache lines.
    std::size_t IndexOf(const void* source) const
    {
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(source));
        const std::uint64_t window = ((address >> 12) * 0x9E3779B97F4A7C15ull) >> m_shift;
        return static_cast<std::size_t>((window + ((address >> 6) & 63)) & (m_slots.size() - 1));
    }

    // The slot count must be a power of two from SlotCountFor. The new array is allocated before
    // anything changes, so a failed allocation leaves the table as it was.
    void Rehash(std::size_t slotCount)
    {
        SlotVector old(slotCount);
        old.swap(m_slots);
        // The shift becomes 64 minus the base-2 logarithm of the slot count, 60 for 16 slots. It
        // has to be set before the loop below, because IndexOf depends on it.
        m_shift = 64;
        for (std::size_t n = slotCount; n > 1; n /= 2)
            --m_shift;
        const std::size_t mask = slotCount - 1;
        for (const Slot& slot : old)
        {
            if (!slot.source)
                continue;
            // The sources in the old array are all different, so the probe looks for a free slot
            // only and compares nothing.
            std::size_t i = IndexOf(slot.source);
            while (m_slots[i].source)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    // Empty until the first insertion or reservation, afterwards a power of two of at least 16
    // slots.
    SlotVector m_slots;
    std::size_t m_size = 0;
    // Goes with the size of m_slots and changes only in Rehash. The value 64 stands for no slots;
    // shifting a 64-bit number by it would be undefined.
    unsigned m_shift = 64;
};

// Takes copies, not sources. A source whose entry is dropped counts as new again, so the next
// clone call for it makes another copy. Each call walks the whole table, so addresses are better
// passed together than one by one.
void QVDataCloner::ForgetCopies(const std::vector<const void*>& copies)
{
    if (copies.empty())
        return;
    m_copies->EraseCopies(std::unordered_set<const void*>(copies.begin(), copies.end()));
}

QVDataCloner::QVDataCloner(QVData* source, QVData* target)
    : m_source(source), m_target(target), m_copies(std::make_unique<CopyTable>())
{
}

// The table goes first because it points at the copies without owning them. The held data objects
// follow, then the block definitions and the refused items, whatever the order in which the
// members are declared. The body has to stand in this file, where CopyTable is a complete type.
QVDataCloner::~QVDataCloner()
{
    m_copies.reset();
    m_unowned.clear();
    m_blocks.clear();
    m_refused.clear();
}

// True with a null copy means that the source was handled and has none, so callers must test the
// result and not the pointer. On false, copy is left untouched.
bool QVDataCloner::Lookup(const void* source, void*& copy) const
{
    return source && m_copies->Find(source, copy);
}

// Replaces the copy of a source that is already recorded, and ignores a null source.
void QVDataCloner::Record(const void* source, void* copy)
{
    if (!source)
        return;
    bool inserted = false;
    m_copies->FindOrInsert(source, inserted) = copy;
}

// Unlike Record, this has no test for null, so the caller must not pass it. The copy has to be
// written through the reference before the table is used for another insertion.
void*& QVDataCloner::RecordSlot(const void* source, bool& inserted)
{
    return m_copies->FindOrInsert(source, inserted);
}

void QVDataCloner::ReserveCopies(std::size_t count) { m_copies->Reserve(count); }

void QVDataCloner::PrefetchCopy(const void* source) const { m_copies->Prefetch(source); }

// On true the caller becomes the owner and has to see to the deletion; on false the cloner does
// not hold the copy and nothing changes.
bool QVDataCloner::ReleaseCopy(const QVDataObject* copy)
{
    auto it = m_unowned.find(copy);
    if (it == m_unowned.end())
        return false;
    // Has to come before the erase, which would otherwise delete the object.
    it->second.release();
    m_unowned.erase(it);
    return true;
}

bool QVDataCloner::HoldsCopy(const QVDataObject* copy) const { return m_unowned.count(copy) != 0; }

// ---------------------------------------------------------------------------------------------
// data objects

QVDataObject* QVDataCloner::BuildDataObject(QVDataObject* source, void** slot)
{
    // Without a new object the slot given by the caller keeps its null, so later requests for this
    // source return null without another try.
    std::unique_ptr<QVDataObject> owned(CreateDataObject(source));
    if (!owned)
        return nullptr;
    QVDataObject* copy = owned.get();
    // Recording the unfinished copy also ends cycles: if the fill leads back to this source, it
    // finds the copy instead of starting a second one.
    if (slot)
        *slot = copy; // before the fill, which may insert into the table
    else
        Record(source, copy);
    // Without a target dataset the copy is held from the start; with one it stays in hand during
    // the fill and goes to the dataset (held only when the dataset refuses it).
    if (!m_currentTargetDataset)
        m_unowned.emplace(copy, std::move(owned));
    try
    {
        copy->CopyFrom(*source, this);
    }
    catch (...)
    {
        // The copy stays recorded, filled as far as it got.
    }
    // The current target dataset is read again here, since a clone nested in the fill may have
    // selected another. The pointer "owned" is empty if no dataset was selected before the fill,
    // and the copy then sits in m_unowned.
    if (m_currentTargetDataset)
    {
        if (!owned)
        {
            // Detached first: AddObject may hand the object to the dataset's pieces at once.
            auto it = m_unowned.find(copy);
            // Something took the copy over with ReleaseCopy during the fill, so it has an owner
            // and must not be added a second time.
            if (it == m_unowned.end())
                return copy;
            owned = std::move(it->second);
            m_unowned.erase(it);
        }
        if (m_currentTargetDataset->AddObject(copy))
            owned.release();
        else
            m_unowned.emplace(copy, std::move(owned));
    }
    else if (owned)
    {
        // A dataset was selected before the fill but none is now, so the cloner keeps the copy.
        m_unowned.emplace(copy, std::move(owned));
    }
    return copy;
}

// The caller owns the result. Nothing is recorded for the source itself, so each call gives a new
// copy and other objects cannot be linked to it through the table. What the fill clones through
// this cloner is recorded as usual.
QVDataObject* QVDataCloner::CopyUnrecorded(QVDataObject* source)
{
    if (!source)
        return nullptr;
    std::unique_ptr<QVDataObject> copy(CreateDataObject(source));
    if (!copy)
        return nullptr;
    try
    {
        copy->CopyFrom(*source, this);
    }
    catch (...)
    {
        // Filled as far as it got, like a recorded copy.
    }
    return copy.release();
}

// Uses whichever target dataset is current. A single probe serves as look-up and insertion, and a
// known source returns its recorded copy, which may be null or still being filled.
QVDataObject* QVDataCloner::CloneObject(QVDataObject* source)
{
    if (!source)
        return nullptr;
    bool inserted = false;
    void*& slot = m_copies->FindOrInsert(source, inserted);
    if (!inserted)
        return static_cast<QVDataObject*>(slot);
    return BuildDataObject(source, &slot);
}

void QVDataCloner::SelectSourceDataset(QVDataset* sourceDataset)
{
    m_currentSourceDataset = sourceDataset;
    // During a run the target dataset stays as it is. A null source dataset also leaves the last
    // target selected.
    if (!sourceDataset || m_running)
        return;
    // Datasets correspond by name, so the target is looked up again only when the name differs
    // from that of the current one.
    if (!m_currentTargetDataset || m_currentTargetDataset->GetName().Compare(sourceDataset->GetName()) != 0)
        m_currentTargetDataset = GetTargetDataset(sourceDataset);
}

QVDataObject* QVDataCloner::CloneObject(QVDataObject* source, QVDataset* sourceDataset)
{
    if (!source)
        return nullptr;
    if (m_running)
    {
        // During a run selecting only names the source dataset: one probe does.
        bool inserted = false;
        void*& slot = m_copies->FindOrInsert(source, inserted);
        if (!inserted)
            return static_cast<QVDataObject*>(slot);
        m_currentSourceDataset = sourceDataset;
        return BuildDataObject(source, &slot);
    }
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVDataObject*>(known);
    // Selecting may create a target dataset and copy its settings through this cloner; the slot
    // is taken after that (its look-up finds the line the miss above just read).
    SelectSourceDataset(sourceDataset);
    bool inserted = false;
    void*& slot = m_copies->FindOrInsert(source, inserted);
    // The copying of settings may have reached this very source; its copy is then used and no
    // second one is built.
    if (!inserted)
        return static_cast<QVDataObject*>(slot);
    return BuildDataObject(source, &slot);
}

QVDataObject* QVDataCloner::CloneObject(QVDataObject* source, QVBlockDefinition* block)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVDataObject*>(known);
    // Stays set after the return, unlike the two current datasets, which are restored. A null
    // block records nothing, so a later call with a block can still make the copy.
    m_currentBlock = block;
    if (!block)
        return nullptr;

    // With both datasets cleared, BuildDataObject leaves the copy in m_unowned instead of adding
    // it to a dataset. ReleaseCopy can then take it out for the block.
    QVDataset* savedSource = m_currentSourceDataset;
    QVDataset* savedTarget = m_currentTargetDataset;
    m_currentSourceDataset = nullptr;
    m_currentTargetDataset = nullptr;
    QVDataObject* copy = BuildDataObject(source);
    if (copy && ReleaseCopy(copy))
    {
        std::shared_ptr<QVDataObject> owner(copy);
        block->AddObject(owner);
        // Remembers the shared owner without keeping the copy alive, for GetBlockElementOwner.
        m_blockElements[source] = owner;
    }
    // Also stores a null result, so that a failed source is not tried again.
    Record(source, copy);
    m_currentSourceDataset = savedSource;
    m_currentTargetDataset = savedTarget;
    return copy;
}

// Gives the owner created when the copy went into its block. Callers need this one, because a
// second shared pointer made from the plain address would delete the object twice.
std::shared_ptr<QVDataObject> QVDataCloner::GetBlockElementOwner(const QVDataObject* source) const
{
    const auto it = m_blockElements.find(source);
    if (it == m_blockElements.end())
        return nullptr;
    // Expired when the blocks holding the copy let it go.
    return it->second.lock();
}

// ---------------------------------------------------------------------------------------------
// datasets

QVDataset* QVDataCloner::GetTargetDataset(QVDataset* sourceDataset)
{
    if (!sourceDataset || !m_target)
        return nullptr;
    // A dataset that already has the name is used as it is, and its settings are not overwritten.
    if (QVDataset* found = m_target->FindDataset(sourceDataset->GetName()))
        return found;

    auto* created = new QVDataset(sourceDataset->GetName(), 0, false);
    // Added before the settings are copied, so a clone nested in CopySettings that asks for the
    // same name finds this dataset and creates no second one. The pair is not entered in the copy
    // table here.
    m_target->AddDataset(created);
    created->CopySettings(*sourceDataset, this);

    // The target gets its own set of values, so later changes on one side do not reach the other.
    // Default values are stored when the source has none.
    auto values = std::make_shared<QVOptionalValues>();
    if (m_source)
    {
        if (const QVOptionalValues* held = m_source->GetOptionalValues(sourceDataset))
            *values = *held;
    }
    m_target->SetOptionalValues(created, values);
    return created;
}

QVDataset* QVDataCloner::CloneObject(QVDataset* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVDataset*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }
    // An existing dataset of this name stands for the source from now on; the contents of the
    // source are not merged into it here.
    if (QVDataset* found = m_target->FindDataset(source->GetName()))
    {
        Record(source, found);
        return found;
    }

    auto* copy = new QVDataset(source->GetName(), 0, false);
    m_target->AddDataset(copy);
    // Recorded before the contents are copied, so that objects referring back to their dataset can
    // be linked to the copy.
    Record(source, copy);
    copy->CopyContents(*source, this);

    auto values = std::make_shared<QVOptionalValues>();
    if (m_source)
    {
        if (const QVOptionalValues* held = m_source->GetOptionalValues(source))
            *values = *held;
    }
    m_target->SetOptionalValues(copy, values);
    return copy;
}

// Null is never copied. Of the other objects only the three point kinds can be turned down, namely
// when GetInt gives 0; a kind not listed is copied.
bool QVDataCloner::ShouldCopyObject(const QVDataObject* object)
{
    if (!object)
        return false;
    switch (object->GetObjectType())
    {
    case QVKindPoint:
    case QVKindAnnotatedPoint:
    case QVKindPointList:
        return object->GetInt() != 0;
    default:
        return true;
    }
}

QVDataset* QVDataCloner::FindSourceDatasetOfAlignment(const zvl::WString& name) const
{
    return m_source ? m_source->FindDatasetWithAlignment(name, nullptr) : nullptr;
}

QVDataset* QVDataCloner::FindSourceDatasetOfObject(const zvl::WString& name, std::uint32_t objectType) const
{
    return m_source ? m_source->FindDatasetWithObject(name, objectType, nullptr) : nullptr;
}

QVDataset* QVDataCloner::FindSourceDatasetOfRegion(const zvl::WString& name) const
{
    return m_source ? m_source->FindDatasetWithRegion(name) : nullptr;
}

// Searches the target, unlike the three look-ups above, so the answer depends on what has been
// placed there so far.
QVDataset* QVDataCloner::FindDatasetWithPoint(const zvl::WString& name, std::uint32_t objectType) const
{
    return m_target ? m_target->FindDatasetWithObject(name, objectType, nullptr) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// blocks, layers and codes

QVBlockDefinition* QVDataCloner::CloneObject(QVBlockDefinition* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVBlockDefinition*>(known);

    QVBlockDefinitionList* targetBlocks = m_target ? m_target->GetBlockDefinitions() : nullptr;
    if (targetBlocks)
    {
        // A block of the same name in the target replaces the source block, and its elements are
        // left alone.
        if (std::shared_ptr<QVBlockDefinition> found = targetBlocks->FindBlock(source->GetName(), false))
        {
            Record(source, found.get());
            return found.get();
        }
    }
    QVBlockDefinitionList* sourceBlocks = m_source ? m_source->GetBlockDefinitions() : nullptr;
    // Only a block that the source's own list knows by name may enter the target's list.
    const bool listed = sourceBlocks && sourceBlocks->FindBlock(source->GetName(), false);

    auto copy = std::make_shared<QVBlockDefinition>();
    Record(source, copy.get());
    try
    {
        copy->CopyFrom(*source, this);
    }
    catch (...)
    {
    }
    // An unlisted or refused block is kept by the cloner, because the caller and the table have
    // only its plain address. Such a pointer is valid no longer than the cloner, unless something
    // else shares the block.
    if (!(listed && targetBlocks && targetBlocks->AddBlock(copy, false)))
        m_blocks.push_back(copy);
    return copy.get();
}

QVLayer* QVDataCloner::CloneObject(QVLayer* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVLayer*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }

    // Layers are not matched by name: each source layer not yet recorded adds a new layer to the
    // target's library.
    auto copy = std::make_unique<QVLayer>();
    Record(source, copy.get());
    copy->CopyFrom(*source, this);
    QVLayersLibrary* library = m_target->GetOrCreateLayersLibrary();
    QVLayer* layer = copy.release();
    library->AddLayer(layer);

    const QVLayersLibrary* sourceLibrary = m_source ? m_source->GetLayersLibrary() : nullptr;
    // The choice of current layer is carried over too. The last index is used, on the
    // understanding that the new layer was added at the end.
    if (sourceLibrary && sourceLibrary->GetCurrentLayer() == source)
        library->SetCurrentLayer(library->GetLayerCount() - 1);
    return layer;
}

QVFeatureCode* QVDataCloner::CloneObject(QVFeatureCode* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVFeatureCode*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }

    QVDataDictionary* dictionary = m_target->GetOrCreateDataDictionary();
    // A code already in the target's dictionary under this name is linked to and left unchanged.
    if (QVFeatureCode* found = dictionary->FindFeatureCode(source->GetName()))
    {
        Record(source, found);
        return found;
    }
    auto copy = std::make_unique<QVFeatureCode>(source->GetName());
    Record(source, copy.get());
    copy->CopyFrom(*source, this);
    QVFeatureCode* code = copy.release();
    dictionary->AddFeatureCode(code);
    return code;
}

QVQuickCodesGroup* QVDataCloner::CloneObject(QVQuickCodesGroup* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVQuickCodesGroup*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }

    // No group of the same name is looked for, in contrast to feature codes; the table alone
    // prevents a second copy of the same source.
    auto copy = std::make_shared<QVQuickCodesGroup>(source->GetName(), source->GetFlag());
    Record(source, copy.get());
    copy->CopyFrom(*source, this);
    m_target->GetOrCreateDataDictionary()->AddGroup(copy);
    return copy.get();
}

// ---------------------------------------------------------------------------------------------
// custom symbols

std::shared_ptr<QVCustomPointSymbol> QVDataCloner::CloneObject(QVCustomPointSymbol* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    // The table stores plain addresses, so the shared pointer has to be obtained again from the
    // recorded one.
    if (Lookup(source, known))
        return SharedSelf<QVCustomPointSymbol>(known);
    QVCustomSymbolsLibrary* library = m_target ? m_target->GetCustomSymbols() : nullptr;
    if (!library)
    {
        Record(source, nullptr);
        return nullptr;
    }
    if (std::shared_ptr<QVCustomPointSymbol> found = library->FindPointSymbol(source->GetName(), true))
    {
        Record(source, found.get());
        return found;
    }
    auto copy = std::make_shared<QVCustomPointSymbol>();
    Record(source, copy.get());
    copy->CopyFrom(*source, this);
    // A refused symbol is still returned and recorded. Holding it in m_refused keeps the recorded
    // address valid while the cloner lives. Line styles, fill patterns and images follow the same
    // rule.
    if (!library->AddPointSymbol(copy, true))
        m_refused.push_back(copy);
    return copy;
}

std::shared_ptr<QVCustomLineStyle> QVDataCloner::CloneObject(QVCustomLineStyle* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return SharedSelf<QVCustomLineStyle>(known);
    QVCustomSymbolsLibrary* library = m_target ? m_target->GetCustomSymbols() : nullptr;
    if (!library)
    {
        Record(source, nullptr);
        return nullptr;
    }
    if (std::shared_ptr<QVCustomLineStyle> found = library->FindLineStyle(source->GetName()))
    {
        Record(source, found.get());
        return found;
    }
    auto copy = std::make_shared<QVCustomLineStyle>();
    Record(source, copy.get());
    copy->CopyFrom(*source, this);
    if (!library->AddLineStyle(copy))
        m_refused.push_back(copy);
    return copy;
}

std::shared_ptr<QVCustomFillPattern> QVDataCloner::CloneObject(QVCustomFillPattern* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return SharedSelf<QVCustomFillPattern>(known);
    QVCustomSymbolsLibrary* library = m_target ? m_target->GetCustomSymbols() : nullptr;
    if (!library)
    {
        Record(source, nullptr);
        return nullptr;
    }
    if (std::shared_ptr<QVCustomFillPattern> found = library->FindFillPattern(source->GetName()))
    {
        Record(source, found.get());
        return found;
    }
    // A pattern without an image gets a copy without one.
    std::shared_ptr<QVCustomSymbolImage> image = CloneObject(source->GetImage().get());
    // The image is cloned first because the constructor takes it. Two patterns that share an image
    // also share its copy, since the second call finds it in the table.
    auto copy = std::make_shared<QVCustomFillPattern>(image);
    Record(source, copy.get());
    copy->CopyFrom(*source, this);
    if (!library->AddFillPattern(copy))
        m_refused.push_back(copy);
    return copy;
}

std::shared_ptr<QVCustomSymbolImage> QVDataCloner::CloneObject(QVCustomSymbolImage* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return SharedSelf<QVCustomSymbolImage>(known);
    QVCustomSymbolsLibrary* library = m_target ? m_target->GetCustomSymbols() : nullptr;
    if (!library)
    {
        Record(source, nullptr);
        return nullptr;
    }
    // Images are not searched by name, so each source image not yet recorded gives a new one in
    // the library.
    auto copy = std::make_shared<QVCustomSymbolImage>();
    Record(source, copy.get());
    copy->CopyFrom(*source);
    if (!library->AddImage(copy))
        m_refused.push_back(copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// dataset content

template <class T, class Make, class Place>
T* QVDataCloner::CloneIntoTargetDataset(T* source, QVDataset* sourceDataset, Make make, Place place)
{
    // Common path for items that belong to a dataset: make creates an empty holder, FillCopy fills
    // it, and place hands it to the dataset and tells whether the dataset took it. The caller
    // receives a plain pointer in either case.
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<T*>(known);
    SelectSourceDataset(sourceDataset);
    if (!m_currentTargetDataset)
    {
        // The null is final for this source: later calls return it even if a target dataset has
        // been selected by then.
        Record(source, nullptr);
        return nullptr;
    }
    auto holder = make();
    T* copy = RawOf(holder);
    // As with data objects, the copy is recorded before it is filled, so circular references
    // resolve to it.
    Record(source, copy);
    if (!copy)
        return nullptr;
    try
    {
        FillCopy(*copy, *source, this);
    }
    catch (...)
    {
        // The copy stays recorded, filled as far as it got.
    }
    // With a unique holder the dataset receives the plain pointer, and the holder lets go only
    // after the dataset has accepted it. With a shared holder both may keep it. A refused copy
    // moves to m_refused, as the table still points at it.
    if constexpr (std::is_same_v<decltype(holder), std::unique_ptr<T>>)
    {
        if (place(*m_currentTargetDataset, copy))
            holder.release();
        else
            m_refused.push_back(std::shared_ptr<T>(std::move(holder)));
    }
    else
    {
        if (!place(*m_currentTargetDataset, holder))
            m_refused.push_back(holder);
    }
    return copy;
}

// For classes whose copy is handed over as a plain pointer without a usable answer: place reports
// success every time, so the dataset counts as owner after the call. MAKE is evaluated inside the
// lambda, once for each new copy.
#define QV_CLONER_OWNED_ITEM(T, MAKE, ADD)                                                                 \
    T* QVDataCloner::CloneObject(T* source, QVDataset* sourceDataset)                                       \
    {                                                                                                      \
        return CloneIntoTargetDataset(                                                                     \
            source, sourceDataset, [&]() { return std::unique_ptr<T>(MAKE); },                              \
            [](QVDataset& dataset, T* copy) {                                                              \
                dataset.ADD(copy);                                                                         \
                return true;                                                                               \
            });                                                                                            \
    }

QV_CLONER_OWNED_ITEM(QVAlignment, new QVAlignment(), AddAlignment)
QV_CLONER_OWNED_ITEM(QVDLRecordTable, new QVDLRecordTable(), AddDLRecordTable)
QV_CLONER_OWNED_ITEM(QVFieldReport, new QVFieldReport(true), AddFieldReport)
QV_CLONER_OWNED_ITEM(QVOrientationJob, new QVOrientationJob(), AddOrientationJob)
QV_CLONER_OWNED_ITEM(QVPairedPointSurface, new QVPairedPointSurface(), AddPairedSurface)
QV_CLONER_OWNED_ITEM(QVRegion, new QVRegion(), AddRegion)
QV_CLONER_OWNED_ITEM(QVRoadSurveyList, new QVRoadSurveyList(), AddRoadSurveyList)
QV_CLONER_OWNED_ITEM(QVScanningSession, new QVScanningSession(), AddScanningSession)
QV_CLONER_OWNED_ITEM(QVSurface, new QVSurface(), AddSurface)
#undef QV_CLONER_OWNED_ITEM

QVObjectGroup* QVDataCloner::CloneObject(QVObjectGroup* source, QVDataset* sourceDataset)
{
    return CloneIntoTargetDataset(
        source, sourceDataset,
        [&]() {
            // An ordered group stays ordered.
            return std::unique_ptr<QVObjectGroup>(dynamic_cast<QVOrderedObjectGroup*>(source)
                                                      ? new QVOrderedObjectGroup()
                                                      : new QVObjectGroup());
        },
        [](QVDataset& dataset, QVObjectGroup* copy) {
            // A group of the same name already there refuses the copy.
            dataset.AddObjectGroup(copy);
            // Whether the group was accepted is found out by looking its name up again: if the
            // dataset returns a different group, the name was taken and the copy goes to
            // m_refused.
            int index = -1;
            return dataset.FindObjectGroup(copy->GetName(), &index) == copy;
        });
}

QVBackgroundImage* QVDataCloner::CloneObject(QVBackgroundImage* source, QVDataset* sourceDataset)
{
    // Looked up in advance because the shared path does not tell a new copy from a known one. The
    // code is re-linked only once, right after the copy is made.
    void* seen = nullptr;
    const bool known = source && Lookup(source, seen);
    QVBackgroundImage* copy = CloneIntoTargetDataset(
        source, sourceDataset, [] { return std::make_shared<QVBackgroundImage>(); },
        [](QVDataset& dataset, const std::shared_ptr<QVBackgroundImage>& copy) {
            return dataset.AddBackgroundImage(copy);
        });
    // A code that is a layer of the source's library would dangle once the source goes: it becomes
    // the target's copy of that layer.
    if (copy && !known && source->GetCode())
    {
        QVLayersLibrary* layers = m_source ? m_source->GetLayersLibrary() : nullptr;
        if (layers)
        {
            for (int i = 0; i < layers->GetLayerCount(); ++i)
            {
                QVLayer* layer = layers->GetLayer(i);
                // The cast brings both pointers to the same base class before their addresses are
                // compared. If no layer matches, the code stays as the fill left it.
                if (layer && static_cast<QVNamedObject*>(layer) == source->GetCode())
                {
                    // Cloning the layer also adds it to the target's library, unless it was
                    // recorded before.
                    copy->SetCode(CloneObject(layer));
                    break;
                }
            }
        }
    }
    return copy;
}

QVHoleDictionary* QVDataCloner::CloneObject(QVHoleDictionary* source, QVDataset* sourceDataset)
{
    return CloneIntoTargetDataset(
        source, sourceDataset, [] { return std::make_shared<QVHoleDictionary>(); },
        [](QVDataset& dataset, const std::shared_ptr<QVHoleDictionary>& copy) {
            return dataset.AddHoleDictionary(copy);
        });
}

QVRaster* QVDataCloner::CloneObject(QVRaster* source, QVDataset* sourceDataset)
{
    return CloneIntoTargetDataset(
        source, sourceDataset,
        [source] {
            return dynamic_cast<QVGrid*>(source) ? std::shared_ptr<QVRaster>(std::make_shared<QVGrid>())
                                                 : std::make_shared<QVRaster>();
        },
        [this, source, sourceDataset](QVDataset& dataset, const std::shared_ptr<QVRaster>& copy) {
            // A grid held in the source's grid list goes to the target's grid list.
            QVDataset* from = sourceDataset ? sourceDataset : m_currentSourceDataset;
            // The grid list is searched for the source itself, by address. A grid that is not in
            // it, or whose source dataset is unknown, is added like any other raster.
            if (auto grid = std::dynamic_pointer_cast<QVGrid>(copy); grid && from)
                for (int i = 0; i < from->GetGridCount(); ++i)
                    if (from->GetGrid(static_cast<std::uint64_t>(i)).get() == source)
                        return dataset.AddGrid(grid);
            return dataset.AddRaster(copy);
        });
}

QVStakeReport* QVDataCloner::CloneObject(QVStakeReport* source, QVDataset* sourceDataset)
{
    // A report starts with a null configuration and gets its contents from the fill. It counts as
    // accepted in every case.
    return CloneIntoTargetDataset(
        source, sourceDataset,
        [] { return std::make_shared<QVStakeReport>(std::shared_ptr<QVStakeReportConfig>()); },
        [](QVDataset& dataset, const std::shared_ptr<QVStakeReport>& copy) {
            dataset.AddStakeReport(copy);
            return true;
        });
}

QVAttributeSetList* QVDataCloner::CloneObject(QVAttributeSetList* source, QVDataset* sourceDataset)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVAttributeSetList*>(known);
    SelectSourceDataset(sourceDataset);
    if (!m_currentTargetDataset)
    {
        Record(source, nullptr);
        return nullptr;
    }
    // The list makes its own copy, so the shared path with make and place does not fit. The entry
    // is written only after Clone has returned, and a null result is recorded as well.
    QVAttributeSetList* copy = source->Clone(this);
    Record(source, copy);
    if (copy)
    {
        // The list replaced is destroyed: nothing may be re-linked to it or to its sets later.
        if (QVAttributeSetList* old = m_currentTargetDataset->GetAttributeSets(); old && old != copy)
        {
            // Needed when two source lists end up in one target dataset: the first copy and its
            // sets are recorded but about to be replaced. Their addresses are collected before
            // SetAttributeSets, while the old list can still be read. If the first source is
            // cloned again later, it gets a new copy instead of a dangling address.
            std::vector<const void*> doomed{old};
            for (int i = 0; i < old->GetCount(); ++i)
                doomed.push_back(old->GetSet(static_cast<std::uint64_t>(i)));
            ForgetCopies(doomed);
        }
        m_currentTargetDataset->SetAttributeSets(copy);
    }
    return copy;
}

} // namespace zvl::qv
