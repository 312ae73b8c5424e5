// Items of method 99: salt and password verifier, the data of the inner method decrypted as
// they are read, then the authentication code, which must match before the item counts as good.
#include "archive/internal/ItemDecoder.h"

namespace {

constexpr size_t LargestSalt = 16;

}  // namespace

TXAStatus TItemDecoder::DecodeWinZipAes() {
  Aes = FindAesExtra(Entry);
  // Without its extra record the item names no method to decode.
  if (!Aes) return Unsupported("AES encryption without its extra record");
  Method = Aes->Method;
  if (BytesToRead < int64_t(Aes->SaltBytes() + AesVerifierSize + AesCodeSize)) return Failed();
  const std::unique_ptr<TDecompressor> decompressor = DecompressorFor(Method);
  if (!decompressor) return UnsupportedMethod(Method);
  const TXAStatus decoded = DecodeStream(*decompressor);
  if (!decoded.Ok()) return decoded;
  uint8_t code[AesCodeSize];
  return ReadFully(code, sizeof code) && AesKeys->Authentic(code) ? decoded : Failed();
}

// The same question and skip rule as the traditional encryption: ask until the verifier
// matches or the answer is to skip.
TXAStatus TItemDecoder::PrepareAesDecryption() {
  const size_t header = Aes->SaltBytes() + AesVerifierSize;
  BytesToRead -= int64_t(header + AesCodeSize);
  uint8_t saltAndVerifier[LargestSalt + AesVerifierSize];
  if (!ReadFully(saltAndVerifier, int64_t(header))) return Failed();
  const bool fits = AskPassword([&] {
    AesKeys = TWinZipAesDecryptor::ForPassword(*Aes, Archiver.Password, saltAndVerifier);
    return AesKeys != nullptr;
  });
  return fits ? TXAStatus() : TXAStatus::TCode::Skipped;
}
