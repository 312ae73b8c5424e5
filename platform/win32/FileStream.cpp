// Files on Windows opened with the sharing modes the system enforces.
#include "platform/FileStream.h"

#include <windows.h>

#include "platform/Files.h"
#include "platform/win32/LocalDosTime.h"
#include "platform/win32/SystemError.h"

namespace {

DWORD AccessOf(uint16_t Mode) {
  if (Mode == fmCreate) return GENERIC_READ | GENERIC_WRITE;
  switch (Mode & 3) {
    case fmOpenWrite:
      return GENERIC_WRITE;
    case fmOpenReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
    default:
      return GENERIC_READ;
  }
}

DWORD ShareOf(uint16_t Mode) {
  // Shared with no reader or writer, but an interrupt may remove it while it is being written.
  if (Mode == fmCreate) return FILE_SHARE_DELETE;
  switch (Mode & 0x70) {
    case fmShareDenyWrite:
      return FILE_SHARE_READ;
    case fmShareDenyRead:
      return FILE_SHARE_WRITE;
    case fmShareDenyNone:
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default:
      return 0;
  }
}

[[noreturn]] void RaiseOpenError(const std::string& FileName, uint16_t Mode, DWORD Error) {
  std::string reason = SystemErrorMessage(Error);
  if (Mode == fmCreate) throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason, reason);
  throw EFOpenError("Cannot open file \"" + FileName + "\". " + reason, reason);
}

intptr_t OpenHandle(const std::string& FileName, uint16_t Mode, bool& Created) {
  // Creating through a link planted at the path would write the new file elsewhere.
  if (Mode == fmCreate && IsSymbolicLink(FileName)) RaiseOpenError(FileName, Mode, ERROR_CANT_ACCESS_FILE);
  HANDLE file = CreateFileA(FileName.c_str(), AccessOf(Mode), ShareOf(Mode), nullptr,
                            Mode == fmCreate ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    Created = Mode == fmCreate && GetLastError() != ERROR_ALREADY_EXISTS;
    return reinterpret_cast<intptr_t>(file);
  }
  RaiseOpenError(FileName, Mode, GetLastError());
}

HANDLE Native(intptr_t Handle) { return reinterpret_cast<HANDLE>(Handle); }

// A read or write at Position of a handle opened for synchronous access.
OVERLAPPED AtPosition(int64_t Position) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(Position));
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(Position) >> 32);
  return at;
}

}  // namespace

intptr_t TFileStream::OpenNew(const std::string& FileName) {
  // Whatever a look at the path finds is taken: a link, through which a create would write
  // elsewhere, and the device names (NUL, COM1) every folder holds, which a create would open.
  if (FileGetAttr(FileName) != faInvalid) return -1;
  HANDLE file = CreateFileA(FileName.c_str(), AccessOf(fmCreate), ShareOf(fmCreate), nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) return reinterpret_cast<intptr_t>(file);
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return -1;
  RaiseOpenError(FileName, fmCreate, error);
}

intptr_t TFileStream::OpenPlain(const std::string& FileName, uint16_t Mode) {
  // The entry itself is opened, so that a link or junction is seen as one rather than followed,
  // and a device name (NUL, COM1) as a device.
  HANDLE file = CreateFileA(FileName.c_str(), AccessOf(Mode), ShareOf(Mode), nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
      !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return reinterpret_cast<intptr_t>(file);
  CloseHandle(file);
  return -1;
}

intptr_t TFileStream::Open(const std::string& FileName, uint16_t Mode, bool& Created) {
  return OpenHandle(FileName, Mode, Created);
}

TFileStream::~TFileStream() { CloseHandle(Native(Handle)); }

int64_t TFileStream::ReadAt(int64_t Position, void* Buffer, int64_t Count) {
  int64_t done = 0;
  while (done < Count) {
    DWORD chunk = static_cast<DWORD>(Count - done > 0x40000000 ? 0x40000000 : Count - done), n = 0;
    OVERLAPPED at = AtPosition(Position + done);
    if (!ReadFile(Native(Handle), static_cast<char*>(Buffer) + done, chunk, &n, &at) || n == 0) break;
    done += n;
  }
  return done;
}

TWriteResult TFileStream::WriteAt(int64_t Position, const void* Buffer, int64_t Count) {
  TWriteResult done;
  while (done.Count < Count) {
    const int64_t left = Count - done.Count;
    DWORD chunk = static_cast<DWORD>(left > 0x40000000 ? 0x40000000 : left), n = 0;
    OVERLAPPED at = AtPosition(Position + done.Count);
    if (!WriteFile(Native(Handle), static_cast<const char*>(Buffer) + done.Count, chunk, &n, &at)) {
      done.SystemError = int(GetLastError());
      break;
    }
    if (n == 0) break;
    done.Count += n;
  }
  return done;
}

int64_t TFileStream::SystemSize() {
  LARGE_INTEGER size;
  return GetFileSizeEx(Native(Handle), &size) ? size.QuadPart : -1;
}

// The end of file is set where the handle's own position is.
void TFileStream::SetSize(int64_t NewSize) {
  LARGE_INTEGER distance;
  distance.QuadPart = NewSize;
  if (NewSize < 0 || !SetFilePointerEx(Native(Handle), distance, nullptr, FILE_BEGIN) || !SetEndOfFile(Native(Handle)))
    throw EWriteError("Stream write error");
  Offset = NewSize;
}

bool TFileStream::SetDosDateTime(int32_t DosDateTime) {
  FILETIME time;
  return LocalDosDateTimeToFileTime(DosDateTime, time) && SetFileTime(Native(Handle), nullptr, nullptr, &time);
}

// Attribute changes are not refused by the sharing the open file asked for.
bool TFileStream::SetAttributes(uint32_t Attr, bool UnixMode) { return FileSetAttr(Name, Attr, UnixMode); }

bool TFileStream::Flush() { return FlushFileBuffers(Native(Handle)); }

std::string SystemErrorText(int SystemError) { return SystemErrorMessage(DWORD(SystemError)); }

bool IsDiskFull(int SystemError) { return SystemError == ERROR_DISK_FULL || SystemError == ERROR_HANDLE_DISK_FULL; }
