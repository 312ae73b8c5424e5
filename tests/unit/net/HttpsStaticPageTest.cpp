// The HTTP client over TLS against nginx with certificates of a test CA.
#include <gtest/gtest.h>

#include <cstdlib>

#include "net/IdHTTP.h"

// Started by tests/net/test_nginx.sh, which serves each certificate of tests/net/test_ca.sh on
// its own port, named in VELANTO_TEST_HTTPS_PORT_<CERTIFICATE>, and names the CA's root file in
// VELANTO_TEST_ROOT_CA; VELANTO_TEST_NGINX_PORT serves plain HTTP.
namespace {

std::string Env(const std::string& Name) {
  const char* value = std::getenv(Name.c_str());
  return value ? value : "";
}

std::string HttpsUrl(const std::string& Certificate, const std::string& Host = "localhost") {
  return "https://" + Host + ":" + Env("VELANTO_TEST_HTTPS_PORT_" + Certificate) + "/velanto/update-as.html";
}

#define REQUIRE_HTTPS_NGINX() \
  if (Env("VELANTO_TEST_ROOT_CA").empty()) GTEST_SKIP() << "VELANTO_TEST_ROOT_CA unset: run by test_nginx.sh"

const std::string Page = "19/06/2024\r\n<html><body>velanto</body></html>\r\n";

std::string Fetch(const std::string& Url, const std::string& RootCertFile = Env("VELANTO_TEST_ROOT_CA")) {
  TIdHTTP http;
  http.RootCertFile = RootCertFile;
  TMemoryStream page;
  http.Get(Url, page);
  return std::string(reinterpret_cast<const char*>(page.Memory()), static_cast<size_t>(page.Size()));
}

TEST(HttpsStaticPage, TrustedCertificateForTheNameOrAddress) {
  REQUIRE_HTTPS_NGINX();
  EXPECT_EQ(Fetch(HttpsUrl("GOOD")), Page);
  EXPECT_EQ(Fetch(HttpsUrl("GOOD", "127.0.0.1")), Page);
}

TEST(HttpsStaticPage, LargeBodyArrivesWhole) {
  REQUIRE_HTTPS_NGINX();
  TIdHTTP http;
  http.RootCertFile = Env("VELANTO_TEST_ROOT_CA");
  TMemoryStream body;
  http.Get("https://localhost:" + Env("VELANTO_TEST_HTTPS_PORT_GOOD") + "/rv/velanto-as.zip", body);
  ASSERT_EQ(body.Size(), 1048576);
  const auto* bytes = static_cast<const unsigned char*>(body.Memory());
  for (size_t i = 0; i < 1048576; ++i) ASSERT_EQ(bytes[i], i % 251) << i;
}

TEST(HttpsStaticPage, CertificateThatDoesNotVerifyIsRefused) {
  REQUIRE_HTTPS_NGINX();
  const struct {
    const char* Why;
    std::string Url;
    std::string Root;
  } cases[] = {
      {"another name", HttpsUrl("OTHER"), Env("VELANTO_TEST_ROOT_CA")},
      {"expired", HttpsUrl("EXPIRED"), Env("VELANTO_TEST_ROOT_CA")},
      {"unknown issuer", HttpsUrl("UNKNOWN"), Env("VELANTO_TEST_ROOT_CA")},
      {"self-signed", HttpsUrl("SELF"), Env("VELANTO_TEST_ROOT_CA")},
      {"the test CA not trusted", HttpsUrl("GOOD"), ""},
  };
  for (const auto& c : cases) {
    try {
      Fetch(c.Url, c.Root);
      ADD_FAILURE() << c.Why << ": fetched";
    } catch (const EIdServerNotVerified& e) {
      EXPECT_EQ(e.Message, "L'identité du serveur localhost n'a pas pu être vérifiée.") << c.Why;
    }
  }
}

// No fallback: a server that speaks no TLS is a failure, never a plain request.
TEST(HttpsStaticPage, PlainServerIsATlsFailure) {
  REQUIRE_HTTPS_NGINX();
  EXPECT_THROW(Fetch("https://127.0.0.1:" + Env("VELANTO_TEST_NGINX_PORT") + "/velanto/update-as.html"), EIdTLSFailure);
}

TEST(HttpsStaticPage, UnreadableRootFileIsATlsFailure) {
  REQUIRE_HTTPS_NGINX();
  EXPECT_THROW(Fetch(HttpsUrl("GOOD"), Env("VELANTO_TEST_ROOT_CA") + ".absent"), EIdTLSFailure);
}

}  // namespace
