// Method numbers to the names listings show.
#include "tools/xanarc/MethodName.h"

#include <map>

#include "archive/AesExtra.h"
#include "archive/Decompressor.h"
#include "archive/DirManager.h"

namespace {

constexpr uint16_t FlagStrongEncryption = 1 << 6;

std::string CompressionName(uint16_t Method) {
  static const std::map<uint16_t, const char*> names = {
      {0, "Stored"},  {1, "Shrink"},  {2, "Reduce1"},    {3, "Reduce2"},   {4, "Reduce3"},
      {5, "Reduce4"}, {6, "Implode"}, {8, "Deflate"},    {9, "Deflate64"}, {10, "TERSE"},
      {12, "BZip2"},  {14, "LZMA"},   {18, "IBM TERSE"}, {19, "LZ77"},     {93, "Zstd"},
      {95, "XZ"},     {96, "JPEG"},   {97, "WavPack"},   {98, "PPMd"}};
  const auto found = names.find(Method);
  return found != names.end() ? found->second : "Method " + std::to_string(Method);
}

}  // namespace

std::string MethodName(const TDirItem& Item) {
  if (Item.CompressionMethod == MethodWinZipAes) {
    const std::optional<TAesExtra> aes = FindAesExtra(Item);
    if (!aes) return "AES ?";
    return "AES-" + std::to_string(aes->KeyBits()) + " " + CompressionName(aes->Method);
  }
  const std::string name = CompressionName(Item.CompressionMethod);
  return Item.IsEncrypted() ? "ZipCrypto " + name : name;
}

bool MethodDecodes(const TDirItem& Item) {
  if ((Item.GeneralFlags & FlagStrongEncryption) != 0) return false;
  uint16_t method = Item.CompressionMethod;
  if (method == MethodWinZipAes) {
    const std::optional<TAesExtra> aes = FindAesExtra(Item);
    if (!aes) return false;
    method = aes->Method;
  }
  return MakeDecompressor(method, {}) != nullptr;
}
