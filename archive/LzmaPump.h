// One liblzma decoding stream that hands its output to a sink, shared by LZMA and XZ items.
#pragma once
#include <lzma.h>

#include <memory>

#include "archive/Decompressor.h"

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

private:
  bool Pump(lzma_action Action, const TDecodedSink& Sink);

  lzma_stream Z = LZMA_STREAM_INIT;
  bool Ended = false;
  std::unique_ptr<uint8_t[]> Out;
};
