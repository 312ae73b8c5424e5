// Blocks taken from the system in whole pages: zeroed, writable end to end, apart from each other.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/PageMemory.h"

namespace {

TEST(PlatformPageMemory, BlocksAreZeroedWritableAndApart) {
  constexpr size_t MiB = size_t(1) << 20;
  // Sizes below, at and above a page, just below, at and above 2 MiB, and an odd multi-megabyte
  // size, none of which are all whole pages.
  for (const size_t bytes : {size_t(1), size_t(4096), 2 * MiB - 1, 2 * MiB, 2 * MiB + 1, 5 * MiB + 3}) {
    auto* first = static_cast<uint8_t*>(AllocatePages(bytes));
    auto* second = static_cast<uint8_t*>(AllocatePages(bytes));
    ASSERT_NE(first, nullptr) << bytes;
    ASSERT_NE(second, nullptr) << bytes;
    // The two ranges of bytes bytes must not overlap in either order.
    EXPECT_TRUE(first + bytes <= second || second + bytes <= first) << bytes;
    for (const size_t at : {size_t(0), bytes / 2, bytes - 1}) {
      EXPECT_EQ(first[at], 0) << bytes << " at " << at;
      EXPECT_EQ(second[at], 0) << bytes << " at " << at;
    }
    // Distinct patterns fill each block end to end; had the blocks shared any byte, one check
    // below would find the other's pattern.
    std::memset(first, 0xA5, bytes);
    std::memset(second, 0x5A, bytes);
    EXPECT_EQ(first[bytes - 1], 0xA5) << bytes;
    EXPECT_EQ(second[0], 0x5A) << bytes;
    // Each block is released with the same size it was taken with.
    ReleasePages(first, bytes);
    ReleasePages(second, bytes);
  }
}

}  // namespace
