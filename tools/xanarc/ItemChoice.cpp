// Chooses items by the component's own search, one pass for each mask.
#include "tools/xanarc/ItemChoice.h"

#include "archive/Selection.h"
#include "archive/Xanarc.h"
#include "tools/xanarc/Report.h"

namespace {

// Calls Found for each item the mask matches; false when there is none. Besides the component's
// search, the whole stored name counts, as unzip takes it: "docs/*" matches the folder "docs/".
template <typename TFound>
bool ForEachMatch(TXanarc& Archiver, const std::string& Mask, TFound Found) {
  TXAArchiveItem item;
  bool any = false;
  for (bool ok = Archiver.FindFirst(Mask, item, AllItemsSearchAttr, ""); ok; ok = Archiver.FindNext(item)) {
    Found(item.SearchRec.ItemIndex);
    any = true;
  }
  for (int32_t i = 0; i < Archiver.ItemCount(); ++i) {
    if (!MatchWildcards(Archiver.Item(i).Name, Mask, true)) continue;
    Found(i);
    any = true;
  }
  return any;
}

}  // namespace

TItemChoice ChooseItems(TXanarc& Archiver, const std::vector<std::string>& Masks,
                        const std::vector<std::string>& Exclusions) {
  TItemChoice choice;
  const int32_t count = Archiver.ItemCount();
  choice.Chosen.assign(size_t(count), Masks.empty());
  for (const std::string& mask : Masks)
    if (!ForEachMatch(Archiver, mask, [&](int32_t i) { choice.Chosen[i] = true; })) choice.Unmatched.push_back(mask);
  for (const std::string& mask : Exclusions) ForEachMatch(Archiver, mask, [&](int32_t i) { choice.Chosen[i] = false; });
  for (int32_t i = 0; i < count; ++i)
    if (choice.Chosen[i]) choice.Items.push_back(i);
  choice.NothingLeft = count > 0 && choice.Items.empty();
  return choice;
}

uint64_t ChosenSize(const TXanarc& Archiver, const TItemChoice& Choice) {
  uint64_t total = 0;
  for (const int32_t i : Choice.Items) total += Archiver.Item(i).Size;
  return total;
}

std::vector<std::string> MasksOf(const TCommandLine& Args) {
  return std::vector<std::string>(Args.Positional.begin() + 1, Args.Positional.end());
}

bool ReportNoMatch(const TItemChoice& Choice, const std::string& Archive) {
  for (const std::string& mask : Choice.Unmatched) ReportArchiveError(Archive, "no item matches " + mask);
  if (Choice.NothingLeft && Choice.Unmatched.empty()) ReportArchiveError(Archive, "no item is left to select");
  return Choice.NothingLeft || !Choice.Unmatched.empty();
}
