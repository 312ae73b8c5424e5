// The proxy from the environment, as curl and the other command-line tools take it.
#include <cstdlib>

#include "net/Proxy.h"

std::optional<TProxy> SystemProxyFor(const TUrl& Url) {
  return ProxyFromEnvironment(Url, [](const char* Name) {
    const char* value = std::getenv(Name);
    return std::string(value ? value : "");
  });
}
