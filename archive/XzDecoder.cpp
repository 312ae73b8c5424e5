// XZ data (method 95) through liblzma, integrity checks included.
#include "archive/LzmaPump.h"

namespace {

// Above the 65 MiB that the largest standard presets need; a header asking for more fails.
constexpr uint64_t MemoryLimit = uint64_t(1) << 30;

class TXzDecoder : public TDecompressor {
public:
  TXzDecoder() { Started = lzma_stream_decoder(&Pump.Stream(), MemoryLimit, LZMA_CONCATENATED) == LZMA_OK; }

  bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) override {
    return Started && Pump.Run(Data, Count, Sink);
  }
  bool Finish(const TDecodedSink& Sink) override { return Started && Pump.Finish(Sink); }

private:
  TLzmaPump Pump;
  bool Started = false;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeXzDecoder() { return std::make_unique<TXzDecoder>(); }
