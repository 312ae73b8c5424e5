// Storage of the directory's items: growth, removal and the selection marks of a run.
#include <algorithm>

#include "archive/internal/DirManager.h"
#include "archive/XAExcept.h"
#include "platform/Stream.h"

namespace {

// Frees what an item owns and leaves a cleared slot.
void ReleaseItem(TDirItem& Item) {
  // A slot frees its source stream only when it owns it. A cleared slot owns nothing, so releasing
  // it twice frees nothing the second time.
  if (Item.OwnsSourceStream) delete Item.SourceStream;
  Item = TDirItem{};
}

}  // namespace

void TXADirArray::SetCount(int32_t n) {
  n = std::max(n, 0);
  if (n > FCapacity) {
    // Each growth doubles the step, up to MaxGrowStep. If the grown capacity is still below n,
    // capacity becomes n exactly.
    FGrowStep = std::min(FGrowStep * 2, MaxGrowStep);
    const int64_t grown = int64_t(FCapacity) + FGrowStep;
    FCapacity = grown > n ? int32_t(grown) : n;
    Slots.resize(size_t(FCapacity));
  } else if (n == 0) {
    for (TDirItem& item : Slots) ReleaseItem(item);
    Slots = {};
    FCapacity = 0;
  }
  FCount = n;
}

void TXADirArray::Clear() {
  // Only slots below the count are released. Capacity is kept for reuse.
  for (int32_t i = 0; i < FCount; ++i) ReleaseItem(Slots[size_t(i)]);
  FCount = 0;
}

void TXADirArray::GetItem(int32_t i, TDirItem& Item) const {
  if (i < 0 || i >= FCount) throw EXAException(neItemCopyIndex, nullptr);
  // Item receives a plain copy of the slot, including its ownership mark.
  Item = Slots[size_t(i)];
}

TDirItem& TXADirArray::ItemPtr(int32_t i) {
  if (i < 0 || i >= FCount) throw EXAException(neItemAccessIndex, nullptr);
  return Slots[size_t(i)];
}

const TDirItem& TXADirArray::ItemPtr(int32_t i) const {
  if (i < 0 || i >= FCount) throw EXAException(neItemAccessIndex, nullptr);
  return Slots[size_t(i)];
}

void TXADirArray::SetItem(int32_t i, const TDirItem& Item) {
  if (i < 0 || i >= FCount) throw EXAException(neItemStoreIndex, nullptr);
  TDirItem& slot = Slots[size_t(i)];
  ReleaseItem(slot);
  slot = Item;
  slot.OwnsSourceStream = 0;  // the source keeps its stream; one owner frees it
}

void TXADirArray::Delete(int32_t i) {
  if (i < 0 || i >= FCount) throw EXAException(neItemDeleteIndex, nullptr);
  ReleaseItem(Slots[size_t(i)]);
  // The cleared slot moves to the end, past the new count, and the items after it keep their
  // order.
  std::rotate(Slots.begin() + i, Slots.begin() + i + 1, Slots.begin() + FCount);
  --FCount;
}

void TXADirArray::AssignItems(const TXADirArray& Other) {
  Clear();
  SetCount(Other.Count());
  // SetItem clears each copy's ownership mark, so Other's streams stay freed only by Other.
  for (int32_t i = 0; i < Other.Count(); ++i) SetItem(i, Other.ItemPtr(i));
}

void TXADirArray::ClearSelection() {
  for (int32_t i = 0; i < FCount; ++i) Slots[size_t(i)].Selected = false;
}
