// SHA-256 against the FIPS 180-2 examples and across the reading blocks.
#include <gtest/gtest.h>

#include <string>

#include "crypto/Sha256.h"
#include "support/Hex.h"

namespace {

std::string DigestHex(const std::string& Bytes, int64_t From = 0) {
  TMemoryStream stream;
  stream.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
  stream.SetPosition(From);
  return test::ToHex(Sha256Of(stream));
}

TEST(Sha256, KnownDigests) {
  const struct {
    std::string Message;
    const char* Digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      // A million a's: sixteen full reading blocks and a part of one.
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) EXPECT_EQ(DigestHex(c.Message), c.Digest) << c.Message.size() << " bytes";
}

TEST(Sha256, ReadsFromTheStreamsPosition) {
  EXPECT_EQ(DigestHex("xyzabc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
