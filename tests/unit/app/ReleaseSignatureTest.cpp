// The release check: the signature fetched beside the archive, against the built-in key.
#include <gtest/gtest.h>

#include "app/ReleaseSignature.h"
#include "crypto/Ed25519.h"
#include "support/Hex.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

namespace {

const TEd25519Seed PublisherSeed =
    test::FromHexArray<32>("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");
const TEd25519Seed OtherSeed =
    test::FromHexArray<32>("c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7");
const std::string Archive = "PK\x03\x04 a release archive, long enough to matter";

std::string SignatureOf(const TEd25519Seed& Seed, const std::string& Bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
  stream.SetPosition(0);
  const TEd25519Signature signature = Ed25519Sign(Seed, stream);
  return std::string(signature.begin(), signature.end());
}

class ReleaseSignatureTest : public ::testing::Test {
protected:
  // The server answers ArchiveUrl + ".sig" with SignatureReply.
  bool Trusted(const std::string& SignatureReply, const std::string& ArchiveOnDisk = Archive) {
    TUpdateSettings settings;
    settings.ReleasePublicKey = test::ToHex(Ed25519PublicKey(PublisherSeed));
    settings.ArchivePath = Temp.Write("velanto-as.zip", ArchiveOnDisk);
    settings.ArchiveUrl = test::THttpTestServer::Url("/hex/" + test::ToHex(SignatureReply));
    TIdHTTP http;
    return ReleaseIsTrusted(http, settings);
  }
  test::TempDir Temp;
};

TEST_F(ReleaseSignatureTest, OnlyThePublishersSignatureOfTheseBytesIsTrusted) {
  REQUIRE_HTTP_TEST_SERVER();
  const std::string good = SignatureOf(PublisherSeed, Archive);
  std::string flippedArchive = Archive;
  flippedArchive[20] ^= 0x01;
  const struct {
    const char* Case;
    std::string Reply;
    std::string OnDisk;
    bool Trusted;
  } cases[] = {
      {"good signature", good, Archive, true},
      {"archive with one byte flipped", good, flippedArchive, false},
      {"archive cut short", good, Archive.substr(0, Archive.size() - 1), false},
      {"signature by another key", SignatureOf(OtherSeed, Archive), Archive, false},
      {"truncated signature", good.substr(0, 63), Archive, false},
      {"signature with a byte more", good + "x", Archive, false},
      {"signature followed by much more", good + std::string(4000, 'x'), Archive, false},
      {"empty signature", "", Archive, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Trusted(c.Reply, c.OnDisk), c.Trusted) << c.Case;
}

TEST_F(ReleaseSignatureTest, FailedFetchOrMissingArchiveIsNotTrusted) {
  REQUIRE_HTTP_TEST_SERVER();
  TUpdateSettings settings;
  settings.ReleasePublicKey = test::ToHex(Ed25519PublicKey(PublisherSeed));
  settings.ArchivePath = Temp.Write("velanto-as.zip", Archive);
  TIdHTTP http;
  settings.ArchiveUrl = test::THttpTestServer::Url("/status/404");
  EXPECT_FALSE(ReleaseIsTrusted(http, settings)) << "404";
  settings.ArchiveUrl = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/rv/velanto-as.zip";
  EXPECT_FALSE(ReleaseIsTrusted(http, settings)) << "refused connection";
  settings.ArchiveUrl = test::THttpTestServer::Url("/hex/" + test::ToHex(SignatureOf(PublisherSeed, Archive)));
  ASSERT_TRUE(ReleaseIsTrusted(http, settings));
  settings.ArchivePath = Temp.Path("gone.zip");
  EXPECT_FALSE(ReleaseIsTrusted(http, settings)) << "archive gone";
}

TEST_F(ReleaseSignatureTest, WithoutAKeyEveryReleaseIsTrusted) {
  TUpdateSettings settings;
  settings.ArchivePath = Temp.Path("absent.zip");
  settings.ArchiveUrl = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/rv/velanto-as.zip";
  TIdHTTP http;
  EXPECT_TRUE(ReleaseIsTrusted(http, settings));
}

TEST_F(ReleaseSignatureTest, MalformedBuiltInKeyTrustsNothing) {
  REQUIRE_HTTP_TEST_SERVER();
  for (std::string key : {std::string(63, 'a'), std::string(64, 'g'), std::string(65, 'a')}) {
    TUpdateSettings settings;
    settings.ReleasePublicKey = key;
    settings.ArchivePath = Temp.Write("velanto-as.zip", Archive);
    settings.ArchiveUrl = test::THttpTestServer::Url("/hex/" + test::ToHex(SignatureOf(PublisherSeed, Archive)));
    TIdHTTP http;
    EXPECT_FALSE(ReleaseIsTrusted(http, settings)) << key;
  }
}

}  // namespace
