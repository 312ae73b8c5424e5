// Opens arbitrary bytes as an archive and decodes every item, with a fixed password.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/NullStream.h"
#include "archive/internal/DirManager.h"
#include "archive/internal/Decompressor.h"
#include "archive/Xanarc.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"

namespace {

// The process id in the name keeps parallel fuzzing processes from sharing one file. The static
// builds the path once, and each input overwrites that file.
std::string InputPath() {
  static const std::string path = "/tmp/fuzz_decode_" + std::to_string(getpid()) + ".zip";
  return path;
}

void DecodeAll(TXanarc& Archiver) {
  // Each item goes to a null stream, so only the decoder is exercised. A component error on one
  // item is caught, and the remaining items are still decoded.
  const int32_t count = Archiver.Directory()->Items.Count();
  for (int32_t i = 0; i < count; ++i) {
    TNullStream nowhere;
    try {
      static_cast<void>(Archiver.DecodeItem(i, nowhere));
    } catch (const Exception&) {
    }
  }
}

// The same bytes as the data of each method beyond deflate, fed in two pieces, under both
// readings of the LZMA end-marker flag.
void FeedStreamDecoders(const uint8_t* Data, size_t Size) {
  const TDecodedSink sink = [](const uint8_t*, size_t) { return true; };
  for (uint16_t method : {MethodBzip2, MethodLzma, MethodZstandard, MethodXz}) {
    for (uint16_t flags : {0, 2}) {
      TDecompressorItem item;
      item.GeneralFlags = flags;
      // Gives the decoder a declared size four times the input, e.g. 40 for 10 bytes.
      item.UncompressedSize = Size * 4;
      auto decoder = MakeDecompressor(method, item);
      if (!decoder) continue;
      const size_t half = Size / 2;
      // The second piece is fed only if the first returned true, and Finish runs only if both did.
      // For Size 7 the pieces are 3 and 4 bytes; for Size 0 or 1 the first piece is empty.
      if (decoder->Feed(Data, half, sink) && decoder->Feed(Data + half, Size - half, sink)) decoder->Finish(sink);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FeedStreamDecoders(Data, Size);
  FILE* f = std::fopen(InputPath().c_str(), "wb");
  // If the file cannot be created, the input is dropped rather than failing the run.
  if (!f) return 0;
  std::fwrite(Data, 1, Size, f);
  std::fclose(f);
  TXanarc archiver;
  archiver.FileName = InputPath();
  archiver.Password = "secret";
  // Any password question is answered by skipping, so nothing waits for input.
  archiver.OnPassword = [](TObject*, const std::string&, std::string&, bool& Skip) { Skip = true; };
  try {
    archiver.OpenArchive(fmOpenRead | fmShareDenyWrite);
  } catch (const Exception&) {
    // An archive that fails to open ends this input before any decoding.
    return 0;
  }
  DecodeAll(archiver);
  // The second pass decodes the same items with the corrupted-output setting on.
  archiver.ExtractCorruptedFiles = true;
  DecodeAll(archiver);
  archiver.CloseArchive();
  return 0;
}
