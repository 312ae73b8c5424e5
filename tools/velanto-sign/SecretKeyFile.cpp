// Writing and reading the secret key file, with the base64 of PEM.
#include "tools/velanto-sign/SecretKeyFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// The DER of PKCS#8 version 0 with algorithm id-Ed25519 (1.3.101.112), before the seed.
constexpr uint8_t Pkcs8Prefix[] = {0x30, 0x2e, 0x02, 0x01, 0x00, 0x30, 0x05, 0x06,
                                   0x03, 0x2b, 0x65, 0x70, 0x04, 0x22, 0x04, 0x20};
const std::string PemBegin = "-----BEGIN PRIVATE KEY-----";
const std::string PemEnd = "-----END PRIVATE KEY-----";
const std::string Base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::vector<uint8_t>& Bytes) {
  std::string text;
  for (size_t at = 0; at < Bytes.size(); at += 3) {
    uint32_t group = uint32_t(Bytes[at]) << 16;
    if (at + 1 < Bytes.size()) group |= uint32_t(Bytes[at + 1]) << 8;
    if (at + 2 < Bytes.size()) group |= Bytes[at + 2];
    for (size_t digit = 0; digit < 4; ++digit)
      text += at + digit <= Bytes.size() ? Base64Digits[(group >> (18 - 6 * digit)) & 63] : '=';
  }
  return text;
}

std::vector<uint8_t> FromBase64(const std::string& Text) {
  if (Text.size() % 4 != 0) throw std::runtime_error("the key's base64 text is cut");
  std::vector<uint8_t> bytes;
  for (size_t at = 0; at < Text.size(); at += 4) {
    uint32_t group = 0;
    size_t padding = 0;
    for (size_t digit = 0; digit < 4; ++digit) {
      const char c = Text[at + digit];
      const size_t value = Base64Digits.find(c);
      if (c == '=' && at + 4 == Text.size() && digit >= 2) {
        ++padding;
      } else if (value == std::string::npos || padding) {
        throw std::runtime_error("the key holds a character that is not base64");
      }
      group = group << 6 | (value == std::string::npos ? 0 : uint32_t(value));
    }
    for (size_t byte = 0; byte < 3 - padding; ++byte) bytes.push_back(uint8_t(group >> (16 - 8 * byte)));
  }
  return bytes;
}

}  // namespace

std::string SecretKeyPem(const TEd25519Seed& Seed) {
  std::vector<uint8_t> der(std::begin(Pkcs8Prefix), std::end(Pkcs8Prefix));
  der.insert(der.end(), Seed.begin(), Seed.end());
  return PemBegin + "\n" + Base64(der) + "\n" + PemEnd + "\n";
}

TEd25519Seed SeedFromPem(const std::string& Text) {
  const size_t begin = Text.find(PemBegin);
  const size_t end = Text.find(PemEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin)
    throw std::runtime_error("not a PEM private key (" + PemBegin + ")");
  std::string body = Text.substr(begin + PemBegin.size(), end - begin - PemBegin.size());
  std::erase_if(body, [](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; });
  const std::vector<uint8_t> der = FromBase64(body);
  TEd25519Seed seed;
  if (der.size() != sizeof Pkcs8Prefix + seed.size() ||
      !std::equal(std::begin(Pkcs8Prefix), std::end(Pkcs8Prefix), der.begin()))
    throw std::runtime_error("not an Ed25519 private key");
  std::copy(der.end() - seed.size(), der.end(), seed.begin());
  return seed;
}

TEd25519Seed ReadSecretKeyFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Path + ": " + std::strerror(errno));
  struct stat info {};
  if (stat(Path.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    std::fprintf(stderr, "velanto-sign: warning: %s can be read by others than its owner; chmod 600 it\n",
                 Path.c_str());
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + Path);
  return SeedFromPem(content.str());
}
