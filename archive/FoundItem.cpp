// What a search reports about one item: its name parts, sizes, ratio and stored attributes.
#include "archive/internal/FoundItem.h"

#include "archive/internal/StoredNameParts.h"
#include "platform/Paths.h"

namespace {

// Share of the uncompressed size saved; an item that grew saved nothing.
double CompressionRatioOf(int64_t Compressed, int64_t Uncompressed) {
  if (Uncompressed <= 0) return 100.0;
  const double ratio = (1.0 - double(Compressed) / double(Uncompressed)) * 100.0;
  return ratio < 0 ? 0.0 : ratio;
}

}  // namespace

void FillFoundItem(const TDirItem& Entry, int32_t Index, TXAArchiveItem& Item) {
  // The parts of the reported name, assigned in place: a search fills one record per item.
  std::string_view reported = Entry.StoredName;
  if (!reported.empty() && (reported.back() == '/' || reported.back() == PathDelim)) reported.remove_suffix(1);
  const size_t split = LastPartStart(reported);
  Item.FileName.assign(reported.substr(split));
  Item.FolderPath.assign(reported.substr(0, split));
  for (char& c : Item.FolderPath)
    if (c == '/') c = PathDelim;
  Item.CompressedSize = static_cast<int64_t>(Entry.CompressedSize());
  Item.UncompressedSize = static_cast<int64_t>(Entry.UncompressedSize());
  Item.CompressionRatio = CompressionRatioOf(Item.CompressedSize, Item.UncompressedSize);
  Item.Encrypted = Entry.IsEncrypted();
  Item.FileDate = Entry.LastModDate;
  Item.FileTime = Entry.LastModTime;
  Item.Crc32 = Entry.DataCrc;
  Item.ExternalAttributes = Entry.ExternalAttr;
  Item.Comment = Entry.ItemComment;
  Item.SearchRec.ItemIndex = Index;
}
