// Reads arbitrary bytes as a version page: its first line as a release date under several short
// date formats (the ISO form where they fail), its metadata lines, and the whole page as a signed
// one. Only the readers' own errors may come out, and a page read back must write back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "crypto/ReleasePage.h"
#include "platform/DateText.h"

namespace {

const TEd25519PublicKey Key = {0x3d, 0x40, 0x17, 0xc3, 0xe8, 0x43, 0x89, 0x5a, 0x92, 0xb7, 0x0a,
                               0xa7, 0x4d, 0x1b, 0x7e, 0xbc, 0x9c, 0x98, 0x2c, 0xcf, 0x2e, 0xc4,
                               0x96, 0x8c, 0xc0, 0xcd, 0x55, 0xf1, 0x2a, 0xf4, 0x66, 0x0c};

const TFormatSettings Formats[] = {{"dd/MM/yyyy", '/'}, {"M/d/yyyy", '/'}, {"yyyy-MM-dd", '-'}, {"dd.MM.yy", '.'}};

void ReadDateLine(const std::string& Page) {
  const std::string firstLine = Page.substr(0, Page.find_first_of("\r\n"));
  for (const TFormatSettings& format : Formats) {
    try {
      volatile TDateTime date = StrToDate(firstLine, format, 2026);
      (void)date;
    } catch (const EConvertError&) {
    }
  }
}

void ReadFields(const std::string& Page) {
  try {
    const TReleasePage page = ReadReleaseFields(Page);
    // Strict reading: what was read is exactly what would be written.
    if (ReleasePageFields(page) != Page) std::abort();
  } catch (const EReleasePage&) {
  }
  try {
    ReadSignedReleasePage(Page, Key);
  } catch (const EReleasePage&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string page(reinterpret_cast<const char*>(Data), Size);
  ReadDateLine(page);
  ReadFields(page);
  return 0;
}
