#pragma once
// The test program's own global operator new, which a plug-in library loaded
// into it uses as well: it counts allocations and, when armed, refuses them,
// so tests can see what allocates and what a failed allocation leaves behind.
// Single-threaded use: one test drives the hook at a time.
#include <cstddef>

namespace alloc_hook {

// Allocations through operator new since the last Reset; disarms as well.
void Reset();
long Count();
// The n-th allocation from now (1 = the next one) throws std::bad_alloc;
// the others succeed.
void FailNth(long n);
// Every allocation of more than `bytes` throws std::bad_alloc until Reset.
void FailAbove(size_t bytes);
// Whether an armed failure has been thrown since the last Reset.
bool Failed();

}  // namespace alloc_hook
