/*
 * Finds, clears and clones the records of the road-survey root. Dataset searches share one
 * remembered result, m_lastFound, which is tried before the list, so an earlier search can decide
 * which of several matching datasets is answered. Name look-ups go through indexes fed by small
 * key functions. Clear drops the indexes and caches together with the records they point at, and
 * Clone refills a new root through its own add methods.
 */
#include "qvObjects/QVRsmData.h"

#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"

namespace zvl::qv {

// ---------------------------------------------------------------------------------------------
// dataset predicates

QVRsmVisitor::~QVRsmVisitor() = default;

bool QVRsmObjectVisitor::Accepts(const QVRsmDataset* dataset) const
{
    if (!dataset || !m_point || !dataset->GetJobDataset())
        return false;
    // Compares identity, not just the name: a different object of the same name in another job
    // dataset does not make that dataset match.
    return dataset->GetJobDataset()->FindObjectByName(m_point->GetName(), 0) == m_point;
}

bool QVRsmNameVisitor::Accepts(const QVRsmDataset* dataset) const
{
    return dataset && dataset->GetName().Compare(m_name) == 0;
}

bool QVRsmJobDatasetVisitor::Accepts(const QVRsmDataset* dataset) const
{
    return dataset && dataset->GetJobDataset() == m_dataset;
}

// ---------------------------------------------------------------------------------------------
// root

namespace {

// Null for an element without a point, which therefore has no name to be found by. The cast from
// void is valid only for pointers stored as QVRsmSubElement, so this function belongs with the
// sub-element list alone.
const zvl::WString* SubElementPointName(const void* item)
{
    const QVDataObject* point = static_cast<const QVRsmSubElement*>(item)->GetPoint();
    return point ? &point->GetName() : nullptr;
}

const zvl::WString* RefName(const void* item)
{
    return &static_cast<const QVNamedObject*>(item)->GetName();
}

const zvl::WString* DatasetName(const void* item)
{
    return &static_cast<const QVRsmDataset*>(item)->GetName();
}

} // namespace

QVRsmData::QVRsmData() : m_pointNames(&SubElementPointName), m_refNames(&RefName), m_datasetNames(&DatasetName) {}

QVRsmData::~QVRsmData()
{
    // The owned lists have no destructor that deletes their items, so this call is what frees the
    // records.
    Clear();
}

// The same object may be added twice, as nothing here deletes it.
bool QVRsmData::AddNamedRef(QVNamedObject* object)
{
    if (!object)
        return false;
    m_namedRefs.push_back(object);
    return true;
}

QVNamedObject* QVRsmData::GetNamedRef(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_namedRefs.size())
        return nullptr;
    return m_namedRefs[static_cast<std::size_t>(index)];
}

// With datasets A and B both accepted, the answer is A on a fresh root, but B when B was the last
// one found.
QVRsmDataset* QVRsmData::FindDataset(const QVRsmVisitor& visitor)
{
    if (m_lastFound && visitor.Accepts(m_lastFound))
        return m_lastFound;
    for (QVRsmDataset* dataset : m_datasets.Items())
    {
        // Already refused by the test above, so it is not asked twice.
        if (dataset == m_lastFound)
            continue;
        if (visitor.Accepts(dataset))
        {
            m_lastFound = dataset;
            return dataset;
        }
    }
    return nullptr;
}

QVRsmDataset* QVRsmData::FindDatasetOf(const QVRsmAlignmentElement* element)
{
    if (!element || !element->GetPoint())
        return nullptr;
    return FindDataset(QVRsmObjectVisitor(element->GetPoint()));
}

QVRsmDataset* QVRsmData::FindDatasetOf(const QVRsmSubElement* element)
{
    if (!element || !element->GetPoint())
        return nullptr;
    return FindDataset(QVRsmObjectVisitor(element->GetPoint()));
}

// These two answer as the walk does: the cache when it matches, else the first match in list
// order. The index gives the first match F; the cache can match only when it is F or when the key
// is held by more than one dataset, so only then is it asked.
QVRsmDataset* QVRsmData::FindDatasetByName(const zvl::WString& name)
{
    bool duplicate = false;
    QVRsmDataset* found = m_datasetNames.Find(m_datasets.Items(), name, &duplicate);
    if (!found || found == m_lastFound)
        return found;
    // Example: A and B share a name and B was found last. The index answers A with duplicate set,
    // and B is returned as the walk would do. Had the last found dataset another name, A would be
    // returned and remembered.
    if (duplicate && m_lastFound && m_lastFound->GetName().str() == name.str())
        return m_lastFound;
    m_lastFound = found;
    return found;
}

// Once found, the default stays until Clear, even if sub-elements are added later. The search
// behind it can also change m_lastFound.
QVRsmDataset* QVRsmData::GetDefaultDataset()
{
    if (m_defaultDataset)
        return m_defaultDataset;
    if (m_subElements.Count() == 0)
        return nullptr;
    m_defaultDataset = FindDatasetOf(m_subElements.Get(0));
    return m_defaultDataset;
}

QVRsmSubElement* QVRsmData::FindElementByPointName(const zvl::WString& name) const
{
    return m_pointNames.Find(m_subElements.Items(), name);
}

QVNamedObject* QVRsmData::FindNamedRef(const zvl::WString& name) const
{
    return m_refNames.Find(m_namedRefs, name);
}

void QVRsmData::Clear()
{
    // The indexes go first, while the records they refer to still exist. m_refNames is left alone
    // because the named references survive a Clear.
    m_pointNames.Reset();
    m_datasetNames.Reset();
    m_jobDatasets.Reset();
    m_infoRecords.Destroy(m_held);
    m_datasets.Destroy(m_held);
    m_subElements.Destroy(m_held);
    m_surveySets.Destroy(m_held);
    m_measPntSets.Destroy(m_held);
    m_alignmentGroups.Destroy(m_held);
    m_xsectionGroups.Destroy(m_held);
    m_held.clear();
    // Both point into the dataset list just destroyed, and FindDataset would hand the old pointer
    // to a visitor.
    m_lastFound = nullptr;
    m_defaultDataset = nullptr;
    // The same values as the member initialisers, so a cleared root has the settings of a new one.
    m_firstSetting = 5;
    m_secondSetting = 4;
}

namespace {

// Keeps list order, so a record keeps its index as long as no earlier clone is null or refused. T
// is named by the caller because it cannot be deduced from the arguments.
template <class T, class List, class CloneOne, class Add>
void CloneList(const List& list, CloneOne cloneOne, Add add)
{
    for (T* item : list.Items())
    {
        T* copy = cloneOne(item);
        // A refused copy has no owner, so it is deleted here.
        if (copy && !add(copy))
            delete copy;
    }
}

} // namespace

// The copy's m_lastFound and m_defaultDataset stay null, since this root's values point at its own
// datasets and not at the clones.
QVRsmData* QVRsmData::Clone(QVDataCloner* cloner) const
{
    auto* copy = new QVRsmData();
    copy->m_name = m_name;
    copy->m_secondText = m_secondText;
    copy->m_firstSetting = m_firstSetting;
    copy->m_secondSetting = m_secondSetting;
    // m_held spans all seven lists, so its size is the number of records about to be added.
    copy->m_held.reserve(m_held.size());
    // Takes no cloner: an info record holds only values and text, with no job reference to map.
    CloneList<QVRsmInfoRecord>(
        m_infoRecords, [](QVRsmInfoRecord* r) { return r->Clone(); },
        [copy](QVRsmInfoRecord* r) { return copy->AddInfoRecord(r); });
    CloneList<QVRsmDataset>(
        m_datasets, [cloner](QVRsmDataset* r) { return r->Clone(cloner); },
        [copy](QVRsmDataset* r) { return copy->AddDataset(r); });
    CloneList<QVRsmSubElement>(
        m_subElements, [cloner](QVRsmSubElement* r) { return r->Clone(cloner); },
        [copy](QVRsmSubElement* r) { return copy->AddSubElement(r); });
    CloneList<QVRsmSurveySet>(
        m_surveySets, [cloner](QVRsmSurveySet* r) { return r->Clone(cloner); },
        [copy](QVRsmSurveySet* r) { return copy->AddSurveySet(r); });
    CloneList<QVRsmMeasPntSet>(
        m_measPntSets, [cloner](QVRsmMeasPntSet* r) { return r->Clone(cloner); },
        [copy](QVRsmMeasPntSet* r) { return copy->AddMeasPntSet(r); });
    CloneList<QVRsmAlignmentGroup>(
        m_alignmentGroups, [cloner](QVRsmAlignmentGroup* r) { return r->Clone(cloner); },
        [copy](QVRsmAlignmentGroup* r) { return copy->AddAlignmentGroup(r); });
    CloneList<QVRsmXSectionGroup>(
        m_xsectionGroups, [cloner](QVRsmXSectionGroup* r) { return r->Clone(cloner); },
        [copy](QVRsmXSectionGroup* r) { return copy->AddXSectionGroup(r); });
    return copy;
}

} // namespace zvl::qv
