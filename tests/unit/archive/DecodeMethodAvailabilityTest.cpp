// bzip2, LZMA, XZ and Zstandard items are never read as the block format: a build with the
// method's library decodes them, one without fails them at once, asking no password.
#include <gtest/gtest.h>

#include "archive/Decompressor.h"
#include "support/DecodeFixture.h"

namespace {

using test::DecodeTest;

// The smallest valid data of each method, for an empty item: written out from the formats.
std::string EmptyStream(uint16_t Method) {
  switch (Method) {
  case MethodBzip2:  // signature, block size 9, end-of-stream marker, combined CRC 0
    return std::string("BZh9\x17\x72\x45\x38\x50\x90\0\0\0\0", 14);
  case MethodZstandard:  // magic, frame header (single segment, size 0), one empty raw last block
    return std::string("\x28\xB5\x2F\xFD\x20\x00\x01\x00\x00", 9);
  default:
    return {};
  }
}

TEST_F(DecodeTest, MethodsBeyondDeflateAreDecodedOrRefusedAtOnce) {
  int questions = 0;
  Archiver.OnPassword = [&](TObject*, const std::string&, std::string&, bool& Skip) {
    ++questions;
    Skip = true;
  };
  for (uint16_t method : {MethodBzip2, MethodZstandard}) {
    test::ZipBuilder zip;
    test::ZipEntry& entry = zip.Add("empty.txt", "", method);
    entry.Packed = EmptyStream(method);
    entry.UsePacked = true;
    entry.Needed = 63;
    Open(zip.Build());
    const bool decodable = MakeDecompressor(method, {}) != nullptr;
    EXPECT_EQ(DecodeError(), decodable ? -1 : 8) << "method " << method;
  }
  EXPECT_EQ(questions, 0);
}

}  // namespace
