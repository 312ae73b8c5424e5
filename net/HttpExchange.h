// One request on a connection of its own, up to the head of its reply.
#pragma once
#include <memory>
#include <string>

#include "net/ReplyHead.h"
#include "net/ReplyReader.h"
#include "net/Socket.h"
#include "net/TlsSession.h"
#include "net/Url.h"

// How a connection is made.
struct TConnectOptions {
  unsigned TimeoutMs = 120000;
  std::string RootCertFile;  // trusted besides the system's roots (test builds)
};

// Connects to Url's server (in TLS for https), sends Request and reads the reply's head; the
// body is then read from Reader.
class THttpExchange {
public:
  THttpExchange(const TUrl& Url, const std::string& Request, const TConnectOptions& Options);
  THttpExchange(const THttpExchange&) = delete;
  THttpExchange& operator=(const THttpExchange&) = delete;

private:
  TSocket Socket;
  std::unique_ptr<TTlsSession> Tls;

public:
  TReplyReader Reader;
  TReplyHead Head;
};
