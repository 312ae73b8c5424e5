// Checking a signature over a stream read once.
#include <algorithm>

#include "crypto/Ed25519.h"
#include "crypto/Ed25519Curve.h"

using namespace ed25519;

bool Ed25519Verify(const TEd25519PublicKey& Key, const TEd25519Signature& Signature, TStream& Message) {
  const Curve curve;
  Encoded r, sBytes;
  std::copy(Signature.begin(), Signature.begin() + EncodedSize, r.begin());
  std::copy(Signature.begin() + EncodedSize, Signature.end(), sBytes.begin());
  Mpi s = LittleEndianNumber(sBytes.data(), sBytes.size());
  // A scalar at or above the order would let one signature be written in several ways.
  if (gcry_mpi_cmp(s.get(), curve.Order()) >= 0) return false;
  Point a = curve.Decode(Key);
  if (!a) return false;
  Mpi k = Sha512().Add(r.data(), r.size()).Add(Key.data(), Key.size()).Add(Message).NumberModulo(curve.Order());
  // [S]B - [k]A must be R exactly as the signature encodes it.
  Point expected = curve.Minus(curve.Times(s.get()).get(), curve.Times(k.get(), a.get()).get());
  return curve.Encode(expected.get()) == r;
}
