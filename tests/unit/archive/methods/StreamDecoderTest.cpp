// The bzip2, LZMA, XZ and Zstandard decoders on raw streams fed in pieces of any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "archive/internal/Decompressor.h"
#include "support/MethodCompressors.h"

namespace {

// Each row names a decoder, gives its method constant and a compressor for its stream, and says
// whether the stream carries its own check value.
struct TMethodCase {
  const char* Name;
  uint16_t Method;
  std::string (*Compress)(const std::string&);
  bool ChecksItsData;  // raw LZMA carries no check value of its own
};

std::string LzmaWithMarker(const std::string& Data) { return test::LzmaZipCompress(Data, true); }
std::string XzPreset1(const std::string& Data) { return test::XzCompress(Data); }

const TMethodCase Methods[] = {
    {"bzip2", MethodBzip2, test::Bzip2Compress, true},
    {"lzma", MethodLzma, LzmaWithMarker, false},
    {"xz", MethodXz, XzPreset1, true},
    {"zstd", MethodZstandard, test::ZstdCompress, true},
};

// Text lines followed by 200000 bytes from a fixed seed of 7. The streams therefore hold both
// highly compressible and nearly incompressible parts, and every call gives the same data.
std::string SampleData() {
  std::string data;
  for (int i = 0; i < 20000; ++i) data += "line " + std::to_string(i) + " of a compressible text\n";
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) data += char(random());
  return data;
}

// Fed turns false at the first refused Feed. Finished is true only when every piece was accepted
// and Finish succeeded. LargestPiece records the biggest single sink call.
struct TDecodeResult {
  bool Fed = true;
  bool Finished = false;
  std::string Output;
  size_t LargestPiece = 0;
};

// Feeds Data in pieces of PieceSize; stops at the first refusal, as the item decoder does.
TDecodeResult DecodeInPieces(uint16_t Method, const std::string& Data, size_t PieceSize, uint16_t Flags = 2,
                             uint64_t Size = UINT64_MAX) {
  // The default flags of 2 go with a stream that has an end marker. The default size of UINT64_MAX
  // gives the decoder no size to stop at.
  TDecompressorItem item;
  item.GeneralFlags = Flags;
  item.UncompressedSize = Size;
  auto decoder = MakeDecompressor(Method, item);
  TDecodeResult result;
  const TDecodedSink sink = [&](const uint8_t* p, size_t n) {
    result.Output.append(reinterpret_cast<const char*>(p), n);
    result.LargestPiece = std::max(result.LargestPiece, n);
    return true;
  };
  for (size_t at = 0; at < Data.size() && result.Fed; at += PieceSize) {
    const size_t count = std::min(PieceSize, Data.size() - at);
    result.Fed = decoder->Feed(reinterpret_cast<const uint8_t*>(Data.data()) + at, count, sink);
  }
  // Finish is skipped once a Feed has failed, because the && stops at the first false.
  result.Finished = result.Fed && decoder->Finish(sink);
  return result;
}

class StreamDecoderTest : public ::testing::TestWithParam<TMethodCase> {
protected:
  // The LZMA decoder is told the item's size, as the directory gives it.
  TDecodeResult Decode(const std::string& Packed, size_t PieceSize, uint64_t Size) {
    return DecodeInPieces(GetParam().Method, Packed, PieceSize, 2, Size);
  }
  // The sample is built once and kept, since every parameter and test reuses it.
  static const std::string& Data() {
    static const std::string data = SampleData();
    return data;
  }
  static std::string Packed() { return GetParam().Compress(Data()); }
};

TEST_P(StreamDecoderTest, AnyPieceSizeGivesTheSameBytes) {
  const std::string packed = Packed();
  // One-byte pieces split every header and block boundary; 7 and 4096 cut at uneven points; the
  // last size feeds the whole stream at once.
  for (size_t piece : {size_t(1), size_t(7), size_t(4096), packed.size()}) {
    const TDecodeResult result = Decode(packed, piece, Data().size());
    EXPECT_TRUE(result.Finished) << "piece " << piece;
    EXPECT_TRUE(result.Output == Data()) << "piece " << piece;
  }
}

TEST_P(StreamDecoderTest, HighlyCompressedDataComeOutInBoundedPieces) {
  // Six MiB of zeros are fed in 1 MiB pieces, so each piece expands a great deal. The sink must
  // still never receive more than DecodedPieceSize at once.
  const std::string zeros(size_t(6) << 20, '\0');
  const TDecodeResult result = Decode(GetParam().Compress(zeros), size_t(1) << 20, zeros.size());
  EXPECT_TRUE(result.Finished);
  EXPECT_EQ(result.Output.size(), zeros.size());
  EXPECT_LE(result.LargestPiece, DecodedPieceSize);
}

TEST_P(StreamDecoderTest, CutStreamDoesNotFinish) {
  const std::string packed = Packed();
  // Cuts of 1 and 12 bytes remove end-of-stream data, and cutting half removes blocks; empty input
  // is checked after the loop.
  for (size_t cut : {size_t(1), size_t(12), packed.size() / 2}) {
    const TDecodeResult result = Decode(packed.substr(0, packed.size() - cut), 4096, Data().size());
    EXPECT_FALSE(result.Finished) << "cut " << cut;
  }
  EXPECT_FALSE(Decode("", 4096, Data().size()).Finished);
}

TEST_P(StreamDecoderTest, BytesAfterTheStreamFail) {
  // The last tail is eight zero bytes followed by a ZIP local header signature, so data that looks
  // like a following ZIP item is rejected too.
  for (const std::string& tail : {std::string("x"), std::string(64, 'y'), std::string(8, '\0') + "PK\3\4"}) {
    const TDecodeResult result = Decode(Packed() + tail, 4096, Data().size());
    EXPECT_FALSE(result.Finished) << tail.size() << " bytes after the stream";
  }
}

// Raw LZMA carries no check value: there only the item's CRC-32 can tell.
TEST(StreamDecoderCheck, ChangedByteFailsWhereTheMethodChecksItsData) {
  for (const TMethodCase& m : Methods) {
    if (!m.ChecksItsData) continue;
    std::string packed = m.Compress(SampleData());
    // Flips one bit in the middle of the packed stream. The LZMA row is skipped, because only the
    // item's CRC-32 could detect the change there.
    packed[packed.size() / 2] ^= 0x10;
    EXPECT_FALSE(DecodeInPieces(m.Method, packed, 4096).Finished) << m.Name;
  }
}

TEST_P(StreamDecoderTest, RefusedOutputStopsTheDecoder) {
  TDecompressorItem item;
  item.GeneralFlags = 2;
  item.UncompressedSize = Data().size();
  auto decoder = MakeDecompressor(GetParam().Method, item);
  size_t calls = 0;
  const std::string packed = Packed();
  // The sink accepts the first call and refuses the second. Feed must then return false and stop
  // calling the sink, which leaves the count at exactly 2.
  const bool fed = decoder->Feed(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(),
                                 [&](const uint8_t*, size_t) { return ++calls < 2; });
  EXPECT_FALSE(fed);
  EXPECT_EQ(calls, 2u);
}

TEST_P(StreamDecoderTest, GarbageFails) {
  // 5000 copies of one byte value; none of the formats accepts this as a stream.
  const std::string garbage(5000, '\x5a');
  EXPECT_FALSE(Decode(garbage, 4096, 100000).Finished);
}

INSTANTIATE_TEST_SUITE_P(Methods, StreamDecoderTest, ::testing::ValuesIn(Methods),
                         [](const auto& info) { return std::string(info.param.Name); });

// Writers join streams (pbzip2, xz and zstd files concatenated): one item may hold several.
TEST(StreamDecoderConcatenated, StreamsOneAfterTheOtherDecodeAsOne) {
  // Raw LZMA is not in this list: only bzip2, XZ and Zstandard streams are joined.
  const struct {
    uint16_t Method;
    std::string (*Compress)(const std::string&);
  } methods[] = {{MethodBzip2, test::Bzip2Compress}, {MethodXz, XzPreset1}, {MethodZstandard, test::ZstdCompress}};
  for (const auto& m : methods) {
    // Pieces of five bytes make the seam between the two streams fall inside feeding, not at a
    // call boundary.
    const TDecodeResult result = DecodeInPieces(m.Method, m.Compress("first part, ") + m.Compress("second part"), 5);
    EXPECT_TRUE(result.Finished) << m.Method;
    EXPECT_EQ(result.Output, "first part, second part") << m.Method;
  }
}

TEST(LzmaDecoder, EndMarkerFollowsFlagBitOne) {
  const std::string data = SampleData().substr(0, 100000);
  const struct {
    bool Marker;
    uint16_t Flags;
    bool Decodes;
  } cases[] = {{true, 2, true}, {false, 0, true}, {true, 0, false}, {false, 2, false}};
  for (const auto& c : cases) {
    const TDecodeResult result =
        DecodeInPieces(MethodLzma, test::LzmaZipCompress(data, c.Marker), 999, c.Flags, data.size());
    EXPECT_EQ(result.Finished && result.Output == data, c.Decodes) << "marker " << c.Marker << " flags " << c.Flags;
  }
}

TEST(LzmaDecoder, StreamWithoutMarkerEndsAtTheItemSize) {
  const std::string data = SampleData().substr(0, 50000);
  const std::string packed = test::LzmaZipCompress(data, false);
  // A size below the real one stops the decoder with data left: the stream does not end there.
  EXPECT_FALSE(DecodeInPieces(MethodLzma, packed, 4096, 0, data.size() - 100).Finished);
  // A size above the real one leaves the decoder expecting output that the stream never gives.
  EXPECT_FALSE(DecodeInPieces(MethodLzma, packed, 4096, 0, data.size() + 100).Finished);
}

TEST(LzmaDecoder, HeaderOtherThanFivePropertyBytesFails) {
  std::string packed = test::LzmaZipCompress("some data", true);
  // Byte 2 is the low byte of the property size in the ZIP LZMA header, and 6 differs from the
  // five bytes the decoder requires.
  packed[2] = 6;
  EXPECT_FALSE(DecodeInPieces(MethodLzma, packed, 3, 2, 9).Finished);
  // The header is cut to seven bytes and fed in pieces of three, so it ends before the properties
  // are complete.
  EXPECT_FALSE(DecodeInPieces(MethodLzma, packed.substr(0, 7), 3, 2, 9).Finished);
}

}  // namespace
