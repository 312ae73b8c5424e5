// A replaced file keeps its permissions on POSIX.
#include <sys/stat.h>

#include "platform/Files.h"

// Set-uid, set-gid and sticky bits belong to the replaced file alone: new content never gets them.
bool InheritFilePermissions(const std::string& Source, const std::string& Dest) {
  struct stat st {};
  if (stat(Source.c_str(), &st) != 0) return false;
  return chmod(Dest.c_str(), (st.st_mode & 0777) | S_IWUSR) == 0;
}
