// The WinZip AES extra record of an encrypted item.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "archive/ZipMethods.h"

struct TDirItem;

// The WinZip AES extra record (ID 0x9901) that an item of method 99 carries.
struct TAesExtra {
  static constexpr uint16_t FieldId = 0x9901;
  uint16_t Version = 0;  // 1: AE-1, the CRC-32 is kept; 2: AE-2, the CRC-32 is not stored
  uint8_t Strength = 0;  // 1, 2, 3: 128, 192, 256-bit keys
  uint16_t Method = 0;   // the method of the data under the encryption

  size_t KeyBytes() const { return 8 + 8 * size_t(Strength); }
  size_t SaltBytes() const { return 4 + 4 * size_t(Strength); }
  unsigned KeyBits() const { return unsigned(KeyBytes() * 8); }
  bool ChecksCrc() const { return Version == 1; }
};

// The item's record when it is well formed: seven bytes, vendor "AE", a known version and strength.
std::optional<TAesExtra> FindAesExtra(const TDirItem& Entry);
