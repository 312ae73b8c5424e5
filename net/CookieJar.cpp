// Parsing Set-Cookie values and forming the Cookie field, refusing values that could break a request.
#include "net/CookieJar.h"

#include <algorithm>
#include <cctype>

#include "net/FieldText.h"

namespace {

// Splits "name=value" at its first "="; a part without "=" is all name.
std::pair<std::string, std::string> SplitPair(const std::string& Part) {
  // The split is at the first "=", so values may contain "=". For example, "a=b=c" gives name "a"
  // and value "b=c".
  const size_t equal = Part.find('=');
  // A part without "=" becomes a trimmed name with an empty value.
  if (equal == std::string::npos) return {Trim(Part), ""};
  return {Trim(Part.substr(0, equal)), Trim(Part.substr(equal + 1))};
}

// A control byte would break the request head that carries the cookie back.
bool HasControl(const std::string& Text) {
  // These are bytes below 0x20, such as CR, LF and tab, plus DEL.
  return std::any_of(Text.begin(), Text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The attributes are split at each ";" and each name is compared case-insensitively. The result is
// true for a Max-Age beginning with "-" or made only of zeros, such as "0", "000" or "-5". An
// empty Max-Age value is ignored.
bool ExpiresNow(const std::string& Attributes) {
  size_t start = 0;
  while (start < Attributes.size()) {
    size_t end = Attributes.find(';', start);
    if (end == std::string::npos) end = Attributes.size();
    const auto [name, value] = SplitPair(Attributes.substr(start, end - start));
    if (Lower(name) == "max-age" && !value.empty() &&
        (value[0] == '-' || value.find_first_not_of('0') == std::string::npos))
      return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

void TCookieJar::Store(const std::string& Host, const std::string& SetCookie) {
  // When there is no ";", substr with npos takes the whole value as the name=value pair.
  const size_t semicolon = SetCookie.find(';');
  const auto [name, value] = SplitPair(SetCookie.substr(0, semicolon));
  // A nameless cookie, or one with a control byte, is dropped without a word.
  if (name.empty() || HasControl(name) || HasControl(value)) return;
  // operator[] creates the host's list before removal is decided. Header then gives "" for a list
  // left empty.
  auto& cookies = Hosts[Lower(Host)];
  // Names match case-sensitively, so "ID" and "id" are separate cookies.
  auto found = std::find_if(cookies.begin(), cookies.end(), [&name = name](const auto& c) { return c.first == name; });
  const bool remove = semicolon != std::string::npos && ExpiresNow(SetCookie.substr(semicolon + 1));
  if (remove) {
    if (found != cookies.end()) cookies.erase(found);
    return;
  }
  // Replacing a value keeps the cookie's place, so the Cookie field follows the order in which
  // cookies were first set.
  if (found != cookies.end())
    found->second = value;
  else
    cookies.emplace_back(name, value);
}

std::string TCookieJar::Header(const std::string& Host) const {
  // The lower-cased lookup matches the key that Store used, so a host's case does not matter.
  const auto cookies = Hosts.find(Lower(Host));
  if (cookies == Hosts.end()) return "";
  std::string header;
  for (const auto& [name, value] : cookies->second) {
    if (!header.empty()) header += "; ";
    header += name + "=" + value;
  }
  return header;
}
