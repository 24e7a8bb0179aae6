/*
 * Keeps named objects in groups that can be searched by name and walked one object at a time. The
 * plain group stores its members in a map keyed by name and walks them with an iterator, while the
 * ordered group adds a vector that records the order of adding and walks that by index. The walk
 * position is part of the group, so two loops over the same group disturb each other, and a walk
 * begins with ResetIteration and then calls GetNext until it gives nullptr. Members are raw
 * pointers that no code here deletes, and copying a group without a cloner shares them.
 */
#include "qvObjects/QVObjects.h"

#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVSurface.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlmath/Angle.h"
#include "zvlutils/Log.h"

#include <climits>
#include <cmath>
#include <concepts>
#include <utility>
#include <vector>

namespace zvl::qv {

// ---- QVObjectGroup ----

QVObjectGroup::QVObjectGroup() : m_cursor(m_members.end()) {}

QVObjectGroup::QVObjectGroup(const QVObjectGroup& other)
    : QVNamedObject(other), QVSecondName(other), m_members(other.m_members), m_cursor(m_members.begin())
{
}

QVObjectGroup& QVObjectGroup::operator=(const QVObjectGroup& other)
{
    if (this != &other)
    {
        QVNamedObject::operator=(other);
        QVSecondName::operator=(other);
        // Only the pointers are copied, so both groups then refer to the same objects. The cursor
        // must be set anew because an iterator of the other map, or one from before the
        // assignment, does not belong to the new contents.
        m_members = other.m_members;
        m_cursor = m_members.begin();
    }
    return *this;
}

QVObjectGroup::~QVObjectGroup() = default;

// The key is the name at the time of adding. An object renamed later is still found under its old
// name until it is added again.
void QVObjectGroup::AddMember(QVDataObject* object)
{
    if (!object)
        return;
    // Replacing the value of an existing key keeps the cursor valid.
    m_members[object->GetName()] = object;
}

void QVObjectGroup::ResetIteration()
{
    m_cursor = m_members.begin();
}

// The cursor moves on before the object is returned, and null entries are skipped, so nullptr
// means only that the walk has ended.
QVDataObject* QVObjectGroup::GetNext()
{
    while (m_cursor != m_members.end())
    {
        QVDataObject* object = m_cursor->second;
        ++m_cursor;
        if (object)
            return object;
    }
    return nullptr;
}

void QVObjectGroup::CopyFrom(const QVObjectGroup& source, QVDataCloner* cloner)
{
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());

    // With a cloner, the clones are added to whatever members the group already has. Without one,
    // the members are replaced by those of the source.
    if (cloner)
    {
        // Walk the source first: adding to a group while walking it (copying a group into
        // itself) would never reach the end of an ordered group.
        std::vector<QVDataObject*> sourceMembers;
        // The walk uses the source's own position despite the const, so a walk already under way
        // on the source is lost and has to be reset.
        QVObjectGroup& walked = const_cast<QVObjectGroup&>(source);
        walked.ResetIteration();
        while (QVDataObject* object = walked.GetNext())
            sourceMembers.push_back(object);
        for (QVDataObject* object : sourceMembers)
            AddMember(cloner->CloneObject(object));
        return;
    }

    if (this == &source)
        return;
    m_members = source.m_members;
    m_cursor = m_members.begin();
    if (auto* orderedTarget = dynamic_cast<QVOrderedObjectGroup*>(this))
    {
        if (auto* orderedSource = dynamic_cast<const QVOrderedObjectGroup*>(&source))
        {
            // The order is copied as it stands, since the map alone cannot give back the order of
            // adding.
            orderedTarget->m_order = orderedSource->m_order;
        }
        else
        {
            // A plain source has no order of its own: take its walk order.
            orderedTarget->m_order.clear();
            for (const auto& entry : m_members)
                orderedTarget->m_order.push_back(entry.second);
        }
        orderedTarget->m_index = 0;
    }
}

QVDataObject* QVObjectGroup::FindMember(const zvl::WString& name) const
{
    auto it = m_members.find(name);
    return it == m_members.end() ? nullptr : it->second;
}

QVObjectGroup* QVObjectGroup::Clone() const
{
    auto* copy = new QVObjectGroup();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

// ---- QVOrderedObjectGroup ----

QVOrderedObjectGroup::QVOrderedObjectGroup() = default;

// The base copy restarts its cursor, but the index is taken over: with the order A, B, C and an
// index of 1, the next GetNext of the copy returns B.
QVOrderedObjectGroup::QVOrderedObjectGroup(const QVOrderedObjectGroup& other)
    : QVObjectGroup(other), m_order(other.m_order), m_index(other.m_index), m_nameSet(other.m_nameSet)
{
}

QVOrderedObjectGroup& QVOrderedObjectGroup::operator=(const QVOrderedObjectGroup& other)
{
    if (this != &other)
    {
        QVObjectGroup::operator=(other);
        m_order = other.m_order;
        m_index = other.m_index;
        m_nameSet = other.m_nameSet;
    }
    return *this;
}

QVOrderedObjectGroup::QVOrderedObjectGroup(QVOrderedObjectGroup&& other) noexcept
    : QVObjectGroup(other), m_order(std::move(other.m_order)), m_index(other.m_index), m_nameSet(other.m_nameSet)
{
    // The base part was copied, so the source can still find its members by name, while its
    // ordered walk is now empty.
    other.m_order.clear();
    other.m_index = 0;
}

QVOrderedObjectGroup& QVOrderedObjectGroup::operator=(QVOrderedObjectGroup&& other) noexcept
{
    if (this != &other)
    {
        QVObjectGroup::operator=(other);
        m_order = std::move(other.m_order);
        other.m_order.clear();
        m_index = other.m_index;
        other.m_index = 0;
        m_nameSet = other.m_nameSet;
    }
    return *this;
}

QVOrderedObjectGroup::~QVOrderedObjectGroup() = default;

void QVOrderedObjectGroup::SetName(const zvl::WString& name)
{
    QVObjectGroup::SetName(name);
    m_nameSet = 1;
}

void QVOrderedObjectGroup::AddMember(QVDataObject* object)
{
    QVObjectGroup::AddMember(object);
    // Each call adds an entry here, while the map keeps one per name. After adding two objects of
    // the same name, FindMember returns the later one but the walk returns both. A null is stored
    // too and passed over by GetNext.
    m_order.push_back(object);
}

void QVOrderedObjectGroup::ResetIteration()
{
    QVObjectGroup::ResetIteration();
    m_index = 0;
}

QVDataObject* QVOrderedObjectGroup::GetNext()
{
    while (m_index < m_order.size())
    {
        QVDataObject* object = m_order[m_index++];
        if (object)
            return object;
    }
    return nullptr;
}

QVOrderedObjectGroup* QVOrderedObjectGroup::Clone() const
{
    auto* copy = new QVOrderedObjectGroup();
    copy->CopyFrom(*this, nullptr);
    // These two are set after CopyFrom because it puts the index back to zero and sets the name
    // again.
    copy->m_nameSet = m_nameSet;
    copy->m_index = m_index;
    return copy;
}

} // namespace zvl::qv
