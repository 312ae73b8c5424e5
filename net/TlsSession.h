// HTTPS: a TLS session over the project's own socket, with the platform's TLS and trust store.
#pragma once
#include <memory>
#include <string>

#include "net/Connection.h"

// TLS 1.2 or later over an open connection, the server's certificate verified against the
// system's roots (and RootCertFile, a PEM file a test build trusts besides them) for Host. A
// certificate that does not verify raises EIdServerNotVerified before any byte is sent; any
// other failure of the session raises EIdTLSFailure. There is no fallback to plain text.
class TTlsSession : public TConnection {
public:
  TTlsSession(TConnection& Transport, const std::string& Host, const std::string& RootCertFile);
  ~TTlsSession() override;
  TTlsSession(const TTlsSession&) = delete;
  TTlsSession& operator=(const TTlsSession&) = delete;

  void SendAll(const std::string& Data) override;
  size_t Receive(void* Buffer, size_t Count) override;

  struct TState;  // the platform's session, defined by its half

private:
  std::unique_ptr<TState> State;
};
