// The inflate engine of deflated items, behind one small interface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "archive/internal/ByteBuffer.h"

// One item's deflate data given as a zlib-format stream (the synthetic header first) whose
// check value is neither computed nor compared, with zlib's statuses: Z_OK, Z_STREAM_END once the
// four bytes of the check value are read, Z_BUF_ERROR when no progress is possible, and a
// negative status for bad data.
class TItemInflater {
public:
  virtual ~TItemInflater() = default;
  // Count stays below 4 GiB (chunks are at most 1 MiB).
  virtual void SetInput(const uint8_t* Data, size_t Count) = 0;
  virtual size_t InputLeft() const = 0;
  // One call writing into the buffer's free room; the buffer's size grows by the output.
  virtual int Inflate(TByteBuffer& Out) = 0;
  // Whether the last call filled all the room it was given.
  virtual bool RoomUsedUp() const = 0;
  // Ends the stream; a negative status when the engine reports a fault.
  virtual int End() = 0;
};

enum class TInflateEngine { Zlib, Isal };

// The engines this build holds, the default first: ISA-L where it is packaged, zlib everywhere.
const std::vector<TInflateEngine>& InflateEngines();
// Tests and benchmarks choose the engine for every item; none (the component's default) chooses
// by the item's size (InflateEngineFor).
void UseInflateEngine(std::optional<TInflateEngine> Engine);
TInflateEngine InflateEngineInUse();
// Items below this size inflate on zlib by default: ISA-L copies its whole window around each
// stream, which on a few KiB costs more than its faster decoding gains.
constexpr uint64_t SmallestIsalItem = 4096;
// The engine an item of UncompressedSize bytes (as its entry says) inflates on.
TInflateEngine InflateEngineFor(uint64_t UncompressedSize);
// A started stream of the engine for an item of UncompressedSize bytes, or none when it cannot start.
std::unique_ptr<TItemInflater> StartItemInflater(uint64_t UncompressedSize);
// The zlib engine, which every build holds.
std::unique_ptr<TItemInflater> StartZlibItemInflater();
