// Method numbers to the names listings show.
#include "tools/xanarc/MethodName.h"

#include "archive/ZipMethods.h"

namespace {

// Falls back to "Method N" when ZipMethodName gives no name, so 99 reads "Method 99".
std::string CompressionName(uint16_t Method) {
  const char* name = ZipMethodName(Method);
  return name ? name : "Method " + std::to_string(Method);
}

}  // namespace

std::string MethodName(const TXAItem& Item) {
  // For WinZip AES the compression named comes from DataMethod rather than Method, as in "AES-256
  // LZMA"; a zero key size gives only "AES ?".
  if (Item.Encryption == TXAEncryption::WinZipAes) {
    if (Item.AesKeyBits == 0) return "AES ?";
    return "AES-" + std::to_string(Item.AesKeyBits) + " " + CompressionName(Item.DataMethod);
  }
  const std::string name = CompressionName(Item.Method);
  return Item.IsEncrypted() ? "ZipCrypto " + name : name;
}
