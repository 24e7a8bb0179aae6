// Replaces the global operator new and delete of a test program with the program's own
// qvtest::Allocate and qvtest::Release, which one source of the program defines. Include it in
// that source only (the operators are defined here, once per program).
#pragma once

#include <cstddef>
#include <new>

namespace qvtest {

// Throws std::bad_alloc to fail; never returns null.
void* Allocate(std::size_t size);
void Release(void* p) noexcept;

} // namespace qvtest

void* operator new(std::size_t size) { return qvtest::Allocate(size); }
void* operator new[](std::size_t size) { return qvtest::Allocate(size); }
void operator delete(void* p) noexcept { qvtest::Release(p); }
void operator delete[](void* p) noexcept { qvtest::Release(p); }
void operator delete(void* p, std::size_t) noexcept { qvtest::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { qvtest::Release(p); }
