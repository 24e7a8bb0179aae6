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

} // namespace zvl
