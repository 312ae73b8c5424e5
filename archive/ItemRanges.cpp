// Where each item's data may run, from the directory sorted once by local header offset.
#include "archive/internal/ItemRanges.h"

#include <algorithm>
#include <tuple>

#include "archive/internal/DirManager.h"

namespace {

uint64_t SaturatingSum(uint64_t A, uint64_t B) { return B > UINT64_MAX - A ? UINT64_MAX : A + B; }

}  // namespace

TItemRanges::TItemRanges(const TXADirArray& AItems, bool AIsZip64, bool ASingleVolume, int64_t ADirectoryStart)
    : Items(AItems), IsZip64(AIsZip64), SingleVolume(ASingleVolume), DirectoryStart(ADirectoryStart) {
  for (int32_t i = 0; i < Items.Count(); ++i) {
    const TDirItem& item = Items.ItemPtr(i);
    const uint64_t header = item.LocalHeaderOffset();
    // The local header's name and extra field may differ from the directory's: count neither.
    const uint64_t end = SaturatingSum(SaturatingSum(header, TLocalHeader::Size), item.CompressedSize());
    Ranges.push_back({VolumeOf(item), header, end, i, i});
  }
  std::stable_sort(Ranges.begin(), Ranges.end(), Before);
  for (size_t i = 1; i < Ranges.size(); ++i) {
    const TRange& earlier = Ranges[i - 1];
    if (Ranges[i].Volume != earlier.Volume || earlier.Reach <= Ranges[i].Reach) continue;
    Ranges[i].Reach = earlier.Reach;
    Ranges[i].ReachedBy = earlier.ReachedBy;
  }
}

std::optional<int32_t> TItemRanges::Overlapped(const TDirItem& Item, int64_t DataStart, int64_t DataSize) const {
  if (DataStart < 0 || DataSize < 0) return Directory;
  const TRange key{VolumeOf(Item), Item.LocalHeaderOffset(), 0, 0, 0};
  const auto [first, last] = std::equal_range(Ranges.begin(), Ranges.end(), key, Before);
  // Entries that share one local header: the other is the first that is not this item by name.
  if (last - first != 1) {
    for (auto other = first; other != last; ++other)
      if (Items.ItemPtr(other->Index).StoredName != Item.StoredName) return other->Index;
    return first == last ? Directory : first->Index;
  }
  if (first != Ranges.begin() && std::prev(first)->Volume == key.Volume && std::prev(first)->Reach > key.Header)
    return std::prev(first)->ReachedBy;
  uint64_t limit = UINT64_MAX;
  std::optional<int32_t> limitedBy;
  if (last != Ranges.end() && last->Volume == key.Volume) {
    limit = last->Header;
    limitedBy = last->Index;
  }
  if (SingleVolume && uint64_t(std::max<int64_t>(DirectoryStart, 0)) < limit) {
    limit = uint64_t(std::max<int64_t>(DirectoryStart, 0));
    limitedBy = Directory;
  }
  if (uint64_t(DataStart) <= limit && uint64_t(DataSize) <= limit - uint64_t(DataStart)) return std::nullopt;
  return limitedBy.value_or(Directory);
}

// A single file has one volume whatever its entries claim.
uint32_t TItemRanges::VolumeOf(const TDirItem& Item) const {
  if (SingleVolume) return 0;
  return IsZip64 ? Item.Zip64StartDisk : Item.StartDisk;
}

bool TItemRanges::Before(const TRange& A, const TRange& B) {
  return std::tie(A.Volume, A.Header) < std::tie(B.Volume, B.Header);
}
