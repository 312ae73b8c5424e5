// File-system services on Windows, attributes and times included.
#include "platform/Files.h"

#include <cctype>

#include <windows.h>
#undef DeleteFile

#include "platform/Paths.h"
#include "platform/win32/LocalDosTime.h"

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

bool IsSymbolicLink(const std::string& Path) {
  const uint32_t attr = FileGetAttr(Path);
  return attr != faInvalid && (attr & FILE_ATTRIBUTE_REPARSE_POINT);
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

bool RenameFileReplace(const std::string& Source, const std::string& Dest) {
  return MoveFileExA(Source.c_str(), Dest.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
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
  HANDLE file = CreateFileA(Path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
