/*
 * Keeps one process-wide choice of inflate engine in two atomics and builds zlib-backed item
 * inflaters. UseInflateEngine sets both atomics and InflateEngineFor reads them, so small items go
 * to zlib only while no engine has been chosen explicitly.
 */
#include "archive/internal/ItemInflater.h"

#include <atomic>

#include "archive/internal/ZlibGlue.h"

namespace {

class TZlibItemInflater : public TItemInflater {
public:
  bool Start() { return Stream.Start(false); }
  void SetInput(const uint8_t* Data, size_t Count) override { Stream.SetInput(Data, Count); }
  size_t InputLeft() const override { return Stream.InputLeft(); }
  int Inflate(TByteBuffer& Out) override { return Stream.Inflate(Out); }
  bool RoomUsedUp() const override { return Stream.RoomUsedUp(); }
  int End() override { return Stream.End(); }

private:
  TInflateStream Stream;
};

std::atomic<TInflateEngine>& EngineInUse() {
  static std::atomic<TInflateEngine> engine{InflateEngines().front()};
  return engine;
}

std::atomic<bool>& EngineChosen() {
  static std::atomic<bool> chosen{false};
  return chosen;
}

}  // namespace

void UseInflateEngine(std::optional<TInflateEngine> Engine) {
  // Passing nothing restores the first listed engine and clears the explicit choice.
  EngineInUse() = Engine.value_or(InflateEngines().front());
  EngineChosen() = Engine.has_value();
}

TInflateEngine InflateEngineInUse() { return EngineInUse(); }

TInflateEngine InflateEngineFor(uint64_t UncompressedSize) {
  // Items below SmallestIsalItem go to zlib only by default; any engine set through
  // UseInflateEngine, even the first listed one, applies to every size.
  if (!EngineChosen() && UncompressedSize < SmallestIsalItem) return TInflateEngine::Zlib;
  return EngineInUse();
}

std::unique_ptr<TItemInflater> StartZlibItemInflater() {
  auto inflater = std::make_unique<TZlibItemInflater>();
  // A stream that fails to start yields null instead of an inflater.
  if (!inflater->Start()) return nullptr;
  return inflater;
}
