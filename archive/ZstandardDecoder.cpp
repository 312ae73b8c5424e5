// Zstandard data (method 93) through libzstd; one or more frames, checksums verified.
// The frame header reader is in libzstd's advanced interface.
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/internal/Decompressor.h"

namespace {

class TZstandardDecoder : public TDecompressor {
public:
  explicit TZstandardDecoder(const TDecompressorItem& Item)
      : Budget(Item.MemoryBudget),
        Stream(ZSTD_createDStream()),
        Out(std::make_unique_for_overwrite<uint8_t[]>(DecodedPieceSize)) {
    // The budget, not libzstd's default of 128 MiB, bounds a frame's window.
    if (Stream) ZSTD_DCtx_setParameter(Stream, ZSTD_d_windowLogMax, ZSTD_WINDOWLOG_MAX);
  }
  ~TZstandardDecoder() override { ZSTD_freeDStream(Stream); }

  bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) override {
    ZSTD_inBuffer in{Data, Count, 0};
    return Pump(in, Sink);
  }

  bool Finish(const TDecodedSink& Sink) override {
    ZSTD_inBuffer in{nullptr, 0, 0};
    return Pump(in, Sink) && FrameEnded;
  }

  uint64_t MemoryRefused() const override { return Refused; }

private:
  // Decodes all the input and hands out the output. Each frame's header is read here before
  // libzstd reads it, so that a window over the budget is refused before libzstd allocates it.
  bool Pump(ZSTD_inBuffer& In, const TDecodedSink& Sink) {
    if (!Stream) return false;
    for (;;) {
      if (!HeaderChecked && In.pos < In.size && !CheckFrameHeader(In)) return false;
      if (!Decode(In, Sink)) return false;
      if (In.pos == In.size) return true;
    }
  }

  // Reads the next frame's header without taking it from In; false for a header that is none or
  // whose window goes over the budget. A header cut by the end of In is kept here as libzstd keeps
  // it, and read once the rest comes.
  bool CheckFrameHeader(const ZSTD_inBuffer& In) {
    const size_t take = std::min(sizeof Header - HeaderHave, In.size - In.pos);
    std::memcpy(Header + HeaderHave, static_cast<const uint8_t*>(In.src) + In.pos, take);
    ZSTD_frameHeader frame;
    const size_t wanted = ZSTD_getFrameHeader(&frame, Header, HeaderHave + take);
    if (ZSTD_isError(wanted)) return false;
    if (wanted > 0) {
      HeaderHave += take;
      return true;
    }
    HeaderHave = 0;
    // libzstd keeps no more of a frame than its content size.
    const uint64_t needed = frame.frameType == ZSTD_frame ? std::min(frame.windowSize, frame.frameContentSize) : 0;
    if (needed > Budget) {
      Refused = needed;
      return false;
    }
    HeaderChecked = true;
    return true;
  }

  // Calls libzstd until the input is used up or a frame ends, handing out the output.
  bool Decode(ZSTD_inBuffer& In, const TDecodedSink& Sink) {
    for (;;) {
      ZSTD_outBuffer out{Out.get(), DecodedPieceSize, 0};
      const size_t before = In.pos;
      const size_t hint = ZSTD_decompressStream(Stream, &out, &In);
      if (ZSTD_isError(hint)) return false;
      if (out.pos > 0 && !Sink(Out.get(), out.pos)) return false;
      if (In.pos > before || out.pos > 0) {
        FrameEnded = hint == 0;
        if (FrameEnded) HeaderChecked = false;
      }
      if (FrameEnded || (In.pos == In.size && out.pos < out.size)) return true;
    }
  }

  uint64_t Budget;
  ZSTD_DStream* Stream;
  std::unique_ptr<uint8_t[]> Out;
  uint8_t Header[ZSTD_FRAMEHEADERSIZE_MAX] = {};
  size_t HeaderHave = 0;
  bool HeaderChecked = false;
  bool FrameEnded = false;
  uint64_t Refused = 0;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeZstandardDecoder(const TDecompressorItem& Item) {
  return std::make_unique<TZstandardDecoder>(Item);
}
