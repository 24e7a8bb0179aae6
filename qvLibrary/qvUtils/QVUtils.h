#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

// A point number held as decimal-digit text: keeps leading zeros when counting ("0009" -> "0010")
// and counts on past the 32-bit range.
class QV_API PointNumberText
{
public:
    PointNumberText();                          // "0"
    PointNumberText(const PointNumberText& other) = default;
    explicit PointNumberText(const zvl::WString& text);   // normalised: digits only, no leading zeros
    explicit PointNumberText(int32_t number);
    PointNumberText& operator=(const PointNumberText& other) = default;

    PointNumberText& operator++();
    bool operator<(const PointNumberText& other) const;

    const zvl::WString& GetText() const { return m_text; }

private:
    zvl::WString m_text;
};

// Hands out free point numbers: first told the names in use, then started, then asked name by name.
class QV_API PointNumberSequence
{
public:
    static constexpr int32_t kLimit = 2147483647;

    PointNumberSequence();
    PointNumberSequence(const PointNumberSequence& other) = default;
    PointNumberSequence& operator=(const PointNumberSequence& other);
    ~PointNumberSequence() = default;

    void AddUsedName(const zvl::WString& name);
    void AddUsedNumber(int32_t number);
    void Start();
    zvl::WString NameFor(const zvl::WString& name);
    void Advance();
    zvl::WString GetCurrentText() const;
    int32_t GetCurrent() const;
    int32_t GetLastOfBlock() const;
    bool IsNumberName(const zvl::WString& name) const;

private:
    int32_t m_current = 1;
    PointNumberText m_currentText;
    uint64_t m_cursor = 0;
    std::vector<int32_t> m_usedNumbers;
    int32_t m_pendingCount = 0;
    PointNumberText m_limitText;
};

} // namespace zvl::qv
