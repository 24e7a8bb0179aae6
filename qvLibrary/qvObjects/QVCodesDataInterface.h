#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjectBases.h"
#include "qvUtils/QVAsciiFields.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVFeatureCode;

// One attribute value: text for kind 0, number for kinds 1 (integer) and 2 (real).
struct QVAttributeValue
{
    zvl::WString text;
    double number = 0.0;
    std::uint32_t kind = 0;
};

// One feature code applied to one object: attribute values, line-string identifiers and
// up to three control codes. The definition is shared and not owned.
class QV_API QVPointCode
{
public:
    explicit QVPointCode(QVFeatureCode* definition = nullptr);
    // Copies every field; both codes refer to the same definition.
    QVPointCode(const QVPointCode& other);
    // Copies values, set positions, strings and control codes; keeps its own definition.
    QVPointCode& operator=(const QVPointCode& other);
    virtual ~QVPointCode();

    QVFeatureCode* GetDefinition() const { return m_definition; }

    void AddValue(const zvl::WString& text);
    void AddValue(std::int32_t value);
    void AddValue(double value);

    // Stores the value of the named attribute, adding a "String" attribute definition to the
    // definition when it has none of that name. Does nothing without a definition.
    void SetAttributeValue(const zvl::WString& name, const zvl::WString& text);
    void SetAttributeValue(const zvl::WString& name, std::int32_t value);
    void SetAttributeValue(const zvl::WString& name, double value);

    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    // Position outside the values: empty text / 0 / 0.0.
    zvl::WString GetValueText(int position) const;
    std::int32_t GetValueInt(int position) const;
    double GetValueDouble(int position) const;

    // Position of the first set attribute of that name, -1 when none.
    int GetAttributeIndex(const zvl::WString& name) const;
    bool IsAttributeSet(int position) const;

    // False, leaving out untouched, when the attribute is not set.
    bool TryGetAttributeText(const zvl::WString& name, zvl::WString& out) const;
    bool TryGetAttributeInt(const zvl::WString& name, std::int32_t& out) const;
    bool TryGetAttributeDouble(const zvl::WString& name, double& out) const;
    zvl::WString GetAttributeText(const zvl::WString& name) const;
    std::int32_t GetAttributeInt(const zvl::WString& name) const;
    double GetAttributeDouble(const zvl::WString& name) const;

    // Appends a line-string identifier unless an equal one (case-sensitive) is there.
    void AddString(const zvl::WString& text);
    int GetStringCount() const { return static_cast<int>(m_strings.size()); }
    zvl::WString GetString(int position) const;

    // Control codes by index 0..2; other indexes give an empty text and change nothing.
    zvl::WString GetControlCode(int index) const;
    void SetControlCode(int index, const zvl::WString& code);
    bool HasControlCode(const zvl::WString& code) const;

private:
    void StoreAttributeValue(const zvl::WString& name, const QVAttributeValue& value);

    std::vector<QVAttributeValue> m_values;
    std::set<std::int32_t> m_setIndices;
    QVFeatureCode* m_definition = nullptr;
    std::vector<zvl::WString> m_strings;
    zvl::WString m_controlCodes[3];
};

// Ordered list of point codes; owns them.
class QV_API QVPointCodeList
{
public:
    QVPointCodeList() = default;
    QVPointCodeList(const QVPointCodeList&) = delete;
    QVPointCodeList& operator=(const QVPointCodeList&) = delete;
    virtual ~QVPointCodeList();

    // Takes ownership; a code the list already holds is not added again.
    void AddCode(QVPointCode* code);
    int GetCodeCount() const { return static_cast<int>(m_codes.size()); }
    QVPointCode* GetCode(int position) const;
    // Where the codes are held (for loading them early); null when there are none.
    const QVPointCode* const* GetCodeStorage() const { return m_codes.empty() ? nullptr : m_codes.data(); }
    // First code named name, or, with withStrings, named name directly followed by one of its
    // line-string identifiers.
    QVPointCode* FindCode(const zvl::WString& name, bool withStrings) const;
    int IndexOfCode(const zvl::WString& name) const;
    bool RemoveCode(const zvl::WString& name);
    void Clear();

    zvl::WString GetAttributeText(const zvl::WString& codeName, const zvl::WString& attributeName) const;

    // Appends a clone of every source code; the list's own codes stay.
    void CopyCodesFrom(const QVPointCodeList& source, QVDataCloner* cloner);
    // New code with the source's definition (or the cloner's copy of it), assigned from the source.
    static QVPointCode* CloneCode(const QVPointCode& source, QVDataCloner* cloner);

    // Code strings. Without settings, a vendor id of 1 to 5 takes that preset; otherwise there are
    // no settings, and FormatCodeString gives an empty text and ReadCodeString false.
    //
    // Writes the codes that have a feature code, walking the settings' parts for each, with the
    // note after the last one; out is emptied first and returned. Canonical control codes are
    // written as the style's words. A list with no code to write gives the note alone, before or
    // after the note separator as the parts order them.
    // Log line (source "qvObjects/QVCodesDataInterface"): 656, a part outside 61..73 (skipped).
    zvl::WString& FormatCodeString(zvl::WString& out, const QVCodeStringSettings* settings, const zvl::WString& note,
                                   QVCodeStringVendor vendorId) const;
    // Appends the codes of the text, split into pieces at every character of the code separator;
    // a note part sets note (left alone otherwise). Control codes come back as written, attributes
    // as "String" definitions with text values (only the first of a code is read). False, changing
    // nothing, when two data parts follow each other in the settings.
    // Every code read refers to a new feature code that belongs to no dictionary and that no code
    // owns: the caller deletes it (or replaces the reference) when it is done with the list.
    bool ReadCodeString(const QVCodeStringSettings* settings, const zvl::WString& text, zvl::WString& note,
                        QVCodeStringVendor vendorId);
    // Takes ownership of a code just made, which no list holds yet: no duplicate test, so that
    // readers appending many codes stay linear.
    void AddNewCode(QVPointCode* code);

private:
    std::vector<QVPointCode*> m_codes;
};

// The style's word for a canonical control code ("AS", "AE", "R", "C", "BEG_LINE", "END_LINE",
// "E", case-sensitive; the word may be empty); any other text, and every text without settings,
// as it is.
QV_API zvl::WString GetStyleKeyword(const QVCodeStringSettings* settings, const zvl::WString& controlCode);
// The text of a separator part (61, 63, ..., 73); empty for any other id or without settings.
QV_API zvl::WString GetSeparatorText(std::uint32_t part, const QVCodeStringSettings* settings);
// True for the separator parts 61, 63, 65, 67, 69, 71 and 73.
QV_API bool IsSeparatorToken(std::uint32_t part);

// A ready-made code combination of a quick codes group.
class QV_API QVQuickCode : public QVPointCodeList
{
public:
    // With a definition the entry starts with one point code of it.
    explicit QVQuickCode(QVFeatureCode* definition = nullptr);
    ~QVQuickCode() override;

    std::uint32_t GetInt1() const { return m_int1; }
    void SetInt1(std::uint32_t value) { m_int1 = value; }
    std::uint32_t GetInt2() const { return m_int2; }
    void SetInt2(std::uint32_t value) { m_int2 = value; }

    static std::shared_ptr<QVQuickCode> Clone(const QVQuickCode& source, QVDataCloner* cloner);

private:
    std::uint32_t m_int1 = 0;
    std::uint32_t m_int2 = 0;
};

// A named page of quick codes.
class QV_API QVQuickCodesGroup : public QVNamedObject
{
public:
    QVQuickCodesGroup(const zvl::WString& name, std::uint8_t flag);
    ~QVQuickCodesGroup() override;

    std::uint8_t GetFlag() const { return m_flag; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    std::shared_ptr<QVQuickCode> GetItem(int position) const;
    void AddItem(const std::shared_ptr<QVQuickCode>& item);

    // Appends a clone of every source entry.
    void CopyFrom(const QVQuickCodesGroup& source, QVDataCloner* cloner);
    std::shared_ptr<QVQuickCodesGroup> Clone() const;

private:
    std::vector<std::shared_ptr<QVQuickCode>> m_items;
    std::uint8_t m_flag = 0;
};

} // namespace zvl::qv
