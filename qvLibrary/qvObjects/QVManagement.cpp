/*
 * Holds groups, property sets, assignments, items and the links between them in a store, and
 * copies them in two ways. Without a cloner, CopyFrom shares the objects its source refers to;
 * with one, it asks the cloner for their copies and refers to those. These references set the
 * order of work: CloneAll copies groups first and links last, and the store's destructor clears
 * the other way round. Items hold their children weakly, so something else must keep those alive,
 * and LinkParents fills in the way back from child to parent.
 */
#include "qvObjects/QVManagement.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVRegion.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVManagement";
// Fixed numbers handed to zvl_err_log beside kSource, one per reported case. They do not follow
// the code when it moves.
constexpr int kLineAddArea = 139;
constexpr int kLineAddAlignment = 163;
constexpr int kLineAddRegion = 187;
constexpr int kLineAssignmentPoint = 447;
constexpr int kLineAddChild = 580;
constexpr int kLineAddChildCycle = 585;
constexpr int kLineAddAssignment = 634;
constexpr int kLineItemPoint = 763;

// The cloner's copy of a management object as a shared pointer; empty when the copy has no
// shared owner (then shared_from_this throws, which copies in a store never do).
template <class T>
std::shared_ptr<T> CloneShared(QVDataCloner* cloner, const std::shared_ptr<T>& item)
{
    if (!item)
        return nullptr;
    T* copy = cloner->CloneObject(item.get());
    if (!copy)
        return nullptr;
    try
    {
        // CloneObject hands out a raw pointer. Wrapping it in a new shared pointer would start a
        // second owner count and end in a double delete; shared_from_this joins the count the copy
        // already has.
        return copy->shared_from_this();
    }
    catch (const std::bad_weak_ptr&)
    {
        return nullptr;
    }
}

// The cloner's copies of the objects a group refers to, each made in the target dataset that
// matches the source dataset holding an object of that name (alignments and regions by their
// second name); null when no source dataset holds it.
QVArea* CloneDatasetObject(QVDataCloner* cloner, QVArea* area)
{
    if (!area)
        return nullptr;
    QVDataset* dataset = cloner->FindSourceDatasetOfObject(area->GetName(), QVKindArea);
    if (!dataset)
        return nullptr;
    // The cast to the base picks the CloneObject overload for data objects; the dynamic_cast
    // answers null should the copy not be an area.
    return dynamic_cast<QVArea*>(cloner->CloneObject(static_cast<QVDataObject*>(area), dataset));
}

QVAlignment* CloneDatasetObject(QVDataCloner* cloner, QVAlignment* alignment)
{
    if (!alignment)
        return nullptr;
    QVDataset* dataset = cloner->FindSourceDatasetOfAlignment(alignment->GetSecondName());
    return dataset ? cloner->CloneObject(alignment, dataset) : nullptr;
}

QVRegion* CloneDatasetObject(QVDataCloner* cloner, QVRegion* region)
{
    if (!region)
        return nullptr;
    QVDataset* dataset = cloner->FindSourceDatasetOfRegion(region->GetSecondName());
    return dataset ? cloner->CloneObject(region, dataset) : nullptr;
}

template <class T>
std::shared_ptr<T> FindById(const std::vector<std::shared_ptr<T>>& list, const QVManagementId& id)
{
    // A linear search in insertion order: of several entries with the same id the first one is
    // found, and an empty pointer is the answer when there is none.
    for (const auto& item : list)
    {
        if (item && item->GetId() == id)
            return item;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QVManagementGroup

void QVManagementGroup::AddArea(QVArea* area)
{
    // Null is logged and refused, which keeps null entries out of the list; AddAlignment and
    // AddRegion do the same. The pointers are raw, and an object added twice is listed twice.
    if (!area)
    {
        zvl_err_log(kSource, kLineAddArea, "");
        return;
    }
    m_areas.push_back(area);
}

void QVManagementGroup::AddAlignment(QVAlignment* alignment)
{
    if (!alignment)
    {
        zvl_err_log(kSource, kLineAddAlignment, "");
        return;
    }
    m_alignments.push_back(alignment);
}

void QVManagementGroup::AddRegion(QVRegion* region)
{
    if (!region)
    {
        zvl_err_log(kSource, kLineAddRegion, "");
        return;
    }
    m_regions.push_back(region);
}

void QVManagementGroup::CopyFrom(const QVManagementGroup& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetSecondName(source.GetSecondName());
    m_id = source.m_id;
    SetName(source.GetName());
    m_code = source.m_code;
    m_areas.clear();
    m_alignments.clear();
    m_regions.clear();
    for (QVArea* area : source.m_areas)
    {
        // With a cloner, an area that gets no copy is dropped, so the new list can be shorter than
        // the source's; alignments and regions follow the same rule.
        if (QVArea* copy = cloner ? CloneDatasetObject(cloner, area) : area)
            m_areas.push_back(copy);
    }
    for (QVAlignment* alignment : source.m_alignments)
    {
        if (QVAlignment* copy = cloner ? CloneDatasetObject(cloner, alignment) : alignment)
            m_alignments.push_back(copy);
    }
    for (QVRegion* region : source.m_regions)
    {
        if (QVRegion* copy = cloner ? CloneDatasetObject(cloner, region) : region)
            m_regions.push_back(copy);
    }
}

std::shared_ptr<QVManagementGroup> QVManagementGroup::Clone() const
{
    auto copy = std::make_shared<QVManagementGroup>();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVManagementPropertySet

std::int32_t QVManagementPropertySet::GetInteger(int index) const
{
    switch (index)
    {
    case 1: return m_integer1;
    case 2: return m_integer2;
    case 3: return m_integer3;
    // The cast narrows slot 4 to 32 bits; a value beyond that range does not come back whole.
    case 4: return static_cast<std::int32_t>(m_integer4);
    case 5: return m_integer5;
    default: return 0;
    }
}

void QVManagementPropertySet::SetInteger(int index, std::int64_t value)
{
    switch (index)
    {
    case 1: m_integer1 = static_cast<std::int32_t>(value); break;
    case 2: m_integer2 = static_cast<std::int32_t>(value); break;
    case 3: m_integer3 = static_cast<std::int32_t>(value); break;
    // Slot 4 takes the 64-bit value without a cast, while the others are narrowed to 32 bits
    // first. An index outside 1 to 5 changes nothing.
    case 4: m_integer4 = value; break;
    case 5: m_integer5 = static_cast<std::int32_t>(value); break;
    default: break;
    }
}

// Copies plain values and no references to other objects, so the cloner goes unused.
void QVManagementPropertySet::CopyFrom(const QVManagementPropertySet& source, QVDataCloner*)
{
    if (&source == this)
        return;
    SetSecondName(source.GetSecondName());
    m_id = source.m_id;
    SetName(source.GetName());
    m_text = source.m_text;
    m_integer1 = source.m_integer1;
    m_integer2 = source.m_integer2;
    m_integer3 = source.m_integer3;
    m_integer4 = source.m_integer4;
    m_integer5 = source.m_integer5;
    for (int i = 0; i < 3; ++i)
        m_values[i] = source.m_values[i];
}

std::shared_ptr<QVManagementPropertySet> QVManagementPropertySet::Clone() const
{
    auto copy = std::make_shared<QVManagementPropertySet>();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVManagementAssignment

bool QVManagementAssignment::GetPoint(std::uint64_t index, QVManagementPoint& out) const
{
    // On a bad index out keeps what it held, so callers must look at the answer before using it.
    if (index >= m_points.size())
    {
        zvl_err_log(kSource, kLineAssignmentPoint, "");
        return false;
    }
    out = m_points[index];
    return true;
}

void QVManagementAssignment::CopyFrom(const QVManagementAssignment& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    m_id = source.m_id;
    m_points = source.m_points;
    // With a cloner, a group or property set that cannot be copied leaves the reference empty;
    // QVManagementStore::AddAssignment refuses an assignment in that state.
    m_group = cloner ? CloneShared(cloner, source.m_group) : source.m_group;
    m_propertySet = cloner ? CloneShared(cloner, source.m_propertySet) : source.m_propertySet;
}

std::shared_ptr<QVManagementAssignment> QVManagementAssignment::Clone() const
{
    auto copy = std::make_shared<QVManagementAssignment>(m_group, m_propertySet);
    copy->CopyFrom(*this, nullptr);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVManagementItem

void QVManagementItem::AddChild(const std::shared_ptr<QVManagementItem>& child)
{
    // Walks everything below the child with an explicit stack. Where A has child B and B has child
    // C, adding A to C visits A, B and then C itself, so the call is logged and nothing changes.
    // Adding an item to itself ends at the first step. The child's parent is not set here;
    // LinkParents does that.
    if (!child)
    {
        zvl_err_log(kSource, kLineAddChild, "");
        return;
    }
    // The item itself or one of the child's descendants would close a loop.
    std::vector<const QVManagementItem*> pending{child.get()};
    // Marks items already walked, so one reachable along two paths is expanded once.
    std::unordered_set<const QVManagementItem*> seen;
    while (!pending.empty())
    {
        const QVManagementItem* item = pending.back();
        pending.pop_back();
        if (item == this)
        {
            zvl_err_log(kSource, kLineAddChildCycle, "");
            return;
        }
        if (!seen.insert(item).second)
            continue;
        for (const auto& reference : item->m_children)
        {
            if (auto next = reference.lock())
                pending.push_back(next.get());
        }
    }
    m_children.push_back(child);
}

std::weak_ptr<QVManagementItem> QVManagementItem::GetChild(std::uint64_t index) const
{
    // An index out of range gives an empty reference, whose lock() is null just like that of a
    // child no longer alive, so one test covers both.
    return index < m_children.size() ? m_children[index] : std::weak_ptr<QVManagementItem>();
}

void QVManagementItem::AddAssignment(const std::shared_ptr<QVManagementAssignment>& assignment)
{
    if (!assignment)
    {
        zvl_err_log(kSource, kLineAddAssignment, "");
        return;
    }
    m_assignments.push_back(assignment);
}

std::shared_ptr<QVManagementAssignment> QVManagementItem::GetAssignment(std::uint64_t index) const
{
    return index < m_assignments.size() ? m_assignments[index] : nullptr;
}

std::shared_ptr<QVManagementAssignment> QVManagementItem::FindAssignmentById(const QVManagementId& id) const
{
    return FindById(m_assignments, id);
}

bool QVManagementItem::GetPoint(std::uint64_t index, QVManagementPoint& out) const
{
    if (index >= m_points.size())
    {
        zvl_err_log(kSource, kLineItemPoint, "");
        return false;
    }
    out = m_points[index];
    return true;
}

void QVManagementItem::SetStatus(std::int32_t status, const zvl::DateTime* date)
{
    m_status = status;
    // Without a date, or with a status below 2, the stored date stays. Take status 2 with a date,
    // then 1, then 3 without a date: GetStatusDate answers false at 1 and gives the first date
    // again at 3.
    if (status >= 2 && date)
        m_statusDate = *date;
}

bool QVManagementItem::GetStatusDate(zvl::DateTime& out) const
{
    if (m_status < 2)
        return false;
    out = m_statusDate;
    return true;
}

void QVManagementItem::CopyFrom(const QVManagementItem& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetSecondName(source.GetSecondName());
    m_id = source.m_id;
    SetName(source.GetName());
    // With a cloner the parent is left alone, since the source's parent belongs to the source
    // side; LinkParents on the target store sets it from the child lists.
    if (!cloner)
        m_parent = source.m_parent;

    m_children.clear();
    m_children.reserve(source.m_children.size());
    for (const auto& child : source.m_children)
    {
        if (!cloner)
        {
            m_children.push_back(child);
            continue;
        }
        if (auto held = child.lock())
        {
            // The reference straight from the copy's own, without a shared pointer in between.
            if (QVManagementItem* copy = cloner->CloneObject(held.get()))
            {
                // weak_from_this does not throw when the copy has no shared owner but gives an
                // expired reference, which is dropped here.
                if (std::weak_ptr<QVManagementItem> reference = copy->weak_from_this(); !reference.expired())
                    m_children.push_back(std::move(reference));
            }
        }
    }

    m_dateTime1 = source.m_dateTime1;
    m_dateTime2 = source.m_dateTime2;
    m_extraValue = source.m_extraValue;

    m_assignments.clear();
    m_assignments.reserve(source.m_assignments.size());
    for (const auto& assignment : source.m_assignments)
    {
        auto copy = cloner ? CloneShared(cloner, assignment) : assignment;
        if (copy)
            m_assignments.push_back(std::move(copy));
    }

    m_status = source.m_status;
    // Below status 2 GetStatusDate hides the date, so the one this item already had can stay
    // unseen.
    if (source.m_status >= 2)
        m_statusDate = source.m_statusDate;
    m_code = source.m_code;
    m_text = source.m_text;
    m_dateTime3 = source.m_dateTime3;
    m_dateTime4 = source.m_dateTime4;
    m_group = cloner ? CloneShared(cloner, source.m_group) : source.m_group;
    m_propertySet = cloner ? CloneShared(cloner, source.m_propertySet) : source.m_propertySet;
    m_points = source.m_points;
}

std::shared_ptr<QVManagementItem> QVManagementItem::Clone() const
{
    auto copy = std::make_shared<QVManagementItem>();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Links

void QVManagementItemLink::CopyFrom(const QVManagementItemLink& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    m_code = source.m_code;
    m_extraValue1 = source.m_extraValue1;
    m_extraValue2 = source.m_extraValue2;
    // An empty item in the source leaves the one held here in place, while an item the cloner
    // cannot copy empties it. The same holds for the groups of QVManagementGroupLink.
    if (source.m_itemB)
        m_itemB = cloner ? CloneShared(cloner, source.m_itemB) : source.m_itemB;
    if (source.m_itemA)
        m_itemA = cloner ? CloneShared(cloner, source.m_itemA) : source.m_itemA;
}

std::shared_ptr<QVManagementItemLink> QVManagementItemLink::Clone() const
{
    auto copy = std::make_shared<QVManagementItemLink>(m_itemA, m_itemB);
    copy->CopyFrom(*this, nullptr);
    return copy;
}

void QVManagementGroupLink::CopyFrom(const QVManagementGroupLink& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    for (int i = 0; i < 3; ++i)
    {
        m_values[i] = source.m_values[i];
        m_valueSet[i] = source.m_valueSet[i];
    }
    m_flag = source.m_flag;
    if (source.m_groupA)
        m_groupA = cloner ? CloneShared(cloner, source.m_groupA) : source.m_groupA;
    if (source.m_groupB)
        m_groupB = cloner ? CloneShared(cloner, source.m_groupB) : source.m_groupB;
}

std::shared_ptr<QVManagementGroupLink> QVManagementGroupLink::Clone() const
{
    auto copy = std::make_shared<QVManagementGroupLink>(m_groupA, m_groupB);
    copy->CopyFrom(*this, nullptr);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVManagementStore

QVManagementStore::~QVManagementStore()
{
    // Users go before what they use: links before items, items before assignments, assignments
    // before property sets and groups. An object with another shared owner outlives the store.
    m_groupLinks.clear();
    m_itemLinks.clear();
    m_items.clear();
    m_assignments.clear();
    m_propertySets.clear();
    m_groups.clear();
}

bool QVManagementStore::AddGroup(const std::shared_ptr<QVManagementGroup>& group)
{
    // The store's Add methods refuse quietly, answering false without a log entry, and do not
    // check for an id already present; FindGroupById then answers the earlier one.
    if (!group || group->GetName().IsEmpty())
        return false;
    m_groups.push_back(group);
    return true;
}

bool QVManagementStore::AddPropertySet(const std::shared_ptr<QVManagementPropertySet>& set)
{
    if (!set || set->GetName().IsEmpty())
        return false;
    m_propertySets.push_back(set);
    return true;
}

bool QVManagementStore::AddAssignment(const std::shared_ptr<QVManagementAssignment>& assignment)
{
    if (!assignment || !assignment->GetGroup() || !assignment->GetPropertySet())
        return false;
    m_assignments.push_back(assignment);
    return true;
}

bool QVManagementStore::AddItem(const std::shared_ptr<QVManagementItem>& item)
{
    if (!item || item->GetName().IsEmpty())
        return false;
    m_items.push_back(item);
    return true;
}

bool QVManagementStore::AddItemLink(const std::shared_ptr<QVManagementItemLink>& link)
{
    if (!link || !link->GetItemA() || !link->GetItemB())
        return false;
    m_itemLinks.push_back(link);
    return true;
}

bool QVManagementStore::AddGroupLink(const std::shared_ptr<QVManagementGroupLink>& link)
{
    // Unlike an item link, a group link also needs a second name.
    if (!link || link->GetSecondName().IsEmpty() || !link->GetGroupA() || !link->GetGroupB())
        return false;
    m_groupLinks.push_back(link);
    return true;
}

std::shared_ptr<QVManagementGroup> QVManagementStore::FindGroupById(const QVManagementId& id) const
{
    return FindById(m_groups, id);
}

std::shared_ptr<QVManagementPropertySet> QVManagementStore::FindPropertySetById(const QVManagementId& id) const
{
    return FindById(m_propertySets, id);
}

std::shared_ptr<QVManagementAssignment> QVManagementStore::FindAssignmentById(const QVManagementId& id) const
{
    return FindById(m_assignments, id);
}

std::shared_ptr<QVManagementItem> QVManagementStore::FindItemById(const QVManagementId& id) const
{
    return FindById(m_items, id);
}

void QVManagementStore::CloneAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    // Lives until the end of the method, so it spans all the copying below.
    QVDataCloner::ManagementCopyScope scope(*cloner);
    cloner->ReserveCopies(m_groups.size() + m_propertySets.size() + m_assignments.size() + m_items.size() +
                          m_itemLinks.size() + m_groupLinks.size());
    // What others refer to comes first, so that copies of groups and property sets exist by the
    // time assignments, items and links look for them.
    for (const auto& o : m_groups)
        cloner->CloneObject(o.get());
    for (const auto& o : m_propertySets)
        cloner->CloneObject(o.get());
    for (const auto& o : m_assignments)
        cloner->CloneObject(o.get());
    for (const auto& o : m_items)
        cloner->CloneObject(o.get());
    // Each link reads the copies of two items, wherever they lie: load them a few links ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < m_itemLinks.size(); ++i)
    {
        // A link is announced twice, sixteen ahead with false and eight ahead with true: link 16
        // at i = 0 and i = 8, then cloned at i = 16. Adding to i instead of subtracting from
        // size() keeps short lists right, where an unsigned 5 - 16 would wrap to a huge number.
        if (i + 2 * kAhead < m_itemLinks.size())
            cloner->PrefetchItemLink(m_itemLinks[i + 2 * kAhead].get(), false);
        if (i + kAhead < m_itemLinks.size())
            cloner->PrefetchItemLink(m_itemLinks[i + kAhead].get(), true);
        cloner->CloneObject(m_itemLinks[i].get());
    }
    for (const auto& o : m_groupLinks)
        cloner->CloneObject(o.get());
}

void QVManagementStore::LinkParents()
{
    // Needs the items and their child lists in place, so run it after they are filled or cloned.
    // Where two items list the same child, the later item in the store becomes its parent; an item
    // in no child list keeps the parent it had.
    for (const auto& item : m_items)
    {
        if (!item)
            continue;
        for (int i = 0; i < item->GetChildCount(); ++i)
        {
            if (auto child = item->GetChild(static_cast<std::uint64_t>(i)).lock())
                child->SetParent(item);
        }
    }
}

} // namespace zvl::qv
