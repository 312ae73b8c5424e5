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

intptr_t OpenHandle(const std::string& FileName, uint16_t Mode) {
  // Creating through a link planted at the path would write the new file elsewhere.
  if (Mode == fmCreate && IsSymbolicLink(FileName)) RaiseOpenError(FileName, Mode, ERROR_CANT_ACCESS_FILE);
  HANDLE file = CreateFileA(FileName.c_str(), AccessOf(Mode), ShareOf(Mode), nullptr,
                            Mode == fmCreate ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) return reinterpret_cast<intptr_t>(file);
  RaiseOpenError(FileName, Mode, GetLastError());
}

HANDLE Native(intptr_t Handle) { return reinterpret_cast<HANDLE>(Handle); }

}  // namespace

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode)
    : Name(FileName), Handle(OpenHandle(FileName, Mode)) {}

TFileStream::~TFileStream() { CloseHandle(Native(Handle)); }

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  int64_t done = 0;
  while (done < Count) {
    DWORD chunk = static_cast<DWORD>(Count - done > 0x40000000 ? 0x40000000 : Count - done), n = 0;
    if (!ReadFile(Native(Handle), static_cast<char*>(Buffer) + done, chunk, &n, nullptr) || n == 0) break;
    done += n;
  }
  Offset += done;
  return done;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  int64_t done = 0;
  while (done < Count) {
    DWORD chunk = static_cast<DWORD>(Count - done > 0x40000000 ? 0x40000000 : Count - done), n = 0;
    if (!WriteFile(Native(Handle), static_cast<const char*>(Buffer) + done, chunk, &n, nullptr)) {
      LastWriteFailure = SystemErrorMessage(GetLastError());
      break;
    }
    if (n == 0) break;
    done += n;
  }
  Offset += done;
  return done;
}

// Readers ask for the position and seek to where they are far more often than they move.
int64_t TFileStream::Seek(int64_t Distance, TSeekOrigin Origin) {
  if (Origin == TSeekOrigin::soCurrent && Distance == 0) return Offset;
  if (Origin == TSeekOrigin::soBeginning && Distance == Offset) return Offset;
  DWORD method = Origin == TSeekOrigin::soBeginning ? FILE_BEGIN
                 : Origin == TSeekOrigin::soCurrent ? FILE_CURRENT
                                                    : FILE_END;
  LARGE_INTEGER distance, result;
  distance.QuadPart = Distance;
  if (!SetFilePointerEx(Native(Handle), distance, &result, method)) return -1;
  return Offset = result.QuadPart;
}

void TFileStream::SetSize(int64_t NewSize) {
  if (NewSize < 0 || Seek(NewSize, TSeekOrigin::soBeginning) != NewSize || !SetEndOfFile(Native(Handle)))
    throw EWriteError("Stream write error");
}

bool TFileStream::SetDosDateTime(int32_t DosDateTime) {
  FILETIME time;
  return LocalDosDateTimeToFileTime(DosDateTime, time) && SetFileTime(Native(Handle), nullptr, nullptr, &time);
}

bool TFileStream::Flush() { return FlushFileBuffers(Native(Handle)); }

std::string DiskFullText() { return SystemErrorMessage(ERROR_DISK_FULL); }
