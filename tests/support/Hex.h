// Hexadecimal text to bytes and back, for fixtures written as test vectors are.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

inline std::vector<uint8_t> FromHex(const std::string& Hex) {
  std::vector<uint8_t> bytes;
  // Pairs are read left to right and an odd last character is dropped, so "abc" gives {0xab}.
  for (size_t at = 0; at + 1 < Hex.size(); at += 2)
    bytes.push_back(uint8_t(std::stoul(Hex.substr(at, 2), nullptr, 16)));
  return bytes;
}

template <size_t N>
std::array<uint8_t, N> FromHexArray(const std::string& Hex) {
  const std::vector<uint8_t> bytes = FromHex(Hex);
  std::array<uint8_t, N> out{};
  // Short text leaves trailing zeros and long text is cut: N=4 from "0102" gives {1,2,0,0}.
  std::copy(bytes.begin(), bytes.begin() + std::min(N, bytes.size()), out.begin());
  return out;
}

template <typename Bytes>
std::string ToHex(const Bytes& Data) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : Data) {
    // High nibble first, in lowercase: 0x3c becomes "3c".
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

}  // namespace test
