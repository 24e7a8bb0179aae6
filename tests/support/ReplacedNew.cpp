// The global operator new and delete of a program that links this source, through its own hooks.
#include "support/ReplacedNew.h"

#include <new>

void* operator new(std::size_t size) { return qvtest::Allocate(size); }
void* operator new[](std::size_t size) { return qvtest::Allocate(size); }
void operator delete(void* p) noexcept { qvtest::Release(p); }
void operator delete[](void* p) noexcept { qvtest::Release(p); }
void operator delete(void* p, std::size_t) noexcept { qvtest::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { qvtest::Release(p); }
