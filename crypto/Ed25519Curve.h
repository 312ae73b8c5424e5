// The edwards25519 arithmetic that signing and verification share, over libgcrypt.
#pragma once
// libgcrypt's own EdDSA takes the message inside an S-expression, whose values are limited to
// 64 KiB, so the message digests are streamed here and the rest done with its curve operations.
#include <gcrypt.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

#include "crypto/Gcrypt.h"
#include "platform/Stream.h"

namespace ed25519 {

struct MpiRelease {
  void operator()(gcry_mpi_t Value) const { gcry_mpi_release(Value); }
};
struct PointRelease {
  void operator()(gcry_mpi_point_t Value) const { gcry_mpi_point_release(Value); }
};
struct ContextRelease {
  void operator()(gcry_ctx_t Value) const { gcry_ctx_release(Value); }
};
struct DigestClose {
  void operator()(gcry_md_hd_t Value) const { gcry_md_close(Value); }
};
using Mpi = std::unique_ptr<std::remove_pointer_t<gcry_mpi_t>, MpiRelease>;
using Point = std::unique_ptr<std::remove_pointer_t<gcry_mpi_point_t>, PointRelease>;
using Context = std::unique_ptr<std::remove_pointer_t<gcry_ctx_t>, ContextRelease>;
using Digest = std::unique_ptr<std::remove_pointer_t<gcry_md_hd_t>, DigestClose>;

constexpr size_t EncodedSize = 32;

using Encoded = std::array<uint8_t, EncodedSize>;

// A SHA-512 digest fed piece by piece.
class Sha512 {
public:
  Sha512();
  Sha512& Add(const uint8_t* Data, size_t Count);
  // Reads the stream from its position to its end, one block at a time.
  Sha512& Add(TStream& Data);
  // The digest read as a little-endian number, reduced modulo Modulus.
  Mpi NumberModulo(gcry_mpi_t Modulus);
  const uint8_t* Bytes();

private:
  Digest Handle;
};

// The curve with its base point B and group order L; raises std::runtime_error when libgcrypt
// cannot provide them.
class Curve {
public:
  Curve();
  gcry_mpi_t Order() const { return FOrder.get(); }
  // [N]P, or [N]B without P.
  Point Times(gcry_mpi_t N, gcry_mpi_point_t P = nullptr) const;
  Point Minus(gcry_mpi_point_t P, gcry_mpi_point_t Q) const;
  // The point's standard encoding: y little-endian, the top bit holding the parity of x.
  std::optional<Encoded> Encode(gcry_mpi_point_t P) const;
  // Null when the bytes encode no point of the curve.
  Point Decode(const Encoded& Bytes) const;

private:
  Context FContext;
  Mpi FOrder;
  Point FBase;
};

Mpi LittleEndianNumber(const uint8_t* Bytes, size_t Count);
Encoded LittleEndianBytes(gcry_mpi_t Number);

}  // namespace ed25519
