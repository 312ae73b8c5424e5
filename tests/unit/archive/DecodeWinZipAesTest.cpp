// WinZip AES items that peer tools do not write: AE-1, whose CRC-32 is checked besides the
// authentication code, 192-bit keys, and a password question answered wrongly before rightly.
#include <random>

#include "support/DecodeFixture.h"
#include "support/WinZipAesWriter.h"

namespace test {
namespace {

// Bytes deflate cannot shrink, over more than 256 blocks so that the counter's low byte wraps.
std::string Noise() {
  std::mt19937 gen(7);
  std::string s;
  for (int i = 0; i < 20000; ++i) s += char(gen());
  return s;
}

std::string Text() {
  std::string s;
  for (int i = 0; i < 1500; ++i) s += "line " + std::to_string(i) + " of a text that deflate shrinks\n";
  return s;
}

class DecodeAesTest : public DecodeTest {
protected:
  // Three items encrypted alike: stored noise, deflated text, a single stored byte.
  static ZipBuilder Items(const AesOptions& Options) {
    ZipBuilder zip;
    zip.Add("noise.bin", Noise(), 0);
    zip.Add("text.txt", Text(), 8);
    zip.Add("one.txt", "x", 0);
    for (ZipEntry& e : zip.Entries) EncryptWithAes(e, Options);
    return zip;
  }
};

TEST_F(DecodeAesTest, EachVersionAndKeySizeDecodesWithoutAQuestion) {
  for (uint16_t version : {1, 2}) {
    for (uint8_t strength : {1, 2, 3}) {
      SCOPED_TRACE("AE-" + std::to_string(version) + ", " + std::to_string(64 + 64 * strength) + "-bit keys");
      Open(Items({.Version = version, .Strength = strength}).Build());
      AnswerPasswords({});
      Archiver.Password = "secret";
      EXPECT_EQ(Decode(0), Noise());
      EXPECT_EQ(Decode(1), Text());
      EXPECT_EQ(Decode(2), "x");
      EXPECT_TRUE(AskedFor.empty());
    }
  }
}

// AE-2 stores zero for the CRC-32, so only AE-1 may fail on it; the code guards both.
TEST_F(DecodeAesTest, TheCrcCountsForAE1AndTheAuthenticationCodeForBoth) {
  enum Change { WrongCrc, EncryptedByte, CodeByte };
  struct Case {
    uint16_t Version;
    Change What;
    int32_t Error;
  } cases[] = {
      {1, WrongCrc, 8},      {2, WrongCrc, -1}, {1, EncryptedByte, 8},
      {2, EncryptedByte, 8}, {1, CodeByte, 8},  {2, CodeByte, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("AE-" + std::to_string(c.Version) + ", change " + std::to_string(c.What));
    ZipBuilder zip = Items({.Version = c.Version, .Strength = 2});
    ZipEntry& noise = zip.Entries[0];
    const size_t header = 12 + 2;  // salt of 192-bit keys, verifier
    if (c.What == WrongCrc) noise.CrcField = Crc(noise.Data) ^ 1;
    if (c.What == EncryptedByte) noise.Packed[header + 10000] ^= 1;
    if (c.What == CodeByte) noise.Packed.back() ^= 1;
    Open(zip.Build());
    Archiver.Password = "secret";
    EXPECT_EQ(DecodeError(0), c.Error);
    EXPECT_EQ(DecodeError(1), -1) << "the next item is untouched";
  }
}

TEST_F(DecodeAesTest, AWrongAnswerThenTheRightOnePassesTheItem) {
  Open(Items({.Version = 1, .Strength = 2}).Build());
  AnswerPasswords({"guess", "secret"});
  Archiver.Password = "wrong";
  EXPECT_EQ(Decode(1), Text());
  EXPECT_FALSE(LastStatus.Is(TXAStatus::TCode::Skipped));
  EXPECT_EQ(AskedFor, (std::vector<std::string>{"text.txt|wrong", "text.txt|guess"}));
  EXPECT_EQ(Archiver.Password, "secret");
  EXPECT_EQ(Decode(0), Noise());
  EXPECT_EQ(AskedFor.size(), 2u) << "the next item asks nothing";
}

}  // namespace
}  // namespace test
