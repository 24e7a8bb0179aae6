#include "qvUtils/QVUtils.h"

#include "zvlutils/Log.h"

#include <algorithm>

namespace zvl::qv {

namespace {
constexpr const char* kSource = "qvUtils/QVUtils";
constexpr int kLogCurrentTextBeforeStart = 1571;
constexpr int kLogCurrentBeforeStart = 1583;

// Value of a normalised number text below the limit.
int32_t TextValue(const zvl::WString& text)
{
    int64_t v = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        v = v * 10 + (text[i] - L'0');
        if (v > PointNumberSequence::kLimit)
            return PointNumberSequence::kLimit;
    }
    return static_cast<int32_t>(v);
}
} // namespace

PointNumberText::PointNumberText() : m_text(L"0") {}

PointNumberText::PointNumberText(const zvl::WString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9') {
            m_text.Empty();
            break;
        }
        if (c == L'0' && m_text.IsEmpty())
            continue;
        m_text.AppendChar(c);
    }
    if (m_text.IsEmpty())
        m_text = L"0";
}

PointNumberText::PointNumberText(int32_t number) : m_text(zvl::WString::FromInt(number)) {}

PointNumberText& PointNumberText::operator++()
{
    std::wstring& s = m_text.str();
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] == L'9') {
            s[i] = L'0';
            continue;
        }
        ++s[i];
        return *this;
    }
    s.insert(s.begin(), L'1');
    return *this;
}

bool PointNumberText::operator<(const PointNumberText& other) const
{
    const std::wstring& a = m_text.str();
    const std::wstring& b = other.m_text.str();
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

PointNumberSequence::PointNumberSequence() : m_currentText(1), m_limitText(kLimit) {}

PointNumberSequence& PointNumberSequence::operator=(const PointNumberSequence& other)
{
    if (this == &other)
        return *this;
    m_current = other.m_current;
    m_currentText = other.m_currentText;
    m_cursor = other.m_cursor;
    m_usedNumbers = other.m_usedNumbers;
    m_pendingCount = other.m_pendingCount;
    return *this;
}

bool PointNumberSequence::IsNumberName(const zvl::WString& name) const
{
    if (name.GetLength() > 1 && (name[0] == L' ' || name[0] == L'0'))
        return false;
    const PointNumberText text(name);
    if (text.GetText() == zvl::WString(L"0"))
        return name == zvl::WString(L"0");
    return text < m_limitText;
}

void PointNumberSequence::AddUsedName(const zvl::WString& name)
{
    m_current = -1;
    if (IsNumberName(name))
        m_usedNumbers.push_back(TextValue(PointNumberText(name).GetText()));
    else if (m_pendingCount < kLimit)
        ++m_pendingCount;
}

void PointNumberSequence::AddUsedNumber(int32_t number)
{
    m_current = -1;
    if (number >= 0)
        m_usedNumbers.push_back(number);
    else if (m_pendingCount < kLimit)
        ++m_pendingCount;
}

void PointNumberSequence::Start()
{
    m_cursor = 0;
    if (m_usedNumbers.empty()) {
        m_current = 1;
        m_currentText = PointNumberText(1);
        return;
    }
    m_current = -1;
    std::sort(m_usedNumbers.begin(), m_usedNumbers.end());
    const int64_t max = m_usedNumbers.back();
    if (int64_t{kLimit - 1} - max >= m_pendingCount) {
        m_current = static_cast<int32_t>(max + 1);
    } else {
        for (size_t i = m_cursor; i < m_usedNumbers.size(); ++i) {
            if (i == 0) {
                if (m_usedNumbers[0] > 1) {
                    m_current = 1;
                    if (int64_t{m_usedNumbers[0]} - 1 >= m_pendingCount)
                        break;
                }
            } else if (int64_t{m_usedNumbers[i]} - m_usedNumbers[i - 1] - 1 >= m_pendingCount) {
                m_current = m_usedNumbers[i - 1] + 1;
                break;
            }
            m_cursor = i + 1;
        }
    }
    if (m_current == -1) {
        m_current = kLimit;
        m_currentText = m_limitText;
    } else {
        m_currentText = PointNumberText(m_current);
    }
}

void PointNumberSequence::Advance()
{
    if (m_current == kLimit) {
        ++m_currentText;
        return;
    }
    const int32_t old = m_current;
    int64_t n = int64_t{m_current} + 1;
    while (m_cursor < m_usedNumbers.size()) {
        const int64_t u = m_usedNumbers[m_cursor];
        if (n < u)
            break;
        if (n == u)
            ++n;
        ++m_cursor;
    }
    if (n >= kLimit) {
        // Past the last number: go on as text from the limit, never a negative number.
        m_current = kLimit;
        m_currentText = m_limitText;
        return;
    }
    m_current = static_cast<int32_t>(n);
    if (m_current == old + 1)
        ++m_currentText;
    else
        m_currentText = PointNumberText(m_current);
}

zvl::WString PointNumberSequence::NameFor(const zvl::WString& name)
{
    if (IsNumberName(name))
        return name;
    zvl::WString result = GetCurrentText();
    if (m_current != -1)
        Advance();
    return result;
}

zvl::WString PointNumberSequence::GetCurrentText() const
{
    if (m_current == -1) {
        zvl_err_log(kSource, kLogCurrentTextBeforeStart, "");
        return zvl::WString();
    }
    return m_currentText.GetText();
}

int32_t PointNumberSequence::GetCurrent() const
{
    if (m_current == -1) {
        zvl_err_log(kSource, kLogCurrentBeforeStart, "");
        return 0;
    }
    return m_current;
}

int32_t PointNumberSequence::GetLastOfBlock() const
{
    if (m_current == -1)
        return 0;
    if (m_current == kLimit)
        return kLimit;
    int64_t n = m_current;
    int64_t k = m_pendingCount;
    size_t j = m_cursor;
    while (k != 0 && j < m_usedNumbers.size()) {
        const int64_t u = m_usedNumbers[j];
        if (u <= n) {
            // A used number below n is already passed; only a hit moves n on.
            n = std::max(n, u + 1);
            ++j;
        } else {
            const int64_t step = std::min(u - n, k);
            k -= step;
            n += step;
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(n - 1 + k, kLimit));
}

} // namespace zvl::qv
