// Decoding one item: chunks, progress, cancel, damaged data and untrusted local headers.
#include <zlib.h>

#include <limits>
#include <random>

#include "archive/internal/Decompressor.h"
#include "platform/FileStream.h"
#include "platform/NullStream.h"
#include "support/DecodeFixture.h"
#include "support/WinZipAesWriter.h"

namespace test {
namespace {

std::string RandomBytes(size_t Count, unsigned Seed = 1) {
  std::mt19937 gen(Seed);
  std::string s(Count, '\0');
  for (char& c : s) c = char(gen());
  return s;
}

std::string Text(size_t Count) {
  std::string s;
  while (s.size() < Count) s += "line " + std::to_string(s.size()) + " of some compressible text\n";
  s.resize(Count);
  return s;
}

// Raw deflate made of stored blocks of 65531 bytes: every block takes exactly 65536 bytes.
std::string StoredBlocksDeflate(const std::string& Data) {
  std::string out;
  for (size_t at = 0; at < Data.size(); at += 65531) {
    const size_t n = std::min<size_t>(65531, Data.size() - at);
    out += char(at + n == Data.size() ? 1 : 0);
    Put16(out, uint32_t(n));
    Put16(out, uint32_t(~n & 0xFFFF));
    out += Data.substr(at, n);
  }
  return out;
}

uint32_t Adler(const std::string& Data) {
  return uint32_t(adler32(1, reinterpret_cast<const Bytef*>(Data.data()), uInt(Data.size())));
}

std::string BigEndian32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

TEST_F(DecodeTest, EmptyItemDecodesWithoutProgress) {
  ZipBuilder zip;
  zip.Add("empty.txt", "", 0);
  ZipEntry& deflated = zip.Add("empty.bin", "", 8);
  deflated.UsePacked = true;
  Open(zip.Build());
  Archiver.StartRun(2);
  EXPECT_EQ(Decode(0), "");
  EXPECT_EQ(Decode(1), "");
  EXPECT_TRUE(Archiver.FileProgress.empty());
  EXPECT_TRUE(Archiver.OverallProgress.empty());
}

TEST_F(DecodeTest, ThreeMegabytesAreReadInThreeChunksWithProgressBeforeEach) {
  const std::string data = RandomBytes(48 * 65531);
  ZipBuilder zip;
  ZipEntry& e = zip.Add("dir/big.bin", data, 8);
  e.Packed = StoredBlocksDeflate(data);
  e.UsePacked = true;
  ASSERT_EQ(e.Packed.size(), 3145728u);
  Open(zip.Build());
  Archiver.StartRun(4, 1);
  EXPECT_EQ(Decode(), data);
  ASSERT_EQ(Archiver.FileProgress.size(), 3u);
  EXPECT_DOUBLE_EQ(Archiver.FileProgress[0], 0.0);
  EXPECT_DOUBLE_EQ(Archiver.FileProgress[1], 100.0 / 3);
  EXPECT_DOUBLE_EQ(Archiver.FileProgress[2], 200.0 / 3);
  EXPECT_EQ(Archiver.ProgressName, "dir/big.bin");
  ASSERT_EQ(Archiver.OverallProgress.size(), 3u);
  EXPECT_DOUBLE_EQ(Archiver.OverallProgress[0], 25.0);
  EXPECT_DOUBLE_EQ(Archiver.OverallProgress[2], (2.0 / 3 + 1) / 4 * 100);
}

TEST_F(DecodeTest, NoProgressWithoutTheProgressFlag) {
  const std::string data = Text(300000);
  ZipBuilder zip;
  zip.Add("a.txt", data, 8);
  Open(zip.Build());
  EXPECT_EQ(Decode(), data);
  EXPECT_TRUE(Archiver.FileProgress.empty());
}

TEST_F(DecodeTest, CancelFromProgressStopsWithoutError) {
  const std::string data = RandomBytes(3 << 20);
  ZipBuilder zip;
  zip.Add("a.bin", data, 0);
  Open(zip.Build());
  Archiver.StartRun(1);
  Archiver.CancelAtReport = 2;
  EXPECT_EQ(Decode(), data.substr(0, 1 << 20));
  EXPECT_EQ(Archiver.FileProgress.size(), 2u);
  EXPECT_EQ(Archiver.OverallProgress.size(), 1u);
}

// Bytes after the end of the deflate data, inside the compressed size: room for the check value
// of a zlib stream, which is not checked, and nothing more.
TEST_F(DecodeTest, BytesAfterTheDeflateData) {
  const std::string data = Text(5000);
  const std::string deflate = RawDeflate(data);
  struct Case {
    const char* What;
    std::string Tail;
    int32_t Error;
  } cases[] = {
      {"three stray bytes are taken as part of the check value", "abc", -1},
      {"four bytes in the place of the unchecked check value", std::string(4, '\0'), -1},
      {"the matching check value", BigEndian32(Adler(data)), -1},
      {"more after the matching check value", BigEndian32(Adler(data)) + "xyz", 8},
      {"more after the matching check value, past a chunk border", BigEndian32(Adler(data)) + RandomBytes(1 << 20), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ZipBuilder zip;
    ZipEntry& e = zip.Add("a.txt", data, 8);
    e.Packed = deflate + c.Tail;
    e.UsePacked = true;
    Open(zip.Build());
    EXPECT_EQ(DecodeError(), c.Error);
  }
}

TEST_F(DecodeTest, LocalHeaderSignatureAndSizesAreNotTrusted) {
  const std::string data = Text(4000);
  ZipBuilder zip;
  ZipEntry& e = zip.Add("a.txt", data, 8);
  e.LocalExtra = std::string(7, 'x');
  std::string bytes = zip.Build();
  bytes.replace(0, 4, "JUNK");
  bytes.replace(14, 12, std::string(12, '\x11'));  // local CRC-32 and both sizes
  Open(bytes);
  EXPECT_EQ(Decode(), data);
}

// The directory decides, but an item done says what its local header says otherwise; a header
// that agrees, also one that defers to a data descriptor or saturates its sizes for ZIP64, says
// nothing.
TEST_F(DecodeTest, ItemDoneTellsWhatItsLocalHeaderSaysOtherwise) {
  const struct {
    const char* What;
    size_t At;  // in the local header
    std::string Bytes;
    std::string Told;
  } cases[] = {
      {"agrees", 0, "", ""},
      {"method", 8, std::string("\x08\x00", 2), "method 8 (directory: 0)"},
      {"CRC-32", 14, "\xEF\xBE\xAD\xDE", "CRC-32 deadbeef (directory: d0e0396a)"},
      {"sizes", 18, std::string("\x04\0\0\0\x04\0\0\0", 8), "packed size 4 (directory: 5), size 4 (directory: 5)"},
      {"name", 30, "b", "name \"b.txt\" (directory: \"a.txt\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ZipBuilder zip;
    zip.Add("a.txt", "alpha", 0);
    std::string bytes = zip.Build();
    bytes.replace(c.At, c.Bytes.size(), c.Bytes);
    Open(bytes);
    EXPECT_EQ(Decode(), "alpha");
    EXPECT_TRUE(LastStatus.Ok());
    const std::string told =
        c.Told.empty() ? ""
                       : "its local header disagrees with the directory: " + c.Told + "; the data match the directory";
    EXPECT_EQ(LastStatus.Reason(), told);
  }
  for (const bool streamed : {true, false}) {
    ZipBuilder zip;
    ZipEntry& e = zip.Add("a.txt", "alpha", 8);
    e.Streamed = streamed;
    e.LocalZip64Sizes = true;
    Open(zip.Build());
    EXPECT_EQ(Decode(), "alpha");
    EXPECT_EQ(LastStatus.Reason(), "") << streamed;
  }
}

// A local header that cannot be read makes its item damaged, so a run goes on to the next item.
TEST_F(DecodeTest, LocalHeaderCutShortIsDamagedData) {
  ZipBuilder zip;
  ZipEntry& e = zip.Add("a.txt", "abc", 0);
  e.OverrideOffset = true;
  std::string bytes = zip.Build();
  e.CentralOffset = uint32_t(bytes.size() - 10);  // inside the end record
  Open(zip.Build());
  EXPECT_EQ(DecodeError(), 8);
}

// Deflate data must reach the end of their last block: output and CRC-32 complete do not make a
// stream that lacks its last byte whole.
TEST_F(DecodeTest, DeflateStreamCutBeforeItsEndFails) {
  const std::string data = Text(5000);
  // The data, flushed to a byte border, then an empty fixed-code last block: 0x03 0x00.
  const std::string flushed = RawDeflate(data, 6, Z_SYNC_FLUSH);
  struct Case {
    const char* What;
    std::string Packed;
    int32_t Error;
  } cases[] = {
      {"whole", flushed + std::string("\x03\x00", 2), -1},
      {"its last byte missing", flushed + "\x03", 8},
      {"no last block", flushed, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ZipBuilder zip;
    ZipEntry& e = zip.Add("a.txt", data, 8);
    e.Packed = c.Packed;
    e.UsePacked = true;
    Open(zip.Build());
    EXPECT_EQ(DecodeError(), c.Error);
  }
}

TEST_F(DecodeTest, DataNeverRunIntoTheDirectory) {
  const std::string data = "stored content";
  struct Case {
    const char* What;
    uint32_t ExtraUnpacked;
    int32_t Error;
  } cases[] = {
      {"only the compressed size reaches past", 0, -1},
      {"both sizes reach past", 40, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ZipBuilder zip;
    ZipEntry& e = zip.Add("a.txt", data, 0);
    e.OverrideSizes = true;
    e.CentralCrc = Crc(data);
    e.CentralPacked = uint32_t(data.size()) + 40;
    e.CentralUnpacked = uint32_t(data.size()) + c.ExtraUnpacked;
    Open(zip.Build());
    Archiver.ExtractCorruptedFiles = false;
    EXPECT_EQ(DecodeError(), c.Error);
    Archiver.ExtractCorruptedFiles = true;
    EXPECT_EQ(Decode(), data);
  }
}

TEST_F(DecodeTest, Deflate64IsRefusedWithoutTheComponentName) {
  ZipBuilder zip;
  ZipEntry& e = zip.Add("a.bin", "whatever", 9);
  e.Packed = "\x01\x02\x03";
  e.UsePacked = true;
  Open(zip.Build());
  TMemoryStream out;
  try {
    static_cast<void>(Archiver.DecodeItem(0, out));
    FAIL() << "no error";
  } catch (const EXAException& ex) {
    EXPECT_EQ(ex.NativeError, 55);
    EXPECT_STREQ(ex.what(), "Deflate64 compression method is not supported - Native error: 00055");
  }
}

TEST_F(DecodeTest, BadDataFailsWithTheComponentsError8) {
  const std::string data = Text(2000);
  ZipBuilder zip;
  ZipEntry& e = zip.Add("a.txt", data, 8);
  e.OverrideSizes = true;
  e.CentralCrc = Crc(data) ^ 1;
  e.CentralPacked = uint32_t(ZipBuilder::PackedOf(e).size());
  e.CentralUnpacked = uint32_t(data.size());
  Open(zip.Build());
  TMemoryStream out;
  const TXAStatus status = Archiver.DecodeItem(0, out);
  EXPECT_TRUE(status.Is(TXAStatus::TCode::DamagedData));
  EXPECT_EQ(status.NativeError(), 8);
  EXPECT_STREQ(EXAException(status, &Archiver).what(),
               "Xanarc1: Invalid size or check sum of file or unsupported compression format"
               " - Native error: 00008");
  // The whole output was written before the check failed; the corrupted-files option keeps it.
  EXPECT_EQ(Bytes(out), data);
  Archiver.ExtractCorruptedFiles = true;
  EXPECT_EQ(Decode(), data);
}

TEST_F(DecodeTest, UnknownMethodOfLowVersionFails) {
  ZipBuilder zip;
  ZipEntry& e = zip.Add("a.bin", "data", 14);
  e.Packed = "data";
  e.UsePacked = true;
  e.Needed = 10;
  Open(zip.Build());
  EXPECT_EQ(DecodeError(), 8);
}

// A highly compressed item reaches its destination in bounded pieces, never a whole chunk's
// expansion at once.
TEST_F(DecodeTest, OutputReachesItsDestinationInBoundedPieces) {
  const std::string zeros(size_t(16) << 20, '\0');
  ZipBuilder zip;
  zip.Add("zeros.bin", zeros, 8);
  Open(zip.Build());
  TLargestWrite out;
  EXPECT_TRUE(Archiver.DecodeItem(0, out).Ok());
  EXPECT_EQ(out.Size(), int64_t(zeros.size()));
  EXPECT_GT(out.Largest, 0);
  EXPECT_LE(out.Largest, int64_t(1) << 20);
}

// A destination that takes only part of each of its first RefusedWrites writes and says why, as a
// full disk does, then takes everything, as a disk with room made again.
class TFullDisk : public TNullStream {
public:
  explicit TFullDisk(int RefusedWrites = std::numeric_limits<int>::max()) : RefusedWrites(RefusedWrites) {}
  TWriteResult WriteChecked(const void* Buffer, int64_t Count) override {
    if (RefusedWrites == 0) return {TNullStream::Write(Buffer, Count), 0};
    --RefusedWrites;
    return {TNullStream::Write(Buffer, Count / 2), DiskFullError};
  }
  int64_t Write(const void* Buffer, int64_t Count) override { return WriteChecked(Buffer, Count).Count; }
  static constexpr int DiskFullError = 28;  // ENOSPC on Linux

private:
  int RefusedWrites;
};

// The item fails with error 8, as always, and carries the system's error and reason for the caller.
TEST_F(DecodeTest, RefusedWriteCarriesTheSystemsReason) {
  ZipBuilder zip;
  zip.Add("a.txt", Text(5000));
  Open(zip.Build());
  TFullDisk out;
  const TXAStatus status = Archiver.DecodeItem(0, out);
  EXPECT_TRUE(status.Is(TXAStatus::TCode::SystemFailure));
  EXPECT_EQ(status.NativeError(), 8);
  EXPECT_EQ(status.SystemError(), TFullDisk::DiskFullError);
  EXPECT_EQ(status.Reason(), SystemErrorText(TFullDisk::DiskFullError));
  EXPECT_STREQ(EXAException(status, &Archiver).what(),
               "Xanarc1: Invalid size or check sum of file or unsupported compression format"
               " - Native error: 00008");
  // Keeping damaged output does not keep an item the disk refused.
  Archiver.ExtractCorruptedFiles = true;
  EXPECT_TRUE(Archiver.DecodeItem(0, out).Is(TXAStatus::TCode::SystemFailure));
}

// A refusal belongs to the write it happened in: a later item of the same output that fails its
// check is damaged, not refused.
TEST_F(DecodeTest, AnEarlierRefusedWriteIsNotALaterItemsReason) {
  ZipBuilder zip;
  zip.Add("a.txt", Text(5000));
  zip.Add("b.txt", "bravo").CrcField = 0x12345678;
  Open(zip.Build());
  TFullDisk out(1);
  EXPECT_TRUE(Archiver.DecodeItem(0, out).Is(TXAStatus::TCode::SystemFailure));
  const TXAStatus later = Archiver.DecodeItem(1, out);
  EXPECT_TRUE(later.Is(TXAStatus::TCode::DamagedData));
  EXPECT_EQ(later.SystemError(), 0);
  EXPECT_EQ(later.Reason(), "");
}

// Data this build cannot decode fail at once with the unsupported-format error, even when the
// item claims encryption: no password is asked, nothing is written, and keeping damaged output
// does not make them pass.
TEST_F(DecodeTest, UndecodableItemsFailAtOnceWithoutAPasswordQuestion) {
  const std::string aesOverPpmd = AesExtraRecord(2, 3, 98);  // AE-2, 256-bit keys, PPMd data under it
  struct Case {
    const char* What;
    uint16_t Method;
    uint16_t Flags;
    std::string Extra;
    int32_t Error;
  };
  std::vector<Case> cases = {
      {"PPMd", 98, 0, "", 8},
      {"encrypted PPMd", 98, 1, "", 8},
      {"encrypted Deflate64", 9, 1, "", 55},
      {"strong encryption over deflate", 8, 0x41, "", 8},
      {"strong encryption flag on stored data", 0, 0x40, "", 8},
      {"WinZip AES over PPMd", 99, 1, aesOverPpmd, 8},
  };
  // Builds without the library of a method cannot decode it either.
  for (uint16_t method : {MethodBzip2, MethodLzma, MethodXz, MethodZstandard})
    if (!MakeDecompressor(method, {})) cases.push_back({"method without its library", method, 1, "", 8});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ZipBuilder zip;
    ZipEntry& e = zip.Add("a.bin", "content", c.Method);
    e.Packed = std::string(80, '\0');  // read as the block format, a header that asks for a password
    e.UsePacked = true;
    e.Needed = 63;
    e.Flags = c.Flags;
    e.Extra = c.Extra;
    Open(zip.Build());
    int asked = 0;
    Archiver.OnPassword = [&](TObject*, const std::string&, std::string&, bool& Skip) { Skip = ++asked >= 2; };
    for (bool keepDamaged : {false, true}) {
      Archiver.ExtractCorruptedFiles = keepDamaged;
      LastOutput = "unset";
      EXPECT_EQ(DecodeError(), c.Error);
      EXPECT_EQ(LastOutput, "");
    }
    EXPECT_EQ(asked, 0);
  }
}

TEST_F(DecodeTest, IndexOutsideTheDirectory) {
  ZipBuilder zip;
  zip.Add("a.txt", "a", 0);
  Open(zip.Build());
  EXPECT_EQ(DecodeError(-1), 16);
  EXPECT_EQ(DecodeError(1), 16);
}

// Sizes that claim less than the data hold: decoding stops at the claimed size.
TEST_F(DecodeTest, OutputStopsAtTheUncompressedSize) {
  const std::string data(3 << 20, '\0');
  for (uint16_t method : {uint16_t(0), uint16_t(8)}) {
    SCOPED_TRACE(method);
    ZipBuilder zip;
    ZipEntry& e = zip.Add("zeros.bin", data, method);
    e.OverrideSizes = true;
    e.CentralUnpacked = 1000;
    e.CentralCrc = Crc(data.substr(0, 1000));
    e.CentralPacked = uint32_t(ZipBuilder::PackedOf(e).size());
    Open(zip.Build());
    Archiver.StartRun(1);
    Archiver.FileProgress.clear();
    Archiver.ExtractCorruptedFiles = false;
    EXPECT_EQ(DecodeError(), 8);
    EXPECT_EQ(LastOutput.size(), 1000u);
    EXPECT_EQ(Archiver.FileProgress.size(), 1u) << "no chunk is read after the overflow";
    Archiver.ExtractCorruptedFiles = true;
    EXPECT_EQ(Decode(), data.substr(0, 1000));
  }
}

TEST_F(DecodeTest, DeflatedItemsOfManySizesRoundTrip) {
  ZipBuilder zip;
  const size_t sizes[] = {1, 511, 512, 65536, (1 << 20) - 1, (1 << 20) + 3, 2500000};
  std::vector<std::string> contents;
  for (size_t n : sizes) {
    contents.push_back(n % 2 ? RandomBytes(n, unsigned(n)) : Text(n));
    zip.Add(std::to_string(n).append(".bin"), contents.back(), 8);
  }
  Open(zip.Build());
  for (size_t i = 0; i < contents.size(); ++i) EXPECT_EQ(Decode(int32_t(i)), contents[i]) << sizes[i];
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// An end record on disk 3 of a set whose other volumes are missing: the reader must not take
// the one file it has for the next volume and read it again from its start.
TEST_F(DecodeTest, AMissingNextVolumeIsNotTheSameFileAgain) {
  const std::string data(100, 'd');
  ZipBuilder zip;
  ZipEntry& e = zip.Add("a.bin", data, 0);
  e.OverrideSizes = true;
  e.CentralCrc = Crc(data);
  const uint32_t fileSize = uint32_t(zip.Build().size());
  e.CentralPacked = e.CentralUnpacked = 2 * fileSize;  // only the file read twice could fill it
  std::string bytes = zip.Build();
  bytes.replace(bytes.size() - 18, 2, std::string("\x03\x00", 2));  // number of this disk
  Open(bytes);
  ASSERT_EQ(Archiver.SpanningMode(), smSpanning);
  EXPECT_EQ(DecodeError(), 8);
  EXPECT_EQ(LastOutput, "");
}

}  // namespace
}  // namespace test
