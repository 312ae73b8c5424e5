// Where each member's data lie in a benchmark archive, read once from its local headers.
#pragma once
#include <cstdint>
#include <vector>

#include "archive/Xanarc.h"
#include "platform/Stream.h"

struct TArchiveMember {
  uint64_t DataStart;
  uint64_t Packed;
  uint64_t Unpacked;
  uint16_t Method;
  uint32_t Crc;
};

inline std::vector<TArchiveMember> ArchiveMembers(TXanarc& Archiver) {
  // A local header: 30 bytes, the lengths of the name and the extra field that follow it last.
  constexpr int LocalHeaderSize = 30;
  std::vector<TArchiveMember> members;
  TStream& stream = *Archiver.ArchiveStream();
  for (int32_t i = 0; i < Archiver.ItemCount(); ++i) {
    const TXAItem item = Archiver.Item(i);
    uint8_t header[LocalHeaderSize];
    stream.SetPosition(int64_t(item.HeaderOffset));
    stream.ReadBuffer(header, sizeof header);
    const unsigned nameLength = header[26] | header[27] << 8, extraLength = header[28] | header[29] << 8;
    members.push_back({item.HeaderOffset + LocalHeaderSize + nameLength + extraLength, item.PackedSize, item.Size,
                       item.Method, item.Crc});
  }
  return members;
}
