// Star and question-mark matching in time bounded by name length times pattern length.
#include <algorithm>
#include <cstring>
#include <vector>

#include "archive/internal/CaseTables.h"
#include "archive/Selection.h"

namespace {

constexpr std::string_view AnyName = "*.*";
// Names up to this length keep their two columns on the stack: a search tests every item.
constexpr size_t StackColumn = 1024;

}  // namespace

// The matcher's rule is recursive (a star tries every start of a non-empty rest of the name, and
// "*.*" right after a star matches any such rest); evaluated column by column from the end of
// the pattern, it takes time proportional to name length times pattern length.
bool MatchWildcards(std::string_view Name, std::string_view Pattern, bool IgnoreCase) {
  if (Pattern == AnyName || Pattern == "*") return true;
  const size_t n = Name.size();
  const size_t p = Pattern.size();
  const CaseTables& tables = CaseTables::Process();
  auto same = [&](char a, char b) { return a == b || (IgnoreCase && tables.SameIgnoringCase(a, b)); };

  uint8_t stack[2 * StackColumn];
  std::vector<uint8_t> heap;
  uint8_t* next = stack;
  uint8_t* cur = stack + StackColumn;
  if (n + 1 > StackColumn) {
    heap.resize(2 * (n + 1));
    next = heap.data();
    cur = heap.data() + n + 1;
  }
  // next[i]: the rest of the name from i matches the pattern from j + 1.
  std::fill(next, next + n + 1, 0);
  next[n] = 1;  // empty pattern matches only an empty name
  for (size_t j = p; j-- > 0;) {
    const char c = Pattern[j];
    if (j == p - 1 && c == '*') {
      std::fill(cur, cur + n + 1, 1);
    } else if (c == '*') {
      const bool anyRest = Pattern.substr(j + 1) == AnyName;
      uint8_t later = 0;  // some k in [i, n) with the rest from k matching after the star
      cur[n] = 0;
      for (size_t i = n; i-- > 0;) {
        later |= anyRest ? 1 : next[i];
        cur[i] = later;
      }
    } else {
      cur[n] = 0;
      for (size_t i = 0; i < n; ++i) cur[i] = (c == '?' || same(Name[i], c)) ? next[i + 1] : 0;
    }
    std::swap(cur, next);
  }
  return next[0] != 0;
}

bool MatchWildcards(const char* Name, const char* Pattern, bool IgnoreCase) {
  return MatchWildcards(std::string_view(Name), std::string_view(Pattern), IgnoreCase);
}
