/*
 * Copies, searches and frees the cross-section data of an alignment: a set holds entries, and an
 * entry holds a station record, templates and one value per part. A set frees its entries, while
 * templates, parts and data objects are merely pointed to. Copying runs from set to entry to
 * station record and hands the same cloner down, which decides whether the pointed-to objects are
 * shared or replaced by the cloner's copies. A tracking set also collects template names as
 * entries come in.
 */
#include "qvObjects/QVCrossSectionSet.h"

#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/QVDataCloner.h"

#include <algorithm>

namespace zvl::qv {

void QVCrossSectionStation::CopyFrom(const QVCrossSectionStation& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    m_station = source.m_station;
    m_optional = source.m_optional;
    // A null object stays null and does not reach the cloner.
    for (int i = 0; i < 2; ++i)
        m_objects[i] = cloner && source.m_objects[i] ? cloner->CloneObject(source.m_objects[i]) : source.m_objects[i];
}

QVCrossSectionEntry::QVCrossSectionEntry(QVXSectionTemplate* tmpl) { m_templates.push_back(tmpl); }

void QVCrossSectionEntry::SetPartValue(double value, const QVAlignmentPart* part) { m_partValues[part] = value; }

double QVCrossSectionEntry::GetPartValue(const QVAlignmentPart* part) const
{
    auto it = m_partValues.find(part);
    return it == m_partValues.end() ? 0.0 : it->second;
}

QVXSectionTemplate* QVCrossSectionEntry::GetTemplate(std::int32_t index) const
{
    if (index < 0 || index >= GetTemplateCount())
        return nullptr;
    return m_templates[static_cast<std::size_t>(index)];
}

void QVCrossSectionEntry::AddTemplate(QVXSectionTemplate* tmpl)
{
    if (tmpl)
        m_templates.push_back(tmpl);
}

QVXSectionTemplate* QVCrossSectionEntry::FindTemplate(const zvl::WString& name) const
{
    for (QVXSectionTemplate* tmpl : m_templates)
    {
        if (tmpl && tmpl->GetName().Compare(name) == 0)
            return tmpl;
    }
    return nullptr;
}

bool QVCrossSectionEntry::RemoveTemplate(const zvl::WString& name)
{
    auto it = std::find_if(m_templates.begin(), m_templates.end(), [&](const QVXSectionTemplate* tmpl) {
        return tmpl && tmpl->GetName().Compare(name) == 0;
    });
    if (it == m_templates.end())
        return false;
    m_templates.erase(it);
    return true;
}

void QVCrossSectionEntry::CopyFrom(const QVCrossSectionEntry& source, QVDataCloner* cloner)
{
    // Needed because the lists are cleared below: copying an entry onto itself would lose its
    // templates and values.
    if (&source == this)
        return;
    m_station.CopyFrom(source.m_station, cloner);
    m_side = source.m_side;
    m_secondFlag = source.m_secondFlag;
    m_templates.clear();
    for (QVXSectionTemplate* tmpl : source.m_templates)
    {
        // Nulls are dropped, so a template can have a lower index in the copy than in the source.
        if (!tmpl)
            continue;
        QVXSectionTemplate* copy = cloner ? cloner->CloneObject(tmpl) : tmpl;
        if (copy)
            m_templates.push_back(copy);
    }
    m_partValues.clear();
    for (const auto& [part, value] : source.m_partValues)
    {
        if (!cloner)
        {
            m_partValues[part] = value;
            continue;
        }
        // A null part is carried over by a plain copy but dropped when cloning.
        if (!part)
            continue;
        SetPartValue(value, cloner->CloneObject(const_cast<QVAlignmentPart*>(part)));
    }
}

QVCrossSectionEntry* QVCrossSectionEntry::CreateCopy(const QVCrossSectionEntry& source, QVDataCloner* cloner)
{
    auto* copy = new QVCrossSectionEntry();
    copy->CopyFrom(source, cloner);
    return copy;
}

QVCrossSectionSet::QVCrossSectionSet(bool tracking) : m_tracking(tracking) {}

QVCrossSectionSet::~QVCrossSectionSet()
{
    for (QVCrossSectionEntry* entry : m_entries)
        delete entry;
}

QVCrossSectionEntry* QVCrossSectionSet::GetEntry(std::int32_t index) const
{
    if (index < 0 || index >= GetEntryCount())
        return nullptr;
    return m_entries[static_cast<std::size_t>(index)];
}

bool QVCrossSectionSet::AddEntry(QVCrossSectionEntry* entry)
{
    if (!entry)
        return false;
    // The destructor deletes what is stored here, so an entry must come from new and be added just
    // once.
    m_entries.push_back(entry);
    if (m_tracking)
    {
        // Names are read at this moment; adding a template to the entry later does not update the
        // list.
        for (std::int32_t i = 0; i < entry->GetTemplateCount(); ++i)
        {
            if (const QVXSectionTemplate* tmpl = entry->GetTemplate(i))
                m_templateNames.emplace(tmpl->GetName(), 0u);
        }
    }
    return true;
}

bool QVCrossSectionSet::IsTemplateNameListed(const zvl::WString& name) const
{
    return m_templateNames.find(name) != m_templateNames.end();
}

void QVCrossSectionSet::CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner)
{
    // Without this check the loop below would append to the very vector it walks, which can
    // invalidate its iterators.
    if (&source == this)
        return;
    QVAlignmentPart::CopyFrom(source, cloner);
    // A source of another part kind still hands over its base data; the members below stay as they
    // were.
    const auto* set = dynamic_cast<const QVCrossSectionSet*>(&source);
    if (!set)
        return;
    // Must precede the loop, since AddEntry lists template names only while tracking is on.
    m_tracking = set->m_tracking;
    m_number = set->m_number;
    for (const QVCrossSectionEntry* entry : set->m_entries)
    {
        if (entry)
            AddEntry(QVCrossSectionEntry::CreateCopy(*entry, cloner));
    }
}

} // namespace zvl::qv
