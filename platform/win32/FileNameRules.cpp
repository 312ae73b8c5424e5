// Windows file names: "\" and ":" delimit, trailing dots and blanks vanish, ":" names a drive or a stream.
#include "platform/FileNameRules.h"
#include "platform/Paths.h"

std::string ExtractFileDrive(const std::string& FileName) {
  if (FileName.size() >= 2 && FileName[1] == ':') return FileName.substr(0, 2);
  if (FileName.size() < 2 || FileName[0] != '\\' || FileName[1] != '\\') return std::string();
  // "\\server\share": stop before the delimiter that follows the share.
  size_t server = FileName.find('\\', 2);
  if (server == std::string::npos) return FileName;
  size_t share = FileName.find('\\', server + 1);
  return share == std::string::npos ? FileName : FileName.substr(0, share);
}

bool IsParentFolderComponent(const std::string& Component) {
  if (Component.find("..") == std::string::npos) return false;
  return Component.find_first_not_of(". ") == std::string::npos;
}

bool ColonReachesElsewhere(const std::string& Name) { return Name.find(':') != std::string::npos; }

bool IsFullPath(const std::string& Name) {
  return Name.find("\\\\") != std::string::npos || ColonReachesElsewhere(Name);
}
