/*
 * Holds the object graph of building models and copies it, either by sharing the items or by
 * cloning them through a QVDataCloner. Items are held by shared pointers, so one node, group or
 * project can sit in a dictionary and in several elements at once. A cloned dictionary takes two
 * steps: CopyFrom clones the items and records each new element with its source, then
 * RelinkElements uses those records to connect projects and child elements. Lookups give null for
 * a bad index or an unknown name, and trees are released with a work list instead of recursion.
 */
#include "qvObjects/QVBimProjectDictionary.h"

#include "qvUtils/QVDataCloner.h"
#include "zvlmath/Angle.h"
#include "zvlutils/Files.h"
#include "zvlutils/Log.h"

#include <cstdio>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVBimProjectDictionary";
constexpr int kLineFindEmptyName = 742;
constexpr int kLineNoSharedCopy = 750;

constexpr int kSegmentKeep = 100;

// Null means out of range, but a stored entry may be null as well, so callers cannot tell the two
// apart. The index is unsigned, so a negative number passed in becomes huge and also gives null.
template <class T>
std::shared_ptr<T> ItemAt(const std::vector<std::shared_ptr<T>>& items, std::uint64_t index)
{
    return index < items.size() ? items[index] : nullptr;
}

// The first match in list order wins when names repeat; null entries are skipped.
template <class T>
std::shared_ptr<T> FindBySecondName(const std::vector<std::shared_ptr<T>>& items, const zvl::WString& name)
{
    for (const auto& item : items)
        if (item && item->GetSecondName().Compare(name) == 0)
            return item;
    return nullptr;
}

// The shared owner of a copy the cloner made; logged and empty when it has none.
template <class T>
std::shared_ptr<T> SharedCopy(T* copy)
{
    // weak_from_this gives an empty pointer for an object that no shared pointer owns, where
    // shared_from_this would throw.
    std::shared_ptr<T> shared = copy ? copy->weak_from_this().lock() : nullptr;
    if (!shared)
        zvl_err_log(kSource, kLineNoSharedCopy, "");
    return shared;
}

// Releases a tree of shared items without recursion: an item this walk releases last gives up its
// children first.
template <class T, class Children>
void ReleaseIteratively(std::vector<std::shared_ptr<T>>& children, Children childrenOf)
{
    // Taking the whole list first leaves the owner empty; clear makes that certain, since a
    // moved-from vector has no promised content.
    std::vector<std::shared_ptr<T>> pending = std::move(children);
    children.clear();
    while (!pending.empty())
    {
        std::shared_ptr<T> item = std::move(pending.back());
        pending.pop_back();
        // A count of 1 means that this walk is the last holder. In a chain A, B, C the destructor
        // of A queues B; B hands C to the queue and then dies with an empty list, so destructors
        // do not nest with the depth of the chain. An item held elsewhere only loses this
        // reference and keeps its children.
        if (item && item.use_count() == 1)
        {
            auto& grandChildren = childrenOf(*item);
            for (auto& child : grandChildren)
                pending.push_back(std::move(child));
            grandChildren.clear();
        }
    }
}

zvl::WString ProjectFolder(const zvl::WString& name)
{
    zvl::WString folder = zvl::WithTrailingSeparator(L"BimProjects");
    folder += QVBimProject::FolderSegment(name);
    return folder;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// items

const QVBimAttribute& QVBimAttributeSet::GetAttributeAt(std::uint64_t index) const
{
    // Static because the method returns a reference, which must outlive the call. A reference to a
    // real attribute lasts only until the list is changed.
    static const QVBimAttribute empty;
    return index < m_attributes.size() ? m_attributes[index] : empty;
}

void QVBimAttributeSet::CopyFrom(const QVBimAttributeSet& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    m_attributes = source.m_attributes;
}

void QVBimGroup::CopyFrom(const QVBimGroup& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_flag = source.m_flag;
}

QVBimNode::~QVBimNode()
{
    ReleaseIteratively(m_children, [](QVBimNode& node) -> auto& { return node.m_children; });
}

std::shared_ptr<QVBimNode> QVBimNode::GetChild(std::uint64_t index) const
{
    return ItemAt(m_children, index);
}

// Leaves the children alone; CopyFrom deals with them separately, depending on the cloner.
void QVBimNode::CopyOwnFields(const QVBimNode& source)
{
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_flag = source.m_flag;
    m_secondFlag = source.m_secondFlag;
}

void QVBimNode::CopyFrom(const QVBimNode& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyOwnFields(source);
    if (!cloner)
    {
        // Both nodes now list the same child objects, so a change to a child shows in both trees.
        m_children = source.m_children;
        return;
    }
    cloner->CopyBimNodeChildren(source, *this);
}

QVBimProject::QVBimProject() : QVExternalData(L"BimProjects") {}

// The folder comes from the cleaned name while the name is stored as given: "A/B" lives in folder
// "A_B" but is still found as "A/B". The folder is fixed here; a later SetName does not move it.
QVBimProject::QVBimProject(const zvl::WString& name) : QVExternalData(ProjectFolder(name))
{
    SetWithFolderFiles(true);
    QVNamedObject::SetName(name);
}

zvl::WString QVBimProject::FolderSegment(const zvl::WString& name)
{
    zvl::WString segment;
    const int kept = name.GetLength() > kSegmentKeep ? kSegmentKeep : name.GetLength();
    for (int i = 0; i < kept; ++i)
    {
        const wchar_t ch = name[i];
        const bool plain = !(ch == L'/' || ch == L'\\' || ch == L':' || ch < 0x20 || ch == 0x7F);
        segment += plain ? ch : L'_';
    }
    // The hash covers the whole original name, before any replacement, so long names that agree in
    // their first 100 characters still get different folders, barring a hash collision. The result
    // has 100 + 1 + 16 = 117 characters.
    if (name.GetLength() > kSegmentKeep)
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (int i = 0; i < name.GetLength(); ++i)
        {
            // Xor, then multiply, one whole character per step; the unsigned product wraps at 64
            // bits. Changing a constant or the order changes the folder that every long name maps
            // to.
            hash ^= static_cast<std::uint32_t>(name[i]);
            hash *= 1099511628211ull;
        }
        // Sixteen hex digits, padded with zeros, and the terminator.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        segment += L'~';
        segment += zvl::WString::FromUtf8(hex);
    }
    // These segments would name the parent folder's own level or the one above it instead of a
    // subfolder. An empty name becomes "_" and ".." becomes "_..".
    if (segment.IsEmpty() || segment == zvl::WString(L".") || segment == zvl::WString(L".."))
    {
        zvl::WString prefixed(L"_");
        prefixed += segment;
        return prefixed;
    }
    return segment;
}

// The folder is taken over with the external data, not built again from the name.
void QVBimProject::CopyFrom(const QVBimProject& source)
{
    if (&source == this)
        return;
    QVExternalData::operator=(source);
    QVNamedObject::SetName(source.QVNamedObject::GetName());
}

QVBimElement::~QVBimElement()
{
    ReleaseIteratively(m_children, [](QVBimElement& element) -> auto& { return element.m_children; });
}

// Returns a copy, so unlike GetAttributeAt the result stays valid when the list changes.
QVBimAttribute QVBimElement::GetAttribute(std::uint64_t index) const
{
    return index < m_attributes.size() ? m_attributes[index] : QVBimAttribute();
}

std::shared_ptr<QVBimNode> QVBimElement::GetNode(std::uint64_t index) const
{
    return ItemAt(m_nodes, index);
}

std::shared_ptr<QVBimGroup> QVBimElement::GetGroup(std::uint64_t index) const
{
    return ItemAt(m_groups, index);
}

std::shared_ptr<QVBimElement> QVBimElement::GetChild(std::uint64_t index) const
{
    return ItemAt(m_children, index);
}

void QVBimElement::CopyFrom(const QVBimElement& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    m_text = source.m_text;
    SetSecondName(source.GetSecondName());
    m_flag = source.m_flag;
    m_attributes = source.m_attributes;
    // Without a cloner the lists are replaced. With one, nodes and groups are appended, so the
    // target is expected to start empty.
    if (!cloner)
    {
        m_project = source.m_project;
        m_attributeSet = source.m_attributeSet;
        m_nodes = source.m_nodes;
        m_groups = source.m_groups;
        m_children = source.m_children;
        return;
    }
    if (source.m_attributeSet)
    {
        if (auto set = SharedCopy(cloner->CloneObject(source.m_attributeSet.get())))
            m_attributeSet = set;
    }
    // A node whose copy has no shared owner is logged and left out, so later nodes move down one
    // index. Groups behave the same way.
    for (const auto& node : source.m_nodes)
        if (auto copy = SharedCopy(cloner->CloneObject(node.get())))
            m_nodes.push_back(copy);
    for (const auto& group : source.m_groups)
        if (auto copy = SharedCopy(cloner->CloneObject(group.get())))
            m_groups.push_back(copy);
}

// ---------------------------------------------------------------------------------------------
// dictionary

std::shared_ptr<QVBimElement> QVBimProjectDictionary::GetElement(std::uint64_t index) const
{
    return ItemAt(m_elements, index);
}

std::shared_ptr<QVBimAttributeSet> QVBimProjectDictionary::GetAttributeSet(std::uint64_t index) const
{
    return ItemAt(m_attributeSets, index);
}

std::shared_ptr<QVBimNode> QVBimProjectDictionary::GetNode(std::uint64_t index) const
{
    return ItemAt(m_nodes, index);
}

std::shared_ptr<QVBimNode> QVBimProjectDictionary::FindNode(const zvl::WString& name) const
{
    return FindBySecondName(m_nodes, name);
}

std::shared_ptr<QVBimGroup> QVBimProjectDictionary::GetGroup(std::uint64_t index) const
{
    return ItemAt(m_groups, index);
}

std::shared_ptr<QVBimGroup> QVBimProjectDictionary::FindGroup(const zvl::WString& name) const
{
    return FindBySecondName(m_groups, name);
}

std::shared_ptr<QVBimProject> QVBimProjectDictionary::GetProject(std::uint64_t index) const
{
    return ItemAt(m_projects, index);
}

// Projects are searched by their name, not by a second name as nodes and groups are.
std::shared_ptr<QVBimProject> QVBimProjectDictionary::FindProject(const zvl::WString& name) const
{
    for (const auto& project : m_projects)
        if (project && project->GetName().Compare(name) == 0)
            return project;
    return nullptr;
}

// Drops only the list's hold: an element that refers to the project keeps it alive. Later projects
// move down one index.
void QVBimProjectDictionary::RemoveProject(std::uint64_t index)
{
    if (index < m_projects.size())
        m_projects.erase(m_projects.begin() + static_cast<std::ptrdiff_t>(index));
}

double QVBimProjectDictionary::GetRotation() const
{
    return zvl::math::WrapAngle(-m_rotation, true);
}

// Setting 30 stores 330, and GetRotation turns -330 back into 30. Setting -90 stores 90 and reads
// back as 270.
void QVBimProjectDictionary::SetRotation(double rotation)
{
    m_rotation = zvl::math::WrapAngle(-rotation, true);
}

void QVBimProjectDictionary::CopyFrom(const QVBimProjectDictionary& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_flag = source.m_flag;
    m_tag = source.m_tag;
    m_secondTag = source.m_secondTag;
    // Copies the stored, already negated value; going through only one of the accessors would flip
    // the sign.
    m_rotation = source.m_rotation;
    m_scale = source.m_scale;
    // Records of an earlier copy hold raw pointers that may no longer be valid, so they go before
    // anything else is recorded.
    m_copiedElements.clear();
    if (!cloner)
    {
        m_reference = source.m_reference;
        m_mainElement = source.m_mainElement;
        m_attributeSets = source.m_attributeSets;
        m_nodes = source.m_nodes;
        m_projects = source.m_projects;
        m_groups = source.m_groups;
        return;
    }
    // Cleared first, so that a source without a reference or main element does not leave the old
    // ones here.
    m_reference = nullptr;
    m_mainElement.reset();
    if (source.m_reference)
        m_reference = cloner->CloneObject(source.m_reference);
    // Elements new to this copy are the ones its element list gains; one copied before (shared by
    // another dictionary, or listed twice) is not re-linked again.
    for (const auto& element : source.m_elements)
    {
        // The cloner itself adds the copy to m_elements, which is why growth is measured here. If
        // the source lists E1, E2, E1, the first two grow the list to 1 and 2 and are recorded;
        // the third finds it still at 2 and is not.
        const std::size_t before = m_elements.size();
        QVBimElement* copy = cloner->CloneObject(element.get());
        if (copy && m_elements.size() > before && m_elements.back().get() == copy)
            m_copiedElements.emplace_back(element.get(), copy);
    }
    if (source.m_mainElement)
        m_mainElement = SharedCopy(cloner->CloneObject(source.m_mainElement.get()));
    // The results go unused from here on: this method does not put the copies into its lists but
    // leaves that to the cloner.
    for (const auto& set : source.m_attributeSets)
        cloner->CloneObject(set.get());
    for (const auto& node : source.m_nodes)
        cloner->CloneObject(node.get());
    for (const auto& project : source.m_projects)
        cloner->CloneObject(project.get());
    for (const auto& group : source.m_groups)
        cloner->CloneObject(group.get());
}

// Must run while the source elements still exist, since the records point at them directly. The
// records are cleared even without a cloner, so a second call does nothing.
void QVBimProjectDictionary::RelinkElements(const QVBimProjectDictionary& source, QVDataCloner* cloner)
{
    (void)source;
    if (cloner)
        for (const auto& [sourceElement, copy] : m_copiedElements)
            cloner->RelinkBimElement(sourceElement, copy);
    m_copiedElements.clear();
}

// ---------------------------------------------------------------------------------------------
// list

std::shared_ptr<QVBimProjectDictionary> QVBimProjectDictionaryList::GetAt(std::uint64_t index) const
{
    return ItemAt(m_items, index);
}

std::shared_ptr<QVBimProjectDictionary> QVBimProjectDictionaryList::FindByName(const zvl::WString& name) const
{
    // Only logged; the search goes on and can return a dictionary whose second name is empty.
    if (name.IsEmpty())
        zvl_err_log(kSource, kLineFindEmptyName, "");
    return FindBySecondName(m_items, name);
}

void QVBimProjectDictionaryList::RemoveAt(std::uint64_t index)
{
    if (index < m_items.size())
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

// The list itself stays unchanged, and null entries are skipped. RelinkElements is not called from
// here.
void QVBimProjectDictionaryList::CopyAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (const auto& item : m_items)
        if (item)
            cloner->CloneObject(item.get());
}

} // namespace zvl::qv
