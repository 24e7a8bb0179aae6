/*
 * Keeps blocks, which are ordered groups of shared objects with a base point, and lists of such
 * blocks. Lookups walk the vectors in insertion order, so the first match wins. Copying runs from
 * a list through CopyAll to the cloner, and a block's CopyFrom hands each of its objects to a
 * cloner in turn. Without a cloner, both blocks hold the same objects, so a change to an object
 * shows in both.
 */
#include "qvObjects/QVBlocks.h"

#include "qvUtils/QVDataCloner.h"

namespace zvl::qv {

QVBlockDefinition::~QVBlockDefinition() = default;

bool QVBlockDefinition::AddObject(const std::shared_ptr<QVDataObject>& object)
{
    if (!object)
        return false;
    m_objects.push_back(object);
    return true;
}

// The shared pointer built here counts as the first owner. Passing the same raw pointer twice
// would make two separate owners and delete the object twice.
void QVBlockDefinition::AddObject(QVDataObject* object)
{
    if (object)
        m_objects.push_back(std::shared_ptr<QVDataObject>(object));
}

std::shared_ptr<QVDataObject> QVBlockDefinition::GetObject(int index) const
{
    if (index < 0 || index >= GetObjectCount())
        return nullptr;
    return m_objects[static_cast<std::size_t>(index)];
}

std::shared_ptr<QVDataObject> QVBlockDefinition::FindObject(const zvl::WString& name, int objectType) const
{
    for (const auto& object : m_objects)
    {
        if (!object)
            continue;
        // The test for -1 comes before the cast, which would turn -1 into 4294967295 and match no
        // ordinary kind.
        if (objectType != -1 && object->GetObjectType() != static_cast<std::uint32_t>(objectType))
            continue;
        if (object->GetName().Compare(name) == 0)
            return object;
    }
    return nullptr;
}

bool QVBlockDefinition::RemoveObject(const std::shared_ptr<QVDataObject>& object)
{
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it)
    {
        if (it->get() == object.get())
        {
            // Erasing invalidates the iterator, so the loop has to end here.
            m_objects.erase(it);
            return true;
        }
    }
    return false;
}

void QVBlockDefinition::SetOrigin(const QVCoordTriple& origin)
{
    if (&origin == &m_origin)
        return;
    m_origin.x = origin.x;
    m_origin.y = origin.y;
    m_origin.z = origin.z;
}

std::shared_ptr<QVBlockDefinition> QVBlockDefinition::Clone() const
{
    auto copy = std::make_shared<QVBlockDefinition>();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

// Appends to the objects this block already holds; nothing is cleared first.
void QVBlockDefinition::CopyFrom(const QVBlockDefinition& source, QVDataCloner* cloner)
{
    // Without this exit the loop below would append to the same vector it is walking.
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    SetOrigin(source.m_origin);
    for (const auto& object : source.m_objects)
    {
        if (!cloner)
        {
            AddObject(object);
            continue;
        }
        if (!object)
            continue;
        const std::size_t before = m_objects.size();
        const QVDataObject* copy = cloner->CloneObject(object.get(), this);
        // Copied before: shared when a block still holds that copy, as the sources share the object;
        // a copy that a dataset or the cloner owns, or that every block let go, is left out (the
        // recorded copy is not touched: it may have been freed).
        if (copy && m_objects.size() == before)
            AddObject(cloner->GetBlockElementOwner(object.get()));
    }
}

QVBlockDefinitionList::~QVBlockDefinitionList() = default;

bool QVBlockDefinitionList::AddBlock(const std::shared_ptr<QVBlockDefinition>& block, bool ignoreCase)
{
    // Uniqueness depends on the flag of this call: "Wall" and "WALL" can both be listed with
    // ignoreCase false, and a later search that ignores case returns the one added first.
    if (!block || block->GetName().IsEmpty() || FindBlock(block->GetName(), ignoreCase))
        return false;
    m_blocks.push_back(block);
    return true;
}

std::shared_ptr<QVBlockDefinition> QVBlockDefinitionList::FindBlock(const zvl::WString& name, bool ignoreCase) const
{
    if (name.IsEmpty())
        return nullptr;
    for (const auto& block : m_blocks)
    {
        if (!block)
            continue;
        const int order = ignoreCase ? block->GetName().CompareNoCase(name) : block->GetName().Compare(name);
        if (order == 0)
            return block;
    }
    return nullptr;
}

std::shared_ptr<QVBlockDefinition> QVBlockDefinitionList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_blocks[static_cast<std::size_t>(index)];
}

void QVBlockDefinitionList::CopyAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (const auto& block : m_blocks)
        if (block)
            cloner->CloneObject(block.get());
}

} // namespace zvl::qv
