#pragma once
// What the process's memory allocator holds, and a way to make it give freed memory back.
//
// Long play builds and tears down thousands of levels. The figures tell memory the game still
// uses (live heap) apart from memory the allocator keeps after it was freed (held free), which
// resident size alone cannot. Where the C library offers neither, the figures read as unknown
// and returning memory does nothing.
#include <cstddef>

namespace plat {

struct HeapFigures {
  bool known = false;     // false where the C library gives no figures
  size_t inUse = 0;       // bytes handed out and not yet freed (small blocks and mapped ones)
  size_t heldFree = 0;    // bytes the allocator keeps free inside its arenas
  size_t mapped = 0;      // bytes in blocks mapped on their own (part of inUse)
};

HeapFigures ReadHeap();

// Resident set of this process in bytes (zeros when it cannot be read). Anonymous pages are
// the heap and stacks; file-backed ones are mostly code, which grows as play first reaches
// code paths and then stays.
struct ResidentFigures {
  size_t total = 0;
  size_t anonymous = 0;
  size_t fileBacked = 0;
};

ResidentFigures ReadResident();

// Gives free pages of the allocator's arenas back to the system. Costs a walk of the free
// lists, so call it at a quiet moment (a level torn down), never every frame. Returns whether
// the allocator released anything.
bool ReturnFreeMemory();

}  // namespace plat
