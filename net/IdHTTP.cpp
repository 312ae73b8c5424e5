// One GET: the request, the reply head and body, cookies and the work events.
#include "net/IdHTTP.h"

#include <algorithm>
#include <memory>

#include "net/HttpExchange.h"
#include "net/ReplyBody.h"

namespace {

constexpr int64_t Unlimited = std::numeric_limits<int64_t>::max();

bool IsRedirect(int Code) { return Code == 301 || Code == 302 || Code == 303 || Code == 307 || Code == 308; }

[[noreturn]] void RaiseTooLong(int64_t MaxSize) {
  throw EIdException("Réponse HTTP trop longue : plus de " + std::to_string(MaxSize) + " octets.");
}

// A bounded body of announced length gets its room in the stream at once, so the stream never
// holds more than the body while it grows; GiveBack cuts off the room that no byte filled.
class TStreamRoom {
public:
  TStreamRoom(TStream& Stream, const TBodyFraming& Framing, int64_t MaxSize)
      : Stream(Stream), Start(Stream.Position()), OldSize(Stream.Size()) {
    Reserved = MaxSize != Unlimited && Framing.Kind == TBodyFraming::bkLength && Start + Framing.Length > OldSize;
    if (!Reserved) return;
    Stream.SetSize(Start + Framing.Length);
    Stream.SetPosition(Start);
  }

  void GiveBack() {
    if (!Reserved) return;
    Reserved = false;
    const int64_t end = Stream.Position();
    if (end < Stream.Size()) Stream.SetSize(std::max(OldSize, end));
    Stream.SetPosition(end);
  }

private:
  TStream& Stream;
  int64_t Start;
  int64_t OldSize;
  bool Reserved = false;
};

}  // namespace

void TIdHTTP::Get(const std::string& URL, TStream& Stream) { Get(URL, Stream, Unlimited); }

void TIdHTTP::Get(const std::string& URL, TStream& Stream, int64_t MaxSize) {
  const std::unique_ptr<THttpExchange> reply = Open(ParseUrl(URL));
  const TReplyHead& head = reply->Head;
  if (head.Code < 200 || head.Code > 299) throw EIdHTTPProtocolException(head.Code, head.StatusLine);
  ReadInto(reply->Reader, BodyFraming(head), Stream, MaxSize);
}

std::string TIdHTTP::RequestFields(const TUrl& Url) const {
  std::string fields = "Accept: " + Accept + "\r\n";
  fields += "Content-Type: " + ContentType + "\r\n";
  fields += "User-Agent: " + UserAgent + "\r\n";
  const std::string cookie = Cookies.Header(Url.Host);
  if (!cookie.empty()) fields += "Cookie: " + cookie + "\r\n";
  return fields;
}

std::unique_ptr<THttpExchange> TIdHTTP::Open(TUrl Url) {
  ResponseCode = 0;
  ResponseText.clear();
  for (int hops = 0;; ++hops) {
    const TConnectOptions options{ConnectTimeout, RootCertFile, UseSystemProxy ? SystemProxyFor(Url) : std::nullopt};
    auto reply = std::make_unique<THttpExchange>(Url, RequestFields(Url), options);
    const TReplyHead& head = reply->Head;
    ResponseCode = head.Code;
    ResponseText = head.StatusLine;
    for (const std::string& setCookie : head.Values("Set-Cookie")) Cookies.Store(Url.Host, setCookie);
    const std::vector<std::string> location = head.Values("Location");
    if (!HandleRedirects || !IsRedirect(head.Code) || location.empty()) return reply;
    if (hops == RedirectMaximum)
      throw EIdException("Trop de redirections : plus de " + std::to_string(RedirectMaximum) + ".");
    const TUrl next = ResolveUrl(Url, location.front());
    if (Url.Secure && !next.Secure)
      throw EIdException("Redirection refusée de HTTPS vers HTTP : " + location.front().substr(0, 200));
    Url = next;
  }
}

void TIdHTTP::ReadInto(TReplyReader& Reader, const TBodyFraming& Framing, TStream& Stream, int64_t MaxSize) {
  if (Framing.Kind == TBodyFraming::bkLength && Framing.Length > MaxSize) RaiseTooLong(MaxSize);
  TStreamRoom room(Stream, Framing, MaxSize);
  if (OnWorkBegin) OnWorkBegin(this, wmRead, Framing.Kind == TBodyFraming::bkLength ? Framing.Length : 0);
  int64_t received = 0;
  try {
    ReadBody(Reader, Framing, [&](const char* Data, size_t Count) {
      if (static_cast<int64_t>(Count) > MaxSize - received) RaiseTooLong(MaxSize);
      Stream.WriteBuffer(Data, static_cast<int64_t>(Count));
      received += static_cast<int64_t>(Count);
      if (OnWork) OnWork(this, wmRead, received);
    });
    room.GiveBack();
  } catch (...) {
    try {
      room.GiveBack();
    } catch (const EStreamError&) {
      // The first failure is the one to report.
    }
    if (OnWorkEnd) OnWorkEnd(this, wmRead);
    throw;
  }
  if (OnWorkEnd) OnWorkEnd(this, wmRead);
}
