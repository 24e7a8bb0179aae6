#pragma once

#include "QVExport.h"
#include "qvDefinitions/QVExternalData.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVDataObject;

// One attribute of a BIM element: its name and a value text.
class QV_API QVBimAttribute : public QVNamedObject
{
public:
    QVBimAttribute() = default;
    QVBimAttribute(const zvl::WString& name, const zvl::WString& value) : m_value(value) { SetName(name); }
    QVBimAttribute(const QVBimAttribute&) = default;
    QVBimAttribute& operator=(const QVBimAttribute&) = default;
    ~QVBimAttribute() override = default;

    const zvl::WString& GetValue() const { return m_value; }
    void SetValue(const zvl::WString& value) { m_value = value; }

private:
    zvl::WString m_value;
};

// A named list of attributes that elements share.
class QV_API QVBimAttributeSet : public QVNamedObject, public std::enable_shared_from_this<QVBimAttributeSet>
{
public:
    QVBimAttributeSet() = default;
    QVBimAttributeSet(const QVBimAttributeSet&) = delete;
    QVBimAttributeSet& operator=(const QVBimAttributeSet&) = delete;
    ~QVBimAttributeSet() override = default;

    void AddAttribute(const QVBimAttribute& attribute) { m_attributes.push_back(attribute); }
    std::uint64_t GetAttributeCount() const { return m_attributes.size(); }
    // Out of range: one shared, read-only empty attribute.
    const QVBimAttribute& GetAttributeAt(std::uint64_t index) const;
    const zvl::WString& GetAttributeName(std::uint64_t index) const { return GetAttributeAt(index).GetName(); }
    const zvl::WString& GetAttributeValue(std::uint64_t index) const { return GetAttributeAt(index).GetValue(); }
    void CopyFrom(const QVBimAttributeSet& source);

private:
    std::vector<QVBimAttribute> m_attributes;
};

// A named group with a flag.
class QV_API QVBimGroup : public QVNamedObject, public QVSecondName, public std::enable_shared_from_this<QVBimGroup>
{
public:
    QVBimGroup() = default;
    QVBimGroup(const QVBimGroup&) = delete;
    QVBimGroup& operator=(const QVBimGroup&) = delete;
    ~QVBimGroup() override = default;

    bool GetFlag() const { return m_flag != 0; }
    void SetFlag(bool flag) { m_flag = flag ? 1 : 0; }
    void CopyFrom(const QVBimGroup& source);

private:
    std::uint8_t m_flag = 1;
};

// A node of a tree: it lists its child nodes.
class QV_API QVBimNode : public QVNamedObject, public QVSecondName, public std::enable_shared_from_this<QVBimNode>
{
public:
    QVBimNode() = default;
    QVBimNode(const QVBimNode&) = delete;
    QVBimNode& operator=(const QVBimNode&) = delete;
    // Releases deep chains without recursion.
    ~QVBimNode() override;

    bool GetFlag() const { return m_flag != 0; }
    void SetFlag(bool flag) { m_flag = flag ? 1 : 0; }
    bool GetSecondFlag() const { return m_secondFlag != 0; }
    void SetSecondFlag(bool flag) { m_secondFlag = flag ? 1 : 0; }
    void AddChild(const std::shared_ptr<QVBimNode>& child) { m_children.push_back(child); }
    std::shared_ptr<QVBimNode> GetChild(std::uint64_t index) const;
    std::uint64_t GetChildCount() const { return m_children.size(); }

    // Names and flags; the children are shared without a cloner, else copied through it, the whole
    // tree below without recursion.
    void CopyFrom(const QVBimNode& source, QVDataCloner* cloner);

private:
    friend class QVDataCloner;
    void CopyOwnFields(const QVBimNode& source);

    std::uint8_t m_flag = 1;
    std::vector<std::shared_ptr<QVBimNode>> m_children;
    std::uint8_t m_secondFlag = 0;
};

// A project of a model: a folder of files below "BimProjects", with a name.
class QV_API QVBimProject : public QVExternalData, public QVNamedObject, public std::enable_shared_from_this<QVBimProject>
{
public:
    // Files go to "BimProjects".
    QVBimProject();
    // Files go to a folder of the project below "BimProjects", copied whole. The folder is one plain
    // path segment made from the name: separators, ':' and control characters become '_', an empty
    // name or "." or ".." gets a leading '_', and a name longer than 100 characters is cut to 100
    // followed by '~' and a hash of the whole name. The name itself is kept as given.
    explicit QVBimProject(const zvl::WString& name);
    QVBimProject(const QVBimProject&) = delete;
    QVBimProject& operator=(const QVBimProject&) = delete;
    ~QVBimProject() override = default;

    void SetFilePath(const zvl::WString& path) override { QVExternalData::SetFilePath(path); }
    using QVExternalData::SetFilePath;
    using QVNamedObject::GetName;
    using QVNamedObject::SetName;

    const QVExternalData& GetFile() const { return *this; }
    // The external data's fields and the name.
    void CopyFrom(const QVBimProject& source);

    // The folder segment that a project name maps to (see the constructor).
    static zvl::WString FolderSegment(const zvl::WString& name);
};

// An element: attributes, an attribute set, nodes, groups, child elements and a project.
class QV_API QVBimElement : public QVNamedObject, public QVSecondName, public std::enable_shared_from_this<QVBimElement>
{
public:
    QVBimElement() = default;
    QVBimElement(const QVBimElement&) = delete;
    QVBimElement& operator=(const QVBimElement&) = delete;
    // Releases deep chains of children without recursion.
    ~QVBimElement() override;

    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }
    bool GetFlag() const { return m_flag != 0; }
    void SetFlag(bool flag) { m_flag = flag ? 1 : 0; }
    const std::shared_ptr<QVBimProject>& GetProject() const { return m_project; }
    void SetProject(const std::shared_ptr<QVBimProject>& project) { m_project = project; }
    const std::shared_ptr<QVBimAttributeSet>& GetAttributeSet() const { return m_attributeSet; }
    void SetAttributeSet(const std::shared_ptr<QVBimAttributeSet>& set) { m_attributeSet = set; }

    void AddAttribute(const QVBimAttribute& attribute) { m_attributes.push_back(attribute); }
    // An empty attribute out of range.
    QVBimAttribute GetAttribute(std::uint64_t index) const;
    std::uint64_t GetAttributeCount() const { return m_attributes.size(); }

    void AddNode(const std::shared_ptr<QVBimNode>& node) { m_nodes.push_back(node); }
    std::shared_ptr<QVBimNode> GetNode(std::uint64_t index) const;
    std::uint64_t GetNodeCount() const { return m_nodes.size(); }
    void AddGroup(const std::shared_ptr<QVBimGroup>& group) { m_groups.push_back(group); }
    std::shared_ptr<QVBimGroup> GetGroup(std::uint64_t index) const;
    std::uint64_t GetGroupCount() const { return m_groups.size(); }
    void AddChild(const std::shared_ptr<QVBimElement>& child) { m_children.push_back(child); }
    std::shared_ptr<QVBimElement> GetChild(std::uint64_t index) const;
    std::uint64_t GetChildCount() const { return m_children.size(); }

    // Without a cloner the project, attribute set, nodes, groups and children are shared; with one
    // the attribute set, nodes and groups are copied through it, and the project and children are
    // left to the dictionary's second copy step.
    void CopyFrom(const QVBimElement& source, QVDataCloner* cloner);

private:
    zvl::WString m_text;
    std::uint8_t m_flag = 1;
    std::shared_ptr<QVBimProject> m_project;
    std::shared_ptr<QVBimAttributeSet> m_attributeSet;
    std::vector<QVBimAttribute> m_attributes;
    std::vector<std::shared_ptr<QVBimNode>> m_nodes;
    std::vector<std::shared_ptr<QVBimGroup>> m_groups;
    std::vector<std::shared_ptr<QVBimElement>> m_children;
};

// A building-information model: placement and the lists of its items, found by its second name.
class QV_API QVBimProjectDictionary : public QVNamedObject, public QVSecondName,
                                      public std::enable_shared_from_this<QVBimProjectDictionary>
{
public:
    QVBimProjectDictionary() = default;
    QVBimProjectDictionary(const QVBimProjectDictionary&) = delete;
    QVBimProjectDictionary& operator=(const QVBimProjectDictionary&) = delete;
    ~QVBimProjectDictionary() override = default;

    void AddElement(const std::shared_ptr<QVBimElement>& element) { m_elements.push_back(element); }
    std::shared_ptr<QVBimElement> GetElement(std::uint64_t index) const;
    std::uint64_t GetElementCount() const { return m_elements.size(); }
    void AddAttributeSet(const std::shared_ptr<QVBimAttributeSet>& set) { m_attributeSets.push_back(set); }
    std::shared_ptr<QVBimAttributeSet> GetAttributeSet(std::uint64_t index) const;
    std::uint64_t GetAttributeSetCount() const { return m_attributeSets.size(); }
    void AddNode(const std::shared_ptr<QVBimNode>& node) { m_nodes.push_back(node); }
    std::shared_ptr<QVBimNode> GetNode(std::uint64_t index) const;
    std::uint64_t GetNodeCount() const { return m_nodes.size(); }
    // By second name.
    std::shared_ptr<QVBimNode> FindNode(const zvl::WString& name) const;
    void AddGroup(const std::shared_ptr<QVBimGroup>& group) { m_groups.push_back(group); }
    std::shared_ptr<QVBimGroup> GetGroup(std::uint64_t index) const;
    std::uint64_t GetGroupCount() const { return m_groups.size(); }
    std::shared_ptr<QVBimGroup> FindGroup(const zvl::WString& name) const;
    void AddProject(const std::shared_ptr<QVBimProject>& project) { m_projects.push_back(project); }
    std::shared_ptr<QVBimProject> GetProject(std::uint64_t index) const;
    std::uint64_t GetProjectCount() const { return m_projects.size(); }
    std::shared_ptr<QVBimProject> FindProject(const zvl::WString& name) const;
    // Nothing out of range.
    void RemoveProject(std::uint64_t index);

    bool GetFlag() const { return m_flag != 0; }
    void SetFlag(bool flag) { m_flag = flag ? 1 : 0; }
    std::uint32_t GetTag() const { return m_tag; }
    void SetTag(std::uint32_t tag) { m_tag = tag; }
    std::uint32_t GetSecondTag() const { return m_secondTag; }
    void SetSecondTag(std::uint32_t tag) { m_secondTag = tag; }
    QVDataObject* GetReferenceObject() const { return m_reference; }
    void SetReferenceObject(QVDataObject* object) { m_reference = object; }
    // Stored negated, both ways brought into [0, 360).
    double GetRotation() const;
    void SetRotation(double rotation);
    double GetScale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }
    const std::shared_ptr<QVBimElement>& GetMainElement() const { return m_mainElement; }
    void SetMainElement(const std::shared_ptr<QVBimElement>& element) { m_mainElement = element; }

    // First copy step: the items through the cloner when given, else the lists shared (the element
    // list then keeps what it holds).
    void CopyFrom(const QVBimProjectDictionary& source, QVDataCloner* cloner);
    // Second copy step: projects and children of the elements that the first step of this copy
    // made, each re-linked from its own source element.
    void RelinkElements(const QVBimProjectDictionary& source, QVDataCloner* cloner);

private:
    std::uint8_t m_flag = 1;
    std::uint32_t m_tag = 0;
    std::uint32_t m_secondTag = 0;
    QVDataObject* m_reference = nullptr;
    double m_rotation = 0.0;
    double m_scale = 1.0;
    std::vector<std::shared_ptr<QVBimElement>> m_elements;
    std::shared_ptr<QVBimElement> m_mainElement;
    std::vector<std::shared_ptr<QVBimAttributeSet>> m_attributeSets;
    std::vector<std::shared_ptr<QVBimNode>> m_nodes;
    std::vector<std::shared_ptr<QVBimGroup>> m_groups;
    std::vector<std::shared_ptr<QVBimProject>> m_projects;
    // (source element, copy) made by the first copy step, for the second.
    std::vector<std::pair<const QVBimElement*, QVBimElement*>> m_copiedElements;
};

// The root container's BIM project dictionaries.
// Log line (source "qvObjects/QVBimProjectDictionary"): 742 a search for an empty name.
class QV_API QVBimProjectDictionaryList
{
public:
    QVBimProjectDictionaryList() = default;
    QVBimProjectDictionaryList(const QVBimProjectDictionaryList&) = default;
    QVBimProjectDictionaryList& operator=(const QVBimProjectDictionaryList&) = default;
    virtual ~QVBimProjectDictionaryList() = default;

    void Add(const std::shared_ptr<QVBimProjectDictionary>& dictionary) { m_items.push_back(dictionary); }
    std::uint64_t GetCount() const { return m_items.size(); }
    std::shared_ptr<QVBimProjectDictionary> GetAt(std::uint64_t index) const;
    // The first of that second name; an empty name is logged and searched all the same.
    std::shared_ptr<QVBimProjectDictionary> FindByName(const zvl::WString& name) const;
    // Nothing out of range.
    void RemoveAt(std::uint64_t index);
    // Every dictionary through the cloner; nothing without one.
    void CopyAll(QVDataCloner* cloner) const;

private:
    std::vector<std::shared_ptr<QVBimProjectDictionary>> m_items;
};

} // namespace zvl::qv
