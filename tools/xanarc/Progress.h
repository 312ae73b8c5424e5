// A progress line by bytes on standard error, for a person at a terminal.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "platform/Stream.h"

// Workers add the bytes they have processed; the line is redrawn at most ten times a second,
// and never when standard error is not a terminal.
class TByteProgress {
public:
  explicit TByteProgress(uint64_t Total);
  ~TByteProgress() { Clear(); }
  TByteProgress(const TByteProgress&) = delete;
  TByteProgress& operator=(const TByteProgress&) = delete;

  void Add(uint64_t Bytes);
  // Takes the line away so that other lines can be printed; the next redraw brings it back.
  void Clear();

private:
  const uint64_t Total;
  const bool Shown;
  std::atomic<uint64_t> Done{0};
  std::mutex Lock;
  std::chrono::steady_clock::time_point LastDraw;
  bool Drawn = false;
};

// An output that counts the bytes written through it into a progress line.
class TCountedStream : public TStream {
public:
  TCountedStream(TStream& Output, TByteProgress& Progress) : Output(Output), Progress(Progress) {}
  int64_t Read(void* Buffer, int64_t Count) override { return Output.Read(Buffer, Count); }
  int64_t Write(const void* Buffer, int64_t Count) override { return WriteChecked(Buffer, Count).Count; }
  TWriteResult WriteChecked(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override { return Output.Seek(Offset, Origin); }
  int64_t Size() override { return Output.Size(); }
  void SetSize(int64_t NewSize) override { Output.SetSize(NewSize); }

private:
  TStream& Output;
  TByteProgress& Progress;
};
