#pragma once

#include "zvlutils/Export.h"

#include <cstddef>

namespace zvl {

// Storage for one object of size bytes, aligned for any object the default operator new
// serves. A size of 0 still gives a distinct pointer. Null when the memory is not available
// (no exception leaves the call): callers check before constructing in it.
ZVLUTILS_API void* Alloc(std::size_t size) noexcept;

// Releases storage from Alloc. size must be the size that was asked of Alloc (the sanitizer
// builds check it). A null pointer is ignored.
ZVLUTILS_API void Free(void* memory, std::size_t size) noexcept;

} // namespace zvl
