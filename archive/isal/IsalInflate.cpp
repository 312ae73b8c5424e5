#include "archive/isal/IsalInflate.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>

namespace {

constexpr uint8_t SyntheticHeader[] = {0x78, 0x01};
constexpr size_t CheckValueSize = 4;
constexpr size_t MaxCallRoom = size_t(1) << 30;

// The state is large: allocating and zeroing one for each small item cost more than decoding
// it, so each thread keeps the last one for its next item (isal_inflate_init sets what is read).
std::unique_ptr<inflate_state>& SpareState() {
  thread_local std::unique_ptr<inflate_state> spare;
  return spare;
}

}  // namespace

TIsalItemInflater::TIsalItemInflater() : State(std::move(SpareState())) {
  if (!State) State.reset(new inflate_state);
  isal_inflate_init(State.get());
  State->crc_flag = ISAL_DEFLATE;
}

TIsalItemInflater::~TIsalItemInflater() { SpareState() = std::move(State); }

void TIsalItemInflater::SetInput(const uint8_t* Data, size_t Count) {
  State->next_in = const_cast<uint8_t*>(Data);
  State->avail_in = uint32_t(Count);
}

size_t TIsalItemInflater::InputLeft() const { return State->avail_in; }

// The header is always the decoder's own; anything else is not a stream this engine reads.
int TIsalItemInflater::ReadHeader() {
  while (HeaderBytes < sizeof SyntheticHeader && State->avail_in > 0) {
    if (*State->next_in != SyntheticHeader[HeaderBytes]) return Z_DATA_ERROR;
    ++State->next_in, --State->avail_in, ++HeaderBytes;
  }
  return HeaderBytes == sizeof SyntheticHeader ? Z_OK : Z_BUF_ERROR;
}

int TIsalItemInflater::ReadCheckValue() {
  const size_t taken = std::min<size_t>(State->avail_in, CheckValueSize - CheckBytes);
  CheckBytes += taken;
  State->next_in += taken;
  State->avail_in -= uint32_t(taken);
  if (CheckBytes == CheckValueSize) return Z_STREAM_END;
  return taken ? Z_OK : Z_BUF_ERROR;
}

int TIsalItemInflater::Inflate(TByteBuffer& Out) {
  RoomLeft = std::min(Out.Free(), MaxCallRoom);
  if (Ended) return ReadCheckValue();
  const uint32_t inBefore = State->avail_in;
  const int header = ReadHeader();
  if (header != Z_OK) return header == Z_BUF_ERROR && State->avail_in != inBefore ? Z_OK : header;
  State->next_out = Out.End();
  State->avail_out = uint32_t(RoomLeft);
  const int status = isal_inflate(State.get());
  const size_t produced = RoomLeft - State->avail_out;
  Out.Grow(produced);
  RoomLeft = State->avail_out;
  if (status < 0) return Z_DATA_ERROR;
  if (State->block_state == ISAL_BLOCK_FINISH) {
    // The whole bytes still in the bit buffer come after the deflate data.
    Ended = true;
    CheckBytes = std::min<size_t>(size_t(State->read_in_length) / 8, CheckValueSize);
    const int end = ReadCheckValue();
    return end == Z_BUF_ERROR ? Z_OK : end;
  }
  return produced > 0 || State->avail_in != inBefore ? Z_OK : Z_BUF_ERROR;
}
