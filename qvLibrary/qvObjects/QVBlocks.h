#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <memory>
#include <vector>

namespace zvl::qv {

class QVDataCloner;

// A named group of shared data objects with a base point. Owned by shared pointers: it hands out
// shared pointers to itself.
class QV_API QVBlockDefinition : public QVNamedObject, public std::enable_shared_from_this<QVBlockDefinition>
{
public:
    QVBlockDefinition() = default;
    // Member-wise: the objects are shared, the self-reference is not copied.
    QVBlockDefinition(const QVBlockDefinition&) = default;
    QVBlockDefinition& operator=(const QVBlockDefinition&) = default;
    ~QVBlockDefinition() override;

    const zvl::WString& GetSecondName() const { return m_secondName.GetName(); }
    void SetSecondName(const zvl::WString& name) { m_secondName.SetName(name); }

    // Appends the object; false, adding nothing, for an empty pointer.
    bool AddObject(const std::shared_ptr<QVDataObject>& object);
    // Takes ownership of a non-null object.
    void AddObject(QVDataObject* object);
    // Empty outside 0..count-1.
    std::shared_ptr<QVDataObject> GetObject(int index) const;
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    // The first object of that name (case-sensitive) and kind (-1 any kind).
    std::shared_ptr<QVDataObject> FindObject(const zvl::WString& name, int objectType) const;
    // Removes the first entry holding that object; false when it is not in the block.
    bool RemoveObject(const std::shared_ptr<QVDataObject>& object);
    void ClearObjects() { m_objects.clear(); }

    const QVCoordTriple& GetOrigin() const { return m_origin; }
    // Copies x, y and z only.
    void SetOrigin(const QVCoordTriple& origin);

    std::shared_ptr<QVBlockDefinition> Clone() const;
    // Names and origin; the objects are shared without a cloner, else copied through it. An object
    // the cloner copied before as an element of a block is shared with that block's copy; one it
    // copied otherwise (into a dataset) is left out.
    void CopyFrom(const QVBlockDefinition& source, QVDataCloner* cloner);

private:
    QVNamedObject m_secondName;
    std::vector<std::shared_ptr<QVDataObject>> m_objects;
    QVCoordTriple m_origin;
};

// The shared blocks of a root container, unique by name.
class QV_API QVBlockDefinitionList
{
public:
    QVBlockDefinitionList() = default;
    // The copy shares every block.
    QVBlockDefinitionList(const QVBlockDefinitionList&) = default;
    QVBlockDefinitionList& operator=(const QVBlockDefinitionList&) = delete;
    virtual ~QVBlockDefinitionList();

    // False, adding nothing, for an empty pointer, an empty name or a name already listed.
    bool AddBlock(const std::shared_ptr<QVBlockDefinition>& block, bool ignoreCase);
    // Empty for an empty name or when none matches.
    std::shared_ptr<QVBlockDefinition> FindBlock(const zvl::WString& name, bool ignoreCase) const;
    std::shared_ptr<QVBlockDefinition> GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_blocks.size()); }
    // Hands every block to the cloner; nothing without one.
    void CopyAll(QVDataCloner* cloner) const;

private:
    std::vector<std::shared_ptr<QVBlockDefinition>> m_blocks;
};

using QVBlock = QVBlockDefinition;
using QVBlockList = QVBlockDefinitionList;

} // namespace zvl::qv
