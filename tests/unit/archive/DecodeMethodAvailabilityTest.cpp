// bzip2, LZMA, XZ and Zstandard items are never read as the block format: a build with the
// method's library decodes them, one without fails them at once, asking no password even for
// encrypted ones.
#include <gtest/gtest.h>

#include "archive/internal/Decompressor.h"
#include "support/DecodeFixture.h"
#include "support/WinZipAesWriter.h"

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

enum class Cipher { None, Traditional, WinZipAes };

// An empty item of Method; encrypted ones ask a password unless the method is refused first.
test::ZipBuilder EmptyItem(uint16_t Method, Cipher Encryption) {
  test::ZipBuilder zip;
  test::ZipEntry& entry = zip.Add("empty.txt", "", Method);
  entry.Packed = EmptyStream(Method);
  entry.UsePacked = true;
  entry.Needed = 63;
  if (Encryption == Cipher::Traditional) {
    entry.Packed.insert(0, 12, '\0');  // an encryption header no empty password fits
    entry.Flags = 1;
  }
  if (Encryption == Cipher::WinZipAes) test::EncryptWithAes(entry);
  return zip;
}

TEST_F(DecodeTest, MethodsBeyondDeflateAreDecodedOrRefusedBeforeAnyPasswordQuestion) {
  for (uint16_t method : {MethodBzip2, MethodZstandard}) {
    for (Cipher encryption : {Cipher::None, Cipher::Traditional, Cipher::WinZipAes}) {
      SCOPED_TRACE("method " + std::to_string(method) + ", cipher " + std::to_string(int(encryption)));
      Open(EmptyItem(method, encryption).Build());
      AskedFor.clear();
      AnswerPasswords({});  // the question is skipped
      const bool decodable = MakeDecompressor(method, {}) != nullptr;
      const bool asks = decodable && encryption != Cipher::None;
      EXPECT_EQ(DecodeError(), decodable ? -1 : 8);
      EXPECT_EQ(AskedFor.size(), asks ? 1u : 0u);
      EXPECT_EQ(LastStatus.Is(TXAStatus::TCode::Skipped), asks);
    }
  }
}

}  // namespace
