#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zvl::qv {

class QVNamedObject;

// What a filtered copy takes: data categories, two extra selection bits, codes (layer names, in the
// copy run) and names per category. Category and bit numbers select bit (k & 63) of their mask, so
// 64 and above wrap onto 0..63 and negative numbers onto their residue; as keys of the name map the
// full signed number is used.
class QV_API QVFilter
{
public:
    // Log lines (source "qvUtils/QVFilter").
    static constexpr int kLogCodeIndex = 101;
    static constexpr int kLogNameIndex = 102;

    QVFilter() = default;
    QVFilter(const QVFilter& other) = default;
    QVFilter& operator=(const QVFilter& other);
    virtual ~QVFilter();

    void SelectKind(std::int32_t category);
    void DeselectKind(std::int32_t category);
    bool IsKindSelected(std::int32_t category) const;

    // Bit 0 selects the data objects of object type 10, bit 1 the numbered items; other bits are
    // only stored.
    void SelectExtra(std::int32_t bit);
    void DeselectExtra(std::int32_t bit);
    bool IsExtraSelected(std::int32_t bit) const;

    // No category and no extra bit selected (codes and names are not considered).
    bool IsEmpty() const;
    // No extra bit, and of the categories 0..35 exactly the given one.
    bool IsOnlyKind(std::int32_t category) const;
    // A selection whose data live in datasets.
    bool NeedsCoordinates() const;

    void AddCode(const zvl::WString& code);
    std::uint32_t GetCodeCount() const;
    bool HasCodes() const;
    zvl::WString GetCode(std::uint32_t index) const;
    void ClearCodes();

    // Appends a non-empty name; the category gets an entry either way. Answers its name count.
    std::uint32_t AddName(std::int32_t category, const zvl::WString& name);
    std::uint32_t GetListedNameCount(std::int32_t category) const;
    zvl::WString GetListedName(std::int32_t category, std::uint32_t index) const;
    void ClearCategoryNames(std::int32_t category);
    void ClearNames();
    void Clear();

    // True when the category lists no names or lists this one (exact, case-sensitive).
    bool AcceptsName(std::int32_t category, const zvl::WString& name) const;
    // True when there are no codes or one equals the object's name (a null object has the empty name).
    bool AcceptsCode(const QVNamedObject* object) const;

private:
    std::map<std::int32_t, std::vector<zvl::WString>> m_names;
    std::uint64_t m_kindMask = 0;
    std::vector<zvl::WString> m_codes;
    std::uint64_t m_extraMask = 0;
};

} // namespace zvl::qv
