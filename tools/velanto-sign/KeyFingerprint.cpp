/*
 * Hashes the key's hex text with SHA-256 and formats the first eight digest bytes as four
 * space-separated groups of four hex digits.
 */
#include "tools/velanto-sign/KeyFingerprint.h"

#include "crypto/ReleasePage.h"
#include "crypto/Sha256.h"

std::string KeyFingerprint(const std::string& KeyHex) {
  TMemoryStream text;
  text.Write(KeyHex.data(), int64_t(KeyHex.size()));
  text.SetPosition(0);
  const TSha256Digest digest = Sha256Of(text);
  const std::string hex = HexOf(digest.data(), 8);
  return hex.substr(0, 4) + " " + hex.substr(4, 4) + " " + hex.substr(8, 4) + " " + hex.substr(12, 4);
}
