// Proxy addresses, no_proxy lists and the environment, read as curl reads them.
#include <gtest/gtest.h>

#include <map>

#include "net/IdException.h"
#include "net/Proxy.h"

namespace {

TEST(Proxy, AddressesWithAndWithoutSchemePortOrCredentials) {
  const struct {
    const char* Text;
    const char* Host;
    uint16_t Port;
    const char* User;
    const char* Password;
    const char* Authorization;
  } cases[] = {
      {"http://proxy.example:3128", "proxy.example", 3128, "", "", ""},
      {"proxy.example", "proxy.example", 1080, "", "", ""},
      {"HTTP://127.0.0.1:8888/", "127.0.0.1", 8888, "", "", ""},
      {"http://jean:s%40cret%3A@proxy:80", "proxy", 80, "jean", "s@cret:", "Basic amVhbjpzQGNyZXQ6"},
      {" http://Aladdin:open sesame@p:1 ", "p", 1, "Aladdin", "open sesame", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
      {"http://u@p", "p", 1080, "u", "", "Basic dTo="},
  };
  for (const auto& c : cases) {
    const TProxy proxy = ParseProxyUrl(c.Text);
    EXPECT_EQ(proxy.Host, c.Host) << c.Text;
    EXPECT_EQ(proxy.Port, c.Port) << c.Text;
    EXPECT_EQ(proxy.User, c.User) << c.Text;
    EXPECT_EQ(proxy.Password, c.Password) << c.Text;
    EXPECT_EQ(proxy.Authorization(), c.Authorization) << c.Text;
  }
  for (const char* bad : {"", "socks5://p:1080", "https://p:443", "http://:8080", "http://p:0", "http://p:70000",
                          "http://p:8o", "http://u:%4@p", "http://u:%zz@p", "http://p q:1", "http://u%0a:x@p"})
    EXPECT_THROW(ParseProxyUrl(bad), EIdException) << bad;
}

TEST(Proxy, NoProxyListLeavesOutHostsAndDomains) {
  const struct {
    const char* List;
    const char* Host;
    bool Matches;
  } cases[] = {
      {"*", "maj.velanto.fr", true},
      {"velanto.fr", "maj.velanto.fr", true},
      {".velanto.fr", "maj.velanto.fr", true},
      {"velanto.fr", "velanto.fr", true},
      {"velanto.fr", "autrevelanto.fr", false},
      {"localhost, 127.0.0.1", "127.0.0.1", true},
      {"localhost,127.0.0.1", "LOCALHOST.", true},
      {"127.0.0.1", "127.0.0.10", false},
      {"", "maj.velanto.fr", false},
      {" , ,", "maj.velanto.fr", false},
      {"maj.velanto.fr.", "maj.velanto.fr", true},
  };
  for (const auto& c : cases) EXPECT_EQ(NoProxyMatches(c.List, c.Host), c.Matches) << c.List << " / " << c.Host;
}

TEST(Proxy, EnvironmentAsCurlReadsIt) {
  using TEnvironment = std::map<std::string, std::string>;
  const struct {
    TEnvironment Environment;
    const char* Url;
    const char* Proxy;  // "host:port", or "" for none
  } cases[] = {
      {{{"https_proxy", "http://p:3128"}}, "https://maj.velanto.fr/", "p:3128"},
      {{{"HTTPS_PROXY", "http://p:3128"}}, "https://maj.velanto.fr/", "p:3128"},
      {{{"https_proxy", "http://p:3128"}}, "http://maj.velanto.fr/", ""},
      {{{"http_proxy", "http://q:8080"}}, "http://maj.velanto.fr/", "q:8080"},
      // curl ignores HTTP_PROXY: in CGI programs a client's Proxy header sets it.
      {{{"HTTP_PROXY", "http://q:8080"}}, "http://maj.velanto.fr/", ""},
      {{{"all_proxy", "r"}}, "https://maj.velanto.fr/", "r:1080"},
      {{{"https_proxy", "p:1"}, {"no_proxy", "velanto.fr"}}, "https://maj.velanto.fr/", ""},
      {{{"https_proxy", "p:1"}, {"NO_PROXY", "*"}}, "https://maj.velanto.fr/", ""},
      {{{"https_proxy", "p:1"}, {"no_proxy", "autre.fr"}}, "https://maj.velanto.fr/", "p:1"},
      {{}, "https://maj.velanto.fr/", ""},
  };
  for (const auto& c : cases) {
    const auto proxy = ProxyFromEnvironment(ParseUrl(c.Url), [&c](const char* Name) {
      const auto found = c.Environment.find(Name);
      return found == c.Environment.end() ? std::string() : found->second;
    });
    EXPECT_EQ(proxy ? proxy->Name() : "", c.Proxy) << c.Url << " with " << c.Environment.size() << " variables";
  }
}

}  // namespace
