// Deflated data (method 8) on the inflate engine of the build, in pieces of bounded output.
#include <zlib.h>

#include <memory>

#include "archive/internal/Decompressor.h"
#include "archive/internal/ItemInflater.h"
#include "archive/XAExcept.h"

namespace {

// The raw deflate data of an item, read as a zlib stream behind a made-up header, its Adler-32
// left unchecked: up to four bytes after the deflate end are taken as that check value, and data
// that go on past them within the item fail it. The deflate data must reach their end.
class TInflateDecompressor final : public TDecompressor {
public:
  explicit TInflateDecompressor(std::unique_ptr<TItemInflater> AEngine) : Engine(std::move(AEngine)) {
    Out.Reserve(DecodedPieceSize);
  }

  bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) override {
    return Guarded([&] {
      if (!HeaderTaken && !TakeHeader()) return false;
      if (Ended) return Count == 0;
      Engine->SetInput(Data, Count);
      return Pump(Sink) && (!Ended || Engine->InputLeft() == 0);
    });
  }

  // A ZIP item's deflate data end before the zlib stream does, whose check value they lack.
  // Four made-up bytes end the stream only when the deflate data have reached their end: data
  // cut inside their last block take at least one bit of them, and then the check value no
  // longer fits. Output from them is output the item does not hold.
  bool Finish(const TDecodedSink&) override {
    // An item without any data bytes is empty, whatever its method.
    if (Ended || !HeaderTaken) return true;
    static constexpr uint8_t CheckValueRoom[4] = {};
    const TDecodedSink refuse = [](const uint8_t*, size_t) { return false; };
    return Guarded([&] {
      Engine->SetInput(CheckValueRoom, sizeof CheckValueRoom);
      return Pump(refuse) && Ended;
    });
  }

private:
  // Runs Step; when it raises, the engine is ended first.
  template <typename TStep>
  bool Guarded(TStep Step) {
    try {
      return Step();
    } catch (...) {
      if (Engine->End() < 0) throw EDecompressionError("error");
      throw;
    }
  }

  bool TakeHeader() {
    static constexpr uint8_t Header[] = {0x78, 0x01};
    Engine->SetInput(Header, sizeof Header);
    HeaderTaken = Engine->Inflate(Out) == Z_OK && Engine->InputLeft() == 0 && Out.Size() == 0;
    return HeaderTaken;
  }

  // Inflates all the input given and hands out all the output it yields.
  bool Pump(const TDecodedSink& Sink) {
    for (;;) {
      Out.Clear();
      const size_t inBefore = Engine->InputLeft();
      const int status = Engine->Inflate(Out);
      if (status != Z_OK && status != Z_BUF_ERROR && status != Z_STREAM_END) return false;
      const size_t produced = Out.Size();
      if (produced > 0 && !Sink(Out.Data(), produced)) return false;
      Ended = status == Z_STREAM_END;
      if (Ended || (Engine->InputLeft() == 0 && Out.Free() > 0)) return true;
      // An engine that neither takes nor gives would be called for ever.
      if (produced == 0 && Engine->InputLeft() == inBefore) return false;
    }
  }

  std::unique_ptr<TItemInflater> Engine;
  TByteBuffer Out;
  bool HeaderTaken = false;
  bool Ended = false;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeInflateDecompressor(uint64_t UncompressedSize) {
  std::unique_ptr<TItemInflater> engine = StartItemInflater(UncompressedSize);
  if (!engine) return nullptr;
  return std::make_unique<TInflateDecompressor>(std::move(engine));
}
