// xanarc list: the items a mask selects, as tab-separated fields or as a table for people.
#include <cmath>
#include <cstdio>

#include "archive/Selection.h"
#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/MethodName.h"
#include "tools/xanarc/Report.h"

namespace {

using ull = unsigned long long;

// One line a script can read: name, size, packed size, method, CRC-32, attributes, date.
void PrintItemFields(const TDirItem& Item) {
  const unsigned date = Item.LastModDate, time = Item.LastModTime;
  std::printf("%s\t%llu\t%llu\t%u\t%08x\t%x\t%04u-%02u-%02u %02u:%02u:%02u\n", Item.StoredName.c_str(),
              ull(Item.UncompressedSize()), ull(Item.CompressedSize()), unsigned(Item.CompressionMethod),
              unsigned(Item.DataCrc), unsigned(Item.ExternalAttr), 1980 + (date >> 9), (date >> 5) & 15,
              date & 31, time >> 11, (time >> 5) & 63, (time & 31) * 2);
}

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
  for (bool ok = archiver.FindFirst(mask, found, 10431, ""); ok; ok = archiver.FindNext(found)) {
    const TDirItem& item = archiver.Directory->Items.ItemPtr(found.SearchRec.ItemIndex);
    if (!table) {
      PrintItemFields(item);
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
