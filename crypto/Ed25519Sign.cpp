// Making keys and signatures, reading the message twice instead of holding it.
#include <algorithm>
#include <stdexcept>

#include "crypto/Ed25519.h"
#include "crypto/Ed25519Curve.h"

using namespace ed25519;

namespace {

// The secret scalar a (the clamped first half of SHA-512 of the seed) and the nonce prefix.
struct ExpandedSeed {
  // The secret scalar a, as a number, derived from the first 32 digest bytes.
  Mpi Scalar;
  // The second 32 digest bytes. They are hashed before the message to derive the nonce r.
  std::array<uint8_t, 32> Prefix;
};

ExpandedSeed Expand(const TEd25519Seed& Seed) {
  Sha512 digest;
  const uint8_t* h = digest.Add(Seed.data(), Seed.size()).Bytes();
  std::array<uint8_t, 32> scalar;
  std::copy(h, h + 32, scalar.begin());
  // Clamping: clearing the low three bits makes a a multiple of 8. Clearing bit 255 and setting
  // bit 254 fix its top. For example, a last byte of 0xFF becomes 0x7F.
  scalar[0] &= 248;
  scalar[31] &= 127;
  scalar[31] |= 64;
  ExpandedSeed expanded{LittleEndianNumber(scalar.data(), scalar.size()), {}};
  std::copy(h + 32, h + 64, expanded.Prefix.begin());
  return expanded;
}

// Turns a point without an affine encoding into a runtime_error, so no signature is built from it.
Encoded EncodeOrFail(const Curve& OnCurve, gcry_mpi_point_t P) {
  std::optional<Encoded> bytes = OnCurve.Encode(P);
  if (!bytes) throw std::runtime_error("a point of the signature has no encoding");
  return *bytes;
}

}  // namespace

TEd25519Seed Ed25519NewSeed() {
  InitialiseGcrypt();
  TEd25519Seed seed;
  gcry_randomize(seed.data(), seed.size(), GCRY_VERY_STRONG_RANDOM);
  return seed;
}

TEd25519PublicKey Ed25519PublicKey(const TEd25519Seed& Seed) {
  const Curve curve;
  // The public key is the encoding of A = [a]B.
  return EncodeOrFail(curve, curve.Times(Expand(Seed).Scalar.get()).get());
}

TEd25519Signature Ed25519Sign(const TEd25519Seed& Seed, TStream& Message) {
  const Curve curve;
  const ExpandedSeed secret = Expand(Seed);
  const Encoded a = EncodeOrFail(curve, curve.Times(secret.Scalar.get()).get());
  // The position is remembered because the first hash reads Message to its end. Rewinding here
  // lets the second hash read the same bytes; without it, k would cover an empty message.
  const int64_t start = Message.Position();
  // r = SHA-512(prefix ‖ M) mod L, so the same seed and message always give the same nonce.
  Mpi r = Sha512().Add(secret.Prefix.data(), secret.Prefix.size()).Add(Message).NumberModulo(curve.Order());
  const Encoded rBytes = EncodeOrFail(curve, curve.Times(r.get()).get());
  Message.SetPosition(start);
  // k = SHA-512(R ‖ A ‖ M) mod L. This is the challenge that Ed25519Verify recomputes.
  Mpi k = Sha512().Add(rBytes.data(), rBytes.size()).Add(a.data(), a.size()).Add(Message).NumberModulo(curve.Order());
  // S = r + k * a (mod L)
  Mpi s(gcry_mpi_new(0));
  gcry_mpi_mulm(s.get(), k.get(), secret.Scalar.get(), curve.Order());
  gcry_mpi_addm(s.get(), s.get(), r.get(), curve.Order());
  // s is reduced below L, which is under 2^253, so it always fits the 32 bytes.
  const Encoded sBytes = LittleEndianBytes(s.get());
  TEd25519Signature signature;
  // The signature is the 32 bytes of R followed by the 32 bytes of S.
  std::copy(rBytes.begin(), rBytes.end(), signature.begin());
  std::copy(sBytes.begin(), sBytes.end(), signature.begin() + EncodedSize);
  return signature;
}
