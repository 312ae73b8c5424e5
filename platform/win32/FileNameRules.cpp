// Windows file names: trailing dots and blanks vanish, and ":" names a drive or a stream.
#include "platform/FileNameRules.h"

bool IsParentFolderComponent(const std::string& Component) {
  if (Component.find("..") == std::string::npos) return false;
  return Component.find_first_not_of(". ") == std::string::npos;
}

bool ColonReachesElsewhere(const std::string& Name) { return Name.find(':') != std::string::npos; }

bool IsFullPath(const std::string& Name) {
  return Name.find("\\\\") != std::string::npos || ColonReachesElsewhere(Name);
}
