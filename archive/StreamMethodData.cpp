// Item data of the methods beyond deflate: read in chunks, decrypted when needed, decoded by the
// method's streaming decoder into the same size- and CRC-checked output as deflate.
#include <algorithm>
#include <memory>

#include "archive/ItemDecoder.h"
#include "archive/StreamDecoder.h"

bool TItemDecoder::DecodeStreamMethod() {
  TStreamDecoderItem item;
  item.GeneralFlags = Entry.GeneralFlags;
  item.UncompressedSize = Entry.UncompressedSize();
  const std::unique_ptr<TStreamDecoder> decoder = MakeStreamDecoder(Method, item);
  if (!decoder) return false;
  if (!PrepareDecryption()) return false;
  // Emit refuses output past the entry's size, which stops the decoder there.
  const TDecodedSink sink = [this](const uint8_t* Data, size_t Count) { return Emit(Data, Count); };
  auto input = std::make_unique_for_overwrite<uint8_t[]>(size_t(std::min(ChunkLimit, std::max<int64_t>(BytesToRead, 1))));
  while (Consumed < BytesToRead) {
    if (ProgressCancelled()) return true;
    const int64_t size = std::min(ChunkLimit, BytesToRead - Consumed);
    if (!ReadFully(input.get(), size)) return false;
    Decrypt(input.get(), size_t(size));
    if (!decoder->Feed(input.get(), size_t(size), sink)) return false;
    Consumed += size;
  }
  return decoder->Finish(sink);
}
