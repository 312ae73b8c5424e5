// Builds with ISA-L inflate with it by default; zlib stays available.
#include "archive/internal/ItemInflater.h"
#include "archive/isal/IsalInflate.h"

const std::vector<TInflateEngine>& InflateEngines() {
  static const std::vector<TInflateEngine> engines{TInflateEngine::Isal, TInflateEngine::Zlib};
  return engines;
}

std::unique_ptr<TItemInflater> StartItemInflater(uint64_t UncompressedSize) {
  if (InflateEngineFor(UncompressedSize) == TInflateEngine::Zlib) return StartZlibItemInflater();
  return std::make_unique<TIsalItemInflater>();
}
