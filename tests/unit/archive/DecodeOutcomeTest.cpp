// How the decoder routes say an item ended: a cancel or a skip is never taken for a finished or
// a damaged item, and a damaged one carries the error it raises.
#include <random>

#include "support/DecodeFixture.h"
#include "support/WinZipAesWriter.h"

namespace test {
namespace {

using enum TXAStatus::TCode;

// Three chunks of stored bytes, so that a cancel can come between them.
std::string ThreeChunks() {
  std::mt19937 gen(3);
  std::string s(3 << 20, '\0');
  for (char& c : s) c = char(gen());
  return s;
}

TEST_F(DecodeTest, EachRouteSaysHowTheItemEnded) {
  enum Event { Nothing, CancelAtSecondReport, NoPassword, CrcChanged, CodeChanged };
  struct Case {
    const char* What;
    bool Aes;
    Event Happens;
    TXAStatus::TCode Kind;
  } cases[] = {
      {"stored, intact", false, Nothing, Done},
      {"stored, cancelled between chunks", false, CancelAtSecondReport, Cancelled},
      {"stored, CRC-32 changed", false, CrcChanged, DamagedData},
      {"AES, intact", true, Nothing, Done},
      {"AES, cancelled between chunks", true, CancelAtSecondReport, Cancelled},
      {"AES, password question skipped", true, NoPassword, Skipped},
      {"AES, authentication code changed", true, CodeChanged, DamagedData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ZipBuilder zip;
    ZipEntry& e = zip.Add("big.bin", ThreeChunks(), 0);
    if (c.Happens == CrcChanged) e.CrcField = Crc(e.Data) ^ 1;
    if (c.Aes) EncryptWithAes(e, {.Version = 2});
    if (c.Happens == CodeChanged) e.Packed.back() ^= 1;
    Open(zip.Build());
    Archiver.Password = c.Happens == NoPassword ? "" : "secret";
    AnswerPasswords({});
    Archiver.FileProgress.clear();
    Archiver.StartRun(1);
    Archiver.CancelAtReport = c.Happens == CancelAtSecondReport ? 2 : 0;
    const TXAStatus outcome = Outcome();
    EXPECT_EQ(outcome.Code(), c.Kind);
    EXPECT_EQ(outcome.NativeError(), c.Kind == DamagedData ? neBadItemData : 0);
  }
}

}  // namespace
}  // namespace test
