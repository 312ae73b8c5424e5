// Items whose dictionary or window asks for more memory than the item's budget are refused with
// the amount, before it is taken; those within it decode.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "archive/internal/Decompressor.h"
#include "support/DecodeFixture.h"
#include "support/MethodCompressors.h"

namespace {

constexpr uint64_t MiB = uint64_t(1) << 20;
const std::string Text = "a small text whose header claims a large dictionary\n";

// An XZ stream of Text whose one block declares the dictionary that DictionaryByte encodes
// (36: 1 GiB, 38: 2 GiB); the block header's CRC-32 is made again.
std::string XzDeclaring(uint8_t DictionaryByte) {
  std::string xz = test::XzCompress(Text);
  constexpr size_t block = 12;  // after the stream header
  const size_t headerSize = (size_t(uint8_t(xz[block])) + 1) * 4;
  // After the flags: the sizes the flags announce (variable-length), then the one filter,
  // LZMA2 (id 0x21, one property byte).
  size_t at = block + 2;
  const int sizes = ((uint8_t(xz[block + 1]) >> 6) & 1) + (uint8_t(xz[block + 1]) >> 7);
  for (int i = 0; i < sizes; ++i)
    while (uint8_t(xz[at++]) & 0x80) {
    }
  EXPECT_EQ(xz[at], 0x21);
  EXPECT_EQ(xz[at + 1], 1);
  xz[at + 2] = char(DictionaryByte);
  const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(xz.data() + block), uInt(headerSize - 4)));
  for (int i = 0; i < 4; ++i) xz[block + headerSize - 4 + i] = char(crc >> (8 * i));
  return xz;
}

// A ZIP LZMA item of Text whose properties declare a dictionary of 4 GiB - 1.
std::string LzmaDeclaringFourGiB() {
  std::string data = test::LzmaZipCompress(Text, true);
  for (int i = 0; i < 4; ++i) data[5 + i] = char(0xFF);
  return data;
}

// A Zstandard frame of Text whose header declares a window of 2^WindowLog bytes, with no content
// size (so the window counts whole) or with it.
std::string ZstdDeclaring(int WindowLog, bool ContentSize = false) {
  const std::string frame = test::ZstdCompress(Text);
  // The tool's frame: magic, a descriptor (one segment, one byte of content size, a checksum),
  // that byte, then the blocks.
  EXPECT_EQ(uint8_t(frame[4]), 0x24);
  std::string header = frame.substr(0, 4);
  header += char(ContentSize ? 0x84 : 0x04);  // four bytes of content size or none, a checksum
  header += char((WindowLog - 10) << 3);
  if (ContentSize)
    for (int i = 0; i < 4; ++i) header += char(Text.size() >> (8 * i));
  return header + frame.substr(6);
}

struct TBudgetCase {
  const char* Name;
  uint16_t Method;
  std::string (*Data)();
  uint64_t ItemSize;
  uint64_t BudgetMiB;
  uint64_t RefusedMiB;  // 0: the item decodes
};

std::string Xz1GiB() { return XzDeclaring(36); }
std::string Xz2GiB() { return XzDeclaring(38); }
std::string Zstd256MiB() { return ZstdDeclaring(28); }
std::string Zstd1GiB() { return ZstdDeclaring(30); }
std::string Zstd2GiB() { return ZstdDeclaring(31); }
std::string Zstd2GiBOfAKnownSize() { return ZstdDeclaring(31, true); }

class DecoderMemoryBudget : public testing::TestWithParam<TBudgetCase> {};

TEST_P(DecoderMemoryBudget, RefusesOnlyADictionaryOverTheBudget) {
  const TBudgetCase& c = GetParam();
  TDecompressorItem item;
  item.GeneralFlags = 2;
  item.UncompressedSize = c.ItemSize;
  item.MemoryBudget = c.BudgetMiB * MiB;
  const auto decoder = MakeDecompressor(c.Method, item);
  std::string out;
  const TDecodedSink sink = [&](const uint8_t* p, size_t n) {
    out.append(reinterpret_cast<const char*>(p), n);
    return true;
  };
  const std::string data = c.Data();
  const bool done =
      decoder->Feed(reinterpret_cast<const uint8_t*>(data.data()), data.size(), sink) && decoder->Finish(sink);
  if (c.RefusedMiB == 0) {
    EXPECT_TRUE(done);
    EXPECT_EQ(out, Text);
    EXPECT_EQ(decoder->MemoryRefused(), 0u);
    return;
  }
  EXPECT_FALSE(done);
  EXPECT_TRUE(out.empty());
  EXPECT_GE(decoder->MemoryRefused(), c.RefusedMiB * MiB);
  EXPECT_LT(decoder->MemoryRefused(), (c.RefusedMiB + 2) * MiB);
}

INSTANTIATE_TEST_SUITE_P(
    Dictionaries, DecoderMemoryBudget,
    testing::Values(
        TBudgetCase{"xz_1GiB_fits_the_default", MethodXz, Xz1GiB, Text.size(), 1024, 0},
        TBudgetCase{"xz_2GiB_over_the_default", MethodXz, Xz2GiB, Text.size(), 1024, 2048},
        TBudgetCase{"xz_1GiB_over_512MiB", MethodXz, Xz1GiB, Text.size(), 512, 1024},
        TBudgetCase{"lzma_4GiB_of_an_unknown_size", MethodLzma, LzmaDeclaringFourGiB, UINT64_MAX, 1024, 4096},
        TBudgetCase{"lzma_4GiB_cut_to_the_item_size", MethodLzma, LzmaDeclaringFourGiB, Text.size(), 1, 0},
        TBudgetCase{"zstd_256MiB_fits_the_default", MethodZstandard, Zstd256MiB, Text.size(), 1024, 0},
        TBudgetCase{"zstd_2GiB_over_the_default", MethodZstandard, Zstd2GiB, Text.size(), 1024, 2048},
        TBudgetCase{"zstd_1GiB_over_512MiB", MethodZstandard, Zstd1GiB, Text.size(), 512, 1024},
        TBudgetCase{"zstd_2GiB_cut_to_the_content_size", MethodZstandard, Zstd2GiBOfAKnownSize, Text.size(), 1, 0}),
    [](const testing::TestParamInfo<TBudgetCase>& Info) { return std::string(Info.param.Name); });

// Every frame's header is read, wherever the pieces cut it.
TEST(ZstandardMemoryBudget, ASecondFrameOverTheBudgetIsRefusedAfterTheFirst) {
  const std::string data = ZstdDeclaring(20) + ZstdDeclaring(31);
  for (const size_t piece : {size_t(1), size_t(7), data.size()}) {
    SCOPED_TRACE(piece);
    const auto decoder = MakeDecompressor(MethodZstandard, TDecompressorItem{});
    std::string out;
    const TDecodedSink sink = [&](const uint8_t* p, size_t n) {
      out.append(reinterpret_cast<const char*>(p), n);
      return true;
    };
    bool fed = true;
    for (size_t at = 0; at < data.size() && fed; at += piece)
      fed = decoder->Feed(reinterpret_cast<const uint8_t*>(data.data()) + at, std::min(piece, data.size() - at), sink);
    EXPECT_FALSE(fed && decoder->Finish(sink));
    EXPECT_EQ(out, Text);
    EXPECT_EQ(decoder->MemoryRefused(), uint64_t(2048) * MiB);
  }
}

// The item fails at once with the amount it needs as its reason, and decodes under a larger budget.
class ItemMemoryBudgetTest : public test::DecodeTest {};

TEST_F(ItemMemoryBudgetTest, AnItemOverTheBudgetFailsWithTheMemoryItNeeds) {
  test::ZipBuilder zip;
  test::ZipEntry& entry = zip.Add("window.txt", Text, MethodZstandard);
  entry.Packed = ZstdDeclaring(28);
  entry.UsePacked = true;
  Open(zip.Build());
  Archiver.Options.MemoryBudget = 128 * MiB;
  try {
    Decode();
    ADD_FAILURE() << "decoded within 128 MiB";
  } catch (const EXAException& e) {
    EXPECT_EQ(e.NativeError, 8);
    EXPECT_EQ(e.Reason, "needs 256 MiB of memory");
    EXPECT_EQ(LastOutput, "");
  }
  Archiver.Options.MemoryBudget = 256 * MiB;
  EXPECT_EQ(Decode(), Text);
}

}  // namespace
