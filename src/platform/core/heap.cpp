#include "platform/core/heap.h"

#include <cstdio>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat {

HeapFigures ReadHeap() {
  HeapFigures figures;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  figures.known = true;
  figures.mapped = info.hblkhd;
  figures.inUse = info.uordblks + info.hblkhd;
  figures.heldFree = info.fordblks;
#endif
  return figures;
}

size_t ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long pages = 0, resident = 0;
  const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
  std::fclose(statm);
  if (read != 2) return 0;
  return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

bool ReturnFreeMemory() {
#if defined(__GLIBC__)
  return malloc_trim(0) != 0;
#else
  return false;
#endif
}

}  // namespace plat
