// The proxy a request goes through, as the user's settings name it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/Url.h"

// An HTTP proxy: plain requests are sent to it whole, https ones through a CONNECT tunnel.
struct TProxy {
  std::string Host;
  uint16_t Port = 1080;
  std::string User;  // Basic credentials, percent-decoded; empty: none
  std::string Password;

  // "host:port", as the user's texts name the proxy.
  std::string Name() const { return Host + ":" + std::to_string(Port); }
  // The Proxy-Authorization value ("Basic ..."), empty without a user.
  std::string Authorization() const;
};

// A proxy as curl reads one from the environment: "[http://][user[:password]@]host[:port]", the
// port 1080 when not given. Raises EIdException for another scheme or a malformed one.
TProxy ParseProxyUrl(const std::string& Text);

// Whether Host is left out of the proxy by a no_proxy list as curl reads it: "*" for every host,
// otherwise comma-separated names (a leading "." optional) matching the host or a domain it is
// in, and addresses matching exactly; case and a trailing "." do not count.
bool NoProxyMatches(const std::string& NoProxy, const std::string& Host);

// The proxy for Url by environment variables as curl reads them, Get giving a variable's value
// (empty when unset): https_proxy or HTTPS_PROXY for https, http_proxy (lower case only) for
// http, else all_proxy or ALL_PROXY; none when no_proxy or NO_PROXY leaves the host out.
std::optional<TProxy> ProxyFromEnvironment(const TUrl& Url, const std::function<std::string(const char*)>& Get);

// The proxy the user's system settings give for Url: the environment on Linux, WinHTTP's
// reading of the Internet settings (automatic detection and a PAC script included) on Windows.
std::optional<TProxy> SystemProxyFor(const TUrl& Url);
