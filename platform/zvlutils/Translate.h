#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

namespace zvl {

// Separator between a translation key's shown text and its context ("N@@text custom common coords").
inline constexpr const wchar_t* TranslationContextSeparator = L"@@";

// Translation of interface texts, installed by a host. Keys are fixed English texts, optionally
// followed by "@@" and a context that tells apart equal texts used in different places.
class ZVLUTILS_API Translator
{
public:
    virtual ~Translator();
    // The text to show for the key (context included); false when the key is unknown, and then
    // text is left as it was.
    virtual bool Translate(const WString& key, WString& text) const = 0;
};

// The installed translator; null when none is installed (the default).
ZVLUTILS_API Translator* GetTranslator() noexcept;
// Installs a translator (null removes it) and answers the previous one. The translator is not
// owned: the host keeps it alive while it is installed. Safe to call from any thread.
ZVLUTILS_API Translator* SetTranslator(Translator* translator) noexcept;

// The key without its context: everything before the first "@@" (the whole key when it has none).
ZVLUTILS_API WString StripTranslationContext(const WString& key);

// The text to show for a key: the installed translator's text when it knows the key; otherwise
// the key without its context.
ZVLUTILS_API WString Translate(const WString& key);

} // namespace zvl
