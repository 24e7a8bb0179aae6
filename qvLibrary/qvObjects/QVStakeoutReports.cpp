#include "qvObjects/QVStakeoutReports.h"

#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVStakeoutReports";
constexpr int kLineConfigFieldName = 65;
constexpr int kLineEntryText = 203;
constexpr int kLineEntryCode = 225;
constexpr int kLineGetRecord = 300;
constexpr int kLineFieldCount = 314;
constexpr int kLineFieldName = 324;
constexpr int kLineReportType = 334;
constexpr long long kNameCounterEnd = 2147483647;

struct NameLess
{
    bool operator()(const zvl::WString& a, const zvl::WString& b) const { return a.Compare(b) < 0; }
};

// The cloner's counterpart of a configuration, as a shared pointer.
std::shared_ptr<QVStakeReportConfig> CloneConfig(QVDataCloner* cloner, const std::shared_ptr<QVStakeReportConfig>& config)
{
    QVStakeReportConfig* copy = cloner->CloneObject(config.get());
    return copy ? copy->weak_from_this().lock() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QVStationEquation

void QVStationEquation::SetValue(int index, double value)
{
    if (index < 0 || index >= 3)
        return;
    m_values[index] = value;
    m_isSet[index] = true;
}

bool QVStationEquation::operator==(const QVStationEquation& other) const
{
    for (int i = 0; i < 3; ++i)
    {
        if (!(m_values[i] == other.m_values[i]))
            return false;
    }
    return GetName().Compare(other.GetName()) == 0;
}

// ---------------------------------------------------------------------------------------------
// QVStationEquationList

QVStationEquationList::~QVStationEquationList()
{
    for (QVStationEquation* item : m_items)
        delete item;
}

const QVStationEquation* QVStationEquationList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)];
}

bool QVStationEquationList::AddEquation(const QVStationEquation* equation)
{
    if (!equation || !equation->IsValueSet(0) || !equation->IsValueSet(2))
        return false;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
    {
        if ((*it)->GetValue(0) == equation->GetValue(0))
            return (*it)->GetValue(2) == equation->GetValue(2);
    }
    m_items.push_back(equation->Clone());
    return true;
}

void QVStationEquationList::SortEquations()
{
    // A NaN chainage goes after every number, so the order stays a strict weak ordering.
    std::sort(m_items.begin(), m_items.end(), [](const QVStationEquation* a, const QVStationEquation* b) {
        const double x = a->GetValue(0);
        const double y = b->GetValue(0);
        if (std::isnan(x) || std::isnan(y))
            return !std::isnan(x) && std::isnan(y);
        return x < y;
    });
}

bool QVStationEquationList::Validate()
{
    SortEquations();
    if (m_items.empty())
        return false;

    QVStationEquation* first = m_items.front();
    if (!first->IsValueSet(1))
        first->SetValue(1, first->GetValue(0));
    else if (!(first->GetValue(1) == first->GetValue(0)))
        return false;

    for (std::size_t i = 1; i < m_items.size(); ++i)
    {
        QVStationEquation* item = m_items[i];
        const QVStationEquation* previous = m_items[i - 1];
        const double delta = item->GetValue(0) - previous->GetValue(0);
        if (!item->IsValueSet(1))
        {
            item->SetValue(1, previous->GetValue(2) + delta);
            continue;
        }
        const double gap = item->GetValue(1) - previous->GetValue(2);
        if (!(gap > 0.0))
            return false;
        if (!(std::fabs(delta - gap) <= 0.0001))
            return false;
    }

    std::set<zvl::WString, NameLess> names;
    for (const QVStationEquation* item : m_items)
    {
        if (item->GetName().IsEmpty())
            continue;
        if (!names.insert(item->GetName()).second)
            return false;
    }

    // One counter for the whole walk; candidates end below INT_MAX.
    long long n = 1;
    for (QVStationEquation* item : m_items)
    {
        if (!item->GetName().IsEmpty())
            continue;
        bool named = false;
        while (!named && n < kNameCounterEnd)
        {
            zvl::WString candidate = zvl::WString::FromInt(n);
            ++n;
            if (names.insert(candidate).second)
            {
                item->SetName(candidate);
                named = true;
            }
        }
        if (!named)
            return false;
    }
    return true;
}

int QVStationEquationList::IndexOf(const QVStationEquation* equation) const
{
    if (!equation)
        return -1;
    for (int i = GetCount() - 1; i >= 0; --i)
    {
        if (*m_items[static_cast<std::size_t>(i)] == *equation)
            return i;
    }
    return -1;
}

void QVStationEquationList::CopyFrom(const QVStationEquationList& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    for (const QVStationEquation* item : source.m_items)
        AddEquation(item);
}

QVStationEquationList* QVStationEquationList::Clone() const
{
    auto* copy = new QVStationEquationList();
    copy->CopyFrom(*this);
    return copy;
}

bool QVStationEquationList::operator==(const QVStationEquationList& other) const
{
    if (m_items.size() != other.m_items.size())
        return false;
    for (const QVStationEquation* item : m_items)
    {
        if (other.IndexOf(item) < 0)
            return false;
    }
    for (const QVStationEquation* item : other.m_items)
    {
        if (IndexOf(item) < 0)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// QVStationEquationDictionary

QVStationEquationDictionary::~QVStationEquationDictionary()
{
    for (auto it = m_lists.rbegin(); it != m_lists.rend(); ++it)
        delete *it;
}

QVStationEquationList* QVStationEquationDictionary::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_lists[static_cast<std::size_t>(index)];
}

QVStationEquationList* QVStationEquationDictionary::FindByName(const zvl::WString& name) const
{
    if (name.IsEmpty())
        return nullptr;
    for (auto it = m_lists.rbegin(); it != m_lists.rend(); ++it)
    {
        if ((*it)->GetName().Compare(name) == 0)
            return *it;
    }
    return nullptr;
}

int QVStationEquationDictionary::IndexOf(const QVStationEquationList* list) const
{
    if (!list)
        return -1;
    for (int i = GetCount() - 1; i >= 0; --i)
    {
        if (*m_lists[static_cast<std::size_t>(i)] == *list)
            return i;
    }
    return -1;
}

bool QVStationEquationDictionary::AddList(QVStationEquationList* list)
{
    if (!list || !list->Validate())
        return false;
    // Holding the list already would mean deleting it twice.
    if (std::find(m_lists.begin(), m_lists.end(), list) != m_lists.end())
        return true;
    m_lists.push_back(list);
    return true;
}

void QVStationEquationDictionary::CloneAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (QVStationEquationList* list : m_lists)
        cloner->CloneObject(list);
}

// ---------------------------------------------------------------------------------------------
// QVStakeReportConfig

zvl::WString QVStakeReportConfig::GetFieldName(int index) const
{
    if (index < 0 || index >= GetFieldCount())
    {
        zvl_err_log(kSource, kLineConfigFieldName, "");
        return zvl::WString();
    }
    return m_fieldNames[static_cast<std::size_t>(index)];
}

void QVStakeReportConfig::CopyFrom(const QVStakeReportConfig& source)
{
    if (&source == this)
        return;
    m_reportType = source.m_reportType;
    SetName(source.GetName());
    m_fieldNames = source.m_fieldNames;
    for (int i = 0; i < 3; ++i)
    {
        m_values[i] = source.m_values[i];
        m_valueSet[i] = source.m_valueSet[i];
    }
}

QVStakeReportConfig* QVStakeReportConfig::Clone() const
{
    auto* copy = new QVStakeReportConfig(0);
    copy->CopyFrom(*this);
    return copy;
}

bool QVStakeReportConfig::operator==(const QVStakeReportConfig& other) const
{
    if (m_reportType != other.m_reportType || m_fieldNames.size() != other.m_fieldNames.size())
        return false;
    for (std::size_t i = 0; i < m_fieldNames.size(); ++i)
    {
        if (m_fieldNames[i].Compare(other.m_fieldNames[i]) != 0)
            return false;
    }
    for (int i = 0; i < 3; ++i)
    {
        if (m_valueSet[i] != other.m_valueSet[i])
            return false;
        if (m_valueSet[i] && !(m_values[i] == other.m_values[i]))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// QVStakeReportConfigList

std::shared_ptr<QVStakeReportConfig> QVStakeReportConfigList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_configs[static_cast<std::size_t>(index)];
}

std::shared_ptr<QVStakeReportConfig> QVStakeReportConfigList::FindByName(const zvl::WString& name) const
{
    if (name.IsEmpty())
        return nullptr;
    for (auto it = m_configs.rbegin(); it != m_configs.rend(); ++it)
    {
        if (*it && (*it)->GetName().Compare(name) == 0)
            return *it;
    }
    return nullptr;
}

int QVStakeReportConfigList::IndexOf(const std::shared_ptr<QVStakeReportConfig>& config) const
{
    if (!config)
        return -1;
    for (int i = GetCount() - 1; i >= 0; --i)
    {
        const auto& held = m_configs[static_cast<std::size_t>(i)];
        if (held && *held == *config)
            return i;
    }
    return -1;
}

bool QVStakeReportConfigList::AddConfig(const std::shared_ptr<QVStakeReportConfig>& config)
{
    if (!config)
        return false;
    m_configs.push_back(config);
    return true;
}

void QVStakeReportConfigList::CloneAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (const auto& config : m_configs)
        cloner->CloneObject(config.get());
}

// ---------------------------------------------------------------------------------------------
// QVStakeReportRecord

zvl::WString QVStakeReportRecord::GetEntryText(int index) const
{
    if (index < 0 || index >= GetEntryCount())
    {
        zvl_err_log(kSource, kLineEntryText, "");
        return zvl::WString();
    }
    return m_entries[static_cast<std::size_t>(index)].first;
}

std::uint32_t QVStakeReportRecord::GetEntryCode(int index) const
{
    if (index < 0 || index >= GetEntryCount())
    {
        zvl_err_log(kSource, kLineEntryCode, "");
        return 0;
    }
    return m_entries[static_cast<std::size_t>(index)].second;
}

void QVStakeReportRecord::CopyFrom(const QVStakeReportRecord& source)
{
    m_text = source.m_text;
    const std::vector<std::pair<zvl::WString, std::uint32_t>> entries = source.m_entries; // source may be this
    m_entries.insert(m_entries.end(), entries.begin(), entries.end());
}

QVStakeReportRecord* QVStakeReportRecord::Clone() const
{
    auto* copy = new QVStakeReportRecord();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVStakeReport

std::shared_ptr<QVStakeReportRecord> QVStakeReport::GetRecord(int index) const
{
    if (index < 0 || index >= GetRecordCount())
    {
        zvl_err_log(kSource, kLineGetRecord, "");
        return nullptr;
    }
    return m_records[static_cast<std::size_t>(index)];
}

zvl::WString QVStakeReport::GetFieldName(int index) const
{
    if (!m_config)
    {
        zvl_err_log(kSource, kLineFieldName, "");
        return zvl::WString();
    }
    return m_config->GetFieldName(index);
}

int QVStakeReport::GetFieldCount() const
{
    if (!m_config)
    {
        zvl_err_log(kSource, kLineFieldCount, "");
        return 0;
    }
    return m_config->GetFieldCount();
}

std::uint32_t QVStakeReport::GetReportType() const
{
    if (!m_config)
    {
        zvl_err_log(kSource, kLineReportType, "");
        return 0;
    }
    return m_config->GetReportType();
}

void QVStakeReport::CopyFrom(const QVStakeReport& source, QVDataCloner* cloner)
{
    SetName(source.GetName());
    const std::vector<std::shared_ptr<QVStakeReportRecord>> records = source.m_records; // source may be this
    for (const auto& record : records)
    {
        if (record)
            m_records.push_back(std::shared_ptr<QVStakeReportRecord>(record->Clone()));
    }
    if (!source.m_config)
        return;
    if (!cloner)
        m_config = source.m_config;
    else if (std::shared_ptr<QVStakeReportConfig> copy = CloneConfig(cloner, source.m_config))
        m_config = copy;
}

QVStakeReport* QVStakeReport::Clone() const
{
    auto* copy = new QVStakeReport(m_config);
    copy->CopyFrom(*this, nullptr);
    return copy;
}

} // namespace zvl::qv
