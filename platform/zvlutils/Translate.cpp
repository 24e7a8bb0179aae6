/*
 * Keeps one translator pointer in an atomic slot and looks keys up through it. A key that gets no
 * text, because no translator is installed or the installed one fails, is shown without its
 * context.
 */
#include "zvlutils/Translate.h"

#include <atomic>

namespace zvl {

namespace {

std::atomic<Translator*>& Slot() noexcept
{
    static std::atomic<Translator*> slot{nullptr};
    return slot;
}

} // namespace

Translator::~Translator() = default;

Translator* GetTranslator() noexcept
{
    return Slot().load(std::memory_order_acquire);
}

Translator* SetTranslator(Translator* translator) noexcept
{
    return Slot().exchange(translator, std::memory_order_acq_rel);
}

WString StripTranslationContext(const WString& key)
{
    const int at = key.Find(WString(TranslationContextSeparator));
    return at < 0 ? key : key.Left(at);
}

WString Translate(const WString& key)
{
    if (const Translator* translator = GetTranslator()) {
        // A local receives the text, so anything a throwing translator wrote into it is dropped.
        WString text;
        try {
            if (translator->Translate(key, text))
                return text;
        } catch (...) {
            // A failing translator counts as not knowing the key.
        }
    }
    return StripTranslationContext(key);
}

} // namespace zvl
