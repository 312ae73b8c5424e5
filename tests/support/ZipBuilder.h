#pragma once
// A tiny ZIP writer for test fixtures: every field can be set, so tests can build the exact
// (also broken) archives they need.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {

inline void Put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
inline void Put64(std::string& s, uint64_t v) {
  Put32(s, uint32_t(v));
  Put32(s, uint32_t(v >> 32));
}

inline uint32_t Crc(const std::string& data) {
  return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
}

// Raw deflate data (no zlib header or check value), as a ZIP item holds it. With Z_SYNC_FLUSH as
// the flush, the data end at a byte border without their last block.
inline std::string RawDeflate(const std::string& data, int level = 6, int flush = Z_FINISH) {
  z_stream zs{};
  deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, uLong(data.size())) + 16, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = uInt(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  deflate(&zs, flush);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

struct ZipEntry {
  std::string Name;
  std::string Data;        // uncompressed content
  uint16_t Method = 0;     // 0 stored, 8 deflated; others store Packed as given
  std::string Packed;      // item data as stored; filled from Data when empty and Method is 0 or 8
  bool UsePacked = false;  // take Packed as it is (any method)
  uint16_t Flags = 0;
  std::optional<uint32_t> CrcField;  // written in every header instead of the data's CRC-32
  uint16_t MadeBy = 20;
  uint16_t Needed = 20;
  uint16_t Time = 0x6000;  // 12:00:00
  uint16_t Date = 0x5A21;  // 2025-01-01
  uint32_t ExternalAttr = 0x20;
  std::string Extra;       // central extra field
  std::string LocalExtra;  // local extra field
  std::string Comment;
  // Overrides of the central fields (when set).
  bool OverrideSizes = false;
  uint32_t CentralCrc = 0, CentralPacked = 0, CentralUnpacked = 0;
  bool OverrideOffset = false;
  uint32_t CentralOffset = 0;
  // Written as to an unseekable stream: flag bit 3, zero CRC and sizes in the local header, a
  // data descriptor (with or without its signature) after the data.
  bool Streamed = false;
  bool DescriptorSignature = true;
  // Local sizes saturated, with both in a local ZIP64 record (zip -fz, Python's force_zip64);
  // a streamed item's descriptor then holds 8-byte sizes.
  bool LocalZip64Sizes = false;
  uint16_t StartDisk = 0;  // the central entry's disk number
};

class ZipBuilder {
public:
  std::string Prefix;                    // bytes before the first local header (a stub)
  std::string Comment;                   // archive comment
  bool OffsetsRelativeToPrefix = false;  // offsets count from the end of Prefix
  // ZIP64 end record and locator; every entry's offset in a ZIP64 extra record.
  bool Zip64 = false;
  // Indexes into Entries in the order of the central directory; empty: the local order.
  std::vector<size_t> CentralOrder;
  std::vector<ZipEntry> Entries;
  uint16_t ThisDisk = 0;        // the end record's disk fields (a claimed multi-disk archive)
  std::string Zip64Extensible;  // extensible data of the ZIP64 end record

  ZipEntry& Add(const std::string& name, const std::string& data, uint16_t method = 8) {
    ZipEntry e;
    e.Name = name;
    e.Data = data;
    e.Method = method;
    Entries.push_back(e);
    return Entries.back();
  }

  std::string Build() const {
    std::string out = Prefix;
    const uint32_t base = OffsetsRelativeToPrefix ? uint32_t(Prefix.size()) : 0;
    std::vector<uint64_t> offsets;
    for (const ZipEntry& e : Entries) {
      offsets.push_back(out.size() - base);
      AppendLocal(out, e);
    }
    std::string central;
    std::vector<size_t> order = CentralOrder;
    if (order.empty())
      for (size_t i = 0; i < Entries.size(); ++i) order.push_back(i);
    for (size_t i : order) AppendCentral(central, Entries[i], offsets[i]);
    const uint64_t dirOffset = out.size() - base;
    out += central;
    if (Zip64) AppendZip64End(out, order.size(), central.size(), dirOffset, out.size() - base, Zip64Extensible);
    Put32(out, 0x06054B50);
    Put16(out, ThisDisk);
    Put16(out, ThisDisk);
    Put16(out, Zip64 ? 0xFFFF : uint16_t(order.size()));
    Put16(out, Zip64 ? 0xFFFF : uint16_t(order.size()));
    Put32(out, Zip64 ? 0xFFFFFFFF : uint32_t(central.size()));
    Put32(out, Zip64 ? 0xFFFFFFFF : uint32_t(dirOffset));
    Put16(out, uint16_t(Comment.size()));
    out += Comment;
    return out;
  }

  static std::string PackedOf(const ZipEntry& e) {
    if (e.UsePacked) return e.Packed;
    if (e.Method == 8) return RawDeflate(e.Data);
    return e.Data;
  }

private:
  static uint32_t CrcOf(const ZipEntry& e) { return e.CrcField ? *e.CrcField : Crc(e.Data); }
  static uint16_t FlagsOf(const ZipEntry& e) { return uint16_t(e.Flags | (e.Streamed ? 8 : 0)); }

  static void AppendLocal(std::string& out, const ZipEntry& e) {
    const std::string packed = PackedOf(e);
    const uint32_t crc = CrcOf(e);
    Put32(out, 0x04034B50);
    Put16(out, e.Needed);
    Put16(out, FlagsOf(e));
    Put16(out, e.Method);
    Put16(out, e.Time);
    Put16(out, e.Date);
    std::string extra = e.LocalExtra;
    if (e.LocalZip64Sizes) {
      Put16(extra, 0x0001);
      Put16(extra, 16);
      Put64(extra, e.Streamed ? 0 : e.Data.size());
      Put64(extra, e.Streamed ? 0 : packed.size());
    }
    Put32(out, e.Streamed ? 0 : crc);
    Put32(out, e.LocalZip64Sizes ? 0xFFFFFFFF : e.Streamed ? 0 : uint32_t(packed.size()));
    Put32(out, e.LocalZip64Sizes ? 0xFFFFFFFF : e.Streamed ? 0 : uint32_t(e.Data.size()));
    Put16(out, uint16_t(e.Name.size()));
    Put16(out, uint16_t(extra.size()));
    out += e.Name;
    out += extra;
    out += packed;
    if (!e.Streamed) return;
    if (e.DescriptorSignature) Put32(out, 0x08074B50);
    Put32(out, crc);
    if (e.LocalZip64Sizes) {  // the ZIP64 descriptor: 8-byte sizes
      Put64(out, packed.size());
      Put64(out, e.Data.size());
      return;
    }
    Put32(out, uint32_t(packed.size()));
    Put32(out, uint32_t(e.Data.size()));
  }

  void AppendCentral(std::string& central, const ZipEntry& e, uint64_t offset) const {
    const std::string packed = PackedOf(e);
    std::string extra = e.Extra;
    if (Zip64) {
      Put16(extra, 0x0001);
      Put16(extra, 8);
      Put64(extra, offset);
    }
    Put32(central, 0x02014B50);
    Put16(central, e.MadeBy);
    Put16(central, e.Needed);
    Put16(central, FlagsOf(e));
    Put16(central, e.Method);
    Put16(central, e.Time);
    Put16(central, e.Date);
    Put32(central, e.OverrideSizes ? e.CentralCrc : CrcOf(e));
    Put32(central, e.OverrideSizes ? e.CentralPacked : uint32_t(packed.size()));
    Put32(central, e.OverrideSizes ? e.CentralUnpacked : uint32_t(e.Data.size()));
    Put16(central, uint16_t(e.Name.size()));
    Put16(central, uint16_t(extra.size()));
    Put16(central, uint16_t(e.Comment.size()));
    Put16(central, e.StartDisk);
    Put16(central, 0);
    Put32(central, e.ExternalAttr);
    Put32(central, e.OverrideOffset ? e.CentralOffset : Zip64 ? 0xFFFFFFFF : uint32_t(offset));
    central += e.Name;
    central += extra;
    central += e.Comment;
  }

  static void AppendZip64End(std::string& out, uint64_t entries, uint64_t dirSize, uint64_t dirOffset,
                             uint64_t recordOffset, const std::string& extensible) {
    Put32(out, 0x06064B50);
    Put64(out, 44 + extensible.size());
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, entries);
    Put64(out, entries);
    Put64(out, dirSize);
    Put64(out, dirOffset);
    out += extensible;
    Put32(out, 0x07064B50);
    Put32(out, 0);
    Put64(out, recordOffset);
    Put32(out, 1);
  }
};

}  // namespace test
