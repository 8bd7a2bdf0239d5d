/*
 * Reads memory figures from glibc and from Linux's /proc, and asks the allocator to give back free
 * pages. Figures that cannot be read stay at their defaults.
 */
#include "platform/core/heap.h"

#include <cstdio>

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
  // uordblks leaves out blocks mapped on their own, so they are added: 10 MB and 4 MB make 14 MB.
  figures.inUse = info.uordblks + info.hblkhd;
  figures.heldFree = info.fordblks;
#endif
  return figures;
}

ResidentFigures ReadResident() {
  ResidentFigures figures;
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return figures;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    unsigned long kb = 0;
    // The kernel gives these in kB: 2048 becomes 2097152 bytes.
    if (std::sscanf(line, "VmRSS: %lu", &kb) == 1) figures.total = size_t(kb) * 1024;
    else if (std::sscanf(line, "RssAnon: %lu", &kb) == 1) figures.anonymous = size_t(kb) * 1024;
    else if (std::sscanf(line, "RssFile: %lu", &kb) == 1) figures.fileBacked = size_t(kb) * 1024;
  }
  std::fclose(status);
  return figures;
}

bool ReturnFreeMemory() {
#if defined(__GLIBC__)
  // A pad of 0 asks for no spare room to be kept at the top of the heap.
  return malloc_trim(0) != 0;
#else
  return false;
#endif
}

}  // namespace plat
