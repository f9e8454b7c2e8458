/*
 * Replaces the program's global new and delete with versions built on malloc and free. The
 * throwing forms call Allocate directly and the nothrow forms reach it through AllocateNoThrow, so
 * one place counts and refuses. The functions in alloc_hook only set or read the atomics it
 * consults.
 */
#include "AllocationHook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gCount{0};
std::atomic<long> gFailAt{0};  // 0: no single failure armed
std::atomic<size_t> gLargest{0};  // 0: no size bound
std::atomic<bool> gFailed{false};

void* Allocate(size_t bytes) {
  // Refused requests are counted too. Numbers start at 1, so an unarmed gFailAt of 0 never
  // matches.
  const long n = ++gCount;
  const size_t largest = gLargest.load();
  if (n == gFailAt.load() || (largest != 0 && bytes > largest)) {
    gFailed = true;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhausted memory, so an empty request takes
  // one byte. A genuine failure throws below without setting gFailed.
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateNoThrow(size_t bytes) noexcept {
  try {
    return Allocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
}  // namespace

namespace alloc_hook {
void Reset() {
  gFailAt = 0;
  gLargest = 0;
  gFailed = false;
  gCount = 0;
}
long Count() { return gCount.load(); }
// Stored as an absolute number: after 5 allocations, FailNth(1) arms the 6th.
void FailNth(long n) { gFailAt = gCount.load() + n; }
void FailAbove(size_t bytes) { gLargest = bytes; }
bool Failed() { return gFailed.load(); }
}  // namespace alloc_hook

void* operator new(size_t bytes) { return Allocate(bytes); }
void* operator new[](size_t bytes) { return Allocate(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return AllocateNoThrow(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return AllocateNoThrow(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
