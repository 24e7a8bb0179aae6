#include "qvObjects/QVHoleDictionary.h"

#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

#include <type_traits>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVHoleDictionary";
constexpr int kLineSetParameter = 308;
constexpr int kLineGetParameter = 316;
constexpr int kLineGetHole = 365;
constexpr int kLineFindHole = 371;

// The cloner's copy of a referenced object of the dictionary's dataset.
template <class T>
T* CloneReference(QVDataCloner* cloner, T* item)
{
    return item ? cloner->CloneObject(item) : nullptr;
}

// The hole that the cloner files in its target's hole list for a source hole.
std::shared_ptr<QVHole> CloneHole(QVDataCloner* cloner, const std::shared_ptr<QVHole>& hole)
{
    QVHole* copy = cloner->CloneObject(hole.get());
    return copy ? copy->weak_from_this().lock() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QVHole

void QVHole::CopyFrom(const QVHole& source)
{
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_value = source.m_value;
    SetFirstPoint(source.m_firstPoint);
    SetSecondPoint(source.m_secondPoint);
}

std::shared_ptr<QVHole> QVHole::Clone() const
{
    auto copy = std::make_shared<QVHole>();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVHoleList

bool QVHoleList::AddHole(const std::shared_ptr<QVHole>& hole)
{
    if (!hole || hole->GetName().IsEmpty())
        return false;
    if (FindHole(hole->GetName()))
        return false;
    m_holes.push_back(hole);
    return true;
}

std::shared_ptr<QVHole> QVHoleList::FindHole(const zvl::WString& name) const
{
    if (name.IsEmpty())
        zvl_err_log(kSource, kLineFindHole, "");
    for (const auto& hole : m_holes)
    {
        if (hole && hole->GetName().Compare(name) == 0)
            return hole;
    }
    return nullptr;
}

std::shared_ptr<QVHole> QVHoleList::GetHole(std::uint64_t index) const
{
    if (index >= m_holes.size())
    {
        zvl_err_log(kSource, kLineGetHole, "");
        return nullptr;
    }
    return m_holes[index];
}

void QVHoleList::CloneAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (const auto& hole : m_holes)
        CloneHole(cloner, hole);
}

// ---------------------------------------------------------------------------------------------
// QVHoleDictionary

QVHoleDictionary::QVHoleDictionary() { m_value = 1; }

QVHoleDictionary::~QVHoleDictionary() = default;

void QVHoleDictionary::SetName(const zvl::WString& name) { m_referencePoint.SetName(name); }

const zvl::WString& QVHoleDictionary::GetName() const { return m_referencePoint.GetName(); }

std::shared_ptr<QVHole> QVHoleDictionary::GetHole(int index) const
{
    if (index < 0 || index >= GetHoleCount())
        return nullptr;
    return m_holes[static_cast<std::size_t>(index)];
}

std::shared_ptr<QVHole> QVHoleDictionary::GetHoleAt(std::uint32_t row, std::uint32_t column) const
{
    if (row >= m_rows.count || column >= m_columns.count)
        return nullptr;
    const std::uint64_t index = static_cast<std::uint64_t>(column) +
                                static_cast<std::uint64_t>(m_columns.count) * static_cast<std::uint64_t>(row);
    if (index >= m_holes.size())
        return nullptr;
    return m_holes[index];
}

void QVHoleDictionary::GetRows(std::uint32_t& count, std::uint32_t& value, zvl::WString& text) const
{
    count = m_rows.count;
    value = m_rows.value;
    text = m_rows.text;
}

void QVHoleDictionary::SetRows(std::uint32_t count, std::uint32_t value, const zvl::WString& text)
{
    m_rows = {count, value, text};
}

void QVHoleDictionary::GetColumns(std::uint32_t& count, std::uint32_t& value, zvl::WString& text) const
{
    count = m_columns.count;
    value = m_columns.value;
    text = m_columns.text;
}

void QVHoleDictionary::SetColumns(std::uint32_t count, std::uint32_t value, const zvl::WString& text)
{
    m_columns = {count, value, text};
}

double QVHoleDictionary::GetParameter(int index) const
{
    if (index < 0 || index > 7)
    {
        zvl_err_log(kSource, kLineGetParameter, "");
        return 0.0;
    }
    return m_parameters[index];
}

void QVHoleDictionary::SetParameter(int index, double value)
{
    if (index < 0 || index > 7)
    {
        zvl_err_log(kSource, kLineSetParameter, "");
        return;
    }
    m_parameters[index] = value;
}

void QVHoleDictionary::CopyFrom(const QVHoleDictionary& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    m_value = source.m_value;
    m_referencePoint = source.m_referencePoint;
    m_rows = source.m_rows;
    m_columns = source.m_columns;
    for (int i = 0; i < 8; ++i)
        m_parameters[i] = source.m_parameters[i];
    m_holes.clear();

    if (!cloner)
    {
        m_layer = source.m_layer;
        m_alignment = source.m_alignment;
        m_surface = source.m_surface;
        m_holes = source.m_holes;
        return;
    }

    if (source.m_layer)
        m_layer = CloneReference(cloner, source.m_layer);
    if (source.m_alignment)
        m_alignment = CloneReference(cloner, source.m_alignment);
    if (source.m_surface)
        m_surface = CloneReference(cloner, source.m_surface);
    for (const auto& hole : source.m_holes)
    {
        if (!hole)
            continue;
        if (auto copy = CloneHole(cloner, hole))
            AddHole(copy);
    }
}

std::shared_ptr<QVHoleDictionary> QVHoleDictionary::Clone() const
{
    auto copy = std::make_shared<QVHoleDictionary>();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

} // namespace zvl::qv
