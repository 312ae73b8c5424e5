// Stored names turned into the platform's delimiter form for events and paths.
#include "archive/internal/StoredNameParts.h"

#include "platform/Paths.h"

// Copies the name and turns each "/" into PathDelim; every other character, a backslash included,
// stays as it is.
std::string WithPathDelims(const std::string& StoredName) {
  std::string name = StoredName;
  for (char& c : name) {
    if (c == '/') c = PathDelim;
  }
  return name;
}

std::string ReportedItemName(const std::string& StoredName) {
  std::string name = WithPathDelims(StoredName);
  // Only one delimiter goes, so a name ending in two keeps the second; an empty name stays empty.
  if (!name.empty() && name.back() == PathDelim) name.pop_back();
  return name;
}

// Walks back from the end to just after the last delimiter, either one in PathDelimiters or "/":
// "x/y.txt" gives 2, a name with none gives 0, and one ending in a delimiter gives its size.
size_t LastPartStart(std::string_view Name) {
  auto delimiter = [](char C) {
    for (const char* d = PathDelimiters; *d; ++d)
      if (C == *d) return true;
    return C == '/';
  };
  size_t start = Name.size();
  while (start > 0 && !delimiter(Name[start - 1])) --start;
  return start;
}
