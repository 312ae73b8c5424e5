// xanarc list: the items a mask selects, as tab-separated fields or as a table for people.
#include <cmath>
#include <cstdio>

#include "archive/DirManager.h"
#include "archive/Selection.h"
#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/MethodName.h"
#include "tools/xanarc/Report.h"

namespace {

using ull = unsigned long long;

// Lines for a script go out through one large buffer: printf per field costs more than reading
// the whole directory.
class TFieldLines {
public:
  ~TFieldLines() { Flush(); }
  // name, size, packed size, method, CRC-32 (8 hex digits), attributes (hex), date and time.
  void Add(const TDirItem& Item) {
    const unsigned date = Item.LastModDate, time = Item.LastModTime;
    Text += Item.StoredName;
    Decimal(Item.UncompressedSize(), '\t');
    Decimal(Item.CompressedSize(), '\t');
    Decimal(Item.CompressionMethod, '\t');
    Hex(Item.DataCrc, 8, '\t');
    Hex(Item.ExternalAttr, 1, '\t');
    Padded(1980 + (date >> 9), 4, '\t');
    Padded((date >> 5) & 15, 2, '-');
    Padded(date & 31, 2, '-');
    Padded(time >> 11, 2, ' ');
    Padded((time >> 5) & 63, 2, ':');
    Padded((time & 31) * 2, 2, ':');
    Text += '\n';
    if (Text.size() >= FlushSize) Flush();
  }

private:
  static constexpr size_t FlushSize = size_t(1) << 16;
  // Each field comes after its separator.
  void Decimal(uint64_t V, char Before) {
    Text += Before;
    Digits(V);
  }
  void Padded(unsigned V, int Width, char Before) {
    Text += Before;
    for (unsigned scale = 10; --Width > 0; scale *= 10)
      if (V < scale) Text += '0';
    Digits(V);
  }
  void Hex(uint32_t V, int Width, char Before) {
    char digits[8];
    int n = 0;
    do digits[n++] = "0123456789abcdef"[V & 15]; while (V >>= 4);
    for (; n < Width; ++n) digits[n] = '0';
    Text += Before;
    while (n) Text += digits[--n];
  }
  void Digits(uint64_t V) {
    char digits[20];
    int n = 0;
    do digits[n++] = char('0' + V % 10); while (V /= 10);
    while (n) Text += digits[--n];
  }
  void Flush() {
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    Text.clear();
  }
  std::string Text;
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

void PrintTableRow(const TDirItem& Item) {
  const unsigned date = Item.LastModDate, time = Item.LastModTime;
  char when[32];
  std::snprintf(when, sizeof when, "%04u-%02u-%02u %02u:%02u", 1980 + (date >> 9), (date >> 5) & 15, date & 31,
                time >> 11, (time >> 5) & 63);
  std::printf("%12llu %12llu %5s  %-18s %-16s  %s\n", ull(Item.UncompressedSize()), ull(Item.CompressedSize()),
              Ratio(Item.UncompressedSize(), Item.CompressedSize()).c_str(), MethodName(Item).c_str(), when,
              Item.StoredName.c_str());
}

void PrintTableTotals(uint64_t Size, uint64_t Packed, int Items) {
  std::printf("------------ ------------ -----                                       ----\n");
  std::printf("%12llu %12llu %5s  %-18s %-16s  %d item%s\n", ull(Size), ull(Packed), Ratio(Size, Packed).c_str(),
              "", "", Items, Items == 1 ? "" : "s");
}

int List(const TCommandLine& Args) {
  const std::string& path = Args.Positional[0];
  TXanarc archiver;
  if (!OpenForReading(archiver, path)) return ExitTrouble;
  const std::string mask = Args.Positional.size() > 1 ? Args.Positional[1] : "*.*";
  const bool table = Args.Has("-v");
  const bool quiet = Args.Has("-q");
  if (table) PrintTableHeader();
  uint64_t size = 0, packed = 0;
  int items = 0;
  TXAArchiveItem found;
  TFieldLines lines;
  for (bool ok = archiver.FindFirst(mask, found, AllItemsSearchAttr, ""); ok; ok = archiver.FindNext(found)) {
    const TDirItem& item = archiver.Directory()->Items.ItemPtr(found.SearchRec.ItemIndex);
    if (!table) {
      lines.Add(item);
      continue;
    }
    PrintTableRow(item);
    size += item.UncompressedSize();
    packed += item.CompressedSize();
    ++items;
  }
  if (table && !quiet) PrintTableTotals(size, packed, items);
  return ExitOk;
}

const XanarcCommandRegistration Registration{{
    "list", "ARCHIVE [MASK] [-v] [-q]",
    "Lists the items that MASK selects (default: every item).\n"
    "Without -v, one tab-separated line per item: name, size, packed size, method number, CRC-32\n"
    "(hex), attributes (hex), date.\n\n"
    "Options:\n"
    "  -v  a table for people: size, packed size, ratio (the share of the size saved), method,\n"
    "      date and name, with totals\n"
    "  -q  no totals under the table\n",
    {{"-v", false}, {"-q", false}}, 1, 2, List}};

}  // namespace
