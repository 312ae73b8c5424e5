// What a caller may know of one item of an open archive, as its directory entry describes it.
#pragma once
#include <cstdint>
#include <string_view>

enum class TXAEncryption : uint8_t { None, Traditional, WinZipAes, Strong };

// A view of one item; Name points into the directory, so it holds while the archive stays open.
struct TXAItem {
  std::string_view Name;  // the stored name, folders separated by "/"
  uint64_t Size = 0;      // uncompressed
  uint64_t PackedSize = 0;
  uint16_t Method = 0;      // the compression method number as stored (99 for WinZip AES)
  uint16_t DataMethod = 0;  // the method of the data, the one under the encryption for WinZip AES
  uint32_t Crc = 0;
  uint16_t LastModDate = 0;  // DOS date and time
  uint16_t LastModTime = 0;
  uint32_t Attributes = 0;  // the external attributes
  uint8_t HostSystem = 0;   // the system it was made on, as the version it was made by says (3: Unix)
  TXAEncryption Encryption = TXAEncryption::None;
  unsigned AesKeyBits = 0;  // 128, 192 or 256 for WinZip AES; 0 when its record is missing or odd
  bool IsFolder = false;
  // Where the item's local header lies, for tools that read the data themselves.
  uint64_t HeaderOffset = 0;

  bool IsEncrypted() const { return Encryption != TXAEncryption::None; }
  // DOS date in the high 16 bits, time in the low 16.
  int32_t DosDateTime() const { return int32_t((uint32_t(LastModDate) << 16) | LastModTime); }
};
