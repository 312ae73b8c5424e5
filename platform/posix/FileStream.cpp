// Files on POSIX with open flags and advisory locks standing in for the sharing modes.
#include "platform/FileStream.h"

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/AttributeModes.h"
#include "platform/posix/LocalDosTime.h"
#include "platform/posix/SystemError.h"

namespace {

int AccessFlags(uint16_t Mode) {
  // A link planted at the path would take the new file elsewhere.
  if (Mode == fmCreate) return O_RDWR | O_CREAT | O_NOFOLLOW;
  switch (Mode & 3) {
    case fmOpenWrite:
      return O_WRONLY;
    case fmOpenReadWrite:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

// Advisory lock standing in for the share mode: readers that deny writing share the file,
// openers that share with no one hold it alone.
int LockKind(uint16_t Mode) {
  if (Mode == fmCreate) return LOCK_EX;
  switch (Mode & 0x70) {
    case fmShareDenyWrite:
      return LOCK_SH;
    case fmShareDenyNone:
      return LOCK_SH;
    default:
      return LOCK_EX;
  }
}

[[noreturn]] void RaiseOpenError(const std::string& FileName, uint16_t Mode, int Error) {
  std::string reason = SystemErrorMessage(Error);
  if (Mode == fmCreate) throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason, reason);
  throw EFOpenError("Cannot open file \"" + FileName + "\". " + reason, reason);
}

// -1 when the file exists. One that did not needs neither the checks nor the truncation of one that did.
int CreatedExclusively(const std::string& FileName) {
  const int fd = open(FileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) return -1;
  if (fd < 0) RaiseOpenError(FileName, fmCreate, errno);
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  const int error = errno;
  close(fd);
  RaiseOpenError(FileName, fmCreate, error);
}

int OpenLocked(const std::string& FileName, uint16_t Mode, bool& Created) {
  if (Mode == fmCreate) {
    const int created = CreatedExclusively(FileName);
    Created = created >= 0;
    if (Created) return created;
  }
  int fd = open(FileName.c_str(), AccessFlags(Mode) | O_CLOEXEC, 0666);
  if (fd < 0) RaiseOpenError(FileName, Mode, errno);
  struct stat info {};
  int error = 0;
  if (fstat(fd, &info) != 0)
    error = errno;
  else if (S_ISDIR(info.st_mode))
    error = EISDIR;
  else if (flock(fd, LockKind(Mode) | LOCK_NB) != 0)
    error = errno;
  // Truncate only once the lock is held, so a refused create loses nothing.
  else if (Mode == fmCreate && ftruncate(fd, 0) != 0)
    error = errno;
  if (error != 0) {
    close(fd);
    RaiseOpenError(FileName, Mode, error);
  }
  return fd;
}

int Fd(intptr_t Handle) { return static_cast<int>(Handle); }

// A write past the file size limit then fails with EFBIG, an error like a full disk, instead of
// killing the process. A handler the program set stays.
void WritesPastTheSizeLimitFail() {
  static const bool once = [] {
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)once;
}

}  // namespace

intptr_t TFileStream::OpenNew(const std::string& FileName) {
  WritesPastTheSizeLimitFail();
  return CreatedExclusively(FileName);
}

intptr_t TFileStream::OpenPlain(const std::string& FileName, uint16_t Mode) {
  WritesPastTheSizeLimitFail();
  // A look first, so that no device is ever opened; the open then neither follows a link put in
  // meanwhile nor waits for a FIFO's writer.
  struct stat info {};
  if (lstat(FileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  const int fd = open(FileName.c_str(), AccessFlags(Mode) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LockKind(Mode) | LOCK_NB) == 0 &&
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
    return fd;
  close(fd);
  return -1;
}

intptr_t TFileStream::Open(const std::string& FileName, uint16_t Mode, bool& Created) {
  WritesPastTheSizeLimitFail();
  return OpenLocked(FileName, Mode, Created);
}

TFileStream::~TFileStream() { close(Fd(Handle)); }

int64_t TFileStream::ReadAt(int64_t Position, void* Buffer, int64_t Count) {
  int64_t done = 0;
  while (done < Count) {
    ssize_t n = pread(Fd(Handle), static_cast<char*>(Buffer) + done, static_cast<size_t>(Count - done),
                      static_cast<off_t>(Position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

TWriteResult TFileStream::WriteAt(int64_t Position, const void* Buffer, int64_t Count) {
  TWriteResult done;
  while (done.Count < Count) {
    ssize_t n = pwrite(Fd(Handle), static_cast<const char*>(Buffer) + done.Count,
                       static_cast<size_t>(Count - done.Count), static_cast<off_t>(Position + done.Count));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) done.SystemError = errno;
    if (n <= 0) break;
    done.Count += n;
  }
  return done;
}

// The end as the system seeks to it, which devices give too; positions are read and written
// explicitly, so moving the descriptor's own does no harm.
int64_t TFileStream::SystemSize() { return lseek(Fd(Handle), 0, SEEK_END); }

void TFileStream::SetSize(int64_t NewSize) {
  if (NewSize < 0 || ftruncate(Fd(Handle), static_cast<off_t>(NewSize)) != 0) throw EWriteError("Stream write error");
  Offset = NewSize;
}

bool TFileStream::SetDosDateTime(int32_t DosDateTime) {
  time_t time;
  if (!LocalDosDateTimeToUnix(DosDateTime, time)) return false;
  timespec times[2] = {{0, UTIME_OMIT}, {time, 0}};
  return futimens(Fd(Handle), times) == 0;
}

bool TFileStream::SetAttributes(uint32_t Attr, bool UnixMode) {
  // A file this stream made has no set-id or sticky bit to keep: an item's Unix mode decides alone.
  if (UnixMode && Created) return fchmod(Fd(Handle), ModeWithAttributes(0, Attr, UnixMode)) == 0;
  struct stat info {};
  if (fstat(Fd(Handle), &info) != 0) return false;
  const mode_t mode = ModeWithAttributes(info.st_mode, Attr, UnixMode);
  // Most items ask for the mode the file was created with.
  return mode == (info.st_mode & 07777) || fchmod(Fd(Handle), mode) == 0;
}

bool TFileStream::Flush() { return fsync(Fd(Handle)) == 0; }

std::string SystemErrorText(int SystemError) { return SystemErrorMessage(SystemError); }

bool IsDiskFull(int SystemError) { return SystemError == ENOSPC; }
