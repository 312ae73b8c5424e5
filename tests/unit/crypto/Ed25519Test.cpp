// Ed25519 against the RFC 8032 vectors, across the digest's block boundaries, and against forgeries.
#include <gtest/gtest.h>

#include <string>

#include "crypto/Ed25519.h"
#include "support/Hex.h"

namespace {

struct Vector {
  const char* Seed;
  const char* PublicKey;
  const char* Message;
  const char* Signature;
};

// RFC 8032, section 7.1, tests 1 to 3.
const Vector Rfc8032[] = {
    {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
     "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe246"
     "55141438e7a100b"},
    {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
     "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb"
     "00d291612bb0c00"},
    {"c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
     "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc"
     "027beceea1ec40a"},
};

TMemoryStream StreamOf(const std::vector<uint8_t>& Bytes) {
  TMemoryStream stream;
  if (!Bytes.empty()) stream.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
  stream.SetPosition(0);
  return stream;
}

bool Verifies(const TEd25519PublicKey& Key, const TEd25519Signature& Signature, const std::vector<uint8_t>& Message) {
  TMemoryStream stream = StreamOf(Message);
  return Ed25519Verify(Key, Signature, stream);
}

std::vector<uint8_t> Pattern(size_t Size) {
  std::vector<uint8_t> bytes(Size);
  for (size_t i = 0; i < Size; ++i) bytes[i] = uint8_t(i * 7 + (i >> 9));
  return bytes;
}

TEST(Ed25519, RfcVectorsDeriveTheirKeySignAndVerify) {
  for (const Vector& v : Rfc8032) {
    const auto seed = test::FromHexArray<32>(v.Seed);
    const auto key = test::FromHexArray<32>(v.PublicKey);
    const auto signature = test::FromHexArray<64>(v.Signature);
    const std::vector<uint8_t> message = test::FromHex(v.Message);
    EXPECT_EQ(test::ToHex(Ed25519PublicKey(seed)), v.PublicKey);
    TMemoryStream stream = StreamOf(message);
    EXPECT_EQ(test::ToHex(Ed25519Sign(seed, stream)), v.Signature);
    EXPECT_TRUE(Verifies(key, signature, message)) << v.Signature;
  }
}

TEST(Ed25519, SignaturesHoldAcrossTheReadingBlocks) {
  const auto seed = test::FromHexArray<32>(Rfc8032[2].Seed);
  const TEd25519PublicKey key = Ed25519PublicKey(seed);
  for (size_t size : {size_t(65535), size_t(65536), size_t(65537), size_t(3 * 65536 + 11)}) {
    const std::vector<uint8_t> message = Pattern(size);
    TMemoryStream stream = StreamOf(message);
    const TEd25519Signature signature = Ed25519Sign(seed, stream);
    EXPECT_TRUE(Verifies(key, signature, message)) << size;
    std::vector<uint8_t> lastFlipped = message;
    lastFlipped.back() ^= 1;
    EXPECT_FALSE(Verifies(key, signature, lastFlipped)) << size;
    std::vector<uint8_t> cut(message.begin(), message.end() - 1);
    EXPECT_FALSE(Verifies(key, signature, cut)) << size;
  }
}

TEST(Ed25519, MessageIsReadFromTheStreamsPosition) {
  const Vector& v = Rfc8032[1];
  TMemoryStream stream = StreamOf({0xEE, 0x72});
  stream.SetPosition(1);
  EXPECT_TRUE(Ed25519Verify(test::FromHexArray<32>(v.PublicKey), test::FromHexArray<64>(v.Signature), stream));
}

TEST(Ed25519, EveryAlteredSignatureOrKeyFails) {
  const Vector& v = Rfc8032[2];
  const auto key = test::FromHexArray<32>(v.PublicKey);
  const auto signature = test::FromHexArray<64>(v.Signature);
  const std::vector<uint8_t> message = test::FromHex(v.Message);
  for (size_t bit = 0; bit < signature.size() * 8; bit += 5) {
    TEd25519Signature altered = signature;
    altered[bit / 8] ^= uint8_t(1 << (bit % 8));
    EXPECT_FALSE(Verifies(key, altered, message)) << "signature bit " << bit;
  }
  for (size_t bit = 0; bit < key.size() * 8; bit += 3) {
    TEd25519PublicKey altered = key;
    altered[bit / 8] ^= uint8_t(1 << (bit % 8));
    EXPECT_FALSE(Verifies(altered, signature, message)) << "key bit " << bit;
  }
  EXPECT_FALSE(Verifies(test::FromHexArray<32>(Rfc8032[0].PublicKey), signature, message));
  EXPECT_FALSE(Verifies(key, TEd25519Signature{}, message));
}

// S + L passes the curve equation as S does; only the range check refuses the second spelling.
TEST(Ed25519, ScalarAboveTheOrderIsRefused) {
  const Vector& v = Rfc8032[2];
  TEd25519Signature signature = test::FromHexArray<64>(v.Signature);
  // L = 2^252 + 27742317777372353535851937790883648493, little-endian.
  const auto order = test::FromHexArray<32>("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  unsigned carry = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    carry += signature[32 + i] + order[i];
    signature[32 + i] = uint8_t(carry);
    carry >>= 8;
  }
  ASSERT_EQ(carry, 0u);
  EXPECT_FALSE(Verifies(test::FromHexArray<32>(v.PublicKey), signature, test::FromHex(v.Message)));
}

TEST(Ed25519, NewSeedsDiffer) { EXPECT_NE(Ed25519NewSeed(), Ed25519NewSeed()); }

}  // namespace
