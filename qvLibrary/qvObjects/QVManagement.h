#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/Values.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::qv {

class QVAlignment;
class QVArea;
class QVDataCloner;
class QVRegion;

// The 16-byte identifier by which management objects are found; all zero at construction.
struct QV_API QVManagementId
{
    std::uint8_t bytes[16] = {};

    QVManagementId() = default;
    QVManagementId(const std::uint8_t (&id)[16])
    {
        for (int i = 0; i < 16; ++i)
            bytes[i] = id[i];
    }
    bool operator==(const QVManagementId& other) const
    {
        for (int i = 0; i < 16; ++i)
            if (bytes[i] != other.bytes[i])
                return false;
        return true;
    }
};

// A point of a management object.
struct QV_API QVManagementPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A named group of objects that datasets own: areas, alignments and regions.
class QV_API QVManagementGroup : public QVNamedObject, public QVSecondName,
                                 public std::enable_shared_from_this<QVManagementGroup>
{
public:
    QVManagementGroup() = default;
    ~QVManagementGroup() override = default;

    virtual void CopyFrom(const QVManagementGroup& source, QVDataCloner* cloner);
    std::shared_ptr<QVManagementGroup> Clone() const;

    const QVManagementId& GetId() const { return m_id; }
    void SetId(const QVManagementId& id) { m_id = id; }
    std::uint32_t GetCode() const { return m_code; }
    void SetCode(std::uint32_t code) { m_code = code; }

    // Null pointers are refused with a log line.
    void AddArea(QVArea* area);
    void AddAlignment(QVAlignment* alignment);
    void AddRegion(QVRegion* region);
    int GetAreaCount() const { return static_cast<int>(m_areas.size()); }
    int GetAlignmentCount() const { return static_cast<int>(m_alignments.size()); }
    int GetRegionCount() const { return static_cast<int>(m_regions.size()); }
    QVArea* GetArea(std::uint64_t index) const { return index < m_areas.size() ? m_areas[index] : nullptr; }
    QVAlignment* GetAlignment(std::uint64_t index) const
    {
        return index < m_alignments.size() ? m_alignments[index] : nullptr;
    }
    QVRegion* GetRegion(std::uint64_t index) const { return index < m_regions.size() ? m_regions[index] : nullptr; }

private:
    QVManagementId m_id;
    std::uint32_t m_code = 0;
    std::vector<QVArea*> m_areas;
    std::vector<QVAlignment*> m_alignments;
    std::vector<QVRegion*> m_regions;
};

// A named set of plain values.
class QV_API QVManagementPropertySet : public QVNamedObject, public QVSecondName,
                                       public std::enable_shared_from_this<QVManagementPropertySet>
{
public:
    QVManagementPropertySet() = default;
    ~QVManagementPropertySet() override = default;

    virtual void CopyFrom(const QVManagementPropertySet& source, QVDataCloner* cloner);
    std::shared_ptr<QVManagementPropertySet> Clone() const;

    const QVManagementId& GetId() const { return m_id; }
    void SetId(const QVManagementId& id) { m_id = id; }
    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }
    std::int32_t GetInteger(int index) const;
    void SetInteger(int index, std::int64_t value);
    double GetValue(int index) const { return index >= 0 && index < 3 ? m_values[index] : 0.0; }
    void SetValue(int index, double value)
    {
        if (index >= 0 && index < 3)
            m_values[index] = value;
    }
    std::int64_t GetInteger4() const { return m_integer4; }

private:
    QVManagementId m_id;
    zvl::WString m_text;
    std::int32_t m_integer1 = 0;
    std::int32_t m_integer2 = 3;
    std::int32_t m_integer3 = 0;
    std::int64_t m_integer4 = 0;
    std::int32_t m_integer5 = 0;
    double m_values[3] = {0.0, 1.0, 1.0};
};

// Ties one group to one property set, with points.
class QV_API QVManagementAssignment : public QVNamedObject, public std::enable_shared_from_this<QVManagementAssignment>
{
public:
    QVManagementAssignment(const std::shared_ptr<QVManagementGroup>& group,
                           const std::shared_ptr<QVManagementPropertySet>& propertySet)
        : m_group(group), m_propertySet(propertySet)
    {
    }
    ~QVManagementAssignment() override = default;

    virtual void CopyFrom(const QVManagementAssignment& source, QVDataCloner* cloner);
    std::shared_ptr<QVManagementAssignment> Clone() const;

    const QVManagementId& GetId() const { return m_id; }
    void SetId(const QVManagementId& id) { m_id = id; }
    std::shared_ptr<QVManagementGroup> GetGroup() const { return m_group; }
    void SetGroup(const std::shared_ptr<QVManagementGroup>& group) { m_group = group; }
    std::shared_ptr<QVManagementPropertySet> GetPropertySet() const { return m_propertySet; }
    void SetPropertySet(const std::shared_ptr<QVManagementPropertySet>& set) { m_propertySet = set; }
    void AddPoint(double x, double y, double z) { m_points.push_back({x, y, z}); }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // False with a log line for an index out of range.
    bool GetPoint(std::uint64_t index, QVManagementPoint& out) const;

private:
    QVManagementId m_id;
    std::shared_ptr<QVManagementGroup> m_group;
    std::shared_ptr<QVManagementPropertySet> m_propertySet;
    std::vector<QVManagementPoint> m_points;
};

// A named item in a hierarchy, with dates, a status, a group, a property set and assignments.
class QV_API QVManagementItem : public QVNamedObject, public QVSecondName,
                                public std::enable_shared_from_this<QVManagementItem>
{
public:
    QVManagementItem() = default;
    ~QVManagementItem() override = default;

    virtual void CopyFrom(const QVManagementItem& source, QVDataCloner* cloner);
    std::shared_ptr<QVManagementItem> Clone() const;

    const QVManagementId& GetId() const { return m_id; }
    void SetId(const QVManagementId& id) { m_id = id; }

    void AddChild(const std::shared_ptr<QVManagementItem>& child);
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    std::weak_ptr<QVManagementItem> GetChild(std::uint64_t index) const;
    std::weak_ptr<QVManagementItem> GetParent() const { return m_parent; }
    void SetParent(const std::shared_ptr<QVManagementItem>& parent) { m_parent = parent; }

    void AddAssignment(const std::shared_ptr<QVManagementAssignment>& assignment);
    int GetAssignmentCount() const { return static_cast<int>(m_assignments.size()); }
    std::shared_ptr<QVManagementAssignment> GetAssignment(std::uint64_t index) const;
    std::shared_ptr<QVManagementAssignment> FindAssignmentById(const QVManagementId& id) const;

    void AddPoint(double x, double y, double z) { m_points.push_back({x, y, z}); }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    bool GetPoint(std::uint64_t index, QVManagementPoint& out) const;

    // The date is kept only with a status of 2 or more.
    void SetStatus(std::int32_t status, const zvl::DateTime* date);
    std::int32_t GetStatus() const { return m_status; }
    bool GetStatusDate(zvl::DateTime& out) const;

    std::uint32_t GetCode() const { return m_code; }
    void SetCode(std::uint32_t code) { m_code = code; }
    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }
    std::shared_ptr<QVManagementGroup> GetGroup() const { return m_group; }
    void SetGroup(const std::shared_ptr<QVManagementGroup>& group) { m_group = group; }
    std::shared_ptr<QVManagementPropertySet> GetPropertySet() const { return m_propertySet; }
    void SetPropertySet(const std::shared_ptr<QVManagementPropertySet>& set) { m_propertySet = set; }

    // Plain values the library keeps and copies but never reads; the date-times start unset.
    const zvl::DateTime& GetDateTime1() const { return m_dateTime1; }
    void SetDateTime1(const zvl::DateTime& dateTime) { m_dateTime1 = dateTime; }
    const zvl::DateTime& GetDateTime2() const { return m_dateTime2; }
    void SetDateTime2(const zvl::DateTime& dateTime) { m_dateTime2 = dateTime; }
    const zvl::DateTime& GetDateTime3() const { return m_dateTime3; }
    void SetDateTime3(const zvl::DateTime& dateTime) { m_dateTime3 = dateTime; }
    const zvl::DateTime& GetDateTime4() const { return m_dateTime4; }
    void SetDateTime4(const zvl::DateTime& dateTime) { m_dateTime4 = dateTime; }
    const zvl::Value16& GetExtraValue() const { return m_extraValue; }
    void SetExtraValue(const zvl::Value16& value) { m_extraValue = value; }

private:
    QVManagementId m_id;
    std::weak_ptr<QVManagementItem> m_parent;
    std::vector<std::weak_ptr<QVManagementItem>> m_children;
    zvl::DateTime m_dateTime1;
    zvl::DateTime m_dateTime2;
    zvl::Value16 m_extraValue{};
    std::vector<std::shared_ptr<QVManagementAssignment>> m_assignments;
    std::int32_t m_status = -1;
    zvl::DateTime m_statusDate;
    std::uint32_t m_code = 0;
    zvl::WString m_text;
    zvl::DateTime m_dateTime3;
    zvl::DateTime m_dateTime4;
    std::shared_ptr<QVManagementGroup> m_group;
    std::shared_ptr<QVManagementPropertySet> m_propertySet;
    std::vector<QVManagementPoint> m_points;
};

// Links two items.
class QV_API QVManagementItemLink : public QVNamedObject
{
public:
    QVManagementItemLink(const std::shared_ptr<QVManagementItem>& a, const std::shared_ptr<QVManagementItem>& b)
        : m_itemA(a), m_itemB(b)
    {
    }
    ~QVManagementItemLink() override = default;

    virtual void CopyFrom(const QVManagementItemLink& source, QVDataCloner* cloner);
    std::shared_ptr<QVManagementItemLink> Clone() const;

    std::shared_ptr<QVManagementItem> GetItemA() const { return m_itemA; }
    void SetItemA(const std::shared_ptr<QVManagementItem>& item) { m_itemA = item; }
    std::shared_ptr<QVManagementItem> GetItemB() const { return m_itemB; }
    void SetItemB(const std::shared_ptr<QVManagementItem>& item) { m_itemB = item; }
    std::uint32_t GetCode() const { return m_code; }
    void SetCode(std::uint32_t code) { m_code = code; }
    const zvl::Value16& GetExtraValue1() const { return m_extraValue1; }
    void SetExtraValue1(const zvl::Value16& value) { m_extraValue1 = value; }
    const zvl::Value16& GetExtraValue2() const { return m_extraValue2; }
    void SetExtraValue2(const zvl::Value16& value) { m_extraValue2 = value; }

private:
    // The cloner's look-ahead reads the items in place.
    friend class QVDataCloner;

    std::shared_ptr<QVManagementItem> m_itemA;
    std::shared_ptr<QVManagementItem> m_itemB;
    std::uint32_t m_code = 0;
    zvl::Value16 m_extraValue1{};
    zvl::Value16 m_extraValue2{};
};

// Links two groups, with three optional values.
class QV_API QVManagementGroupLink : public QVNamedObject, public QVSecondName
{
public:
    QVManagementGroupLink(const std::shared_ptr<QVManagementGroup>& a, const std::shared_ptr<QVManagementGroup>& b)
        : m_groupA(a), m_groupB(b)
    {
    }
    ~QVManagementGroupLink() override = default;

    virtual void CopyFrom(const QVManagementGroupLink& source, QVDataCloner* cloner);
    std::shared_ptr<QVManagementGroupLink> Clone() const;

    std::shared_ptr<QVManagementGroup> GetGroupA() const { return m_groupA; }
    void SetGroupA(const std::shared_ptr<QVManagementGroup>& group) { m_groupA = group; }
    std::shared_ptr<QVManagementGroup> GetGroupB() const { return m_groupB; }
    void SetGroupB(const std::shared_ptr<QVManagementGroup>& group) { m_groupB = group; }
    double GetValue(int index) const { return index >= 0 && index < 3 ? m_values[index] : 0.0; }
    bool IsValueSet(int index) const { return index >= 0 && index < 3 && m_valueSet[index]; }
    void SetValue(int index, double value)
    {
        if (index < 0 || index >= 3)
            return;
        m_values[index] = value;
        m_valueSet[index] = true;
    }
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }

private:
    std::shared_ptr<QVManagementGroup> m_groupA;
    std::shared_ptr<QVManagementGroup> m_groupB;
    double m_values[3] = {0.0, 0.0, 0.0};
    bool m_flag = false;
    bool m_valueSet[3] = {false, false, false};
};

// The root container's management model: six lists of shared objects.
class QV_API QVManagementStore
{
public:
    QVManagementStore() = default;
    // Member-wise: the six lists are shared.
    QVManagementStore(const QVManagementStore&) = default;
    QVManagementStore& operator=(const QVManagementStore&) = default;
    virtual ~QVManagementStore();

    // False for an empty pointer or an object that fails its validity test.
    bool AddGroup(const std::shared_ptr<QVManagementGroup>& group);
    bool AddPropertySet(const std::shared_ptr<QVManagementPropertySet>& set);
    bool AddAssignment(const std::shared_ptr<QVManagementAssignment>& assignment);
    bool AddItem(const std::shared_ptr<QVManagementItem>& item);
    bool AddItemLink(const std::shared_ptr<QVManagementItemLink>& link);
    bool AddGroupLink(const std::shared_ptr<QVManagementGroupLink>& link);

    std::shared_ptr<QVManagementGroup> FindGroupById(const QVManagementId& id) const;
    std::shared_ptr<QVManagementPropertySet> FindPropertySetById(const QVManagementId& id) const;
    std::shared_ptr<QVManagementAssignment> FindAssignmentById(const QVManagementId& id) const;
    std::shared_ptr<QVManagementItem> FindItemById(const QVManagementId& id) const;

    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    int GetPropertySetCount() const { return static_cast<int>(m_propertySets.size()); }
    int GetAssignmentCount() const { return static_cast<int>(m_assignments.size()); }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetItemLinkCount() const { return static_cast<int>(m_itemLinks.size()); }
    int GetGroupLinkCount() const { return static_cast<int>(m_groupLinks.size()); }
    std::shared_ptr<QVManagementGroup> GetGroup(std::uint64_t i) const { return At(m_groups, i); }
    std::shared_ptr<QVManagementPropertySet> GetPropertySet(std::uint64_t i) const { return At(m_propertySets, i); }
    std::shared_ptr<QVManagementAssignment> GetAssignment(std::uint64_t i) const { return At(m_assignments, i); }
    std::shared_ptr<QVManagementItem> GetItem(std::uint64_t i) const { return At(m_items, i); }
    std::shared_ptr<QVManagementItemLink> GetItemLink(std::uint64_t i) const { return At(m_itemLinks, i); }
    std::shared_ptr<QVManagementGroupLink> GetGroupLink(std::uint64_t i) const { return At(m_groupLinks, i); }

    // Hands every object to the cloner, list by list, as one management copy (see
    // QVDataCloner::ManagementCopyScope).
    void CloneAll(QVDataCloner* cloner) const;
    // Every listed child gets the item that lists it as parent.
    void LinkParents();

private:
    // The cloner's management copy reads the lists in place.
    friend class QVDataCloner;

    template <class T>
    static std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, std::uint64_t i)
    {
        return i < list.size() ? list[i] : nullptr;
    }

    std::vector<std::shared_ptr<QVManagementGroup>> m_groups;
    std::vector<std::shared_ptr<QVManagementPropertySet>> m_propertySets;
    std::vector<std::shared_ptr<QVManagementAssignment>> m_assignments;
    std::vector<std::shared_ptr<QVManagementItem>> m_items;
    std::vector<std::shared_ptr<QVManagementItemLink>> m_itemLinks;
    std::vector<std::shared_ptr<QVManagementGroupLink>> m_groupLinks;
};

} // namespace zvl::qv
