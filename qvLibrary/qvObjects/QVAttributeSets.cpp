/*
 * Stores attributes by ids that depend on the set's kind: LayoutOf gives the id range and slot
 * offset, and the validity checks, getters and setters all consult it. CopyFrom walks the ids of
 * the source; Clone first creates a set of the same kind and then calls it, and the list clones
 * set by set. A list owns its sets, but a set does not free the raw record it points to.
 */
#include "qvObjects/QVAttributeSets.h"

#include "qvObjects/QVTSRawData.h"
#include "qvUtils/QVDataCloner.h"

#include <concepts>

namespace zvl::qv {

namespace {

// The copy of a raw record of the set's dataset (the cloner's current source dataset).
QVRawRecord* CloneRecord(QVDataCloner* cloner, QVRawRecord* record)
{
    return cloner->CloneObject(record);
}

} // namespace

// For a kind with doubles, lastId - slotBase must stay below slots, as the accessors index
// m_values without a further check. Kind 1 puts ids 2 to 7 in slots 1 to 6 of 7; kind 3 has no
// text and puts ids 15 to 17 in slots 0 to 2.
QVAttributeSet::Layout QVAttributeSet::LayoutOf(std::uint32_t kind)
{
    switch (kind)
    {
    case 1: return {7, 1, 2, 7, 1};
    case 2: return {7, 8, 9, 14, 8};
    case 3: return {3, 0, 15, 17, 15};
    case 4: return {6, 18, 19, 23, 18};
    case 6: return {7, 25, 26, 31, 25};
    default: return {1, 0, 0, 0, 0};
    }
}

QVAttributeSet::QVAttributeSet(std::uint32_t kind, std::uint32_t integer)
    : m_kind(kind), m_values(LayoutOf(kind).slots), m_integer(integer)
{
}

bool QVAttributeSet::IsStringIdInvalid(std::uint32_t id) const
{
    const Layout layout = LayoutOf(m_kind);
    if (layout.firstId == 0)
        return false; // kinds without attributes answer false to everything
    // False does not mean that a text can be stored: kind 3 has no text id, so SetString,
    // GetString and CopyFrom test textId themselves.
    if (layout.textId == 0)
        return false;
    return id != layout.textId;
}

bool QVAttributeSet::IsDoubleIdInvalid(std::uint32_t id) const
{
    const Layout layout = LayoutOf(m_kind);
    if (layout.firstId == 0)
        return false;
    return id < layout.firstId || id > layout.lastId;
}

bool QVAttributeSet::SetString(std::uint32_t id, const zvl::WString& text)
{
    if (LayoutOf(m_kind).textId == 0 || IsStringIdInvalid(id))
        return false;
    m_text = text;
    return true;
}

bool QVAttributeSet::GetString(std::uint32_t id, zvl::WString& out) const
{
    if (LayoutOf(m_kind).textId == 0 || IsStringIdInvalid(id))
        return false;
    out = m_text;
    return true;
}

bool QVAttributeSet::SetDouble(std::uint32_t id, const OptionalDouble& value)
{
    const Layout layout = LayoutOf(m_kind);
    if (layout.firstId == 0 || IsDoubleIdInvalid(id))
        return false;
    m_values[id - layout.slotBase] = value;
    return true;
}

bool QVAttributeSet::GetDouble(std::uint32_t id, OptionalDouble& out) const
{
    const Layout layout = LayoutOf(m_kind);
    if (layout.firstId == 0 || IsDoubleIdInvalid(id))
        return false;
    out = m_values[id - layout.slotBase];
    return true;
}

void QVAttributeSet::CopyFrom(const QVAttributeSet& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    m_text = source.m_text;
    // A source without a record leaves this set's record in place. Without a cloner both sets
    // point to the same record.
    if (source.m_record)
        m_record = cloner ? CloneRecord(cloner, source.m_record) : source.m_record;
    const Layout layout = LayoutOf(source.m_kind);
    if (layout.firstId == 0)
        return;
    // For a kind 1 source the loop runs from 1 to 7: id 1 passes only the string test, ids 2 to 7
    // only the double test. The id ranges of different kinds do not overlap, so the loop transfers
    // nothing between kinds.
    const std::uint32_t first = layout.textId != 0 ? layout.textId : layout.firstId;
    for (std::uint32_t id = first; id <= layout.lastId; ++id)
    {
        zvl::WString text;
        if (!IsStringIdInvalid(id) && LayoutOf(m_kind).textId != 0 && source.GetString(id, text))
            SetString(id, text);
        // An empty optional is copied as well and clears the target's value.
        OptionalDouble value;
        if (!IsDoubleIdInvalid(id) && LayoutOf(m_kind).firstId != 0 && source.GetDouble(id, value))
            SetDouble(id, value);
    }
}

QVAttributeSet* QVAttributeSet::Clone(QVDataCloner* cloner) const
{
    // CopyFrom does not touch m_integer, so it has to be passed here.
    QVAttributeSet* copy = CreateAttributeSet(m_kind, m_integer);
    if (copy)
        copy->CopyFrom(*this, cloner);
    return copy;
}

QVAttributeSet* CreateAttributeSet(std::uint32_t kind, std::uint32_t integer)
{
    switch (kind)
    {
    case 0: return new QVAttributeSetKind0(integer);
    case 1: return new QVAttributeSetKind1(integer);
    case 2: return new QVAttributeSetKind2(integer);
    case 3: return new QVAttributeSetKind3(integer);
    case 4: return new QVAttributeSetKind4(integer);
    case 5: return new QVAttributeSetKind5(integer);
    case 6: return new QVAttributeSetKind6(integer);
    case 8: return new QVAttributeSetKind8(integer);
    default: return nullptr;
    }
}

QVAttributeSetList::~QVAttributeSetList()
{
    for (QVAttributeSet* set : m_sets)
        delete set;
}

bool QVAttributeSetList::Add(QVAttributeSet* set)
{
    m_sets.push_back(set);
    return true;
}

QVAttributeSet* QVAttributeSetList::GetSet(std::uint64_t index) const
{
    return index < m_sets.size() ? m_sets[index] : nullptr;
}

void QVAttributeSetList::SetRecordOfSet(std::uint64_t index, QVRawRecord* record)
{
    if (QVAttributeSet* set = GetSet(index))
        set->SetRecord(record);
}

QVAttributeSetList* QVAttributeSetList::Clone(QVDataCloner* cloner) const
{
    auto* copy = new QVAttributeSetList();
    copy->m_value = m_value;
    copy->m_byte = m_byte;
    // Empty entries are kept, so an index finds the matching set in both lists.
    for (const QVAttributeSet* set : m_sets)
        copy->m_sets.push_back(set ? set->Clone(cloner) : nullptr);
    return copy;
}

} // namespace zvl::qv
