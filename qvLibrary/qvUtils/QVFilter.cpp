/*
 * Holds what a filtered copy should take: a bit mask for categories, another for extras, a name
 * list per category and one list of codes that belongs to no category. The masks tell the cloner
 * which steps to run, and the lists narrow what a step takes. An empty list narrows nothing, so
 * AcceptsName and AcceptsCode let everything through until something is added.
 */
#include "qvUtils/QVFilter.h"

#include "qvObjects/QVObjectBases.h"
#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

constexpr const char* kSource = "qvUtils/QVFilter";

// The residue 0..63, also for negative numbers.
constexpr std::uint64_t Bit(std::int32_t number)
{
    // Keeps the shift within 0 to 63, where it is defined for 64 bits. Numbers wrap: -1 gives bit
    // 63, and 64 gives bit 0 again.
    return std::uint64_t(1) << (static_cast<std::uint32_t>(number) & 63u);
}

bool ContainsExactly(const std::vector<zvl::WString>& list, const zvl::WString& text)
{
    for (const zvl::WString& item : list)
        if (item.Compare(text) == 0)
            return true;
    return false;
}

} // namespace

QVFilter& QVFilter::operator=(const QVFilter& other)
{
    if (this != &other) {
        m_names = other.m_names;
        m_kindMask = other.m_kindMask;
        m_codes = other.m_codes;
        m_extraMask = other.m_extraMask;
    }
    return *this;
}

QVFilter::~QVFilter() = default;

void QVFilter::SelectKind(std::int32_t category)
{
    m_kindMask |= Bit(category);
}

void QVFilter::DeselectKind(std::int32_t category)
{
    m_kindMask &= ~Bit(category);
}

bool QVFilter::IsKindSelected(std::int32_t category) const
{
    return (m_kindMask & Bit(category)) != 0;
}

void QVFilter::SelectExtra(std::int32_t bit)
{
    m_extraMask |= Bit(bit);
}

void QVFilter::DeselectExtra(std::int32_t bit)
{
    m_extraMask &= ~Bit(bit);
}

bool QVFilter::IsExtraSelected(std::int32_t bit) const
{
    return (m_extraMask & Bit(bit)) != 0;
}

bool QVFilter::IsEmpty() const
{
    // Names and codes do not count: a filter that has only those is empty, and a cloner run then
    // copies everything.
    return m_kindMask == 0 && m_extraMask == 0;
}

bool QVFilter::IsOnlyKind(std::int32_t category) const
{
    if (m_extraMask != 0)
        return false;
    constexpr std::uint64_t kCounted = (std::uint64_t(1) << 36) - 1;
    const std::uint64_t counted = m_kindMask & kCounted;
    // Clearing the lowest set bit must leave zero, so exactly one category is selected. Category 3
    // alone gives 8 & 7 = 0; 3 and 4 together give 24 & 23 = 16. Bits from 36 up are ignored.
    return counted != 0 && (counted & (counted - 1)) == 0 && counted == (Bit(category) & kCounted);
}

bool QVFilter::NeedsCoordinates() const
{
    // These must be the categories for which RunCategory needs both datasets; one left out could
    // run with null datasets and return 3.
    static constexpr std::int32_t kDatasetCategories[] = {0, 1, 3, 4, 10, 11, 13, 15, 16, 18, 19, 22, 24, 26};
    for (std::int32_t category : kDatasetCategories)
        if (IsKindSelected(category))
            return true;
    return IsExtraSelected(0);
}

void QVFilter::AddCode(const zvl::WString& code)
{
    m_codes.push_back(code);
}

std::uint32_t QVFilter::GetCodeCount() const
{
    return static_cast<std::uint32_t>(m_codes.size());
}

bool QVFilter::HasCodes() const
{
    return !m_codes.empty();
}

zvl::WString QVFilter::GetCode(std::uint32_t index) const
{
    if (index >= m_codes.size()) {
        zvl_err_log(kSource, kLogCodeIndex, "");
        return zvl::WString();
    }
    return m_codes[index];
}

void QVFilter::ClearCodes()
{
    m_codes.clear();
}

std::uint32_t QVFilter::AddName(std::int32_t category, const zvl::WString& name)
{
    // The lookup makes the entry even when the name is then refused as empty; an entry without
    // names still accepts every name.
    std::vector<zvl::WString>& names = m_names[category];
    if (!name.IsEmpty())
        names.push_back(name);
    return static_cast<std::uint32_t>(names.size());
}

std::uint32_t QVFilter::GetListedNameCount(std::int32_t category) const
{
    const auto found = m_names.find(category);
    return found == m_names.end() ? 0 : static_cast<std::uint32_t>(found->second.size());
}

zvl::WString QVFilter::GetListedName(std::int32_t category, std::uint32_t index) const
{
    const auto found = m_names.find(category);
    if (found == m_names.end() || index >= found->second.size()) {
        zvl_err_log(kSource, kLogNameIndex, "");
        return zvl::WString();
    }
    return found->second[index];
}

void QVFilter::ClearCategoryNames(std::int32_t category)
{
    const auto found = m_names.find(category);
    if (found != m_names.end())
        found->second.clear();
}

void QVFilter::ClearNames()
{
    m_names.clear();
}

void QVFilter::Clear()
{
    m_kindMask = 0;
    m_names.clear();
    m_codes.clear();
    m_extraMask = 0;
}

bool QVFilter::AcceptsName(std::int32_t category, const zvl::WString& name) const
{
    const auto found = m_names.find(category);
    if (found == m_names.end() || found->second.empty())
        return true;
    return ContainsExactly(found->second, name);
}

bool QVFilter::AcceptsCode(const QVNamedObject* object) const
{
    if (m_codes.empty())
        return true;
    // A null object is compared as a default-constructed string, so it passes a non-empty list
    // only if an equal string is in it.
    return ContainsExactly(m_codes, object ? object->GetName() : zvl::WString());
}

} // namespace zvl::qv
