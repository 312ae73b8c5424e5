// Where each member's data lie in a benchmark archive, read once from its local headers.
#pragma once
#include <cstdint>
#include <vector>

#include "archive/DirManager.h"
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
  std::vector<TArchiveMember> members;
  TStream& stream = *Archiver.ArchiveStream();
  for (int32_t i = 0; i < Archiver.Directory()->Items.Count(); ++i) {
    const TDirItem& e = Archiver.Directory()->Items.ItemPtr(i);
    uint8_t header[TLocalHeader::Size];
    stream.SetPosition(int64_t(e.LocalHeaderOffset()));
    stream.ReadBuffer(header, sizeof header);
    TLocalHeader local;
    local.Parse(header);
    members.push_back({e.LocalHeaderOffset() + TLocalHeader::Size + local.NameLen + local.ExtraLen, e.CompressedSize(),
                       e.UncompressedSize(), e.CompressionMethod, e.DataCrc});
  }
  return members;
}
