// Reading items stored in the component's own block format rather than as plain ZIP data.
#include <algorithm>
#include <memory>

#include "archive/Crc32.h"
#include "archive/internal/ItemDecoder.h"
#include "archive/internal/LittleEndian.h"
#include "archive/internal/ZlibGlue.h"
#include "platform/Stream.h"

namespace {

// The header in front of the component's own block format.
struct TBlockHeader {
  static constexpr int Size = 50;
  static constexpr int CheckSize = 16;
  int32_t BlockSize = 0;
  uint32_t UncompressedSize = 0;
  int32_t BlockCount = 0;
  uint8_t Algorithm = 0;
  bool Compressed = false;
  uint16_t Encryption = 0;
  uint32_t CheckValue = 0;
  const uint8_t* CheckBytes = nullptr;

  explicit TBlockHeader(const uint8_t* p)
      : BlockSize(int32_t(Get32(p))),
        UncompressedSize(Get32(p + 8)),
        BlockCount(int32_t(Get32(p + 16))),
        Algorithm(p[20]),
        Compressed(p[21] != 0),
        Encryption(uint16_t(p[22] | p[23] << 8)),
        CheckValue(Get32(p + 24)),
        CheckBytes(p + 28) {}
  bool Encrypted() const { return Encryption != 0xFFFF; }
  // There is no cipher for this format: the decryption step leaves the bytes as they are.
  bool PasswordMatches() const { return ~Crc32Update(0xFFFFFFFF, CheckBytes, CheckSize) == CheckValue; }
};

}  // namespace

TXAStatus TItemDecoder::DecodeBlockFormat() {
  uint8_t raw[TBlockHeader::Size];
  if (!ReadFully(raw, sizeof raw)) return Failed();
  Consumed += sizeof raw;
  const TBlockHeader header(raw);
  if (header.Encrypted() && !AskPassword([&] { return header.PasswordMatches(); })) return TXAStatus::TCode::Skipped;
  ProgressTotal = Input().Size();
  const uint64_t total = Entry.UnpackedSize == 0xFFFFFFFF ? Entry.Zip64UnpackedSize : header.UncompressedSize;
  // Blocks pass through in chunks, whatever their length.
  auto chunk = std::make_unique_for_overwrite<uint8_t[]>(size_t(std::clamp<int64_t>(BytesToRead, 1, ChunkLimit)));
  for (int32_t i = 0; i < header.BlockCount; ++i) {
    if (ProgressCancelled()) return TXAStatus::TCode::Cancelled;
    uint8_t lengthBytes[4];
    if (!ReadFully(lengthBytes, sizeof lengthBytes)) return Failed();
    Consumed += sizeof lengthBytes;
    const uint32_t length = Get32(lengthBytes);
    // A length the item, or the file behind it (whatever size the entry claims), cannot hold is
    // refused before anything is read for it.
    if (int64_t(length) > BytesToRead - Consumed || int64_t(length) > Input().Size() - Input().Position())
      return Failed();
    if (header.Compressed && (length == 0 || header.Algorithm != 0)) return Failed();
    const std::unique_ptr<TDecompressor> decompressor =
        header.Compressed ? MakeZlibStreamDecompressor() : MakeStoredDecompressor();
    if (!decompressor) return Failed();
    // A block gives its block size, the last one the rest of the item; what it holds beyond
    // that is decoded only to be checked.
    const bool last = i == header.BlockCount - 1;
    uint64_t keep = last ? (total > Written ? total - Written : 0) : uint64_t(std::max(header.BlockSize, 0));
    const TDecodedSink sink = [this, &keep](const uint8_t* Data, size_t Count) {
      const uint64_t kept = std::min<uint64_t>(Count, keep);
      keep -= kept;
      return Emit(Data, kept);
    };
    if (const TXAStatus block = DecodeBlock(*decompressor, length, chunk.get(), sink); !block.Ok()) return block;
  }
  return TXAStatus();
}

TXAStatus TItemDecoder::DecodeBlock(TDecompressor& Decompressor, uint32_t Length, uint8_t* Chunk,
                                    const TDecodedSink& Sink) {
  for (uint32_t left = Length; left > 0;) {
    if (left < Length && ProgressCancelled()) return TXAStatus::TCode::Cancelled;
    const uint32_t size = uint32_t(std::min<int64_t>(left, ChunkLimit));
    if (!ReadFully(Chunk, size)) return Failed();
    Consumed += size;
    if (!Decompressor.Feed(Chunk, size, Sink)) return Failed();
    left -= size;
  }
  return Decompressor.Finish(Sink) ? TXAStatus() : Failed();
}
