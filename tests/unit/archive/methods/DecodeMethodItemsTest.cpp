// Items of the methods beyond deflate inside archives: the same size and CRC-32 checks as
// deflate, output that stops at the item's size, and Zstandard data made by the zstd tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "support/DecodeFixture.h"
#include "support/MethodCompressors.h"

namespace {

using test::DecodeTest;

// Each row gives one method: its name for the test label, the method id written into the item, the
// general-purpose flags, and the function that makes the packed bytes.
struct TItemMethod {
  const char* Name;
  uint16_t Method;
  uint16_t Flags;
  std::string (*Compress)(const std::string&);
};

// The second argument chooses whether an end marker is written. The row with the marker sets flag
// value 2, the one without it sets 0, which matches the pairing the LZMA decoder tests require.
std::string LzmaWithMarker(const std::string& Data) { return test::LzmaZipCompress(Data, true); }
std::string LzmaWithoutMarker(const std::string& Data) { return test::LzmaZipCompress(Data, false); }
std::string Xz(const std::string& Data) { return test::XzCompress(Data); }

const TItemMethod ItemMethods[] = {{"bzip2", 12, 0, test::Bzip2Compress},
                                   {"lzma_marker", 14, 2, LzmaWithMarker},
                                   {"lzma_plain", 14, 0, LzmaWithoutMarker},
                                   {"xz", 95, 0, Xz},
                                   {"zstd", 93, 0, test::ZstdCompress}};

class DecodeMethodItem : public DecodeTest, public ::testing::WithParamInterface<TItemMethod> {
protected:
  // Zip.Add takes the directory's sizes and CRC from the unpacked Data. The packed bytes are then
  // swapped for the method's own output, and UsePacked makes the builder write them.
  test::ZipEntry& AddItem(test::ZipBuilder& Zip, const std::string& Data) {
    test::ZipEntry& entry = Zip.Add("item.bin", Data, GetParam().Method);
    entry.Packed = GetParam().Compress(Data);
    entry.UsePacked = true;
    entry.Flags = GetParam().Flags;
    entry.Needed = 63;
    return entry;
  }
  // The seed is fixed at 3, so every call returns the same string. That lets the tests call
  // Sample() again to compare output and to compute the CRC and size.
  static std::string Sample() {
    std::string data;
    std::mt19937 random(3);
    for (int i = 0; i < 3000; ++i) data += "row " + std::to_string(random() % 1000) + ";";
    return data;
  }
};

TEST_P(DecodeMethodItem, DecodesToTheItemsBytes) {
  test::ZipBuilder zip;
  AddItem(zip, Sample());
  Open(zip.Build());
  EXPECT_EQ(Decode(), Sample());
}

// A directory that understates the size must not let the data write more than it says.
TEST_P(DecodeMethodItem, OutputStopsAtTheDirectorysSize) {
  // Three MiB of zeros pack very small. Without the size limit, the decoder would write about
  // three thousand times the 1000 bytes the directory allows.
  const std::string zeros(size_t(3) << 20, '\0');
  test::ZipBuilder zip;
  test::ZipEntry& entry = AddItem(zip, zeros);
  entry.OverrideSizes = true;
  // The CRC of 1000 zeros matches the first 1000 output bytes, so only the size mismatch can cause
  // the expected error 8.
  entry.CentralCrc = test::Crc(std::string(1000, '\0'));
  entry.CentralPacked = uint32_t(entry.Packed.size());
  entry.CentralUnpacked = 1000;
  Open(zip.Build());
  EXPECT_EQ(DecodeError(), 8);
  EXPECT_LE(LastOutput.size(), 1000u);
}

TEST_P(DecodeMethodItem, WrongCrcFails) {
  test::ZipBuilder zip;
  test::ZipEntry& entry = AddItem(zip, Sample());
  entry.OverrideSizes = true;
  // Flipping the lowest bit leaves the sizes correct, so only the CRC check is left to fail.
  entry.CentralCrc = test::Crc(Sample()) ^ 1;
  entry.CentralPacked = uint32_t(entry.Packed.size());
  entry.CentralUnpacked = uint32_t(Sample().size());
  Open(zip.Build());
  EXPECT_EQ(DecodeError(), 8);
}

TEST_P(DecodeMethodItem, CutDataFails) {
  test::ZipBuilder zip;
  test::ZipEntry& entry = AddItem(zip, Sample());
  // The packed bytes are cut before the build, so the archive holds only the shortened data.
  entry.Packed.resize(entry.Packed.size() - 3);
  Open(zip.Build());
  EXPECT_EQ(DecodeError(), 8);
}

INSTANTIATE_TEST_SUITE_P(Methods, DecodeMethodItem, ::testing::ValuesIn(ItemMethods),
                         [](const auto& info) { return std::string(info.param.Name); });

// Runs the zstd command-line tool at level 19, quietly, writing to stdout. It returns an empty
// string if the pipe cannot open or the tool exits nonzero, which is why the test asserts the
// result is non-empty.
std::string RunZstdTool(const std::string& Path) {
  std::string out;
  FILE* pipe = popen(("zstd -q -c -19 '" + Path + "'").c_str(), "r");
  if (!pipe) return out;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : std::string();
}

TEST_F(DecodeTest, ZstandardItemFromTheZstdTool) {
  std::string data;
  for (int i = 0; i < 50000; ++i) data += "zstd line " + std::to_string(i * 7) + "\n";
  // Dir.Write stores the source text and returns the path passed to the tool.
  const std::string packed = RunZstdTool(Dir.Write("source.txt", data));
  ASSERT_FALSE(packed.empty()) << "the zstd tool did not run";
  test::ZipBuilder zip;
  test::ZipEntry& entry = zip.Add("source.txt", data, 93);
  entry.Packed = packed;
  entry.UsePacked = true;
  entry.Needed = 63;
  Open(zip.Build());
  EXPECT_EQ(Decode(), data);
}

}  // namespace
