// The HTTP client against a scripted server: bodies, statuses, cookies, failures and pumping.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "support/HttpTestServer.h"
#include "net/IdAntiFreeze.h"
#include "net/IdHTTP.h"
#include "net/SocketApi.h"

namespace {

using test::THttpTestServer;

std::string Contents(TMemoryStream& Stream) {
  return std::string(reinterpret_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

std::string Fetch(TIdHTTP& Http, const std::string& Path) {
  TMemoryStream page;
  Http.Get(THttpTestServer::Url(Path), page);
  return Contents(page);
}

// Every work event, in the order fired.
struct TWorkLog {
  explicit TWorkLog(TIdHTTP& Http) {
    Http.OnWorkBegin = [this](TObject*, TWorkMode Mode, int64_t Max) { Events.push_back({'B', Mode, Max}); };
    Http.OnWork = [this](TObject*, TWorkMode Mode, int64_t Count) { Events.push_back({'W', Mode, Count}); };
    Http.OnWorkEnd = [this](TObject*, TWorkMode Mode) { Events.push_back({'E', Mode, 0}); };
  }
  struct TEvent {
    char Kind;
    TWorkMode Mode;
    int64_t Value;
  };
  std::vector<TEvent> Events;
};

struct TBodyCase {
  const char* Path;
  std::string Body;
  int64_t Announced;  // the work-begin count
};

class HttpClientBody : public testing::TestWithParam<TBodyCase> {};

TEST_P(HttpClientBody, WritesTheBodyWithWorkEvents) {
  REQUIRE_HTTP_TEST_SERVER();
  const TBodyCase& c = GetParam();
  TIdHTTP http;
  TWorkLog log(http);
  EXPECT_EQ(Fetch(http, c.Path), c.Body);
  EXPECT_EQ(http.ResponseCode, 200);
  ASSERT_GE(log.Events.size(), 2u);
  EXPECT_EQ(log.Events.front().Kind, 'B');
  EXPECT_EQ(log.Events.front().Value, c.Announced);
  EXPECT_EQ(log.Events.back().Kind, 'E');
  int64_t previous = 0;
  for (size_t i = 1; i + 1 < log.Events.size(); ++i) {
    EXPECT_EQ(log.Events[i].Kind, 'W');
    EXPECT_GT(log.Events[i].Value, previous);
    previous = log.Events[i].Value;
  }
  EXPECT_EQ(previous, static_cast<int64_t>(c.Body.size()));
  for (const auto& event : log.Events) EXPECT_EQ(event.Mode, wmRead);
}

const std::string CrLfPage = "19/06/2024\r\n<html>\r\n<body>Nouvelle version</body>\r\n</html>\r\n";

INSTANTIATE_TEST_SUITE_P(Replies, HttpClientBody,
                         testing::Values(TBodyCase{"/page/crlf", CrLfPage, static_cast<int64_t>(CrLfPage.size())},
                                         TBodyCase{"/page/empty", "", 0},
                                         TBodyCase{"/chunked", "19/06/2024\r\n<html></>", 0},
                                         TBodyCase{"/close", "19/06/2024\r\nfin", 0}));

TEST(HttpClient, LargeBodyArrivesWhole) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdHTTP http;
  TWorkLog log(http);
  const std::string body = Fetch(http, "/big");
  ASSERT_EQ(body.size(), 300000u);
  for (size_t i = 0; i < body.size(); i += 997) ASSERT_EQ(static_cast<unsigned char>(body[i]), i % 251) << i;
  EXPECT_EQ(log.Events.front().Value, 300000);
  EXPECT_EQ(log.Events[log.Events.size() - 2].Value, 300000);
}

TEST(HttpClient, SendsTheRequestHead) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdHTTP http;
  const std::string head = Fetch(http, "/echo");
  const std::string port = std::to_string(THttpTestServer::Port());
  const std::vector<std::string> lines = {"GET /echo HTTP/1.1\r\n", "Host: 127.0.0.1:" + port + "\r\n",
                                          "Accept: text/html, */*\r\n", "Content-Type: text/html\r\n",
                                          "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"};
  for (const std::string& line : lines)
    EXPECT_NE(head.find(line), std::string::npos) << line << " missing in\n" << head;
  EXPECT_EQ(head.find("Cookie:"), std::string::npos);
}

TEST(HttpClient, SendsCookiesBackToTheSameHostOnly) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdHTTP http;
  EXPECT_EQ(Fetch(http, "/setcookie"), "ok");
  EXPECT_NE(Fetch(http, "/echo").find("\r\nCookie: session=abc123; lang=fr\r\n"), std::string::npos);

  TMemoryStream otherHost;
  http.Get("http://localhost:" + std::to_string(THttpTestServer::Port()) + "/echo", otherHost);
  EXPECT_EQ(Contents(otherHost).find("Cookie:"), std::string::npos);

  TIdHTTP otherClient;
  EXPECT_EQ(Fetch(otherClient, "/echo").find("Cookie:"), std::string::npos);

  Fetch(http, "/dropcookie");
  EXPECT_NE(Fetch(http, "/echo").find("\r\nCookie: lang=fr\r\n"), std::string::npos);
}

constexpr int64_t OneMiB = 1 << 20;

struct TBoundCase {
  const char* Name;
  const char* Path;
  int64_t Size;  // the body's, or -1: over the bound of one MiB
};

class HttpClientBound : public testing::TestWithParam<TBoundCase> {};

TEST_P(HttpClientBound, ABodyOverTheBoundFailsInTheNetworkLayer) {
  REQUIRE_HTTP_TEST_SERVER();
  const TBoundCase& c = GetParam();
  TIdHTTP http;
  TWorkLog log(http);
  TMemoryStream page;
  if (c.Size < 0) {
    EXPECT_THROW(http.Get(THttpTestServer::Url(c.Path), page, OneMiB), EIdException);
    EXPECT_LE(page.Size(), OneMiB);
  } else {
    http.Get(THttpTestServer::Url(c.Path), page, OneMiB);
    EXPECT_EQ(page.Size(), c.Size);
    EXPECT_EQ(page.Position(), c.Size);
    EXPECT_EQ(Contents(page).substr(0, 10), "19/06/2024");
    EXPECT_EQ(Contents(page).find('\0'), std::string::npos);
  }
  if (!log.Events.empty()) {
    EXPECT_EQ(log.Events.back().Kind, 'E');
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, HttpClientBound,
                         testing::Values(TBoundCase{"AnnouncedAtTheBound", "/page/sized?1048576", OneMiB},
                                         TBoundCase{"AnnouncedOverTheBound", "/page/sized?1048577", -1},
                                         TBoundCase{"ChunkedAtTheBound", "/page/sizedchunked?1048576", OneMiB},
                                         TBoundCase{"ChunkedOverTheBound", "/page/sizedchunked?1048577", -1},
                                         TBoundCase{"EndlessLength", "/endless/length", -1},
                                         TBoundCase{"EndlessChunked", "/endless/chunked", -1},
                                         TBoundCase{"EndlessUntilClose", "/endless/close", -1}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(HttpClient, ABoundedBodyGoesAfterWhatTheStreamHeld) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdHTTP http;
  TMemoryStream page;
  page.WriteBuffer("abc", 3);
  http.Get(THttpTestServer::Url("/close"), page, OneMiB);
  EXPECT_EQ(Contents(page), "abc19/06/2024\r\nfin");
  EXPECT_EQ(page.Position(), 18);
}

// A server that closes before the announced length has sent only part of the resource: the
// transfer fails, whatever the bound.
TEST(HttpClient, ABodyCutShortOfItsLengthFails) {
  REQUIRE_HTTP_TEST_SERVER();
  for (const int64_t bound : {int64_t(-1), OneMiB}) {
    TIdHTTP http;
    TMemoryStream page;
    try {
      bound < 0 ? http.Get(THttpTestServer::Url("/short"), page)
                : http.Get(THttpTestServer::Url("/short"), page, bound);
      ADD_FAILURE() << "a cut body was taken whole";
    } catch (const EIdException& failure) {
      EXPECT_EQ(failure.Message, "Connexion fermée avant la fin de la réponse.");
    }
  }
}

struct TStatusCase {
  const char* Path;
  int Code;
  const char* StatusLine;
};

class HttpClientStatus : public testing::TestWithParam<TStatusCase> {};

TEST_P(HttpClientStatus, FailsWithTheStatusLineAndWritesNothing) {
  REQUIRE_HTTP_TEST_SERVER();
  const TStatusCase& c = GetParam();
  TIdHTTP http;
  TMemoryStream page;
  try {
    http.Get(THttpTestServer::Url(c.Path), page);
    FAIL() << c.Path << " succeeded";
  } catch (const EIdHTTPProtocolException& e) {
    EXPECT_EQ(e.Message, c.StatusLine);
    EXPECT_EQ(e.ErrorCode, c.Code);
  }
  EXPECT_EQ(page.Size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, HttpClientStatus,
                         testing::Values(TStatusCase{"/status/404", 404, "HTTP/1.1 404 Not Found"},
                                         TStatusCase{"/redirect", 301, "HTTP/1.1 301 Moved Permanently"}));

TEST(HttpClient, BrokenRepliesFailInTheNetworkLayer) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdHTTP http;
  for (const char* path : {"/garbage", "/dropped", "/badlength"}) {
    TMemoryStream page;
    EXPECT_THROW(http.Get(THttpTestServer::Url(path), page), EIdException) << path;
    EXPECT_EQ(page.Size(), 0) << path;
  }
}

TEST(HttpClient, RefusedConnectionGivesTheSocketErrorNumber) {
#ifdef _WIN32
  const int refused = 10061;
#else
  const int refused = ECONNREFUSED;
#endif
  TIdHTTP http;
  TMemoryStream page;
  try {
    http.Get("http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/", page);
    FAIL() << "connected";
  } catch (const EIdSocketError& e) {
    EXPECT_EQ(e.LastError, refused);
    const std::string prefix = "Erreur de socket # " + std::to_string(refused) + "\r\n";
    EXPECT_EQ(e.Message.substr(0, prefix.size()), prefix);
    EXPECT_GT(e.Message.size(), prefix.size());
  }
}

TEST(HttpClient, UnknownHostIsItsOwnFailure) {
  TIdHTTP http;
  TMemoryStream page;
  EXPECT_THROW(http.Get("http://nonexistent.invalid/", page), EIdHostNotFound);
}

// A loopback listener that accepts nothing, its backlog filled: further connects stay pending.
class TFullListener {
public:
  TFullListener() {
    socketapi::Startup();
    Listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(Listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(Listener, 0);
    socklen_t length = sizeof address;
    getsockname(Listener, reinterpret_cast<sockaddr*>(&address), &length);
    Port = ntohs(address.sin_port);
    for (int i = 0; i < 8 && !Full; ++i) {
      SocketHandle filler = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
      socketapi::SetNonBlocking(filler);
      connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
      Fillers.push_back(filler);
      Full = socketapi::WaitReady(filler, true, 300) == 0;
    }
  }
  ~TFullListener() {
    for (SocketHandle filler : Fillers) socketapi::Close(filler);
    socketapi::Close(Listener);
  }
  SocketHandle Listener;
  std::vector<SocketHandle> Fillers;
  uint16_t Port = 0;
  bool Full = false;
};

TEST(HttpAntiFreeze, ConnectTimesOutPumpingAllTheWhile) {
  TFullListener listener;
  if (!listener.Full) GTEST_SKIP() << "this system accepts loopback connections beyond the backlog";
  TIdAntiFreeze antiFreeze;
  int pumps = 0;
  antiFreeze.OnPump = [&] { ++pumps; };
  TIdHTTP http;
  http.ConnectTimeout = 1000;
  TMemoryStream page;
  try {
    http.Get("http://127.0.0.1:" + std::to_string(listener.Port) + "/", page);
    FAIL() << "connected";
  } catch (const EIdConnectTimeout& e) {
    EXPECT_EQ(e.Message, "Délai de connexion.");
  }
  // One second in slices of an eighth.
  EXPECT_GE(pumps, 4);
  EXPECT_LE(pumps, 9);
}

TEST(HttpClient, RefusesWhatIsNotAnHttpUrl) {
  TIdHTTP http;
  TMemoryStream page;
  for (const char* url : {"ftp://127.0.0.1/", "http://", "http://:80/", "http://127.0.0.1:0/",
                          "http://127.0.0.1:65536/", "http://127.0.0.1:8o/", "http://user@127.0.0.1/", "127.0.0.1/page",
                          "https://", "https://:443/", "https://user:secret@127.0.0.1/", "httpss://127.0.0.1/"}) {
    try {
      http.Get(url, page);
      ADD_FAILURE() << url;
    } catch (const EIdException& e) {
      EXPECT_EQ(e.Message, std::string("Adresse incorrecte : ") + url);
    }
  }
}

// A stream that refuses every byte, as a full disk does.
class TFullStream : public TMemoryStream {
public:
  int64_t Write(const void*, int64_t) override { return 0; }
};

TEST(HttpClient, StreamFailurePassesThroughAndEndsTheWork) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdHTTP http;
  TWorkLog log(http);
  TFullStream full;
  EXPECT_THROW(http.Get(THttpTestServer::Url("/page/crlf"), full), EWriteError);
  ASSERT_FALSE(log.Events.empty());
  EXPECT_EQ(log.Events.back().Kind, 'E');
}

TEST(HttpAntiFreeze, PumpsWhileTheServerIsSilent) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdAntiFreeze antiFreeze;
  int pumps = 0;
  antiFreeze.OnPump = [&] { ++pumps; };
  TIdHTTP http;
  EXPECT_EQ(Fetch(http, "/slow"), "19/06/2024\r\n");
  // Two seconds of silence in slices of a quarter of a second.
  EXPECT_GE(pumps, 4);
  EXPECT_LE(pumps, 9);
}

// The window is closed during a pump of a wait: the wait is abandoned, and nothing more pumped.
TEST(HttpAntiFreeze, AnEndingApplicationAbandonsTheWait) {
  REQUIRE_HTTP_TEST_SERVER();
  for (const char* path : {"/silent", "/stall"}) {
    TIdAntiFreeze antiFreeze;
    int pumps = 0;
    antiFreeze.OnPump = [&] { ++pumps; };
    antiFreeze.OnQueryEnd = [&] { return pumps >= 2; };
    TIdHTTP http;
    TWorkLog log(http);
    TMemoryStream page;
    EXPECT_THROW(http.Get(THttpTestServer::Url(path), page), EIdTransferAbandoned) << path;
    EXPECT_EQ(pumps, 2) << path;
    if (!log.Events.empty()) {
      EXPECT_EQ(log.Events.back().Kind, 'E') << path;
    }
  }
}

TEST(HttpAntiFreeze, AnEndingApplicationAbandonsAPendingConnect) {
  TFullListener listener;
  if (!listener.Full) GTEST_SKIP() << "this system accepts loopback connections beyond the backlog";
  TIdAntiFreeze antiFreeze;
  int pumps = 0;
  antiFreeze.OnPump = [&] { ++pumps; };
  antiFreeze.OnQueryEnd = [&] { return pumps >= 2; };
  TIdHTTP http;
  TMemoryStream page;
  EXPECT_THROW(http.Get("http://127.0.0.1:" + std::to_string(listener.Port) + "/", page), EIdTransferAbandoned);
  EXPECT_EQ(pumps, 2);
}

TEST(HttpAntiFreeze, AnEndedApplicationStartsNoTransfer) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdAntiFreeze antiFreeze;
  antiFreeze.OnQueryEnd = [] { return true; };
  TIdHTTP http;
  TMemoryStream page;
  EXPECT_THROW(http.Get(THttpTestServer::Url("/page/crlf"), page), EIdTransferAbandoned);
  EXPECT_EQ(page.Size(), 0);
}

TEST(HttpAntiFreeze, PumpsNothingWhenInactiveOrUnset) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdAntiFreeze antiFreeze;
  TIdHTTP http;
  EXPECT_EQ(Fetch(http, "/slow"), "19/06/2024\r\n");  // no pump set: waits all the same
  int pumps = 0;
  antiFreeze.OnPump = [&] { ++pumps; };
  antiFreeze.Active = false;
  EXPECT_EQ(Fetch(http, "/slow"), "19/06/2024\r\n");
  EXPECT_EQ(pumps, 0);
}

TEST(HttpAntiFreeze, OnlyOneExists) {
  TIdAntiFreeze first;
  EXPECT_THROW(TIdAntiFreeze second, Exception);
  EXPECT_EQ(TIdAntiFreeze::Current(), &first);
}

}  // namespace

namespace {

std::string FetchFollowing(const std::string& Path) {
  TIdHTTP http;
  http.HandleRedirects = true;
  return Fetch(http, Path);
}

TEST(HttpRedirects, FollowedForEveryRedirectStatusAndForm) {
  REQUIRE_HTTP_TEST_SERVER();
  const std::string port = std::to_string(THttpTestServer::Port());
  const std::vector<std::string> paths = {"/goto?301&/page/crlf", "/goto?302&page/crlf",
                                          "/goto?303&" + THttpTestServer::Url("/page/crlf"),
                                          "/goto?307&//127.0.0.1:" + port + "/page/crlf", "/goto?308&/page/crlf",
                                          "/hops?5"};
  for (const std::string& path : paths) EXPECT_EQ(FetchFollowing(path), CrLfPage) << path;
}

TEST(HttpRedirects, NotFollowedUnlessAsked) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdHTTP http;
  try {
    Fetch(http, "/goto?302&/page/crlf");
    FAIL() << "followed";
  } catch (const EIdHTTPProtocolException& e) {
    EXPECT_EQ(e.ErrorCode, 302);
  }
}

TEST(HttpRedirects, EndlessOrForeignRedirectsFail) {
  REQUIRE_HTTP_TEST_SERVER();
  const std::pair<const char*, const char*> cases[] = {
      {"/hops?6", "Trop de redirections : plus de 5."},
      {"/goto?302&ftp://127.0.0.1/page", "Adresse incorrecte : ftp://127.0.0.1/page"},
      {"/goto?301&mailto:maj@velanto.fr", "Adresse incorrecte : mailto:maj@velanto.fr"},
  };
  for (const auto& [path, message] : cases) {
    try {
      FetchFollowing(path);
      ADD_FAILURE() << path;
    } catch (const EIdException& e) {
      EXPECT_EQ(e.Message, message) << path;
    }
  }
}

}  // namespace
