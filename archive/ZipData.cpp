// Reading an item's data in chunks sized to free memory, decrypted, through its decompressor.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "archive/internal/ItemDecoder.h"
#include "archive/XAExcept.h"
#include "platform/Memory.h"
#include "platform/Stream.h"

namespace {

constexpr uint16_t FlagDataDescriptor = 1 << 3;
constexpr uint64_t MemoryShare = 20;

constexpr auto MemoryReadingLifetime = std::chrono::milliseconds(100);

// A twentieth of the available physical memory. One reading serves the items decoded within a
// short while, since asking the system costs more than decoding a small item. When the system
// cannot tell, nothing limits the chunk.
uint64_t ChunkMemoryLimit() {
  thread_local std::chrono::steady_clock::time_point readAt;
  thread_local uint64_t limit = 0;
  const auto now = std::chrono::steady_clock::now();
  if (limit == 0 || now - readAt > MemoryReadingLifetime) {
    const uint64_t available = AvailablePhysicalMemory();
    limit = available ? available / MemoryShare : UINT64_MAX;
    readAt = now;
  }
  return limit;
}

}  // namespace

TXAStatus TItemDecoder::DecodeStream(TDecompressor& Decompressor) {
  MemoryLimit = ChunkMemoryLimit();
  if (const TXAStatus prepared = PrepareDecryption(); !prepared.Ok()) return prepared;
  // Emit refuses output past the entry's size, which stops the decompressor there.
  const TDecodedSink sink = [this](const uint8_t* Data, size_t Count) { return Emit(Data, Count); };
  auto input = std::make_unique_for_overwrite<uint8_t[]>(size_t(std::clamp<int64_t>(BytesToRead, 1, ChunkLimit)));
  while (Consumed < BytesToRead) {
    if (ProgressCancelled()) return TXAStatus::TCode::Cancelled;
    const int64_t size =
        ChooseChunkSize(BytesToRead - Consumed, MemoryLimit, Entry.UncompressedSize(), Entry.CompressedSize());
    if (!ReadFully(input.get(), size)) return Failed();
    Decrypt(input.get(), size_t(size));
    if (!Decompressor.Feed(input.get(), size_t(size), sink)) return DecompressorFailure(Decompressor);
    Consumed += size;
  }
  return Decompressor.Finish(sink) ? TXAStatus() : DecompressorFailure(Decompressor);
}

// An item that would take more memory than its budget fails with that reason, not as damage.
TXAStatus TItemDecoder::DecompressorFailure(const TDecompressor& Decompressor) const {
  const uint64_t needed = Decompressor.MemoryRefused();
  return needed == 0 ? Failed() : TXAStatus::OverMemory(needed);
}

TXAStatus TItemDecoder::PrepareDecryption() {
  if (Aes) return PrepareAesDecryption();
  return Entry.IsEncrypted() ? PrepareTraditionalDecryption() : TXAStatus();
}

void TItemDecoder::Decrypt(uint8_t* Data, size_t Count) {
  if (Keys) Keys->Decrypt(Data, Count);
  if (AesKeys) AesKeys->Decrypt(Data, Count);
}

TXAStatus TItemDecoder::PrepareTraditionalDecryption() {
  BytesToRead -= TraditionalHeaderSize;
  const int64_t headerStart = Input().Position();
  const uint8_t check =
      (Local.GeneralFlags & FlagDataDescriptor) ? uint8_t(Local.LastModTime >> 8) : uint8_t(Local.DataCrc >> 24);
  bool cut = false;
  const bool fits = AskPassword([&] {
    Input().SetPosition(headerStart);
    uint8_t header[TraditionalHeaderSize];
    if (Input().Read(header, sizeof header) != sizeof header) return cut = true;
    TTraditionalKeys keys(Archiver.Password);
    keys.Decrypt(header, sizeof header);
    if (header[TraditionalHeaderSize - 1] != check) return false;
    Keys = keys;
    return true;
  });
  if (cut) return Failed();
  return fits ? TXAStatus() : TXAStatus::TCode::Skipped;
}
