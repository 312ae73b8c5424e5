// Addresses split into what a request needs, for both schemes.
#include <gtest/gtest.h>

#include "net/IdException.h"
#include "net/Url.h"

namespace {

// Each row gives an address and the parts ParseUrl must give for it. The scheme matches in any
// case. The port is 80 for http and 443 for https unless the address writes one. A fragment is
// dropped and a space in the path becomes %20. Authority shows the port only when the address
// wrote it, so "h:80" under https keeps ":80" even though 80 is http's usual port.
TEST(Url, SchemeDecidesTlsAndTheUsualPort) {
  const struct {
    const char* Url;
    bool Secure;
    const char* Host;
    uint16_t Port;
    const char* Document;
    const char* Authority;
  } cases[] = {
      {"http://maj.velanto.fr/velanto/update-as.html", false, "maj.velanto.fr", 80, "/velanto/update-as.html",
       "maj.velanto.fr"},
      {"https://maj.velanto.fr/rv/velanto-as.zip", true, "maj.velanto.fr", 443, "/rv/velanto-as.zip", "maj.velanto.fr"},
      {"HTTPS://localhost:8443", true, "localhost", 8443, "/", "localhost:8443"},
      {"https://h:80/a?b#c", true, "h", 80, "/a?b", "h:80"},
      {"http://h:443/", false, "h", 443, "/", "h:443"},
      {"https://h/un fichier", true, "h", 443, "/un%20fichier", "h"},
  };
  for (const auto& c : cases) {
    const TUrl url = ParseUrl(c.Url);
    // Streaming c.Url after each expectation names the row that failed.
    EXPECT_EQ(url.Secure, c.Secure) << c.Url;
    EXPECT_EQ(url.Host, c.Host) << c.Url;
    EXPECT_EQ(url.Port, c.Port) << c.Url;
    EXPECT_EQ(url.Document, c.Document) << c.Url;
    EXPECT_EQ(url.Authority(), c.Authority) << c.Url;
  }
}

}  // namespace

namespace {

// The base has a non-default port and a query, so each row shows which of its parts a reference
// keeps. An absolute reference replaces everything, and "//host" keeps only the scheme. A rooted
// path keeps scheme and authority. A bare name replaces the last path segment. A lone query keeps
// the whole path. Dot segments are kept as written, fragments are dropped and spaces are encoded.
TEST(Url, RedirectTargetsResolveAgainstTheirBase) {
  const TUrl base = ParseUrl("https://depot.example:8443/rv/velanto-as.zip?v=2");
  const std::pair<const char*, const char*> cases[] = {
      {"https://cdn.example/objet/123", "https://cdn.example/objet/123"},
      {"http://autre.example:81/a", "http://autre.example:81/a"},
      {"//cdn.example/b", "https://cdn.example/b"},
      {"/velanto/update-as.html", "https://depot.example:8443/velanto/update-as.html"},
      {"nouvelle.zip", "https://depot.example:8443/rv/nouvelle.zip"},
      {"?v=3", "https://depot.example:8443/rv/velanto-as.zip?v=3"},
      {"../x y#ancre", "https://depot.example:8443/rv/../x%20y"},
  };
  for (const auto& [reference, expected] : cases) {
    const TUrl url = ResolveUrl(base, reference);
    // Rebuilding the address from Secure, Authority and Document lets one string compare every
    // part, the port included.
    EXPECT_EQ((url.Secure ? "https://" : "http://") + url.Authority() + url.Document, expected) << reference;
  }
  // Schemes other than http and https, and references with no host, throw EIdException instead of
  // resolving.
  for (const char* foreign : {"ftp://depot.example/a", "javascript:alert(1)", "https://", "//"})
    EXPECT_THROW(ResolveUrl(base, foreign), EIdException) << foreign;
}

}  // namespace
