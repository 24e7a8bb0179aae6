/*
 * Keeps cross-section templates as ordered lists of offset/elevation points with two end slopes,
 * and stores them by key in a collection. A template owns its points and the collection owns its
 * templates, so raw pointers passed in are freed here. Points may hold increments or running
 * totals; the accumulate methods turn the first into the second, and the step getters read
 * differences back out of totals. The collection keeps a template replaced under the same key in a
 * second list instead of freeing it, and its cleanup must allow for a pointer present in both
 * places.
 */
#include "qvObjects/QVXSectionTemplates.h"

#include "qvUtils/QVDataCloner.h"

#include <algorithm>
#include <cmath>

#include "zvlutils/Values.h"

namespace zvl::qv {

namespace {

bool SameRounded(double a, double b) { return zvl::Round(a, 3) == zvl::Round(b, 3); }

// A null point counts as not zero, and both coordinates must round to zero.
bool IsZeroPoint(const QVXSectionTemplatePoint* point)
{
    return point && SameRounded(point->GetValue(0), 0.0) && SameRounded(point->GetValue(1), 0.0);
}

} // namespace

// Index 0 is the offset and 1 the elevation; other indexes are ignored.
void QVXSectionTemplatePoint::SetValue(int index, double value)
{
    if (index == 0)
        m_offset = value;
    else if (index == 1)
        m_elevation = value;
}

QVXSectionTemplate::~QVXSectionTemplate()
{
    for (QVXSectionTemplatePoint* point : m_points)
        delete point;
}

void QVXSectionTemplate::SetSlope(int index, double slope)
{
    if (index == 0 || index == 1)
        m_slopes[index] = slope;
}

double QVXSectionTemplate::GetSlope(int index) const { return index == 0 || index == 1 ? m_slopes[index] : 0.0; }

// Takes ownership of the point, which the destructor deletes. Null is dropped because most loops
// here dereference points without a check.
void QVXSectionTemplate::AddPoint(QVXSectionTemplatePoint* point)
{
    if (point)
        m_points.push_back(point);
}

void QVXSectionTemplate::InsertPoint(int index, QVXSectionTemplatePoint* point)
{
    // An index equal to the count is allowed and appends. When the index is out of range nothing
    // is stored, so the caller still owns the point.
    if (!point || index < 0 || index > GetPointCount())
        return;
    m_points.insert(m_points.begin() + index, point);
}

QVXSectionTemplatePoint* QVXSectionTemplate::GetPoint(int index) const
{
    if (index < 0 || index >= GetPointCount())
        return nullptr;
    return m_points[static_cast<std::size_t>(index)];
}

// The first point has no predecessor, so its step is its own offset: offsets 2 and 5 give steps 2
// and 3. An index out of range gives 0.
double QVXSectionTemplate::GetOffsetStep(int index) const
{
    if (index < 0 || index >= GetPointCount())
        return 0.0;
    const double value = m_points[static_cast<std::size_t>(index)]->GetValue(0);
    return index == 0 ? value : value - m_points[static_cast<std::size_t>(index) - 1]->GetValue(0);
}

double QVXSectionTemplate::GetElevationStep(int index) const
{
    if (index < 0 || index >= GetPointCount())
        return 0.0;
    const double value = m_points[static_cast<std::size_t>(index)]->GetValue(1);
    return index == 0 ? value : value - m_points[static_cast<std::size_t>(index) - 1]->GetValue(1);
}

// Replaces the last point by a slope, offset change over elevation change. The steps are
// differences between neighbours, so points holding increments must go through Accumulate first.
void QVXSectionTemplate::ConvertLastSegmentToSlope()
{
    const int n = GetPointCount();
    if (n == 0)
        return;
    const double dz = GetElevationStep(n - 1);
    const double dx = GetOffsetStep(n - 1);
    // A flat segment would divide by almost zero, so it yields ratio 0, which lands in slot 1.
    const double r = (dz >= -1e-12 && dz <= 1e-12) ? 0.0 : dx / dz;
    // The sign picks the slot and the size is stored without it: a last segment from (4, 1) to (7,
    // -1) has ratio 3 / -2 = -1.5, so slot 1 gets 1.5.
    SetSlope(r > 0.0 ? 0 : 1, std::fabs(r));
    delete m_points.back();
    m_points.pop_back();
}

// Overwrites increments with running totals in list order: 2, 3, 1 becomes 2, 5, 6. A second run
// would sum the totals again, giving 2, 7, 13.
void QVXSectionTemplate::Accumulate(bool offsets, bool elevations)
{
    double offsetSum = 0.0;
    double elevationSum = 0.0;
    for (QVXSectionTemplatePoint* point : m_points)
    {
        if (offsets)
        {
            offsetSum += point->GetValue(0);
            point->SetValue(0, offsetSum);
        }
        if (elevations)
        {
            elevationSum += point->GetValue(1);
            point->SetValue(1, elevationSum);
        }
    }
}

void QVXSectionTemplate::SortByOffset()
{
    // A NaN offset would break the ordering: such points go last.
    std::sort(m_points.begin(), m_points.end(), [](const QVXSectionTemplatePoint* a, const QVXSectionTemplatePoint* b) {
        const double x = a->GetValue(0);
        const double y = b->GetValue(0);
        if (std::isnan(x) || std::isnan(y))
            return !std::isnan(x) && std::isnan(y);
        return x < y;
    });
}

void QVXSectionTemplate::MirrorNegativeOffsets(bool reorder)
{
    // Walking backwards means the points behind i are already mirrored when point i looks for its
    // place among them.
    for (int i = GetPointCount() - 1; i >= 0; --i)
    {
        QVXSectionTemplatePoint* point = m_points[static_cast<std::size_t>(i)];
        if (!point || !(point->GetValue(0) < 0.0))
            continue;
        const double offset = std::fabs(point->GetValue(0));
        point->SetValue(0, offset);
        if (!reorder)
            continue;
        // Finds the last later point whose offset is not larger; with none, j stops at i and the
        // point stays put. This gives ascending order if the input was ascending.
        int j = GetPointCount() - 1;
        for (; j > i; --j)
        {
            const QVXSectionTemplatePoint* other = m_points[static_cast<std::size_t>(j)];
            if (other && other->GetValue(0) <= offset)
                break;
        }
        // Inserting behind i leaves index i valid for the erase. With offsets -3, 1, 5 the list
        // goes 3, 1, 3, 5 and then 1, 3, 5.
        m_points.insert(m_points.begin() + j + 1, point);
        m_points.erase(m_points.begin() + i);
    }
}

// The value is subtracted, so a positive d lowers the points.
void QVXSectionTemplate::ShiftElevations(double d)
{
    for (QVXSectionTemplatePoint* point : m_points)
        point->SetValue(1, point->GetValue(1) - d);
}

// Moves points with negative offsets into a new template that the caller owns, or returns null if
// there are none. Offsets -3, 0, 2 split into -3, 0 and 0, 2. Only the name is carried over.
QVXSectionTemplate* QVXSectionTemplate::SplitNegativeSide()
{
    QVXSectionTemplate* split = nullptr;
    std::size_t i = 0;
    while (i < m_points.size())
    {
        QVXSectionTemplatePoint* point = m_points[i];
        const double offset = point->GetValue(0);
        // Written as a negation so that a NaN offset also stays in this template.
        if (!(offset <= 0.0))
        {
            ++i;
            continue;
        }
        if (!split)
            split = new QVXSectionTemplate();
        if (offset < 0.0)
        {
            // The pointer changes owner without a delete. The index is not advanced because the
            // next point slides into this position.
            m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
            split->m_points.push_back(point);
            continue;
        }
        // A point at exactly zero belongs to both sides, so the split gets its own copy and each
        // template can delete its points independently.
        split->m_points.push_back(point->Clone());
        ++i;
    }
    if (!split)
        return nullptr;
    // Only a copied centre point was collected, so there is no negative side and this template is
    // left as it was.
    if (split->GetPointCount() == 1 && split->m_points[0]->GetValue(0) == 0.0)
    {
        delete split;
        return nullptr;
    }
    split->SetName(GetName());
    // All that remains here is the shared centre point, so this template ends up empty.
    if (GetPointCount() == 1 && m_points[0]->GetValue(0) == 0.0)
    {
        delete m_points[0];
        m_points.clear();
    }
    return split;
}

// Matches by exact values and name, not by address, so a copy of a point is found too. The first
// match wins.
int QVXSectionTemplate::FindPoint(const QVXSectionTemplatePoint* point) const
{
    if (!point)
        return -1;
    for (std::size_t i = 0; i < m_points.size(); ++i)
    {
        const QVXSectionTemplatePoint* candidate = m_points[i];
        if (candidate->GetValue(0) == point->GetValue(0) && candidate->GetValue(1) == point->GetValue(1)
            && candidate->GetName().Compare(point->GetName()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

double QVXSectionTemplate::GetCentreElevation() const
{
    for (const QVXSectionTemplatePoint* point : m_points)
    {
        if (std::fabs(zvl::Round(point->GetValue(0), 3)) < 0.1)
            return point->GetValue(1);
    }
    return 0.0;
}

// With adjust set this can modify the template: a zero point that only the other has at its start
// or end is copied in before comparing, and it stays even if the result is false.
bool QVXSectionTemplate::IsSameAs(const QVXSectionTemplate* other, bool adjust)
{
    if (!other || GetName().Compare(other->GetName()) != 0)
        return false;
    const int n = GetPointCount();
    const int m = other->GetPointCount();
    if (!adjust)
    {
        if (n != m)
            return false;
    }
    else
    {
        if (n - m > 1 || m - n > 1)
            return false;
        const bool otherStarts = m > 0 && IsZeroPoint(other->m_points.front());
        const bool thisStarts = n > 0 && IsZeroPoint(m_points.front());
        const bool otherEnds = m > 0 && IsZeroPoint(other->m_points.back());
        const bool thisEnds = n > 0 && IsZeroPoint(m_points.back());
        if (otherStarts && !thisStarts)
            m_points.insert(m_points.begin(), other->m_points.front()->Clone());
        else if (otherEnds && !thisEnds)
            m_points.push_back(other->m_points.back()->Clone());
    }
    for (int i = 0; i < m; ++i)
    {
        const QVXSectionTemplatePoint* a = GetPoint(i);
        const QVXSectionTemplatePoint* b = other->GetPoint(i);
        if (!a && !b)
            continue;
        if (!a || !b)
            return false;
        if (!SameRounded(a->GetValue(0), b->GetValue(0)) || !SameRounded(a->GetValue(1), b->GetValue(1)))
            return false;
        const bool aEmpty = a->GetName().IsEmpty();
        const bool bEmpty = b->GetName().IsEmpty();
        if (aEmpty && bEmpty)
            continue;
        if (aEmpty != bEmpty || a->GetName().Compare(b->GetName()) != 0)
            return false;
    }
    return true;
}

void QVXSectionTemplate::CopyFrom(const QVXSectionTemplate* source)
{
    // Copying from itself would append to the vector being iterated, invalidating the loop.
    if (!source || source == this)
        return;
    m_number = source->m_number;
    SetName(source->GetName());
    SetSecondName(source->GetSecondName());
    // Copies are appended to the points already held; Clone starts from a new template.
    for (const QVXSectionTemplatePoint* point : source->m_points)
        m_points.push_back(point->Clone());
    m_slopes[0] = source->m_slopes[0];
    m_slopes[1] = source->m_slopes[1];
}

QVXSectionTemplate* QVXSectionTemplate::Clone() const
{
    auto* copy = new QVXSectionTemplate();
    copy->CopyFrom(this);
    return copy;
}

QVXSectionTemplates::~QVXSectionTemplates()
{
    // A template can sit both in the map and in the displaced list: free it once.
    for (QVXSectionTemplate* tmpl : m_displaced)
    {
        // Emptying the map slot leaves the displaced list as sole owner, so the last loop deletes
        // null there, which does nothing. Keys are read before any template is freed.
        auto it = m_map.find(tmpl->GetKey());
        if (it != m_map.end() && it->second == tmpl)
            it->second = nullptr;
    }
    // Sorting brings equal pointers together so that unique can drop repeats.
    std::sort(m_displaced.begin(), m_displaced.end());
    m_displaced.erase(std::unique(m_displaced.begin(), m_displaced.end()), m_displaced.end());
    for (QVXSectionTemplate* tmpl : m_displaced)
        delete tmpl;
    for (auto& entry : m_map)
        delete entry.second;
}

bool QVXSectionTemplates::IsDisplaced(const QVXSectionTemplate* tmpl) const
{
    return std::find(m_displaced.begin(), m_displaced.end(), tmpl) != m_displaced.end();
}

// Takes ownership. A template with an empty key is filed under its name.
void QVXSectionTemplates::Add(QVXSectionTemplate* tmpl)
{
    if (!tmpl)
        return;
    if (tmpl->GetKey().GetLength() == 0)
        tmpl->SetKey(tmpl->GetName());
    auto it = m_map.find(tmpl->GetKey());
    if (it != m_map.end())
    {
        // The replaced template stays alive until the collection is destroyed, so pointers to it
        // remain valid, though Find no longer returns it under this key. The check avoids listing
        // it twice.
        if (it->second && !IsDisplaced(it->second))
            m_displaced.push_back(it->second);
        it->second = tmpl;
        return;
    }
    m_map.emplace(tmpl->GetKey(), tmpl);
}

QVXSectionTemplate* QVXSectionTemplates::Find(const zvl::WString& key) const
{
    auto it = m_map.find(key);
    return it == m_map.end() ? nullptr : it->second;
}

void QVXSectionTemplates::Remove(const zvl::WString& key)
{
    auto it = m_map.find(key);
    if (it == m_map.end())
        return;
    QVXSectionTemplate* tmpl = it->second;
    m_map.erase(it);
    // A template also in the displaced list is left for the destructor; deleting it here would
    // free it twice.
    if (!IsDisplaced(tmpl))
        delete tmpl;
}

void QVXSectionTemplates::Clone(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (const auto& entry : m_map)
    {
        if (entry.second)
            cloner->CloneObject(entry.second);
    }
    for (QVXSectionTemplate* tmpl : m_displaced)
        cloner->CloneObject(tmpl);
}

void QVXSectionTemplates::AccumulateAll(bool offsets, bool elevations)
{
    if (!offsets && !elevations)
        return;
    for (auto& entry : m_map)
    {
        if (entry.second)
            entry.second->Accumulate(offsets, elevations);
    }
    for (QVXSectionTemplate* tmpl : m_displaced)
        tmpl->Accumulate(offsets, elevations);
}

// Works on mapped templates with a non-empty key; those held only in the displaced list keep their
// last point.
void QVXSectionTemplates::ConvertLastSegmentToSlope()
{
    for (auto& entry : m_map)
    {
        if (entry.second && !entry.first.IsEmpty())
            entry.second->ConvertLastSegmentToSlope();
    }
}

} // namespace zvl::qv
