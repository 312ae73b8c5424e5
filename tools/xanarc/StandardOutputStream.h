// Standard output as a stream, for item data written there.
#pragma once
#include <cstdio>
#include <cstring>
#include <cerrno>

#include "platform/Stream.h"
#include "platform/Terminal.h"

// Writes through the C library's buffer; nothing can be read back or sought.
class TStandardOutputStream : public TStream {
public:
  TStandardOutputStream() { UseBinaryStandardStreams(); }
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* Buffer, int64_t Count) override {
    const size_t written = std::fwrite(Buffer, 1, size_t(Count), stdout);
    if (written < size_t(Count)) Failure = std::strerror(errno);
    Position += int64_t(written);
    return int64_t(written);
  }
  int64_t Seek(int64_t, TSeekOrigin) override { return Position; }
  void SetSize(int64_t) override {}
  std::string WriteFailure() const override { return Failure; }

  // Writes out what the C library still holds; false, the reason kept, when the system refuses.
  bool Flush() {
    if (std::fflush(stdout) == 0) return true;
    Failure = std::strerror(errno);
    return false;
  }

private:
  int64_t Position = 0;
  std::string Failure;
};
