// WinZip AES (AE-1 and AE-2) as WinZip defines it, with libgcrypt's AES, SHA-1 and PBKDF2.
#include "archive/internal/WinZipAes.h"

#include <gcrypt.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "crypto/Gcrypt.h"

namespace {

// The PBKDF2 round count, the same for every key strength.
constexpr unsigned long KeyIterations = 1000;
constexpr size_t BlockSize = 16;

// Strength 1 picks AES-128 and 2 picks AES-192; any other value picks AES-256.
int CipherFor(const TAesExtra& Aes) {
  return Aes.Strength == 1 ? GCRY_CIPHER_AES128 : Aes.Strength == 2 ? GCRY_CIPHER_AES192 : GCRY_CIPHER_AES256;
}

}  // namespace

// Closes its handle on destruction, so each early return from ForPassword releases what was
// opened.
struct TWinZipAesDecryptor::TCipher {
  gcry_cipher_hd_t Handle = nullptr;
  ~TCipher() { gcry_cipher_close(Handle); }
};

struct TWinZipAesDecryptor::TMac {
  gcry_md_hd_t Handle = nullptr;
  ~TMac() { gcry_md_close(Handle); }
};

std::unique_ptr<TWinZipAesDecryptor> TWinZipAesDecryptor::ForPassword(const TAesExtra& Aes, const std::string& Password,
                                                                      const uint8_t* SaltAndVerifier) {
  InitialiseGcrypt();
  const size_t keyBytes = Aes.KeyBytes();
  // One PBKDF2 output split three ways: keyBytes for the cipher, keyBytes for the HMAC, then the
  // password verifier.
  std::vector<uint8_t> derived(2 * keyBytes + AesVerifierSize);
  // libgcrypt wants a buffer even for an empty password.
  const char empty = 0;
  if (gcry_kdf_derive(Password.empty() ? &empty : Password.data(), Password.size(), GCRY_KDF_PBKDF2, GCRY_MD_SHA1,
                      SaltAndVerifier, Aes.SaltBytes(), KeyIterations, derived.size(), derived.data()) != 0)
    return nullptr;
  // A wrong password shows as a verifier mismatch and yields null, as a failed derivation does;
  // the password question then asks again.
  if (std::memcmp(derived.data() + 2 * keyBytes, SaltAndVerifier + Aes.SaltBytes(), AesVerifierSize) != 0)
    return nullptr;

  std::unique_ptr<TWinZipAesDecryptor> decryptor(new TWinZipAesDecryptor);
  decryptor->Cipher = std::make_unique<TCipher>();
  decryptor->Mac = std::make_unique<TMac>();
  // ECB is used only to encrypt counter blocks, so NextKeystream builds the counter mode itself.
  if (gcry_cipher_open(&decryptor->Cipher->Handle, CipherFor(Aes), GCRY_CIPHER_MODE_ECB, 0) != 0 ||
      gcry_cipher_setkey(decryptor->Cipher->Handle, derived.data(), keyBytes) != 0 ||
      gcry_md_open(&decryptor->Mac->Handle, GCRY_MD_SHA1, GCRY_MD_FLAG_HMAC) != 0 ||
      gcry_md_setkey(decryptor->Mac->Handle, derived.data() + keyBytes, keyBytes) != 0)
    return nullptr;
  // The keystream buffer holds BatchBlocks blocks, so a large piece is covered in a few
  // encryptions.
  decryptor->Keystream = std::make_unique_for_overwrite<uint8_t[]>(BatchBlocks * BlockSize);
  return decryptor;
}

TWinZipAesDecryptor::~TWinZipAesDecryptor() = default;

// The counter runs from 1, little-endian over the whole block.
void TWinZipAesDecryptor::NextKeystream(size_t Blocks) {
  uint8_t* block = Keystream.get();
  for (size_t i = 0; i < Blocks; ++i, block += BlockSize) {
    // Adds one with carry from byte 0 upward: a counter starting FF 00 becomes 00 01.
    for (uint8_t& byte : Counter)
      if (++byte != 0) break;
    std::memcpy(block, Counter, BlockSize);
  }
  KeystreamSize = Blocks * BlockSize;
  KeystreamUsed = 0;
  // Encrypts the counter blocks in place, turning them into keystream.
  gcry_cipher_encrypt(Cipher->Handle, Keystream.get(), KeystreamSize, nullptr, 0);
}

void TWinZipAesDecryptor::Decrypt(uint8_t* Data, size_t Count) {
  // The HMAC covers the encrypted bytes, so it is fed before they are XORed.
  gcry_md_write(Mac->Handle, Data, Count);
  while (Count > 0) {
    // Refills only once the keystream is used up, with no more blocks than the rest of Count
    // needs: Count 20 takes two blocks and leaves 12 bytes for the next call, so pieces need not
    // be block-aligned.
    if (KeystreamUsed == KeystreamSize) NextKeystream(std::min(BatchBlocks, (Count + BlockSize - 1) / BlockSize));
    const size_t take = std::min(Count, KeystreamSize - KeystreamUsed);
    const uint8_t* key = Keystream.get() + KeystreamUsed;
    for (size_t i = 0; i < take; ++i) Data[i] ^= key[i];
    Data += take;
    Count -= take;
    KeystreamUsed += take;
  }
}

// Reads the HMAC over all data passed through Decrypt and compares its first AesCodeSize bytes
// with the stored code.
bool TWinZipAesDecryptor::Authentic(const uint8_t* StoredCode) {
  const unsigned char* code = gcry_md_read(Mac->Handle, GCRY_MD_SHA1);
  return code && std::memcmp(code, StoredCode, AesCodeSize) == 0;
}
