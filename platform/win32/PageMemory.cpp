// Page blocks by VirtualAlloc; large pages need a privilege that users do not hold.
#include "platform/PageMemory.h"

#include <windows.h>

#include <new>

void* AllocatePages(size_t Bytes) {
  void* block = VirtualAlloc(nullptr, Bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void ReleasePages(void* Block, size_t) { VirtualFree(Block, 0, MEM_RELEASE); }
