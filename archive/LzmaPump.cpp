// Drives a liblzma stream in pieces of bounded output.
#include "archive/internal/LzmaPump.h"

TLzmaPump::TLzmaPump() : Out(std::make_unique_for_overwrite<uint8_t[]>(DecodedPieceSize)) {}

TLzmaPump::~TLzmaPump() { lzma_end(&Z); }

// Empty input returns true even after the end, while any other input after the end is refused.
bool TLzmaPump::Run(const uint8_t* Data, size_t Count, const TDecodedSink& Sink) {
  if (Count == 0) return true;
  if (Ended) return false;
  Z.next_in = Data;
  Z.avail_in = Count;
  return Pump(LZMA_RUN, Sink);
}

bool TLzmaPump::Finish(const TDecodedSink& Sink) {
  Z.avail_in = 0;
  // Finishing twice does no harm: an ended stream returns true without coding again.
  return Ended || (Pump(LZMA_FINISH, Sink) && Ended);
}

bool TLzmaPump::Pump(lzma_action Action, const TDecodedSink& Sink) {
  for (;;) {
    // Each pass decodes into the same buffer, which the sink must consume before the next pass
    // overwrites it.
    Z.next_out = Out.get();
    Z.avail_out = DecodedPieceSize;
    const lzma_ret status = lzma_code(&Z, Action);
    const size_t produced = DecodedPieceSize - Z.avail_out;
    if (status == LZMA_MEMLIMIT_ERROR) Refused = lzma_memusage(&Z);
    if (status != LZMA_OK && status != LZMA_STREAM_END) return false;
    if (produced > 0 && !Sink(Out.get(), produced)) return false;
    if (status == LZMA_STREAM_END) {
      Ended = true;
      // Reaching the end with input still unread means data follow the stream, and that fails.
      return Z.avail_in == 0;
    }
    // A full output buffer may hide pending output, so the loop goes on until a pass leaves room
    // with the input used up.
    if (Z.avail_in == 0 && Z.avail_out > 0 && Action == LZMA_RUN) return true;
  }
}
