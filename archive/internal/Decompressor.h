// The streaming decompressor every ZIP compression method plugs into, and the choice by method.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "archive/Decoding.h"
#include "archive/ZipMethods.h"

// Takes one piece of decoded output; false stops the decoder (the output is full or refused).
using TDecodedSink = std::function<bool(const uint8_t* Data, size_t Count)>;

// One item's decompressor. The item decoder feeds it the item's data chunk by chunk; output goes
// to the sink in pieces of bounded size, whatever the ratio of the data, so memory stays bounded
// for any item.
class TDecompressor {
public:
  virtual ~TDecompressor() = default;
  // Decodes the next Count bytes of the item's data (below 4 GiB). False when they are not
  // valid data of the method, when they go on past the end of the stream, or when the sink
  // stopped.
  virtual bool Feed(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) = 0;
  // After the last piece: true when the data formed complete streams, ending with the data.
  virtual bool Finish(const TDecodedSink& Sink) = 0;
  // After a failure: the memory the data asked for, when that went over the item's budget and
  // was refused; 0 for any other failure.
  virtual uint64_t MemoryRefused() const { return 0; }
};

// What a decompressor may need to know of its item.
struct TDecompressorItem {
  uint16_t GeneralFlags = 0;
  uint64_t UncompressedSize = 0;
  // The most memory a dictionary or window of the item may take.
  uint64_t MemoryBudget = DefaultMemoryBudget;
};

// Largest piece a decompressor hands to its sink.
constexpr size_t DecodedPieceSize = size_t(256) << 10;

// The one place where a method number chooses its decompressor: none when this build cannot
// decode the method (no library for it, or a method it never decodes).
std::unique_ptr<TDecompressor> MakeDecompressor(uint16_t Method, const TDecompressorItem& Item);

std::unique_ptr<TDecompressor> MakeStoredDecompressor();
// On the engine for an item of that size; none when the engine cannot start.
std::unique_ptr<TDecompressor> MakeInflateDecompressor(uint64_t UncompressedSize);
std::unique_ptr<TDecompressor> MakeBzip2Decoder();
std::unique_ptr<TDecompressor> MakeLzmaDecoder(const TDecompressorItem& Item);
std::unique_ptr<TDecompressor> MakeXzDecoder(const TDecompressorItem& Item);
std::unique_ptr<TDecompressor> MakeZstandardDecoder(const TDecompressorItem& Item);
