// The progress line: percentage and megabytes, drawn in place with a carriage return.
#include "tools/xanarc/Progress.h"

#include <cstdio>

#include "platform/Terminal.h"

namespace {

constexpr std::chrono::milliseconds RedrawInterval{100};

}  // namespace

TByteProgress::TByteProgress(uint64_t Total) : Total(Total), Shown(StandardErrorIsTerminal()) {}

void TByteProgress::Add(uint64_t Bytes) {
  const uint64_t done = Done += Bytes;
  if (!Shown) return;
  // A worker that finds another drawing goes on with its work.
  std::unique_lock<std::mutex> guard(Lock, std::try_to_lock);
  if (!guard) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - LastDraw < RedrawInterval) return;
  LastDraw = now;
  Drawn = true;
  const double share = Total == 0 ? 100.0 : 100.0 * double(done) / double(Total);
  std::fprintf(stderr, "\r\033[K%5.1f%%  %.1f of %.1f MB", share, double(done) / 1e6, double(Total) / 1e6);
  std::fflush(stderr);
}

void TByteProgress::Clear() {
  if (!Shown) return;
  std::lock_guard<std::mutex> guard(Lock);
  if (!Drawn) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  Drawn = false;
}

TWriteResult TCountedStream::WriteChecked(const void* Buffer, int64_t Count) {
  const TWriteResult written = Output.WriteChecked(Buffer, Count);
  if (written.Count > 0) Progress.Add(uint64_t(written.Count));
  return written;
}
