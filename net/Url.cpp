// Splitting an http or https URL into host, port and document, percent-encoding what needs it.
#include "net/Url.h"

#include <cctype>

#include "net/IdException.h"

namespace {

// Only Text is lowered, so every Prefix passed in must already be in lower case.
bool StartsWithNoCase(const std::string& Text, const std::string& Prefix) {
  if (Text.size() < Prefix.size()) return false;
  for (size_t i = 0; i < Prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(Text[i])) != Prefix[i]) return false;
  return true;
}

[[noreturn]] void Reject(const std::string& Url) { throw EIdException("Adresse incorrecte : " + Url); }

uint16_t ParsePort(const std::string& Text, const std::string& Url) {
  // Capping the port at five digits keeps the arithmetic below overflow. "0" and "65536" are still
  // rejected below.
  if (Text.empty() || Text.size() > 5) Reject(Url);
  unsigned value = 0;
  for (char c : Text) {
    if (c < '0' || c > '9') Reject(Url);
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) Reject(Url);
  return static_cast<uint16_t>(value);
}

// Blanks, controls and 8-bit bytes cannot travel in a request line.
std::string EncodeDocument(const std::string& Document) {
  static const char hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : Document) {
    // Bytes 0x21 to 0x7E pass unchanged, '%' included, so escapes already present stay as they
    // are. A blank becomes "%20" and 0xE9 becomes "%E9".
    if (c > 0x20 && c < 0x7F) {
      encoded += static_cast<char>(c);
      continue;
    }
    encoded += '%';
    encoded += hex[c >> 4];
    encoded += hex[c & 15];
  }
  return encoded;
}

}  // namespace

TUrl ParseUrl(const std::string& Url) {
  TUrl parts;
  std::string rest;
  if (StartsWithNoCase(Url, "http://")) {
    rest = Url.substr(7);
  } else if (StartsWithNoCase(Url, "https://")) {
    rest = Url.substr(8);
    parts.Secure = true;
    parts.Port = 443;
  } else {
    Reject(Url);
  }
  // The fragment is cut off before the split, so it is never sent.
  rest = rest.substr(0, rest.find('#'));
  const size_t slash = rest.find_first_of("/?");
  std::string authority = rest.substr(0, slash);
  const std::string document = slash == std::string::npos ? "" : rest.substr(slash);
  parts.Document = EncodeDocument(document.starts_with('/') ? document : "/" + document);
  // An address with user information is refused.
  if (authority.find('@') != std::string::npos) Reject(Url);
  const size_t colon = authority.find(':');
  if (colon != std::string::npos) {
    parts.Port = ParsePort(authority.substr(colon + 1), Url);
    authority.resize(colon);
  }
  if (authority.empty()) Reject(Url);
  parts.Host = authority;
  return parts;
}

std::string TUrl::Authority() const {
  const uint16_t usual = Secure ? 443 : 80;
  // The port is named only when it differs from the scheme's usual one.
  return Port == usual ? Host : Host + ":" + std::to_string(Port);
}

TUrl ResolveUrl(const TUrl& Base, const std::string& Reference) {
  if (StartsWithNoCase(Reference, "http://") || StartsWithNoCase(Reference, "https://")) return ParseUrl(Reference);
  // A scheme-relative reference takes the base's scheme.
  if (Reference.starts_with("//")) return ParseUrl((Base.Secure ? "https:" : "http:") + Reference);
  const std::string reference = Reference.substr(0, Reference.find('#'));
  const size_t colon = reference.find(':');
  // A colon before any '/' or '?' marks another scheme, such as "mailto:x". With neither present,
  // any colon at all is refused.
  if (colon != std::string::npos && colon < reference.find_first_of("/?")) Reject(Reference);
  TUrl url = Base;
  // The base's query never carries over to the resolved address.
  const std::string path = Base.Document.substr(0, Base.Document.find('?'));
  if (reference.starts_with('/'))
    url.Document = EncodeDocument(reference);
  else if (reference.empty() || reference.starts_with('?'))
    url.Document = path + EncodeDocument(reference);
  else
    url.Document = path.substr(0, path.rfind('/') + 1) + EncodeDocument(reference);
  // With the base "/a/b/c?x": "d" gives "/a/b/d", "?y" gives "/a/b/c?y", and an empty reference
  // gives "/a/b/c".
  return url;
}
