// Management copies through the cloner, checked against a plain model of the copy: every copy is
// found by walking the target lists, and every parent is re-derived over the whole target store
// after each item or item link that joins it.
#include "qvUtils/QVDataCloner.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVManagement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace zvl::qv;

namespace {

// The order carries meaning: ListSize lays out its counts in it, the whole-store copy goes through
// the lists in it, and Model::Clone treats the kinds up to kItem as those found by identifier.
// kKinds is the count and sizes the model's list array.
enum Kind
{
    kGroup,
    kSet,
    kAssignment,
    kItem,
    kItemLink,
    kGroupLink,
    kKinds
};

// What the model needs of one real object, its references as addresses.
struct View
{
    QVManagementId id;
    zvl::WString name;
    zvl::WString secondName;
    std::vector<const void*> children;
    const void* parent = nullptr;
    std::vector<const void*> assignments;
    const void* group = nullptr;
    const void* set = nullptr;
    const void* a = nullptr;
    const void* b = nullptr;
};

// The pointer must really lead to an object of the given kind, because the casts from void are
// unchecked.
View Read(Kind kind, const void* p)
{
    View v;
    switch (kind)
    {
    case kGroup:
    {
        const auto* g = static_cast<const QVManagementGroup*>(p);
        v.id = g->GetId();
        v.name = g->GetName();
        break;
    }
    case kSet:
    {
        const auto* s = static_cast<const QVManagementPropertySet*>(p);
        v.id = s->GetId();
        v.name = s->GetName();
        break;
    }
    case kAssignment:
    {
        const auto* s = static_cast<const QVManagementAssignment*>(p);
        v.id = s->GetId();
        v.name = s->GetName();
        v.group = s->GetGroup().get();
        v.set = s->GetPropertySet().get();
        break;
    }
    case kItem:
    {
        const auto* item = static_cast<const QVManagementItem*>(p);
        v.id = item->GetId();
        v.name = item->GetName();
        // Children are held weakly, so one that has expired is left out here, and the view may
        // list fewer children than GetChildCount reports. The lock ends with each pass; only the
        // address is kept.
        for (int i = 0; i < item->GetChildCount(); ++i)
        {
            if (auto child = item->GetChild(static_cast<std::uint64_t>(i)).lock())
                v.children.push_back(child.get());
        }
        v.parent = item->GetParent().lock().get();
        for (int i = 0; i < item->GetAssignmentCount(); ++i)
            v.assignments.push_back(item->GetAssignment(static_cast<std::uint64_t>(i)).get());
        v.group = item->GetGroup().get();
        v.set = item->GetPropertySet().get();
        break;
    }
    case kItemLink:
    {
        const auto* link = static_cast<const QVManagementItemLink*>(p);
        v.name = link->GetName();
        v.a = link->GetItemA().get();
        v.b = link->GetItemB().get();
        break;
    }
    default:
    {
        const auto* link = static_cast<const QVManagementGroupLink*>(p);
        v.name = link->GetName();
        v.secondName = link->GetSecondName();
        v.a = link->GetGroupA().get();
        v.b = link->GetGroupB().get();
        break;
    }
    }
    return v;
}

// Takes the kind as an int so that loops over 0 to kKinds - 1 can pass their counter. The address
// returned is usable only while something, normally the store, keeps the object alive.
const void* ListAt(const QVManagementStore& store, int kind, int i)
{
    const auto index = static_cast<std::uint64_t>(i);
    switch (kind)
    {
    case kGroup: return store.GetGroup(index).get();
    case kSet: return store.GetPropertySet(index).get();
    case kAssignment: return store.GetAssignment(index).get();
    case kItem: return store.GetItem(index).get();
    case kItemLink: return store.GetItemLink(index).get();
    default: return store.GetGroupLink(index).get();
    }
}

int ListSize(const QVManagementStore& store, int kind)
{
    // Indexed by Kind, so the entries must stay in the order of the enumerators.
    const int sizes[kKinds] = {store.GetGroupCount(),      store.GetPropertySetCount(), store.GetAssignmentCount(),
                               store.GetItemCount(),       store.GetItemLinkCount(),    store.GetGroupLinkCount()};
    return sizes[kind];
}

// The cast to the exact type picks the CloneObject overload. The const_cast is needed because the
// views hold const addresses while these calls are made with pointers to non-const objects.
const void* CloneReal(QVDataCloner& cloner, Kind kind, const void* p)
{
    void* object = const_cast<void*>(p);
    switch (kind)
    {
    case kGroup: return cloner.CloneObject(static_cast<QVManagementGroup*>(object));
    case kSet: return cloner.CloneObject(static_cast<QVManagementPropertySet*>(object));
    case kAssignment: return cloner.CloneObject(static_cast<QVManagementAssignment*>(object));
    case kItem: return cloner.CloneObject(static_cast<QVManagementItem*>(object));
    case kItemLink: return cloner.CloneObject(static_cast<QVManagementItemLink*>(object));
    default: return cloner.CloneObject(static_cast<QVManagementGroupLink*>(object));
    }
}

// The copy as its rules read, on nodes: finds walk the target lists, parents are linked over the
// whole store after each item or item link that joins it.
class Model
{
public:
    // References are indices into m_nodes, with -1 for none, since a model copy has no address
    // yet. In such a copy, the addresses inside `fields` are still those of the source object;
    // only its identifier and names are compared, and the indices stand for its references.
    struct Node
    {
        Kind kind;
        View fields;
        std::vector<int> children;
        int parent = -1;
        std::vector<int> assignments;
        int group = -1;
        int set = -1;
        int a = -1;
        int b = -1;
        // Null in a model copy until Bind pairs it with the object the cloner made.
        const void* real = nullptr;
    };

    // Keeps a reference to the target store, which must outlive the model. The lists start empty,
    // so Refresh has to run before the first Clone.
    explicit Model(const QVManagementStore& target) : m_target(target) {}

    // The node of a real object, read (with what it refers to) when first met.
    int NodeOf(Kind kind, const void* p)
    {
        if (!p)
            return -1;
        if (auto it = m_nodeOf.find(p); it != m_nodeOf.end())
            return it->second;
        // The node is entered in m_nodeOf before its references are read, which ends the recursion
        // on loops. A child read from its parent leads back to the parent, finds it in the map and
        // takes its index instead of reading it again.
        const int n = static_cast<int>(m_nodes.size());
        m_nodes.push_back(Node{kind, {}, {}, -1, {}, -1, -1, -1, -1, p});
        m_nodeOf[p] = n;
        ReadNode(n);
        return n;
    }

    // Takes the real state over: the target's lists and every known object's fields.
    void Refresh()
    {
        // The size is asked for on each pass because ReadNode can append nodes for objects not met
        // before.
        for (int n = 0; n < static_cast<int>(m_nodes.size()); ++n)
        {
            if (m_nodes[static_cast<std::size_t>(n)].real)
                ReadNode(n);
        }
        for (int k = 0; k < kKinds; ++k)
        {
            m_lists[k].clear();
            for (int i = 0; i < ListSize(m_target, k); ++i)
                m_lists[k].push_back(NodeOf(static_cast<Kind>(k), ListAt(m_target, k, i)));
        }
    }

    // Returns the node of the copy, or -1 for no source. An earlier answer comes first, then the
    // first object of the target list with the same identifier, and only then a new copy. The
    // order of the recursive calls decides the order in which new copies join the lists, which
    // Verify compares by position.
    int Clone(int s)
    {
        if (s < 0)
            return -1;
        if (auto it = m_copies.find(s); it != m_copies.end())
            return it->second;
        // Taken by value, because the recursive calls append to m_nodes and would leave a
        // reference into it dangling.
        const Node source = m_nodes[static_cast<std::size_t>(s)];
        // Links carry no identifier, so they are never merged, only remembered through m_copies.
        if (source.kind <= kItem)
        {
            // The walk stops at the first match, so among duplicates the earliest in the list
            // wins. Default identifiers match each other like any others.
            for (int t : m_lists[source.kind])
            {
                if (Get(t).fields.id == source.fields.id)
                {
                    m_copies[s] = t;
                    return t;
                }
            }
        }
        const int c = static_cast<int>(m_nodes.size());
        // The copy starts without a parent even if its source has one; LinkParents is what gives
        // it one.
        m_nodes.push_back(Node{source.kind, source.fields, {}, -1, {}, -1, -1, -1, -1, nullptr});
        // Recorded before the references are followed, so that a loop back to this source finds
        // the copy under construction. The copy is not in its list yet: if item P and its child Q
        // share identifier 1 and the target has no such item, Q finds nothing, gets its own copy
        // and is listed first, and P's copy follows as a second entry under 1.
        m_copies[s] = c;
        switch (source.kind)
        {
        case kAssignment:
            // Here and below the result is stored through a fresh Get(c). The right side of an
            // assignment is evaluated first, so the node is looked up after Clone may have moved
            // m_nodes; a reference to it taken earlier would dangle.
            Get(c).group = Clone(source.group);
            Get(c).set = Clone(source.set);
            break;
        case kItem:
            // Children go before assignments, group and property set. A new child therefore stands
            // in the item list ahead of the item that lists it.
            for (int child : source.children)
            {
                if (int copy = Clone(child); copy >= 0)
                    Get(c).children.push_back(copy);
            }
            for (int assignment : source.assignments)
            {
                if (int copy = Clone(assignment); copy >= 0)
                    Get(c).assignments.push_back(copy);
            }
            Get(c).group = Clone(source.group);
            Get(c).set = Clone(source.set);
            break;
        case kItemLink:
        case kGroupLink:
            // An item link copies end B first, a group link end A first. This shows when both ends
            // are new: a single item link from X to Y puts the copy of Y into the item list before
            // that of X.
            if (source.kind == kItemLink && source.b >= 0)
                Get(c).b = Clone(source.b);
            if (source.a >= 0)
                Get(c).a = Clone(source.a);
            if (source.kind == kGroupLink && source.b >= 0)
                Get(c).b = Clone(source.b);
            break;
        default: break;
        }
        // A copy that fails the check stays out of the lists but remains in m_copies, so other
        // copies may still refer to it.
        if (Valid(Get(c)))
        {
            m_lists[source.kind].push_back(c);
            // The relinking covers the whole list and not just the new entry, so it can also
            // replace parents set by hand on older items.
            if (source.kind == kItem || source.kind == kItemLink)
                LinkParents();
        }
        return c;
    }

    // Positions in the target depend on this order, so it has to be the order in which the real
    // store's CloneAll goes through its lists.
    void CloneAll(const QVManagementStore& store)
    {
        for (int k = 0; k < kKinds; ++k)
        {
            for (int i = 0; i < ListSize(store, k); ++i)
                Clone(NodeOf(static_cast<Kind>(k), ListAt(store, k, i)));
        }
    }

    // Compares the real target and copies with the model's, binding each new model copy to the
    // real object in its place. `label` names the step in failures.
    void Verify(QVDataCloner& cloner, const std::string& label)
    {
        // Lists are paired by position first, which gives most new copies their real object. The
        // assertions return from this function only, so callers have to wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        for (int k = 0; k < kKinds; ++k)
        {
            ASSERT_EQ(ListSize(m_target, k), static_cast<int>(m_lists[k].size())) << label << " kind " << k;
            for (int i = 0; i < ListSize(m_target, k); ++i)
                ASSERT_TRUE(Bind(m_lists[k][static_cast<std::size_t>(i)], ListAt(m_target, k, i)))
                    << label << " kind " << k << " at " << i;
        }
        // Copies outside the lists (refused by the store) are reached through the cloner's answers.
        for (const auto& [s, c] : m_copies)
        {
            const Node& source = Get(s);
            // Asking the cloner again for a source it has already copied must give the same
            // object. This holds the cloner to the model's memory of earlier copies and also binds
            // the copies no list holds.
            ASSERT_TRUE(Bind(c, CloneReal(cloner, source.kind, source.real))) << label << " copy of " << s;
        }
        // Counted a second time to show that the repeated questions above added nothing to the
        // target.
        for (int k = 0; k < kKinds; ++k)
            ASSERT_EQ(ListSize(m_target, k), static_cast<int>(m_lists[k].size())) << label;
        // Covers source objects as well as target ones, so a copy that altered its source, for
        // instance by giving it another parent, fails here too.
        for (int n = 0; n < static_cast<int>(m_nodes.size()); ++n)
            ASSERT_TRUE(Same(n)) << label << " node " << n;
    }

    Node& Get(int n) { return m_nodes[static_cast<std::size_t>(n)]; }

private:
    // Mirrors what the store is expected to accept. An assignment needs both references but no
    // name, an item link both ends, a group link its second name and both ends, and the remaining
    // kinds a name.
    static bool Valid(const Node& n)
    {
        switch (n.kind)
        {
        case kAssignment: return n.group >= 0 && n.set >= 0;
        case kItemLink: return n.a >= 0 && n.b >= 0;
        case kGroupLink: return !n.fields.secondName.IsEmpty() && n.a >= 0 && n.b >= 0;
        default: return !n.fields.name.IsEmpty();
        }
    }

    void ReadNode(int n)
    {
        const Kind kind = Get(n).kind;
        View v = Read(kind, Get(n).real);
        // The ends of a group link are groups and those of an item link are items. For other kinds
        // both addresses are null and the choice has no effect.
        const Kind linked = kind == kGroupLink ? kGroup : kItem;
        std::vector<int> children;
        for (const void* child : v.children)
            children.push_back(NodeOf(kItem, child));
        std::vector<int> assignments;
        for (const void* assignment : v.assignments)
            assignments.push_back(NodeOf(kAssignment, assignment));
        const int parent = NodeOf(kItem, v.parent);
        const int group = NodeOf(kGroup, v.group);
        const int set = NodeOf(kSet, v.set);
        const int a = NodeOf(linked, v.a);
        const int b = NodeOf(linked, v.b);
        // Taken only after the last NodeOf call, since each of those may grow m_nodes and move its
        // elements.
        Node& node = Get(n);
        node.fields = v;
        node.children = children;
        node.assignments = assignments;
        node.parent = parent;
        node.group = group;
        node.set = set;
        node.a = a;
        node.b = b;
    }

    // Later items overwrite earlier ones: if the items at positions 0 and 1 both list C, C ends
    // with the item at 1 as parent. An item that no stored item lists keeps the parent it had, and
    // listed children are linked even when they are in no list themselves.
    void LinkParents()
    {
        for (int item : m_lists[kItem])
        {
            for (int child : Get(item).children)
                Get(child).parent = item;
        }
    }

    // Keeps the pairing of nodes and real objects one to one. Two missing references agree, while
    // one missing does not. An address already known under another node is refused, which catches
    // a cloner that reused an object where the model made a new copy, or the reverse.
    bool Bind(int n, const void* real)
    {
        if (n < 0 || !real)
            return n < 0 && !real;
        Node& node = Get(n);
        if (node.real)
            return node.real == real;
        if (m_nodeOf.count(real))
            return false;
        node.real = real;
        m_nodeOf[real] = n;
        return true;
    }

    // The real object of a node against the node; binds the nodes it refers to on the way.
    bool Same(int n)
    {
        const Node node = Get(n);
        if (!node.real)
            return false;
        // Read afresh, so that the node, which holds what the model predicted, is compared with
        // the object as it is now.
        const View v = Read(node.kind, node.real);
        if (!(v.id == node.fields.id) || v.name != node.fields.name || v.secondName != node.fields.secondName)
            return false;
        if (v.children.size() != node.children.size() || v.assignments.size() != node.assignments.size())
            return false;
        for (std::size_t i = 0; i < v.children.size(); ++i)
        {
            if (!Bind(node.children[i], v.children[i]))
                return false;
        }
        for (std::size_t i = 0; i < v.assignments.size(); ++i)
        {
            if (!Bind(node.assignments[i], v.assignments[i]))
                return false;
        }
        return Bind(node.parent, v.parent) && Bind(node.group, v.group) && Bind(node.set, v.set) &&
               Bind(node.a, v.a) && Bind(node.b, v.b);
    }

    const QVManagementStore& m_target;
    std::vector<Node> m_nodes;
    // The reverse of Node::real; the two are set together. Addresses serve as keys, so an object
    // freed during the model's life could have its address taken by another and be mistaken for
    // it.
    std::map<const void*, int> m_nodeOf;
    // From source node to copy node. Several sources may share a copy when they were merged by
    // identifier.
    std::map<int, int> m_copies;
    std::vector<int> m_lists[kKinds];
};

// Random stores whose identifiers come from a small pool, so that lists hold duplicates and the
// target holds objects of the source's identifiers.
class StoreMaker
{
public:
    explicit StoreMaker(unsigned seed) : m_rng(seed) {}

    // Five results are possible: the default identifier for 0, and otherwise the pick written into
    // the first byte if odd or the last if even. A pick of 3 sets bytes[0] to 3, and a pick of 4
    // sets bytes[15] to 4, so identifiers can differ at either end.
    QVManagementId Id()
    {
        QVManagementId id;
        const int pick = Below(5);
        if (pick > 0)
            id.bytes[pick % 2 ? 0 : 15] = static_cast<std::uint8_t>(pick);
        return id;
    }

    // Gives 0 to n - 1. n must be above zero, as the remainder by zero is undefined.
    int Below(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    template <class T>
    std::shared_ptr<T> Named(const wchar_t* prefix)
    {
        auto object = std::make_shared<T>();
        // The counter is shared by all prefixes and never reset, so two objects of one maker do
        // not get the same name even when their identifiers are equal. A copy merged into the
        // wrong object thus shows by its name.
        object->SetName(zvl::WString::Format(L"%ls%d", prefix, m_counter++));
        object->SetId(Id());
        return object;
    }

    // Fills the store; objects are named after the prefix.
    void Fill(QVManagementStore& store, const wchar_t* prefix, int scale)
    {
        std::vector<std::shared_ptr<QVManagementGroup>> groups;
        std::vector<std::shared_ptr<QVManagementPropertySet>> sets;
        std::vector<std::shared_ptr<QVManagementAssignment>> assignments;
        // The bound is drawn once, in the initializer. Adding 1 guarantees at least one group, and
        // likewise a property set and an item below, so picks from those lists are not null. With
        // scale 2 there are 1 or 2 groups and 1 to 6 items.
        for (int i = Below(scale) + 1; i > 0; --i)
        {
            groups.push_back(Named<QVManagementGroup>(prefix));
            store.AddGroup(groups.back());
        }
        for (int i = Below(scale) + 1; i > 0; --i)
        {
            sets.push_back(Named<QVManagementPropertySet>(prefix));
            store.AddPropertySet(sets.back());
        }
        for (int i = Below(scale); i > 0; --i)
        {
            auto assignment = std::make_shared<QVManagementAssignment>(Pick(groups), Pick(sets));
            assignment->SetName(zvl::WString::Format(L"%lsA%d", prefix, m_counter++));
            assignment->SetId(Id());
            assignments.push_back(assignment);
            store.AddAssignment(assignment);
        }
        // A forest (children listed by earlier-made items, some by two), filed in shuffled order.
        std::vector<std::shared_ptr<QVManagementItem>> items;
        for (int i = Below(3 * scale) + 1; i > 0; --i)
        {
            auto item = Named<QVManagementItem>(prefix);
            // The new item is not in `items` yet, so it can become neither its own child nor an
            // ancestor of the item that lists it.
            if (!items.empty() && Chance(70))
                Pick(items)->AddChild(item);
            if (!items.empty() && Chance(10))
                Pick(items)->AddChild(item);
            if (!assignments.empty() && Chance(40))
                item->AddAssignment(Pick(assignments));
            if (Chance(50))
                item->SetGroup(Pick(groups));
            if (Chance(50))
                item->SetPropertySet(Pick(sets));
            items.push_back(item);
        }
        for (auto& item : items)
        {
            if (Chance(8))
            {
                // An unnamed child no store takes, and one that is gone.
                auto unnamed = std::make_shared<QVManagementItem>();
                // With an identifier from the pool, the unnamed child may merge into a target
                // item. If it does not, its copy has no name and stays outside the lists, which is
                // the case Verify reaches through the cloner.
                unnamed->SetId(Id());
                item->AddChild(unnamed);
                // Held here because the item's reference to a child does not keep it alive;
                // otherwise this child would expire like the next one.
                m_keep.push_back(unnamed);
                item->AddChild(std::make_shared<QVManagementItem>());
            }
        }
        std::vector<std::shared_ptr<QVManagementItem>> order = items;
        // A child may be filed before or after the item that lists it, so its parent cannot be
        // settled by looking at one newly filed item alone. The shuffle's use of the random
        // numbers is up to the standard library, so a seed need not give the same store with
        // another library.
        std::shuffle(order.begin(), order.end(), m_rng);
        for (const auto& item : order)
            store.AddItem(item);
        for (int i = Below(scale); i > 0; --i)
        {
            // The two ends are picked independently and may be the same item.
            auto link = std::make_shared<QVManagementItemLink>(Pick(items), Pick(items));
            link->SetName(zvl::WString::Format(L"%lsL%d", prefix, m_counter++));
            store.AddItemLink(link);
        }
        for (int i = Below(3); i > 0; --i)
        {
            auto link = std::make_shared<QVManagementGroupLink>(Pick(groups), Pick(groups));
            // Only the second name is set, as that is the one a group link needs to be accepted.
            link->SetSecondName(zvl::WString::Format(L"%lsK%d", prefix, m_counter++));
            store.AddGroupLink(link);
        }
    }

    template <class T>
    std::shared_ptr<T> Pick(const std::vector<std::shared_ptr<T>>& list)
    {
        // The empty case is handled first because Below must not be given 0.
        return list.empty() ? nullptr : list[static_cast<std::size_t>(Below(static_cast<int>(list.size())))];
    }

private:
    std::mt19937 m_rng;
    int m_counter = 0;
    std::vector<std::shared_ptr<QVManagementItem>> m_keep;
};

// Tries again when the chosen list is empty, up to 20 times, and then returns null. `kind` is
// overwritten in any case and belongs to the result only if that is not null.
const void* RandomObject(StoreMaker& maker, const QVManagementStore& store, Kind& kind)
{
    for (int tries = 0; tries < 20; ++tries)
    {
        kind = static_cast<Kind>(maker.Below(kKinds));
        if (const int n = ListSize(store, kind); n > 0)
            return ListAt(store, kind, maker.Below(n));
    }
    return nullptr;
}

// A plug-in's change to the target between two copies.
void ChangeTarget(StoreMaker& maker, QVManagementStore& target)
{
    // The index is drawn from 0 to n, one past the last item. This keeps Below's argument above
    // zero for an empty target, and the null checks on the fetched objects let a draw without an
    // object pass as no change.
    const int n = target.GetItemCount();
    switch (maker.Below(4))
    {
    case 0:
        if (auto item = target.GetItem(static_cast<std::uint64_t>(maker.Below(n + 1))))
            item->SetId(maker.Id());
        break;
    case 1:
        if (auto group = target.GetGroup(static_cast<std::uint64_t>(maker.Below(target.GetGroupCount() + 1))))
            group->SetId(maker.Id());
        if (auto set = target.GetPropertySet(static_cast<std::uint64_t>(maker.Below(target.GetPropertySetCount() + 1))))
            set->SetId(maker.Id());
        if (auto a = target.GetAssignment(static_cast<std::uint64_t>(maker.Below(target.GetAssignmentCount() + 1))))
            a->SetId(maker.Id());
        break;
    case 2:
    {
        // A new item filed by hand, listed by a stored item or listing one.
        auto item = maker.Named<QVManagementItem>(L"H");
        // Fetched before the new item is filed, so the two cannot be the same. The child reference
        // is added only after AddItem, so filing the item cannot have taken it into account.
        auto other = target.GetItem(static_cast<std::uint64_t>(maker.Below(n + 1)));
        target.AddItem(item);
        if (other)
            maker.Chance(50) ? other->AddChild(item) : item->AddChild(other);
        break;
    }
    default:
        // Sets a parent that need not agree with the child lists. The item may even become its own
        // parent, or lose its parent when the second draw is n.
        if (auto item = target.GetItem(static_cast<std::uint64_t>(maker.Below(n + 1))))
            item->SetParent(target.GetItem(static_cast<std::uint64_t>(maker.Below(n + 1))));
        break;
    }
}

TEST(ManagementCopy, MatchesTheWalkAndTheParentRelinkingOverRandomStores)
{
    for (unsigned seed = 1; seed <= 300; ++seed)
    {
        StoreMaker maker(seed);
        QVDataOptions options;
        QVData source(options);
        QVData target(options);
        QVManagementStore later;
        // Runs from 2 to 8; seed 13, for example, gives 2 + 6 = 8.
        const int scale = 2 + static_cast<int>(seed % 7);
        maker.Fill(*source.GetManagement(), L"S", scale);
        maker.Fill(later, L"T", scale);
        // Every third seed starts with an empty target, where merges can happen only with copies
        // made during the run.
        if (seed % 3 != 0)
            maker.Fill(*target.GetManagement(), L"D", scale);
        // Parents the target's own linking would not give.
        if (target.GetManagement()->GetItemCount() > 1)
            target.GetManagement()->GetItem(0)->SetParent(target.GetManagement()->GetItem(1));

        QVDataCloner cloner(&source, &target);
        Model model(*target.GetManagement());
        // The model has to read the target and work out its copy before the real one runs. It
        // reads real objects when it first meets them, and afterwards it would take the cloner's
        // result for the starting state.
        model.Refresh();
        model.CloneAll(*source.GetManagement());
        source.GetManagement()->CloneAll(&cloner);
        const std::string label = "seed " + std::to_string(seed);
        ASSERT_NO_FATAL_FAILURE(model.Verify(cloner, label + " whole store"));

        // Single objects of another store, with a plug-in changing the target in between.
        for (int step = 0; step < 12; ++step)
        {
            // Changes are not checked by themselves. Several may pile up before the next copy, and
            // the Refresh that precedes it takes them all over.
            if (maker.Chance(40))
            {
                ChangeTarget(maker, *target.GetManagement());
                continue;
            }
            model.Refresh();
            if (maker.Chance(10))
            {
                model.CloneAll(later);
                later.CloneAll(&cloner);
            }
            else
            {
                Kind kind = kGroup;
                const void* object = RandomObject(maker, later, kind);
                if (!object)
                    continue;
                // The prediction is made before the real call. Its node may have no real object
                // yet, so the address is compared only after Verify has bound it.
                const int expected = model.Clone(model.NodeOf(kind, object));
                const void* copy = CloneReal(cloner, kind, object);
                ASSERT_NO_FATAL_FAILURE(model.Verify(cloner, label + " step " + std::to_string(step)));
                EXPECT_EQ(copy, model.Get(expected).real) << label << " step " << step;
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(model.Verify(cloner, label + " step " + std::to_string(step)));
        }
    }
}

// Merging by identifier finds the first object of the list under that identifier, also after a
// plug-in has given stored objects other identifiers between two copies by the same cloner.
TEST(ManagementCopy, MergesFollowIdentifiersChangedBetweenCopies)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    // Builds identifiers that differ in a single byte in the middle.
    const auto id = [](std::uint8_t byte) {
        QVManagementId made;
        made.bytes[7] = byte;
        return made;
    };
    const auto item = [](const wchar_t* name, const QVManagementId& itemId) {
        auto made = std::make_shared<QVManagementItem>();
        made->SetName(zvl::WString(name));
        made->SetId(itemId);
        return made;
    };
    QVManagementStore* held = target.GetManagement();
    auto first = item(L"First", id(1));
    auto second = item(L"Second", id(1));
    held->AddItem(first);
    held->AddItem(second);
    std::vector<std::shared_ptr<QVManagementItem>> sources;
    for (int i = 0; i < 40; ++i)
    {
        // Identifiers alternate between 1 and 2: even positions get 1 and odd ones 2, so
        // sources[38] has 1 and sources[39] has 2.
        sources.push_back(item(L"Source", id(static_cast<std::uint8_t>(i % 2 + 1))));
        source.GetManagement()->AddItem(sources.back());
    }

    QVDataCloner cloner(&source, &target);
    source.GetManagement()->CloneAll(&cloner);
    // Two held items and one copy. The 20 sources under 1 merge into `first`, the earlier of the
    // two holders; the first source under 2 finds nothing and is copied to position 2, and the
    // other 19 merge into that copy.
    ASSERT_EQ(held->GetItemCount(), 3);
    const std::shared_ptr<QVManagementItem> copyOf2 = held->GetItem(2);
    EXPECT_EQ(cloner.CloneObject(sources[0].get()), first.get());
    EXPECT_EQ(cloner.CloneObject(sources[1].get()), copyOf2.get());
    EXPECT_EQ(cloner.CloneObject(sources[38].get()), first.get());
    EXPECT_EQ(cloner.CloneObject(sources[39].get()), copyOf2.get());

    // The target now holds 3, 1 and 4 at positions 0 to 2. The three items below are new to the
    // cloner, so no remembered answer applies and each has to be looked up by the current
    // identifiers.
    first->SetId(id(3));
    copyOf2->SetId(id(4));
    auto one = item(L"One", id(1));
    auto two = item(L"Two", id(2));
    auto four = item(L"Four", id(4));
    // `first` has left identifier 1, so the search must now reach `second`.
    EXPECT_EQ(cloner.CloneObject(one.get()), second.get());
    // Nothing holds 2 any more, so a new copy is made and filed at position 3, although this
    // cloner found an object under 2 before.
    const QVManagementItem* twoCopy = cloner.CloneObject(two.get());
    EXPECT_NE(twoCopy, copyOf2.get());
    EXPECT_EQ(held->GetItem(3).get(), twoCopy);
    EXPECT_EQ(cloner.CloneObject(four.get()), copyOf2.get());
}

// The values a format plug-in fills are kept by a copy through the cloner and by Clone, and the
// references set on links lead to the copies.
TEST(ManagementCopy, PluginValuesAndLinkEndsAreKept)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    QVManagementStore* store = source.GetManagement();
    // Fills 16 consecutive bytes. The starts used below, 10, 40 and 80, give 10 to 25, 40 to 55
    // and 80 to 95, which do not overlap, so exchanged values are noticed.
    const auto value16 = [](std::uint8_t first) {
        zvl::Value16 v;
        for (int i = 0; i < 16; ++i)
            v.bytes[i] = static_cast<unsigned char>(first + i);
        return v;
    };
    // Four different values, so that a copy mixing up the date fields fails.
    const zvl::DateTime dates[4] = {zvl::DateTime(2024, 5, 1, 13, 4, 5), zvl::DateTime(2023, 1, 31, 0, 0, 0),
                                    zvl::DateTime(1999, 12, 31, 23, 59, 59), zvl::DateTime(2030, 7, 4, 6, 30, 0)};
    QVManagementId idA;
    idA.bytes[0] = 1;
    QVManagementId idB;
    idB.bytes[0] = 2;

    auto a = std::make_shared<QVManagementItem>();
    a->SetName(zvl::WString(L"A"));
    a->SetId(idA);
    a->SetDateTime1(dates[0]);
    a->SetDateTime2(dates[1]);
    a->SetDateTime3(dates[2]);
    a->SetDateTime4(dates[3]);
    a->SetExtraValue(value16(10));
    auto b = std::make_shared<QVManagementItem>();
    b->SetName(zvl::WString(L"B"));
    b->SetId(idB);
    store->AddItem(a);
    store->AddItem(b);
    auto link = std::make_shared<QVManagementItemLink>(nullptr, nullptr);
    // The ends are crossed against the filing order: A is the second item and B the first. Copies
    // that swapped the ends, or assigned them by position, would fail the checks at the end.
    link->SetItemA(b);
    link->SetItemB(a);
    link->SetExtraValue1(value16(40));
    link->SetExtraValue2(value16(80));
    ASSERT_TRUE(store->AddItemLink(link));
    auto g = std::make_shared<QVManagementGroup>();
    g->SetName(zvl::WString(L"G"));
    auto h = std::make_shared<QVManagementGroup>();
    h->SetName(zvl::WString(L"H"));
    // The same identifier as item `a`. Groups and items are searched in their own lists, so this
    // must not lead to a merge.
    h->SetId(idA);
    store->AddGroup(g);
    store->AddGroup(h);
    auto groupLink = std::make_shared<QVManagementGroupLink>(nullptr, nullptr);
    groupLink->SetSecondName(zvl::WString(L"K"));
    // Crossed like the item link: end A is the group filed second.
    groupLink->SetGroupA(h);
    groupLink->SetGroupB(g);
    ASSERT_TRUE(store->AddGroupLink(groupLink));

    const auto expectItemValues = [&](const QVManagementItem& copy) {
        EXPECT_EQ(copy.GetDateTime1(), dates[0]);
        EXPECT_EQ(copy.GetDateTime2(), dates[1]);
        EXPECT_EQ(copy.GetDateTime3(), dates[2]);
        EXPECT_EQ(copy.GetDateTime4(), dates[3]);
        EXPECT_EQ(copy.GetExtraValue(), value16(10));
    };
    expectItemValues(*a->Clone());
    auto linkClone = link->Clone();
    EXPECT_EQ(linkClone->GetExtraValue1(), value16(40));
    EXPECT_EQ(linkClone->GetExtraValue2(), value16(80));
    // Clone by itself keeps pointing at the original item, whereas a copy through the cloner must
    // point at the target's items, as checked below.
    EXPECT_EQ(linkClone->GetItemA(), b);

    QVDataCloner cloner(&source, &target);
    store->CloneAll(&cloner);
    QVManagementStore* copies = target.GetManagement();
    ASSERT_EQ(copies->GetItemCount(), 2);
    expectItemValues(*copies->GetItem(0));
    // `b` was given no dates, so its copy must not have picked up those of `a`.
    EXPECT_FALSE(copies->GetItem(1)->GetDateTime1().IsSet());
    ASSERT_EQ(copies->GetItemLinkCount(), 1);
    const auto linkCopy = copies->GetItemLink(0);
    EXPECT_EQ(linkCopy->GetExtraValue1(), value16(40));
    EXPECT_EQ(linkCopy->GetExtraValue2(), value16(80));
    // Items were filed as `a`, then `b`, so position 1 holds the copy of `b`, which is end A of
    // the link.
    EXPECT_EQ(linkCopy->GetItemA(), copies->GetItem(1));
    EXPECT_EQ(linkCopy->GetItemB(), copies->GetItem(0));
    ASSERT_EQ(copies->GetGroupLinkCount(), 1);
    EXPECT_EQ(copies->GetGroupLink(0)->GetGroupA(), copies->GetGroup(1));
    EXPECT_EQ(copies->GetGroupLink(0)->GetGroupB(), copies->GetGroup(0));
}

} // namespace
