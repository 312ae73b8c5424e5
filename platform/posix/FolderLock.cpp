// The folder's own descriptor carries the lock (flock), so no lock file is left in it.
#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

std::unique_ptr<TFolderLock> TFolderLock::TryHold(const std::string& Folder) {
  const int fd = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::unique_ptr<TFolderLock>(new TFolderLock(-1));
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return std::unique_ptr<TFolderLock>(new TFolderLock(fd));
  const bool heldElsewhere = errno == EWOULDBLOCK;
  close(fd);
  if (heldElsewhere) return nullptr;
  return std::unique_ptr<TFolderLock>(new TFolderLock(-1));
}

TFolderLock::~TFolderLock() {
  if (Handle >= 0) close(int(Handle));
}
