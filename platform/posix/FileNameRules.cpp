// POSIX file names: "/" delimits, only ".." leads up, "/" starts a full path and ":" means nothing.
#include "platform/FileNameRules.h"
#include "platform/Paths.h"

std::string ExtractFileDrive(const std::string&) { return std::string(); }

bool IsParentFolderComponent(const std::string& Component) { return Component == ".."; }

bool ColonReachesElsewhere(const std::string&) { return false; }

bool IsFullPath(const std::string& Name) {
  return Name.find("//") != std::string::npos || (!Name.empty() && Name[0] == '/');
}
