#pragma once
// Counts heap allocations, through operator new and through Bullet's allocator hook, while
// `g_counting` is on. Include it in exactly one file of a test binary: it replaces the global
// operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace testsupport {

inline std::atomic<bool> g_counting{false};
inline std::atomic<long> g_allocations{0};

// Bullet allocates through its own hook, not operator new: btAlignedAllocSetCustom(CountingMalloc, std::free).
inline void* CountingMalloc(size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

}  // namespace testsupport

namespace testsupport {
inline void* CountedAlloc(std::size_t size) noexcept {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
}  // namespace testsupport

// Every plain form is replaced, throwing, nothrow, array and sized alike: a form left to the
// library (or to a sanitizer's allocator) would free memory that another form allocated.
void* operator new(std::size_t size) {
  if (void* p = testsupport::CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = testsupport::CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return testsupport::CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return testsupport::CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
