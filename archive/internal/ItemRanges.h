// Refusing zip bombs: no item may decode bytes that belong to another item or to the directory.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

class TXADirArray;
struct TDirItem;

// The items' local headers sorted once by volume and offset. Zip bombs multiply their output by
// pointing several entries at one item's data or by letting one item's data hold the next items;
// an item whose data overlap another item's or the central directory is not decoded.
class TItemRanges {
public:
  TItemRanges(const TXADirArray& Items, bool IsZip64, bool SingleVolume, int64_t DirectoryStart);
  static constexpr int32_t Directory = -1;
  // What Item's data, DataSize bytes from DataStart (just past its local header), run into:
  // nothing, the index of another item, or (on a single volume) the central Directory. A
  // negative size is data that would begin inside the directory.
  std::optional<int32_t> Overlapped(const TDirItem& Item, int64_t DataStart, int64_t DataSize) const;

private:
  struct TRange {
    uint32_t Volume;
    uint64_t Header;
    // How far the data of this item or an earlier one on its volume reach at least, and the
    // item that reaches that far.
    uint64_t Reach;
    int32_t Index;
    int32_t ReachedBy;
  };
  uint32_t VolumeOf(const TDirItem& Item) const;
  static bool Before(const TRange& A, const TRange& B);

  const TXADirArray& Items;
  bool IsZip64;
  bool SingleVolume;
  int64_t DirectoryStart;
  std::vector<TRange> Ranges;
};
