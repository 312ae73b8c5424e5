// Choosing items by mask and attributes, and the record that describes each item found.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct TInternalSearchRec {
  int32_t ItemIndex = 0;
  char Mask[260] = {};  // normalised mask, NUL-terminated
  uint32_t SearchAttr = 0;
  std::string ExclusionMask;
};

// A search's mask made ready for matching, kept beside the record so that FindNext need not parse it again.
struct TPreparedSearch;

// The found-item record of FindFirst and FindNext.
struct TXAArchiveItem {
  std::string FileName;
  std::string FolderPath;
  int64_t CompressedSize = 0;
  int64_t UncompressedSize = 0;
  double CompressionRatio = 0;
  bool Encrypted = false;
  uint16_t FileDate = 0;
  uint16_t FileTime = 0;
  uint32_t Crc32 = 0;
  uint32_t ExternalAttributes = 0;
  std::string Comment;
  TInternalSearchRec SearchRec;
  std::shared_ptr<const TPreparedSearch> Prepared;
};

bool MatchWildcards(const char* Name, const char* Pattern, bool IgnoreCase);
bool MatchWildcards(std::string_view Name, std::string_view Pattern, bool IgnoreCase);
bool MatchName(const std::string& Name, const std::string& Mask);

// A mask made ready once for the names of a whole search; Matches(Name) is MatchName(Name, Mask).
class TNameMask {
public:
  explicit TNameMask(const std::string& Mask);
  bool Matches(std::string_view Name) const;

private:
  std::string Pattern;
  bool Empty;
  bool NoExtension;
};
bool ItemAttrMatches(uint32_t ItemAttr, uint32_t SearchAttr);
