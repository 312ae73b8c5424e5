// File-system services on Windows, attributes and times included.
#include "platform/Files.h"

#include <algorithm>
#include <cctype>

#include <windows.h>
#undef DeleteFile

#include "platform/Paths.h"
#include "platform/win32/LocalDosTime.h"
#include "platform/win32/SystemError.h"

namespace {

bool AttributesOf(const std::string& Path, WIN32_FILE_ATTRIBUTE_DATA& Data) {
  return !Path.empty() && GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &Data);
}

bool FileData(const std::string& Path, WIN32_FILE_ATTRIBUTE_DATA& Data) {
  return AttributesOf(Path, Data) && !(Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WithoutTrailingDelimiter(std::string Path) {
  while (Path.size() > 1 && Path.back() == PathDelim) Path.pop_back();
  return Path;
}

}  // namespace

bool FileExists(const std::string& Path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return FileData(Path, data);
}

bool DirectoryExists(const std::string& Path) {
  DWORD attr = Path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(Path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

uint32_t FileGetAttr(const std::string& Path) { return Path.empty() ? faInvalid : GetFileAttributesA(Path.c_str()); }

namespace {

// The entry at Path itself, a link or junction not followed.
HANDLE OpenEntry(const std::string& Path, DWORD Access) {
  return CreateFileA(Path.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

enum class TEntryKind { Plain, Link, Followed };

// A reparse point is a link when its tag names another place (a cloud file's placeholder is a
// reparse point and no link). Wine opens what a Unix link points at even so: Followed.
TEntryKind KindOf(HANDLE Entry) {
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (!GetFileInformationByHandleEx(Entry, FileAttributeTagInfo, &info, sizeof info)) return TEntryKind::Followed;
  if (!(info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return TEntryKind::Followed;
  return IsReparseTagNameSurrogate(info.ReparseTag) ? TEntryKind::Link : TEntryKind::Plain;
}

std::string FinalPathOf(const std::string& Path) {
  const HANDLE entry = OpenEntry(Path, 0);
  if (entry == INVALID_HANDLE_VALUE) return {};
  char buffer[4 * MAX_PATH];
  const DWORD length = GetFinalPathNameByHandleA(entry, buffer, sizeof buffer, FILE_NAME_NORMALIZED);
  CloseHandle(entry);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

bool SameNameIgnoringCase(const std::string& A, const std::string& B) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, A.data(), static_cast<int>(A.size()), B.data(),
                        static_cast<int>(B.size())) == CSTR_EQUAL;
}

}  // namespace

bool IsSymbolicLink(const std::string& Path) {
  const uint32_t attr = FileGetAttr(Path);
  if (attr == faInvalid || !(attr & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  const HANDLE entry = OpenEntry(Path, 0);
  if (entry == INVALID_HANDLE_VALUE) return true;  // nothing known of it: not to be entered
  const TEntryKind kind = KindOf(entry);
  CloseHandle(entry);
  return kind != TEntryKind::Plain;
}

// Wine shows a Unix link to a file as that file, with no reparse point: only where it opens
// tells it apart from a file of its folder.
bool LeadsElsewhere(const std::string& Path) {
  if (IsSymbolicLink(Path)) return true;
  const std::string entry = WithoutTrailingDelimiter(Path);
  if (FileGetAttr(entry) == faInvalid) return false;
  const std::string final = FinalPathOf(entry), folder = FinalPathOf(ExtractFilePath(entry));
  if (final.empty() || folder.empty()) return false;
  return !SameNameIgnoringCase(final, IncludeTrailingPathDelimiter(folder) + ExtractFileName(entry));
}

uint32_t EntryGetAttr(const std::string& Path) {
  const uint32_t attr = FileGetAttr(Path);
  return attr != faInvalid && (attr & FILE_ATTRIBUTE_REPARSE_POINT) ? 0 : attr;
}

bool FileSetAttr(const std::string& Path, uint32_t Attr, bool UnixMode) {
  // A Unix mode in the high half means nothing to Windows.
  return SetFileAttributesA(Path.c_str(), UnixMode ? Attr & 0xFFFF : Attr);
}

bool IsReadOnceFile(const std::string& Path) {
  const HANDLE file =
      CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

bool DeleteFile(const std::string& Path) { return DeleteFileA(Path.c_str()); }

// A user's temporary folder is already private to that user.
bool CreateOwnerOnlyFile(const std::string& Path) {
  const HANDLE file = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

bool RenameFileReplace(const std::string& Source, const std::string& Dest) {
  return MoveFileExA(Source.c_str(), Dest.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
}

TLinkMade MakeSymbolicLink(const std::string& Path, const std::string& Target, std::string& Reason) {
  std::string target = Target;
  std::replace(target.begin(), target.end(), '/', '\\');
  // Without the developer mode's unprivileged links, only an administrator may make one.
  constexpr DWORD AllowUnprivilegedCreate = 0x2;
  if (CreateSymbolicLinkA(Path.c_str(), target.c_str(), AllowUnprivilegedCreate)) return TLinkMade::Made;
  const DWORD error = GetLastError();
  if (error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED)
    return TLinkMade::NotSupported;
  Reason = SystemErrorMessage(error);
  return TLinkMade::Refused;
}

bool ForceDirectories(const std::string& Path) {
  std::string dir = WithoutTrailingDelimiter(Path);
  if (dir.empty()) return false;
  if (DirectoryExists(dir) || dir.size() <= ExtractFileDrive(dir).size())
    return DirectoryExists(IncludeTrailingPathDelimiter(dir));
  std::string parent = ExtractFilePath(dir);
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  return CreateDirectoryA(dir.c_str(), nullptr) || (GetLastError() == ERROR_ALREADY_EXISTS && DirectoryExists(dir));
}

bool RemoveFolder(const std::string& Path) { return RemoveDirectoryA(Path.c_str()); }

// Through a handle on the link itself, so that only the link goes. Under Wine the handle is what a
// Unix link points at (removing by name would delete that): the link stays.
bool RemoveLink(const std::string& Path) {
  const HANDLE entry = OpenEntry(Path, DELETE);
  if (entry == INVALID_HANDLE_VALUE) return false;
  FILE_DISPOSITION_INFO gone{TRUE};
  const bool removed =
      KindOf(entry) == TEntryKind::Link && SetFileInformationByHandle(entry, FileDispositionInfo, &gone, sizeof gone);
  CloseHandle(entry);
  return removed;
}

bool DurableRename(const std::string& Source, const std::string& Dest) {
  return MoveFileExA(Source.c_str(), Dest.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

namespace {

bool FlushHandleOf(const std::string& Path, DWORD Flags) {
  HANDLE handle =
      CreateFileA(Path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, Flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(handle);
  CloseHandle(handle);
  return flushed;
}

bool ListInto(const std::string& Folder, const std::string& Prefix, std::vector<TTreeEntry>& Entries) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((Folder + Prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  bool complete = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string relative = Prefix + name;
    const bool folder =
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    Entries.push_back({relative, folder});
    if (folder) complete = ListInto(Folder, relative + PathDelim, Entries) && complete;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return complete;
}

}  // namespace

bool FileIsInUse(const std::string& Path) {
  // A running program's image refuses write access to anyone, whatever the sharing asked.
  HANDLE handle = CreateFileA(Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Windows has no way to start a flush without waiting for it.
void BeginFlushFile(const std::string&) {}

// Flushing needs write access, which a read-only file refuses until its attribute is lifted.
bool FlushFile(const std::string& Path) {
  if (FlushHandleOf(Path, FILE_ATTRIBUTE_NORMAL)) return true;
  const DWORD attr = GetFileAttributesA(Path.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_READONLY)) return false;
  SetFileAttributesA(Path.c_str(), attr & ~FILE_ATTRIBUTE_READONLY);
  const bool flushed = FlushHandleOf(Path, FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA(Path.c_str(), attr);
  return flushed;
}

// Renames are written through already; flushing a folder is only possible on some file systems.
bool FlushFolder(const std::string& Path) {
  FlushHandleOf(Path, FILE_FLAG_BACKUP_SEMANTICS);
  return true;
}

std::optional<uint64_t> FileIdentity(const std::string& Path) {
  HANDLE handle = CreateFileA(Path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

bool ListFolderTree(const std::string& Folder, std::vector<TTreeEntry>& Entries) {
  Entries.clear();
  return ListInto(IncludeTrailingPathDelimiter(Folder), "", Entries);
}

std::string GetCurrentDir() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::string ExecutablePath() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return std::string(buffer, length);
}

int32_t FileAge(const std::string& Path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return FileData(Path, data) ? FileTimeToLocalDosDateTime(data.ftLastWriteTime) : -1;
}

bool FileAgeDateTime(const std::string& Path, TDateTime& Result) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!FileData(Path, data)) return false;
  Result = FileTimeToLocalDateTime(data.ftLastWriteTime);
  return true;
}

bool FileSetDate(const std::string& Path, int32_t DosDateTime) {
  FILETIME time;
  if (!LocalDosDateTimeToFileTime(DosDateTime, time)) return false;
  // Backup semantics open a folder too, whose time an extraction restores.
  HANDLE file = CreateFileA(Path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool done = SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
  return done;
}

bool IsRemovableDrive(const std::string& Path) {
  std::string drive = ExtractFileDrive(Path);
  if (drive.size() == 2 && drive[1] == ':') {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
    if (letter == 'A' || letter == 'B') return true;
  }
  std::string root = drive.empty() ? std::string() : IncludeTrailingPathDelimiter(drive);
  return GetDriveTypeA(root.empty() ? nullptr : root.c_str()) == DRIVE_REMOVABLE;
}

std::string LastFileErrorText() { return SystemErrorMessage(GetLastError()); }
