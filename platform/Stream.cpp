// What every stream does the same way: sizes, exact reads and writes, copying.
#include "platform/Stream.h"

#include <algorithm>

// Finds the end by seeking there, then seeks back to the saved position, so the caller's position
// is unchanged.
int64_t TStream::Size() {
  int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  if (Count == 0) {
    // With Count 0 the source's position moves to its start before the copy.
    Source.SetPosition(0);
    Count = Source.Size();
  }
  constexpr int64_t MaxBufferSize = 0xF000;
  // The buffer holds Count bytes, at most 0xF000 and at least 1. For example, Count 100000 moves
  // 61440 bytes, then 38560.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::clamp<int64_t>(Count, 1, MaxBufferSize)));
  for (int64_t left = Count; left > 0;) {
    int64_t n = std::min<int64_t>(left, MaxBufferSize);
    // A short read or write throws, leaving the part already copied in place.
    Source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return Count;
}
