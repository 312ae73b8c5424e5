// LZMA data (method 14) through liblzma: a four-byte ZIP header (version, properties size), the
// five properties bytes, then raw LZMA1 data, with an end marker exactly when flag bit 1 is set.
#include <cstdlib>
#include <cstring>

#include "archive/internal/LittleEndian.h"
#include "archive/internal/LzmaPump.h"

namespace {

constexpr size_t ZipHeaderSize = 4;
constexpr size_t PropertiesSize = 5;
constexpr size_t HeaderSize = ZipHeaderSize + PropertiesSize;
constexpr uint16_t FlagEndMarker = 1 << 1;
constexpr uint32_t SmallestDictionary = 4096;

class TLzmaDecoder : public TDecompressor {
public:
  explicit TLzmaDecoder(const TDecompressorItem& Item) : Item(Item) {}

  bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) override {
    if (HeaderHave < HeaderSize) {
      const size_t take = std::min(Count, HeaderSize - HeaderHave);
      std::memcpy(Header + HeaderHave, Data, take);
      HeaderHave += take;
      Data += take;
      Count -= take;
      if (HeaderHave < HeaderSize) return true;
      if (!Start()) return false;
    }
    return Pump.Run(Data, Count, Sink);
  }

  bool Finish(const TDecodedSink& Sink) override { return HeaderHave == HeaderSize && Pump.Finish(Sink); }
  uint64_t MemoryRefused() const override { return Refused; }

private:
  bool Start() {
    if (Get16(Header + 2) != PropertiesSize) return false;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, Header + ZipHeaderSize, PropertiesSize) != LZMA_OK) return false;
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    // The decoder never looks further back than the output is long.
    if (options->dict_size > Item.UncompressedSize)
      options->dict_size = std::max<uint32_t>(SmallestDictionary, uint32_t(Item.UncompressedSize));
    // With the marker the stream must end with it (the item decoder refuses output past the
    // item's size); without it, the stream ends at that size.
    const bool marker = (Item.GeneralFlags & FlagEndMarker) != 0;
    filters[0].id = LZMA_FILTER_LZMA1EXT;
    options->ext_flags = 0;
    lzma_set_ext_size(*options, marker ? UINT64_MAX : Item.UncompressedSize);
    // The dictionary is taken whole at the start: one over the budget is refused before it is.
    const uint64_t needed = lzma_raw_decoder_memusage(filters);
    if (needed > Item.MemoryBudget + TLzmaPump::DecoderOverhead) Refused = needed;
    const bool started = Refused == 0 && lzma_raw_decoder(&Pump.Stream(), filters) == LZMA_OK;
    std::free(options);
    return started;
  }

  TDecompressorItem Item;
  uint8_t Header[HeaderSize] = {};
  size_t HeaderHave = 0;
  TLzmaPump Pump;
  uint64_t Refused = 0;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeLzmaDecoder(const TDecompressorItem& Item) {
  return std::make_unique<TLzmaDecoder>(Item);
}
