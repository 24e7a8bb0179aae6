/*
 * Copies and frees road-survey items and the lists that own them. The list's copy constructor and
 * assignment duplicate each item and keep its feature code pointer, while CopyFrom goes through
 * the item's Clone, which can map the code through a cloner. Whatever AddItem or a copy put into a
 * list is deleted by its destructor or by the next assignment.
 */
#include "qvObjects/QVRoadSurveyList.h"

#include "qvUtils/QVDataCloner.h"

#include <concepts>
#include <utility>

namespace zvl::qv {

namespace {

QVFeatureCode* CloneCode(QVDataCloner* cloner, QVFeatureCode* code)
{
    return cloner->CloneObject(code);
}

} // namespace

// A source without a code leaves this item's code as it was; without a cloner both items point at
// the same code.
void QVRoadSurveyItem::CopyFrom(const QVRoadSurveyItem& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    for (int i = 0; i < 5; ++i)
        m_values[i] = source.m_values[i];
    m_text1 = source.m_text1;
    m_text2 = source.m_text2;
    if (source.m_code)
        m_code = cloner ? CloneCode(cloner, source.m_code) : source.m_code;
}

QVRoadSurveyItem* QVRoadSurveyItem::Clone(QVDataCloner* cloner) const
{
    auto* copy = new QVRoadSurveyItem();
    copy->CopyFrom(*this, cloner);
    return copy;
}

QVRoadSurveyList::QVRoadSurveyList(const QVRoadSurveyList& other) : QVNamedObject(other)
{
    for (const QVRoadSurveyItem* item : other.m_items)
        m_items.push_back(new QVRoadSurveyItem(*item));
}

QVRoadSurveyList& QVRoadSurveyList::operator=(const QVRoadSurveyList& other)
{
    if (&other == this)
        return *this;
    // Deep copy, as the constructor: the list owns its items.
    std::vector<QVRoadSurveyItem*> items;
    items.reserve(other.m_items.size());
    for (const QVRoadSurveyItem* item : other.m_items)
        items.push_back(new QVRoadSurveyItem(*item));
    // The new items are complete before the old ones go, so a failed allocation above leaves this
    // list's items in place.
    for (QVRoadSurveyItem* item : m_items)
        delete item;
    m_items = std::move(items);
    QVNamedObject::operator=(other);
    return *this;
}

QVRoadSurveyList::~QVRoadSurveyList()
{
    for (QVRoadSurveyItem* item : m_items)
        delete item;
}

// Ownership passes to the list on true. An item may be added once and to one list only, since each
// holder deletes its stored pointers.
bool QVRoadSurveyList::AddItem(QVRoadSurveyItem* item)
{
    if (!item)
        return false;
    m_items.push_back(item);
    return true;
}

QVRoadSurveyItem* QVRoadSurveyList::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)];
}

// Replaces the name but appends the items: a list of 2 copied from one of 3 ends with 5. The self
// check matters, as appending to the vector being walked would invalidate the loop.
void QVRoadSurveyList::CopyFrom(const QVRoadSurveyList& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    for (const QVRoadSurveyItem* item : source.m_items)
        AddItem(item->Clone(cloner));
}

QVRoadSurveyList* QVRoadSurveyList::Clone() const
{
    auto* copy = new QVRoadSurveyList();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

} // namespace zvl::qv
