#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVDrawProperties;
class QVLayer;
class QVQuickCodesGroup;

// Definition of one attribute of a feature code.
// Types: 0 "String", 1 "Bool", 2 "Integer", 3 "Float", 4 "List", 5 "Date-Time".
class QV_API QVAttributeDefinition
{
public:
    QVAttributeDefinition();
    QVAttributeDefinition(const zvl::WString& name, std::uint32_t type);
    QVAttributeDefinition(const QVAttributeDefinition&) = default;
    QVAttributeDefinition(QVAttributeDefinition&&) noexcept = default;
    QVAttributeDefinition& operator=(const QVAttributeDefinition&) = default;
    QVAttributeDefinition& operator=(QVAttributeDefinition&&) noexcept = default;
    ~QVAttributeDefinition() = default;

    // Width by type, 18 decimals, flags 1 and 0, empty default value and texts.
    void ResetDefaults();

    std::uint32_t GetType() const { return m_type; }
    // Also resets the width to the new type's default.
    void SetType(std::uint32_t type);
    // Case-insensitive; an unknown text sets "String".
    void SetTypeByName(const zvl::WString& name);
    // "NotSupported" for an unknown type.
    zvl::WString GetTypeName() const;
    // Default width of the current type; an unknown type is logged and gives 255.
    std::uint32_t GetDefaultWidth() const;
    // Bytes of a fixed-size value: 4 "Bool"/"Integer", 8 "Float", else -1.
    int GetValueSize() const;

    const zvl::WString& GetName() const { return m_name; }
    void SetName(const zvl::WString& name) { m_name = name; }

    const std::vector<zvl::WString>& GetListItems() const { return m_listItems; }
    void SetListItems(const std::vector<zvl::WString>& items) { m_listItems = items; }
    void AddListItem(const zvl::WString& item) { m_listItems.push_back(item); }

    std::uint32_t GetWidth() const { return m_width; }
    void SetWidth(std::uint32_t width) { m_width = width; }
    // The decimals for "Float", 0 for every other type.
    std::uint32_t GetDecimals() const;
    void SetDecimals(std::uint32_t decimals) { m_decimals = decimals; }

    std::uint8_t GetFlag1() const { return m_flag1; }
    void SetFlag1(std::uint8_t flag) { m_flag1 = flag; }
    std::uint8_t GetFlag2() const { return m_flag2; }
    void SetFlag2(std::uint8_t flag) { m_flag2 = flag; }

    // Text used when a value is missing.
    const zvl::WString& GetDefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(const zvl::WString& value) { m_defaultValue = value; }
    const zvl::WString& GetText2() const { return m_text2; }
    void SetText2(const zvl::WString& text) { m_text2 = text; }
    const zvl::WString& GetText3() const { return m_text3; }
    void SetText3(const zvl::WString& text) { m_text3 = text; }

    // A new definition of the same name and type with every other field copied; the caller owns it.
    QVAttributeDefinition* Clone() const;

private:
    std::uint32_t m_type = 0;
    zvl::WString m_name;
    std::vector<zvl::WString> m_listItems;
    std::uint32_t m_width = 255;
    std::uint32_t m_decimals = 18;
    std::uint8_t m_flag1 = 1;
    std::uint8_t m_flag2 = 0;
    zvl::WString m_defaultValue;
    zvl::WString m_text2;
    zvl::WString m_text3;
};

// A code of the code library: name and second name, attribute definitions, draw properties
// by kind (0 point, 1 line, 2 area) and a layer. Owns its definitions and draw properties;
// the layer belongs to the layers library.
class QV_API QVFeatureCode : public QVNamedObject
{
public:
    explicit QVFeatureCode(const zvl::WString& name);
    QVFeatureCode(const QVFeatureCode&) = delete;
    QVFeatureCode& operator=(const QVFeatureCode&) = delete;
    ~QVFeatureCode() override;

    const zvl::WString& GetSecondName() const { return m_secondName.GetName(); }
    void SetSecondName(const zvl::WString& name) { m_secondName.SetName(name); }

    int GetAttributeDefinitionCount() const { return static_cast<int>(m_attributes.size()); }
    // Null outside 0..count-1.
    QVAttributeDefinition* GetAttributeDefinition(int position) const;
    // Appends and takes ownership; a definition already held is not added again.
    void AddAttributeDefinition(QVAttributeDefinition* definition);
    // First definition of that name (case-sensitive), or null.
    QVAttributeDefinition* FindAttributeDefinition(const zvl::WString& name) const;
    int IndexOfAttributeDefinition(const zvl::WString& name) const;
    // Appends a "String" definition of that name when there is none.
    QVAttributeDefinition* GetOrAddAttributeDefinition(const zvl::WString& name);

    // Null for a kind outside 0..2.
    QVDrawProperties* GetDrawProperties(int kind) const;
    // Takes ownership and frees what the kind held; a kind outside 0..2 changes nothing and
    // leaves the pointer with the caller.
    void SetDrawProperties(int kind, QVDrawProperties* properties);
    bool HasDrawProperties() const;

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    const zvl::WString& GetDescription() const { return m_description; }
    void SetDescription(const zvl::WString& description) { m_description = description; }
    // Which objects the code's layer applies to: 0 one position or a list of positions,
    // 1 and 2 vertex sequences, 4 never given.
    std::uint32_t GetCodeType() const { return m_codeType; }
    void SetCodeType(std::uint32_t type) { m_codeType = type; }
    std::uint32_t GetValue2() const { return m_value2; }
    void SetValue2(std::uint32_t value) { m_value2 = value; }
    std::uint32_t GetValue3() const { return m_value3; }
    void SetValue3(std::uint32_t value) { m_value3 = value; }

    // No definitions, draw properties or layer, code type 4 and value2 3.
    bool IsDefault() const;

    // A new code of this name filled by CopyFrom without a cloner; the caller owns it.
    QVFeatureCode* Clone() const;
    // Appends copies of the source's definitions and takes its values and names; with a cloner
    // the layer and draw properties become the cloner's copies.
    void CopyFrom(const QVFeatureCode& source, QVDataCloner* cloner);

private:
    QVNamedObject m_secondName;
    std::vector<QVAttributeDefinition*> m_attributes;
    QVDrawProperties* m_drawProperties[3] = {nullptr, nullptr, nullptr};
    QVLayer* m_layer = nullptr;
    zvl::WString m_description;
    std::uint32_t m_codeType = 4;
    std::uint32_t m_value2 = 3;
    std::uint32_t m_value3 = 2;
};

// The code library of a job: feature codes by name and the quick codes groups.
class QV_API QVDataDictionary
{
public:
    QVDataDictionary();
    QVDataDictionary(const QVDataDictionary&) = delete;
    QVDataDictionary& operator=(const QVDataDictionary&) = delete;
    ~QVDataDictionary();

    // Maps the code under its name and takes ownership. A code it replaces stays valid (the
    // dictionary keeps it until it is destroyed) but is no longer found. Null is ignored.
    void AddFeatureCode(QVFeatureCode* code);
    // Exact, case-sensitive match; null when none.
    QVFeatureCode* FindFeatureCode(const zvl::WString& name) const;
    QVFeatureCode* GetOrCreateFeatureCode(const zvl::WString& name);

    // Walks the codes in ascending name order: NextFeatureCode gives null after the last.
    void ResetIteration();
    QVFeatureCode* NextFeatureCode();

    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    // Empty outside 0..count-1.
    std::shared_ptr<QVQuickCodesGroup> GetGroup(int position) const;
    void AddGroup(const std::shared_ptr<QVQuickCodesGroup>& group);

    // Hands every feature code and group to the cloner, which places the copies in its
    // destination. Nothing without a cloner.
    void CopyAllInto(QVDataCloner* cloner);

private:
    struct NameLess
    {
        bool operator()(const zvl::WString& a, const zvl::WString& b) const { return a.Compare(b) < 0; }
    };
    using CodeMap = std::map<zvl::WString, QVFeatureCode*, NameLess>;

    bool IsMapped(const QVFeatureCode* code) const;
    bool IsKept(const QVFeatureCode* code) const;

    CodeMap::iterator m_cursor;
    CodeMap m_featureCodes;
    std::vector<std::shared_ptr<QVQuickCodesGroup>> m_groups;
    // Codes replaced under their name: still owned, no longer mapped.
    std::vector<QVFeatureCode*> m_replaced;
};

} // namespace zvl::qv
