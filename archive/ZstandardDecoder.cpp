// Zstandard data (method 93) through libzstd; one or more frames, checksums verified.
#include <zstd.h>

#include <memory>

#include "archive/Decompressor.h"

namespace {

class TZstandardDecoder : public TDecompressor {
public:
  TZstandardDecoder()
      : Stream(ZSTD_createDStream()), Out(std::make_unique_for_overwrite<uint8_t[]>(DecodedPieceSize)) {}
  ~TZstandardDecoder() override { ZSTD_freeDStream(Stream); }

  bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) override {
    ZSTD_inBuffer in{Data, Count, 0};
    return Pump(in, Sink);
  }

  bool Finish(const TDecodedSink& Sink) override {
    ZSTD_inBuffer in{nullptr, 0, 0};
    return Pump(in, Sink) && FrameEnded;
  }

private:
  // Decodes all the input and hands out the output; libzstd's default window limit (128 MiB)
  // bounds its memory.
  bool Pump(ZSTD_inBuffer& In, const TDecodedSink& Sink) {
    if (!Stream) return false;
    for (;;) {
      ZSTD_outBuffer out{Out.get(), DecodedPieceSize, 0};
      const size_t before = In.pos;
      const size_t hint = ZSTD_decompressStream(Stream, &out, &In);
      if (ZSTD_isError(hint)) return false;
      if (out.pos > 0 && !Sink(Out.get(), out.pos)) return false;
      if (In.pos > before || out.pos > 0) FrameEnded = hint == 0;
      if (In.pos == In.size && out.pos < out.size) return true;
    }
  }

  ZSTD_DStream* Stream;
  bool FrameEnded = false;
  std::unique_ptr<uint8_t[]> Out;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeZstandardDecoder() { return std::make_unique<TZstandardDecoder>(); }
