// Connecting (directly or through a proxy), wrapping in TLS when the address asks for it,
// sending the request, reading the head.
#include "net/HttpExchange.h"

#include "net/IdException.h"

namespace {

std::string ProxyAuthorization(const std::optional<TProxy>& Proxy) {
  if (!Proxy || Proxy->User.empty()) return "";
  return "Proxy-Authorization: " + Proxy->Authorization() + "\r\n";
}

// Before a tunnel exists only the proxy can answer, so a 401 is its refusal too (tinyproxy
// answers wrong credentials so).
[[noreturn]] void RaiseProxyRefusal(const TProxy& Proxy, const TReplyHead& Head) {
  if (Head.Code == 407 || Head.Code == 401) throw EIdProxyAuthentication(Proxy.Name(), !Proxy.User.empty());
  throw EIdHTTPProtocolException(Head.Code, Head.StatusLine);
}

// Asks the proxy for a tunnel to Url's server; the socket then carries the TLS session.
void OpenTunnel(TSocket& Socket, const TUrl& Url, const TProxy& Proxy) {
  Socket.SendAll("CONNECT " + Url.Host + ":" + std::to_string(Url.Port) + " HTTP/1.1\r\nHost: " + Url.Host + ":" +
                 std::to_string(Url.Port) + "\r\n" + ProxyAuthorization(Proxy) + "\r\n");
  // The server says nothing before the client's first TLS record: nothing past the head is read.
  TReplyReader reader([&Socket](char* Buffer, size_t Count) { return Socket.Receive(Buffer, Count); });
  const TReplyHead head = ReadReplyHead(reader);
  if (head.Code < 200 || head.Code > 299) RaiseProxyRefusal(Proxy, head);
}

}  // namespace

THttpExchange::THttpExchange(const TUrl& Url, const std::string& Fields, const TConnectOptions& Options)
    : Socket(Options.Proxy ? Options.Proxy->Host : Url.Host, Options.Proxy ? Options.Proxy->Port : Url.Port,
             Options.TimeoutMs),
      Reader([this](char* Buffer, size_t Count) {
        return Tls ? Tls->Receive(Buffer, Count) : Socket.Receive(Buffer, Count);
      }) {
  Socket.ReadTimeoutMs = Options.ReadTimeoutMs;
  const bool viaProxy = Options.Proxy && !Url.Secure;
  if (Options.Proxy && Url.Secure) OpenTunnel(Socket, Url, *Options.Proxy);
  if (Url.Secure) Tls = std::make_unique<TTlsSession>(Socket, Url.Host, Options.RootCertFile);
  // Through a proxy a plain request names the whole address.
  const std::string target = viaProxy ? "http://" + Url.Authority() + Url.Document : Url.Document;
  std::string request = "GET " + target + " HTTP/1.1\r\nHost: " + Url.Authority() + "\r\n" + Fields;
  if (viaProxy) request += ProxyAuthorization(Options.Proxy);
  request += "\r\n";
  if (Tls)
    Tls->SendAll(request);
  else
    Socket.SendAll(request);
  Head = ReadReplyHead(Reader);
  if (viaProxy && Head.Code == 407) RaiseProxyRefusal(*Options.Proxy, Head);
}
