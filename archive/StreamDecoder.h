// Decompressors of the ZIP methods beyond deflate, each fed an item's data piece by piece.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Takes one piece of decoded output; false stops the decoder (the output is full or refused).
using TDecodedSink = std::function<bool(const uint8_t* Data, size_t Count)>;

// One item's decompressor. Output goes to the sink in pieces of bounded size, whatever the
// ratio of the data, so memory stays bounded for any item.
class TStreamDecoder {
public:
  virtual ~TStreamDecoder() = default;
  // Decodes the next Count bytes of the item's data (below 4 GiB). False when they are not
  // valid data of the method, when they go on past the end of the stream, or when the sink
  // stopped.
  virtual bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) = 0;
  // After the last piece: true when the data formed complete streams, ending with the data.
  virtual bool Finish(const TDecodedSink& Sink) = 0;
};

// What a decoder may need to know of its item.
struct TStreamDecoderItem {
  uint16_t GeneralFlags = 0;
  uint64_t UncompressedSize = 0;
};

constexpr uint16_t MethodBzip2 = 12;
constexpr uint16_t MethodLzma = 14;
constexpr uint16_t MethodZstandard = 93;
constexpr uint16_t MethodXz = 95;

// Largest piece a decoder hands to its sink.
constexpr size_t DecodedPieceSize = size_t(256) << 10;

// Whether Method is one of the methods above (decodable or not by this build).
bool IsStreamMethod(uint16_t Method);
// The decoder of Method, or none when this build has no library for it.
std::unique_ptr<TStreamDecoder> MakeStreamDecoder(uint16_t Method, const TStreamDecoderItem& Item);

std::unique_ptr<TStreamDecoder> MakeBzip2Decoder();
std::unique_ptr<TStreamDecoder> MakeLzmaDecoder(const TStreamDecoderItem& Item);
std::unique_ptr<TStreamDecoder> MakeXzDecoder();
std::unique_ptr<TStreamDecoder> MakeZstandardDecoder();
