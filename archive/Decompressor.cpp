// The one place that maps ZIP method numbers to the decompressors this build holds.
#include "archive/internal/Decompressor.h"

#include <algorithm>

namespace {

// Stored data are their own content, handed on as they are read.
class TStoredCopy final : public TDecompressor {
public:
  bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) override {
    for (size_t at = 0; at < Count; at += DecodedPieceSize)
      if (!Sink(Data + at, std::min(DecodedPieceSize, Count - at))) return false;
    return true;
  }
  bool Finish(const TDecodedSink&) override { return true; }
};

}  // namespace

std::unique_ptr<TDecompressor> MakeStoredDecompressor() { return std::make_unique<TStoredCopy>(); }

// Each library beyond zlib is optional (the Windows builds have none of them); CMake says which
// are here.
std::unique_ptr<TDecompressor> MakeDecompressor(uint16_t Method, [[maybe_unused]] const TDecompressorItem& Item) {
  switch (Method) {
    case MethodStored:
      return MakeStoredDecompressor();
    case MethodDeflated:
      return MakeInflateDecompressor(Item.UncompressedSize);
#if VELANTO_WITH_BZIP2
    case MethodBzip2:
      return MakeBzip2Decoder();
#endif
#if VELANTO_WITH_LZMA
    case MethodLzma:
      return MakeLzmaDecoder(Item);
    case MethodXz:
      return MakeXzDecoder(Item);
#endif
#if VELANTO_WITH_ZSTD
    case MethodZstandard:
      return MakeZstandardDecoder(Item);
#endif
    default:
      return nullptr;
  }
}
