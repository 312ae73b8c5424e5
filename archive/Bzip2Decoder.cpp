// bzip2 data (method 12) through libbz2; concatenated streams are read one after the other.
#include <bzlib.h>

#include <memory>

#include "archive/internal/Decompressor.h"

namespace {

class TBzip2Decoder : public TDecompressor {
public:
  // One output buffer is reused for every decode call, so the sink must take each piece before the
  // next call overwrites it.
  TBzip2Decoder() : Out(std::make_unique_for_overwrite<uint8_t[]>(DecodedPieceSize)) {}
  ~TBzip2Decoder() override { End(); }

  bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) override {
    Z.next_in = const_cast<char*>(reinterpret_cast<const char*>(Data));
    Z.avail_in = unsigned(Count);
    return Pump(Sink);
  }

  bool Finish(const TDecodedSink& Sink) override {
    Z.avail_in = 0;
    // This succeeds only if at least one stream has ended and no later stream was left open. Empty
    // input, or input that stops inside a stream, fails.
    return Pump(Sink) && StreamsEnded && !Started;
  }

private:
  // Decodes all the input given and hands out all the output it yields.
  bool Pump(const TDecodedSink& Sink) {
    for (;;) {
      // After a stream ends, any remaining bytes start another stream. With no bytes left, the
      // pump stops and reports success.
      if (!Started) {
        if (Z.avail_in == 0) return true;
        if (!Start()) return false;
      }
      const unsigned inBefore = Z.avail_in;
      Z.next_out = reinterpret_cast<char*>(Out.get());
      Z.avail_out = unsigned(DecodedPieceSize);
      const int status = BZ2_bzDecompress(&Z);
      if (status != BZ_OK && status != BZ_STREAM_END) return false;
      const size_t produced = DecodedPieceSize - Z.avail_out;
      if (produced > 0 && !Sink(Out.get(), produced)) return false;
      if (status == BZ_STREAM_END) {
        End();
        StreamsEnded = true;
        continue;
      }
      // All input is consumed and output room is left over, so the decoder has nothing more to
      // give until more input arrives.
      if (Z.avail_in == 0 && Z.avail_out > 0) return true;
      // No output and no input taken means no progress. Failing here avoids an endless loop.
      if (produced == 0 && Z.avail_in == inBefore) return false;
    }
  }

  // A new stream, reading on from the current input.
  bool Start() {
    char* in = Z.next_in;
    const unsigned count = Z.avail_in;
    // The structure is cleared for a fresh init, but the unread input carries over into the new
    // stream.
    Z = bz_stream{};
    Z.next_in = in;
    Z.avail_in = count;
    Started = BZ2_bzDecompressInit(&Z, 0, 0) == BZ_OK;
    return Started;
  }

  void End() {
    if (Started) BZ2_bzDecompressEnd(&Z);
    Started = false;
  }

  bz_stream Z{};
  bool Started = false;
  bool StreamsEnded = false;
  std::unique_ptr<uint8_t[]> Out;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeBzip2Decoder() { return std::make_unique<TBzip2Decoder>(); }
