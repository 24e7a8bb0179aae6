/*
 * Keeps lists of feature codes with their attribute values, strings and up to three control codes,
 * and turns such a list into one text and back by a layout. A point code stores values by
 * position, its definition names the positions, and a separate set records which of them were
 * really given a value. A list deletes the codes it holds, a quick code is such a list, and a
 * group shares quick codes. FormatCodeString walks the layout for each code, while ReadCodeString
 * splits the text into pieces and cuts each piece at the layout's separators.
 */
#include "qvObjects/QVCodesDataInterface.h"

#include "qvObjects/QVDataDictionary.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVCodesDataInterface";
constexpr int kLineStringOutOfRange = 271;

// The kind tells which member of a QVAttributeValue counts: text for kKindText, number for the
// other two. The three helpers below set both members to match, and the ValueAs functions switch
// on the kind to convert when reading.
constexpr std::uint32_t kKindText = 0;
constexpr std::uint32_t kKindInteger = 1;
constexpr std::uint32_t kKindReal = 2;

QVAttributeValue TextValue(const zvl::WString& text) { return QVAttributeValue{text, 0.0, kKindText}; }
// A double holds each 32-bit integer exactly, so nothing is lost by keeping it in number.
QVAttributeValue IntValue(std::int32_t value) { return QVAttributeValue{zvl::WString(), static_cast<double>(value), kKindInteger}; }
QVAttributeValue RealValue(double value) { return QVAttributeValue{zvl::WString(), value, kKindReal}; }

// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
std::int32_t TruncateToInt(double value)
{
    // NaN fails both range tests below, and casting NaN or an out-of-range double to an integer is
    // undefined, so these cases must be dealt with before the cast. 3.9 gives 3, -3.9 gives -3 and
    // 1e12 gives 2147483647.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// An integer is taken back out of the double before printing, so it goes through the integer
// formatter and not the one for reals. An unknown kind gives an empty text.
zvl::WString ValueAsText(const QVAttributeValue& value)
{
    switch (value.kind)
    {
    case kKindText:
        return value.text;
    case kKindInteger:
        return zvl::WString::FromInt(TruncateToInt(value.number));
    case kKindReal:
        return zvl::WString::FromDouble(value.number);
    default:
        return zvl::WString();
    }
}

// A real is cut, not rounded: 2.7 reads as 2.
std::int32_t ValueAsInt(const QVAttributeValue& value)
{
    switch (value.kind)
    {
    case kKindText:
        return value.text.ToInt();
    case kKindInteger:
    case kKindReal:
        return TruncateToInt(value.number);
    default:
        return 0;
    }
}

double ValueAsDouble(const QVAttributeValue& value)
{
    switch (value.kind)
    {
    case kKindText:
    {
        // The comma is replaced in a copy, so the stored text keeps it. A comma counts as the
        // decimal mark, never as a thousands mark: "1,5" becomes 1.5, and "1,500" becomes 1.5 as
        // well.
        zvl::WString text(value.text);
        text.Replace(L',', L'.');
        return text.ToDouble();
    }
    case kKindInteger:
    case kKindReal:
        return value.number;
    default:
        return 0.0;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QVPointCode

QVPointCode::QVPointCode(QVFeatureCode* definition) : m_definition(definition) {}

// Unlike the assignment below, this also takes over the definition of the other code.
QVPointCode::QVPointCode(const QVPointCode& other) = default;

// Copies values, strings and control codes but leaves m_definition alone. CloneCode depends on
// this: it builds the copy with its own definition first and then assigns. Positions keep their
// meaning only if both definitions list the attributes in the same order.
QVPointCode& QVPointCode::operator=(const QVPointCode& other)
{
    if (this == &other)
        return *this;
    m_values = other.m_values;
    m_setIndices = other.m_setIndices;
    m_strings = other.m_strings;
    for (int i = 0; i < 3; ++i)
        m_controlCodes[i] = other.m_controlCodes[i];
    return *this;
}

QVPointCode::~QVPointCode() = default;

void QVPointCode::AddValue(const zvl::WString& text)
{
    // The index has to be taken before push_back, while the size still equals the position the new
    // value will get. The value is tied to an attribute only by that position, so values must be
    // added in the order of the definitions.
    m_setIndices.insert(static_cast<std::int32_t>(m_values.size()));
    m_values.push_back(TextValue(text));
}

void QVPointCode::AddValue(std::int32_t value)
{
    m_setIndices.insert(static_cast<std::int32_t>(m_values.size()));
    m_values.push_back(IntValue(value));
}

void QVPointCode::AddValue(double value)
{
    m_setIndices.insert(static_cast<std::int32_t>(m_values.size()));
    m_values.push_back(RealValue(value));
}

void QVPointCode::SetAttributeValue(const zvl::WString& name, const zvl::WString& text)
{
    StoreAttributeValue(name, TextValue(text));
}

void QVPointCode::SetAttributeValue(const zvl::WString& name, std::int32_t value)
{
    StoreAttributeValue(name, IntValue(value));
}

void QVPointCode::SetAttributeValue(const zvl::WString& name, double value)
{
    StoreAttributeValue(name, RealValue(value));
}

// Stores a value at the position its attribute has in the definition, adding the attribute there
// if it is new. This changes the definition itself, so other codes that use the same definition
// see the new attribute too. Without a definition the value is dropped silently.
void QVPointCode::StoreAttributeValue(const zvl::WString& name, const QVAttributeValue& value)
{
    if (!m_definition)
        return;

    int index = m_definition->IndexOfAttributeDefinition(name);
    if (index < 0)
    {
        // The index is taken from the new count, which relies on the definition being appended at
        // the end.
        m_definition->AddAttributeDefinition(new QVAttributeDefinition(name, 0));
        index = m_definition->GetAttributeDefinitionCount() - 1;
    }

    // Positions before the attribute are padded with the definitions' default texts.
    while (static_cast<int>(m_values.size()) < index)
    {
        const QVAttributeDefinition* filler = m_definition->GetAttributeDefinition(static_cast<int>(m_values.size()));
        // A padded position is not entered in m_setIndices. With no values yet and index 2,
        // positions 0 and 1 get default texts, the value lands at 2, and only 2 counts as set.
        m_values.push_back(TextValue(filler ? filler->GetDefaultValue() : zvl::WString()));
    }

    // After padding, the size is either above index, so an old value is replaced, or equal to it,
    // so the value is appended.
    if (index < static_cast<int>(m_values.size()))
        m_values[static_cast<std::size_t>(index)] = value;
    else
        m_values.push_back(value);
    m_setIndices.insert(index);
}

// Reads by position whether or not the attribute counts as set, so a padded default is returned
// here although the lookups by name treat it as absent. Outside the range the result is empty,
// with no log entry.
zvl::WString QVPointCode::GetValueText(int position) const
{
    if (position < 0 || position >= GetValueCount())
        return zvl::WString();
    return ValueAsText(m_values[static_cast<std::size_t>(position)]);
}

std::int32_t QVPointCode::GetValueInt(int position) const
{
    if (position < 0 || position >= GetValueCount())
        return 0;
    return ValueAsInt(m_values[static_cast<std::size_t>(position)]);
}

double QVPointCode::GetValueDouble(int position) const
{
    if (position < 0 || position >= GetValueCount())
        return 0.0;
    return ValueAsDouble(m_values[static_cast<std::size_t>(position)]);
}

// Finds a position by exact name, but only if it was given a value; -1 otherwise. The search goes
// on past an unset definition, so a later one of the same name that is set can still match.
int QVPointCode::GetAttributeIndex(const zvl::WString& name) const
{
    if (!m_definition)
        return -1;
    const int count = m_definition->GetAttributeDefinitionCount();
    for (int i = 0; i < count; ++i)
    {
        const QVAttributeDefinition* attribute = m_definition->GetAttributeDefinition(i);
        if (attribute && attribute->GetName().Compare(name) == 0 && IsAttributeSet(i))
            return i;
    }
    return -1;
}

bool QVPointCode::IsAttributeSet(int position) const { return m_setIndices.count(position) != 0; }

// The result tells an unset attribute from one that is set to an empty text. On false, out is left
// as it was, and the GetAttribute methods rely on this to return the default they prepared.
bool QVPointCode::TryGetAttributeText(const zvl::WString& name, zvl::WString& out) const
{
    const int index = GetAttributeIndex(name);
    if (index < 0)
        return false;
    out = GetValueText(index);
    return true;
}

bool QVPointCode::TryGetAttributeInt(const zvl::WString& name, std::int32_t& out) const
{
    const int index = GetAttributeIndex(name);
    if (index < 0)
        return false;
    out = GetValueInt(index);
    return true;
}

bool QVPointCode::TryGetAttributeDouble(const zvl::WString& name, double& out) const
{
    const int index = GetAttributeIndex(name);
    if (index < 0)
        return false;
    out = GetValueDouble(index);
    return true;
}

// An empty result can mean no definition, an unknown name, an unset attribute or an empty value;
// use TryGetAttributeText where the difference matters.
zvl::WString QVPointCode::GetAttributeText(const zvl::WString& name) const
{
    zvl::WString text;
    TryGetAttributeText(name, text);
    return text;
}

std::int32_t QVPointCode::GetAttributeInt(const zvl::WString& name) const
{
    std::int32_t value = 0;
    TryGetAttributeInt(name, value);
    return value;
}

double QVPointCode::GetAttributeDouble(const zvl::WString& name) const
{
    double value = 0.0;
    TryGetAttributeDouble(name, value);
    return value;
}

// A text that is already held is not added again, so the number of strings can be lower than the
// number of calls.
void QVPointCode::AddString(const zvl::WString& text)
{
    if (!zvl::ContainsString(m_strings, text))
        m_strings.push_back(text);
}

// A bad position is logged here, unlike in GetValueText, so callers should test GetStringCount
// first, as FormatCodeString does.
zvl::WString QVPointCode::GetString(int position) const
{
    if (position < 0 || position >= GetStringCount())
    {
        zvl_err_log(kSource, kLineStringOutOfRange, "");
        return zvl::WString();
    }
    return m_strings[static_cast<std::size_t>(position)];
}

zvl::WString QVPointCode::GetControlCode(int index) const
{
    if (index < 0 || index > 2)
        return zvl::WString();
    return m_controlCodes[index];
}

void QVPointCode::SetControlCode(int index, const zvl::WString& code)
{
    if (index < 0 || index > 2)
        return;
    m_controlCodes[index] = code;
}

// Unused slots hold empty texts and take part in the comparison, so asking for an empty code is
// true while any slot is free.
bool QVPointCode::HasControlCode(const zvl::WString& code) const
{
    return std::any_of(std::begin(m_controlCodes), std::end(m_controlCodes),
                       [&code](const zvl::WString& held) { return held.Compare(code) == 0; });
}

// ---------------------------------------------------------------------------------------------
// QVPointCodeList

QVPointCodeList::~QVPointCodeList() { Clear(); }

// The list deletes the code later, so it must come from new and belong to no other list. A null
// pointer is stored and takes up a position, which is why the loops over m_codes test each entry.
void QVPointCodeList::AddCode(QVPointCode* code)
{
    // Holding one pointer twice would delete it twice.
    if (code && std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end())
        return;
    m_codes.push_back(code);
}

QVPointCode* QVPointCodeList::GetCode(int position) const
{
    if (position < 0 || position >= GetCodeCount())
        return nullptr;
    return m_codes[static_cast<std::size_t>(position)];
}

// Returns the first code that matches; the list still owns it. Codes without a definition have no
// name and are passed over.
QVPointCode* QVPointCodeList::FindCode(const zvl::WString& name, bool withStrings) const
{
    for (QVPointCode* code : m_codes)
    {
        if (!code || !code->GetDefinition())
            continue;
        const zvl::WString& codeName = code->GetDefinition()->GetName();
        if (withStrings)
        {
            for (int i = 0; i < code->GetStringCount(); ++i)
            {
                // With strings, a code "T" holding "1" and "2" is found by "T1" and "T2", and by
                // plain "T" through the test after this loop.
                if (name.Compare(codeName + code->GetString(i)) == 0)
                    return code;
            }
        }
        if (name.Compare(codeName) == 0)
            return code;
    }
    return nullptr;
}

int QVPointCodeList::IndexOfCode(const zvl::WString& name) const
{
    for (std::size_t i = 0; i < m_codes.size(); ++i)
    {
        const QVPointCode* code = m_codes[i];
        if (code && code->GetDefinition() && code->GetDefinition()->GetName().Compare(name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Removes only the first code of that name and deletes it, so pointers to it from GetCode or
// FindCode become invalid. Later codes move down one position.
bool QVPointCodeList::RemoveCode(const zvl::WString& name)
{
    const int index = IndexOfCode(name);
    if (index < 0)
        return false;
    delete m_codes[static_cast<std::size_t>(index)];
    m_codes.erase(m_codes.begin() + index);
    return true;
}

void QVPointCodeList::Clear()
{
    std::vector<QVPointCode*> codes;
    // The member is emptied before anything is deleted, so the list never holds a pointer to a
    // deleted code.
    codes.swap(m_codes);
    for (QVPointCode* code : codes)
        delete code;
}

zvl::WString QVPointCodeList::GetAttributeText(const zvl::WString& codeName, const zvl::WString& attributeName) const
{
    const QVPointCode* code = FindCode(codeName, false);
    return code ? code->GetAttributeText(attributeName) : zvl::WString();
}

// Adds copies behind the codes already present. Null entries are skipped, so positions in the two
// lists can differ.
void QVPointCodeList::CopyCodesFrom(const QVPointCodeList& source, QVDataCloner* cloner)
{
    // By position over the count at the start, so that copying a list into itself ends.
    const int count = source.GetCodeCount();
    for (int i = 0; i < count; ++i)
    {
        const QVPointCode* code = source.GetCode(i);
        if (code)
            AddCode(CloneCode(*code, cloner));
    }
}

QVPointCode* QVPointCodeList::CloneCode(const QVPointCode& source, QVDataCloner* cloner)
{
    QVFeatureCode* definition = source.GetDefinition();
    // With a cloner the copy refers to the cloned definition; without one it shares the definition
    // of the source, and attributes added through one code then show up in the other.
    if (definition && cloner)
        definition = cloner->CloneObject(definition);
    QVPointCode* copy = new QVPointCode(definition);
    *copy = source;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVQuickCode

QVQuickCode::QVQuickCode(QVFeatureCode* definition)
{
    // A null definition leaves the list empty instead of adding a code without a name.
    if (definition)
        AddCode(new QVPointCode(definition));
}

QVQuickCode::~QVQuickCode() = default;

// The point codes are always new objects, since each list deletes its own; only their definitions
// may be shared, when there is no cloner.
std::shared_ptr<QVQuickCode> QVQuickCode::Clone(const QVQuickCode& source, QVDataCloner* cloner)
{
    auto copy = std::make_shared<QVQuickCode>();
    copy->m_int1 = source.m_int1;
    copy->m_int2 = source.m_int2;
    copy->CopyCodesFrom(source, cloner);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVQuickCodesGroup

QVQuickCodesGroup::QVQuickCodesGroup(const zvl::WString& name, std::uint8_t flag) : m_flag(flag)
{
    m_name = name;
}

QVQuickCodesGroup::~QVQuickCodesGroup() = default;

std::shared_ptr<QVQuickCode> QVQuickCodesGroup::GetItem(int position) const
{
    if (position < 0 || position >= GetItemCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(position)];
}

// The item is shared with the caller, and an empty pointer is kept as an entry. CopyFrom leaves
// such entries out, so a copied group can be shorter.
void QVQuickCodesGroup::AddItem(const std::shared_ptr<QVQuickCode>& item) { m_items.push_back(item); }

void QVQuickCodesGroup::CopyFrom(const QVQuickCodesGroup& source, QVDataCloner* cloner)
{
    const int count = source.GetItemCount();
    for (int i = 0; i < count; ++i)
    {
        std::shared_ptr<QVQuickCode> item = source.GetItem(i);
        if (item)
            AddItem(QVQuickCode::Clone(*item, cloner));
    }
}

// Quick codes and point codes are copied, but with no cloner the feature definitions stay shared
// with this group.
std::shared_ptr<QVQuickCodesGroup> QVQuickCodesGroup::Clone() const
{
    auto copy = std::make_shared<QVQuickCodesGroup>(GetName(), m_flag);
    copy->CopyFrom(*this, nullptr);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Code strings

namespace {

constexpr int kLineUnknownPart = 656;

// The order must match keywordTexts in the settings, because GetStyleKeyword uses the index found
// here to read the replacement there.
const wchar_t* const kCanonicalControlCodes[7] = {L"AS", L"AE", L"R", L"C", L"BEG_LINE", L"END_LINE", L"E"};

// Position in separatorTexts of a separator part, -1 for any other id.
int SeparatorIndex(std::uint32_t part)
{
    switch (part)
    {
    case CODE_PART_GENERAL_PREFIX:
        return QVCodeStringSettings::GeneralPrefix;
    case CODE_PART_CODE_SEPARATOR:
        return QVCodeStringSettings::CodeSeparator;
    case CODE_PART_CONTROL_CODE_SEPARATOR:
        return QVCodeStringSettings::ControlCodeSeparator;
    case CODE_PART_STRING_SEPARATOR:
        return QVCodeStringSettings::StringSeparator;
    case CODE_PART_NOTE_SEPARATOR:
        return QVCodeStringSettings::NoteSeparator;
    case CODE_PART_ATTRIBUTE_NAME_SEPARATOR:
        return QVCodeStringSettings::AttributeNameSeparator;
    case CODE_PART_ATTRIBUTE_VALUE_SEPARATOR:
        return QVCodeStringSettings::AttributeValueSeparator;
    default:
        return -1;
    }
}

// The given settings, or a preset's filled into storage; null when there are none.
const QVCodeStringSettings* ResolveSettings(const QVCodeStringSettings* settings, QVCodeStringVendor vendorId,
                                            QVCodeStringSettings& storage)
{
    // Given settings win, and vendorId is then not looked at. A preset is returned as a pointer
    // into storage, so the caller has to keep storage alive as long as it uses the result.
    if (settings)
        return settings;
    if (vendorId != 0 && GetCodeStringPreset(vendorId, storage))
        return &storage;
    return nullptr;
}

bool HasPart(const QVCodeStringSettings& settings, std::uint32_t part)
{
    return FindFieldInLayout(part, settings.elements) >= 0;
}

// Searches separator texts in one piece from a position that only moves forward. The first
// occurrence found for each separator is kept until the position passes it, and a separator
// missing from the rest of the piece is not searched again, so a piece is scanned about once per
// separator.
class SeparatorFinder
{
public:
    explicit SeparatorFinder(const zvl::WString& piece) : m_piece(piece) { m_cache.fill(kUnknown); }

    // Within one finder, an index must always come with the same text and from must not go back,
    // or the cached position would be wrong. In "a.b.c", searching "." from 0 gives 1; from 2 the
    // cached 1 is passed, so a new search gives 3; from 3 the cached 3 is returned without a
    // search.
    int Find(int index, const zvl::WString& text, int from)
    {
        int& cached = m_cache[static_cast<std::size_t>(index)];
        if (cached == kMissing)
            return -1;
        if (cached == kUnknown || cached < from)
            cached = m_piece.Find(text, from);
        return cached;
    }

private:
    static constexpr int kUnknown = -2;
    static constexpr int kMissing = -1;
    // Only a reference is held, so the piece must outlive the finder.
    const zvl::WString& m_piece;
    std::array<int, 7> m_cache{};
};

} // namespace

// Maps a control code to the text the style uses for it. A code outside the table, including an
// empty one, comes back unchanged.
zvl::WString GetStyleKeyword(const QVCodeStringSettings* settings, const zvl::WString& controlCode)
{
    if (!settings)
        return controlCode;
    for (int i = 0; i < 7; ++i)
    {
        if (controlCode.Compare(kCanonicalControlCodes[i]) == 0)
            return settings->keywordTexts[static_cast<std::size_t>(i)];
    }
    return controlCode;
}

zvl::WString GetSeparatorText(std::uint32_t part, const QVCodeStringSettings* settings)
{
    const int index = SeparatorIndex(part);
    if (!settings || index < 0)
        return zvl::WString();
    return settings->separatorTexts[static_cast<std::size_t>(index)];
}

bool IsSeparatorToken(std::uint32_t part)
{
    return SeparatorIndex(part) >= 0;
}

// Skips the duplicate search of AddCode, so it is meant for a code that was just created, as in
// ReadCodeString; it also refuses null.
void QVPointCodeList::AddNewCode(QVPointCode* code)
{
    if (code)
        m_codes.push_back(code);
}

// Writes the codes one after another, going through the layout elements in order for each. Without
// settings or a preset the result is empty.
zvl::WString& QVPointCodeList::FormatCodeString(zvl::WString& out, const QVCodeStringSettings* settings,
                                                const zvl::WString& note, QVCodeStringVendor vendorId) const
{
    out.Empty();
    QVCodeStringSettings preset;
    const QVCodeStringSettings* style = ResolveSettings(settings, vendorId, preset);
    if (!style)
        return out;
    const auto& texts = style->separatorTexts;

    // Only codes with a feature code are written; the separators and the note go by their order.
    std::vector<const QVPointCode*> codes;
    // The filter comes first because the last written code gets the note and no code separator; a
    // skipped entry at the end of m_codes must not count as the last.
    for (const QVPointCode* code : m_codes)
    {
        if (code && code->GetDefinition())
            codes.push_back(code);
    }

    if (codes.empty())
    {
        // With no codes only the note can be written. With "/" as separator and the note "abc",
        // the result is "/abc" or "abc/", depending on which part comes first in the layout; a
        // layout without a note separator gives the bare note.
        const std::int32_t noteSeparator = FindFieldInLayout(CODE_PART_NOTE_SEPARATOR, style->elements);
        const std::int32_t notePart = FindFieldInLayout(CODE_PART_NOTE, style->elements);
        if (noteSeparator < 0)
            out = note;
        else if (notePart >= 0 && !note.IsEmpty())
            out = noteSeparator < notePart ? texts[QVCodeStringSettings::NoteSeparator] + note
                                           : note + texts[QVCodeStringSettings::NoteSeparator];
        return out;
    }

    const bool withNamePrefix = HasPart(*style, CODE_PART_ATTRIBUTE_NAME_SEPARATOR);
    const bool withName = HasPart(*style, CODE_PART_ATTRIBUTE_NAME);
    const bool withValueSeparator = HasPart(*style, CODE_PART_ATTRIBUTE_VALUE_SEPARATOR);
    const bool withValue = HasPart(*style, CODE_PART_ATTRIBUTE_VALUE);
    const std::size_t n = codes.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        const QVPointCode& code = *codes[k];
        const QVFeatureCode& definition = *code.GetDefinition();
        const bool last = k + 1 == n;
        zvl::WString keywords[3];
        bool withControlCodes = false;
        for (int i = 0; i < 3; ++i)
        {
            // Emptiness is tested after the mapping, so a control code whose style text is empty
            // is left out along with its separator.
            keywords[i] = GetStyleKeyword(style, code.GetControlCode(i));
            withControlCodes = withControlCodes || !keywords[i].IsEmpty();
        }
        bool attributesWritten = false;
        for (const QVAsciiField& element : style->elements)
        {
            switch (element.fieldId)
            {
            case CODE_PART_GENERAL_PREFIX:
                out += texts[QVCodeStringSettings::GeneralPrefix];
                break;
            case CODE_PART_CODE:
                out += definition.GetName();
                break;
            case CODE_PART_CODE_SEPARATOR:
                if (!last)
                    out += texts[QVCodeStringSettings::CodeSeparator];
                break;
            case CODE_PART_CONTROL_CODE:
            {
                bool first = true;
                for (const zvl::WString& keyword : keywords)
                {
                    if (keyword.IsEmpty())
                        continue;
                    // Joins only the keywords present: "1" and "2" with "-" as separator give
                    // "1-2", also when the middle slot is the empty one.
                    if (!first)
                        out += texts[QVCodeStringSettings::ControlCodeSeparator];
                    out += keyword;
                    first = false;
                }
                break;
            }
            case CODE_PART_CONTROL_CODE_SEPARATOR:
                // This is the separator as its own layout element, apart from those between
                // keywords; it goes away when the code has no keyword.
                if (withControlCodes)
                    out += texts[QVCodeStringSettings::ControlCodeSeparator];
                break;
            case CODE_PART_STRING:
                // Only the first string is written. The count test also keeps GetString from
                // logging an error.
                if (code.GetStringCount() > 0)
                    out += code.GetString(0);
                break;
            case CODE_PART_STRING_SEPARATOR:
                if (code.GetStringCount() > 0)
                    out += texts[QVCodeStringSettings::StringSeparator];
                break;
            case CODE_PART_NOTE:
                if (last)
                    out += note;
                break;
            case CODE_PART_NOTE_SEPARATOR:
                if (last && !note.IsEmpty())
                    out += texts[QVCodeStringSettings::NoteSeparator];
                break;
            case CODE_PART_ATTRIBUTE_NAME:
            case CODE_PART_ATTRIBUTE_NAME_SEPARATOR:
            case CODE_PART_ATTRIBUTE_VALUE:
            case CODE_PART_ATTRIBUTE_VALUE_SEPARATOR:
                // The first attribute part met in the layout writes all attributes, and the others
                // are skipped, or the whole block would be repeated.
                if (attributesWritten)
                    break;
                attributesWritten = true;
                // Runs over the definitions, not the values, in the fixed order prefix, name,
                // separator, value. With "," and "=" and the attributes H of 1 and W of 2, this
                // gives ",H=1,W=2". An attribute without a stored value gets an empty text.
                for (int i = 0; i < definition.GetAttributeDefinitionCount(); ++i)
                {
                    if (withNamePrefix)
                        out += texts[QVCodeStringSettings::AttributeNameSeparator];
                    if (withName)
                    {
                        if (const QVAttributeDefinition* attribute = definition.GetAttributeDefinition(i))
                            out += attribute->GetName();
                    }
                    if (withValueSeparator)
                        out += texts[QVCodeStringSettings::AttributeValueSeparator];
                    if (withValue)
                        out += code.GetValueText(i);
                }
                break;
            default:
                zvl_err_log(kSource, kLineUnknownPart, "");
                break;
            }
        }
    }
    return out;
}

// Adds the codes found to the list without clearing it. False means there is no style or the
// layout is ambiguous, and the list and note are then unchanged; true does not mean that any code
// was found. The note is assigned only when a note part is reached.
bool QVPointCodeList::ReadCodeString(const QVCodeStringSettings* settings, const zvl::WString& text,
                                     zvl::WString& note, QVCodeStringVendor vendorId)
{
    QVCodeStringSettings preset;
    const QVCodeStringSettings* style = ResolveSettings(settings, vendorId, preset);
    if (!style)
        return false;

    // Two data parts in a row cannot be told apart.
    const QVAsciiLayout& elements = style->elements;
    for (std::size_t i = 1; i < elements.size(); ++i)
    {
        if (!IsSeparatorToken(elements[i - 1].fieldId) && !IsSeparatorToken(elements[i].fieldId))
            return false;
    }

    // Room for three control codes: every control code part is followed by two more, each after
    // its separator.
    std::vector<std::uint32_t> parts;
    parts.reserve(elements.size());
    for (const QVAsciiField& element : elements)
    {
        parts.push_back(element.fieldId);
        if (element.fieldId == CODE_PART_CONTROL_CODE)
        {
            // A layout of code, separator, control code thus becomes code followed by three pairs
            // of separator and control code. Pairs the text does not use cost nothing, since their
            // separators are simply not found.
            for (int i = 0; i < 2; ++i)
            {
                parts.push_back(CODE_PART_CONTROL_CODE_SEPARATOR);
                parts.push_back(CODE_PART_CONTROL_CODE);
            }
        }
    }
    // Separator texts by part, and their positions in the search cache.
    std::array<zvl::WString, 7> separatorTexts;
    // The step relies on separator ids lying two apart between these bounds; any other id here
    // would give SeparatorIndex -1 and index outside the array.
    for (std::uint32_t part = CODE_PART_GENERAL_PREFIX; part <= CODE_PART_ATTRIBUTE_VALUE_SEPARATOR; part += 2)
        separatorTexts[SeparatorIndex(part)] = GetSeparatorText(part, style);

    const std::vector<zvl::WString> pieces = text.Split(style->separatorTexts[QVCodeStringSettings::CodeSeparator]);
    for (const zvl::WString& piece : pieces)
    {
        SeparatorFinder finder(piece);
        QVPointCode* current = nullptr;
        // pending is the data part whose text starts at position and whose end is not known yet; 0
        // means none. found tells whether the last separator was met, and so whether the data part
        // after it can begin.
        std::uint32_t pending = 0;
        int position = 0;
        bool found = true;

        auto handle = [&](std::uint32_t part, const zvl::WString& value) {
            switch (part)
            {
            case CODE_PART_CODE:
                // An empty code creates nothing, so current stays null and the control codes,
                // strings and attributes of the piece are ignored. The code part therefore has to
                // come before them in the layout.
                if (!value.IsEmpty())
                {
                    current = new QVPointCode(new QVFeatureCode(value));
                    AddNewCode(current);
                }
                break;
            case CODE_PART_CONTROL_CODE:
                if (current)
                {
                    // Takes the first free slot, so the codes keep the order of the text; once two
                    // are filled, the value goes to the last slot.
                    int slot = 2;
                    if (current->GetControlCode(0).IsEmpty())
                        slot = 0;
                    else if (current->GetControlCode(1).IsEmpty())
                        slot = 1;
                    current->SetControlCode(slot, value);
                }
                break;
            case CODE_PART_STRING:
                if (current)
                    current->AddString(value);
                break;
            case CODE_PART_NOTE:
                note = value;
                break;
            case CODE_PART_ATTRIBUTE_NAME:
                if (current)
                    current->GetDefinition()->AddAttributeDefinition(new QVAttributeDefinition(value, 0));
                break;
            case CODE_PART_ATTRIBUTE_VALUE:
                // Names and values are stored separately and meet only by position: the first
                // value belongs to the first name read.
                if (current)
                    current->AddValue(value);
                break;
            default:
                break;
            }
        };

        for (std::uint32_t part : parts)
        {
            const int index = SeparatorIndex(part);
            if (index < 0)
            {
                // After a missing separator the next data part is absent too. pending is kept, so
                // the text still goes to the part before it.
                if (found)
                    pending = part;
                continue;
            }
            const zvl::WString& separator = separatorTexts[static_cast<std::size_t>(index)];
            // An empty separator cannot mark a place, so it is treated as missing. The code
            // separator was used up by the split and is not found inside a piece either.
            const int at = separator.IsEmpty() ? -1 : finder.Find(index, separator, position);
            if (at < 0)
            {
                found = false;
                continue;
            }
            // With code, ".", string as layout, "T.1" stores "T" as code here, moves position to
            // 2, and leaves "1" for the call after the loop. In "T" the separator is missing, so
            // that last call stores the whole piece as code. Text before a leading prefix has no
            // pending part and is dropped.
            handle(pending, piece.Mid(position, at - position));
            position = at + separator.GetLength();
            pending = 0;
            found = true;
        }
        // No separator follows the last data part, so the rest of the piece is handed over here.
        handle(pending, piece.Mid(position));
    }
    return true;
}

} // namespace zvl::qv
