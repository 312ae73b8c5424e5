// xanarc list: the items a mask selects, as tab-separated fields or as a table for people.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/ItemChoice.h"
#include "tools/xanarc/MethodName.h"
#include "tools/xanarc/Report.h"

namespace {

using ull = unsigned long long;

// Lines for a script are formatted straight into one large buffer: printf, or a string grown a
// character at a time, costs more per line than reading the whole directory.
class TFieldLines {
public:
  ~TFieldLines() { Flush(); }
  // name, size, packed size, method, CRC-32 (8 hex digits), attributes (hex), date and time.
  void Add(const TXAItem& Item) {
    const unsigned date = Item.LastModDate, time = Item.LastModTime;
    const std::string_view name = Item.Name;
    char* out = Room(name.size() + MaxFieldsLength);
    out = std::copy(name.begin(), name.end(), out);
    out = Decimal(out, '\t', Item.Size);
    out = Decimal(out, '\t', Item.PackedSize);
    out = Decimal(out, '\t', Item.Method);
    out = Hex(out, '\t', Item.Crc, 8);
    out = Hex(out, '\t', Item.Attributes, 1);
    out = Decimal(out, '\t', 1980 + (date >> 9));  // always four digits
    out = TwoDigits(out, '-', (date >> 5) & 15);
    out = TwoDigits(out, '-', date & 31);
    out = TwoDigits(out, ' ', time >> 11);
    out = TwoDigits(out, ':', (time >> 5) & 63);
    out = TwoDigits(out, ':', (time & 31) * 2);
    *out++ = '\n';
    Used = size_t(out - Buffer.data());
  }
  void Flush() {
    std::fwrite(Buffer.data(), 1, Used, stdout);
    Used = 0;
  }

private:
  static constexpr size_t BufferSize = size_t(1) << 16;
  // Every field after the name, with its separator, and the line's end.
  static constexpr size_t MaxFieldsLength = 3 * 21 + 2 * 9 + 5 + 5 * 3 + 1;

  // Where the next Length bytes of a line go.
  char* Room(size_t Length) {
    if (Used + Length > Buffer.size()) Flush();
    if (Length > Buffer.size()) Buffer.resize(Length);
    return Buffer.data() + Used;
  }
  // Each field comes after its separator.
  static char* Decimal(char* Out, char Before, uint64_t V) {
    *Out++ = Before;
    return Digits(Out, V);
  }
  // V below 100.
  static char* TwoDigits(char* Out, char Before, unsigned V) {
    *Out++ = Before;
    std::memcpy(Out, DigitPairs + 2 * V, 2);
    return Out + 2;
  }
  // At least Width digits. The eight nibbles are spread one to a byte and made digits together.
  static char* Hex(char* Out, char Before, uint32_t V, int Width) {
    uint64_t x = V;
    x = ((x & 0xFFFF0000u) << 16) | (x & 0xFFFFu);
    x = ((x & 0x0000FF000000FF00u) << 8) | (x & 0x000000FF000000FFu);
    x = ((x & 0x00F000F000F000F0u) << 4) | (x & 0x000F000F000F000Fu);
    // A byte from 10 up gets its bit 4 set by the 6 added, and becomes a letter: 39 more.
    x += 0x3030303030303030u + (((x + 0x0606060606060606u) >> 4) & 0x0101010101010101u) * 39;
    const int n = std::max(Width, int(std::bit_width(V) + 3) / 4);
    *Out++ = Before;
    // All eight bytes are stored at once, the last n digits first; the line has room for them.
    uint64_t first = x << (8 * (8 - n));
    if constexpr (std::endian::native == std::endian::little) first = __builtin_bswap64(first);
    std::memcpy(Out, &first, 8);
    return Out + n;
  }
  // Written from the end, once the length is known.
  static char* Digits(char* Out, uint64_t V) {
    int length = 1;
    for (uint64_t rest = V; rest >= 10; rest /= 10) ++length;
    char* const end = Out + length;
    char* at = end;
    for (; V >= 100; V /= 100) {
      at -= 2;
      std::memcpy(at, DigitPairs + 2 * (V % 100), 2);
    }
    if (V >= 10)
      std::memcpy(at - 2, DigitPairs + 2 * V, 2);
    else
      at[-1] = char('0' + V);
    return end;
  }
  static constexpr char DigitPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::vector<char> Buffer = std::vector<char>(BufferSize);
  size_t Used = 0;
};

// The share of the size that packing saved, as unzip -v shows it.
std::string Ratio(uint64_t Size, uint64_t Packed) {
  if (Size == 0) return "0%";
  const double saved = (double(Size) - double(Packed)) * 100.0 / double(Size);
  return std::to_string(std::lround(saved)) + "%";
}

void PrintTableHeader() {
  std::printf("%12s %12s %5s  %-18s %-16s  %s\n", "Size", "Packed", "Ratio", "Method", "Date", "Name");
  std::printf("------------ ------------ -----  ------------------ ----------------  ----\n");
}

void PrintTableRow(const TXAItem& Item) {
  const unsigned date = Item.LastModDate, time = Item.LastModTime;
  char when[32];
  std::snprintf(when, sizeof when, "%04u-%02u-%02u %02u:%02u", 1980 + (date >> 9), (date >> 5) & 15, date & 31,
                time >> 11, (time >> 5) & 63);
  std::printf("%12llu %12llu %5s  %-18s %-16s  %.*s\n", ull(Item.Size), ull(Item.PackedSize),
              Ratio(Item.Size, Item.PackedSize).c_str(), MethodName(Item).c_str(), when, int(Item.Name.size()),
              Item.Name.data());
}

void PrintTableTotals(uint64_t Size, uint64_t Packed, int Items) {
  std::printf("------------ ------------ -----                                       ----\n");
  std::printf("%12llu %12llu %5s  %-18s %-16s  %d item%s\n", ull(Size), ull(Packed), Ratio(Size, Packed).c_str(), "",
              "", Items, Items == 1 ? "" : "s");
}

int List(const TCommandLine& Args) {
  const TArchiveFile archive(Args.Positional[0]);
  TXanarc archiver;
  TRunVerdict verdict;
  verdict.Archive = OpenForReading(archiver, archive);
  const TItemChoice choice = ChooseItems(archiver, MasksOf(Args), Args.List("-x"));
  const bool table = Args.Has("-v");
  const int quiet = QuietLevel(Args);
  if (table && quiet < 2) PrintTableHeader();
  uint64_t size = 0, packed = 0;
  TFieldLines lines;
  for (const int32_t index : choice.Items) {
    const TXAItem item = archiver.Item(index);
    if (!table) {
      lines.Add(item);
      continue;
    }
    PrintTableRow(item);
    size += item.Size;
    packed += item.PackedSize;
  }
  if (table && quiet == 0) PrintTableTotals(size, packed, int(choice.Items.size()));
  lines.Flush();
  verdict.NoMatch = ReportNoMatch(choice, archive.Given);
  return verdict.ExitStatus();
}

const XanarcCommandRegistration Registration{
    {"list",
     "ARCHIVE [MASK...] [-x MASK...] [-v] [-q|-qq]",
     "Lists the items that the masks select (default: every item), but those an -x mask names.\n"
     "A mask matches an item's whole name or its last part; * and ? are wildcards.\n"
     "Without -v, one tab-separated line per item: name, size, packed size, method number, CRC-32\n"
     "(hex), attributes (hex), date.\n\n"
     "Options:\n"
     "  -x MASK...  leave out the items these masks match (every argument up to the next option)\n"
     "  -v          a table for people: size, packed size, ratio (the share of the size saved),\n"
     "              method, date and name, with totals\n"
     "  -q          no totals under the table\n"
     "  -qq         no header above it either\n",
     {{"-x", TOptionKind::List}, {"-v", TOptionKind::Flag}, {"-q", TOptionKind::Flag}, {"-qq", TOptionKind::Flag}},
     1,
     SIZE_MAX,
     List}};

}  // namespace
