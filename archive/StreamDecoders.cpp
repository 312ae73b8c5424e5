// The one place that maps the methods beyond deflate to the decoders this build holds.
#include "archive/StreamDecoder.h"

bool IsStreamMethod(uint16_t Method) {
  return Method == MethodBzip2 || Method == MethodLzma || Method == MethodZstandard || Method == MethodXz;
}

// Each library is optional (the Windows builds have none of them); CMake says which are here.
std::unique_ptr<TStreamDecoder> MakeStreamDecoder(uint16_t Method, [[maybe_unused]] const TStreamDecoderItem& Item) {
  switch (Method) {
#if VELANTO_WITH_BZIP2
  case MethodBzip2:
    return MakeBzip2Decoder();
#endif
#if VELANTO_WITH_LZMA
  case MethodLzma:
    return MakeLzmaDecoder(Item);
  case MethodXz:
    return MakeXzDecoder();
#endif
#if VELANTO_WITH_ZSTD
  case MethodZstandard:
    return MakeZstandardDecoder();
#endif
  default:
    return nullptr;
  }
}
