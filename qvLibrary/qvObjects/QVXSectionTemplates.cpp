#include "qvObjects/QVXSectionTemplates.h"

#include "qvUtils/QVDataCloner.h"

#include <algorithm>
#include <cmath>

namespace zvl::qv {

namespace {


} // namespace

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

void QVXSectionTemplate::AddPoint(QVXSectionTemplatePoint* point)
{
    if (point)
        m_points.push_back(point);
}

void QVXSectionTemplate::InsertPoint(int index, QVXSectionTemplatePoint* point)
{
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

void QVXSectionTemplate::ConvertLastSegmentToSlope()
{
    const int n = GetPointCount();
    if (n == 0)
        return;
    const double dz = GetElevationStep(n - 1);
    const double dx = GetOffsetStep(n - 1);
    const double r = (dz >= -1e-12 && dz <= 1e-12) ? 0.0 : dx / dz;
    SetSlope(r > 0.0 ? 0 : 1, std::fabs(r));
    delete m_points.back();
    m_points.pop_back();
}

void QVXSectionTemplate::CopyFrom(const QVXSectionTemplate* source)
{
    if (!source || source == this)
        return;
    m_number = source->m_number;
    SetName(source->GetName());
    SetSecondName(source->GetSecondName());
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
        auto it = m_map.find(tmpl->GetKey());
        if (it != m_map.end() && it->second == tmpl)
            it->second = nullptr;
    }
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

void QVXSectionTemplates::Add(QVXSectionTemplate* tmpl)
{
    if (!tmpl)
        return;
    if (tmpl->GetKey().GetLength() == 0)
        tmpl->SetKey(tmpl->GetName());
    auto it = m_map.find(tmpl->GetKey());
    if (it != m_map.end())
    {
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

void QVXSectionTemplates::ConvertLastSegmentToSlope()
{
    for (auto& entry : m_map)
    {
        if (entry.second && !entry.first.IsEmpty())
            entry.second->ConvertLastSegmentToSlope();
    }
}

} // namespace zvl::qv
