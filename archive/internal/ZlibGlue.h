// The decoder's only contact with zlib: an inflate stream, and the decompressor of zlib-format streams.
#pragma once
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "archive/internal/ByteBuffer.h"
#include "archive/internal/Decompressor.h"

// One inflate stream in zlib format (window bits 15), used only through inflateInit, inflate
// with no flush and inflateEnd.
class TInflateStream {
public:
  TInflateStream() = default;
  ~TInflateStream();
  TInflateStream(const TInflateStream&) = delete;
  TInflateStream& operator=(const TInflateStream&) = delete;

  // False when zlib cannot start the stream. Without CheckValue the Adler-32 at the end of the
  // stream is neither computed nor compared.
  bool Start(bool CheckValue = true);
  // Ends the stream; returns zlib's status (Z_OK when it was not started).
  int End();
  // Count stays below 4 GiB (chunks and block lengths are 32-bit).
  void SetInput(const uint8_t* Data, size_t Count);
  size_t InputLeft() const { return Z.avail_in; }
  // One inflate call writing into the buffer's free room; the buffer's size grows by the output.
  int Inflate(TByteBuffer& Out);
  // Whether the last call filled all the room it was given.
  bool RoomUsedUp() const { return Z.avail_out == 0; }

private:
  z_stream Z{};
  bool Started = false;
};

// One complete zlib-format stream, its Adler-32 checked, fed piece by piece; bytes after its end
// are ignored. None when zlib cannot start.
std::unique_ptr<TDecompressor> MakeZlibStreamDecompressor();
