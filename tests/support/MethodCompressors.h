// Encoders of the methods beyond deflate, from the same general-purpose libraries, so tests can
// make the data of bzip2, LZMA, XZ and Zstandard items themselves.
#pragma once
#include <bzlib.h>
#include <lzma.h>
#include <zstd.h>

#include <stdexcept>
#include <string>

namespace test {

inline std::string Bzip2Compress(const std::string& Data) {
  unsigned size = unsigned(Data.size() + Data.size() / 100 + 600);
  std::string out(size, '\0');
  if (BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(Data.data()), unsigned(Data.size()), 9, 0, 0) !=
      BZ_OK)
    throw std::runtime_error("bzip2 compression failed");
  out.resize(size);
  return out;
}

inline std::string XzCompress(const std::string& Data, uint32_t Preset = 1) {
  std::string out(lzma_stream_buffer_bound(Data.size()), '\0');
  size_t written = 0;
  if (lzma_easy_buffer_encode(Preset, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(Data.data()),
                              Data.size(), reinterpret_cast<uint8_t*>(out.data()), &written, out.size()) != LZMA_OK)
    throw std::runtime_error("xz compression failed");
  out.resize(written);
  return out;
}

// The data of a ZIP LZMA item: version 9.20, properties size 5, the properties, raw LZMA1 data,
// with or without the end marker.
inline std::string LzmaZipCompress(const std::string& Data, bool EndMarker, uint32_t Preset = 1) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, Preset);
  options.ext_flags = EndMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  std::string out = {char(9), char(20), char(5), char(0)};
  uint8_t props[5];
  lzma_filter plain = {LZMA_FILTER_LZMA1, &options};
  if (lzma_properties_encode(&plain, props) != LZMA_OK) throw std::runtime_error("lzma properties");
  out.append(reinterpret_cast<const char*>(props), sizeof props);
  std::string raw(Data.size() + Data.size() / 2 + 4096, '\0');
  size_t written = 0;
  if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t*>(Data.data()), Data.size(),
                             reinterpret_cast<uint8_t*>(raw.data()), &written, raw.size()) != LZMA_OK)
    throw std::runtime_error("lzma compression failed");
  raw.resize(written);
  return out + raw;
}

// With a checksum, as the zstd tool writes it.
inline std::string ZstdCompress(const std::string& Data) {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
  std::string out(ZSTD_compressBound(Data.size()), '\0');
  const size_t written = ZSTD_compress2(context, out.data(), out.size(), Data.data(), Data.size());
  ZSTD_freeCCtx(context);
  if (ZSTD_isError(written)) throw std::runtime_error("zstd compression failed");
  out.resize(written);
  return out;
}

}  // namespace test
