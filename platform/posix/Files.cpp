// File-system services on POSIX, the DOS attributes mapped onto permission bits.
#include "platform/Files.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/posix/AttributeModes.h"
#include "platform/posix/LocalDosTime.h"
#include "platform/posix/SystemError.h"

namespace {

// An empty path gives false without calling stat, and stat follows links, so a link reports its
// target and a dangling link fails.
bool StatOf(const std::string& Path, struct stat& Info) { return !Path.empty() && stat(Path.c_str(), &Info) == 0; }

// Removes every trailing delimiter but keeps one character, so "/" stays "/" and "a//" becomes
// "a".
std::string WithoutTrailingDelimiter(std::string Path) {
  while (Path.size() > 1 && Path.back() == PathDelim) Path.pop_back();
  return Path;
}

// Only two DOS attributes come from the mode: a directory 0755 gives faDirectory, and a regular
// file 0444, with no WriteBits set, gives faReadOnly.
uint32_t AttributesOf(mode_t Mode) {
  uint32_t attr = 0;
  if (S_ISDIR(Mode)) attr |= faDirectory;
  if ((Mode & WriteBits) == 0) attr |= faReadOnly;
  return attr;
}

// True only when the first non-blank character is '1'; a missing or unreadable file gives false.
bool ReadsOne(const std::string& SysfsFile) {
  std::ifstream in(SysfsFile);
  char c = 0;
  return in >> c && c == '1';
}

}  // namespace

// Any non-directory counts, devices and fifos included.
bool FileExists(const std::string& Path) {
  struct stat info {};
  return StatOf(Path, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& Path) {
  struct stat info {};
  return StatOf(Path, info) && S_ISDIR(info.st_mode);
}

uint32_t FileGetAttr(const std::string& Path) {
  struct stat info {};
  return StatOf(Path, info) ? AttributesOf(info.st_mode) : faInvalid;
}

bool IsSymbolicLink(const std::string& Path) {
  struct stat info {};
  return !Path.empty() && lstat(Path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool LeadsElsewhere(const std::string& Path) { return IsSymbolicLink(Path); }

// lstat keeps links apart: a link reports no attributes at all instead of its target's, and a
// missing entry gives faInvalid.
uint32_t EntryGetAttr(const std::string& Path) {
  struct stat info {};
  if (Path.empty() || lstat(Path.c_str(), &info) != 0) return faInvalid;
  return S_ISLNK(info.st_mode) ? 0 : AttributesOf(info.st_mode);
}

// The current mode is read first because ModeWithAttributes builds the new mode from it; stat and
// chmod follow links, so the target changes.
bool FileSetAttr(const std::string& Path, uint32_t Attr, bool UnixMode) {
  struct stat info {};
  return StatOf(Path, info) && chmod(Path.c_str(), ModeWithAttributes(info.st_mode, Attr, UnixMode)) == 0;
}

// Fifos, character devices and sockets give up their data as it is read, so they cannot be read
// twice.
bool IsReadOnceFile(const std::string& Path) {
  struct stat info {};
  return stat(Path.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode));
}

bool DeleteFile(const std::string& Path) { return unlink(Path.c_str()) == 0; }

// Made private at creation: a mode narrowed later would not shut out a reader who opened it before.
bool CreateOwnerOnlyFile(const std::string& Path) {
  // O_EXCL with O_NOFOLLOW fails when anything, a link included, is already at Path, so no
  // existing file is taken over with its own mode.
  const int fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  return fd >= 0 && close(fd) == 0;
}

bool RenameFileReplace(const std::string& Source, const std::string& Dest) {
  return rename(Source.c_str(), Dest.c_str()) == 0;
}

TLinkMade MakeSymbolicLink(const std::string& Path, const std::string& Target, std::string& Reason) {
  if (symlink(Target.c_str(), Path.c_str()) == 0) return TLinkMade::Made;
  Reason = std::strerror(errno);
  return TLinkMade::Refused;
}

// The recursion climbs to the nearest existing folder and creates downward: for "a/b/c/" with only
// "a" present, "a/b" is made, then "a/b/c".
bool ForceDirectories(const std::string& Path) {
  std::string dir = WithoutTrailingDelimiter(Path);
  if (dir.empty()) return false;
  if (DirectoryExists(dir)) return true;
  std::string parent = ExtractFilePath(dir);
  // The parent != dir check ends the climb at a root whose parent is itself.
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  // EEXIST with a folder now present means another process made it meanwhile, which counts as
  // success; 0777 is narrowed by the umask.
  return mkdir(dir.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(dir));
}

bool RemoveFolder(const std::string& Path) { return rmdir(Path.c_str()) == 0; }

bool RemoveLink(const std::string& Path) { return unlink(Path.c_str()) == 0; }

// Nothing is flushed here.
bool DurableRename(const std::string& Source, const std::string& Dest) { return RenameFileReplace(Source, Dest); }

namespace {

// Only fsync decides the result; the result of close is ignored.
bool Sync(const std::string& Path, int Flags) {
  const int fd = open(Path.c_str(), Flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// Each folder is pushed before its contents, and Prefix carries the path relative to Folder.
// Because lstat is used, links to folders are listed as plain entries and never followed. A failed
// lstat or an unopenable subfolder makes the result false, but listing goes on.
bool ListInto(const std::string& Folder, const std::string& Prefix, std::vector<TTreeEntry>& Entries) {
  DIR* dir = opendir((Folder + Prefix).c_str());
  if (!dir) return false;
  bool complete = true;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    const std::string relative = Prefix + name;
    if (lstat((Folder + relative).c_str(), &info) != 0) {
      complete = false;
    } else if (S_ISDIR(info.st_mode)) {
      Entries.push_back({relative, true});
      // The call comes before "&& complete", so subfolders are still listed after an earlier
      // failure.
      complete = ListInto(Folder, relative + PathDelim, Entries) && complete;
    } else {
      Entries.push_back({relative, false});
    }
  }
  closedir(dir);
  return complete;
}

}  // namespace

bool FileIsInUse(const std::string&) { return false; }

void BeginFlushFile(const std::string& Path) {
  const int fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  // Length 0 means up to the end of the file; writeback starts without waiting, and failures are
  // ignored.
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  close(fd);
}

bool FlushFile(const std::string& Path) { return Sync(Path, O_RDONLY); }

bool FlushFolder(const std::string& Path) { return Sync(Path, O_RDONLY | O_DIRECTORY); }

// Only the inode is taken, not the device, and a link yields its own inode.
std::optional<uint64_t> FileIdentity(const std::string& Path) {
  struct stat info {};
  if (lstat(Path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<uint64_t>(info.st_ino);
}

bool ListFolderTree(const std::string& Folder, std::vector<TTreeEntry>& Entries) {
  Entries.clear();
  return ListInto(IncludeTrailingPathDelimiter(Folder), "", Entries);
}

std::string GetCurrentDir() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  // readlink writes no terminator, so the length n builds the string; any failure gives an empty
  // result.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

int32_t FileAge(const std::string& Path) {
  struct stat info {};
  // -1 for a missing path or a folder, and UnixToLocalDosDateTime also gives -1 outside 1980 to
  // 2107.
  if (!StatOf(Path, info) || S_ISDIR(info.st_mode)) return -1;
  return UnixToLocalDosDateTime(info.st_mtim.tv_sec);
}

bool FileAgeDateTime(const std::string& Path, TDateTime& Result) {
  struct stat info {};
  if (!StatOf(Path, info) || S_ISDIR(info.st_mode)) return false;
  Result = UnixToLocalDateTime(info.st_mtim);
  return true;
}

bool FileSetDate(const std::string& Path, int32_t DosDateTime) {
  time_t time;
  if (Path.empty() || !LocalDosDateTimeToUnix(DosDateTime, time)) return false;
  // UTIME_OMIT leaves the access time as it is; the modification time is set to whole seconds.
  timespec times[2] = {{0, UTIME_OMIT}, {time, 0}};
  return utimensat(AT_FDCWD, Path.c_str(), times, 0) == 0;
}

bool IsRemovableDrive(const std::string& Path) {
  // A path that does not exist yet lies on the device of its nearest existing folder.
  std::string probe = Path.empty() ? "." : Path;
  struct stat info {};
  // For "/media/usb/new/f" where only "/media/usb" exists, the probe climbs through
  // "/media/usb/new" to "/media/usb". It stops with false when a path's parent is the path itself.
  while (stat(probe.c_str(), &info) != 0) {
    std::string parent = WithoutTrailingDelimiter(ExtractFilePath(WithoutTrailingDelimiter(probe)));
    if (parent.empty()) parent = ".";
    if (parent == probe) return false;
    probe = parent;
  }
  std::string device =
      "/sys/dev/block/" + std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev));
  // A partition's flag is held by the whole disk, its parent in sysfs.
  return ReadsOne(device + "/removable") || ReadsOne(device + "/../removable");
}

// Reads errno, so it must come right after the failed call.
std::string LastFileErrorText() { return SystemErrorMessage(errno); }
