// Rebuilding a directory from the local headers when the central directory is missing or broken.
#include <algorithm>
#include <string>

#include "archive/DirManager.h"
#include "archive/ForwardScanner.h"
#include "archive/LittleEndian.h"
#include "archive/XAExcept.h"
#include "platform/Stream.h"

namespace {

constexpr int64_t ScanWindow = 65535;
constexpr int64_t DescriptorSize = 16;
constexpr uint16_t MaxRecoveredExtraLen = 260;
constexpr uint16_t DataDescriptorFlag = 0x0008;
constexpr uint16_t Utf8NameFlag = 0x0800;

int64_t LocalHeaderAt(TForwardScanner& Scanner, int64_t Size, int64_t From) {
  const int64_t q = Scanner.Find(From);
  return q >= 0 && Size - q >= TLocalHeader::Size ? q : -1;
}

bool DataDescriptorAt(TForwardScanner& Scanner, int64_t Size, int64_t From, uint8_t (&Descriptor)[16]) {
  const int64_t q = Scanner.Find(From);
  return q >= 0 && Size - q >= DescriptorSize && Scanner.ReadAt(q, Descriptor, DescriptorSize);
}

TDirItem ItemFromLocalHeader(const TLocalHeader& Header, int64_t Position) {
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
  const bool emptyFile = Header.UnpackedSize == 0 && (Header.GeneralFlags & DataDescriptorFlag) == 0;
  item.ExternalAttr = emptyFile ? 0x10 : 0x20;
  item.HeaderOffset = uint32_t(Position);
  return item;
}

}  // namespace

int64_t TXADirManager::FindLocalHeader(int64_t From) {
  TForwardScanner scanner(Stream(), SigLocalHeader, ScanWindow);
  return LocalHeaderAt(scanner, Stream().Size(), From);
}

bool TXADirManager::FindDataDescriptor(int64_t From, uint8_t (&Descriptor)[16]) {
  TForwardScanner scanner(Stream(), SigDataDescriptor, ScanWindow);
  return DataDescriptorAt(scanner, Stream().Size(), From, Descriptor);
}

void TXADirManager::RecoverFromLocalHeaders(bool OemFileNames) {
  TStream& s = Stream();
  TForwardScanner headers(s, SigLocalHeader, ScanWindow);
  TForwardScanner descriptors(s, SigDataDescriptor, ScanWindow);
  const int64_t size = s.Size();
  int64_t q = LocalHeaderAt(headers, size, 0);
  if (q < 0) throw EXAException(neNoLocalHeader, nullptr);
  for (; q >= 0; q = LocalHeaderAt(headers, size, q + 4)) {
    uint8_t image[TLocalHeader::Size];
    if (!headers.ReadAt(q, image, TLocalHeader::Size)) throw EReadError("Stream read error");
    TLocalHeader header;
    header.Parse(image);
    if (int64_t(header.PackedSize) >= size || header.ExtraLen > MaxRecoveredExtraLen) continue;

    TDirItem item = ItemFromLocalHeader(header, q);
    const int64_t nameLen = std::min<int64_t>(header.NameLen, 999);
    if (nameLen > 0 && size - (q + TLocalHeader::Size) >= nameLen) {
      std::string raw(size_t(nameLen), '\0');
      if (!headers.ReadAt(q + TLocalHeader::Size, raw.data(), nameLen)) throw EReadError("Stream read error");
      item.StoredName = ApplyNameRule(raw, OemFileNames, (header.GeneralFlags & Utf8NameFlag) != 0);
    }
    uint8_t descriptor[DescriptorSize];
    if ((header.GeneralFlags & DataDescriptorFlag) != 0) {
      item.SizesUnknown = !DataDescriptorAt(descriptors, size, q, descriptor);
      if (!item.SizesUnknown) {
        item.DataCrc = Get32(descriptor + 4);
        item.PackedSize = Get32(descriptor + 8);
        item.UnpackedSize = Get32(descriptor + 12);
      }
    }
    const int32_t index = Items.Count();
    Items.SetCount(index + 1);
    Items.ItemPtr(index) = std::move(item);
  }
}
