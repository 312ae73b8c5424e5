// zlib's inflate kept behind one small type, with the output room growing as needed.
#include "archive/internal/ZlibGlue.h"

#include <algorithm>
#include <limits>

namespace {

// Caps the room given to one inflate call at 1 GiB, so the room still fits zlib's 32-bit avail_out
// field.
constexpr size_t MaxCallRoom = size_t(1) << 30;

class TZlibStreamDecompressor final : public TDecompressor {
public:
  // Out is cleared before each inflate call and never grows past this reserve, so each piece
  // handed to the sink is at most DecodedPieceSize bytes.
  TZlibStreamDecompressor() { Out.Reserve(DecodedPieceSize); }
  bool Start() { return Stream.Start(); }

  bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) override {
    // Once the stream has ended, any further input is accepted without being read.
    if (Ended) return true;
    Stream.SetInput(Data, Count);
    for (;;) {
      Out.Clear();
      const int status = Stream.Inflate(Out);
      // Output is handed to the sink before the status is checked, so the bytes from the call that
      // ends or fails still reach it.
      if (Out.Size() > 0 && !Sink(Out.Data(), Out.Size())) return false;
      if (status == Z_STREAM_END) return Ended = true;
      if (status != Z_OK && status != Z_BUF_ERROR) return false;
      // Room left over, or no progress at all: zlib waits for more input, unless it still has some.
      if (status == Z_BUF_ERROR || !Stream.RoomUsedUp()) return Stream.InputLeft() == 0;
    }
  }

  // Finish feeds nothing more: it succeeds only when an earlier Feed saw Z_STREAM_END.
  bool Finish(const TDecodedSink&) override { return Ended; }

private:
  TInflateStream Stream;
  TByteBuffer Out;
  bool Ended = false;
};

}  // namespace

TInflateStream::~TInflateStream() { End(); }

bool TInflateStream::Start(bool CheckValue) {
  Z = z_stream{};
  Started = inflateInit(&Z) == Z_OK;
  // A check value of 0 makes zlib neither compute nor compare the stream's check value.
  if (Started && !CheckValue) inflateValidate(&Z, 0);
  return Started;
}

int TInflateStream::End() {
  // A stream that never started, or has already ended, skips inflateEnd, so the destructor's call
  // after an explicit End does nothing.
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
  // The output is the room offered minus what zlib left unused.
  Out.Grow(room - Z.avail_out);
  return status;
}

std::unique_ptr<TDecompressor> MakeZlibStreamDecompressor() {
  auto decompressor = std::make_unique<TZlibStreamDecompressor>();
  // When inflateInit fails, this returns null instead of a decompressor that cannot decode.
  if (!decompressor->Start()) return nullptr;
  return decompressor;
}
