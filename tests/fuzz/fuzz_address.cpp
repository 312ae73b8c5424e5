// Reads arbitrary bytes as the addresses a server or the user's settings hand the client: a URL,
// a redirect's Location against a base, a proxy URL and a no_proxy list. Only the client's own
// errors may come out.
#include <cstdint>
#include <string>

#include "net/IdException.h"
#include "net/Proxy.h"
#include "net/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  const size_t cut = text.find('\n');
  const std::string first = text.substr(0, cut), second = cut == std::string::npos ? "" : text.substr(cut + 1);
  try {
    ParseUrl(first);
  } catch (const EIdException&) {
  }
  try {
    ResolveUrl(ParseUrl("https://depot.example:8443/rv/velanto-as.zip?v=2"), text);
  } catch (const EIdException&) {
  }
  try {
    const TProxy proxy = ParseProxyUrl(first);
    proxy.Authorization();
  } catch (const EIdException&) {
  }
  NoProxyMatches(first, second);
  return 0;
}
