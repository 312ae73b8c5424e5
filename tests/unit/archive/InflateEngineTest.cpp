// The inflate engines against each other, and the engine the decoding suites run on: the build's
// first for every item (not only large ones), and once more with VELANTO_INFLATE_ENGINE=zlib,
// so that every engine passes them.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "archive/internal/ItemInflater.h"
#include "support/DecodeFixture.h"

namespace test {
namespace {

const bool EngineChosen = [] {
  const char* name = std::getenv("VELANTO_INFLATE_ENGINE");
  const bool zlib = name && std::strcmp(name, "zlib") == 0;
  UseInflateEngine(zlib ? TInflateEngine::Zlib : ::InflateEngines().front());
  return true;
}();

class InflateEngines : public DecodeTest {
protected:
  void TearDown() override { UseInflateEngine(Chosen); }

  struct TOutcome {
    int32_t Error;
    std::string Output;
    bool operator==(const TOutcome&) const = default;
  };

  // The verdict on one deflated item, and what it wrote with damaged output kept.
  TOutcome DecodeWith(std::optional<TInflateEngine> Engine, const std::string& Data, const std::string& Packed) {
    UseInflateEngine(Engine);
    ZipBuilder zip;
    ZipEntry& e = zip.Add("a.txt", Data, 8);
    e.Packed = Packed;
    e.UsePacked = true;
    Open(zip.Build());
    Archiver.ExtractCorruptedFiles = false;
    TOutcome outcome{DecodeError(), ""};
    Archiver.ExtractCorruptedFiles = true;
    outcome.Output = Decode();
    return outcome;
  }

  const TInflateEngine Chosen = InflateEngineInUse();
};

std::string MixedText(size_t Count) {
  std::string s;
  for (unsigned i = 0; s.size() < Count; ++i) s += "word" + std::to_string(i * 7919 % 1000) + (i % 9 ? " " : "\n");
  s.resize(Count);
  return s;
}

// Without a chosen engine, items below a few KiB go to zlib and the others to the build's first.
TEST_F(InflateEngines, ByDefaultTheItemsSizeChoosesTheEngine) {
  UseInflateEngine(std::nullopt);
  EXPECT_EQ(InflateEngineFor(0), TInflateEngine::Zlib);
  EXPECT_EQ(InflateEngineFor(SmallestIsalItem - 1), TInflateEngine::Zlib);
  EXPECT_EQ(InflateEngineFor(SmallestIsalItem), ::InflateEngines().front());
  for (const size_t size : {size_t(100), size_t(SmallestIsalItem), size_t(200000)}) {
    const std::string data = MixedText(size);
    EXPECT_EQ(DecodeWith(std::nullopt, data, RawDeflate(data)), (TOutcome{-1, data})) << size;
  }
  UseInflateEngine(::InflateEngines().front());
  EXPECT_EQ(InflateEngineFor(0), ::InflateEngines().front());
}

TEST_F(InflateEngines, TheDefaultIsTheFirstOfTheBuild) {
  ASSERT_FALSE(::InflateEngines().empty());
  EXPECT_EQ(::InflateEngines().back(), TInflateEngine::Zlib);
  if (!std::getenv("VELANTO_INFLATE_ENGINE")) {
    EXPECT_EQ(Chosen, ::InflateEngines().front());
  }
}

// Every engine gives zlib's bytes for sound data, and zlib's verdict for data damaged anywhere:
// each byte of a stream of dynamic Huffman blocks flipped in turn, and the stream cut short.
TEST_F(InflateEngines, SameVerdictsAndBytesAsZlib) {
  const std::string data = MixedText(3000);
  const std::string deflate = RawDeflate(data);
  std::vector<std::string> packed{deflate};
  for (size_t at = 0; at < deflate.size(); ++at) {
    std::string damaged = deflate;
    damaged[at] = char(damaged[at] ^ (at % 2 ? 0x01 : 0x80));
    packed.push_back(damaged);
  }
  for (size_t cut = 1; cut < deflate.size(); cut += 7) packed.push_back(deflate.substr(0, cut));
  for (const TInflateEngine engine : ::InflateEngines()) {
    for (size_t i = 0; i < packed.size(); ++i) {
      SCOPED_TRACE("case " + std::to_string(i) + ", engine " + std::to_string(int(engine)));
      const TOutcome expected = DecodeWith(TInflateEngine::Zlib, data, packed[i]);
      EXPECT_EQ(DecodeWith(engine, data, packed[i]), expected);
    }
  }
  EXPECT_EQ(DecodeWith(::InflateEngines().front(), data, deflate), (TOutcome{-1, data}));
}

}  // namespace
}  // namespace test
