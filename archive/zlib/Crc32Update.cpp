// The CRC-32 update through zlib, in builds without ISA-L.
#include <zlib.h>

#include "archive/Crc32.h"

// zlib's routine inverts on entry and on exit; undoing both gives the bare update.
uint32_t Crc32Update(uint32_t Crc, const void* Data, size_t Count) {
  if (Count == 0) return Crc;
  return ~uint32_t(crc32_z(~Crc & 0xFFFFFFFFu, static_cast<const Bytef*>(Data), Count));
}
