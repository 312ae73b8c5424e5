// Addresses split into what a request needs, for both schemes.
#include <gtest/gtest.h>

#include "net/IdException.h"
#include "net/Url.h"

namespace {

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
    EXPECT_EQ(url.Secure, c.Secure) << c.Url;
    EXPECT_EQ(url.Host, c.Host) << c.Url;
    EXPECT_EQ(url.Port, c.Port) << c.Url;
    EXPECT_EQ(url.Document, c.Document) << c.Url;
    EXPECT_EQ(url.Authority(), c.Authority) << c.Url;
  }
}

}  // namespace
