// The proxy of the user's Internet settings as WinHTTP reads them: a fixed proxy with its
// bypass list, or automatic detection and a PAC script resolved for the URL.
#include <windows.h>
#include <winhttp.h>

#include <cctype>
#include <string>
#include <vector>

#include "net/Proxy.h"

namespace {

std::wstring Wide(const std::string& Text) {
  std::wstring wide(Text.size(), L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, Text.data(), static_cast<int>(Text.size()), wide.data(),
                                         static_cast<int>(wide.size()));
  wide.resize(length > 0 ? length : 0);
  return wide;
}

std::string Narrow(const wchar_t* Text) {
  if (!Text) return "";
  const int length = WideCharToMultiByte(CP_ACP, 0, Text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(length > 0 ? length : 0, '\0');
  if (length > 0) WideCharToMultiByte(CP_ACP, 0, Text, -1, narrow.data(), length, nullptr, nullptr);
  if (!narrow.empty()) narrow.pop_back();
  return narrow;
}

// Frees WinHTTP's strings however the reading ends.
struct TOwnedText {
  wchar_t* Text = nullptr;
  ~TOwnedText() {
    if (Text) GlobalFree(Text);
  }
};

// The entries of a proxy or bypass list, separated by ";" or blanks.
std::vector<std::string> ListEntries(const std::string& List) {
  std::vector<std::string> entries;
  size_t start = 0;
  while (start < List.size()) {
    size_t end = List.find_first_of("; ", start);
    if (end == std::string::npos) end = List.size();
    if (end > start) entries.push_back(List.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

// The entry of a proxy list ("host:port", or "http=host:port;https=host:port") for the scheme.
std::string EntryFor(const std::string& List, bool Secure) {
  std::string any;
  for (const std::string& entry : ListEntries(List)) {
    const size_t equal = entry.find('=');
    if (equal == std::string::npos) {
      if (any.empty()) any = entry;
    } else if (entry.substr(0, equal) == (Secure ? "https" : "http")) {
      return entry.substr(equal + 1);
    }
  }
  return any;
}

// Pattern with "*" standing for any run of characters, without case.
bool WildcardMatches(const char* Pattern, const char* Text) {
  if (*Pattern == '\0') return *Text == '\0';
  if (*Pattern == '*') return WildcardMatches(Pattern + 1, Text) || (*Text && WildcardMatches(Pattern, Text + 1));
  return *Text &&
         std::tolower(static_cast<unsigned char>(*Pattern)) == std::tolower(static_cast<unsigned char>(*Text)) &&
         WildcardMatches(Pattern + 1, Text + 1);
}

// Whether the bypass list ("<local>" for names without a dot, names with "*" wildcards,
// separated by ";" or blanks) leaves Host out.
bool Bypassed(const std::string& Bypass, const std::string& Host) {
  for (const std::string& entry : ListEntries(Bypass))
    if (entry == "<local>" ? Host.find('.') == std::string::npos : WildcardMatches(entry.c_str(), Host.c_str()))
      return true;
  return false;
}

// The proxy list and bypass that automatic detection or the PAC script give for Url.
bool ResolveAutomatically(const WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& Settings, const std::string& Url,
                          std::string& List, std::string& Bypass) {
  HINTERNET session =
      WinHttpOpen(L"maj", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (!session) return false;
  WINHTTP_AUTOPROXY_OPTIONS options{};
  if (Settings.lpszAutoConfigUrl) {
    options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = Settings.lpszAutoConfigUrl;
  }
  if (Settings.fAutoDetect) {
    options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
    options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
  }
  options.fAutoLogonIfChallenged = TRUE;
  WINHTTP_PROXY_INFO info{};
  const std::wstring url = Wide(Url);
  const bool found = WinHttpGetProxyForUrl(session, url.c_str(), &options, &info);
  WinHttpCloseHandle(session);
  if (!found) return false;
  TOwnedText proxy{info.lpszProxy}, bypass{info.lpszProxyBypass};
  List = info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY ? Narrow(proxy.Text) : "";
  Bypass = Narrow(bypass.Text);
  return true;
}

}  // namespace

std::optional<TProxy> SystemProxyFor(const TUrl& Url) {
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG settings{};
  if (!WinHttpGetIEProxyConfigForCurrentUser(&settings)) return std::nullopt;
  TOwnedText autoConfig{settings.lpszAutoConfigUrl}, fixed{settings.lpszProxy}, fixedBypass{settings.lpszProxyBypass};
  std::string list, bypass;
  const std::string url = (Url.Secure ? "https://" : "http://") + Url.Authority() + Url.Document;
  const bool automatic =
      (settings.fAutoDetect || settings.lpszAutoConfigUrl) && ResolveAutomatically(settings, url, list, bypass);
  if (!automatic) {
    list = Narrow(fixed.Text);
    bypass = Narrow(fixedBypass.Text);
  }
  const std::string entry = EntryFor(list, Url.Secure);
  if (entry.empty() || Bypassed(bypass, Url.Host)) return std::nullopt;
  return ParseProxyUrl(entry);
}
