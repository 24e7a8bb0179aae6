#include "qvObjects/QVDataDictionary.h"

#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <set>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVDataDictionary";
constexpr int kLineUnknownType = 91;

constexpr std::uint32_t kTypeFloat = 3;
constexpr std::uint32_t kTypeCount = 6;

const wchar_t* const kTypeNames[kTypeCount] = {L"String", L"Bool", L"Integer", L"Float", L"List", L"Date-Time"};
constexpr std::uint32_t kDefaultWidths[kTypeCount] = {255, 10, 10, 18, 255, 19};

} // namespace

// ---------------------------------------------------------------------------------------------
// QVAttributeDefinition

QVAttributeDefinition::QVAttributeDefinition() { ResetDefaults(); }

QVAttributeDefinition::QVAttributeDefinition(const zvl::WString& name, std::uint32_t type) : m_type(type), m_name(name)
{
    ResetDefaults();
}

void QVAttributeDefinition::ResetDefaults()
{
    m_width = GetDefaultWidth();
    m_decimals = 18;
    m_flag1 = 1;
    m_flag2 = 0;
    m_defaultValue = zvl::WString();
    m_text2 = zvl::WString();
    m_text3 = zvl::WString();
}

void QVAttributeDefinition::SetType(std::uint32_t type)
{
    m_type = type;
    m_width = GetDefaultWidth();
}

void QVAttributeDefinition::SetTypeByName(const zvl::WString& name)
{
    std::uint32_t type = 0;
    for (std::uint32_t i = 0; i < kTypeCount; ++i)
    {
        if (name.CompareNoCase(zvl::WString(kTypeNames[i])) == 0)
        {
            type = i;
            break;
        }
    }
    SetType(type);
}

zvl::WString QVAttributeDefinition::GetTypeName() const
{
    if (m_type >= kTypeCount)
        return zvl::WString(L"NotSupported");
    return zvl::WString(kTypeNames[m_type]);
}

std::uint32_t QVAttributeDefinition::GetDefaultWidth() const
{
    if (m_type >= kTypeCount)
    {
        zvl_err_log(kSource, kLineUnknownType, "");
        return 255;
    }
    return kDefaultWidths[m_type];
}

int QVAttributeDefinition::GetValueSize() const
{
    switch (m_type)
    {
    case 1:
    case 2:
        return 4;
    case kTypeFloat:
        return 8;
    default:
        return -1;
    }
}

std::uint32_t QVAttributeDefinition::GetDecimals() const { return m_type == kTypeFloat ? m_decimals : 0; }

QVAttributeDefinition* QVAttributeDefinition::Clone() const
{
    auto* copy = new QVAttributeDefinition(m_name, m_type);
    copy->m_listItems = m_listItems;
    copy->m_width = m_width;
    copy->m_decimals = m_decimals;
    copy->m_flag1 = m_flag1;
    copy->m_flag2 = m_flag2;
    copy->m_defaultValue = m_defaultValue;
    copy->m_text2 = m_text2;
    copy->m_text3 = m_text3;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVFeatureCode

QVFeatureCode::QVFeatureCode(const zvl::WString& name) { m_name = name; }

QVFeatureCode::~QVFeatureCode()
{
    for (QVAttributeDefinition* attribute : m_attributes)
        delete attribute;
    for (QVDrawProperties*& properties : m_drawProperties)
    {
        delete properties;
        properties = nullptr;
    }
}

QVAttributeDefinition* QVFeatureCode::GetAttributeDefinition(int position) const
{
    if (position < 0 || position >= GetAttributeDefinitionCount())
        return nullptr;
    return m_attributes[static_cast<std::size_t>(position)];
}

void QVFeatureCode::AddAttributeDefinition(QVAttributeDefinition* definition)
{
    if (!definition || std::find(m_attributes.begin(), m_attributes.end(), definition) != m_attributes.end())
        return;
    m_attributes.push_back(definition);
}

QVAttributeDefinition* QVFeatureCode::FindAttributeDefinition(const zvl::WString& name) const
{
    const int index = IndexOfAttributeDefinition(name);
    return index < 0 ? nullptr : m_attributes[static_cast<std::size_t>(index)];
}

int QVFeatureCode::IndexOfAttributeDefinition(const zvl::WString& name) const
{
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
    {
        if (m_attributes[i] && m_attributes[i]->GetName().Compare(name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QVAttributeDefinition* QVFeatureCode::GetOrAddAttributeDefinition(const zvl::WString& name)
{
    QVAttributeDefinition* attribute = FindAttributeDefinition(name);
    if (!attribute)
    {
        attribute = new QVAttributeDefinition(name, 0);
        m_attributes.push_back(attribute);
    }
    return attribute;
}

QVDrawProperties* QVFeatureCode::GetDrawProperties(int kind) const
{
    if (kind < 0 || kind > 2)
        return nullptr;
    return m_drawProperties[kind];
}

void QVFeatureCode::SetDrawProperties(int kind, QVDrawProperties* properties)
{
    if (kind < 0 || kind > 2 || m_drawProperties[kind] == properties)
        return;
    // One object held in two slots would be freed twice: it moves to the new slot.
    for (QVDrawProperties*& held : m_drawProperties)
    {
        if (properties && held == properties)
            held = nullptr;
    }
    delete m_drawProperties[kind];
    m_drawProperties[kind] = properties;
}

bool QVFeatureCode::HasDrawProperties() const
{
    return std::any_of(std::begin(m_drawProperties), std::end(m_drawProperties),
                       [](const QVDrawProperties* properties) { return properties != nullptr; });
}

bool QVFeatureCode::IsDefault() const
{
    return m_attributes.empty() && !HasDrawProperties() && !m_layer && m_codeType == 4 && m_value2 == 3;
}

QVFeatureCode* QVFeatureCode::Clone() const
{
    auto* copy = new QVFeatureCode(GetName());
    copy->CopyFrom(*this, nullptr);
    return copy;
}

void QVFeatureCode::CopyFrom(const QVFeatureCode& source, QVDataCloner* cloner)
{
    // By the count at the start, so that copying a code into itself ends.
    const int count = source.GetAttributeDefinitionCount();
    for (int i = 0; i < count; ++i)
    {
        const QVAttributeDefinition* attribute = source.GetAttributeDefinition(i);
        if (attribute)
            m_attributes.push_back(attribute->Clone());
    }

    m_description = source.m_description;
    m_codeType = source.m_codeType;
    m_value2 = source.m_value2;
    m_value3 = source.m_value3;

    SetName(source.GetName());
    SetSecondName(source.GetSecondName());

    if (cloner)
    {
        m_layer = source.m_layer ? cloner->CloneObject(source.m_layer) : nullptr;
        for (int kind = 0; kind < 3; ++kind)
        {
            if (source.m_drawProperties[kind])
                SetDrawProperties(kind, source.m_drawProperties[kind]->Clone(cloner));
        }
    }
    else
    {
        m_layer = source.m_layer;
        for (int kind = 0; kind < 3; ++kind)
        {
            const QVDrawProperties* from = source.m_drawProperties[kind];
            SetDrawProperties(kind, from ? from->Clone(nullptr) : nullptr);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// QVDataDictionary

QVDataDictionary::QVDataDictionary() { m_cursor = m_featureCodes.end(); }

QVDataDictionary::~QVDataDictionary()
{
    // A code may be mapped under several names (renamed and added again) or have been replaced
    // and added back: each is freed once.
    std::set<QVFeatureCode*> owned;
    for (const auto& entry : m_featureCodes)
        owned.insert(entry.second);
    owned.insert(m_replaced.begin(), m_replaced.end());
    m_featureCodes.clear();
    m_replaced.clear();
    for (QVFeatureCode* code : owned)
        delete code;
    m_groups.clear();
}

bool QVDataDictionary::IsMapped(const QVFeatureCode* code) const
{
    return std::any_of(m_featureCodes.begin(), m_featureCodes.end(),
                       [code](const CodeMap::value_type& entry) { return entry.second == code; });
}

bool QVDataDictionary::IsKept(const QVFeatureCode* code) const
{
    return std::find(m_replaced.begin(), m_replaced.end(), code) != m_replaced.end();
}

void QVDataDictionary::AddFeatureCode(QVFeatureCode* code)
{
    if (!code)
        return;

    auto it = m_featureCodes.find(code->GetName());
    if (it == m_featureCodes.end())
    {
        m_featureCodes.emplace(code->GetName(), code);
    }
    else
    {
        if (it->second == code)
            return;
        QVFeatureCode* replaced = it->second;
        it->second = code;
        if (!IsMapped(replaced) && !IsKept(replaced))
            m_replaced.push_back(replaced);
    }

    // A replaced code that is added again is mapped once more.
    m_replaced.erase(std::remove(m_replaced.begin(), m_replaced.end(), code), m_replaced.end());
}

QVFeatureCode* QVDataDictionary::FindFeatureCode(const zvl::WString& name) const
{
    auto it = m_featureCodes.find(name);
    return it == m_featureCodes.end() ? nullptr : it->second;
}

QVFeatureCode* QVDataDictionary::GetOrCreateFeatureCode(const zvl::WString& name)
{
    QVFeatureCode* code = FindFeatureCode(name);
    if (!code)
    {
        code = new QVFeatureCode(name);
        AddFeatureCode(code);
    }
    return code;
}

void QVDataDictionary::ResetIteration() { m_cursor = m_featureCodes.begin(); }

QVFeatureCode* QVDataDictionary::NextFeatureCode()
{
    if (m_cursor == m_featureCodes.end())
        return nullptr;
    QVFeatureCode* code = m_cursor->second;
    ++m_cursor;
    return code;
}

std::shared_ptr<QVQuickCodesGroup> QVDataDictionary::GetGroup(int position) const
{
    if (position < 0 || position >= GetGroupCount())
        return nullptr;
    return m_groups[static_cast<std::size_t>(position)];
}

void QVDataDictionary::AddGroup(const std::shared_ptr<QVQuickCodesGroup>& group) { m_groups.push_back(group); }

void QVDataDictionary::CopyAllInto(QVDataCloner* cloner)
{
    if (!cloner)
        return;

    ResetIteration();
    while (QVFeatureCode* code = NextFeatureCode())
        cloner->CloneObject(code);

    // By the count at the start: the destination may be this dictionary.
    const int count = GetGroupCount();
    for (int i = 0; i < count; ++i)
    {
        std::shared_ptr<QVQuickCodesGroup> group = GetGroup(i);
        if (group)
            cloner->CloneObject(group.get());
    }
}

} // namespace zvl::qv
