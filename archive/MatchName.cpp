// Whether an item answers a search: its name against the mask by the Windows dot rules, its attributes.
#include "archive/Selection.h"

#include "archive/internal/StoredNameParts.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

bool EndsWithDot(std::string_view Text) { return !Text.empty() && Text.back() == '.'; }

std::string PatternOf(const std::string& Mask) {
  const size_t at = Mask.find("*.*");
  std::string pattern(Mask, 0, at);
  if (at != std::string::npos) pattern.append(1, '*').append(Mask, at + 3);
  if (EndsWithDot(Mask)) pattern.pop_back();
  return pattern;
}

}  // namespace

TNameMask::TNameMask(const std::string& Mask)
    : Pattern(PatternOf(Mask)), Empty(Mask.empty()), NoExtension(EndsWithDot(Mask)) {}

bool TNameMask::Matches(std::string_view Name) const {
  if (Empty || Name.empty()) return false;
  const std::string_view name = EndsWithDot(Name) ? Name.substr(0, Name.size() - 1) : Name;
  if (!MatchWildcards(name, Pattern, true)) return false;
  if (!NoExtension) return true;
  const std::string ext = ExtractFileExt(WithPathDelims(std::string(Name)));
  return ext.empty() || ext == ".";
}

bool MatchName(const std::string& Name, const std::string& Mask) { return TNameMask(Mask).Matches(Name); }

// Only hidden, system, volume label and directory can exclude an item.
bool ItemAttrMatches(uint32_t ItemAttr, uint32_t SearchAttr) {
  constexpr uint32_t Excluding = faHidden | faSysFile | faVolumeID | faDirectory;
  return (ItemAttr & ~SearchAttr & Excluding) == 0;
}
