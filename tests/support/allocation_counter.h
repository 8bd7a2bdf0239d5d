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

void* operator new(std::size_t size) {
  if (testsupport::g_counting.load(std::memory_order_relaxed)) {
    testsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
