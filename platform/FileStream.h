// Files opened as streams with the DOS-family access and sharing modes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Stream.h"

// 16-bit file modes: access in the low bits, sharing in bits 4 to 6; fmCreate creates or
// truncates the file, opened for reading and writing and shared with no other reader or writer
// (it may still be removed); it never creates through a symbolic link at the path itself (that
// open fails).
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;
constexpr uint16_t fmCreate = 0xFFFF;

// The system's own words for its error number ("No space left on device").
std::string SystemErrorText(int SystemError);
// Whether the system's error number says that the disk is full.
bool IsDiskFull(int SystemError);

class TFileStream : public TStream {
public:
  // Raises EFOpenError (or EFCreateError for fmCreate) with the system's message.
  TFileStream(const std::string& FileName, uint16_t Mode);
  ~TFileStream() override;
  // A stream on a file made new at FileName, with fmCreate's access and sharing, or none when
  // something is there already: a file, a folder, a link or (Windows) a device name such as NUL.
  // Raises EFCreateError otherwise.
  static std::unique_ptr<TFileStream> CreateNew(const std::string& FileName);
  // A stream on the plain file at FileName opened with Mode (not fmCreate), or none when anything
  // else is there (nothing, a link, a folder, a pipe, a device) or the open fails: it never
  // follows a link nor waits for a pipe's writer.
  static std::unique_ptr<TFileStream> OpenPlainFile(const std::string& FileName, uint16_t Mode);
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override;
  void SetSize(int64_t NewSize) override;
  TWriteResult WriteChecked(const void* Buffer, int64_t Count) override;

  // Sets the last-write time from a DOS date (high 16 bits) and time (low 16), read as local
  // time; returns whether the system accepted it.
  bool SetDosDateTime(int32_t DosDateTime);
  // Sets the file's attributes as FileSetAttr would on its path, through the open file.
  bool SetAttributes(uint32_t Attr, bool UnixMode = false);
  // Flushes the file's buffers to the device.
  bool Flush();
  const std::string& FileName() const { return Name; }

private:
  // Takes the handle of a file OpenNew made, or OpenPlain opened (the handle first, apart from the
  // mode constructor).
  TFileStream(intptr_t FileHandle, const std::string& FileName, bool MadeNew);
  // The handle of a file made new, or -1 when the path is taken; raises EFCreateError.
  static intptr_t OpenNew(const std::string& FileName);
  // The handle of the plain file at FileName, or -1.
  static intptr_t OpenPlain(const std::string& FileName, uint16_t Mode);
  // Opens the handle: raises EFOpenError (or EFCreateError for fmCreate) with the system's message.
  // Created: whether the open made the file.
  static intptr_t Open(const std::string& FileName, uint16_t Mode, bool& Created);
  // The platform halves: reads and writes at a position of their own, leaving the handle's
  // position unused, so that seeking costs no system call.
  int64_t ReadAt(int64_t Position, void* Buffer, int64_t Count);
  TWriteResult WriteAt(int64_t Position, const void* Buffer, int64_t Count);
  int64_t SystemSize();
  int64_t TakeReadAhead(uint8_t* Buffer, int64_t Count);

  std::string Name;
  bool Created = false;  // the file did not exist before this stream
  intptr_t Handle;       // HANDLE on Windows, file descriptor on POSIX
  int64_t Offset = 0;    // the stream's position
  // A reader that no one may write to meanwhile reads ahead and keeps the size it saw: an archive
  // of many small items then costs one system call per many items.
  bool ReadsAhead;
  std::unique_ptr<uint8_t[]> Ahead;
  int64_t AheadStart = 0, AheadLength = 0;
  int64_t KnownSize = -1;
};
