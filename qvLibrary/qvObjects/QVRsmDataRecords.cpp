/*
 * Builds, looks up, deep-copies and destroys the RSM records: datasets, alignments and their
 * elements, survey sets, cross-sections, template links and measured points. Constructors log null
 * arguments but still finish, so the Clone methods test such pointers before following them.
 * Copying runs top-down with one QVDataCloner handed along: a measured point set clones its
 * alignment and points, and a point clones its link and survey set. References to points, datasets
 * and alignment parts go through the cloner, while RSM records are newly allocated and owned by
 * the copy. Containers pass a shared m_held to their lists on destruction.
 */
#include "qvObjects/QVRsmData.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVCrossSectionSet.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

constexpr const char* kDatasetSource = "qvObjects/QVRsmDataset";
constexpr const char* kAlignmentSource = "qvObjects/QVRsmAlignment";
constexpr const char* kSurveySetSource = "qvObjects/QVRsmSurveySet";
constexpr const char* kMeasPntSetSource = "qvObjects/QVRsmMeasPntSet";
constexpr const char* kMeasPointSource = "qvObjects/QVRsmMeasPoint";
// These numbers are fixed arguments for zvl_err_log, independent of where the checks stand in the
// source. Moving a check leaves its logged number unchanged, and changing a constant changes what
// appears in the log.
constexpr int kNullJobDatasetLine = 20;
constexpr int kNullAlignmentLine = 40;
constexpr int kNullElementPointLine = 60;
constexpr int kNullSurveyPointLine = 30;
constexpr int kNullSetAlignmentLine = 25;
constexpr int kNullMeasPointLine = 31;
constexpr int kNullMeasSurveySetLine = 33;
constexpr int kNullMeasLinkLine = 35;
constexpr int kNegativeIndexLine = 37;
// The traits assertion of an unset text taken by a copy.
constexpr int kUnsetTextAssertLine = 1;

// Without a cloner a reference stays the same pointer.
QVDataObject* MapPoint(QVDataCloner* cloner, QVDataObject* point)
{
    if (!cloner || !point)
        return point;
    return cloner->CloneObject(point);
}

// Follows the MapPoint rule: a null dataset stays null, and without a cloner the copy refers to
// the same job dataset as its source.
QVDataset* MapDataset(QVDataCloner* cloner, QVDataset* dataset)
{
    if (!cloner || !dataset)
        return dataset;
    return cloner->CloneObject(dataset);
}

QVAlignmentPart* MapPart(QVDataCloner* cloner, QVAlignmentPart* part)
{
    if (!cloner || !part)
        return part;
    return cloner->CloneObject(part);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// RSM dataset

QVRsmDataset::QVRsmDataset(QVDataset* jobDataset) : m_jobDataset(jobDataset)
{
    // A null job dataset is reported but construction goes on, so m_jobDataset can stay null for
    // the object's lifetime.
    if (!jobDataset)
        zvl_err_log(kDatasetSource, kNullJobDatasetLine, "");
}

QVRsmDataset::~QVRsmDataset() = default;

void QVRsmDataset::SetName(const zvl::WString& name)
{
    m_name.Assign(name);
}

// Only the job dataset goes through the cloner; the name and texts are copied by assignment. Each
// call allocates a new record that the caller must own, even when the same source is cloned twice.
QVRsmDataset* QVRsmDataset::Clone(QVDataCloner* cloner) const
{
    auto* copy = new QVRsmDataset(MapDataset(cloner, m_jobDataset));
    copy->m_name = m_name;
    copy->m_optionalText = m_optionalText;
    copy->m_thirdText = m_thirdText;
    copy->m_fourthText = m_fourthText;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// element families

QVRsmAlignmentElement::QVRsmAlignmentElement(QVDataObject* point) : m_point(point)
{
    if (!point)
        zvl_err_log(kAlignmentSource, kNullElementPointLine, "");
}

QVRsmAlignmentElement::~QVRsmAlignmentElement() = default;
QVRsmAlignmentElement0::~QVRsmAlignmentElement0() = default;
QVRsmAlignmentElement1::~QVRsmAlignmentElement1() = default;
QVRsmAlignmentElement2::~QVRsmAlignmentElement2() = default;

// Constructing the concrete class here keeps the element's kind when a list is copied through base
// pointers. A new element class needs its own override that passes on its extra state, as
// QVRsmAlignmentElement2 does with m_value.
QVRsmAlignmentElement* QVRsmAlignmentElement0::CloneImpl(QVDataCloner* cloner) const
{
    return new QVRsmAlignmentElement0(MapPoint(cloner, GetPoint()));
}

QVRsmAlignmentElement* QVRsmAlignmentElement1::CloneImpl(QVDataCloner* cloner) const
{
    return new QVRsmAlignmentElement1(MapPoint(cloner, GetPoint()));
}

QVRsmAlignmentElement* QVRsmAlignmentElement2::CloneImpl(QVDataCloner* cloner) const
{
    return new QVRsmAlignmentElement2(MapPoint(cloner, GetPoint()), m_value);
}

QVRsmSubElement::~QVRsmSubElement() = default;
QVRsmSubElement0::~QVRsmSubElement0() = default;
QVRsmSubElement1::~QVRsmSubElement1() = default;
QVRsmSubElement2::~QVRsmSubElement2() = default;

QVRsmSubElement* QVRsmSubElement0::Clone(QVDataCloner* cloner) const
{
    return new QVRsmSubElement0(MapPoint(cloner, GetPoint()), m_number);
}

QVRsmSubElement* QVRsmSubElement1::Clone(QVDataCloner* cloner) const
{
    return new QVRsmSubElement1(MapPoint(cloner, GetPoint()), m_number);
}

// Unlike the other two sub-elements, this one is rebuilt from its point alone, with no number to
// carry over.
QVRsmSubElement* QVRsmSubElement2::Clone(QVDataCloner* cloner) const
{
    return new QVRsmSubElement2(MapPoint(cloner, GetPoint()));
}

// ---------------------------------------------------------------------------------------------
// RSM alignment

namespace {

// Callback that gives m_pointNames3 the lookup key of a list entry. The item must have been stored
// as a QVRsmAlignmentElement pointer, because the cast from void is unchecked. The result points
// at the name inside the point itself, so it is valid only while that point lives; an element
// without a point yields null.
const zvl::WString* ElementPointName(const void* item)
{
    const QVDataObject* point = static_cast<const QVRsmAlignmentElement*>(item)->GetPoint();
    return point ? &point->GetName() : nullptr;
}

} // namespace

QVRsmAlignment::QVRsmAlignment(QVAlignment* alignment, std::uint32_t number, QVRsmDataset* dataset)
    : m_alignment(alignment), m_number(number), m_dataset(dataset), m_pointNames3(&ElementPointName)
{
    if (!alignment)
        zvl_err_log(kAlignmentSource, kNullAlignmentLine, "");
}

// The three lists are destroyed with the same m_held, so they have to be emptied before that
// member goes away. m_alignment is not deleted through its own pointer; only m_ownedAlignment is,
// which Clone sets to the alignment it copied.
QVRsmAlignment::~QVRsmAlignment()
{
    m_elements1.Destroy(m_held);
    m_elements2.Destroy(m_held);
    m_elements3.Destroy(m_held);
    delete m_ownedAlignment;
}

// Searches the third list only. An element held in the first or second list is not found, even if
// its point has the requested name.
QVRsmAlignmentElement* QVRsmAlignment::FindElementByPointName(const zvl::WString& name) const
{
    return m_pointNames3.Find(m_elements3.Items(), name);
}

// The copy owns both its dataset and its alignment. Because the dataset is cloned on each call,
// two alignments that share one dataset end up with two separate dataset copies.
QVRsmAlignment* QVRsmAlignment::Clone(QVDataCloner* cloner) const
{
    QVRsmDataset* dataset = m_dataset ? m_dataset->Clone(cloner) : nullptr;
    QVAlignment* alignment = m_alignment ? CreateCopy(*m_alignment) : nullptr;
    auto* copy = new QVRsmAlignment(alignment, m_number, dataset);
    // The constructor receives these two as plain pointers, so ownership has to be recorded
    // separately for the copy to release them.
    copy->m_ownedDataset.reset(dataset);
    copy->m_ownedAlignment = alignment;
    // Both arrays must name the lists in the same order, since one index pairs source and
    // destination. An element of the third list (index 2) must land in the third list again, or
    // FindElementByPointName would miss it in the copy.
    const rsm_detail::OwnedList<QVRsmAlignmentElement>* from[3] = {&m_elements1, &m_elements2, &m_elements3};
    rsm_detail::OwnedList<QVRsmAlignmentElement>* to[3] = {&copy->m_elements1, &copy->m_elements2,
                                                           &copy->m_elements3};
    for (int list = 0; list < 3; ++list)
    {
        to[list]->Reserve(from[list]->Items().size());
        for (QVRsmAlignmentElement* element : from[list]->Items())
        {
            QVRsmAlignmentElement* elementCopy = element->Clone(cloner);
            // When Add refuses the element, the list has not taken it over, so it is deleted here
            // to avoid a leak.
            if (elementCopy && !to[list]->Add(elementCopy, copy->m_held))
                delete elementCopy;
        }
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// alignment group and information record

QVRsmAlignmentGroup::QVRsmAlignmentGroup(const zvl::WString& name, std::uint32_t number, double value)
    : m_name(name), m_number(number), m_value(value)
{
}

QVRsmAlignmentGroup::~QVRsmAlignmentGroup()
{
    m_alignments.Destroy(m_held);
}

// Cloned alignments are added through AddAlignment, and one that is refused stays with this method
// and is deleted.
QVRsmAlignmentGroup* QVRsmAlignmentGroup::Clone(QVDataCloner* cloner) const
{
    auto* copy = new QVRsmAlignmentGroup(m_name, m_number, m_value);
    if (m_optionalNumber)
        copy->m_optionalNumber = m_optionalNumber;
    copy->m_alignments.Reserve(m_alignments.Items().size());
    for (QVRsmAlignment* alignment : m_alignments.Items())
    {
        QVRsmAlignment* alignmentCopy = alignment->Clone(cloner);
        if (alignmentCopy && !copy->AddAlignment(alignmentCopy))
            delete alignmentCopy;
    }
    return copy;
}

QVRsmInfoRecord::~QVRsmInfoRecord() = default;

// Returns false and leaves out untouched when no second value is set, so callers must test the
// result before reading it.
bool QVRsmInfoRecord::GetSecondValue(QVRsmValue16& out) const
{
    if (!m_secondValue)
        return false;
    out = *m_secondValue;
    return true;
}

QVRsmInfoRecord* QVRsmInfoRecord::Clone() const
{
    auto* copy = new QVRsmInfoRecord(m_firstValue);
    if (m_secondValue)
        copy->m_secondValue = m_secondValue;
    copy->m_text = m_text;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// survey sets

QVRsmSurveySet::QVRsmSurveySet(QVDataObject* point, const QVRsmValue16& value, std::uint32_t firstNumber,
                               std::uint32_t secondNumber)
    : m_value(value), m_firstNumber(firstNumber), m_secondNumber(secondNumber), m_point(point)
{
    if (!point)
        zvl_err_log(kSurveySetSource, kNullSurveyPointLine, "");
}

QVRsmSurveySet::~QVRsmSurveySet() = default;

// Copies the fields of the passed item, including the sub-element pointer itself; the sub-element
// is not cloned. The optional value is passed on as an optional, so an unset value stays unset.
void QVRsmSurveySet::SetSurveyItem(const QVRsmSurveyItem& item)
{
    m_ownItem.SetSubElement(item.GetSubElement());
    m_ownItem.SetNumber(item.GetNumber());
    m_ownItem.SetValue(item.GetOptionalValue());
}

// Accepts only complete items: a sub-element, a value and a nonzero number. An item with a
// sub-element and a value but number 0 returns false and leaves the list unchanged. A successful
// add may relocate the storage, so pointers obtained earlier from GetItem must not be kept across
// it.
bool QVRsmSurveySet::AddItem(const QVRsmSurveyItem& item)
{
    if (!item.GetSubElement() || !item.HasValue() || item.GetNumber() == 0)
        return false;
    m_items.push_back(item);
    return true;
}

QVRsmSurveyItem* QVRsmSurveySet::GetItem(std::int32_t index)
{
    // The sign is tested before the cast to an unsigned type. With three items, index 2 gives the
    // last one, while -1 and 3 give null.
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        return nullptr;
    return &m_items[static_cast<std::size_t>(index)];
}

const QVRsmSurveyItem* QVRsmSurveySet::GetItem(std::int32_t index) const
{
    // Reuses the non-const overload to keep a single range check; the cast is sound because that
    // overload modifies nothing.
    return const_cast<QVRsmSurveySet*>(this)->GetItem(index);
}

QVRsmSurveySet* QVRsmSurveySet::Clone(QVDataCloner* cloner) const
{
    auto* copy = new QVRsmSurveySet(MapPoint(cloner, m_point), m_value, m_firstNumber, m_secondNumber);
    copy->SetName(GetName());
    // An unset text arrives in the copy as a set but empty one, so the two states are no longer
    // distinguishable there.
    copy->m_optionalText = m_optionalText.value_or(zvl::WString());
    copy->m_ownItem = m_ownItem;
    copy->m_items.reserve(m_items.size());
    copy->m_ownedSubElements.reserve(m_items.size());
    for (const QVRsmSurveyItem& item : m_items)
    {
        QVRsmSurveyItem newItem(item.GetNumber());
        QVRsmSubElement* sub = item.GetSubElement() ? item.GetSubElement()->Clone(cloner) : nullptr;
        // List items hold plain pointers, so m_ownedSubElements keeps the cloned sub-elements
        // alive for the copy's lifetime.
        if (sub)
            copy->m_ownedSubElements.emplace_back(sub);
        newItem.SetSubElement(sub);
        if (item.HasValue())
            newItem.SetValue(item.GetValue());
        copy->AddItem(newItem);
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// template links

QVRsmTemplateLink::QVRsmTemplateLink(QVAlignmentPart* part, QVCrossSectionEntry* entry,
                                     QVXSectionTemplate* xsTemplate)
    : m_part(part), m_entry(entry), m_template(xsTemplate)
{
}

// Deletes the entry and template only when their flags mark them as owned. The alignment part is
// never deleted here.
QVRsmTemplateLink::~QVRsmTemplateLink()
{
    if (m_ownsEntry)
        delete m_entry;
    if (m_ownsTemplate)
        delete m_template;
}

QVRsmTemplateLink* QVRsmTemplateLink::Clone(QVDataCloner* cloner) const
{
    QVXSectionTemplate* xsTemplate = m_template ? m_template->Clone() : nullptr;
    QVCrossSectionEntry* entry = m_entry ? QVCrossSectionEntry::CreateCopy(*m_entry, cloner) : nullptr;
    auto* copy = new QVRsmTemplateLink(MapPart(cloner, m_part), entry, xsTemplate);
    // The copy owns what was just created for it, and a flag is set only where an object exists.
    // The part is merely mapped and therefore has no flag.
    copy->m_ownsEntry = entry != nullptr;
    copy->m_ownsTemplate = xsTemplate != nullptr;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// cross-sections

QVRsmXSection::QVRsmXSection(double station, std::uint8_t flag, std::optional<std::uint8_t>& optionalFlag)
    : m_flag(flag), m_optionalFlag(optionalFlag)
{
    // The constructor takes the flag out of the caller's optional: the initializer list has
    // already copied it, and the argument is left empty. A caller passing an optional that holds 5
    // gets a section with 5 and an empty optional back.
    optionalFlag.reset();
    m_station.SetStation(station);
}

QVRsmXSection::~QVRsmXSection()
{
    m_links1.Destroy(m_held);
    m_links2.Destroy(m_held);
}

bool QVRsmXSection::GetOptionalFlag(std::uint8_t& out) const
{
    if (!m_optionalFlag)
        return false;
    out = *m_optionalFlag;
    return true;
}

QVRsmXSection* QVRsmXSection::Clone(QVDataCloner* cloner) const
{
    // A local copy is needed because the constructor empties its argument; m_optionalFlag of the
    // source must stay intact and is const here anyway.
    std::optional<std::uint8_t> optionalFlag = m_optionalFlag;
    auto* copy = new QVRsmXSection(0.0, m_flag, optionalFlag);
    // Replaces the placeholder station 0.0 given to the constructor with the source's station.
    copy->m_station.CopyFrom(m_station, cloner);
    for (QVRsmTemplateLink* link : m_links1.Items())
    {
        QVRsmTemplateLink* linkCopy = link->Clone(cloner);
        if (linkCopy && !copy->AddLink1(linkCopy))
            delete linkCopy;
    }
    for (QVRsmTemplateLink* link : m_links2.Items())
    {
        QVRsmTemplateLink* linkCopy = link->Clone(cloner);
        if (linkCopy && !copy->AddLink2(linkCopy))
            delete linkCopy;
    }
    return copy;
}

QVRsmFormCtrlTarget::~QVRsmFormCtrlTarget() = default;

// Accepts any item and always returns true, unlike the survey set's AddItem.
bool QVRsmFormCtrlTarget::AddItem(const QVRsmTargetItem& item)
{
    m_items.push_back(item);
    return true;
}

QVRsmTargetItem* QVRsmFormCtrlTarget::GetItem(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        return nullptr;
    return &m_items[static_cast<std::size_t>(index)];
}

const QVRsmTargetItem* QVRsmFormCtrlTarget::GetItem(std::int32_t index) const
{
    return const_cast<QVRsmFormCtrlTarget*>(this)->GetItem(index);
}

QVRsmFormCtrlTarget* QVRsmFormCtrlTarget::Clone(QVDataCloner* cloner) const
{
    auto* copy = new QVRsmFormCtrlTarget(m_firstNumber, m_secondNumber);
    copy->m_firstText = m_firstText;
    copy->m_secondText = m_secondText;
    copy->m_items.reserve(m_items.size());
    for (const QVRsmTargetItem& item : m_items)
    {
        QVCrossSectionEntry* entry =
            item.GetCrossSectionEntry() ? QVCrossSectionEntry::CreateCopy(*item.GetCrossSectionEntry(), cloner)
                                        : nullptr;
        // Target items refer to their entry and point by plain pointer, so the new objects are
        // handed to the copy's owning lists before the item is added. The alignment part is only
        // mapped and goes into neither list.
        if (entry)
            copy->m_ownedEntries.emplace_back(entry);
        QVXSectionTemplatePoint* point = item.GetTemplatePoint() ? item.GetTemplatePoint()->Clone() : nullptr;
        if (point)
            copy->m_ownedPoints.emplace_back(point);
        copy->AddItem(QVRsmTargetItem(MapPart(cloner, item.GetAlignmentPart()), entry, point, item.GetValue()));
    }
    return copy;
}

// Sections and targets are destroyed with the same m_held, in the same way as the lists of
// QVRsmAlignment.
QVRsmXSectionGroup::~QVRsmXSectionGroup()
{
    m_sections.Destroy(m_held);
    m_targets.Destroy(m_held);
}

QVRsmXSectionGroup* QVRsmXSectionGroup::Clone(QVDataCloner* cloner) const
{
    auto* copy = new QVRsmXSectionGroup(MapPart(cloner, m_firstPart), MapPart(cloner, m_secondPart), m_flag);
    copy->m_text = m_text;
    for (QVRsmXSection* section : m_sections.Items())
    {
        QVRsmXSection* sectionCopy = section->Clone(cloner);
        if (sectionCopy && !copy->AddXSection(sectionCopy))
            delete sectionCopy;
    }
    for (QVRsmFormCtrlTarget* target : m_targets.Items())
    {
        QVRsmFormCtrlTarget* targetCopy = target->Clone(cloner);
        if (targetCopy && !copy->AddFormCtrlTarget(targetCopy))
            delete targetCopy;
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// measured points

QVRsmMeasPoint::QVRsmMeasPoint(QVDataObject* point, QVRsmSurveySet* surveySet, double firstValue,
                               double secondValue, QVRsmTemplateLink* link, std::int32_t index)
    : m_point(point), m_surveySet(surveySet), m_firstValue(firstValue), m_secondValue(secondValue),
      m_link(link), m_index(index)
{
    // Each argument is checked on its own, so one call can log up to four entries. The values are
    // stored regardless, including a negative index.
    if (!point)
        zvl_err_log(kMeasPointSource, kNullMeasPointLine, "");
    if (!surveySet)
        zvl_err_log(kMeasPointSource, kNullMeasSurveySetLine, "");
    if (!link)
        zvl_err_log(kMeasPointSource, kNullMeasLinkLine, "");
    if (index < 0)
        zvl_err_log(kMeasPointSource, kNegativeIndexLine, "");
}

QVRsmMeasPoint::~QVRsmMeasPoint() = default;

// Link and survey set are cloned per point and owned by the copy. Two points sharing one survey
// set therefore get a separate survey set each after cloning.
QVRsmMeasPoint* QVRsmMeasPoint::Clone(QVDataCloner* cloner) const
{
    QVRsmTemplateLink* link = m_link ? m_link->Clone(cloner) : nullptr;
    QVRsmSurveySet* surveySet = m_surveySet ? m_surveySet->Clone(cloner) : nullptr;
    auto* copy = new QVRsmMeasPoint(MapPoint(cloner, m_point), surveySet, m_firstValue, m_secondValue, link,
                                    m_index);
    copy->m_ownedLink.reset(link);
    copy->m_ownedSurveySet.reset(surveySet);
    copy->m_text = m_text;
    copy->m_fieldA = m_fieldA;
    copy->m_fieldB = m_fieldB;
    copy->m_fieldC = m_fieldC;
    copy->m_fieldD = m_fieldD;
    copy->m_fieldE = m_fieldE;
    copy->m_fieldF = m_fieldF;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// measured point sets

QVRsmMeasPntSet::QVRsmMeasPntSet(std::uint32_t number, QVRsmAlignment* alignment)
    : m_number(number), m_alignment(alignment)
{
    if (!alignment)
        zvl_err_log(kMeasPntSetSource, kNullSetAlignmentLine, "");
}

QVRsmMeasPntSet::~QVRsmMeasPntSet()
{
    m_points.Destroy(m_held);
}

// Produces a set with its own alignment, which in turn owns its own dataset copy. The points are
// cloned independently of that alignment, with the cloner as the only thing the two steps share.
QVRsmMeasPntSet* QVRsmMeasPntSet::Clone(QVDataCloner* cloner) const
{
    QVRsmAlignment* alignment = m_alignment ? m_alignment->Clone(cloner) : nullptr;
    auto* copy = new QVRsmMeasPntSet(m_number, alignment);
    copy->m_ownedAlignment.reset(alignment);
    // An unset text is reported, then stored in the copy as an empty one. Cloning that copy again
    // logs nothing for it, since the text is now set.
    if (!m_text)
        zvl::AssertLog(kUnsetTextAssertLine);
    copy->m_text = m_text.value_or(zvl::WString());
    if (!m_secondText)
        zvl::AssertLog(kUnsetTextAssertLine);
    copy->m_secondText = m_secondText.value_or(zvl::WString());
    copy->m_points.Reserve(m_points.Items().size());
    for (QVRsmMeasPoint* point : m_points.Items())
    {
        QVRsmMeasPoint* pointCopy = point->Clone(cloner);
        if (pointCopy && !copy->AddMeasPoint(pointCopy))
            delete pointCopy;
    }
    return copy;
}

} // namespace zvl::qv
