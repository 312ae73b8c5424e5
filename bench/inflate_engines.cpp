// Inflate engines side by side over the members of one archive, all held in memory: zlib's
// inflate and ISA-L's isal_inflate streaming as the component reads (1 MiB of input at a time,
// output in bounded pieces), and libdeflate's whole-buffer decompression (members that fit in
// memory); each with the CRC-32 of its own library. Then the CRC-32 alone of each library.
// First checks that every engine gives zlib's bytes; the rounds interleave the engines and the
// medians are printed with their ratio to zlib.
// usage: inflate_engines ARCHIVE [ROUNDS]
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/ArchiveMembers.h"
#include "platform/FileStream.h"

namespace {

// Each engine is fed 1 MiB of packed input at a time, as the component reads.
constexpr size_t InputPiece = size_t(1) << 20;
// The size of every output piece. The Piece buffer handed to an engine must hold at least this
// many bytes.
constexpr size_t OutputPiece = size_t(1) << 18;

// A deflated member held in memory. Unpacked and Crc are the directory's values, taken from
// ArchiveMembers, and every engine's output is checked against them.
struct TPackedMember {
  std::vector<uint8_t> Data;
  uint64_t Unpacked;
  uint32_t Crc;
};

// Receives each piece of output; returns the CRC-32 the engine computed.
using TSink = std::function<void(const uint8_t*, size_t)>;
using TEngine = uint32_t (*)(const TPackedMember&, uint8_t* Piece, const TSink&);

// Raw deflate (window bits -15), so the data starts directly with deflate blocks and has no zlib
// header. The inner loop repeats while a piece comes back full, because inflate may still hold
// output for the same input.
uint32_t ZlibEngine(const TPackedMember& M, uint8_t* Piece, const TSink& Sink) {
  z_stream z{};
  inflateInit2(&z, -15);
  // crc32 with no data gives the starting value, 0.
  uLong crc = crc32(0, nullptr, 0);
  for (size_t at = 0; at < M.Data.size();) {
    const size_t n = std::min(InputPiece, M.Data.size() - at);
    z.next_in = const_cast<Bytef*>(M.Data.data() + at);
    z.avail_in = uInt(n);
    at += n;
    do {
      z.next_out = Piece;
      z.avail_out = uInt(OutputPiece);
      const int status = inflate(&z, Z_NO_FLUSH);
      const size_t produced = OutputPiece - z.avail_out;
      crc = crc32_z(crc, Piece, produced);
      Sink(Piece, produced);
      // The piece is counted and sent before the break, so the last output before the end or an
      // error still reaches the CRC and the sink.
      if (status != Z_OK) break;
    } while (z.avail_out == 0);
  }
  inflateEnd(&z);
  return uint32_t(crc);
}

// With CrcInside, crc_flag ISAL_GZIP_NO_HDR makes isal_inflate keep the CRC-32 of its output,
// which is read from state->crc at the end. With ISAL_DEFLATE it computes none, and
// crc32_gzip_refl runs over each piece instead.
uint32_t IsalInflate(const TPackedMember& M, uint8_t* Piece, const TSink& Sink, bool CrcInside) {
  // A state is allocated and initialised afresh for each member.
  auto state = std::make_unique<inflate_state>();
  isal_inflate_init(state.get());
  state->crc_flag = CrcInside ? ISAL_GZIP_NO_HDR : ISAL_DEFLATE;
  // crc32_gzip_refl takes and returns a finished CRC, like zlib's crc32, so the chain starts at 0.
  uint32_t crc = 0;
  for (size_t at = 0; at < M.Data.size();) {
    const size_t n = std::min(InputPiece, M.Data.size() - at);
    state->next_in = const_cast<uint8_t*>(M.Data.data() + at);
    state->avail_in = uint32_t(n);
    at += n;
    do {
      state->next_out = Piece;
      state->avail_out = uint32_t(OutputPiece);
      const int status = isal_inflate(state.get());
      const size_t produced = OutputPiece - state->avail_out;
      if (!CrcInside) crc = crc32_gzip_refl(crc, Piece, produced);
      Sink(Piece, produced);
      // Stops at an error or once the final block is done. Later input chunks then run the loop
      // again.
      if (status != ISAL_DECOMP_OK || state->block_state == ISAL_BLOCK_FINISH) break;
    } while (state->avail_out == 0);
  }
  return CrcInside ? state->crc : crc;
}

uint32_t IsalEngine(const TPackedMember& M, uint8_t* Piece, const TSink& Sink) {
  return IsalInflate(M, Piece, Sink, false);
}

uint32_t IsalCrcInsideEngine(const TPackedMember& M, uint8_t* Piece, const TSink& Sink) {
  return IsalInflate(M, Piece, Sink, true);
}

// The decompressor and the output buffer live per thread across calls. The buffer only grows,
// reaching the largest member's size. On failure nothing is sent and 0 is returned.
uint32_t LibdeflateEngine(const TPackedMember& M, uint8_t*, const TSink& Sink) {
  thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  thread_local std::vector<uint8_t> whole;
  // The output size given to libdeflate is exactly the directory's Unpacked, so the whole member
  // must fit in it.
  if (whole.size() < M.Unpacked) whole.resize(M.Unpacked);
  size_t produced = 0;
  if (libdeflate_deflate_decompress(d.get(), M.Data.data(), M.Data.size(), whole.data(), M.Unpacked, &produced) !=
      LIBDEFLATE_SUCCESS)
    return 0;
  Sink(whole.data(), produced);
  return libdeflate_crc32(0, whole.data(), produced);
}

struct TNamedEngine {
  const char* Name;
  TEngine Run;
};

// The first engine must stay zlib. SameOutputs takes its bytes as the expected ones, and main
// divides every median by times[0].
const TNamedEngine Engines[] = {{"zlib inflate + crc32", ZlibEngine},
                                {"ISA-L isal_inflate + crc32_gzip_refl", IsalEngine},
                                {"ISA-L isal_inflate, CRC inside", IsalCrcInsideEngine},
                                {"libdeflate whole buffer + crc32", LibdeflateEngine}};

// Keeps only method 8 (deflate) members and reads their packed bytes into memory, so the timings
// include no file reads.
std::vector<TPackedMember> LoadDeflated(const std::string& Path) {
  TXanarc archiver;
  archiver.FileName = Path;
  archiver.OpenArchive(fmOpenRead | fmShareDenyWrite);
  std::vector<TPackedMember> packed;
  TStream& stream = *archiver.ArchiveStream();
  for (const TArchiveMember& m : ArchiveMembers(archiver)) {
    if (m.Method != 8) continue;
    TPackedMember p{std::vector<uint8_t>(m.Packed), m.Unpacked, m.Crc};
    stream.SetPosition(int64_t(m.DataStart));
    stream.ReadBuffer(p.Data.data(), int64_t(m.Packed));
    packed.push_back(std::move(p));
  }
  return packed;
}

// Every engine gives zlib's bytes and the directory's CRC-32 for every member.
bool SameOutputs(const std::vector<TPackedMember>& Members) {
  std::vector<uint8_t> piece(OutputPiece), expected, got;
  for (const TPackedMember& m : Members) {
    expected.clear();
    for (const TNamedEngine& e : Engines) {
      // The first engine fills expected, and every later engine fills got, which is then compared
      // with it.
      std::vector<uint8_t>& out = &e == Engines ? expected : got;
      out.clear();
      const uint32_t crc = e.Run(m, piece.data(), [&](const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); });
      // Each engine must match the directory's CRC and size. A later engine must also match the
      // first engine's bytes exactly.
      if (crc != m.Crc || out.size() != m.Unpacked || (&out == &got && got != expected)) {
        std::fprintf(stderr, "%s differs on a member of %llu bytes\n", e.Name, (unsigned long long)m.Unpacked);
        return false;
      }
    }
  }
  return true;
}

double Seconds(std::chrono::steady_clock::time_point Since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Since).count();
}

// Takes the upper middle value when the count is even. For example, with four times it takes the
// sorted index 2.
double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

// The sink discards the output, so only decoding and each engine's CRC work are timed.
double TimeEngine(const TNamedEngine& E, const std::vector<TPackedMember>& Members, uint8_t* Piece) {
  const TSink ignore = [](const uint8_t*, size_t) {};
  const auto start = std::chrono::steady_clock::now();
  for (const TPackedMember& m : Members) E.Run(m, Piece, ignore);
  return Seconds(start);
}

struct TNamedCrc {
  const char* Name;
  uint32_t (*Run)(uint32_t, const uint8_t*, size_t);
};

const TNamedCrc Crcs[] = {
    {"zlib crc32", [](uint32_t c, const uint8_t* p, size_t n) { return uint32_t(crc32_z(c, p, n)); }},
    {"ISA-L crc32_gzip_refl", [](uint32_t c, const uint8_t* p, size_t n) { return crc32_gzip_refl(c, p, n); }},
    {"libdeflate crc32", [](uint32_t c, const uint8_t* p, size_t n) { return libdeflate_crc32(c, p, n); }}};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: inflate_engines ARCHIVE [ROUNDS]\n");
    return 2;
  }
  // At least one round, so Median never indexes an empty vector.
  const int rounds = argc > 2 ? std::max(1, std::stoi(argv[2])) : 5;
  const std::vector<TPackedMember> members = LoadDeflated(argv[1]);
  uint64_t packed = 0, unpacked = 0;
  for (const TPackedMember& m : members) packed += m.Data.size(), unpacked += m.Unpacked;
  std::printf("%zu deflated members, %.1f MB packed, %.1f MB unpacked, median of %d interleaved rounds\n",
              members.size(), packed / 1e6, unpacked / 1e6, rounds);
  if (!SameOutputs(members)) return 1;

  std::vector<uint8_t> piece(OutputPiece);
  constexpr size_t engineCount = std::size(Engines);
  // The engine times come first, followed by one slot for each CRC routine.
  std::vector<std::vector<double>> times(engineCount + std::size(Crcs));
  // 64 MiB filled with one byte value, hashed whole by each CRC routine.
  std::vector<uint8_t> block(size_t(64) << 20, 0x5a);
  // Each round runs every engine and every CRC routine once, so slow drift in the machine spreads
  // over all of them.
  for (int r = 0; r < rounds; ++r) {
    for (size_t e = 0; e < engineCount; ++e) times[e].push_back(TimeEngine(Engines[e], members, piece.data()));
    for (size_t c = 0; c < std::size(Crcs); ++c) {
      const auto start = std::chrono::steady_clock::now();
      // The volatile store keeps the result, and with it the CRC computation, from being optimised
      // away.
      volatile uint32_t sink = Crcs[c].Run(0, block.data(), block.size());
      (void)sink;
      times[engineCount + c].push_back(Seconds(start));
    }
  }
  // Ratios are taken against zlib's median, which is Engines[0].
  const double zlib = Median(times[0]);
  for (size_t e = 0; e < engineCount; ++e) {
    const double t = Median(times[e]);
    std::printf("%-40s %7.3f s %8.1f MB/s out  ratio %.2f\n", Engines[e].Name, t, unpacked / t / 1e6, t / zlib);
  }
  // times[engineCount] holds zlib crc32, the first entry of Crcs, and it is the base for the CRC
  // ratios.
  const double zlibCrc = Median(times[engineCount]);
  for (size_t c = 0; c < std::size(Crcs); ++c) {
    const double t = Median(times[engineCount + c]);
    std::printf("%-40s %7.4f s %8.1f MB/s      ratio %.2f\n", Crcs[c].Name, t, block.size() / t / 1e6, t / zlibCrc);
  }
  return 0;
}
