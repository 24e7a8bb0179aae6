// The cloner's entry points for records, parts, management objects, dictionaries and raw records.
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

#include <cstring>
#include <type_traits>

namespace zvl::qv {

namespace {

// Every error entry written by this file carries this source name with one of the two fixed
// numbers below: 1210 when a BIM element's project is not found in the current dictionary, 1220
// when a child of a BIM node or element has no usable copy.
const char* const kSource = "qvUtils/QVDataCloner";
constexpr int kLineRelinkProject = 1210;
constexpr int kLineRelinkChild = 1220;

} // namespace

// ---------------------------------------------------------------------------------------------
// records of the target container

QVHole* QVDataCloner::CloneObject(QVHole* source)
{
    // Holes are matched by name. A hole already in the target under the same name is used as it
    // stands, with nothing copied into it. A hole with an empty name, or one the list refuses,
    // gives null, and that null is recorded as the outcome.
    if (!source)
        return nullptr;
    // Lookup can report success with a null pointer, which means the object was handled before and
    // has no copy. That is why its return value is tested rather than the pointer: a failed clone
    // is answered with null again and not retried.
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVHole*>(known);
    QVHoleList* holes = m_target ? m_target->GetHoles() : nullptr;
    QVHole* result = nullptr;
    if (holes && !source->GetName().IsEmpty())
    {
        // The raw pointer stays valid after the shared pointer goes out of scope because the
        // target's list shares ownership. A refused copy has no such owner and is destroyed here,
        // so result must stay null for it.
        if (std::shared_ptr<QVHole> found = holes->FindHole(source->GetName()))
            result = found.get();
        else if (std::shared_ptr<QVHole> copy = source->Clone(); copy && holes->AddHole(copy))
            result = copy.get();
    }
    Record(source, result);
    return result;
}

QVStakeReportConfig* QVDataCloner::CloneObject(QVStakeReportConfig* source)
{
    // Configurations are matched by name only; the report type is used just to construct a new
    // copy and plays no part in the search.
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVStakeReportConfig*>(known);
    QVStakeReportConfigList* configs = m_target ? m_target->GetStakeReportConfigs() : nullptr;
    if (!configs)
    {
        Record(source, nullptr);
        return nullptr;
    }
    if (std::shared_ptr<QVStakeReportConfig> found = configs->FindByName(source->GetName()))
    {
        Record(source, found.get());
        return found.get();
    }
    auto copy = std::make_shared<QVStakeReportConfig>(source->GetReportType());
    Record(source, copy.get());
    copy->CopyFrom(*source);
    // A refused configuration is still recorded and returned, so m_refused takes shared ownership
    // of it. Without that the copy would be destroyed on return and the recorded pointer would
    // dangle.
    if (!configs->AddConfig(copy))
        m_refused.push_back(copy);
    return copy.get();
}

QVStationEquationList* QVDataCloner::CloneObject(QVStationEquationList* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVStationEquationList*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }
    // The dictionary is created on demand, so once there is a target the only way to end with null
    // is a refusal by AddList.
    QVStationEquationDictionary* dictionary = m_target->GetOrCreateStationEquations();
    if (QVStationEquationList* found = dictionary->FindByName(source->GetName()))
    {
        Record(source, found);
        return found;
    }
    auto copy = std::make_unique<QVStationEquationList>();
    Record(source, copy.get());
    copy->CopyFrom(*source);
    // Ownership leaves the unique pointer before AddList, since the dictionary takes the raw
    // pointer when it accepts the list. Until this point an exception in CopyFrom would still free
    // the copy.
    QVStationEquationList* list = copy.release();
    if (!dictionary->AddList(list))
    {
        // Refused lists are not taken by the dictionary.
        delete list;
        list = nullptr;
    }
    // This second call is needed for the refused case: the earlier one recorded the address of a
    // list that has just been deleted, and later lookups must get null instead. For an accepted
    // list it records the same pointer again.
    Record(source, list);
    return list;
}

QVKeyedText* QVDataCloner::CloneObject(QVKeyedText* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVKeyedText*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }
    // The key decides identity: when the target already holds a text under it, that text is
    // returned unchanged and the source's content is not carried over.
    if (QVKeyedText* found = m_target->FindKeyedText(source->GetKey()))
    {
        Record(source, found);
        return found;
    }
    auto* copy = new QVKeyedText();
    copy->CopyFrom(*source);
    m_target->AddKeyedText(copy);
    Record(source, copy);
    return copy;
}

QVNumberedItem* QVDataCloner::CloneObject(QVNumberedItem* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVNumberedItem*>(known);
    // A numbered item is identified by its key in the source container, not by anything in the
    // item itself. An item that the source container does not list under a key therefore has no
    // counterpart, and null is recorded.
    QVNumberedItem* result = nullptr;
    std::int32_t key = 0;
    if (m_source && m_target && m_source->FindNumberedObjectKey(source, key))
    {
        result = m_target->FindNumberedObject(key);
        if (!result)
        {
            if (QVNumberedItem* copy = source->Clone())
            {
                // AddNumberedObject tells by its return value whether it took the copy. If it
                // returns another pointer, or null, the copy is still owned here and must be
                // deleted; the returned pointer is the one to record.
                result = m_target->AddNumberedObject(key, copy);
                if (result != copy)
                    delete copy;
            }
        }
    }
    Record(source, result);
    return result;
}

QVAntenna* QVDataCloner::CloneObject(QVAntenna* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVAntenna*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }
    // Two antennas count as the same when both the type and the third text agree. A match is
    // shared by all source antennas with that pair, so several sources can map to one target
    // antenna.
    QVAntenna* result = m_target->FindAntenna(source->GetType(), source->GetText3());
    if (!result)
    {
        result = source->Clone();
        m_target->AddAntenna(result);
    }
    Record(source, result);
    return result;
}

QVNamedConstant* QVDataCloner::CloneObject(QVNamedConstant* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVNamedConstant*>(known);
    // The search and the insertion are one call on the container, so there is no separate copy to
    // own or release here.
    QVNamedConstant* result = m_target ? m_target->FindOrAddNamedConstant(*source) : nullptr;
    Record(source, result);
    return result;
}

QVEquipment* QVDataCloner::CloneObject(QVEquipment* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVEquipment*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }
    if (std::shared_ptr<QVEquipment> found = m_target->FindEquipment(source->GetName()))
    {
        Record(source, found.get());
        return found.get();
    }
    auto copy = std::make_shared<QVEquipment>();
    // The copy is recorded before it is filled and added. The shared pointer in this scope keeps
    // it alive until AddEquipment has received it.
    Record(source, copy.get());
    copy->CopyFrom(*source);
    m_target->AddEquipment(copy);
    return copy.get();
}

QVCalibrationRecord* QVDataCloner::CloneObject(QVCalibrationRecord* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVCalibrationRecord*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }
    if (std::shared_ptr<QVCalibrationRecord> found = m_target->FindCalibration(source->GetName()))
    {
        Record(source, found.get());
        return found.get();
    }
    // The record starts without equipment. CopyFrom gets the cloner so that objects the record
    // refers to can be resolved to their target counterparts, and the record is already registered
    // by then, so a reference leading back to it ends at this copy.
    auto copy = std::make_shared<QVCalibrationRecord>(std::shared_ptr<QVEquipment>());
    Record(source, copy.get());
    copy->CopyFrom(*source, this);
    m_target->AddCalibration(copy);
    return copy.get();
}


QVEquipmentGroup* QVDataCloner::CloneObject(QVEquipmentGroup* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVEquipmentGroup*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }
    // Groups are matched by their second name, unlike equipment and calibrations, which use
    // GetName. The flag is given to the constructor of a new group and is not compared when an
    // existing one is found.
    if (std::shared_ptr<QVEquipmentGroup> found = m_target->FindEquipmentGroup(source->GetSecondName()))
    {
        Record(source, found.get());
        return found.get();
    }
    auto copy = std::make_shared<QVEquipmentGroup>(source->GetFlag());
    Record(source, copy.get());
    copy->CopyFrom(*source, this);
    m_target->AddEquipmentGroup(copy);
    return copy.get();
}

// ---------------------------------------------------------------------------------------------
// alignment parts, sessions, templates

QVAlignmentPart* QVDataCloner::CloneObject(QVAlignmentPart* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVAlignmentPart*>(known);
    QVAlignmentPartsDictionary* parts = m_target ? m_target->GetAlignmentParts() : nullptr;
    // A target without a parts dictionary gets one when the source keeps its parts in one, so that
    // every way of reaching a part (its own step, a road, a region) keeps it.
    if (!parts && m_target && m_source && m_source->GetAlignmentParts() && source->GetPartKind() <= 3)
        parts = m_target->GetOrCreateAlignmentParts();
    // Only part kinds up to 3 are kept in the parts dictionary. For a higher kind, null is
    // recorded even when the target has a dictionary; the test above likewise avoids creating a
    // dictionary for a part that could not go into it.
    if (!parts || source->GetPartKind() > 3)
    {
        Record(source, nullptr);
        return nullptr;
    }
    if (QVAlignmentPart* found = parts->FindPart(source->GetPartKind(), source->GetName()))
    {
        Record(source, found);
        return found;
    }
    QVAlignmentPart* copy = CreateAlignmentPart(source->GetPartKind());
    Record(source, copy);
    if (!copy)
        return nullptr;
    // The part is recorded and in the dictionary before its content is copied. Parts cloned from
    // within CopyFrom that refer back to this one find it through Lookup, although it is not yet
    // filled at that moment.
    parts->AddPart(copy);
    copy->CopyFrom(*source, this);
    return copy;
}

QVObsSession* QVDataCloner::CloneObject(QVObsSession* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVObsSession*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }
    // A list created here is empty, so the search is skipped. In an existing list a session is
    // matched by its kind and the first text of its equipment block; a session without that block
    // cannot be matched and is always copied as a new one.
    QVObsSessionList* sessions = m_target->GetObservationSessions();
    if (!sessions)
    {
        sessions = new QVObsSessionList();
        m_target->SetObservationSessions(sessions);
    }
    else if (const QVEquipmentInfo* equipment = source->GetEquipmentBlock())
    {
        if (QVObsSession* found = sessions->FindByKey(source->GetKind(), equipment->text1))
        {
            Record(source, found);
            return found;
        }
    }
    std::unique_ptr<QVObsSession> copy(CreateObsSession(source->GetKind()));
    // If no session can be created for this kind, null is recorded and later requests end at the
    // lookup. Otherwise the address recorded stays the same when the unique pointer hands the
    // session to the list below.
    Record(source, copy.get());
    if (!copy)
        return nullptr;
    copy->CopyFrom(*source, this);
    QVObsSession* session = copy.release();
    sessions->Add(session);
    return session;
}

QVXSectionTemplate* QVDataCloner::CloneObject(QVXSectionTemplate* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVXSectionTemplate*>(known);
    if (!m_target)
    {
        Record(source, nullptr);
        return nullptr;
    }
    QVXSectionTemplates* templates = m_target->GetXSectionTemplates();
    if (!templates)
    {
        // A new template list takes its flag from the source's list, or false when there is no
        // source list. The flag of a list already in the target is left alone.
        const QVXSectionTemplates* sourceTemplates = m_source ? m_source->GetXSectionTemplates() : nullptr;
        templates = new QVXSectionTemplates(sourceTemplates && sourceTemplates->GetFlag());
        m_target->SetXSectionTemplates(templates);
    }
    if (QVXSectionTemplate* found = templates->Find(source->GetName()))
    {
        Record(source, found);
        return found;
    }
    auto* copy = new QVXSectionTemplate();
    Record(source, copy);
    copy->CopyFrom(source);
    templates->Add(copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// management objects

namespace {

std::uint64_t HashOf(const QVManagementId& id)
{
    // The 16 identifier bytes are read as two 64-bit words; memcpy avoids any alignment demand on
    // the byte array. Callers keep only the low 32 bits of the result, so the shifts and
    // multiplications matter: without them, identifiers differing only in high bytes would share
    // one hash and probe through one long run of slots.
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, id.bytes, 8);
    std::memcpy(&high, id.bytes + 8, 8);
    // Identifiers may be counters as well as random: mix every byte into the result.
    std::uint64_t h = low ^ (high * 0x9E3779B97F4A7C15ull);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
}

// Building the map costs about as much as a few walks over the list (both touch every object);
// until the walks of one copy have cost this many passes, finds walk as the store does.
constexpr std::size_t kWalkPassesBeforeMap = 4;

// The first object of one list of the target store for each identifier: open addressing with
// linear probing, at most half full. A slot keeps the low half of the identifier's hash (which
// also places it) and the object's list position, so the table stays small; the object is read
// only when the hashes match.
template <class T>
class FirstById
{
public:
    using List = std::vector<std::shared_ptr<T>>;

    T* Find(const List& list, const QVManagementId& id)
    {
        // Once the table exists it alone answers, so every later addition to the list has to be
        // reported through Appended. Positions are stored as well, which means the list may grow
        // but must not be reordered or shortened while this object is in use.
        if (!m_slots.empty())
        {
            const Slot& slot = m_slots[SlotOf(list, id, static_cast<std::uint32_t>(HashOf(id)))];
            return slot.position ? list[slot.position - 1].get() : nullptr;
        }
        T* found = nullptr;
        std::size_t steps = 0;
        for (const auto& object : list)
        {
            ++steps;
            if (object && object->GetId() == id)
            {
                found = object.get();
                break;
            }
        }
        // The steps of hits and misses are summed and compared with the list's present size. With
        // 100 objects, four misses cost 400 steps and build the table. For a list that starts
        // empty and gains one object after each miss, the walks cost 0 + 1 + ... + 7 = 28 steps,
        // so the table is built at size 7, where 4 * 7 = 28. The result of the current walk is
        // still the one returned.
        m_walked += steps;
        if (m_walked >= kWalkPassesBeforeMap * list.size() && !list.empty())
            Build(list);
        return found;
    }

    // The store has just appended an object to the list.
    void Appended(const List& list)
    {
        // Before the table is built there is nothing to update, because walks read the list itself
        // and Build later takes in every object then present.
        if (!m_slots.empty())
            Insert(list, list.size() - 1);
    }

private:
    struct Slot
    {
        std::uint32_t hash = 0;
        // List position + 1; 0 for an empty slot.
        std::uint32_t position = 0;
    };

    // The slot holding the identifier, else the empty slot where it would go.
    std::size_t SlotOf(const List& list, const QVManagementId& id, std::uint32_t hash) const
    {
        // The mask works only because the slot count is a power of two: with 16 slots, a hash
        // ending in 0x2F starts at slot 15 and the next probe wraps to slot 0. The loop has no
        // other end than a match or an empty slot, so it relies on the table never being full,
        // which Insert ensures.
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask)
        {
            const Slot& slot = m_slots[i];
            // The stored hash is compared first so that the object is read only for a likely
            // match; the full identifier then decides, since different identifiers can share the
            // low 32 bits. The list entry is never null here, as Insert skips null objects.
            if (!slot.position || (slot.hash == hash && list[slot.position - 1]->GetId() == id))
                return i;
        }
    }

    // Keeps an object already held under the identifier: that one comes first in the list.
    void Insert(const List& list, std::size_t position)
    {
        const T* object = list[position].get();
        if (!object)
            return;
        // Growth happens before the slot is chosen, because rehashing moves entries and would make
        // a slot found earlier meaningless. With 16 slots, the eighth object fits (16 is not above
        // 16) and the ninth (18) doubles the table to 32. The check comes before the duplicate
        // test, so a duplicate may cause the table to grow early, which changes no result.
        if ((m_size + 1) * 2 > m_slots.size())
            Rehash(m_slots.size() * 2);
        const auto hash = static_cast<std::uint32_t>(HashOf(object->GetId()));
        Slot& slot = m_slots[SlotOf(list, object->GetId(), hash)];
        if (slot.position)
            return;
        slot.hash = hash;
        slot.position = static_cast<std::uint32_t>(position + 1);
        ++m_size;
    }

    void Rehash(std::size_t slotCount)
    {
        // After the swap, m_slots is the new, empty table and old holds the previous entries. They
        // have distinct identifiers already, so each goes to the first free slot from its stored
        // hash without reading objects or comparing identifiers.
        std::vector<Slot> old(slotCount);
        old.swap(m_slots);
        const std::size_t mask = slotCount - 1;
        for (const Slot& slot : old)
        {
            if (!slot.position)
                continue;
            std::size_t i = slot.hash & mask;
            while (m_slots[i].position)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    void Build(const List& list)
    {
        // The size is a power of two with room for the whole list at half load, so filling it
        // never triggers a rehash: 7 objects need 16 slots, 8 objects need 18 and get 32.
        // Inserting in list order makes the first object win for a repeated identifier, the same
        // answer a walk gives.
        std::size_t slots = 16;
        while (slots < 2 * list.size() + 2)
            slots *= 2;
        m_slots.resize(slots);
        for (std::size_t i = 0; i < list.size(); ++i)
            Insert(list, i);
    }

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    std::size_t m_walked = 0;
};

} // namespace

// Holds what is worth keeping between the management clones of one copy: a search index for each
// of four lists of the store and whether the parents have been linked. CloneManagement calls Use
// first, then Find, and Appended only after the store has accepted a copy; Find and Appended
// dereference m_store, which is null until Use has run.
class QVDataCloner::ManagementCopy
{
public:
    // The state for that store, started afresh when the target's store is another one.
    void Use(QVManagementStore& store)
    {
        // Indexes hold positions in the lists of one store and would give wrong objects for
        // another. The assignment replaces them together with the step counts and the linked mark.
        if (m_store != &store)
            *this = ManagementCopy(store);
    }

    QVManagementGroup* Find(const QVManagementGroup& source)
    {
        return m_groups.Find(m_store->m_groups, source.GetId());
    }
    QVManagementPropertySet* Find(const QVManagementPropertySet& source)
    {
        return m_propertySets.Find(m_store->m_propertySets, source.GetId());
    }
    QVManagementAssignment* Find(const QVManagementAssignment& source)
    {
        return m_assignments.Find(m_store->m_assignments, source.GetId());
    }
    QVManagementItem* Find(const QVManagementItem& source) { return m_items.Find(m_store->m_items, source.GetId()); }
    // Links are not searched for in the store: a link is reused only when the cloner has already
    // recorded that same source object, otherwise a new copy is made.
    QVManagementItemLink* Find(const QVManagementItemLink&) { return nullptr; }
    QVManagementGroupLink* Find(const QVManagementGroupLink&) { return nullptr; }

    void Appended(const std::shared_ptr<QVManagementGroup>&) { m_groups.Appended(m_store->m_groups); }
    void Appended(const std::shared_ptr<QVManagementPropertySet>&) { m_propertySets.Appended(m_store->m_propertySets); }
    void Appended(const std::shared_ptr<QVManagementAssignment>&) { m_assignments.Appended(m_store->m_assignments); }
    // The item is the last of the list, so it becomes the parent of every child it lists; the
    // other parents are as the last LinkParents left them. The first addition of a copy links the
    // whole store, which may have been changed since the last copy.
    void Appended(const std::shared_ptr<QVManagementItem>& item)
    {
        m_items.Appended(m_store->m_items);
        if (!m_parentsLinked)
        {
            // LinkParents covers the whole store, including the item just added, so its children
            // need no separate step this time. Later items only touch their own children, which
            // avoids a walk over the store for each addition.
            LinkAll();
            return;
        }
        for (int i = 0; i < item->GetChildCount(); ++i)
        {
            // Children are held weakly; one that no longer exists is passed over.
            if (auto child = item->GetChild(static_cast<std::uint64_t>(i)).lock())
                child->SetParent(item);
        }
    }
    void Appended(const std::shared_ptr<QVManagementItemLink>&)
    {
        // A link adds no children, so it needs the full linking only when no earlier addition of
        // this copy has done it.
        if (!m_parentsLinked)
            LinkAll();
    }
    void Appended(const std::shared_ptr<QVManagementGroupLink>&) {}

private:
    friend class QVDataCloner::ManagementCopyScope;
    ManagementCopy() = default;
    explicit ManagementCopy(QVManagementStore& store) : m_store(&store) {}

    void LinkAll()
    {
        m_store->LinkParents();
        m_parentsLinked = true;
    }

    QVManagementStore* m_store = nullptr;
    FirstById<QVManagementGroup> m_groups;
    FirstById<QVManagementPropertySet> m_propertySets;
    FirstById<QVManagementAssignment> m_assignments;
    FirstById<QVManagementItem> m_items;
    bool m_parentsLinked = false;
};

QVDataCloner::ManagementCopyScope::ManagementCopyScope(QVDataCloner& cloner) : m_cloner(cloner)
{
    // Only the outermost scope creates the state; scopes opened by nested clones find it in place
    // and leave m_state empty. All clones reached from one outer call thus share the indexes, and
    // a caller can widen the sharing by opening a scope around several calls.
    if (!m_cloner.m_managementCopy)
    {
        m_state.reset(new ManagementCopy());
        m_cloner.m_managementCopy = m_state.get();
    }
}

QVDataCloner::ManagementCopyScope::~ManagementCopyScope()
{
    // A nested scope must not clear the pointer, as the outer clone still uses the state. The
    // owning scope clears it here, before m_state is destroyed, so the cloner is not left pointing
    // at freed memory.
    if (m_state)
        m_cloner.m_managementCopy = nullptr;
}

template <class T, class Make, class Add>
T* QVDataCloner::CloneManagement(T* source, Make make, Add add)
{
    // Common path of the six management clones: claim the record slot, look for the identifier in
    // the store, and otherwise make, fill and add a copy. Make builds an empty object and add
    // calls the store's matching method, which returns false when it refuses the copy.
    if (!source)
        return nullptr;
    bool inserted = false;
    // Lookup and registration are one step here. A source met again gets whatever the slot holds,
    // which may be a copy still being filled further up the call chain; that is what ends cycles
    // between management objects.
    void*& slot = RecordSlot(source, inserted);
    if (!inserted)
        return static_cast<T*>(slot);
    QVManagementStore* store = m_target ? m_target->GetManagement() : nullptr;
    if (!store)
        return nullptr;
    ManagementCopyScope scope(*this);
    ManagementCopy& state = *m_managementCopy;
    state.Use(*store);
    if (T* found = state.Find(*source))
    {
        slot = found;
        return found;
    }
    std::shared_ptr<T> copy = make();
    // The slot is set before CopyFrom, which may come back to this source through the cloner. The
    // reference is not used after that call, when further objects may have been recorded.
    slot = copy.get();
    copy->CopyFrom(*source, this);
    // The copy is added only after it is filled, so objects cloned from inside CopyFrom enter the
    // store ahead of it, and the store sees the final identifier. A refused copy is kept alive in
    // m_refused because its address is already recorded, and the indexes are not told of it.
    if (!add(*store, copy))
    {
        m_refused.push_back(copy);
        return copy.get();
    }
    state.Appended(copy);
    return copy.get();
}

void QVDataCloner::PrefetchItemLink(const QVManagementItemLink* source, bool copies) const
{
    // Only warms the processor cache and changes no result, so it can be skipped freely. With
    // copies false it prepares the lookup of both linked items; with copies true it performs that
    // lookup and fetches the part of each copy that is read when a shared pointer to it is made.
    if (!source)
        return;
    for (const QVManagementItem* item : {source->m_itemA.get(), source->m_itemB.get()})
    {
        if (!item)
            continue;
        if (!copies)
        {
            PrefetchCopy(item);
            continue;
        }
        void* copy = nullptr;
        if (Lookup(item, copy) && copy)
        {
            // Its self reference, which leads to the counts of its shared owner.
            const auto* object = static_cast<const QVManagementItem*>(copy);
            __builtin_prefetch(static_cast<const std::enable_shared_from_this<QVManagementItem>*>(object));
        }
    }
}

QVManagementGroup* QVDataCloner::CloneObject(QVManagementGroup* source)
{
    return CloneManagement(
        source, [] { return std::make_shared<QVManagementGroup>(); },
        [](QVManagementStore& store, const std::shared_ptr<QVManagementGroup>& copy) { return store.AddGroup(copy); });
}

QVManagementPropertySet* QVDataCloner::CloneObject(QVManagementPropertySet* source)
{
    return CloneManagement(
        source, [] { return std::make_shared<QVManagementPropertySet>(); },
        [](QVManagementStore& store, const std::shared_ptr<QVManagementPropertySet>& copy) {
            return store.AddPropertySet(copy);
        });
}

QVManagementItem* QVDataCloner::CloneObject(QVManagementItem* source)
{
    return CloneManagement(
        source, [] { return std::make_shared<QVManagementItem>(); },
        [](QVManagementStore& store, const std::shared_ptr<QVManagementItem>& copy) { return store.AddItem(copy); });
}

QVManagementAssignment* QVDataCloner::CloneObject(QVManagementAssignment* source)
{
    // The assignment is built with two null ends; CopyFrom fills it with the cloner at hand. The
    // two link types below start the same way.
    return CloneManagement(
        source, [] { return std::make_shared<QVManagementAssignment>(nullptr, nullptr); },
        [](QVManagementStore& store, const std::shared_ptr<QVManagementAssignment>& copy) {
            return store.AddAssignment(copy);
        });
}

QVManagementItemLink* QVDataCloner::CloneObject(QVManagementItemLink* source)
{
    return CloneManagement(
        source, [] { return std::make_shared<QVManagementItemLink>(nullptr, nullptr); },
        [](QVManagementStore& store, const std::shared_ptr<QVManagementItemLink>& copy) {
            return store.AddItemLink(copy);
        });
}

QVManagementGroupLink* QVDataCloner::CloneObject(QVManagementGroupLink* source)
{
    return CloneManagement(
        source, [] { return std::make_shared<QVManagementGroupLink>(nullptr, nullptr); },
        [](QVManagementStore& store, const std::shared_ptr<QVManagementGroupLink>& copy) {
            return store.AddGroupLink(copy);
        });
}

// ---------------------------------------------------------------------------------------------
// dictionaries

QVBimProjectDictionary* QVDataCloner::CloneObject(QVBimProjectDictionary* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVBimProjectDictionary*>(known);
    QVBimProjectDictionaryList* list = m_target ? m_target->GetBimProjects() : nullptr;
    if (!list)
    {
        Record(source, nullptr);
        return nullptr;
    }
    if (std::shared_ptr<QVBimProjectDictionary> found = list->FindByName(source->GetSecondName()))
    {
        Record(source, found.get());
        return found.get();
    }
    auto copy = std::make_shared<QVBimProjectDictionary>();
    // The current dictionary has to be set before CopyFrom, since attribute sets, elements, nodes,
    // groups and projects cloned from then on are added to m_currentBim and not to a dictionary
    // passed as an argument.
    m_currentBim = copy;
    list->Add(copy);
    Record(source, copy.get());
    copy->CopyFrom(*source, this);
    // Relinking is a second pass because RelinkBimElement only looks up child copies and does not
    // make them. A child that comes later in the source than its parent has a recorded copy only
    // once all elements have been copied.
    copy->RelinkElements(*source, this);
    return copy.get();
}

QVPointCloudDictionary* QVDataCloner::CloneObject(QVPointCloudDictionary* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVPointCloudDictionary*>(known);
    QVPointCloudDictionaryList* list = m_target ? m_target->GetPointClouds() : nullptr;
    if (!list)
    {
        Record(source, nullptr);
        return nullptr;
    }
    if (std::shared_ptr<QVPointCloudDictionary> found = list->FindByName(source->GetSecondName()))
    {
        Record(source, found.get());
        return found.get();
    }
    auto copy = std::make_shared<QVPointCloudDictionary>();
    // Set ahead of CopyFrom for the same reason as with BIM dictionaries: point clouds cloned
    // during the copy go into m_currentPointClouds.
    m_currentPointClouds = copy;
    list->Add(copy);
    Record(source, copy.get());
    copy->CopyFrom(*source, this);
    return copy.get();
}

template <class T, class Dictionary, class Add, class Fill>
T* QVDataCloner::CloneIntoDictionary(T* source, const std::shared_ptr<Dictionary>& dictionary, Add add, Fill fill)
{
    // Unlike the named records, nothing is matched against the dictionary's content: each source
    // not seen before yields a new object. Without a current dictionary the outcome is a recorded
    // null.
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<T*>(known);
    if (!dictionary)
    {
        Record(source, nullptr);
        return nullptr;
    }
    auto copy = std::make_shared<T>();
    // Adding comes first, which gives the object a shared owner before fill runs. Code reached
    // from fill can then obtain a shared pointer to it, and Lookup already leads back to it.
    add(*dictionary, copy);
    Record(source, copy.get());
    fill(*copy);
    return copy.get();
}

// FILL is pasted into a lambda and names the lambda's parameter copy and the method's parameter
// source, so neither may be renamed on its own. The capture by reference also makes this available
// to the fills that pass the cloner on.
#define QV_CLONER_DICTIONARY_ITEM(T, DICT, ADD, FILL)                                                    \
    T* QVDataCloner::CloneObject(T* source)                                                              \
    {                                                                                                    \
        return CloneIntoDictionary(                                                                      \
            source, DICT, [](auto& dictionary, const std::shared_ptr<T>& copy) { dictionary.ADD(copy); }, \
            [&](T& copy) { FILL; });                                                                     \
    }

QV_CLONER_DICTIONARY_ITEM(QVBimAttributeSet, m_currentBim, AddAttributeSet, copy.CopyFrom(*source))
QV_CLONER_DICTIONARY_ITEM(QVBimElement, m_currentBim, AddElement, copy.CopyFrom(*source, this))
QV_CLONER_DICTIONARY_ITEM(QVBimNode, m_currentBim, AddNode, copy.CopyFrom(*source, this))
QV_CLONER_DICTIONARY_ITEM(QVBimGroup, m_currentBim, AddGroup, copy.CopyFrom(*source))
QV_CLONER_DICTIONARY_ITEM(QVBimProject, m_currentBim, AddProject, copy.CopyFrom(*source))
QV_CLONER_DICTIONARY_ITEM(QVPointCloud, m_currentPointClouds, AddCloud, copy.CopyFrom(*source, this))
#undef QV_CLONER_DICTIONARY_ITEM

void QVDataCloner::CopyBimNodeChildren(const QVBimNode& source, QVBimNode& target)
{
    // Depth first, in the order the recursion would take, on a stack of its own.
    struct Frame
    {
        // One level of the walk: the node being read, its copy, and the index of the next child to
        // handle. The target is a raw pointer, as the copy is owned by the dictionary.
        const QVBimNode* source;
        QVBimNode* target;
        std::size_t next;
    };
    // The source node itself is neither copied nor recorded here; the caller supplies its copy.
    // For a node with children A and B, where A has child C, the order of additions is A, C, B.
    // Using a vector instead of recursion keeps deep trees from exhausting the call stack.
    std::vector<Frame> stack{{&source, &target, 0}};
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next >= frame.source->m_children.size())
        {
            stack.pop_back();
            continue;
        }
        // The index moves on before anything is pushed, and child and parentCopy are taken out of
        // the frame now: the push_back at the end of the loop may reallocate the stack and leave
        // frame dangling.
        QVBimNode* child = frame.source->m_children[frame.next++].get();
        QVBimNode* parentCopy = frame.target;
        if (!child)
            continue;
        void* known = nullptr;
        QVBimNode* copy = nullptr;
        bool fresh = false;
        if (Lookup(child, known))
            copy = static_cast<QVBimNode*>(known);
        else if (!m_currentBim)
            Record(child, nullptr);
        else
        {
            auto made = std::make_shared<QVBimNode>();
            m_currentBim->AddNode(made);
            Record(child, made.get());
            // Only the node's own fields are copied, because its children are the business of the
            // frame pushed below. Recording it first means that a later path to the same child
            // links to this copy.
            made->CopyOwnFields(*child);
            copy = made.get();
            fresh = true;
        }
        // A child list needs shared ownership, which is obtained from the raw pointer through the
        // node's weak self reference. This fails for a null copy, and the child is then logged and
        // left out along with everything below it.
        std::shared_ptr<QVBimNode> shared = copy ? copy->weak_from_this().lock() : nullptr;
        if (!shared)
        {
            zvl_err_log(kSource, kLineRelinkChild, "");
            continue;
        }
        parentCopy->m_children.push_back(shared);
        // Only a node made in this step is descended into. A copy known from before is linked but
        // not walked again, which avoids doubling its children and keeps a cycle from looping
        // forever.
        if (fresh)
            stack.push_back({child, copy, 0});
    }
}

void QVDataCloner::RelinkBimElement(const QVBimElement* source, QVBimElement* target)
{
    if (!source || !target)
        return;
    if (const std::shared_ptr<QVBimProject>& project = source->GetProject())
    {
        // The project is found by name in the current dictionary and not through the record of
        // copies, so it must have been added before relinking. If it is missing, the target's
        // project is left as it was.
        std::shared_ptr<QVBimProject> found = m_currentBim ? m_currentBim->FindProject(project->GetName()) : nullptr;
        if (found)
            target->SetProject(found);
        else
            zvl_err_log(kSource, kLineRelinkProject, "");
    }
    // Children are added in source order. One without a copy is logged and skipped, so the target
    // may end up with fewer children and later ones move up in position.
    for (std::uint64_t i = 0; i < source->GetChildCount(); ++i)
    {
        const std::shared_ptr<QVBimElement> child = source->GetChild(i);
        void* known = nullptr;
        std::shared_ptr<QVBimElement> copy =
            child && Lookup(child.get(), known) ? SharedSelf<QVBimElement>(known) : nullptr;
        if (copy)
            target->AddChild(copy);
        else
            zvl_err_log(kSource, kLineRelinkChild, "");
    }
}

// ---------------------------------------------------------------------------------------------
// records kept once per container

QVSettingsRecord* QVDataCloner::CloneObject(QVSettingsRecord* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVSettingsRecord*>(known);
    QVSettingsRecord* result = nullptr;
    if (m_target)
    {
        // The target's settings are overwritten, in contrast to the named records where an
        // existing one wins. The comparison avoids assigning the record to itself when source
        // already is the target's own record. What gets recorded is the container's record, not
        // source.
        if (m_target->GetSettingsRecord() != source)
            m_target->SetSettingsRecord(*source);
        result = m_target->GetSettingsRecord();
    }
    Record(source, result);
    return result;
}

QVRsmData* QVDataCloner::CloneObject(QVRsmData* source)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVRsmData*>(known);
    QVRsmData* result = nullptr;
    if (m_target)
    {
        // A target that holds a root of its own keeps it.
        result = m_target->GetRsmData();
        if (!result)
        {
            // The clone is handed to the target only if one was made; a null result is recorded,
            // so the attempt is not repeated for this source.
            result = source->Clone(this);
            if (result)
                m_target->SetRsmData(result);
        }
    }
    Record(source, result);
    return result;
}

// ---------------------------------------------------------------------------------------------
// raw-data records

QVRawRecord* QVDataCloner::CloneObject(QVRawRecord* source, QVDataset* sourceDataset)
{
    if (!source)
        return nullptr;
    void* known = nullptr;
    if (Lookup(source, known))
        return static_cast<QVRawRecord*>(known);
    // Selects the target dataset that goes with sourceDataset. It comes after the lookup, so
    // asking for a record already cloned leaves the current selection untouched. With no target
    // dataset, no record is created and null is recorded.
    SelectSourceDataset(sourceDataset);
    std::unique_ptr<QVRawRecord> copy(m_currentTargetDataset ? CreateRawRecord(source) : nullptr);
    QVRawRecord* record = copy.get();
    // Recorded before the copy so that station chains that come back to this record end here.
    Record(source, record);
    if (!copy)
        return nullptr;
    // The destination is fixed in a local before any content is copied. Cloning other records from
    // CopyFrom may select another dataset, and this record must still go into the raw data of its
    // own.
    QVRawData* rawData = m_currentTargetDataset->GetRawData();
    if (!rawData)
    {
        rawData = new QVRawData();
        m_currentTargetDataset->SetRawData(rawData);
    }
    // The branches test the copy and then cast source to the same class, so CreateRawRecord has to
    // return an object of the source's kind. For an observation only the point is copied here. A
    // record matching no branch is added as CreateRawRecord left it.
    if (auto* observation = dynamic_cast<QVRawObservation*>(record))
        observation->GetPoint().CopyFrom(dynamic_cast<QVRawObservation*>(source)->GetPoint(), this);
    else if (auto* ts = dynamic_cast<QVTSRecord*>(record))
        ts->CopyFrom(*dynamic_cast<QVTSRecord*>(source), this);
    else if (auto* generic = dynamic_cast<QVRawGenericRecord*>(record))
        generic->CopyFrom(*dynamic_cast<QVRawGenericRecord*>(source), this);
    else if (auto* ref = dynamic_cast<QVRawDataRef*>(record))
        ref->CopyFrom(*dynamic_cast<QVRawDataRef*>(source), this);
    // Ownership passes to the raw data only after the content is in place, so records cloned along
    // the way into the same dataset come before this one.
    rawData->Add(copy.release());
    return record;
}

QVTSMeasurement* QVDataCloner::CloneObject(const QVTSMeasurement* source)
{
    // Measurements are neither looked up nor recorded in this method; CopyOf receives the cloner
    // and decides the result.
    return QVTSMeasurement::CopyOf(source, this);
}

} // namespace zvl::qv
