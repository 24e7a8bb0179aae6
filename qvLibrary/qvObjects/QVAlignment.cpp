/*
 * Implements alignments that list parts of four kinds, the horizontal and vertical parts that hold
 * the geometry, and the dictionary that owns the parts. An element query on an alignment goes to
 * the first part in its horizontal or vertical list, which looks up the stored element and
 * converts it to a library element. Copying runs down the class chain with an optional cloner:
 * with one, referenced objects become the cloner's copies; without one they are shared, while
 * elements and drawing properties are duplicated either way. Alignments hold plain pointers to
 * parts, so the dictionary must outlive their use of them.
 */
#include "qvObjects/QVAlignment.h"

#include "qvObjects/QVAlignmentCombination.h"
#include "qvObjects/QVCrossSectionSet.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvUtils/QVDataCloner.h"
#include "qvUtils/QVGeometryUtils.h"
#include "zvlmath/Alignment.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <cmath>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVAlignment";
const char* const kPartsSource = "qvObjects/QVAlignmentPartsDictionary";
// Fixed identifiers passed to the log, matching the list in the header. They do not follow the
// position of the calls, so moving code leaves them unchanged.
constexpr int kLineGetPart = 341;
constexpr int kLineNullPart = 342;
constexpr int kLinePartKind = 343;
constexpr int kLineStateCode = 344;
constexpr int kLineDictionaryNullPart = 401;
constexpr int kLineDictionaryKind = 402;
constexpr int kLineInvalidLink = 403;

// Tests only the item for null, not the cloner: callers must have checked the cloner first.
template <class T>
T* CloneReference(QVDataCloner* cloner, T* item)
{
    return item ? cloner->CloneObject(item) : nullptr;
}

template <class T>
void ReplaceOwned(T*& member, T* value)
{
    // Setting the pointer already held must return here, or the delete below would leave the
    // member pointing at freed memory.
    if (member == value)
        return;
    delete member;
    member = value;
}

// Gives null for any index outside 0..size-1, so the getters built on it can pass a caller's index
// on unchecked.
template <class T>
T* ItemAt(const std::vector<T*>& items, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[index] : nullptr;
}

// Without a cloner the source's own list is returned and both holders share it. That works because
// neither the parts nor the alignment delete their station equations.
QVStationEquationList* CloneStationEquations(QVStationEquationList* source, QVDataCloner* cloner)
{
    if (!source)
        return nullptr;
    return cloner ? cloner->CloneObject(source) : source;
}

} // namespace

// ---- parts ----

QVAlignmentPart::QVAlignmentPart() { m_value = 1; }

QVAlignmentPart::~QVAlignmentPart() = default;

// CopyFrom is virtual, so the most derived version fills the copy. With no cloner passed, the copy
// refers to the same data object and station equations as this part. A kind the factory does not
// know gives null.
QVAlignmentPart* QVAlignmentPart::Clone() const
{
    QVAlignmentPart* copy = CreateAlignmentPart(GetPartKind());
    if (copy)
        copy->CopyFrom(*this, nullptr);
    return copy;
}

void QVAlignmentPart::CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVNamedObject::SetName(source.QVNamedObject::GetName());
    SetSecondName(source.GetSecondName());
    SetInt(source.GetInt());
    if (QVDataObject* object = source.GetDataObject())
        SetDataObject(cloner ? cloner->CloneObject(object) : object);
    SetStartStation(source.GetStartStation());
    SetLength(source.GetLength());
}

QVGeometricPart::~QVGeometricPart() { delete m_drawProperties; }

void QVGeometricPart::SetDrawProperties(QVDrawProperties* properties) { ReplaceOwned(m_drawProperties, properties); }

void QVGeometricPart::CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner)
{
    // Each level repeats the self test because the base version's return leaves only the base
    // version; without it this level would go on working on its own members.
    if (&source == this)
        return;
    QVAlignmentPart::CopyFrom(source, cloner);
    // A source of another class has still handed over the fields of the common base by now; only
    // the geometric fields are skipped.
    const auto* geometric = dynamic_cast<const QVGeometricPart*>(&source);
    if (!geometric)
        return;
    m_stationEquations = CloneStationEquations(geometric->m_stationEquations, cloner);
    CopyGeometry(*geometric);
    // Cloned even without a cloner: each part deletes its own properties, so a shared pointer
    // would be freed twice. A source without properties clears the target's.
    SetDrawProperties(geometric->m_drawProperties ? geometric->m_drawProperties->Clone(cloner) : nullptr);
    m_extraValue = geometric->m_extraValue;
    m_optionalText = geometric->m_optionalText;
}

// A new link has the range -1..-1 and no objects, so it is invalid until filled. A range of one
// index, such as 2..2, is valid.
bool QVElementLink::IsValid() const
{
    return m_first >= 0 && m_last >= m_first && m_objects[1] && m_objects[2];
}

// ---- horizontal part ----

QVHorizontalAlignment::QVHorizontalAlignment() = default;

// Frees the elements only; the data objects that the links point to are not owned here.
QVHorizontalAlignment::~QVHorizontalAlignment()
{
    for (QVHorizontalElement* element : m_elements)
        delete element;
}

QVHorizontalElement* QVHorizontalAlignment::GetElement(std::int32_t index) const { return ItemAt(m_elements, index); }

bool QVHorizontalAlignment::AddElement(QVHorizontalElement* element)
{
    if (!element)
        return false;
    m_elements.push_back(element);
    SetState(StateAppend);
    return true;
}

bool QVHorizontalAlignment::InsertElement(std::int32_t index, QVHorizontalElement* element)
{
    if (!element || index < 0 || index > GetElementCount())
        return false;
    // An index equal to the count is accepted and puts the element at the end, but even then the
    // state becomes rebuild, not append as in AddElement.
    m_elements.insert(m_elements.begin() + index, element);
    SetState(StateRebuild);
    return true;
}

// Only success is reported, so a caller who wants to free or reuse the element must fetch it with
// GetElement before removing it.
bool QVHorizontalAlignment::RemoveElement(std::int32_t index)
{
    if (index < 0 || index >= GetElementCount())
        return false;
    m_elements.erase(m_elements.begin() + index);
    SetState(StateRebuild);
    return true;
}

const QVElementLink* QVHorizontalAlignment::GetElementLink(std::int32_t index) const
{
    // Points into the vector's storage, so a later AddElementLink can invalidate it.
    return index >= 0 && index < GetElementLinkCount() ? &m_links[index] : nullptr;
}

bool QVHorizontalAlignment::AddElementLink(const QVElementLink& link)
{
    if (!link.IsValid())
    {
        zvl_err_log(kPartsSource, kLineInvalidLink, "");
        return false;
    }
    m_links.push_back(link);
    return true;
}

void QVHorizontalAlignment::CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner)
{
    // Going on with itself as the source would append to m_elements while the loop below walks it,
    // which invalidates the iterators.
    if (&source == this)
        return;
    QVGeometricPart::CopyFrom(source, cloner);
    const auto* horizontal = dynamic_cast<const QVHorizontalAlignment*>(&source);
    if (!horizontal)
        return;
    // Elements and links are appended to what the target already holds, so the result matches the
    // source's lists only when the target starts empty, as it does in Clone.
    for (const QVHorizontalElement* element : horizontal->m_elements)
        AddElement(element->Clone());
    for (const QVElementLink& link : horizontal->m_links)
    {
        if (!link.IsValid())
        {
            zvl_err_log(kPartsSource, kLineInvalidLink, "");
            continue;
        }
        // The plain copy still points at the source's data objects. That is the wanted result
        // without a cloner; with one, the three pointers are redirected to the cloner's copies.
        QVElementLink copy(link);
        if (cloner)
        {
            copy.SetFirstObject(CloneReference(cloner, link.GetFirstObject()));
            copy.SetSecondObject(CloneReference(cloner, link.GetSecondObject()));
            copy.SetThirdObject(CloneReference(cloner, link.GetThirdObject()));
        }
        // The cloner can return null for the second or third object. Testing here drops such a
        // link quietly, where AddElementLink would log it as invalid.
        if (copy.IsValid())
            AddElementLink(copy);
    }
}

zvl::math::HorizontalElement* QVHorizontalAlignment::GetHorizontalElement(std::int32_t index) const
{
    const QVHorizontalElement* element = GetElement(index);
    if (!element)
        return nullptr;
    // Starts as a failure value, so the result counts as converted only once the converter reports
    // success.
    std::int32_t status = QVConversionNoInput;
    // The second argument is false for the first element only, which has no predecessor in the
    // chain.
    zvl::math::HorizontalElement* converted = ConvertHorizontalElement(element, index >= 1, status);
    if (status != QVConversionOk)
    {
        // A failed conversion may still have produced an object; it is freed here because the
        // caller receives only null.
        delete converted;
        return nullptr;
    }
    return converted;
}

QVCoord2D QVHorizontalAlignment::GetStartPoint() const
{
    return m_elements.empty() ? QVCoord2D(0.0, 0.0) : m_elements.front()->GetStartPoint();
}

// ---- vertical part ----

QVVerticalAlignment::QVVerticalAlignment() = default;

QVVerticalAlignment::~QVVerticalAlignment()
{
    for (QVVerticalElement* element : m_elements)
        delete element;
    for (QVVerticalCurveRecord* record : m_records)
        delete record;
}

QVVerticalElement* QVVerticalAlignment::GetElement(std::int32_t index) const { return ItemAt(m_elements, index); }

void QVVerticalAlignment::AddElement(QVVerticalElement* element)
{
    if (element)
        m_elements.push_back(element);
    SetState(StateAppend);
}

// Follows the horizontal part's rules: index 0..count, and null or an index beyond that is refused
// without touching the state.
bool QVVerticalAlignment::InsertElement(std::int32_t index, QVVerticalElement* element)
{
    if (!element || index < 0 || index > GetElementCount())
        return false;
    m_elements.insert(m_elements.begin() + index, element);
    SetState(StateRebuild);
    return true;
}

bool QVVerticalAlignment::RemoveElement(std::int32_t index)
{
    if (index < 0 || index >= GetElementCount())
        return false;
    // Erases the pointer only; the element itself lives on and is the caller's to free.
    m_elements.erase(m_elements.begin() + index);
    SetState(StateRebuild);
    return true;
}

QVVerticalElement* QVVerticalAlignment::FindElementAtStation(double station) const
{
    // The comparison has no tolerance: an element at 100.0 is not found for 100.0000001, and NaN
    // finds nothing. With equal stations the earliest in the list wins.
    for (QVVerticalElement* element : m_elements)
        if (element->GetValue(0) == station)
            return element;
    return nullptr;
}

QVVerticalCurveRecord* QVVerticalAlignment::GetRecord(std::int32_t index) const { return ItemAt(m_records, index); }

bool QVVerticalAlignment::AddRecord(QVVerticalCurveRecord* record)
{
    if (!record)
        return false;
    m_records.push_back(record);
    SetState(StateAppend);
    return true;
}

void QVVerticalAlignment::CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVGeometricPart::CopyFrom(source, cloner);
    const auto* vertical = dynamic_cast<const QVVerticalAlignment*>(&source);
    if (!vertical)
        return;
    for (const QVVerticalElement* element : vertical->m_elements)
        AddElement(element->Clone());
    for (const QVVerticalCurveRecord* record : vertical->m_records)
        AddRecord(record->Clone());
}

// Must choose between records and elements by the same test as GetVerticalElement, so that the
// count and the indices refer to one list. With 5 elements and 2 records the count is 2, and the
// elements are not reachable through the geometry interface.
std::int32_t QVVerticalAlignment::GetVerticalElementCount() const
{
    return m_records.empty() ? GetElementCount() : GetRecordCount();
}

zvl::math::VerticalElement* QVVerticalAlignment::GetVerticalElement(std::int32_t index) const
{
    if (!m_records.empty())
        return ConvertVerticalCurveRecord(GetRecord(index));
    return ConvertVerticalElement(GetElement(index));
}

// ---- alignment ----

QVAlignment::QVAlignment() { QVIntProperty::m_value = 1; }

// Only the drawing properties are owned; the layer, station equations and parts are left alone.
QVAlignment::~QVAlignment() { delete m_drawProperties; }

void QVAlignment::SetFirstOptionalValue(double value)
{
    // The flag is what tells a stored 0 from an absent value, since both read as 0.0 through the
    // getter.
    m_hasOptional[0] = !std::isnan(value);
    m_optional[0] = m_hasOptional[0] ? value : 0.0;
}

void QVAlignment::SetSecondOptionalValue(double value)
{
    m_hasOptional[1] = !std::isnan(value);
    m_optional[1] = m_hasOptional[1] ? value : 0.0;
}

bool QVAlignment::SetFirstPositiveValue(double value)
{
    // Written as a negated comparison so that NaN is refused along with zero and negatives. A
    // refused value leaves the earlier one in place.
    if (!(value > 0.0))
        return false;
    m_positive[0] = value;
    return true;
}

bool QVAlignment::GetFirstPositiveValue(double& out) const
{
    // Zero is the initial value and stands for "not set"; the caller's variable is then left
    // untouched.
    if (!(m_positive[0] > 0.0))
        return false;
    out = m_positive[0];
    return true;
}

bool QVAlignment::SetSecondPositiveValue(double value)
{
    if (!(value > 0.0))
        return false;
    m_positive[1] = value;
    return true;
}

bool QVAlignment::GetSecondPositiveValue(double& out) const
{
    if (!(m_positive[1] > 0.0))
        return false;
    out = m_positive[1];
    return true;
}

bool QVAlignment::SetStateCode(std::uint32_t code)
{
    // A code above 3 is logged and the current code stays.
    if (code > 3)
    {
        zvl_err_log(kSource, kLineStateCode, "");
        return false;
    }
    m_stateCode = code;
    return true;
}

void QVAlignment::SetDrawProperties(QVDrawProperties* properties) { ReplaceOwned(m_drawProperties, properties); }

// Indexes the array without checking the kind, so callers must pass 0..3; the header's accessors
// pass constants.
QVAlignmentPart* QVAlignment::PartAt(std::uint32_t kind, std::int32_t index) const
{
    return ItemAt(m_parts[kind], index);
}

QVAlignmentPart* QVAlignment::GetActivePart(std::uint32_t kind) const
{
    if (kind > 3)
    {
        zvl_err_log(kSource, kLineGetPart, "");
        return nullptr;
    }
    return m_parts[kind].empty() ? nullptr : m_parts[kind].front();
}

// Keeps the active part at the front by swapping, not shifting. From A, B, C, activating C gives
// C, B, A; activating a new part D gives D, B, C, A. The kind must already be 0..3 and the part
// not null.
void QVAlignment::MakeActive(std::uint32_t kind, QVAlignmentPart* part)
{
    auto& parts = m_parts[kind];
    if (parts.empty())
    {
        parts.push_back(part);
        return;
    }
    if (parts.front() == part)
        return;
    QVAlignmentPart* previous = parts.front();
    // The search starts after the front, so the iterator can never refer to the slot that the next
    // line overwrites.
    auto it = std::find(parts.begin() + 1, parts.end(), part);
    parts.front() = part;
    if (it != parts.end())
        *it = previous;
    else
        parts.push_back(previous);
}

void QVAlignment::AddPartOfKind(std::uint32_t kind, QVAlignmentPart* part, bool makeActive)
{
    if (!part)
    {
        zvl_err_log(kSource, kLineNullPart, "");
        return;
    }
    auto& parts = m_parts[kind];
    // Must be read before the list changes: a part added to an empty list lands at the front and
    // so becomes active even when makeActive is false.
    const bool wasEmpty = parts.empty();
    if (makeActive)
        MakeActive(kind, part);
    else if (std::find(parts.begin(), parts.end(), part) == parts.end())
        parts.push_back(part);
    // Only the horizontal and vertical kinds feed the geometry queries, so the other two never
    // mark a rebuild.
    if (kind < 2 && (makeActive || wasEmpty))
        SetState(StateRebuild);
}

void QVAlignment::SetActiveOfKind(std::uint32_t kind, QVAlignmentPart* part)
{
    if (!part)
        return;
    // The comparison has to precede MakeActive, after which the part is always at the front and no
    // change could be seen. A part not yet in the list is added by that call.
    if (kind < 2 && GetActivePart(kind) != part)
        SetState(StateRebuild);
    MakeActive(kind, part);
}

void QVAlignment::AddPart(QVAlignmentPart* part)
{
    if (!part)
    {
        zvl_err_log(kSource, kLineNullPart, "");
        return;
    }
    const std::uint32_t kind = part->GetPartKind();
    if (kind > 3)
    {
        zvl_err_log(kSource, kLinePartKind, "");
        return;
    }
    AddPartOfKind(kind, part, true);
}

bool QVAlignment::ContainsPart(const QVAlignmentPart* part, bool searchCombinations) const
{
    if (!part)
        return false;
    const std::uint32_t kind = part->GetPartKind();
    if (kind > 3)
    {
        zvl_err_log(kSource, kLinePartKind, "");
        return false;
    }
    const auto& parts = m_parts[kind];
    // Compares pointers, so an equal copy of a part does not count as held here.
    if (std::find(parts.begin(), parts.end(), part) != parts.end())
        return true;
    if (!searchCombinations)
        return false;
    for (const QVAlignmentPart* candidate : m_parts[QVPartCombination])
    {
        // The list stores base pointers and AddCombination accepts any part, hence the cast;
        // entries of another class are passed over.
        const auto* combination = dynamic_cast<const QVAlignmentCombination*>(candidate);
        if (combination && combination->ReferencesPart(part))
            return true;
    }
    return false;
}

void QVAlignment::CopyFrom(const QVAlignment& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    m_stationEquations = CloneStationEquations(source.m_stationEquations, cloner);
    CopyGeometry(source);
    SetSecondName(source.GetSecondName());
    SetName(source.GetName());
    SetInt(source.GetInt());
    m_optionalText = source.m_optionalText;
    m_startStation = source.m_startStation;
    m_length = source.m_length;
    m_positive[0] = source.m_positive[0];
    m_positive[1] = source.m_positive[1];
    m_stateCode = source.m_stateCode;
    for (int i = 0; i < 2; ++i)
    {
        m_optional[i] = source.m_optional[i];
        m_hasOptional[i] = source.m_hasOptional[i];
    }
    if (cloner)
    {
        // Cleared first, so a source without a layer or drawing properties leaves the target
        // without them as well.
        m_layer = nullptr;
        SetDrawProperties(nullptr);
        if (source.m_drawProperties)
            SetDrawProperties(source.m_drawProperties->Clone(cloner));
        if (source.m_layer)
            m_layer = cloner->CloneObject(source.m_layer);
        for (std::uint32_t kind = 0; kind < 4; ++kind)
        {
            for (QVAlignmentPart* part : source.m_parts[kind])
            {
                QVAlignmentPart* copy = cloner->CloneObject(part);
                // A copy that the list already holds is not added again. Order is kept, so with an
                // empty target whose copies all succeed, the source's active part stays active.
                if (copy && std::find(m_parts[kind].begin(), m_parts[kind].end(), copy) == m_parts[kind].end())
                    m_parts[kind].push_back(copy);
            }
        }
        return;
    }
    if (source.m_drawProperties)
        SetDrawProperties(source.m_drawProperties->Clone(nullptr));
    m_layer = source.m_layer;
    // Both alignments now list the same part objects, so an edit inside a part is visible through
    // either one.
    for (std::uint32_t kind = 0; kind < 4; ++kind)
        m_parts[kind] = source.m_parts[kind];
}

std::int32_t QVAlignment::GetHorizontalElementCount() const
{
    // Any part can be put in this list, so the class is tested; no active part or one of another
    // class counts as no elements.
    const auto* part = dynamic_cast<const QVHorizontalAlignment*>(GetActiveHorizontalPart());
    return part ? part->GetElementCount() : 0;
}

std::int32_t QVAlignment::GetVerticalElementCount() const
{
    const auto* part = dynamic_cast<const QVVerticalAlignment*>(GetActiveVerticalPart());
    return part ? part->GetVerticalElementCount() : 0;
}

zvl::math::HorizontalElement* QVAlignment::GetHorizontalElement(std::int32_t index) const
{
    const auto* part = dynamic_cast<const QVHorizontalAlignment*>(GetActiveHorizontalPart());
    return part ? part->GetHorizontalElement(index) : nullptr;
}

zvl::math::VerticalElement* QVAlignment::GetVerticalElement(std::int32_t index) const
{
    const auto* part = dynamic_cast<const QVVerticalAlignment*>(GetActiveVerticalPart());
    return part ? part->GetVerticalElement(index) : nullptr;
}

QVCoord2D QVAlignment::GetStartPoint() const
{
    const auto* part = dynamic_cast<const QVHorizontalAlignment*>(GetActiveHorizontalPart());
    return part ? part->GetStartPoint() : QVCoord2D(0.0, 0.0);
}

QVAlignment* CreateCopy(const QVAlignment& source)
{
    auto* copy = new QVAlignment();
    copy->CopyFrom(source, nullptr);
    return copy;
}

QVAlignmentPart* CreateAlignmentPart(std::uint32_t kind)
{
    switch (kind)
    {
    case QVPartHorizontal: return new QVHorizontalAlignment();
    case QVPartVertical: return new QVVerticalAlignment();
    case QVPartCrossSectionSet: return new QVCrossSectionSet(false);
    case QVPartCombination: return new QVAlignmentCombination();
    default: return nullptr;
    }
}

// ---- dictionary ----

QVAlignmentPartsDictionary::~QVAlignmentPartsDictionary()
{
    // Each pointer is deleted once, which relies on AddPart refusing a part that is already held.
    for (auto& parts : m_parts)
        for (QVAlignmentPart* part : parts)
            delete part;
}

void QVAlignmentPartsDictionary::AddPart(QVAlignmentPart* part)
{
    if (!part)
    {
        zvl_err_log(kPartsSource, kLineDictionaryNullPart, "");
        return;
    }
    if (part->GetPartKind() > 3)
        return;
    auto& parts = m_parts[part->GetPartKind()];
    if (std::find(parts.begin(), parts.end(), part) == parts.end())
        parts.push_back(part);
}

// The -1 for a bad kind makes an ordinary counting loop run zero times, but it must not be taken
// for a size.
std::int32_t QVAlignmentPartsDictionary::GetPartCount(std::uint32_t kind) const
{
    if (kind > 3)
    {
        zvl_err_log(kPartsSource, kLineDictionaryKind, "");
        return -1;
    }
    return static_cast<std::int32_t>(m_parts[kind].size());
}

QVAlignmentPart* QVAlignmentPartsDictionary::GetPart(std::uint32_t kind, std::int32_t index) const
{
    return kind > 3 ? nullptr : ItemAt(m_parts[kind], index);
}

QVAlignmentPart* QVAlignmentPartsDictionary::FindPart(std::uint32_t kind, const zvl::WString& name) const
{
    if (kind > 3)
        return nullptr;
    // Names need not be unique here: the part added first is the one returned.
    for (QVAlignmentPart* part : m_parts[kind])
    {
        if (part->QVNamedObject::GetName().Compare(name) == 0)
            return part;
    }
    return nullptr;
}

bool QVAlignmentPartsDictionary::IsPointUsed(const zvl::WString& name) const
{
    // Without this test an empty name would match any data object whose own name is empty.
    if (name.IsEmpty())
        return false;
    for (std::uint32_t kind = 0; kind < 2; ++kind)
    {
        for (const QVAlignmentPart* part : m_parts[kind])
        {
            const QVDataObject* object = part->GetDataObject();
            if (object && object->GetName().Compare(name) == 0)
                return true;
        }
    }
    return false;
}

void QVAlignmentPartsDictionary::CloneAllParts(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (const auto& parts : m_parts)
    {
        // The cloner may add to this dictionary when it is also the target: walk a snapshot.
        const std::vector<QVAlignmentPart*> snapshot = parts;
        // The returned copies are not kept here, so storing them is up to the cloner.
        for (QVAlignmentPart* part : snapshot)
            CloneReference(cloner, part);
    }
}

} // namespace zvl::qv
