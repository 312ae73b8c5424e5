// One liblzma decoding stream that hands its output to a sink, shared by LZMA and XZ items.
#pragma once
#include <lzma.h>

#include <memory>

#include "archive/internal/Decompressor.h"

class TLzmaPump {
public:
  TLzmaPump();
  ~TLzmaPump();
  TLzmaPump(const TLzmaPump&) = delete;
  TLzmaPump& operator=(const TLzmaPump&) = delete;

  // The decoder, to be set up by liblzma's init calls.
  lzma_stream& Stream() { return Z; }
  // Decodes the input; false on bad data, on data after the end, or when the sink stopped.
  bool Run(const uint8_t* Data, size_t Count, const TDecodedSink& Sink);
  // Ends the input; true when the stream then ends.
  bool Finish(const TDecodedSink& Sink);
  // The memory the stream asked for over the decoder's limit, 0 when it never did.
  uint64_t MemoryRefused() const { return Refused; }
  // Dictionaries aside, liblzma's decoders take well under this.
  static constexpr uint64_t DecoderOverhead = uint64_t(1) << 20;

private:
  bool Pump(lzma_action Action, const TDecodedSink& Sink);

  lzma_stream Z = LZMA_STREAM_INIT;
  bool Ended = false;
  uint64_t Refused = 0;
  std::unique_ptr<uint8_t[]> Out;
};
