// XZ data (method 95) through liblzma, integrity checks included.
#include "archive/internal/LzmaPump.h"

namespace {

// A block header asking for a dictionary over the item's budget stops the stream (MemoryRefused).
class TXzDecoder : public TDecompressor {
public:
  explicit TXzDecoder(const TDecompressorItem& Item) {
    const uint64_t limit = Item.MemoryBudget + TLzmaPump::DecoderOverhead;
    Started = lzma_stream_decoder(&Pump.Stream(), limit, LZMA_CONCATENATED) == LZMA_OK;
  }

  bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) override {
    return Started && Pump.Run(Data, Count, Sink);
  }
  bool Finish(const TDecodedSink& Sink) override { return Started && Pump.Finish(Sink); }
  uint64_t MemoryRefused() const override { return Pump.MemoryRefused(); }

private:
  TLzmaPump Pump;
  bool Started = false;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeXzDecoder(const TDecompressorItem& Item) {
  return std::make_unique<TXzDecoder>(Item);
}
