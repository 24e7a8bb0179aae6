// The hooks of the programs that replace the global operator new and delete: one source of such a
// program defines qvtest::Allocate and qvtest::Release, and the program links ReplacedNew.cpp (the
// operators; tests/CMakeLists.txt lists the programs).
#pragma once

#include <cstddef>

namespace qvtest {

// Throws std::bad_alloc to fail; never returns null.
void* Allocate(std::size_t size);
void Release(void* p) noexcept;

} // namespace qvtest
