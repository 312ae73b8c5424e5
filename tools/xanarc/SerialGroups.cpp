#include "tools/xanarc/SerialGroups.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "platform/FileNameRules.h"

namespace {

// The folder keys along a name, its own key last, each component in the form the file system
// compares it by; components that fold to nothing (".", "a//b") drop out.
std::vector<std::string> PathKeys(const std::string& Name) {
  std::vector<std::string> keys;
  std::string key;
  size_t start = 0;
  while (start <= Name.size()) {
    const size_t end = std::min(Name.find_first_of("/\\", start), Name.size());
    const std::string component = FileNameFoldKey(Name.substr(start, end - start));
    start = end + 1;
    if (component.empty()) continue;
    key += (key.empty() ? "" : "/") + component;
    keys.push_back(key);
  }
  return keys;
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
  std::vector<std::vector<std::string>> keys;
  std::unordered_set<std::string> fileKeys;
  for (const TStoredItem& item : Items) {
    keys.push_back(PathKeys(item.Name));
    if (!item.IsFolder && !keys.back().empty()) fileKeys.insert(keys.back().back());
  }
  // Folders shared by many items are no conflict; a path that some item takes as its file joins
  // every item that touches it.
  TUnion groups(Items.size());
  std::unordered_map<std::string, int32_t> firstUser;
  for (int32_t i = 0; i < int32_t(Items.size()); ++i) {
    for (const std::string& key : keys[i]) {
      if (!fileKeys.count(key)) continue;
      const auto [user, first] = firstUser.emplace(key, i);
      if (!first) groups.Join(user->second, i);
    }
  }
  std::vector<int32_t> roots(Items.size());
  for (int32_t i = 0; i < int32_t(Items.size()); ++i) roots[i] = groups.Find(i);
  return roots;
}
