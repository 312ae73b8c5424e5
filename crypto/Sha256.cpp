// Streaming SHA-256 over libgcrypt.
#include "crypto/Sha256.h"

#include <gcrypt.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "crypto/Gcrypt.h"

namespace {

// Reading in 64 KiB blocks keeps memory fixed whatever the stream's size.
constexpr int64_t Block = 65536;

struct DigestClose {
  void operator()(gcry_md_hd_t Handle) const { gcry_md_close(Handle); }
};

}  // namespace

TSha256Digest Sha256Of(TStream& Stream) {
  InitialiseGcrypt();
  gcry_md_hd_t opened = nullptr;
  if (gcry_md_open(&opened, GCRY_MD_SHA256, 0)) throw std::runtime_error("libgcrypt has no SHA-256");
  // The handle is closed on every exit, including when a Read throws.
  const std::unique_ptr<gcry_md_handle, DigestClose> digest(opened);
  std::vector<uint8_t> block(Block);
  // Reading stops at the first Read returning 0 or less, leaving the stream at its end.
  for (int64_t got; (got = Stream.Read(block.data(), Block)) > 0;)
    gcry_md_write(digest.get(), block.data(), static_cast<size_t>(got));
  TSha256Digest result;
  const uint8_t* bytes = gcry_md_read(digest.get(), GCRY_MD_SHA256);
  // The pointer from gcry_md_read belongs to the handle, so the digest is copied before the handle
  // closes on return.
  std::copy(bytes, bytes + result.size(), result.begin());
  return result;
}
