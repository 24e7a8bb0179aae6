#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVRawRecord;

// A typed attribute set: one optional text and a group of optional doubles addressed by ids that
// belong to the set's kind (0 to 6 and 8).
class QV_API QVAttributeSet
{
public:
    using OptionalDouble = std::optional<double>;

    virtual ~QVAttributeSet() = default;

    virtual QVAttributeSet* Clone(QVDataCloner* cloner) const;
    virtual bool SetString(std::uint32_t id, const zvl::WString& text);
    virtual bool SetDouble(std::uint32_t id, const OptionalDouble& value);
    virtual bool GetString(std::uint32_t id, zvl::WString& out) const;
    virtual bool GetDouble(std::uint32_t id, OptionalDouble& out) const;
    virtual bool IsStringIdInvalid(std::uint32_t id) const;
    virtual bool IsDoubleIdInvalid(std::uint32_t id) const;
    virtual std::uint32_t GetKind() const { return m_kind; }

    QVRawRecord* GetRecord() const { return m_record; }
    void SetRecord(QVRawRecord* record) { m_record = record; }
    std::uint32_t GetInteger() const { return m_integer; }

    bool GetStringAttribute(std::uint32_t id, zvl::WString& out) const { return GetString(id, out); }
    bool GetDoubleAttribute(std::uint32_t id, OptionalDouble& out) const { return GetDouble(id, out); }
    bool SetStringAttribute(std::uint32_t id, const zvl::WString& text) { return SetString(id, text); }
    bool SetDoubleAttribute(std::uint32_t id, const OptionalDouble& value) { return SetDouble(id, value); }

    void CopyFrom(const QVAttributeSet& source, QVDataCloner* cloner);

protected:
    QVAttributeSet(std::uint32_t kind, std::uint32_t integer);
    // Member-wise (slots, text, the same record, integer); reached through a kind's own copy, so
    // a set is only ever copied from or assigned a set of its kind.
    QVAttributeSet(const QVAttributeSet&) = default;
    QVAttributeSet& operator=(const QVAttributeSet&) = default;

private:
    struct Layout
    {
        std::uint32_t slots;
        std::uint32_t textId;   // 0: none
        std::uint32_t firstId;  // first double id; 0: none
        std::uint32_t lastId;
        std::uint32_t slotBase; // slot of a double id = id - slotBase
    };
    static Layout LayoutOf(std::uint32_t kind);

    std::uint32_t m_kind;
    std::vector<OptionalDouble> m_values;
    zvl::WString m_text;
    QVRawRecord* m_record = nullptr;
    std::uint32_t m_integer;
};

#define QV_ATTRIBUTE_SET_KIND(N)                                                                                       \
    class QV_API QVAttributeSetKind##N : public QVAttributeSet                                                        \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit QVAttributeSetKind##N(std::uint32_t integer) : QVAttributeSet(N, integer) {}                         \
    };
QV_ATTRIBUTE_SET_KIND(0)
QV_ATTRIBUTE_SET_KIND(1)
QV_ATTRIBUTE_SET_KIND(2)
QV_ATTRIBUTE_SET_KIND(3)
QV_ATTRIBUTE_SET_KIND(4)
QV_ATTRIBUTE_SET_KIND(5)
QV_ATTRIBUTE_SET_KIND(6)
QV_ATTRIBUTE_SET_KIND(8)
#undef QV_ATTRIBUTE_SET_KIND

// New set of a kind (0 to 6 and 8) or null.
QV_API QVAttributeSet* CreateAttributeSet(std::uint32_t kind, std::uint32_t integer);

// A dataset's typed attribute sets; owns them.
class QV_API QVAttributeSetList
{
public:
    QVAttributeSetList() = default;
    QVAttributeSetList(const QVAttributeSetList&) = delete;
    QVAttributeSetList& operator=(const QVAttributeSetList&) = delete;
    virtual ~QVAttributeSetList();

    // Appends and owns; null is kept as an empty entry.
    bool Add(QVAttributeSet* set);
    QVAttributeSet* GetSet(std::uint64_t index) const;
    int GetCount() const { return static_cast<int>(m_sets.size()); }
    bool IsEmpty() const { return m_sets.empty(); }
    void SetRecordOfSet(std::uint64_t index, QVRawRecord* record);
    QVAttributeSetList* Clone(QVDataCloner* cloner) const;

private:
    std::uint32_t m_value = 10;
    std::uint8_t m_byte = 0;
    std::vector<QVAttributeSet*> m_sets;
};

} // namespace zvl::qv
