// Signature search that reads each byte about once, for scanning damaged or self-extracting files.
#include "archive/internal/ForwardScanner.h"

#include <algorithm>
#include <cstring>

#include "archive/internal/LittleEndian.h"
#include "platform/Stream.h"

TForwardScanner::TForwardScanner(TStream& AStream, uint32_t ASignature, int64_t AWindowSize)
    : Stream(AStream), StreamSize(AStream.Size()), WindowSize(AWindowSize) {
  // Keeps the signature as four bytes so that a window can be searched with std::search.
  Set32(Signature, ASignature);
}

int64_t TForwardScanner::SearchWindow(int64_t From) const {
  const uint8_t* begin = Window.data();
  const uint8_t* end = begin + WindowLen;
  // From must lie inside the window; a hit is returned as a stream position.
  const uint8_t* hit = std::search(begin + (From - WindowStart), end, Signature, Signature + 4);
  return hit == end ? -1 : WindowStart + (hit - begin);
}

int64_t TForwardScanner::Find(int64_t From) {
  From = std::max<int64_t>(From, 0);
  // A search starting between the last start and the last hit has that same hit, and after a miss
  // nothing lies further on, so the stream is not read again.
  if (LastFrom >= 0 && LastFrom <= From && (LastResult == -1 || LastResult >= From)) return LastResult;

  const int64_t size = StreamSize;
  int64_t result = -1;
  int64_t pos = From;
  int64_t saved = -1;  // the position to restore, once the stream is read
  while (pos + 4 <= size) {
    // The window is refilled only when the four bytes at pos do not fit in it.
    if (pos < WindowStart || pos + 4 > WindowStart + WindowLen) {
      if (saved < 0) saved = Stream.Position();
      const int64_t length = std::min(WindowSize, size - pos);
      Window.resize(size_t(length));
      Stream.SetPosition(pos);
      WindowStart = pos;
      WindowLen = std::max<int64_t>(Stream.Read(Window.data(), length), 0);
      if (WindowLen < 4) break;  // the window makes no progress
    }
    result = SearchWindow(pos);
    if (result >= 0 || WindowStart + WindowLen >= size) break;
    // The next window starts three bytes early, so a signature straddling the edge is found: after
    // 0 to 4096 it starts at 4093.
    pos = WindowStart + WindowLen - 3;
  }
  // The caller's position is restored only if a window was read.
  if (saved >= 0) Stream.SetPosition(saved);
  LastFrom = From;
  LastResult = result;
  return result;
}

bool TForwardScanner::ReadAt(int64_t Pos, void* Buffer, int64_t Count) {
  // A range held by the window is copied without moving the stream.
  if (Pos >= WindowStart && Pos + Count <= WindowStart + WindowLen) {
    std::memcpy(Buffer, Window.data() + (Pos - WindowStart), size_t(Count));
    return true;
  }
  const int64_t saved = Stream.Position();
  Stream.SetPosition(Pos);
  const bool read = Stream.Read(Buffer, Count) == Count;
  Stream.SetPosition(saved);
  return read;
}
