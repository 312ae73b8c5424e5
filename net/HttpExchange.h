// One request on a connection of its own, up to the head of its reply.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "net/Proxy.h"
#include "net/ReplyHead.h"
#include "net/ReplyReader.h"
#include "net/Socket.h"
#include "net/TlsSession.h"
#include "net/Url.h"

// How a connection is made.
struct TConnectOptions {
  unsigned TimeoutMs = 120000;
  unsigned ReadTimeoutMs = 0;  // silence that ends a transfer; 0: none
  std::string RootCertFile;    // trusted besides the system's roots (test builds)
  std::optional<TProxy> Proxy;
};

// Connects to Url's server (in TLS for https; through the proxy when there is one, in a CONNECT
// tunnel for https), sends a GET with the header Fields (each ending with CR LF) and reads the
// reply's head; the body is then read from Reader. A proxy's 407 raises EIdProxyAuthentication.
class THttpExchange {
public:
  THttpExchange(const TUrl& Url, const std::string& Fields, const TConnectOptions& Options);
  THttpExchange(const THttpExchange&) = delete;
  THttpExchange& operator=(const THttpExchange&) = delete;

private:
  TSocket Socket;
  std::unique_ptr<TTlsSession> Tls;

public:
  TReplyReader Reader;
  TReplyHead Head;
};
