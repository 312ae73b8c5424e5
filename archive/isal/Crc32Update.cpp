// The CRC-32 update through ISA-L, several times faster than zlib's here.
#include <isa-l/crc.h>

#include "archive/Crc32.h"

// ISA-L's routine inverts on entry and on exit like zlib's; undoing both gives the bare update.
uint32_t Crc32Update(uint32_t Crc, const void* Data, size_t Count) {
  if (Count == 0) return Crc;
  return ~crc32_gzip_refl(~Crc, static_cast<const unsigned char*>(Data), Count);
}
