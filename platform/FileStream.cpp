// What file streams do the same way on every system: the position, the read-ahead, the size.
#include "platform/FileStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Reads of at least this size skip the buffer.
constexpr int64_t ReadAheadSize = 64 * 1024;

// Read-only, and no writer admitted while it is open.
bool DeniesWritersAndWrites(uint16_t Mode) {
  // fmCreate's low bits would look like read-write, so it is excluded first. Deny-read and
  // deny-none sharing still admit writers.
  if (Mode == fmCreate || (Mode & 3) != fmOpenRead) return false;
  const uint16_t share = Mode & 0x70;
  return share == fmShareCompat || share == fmShareExclusive || share == fmShareDenyWrite;
}

}  // namespace

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode)
    : Name(FileName), Handle(Open(FileName, Mode, Created)), ReadsAhead(DeniesWritersAndWrites(Mode)) {}

TFileStream::TFileStream(intptr_t FileHandle, const std::string& FileName, bool MadeNew)
    : Name(FileName), Created(MadeNew), Handle(FileHandle), ReadsAhead(false) {}

std::unique_ptr<TFileStream> TFileStream::CreateNew(const std::string& FileName) {
  const intptr_t handle = OpenNew(FileName);
  if (handle == -1) return nullptr;
  return std::unique_ptr<TFileStream>(new TFileStream(handle, FileName, true));
}

std::unique_ptr<TFileStream> TFileStream::OpenPlainFile(const std::string& FileName, uint16_t Mode) {
  const intptr_t handle = OpenPlain(FileName, Mode);
  if (handle == -1) return nullptr;
  return std::unique_ptr<TFileStream>(new TFileStream(handle, FileName, false));
}

int64_t TFileStream::TakeReadAhead(uint8_t* Buffer, int64_t Count) {
  // The buffer covers [AheadStart, AheadStart + AheadLength). An Offset outside it, for example
  // after a Seek, takes nothing.
  if (Offset < AheadStart || Offset >= AheadStart + AheadLength) return 0;
  const int64_t taken = std::min(Count, AheadStart + AheadLength - Offset);
  std::memcpy(Buffer, Ahead.get() + (Offset - AheadStart), static_cast<size_t>(taken));
  Offset += taken;
  return taken;
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  auto* bytes = static_cast<uint8_t*>(Buffer);
  int64_t done = ReadsAhead ? TakeReadAhead(bytes, Count) : 0;
  if (done == Count) return done;
  // Large reads gain nothing from the copy.
  if (!ReadsAhead || Count - done >= ReadAheadSize) {
    const int64_t n = ReadAt(Offset, bytes + done, Count - done);
    Offset += n;
    return done + n;
  }
  // The buffer is made on the first small read and refilled from the current Offset. Near the end
  // of the file AheadLength is short, and TakeReadAhead then gives only what is there.
  if (!Ahead) Ahead = std::make_unique<uint8_t[]>(ReadAheadSize);
  AheadStart = Offset;
  AheadLength = ReadAt(Offset, Ahead.get(), ReadAheadSize);
  return done + TakeReadAhead(bytes + done, Count - done);
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) { return WriteChecked(Buffer, Count).Count; }

TWriteResult TFileStream::WriteChecked(const void* Buffer, int64_t Count) {
  if (Count <= 0) return {};
  const TWriteResult done = WriteAt(Offset, Buffer, Count);
  // Offset moves by what was written, which can be less than Count.
  Offset += done.Count;
  return done;
}

// -1 for a position before the start (or past what a position can hold), which leaves it as it was.
int64_t TFileStream::Seek(int64_t Distance, TSeekOrigin Origin) {
  const int64_t base = Origin == TSeekOrigin::soBeginning ? 0 : Origin == TSeekOrigin::soCurrent ? Offset : Size();
  if (base < 0) return -1;
  // The overflow is tested before adding. A position past the end is allowed.
  if (Distance > std::numeric_limits<int64_t>::max() - base || base + Distance < 0) return -1;
  return Offset = base + Distance;
}

int64_t TFileStream::Size() {
  // The size is kept only while no writer can change it.
  if (!ReadsAhead) return SystemSize();
  if (KnownSize < 0) KnownSize = SystemSize();
  return KnownSize;
}
