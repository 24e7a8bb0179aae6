#pragma once

#include "QVExport.h"
#include "qvObjects/QVCrossSectionSet.h"
#include "qvObjects/QVNameWatch.h"
#include "qvObjects/QVObjectBases.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The road-survey model: plain records under one root that point into the job data (datasets,
// points, alignments, alignment parts, cross-section entries and templates) without owning it.
//
// Conventions of every class here:
// - An owned list deletes its items with its holder. Its add refuses null and a pointer that any
//   owned list of the same holder already holds (false); two different holders cannot see each
//   other, so giving one record to two holders is the caller's fault (it would be deleted twice).
// - Indexed getters answer null below 0 or at or past the count.
// - Optionals are std::optional; a setter taking an optional copies its state.
// - A null required reference is logged (the class's source, the site's line, empty message) and
//   kept.
// - Records keep no back-pointers: they must not outlive the job objects they point at.
// - Clone copies a record; extra copies made for references between records (and into the job's
//   alignments and cross-section model) are owned by the record copy that refers to them.
//
// Log sites (zvl_err_log, empty message):
//   qvObjects/QVRsmDataset 20 null job dataset
//   qvObjects/QVRsmAlignment 40 null alignment, 60 element with a null point
//   qvObjects/QVRsmSurveySet 30 null point
//   qvObjects/QVRsmMeasPntSet 25 null alignment
//   qvObjects/QVRsmMeasPoint 31 null point, 33 null survey set, 35 null link, 37 negative index

namespace zvl::qv {

class QVAlignment;
class QVAlignmentPart;
class QVCrossSectionEntry;
class QVDataCloner;
class QVDataObject;
class QVDataset;

// A 16-byte value the library stores and copies bit for bit.
struct QVRsmValue16
{
    std::uint8_t bytes[16] = {};
};

namespace rsm_detail {

// The set of pointers a holder's owned lists hold.
using HeldSet = std::unordered_set<const void*>;

template <class T>
class OwnedList
{
public:
    bool Add(T* item, HeldSet& held)
    {
        if (!item || !held.insert(item).second)
            return false;
        m_items.push_back(item);
        return true;
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    T* Get(std::int32_t index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
            return nullptr;
        return m_items[static_cast<std::size_t>(index)];
    }
    const std::vector<T*>& Items() const { return m_items; }
    void Reserve(std::size_t count) { m_items.reserve(count); }
    void Destroy(HeldSet& held)
    {
        for (T* item : m_items)
        {
            held.erase(item);
            delete item;
        }
        m_items.clear();
    }

private:
    std::vector<T*> m_items;
};

// The first item of each key in list order, kept in step with a list that only grows between
// resets (for keys that never change).
template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class FirstIndex
{
public:
    // keyOf(item) gives a pointer to the item's key, or null for an item without one. Null when
    // no item has the key; duplicate tells whether a later item has it too. When the index cannot
    // grow (out of memory) the answer is the walk's, and the index catches up at a later call.
    template <class T, class KeyOf>
    T* Find(const std::vector<T*>& items, const Key& key, KeyOf keyOf, bool* duplicate = nullptr)
    {
        if (m_count != items.size() && !CatchUp(items, keyOf))
            return Walk(items, key, keyOf, duplicate);
        auto it = m_map.find(key);
        if (it == m_map.end())
            return nullptr;
        if (duplicate)
            *duplicate = it->second.duplicate;
        return static_cast<T*>(it->second.first);
    }
    void Reset()
    {
        m_map.clear();
        m_count = 0;
    }

private:
    struct Entry
    {
        void* first;
        bool duplicate;
    };

    // Out of line: the look-up itself stays small enough to inline.
    template <class T, class KeyOf>
    [[gnu::noinline]] bool CatchUp(const std::vector<T*>& items, KeyOf keyOf)
    {
        if (m_count > items.size())
            Reset();
        try
        {
            for (; m_count < items.size(); ++m_count)
            {
                if (const Key* k = keyOf(items[m_count]))
                {
                    auto [it, added] = m_map.try_emplace(*k, Entry{items[m_count], false});
                    if (!added)
                        it->second.duplicate = true;
                }
            }
            return true;
        }
        catch (const std::bad_alloc&)
        {
            // Safe to carry on: a failed insert changes nothing, so the map holds exactly the
            // first m_count items.
            return false;
        }
    }
    template <class T, class KeyOf>
    [[gnu::noinline]] static T* Walk(const std::vector<T*>& items, const Key& key, KeyOf keyOf, bool* duplicate)
    {
        T* first = nullptr;
        for (T* item : items)
        {
            const Key* k = keyOf(item);
            if (!k || !Equal()(*k, key))
                continue;
            if (first)
            {
                if (duplicate)
                    *duplicate = true;
                return first;
            }
            first = item;
        }
        if (first && duplicate)
            *duplicate = false;
        return first;
    }

    std::unordered_map<Key, Entry, Hash, Equal> m_map;
    std::size_t m_count = 0;
};

} // namespace rsm_detail

// Links the model to one job dataset.
class QV_API QVRsmDataset
{
public:
    explicit QVRsmDataset(QVDataset* jobDataset);
    QVRsmDataset(const QVRsmDataset&) = delete;
    QVRsmDataset& operator=(const QVRsmDataset&) = delete;
    virtual ~QVRsmDataset();

    QVDataset* GetJobDataset() const { return m_jobDataset; }
    // The stored pointer itself (for indexes keyed by it).
    QVDataset* const& GetJobDatasetRef() const { return m_jobDataset; }
    const zvl::WString& GetName() const { return m_name.Get(); }
    void SetName(const zvl::WString& name);
    const std::optional<zvl::WString>& GetOptionalText() const { return m_optionalText; }
    void SetOptionalText(const zvl::WString& text) { m_optionalText = text; }
    void SetOptionalText(const std::optional<zvl::WString>& text) { m_optionalText = text; }
    const zvl::WString& GetThirdText() const { return m_thirdText; }
    void SetThirdText(const zvl::WString& text) { m_thirdText = text; }
    const zvl::WString& GetFourthText() const { return m_fourthText; }
    void SetFourthText(const zvl::WString& text) { m_fourthText = text; }

    // Job dataset mapped through the cloner (the same pointer without one), then the texts.
    QVRsmDataset* Clone(QVDataCloner* cloner) const;

private:
    QVDataset* m_jobDataset = nullptr;
    QVWatchedName m_name;
    std::optional<zvl::WString> m_optionalText;
    zvl::WString m_thirdText;
    zvl::WString m_fourthText;
};

// Base of the first element family: a record standing for one job point.
class QV_API QVRsmAlignmentElement
{
public:
    explicit QVRsmAlignmentElement(QVDataObject* point);
    QVRsmAlignmentElement(const QVRsmAlignmentElement&) = delete;
    QVRsmAlignmentElement& operator=(const QVRsmAlignmentElement&) = delete;

protected:
    virtual QVRsmAlignmentElement* CloneImpl(QVDataCloner* cloner) const = 0;

public:
    virtual ~QVRsmAlignmentElement();
    virtual std::uint32_t GetKind() const = 0;

    // A copy of the same kind with the point mapped through the cloner; the caller owns it.
    QVRsmAlignmentElement* Clone(QVDataCloner* cloner) const { return CloneImpl(cloner); }
    QVDataObject* GetPoint() const { return m_point; }

private:
    QVDataObject* m_point = nullptr;
};

class QV_API QVRsmAlignmentElement0 : public QVRsmAlignmentElement
{
public:
    explicit QVRsmAlignmentElement0(QVDataObject* point) : QVRsmAlignmentElement(point) {}

protected:
    QVRsmAlignmentElement* CloneImpl(QVDataCloner* cloner) const override;

public:
    ~QVRsmAlignmentElement0() override;
    std::uint32_t GetKind() const override { return 0; }
};

class QV_API QVRsmAlignmentElement1 : public QVRsmAlignmentElement
{
public:
    explicit QVRsmAlignmentElement1(QVDataObject* point) : QVRsmAlignmentElement(point) {}

protected:
    QVRsmAlignmentElement* CloneImpl(QVDataCloner* cloner) const override;

public:
    ~QVRsmAlignmentElement1() override;
    std::uint32_t GetKind() const override { return 1; }
};

class QV_API QVRsmAlignmentElement2 : public QVRsmAlignmentElement
{
public:
    QVRsmAlignmentElement2(QVDataObject* point, double value) : QVRsmAlignmentElement(point), m_value(value) {}

protected:
    // The copy keeps the value; its second value is unset.
    QVRsmAlignmentElement* CloneImpl(QVDataCloner* cloner) const override;

public:
    ~QVRsmAlignmentElement2() override;
    std::uint32_t GetKind() const override { return 2; }

    double GetValue() const { return m_value; }
    // 0.0 while unset.
    double GetSecondValue() const { return m_secondValue; }
    bool HasSecondValue() const { return m_hasSecondValue; }
    void SetSecondValue(double value)
    {
        m_secondValue = value;
        m_hasSecondValue = true;
    }

private:
    double m_value = 0.0;
    double m_secondValue = 0.0;
    bool m_hasSecondValue = false;
};

// Base of the second element family (the root's sub-element list, pointed at by survey items).
class QV_API QVRsmSubElement
{
public:
    explicit QVRsmSubElement(QVDataObject* point) : m_point(point) {}
    QVRsmSubElement(const QVRsmSubElement&) = delete;
    QVRsmSubElement& operator=(const QVRsmSubElement&) = delete;
    virtual ~QVRsmSubElement();
    // A copy of the same kind with the point mapped through the cloner; the caller owns it.
    virtual QVRsmSubElement* Clone(QVDataCloner* cloner) const = 0;
    virtual std::uint32_t GetKind() const = 0;

    QVDataObject* GetPoint() const { return m_point; }

private:
    QVDataObject* m_point = nullptr;
};

class QV_API QVRsmSubElement0 : public QVRsmSubElement
{
public:
    QVRsmSubElement0(QVDataObject* point, std::uint32_t number) : QVRsmSubElement(point), m_number(number) {}
    ~QVRsmSubElement0() override;
    QVRsmSubElement* Clone(QVDataCloner* cloner) const override;
    std::uint32_t GetKind() const override { return 0; }
    std::uint32_t GetNumber() const { return m_number; }

private:
    std::uint32_t m_number = 0;
};

class QV_API QVRsmSubElement1 : public QVRsmSubElement
{
public:
    QVRsmSubElement1(QVDataObject* point, std::uint32_t number) : QVRsmSubElement(point), m_number(number) {}
    ~QVRsmSubElement1() override;
    QVRsmSubElement* Clone(QVDataCloner* cloner) const override;
    std::uint32_t GetKind() const override { return 1; }
    std::uint32_t GetNumber() const { return m_number; }

private:
    std::uint32_t m_number = 0;
};

class QV_API QVRsmSubElement2 : public QVRsmSubElement
{
public:
    explicit QVRsmSubElement2(QVDataObject* point) : QVRsmSubElement(point) {}
    ~QVRsmSubElement2() override;
    QVRsmSubElement* Clone(QVDataCloner* cloner) const override;
    std::uint32_t GetKind() const override { return 2; }
};

// Wraps one job alignment with three element lists; any element kind may go into any list.
class QV_API QVRsmAlignment
{
public:
    QVRsmAlignment(QVAlignment* alignment, std::uint32_t number, QVRsmDataset* dataset);
    QVRsmAlignment(const QVRsmAlignment&) = delete;
    QVRsmAlignment& operator=(const QVRsmAlignment&) = delete;
    virtual ~QVRsmAlignment();

    QVAlignment* GetAlignment() const { return m_alignment; }
    std::uint32_t GetNumber() const { return m_number; }
    QVRsmDataset* GetDataset() const { return m_dataset; }

    // False for null and for an element one of the three lists already holds.
    bool AddElement1(QVRsmAlignmentElement* element) { return m_elements1.Add(element, m_held); }
    bool AddElement2(QVRsmAlignmentElement* element) { return m_elements2.Add(element, m_held); }
    bool AddElement3(QVRsmAlignmentElement* element) { return m_elements3.Add(element, m_held); }
    std::int32_t GetElement1Count() const { return m_elements1.Count(); }
    std::int32_t GetElement2Count() const { return m_elements2.Count(); }
    std::int32_t GetElement3Count() const { return m_elements3.Count(); }
    QVRsmAlignmentElement* GetElement1(std::int32_t index) const { return m_elements1.Get(index); }
    QVRsmAlignmentElement* GetElement2(std::int32_t index) const { return m_elements2.Get(index); }
    QVRsmAlignmentElement* GetElement3(std::int32_t index) const { return m_elements3.Get(index); }

    // The first element of list 3 whose point has that point name (exact); null when none.
    QVRsmAlignmentElement* FindElementByPointName(const zvl::WString& name) const;

    // A copy with its own copies of the RSM dataset and of the job alignment (made without the
    // cloner, so in no dataset), both owned by the copy; then the elements' clones.
    QVRsmAlignment* Clone(QVDataCloner* cloner) const;

private:
    QVAlignment* m_alignment = nullptr;
    std::uint32_t m_number = 0;
    QVRsmDataset* m_dataset = nullptr;
    rsm_detail::OwnedList<QVRsmAlignmentElement> m_elements1;
    rsm_detail::OwnedList<QVRsmAlignmentElement> m_elements2;
    rsm_detail::OwnedList<QVRsmAlignmentElement> m_elements3;
    rsm_detail::HeldSet m_held;
    mutable QVNameIndex m_pointNames3;
    // Copies this record owns (set by Clone).
    std::unique_ptr<QVRsmDataset> m_ownedDataset;
    QVAlignment* m_ownedAlignment = nullptr;
};

// A named group of RSM alignments, which it owns.
class QV_API QVRsmAlignmentGroup
{
public:
    QVRsmAlignmentGroup(const zvl::WString& name, std::uint32_t number, double value);
    QVRsmAlignmentGroup(const QVRsmAlignmentGroup&) = delete;
    QVRsmAlignmentGroup& operator=(const QVRsmAlignmentGroup&) = delete;
    virtual ~QVRsmAlignmentGroup();

    const zvl::WString& GetName() const { return m_name; }
    std::uint32_t GetNumber() const { return m_number; }
    double GetValue() const { return m_value; }
    // 0 while unset.
    std::uint32_t GetOptionalNumber() const { return m_optionalNumber.value_or(0u); }
    bool HasOptionalNumber() const { return m_optionalNumber.has_value(); }
    void SetOptionalNumber(std::uint32_t number) { m_optionalNumber = number; }
    void SetOptionalNumber(const std::optional<std::uint32_t>& number) { m_optionalNumber = number; }

    bool AddAlignment(QVRsmAlignment* alignment) { return m_alignments.Add(alignment, m_held); }
    std::int32_t GetAlignmentCount() const { return m_alignments.Count(); }
    QVRsmAlignment* GetAlignment(std::int32_t index) const { return m_alignments.Get(index); }

    QVRsmAlignmentGroup* Clone(QVDataCloner* cloner) const;

private:
    zvl::WString m_name;
    std::uint32_t m_number = 0;
    double m_value = 0.0;
    std::optional<std::uint32_t> m_optionalNumber;
    rsm_detail::OwnedList<QVRsmAlignment> m_alignments;
    rsm_detail::HeldSet m_held;
};

// The item of the root's first list.
class QV_API QVRsmInfoRecord
{
public:
    explicit QVRsmInfoRecord(const QVRsmValue16& firstValue) : m_firstValue(firstValue) {}
    virtual ~QVRsmInfoRecord();

    const QVRsmValue16& GetFirstValue() const { return m_firstValue; }
    // Copies the second value out; false (out untouched) while it is unset.
    bool GetSecondValue(QVRsmValue16& out) const;
    void SetSecondValue(const QVRsmValue16& value) { m_secondValue = value; }
    void SetSecondValue(const std::optional<QVRsmValue16>& value) { m_secondValue = value; }
    const std::optional<zvl::WString>& GetOptionalText() const { return m_text; }
    void SetOptionalText(const zvl::WString& text) { m_text = text; }
    void SetOptionalText(const std::optional<zvl::WString>& text) { m_text = text; }

    QVRsmInfoRecord* Clone() const;

private:
    QVRsmValue16 m_firstValue;
    std::optional<QVRsmValue16> m_secondValue;
    std::optional<zvl::WString> m_text;
};

// A survey item, held by value; it never owns its sub-element.
class QV_API QVRsmSurveyItem
{
public:
    explicit QVRsmSurveyItem(std::uint32_t number = 0) : m_number(number) {}

    QVRsmSubElement* GetSubElement() const { return m_subElement; }
    void SetSubElement(QVRsmSubElement* subElement) { m_subElement = subElement; }
    std::uint32_t GetNumber() const { return m_number; }
    void SetNumber(std::uint32_t number) { m_number = number; }
    // 0.0 while unset.
    double GetValue() const { return m_value.value_or(0.0); }
    bool HasValue() const { return m_value.has_value(); }
    void SetValue(double value) { m_value = value; }
    void SetValue(const std::optional<double>& value) { m_value = value; }
    const std::optional<double>& GetOptionalValue() const { return m_value; }

private:
    QVRsmSubElement* m_subElement = nullptr;
    std::uint32_t m_number = 0;
    std::optional<double> m_value;
};

// A survey set: a named record of one job point with its survey items.
class QV_API QVRsmSurveySet : public QVNamedObject
{
public:
    QVRsmSurveySet(QVDataObject* point, const QVRsmValue16& value, std::uint32_t firstNumber,
                   std::uint32_t secondNumber);
    QVRsmSurveySet(const QVRsmSurveySet&) = delete;
    QVRsmSurveySet& operator=(const QVRsmSurveySet&) = delete;
    ~QVRsmSurveySet() override;

    // A copy of the optional text; empty while unset.
    zvl::WString GetOptionalText() const { return m_optionalText.value_or(zvl::WString()); }
    bool HasOptionalText() const { return m_optionalText.has_value(); }
    void SetOptionalText(const zvl::WString& text) { m_optionalText = text; }
    const QVRsmValue16& GetValue() const { return m_value; }
    std::uint32_t GetFirstNumber() const { return m_firstNumber; }
    std::uint32_t GetSecondNumber() const { return m_secondNumber; }
    void* GetLinkedObject() const { return m_linkedObject; }
    void SetLinkedObject(void* object) { m_linkedObject = object; }
    QVDataObject* GetPoint() const { return m_point; }

    // The set's own item, changeable in place.
    QVRsmSurveyItem* GetSurveyItem() { return &m_ownItem; }
    const QVRsmSurveyItem* GetSurveyItem() const { return &m_ownItem; }
    // Copies sub-element, number and value into the own item.
    void SetSurveyItem(const QVRsmSurveyItem& item);

    // Appends a copy; false (nothing added) without sub-element, without value or with number 0.
    bool AddItem(const QVRsmSurveyItem& item);
    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    // The stored item; null out of range.
    QVRsmSurveyItem* GetItem(std::int32_t index);
    const QVRsmSurveyItem* GetItem(std::int32_t index) const;

    // The copy always has its optional text set; items are re-added with their sub-elements'
    // clones (owned by the copy), so incomplete items are dropped. The linked object stays null.
    QVRsmSurveySet* Clone(QVDataCloner* cloner) const;

private:
    std::optional<zvl::WString> m_optionalText;
    QVRsmValue16 m_value;
    std::uint32_t m_firstNumber = 0;
    std::uint32_t m_secondNumber = 0;
    void* m_linkedObject = nullptr;
    QVDataObject* m_point = nullptr;
    QVRsmSurveyItem m_ownItem;
    std::vector<QVRsmSurveyItem> m_items;
    std::vector<std::unique_ptr<QVRsmSubElement>> m_ownedSubElements;
};

// Ties a place to the cross-section model; owns none of the three (except copies made by Clone).
class QV_API QVRsmTemplateLink
{
public:
    QVRsmTemplateLink(QVAlignmentPart* part, QVCrossSectionEntry* entry, QVXSectionTemplate* xsTemplate);
    QVRsmTemplateLink(const QVRsmTemplateLink&) = delete;
    QVRsmTemplateLink& operator=(const QVRsmTemplateLink&) = delete;
    ~QVRsmTemplateLink();

    QVAlignmentPart* GetAlignmentPart() const { return m_part; }
    QVCrossSectionEntry* GetCrossSectionEntry() const { return m_entry; }
    QVXSectionTemplate* GetTemplate() const { return m_template; }

    // A copy with its own template copy and cross-section entry copy (owned by it) and the part
    // mapped through the cloner.
    QVRsmTemplateLink* Clone(QVDataCloner* cloner) const;

private:
    QVAlignmentPart* m_part = nullptr;
    QVCrossSectionEntry* m_entry = nullptr;
    QVXSectionTemplate* m_template = nullptr;
    bool m_ownsEntry = false;
    bool m_ownsTemplate = false;
};

// One measured point of a measured point set.
class QV_API QVRsmMeasPoint
{
public:
    QVRsmMeasPoint(QVDataObject* point, QVRsmSurveySet* surveySet, double firstValue, double secondValue,
                   QVRsmTemplateLink* link, std::int32_t index);
    QVRsmMeasPoint(const QVRsmMeasPoint&) = delete;
    QVRsmMeasPoint& operator=(const QVRsmMeasPoint&) = delete;
    virtual ~QVRsmMeasPoint();
    // A copy with its own copies of the link and the survey set (owned by it).
    virtual QVRsmMeasPoint* Clone(QVDataCloner* cloner) const;

    QVDataObject* GetPoint() const { return m_point; }
    QVRsmSurveySet* GetSurveySet() const { return m_surveySet; }
    double GetFirstValue() const { return m_firstValue; }
    double GetSecondValue() const { return m_secondValue; }
    QVRsmTemplateLink* GetLink() const { return m_link; }
    std::int32_t GetIndex() const { return m_index; }

    const std::optional<zvl::WString>& GetOptionalText() const { return m_text; }
    void SetOptionalText(const std::optional<zvl::WString>& text) { m_text = text; }
    const std::optional<std::uint32_t>& GetFieldA() const { return m_fieldA; }
    void SetFieldA(const std::optional<std::uint32_t>& value) { m_fieldA = value; }
    const std::optional<std::uint32_t>& GetFieldB() const { return m_fieldB; }
    void SetFieldB(const std::optional<std::uint32_t>& value) { m_fieldB = value; }
    const std::optional<std::uint64_t>& GetFieldC() const { return m_fieldC; }
    void SetFieldC(const std::optional<std::uint64_t>& value) { m_fieldC = value; }
    const std::optional<std::uint32_t>& GetFieldD() const { return m_fieldD; }
    void SetFieldD(const std::optional<std::uint32_t>& value) { m_fieldD = value; }
    const std::optional<std::uint64_t>& GetFieldE() const { return m_fieldE; }
    void SetFieldE(const std::optional<std::uint64_t>& value) { m_fieldE = value; }
    const std::optional<std::uint8_t>& GetFieldF() const { return m_fieldF; }
    void SetFieldF(const std::optional<std::uint8_t>& value) { m_fieldF = value; }

private:
    QVDataObject* m_point = nullptr;
    QVRsmSurveySet* m_surveySet = nullptr;
    std::optional<zvl::WString> m_text;
    double m_firstValue = 0.0;
    double m_secondValue = 0.0;
    std::optional<std::uint32_t> m_fieldA;
    std::optional<std::uint32_t> m_fieldB;
    std::optional<std::uint64_t> m_fieldC;
    std::optional<std::uint32_t> m_fieldD;
    std::optional<std::uint64_t> m_fieldE;
    std::optional<std::uint8_t> m_fieldF;
    QVRsmTemplateLink* m_link = nullptr;
    std::int32_t m_index = 0;
    std::unique_ptr<QVRsmSurveySet> m_ownedSurveySet;
    std::unique_ptr<QVRsmTemplateLink> m_ownedLink;
};

// A measured point set of one RSM alignment; owns its measured points.
class QV_API QVRsmMeasPntSet
{
public:
    QVRsmMeasPntSet(std::uint32_t number, QVRsmAlignment* alignment);
    QVRsmMeasPntSet(const QVRsmMeasPntSet&) = delete;
    QVRsmMeasPntSet& operator=(const QVRsmMeasPntSet&) = delete;
    virtual ~QVRsmMeasPntSet();

    std::uint32_t GetNumber() const { return m_number; }
    QVRsmAlignment* GetAlignment() const { return m_alignment; }
    const std::optional<zvl::WString>& GetOptionalText() const { return m_text; }
    void SetOptionalText(const zvl::WString& text) { m_text = text; }
    const std::optional<zvl::WString>& GetSecondOptionalText() const { return m_secondText; }
    void SetSecondOptionalText(const zvl::WString& text) { m_secondText = text; }

    bool AddMeasPoint(QVRsmMeasPoint* point) { return m_points.Add(point, m_held); }
    std::int32_t GetMeasPointCount() const { return m_points.Count(); }
    QVRsmMeasPoint* GetMeasPoint(std::int32_t index) const { return m_points.Get(index); }

    // A copy with its own copy of the RSM alignment (owned by it); both texts set in the copy, an
    // unset one logged through zvl::AssertLog and taken as empty.
    QVRsmMeasPntSet* Clone(QVDataCloner* cloner) const;

private:
    std::uint32_t m_number = 0;
    std::optional<zvl::WString> m_text;
    QVRsmAlignment* m_alignment = nullptr;
    std::optional<zvl::WString> m_secondText;
    rsm_detail::OwnedList<QVRsmMeasPoint> m_points;
    rsm_detail::HeldSet m_held;
    std::unique_ptr<QVRsmAlignment> m_ownedAlignment;
};

// A cross-section of a cross-section group: a station record held by value and two link lists.
class QV_API QVRsmXSection
{
public:
    // The station record starts empty with the given station; the optional flag is taken over and
    // the argument left unset.
    QVRsmXSection(double station, std::uint8_t flag, std::optional<std::uint8_t>& optionalFlag);
    QVRsmXSection(const QVRsmXSection&) = delete;
    QVRsmXSection& operator=(const QVRsmXSection&) = delete;
    virtual ~QVRsmXSection();

    std::uint8_t GetFlag() const { return m_flag; }
    // Copies the optional flag out; false (out untouched) while it is unset.
    bool GetOptionalFlag(std::uint8_t& out) const;
    QVCrossSectionStation* GetStation() { return &m_station; }
    const QVCrossSectionStation* GetStation() const { return &m_station; }

    bool AddLink1(QVRsmTemplateLink* link) { return m_links1.Add(link, m_held); }
    std::int32_t GetLink1Count() const { return m_links1.Count(); }
    QVRsmTemplateLink* GetLink1(std::int32_t index) const { return m_links1.Get(index); }
    bool AddLink2(QVRsmTemplateLink* link) { return m_links2.Add(link, m_held); }
    std::int32_t GetLink2Count() const { return m_links2.Count(); }
    QVRsmTemplateLink* GetLink2(std::int32_t index) const { return m_links2.Get(index); }

    // Flags; the station record copied with the cloner; every link's clone into the same list.
    QVRsmXSection* Clone(QVDataCloner* cloner) const;

private:
    std::uint8_t m_flag = 0;
    std::optional<std::uint8_t> m_optionalFlag;
    QVCrossSectionStation m_station;
    rsm_detail::OwnedList<QVRsmTemplateLink> m_links1;
    rsm_detail::OwnedList<QVRsmTemplateLink> m_links2;
    rsm_detail::HeldSet m_held;
};

// An item of a formation control target, held by value; it owns none of its references.
class QV_API QVRsmTargetItem
{
public:
    QVRsmTargetItem(QVAlignmentPart* part, QVCrossSectionEntry* entry, QVXSectionTemplatePoint* templatePoint,
                    double value)
        : m_part(part), m_entry(entry), m_templatePoint(templatePoint), m_value(value)
    {
    }

    QVAlignmentPart* GetAlignmentPart() const { return m_part; }
    void SetAlignmentPart(QVAlignmentPart* part) { m_part = part; }
    QVCrossSectionEntry* GetCrossSectionEntry() const { return m_entry; }
    void SetCrossSectionEntry(QVCrossSectionEntry* entry) { m_entry = entry; }
    QVXSectionTemplatePoint* GetTemplatePoint() const { return m_templatePoint; }
    void SetTemplatePoint(QVXSectionTemplatePoint* point) { m_templatePoint = point; }
    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

private:
    QVAlignmentPart* m_part = nullptr;
    QVCrossSectionEntry* m_entry = nullptr;
    QVXSectionTemplatePoint* m_templatePoint = nullptr;
    double m_value = 0.0;
};

// A formation control target with its items held by value.
class QV_API QVRsmFormCtrlTarget
{
public:
    QVRsmFormCtrlTarget(std::uint32_t firstNumber, std::uint32_t secondNumber)
        : m_firstNumber(firstNumber), m_secondNumber(secondNumber)
    {
    }
    QVRsmFormCtrlTarget(const QVRsmFormCtrlTarget&) = delete;
    QVRsmFormCtrlTarget& operator=(const QVRsmFormCtrlTarget&) = delete;
    virtual ~QVRsmFormCtrlTarget();

    std::uint32_t GetFirstNumber() const { return m_firstNumber; }
    std::uint32_t GetSecondNumber() const { return m_secondNumber; }
    const zvl::WString& GetFirstText() const { return m_firstText; }
    void SetFirstText(const zvl::WString& text) { m_firstText = text; }
    const zvl::WString& GetSecondText() const { return m_secondText; }
    void SetSecondText(const zvl::WString& text) { m_secondText = text; }

    // Appends a copy; refuses nothing.
    bool AddItem(const QVRsmTargetItem& item);
    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    // The stored item; null out of range.
    QVRsmTargetItem* GetItem(std::int32_t index);
    const QVRsmTargetItem* GetItem(std::int32_t index) const;

    // Items get the part mapped and own copies of the entry and the template point (owned by the
    // copy).
    QVRsmFormCtrlTarget* Clone(QVDataCloner* cloner) const;

private:
    std::uint32_t m_firstNumber = 0;
    std::uint32_t m_secondNumber = 0;
    zvl::WString m_firstText;
    zvl::WString m_secondText;
    std::vector<QVRsmTargetItem> m_items;
    std::vector<std::unique_ptr<QVCrossSectionEntry>> m_ownedEntries;
    std::vector<std::unique_ptr<QVXSectionTemplatePoint>> m_ownedPoints;
};

// A group of cross-sections and formation control targets between two alignment parts.
class QV_API QVRsmXSectionGroup
{
public:
    QVRsmXSectionGroup(QVAlignmentPart* firstPart, QVAlignmentPart* secondPart, std::uint8_t flag)
        : m_firstPart(firstPart), m_secondPart(secondPart), m_flag(flag)
    {
    }
    QVRsmXSectionGroup(const QVRsmXSectionGroup&) = delete;
    QVRsmXSectionGroup& operator=(const QVRsmXSectionGroup&) = delete;
    virtual ~QVRsmXSectionGroup();

    QVAlignmentPart* GetFirstPart() const { return m_firstPart; }
    QVAlignmentPart* GetSecondPart() const { return m_secondPart; }
    std::uint8_t GetFlag() const { return m_flag; }
    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }

    bool AddXSection(QVRsmXSection* section) { return m_sections.Add(section, m_held); }
    std::int32_t GetXSectionCount() const { return m_sections.Count(); }
    QVRsmXSection* GetXSection(std::int32_t index) const { return m_sections.Get(index); }
    bool AddFormCtrlTarget(QVRsmFormCtrlTarget* target) { return m_targets.Add(target, m_held); }
    std::int32_t GetFormCtrlTargetCount() const { return m_targets.Count(); }
    QVRsmFormCtrlTarget* GetFormCtrlTarget(std::int32_t index) const { return m_targets.Get(index); }

    QVRsmXSectionGroup* Clone(QVDataCloner* cloner) const;

private:
    QVAlignmentPart* m_firstPart = nullptr;
    QVAlignmentPart* m_secondPart = nullptr;
    std::uint8_t m_flag = 0;
    zvl::WString m_text;
    rsm_detail::OwnedList<QVRsmXSection> m_sections;
    rsm_detail::OwnedList<QVRsmFormCtrlTarget> m_targets;
    rsm_detail::HeldSet m_held;
};

// The predicate of the root's dataset walk.
class QV_API QVRsmVisitor
{
public:
    virtual ~QVRsmVisitor();
    virtual bool Accepts(const QVRsmDataset* dataset) const = 0;
};

// Accepts a dataset whose job dataset finds the held point (object type 0) under its point name.
class QV_API QVRsmObjectVisitor : public QVRsmVisitor
{
public:
    explicit QVRsmObjectVisitor(const QVDataObject* point) : m_point(point) {}
    bool Accepts(const QVRsmDataset* dataset) const override;

private:
    const QVDataObject* m_point = nullptr;
};

// Accepts a dataset of exactly that name.
class QV_API QVRsmNameVisitor : public QVRsmVisitor
{
public:
    explicit QVRsmNameVisitor(const zvl::WString& name) : m_name(name) {}
    bool Accepts(const QVRsmDataset* dataset) const override;

private:
    zvl::WString m_name;
};

// Accepts a dataset of that job dataset.
class QV_API QVRsmJobDatasetVisitor : public QVRsmVisitor
{
public:
    explicit QVRsmJobDatasetVisitor(const QVDataset* dataset) : m_dataset(dataset) {}
    bool Accepts(const QVRsmDataset* dataset) const override;

private:
    const QVDataset* m_dataset = nullptr;
};

// The root of the road-survey model held by a root container. Owns seven record lists; the named
// references are never destroyed nor copied. Lookups write two caches, so even they must not run
// on two threads at once on one root.
class QV_API QVRsmData
{
public:
    QVRsmData();
    QVRsmData(const QVRsmData&) = delete;
    QVRsmData& operator=(const QVRsmData&) = delete;
    virtual ~QVRsmData();

    const zvl::WString& GetName() const { return m_name; }
    void SetName(const zvl::WString& name) { m_name = name; }
    const zvl::WString& GetSecondText() const { return m_secondText; }
    void SetSecondText(const zvl::WString& text) { m_secondText = text; }
    std::uint32_t GetFirstSetting() const { return m_firstSetting; }
    void SetFirstSetting(std::uint32_t value) { m_firstSetting = value; }
    std::uint32_t GetSecondSetting() const { return m_secondSetting; }
    void SetSecondSetting(std::uint32_t value) { m_secondSetting = value; }

    // Adds refuse null and a record one of the seven lists already holds.
    bool AddInfoRecord(QVRsmInfoRecord* record) { return m_infoRecords.Add(record, m_held); }
    std::int32_t GetInfoRecordCount() const { return m_infoRecords.Count(); }
    QVRsmInfoRecord* GetInfoRecord(std::int32_t index) const { return m_infoRecords.Get(index); }
    bool AddDataset(QVRsmDataset* dataset) { return m_datasets.Add(dataset, m_held); }
    std::int32_t GetDatasetCount() const { return m_datasets.Count(); }
    QVRsmDataset* GetDataset(std::int32_t index) const { return m_datasets.Get(index); }
    bool AddSubElement(QVRsmSubElement* element) { return m_subElements.Add(element, m_held); }
    std::int32_t GetSubElementCount() const { return m_subElements.Count(); }
    QVRsmSubElement* GetSubElement(std::int32_t index) const { return m_subElements.Get(index); }
    bool AddSurveySet(QVRsmSurveySet* set) { return m_surveySets.Add(set, m_held); }
    std::int32_t GetSurveySetCount() const { return m_surveySets.Count(); }
    QVRsmSurveySet* GetSurveySet(std::int32_t index) const { return m_surveySets.Get(index); }
    bool AddMeasPntSet(QVRsmMeasPntSet* set) { return m_measPntSets.Add(set, m_held); }
    std::int32_t GetMeasPntSetCount() const { return m_measPntSets.Count(); }
    QVRsmMeasPntSet* GetMeasPntSet(std::int32_t index) const { return m_measPntSets.Get(index); }
    bool AddAlignmentGroup(QVRsmAlignmentGroup* group) { return m_alignmentGroups.Add(group, m_held); }
    std::int32_t GetAlignmentGroupCount() const { return m_alignmentGroups.Count(); }
    QVRsmAlignmentGroup* GetAlignmentGroup(std::int32_t index) const { return m_alignmentGroups.Get(index); }
    bool AddXSectionGroup(QVRsmXSectionGroup* group) { return m_xsectionGroups.Add(group, m_held); }
    std::int32_t GetXSectionGroupCount() const { return m_xsectionGroups.Count(); }
    QVRsmXSectionGroup* GetXSectionGroup(std::int32_t index) const { return m_xsectionGroups.Get(index); }
    // Not owned; false only for null.
    bool AddNamedRef(QVNamedObject* object);
    std::int32_t GetNamedRefCount() const { return static_cast<std::int32_t>(m_namedRefs.size()); }
    QVNamedObject* GetNamedRef(std::int32_t index) const;

    // The dataset walk: the last found dataset when the predicate accepts it, else the first
    // accepted one in list order (which becomes the last found); null, cache unchanged, for none.
    QVRsmDataset* FindDataset(const QVRsmVisitor& visitor);
    // Null for a null element or one without a point.
    QVRsmDataset* FindDatasetOf(const QVRsmAlignmentElement* element);
    QVRsmDataset* FindDatasetOf(const QVRsmSubElement* element);
    QVRsmDataset* FindDatasetByName(const zvl::WString& name);
    QVRsmDataset* FindDatasetByJobDataset(const QVDataset* dataset);
    // The stored default; else null without sub-elements (nothing stored), else the dataset of
    // sub-element 0, stored (a null result too, so the next call searches again).
    QVRsmDataset* GetDefaultDataset();
    // The first sub-element whose point has that point name (exact); null when none.
    QVRsmSubElement* FindElementByPointName(const zvl::WString& name) const;
    // The first named reference of that name (exact); null when none.
    QVNamedObject* FindNamedRef(const zvl::WString& name) const;

    // Deletes the records of the seven lists in table order, forgets both caches and resets the
    // settings; the names and the named references stay.
    void Clear();
    // A new root with the names, settings and every list's clones (no named references, no
    // caches); the caller owns it. Job references are mapped through the cloner.
    QVRsmData* Clone(QVDataCloner* cloner) const;

private:
    zvl::WString m_name;
    zvl::WString m_secondText;
    std::uint32_t m_firstSetting = 5;
    std::uint32_t m_secondSetting = 4;
    rsm_detail::OwnedList<QVRsmInfoRecord> m_infoRecords;
    rsm_detail::OwnedList<QVRsmDataset> m_datasets;
    rsm_detail::OwnedList<QVRsmSubElement> m_subElements;
    rsm_detail::OwnedList<QVRsmSurveySet> m_surveySets;
    rsm_detail::OwnedList<QVRsmMeasPntSet> m_measPntSets;
    rsm_detail::OwnedList<QVRsmAlignmentGroup> m_alignmentGroups;
    rsm_detail::OwnedList<QVRsmXSectionGroup> m_xsectionGroups;
    std::vector<QVNamedObject*> m_namedRefs;
    QVRsmDataset* m_lastFound = nullptr;
    QVRsmDataset* m_defaultDataset = nullptr;
    rsm_detail::HeldSet m_held;
    // Indexes behind the look-ups, made by the first look-up; each answers as the walk in list
    // order, and a rename reaches only the indexes that hold the renamed object.
    mutable QVNameIndex m_pointNames;
    mutable QVNameIndex m_refNames;
    QVNameIndex m_datasetNames;
    rsm_detail::FirstIndex<const QVDataset*> m_jobDatasets;
};

// Inline: its hash look-up is cheap enough that a call would dominate.
inline QVRsmDataset* QVRsmData::FindDatasetByJobDataset(const QVDataset* dataset)
{
    bool duplicate = false;
    QVRsmDataset* found = m_jobDatasets.Find(
        m_datasets.Items(), dataset,
        [](const QVRsmDataset* d) -> const QVDataset* const* { return &d->GetJobDatasetRef(); }, &duplicate);
    if (!found || found == m_lastFound)
        return found;
    if (duplicate && m_lastFound && m_lastFound->GetJobDataset() == dataset)
        return m_lastFound;
    m_lastFound = found;
    return found;
}

} // namespace zvl::qv
