/*
 * Wraps std::wstring in a string class with int positions, and supplies the character, number and
 * encoding conversions it uses. Null pointers and positions out of range are mostly absorbed by
 * clamping or by an empty result, not by exceptions. Number conversion does not depend on the
 * host's locale: the C library readers, the case functions and the formatter all work with one
 * shared locale object, and common decimal numbers are read without any locale. The checked
 * conversions, which answer bool, want the whole string to be a number; the unchecked ones take a
 * leading number or 0.
 */
#include "zvlutils/WString.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <locale.h>
#include <wctype.h>

namespace zvl {

namespace {

// One process-wide "C.UTF-8" locale object: numbers in "C" form, full Unicode character classes.
locale_t NumericLocale() noexcept
{
    // Created once, on first use, and kept for the life of the process. When C.UTF-8 is not
    // installed the plain C locale stands in; should that fail too the pointer is null, which is
    // why users of this function test it.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (l == static_cast<locale_t>(0))
            l = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

int Clamp(int v, int lo, int hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }

// A fixed list, so that trimming and parsing do not change with the locale. It includes the
// no-break space, the ideographic space and the byte order mark.
bool IsSpace(wchar_t c) noexcept
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f' || c == 0x00A0 ||
           c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x1680 || c == 0x0085 || c == 0xFEFF;
}

} // namespace

wchar_t ToUpperChar(wchar_t ch) noexcept
{
    // ASCII is settled without the locale, whose lookup is needed only from 0x80 on.
    if (ch < 0x80)
        return (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - 32) : ch;
    locale_t l = NumericLocale();
    return l ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(ch), l)) : ch;
}

wchar_t ToLowerChar(wchar_t ch) noexcept
{
    if (ch < 0x80)
        return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch + 32) : ch;
    locale_t l = NumericLocale();
    return l ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(ch), l)) : ch;
}

wchar_t FoldCase(wchar_t ch) noexcept
{
    if (ch < 0x80)
        return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch + 32) : ch;
    // Simple folding: lower case of the upper case, so that e.g. U+017F and 's', U+03C2 and U+03C3 meet.
    return ToLowerChar(ToUpperChar(ch));
}

bool IsSpaceChar(wchar_t ch) noexcept { return IsSpace(ch); }
bool IsDigitChar(wchar_t ch) noexcept { return ch >= L'0' && ch <= L'9'; }

// Switches the locale of the calling thread only and remembers the one it replaced. The object
// must therefore be destroyed on the same thread, and nested scopes must end in reverse order.
CLocaleScope::CLocaleScope() noexcept : m_previous(nullptr)
{
    locale_t l = NumericLocale();
    if (l)
        m_previous = uselocale(l);
}

CLocaleScope::~CLocaleScope()
{
    // Null means that the constructor switched nothing, so there is nothing to restore.
    if (m_previous)
        uselocale(static_cast<locale_t>(m_previous));
}

namespace {

inline bool IsAsciiDigit(wchar_t c) noexcept
{
    // The unsigned subtraction wraps characters below '0' to huge values, so one comparison checks
    // both ends of the range.
    return static_cast<std::uint32_t>(c) - L'0' < 10u;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

// Answers how many characters the number takes, or 0 with value untouched when there is no number
// or the form is left to another reader. The shape is scanned first; then a short number is
// computed with one multiplication or division, and a longer one goes through from_chars.
std::size_t ReadPlainDecimal(const wchar_t* text, std::size_t count, double& value) noexcept
{
    constexpr std::size_t kMaxChars = 256;
    if (!text || count == 0)
        return 0;
    // Past kMaxChars + 1 characters the answer is 0 whatever follows.
    const std::size_t n = count < kMaxChars + 1 ? count : kMaxChars + 1;
    // Reads as NUL past the limit, so looking ahead needs no bounds check of its own.
    const auto at = [&](std::size_t k) -> wchar_t { return k < n ? text[k] : L'\0'; };

    // The shape first: [sign] digits [. digits] [e [sign] digits].
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == L'-' || text[0] == L'+') {
        negative = text[0] == L'-';
        i = 1;
    }
    const std::size_t mantissaStart = i;
    // The mantissa takes every digit; past 19 after the leading zeros it is not used.
    std::uint64_t mantissa = 0;
    while (i < n && text[i] == L'0')
        ++i;
    std::size_t firstSignificant = i;
    // Too many digits merely wrap this unsigned value, and the count of significant digits below
    // keeps a wrapped mantissa from being used.
    for (; i < n && IsAsciiDigit(text[i]); ++i)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - L'0');
    std::size_t digits = i - mantissaStart;
    std::size_t significant = i - firstSignificant;   // digits in mantissa after leading zeros
    if (digits == 1 && text[mantissaStart] == L'0' && (at(i) == L'x' || at(i) == L'X'))
        return 0;   // hexadecimal
    std::size_t fraction = 0;   // digits after the point
    if (at(i) == L'.') {
        ++i;
        const std::size_t fractionStart = i;
        // Zeros right after the point are not significant when the integer part is zero, but they
        // still count in fraction: 0.00123 has mantissa 123, 3 significant digits and fraction 5.
        if (significant == 0) {
            while (i < n && text[i] == L'0')
                ++i;
        }
        firstSignificant = i;
        for (; i < n && IsAsciiDigit(text[i]); ++i)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - L'0');
        fraction = i - fractionStart;
        digits += fraction;
        significant += i - firstSignificant;
    }
    if (digits == 0)
        return 0;
    long exponent = 0;
    if (at(i) == L'e' || at(i) == L'E') {
        std::size_t k = i + 1;
        bool negativeExponent = false;
        if (at(k) == L'+' || at(k) == L'-') {
            negativeExponent = at(k) == L'-';
            ++k;
        }
        if (!IsAsciiDigit(at(k)))
            return 0;   // "1e", "1e+": the two readers differ, leave it to them
        for (; IsAsciiDigit(at(k)); ++k) {
            // The exponent stops growing once it reaches 100000, so it cannot overflow, while its
            // remaining digits are still consumed.
            if (exponent < 100000)
                exponent = exponent * 10 + (at(k) - L'0');
        }
        if (negativeExponent)
            exponent = -exponent;
        i = k;
    }
    if (i > kMaxChars)
        return 0;

    // Exact operands and one correctly rounded operation: the nearest double.
    const long power = exponent - static_cast<long>(fraction);
    // A mantissa of up to 15 digits lies below 2^53 and is exact as a double, and so are the
    // powers up to 10^22. Wider limits would round twice and could miss the nearest double.
    if (significant <= 15 && power >= -22 && power <= 22) {
        double v = static_cast<double>(mantissa);
        v = power < 0 ? v / kExactPowers[-power] : v * kExactPowers[power];
        value = negative ? -v : v;
        return i;
    }

    char buf[kMaxChars + 1];
    std::size_t m = 0;
    // The sign stays out because from_chars does not accept a plus. The characters are known to be
    // ASCII, and at most kMaxChars of them, so the narrowing cast and the buffer size hold.
    for (std::size_t k = mantissaStart; k < i; ++k)
        buf[m++] = static_cast<char>(text[k]);
    double v = 0.0;
    const auto res = std::from_chars(buf, buf + m, v, std::chars_format::general);
    // A number too large or too small for a double also ends here and is left to the caller's
    // other reader.
    if (res.ec != std::errc() || res.ptr != buf + m)
        return 0;
    value = negative ? -v : v;
    return i;
}

double StrToDouble(const wchar_t* text, wchar_t** end) noexcept
{
    if (!text) {
        if (end)
            *end = nullptr;
        return 0.0;
    }
    const wchar_t* p = text;
    while (*p == L' ' || (*p >= L'\t' && *p <= L'\r'))
        ++p;
    double v = 0.0;
    // The length is given as unlimited because the text ends in a NUL, which stops the scan like
    // any other character that is not part of a number.
    if (const std::size_t n = ReadPlainDecimal(p, static_cast<std::size_t>(-1), v)) {
        if (end)
            *end = const_cast<wchar_t*>(p + n);
        return v;
    }
    locale_t l = NumericLocale();
    // Restarts at text, not at p, so that end comes back as text itself when nothing can be read.
    // Infinities, NaN, hexadecimal and very long numbers are handled here.
    return l ? wcstod_l(text, end, l) : std::wcstod(text, end);
}

long long StrToInt64(const wchar_t* text, wchar_t** end, int base) noexcept
{
    if (!text) {
        if (end)
            *end = nullptr;
        return 0;
    }
    locale_t l = NumericLocale();
    // errno is cleared before reading and left as the reader sets it; the checked ToInt64 looks at
    // it for ERANGE afterwards.
    errno = 0;
    long long v = l ? wcstoll_l(text, end, base, l) : std::wcstoll(text, end, base);
    return v; // wcstoll saturates at LLONG_MIN/LLONG_MAX
}

WString::WString(const wchar_t* text)
{
    if (text)
        m_s = text;
}

WString::WString(const wchar_t* text, int count)
{
    // Takes exactly count characters, NULs included, so text must have that many to read.
    if (text && count > 0)
        m_s.assign(text, static_cast<std::size_t>(count));
}

WString::WString(int count, wchar_t ch)
{
    if (count > 0)
        m_s.assign(static_cast<std::size_t>(count), ch);
}

WString& WString::operator=(const wchar_t* text)
{
    // std::wstring does not accept a null pointer; here null means the empty string.
    if (text)
        m_s = text;
    else
        m_s.clear();
    return *this;
}

WString& WString::operator=(wchar_t ch)
{
    m_s.assign(1, ch);
    return *this;
}

WString& WString::operator+=(const wchar_t* text)
{
    if (text)
        m_s += text;
    return *this;
}

wchar_t WString::GetAt(int index) const noexcept
{
    // Answering 0 outside the string lets callers look at index 0 of an empty one, but 0 may also
    // be a NUL stored in the text.
    if (index < 0 || index >= GetLength())
        return 0;
    return m_s[static_cast<std::size_t>(index)];
}

void WString::SetAt(int index, wchar_t ch) noexcept
{
    if (index >= 0 && index < GetLength())
        m_s[static_cast<std::size_t>(index)] = ch;
}

int WString::Compare(const WString& other) const noexcept
{
    return CompareChars(m_s.data(), m_s.size(), other.m_s.data(), other.m_s.size());
}

int WString::Compare(const wchar_t* other) const noexcept
{
    if (!other)
        return m_s.empty() ? 0 : 1;
    return CompareChars(m_s.data(), m_s.size(), other, std::wcslen(other));
}

// Orders by the folded characters, so "B" comes after "a" here although Compare puts it before.
// Folding is skipped for characters that are already equal.
int WString::CompareNoCase(const WString& other) const noexcept
{
    const std::size_t n = std::min(m_s.size(), other.m_s.size());
    for (std::size_t i = 0; i < n; ++i) {
        wchar_t a = m_s[i], b = other.m_s[i];
        if (a == b)
            continue;
        a = FoldCase(a);
        b = FoldCase(b);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (m_s.size() == other.m_s.size())
        return 0;
    return m_s.size() < other.m_s.size() ? -1 : 1;
}

int WString::Find(wchar_t ch, int start) const noexcept
{
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return -1;
    std::size_t p = m_s.find(ch, static_cast<std::size_t>(start));
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int WString::Find(const WString& text, int start) const noexcept
{
    if (start < 0)
        start = 0;
    // Unlike the search for a character, a start equal to the length is allowed, so an empty text
    // is found at the very end.
    if (start > GetLength())
        return -1;
    std::size_t p = m_s.find(text.m_s, static_cast<std::size_t>(start));
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int WString::ReverseFind(wchar_t ch) const noexcept
{
    std::size_t p = m_s.rfind(ch);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int WString::FindOneOf(const WString& chars) const noexcept
{
    if (chars.IsEmpty())
        return -1;
    std::size_t p = m_s.find_first_of(chars.m_s);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

bool WString::StartsWith(const WString& prefix) const noexcept { return m_s.starts_with(prefix.m_s); }
bool WString::EndsWith(const WString& suffix) const noexcept { return m_s.ends_with(suffix.m_s); }

WString WString::Mid(int start) const { return Mid(start, GetLength()); }

WString WString::Mid(int start, int count) const
{
    // start is clamped first because the room for count depends on it; substr would throw for a
    // start past the end. A negative start does not shorten count: Mid(-1, 3) of "abcde" is "abc",
    // and Mid(3, 10) is "de".
    start = Clamp(start, 0, GetLength());
    count = Clamp(count, 0, GetLength() - start);
    return WString(m_s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

WString WString::Left(int count) const { return Mid(0, count); }

WString WString::Right(int count) const
{
    // Clamping before the subtraction keeps the start passed to Mid within the string.
    count = Clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

int WString::Delete(int index, int count)
{
    if (index >= 0 && index < GetLength() && count > 0) {
        // Compared with the characters left, not by adding index and count, so a huge count cannot
        // overflow.
        count = std::min(count, GetLength() - index);
        m_s.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    }
    return GetLength();
}

int WString::Insert(int index, wchar_t ch)
{
    index = Clamp(index, 0, GetLength());
    m_s.insert(m_s.begin() + index, ch);
    return GetLength();
}

int WString::InsertText(int index, const WString& text)
{
    index = Clamp(index, 0, GetLength());
    m_s.insert(static_cast<std::size_t>(index), text.m_s);
    return GetLength();
}

int WString::Replace(wchar_t from, wchar_t to)
{
    int n = 0;
    for (wchar_t& c : m_s)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

int WString::Replace(const WString& from, const WString& to)
{
    // An empty text is found at every position without moving pos on, so the loop below would
    // never end.
    if (from.IsEmpty())
        return 0;
    int n = 0;
    std::wstring out;
    std::size_t pos = 0;
    for (;;) {
        // The search runs over the old text only, so inserted text is not replaced again: "aa" to
        // "a" turns "aaa" into "aa" with one replacement. m_s does not change before the swap, so
        // from or to may be this very string.
        std::size_t p = m_s.find(from.m_s, pos);
        if (p == std::wstring::npos)
            break;
        out.append(m_s, pos, p - pos);
        out += to.m_s;
        pos = p + from.m_s.size();
        ++n;
    }
    if (n) {
        out.append(m_s, pos, std::wstring::npos);
        m_s.swap(out);
    }
    return n;
}

int WString::Remove(wchar_t ch)
{
    auto it = std::remove(m_s.begin(), m_s.end(), ch);
    int n = static_cast<int>(m_s.end() - it);
    m_s.erase(it, m_s.end());
    return n;
}

void WString::Truncate(int count)
{
    if (count < 0)
        count = 0;
    if (count < GetLength())
        m_s.resize(static_cast<std::size_t>(count));
}

WString& WString::TrimLeft()
{
    std::size_t i = 0;
    while (i < m_s.size() && IsSpace(m_s[i]))
        ++i;
    m_s.erase(0, i);
    return *this;
}

WString& WString::TrimRight()
{
    std::size_t n = m_s.size();
    while (n > 0 && IsSpace(m_s[n - 1]))
        --n;
    m_s.resize(n);
    return *this;
}

// Trimming the right end first leaves fewer characters to move when the left end is erased.
WString& WString::Trim() { return TrimRight().TrimLeft(); }

WString& WString::TrimLeft(const WString& chars)
{
    std::size_t p = m_s.find_first_not_of(chars.m_s);
    // Nothing remains when each character is in the set or the string is empty. With an empty set
    // the search stops at the first character and nothing is trimmed.
    if (p == std::wstring::npos)
        m_s.clear();
    else
        m_s.erase(0, p);
    return *this;
}

WString& WString::TrimRight(const WString& chars)
{
    std::size_t p = m_s.find_last_not_of(chars.m_s);
    if (p == std::wstring::npos)
        m_s.clear();
    else
        m_s.resize(p + 1);
    return *this;
}

WString& WString::Trim(const WString& chars) { return TrimRight(chars).TrimLeft(chars); }

WString& WString::TrimChar(wchar_t ch)
{
    wchar_t set[2] = {ch, 0};
    // The explicit count makes a set of one character even when ch is NUL.
    return Trim(WString(set, 1));
}

WString& WString::MakeUpper()
{
    for (wchar_t& c : m_s)
        c = ToUpperChar(c);
    return *this;
}

WString& WString::MakeLower()
{
    for (wchar_t& c : m_s)
        c = ToLowerChar(c);
    return *this;
}

WString& WString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

// Formats into a buffer that grows until the text fits, and leaves the string empty on failure.
// The old content is dropped first, so no argument may point into this string.
void WString::FormatV(const wchar_t* format, va_list args)
{
    m_s.clear();
    if (!format)
        return;
    // Makes the decimal point a dot whatever locale the calling thread has.
    CLocaleScope scope;
    std::vector<wchar_t> buf(256);
    for (;;) {
        va_list copy;
        // vswprintf uses up the list it is given, so each attempt with a larger buffer needs a
        // fresh copy.
        va_copy(copy, args);
        int n = std::vswprintf(buf.data(), buf.size(), format, copy);
        va_end(copy);
        if (n >= 0 && static_cast<std::size_t>(n) < buf.size()) {
            m_s.assign(buf.data(), static_cast<std::size_t>(n));
            return;
        }
        // vswprintf gives -1 both for a short buffer and for a bad conversion: stop growing at 16 Mi.
        if (buf.size() >= (std::size_t(1) << 24))
            return;
        buf.resize(buf.size() * 4);
    }
}

WString WString::Format(const wchar_t* format, ...)
{
    WString r;
    va_list args;
    va_start(args, format);
    r.FormatV(format, args);
    va_end(args);
    return r;
}

void WString::AppendFormat(const wchar_t* format, ...)
{
    // Formatting into a separate string keeps m_s intact meanwhile, so arguments may point into
    // the string being appended to.
    WString r;
    va_list args;
    va_start(args, format);
    r.FormatV(format, args);
    va_end(args);
    m_s += r.m_s;
}

WString WString::FromInt(long long value) { return FromUtf8(std::to_string(value)); }
WString WString::FromUInt(unsigned long long value) { return FromUtf8(std::to_string(value)); }

WString WString::FromDouble(double value)
{
    // Written by hand so that a NaN has one spelling, without a sign.
    if (std::isnan(value))
        return WString(L"nan");
    if (std::isinf(value))
        return WString(value < 0 ? L"-inf" : L"inf");
    char buf[64];
    // Gives the shortest text that reads back as the same double, with an exponent where that is
    // shorter.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return FromUtf8(std::string(buf, res.ptr));
}

WString WString::FromDouble(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 40)
        decimals = 40;
    // Up to 309 integer digits, the point, 40 decimals and a sign.
    char buf[360];
    // Rounds the exact binary value: 2.675 lies slightly below its decimal text and gives 2.67 at
    // 2 decimals, whereas FormatDecimals gives 2.68.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return Format(L"%.*f", decimals, value);
    std::wstring out(buf, res.ptr);
    return WString(std::move(out));
}

namespace {

// True when nothing but white space lies from pos to the end of the whole string (a NUL inside
// the string is a character like any other, not its end).
bool OnlySpaceFrom(const std::wstring& s, std::size_t pos) noexcept
{
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
    return pos == s.size();
}

std::size_t SkipSpace(const std::wstring& s) noexcept
{
    std::size_t pos = 0;
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
    return pos;
}

} // namespace

bool WString::ToInt64(long long& out) const noexcept
{
    // Leading space is skipped here so that both ends of the text follow the same IsSpace list.
    const std::size_t start = SkipSpace(m_s);
    if (start == m_s.size())
        return false;
    const wchar_t* s = m_s.c_str() + start;
    wchar_t* end = nullptr;
    errno = 0;
    long long v = StrToInt64(s, &end, 10);
    // Refuses text without digits, a saturated result and anything but space after the number: "12
    // " is read, "12a" is not. A NUL inside the string stops the reader early and counts as such a
    // leftover.
    if (end == s || errno == ERANGE || !OnlySpaceFrom(m_s, static_cast<std::size_t>(end - m_s.c_str())))
        return false;
    out = v;
    return true;
}

bool WString::ToInt(int& out) const noexcept
{
    long long v = 0;
    // Read in the wide type first, so a number beyond int is refused and not cut.
    if (!ToInt64(v) || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool WString::ToDouble(double& out) const noexcept
{
    const std::size_t start = SkipSpace(m_s);
    if (start == m_s.size())
        return false;
    const wchar_t* s = m_s.c_str() + start;
    wchar_t* end = nullptr;
    double v = StrToDouble(s, &end);
    // There is no range check as for integers: "1e999" is accepted and gives infinity, so callers
    // that need a finite value test for it.
    if (end == s || !OnlySpaceFrom(m_s, static_cast<std::size_t>(end - m_s.c_str())))
        return false;
    out = v;
    return true;
}

// Takes the leading number and ignores the rest: "12abc" gives 12, and text without a number gives
// 0.
long long WString::ToInt64() const noexcept { return StrToInt64(m_s.c_str(), nullptr, 10); }

int WString::ToInt() const noexcept
{
    // Values beyond int saturate at its limits.
    long long v = ToInt64();
    if (v < INT_MIN)
        return INT_MIN;
    if (v > INT_MAX)
        return INT_MAX;
    return static_cast<int>(v);
}

double WString::ToDouble() const noexcept { return StrToDouble(m_s.c_str(), nullptr); }

// Start with pos at 0 and pass it back unchanged until it comes back as -1, which marks the end.
// Runs of delimiters count as one: "a,,b" gives "a" with pos 2, then "b" with pos 4, the length,
// and the next call sets -1.
WString WString::Tokenize(const WString& delimiters, int& pos) const
{
    if (pos < 0 || pos >= GetLength()) {
        pos = -1;
        return WString();
    }
    std::size_t start = m_s.find_first_not_of(delimiters.m_s, static_cast<std::size_t>(pos));
    if (start == std::wstring::npos) {
        pos = -1;
        return WString();
    }
    std::size_t stop = m_s.find_first_of(delimiters.m_s, start);
    if (stop == std::wstring::npos)
        stop = m_s.size();
    // Steps over the delimiter, but not past the end. The last token therefore still comes with a
    // pos that is not -1.
    pos = static_cast<int>(std::min(stop + 1, m_s.size()));
    return WString(m_s.substr(start, stop - start));
}

// Unlike Tokenize, keeps empty pieces unless compress is set: "a,,b" gives "a", "" and "b", or
// just "a" and "b". An empty string gives one empty piece, or none with compress.
std::vector<WString> WString::Split(const WString& delimiters, bool compress) const
{
    std::vector<WString> out;
    if (delimiters.m_s.size() == 1) {
        // One delimiter: one pass, and room for every piece at once.
        const wchar_t d = delimiters.m_s[0];
        const std::size_t size = m_s.size();
        out.reserve(static_cast<std::size_t>(std::count(m_s.begin(), m_s.end(), d)) + 1);
        std::size_t start = 0;
        // i runs up to size itself, so that the end of the string closes the last piece as a
        // delimiter would.
        for (std::size_t i = 0; i <= size; ++i) {
            if (i < size && m_s[i] != d)
                continue;
            if (!(compress && i == start))
                out.emplace_back(m_s.substr(start, i - start));
            start = i + 1;
        }
        return out;
    }
    std::size_t start = 0;
    for (;;) {
        // Without delimiters the whole string is one piece.
        std::size_t p = delimiters.IsEmpty() ? std::wstring::npos : m_s.find_first_of(delimiters.m_s, start);
        std::size_t stop = p == std::wstring::npos ? m_s.size() : p;
        if (!(compress && stop == start))
            out.emplace_back(m_s.substr(start, stop - start));
        if (p == std::wstring::npos)
            break;
        start = p + 1;
    }
    return out;
}

std::string WString::ToUtf8() const
{
    std::string out;
    out.reserve(m_s.size());
    for (wchar_t wc : m_s) {
        auto c = static_cast<std::uint32_t>(wc);
        // UTF-8 has no form for surrogates or for values above 0x10FFFF, so U+FFFD takes their
        // place.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The lead byte carries the high bits and each following byte six more: U+00E9 becomes
            // C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

WString WString::FromUtf8(const char* text) { return text ? FromUtf8(std::string(text)) : WString(); }

WString WString::FromUtf8(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = p[i];
        std::uint32_t c = 0;
        int extra = 0;
        // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80
        // decodes to 0, which is below 0x80.
        std::uint32_t min = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
            min = 0x10000;
        } else {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the text is not
            // read past it.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (p[i + k] & 0x3F);
        }
        // A bad sequence gives up only its first byte, and reading resumes at the next one, so
        // valid text after it is not lost. A text ending in E2 82 gives U+FFFD twice.
        if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return WString(std::move(out));
}

std::u16string WString::ToUtf16() const
{
    std::u16string out;
    out.reserve(m_s.size());
    for (wchar_t wc : m_s) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c > 0x10FFFF)
            c = 0xFFFD;
        if (c >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves: U+1F600 leaves F600,
            // which gives D83D and DE00. A surrogate already in the string takes the other branch
            // and passes unchanged, unlike in ToUtf8.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

WString WString::FromUtf16(const std::u16string& text) { return FromUtf16(text.data(), text.size()); }

WString WString::FromUtf16(const char16_t* text, std::size_t count)
{
    std::wstring out;
    if (!text)
        return WString();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = text[i];
        // A pair is joined only when a high surrogate is directly followed by a low one. Either
        // half alone becomes U+FFFD below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        out += static_cast<wchar_t>(c);
    }
    return WString(std::move(out));
}

std::string WString::ToLatin1() const
{
    std::string out;
    out.reserve(m_s.size());
    for (wchar_t c : m_s)
        out += (static_cast<std::uint32_t>(c) <= 0xFF) ? static_cast<char>(c) : '?';
    return out;
}

WString WString::FromLatin1(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (char c : text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return WString(std::move(out));
}

bool ContainsString(const std::vector<WString>& list, const WString& text) noexcept
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

int CompareChars(const wchar_t* a, std::size_t countA, const wchar_t* b, std::size_t countB) noexcept
{
    const std::size_t n = std::min(countA, countB);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<std::uint32_t>(a[i]) < static_cast<std::uint32_t>(b[i]) ? -1 : 1;
    if (countA == countB)
        return 0;
    // When one text begins with the other, the shorter comes first: "ab" is before "abc".
    return countA < countB ? -1 : 1;
}

WString FormatNarrowV(const char* format, va_list args)
{
    if (!format)
        return WString();
    // Widen the format (it is the program's own ASCII text); %ls then takes wide strings directly.
    WString wide = WString::FromUtf8(format);
    WString out;
    // In a wide format a plain %s still takes narrow text, which is decoded by the locale that
    // FormatV sets.
    out.FormatV(wide.c_str(), args);
    return out;
}

} // namespace zvl
