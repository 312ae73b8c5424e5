// Numbers, digests and points of edwards25519 through libgcrypt.
#include "crypto/Ed25519Curve.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace ed25519 {

namespace {

// Streams are hashed in blocks of this size, so memory use stays bounded whatever the message
// length.
constexpr int64_t MessageBlock = 64 * 1024;

}  // namespace

// gcry_mpi_scan with GCRYMPI_FMT_USG reads unsigned big-endian bytes, so the copy is reversed
// first. For example, bytes {0x01, 0x02} become the number 0x0201, which is 513.
Mpi LittleEndianNumber(const uint8_t* Bytes, size_t Count) {
  std::vector<uint8_t> bigEndian(Bytes, Bytes + Count);
  std::reverse(bigEndian.begin(), bigEndian.end());
  gcry_mpi_t value = nullptr;
  if (gcry_mpi_scan(&value, GCRYMPI_FMT_USG, bigEndian.data(), bigEndian.size(), nullptr))
    throw std::runtime_error("libgcrypt cannot read a number");
  return Mpi(value);
}

// gcry_mpi_print writes the minimal big-endian bytes at the start of the buffer and reports how
// many it wrote. Only those bytes are reversed into a zero-filled array. For example, 0x0201
// prints {0x02, 0x01} with written = 2, and the result is {0x01, 0x02, 0, …, 0}. A number needing
// more than 32 bytes throws.
Encoded LittleEndianBytes(gcry_mpi_t Number) {
  Encoded bigEndian{};
  size_t written = 0;
  if (gcry_mpi_print(GCRYMPI_FMT_USG, bigEndian.data(), bigEndian.size(), &written, Number))
    throw std::runtime_error("a number does not fit in 32 bytes");
  Encoded bytes{};
  std::reverse_copy(bigEndian.begin(), bigEndian.begin() + written, bytes.begin());
  return bytes;
}

Sha512::Sha512() {
  InitialiseGcrypt();
  gcry_md_hd_t opened = nullptr;
  if (gcry_md_open(&opened, GCRY_MD_SHA512, 0)) throw std::runtime_error("libgcrypt has no SHA-512");
  Handle.reset(opened);
}

Sha512& Sha512::Add(const uint8_t* Data, size_t Count) {
  gcry_md_write(Handle.get(), Data, Count);
  return *this;
}

// Reading continues until Read returns 0 or less, so the stream is left at its end. A caller that
// needs the bytes again must reposition it.
Sha512& Sha512::Add(TStream& Data) {
  std::vector<uint8_t> block(MessageBlock);
  for (int64_t got; (got = Data.Read(block.data(), MessageBlock)) > 0;) Add(block.data(), static_cast<size_t>(got));
  return *this;
}

// gcry_md_read finalises the digest and returns a buffer held by the handle. That buffer is valid
// only while this Sha512 lives.
const uint8_t* Sha512::Bytes() { return gcry_md_read(Handle.get(), GCRY_MD_SHA512); }

// All 64 digest bytes are read little-endian, then reduced in place, giving a value below Modulus.
Mpi Sha512::NumberModulo(gcry_mpi_t Modulus) {
  Mpi number = LittleEndianNumber(Bytes(), 64);
  gcry_mpi_mod(number.get(), number.get(), Modulus);
  return number;
}

Curve::Curve() {
  InitialiseGcrypt();
  gcry_ctx_t opened = nullptr;
  if (gcry_mpi_ec_new(&opened, nullptr, "Ed25519")) throw std::runtime_error("libgcrypt has no Ed25519 curve");
  FContext.reset(opened);
  // The flag 1 asks libgcrypt for copies, which these owning handles then release themselves.
  FOrder.reset(gcry_mpi_ec_get_mpi("n", opened, 1));
  FBase.reset(gcry_mpi_ec_get_point("g", opened, 1));
  if (!FOrder || !FBase) throw std::runtime_error("libgcrypt's Ed25519 curve lacks its order or base point");
}

Point Curve::Times(gcry_mpi_t N, gcry_mpi_point_t P) const {
  Point product(gcry_mpi_point_new(0));
  // A null P selects the base point B.
  gcry_mpi_ec_mul(product.get(), N, P ? P : FBase.get(), FContext.get());
  return product;
}

Point Curve::Minus(gcry_mpi_point_t P, gcry_mpi_point_t Q) const {
  Point difference(gcry_mpi_point_new(0));
  gcry_mpi_ec_sub(difference.get(), P, Q, FContext.get());
  return difference;
}

std::optional<Encoded> Curve::Encode(gcry_mpi_point_t P) const {
  Mpi x(gcry_mpi_new(0)), y(gcry_mpi_new(0));
  // Affine coordinates fail for the neutral point, which has no encoding, so the result is
  // nullopt.
  if (gcry_mpi_ec_get_affine(x.get(), y.get(), P, FContext.get())) return std::nullopt;
  Encoded bytes = LittleEndianBytes(y.get());
  // y is below 2^255, so bit 7 of the last byte is always free to carry x's low bit.
  if (gcry_mpi_test_bit(x.get(), 0)) bytes.back() |= 0x80;
  return bytes;
}

Point Curve::Decode(const Encoded& Bytes) const {
  // The 32 bytes are wrapped as a 256-bit opaque MPI, as gcry_mpi_ec_decode_point takes them. A
  // failed allocation or decoding returns a null Point.
  Mpi value(gcry_mpi_set_opaque_copy(nullptr, Bytes.data(), EncodedSize * 8));
  Point result(gcry_mpi_point_new(0));
  if (!value || gcry_mpi_ec_decode_point(result.get(), value.get(), FContext.get())) return nullptr;
  return result;
}

}  // namespace ed25519
