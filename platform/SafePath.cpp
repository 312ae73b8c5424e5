// Keeping every extracted item inside the base folder, whatever its stored name says.
#include "platform/SafePath.h"

#include <algorithm>
#include <cctype>

#include "platform/FileNameRules.h"
#include "platform/Paths.h"

namespace {

bool IsDelimiter(char c) { return c == '/' || c == '\\'; }

bool HasDrive(const std::string& Name) {
  return Name.size() >= 2 && std::isalpha(static_cast<unsigned char>(Name[0])) && Name[1] == ':';
}

bool HasParentComponent(const std::string& Name) {
  size_t start = 0;
  while (start <= Name.size()) {
    size_t end = start;
    while (end < Name.size() && !IsDelimiter(Name[end])) ++end;
    if (IsParentFolderComponent(Name.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string ToPathDelim(const std::string& Name) {
  std::string result = Name;
  std::replace(result.begin(), result.end(), '/', PathDelim);
  return result;
}

bool IsUnsafeStoredName(const std::string& Name) {
  if (!Name.empty() && IsDelimiter(Name[0])) return true;
  if (HasDrive(Name)) return true;
  if (ColonReachesElsewhere(Name)) return true;
  // Two delimiters in a row would make it a full path, relative to the current folder.
  for (size_t i = 1; i < Name.size(); ++i)
    if (IsDelimiter(Name[i]) && IsDelimiter(Name[i - 1])) return true;
  return HasParentComponent(Name);
}
