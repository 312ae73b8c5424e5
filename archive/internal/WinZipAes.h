// WinZip AES decryption of one item's data, through libgcrypt.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "archive/internal/AesExtra.h"

constexpr size_t AesVerifierSize = 2;
constexpr size_t AesCodeSize = 10;

// Keys from PBKDF2-HMAC-SHA1 (1000 iterations) over the item's salt; AES in counter mode with a
// little-endian counter from 1; HMAC-SHA1 over the encrypted bytes, its first ten bytes being
// the item's authentication code.
class TWinZipAesDecryptor {
public:
  // None when the password's verifier differs from the item's (SaltAndVerifier: the salt, then
  // the two verifier bytes) or when libgcrypt refuses.
  static std::unique_ptr<TWinZipAesDecryptor> ForPassword(const TAesExtra& Aes, const std::string& Password,
                                                          const uint8_t* SaltAndVerifier);
  ~TWinZipAesDecryptor();
  TWinZipAesDecryptor(const TWinZipAesDecryptor&) = delete;
  TWinZipAesDecryptor& operator=(const TWinZipAesDecryptor&) = delete;

  // Takes the next encrypted bytes into the authentication code and decrypts them in place.
  void Decrypt(uint8_t* Data, size_t Count);
  // Whether the code over all the bytes decrypted equals the item's stored code.
  bool Authentic(const uint8_t* StoredCode);

private:
  TWinZipAesDecryptor() = default;
  void NextKeystream(size_t Blocks);

  struct TCipher;
  struct TMac;
  std::unique_ptr<TCipher> Cipher;
  std::unique_ptr<TMac> Mac;
  uint8_t Counter[16] = {};
  static constexpr size_t BatchBlocks = 512;
  std::unique_ptr<uint8_t[]> Keystream;
  size_t KeystreamSize = 0;
  size_t KeystreamUsed = 0;
};
