#pragma once
// WinZip AES encryption of test items, written from WinZip's description with libgcrypt: peer
// tools write only AE-2, and some no 192-bit keys.
#include <gcrypt.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "crypto/Gcrypt.h"
#include "support/ZipBuilder.h"

namespace test {

struct AesOptions {
  uint16_t Version = 2;  // 1: AE-1, the CRC-32 is kept; 2: AE-2, zero stands in its place
  uint8_t Strength = 3;  // 1, 2, 3: 128, 192, 256-bit keys
  std::string Password = "secret";
  uint8_t SaltSeed = 1;  // fixed salts keep a wrong password's verifier check repeatable
};

// The 0x9901 extra record: vendor version, vendor "AE", strength, the method under the encryption.
inline std::string AesExtraRecord(uint16_t Version, uint8_t Strength, uint16_t Method) {
  std::string record;
  Put16(record, 0x9901);
  Put16(record, 7);
  Put16(record, Version);
  record += "AE";
  record += char(Strength);
  Put16(record, Method);
  return record;
}

namespace aes_writer {

// Counter mode with the counter little-endian in the block, starting at 1.
inline void CounterModeXor(std::string& Data, const std::string& Key) {
  const int cipher = Key.size() == 16 ? GCRY_CIPHER_AES128 : Key.size() == 24 ? GCRY_CIPHER_AES192 : GCRY_CIPHER_AES256;
  gcry_cipher_hd_t aes = nullptr;
  gcry_cipher_open(&aes, cipher, GCRY_CIPHER_MODE_ECB, 0);
  gcry_cipher_setkey(aes, Key.data(), Key.size());
  uint64_t counter = 0;
  for (size_t at = 0; at < Data.size(); at += 16) {
    std::string block;
    Put64(block, ++counter);
    block.resize(16, '\0');
    gcry_cipher_encrypt(aes, block.data(), 16, nullptr, 0);
    for (size_t i = 0; i < std::min<size_t>(16, Data.size() - at); ++i) Data[at + i] ^= block[i];
  }
  gcry_cipher_close(aes);
}

// The first ten bytes of HMAC-SHA1 over the encrypted data.
inline std::string AuthenticationCode(const std::string& Encrypted, const std::string& Key) {
  gcry_md_hd_t mac = nullptr;
  gcry_md_open(&mac, GCRY_MD_SHA1, GCRY_MD_FLAG_HMAC);
  gcry_md_setkey(mac, Key.data(), Key.size());
  gcry_md_write(mac, Encrypted.data(), Encrypted.size());
  std::string code(reinterpret_cast<const char*>(gcry_md_read(mac, GCRY_MD_SHA1)), 10);
  gcry_md_close(mac);
  return code;
}

}  // namespace aes_writer

// What a method-99 item stores: salt, password verifier, Packed encrypted, authentication code.
inline std::string WinZipAesEncrypt(const std::string& Packed, const AesOptions& Options) {
  InitialiseGcrypt();
  const size_t keyBytes = 8 + 8 * size_t(Options.Strength);
  std::string salt;
  for (size_t i = 0; i < 4 + 4 * size_t(Options.Strength); ++i) salt += char(Options.SaltSeed * 37 + i * 11);
  std::string derived(2 * keyBytes + 2, '\0');
  const char empty = 0;  // libgcrypt wants a buffer even for an empty password
  gcry_kdf_derive(Options.Password.empty() ? &empty : Options.Password.data(), Options.Password.size(), GCRY_KDF_PBKDF2,
                  GCRY_MD_SHA1, salt.data(), salt.size(), 1000, derived.size(), derived.data());
  std::string encrypted = Packed;
  aes_writer::CounterModeXor(encrypted, derived.substr(0, keyBytes));
  const std::string code = aes_writer::AuthenticationCode(encrypted, derived.substr(keyBytes, keyBytes));
  return salt + derived.substr(2 * keyBytes) + encrypted + code;
}

// Turns an entry into a WinZip AES item over the method it had.
inline void EncryptWithAes(ZipEntry& Entry, const AesOptions& Options = {}) {
  Entry.Packed = WinZipAesEncrypt(ZipBuilder::PackedOf(Entry), Options);
  Entry.UsePacked = true;
  Entry.Extra = Entry.LocalExtra = AesExtraRecord(Options.Version, Options.Strength, Entry.Method);
  Entry.Method = 99;
  Entry.Flags |= 1;
  Entry.Needed = 51;
  if (Options.Version == 2) Entry.CrcField = 0;
}

}  // namespace test
