// Builds without ISA-L inflate with zlib alone.
#include "archive/internal/ItemInflater.h"

const std::vector<TInflateEngine>& InflateEngines() {
  static const std::vector<TInflateEngine> engines{TInflateEngine::Zlib};
  return engines;
}

std::unique_ptr<TItemInflater> StartItemInflater(uint64_t) { return StartZlibItemInflater(); }
