// zlib's inflate kept behind one small type, with the output room growing as needed.
#include "archive/ZlibGlue.h"

#include <algorithm>
#include <limits>

namespace {

constexpr size_t MaxCallRoom = size_t(1) << 30;

}  // namespace

TInflateStream::~TInflateStream() { End(); }

bool TInflateStream::Start(bool CheckValue) {
  Z = z_stream{};
  Started = inflateInit(&Z) == Z_OK;
  if (Started && !CheckValue) inflateValidate(&Z, 0);
  return Started;
}

int TInflateStream::End() {
  if (!Started) return Z_OK;
  Started = false;
  return inflateEnd(&Z);
}

void TInflateStream::SetInput(const uint8_t* Data, size_t Count) {
  Z.next_in = const_cast<Bytef*>(Data);
  Z.avail_in = uInt(Count);
}

int TInflateStream::Inflate(TByteBuffer& Out) {
  const size_t room = std::min(Out.Free(), MaxCallRoom);
  Z.next_out = Out.End();
  Z.avail_out = uInt(room);
  const int status = inflate(&Z, Z_NO_FLUSH);
  Out.Grow(room - Z.avail_out);
  return status;
}

bool InflateWhole(const uint8_t* In, size_t Count, uint64_t Keep, const TDecodedSink& Sink) {
  TInflateStream stream;
  if (!stream.Start()) return false;
  stream.SetInput(In, Count);
  TByteBuffer piece;
  piece.Reserve(DecodedPieceSize);
  for (;;) {
    piece.Clear();
    const int status = stream.Inflate(piece);
    const uint64_t kept = std::min<uint64_t>(piece.Size(), Keep);
    if (kept > 0 && !Sink(piece.Data(), size_t(kept))) return false;
    Keep -= kept;
    if (status == Z_STREAM_END) return true;
    if (status != Z_OK) return false;
    if (!stream.RoomUsedUp()) return false;  // all input used and room left: the stream is cut
  }
}
