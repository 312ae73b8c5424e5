// Where each item's data may run, from the directory sorted once by local header offset.
#include "archive/internal/ItemRanges.h"

#include <algorithm>
#include <tuple>

#include "archive/internal/DirManager.h"

namespace {

uint64_t SaturatingSum(uint64_t A, uint64_t B) { return B > UINT64_MAX - A ? UINT64_MAX : A + B; }

}  // namespace

TItemRanges::TItemRanges(const TXADirArray& Items, bool AIsZip64, bool ASingleVolume, int64_t ADirectoryStart)
    : IsZip64(AIsZip64), SingleVolume(ASingleVolume), DirectoryStart(ADirectoryStart) {
  for (int32_t i = 0; i < Items.Count(); ++i) {
    const TDirItem& item = Items.ItemPtr(i);
    const uint64_t header = item.LocalHeaderOffset();
    // The local header's name and extra field may differ from the directory's: count neither.
    const uint64_t end = SaturatingSum(SaturatingSum(header, TLocalHeader::Size), item.CompressedSize());
    Ranges.push_back({VolumeOf(item), header, end});
  }
  std::sort(Ranges.begin(), Ranges.end(), Before);
  for (size_t i = 1; i < Ranges.size(); ++i)
    if (Ranges[i].Volume == Ranges[i - 1].Volume) Ranges[i].Reach = std::max(Ranges[i].Reach, Ranges[i - 1].Reach);
}

bool TItemRanges::IsClear(const TDirItem& Item, int64_t DataStart, int64_t DataSize) const {
  if (DataStart < 0 || DataSize < 0) return false;
  const TRange key{VolumeOf(Item), Item.LocalHeaderOffset(), 0};
  const auto [first, last] = std::equal_range(Ranges.begin(), Ranges.end(), key, Before);
  if (last - first != 1) return false;
  if (first != Ranges.begin() && std::prev(first)->Volume == key.Volume && std::prev(first)->Reach > key.Header)
    return false;
  uint64_t limit = UINT64_MAX;
  if (last != Ranges.end() && last->Volume == key.Volume) limit = last->Header;
  if (SingleVolume) limit = std::min(limit, uint64_t(std::max<int64_t>(DirectoryStart, 0)));
  return uint64_t(DataStart) <= limit && uint64_t(DataSize) <= limit - uint64_t(DataStart);
}

// A single file has one volume whatever its entries claim.
uint32_t TItemRanges::VolumeOf(const TDirItem& Item) const {
  if (SingleVolume) return 0;
  return IsZip64 ? Item.Zip64StartDisk : Item.StartDisk;
}

bool TItemRanges::Before(const TRange& A, const TRange& B) {
  return std::tie(A.Volume, A.Header) < std::tie(B.Volume, B.Header);
}
