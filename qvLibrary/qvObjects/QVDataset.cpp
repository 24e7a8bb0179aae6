/*
 * Keeps the content of one dataset and answers look-ups, counts and coordinate visits over it.
 * Objects live in a main list, while readers go through a view pointer that shows either that list
 * or a second one in which block references are expanded; SetKeepBlockReferences switches between
 * them. An optional hash index finds point-like objects by name, and adding or removing an object
 * has to keep it in step with the main list. Surfaces, alignments, images and similar content sit
 * in collections of their own. Clear deletes the objects of both lists, so the order in which it
 * empties them matters.
 */
#include "qvObjects/QVDataset.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVDLReports.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVOrientationJob.h"
#include "qvObjects/QVPairedPointSurface.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVRegion.h"
#include "qvObjects/QVRoadSurveyList.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/QVDataCloner.h"
#include "qvUtils/QVUtils.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string_view>
#include <memory>
#include <new>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace zvl::qv {

namespace dataset_detail {

// Open addressing with linear probing over a power-of-two slot array. A slot holds the object, the
// place of its name in the text buffer and the low bits of the name's hash. Removed entries leave a
// marker until the next rebuild, which also drops their texts.
class NameIndex
{
public:
    // Makes room ahead for count entries in total and textLength more characters. A later run of
    // Assign calls within those limits then needs no rebuild and no growth of the text buffer. It
    // does not shrink the slot array.
    void Reserve(std::size_t count, std::size_t textLength)
    {
        if (count > m_live && SlotCountFor(count) > m_slots.size())
            Rebuild(SlotCountFor(count));
        m_text.reserve(m_text.size() + textLength);
    }

    // Changes nothing when it throws.
    void Assign(const zvl::WString& name, QVDataObject* object)
    {
        // Markers count towards the load as well as live entries, because both lengthen a probe.
        // With 16 slots the twelfth used slot is still accepted (12 * 4 = 48 = 16 * 3) and the
        // thirteenth forces a rebuild. The new size is taken from the live entries alone, so 2
        // live entries and 10 markers are rebuilt into 16 slots again, without the markers.
        if ((m_live + m_erased + 1) * 4 > m_slots.size() * 3 || m_slots.empty())
            Rebuild(SlotCountFor(m_live + 1));
        const std::wstring_view key(name.str());
        const std::size_t hash = std::hash<std::wstring_view>()(key);
        const std::size_t mask = m_slots.size() - 1;
        // Place of the first marker met on the probe path. It may be reused only after an empty
        // slot has shown that the name is not stored further along; taking it at once could leave
        // two entries for one name.
        std::size_t erased = kNone;
        // Ends because the load check above keeps at least a quarter of the slots empty before the
        // insertion.
        for (std::size_t i = hash & mask;; i = (i + 1) & mask)
        {
            Slot& slot = m_slots[i];
            if (slot.length == kEmpty)
            {
                // The text first: a slot never points past the buffer.
                const std::size_t offset = m_text.size();
                m_text.insert(m_text.end(), key.begin(), key.end());
                Slot& target = erased != kNone ? m_slots[erased] : slot;
                // A reused marker turns from erased to live, so the sum of both counters stays the
                // number of slots that are not empty.
                if (erased != kNone)
                    --m_erased;
                target.object = object;
                target.offset = offset;
                target.length = static_cast<std::uint32_t>(key.size());
                target.hash = static_cast<std::uint32_t>(hash);
                ++m_live;
                return;
            }
            if (slot.length == kErased)
            {
                if (erased == kNone)
                    erased = i;
            }
            else if (Matches(slot, key, hash))
            {
                // The name is already known: the newer object takes over the entry and no text is
                // added. Of several objects with one name, the last one assigned is therefore the
                // one that Find returns.
                slot.object = object;
                return;
            }
        }
    }

    QVDataObject* Find(const zvl::WString& name) const
    {
        const std::size_t i = Locate(name);
        return i == kNone ? nullptr : m_slots[i].object;
    }

    // Removes the entry of name when it maps to object.
    void Remove(const zvl::WString& name, const QVDataObject* object)
    {
        // The object is compared too, since the name may have been taken over by another one. If A
        // and then B were assigned under the same name, removing A leaves the entry of B alone.
        const std::size_t i = Locate(name);
        if (i == kNone || m_slots[i].object != object)
            return;
        m_slots[i].object = nullptr;
        // Marked as erased, not as empty, because an empty slot ends a search. If two names both
        // start at slot 5 and the second one sits in slot 6, emptying slot 5 would make the second
        // one impossible to find.
        m_slots[i].length = kErased;
        --m_live;
        ++m_erased;
    }

    void Clear()
    {
        // Swapping with a temporary gives the memory back, which clear() on a vector does not do.
        // The index stays usable: the next Assign finds no slots and starts again with 16.
        std::vector<Slot>().swap(m_slots);
        std::vector<wchar_t>().swap(m_text);
        m_live = 0;
        m_erased = 0;
    }

private:
    // Both markers are stored in the length field of a slot, so the length of a real name has to
    // stay below kErased. Rebuild relies on them being the two largest values and skips both with
    // one comparison.
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr std::uint32_t kErased = 0xFFFFFFFEu;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    struct Slot
    {
        // Refers to the object without owning it; nothing in the index deletes it.
        QVDataObject* object = nullptr;
        // An offset and not a pointer, because the text buffer may move when it grows.
        std::size_t offset = 0;
        std::uint32_t length = kEmpty;
        // Low 32 bits of the hash. They rule out most other names without reading the text, and
        // give Rebuild the new position without hashing again.
        std::uint32_t hash = 0;
    };

    // At most 3/4 full with count entries.
    static std::size_t SlotCountFor(std::size_t count)
    {
        // Doubles from 16, so the result is a power of two, as the masks in the probe loops
        // require. For 12 entries 48 < 48 is false and 16 slots are enough; for 13 entries 48 < 52
        // holds and the result is 32.
        std::size_t slots = 16;
        while (slots * 3 < count * 4)
            slots *= 2;
        return slots;
    }

    // Hash and length are compared first because they are cheap. The characters decide, since
    // different names can share the low bits of their hash. The stored text has no terminator, so
    // the comparison runs by length.
    bool Matches(const Slot& slot, std::wstring_view key, std::size_t hash) const
    {
        return slot.hash == static_cast<std::uint32_t>(hash) && slot.length == key.size() &&
            std::wmemcmp(m_text.data() + slot.offset, key.data(), key.size()) == 0;
    }

    std::size_t Locate(const zvl::WString& name) const
    {
        // Also covers an index without slots, for which size() - 1 would wrap round and the probe
        // would read outside the array.
        if (m_live == 0)
            return kNone;
        const std::wstring_view key(name.str());
        const std::size_t hash = std::hash<std::wstring_view>()(key);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask)
        {
            const Slot& slot = m_slots[i];
            // Assign would have used this slot had it come this far with the name, so the name
            // cannot be stored behind it. Markers, by contrast, are stepped over.
            if (slot.length == kEmpty)
                return kNone;
            if (slot.length != kErased && Matches(slot, key, hash))
                return i;
        }
    }

    // New slot array of that size; the texts of live entries are packed into a new buffer.
    void Rebuild(std::size_t slotCount)
    {
        // slotCount must be a power of two with space for all live entries. The new arrays are
        // filled aside and swapped in at the end, so a failed allocation leaves the old index as
        // it was.
        std::vector<Slot> slots(slotCount);
        std::vector<wchar_t> text;
        // Taking over the capacity, not just the size, keeps the room that Reserve asked for and
        // lets the inserts below run without reallocating.
        text.reserve(m_text.capacity());
        const std::size_t mask = slotCount - 1;
        for (const Slot& slot : m_slots)
        {
            if (slot.length >= kErased)
                continue;
            std::size_t i = slot.hash & mask;
            // The stored 32 bits cannot reach every slot of an array this large, so the full hash
            // is computed again from the old text. It has to give the same start as Locate, or the
            // entry would not be found.
            if (slotCount > 0xFFFFFFFFull)
                i = std::hash<std::wstring_view>()(std::wstring_view(m_text.data() + slot.offset, slot.length)) & mask;
            // Live names differ from one another, so a free slot is all that has to be found and
            // no text is compared.
            while (slots[i].length != kEmpty)
                i = (i + 1) & mask;
            slots[i] = slot;
            // The copied slot still holds its offset into the old buffer; it is replaced before
            // the text is appended, while size() is the place where that text will begin.
            slots[i].offset = text.size();
            text.insert(text.end(), m_text.begin() + static_cast<std::ptrdiff_t>(slot.offset),
                        m_text.begin() + static_cast<std::ptrdiff_t>(slot.offset + slot.length));
        }
        m_slots.swap(slots);
        m_text.swap(text);
        m_erased = 0;
    }

    // Either empty or a power of two in size.
    std::vector<Slot> m_slots;
    // Characters of the names, one after another. The text of a removed entry stays here until the
    // next rebuild.
    std::vector<wchar_t> m_text;
    std::size_t m_live = 0;
    std::size_t m_erased = 0;
};

} // namespace dataset_detail

namespace {

const char* const kSource = "qvObjects/QVDataset";

bool SameName(const zvl::WString& a, const zvl::WString& b)
{
    return a.Compare(b) == 0;
}

// Logs an index at or beyond the count of a collection.
template <class C>
typename C::Holder GetLogged(const C& collection, std::int64_t index, int line)
{
    // Only an index that is too high is logged, not a negative one. The call goes on to Get in
    // either case, so what the caller receives is decided there.
    if (index >= collection.Count())
        zvl_err_log(kSource, line, "");
    return collection.Get(index);
}

template <class C>
void ReleaseAll(C& collection)
{
    collection.Clear();
}

// The n-th piece of a text between "\n" delimiters that is not empty.
std::uint32_t CountTextLines(const zvl::WString& text)
{
    // Tokenize moves pos forward and reports the end by making it negative. A piece that comes
    // with a negative pos is not counted, and neither is an empty one, so blank lines add nothing.
    std::uint32_t count = 0;
    int pos = 0;
    const zvl::WString delimiter(L"\n");
    while (pos >= 0 && pos < text.GetLength())
    {
        zvl::WString piece = text.Tokenize(delimiter, pos);
        if (pos < 0)
            break;
        if (!piece.IsEmpty())
            ++count;
    }
    return count;
}

// A group without members: its walk from the start finds nothing.
template <class G>
bool HasNoMembers(G& group)
{
    // Uses the group's own walk position, which is why the group cannot be const. A walk that
    // someone else has under way on the same group is lost; afterwards the position is at the
    // start.
    group.ResetIteration();
    const bool empty = group.GetNext() == nullptr;
    group.ResetIteration();
    return empty;
}

// Picks the objects RemoveDegenerateContent drops. A line needs 2 vertices and an area 3, so an
// area with 2 goes while a line with 2 stays. Objects of kinds not named here are kept.
bool IsDegenerate(const QVDataObject& object)
{
    switch (object.GetObjectType())
    {
    case QVKindLine:
    case QVKindBreakline:
        return static_cast<const QVLine&>(object).GetVertexCount() < 2;
    case QVKindArea:
        return static_cast<const QVLine&>(object).GetVertexCount() < 3;
    case QVKindText:
        return static_cast<const QVText&>(object).GetText().IsEmpty();
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QVObjectList

QVObjectList::~QVObjectList() = default;

QVDataObject* QVObjectList::GetObject(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_objects[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// construction

void QVDataset::InitEmpty()
{
    // The view has to point at the list of this very object, which is why the constructors set it
    // here and the copy constructor does not take over the pointer of its source.
    m_view = &m_objects;
    if (m_objects.capacity() < 1024)
        m_objects.reserve(1024);
}

// A positive initialCount fills the list with that many null entries, so code that walks the
// objects has to skip nulls. Such a dataset does not count as empty either. A name index made here
// starts without entries and is filled by AddObject.
QVDataset::QVDataset(const zvl::WString& name, std::int32_t initialCount, bool useNameIndex)
{
    InitEmpty();
    QVNamedObject::SetName(name);
    if (initialCount > 0)
        m_objects.resize(static_cast<std::size_t>(initialCount), nullptr);
    if (useNameIndex)
        m_nameIndex = new dataset_detail::NameIndex();
}

// Takes over the name and a copy of the extent, but none of the objects or collections. The new
// dataset starts as not modifiable, so AddObject and RemoveObject refuse until
// SetKeepBlockReferences(false) is called.
QVDataset::QVDataset(const QVDataset& other) : QVNamedObject()
{
    InitEmpty();
    m_modifiable = 0;
    QVNamedObject::SetName(other.GetName());
    if (other.m_extent)
        m_extent = new QVDatasetExtent(*other.m_extent);
}

// Takes the name and, where the other dataset has one, the extent. Objects, collections and the
// modifiable flag of this dataset stay as they are.
QVDataset& QVDataset::operator=(const QVDataset& other)
{
    if (this == &other)
        return *this;
    SetName(other.GetName());
    if (other.m_extent)
    {
        if (m_extent)
            *m_extent = *other.m_extent;
        else
            m_extent = new QVDatasetExtent(*other.m_extent);
    }
    return *this;
}

QVDataset::~QVDataset()
{
    // Clear leaves the attribute sets alone and empties the name index without deleting it, so
    // both are released here.
    Clear();
    delete m_attributeSets;
    m_attributeSets = nullptr;
    delete m_nameIndex;
    m_nameIndex = nullptr;
}

// ---------------------------------------------------------------------------------------------
// main list, view and name index

bool QVDataset::AddObject(QVDataObject* object)
{
    // A result of true means the object was taken over, and RemoveObject or Clear will delete
    // objects in the list. After this refusal the object still belongs to the caller.
    if (!m_modifiable || !object)
        return false;
    if (object->GetCodeCount() > 0)
        m_hasCodedObjects = 1;
    else
        m_hasUncodedObjects = 1;

    const std::uint32_t kind = object->GetObjectType();
    // A breakline that names a surface is not accepted into the object list.
    if (kind == QVKindBreakline && !static_cast<VizEvoruzize*>(object)->GetSurfaceName().IsEmpty())
        return false;
    // Line-like objects are handed over together with the main list and do not pass through the
    // name index, which holds point-like kinds only.
    if (kind == QVKindLine || kind == QVKindArea || kind == QVKindBreakline)
    {
        QVLine::SplitAtClosures(static_cast<QVLine*>(object), m_objects);
        return true;
    }
    const std::size_t count = m_objects.size();
    try
    {
        // List first, index second: if the index runs out of memory, undoing the step is a plain
        // pop_back.
        m_objects.push_back(object);
        if (m_nameIndex && QVDataObject::IsPointLikeKind(kind))
            m_nameIndex->Assign(object->GetName(), object);
    }
    catch (const std::bad_alloc&)
    {
        // Refused whole: Assign changes nothing when it throws, so with the object out of the
        // list again list and index stay in step.
        if (m_objects.size() > count)
            m_objects.pop_back();
        return false;
    }
    return true;
}

std::int32_t QVDataset::GetObjectCount() const
{
    // Counts the entries of the current view, null entries included, so the number may change when
    // SetKeepBlockReferences switches the view.
    return m_view ? static_cast<std::int32_t>(m_view->size()) : 0;
}

// The index refers to the current view. While the expanded list is shown it is not the index
// RemoveObject expects, as that one counts in the main list.
QVDataObject* QVDataset::GetObject(std::int32_t index) const
{
    if (!m_view || index < 0 || static_cast<std::size_t>(index) >= m_view->size())
        return nullptr;
    return (*m_view)[static_cast<std::size_t>(index)];
}

QVDataObject* QVDataset::FindObject(const zvl::WString& name, std::uint32_t kind) const
{
    // When the index can answer, its answer is final and the view is not walked afterwards. With
    // AnyKind that means only point-like objects are found. Without an index, or for other kinds
    // such as lines, the walk below returns the first match in view order.
    if (m_nameIndex && (kind == AnyKind || QVDataObject::IsPointLikeKind(kind)))
    {
        QVDataObject* object = m_nameIndex->Find(name);
        if (!object)
            return nullptr;
        // The index keeps one object per name, so a name held by an object of another kind gives
        // nullptr here.
        if (kind == AnyKind || object->GetObjectType() == kind)
            return object;
        return nullptr;
    }
    for (QVDataObject* object : View())
    {
        if (!object)
            continue;
        if (kind != AnyKind && object->GetObjectType() != kind)
            continue;
        if (SameName(object->GetName(), name))
            return object;
    }
    return nullptr;
}

QVDataObject* QVDataset::FindObjectByName(const zvl::WString& name, std::uint32_t kind) const
{
    return FindObject(name, kind);
}

// Has to run while the object is still alive and still has the name it was indexed under, because
// the entry is looked up by that name.
void QVDataset::UnindexObject(const QVDataObject* object)
{
    if (!m_nameIndex || !object || !object->IsPointLike())
        return;
    m_nameIndex->Remove(object->GetName(), object);
}

// Removes and deletes an object of the main list; index counts in that list, not in the view. A
// null entry is simply taken out.
bool QVDataset::RemoveObject(std::int32_t index)
{
    if (!m_modifiable || index < 0 || static_cast<std::size_t>(index) >= m_objects.size())
        return false;
    QVDataObject* object = m_objects[static_cast<std::size_t>(index)];
    m_objects.erase(m_objects.begin() + index);
    if (object)
    {
        // The expanded list can hold the same pointer. Left there, it would dangle, and Clear
        // would later call IsGenerated on a deleted object.
        auto it = std::find(m_expandedObjects.begin(), m_expandedObjects.end(), object);
        if (it != m_expandedObjects.end())
            m_expandedObjects.erase(it);
        UnindexObject(object);
        delete object;
    }
    return true;
}

void QVDataset::BuildNameIndex()
{
    // Calling this again is harmless: an existing index is kept and not refilled.
    if (m_nameIndex)
        return;
    // A first pass measures the point-like objects, so that the second can fill the index without
    // growing it step by step. Where names repeat, the later object in the list wins, the same as
    // when objects are added one at a time.
    std::size_t count = 0;
    std::size_t textLength = 0;
    for (const QVDataObject* object : m_objects)
    {
        if (object && object->IsPointLike())
        {
            ++count;
            textLength += static_cast<std::size_t>(object->GetName().GetLength());
        }
    }
    try
    {
        // Filled aside, so that no half-filled index is ever installed.
        auto index = std::make_unique<dataset_detail::NameIndex>();
        index->Reserve(count, textLength);
        for (QVDataObject* object : m_objects)
            if (object && object->IsPointLike())
                index->Assign(object->GetName(), object);
        m_nameIndex = index.release();
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory: still no index, so look-ups walk the view as before and a later call
        // builds it.
    }
}

void QVDataset::SetKeepBlockReferences(bool keep)
{
    // Keeping the references shows the main list and closes the dataset to changes; expanding them
    // opens it again.
    m_modifiable = keep ? 0 : 1;
    if (keep)
    {
        m_view = &m_objects;
        return;
    }
    // An expanded list that has been built is used again. Switching to keep and back therefore
    // does not build it a second time.
    if (!m_expandedObjects.empty())
    {
        m_view = &m_expandedObjects;
        return;
    }
    // Without block references an expanded list would show nothing different, so the main list
    // serves as the view and no second list is built.
    if (HasBlockReferences())
    {
        BuildExpandedList();
        m_view = &m_expandedObjects;
        return;
    }
    m_view = &m_objects;
}

bool QVDataset::HasBlockReferences() const
{
    return std::any_of(m_objects.begin(), m_objects.end(), [](const QVDataObject* object) {
        return object && object->GetObjectType() == QVKindBlockReference;
    });
}

// ---------------------------------------------------------------------------------------------
// surfaces and paired-point surfaces

void QVDataset::AddSurface(QVSurface* surface)
{
    m_surfaces.Add(surface);
}

int QVDataset::GetSurfaceCount() const
{
    return m_surfaces.Count();
}

QVSurface* QVDataset::GetSurface(int index) const
{
    return m_surfaces.Get(index);
}

QVSurface* QVDataset::FindSurface(const zvl::WString& name) const
{
    return m_surfaces.FindFirst([&](const QVSurface& s) { return SameName(s.GetName(), name); });
}

bool QVDataset::RemoveSurface(int index)
{
    return m_surfaces.RemoveAt(index);
}

void QVDataset::AddPairedSurface(QVPairedPointSurface* surface)
{
    m_pairedSurfaces.Add(surface);
}

int QVDataset::GetPairedSurfaceCount() const
{
    return m_pairedSurfaces.Count();
}

QVPairedPointSurface* QVDataset::GetPairedSurface(int index) const
{
    return m_pairedSurfaces.Get(index);
}

bool QVDataset::RemovePairedSurface(int index)
{
    return m_pairedSurfaces.RemoveAt(index);
}

// ---------------------------------------------------------------------------------------------
// alignments

void QVDataset::AddAlignment(QVAlignment* alignment)
{
    m_alignments.Add(alignment);
}

int QVDataset::GetAlignmentCount(std::uint32_t value) const
{
    // The value 2 stands for any value here, as it does in the CountObjects overloads. Null
    // entries are included in that total but not in the filtered count.
    if (value == 2)
        return m_alignments.Count();
    int count = 0;
    for (const QVAlignment* alignment : m_alignments.Items())
        if (alignment && alignment->GetInt() == value)
            ++count;
    return count;
}

QVAlignment* QVDataset::GetAlignment(int index) const
{
    return m_alignments.Get(index);
}

QVAlignment* QVDataset::FindAlignment(const zvl::WString& name) const
{
    // Compares the second name of the alignment. FindAlignmentByPart looks at the name of its
    // active part of a given kind, and passes over alignments that have no such part.
    return m_alignments.FindFirst([&](const QVAlignment& a) { return SameName(a.GetSecondName(), name); });
}

QVAlignment* QVDataset::FindAlignmentByPart(const zvl::WString& name, std::uint32_t partKind) const
{
    return m_alignments.FindFirst([&](const QVAlignment& a) {
        const auto* part = a.GetActivePart(partKind);
        return part && SameName(part->GetName(), name);
    });
}

bool QVDataset::RemoveAlignment(int index)
{
    return m_alignments.RemoveAt(index);
}

bool QVDataset::RemoveAlignment(QVAlignment* alignment)
{
    const auto& items = m_alignments.Items();
    // The pointer is only compared, not followed, so one that is not in the list just gives false.
    auto it = std::find(items.begin(), items.end(), alignment);
    if (it == items.end())
        return false;
    return RemoveAlignment(static_cast<int>(it - items.begin()));
}

// ---------------------------------------------------------------------------------------------
// raw data

void QVDataset::SetRawData(QVRawData* rawData)
{
    // Setting the same pointer again must not delete it. Otherwise the dataset takes over the new
    // data and deletes the old, so record pointers obtained earlier must not be used any more.
    if (rawData == m_rawData)
        return;
    delete m_rawData;
    m_rawData = rawData;
}

QVRawRecord* QVDataset::FindRawRecord(const zvl::WString& name) const
{
    if (!m_rawData)
    {
        zvl_err_log(kSource, 739, "");
        return nullptr;
    }
    for (int i = 0; i < m_rawData->GetCount(); ++i)
    {
        QVRawRecord* record = m_rawData->GetRecord(i);
        // Records with a raw kind above 1 are passed over even if their name matches.
        if (record && record->GetRawKind() <= 1 && SameName(record->GetName(), name))
            return record;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// object groups

void QVDataset::AddObjectGroup(QVObjectGroup* group)
{
    if (!group)
        return;
    // Group names are kept unique. A group whose name is taken is neither stored nor deleted, and
    // as nothing is returned, a caller that needs to know has to look the name up first.
    if (FindObjectGroup(group->GetName()))
        return;
    m_objectGroups.Add(group);
}

int QVDataset::GetObjectGroupCount() const
{
    return m_objectGroups.Count();
}

QVObjectGroup* QVDataset::GetObjectGroup(int index) const
{
    return m_objectGroups.Get(index);
}

QVObjectGroup* QVDataset::FindObjectGroup(const zvl::WString& name, int* index) const
{
    const auto& items = m_objectGroups.Items();
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (items[i] && SameName(items[i]->GetName(), name))
        {
            // Written only on success; after a nullptr result the caller's variable holds what it
            // held before.
            if (index)
                *index = static_cast<int>(i);
            return items[i];
        }
    }
    return nullptr;
}

bool QVDataset::RemoveObjectGroup(int index)
{
    return m_objectGroups.RemoveAt(index);
}

// ---------------------------------------------------------------------------------------------
// road-survey lists, levelling tables, scanning sessions, orientation jobs

void QVDataset::AddRoadSurveyList(QVRoadSurveyList* list)
{
    if (list)
        m_roadSurveyLists.Add(list);
}

int QVDataset::GetRoadSurveyListCount() const
{
    return m_roadSurveyLists.Count();
}

QVRoadSurveyList* QVDataset::GetRoadSurveyList(int index) const
{
    return m_roadSurveyLists.Get(index);
}

void QVDataset::AddDLRecordTable(QVDLRecordTable* table)
{
    if (table)
        m_levellingTables.Add(table);
}

int QVDataset::GetDLRecordTableCount() const
{
    return m_levellingTables.Count();
}

QVDLRecordTable* QVDataset::GetDLRecordTable(int index) const
{
    return m_levellingTables.Get(index);
}

void QVDataset::AddScanningSession(QVScanningSession* session)
{
    m_scanningSessions.Add(session);
}

int QVDataset::GetScanningSessionCount() const
{
    return m_scanningSessions.Count();
}

QVScanningSession* QVDataset::GetScanningSession(int index) const
{
    return m_scanningSessions.Get(index);
}

void QVDataset::AddOrientationJob(QVOrientationJob* job)
{
    m_orientationJobs.Add(job);
}

int QVDataset::GetOrientationJobCount() const
{
    return m_orientationJobs.Count();
}

QVOrientationJob* QVDataset::GetOrientationJob(int index) const
{
    return m_orientationJobs.Get(index);
}

// ---------------------------------------------------------------------------------------------
// object lists and the auxiliary list

void QVDataset::AddObjectList(const zvl::WString& name, QVObjectList* list)
{
    if (!list)
        return;
    // For a new name the map creates a null entry, which makes the delete below a no-op. For a
    // known name the old list is deleted and replaced, and adding the same list again leaves it
    // intact.
    QVObjectList*& slot = m_objectLists[name];
    if (slot != list)
        delete slot;
    slot = list;
}

QVObjectList* QVDataset::FindObjectList(const zvl::WString& name) const
{
    auto it = m_objectLists.find(name);
    return it == m_objectLists.end() ? nullptr : it->second;
}

void QVDataset::SetAuxiliaryList(QVCountedList* list)
{
    // Same rule as for the raw data: the dataset owns the list, replacing it deletes the old one,
    // and passing the current pointer changes nothing.
    if (list == m_auxiliaryList)
        return;
    delete m_auxiliaryList;
    m_auxiliaryList = list;
}

// ---------------------------------------------------------------------------------------------
// shared collections and reports

void QVDataset::AddStakeReport(const std::shared_ptr<QVStakeReport>& report)
{
    m_stakeReports.Add(report);
}

int QVDataset::GetStakeReportCount() const
{
    return m_stakeReports.Count();
}

std::shared_ptr<QVStakeReport> QVDataset::GetStakeReport(int index) const
{
    return GetLogged(m_stakeReports, index, 1359);
}

void QVDataset::AddFieldReport(QVFieldReport* report)
{
    m_fieldReports.Add(report);
}

int QVDataset::GetFieldReportCount() const
{
    return m_fieldReports.Count();
}

QVFieldReport* QVDataset::GetFieldReport(int index) const
{
    return GetLogged(m_fieldReports, index, 1407);
}

void QVDataset::AddRegion(QVRegion* region)
{
    m_regions.Add(region);
}

int QVDataset::GetRegionCount() const
{
    return m_regions.Count();
}

QVRegion* QVDataset::GetRegion(int index) const
{
    return GetLogged(m_regions, index, 1430);
}

QVRegion* QVDataset::FindRegion(const zvl::WString& name) const
{
    return m_regions.FindFirst([&](const QVRegion& r) { return SameName(r.GetSecondName(), name); });
}

void QVDataset::AddSharedItem(const std::shared_ptr<QVInterface>& item)
{
    m_sharedItems.Add(item);
}

int QVDataset::GetSharedItemCount() const
{
    return m_sharedItems.Count();
}

std::shared_ptr<QVInterface> QVDataset::GetSharedItem(int index) const
{
    return GetLogged(m_sharedItems, index, 1394);
}

bool QVDataset::AddBackgroundImage(const std::shared_ptr<QVBackgroundImage>& image)
{
    if (!image)
        return false;
    // An image without an image file is refused, and the false result is the only sign of it.
    if (!image->HasImageFile())
        return false;
    m_backgroundImages.Add(image);
    return true;
}

bool QVDataset::AddBackgroundImage(QVBackgroundImage* image)
{
    // The pointer is wrapped before the checks, so ownership passes in any case: a refused image
    // is deleted on return. The caller must not use the pointer after a false result, nor pass one
    // that a shared_ptr already owns.
    return AddBackgroundImage(std::shared_ptr<QVBackgroundImage>(image));
}

int QVDataset::GetBackgroundImageCount() const
{
    return m_backgroundImages.Count();
}

std::shared_ptr<QVBackgroundImage> QVDataset::GetBackgroundImage(std::uint64_t index) const
{
    // The index is unsigned, so a negative number converted by the caller becomes very large, and
    // this one comparison catches it as well.
    if (index >= static_cast<std::uint64_t>(m_backgroundImages.Count()))
    {
        zvl_err_log(kSource, 1548, "");
        return {};
    }
    return m_backgroundImages.Get(static_cast<std::int64_t>(index));
}

bool QVDataset::AddHoleDictionary(const std::shared_ptr<QVHoleDictionary>& dictionary)
{
    if (!dictionary)
        return false;
    m_holeDictionaries.Add(dictionary);
    return true;
}

int QVDataset::GetHoleDictionaryCount() const
{
    return m_holeDictionaries.Count();
}

std::shared_ptr<QVHoleDictionary> QVDataset::GetHoleDictionary(std::uint64_t index) const
{
    if (index >= static_cast<std::uint64_t>(m_holeDictionaries.Count()))
    {
        zvl_err_log(kSource, 1579, "");
        return {};
    }
    return m_holeDictionaries.Get(static_cast<std::int64_t>(index));
}

bool QVDataset::AddRaster(const std::shared_ptr<QVRaster>& raster)
{
    if (!raster)
        return false;
    m_rasters.Add(raster);
    return true;
}

bool QVDataset::AddRaster(QVRaster* raster)
{
    // Takes ownership of the raw pointer, which must not belong to another shared_ptr. The same
    // holds for AddGrid.
    return AddRaster(std::shared_ptr<QVRaster>(raster));
}

int QVDataset::GetRasterCount() const
{
    return m_rasters.Count();
}

std::shared_ptr<QVRaster> QVDataset::GetRaster(std::uint64_t index) const
{
    if (index >= static_cast<std::uint64_t>(m_rasters.Count()))
    {
        zvl_err_log(kSource, 1462, "");
        return {};
    }
    return m_rasters.Get(static_cast<std::int64_t>(index));
}

std::shared_ptr<QVRaster> QVDataset::FindRaster(const zvl::WString& name) const
{
    return m_rasters.FindFirst([&](const QVRaster& r) { return SameName(r.GetSecondName(), name); });
}

bool QVDataset::AddGrid(const std::shared_ptr<QVGrid>& grid)
{
    if (!grid)
        return false;
    m_grids.Add(grid);
    return true;
}

bool QVDataset::AddGrid(QVGrid* grid)
{
    return AddGrid(std::shared_ptr<QVGrid>(grid));
}

int QVDataset::GetGridCount() const
{
    return m_grids.Count();
}

std::shared_ptr<QVGrid> QVDataset::GetGrid(std::uint64_t index) const
{
    if (index >= static_cast<std::uint64_t>(m_grids.Count()))
    {
        zvl_err_log(kSource, 1505, "");
        return {};
    }
    return m_grids.Get(static_cast<std::int64_t>(index));
}

std::shared_ptr<QVGrid> QVDataset::FindGrid(const zvl::WString& name) const
{
    return m_grids.FindFirst([&](const QVGrid& g) { return SameName(g.GetSecondName(), name); });
}

void QVDataset::SetAttributeSets(QVAttributeSetList* sets)
{
    // Deletes the sets it replaces. These are not part of Clear, so they last until they are
    // replaced or the dataset is destroyed.
    if (sets == m_attributeSets)
        return;
    delete m_attributeSets;
    m_attributeSets = sets;
}

// ---------------------------------------------------------------------------------------------
// coordinate system and localization

void QVDataset::SetCoordinateSystem(const DexCoordinateSystem& definition)
{
    if (&definition != &m_coordinateSystem)
        m_coordinateSystem = definition;
}

std::shared_ptr<QVLocalization> QVDataset::GetLocalization() const
{
    return m_coordinateSystem.GetLocalization();
}

void QVDataset::SetLocalization(const std::shared_ptr<QVLocalization>& localization)
{
    // A null pointer is ignored, so this call cannot be used to take a localization away.
    if (localization)
        m_coordinateSystem.SetLocalization(localization);
}

void QVDataset::CopyCodesToLocalizationPoint(const zvl::WString& name, const QVPointCodeList* codes)
{
    // The local shared_ptr keeps the localization alive during the call. Without a localization
    // there is nothing to update and the call does nothing.
    std::shared_ptr<QVLocalization> localization = m_coordinateSystem.GetLocalization();
    if (!localization)
        return;
    localization->CopyCodesToPair(name, codes);
}

void QVDataset::SetLocalizationValues(std::int32_t first, std::int32_t second)
{
    std::shared_ptr<QVLocalization> localization = m_coordinateSystem.GetLocalization();
    if (!localization)
        return;
    // The order is crossed: first goes to parameter 14 and second to parameter 13.
    localization->SetParameter(14, static_cast<double>(first));
    localization->SetParameter(13, static_cast<double>(second));
}

// ---------------------------------------------------------------------------------------------
// counting

std::uint32_t QVDataset::CountObjects(const std::set<std::uint32_t>& kinds,
                                      const std::set<std::uint32_t>& values) const
{
    // An empty set means no restriction. The view is filtered by both sets, while the collections
    // below are added only when their kind is asked for by name, and then in full, whatever values
    // holds. An empty kinds set therefore counts the objects of the view alone.
    std::uint32_t count = 0;
    for (const QVDataObject* object : View())
    {
        if (!object)
            continue;
        if (!kinds.empty() && !kinds.count(object->GetObjectType()))
            continue;
        if (!values.empty() && !values.count(object->GetInt()))
            continue;
        ++count;
    }
    if (kinds.count(QVKindAlignment))
        count += static_cast<std::uint32_t>(m_alignments.Count());
    // Kind 8 stands for the surfaces here.
    if (kinds.count(8))
        count += static_cast<std::uint32_t>(m_surfaces.Count());
    if (kinds.count(QVKindRegion))
        count += static_cast<std::uint32_t>(m_regions.Count());
    if (kinds.count(QVKindRaster))
        count += static_cast<std::uint32_t>(m_rasters.Count());
    return count;
}

std::uint32_t QVDataset::CountObjects(std::int32_t kind, std::int32_t value) const
{
    std::set<std::uint32_t> kinds;
    std::set<std::uint32_t> values;
    // Turns the single-number form into sets: kind -1 and value 2 each leave their set empty and
    // so lift that restriction. CountObjects(-1, 2) counts all objects of the view that are not
    // null.
    if (kind != -1)
        kinds.insert(static_cast<std::uint32_t>(kind));
    if (value != 2)
        values.insert(static_cast<std::uint32_t>(value));
    return CountObjects(kinds, values);
}

std::uint32_t QVDataset::CountLineObjects(std::int32_t value) const
{
    std::set<std::uint32_t> values;
    if (value != 2)
        values.insert(static_cast<std::uint32_t>(value));
    // Areas are not among the line kinds here; they have to be counted by their own kind.
    return CountObjects({QVKindLine, QVKindBreakline, QVKindArc, QVKindCircle}, values);
}

std::uint32_t QVDataset::CountPointObjects(std::int32_t value) const
{
    std::set<std::uint32_t> values;
    if (value != 2)
        values.insert(static_cast<std::uint32_t>(value));
    return CountObjects({QVKindPoint, QVKindAnnotatedPoint, QVKindRawObservation, QVKindPointList}, values);
}

// Counts entities on one layer whose integer value is 1. Objects that have a name are left out,
// except texts, which are handled before the name is checked and count once per line that is not
// empty.
std::uint32_t QVDataset::CountLayerEntities(const QVLayer* layer, std::uint32_t kind, bool closedOnly) const
{
    std::uint32_t count = 0;
    for (const QVDataObject* object : View())
    {
        if (!object || object->GetLayer() != layer)
            continue;
        if (object->GetObjectType() != kind || object->GetInt() != 1)
            continue;
        if (kind == QVKindText)
        {
            count += CountTextLines(static_cast<const QVText*>(object)->GetText());
            continue;
        }
        if (!object->GetName().IsEmpty())
            continue;
        if (kind == QVKindArc)
        {
            const auto* arc = static_cast<const QVArc*>(object);
            // Equal start and end angles count as two arcs: one arc from 0 to 90 and one with both
            // angles 0 give 3 together. CountLayerArcs uses the same rule.
            count += arc->GetStartAngle() == arc->GetEndAngle() ? 2 : 1;
        }
        else if (kind == QVKindLine || kind == QVKindBreakline)
        {
            // closedOnly matters for lines and breaklines only; other kinds are counted regardless
            // of it.
            if (!closedOnly || static_cast<const QVLine*>(object)->IsClosed())
                ++count;
        }
        else
        {
            ++count;
        }
    }
    return count;
}

std::uint32_t QVDataset::CountLayerSegments(const QVLayer* layer, std::uint32_t& arcCount, std::uint32_t kind,
                                            bool closedOnly) const
{
    // Returns the number of straight segments and adds the curved ones to arcCount. arcCount is
    // not reset, so the caller sets it to zero first or lets it add up over several calls. For
    // other kinds it stays untouched.
    if (kind != QVKindLine && kind != QVKindArea && kind != QVKindBreakline)
        return 0;
    std::uint32_t count = 0;
    for (const QVDataObject* object : View())
    {
        if (!object || object->GetLayer() != layer || object->GetObjectType() != kind)
            continue;
        // Accepts integer values other than 0, whereas CountLayerEntities and CountLayerArcs
        // insist on 1.
        if (object->GetInt() == 0 || !object->GetName().IsEmpty())
            continue;
        const auto* line = static_cast<const QVLine*>(object);
        if (closedOnly && !line->IsClosed())
            continue;
        const int n = line->GetVertexCount();
        if (n < 1)
            continue;
        const std::uint32_t form = line->GetControlShape();
        // Two control shapes have fixed results that do not depend on the vertices: 6 adds two
        // arcs and 3 adds four straight segments.
        if (form == 6)
        {
            arcCount += 2;
            continue;
        }
        if (form == 3)
        {
            count += 4;
            continue;
        }
        // The bulge stored at a vertex belongs to the segment that starts there, and 0 means
        // straight.
        auto segment = [&](int start) {
            if (line->GetVertexBulge(start) != 0.0)
                ++arcCount;
            else
                ++count;
        };
        // Covers the segments between neighbouring vertices; the closing one, from the last vertex
        // back to the first, follows separately. A closed line with 4 vertices and a bulge at the
        // last one only gives three straight segments here and one arc there. A single vertex
        // gives no segment, even when closed.
        for (int i = 0; i + 1 < n; ++i)
            segment(i);
        if (line->IsClosed() && n >= 2)
            segment(n - 1);
    }
    return count;
}

std::uint32_t QVDataset::CountLayerArcs(const QVLayer* layer, std::uint32_t& count) const
{
    // Two numbers leave this method: the result is the number of arc pieces, with equal angles
    // giving two, and count grows by one for each arc object. Like arcCount above, count is added
    // to and not reset.
    std::uint32_t result = 0;
    for (const QVDataObject* object : View())
    {
        if (!object || object->GetLayer() != layer || object->GetObjectType() != QVKindArc)
            continue;
        if (object->GetInt() != 1 || !object->GetName().IsEmpty())
            continue;
        const auto* arc = static_cast<const QVArc*>(object);
        result += arc->GetStartAngle() == arc->GetEndAngle() ? 2 : 1;
        ++count;
    }
    return result;
}

bool QVDataset::IsEmpty() const
{
    if (!View().empty() || !m_surfaces.Empty() || !m_pairedSurfaces.Empty() || !m_alignments.Empty() ||
        !m_objectGroups.Empty() || !m_roadSurveyLists.Empty() || !m_levellingTables.Empty() ||
        !m_objectLists.empty() || !m_scanningSessions.Empty() || !m_orientationJobs.Empty() ||
        !m_stakeReports.Empty() || !m_fieldReports.Empty() || !m_regions.Empty() || !m_rasters.Empty() ||
        !m_backgroundImages.Empty() || !m_holeDictionaries.Empty())
        return false;
    // Raw data, attribute sets and the auxiliary list may exist without entries, and such a holder
    // still counts as empty.
    if (m_rawData && m_rawData->GetCount() > 0)
        return false;
    if (m_attributeSets && m_attributeSets->GetCount() > 0)
        return false;
    if (m_auxiliaryList && m_auxiliaryList->GetCount() > 0)
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// clearing and tidying

void QVDataset::Clear()
{
    // Works whether or not the dataset is modifiable; Reset is the variant that asks first. The
    // name, the coordinate system and the attribute sets are kept.
    delete m_extent;
    m_extent = nullptr;

    // Must come before the main list is deleted. The expanded list mixes generated objects, which
    // are deleted here, with others that it does not own, and IsGenerated could not be asked of an
    // object already deleted.
    for (QVDataObject* object : m_expandedObjects)
        if (object && object->IsGenerated())
            delete object;
    m_expandedObjects.clear();

    for (QVDataObject* object : m_objects)
        delete object;
    m_objects.clear();
    // The index holds pointers to the objects just deleted, so it has to be emptied together with
    // the list.
    if (m_nameIndex)
        m_nameIndex->Clear();

    ReleaseAll(m_surfaces);
    ReleaseAll(m_pairedSurfaces);
    ReleaseAll(m_alignments);
    ReleaseAll(m_objectGroups);
    ReleaseAll(m_roadSurveyLists);
    ReleaseAll(m_levellingTables);
    ReleaseAll(m_scanningSessions);
    ReleaseAll(m_orientationJobs);
    ReleaseAll(m_fieldReports);
    ReleaseAll(m_regions);

    // The pointers are set to null after each delete because the dataset can be used again, and
    // because the destructor calls Clear once more.
    delete m_rawData;
    m_rawData = nullptr;
    for (auto& entry : m_objectLists)
        delete entry.second;
    m_objectLists.clear();
    delete m_auxiliaryList;
    m_auxiliaryList = nullptr;

    ReleaseAll(m_stakeReports);
    ReleaseAll(m_backgroundImages);
    ReleaseAll(m_holeDictionaries);
    ReleaseAll(m_rasters);
}

void QVDataset::Reset()
{
    if (!m_modifiable)
        return;
    Clear();
    // Gives back the memory of a list that has grown large and reserves the usual starting size.
    // The view stays valid, since it points at the vector itself and not at its storage.
    std::vector<QVDataObject*>().swap(m_objects);
    m_objects.reserve(1024);
    m_surfaces.ShrinkAndReserve(512);
    m_alignments.ShrinkAndReserve(256);
    m_objectGroups.ShrinkAndReserve(0);
    m_roadSurveyLists.ShrinkAndReserve(0);
    m_levellingTables.ShrinkAndReserve(0);
    m_scanningSessions.ShrinkAndReserve(0);
    m_orientationJobs.ShrinkAndReserve(0);
    m_stakeReports.ShrinkAndReserve(0);
    m_fieldReports.ShrinkAndReserve(0);
    m_regions.ShrinkAndReserve(0);
}

void QVDataset::RemoveDegenerateContent()
{
    if (!m_modifiable)
        return;
    // Objects go by the rules of IsDegenerate, surfaces and paired surfaces when they have fewer
    // than 3 points, and groups when a walk over them finds no member.
    RemoveObjectsIf(IsDegenerate);
    m_surfaces.RemoveIf([](const QVSurface& s) { return s.GetPointCount() < 3; });
    m_pairedSurfaces.RemoveIf([](const QVPairedPointSurface& s) { return s.GetPointCount() < 3; });
    m_objectGroups.RemoveIf([](QVObjectGroup& g) { return HasNoMembers(g); });
}

void QVDataset::RemoveEmptyTexts()
{
    if (!m_modifiable)
        return;
    // The text part of IsDegenerate alone: short lines and areas stay.
    RemoveObjectsIf([](const QVDataObject& object) {
        return object.GetObjectType() == QVKindText && static_cast<const QVText&>(object).GetText().IsEmpty();
    });
}

// ---------------------------------------------------------------------------------------------
// coordinates, names and observations

namespace {

template <class C>
bool VisitEach(const C& collection, QVCoordVisitor& visitor, bool continueOnFailure)
{
    // The visiting method is chosen at compile time by what the element class offers, and the
    // first that fits wins: a class with both VisitCoords and VisitVertices is visited through
    // VisitCoords only. With continueOnFailure the failures of single elements are passed over and
    // the result is true.
    if constexpr (requires(typename C::Holder h, QVCoordVisitor& v) { h->VisitCoords(v); })
    {
        for (const auto& item : collection.Items())
            if (item && !item->VisitCoords(visitor) && !continueOnFailure)
                return false;
    }
    else if constexpr (requires(typename C::Holder h, QVCoordVisitor& v) { h->VisitCoordinates(v); })
    {
        for (const auto& item : collection.Items())
            if (item && !item->VisitCoordinates(visitor) && !continueOnFailure)
                return false;
    }
    else if constexpr (requires(typename C::Holder h, QVCoordVisitor& v) { h->VisitVertices(v); })
    {
        for (const auto& item : collection.Items())
            if (item && !item->VisitVertices(visitor) && !continueOnFailure)
                return false;
    }
    else if constexpr (requires(typename C::Holder h, QVCoordVisitor& v) { h->VisitPlacement(v); })
    {
        for (const auto& item : collection.Items())
            if (item && !item->VisitPlacement(visitor) && !continueOnFailure)
                return false;
    }
    else if constexpr (requires(typename C::Holder h, QVCoordVisitor& v) { h->TransformCoordinates(v); })
    {
        for (const auto& item : collection.Items())
            if (item && !item->TransformCoordinates(visitor) && !continueOnFailure)
                return false;
    }
    else
    {
        (void)collection;
        (void)visitor;
        (void)continueOnFailure;
        // TODO(content classes): coordinate visit of this element class
    }
    return true;
}

} // namespace

bool QVDataset::VisitCoordinates(QVDatasetCoordVisitor& visitor, const DexCoordinateSystem& newDefinition,
                                 bool continueOnFailure)
{
    // The visitor is given the old and the new definition before anything is visited, and may
    // refuse the whole run.
    if (!visitor.Begin(m_coordinateSystem, newDefinition, continueOnFailure))
        return false;
    // Success without a visit; the stored definition is not replaced on this path.
    if (visitor.IsNothingToDo())
        return true;
    if (m_extent && m_extent->HasExtent())
    {
        // A failure at the extent ends the run even with continueOnFailure, which covers only the
        // objects and collection elements below.
        if (!visitor.VisitTriple(*m_extent->GetCorner(0)) || !visitor.VisitTriple(*m_extent->GetCorner(1)))
            return false;
    }
    for (QVDataObject* object : View())
        if (object && !object->VisitCoords(visitor) && !continueOnFailure)
            return false;
    if (!VisitEach(m_levellingTables, visitor, continueOnFailure) ||
        !VisitEach(m_scanningSessions, visitor, continueOnFailure) ||
        !VisitEach(m_orientationJobs, visitor, continueOnFailure) ||
        !VisitEach(m_fieldReports, visitor, continueOnFailure) || !VisitEach(m_regions, visitor, continueOnFailure) ||
        !VisitEach(m_backgroundImages, visitor, continueOnFailure) ||
        !VisitEach(m_rasters, visitor, continueOnFailure))
        return false;
    // Done last, so the stored definition changes only when the run has got through. After a false
    // result the old definition is still in place, although the elements before the failure have
    // already been visited.
    SetCoordinateSystem(newDefinition);
    return true;
}

void QVDataset::RegisterUsedPointNames(std::uint64_t kindMask, PointNumberSequence& sequence) const
{
    for (const QVDataObject* object : View())
    {
        if (!object)
            continue;
        const std::uint32_t kind = object->GetObjectType();
        // Bit k of the mask selects kind k, so kind 3 is tested with the value 8. The check
        // against 64 comes first because shifting a 64-bit value by 64 or more is undefined.
        if (kind < 64 && (kindMask & (std::uint64_t(1) << kind)))
            sequence.AddUsedName(object->GetName());
    }
    // Start comes after the loop, so that the sequence knows all used names by then.
    sequence.Start();
}

// Looks from record start for the record called name, then for the next one of raw kind 1, and
// puts that name into next. The result is false only without raw data; reaching the end gives true
// with an empty next. A record of raw kind 2 stops the walk and leaves next as the caller passed
// it.
bool QVDataset::FindNextObservationName(const zvl::WString& name, std::int32_t start, zvl::WString& next) const
{
    if (!m_rawData)
        return false;
    // An empty name needs no match, so the first record of raw kind 1 from start on is already the
    // answer.
    bool found = name.IsEmpty();
    for (int i = std::max(start, 0); i < m_rawData->GetCount(); ++i)
    {
        QVRawRecord* record = m_rawData->GetRecord(i);
        if (!record)
            continue;
        switch (record->GetRawKind())
        {
        case 0:
        {
            // TODO(raw data): a total-station shot (record kind 2 or 3) whose integer value is 0 ends
            // the walk once found; needs the total-station record class.
            const bool endsWalk = false;
            if (endsWalk && found)
            {
                next = record->GetName();
                return true;
            }
            if (SameName(record->GetName(), name))
                found = true;
            break;
        }
        case 1:
            // Checked before the name is compared, so the record called name does not return
            // itself. With kind 1 records A and B, a search for A sets found at A and returns B.
            if (found)
            {
                next = record->GetName();
                return true;
            }
            if (SameName(record->GetName(), name))
                found = true;
            break;
        case 2:
            return true;
        default:
            zvl_err_log(kSource, 2054, "");
            break;
        }
    }
    next = zvl::WString();
    return true;
}

void QVDataset::CollectPointsBetweenObservations(const zvl::WString& startName, std::uint32_t start,
                                                 std::vector<QVDataObject*>& points) const
{
    // Walks the main list, not the view, and waits for the point called startName; with an empty
    // startName the first point starts it. From there it gathers points until it meets the one
    // named after the next observation.
    bool started = false;
    zvl::WString nextName;
    for (QVDataObject* object : m_objects)
    {
        if (!object || object->GetObjectType() != QVKindPoint)
            continue;
        const zvl::WString& name = object->GetName();
        if (!started)
        {
            if (!startName.IsEmpty() && !SameName(name, startName))
                continue;
            std::uint32_t index = start;
            // Without raw data there is no next observation to stop at. The walk then never counts
            // as started, and points that pass the name test above are added without the flag
            // check below.
            if (!FindNextObservationName(startName, static_cast<std::int32_t>(index), nextName))
            {
                points.push_back(object);
                continue;
            }
            // A next name that belongs to no object could not stop the walk, so the search is
            // repeated from later records. It ends at the latest when index passes the last
            // record, because next is then empty.
            while (!nextName.IsEmpty() && !FindObject(nextName, AnyKind))
            {
                if (!FindNextObservationName(startName, static_cast<std::int32_t>(index), nextName))
                    break;
                ++index;
            }
            started = true;
        }
        // An empty nextName means there is no end point, and the walk runs to the end of the list.
        if (!nextName.IsEmpty() && SameName(name, nextName))
            break;
        if (SameName(name, startName))
            continue;
        // Only points whose coordinate record carries flag 2 are collected; a point without a
        // record is skipped.
        const QVCoordRecord* record = object->GetCoordRecord();
        if (!record || !record->HasFlag(2))
            continue;
        points.push_back(object);
    }
}

void QVDataset::SyncAlignmentStations()
{
    for (QVAlignment* alignment : m_alignments.Items())
    {
        // Fills in missing lengths only. A length other than exactly 0.0 is kept, even if the
        // horizontal part has a different one, and an alignment without an active horizontal part
        // stays at 0.
        if (!alignment || alignment->GetLength() != 0.0)
            continue;
        if (const QVAlignmentPart* part = alignment->GetActiveHorizontalPart())
            alignment->SetLength(part->GetLength());
    }
}

} // namespace zvl::qv
