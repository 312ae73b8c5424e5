#pragma once
// The ZIP records as they lie on disk, and the in-memory directory entry.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/XATypes.h"

class TStream;

constexpr uint32_t SigLocalHeader = 0x04034B50;
constexpr uint32_t SigCentralEntry = 0x02014B50;
constexpr uint32_t SigEndRecord = 0x06054B50;
constexpr uint32_t SigZip64Locator = 0x07064B50;
constexpr uint32_t SigZip64EndRecord = 0x06064B50;
constexpr uint32_t SigDataDescriptor = 0x08074B50;

// End of central directory record, 22 bytes on disk.
struct TEndRecord {
  uint32_t Signature = 0;
  uint16_t ThisDisk = 0;
  uint16_t DirStartDisk = 0;
  uint16_t EntriesThisDisk = 0;
  uint16_t TotalEntries = 0;
  uint32_t DirSize = 0;
  uint32_t DirOffset = 0;
  uint16_t CommentLen = 0;
  static constexpr int Size = 22;
  void Parse(const uint8_t* p);
  void Store(uint8_t* p) const;
};

// ZIP64 end of central directory locator, 20 bytes.
struct TZip64Locator {
  uint32_t Signature = 0;
  uint32_t EndRecordDisk = 0;
  uint64_t EndRecordOffset = 0;
  uint32_t TotalDisks = 0;
  static constexpr int Size = 20;
  void Parse(const uint8_t* p);
};

// ZIP64 end of central directory record, the 56 bytes that are read.
struct TZip64EndRecord {
  uint32_t Signature = 0;
  uint64_t RecordSize = 0;
  uint16_t MadeByVersion = 0;
  uint16_t NeededVersion = 0;
  uint32_t ThisDisk = 0;
  uint32_t DirStartDisk = 0;
  uint64_t EntriesThisDisk = 0;
  uint64_t TotalEntries = 0;
  uint64_t DirSize = 0;
  uint64_t DirOffset = 0;
  static constexpr int Size = 56;
  void Parse(const uint8_t* p);
};

// Local file header, 30 bytes (name and extra field follow).
struct TLocalHeader {
  uint32_t Signature = 0;
  uint16_t NeededVersion = 0;
  uint16_t GeneralFlags = 0;
  uint16_t CompressionMethod = 0;
  uint16_t LastModTime = 0;
  uint16_t LastModDate = 0;
  uint32_t DataCrc = 0;
  uint32_t PackedSize = 0;
  uint32_t UnpackedSize = 0;
  uint16_t NameLen = 0;
  uint16_t ExtraLen = 0;
  static constexpr int Size = 30;
  void Parse(const uint8_t* p);
};

struct TExtraField {
  uint16_t FieldId = 0;
  uint16_t FieldSize = 0;
  std::vector<uint8_t> FieldData;
};

// One directory entry in memory: the 46-byte central entry image, then what follows it.
struct TDirItem {
  uint32_t HeaderSignature = 0;
  uint16_t MadeByVersion = 0;
  uint16_t NeededVersion = 0;
  uint16_t GeneralFlags = 0;
  uint16_t CompressionMethod = 0;
  uint16_t LastModTime = 0;
  uint16_t LastModDate = 0;
  uint32_t DataCrc = 0;
  uint32_t PackedSize = 0;
  uint32_t UnpackedSize = 0;
  uint16_t NameLen = 0;
  uint16_t ExtraLen = 0;
  uint16_t CommentLen = 0;
  uint16_t StartDisk = 0;
  uint16_t InternalAttr = 0;
  uint32_t ExternalAttr = 0;
  uint32_t HeaderOffset = 0;
  static constexpr int ImageSize = 46;

  std::string StoredName;
  std::string ItemComment;
  std::vector<TExtraField> Extras;
  bool HasZip64Field = false;
  uint64_t Zip64UnpackedSize = 0;
  uint64_t Zip64PackedSize = 0;
  uint64_t Zip64HeaderOffset = 0;
  uint32_t Zip64StartDisk = 0;
  // Set by the repair scan when the item defers its sizes to a data descriptor it cannot find.
  bool SizesUnknown = false;
  // The stored name was longer than StoredName may be, which holds its start only.
  bool NameCut = false;
  // Writer side; zero or empty after reading.
  uint8_t IsNewItem = 0;
  TStream* SourceStream = nullptr;
  uint8_t OwnsSourceStream = 0;
  int32_t SourcePosition = 0;
  bool Selected = false;
  uint8_t NewItemMode = 0;
  TXAProcessOperation CurrentOperation = poAdd;

  // Reads the 46-byte image into the first sixteen fields.
  void ParseImage(const uint8_t* p);
  // The effective 64-bit values: the ZIP64 value when the 32-bit field is saturated.
  uint64_t UncompressedSize() const { return UnpackedSize == 0xFFFFFFFF ? Zip64UnpackedSize : UnpackedSize; }
  uint64_t CompressedSize() const { return PackedSize == 0xFFFFFFFF ? Zip64PackedSize : PackedSize; }
  uint64_t LocalHeaderOffset() const { return HeaderOffset == 0xFFFFFFFF ? Zip64HeaderOffset : HeaderOffset; }
  bool IsEncrypted() const { return (GeneralFlags & 1) != 0; }
  // A slash ends a folder's name. The folder attribute alone makes a folder only of an entry
  // without data: one that carries data is a file, written and checked like any other.
  bool IsFolder() const {
    if (!StoredName.empty() && StoredName.back() == '/') return true;
    return (ExternalAttr & 0x10) != 0 && UncompressedSize() == 0 && CompressedSize() == 0;
  }
  // DOS date in the high 16 bits, time in the low 16.
  int32_t DosDateTime() const { return static_cast<int32_t>((uint32_t(LastModDate) << 16) | LastModTime); }
};
