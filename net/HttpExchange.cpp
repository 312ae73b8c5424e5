// Connecting, wrapping in TLS when the address asks for it, sending the request, reading the head.
#include "net/HttpExchange.h"

THttpExchange::THttpExchange(const TUrl& Url, const std::string& Request, const TConnectOptions& Options)
    : Socket(Url.Host, Url.Port, Options.TimeoutMs),
      Tls(Url.Secure ? std::make_unique<TTlsSession>(Socket, Url.Host, Options.RootCertFile) : nullptr),
      Reader([this](char* Buffer, size_t Count) {
        return Tls ? Tls->Receive(Buffer, Count) : Socket.Receive(Buffer, Count);
      }) {
  if (Tls)
    Tls->SendAll(Request);
  else
    Socket.SendAll(Request);
  Head = ReadReplyHead(Reader);
}
