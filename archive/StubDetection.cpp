// Finding the program in front of a self-extracting archive, so offsets can be corrected for it.
#include <algorithm>
#include <string>

#include "archive/internal/DirManager.h"
#include "archive/internal/ForwardScanner.h"
#include "platform/Stream.h"

namespace {

constexpr int64_t StubScanWindow = 10000;
constexpr uint16_t FlagDataDescriptor = 1 << 3;

bool NoDataFields(uint32_t Crc, uint32_t Packed, uint32_t Unpacked) { return Crc == 0 && Packed == 0 && Unpacked == 0; }

// A streamed item's local header carries zero CRC and sizes (they follow its data), and every
// empty item or folder has the same ones: then the name's length must also agree. Sizes the
// header saturates are read from its ZIP64 record.
bool SameData(const TDirItem& Local, const TDirItem& Item) {
  const bool same = Local.DataCrc == Item.DataCrc && Local.CompressedSize() == Item.CompressedSize() &&
                    Local.UncompressedSize() == Item.UncompressedSize();
  const bool noData = NoDataFields(Local.DataCrc, Local.PackedSize, Local.UnpackedSize);
  const bool streamed = (Local.GeneralFlags & FlagDataDescriptor) != 0 && noData;
  if (!same && !streamed) return false;
  return Local.NameLen == Item.NameLen || !noData;
}

// Whether a whole local header, name and extra field included, at Position describes the same
// data as Item.
bool LocalHeaderMatches(TStream& Stream, int64_t Position, const TDirItem& Item) {
  const int64_t size = Stream.Size();
  if (Position < 0 || size - Position < TLocalHeader::Size) return false;
  uint8_t image[TLocalHeader::Size];
  Stream.SetPosition(Position);
  if (Stream.Read(image, TLocalHeader::Size) != TLocalHeader::Size) return false;
  TLocalHeader header;
  header.Parse(image);
  if (header.Signature != SigLocalHeader) return false;
  if (size - Position - TLocalHeader::Size < int64_t(header.NameLen) + header.ExtraLen) return false;
  std::string extra(header.ExtraLen, '\0');
  Stream.SetPosition(Position + TLocalHeader::Size + header.NameLen);
  if (Stream.Read(extra.data(), header.ExtraLen) != header.ExtraLen) return false;
  const TDirItem local = LocalHeaderItem(header, extra);
  return local.NeededVersion == Item.NeededVersion && local.CompressionMethod == Item.CompressionMethod &&
         local.LastModTime == Item.LastModTime && local.LastModDate == Item.LastModDate && SameData(local, Item);
}

}  // namespace

void TXADirManager::DetectStubSize(int64_t EndPosition) {
  // An empty directory has nothing to anchor on: everything before the end is stub.
  if (Items.Count() == 0) {
    StubSize = EndPosition;
    return;
  }
  const TDirItem& first = Items.ItemPtr(0);
  const int64_t saved = Stream().Position();
  // Local headers lie before the directory: an archive in the comment is no part of this one.
  const uint64_t limit = uint64_t(DirectoryStart > 0 ? DirectoryStart : Stream().Size());
  const uint64_t recorded = first.LocalHeaderOffset();
  if (recorded < limit && LocalHeaderMatches(Stream(), int64_t(recorded), first)) {
    // Where the archive proper begins when its offsets stand: at its first local header, which
    // need not be item 0's when the directory lists the items in another order.
    StubSize = int64_t(LowestHeaderOffset);
    Stream().SetPosition(saved);
    return;
  }
  TForwardScanner scanner(Stream(), SigLocalHeader, StubScanWindow);
  uint64_t start = recorded;
  while (start < limit) {
    const int64_t q = scanner.Find(int64_t(start));
    if (q < 0 || uint64_t(q) >= limit) break;
    if (LocalHeaderMatches(Stream(), q, first)) {
      // The stub is what the offsets leave out, so item 0 need not be the first local header.
      StubSize = q - int64_t(recorded);
      OffsetsCountTheStub = false;
      break;
    }
    start = uint64_t(q) + 1;
  }
  Stream().SetPosition(saved);
}

// Offsets count the stub unless item 0's local header was found only further on. Comparing an
// offset with the stub's length instead takes a short stub before folders and empty items for
// absolute offsets.
bool TXADirManager::OffsetsAreAbsolute() const { return OffsetsCountTheStub; }

// Folder entries move too: `test` reads their local headers. Offsets moved past 32 bits go to
// the item's ZIP64 value, as a saturated one is read from there.
void TXADirManager::ApplyStubSize() {
  for (int32_t i = 0; i < Items.Count(); ++i) {
    TDirItem& item = Items.ItemPtr(i);
    const uint64_t moved = item.LocalHeaderOffset() + uint64_t(StubSize);
    if (item.HeaderOffset != 0xFFFFFFFF && moved < 0xFFFFFFFF) {
      item.HeaderOffset = uint32_t(moved);
      continue;
    }
    item.HeaderOffset = 0xFFFFFFFF;
    item.Zip64HeaderOffset = moved;
  }
}
