/*
 * Maps a character to its child slot in a trie node by plain range checks; 'b' gives 36 + 1 = 37.
 */
#include "zvlutils/Trie.h"

namespace zvl {

int TrieSlotOfChar(wchar_t ch) noexcept
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'A' && ch <= L'Z')
        return 10 + (ch - L'A');
    if (ch >= L'a' && ch <= L'z')
        return 36 + (ch - L'a');
    if (ch == L'_')
        return 62;
    if (ch == L'-')
        return 63;
    return -1;
}

} // namespace zvl
