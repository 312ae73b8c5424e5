// The parts of an address that a request needs.
#pragma once
#include <cstdint>
#include <string>

// The parts of an http:// or https://host[:port]/path URL that a request needs.
struct TUrl {
  bool Secure = false;  // https: the request travels in TLS
  std::string Host;
  uint16_t Port = 80;
  std::string Document;  // path and query, percent-encoded where needed, always starting "/"

  // The Host field: the host, with ":port" unless the port is the scheme's usual one.
  std::string Authority() const;
};

// Raises EIdException for anything but an http or https URL with a host.
TUrl ParseUrl(const std::string& Url);

// Where a redirect's Location leads from Base: an absolute http or https URL, one without its
// scheme ("//host/path"), a path from the root, or one relative to Base's folder. Raises
// EIdException for another scheme or a malformed address.
TUrl ResolveUrl(const TUrl& Base, const std::string& Reference);
