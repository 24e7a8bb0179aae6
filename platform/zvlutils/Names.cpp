/*
 * Repairs and checks names against a rule set and a length limit. FixName replaces characters,
 * trims or prefixes, and then cuts, while IsValidName tests the same rules without changing
 * anything. Both use the same character tests, so a rule changed there moves both together.
 */
#include "zvlutils/Names.h"

namespace zvl {

namespace {

bool IsControlChar(wchar_t ch) noexcept
{
    // Where wchar_t is signed, the lower bound keeps negative values from counting as control
    // characters.
    return (ch >= 0 && ch < 0x20) || ch == 0x7F;
}

bool IsForbiddenInFileName(wchar_t ch) noexcept
{
    if (IsControlChar(ch))
        return true;
    switch (ch) {
    case L'\\': case L'/': case L':': case L'*': case L'?': case L'"': case L'<': case L'>': case L'|':
        return true;
    default:
        return false;
    }
}

bool IsIdentifierChar(wchar_t ch) noexcept
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || IsDigitChar(ch) || ch == L'_';
}

bool WithinLimit(const WString& name, int limit) noexcept
{
    return limit < 1 || name.GetLength() <= limit;
}

// Drops blanks at the start and blanks and dots at the end.
void TrimFileName(WString& name)
{
    int start = 0;
    while (start < name.GetLength() && name[start] == L' ')
        ++start;
    int end = name.GetLength();
    // Stopping at start lets a name of only blanks and dots end up empty. Dots at the front stay.
    while (end > start && (name[end - 1] == L' ' || name[end - 1] == L'.'))
        --end;
    name = name.Mid(start, end - start);
}

} // namespace

WString PrepareName(const WString& name)
{
    return name;
}

WString FixName(const WString& name, int limit, int ruleSet)
{
    WString fixed = name;
    if (fixed.IsEmpty())
        return fixed;
    const int length = fixed.GetLength();
    if (ruleSet == NameRuleFileName) {
        for (int i = 0; i < length; ++i) {
            if (IsForbiddenInFileName(fixed[i]))
                fixed.SetAt(i, L'_');
        }
        TrimFileName(fixed);
    } else if (ruleSet == NameRuleIdentifier) {
        for (int i = 0; i < length; ++i) {
            if (!IsIdentifierChar(fixed[i]))
                fixed.SetAt(i, L'_');
        }
        // Every replacement is one for one, so the name still has a first character here. The
        // prefix goes in before the cut and counts towards the limit: "12ab" with limit 3 becomes
        // "_12ab", then "_12".
        if (IsDigitChar(fixed[0]))
            fixed.Insert(0, L'_');
    }
    if (!WithinLimit(fixed, limit)) {
        fixed.Truncate(limit);
        // The cut can expose a new bad ending: "ab .c" with limit 4 becomes "ab ." and then "ab".
        // An identifier needs no second pass, since its beginning is still an identifier.
        if (ruleSet == NameRuleFileName)
            TrimFileName(fixed);
    }
    return fixed;
}

bool IsValidName(const WString& name, int limit, int ruleSet)
{
    if (name.IsEmpty() || !WithinLimit(name, limit))
        return false;
    const int length = name.GetLength();
    if (ruleSet == NameRuleFileName) {
        for (int i = 0; i < length; ++i) {
            if (IsForbiddenInFileName(name[i]))
                return false;
        }
        return name[0] != L' ' && name[length - 1] != L' ' && name[length - 1] != L'.';
    }
    if (ruleSet == NameRuleIdentifier) {
        for (int i = 0; i < length; ++i) {
            if (!IsIdentifierChar(name[i]))
                return false;
        }
        return !IsDigitChar(name[0]);
    }
    return true;
}

} // namespace zvl
