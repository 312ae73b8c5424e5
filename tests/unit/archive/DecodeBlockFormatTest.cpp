// Items in the component's own block format: valid, damaged, lying lengths, password checks.
#include <zlib.h>

#include "support/DecodeFixture.h"

namespace test {
namespace {

// An item in the component's own block format.
struct BlockItem {
  int32_t BlockSize = 10;
  uint32_t UncompressedSize = 0;
  int32_t Count = -1;  // -1: the number of blocks given
  uint8_t Algorithm = 0;
  bool Compressed = false;
  uint16_t Encryption = 0xFFFF;
  std::string CheckBytes = std::string(16, 'k');
  bool CheckMatches = true;
  std::vector<std::string> Blocks;  // as stored
  std::string Holds;                // the content the entry gives

  // The header is five 32-bit fields (block size, 0, uncompressed size, 0, block count), an
  // algorithm byte, a compressed flag, a 16-bit encryption field, a 32-bit check and the 16 check
  // bytes, then six zero bytes: 20+1+1+2+4+16+6 = 50 bytes. Each block follows with its 32-bit
  // length in front. Tests below rely on this 50.
  std::string Build() const {
    std::string s;
    Put32(s, uint32_t(BlockSize));
    Put32(s, 0);
    Put32(s, UncompressedSize);
    Put32(s, 0);
    // A negative Count writes the real number of blocks; any other value is written as is, so a
    // test can make the header lie.
    Put32(s, uint32_t(Count < 0 ? int32_t(Blocks.size()) : Count));
    s += char(Algorithm);
    s += char(Compressed);
    Put16(s, Encryption);
    // Flipping the low bit makes the stored check differ from the CRC of the check bytes whenever
    // CheckMatches is false.
    Put32(s, Crc(CheckBytes) ^ (CheckMatches ? 0 : 1));
    s += CheckBytes;
    s += std::string(6, '\0');
    for (const std::string& b : Blocks) {
      Put32(s, uint32_t(b.size()));
      s += b;
    }
    return s;
  }
};

// compress writes a full zlib stream: header, deflate data and Adler-32. n goes in as the buffer's
// capacity and comes back as the length used, so resize trims the spare room. The return code is
// not checked.
std::string ZlibStream(const std::string& Data) {
  uLongf n = compressBound(uLong(Data.size()));
  std::string out(n, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(Data.data()), uLong(Data.size()));
  out.resize(n);
  return out;
}

const std::string Content = "Hello, block format world!";  // 26 bytes: blocks of 10, 10 and 6

BlockItem Split(bool Compressed) {
  BlockItem item;
  item.Holds = Content;
  item.UncompressedSize = uint32_t(Content.size());
  item.Compressed = Compressed;
  // The 26 bytes become pieces of 10, 10 and 6 bytes. When compressed, each piece is its own zlib
  // stream.
  for (size_t at = 0; at < Content.size(); at += 10) {
    const std::string piece = Content.substr(at, 10);
    item.Blocks.push_back(Compressed ? ZlibStream(piece) : piece);
  }
  return item;
}

// One block of a few chunks of bytes that do not compress, so that a zlib block is as long.
BlockItem LongBlock(bool Compressed) {
  std::string content(3 * ChunkLimit + 5, '\0');
  uint32_t state = 1;
  for (char& c : content) c = char((state = state * 1103515245 + 12345) >> 24);
  BlockItem item;
  item.BlockSize = int32_t(content.size());
  item.UncompressedSize = uint32_t(content.size());
  item.Compressed = Compressed;
  item.Blocks = {Compressed ? ZlibStream(content) : content};
  item.Holds = content;
  return item;
}

// A method number that no decoder claims (bzip2, 12, has its own): with version needed above
// 10 such an item is the block format.
constexpr uint16_t BlockMethod = 80;

class DecodeBlockFormatTest : public DecodeTest {
protected:
  // Item.Holds goes into the directory entry as its content, while Packed replaces the stored
  // bytes with the block-format item. The default Needed of 46 is above 10, so method 80 is read
  // as the block format.
  void OpenItem(const BlockItem& Item, uint16_t Method = BlockMethod, uint16_t Needed = 46) {
    ZipBuilder zip;
    ZipEntry& e = zip.Add("block.bin", Item.Holds, Method);
    e.Packed = Item.Build();
    e.UsePacked = true;
    e.Needed = Needed;
    Open(zip.Build());
  }
};

TEST_F(DecodeBlockFormatTest, ValidItemsDecode) {
  BlockItem longLast = Split(false);
  // The first two blocks give 20 bytes, so only 6 of these 14 bytes are wanted. Output must stop
  // at "world!", the 26th byte.
  longLast.Blocks.back() = "world!XXXXXXXX";  // the last block holds more than the rest of the item
  BlockItem encrypted = Split(true);
  encrypted.Encryption = 1;
  struct Case {
    const char* What;
    BlockItem Item;
  } cases[] = {
      {"plain blocks", Split(false)},
      {"zlib blocks", Split(true)},
      {"the last block is cut to the rest of the item", longLast},
      {"encrypted, with a matching check value", encrypted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    OpenItem(c.Item);
    // None of these items may trigger the password question.
    Archiver.OnPassword = [](TObject*, const std::string&, std::string&, bool&) { FAIL() << "asked"; };
    EXPECT_EQ(Decode(), Content);
  }
}

TEST_F(DecodeBlockFormatTest, BadItemsFailWithError8) {
  BlockItem otherAlgorithm = Split(true);
  otherAlgorithm.Algorithm = 1;
  BlockItem cutStream = Split(true);
  // Dropping the last 3 bytes cuts into the stream's 4-byte Adler-32 trailer, so the stream never
  // reaches its end.
  cutStream.Blocks[1].resize(cutStream.Blocks[1].size() - 3);
  BlockItem longCut = LongBlock(true);
  longCut.Blocks[0].resize(longCut.Blocks[0].size() - 3);
  BlockItem emptyCompressed = Split(true);
  emptyCompressed.Blocks[0].clear();
  BlockItem hugeLength = Split(false);
  hugeLength.Count = 4;  // the fourth length is read from what follows: the directory
  BlockItem tooFewBlocks = Split(false);
  // Two blocks give 20 of the 26 bytes the header promises.
  tooFewBlocks.Count = 2;
  struct Case {
    const char* What;
    BlockItem Item;
  } cases[] = {
      {"compression algorithm other than zlib", otherAlgorithm},
      {"a zlib block without its end", cutStream},
      {"a zlib block of several chunks without its check value", longCut},
      {"an empty compressed block", emptyCompressed},
      {"a length past the item", hugeLength},
      {"fewer blocks than the item holds", tooFewBlocks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    OpenItem(c.Item);
    EXPECT_EQ(DecodeError(), 8);
  }
}

// A block claiming 4 GiB in an item of a few bytes allocates nothing for it.
TEST_F(DecodeBlockFormatTest, LengthsBeyondTheItemAllocateNothing) {
  BlockItem item = Split(false);
  std::string bytes = item.Build();
  // Offset 50 is the first block's length field. Little-endian F0 FF FF FF is 0xFFFFFFF0, about 4
  // GiB, in an item of under 100 bytes.
  bytes.replace(50, 4, "\xF0\xFF\xFF\xFF");
  ZipBuilder zip;
  ZipEntry& e = zip.Add("block.bin", Content, BlockMethod);
  e.Packed = bytes;
  e.UsePacked = true;
  e.Needed = 46;
  Open(zip.Build());
  EXPECT_EQ(DecodeError(), 8);
}

// A block longer than a chunk passes through in pieces rather than whole.
TEST_F(DecodeBlockFormatTest, BlocksLongerThanAChunkStream) {
  for (const bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "zlib block" : "plain block");
    const BlockItem item = LongBlock(compressed);
    // The block is more than two chunks long, so it cannot pass in one read.
    ASSERT_GT(item.Blocks[0].size(), size_t(2 * ChunkLimit));
    OpenItem(item);
    TLargestWrite out;
    EXPECT_TRUE(Archiver.DecodeItem(0, out).Ok());  // the CRC-32 of what was written matched
    EXPECT_EQ(out.Size(), int64_t(item.Holds.size()));
    // No single write to the destination may exceed DecodedPieceSize.
    EXPECT_LE(out.Largest, int64_t(DecodedPieceSize));
  }
}

TEST_F(DecodeBlockFormatTest, OtherMethodsOfVersion10AreNotBlockFormat) {
  // With version needed 10, method 80 is no longer taken as the block format, so the item is an
  // unknown method.
  OpenItem(Split(false), BlockMethod, 10);
  EXPECT_EQ(DecodeError(), 8);
}

TEST_F(DecodeBlockFormatTest, MismatchedCheckValueAsksUntilSkipped) {
  BlockItem item = Split(false);
  item.Encryption = 0;
  item.CheckMatches = false;
  OpenItem(item);
  int requests = 0;
  Archiver.OnPassword = [&](TObject*, const std::string& Name, std::string&, bool& Skip) {
    EXPECT_EQ(Name, "block.bin");
    // The first two requests leave Skip false and the check still fails, so the question comes
    // again; the third request sets Skip.
    Skip = ++requests == 3;
  };
  EXPECT_EQ(Decode(), "");
  EXPECT_EQ(requests, 3);
  EXPECT_TRUE(LastStatus.Is(TXAStatus::TCode::Skipped));
}

TEST_F(DecodeBlockFormatTest, ACancelOrASkipIsNotADamagedItem) {
  BlockItem locked = Split(false);
  locked.Encryption = 0;
  locked.CheckMatches = false;
  struct Case {
    const char* What;
    BlockItem Item;
    size_t CancelAtReport;
    TXAStatus::TCode Kind;
  } cases[] = {
      {"intact", Split(true), 0, TXAStatus::TCode::Done},
      {"cancelled before the second block", Split(true), 2, TXAStatus::TCode::Cancelled},
      {"cancelled between the chunks of a block", LongBlock(false), 2, TXAStatus::TCode::Cancelled},
      {"password question skipped", locked, 0, TXAStatus::TCode::Skipped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    OpenItem(c.Item);
    // With no answers queued, the locked item's question ends in a skip and not in a damaged-data
    // error.
    AnswerPasswords({});
    Archiver.FileProgress.clear();
    Archiver.StartRun(1);
    // Progress is reported before each block, so a cancel at the second report lands after the
    // first 10-byte block. With LongBlock it lands between two chunks of one block. A value of 0
    // lets the intact case finish.
    Archiver.CancelAtReport = c.CancelAtReport;
    EXPECT_EQ(Outcome().Code(), c.Kind);
  }
}

TEST_F(DecodeBlockFormatTest, ProgressCountsAgainstTheWholeArchive) {
  const BlockItem item = Split(false);
  OpenItem(item);
  Archiver.StartRun(1);
  EXPECT_EQ(Decode(), Content);
  const double size = double(std::filesystem::file_size(Archiver.FileName));
  // Each report is the archive offset reached as a percentage of the file. The first block starts
  // at 50 (after the header), and each plain block takes 4 + 10 = 14 bytes, giving 50, 64 and 78.
  const std::vector<double> expected = {50 / size * 100, (50 + 14) / size * 100, (50 + 28) / size * 100};
  ASSERT_EQ(Archiver.FileProgress.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(Archiver.FileProgress[i], expected[i]);
}

TEST_F(DecodeBlockFormatTest, OutputStopsAtTheUncompressedSize) {
  BlockItem item;
  item.BlockSize = 1 << 20;
  // The block header claims 3 MiB, but the directory entry is made from 1000 bytes. Decoding must
  // stop at those 1000 bytes and fail, not write three megabytes.
  item.UncompressedSize = 3u << 20;
  item.Compressed = true;
  item.Blocks = {ZlibStream(std::string(1 << 20, 'z')), ZlibStream(std::string(1 << 20, 'z')),
                 ZlibStream(std::string(1 << 20, 'z'))};
  ZipBuilder zip;
  ZipEntry& e = zip.Add("block.bin", std::string(1000, 'z'), BlockMethod);
  e.Packed = item.Build();
  e.UsePacked = true;
  e.Needed = 46;
  Open(zip.Build());
  EXPECT_EQ(DecodeError(), 8);
  EXPECT_EQ(LastOutput, std::string(1000, 'z'));
}

}  // namespace
}  // namespace test
