// Rebuilding a directory from the local headers when the central directory is missing or broken.
#include <string>

#include "archive/internal/DirManager.h"
#include "archive/internal/ForwardScanner.h"
#include "archive/internal/LittleEndian.h"
#include "archive/XAExcept.h"
#include "platform/Stream.h"

namespace {

constexpr int64_t ScanWindow = 65535;
constexpr int64_t DescriptorSize = 16;
// After an item whose local header has a ZIP64 record, the descriptor's sizes take 8 bytes each.
constexpr int64_t Zip64DescriptorSize = 24;
constexpr uint16_t MaxRecoveredExtraLen = 260;
constexpr uint16_t DataDescriptorFlag = 0x0008;

int64_t LocalHeaderAt(TForwardScanner& Scanner, int64_t Size, int64_t From) {
  const int64_t q = Scanner.Find(From);
  return q >= 0 && Size - q >= TLocalHeader::Size ? q : -1;
}

bool DataDescriptorAt(TForwardScanner& Scanner, int64_t Size, int64_t From, uint8_t* Descriptor, int64_t Length) {
  const int64_t q = Scanner.Find(From);
  return q >= 0 && Size - q >= Length && Scanner.ReadAt(q, Descriptor, Length);
}

// Takes an item's CRC-32 and sizes from the data descriptor that follows its data; false when
// there is none to read.
bool TakeDataDescriptor(TForwardScanner& Scanner, int64_t Size, int64_t From, TDirItem& Item) {
  const bool zip64 = Item.HasZip64Field;
  uint8_t descriptor[Zip64DescriptorSize];
  if (!DataDescriptorAt(Scanner, Size, From, descriptor, zip64 ? Zip64DescriptorSize : DescriptorSize)) return false;
  Item.DataCrc = Get32(descriptor + 4);
  if (!zip64) {
    Item.PackedSize = Get32(descriptor + 8);
    Item.UnpackedSize = Get32(descriptor + 12);
    return true;
  }
  Item.PackedSize = Item.UnpackedSize = 0xFFFFFFFF;
  Item.Zip64PackedSize = Get64(descriptor + 8);
  Item.Zip64UnpackedSize = Get64(descriptor + 16);
  return true;
}

void SetHeaderOffset(TDirItem& Item, int64_t Position) {
  if (Position < 0xFFFFFFFF) {
    Item.HeaderOffset = uint32_t(Position);
    return;
  }
  Item.HeaderOffset = 0xFFFFFFFF;
  Item.Zip64HeaderOffset = uint64_t(Position);
}

}  // namespace

TDirItem LocalHeaderItem(const TLocalHeader& Header, const std::string& Extra) {
  TDirItem item;
  item.HeaderSignature = Header.Signature;
  item.MadeByVersion = Header.NeededVersion;
  item.NeededVersion = Header.NeededVersion;
  item.GeneralFlags = Header.GeneralFlags;
  item.CompressionMethod = Header.CompressionMethod;
  item.LastModTime = Header.LastModTime;
  item.LastModDate = Header.LastModDate;
  item.DataCrc = Header.DataCrc;
  item.PackedSize = Header.PackedSize;
  item.UnpackedSize = Header.UnpackedSize;
  item.NameLen = Header.NameLen;
  item.ExtraLen = Header.ExtraLen;
  ParseExtraField(item, reinterpret_cast<const uint8_t*>(Extra.data()), Extra.size());
  return item;
}

int64_t TXADirManager::FindLocalHeader(int64_t From) {
  TForwardScanner scanner(Stream(), SigLocalHeader, ScanWindow);
  return LocalHeaderAt(scanner, Stream().Size(), From);
}

bool TXADirManager::FindDataDescriptor(int64_t From, uint8_t (&Descriptor)[16]) {
  TForwardScanner scanner(Stream(), SigDataDescriptor, ScanWindow);
  return DataDescriptorAt(scanner, Stream().Size(), From, Descriptor, DescriptorSize);
}

// Every header whose name and extra field can be read becomes an item, also one whose data run
// past the end: a cut archive lists its cut item, which then fails. A header inside the data of
// an item that lies whole in the file (a stored archive, say) belongs to those data, not to the
// archive.
void TXADirManager::RecoverFromLocalHeaders(bool OemFileNames) {
  TStream& s = Stream();
  TForwardScanner headers(s, SigLocalHeader, ScanWindow);
  TForwardScanner descriptors(s, SigDataDescriptor, ScanWindow);
  const int64_t size = s.Size();
  int64_t wholeDataEnd = 0;
  for (int64_t q = LocalHeaderAt(headers, size, 0); q >= 0; q = LocalHeaderAt(headers, size, q + 4)) {
    if (q < wholeDataEnd) continue;
    uint8_t image[TLocalHeader::Size];
    if (!headers.ReadAt(q, image, TLocalHeader::Size)) throw EReadError("Stream read error");
    TLocalHeader header;
    header.Parse(image);
    const int64_t nameStart = q + TLocalHeader::Size;
    const int64_t dataStart = nameStart + header.NameLen + header.ExtraLen;
    if (header.ExtraLen > MaxRecoveredExtraLen || dataStart > size) continue;

    std::string raw(header.NameLen, '\0');
    std::string extra(header.ExtraLen, '\0');
    if (!headers.ReadAt(nameStart, raw.data(), header.NameLen) ||
        !headers.ReadAt(nameStart + header.NameLen, extra.data(), header.ExtraLen))
      throw EReadError("Stream read error");
    TDirItem item = LocalHeaderItem(header, extra);
    SetLocalHeaderName(item, raw, OemFileNames);
    item.ExternalAttr = !item.StoredName.empty() && item.StoredName.back() == '/' ? 0x10 : 0x20;
    SetHeaderOffset(item, q);
    if ((header.GeneralFlags & DataDescriptorFlag) != 0)
      item.SizesUnknown = !TakeDataDescriptor(descriptors, size, q, item);
    const uint64_t packed = item.CompressedSize();
    if (!item.SizesUnknown && packed <= uint64_t(size - dataStart)) wholeDataEnd = dataStart + int64_t(packed);
    const int32_t index = Items.Count();
    Items.SetCount(index + 1);
    Items.ItemPtr(index) = std::move(item);
  }
  // Nothing that can be read as an item: no archive at all, rather than an empty one.
  if (Items.Count() == 0) throw EXAException(neNoLocalHeader, nullptr);
}
