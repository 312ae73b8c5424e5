// Fetching the release's detached signature and checking the archive against the built-in key.
#include "app/ReleaseSignature.h"

#include <algorithm>
#include <optional>

#include "crypto/Ed25519.h"
#include "platform/FileStream.h"

namespace {

// Holds at most one byte more than a signature, so that a hostile server cannot fill memory
// and a longer reply is still seen as too long.
class TSignatureStream : public TMemoryStream {
public:
  int64_t Write(const void* Buffer, int64_t Count) override {
    return TMemoryStream::Write(Buffer, std::min(Count, Room()));
  }

private:
  int64_t Room() { return std::max<int64_t>(0, int64_t(sizeof(TEd25519Signature)) + 1 - Position()); }
};

std::optional<TEd25519PublicKey> KeyFromHex(const std::string& Hex) {
  TEd25519PublicKey key;
  if (Hex.size() != key.size() * 2) return std::nullopt;
  for (size_t at = 0; at < key.size(); ++at) {
    const std::string digits = Hex.substr(at * 2, 2);
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    key[at] = static_cast<uint8_t>(std::stoul(digits, nullptr, 16));
  }
  return key;
}

std::optional<TEd25519Signature> FetchSignature(TIdHTTP& Http, const std::string& Url) {
  TSignatureStream reply;
  try {
    Http.Get(Url, reply);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  TEd25519Signature signature;
  if (reply.Size() != int64_t(signature.size())) return std::nullopt;
  std::copy(reply.Memory(), reply.Memory() + signature.size(), signature.begin());
  return signature;
}

}  // namespace

bool ReleaseIsTrusted(TIdHTTP& Http, const TUpdateSettings& Settings) {
  if (Settings.ReleasePublicKey.empty()) return true;
  const std::optional<TEd25519PublicKey> key = KeyFromHex(Settings.ReleasePublicKey);
  const std::optional<TEd25519Signature> signature = FetchSignature(Http, Settings.ArchiveUrl + ".sig");
  if (!key || !signature) return false;
  try {
    TFileStream archive(Settings.ArchivePath, fmOpenRead | fmShareDenyWrite);
    return Ed25519Verify(*key, *signature, archive);
  } catch (const std::exception&) {
    return false;
  }
}
