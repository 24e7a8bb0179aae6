#pragma once

#include "zvlutils/Export.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zvl {

// Wide string with value semantics. wchar_t is 32-bit here: one character is one code point.
// Indexes and counts are ints; out-of-range arguments are clamped, never undefined.
class ZVLUTILS_API WString
{
public:
    WString() = default;
    WString(const wchar_t* text);                // null gives an empty string
    WString(const wchar_t* text, int count);
    WString(int count, wchar_t ch);
    WString(const std::wstring& text) : m_s(text) {}
    WString(std::wstring&& text) noexcept : m_s(std::move(text)) {}
    WString(const WString&) = default;
    WString(WString&&) noexcept = default;
    ~WString() = default;

    WString& operator=(const WString&) = default;
    WString& operator=(WString&&) noexcept = default;
    WString& operator=(const wchar_t* text);
    WString& operator=(wchar_t ch);

    WString& operator+=(const WString& text) { m_s += text.m_s; return *this; }
    WString& operator+=(const wchar_t* text);
    WString& operator+=(wchar_t ch) { m_s += ch; return *this; }
    void Append(const WString& text) { m_s += text.m_s; }
    void AppendChar(wchar_t ch) { m_s += ch; }

    const wchar_t* c_str() const noexcept { return m_s.c_str(); }
    const std::wstring& str() const noexcept { return m_s; }
    std::wstring& str() noexcept { return m_s; }

    int GetLength() const noexcept { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const noexcept { return m_s.empty(); }
    void Empty() noexcept { m_s.clear(); }

    // Character at index, 0 when the index is outside the string.
    wchar_t GetAt(int index) const noexcept;
    wchar_t operator[](int index) const noexcept { return GetAt(index); }
    // Replaces the character at index; an index outside the string changes nothing.
    void SetAt(int index, wchar_t ch) noexcept;

    // Three-way comparisons: 0 when equal, the sign orders the strings.
    int Compare(const WString& other) const noexcept;
    int Compare(const wchar_t* other) const noexcept;
    // Compares simple case folds, independent of the process locale.
    int CompareNoCase(const WString& other) const noexcept;
    bool EqualsNoCase(const WString& other) const noexcept { return CompareNoCase(other) == 0; }

    // Index of the first match at or after start, -1 when absent.
    int Find(wchar_t ch, int start = 0) const noexcept;
    int Find(const WString& text, int start = 0) const noexcept;
    int ReverseFind(wchar_t ch) const noexcept;
    int FindOneOf(const WString& chars) const noexcept;
    bool StartsWith(const WString& prefix) const noexcept;
    bool EndsWith(const WString& suffix) const noexcept;

    WString Mid(int start) const;
    WString Mid(int start, int count) const;
    WString Left(int count) const;
    WString Right(int count) const;

    // Each returns the new length.
    int Delete(int index, int count = 1);
    int Insert(int index, wchar_t ch);
    int InsertText(int index, const WString& text);
    // Each returns the number of replacements.
    int Replace(wchar_t from, wchar_t to);
    int Replace(const WString& from, const WString& to);
    int Remove(wchar_t ch);
    // Keeps the first count characters.
    void Truncate(int count);

    WString& Trim();                      // white space both ends
    WString& TrimLeft();
    WString& TrimRight();
    WString& TrimChar(wchar_t ch);        // that character both ends
    WString& TrimLeft(const WString& chars);
    WString& TrimRight(const WString& chars);
    WString& Trim(const WString& chars);

    WString& MakeUpper();
    WString& MakeLower();
    WString& MakeReverse();

    // printf-style, "C" numbers whatever the process locale; %ls takes a wide C string.
    // The format is always the program's own text, never outside input.
    static WString Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormat(const wchar_t* format, ...);

    static WString FromInt(long long value);
    static WString FromUInt(unsigned long long value);
    // Shortest text that reads back to the same double ("C" form, e.g. "0.1", "1e+300", "nan").
    static WString FromDouble(double value);
    // Fixed decimals ("C" form).
    static WString FromDouble(double value, int decimals);

    // Whole text (white space around it allowed) as a number; false leaves out unchanged.
    bool ToInt(int& out) const noexcept;
    bool ToInt64(long long& out) const noexcept;
    bool ToDouble(double& out) const noexcept;
    // Leading number as wcstol/wcstod would read it: 0 when there is none; integers saturate.
    int ToInt() const noexcept;
    long long ToInt64() const noexcept;
    double ToDouble() const noexcept;

    // Next non-empty piece from position pos, skipping delimiters; pos moves past it.
    // When nothing is left the result is empty and pos is -1.
    WString Tokenize(const WString& delimiters, int& pos) const;
    // Pieces between any of the delimiter characters (empty pieces kept unless compress).
    std::vector<WString> Split(const WString& delimiters, bool compress = false) const;

    // UTF-8 (paths, narrow text).
    std::string ToUtf8() const;
    static WString FromUtf8(const std::string& text);
    static WString FromUtf8(const char* text);
    // UTF-16 code units, surrogate pairs for characters above U+FFFF.
    std::u16string ToUtf16() const;
    static WString FromUtf16(const std::u16string& text);
    static WString FromUtf16(const char16_t* text, std::size_t count);
    // Single-byte Latin-1 text (bytes map to U+0000..U+00FF; others become '?').
    std::string ToLatin1() const;
    static WString FromLatin1(const std::string& text);

    friend bool operator==(const WString& a, const WString& b) noexcept { return a.m_s == b.m_s; }
    friend bool operator==(const WString& a, const wchar_t* b) noexcept { return a.Compare(b) == 0; }
    friend auto operator<=>(const WString& a, const WString& b) noexcept { return a.m_s <=> b.m_s; }
    friend WString operator+(const WString& a, const WString& b) { WString r(a); r += b; return r; }
    friend WString operator+(const WString& a, const wchar_t* b) { WString r(a); r += b; return r; }
    friend WString operator+(const wchar_t* a, const WString& b) { WString r(a); r += b; return r; }
    friend WString operator+(const WString& a, wchar_t b) { WString r(a); r += b; return r; }

private:
    std::wstring m_s;
};

// Simple case fold of one character, independent of the process locale.
ZVLUTILS_API wchar_t FoldCase(wchar_t ch) noexcept;
ZVLUTILS_API wchar_t ToUpperChar(wchar_t ch) noexcept;
ZVLUTILS_API wchar_t ToLowerChar(wchar_t ch) noexcept;
ZVLUTILS_API bool IsSpaceChar(wchar_t ch) noexcept;
ZVLUTILS_API bool IsDigitChar(wchar_t ch) noexcept;   // '0'..'9' only

// True when the list holds a string equal to text.
ZVLUTILS_API bool ContainsString(const std::vector<WString>& list, const WString& text) noexcept;
// Three-way order of two character ranges.
ZVLUTILS_API int CompareChars(const wchar_t* a, std::size_t countA, const wchar_t* b, std::size_t countB) noexcept;

// Locale-independent number reading, as wcstod/wcstol with the "C" locale. Plain decimal text
// is read by std::from_chars; hexadecimal, "inf"/"nan" and out-of-range forms go through wcstod.
ZVLUTILS_API double StrToDouble(const wchar_t* text, wchar_t** end) noexcept;
// A plain decimal number at the start of text (at most count characters, stopping at a NUL
// too): [sign] digits [. digits] [e [sign] digits], ASCII only, with at least one mantissa digit
// and, after an 'e', at least one exponent digit, within the range of double. Answers the number
// of characters read and sets value; 0, value unchanged, for anything else (white space first,
// "0x", "inf", "1e", "1e999", more than 256 characters ...), which the caller reads another way.
// Every text it accepts is read exactly as wcstod and swscanf("%lf") read it.
ZVLUTILS_API std::size_t ReadPlainDecimal(const wchar_t* text, std::size_t count, double& value) noexcept;
// ReadPlainDecimal's common case inline, for readers of many short fields: [sign] digits
// [. digits] with at most 15 digits after the leading zeros, 22 after the point and no exponent,
// within 256 characters. Answers 0, value unchanged, for anything else, which ReadPlainDecimal
// reads; every text it accepts reads as ReadPlainDecimal reads it.
inline std::size_t ReadShortDecimal(const wchar_t* text, std::size_t count, double& value) noexcept
{
    constexpr double kPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto digit = [](wchar_t c) { return static_cast<std::uint32_t>(c) - L'0' < 10u; };
    if (!text || count == 0)
        return 0;
    const std::size_t n = count < 256 ? count : 256;
    std::size_t i = 0;
    const bool negative = text[0] == L'-';
    if (negative || text[0] == L'+')
        i = 1;
    const std::size_t mantissaStart = i;
    std::uint64_t mantissa = 0;
    while (i < n && text[i] == L'0')
        ++i;
    std::size_t first = i;
    for (; i < n && digit(text[i]); ++i)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - L'0');
    std::size_t digits = i - mantissaStart;
    std::size_t significant = i - first;
    std::size_t fraction = 0;
    if (i < n && text[i] == L'.') {
        const std::size_t fractionStart = ++i;
        if (significant == 0) {
            while (i < n && text[i] == L'0')
                ++i;
        }
        first = i;
        for (; i < n && digit(text[i]); ++i)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - L'0');
        fraction = i - fractionStart;
        digits += fraction;
        significant += i - first;
    }
    if (digits == 0 || significant > 15 || fraction > 22)
        return 0;
    if (i == n) {
        if (n < count)
            return 0;   // the text goes on
    } else {
        const wchar_t c = text[i];
        if (c == L'e' || c == L'E' || c == L'x' || c == L'X')
            return 0;
    }
    double v = static_cast<double>(mantissa);
    if (fraction != 0)
        v /= kPowers[fraction];
    value = negative ? -v : v;
    return i;
}
ZVLUTILS_API long long StrToInt64(const wchar_t* text, wchar_t** end, int base = 10) noexcept;

// While alive, the calling thread's runtime functions (swscanf, swprintf, wcstod …) use the
// "C" number format with UTF-8 character handling.
class ZVLUTILS_API CLocaleScope
{
public:
    CLocaleScope() noexcept;
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    void* m_previous;
};

// printf-style formatting of a narrow format (with %ls for wide strings) into a wide string.
ZVLUTILS_API WString FormatNarrowV(const char* format, va_list args);

} // namespace zvl

template <>
struct std::hash<zvl::WString>
{
    std::size_t operator()(const zvl::WString& s) const noexcept { return std::hash<std::wstring>()(s.str()); }
};
