// Standard output as a stream, for item data written there.
#pragma once
#include <cstdio>
#include <cerrno>

#include "platform/Stream.h"
#include "platform/Terminal.h"

// Writes through the C library's buffer; nothing can be read back or sought.
class TStandardOutputStream : public TStream {
public:
  TStandardOutputStream() { UseBinaryStandardStreams(); }
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* Buffer, int64_t Count) override { return WriteChecked(Buffer, Count).Count; }
  TWriteResult WriteChecked(const void* Buffer, int64_t Count) override {
    const size_t written = std::fwrite(Buffer, 1, size_t(Count), stdout);
    Position += int64_t(written);
    return {int64_t(written), written < size_t(Count) ? errno : 0};
  }
  int64_t Seek(int64_t, TSeekOrigin) override { return Position; }
  void SetSize(int64_t) override {}

  // Writes out what the C library still holds; the system's error number when it refuses, else 0.
  int Flush() { return std::fflush(stdout) == 0 ? 0 : errno; }

private:
  int64_t Position = 0;
};
