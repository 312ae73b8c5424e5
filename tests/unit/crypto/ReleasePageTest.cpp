// The signed version page: what the publisher writes is read back, and nothing else is.
#include <gtest/gtest.h>

#include <string>

#include "crypto/ReleasePage.h"
#include "support/Hex.h"

namespace {

const TEd25519Seed Publisher =
    test::FromHexArray<32>("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");
const TEd25519Seed Other = test::FromHexArray<32>("c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7");
const std::string Digest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TDateTime Day(int Year, int Month, int Day) {
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeDate(Year, Month, Day, value));
  return value;
}

TReleasePage Sample() {
  TReleasePage page;
  page.ReleaseDate = Day(2026, 12, 13);
  page.ArchiveLength = 1234567;
  page.ArchiveSha256 = test::FromHexArray<32>(Digest);
  page.Expires = Day(2027, 3, 13);
  return page;
}

const std::string SampleFields =
    "2026-12-13\narchive-length: 1234567\narchive-sha256: " + Digest + "\nexpires: 2027-03-13\n";

void ExpectSame(const TReleasePage& Read, const TReleasePage& Written) {
  EXPECT_EQ(Read.ReleaseDate, Written.ReleaseDate);
  EXPECT_EQ(Read.ArchiveLength, Written.ArchiveLength);
  EXPECT_EQ(Read.ArchiveSha256, Written.ArchiveSha256);
  EXPECT_EQ(Read.Expires, Written.Expires);
}

TEST(ReleasePage, FieldsAreWrittenAsTheUpdaterReadsThem) {
  EXPECT_EQ(ReleasePageFields(Sample()), SampleFields);
  ExpectSame(ReadReleaseFields(SampleFields), Sample());
}

TEST(ReleasePage, SignedPageReadsBackUnderItsKeyOnly) {
  const std::string page = SignedReleasePage(Sample(), Publisher);
  ASSERT_EQ(page.substr(0, SampleFields.size()), SampleFields);
  ASSERT_EQ(page.size(), SampleFields.size() + 140);
  ExpectSame(ReadSignedReleasePage(page, Ed25519PublicKey(Publisher)), Sample());
  EXPECT_THROW(ReadSignedReleasePage(page, Ed25519PublicKey(Other)), EReleasePage);
}

// Every single changed byte, a byte more or less anywhere and other line ends are refused.
TEST(ReleasePage, EveryAlteredPageIsRefused) {
  const std::string page = SignedReleasePage(Sample(), Publisher);
  const TEd25519PublicKey key = Ed25519PublicKey(Publisher);
  for (size_t at = 0; at < page.size(); ++at) {
    std::string flipped = page;
    flipped[at] ^= 0x01;
    EXPECT_THROW(ReadSignedReleasePage(flipped, key), EReleasePage) << "byte " << at;
    EXPECT_THROW(ReadSignedReleasePage(page.substr(0, at) + page.substr(at + 1), key), EReleasePage) << at;
    EXPECT_THROW(ReadSignedReleasePage(page.substr(0, at) + "\n" + page.substr(at), key), EReleasePage) << at;
  }
  std::string crlf;
  for (char c : page) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& spoiled : {page + "\n", page + "<html>", "0\n" + page, crlf, std::string(), std::string("0"),
                                     page.substr(SampleFields.size())})
    EXPECT_THROW(ReadSignedReleasePage(spoiled, key), EReleasePage) << spoiled;
}

TEST(ReleasePage, MalformedFieldsAreRefused) {
  const std::string length = "archive-length: 1234567\n";
  const std::string digest = "archive-sha256: " + Digest + "\n";
  const std::string expires = "expires: 2027-03-13\n";
  for (const std::string& fields : {
           "13/12/2026\n" + length + digest + expires,  // only the ISO form is signed
           "2026-12-13 \n" + length + digest + expires,
           "2026-02-30\n" + length + digest + expires,
           "2026-12-13\n" + digest + length + expires,  // fields out of order
           "2026-12-13\narchive-length: 0\n" + digest + expires,
           "2026-12-13\narchive-length: 01234567\n" + digest + expires,
           "2026-12-13\narchive-length: -1\n" + digest + expires,
           "2026-12-13\narchive-length: 1234567000000000000\n" + digest + expires,  // 19 digits
           "2026-12-13\narchive-length:1234567\n" + digest + expires,
           "2026-12-13\n" + length + "archive-sha256: " + Digest.substr(1) + "\n" + expires,
           "2026-12-13\n" + length + "archive-sha256: " + Digest + "0\n" + expires,
           "2026-12-13\n" + length + "archive-sha256: BA" + Digest.substr(2) + "\n" + expires,
           "2026-12-13\n" + length + digest + "expires: never\n",
           "2026-12-13\n" + length + digest + "expires: 2027-03-13",  // no line end
           "2026-12-13\n" + length + digest + expires + "extra: 1\n",
           "2026-12-13\n" + length + digest,
           std::string("2026-12-13\n"),
       })
    EXPECT_THROW(ReadReleaseFields(fields), EReleasePage) << fields;
  TReleasePage longest = ReadReleaseFields("2026-12-13\narchive-length: 999999999999999999\n" + digest + expires);
  EXPECT_EQ(longest.ArchiveLength, 999999999999999999);
}

TEST(ReleasePage, HexadecimalBytes) {
  uint8_t bytes[2] = {};
  EXPECT_TRUE(BytesFromHex("0aF1", bytes, 2));
  EXPECT_EQ(HexOf(bytes, 2), "0af1");
  for (const char* bad : {"0aF", "0aF10", "0g00", " 0a0", ""}) EXPECT_FALSE(BytesFromHex(bad, bytes, 2)) << bad;
}

}  // namespace
