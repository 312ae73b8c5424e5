// Page blocks by mmap, on huge-page boundaries so that the kernel can back them with huge pages.
#include "platform/PageMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr size_t HugePage = size_t(2) << 20;

size_t WholeHugePages(size_t Bytes) { return (Bytes + HugePage - 1) / HugePage * HugePage; }

}  // namespace

void* AllocatePages(size_t Bytes) {
  const size_t length = WholeHugePages(Bytes);
  if (length < Bytes || length + HugePage < length) throw std::bad_alloc();
  // One huge page more than needed, so that the block can start on a boundary; the ends go back.
  void* mapped = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t first = uintptr_t(mapped);
  const uintptr_t start = (first + HugePage - 1) / HugePage * HugePage;
  const size_t head = start - first;
  if (head > 0) munmap(mapped, head);
  munmap(reinterpret_cast<void*>(start + length), HugePage - head);
  // Only a hint: a kernel without transparent huge pages gives ordinary ones.
  madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(start);
}

void ReleasePages(void* Block, size_t Bytes) { munmap(Block, WholeHugePages(Bytes)); }
