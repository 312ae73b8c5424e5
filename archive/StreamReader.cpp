// Buffered reading, so the directory's many small records do not each cost a system call.
#include "archive/internal/StreamReader.h"

#include <algorithm>
#include <cstring>

#include "platform/Stream.h"

namespace {
constexpr int64_t WindowSize = 65536;
}

TStreamReader::TStreamReader(TStream& AStream) : Stream(AStream), Size(AStream.Size()) {}

void TStreamReader::Seek(int64_t NewPos) { Pos = NewPos; }

const uint8_t* TStreamReader::TakeBeyondWindow(int64_t Count) {
  if (Count <= 0) return Window.data();
  if (Pos < 0 || Count > Size - Pos) throw EReadError("Stream read error");
  Fill(Count);
  const uint8_t* at = Window.data();
  Pos += Count;
  return at;
}

void TStreamReader::Read(void* Buffer, int64_t Count) {
  if (Count <= 0) return;
  std::memcpy(Buffer, Take(Count), size_t(Count));
}

void TStreamReader::Fill(int64_t Count) {
  const int64_t length = std::min(std::max(WindowSize, Count), Size - Pos);
  Window.resize(size_t(length));
  Stream.SetPosition(Pos);
  WindowStart = Pos;
  WindowLen = std::max<int64_t>(Stream.Read(Window.data(), length), 0);
  if (WindowLen >= Count) return;
  // The stream delivered short: its own read of what is needed raises its error.
  Stream.SetPosition(Pos);
  Stream.ReadBuffer(Window.data(), Count);
  WindowLen = Count;
}
