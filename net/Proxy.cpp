// Reading proxy addresses and no_proxy lists the way curl does, and the Basic credentials.
#include "net/Proxy.h"

#include <algorithm>
#include <cctype>

#include "net/FieldText.h"
#include "net/IdException.h"

namespace {

[[noreturn]] void Reject(const std::string& Text) { throw EIdException("Adresse de proxy incorrecte : " + Text); }

// Either case of a to f is read; any other character gives -1, which PercentDecoded rejects.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PercentDecoded(const std::string& Text, const std::string& Whole) {
  std::string decoded;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '%') {
      decoded += Text[i];
      continue;
    }
    // A '%' needs two characters after it: in ab%4, index 2 plus 2 reaches the size 4, so the text
    // is rejected.
    if (i + 2 >= Text.size()) Reject(Whole);
    const int high = HexValue(Text[i + 1]), low = HexValue(Text[i + 2]);
    if (high < 0 || low < 0) Reject(Whole);
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// Three bytes make four digits; a last group of n bytes is zero-filled and gives n+1 digits, the
// rest '='.
std::string Base64(const std::string& Bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < Bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, Bytes.size() - i);
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k) group = group << 8 | (k < count ? static_cast<unsigned char>(Bytes[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k) text += k <= count ? digits[group >> (18 - 6 * k) & 63] : '=';
  }
  return text;
}

bool HasControl(const std::string& Text) {
  for (unsigned char c : Text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

// No User, no Authorization value: a Password alone is never sent.
std::string TProxy::Authorization() const { return User.empty() ? "" : "Basic " + Base64(User + ":" + Password); }

TProxy ParseProxyUrl(const std::string& Text) {
  std::string rest = Trim(Text);
  const size_t scheme = rest.find("://");
  if (scheme != std::string::npos) {
    if (Lower(rest.substr(0, scheme)) != "http") Reject(Text);
    rest = rest.substr(scheme + 3);
  }
  rest = rest.substr(0, rest.find('/'));
  TProxy proxy;
  // The last '@' splits and the first ':' then parts user from password, so u:a@b@host gives
  // password a@b.
  const size_t at = rest.rfind('@');
  if (at != std::string::npos) {
    const std::string credentials = rest.substr(0, at);
    const size_t colon = credentials.find(':');
    proxy.User = PercentDecoded(credentials.substr(0, colon), Text);
    if (colon != std::string::npos) proxy.Password = PercentDecoded(credentials.substr(colon + 1), Text);
    rest = rest.substr(at + 1);
  }
  // The last ':' is the port's, so [::1]:8080 leaves the host [::1], which the bracket check
  // refuses.
  const size_t colon = rest.rfind(':');
  if (colon != std::string::npos) {
    const std::string port = rest.substr(colon + 1);
    // Five digits at most reach stoul, so it cannot overflow; 0 and values over 65535 are refused.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) Reject(Text);
    const unsigned value = static_cast<unsigned>(std::stoul(port));
    if (value == 0 || value > 65535) Reject(Text);
    proxy.Port = static_cast<uint16_t>(value);
    rest.resize(colon);
  }
  if (rest.empty() || HasControl(rest) || rest.find_first_of(" @[]") != std::string::npos) Reject(Text);
  if (HasControl(proxy.User) || HasControl(proxy.Password)) Reject(Text);
  proxy.Host = rest;
  return proxy;
}

// Entries are comma-separated, trimmed and lowercased, an outer dot ignored; one matches the host
// or a name under it at a dot, so corp.lan matches a.corp.lan, not xcorp.lan.
bool NoProxyMatches(const std::string& NoProxy, const std::string& Host) {
  std::string host = Lower(Host);
  if (!host.empty() && host.back() == '.') host.pop_back();
  size_t start = 0;
  // The <= reads the text after the last comma; an empty list or trailing comma gives an empty
  // entry, skipped.
  while (start <= NoProxy.size()) {
    size_t end = NoProxy.find(',', start);
    if (end == std::string::npos) end = NoProxy.size();
    std::string entry = Lower(Trim(NoProxy.substr(start, end - start)));
    start = end + 1;
    if (entry == "*") return true;
    if (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
    if (!entry.empty() && entry.back() == '.') entry.pop_back();
    if (entry.empty()) continue;
    if (host == entry) return true;
    if (host.size() > entry.size() && host.ends_with(entry) && host[host.size() - entry.size() - 1] == '.') return true;
  }
  return false;
}

std::optional<TProxy> ProxyFromEnvironment(const TUrl& Url, const std::function<std::string(const char*)>& Get) {
  const auto either = [&Get](const char* Lower, const char* Upper) {
    const std::string value = Get(Lower);
    // The lower-case name wins; the upper-case one is read only when that is empty and given.
    return value.empty() && Upper ? Get(Upper) : value;
  };
  if (NoProxyMatches(either("no_proxy", "NO_PROXY"), Url.Host)) return std::nullopt;
  // Plain http reads only http_proxy, no upper-case form.
  std::string value = Url.Secure ? either("https_proxy", "HTTPS_PROXY") : Get("http_proxy");
  if (value.empty()) value = either("all_proxy", "ALL_PROXY");
  // A value of spaces only means no proxy, not a rejected address.
  if (Trim(value).empty()) return std::nullopt;
  return ParseProxyUrl(value);
}
