// Items of method 99: salt and password verifier, the data of the inner method decrypted as
// they are read, then the authentication code, which must match before the item counts as good.
#include "archive/ItemDecoder.h"

namespace {

constexpr size_t LargestSalt = 16;

}  // namespace

bool TItemDecoder::DecodeWinZipAes() {
  Aes = FindAesExtra(Entry);
  if (!Aes) return false;
  Method = Aes->Method;
  if (BytesToRead < int64_t(Aes->SaltBytes() + AesVerifierSize + AesCodeSize)) return false;
  const std::unique_ptr<TDecompressor> decompressor = DecompressorOrRefusal(Method);
  const bool decoded = DecodeStream(*decompressor);
  if (!decoded || !AesKeys || Archiver.CancelRequested()) return decoded;
  uint8_t code[AesCodeSize];
  return ReadFully(code, sizeof code) && AesKeys->Authentic(code);
}

// The same question and skip rule as the traditional encryption: ask until the verifier
// matches or the answer is to skip.
bool TItemDecoder::PrepareAesDecryption() {
  const size_t header = Aes->SaltBytes() + AesVerifierSize;
  BytesToRead -= int64_t(header + AesCodeSize);
  uint8_t saltAndVerifier[LargestSalt + AesVerifierSize];
  if (!ReadFully(saltAndVerifier, int64_t(header))) return false;
  return AskPassword([&] {
    AesKeys = TWinZipAesDecryptor::ForPassword(*Aes, Archiver.Password, saltAndVerifier);
    return AesKeys != nullptr;
  });
}
