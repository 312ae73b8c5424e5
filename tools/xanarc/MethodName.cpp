// Method numbers to the names listings show.
#include "tools/xanarc/MethodName.h"

#include "archive/AesExtra.h"
#include "archive/Decoding.h"
#include "archive/ZipMethods.h"
#include "archive/DirManager.h"

namespace {

constexpr uint16_t FlagStrongEncryption = 1 << 6;

std::string CompressionName(uint16_t Method) {
  const char* name = ZipMethodName(Method);
  return name ? name : "Method " + std::to_string(Method);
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
  return DecodesMethod(method);
}
