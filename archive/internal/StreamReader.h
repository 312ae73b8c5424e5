// Sequential reading of small records through a read-ahead buffer.
#pragma once
#include <cstdint>
#include <vector>

class TStream;

// Sequential reads through a read-ahead buffer. A read the stream cannot satisfy raises the
// platform's stream read error, exactly as an unbuffered ReadBuffer would.
class TStreamReader {
public:
  explicit TStreamReader(TStream& AStream);
  void Seek(int64_t Pos);
  int64_t Position() const { return Pos; }
  // Saturated: a position a hostile directory puts far before the start must not overflow.
  int64_t Remaining() const {
    int64_t left = 0;
    return __builtin_sub_overflow(Size, Pos, &left) ? INT64_MAX : left;
  }
  void Read(void* Buffer, int64_t Count);
  // The next Count bytes in place, valid until the next call; no copy for the records that are
  // parsed where they lie. Inline while they are in the window: a directory takes three a entry.
  const uint8_t* Take(int64_t Count) {
    if (Count <= 0 || Pos < WindowStart || Count > WindowStart + WindowLen - Pos) return TakeBeyondWindow(Count);
    const uint8_t* at = Window.data() + (Pos - WindowStart);
    Pos += Count;
    return at;
  }

private:
  const uint8_t* TakeBeyondWindow(int64_t Count);
  // Makes the window begin at the position and hold at least Count bytes.
  void Fill(int64_t Count);

  TStream& Stream;
  int64_t Size;
  int64_t Pos = 0;
  std::vector<uint8_t> Window;
  int64_t WindowStart = 0;
  int64_t WindowLen = 0;
};
