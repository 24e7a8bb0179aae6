/*
 * Pairs the non-throwing global operator new with the sized operator delete, passing failure on as
 * null.
 */
#include "zvlutils/Memory.h"

#include <new>

namespace zvl {

void* Alloc(std::size_t size) noexcept
{
    return ::operator new(size, std::nothrow);
}

void Free(void* memory, std::size_t size) noexcept
{
    if (memory)
        ::operator delete(memory, size);
}

} // namespace zvl
