// What callers may know of the decoders without reaching their insides.
#pragma once
#include <cstdint>

// The most memory an item's dictionary or window may take unless the caller sets another budget.
constexpr uint64_t DefaultMemoryBudget = uint64_t(1) << 30;
