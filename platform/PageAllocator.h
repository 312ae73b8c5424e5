// An allocator whose large arrays come from whole pages, as the directory of a large archive needs.
#pragma once
#include <cstddef>
#include <memory>

#include "platform/PageMemory.h"

// Arrays of at least LargeBytes come from AllocatePages, smaller ones from the heap. An archive
// of 100,000 entries holds 20 MB of items, which the heap would fault in 4 KiB at a time.
template <typename T>
class TPageAllocator {
public:
  using value_type = T;
  static constexpr size_t LargeBytes = size_t(2) << 20;

  TPageAllocator() = default;
  template <typename U>
  TPageAllocator(const TPageAllocator<U>&) {}

  T* allocate(size_t Count) {
    if (Count * sizeof(T) < LargeBytes) return std::allocator<T>().allocate(Count);
    return static_cast<T*>(AllocatePages(Count * sizeof(T)));
  }
  void deallocate(T* Block, size_t Count) {
    if (Count * sizeof(T) < LargeBytes) return std::allocator<T>().deallocate(Block, Count);
    ReleasePages(Block, Count * sizeof(T));
  }
  friend bool operator==(const TPageAllocator&, const TPageAllocator&) { return true; }
};
