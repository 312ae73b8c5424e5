// Deflated data (method 8) on the inflate engine of the build, in pieces of bounded output.
#include <zlib.h>

#include <memory>

#include "archive/Decompressor.h"
#include "archive/ItemInflater.h"
#include "archive/XAExcept.h"

namespace {

// The raw deflate data of an item, read as a zlib stream behind a made-up header, its Adler-32
// left unchecked: the stream then ends only after four more bytes, so data that go on past the
// deflate end within the item fail it.
class TInflateDecompressor final : public TDecompressor {
public:
  explicit TInflateDecompressor(std::unique_ptr<TItemInflater> AEngine) : Engine(std::move(AEngine)) {
    Out.Reserve(DecodedPieceSize);
  }

  bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) override {
    try {
      if (!HeaderTaken && !TakeHeader()) return false;
      Engine->SetInput(Data, Count);
      return Pump(Sink);
    } catch (...) {
      if (Engine->End() < 0) throw EDecompressionError("error");
      throw;
    }
  }

  // A ZIP item's deflate data never reach the stream's end: its size alone ends it.
  bool Finish(const TDecodedSink&) override { return true; }

private:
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
      if (status != Z_OK && status != Z_BUF_ERROR) return false;
      const size_t produced = Out.Size();
      if (produced > 0 && !Sink(Out.Data(), produced)) return false;
      if (Engine->InputLeft() == 0 && Out.Free() > 0) return true;
      // An engine that neither takes nor gives would be called for ever.
      if (produced == 0 && Engine->InputLeft() == inBefore) return false;
    }
  }

  std::unique_ptr<TItemInflater> Engine;
  TByteBuffer Out;
  bool HeaderTaken = false;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeInflateDecompressor() {
  std::unique_ptr<TItemInflater> engine = StartItemInflater();
  if (!engine) return nullptr;
  return std::make_unique<TInflateDecompressor>(std::move(engine));
}
