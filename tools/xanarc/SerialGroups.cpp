#include "tools/xanarc/SerialGroups.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "platform/FileNameRules.h"

namespace {

// A name in the form the file system compares it by (components folded by FileNameFoldKey,
// joined by "/"; those that fold to nothing, as "." or "a//b", drop out), with the end of each
// component: the keys of the folders along the name are its prefixes, its own key the whole.
struct TPathKey {
  std::string Text;
  std::vector<uint32_t> Ends;
  std::string_view Prefix(size_t Component) const { return std::string_view(Text).substr(0, Ends[Component]); }
};

TPathKey PathKeyOf(const std::string& Name) {
  TPathKey key;
  size_t start = 0;
  while (start <= Name.size()) {
    const size_t end = std::min(Name.find_first_of("/\\", start), Name.size());
    const std::string component = FileNameFoldKey(Name.substr(start, end - start));
    start = end + 1;
    if (component.empty()) continue;
    if (!key.Text.empty()) key.Text += '/';
    key.Text += component;
    key.Ends.push_back(uint32_t(key.Text.size()));
  }
  return key;
}

class TUnion {
public:
  explicit TUnion(size_t Count) : Parent(Count) { std::iota(Parent.begin(), Parent.end(), 0); }
  int32_t Find(int32_t Item) {
    while (Parent[Item] != Item) Item = Parent[Item] = Parent[Parent[Item]];
    return Item;
  }
  // The group keeps its earliest item as its root.
  void Join(int32_t A, int32_t B) {
    A = Find(A), B = Find(B);
    if (A != B) Parent[std::max(A, B)] = std::min(A, B);
  }

private:
  std::vector<int32_t> Parent;
};

}  // namespace

std::vector<int32_t> SerialGroups(const std::vector<TStoredItem>& Items) {
  std::vector<TPathKey> keys;
  keys.reserve(Items.size());
  for (const TStoredItem& item : Items) keys.push_back(PathKeyOf(item.Name));
  // The first item that takes each path as its file; later ones join it at once.
  TUnion groups(Items.size());
  std::unordered_map<std::string_view, int32_t> fileOwner;
  fileOwner.reserve(Items.size());
  for (int32_t i = 0; i < int32_t(Items.size()); ++i) {
    if (Items[i].IsFolder || keys[i].Ends.empty()) continue;
    const auto [owner, first] = fileOwner.emplace(keys[i].Text, i);
    if (!first) groups.Join(owner->second, i);
  }
  // Folders shared by many items are no conflict; one that is some item's file joins every item
  // whose path goes through it, as does a folder item at that path.
  for (int32_t i = 0; i < int32_t(Items.size()); ++i) {
    const size_t through = keys[i].Ends.size() - (Items[i].IsFolder || keys[i].Ends.empty() ? 0 : 1);
    for (size_t component = 0; component < through; ++component) {
      const auto owner = fileOwner.find(keys[i].Prefix(component));
      if (owner != fileOwner.end()) groups.Join(owner->second, i);
    }
  }
  std::vector<int32_t> roots(Items.size());
  for (int32_t i = 0; i < int32_t(Items.size()); ++i) roots[i] = groups.Find(i);
  return roots;
}
