#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

#include <string>

namespace zvl {

// Conversion between wide text and bytes of a code page. Code pages are named as the system's
// converter knows them ("CP1252", "CP932", "ISO-8859-2", "UTF-8" ...); a number alone ("1252")
// stands for "CP<number>".
//
// Wide to bytes: a character the code page cannot represent becomes '?'.
// Bytes to wide: a byte sequence that is not valid in the code page becomes U+FFFD, one per
// skipped byte; an incomplete multi-byte sequence at the very end (bytes cut inside a character)
// is left out.

// Name of the process's ANSI code page, by default "CP1252" (Windows Latin 1).
ZVLUTILS_API WString GetAnsiCodePage();
// Sets the ANSI code page for the whole process. False, leaving the setting alone, when the
// converter does not know the name.
ZVLUTILS_API bool SetAnsiCodePage(const WString& codePage);

// True when text can be converted to and from the code page.
ZVLUTILS_API bool IsCodePageKnown(const WString& codePage);

// False, with out emptied, when the code page is unknown.
ZVLUTILS_API bool WideToCodePage(const WString& text, const WString& codePage, std::string& out);
ZVLUTILS_API bool CodePageToWide(const std::string& bytes, const WString& codePage, WString& out);

// The same with the ANSI code page.
ZVLUTILS_API std::string WideToAnsi(const WString& text);
ZVLUTILS_API WString AnsiToWide(const std::string& bytes);
// Bytes of the text in the ANSI code page.
ZVLUTILS_API std::size_t AnsiByteCount(const WString& text);
// The number of leading characters of the text whose ANSI bytes fit in byteLimit, whole
// characters only; bytes is their byte count.
ZVLUTILS_API std::size_t AnsiFittingChars(const WString& text, std::size_t byteLimit, std::size_t& bytes);

// Narrow text made from wide text. Conversion 0 (AStringAnsi) uses the ANSI code page,
// AStringUtf8 gives UTF-8; any other value is taken as 0.
class ZVLUTILS_API AString
{
public:
    enum Conversion : int
    {
        AStringAnsi = 0,
        AStringUtf8 = 1,
    };

    AString() = default;
    AString(const WString& text, int conversion);

    const char* c_str() const noexcept { return m_s.c_str(); }
    const std::string& str() const noexcept { return m_s; }
    // Bytes, without the terminating zero.
    int GetLength() const noexcept { return static_cast<int>(m_s.size()); }

private:
    std::string m_s;
};

} // namespace zvl
