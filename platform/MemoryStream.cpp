// A stream held in memory, for pages and archives that never touch the disk.
#include <cstring>

#include "platform/Stream.h"

// Copies at most the bytes left after Pos, so a read near the end falls short: with size 10, Pos 8
// and Count 5 it gives 2. A Pos at or past the end, or below 0 after a seek, reads nothing.
int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  int64_t available = Size() - Pos;
  if (Count <= 0 || Pos < 0 || available <= 0) return 0;
  int64_t n = Count < available ? Count : available;
  std::memcpy(Buffer, Data.data() + Pos, static_cast<size_t>(n));
  Pos += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  // A count that would overflow Pos writes nothing. Writing past the end grows Data to Pos +
  // Count, and resize zero-fills any gap left by a seek beyond the end.
  if (Count <= 0 || Pos < 0 || Count > INT64_MAX - Pos) return 0;
  int64_t end = Pos + Count;
  if (end > Size()) Data.resize(static_cast<size_t>(end));
  std::memcpy(Data.data() + Pos, Buffer, static_cast<size_t>(Count));
  Pos = end;
  return Count;
}

// No range check: Pos may end up negative or past the end, and Read and Write handle both cases.
int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case TSeekOrigin::soBeginning:
      Pos = Offset;
      break;
    case TSeekOrigin::soCurrent:
      Pos += Offset;
      break;
    case TSeekOrigin::soEnd:
      Pos = Size() + Offset;
      break;
  }
  return Pos;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) throw EWriteError("Stream write error");
  Data.resize(static_cast<size_t>(NewSize));
  if (Pos > NewSize) Pos = NewSize;
}

void TMemoryStream::Clear() {
  Data.clear();
  // Gives back the capacity as well, which clear alone keeps.
  Data.shrink_to_fit();
  Pos = 0;
}
