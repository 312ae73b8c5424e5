// One GET: the request, the reply head and body, cookies and the work events.
#include "net/IdHTTP.h"

#include <algorithm>
#include <memory>

#include "net/ContentRange.h"
#include "net/HttpExchange.h"
#include "net/IdAntiFreeze.h"
#include "net/PartialDownload.h"
#include "net/ReplyBody.h"
#include "platform/DateTime.h"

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

// Failures of the link rather than of the server's answer: worth another try.
bool IsDroppedConnection(const EIdException& Failure) {
  return dynamic_cast<const EIdConnectionCut*>(&Failure) || dynamic_cast<const EIdReadTimeout*>(&Failure) ||
         dynamic_cast<const EIdConnClosedGracefully*>(&Failure) || dynamic_cast<const EIdSocketError*>(&Failure) ||
         dynamic_cast<const EIdConnectTimeout*>(&Failure);
}

// Waits before a retry, the window pumped and its closing heard all the while.
void PauseBeforeRetry(unsigned Ms) {
  constexpr unsigned SliceMs = 50;
  for (unsigned waited = 0; waited < Ms; waited += SliceMs) {
    if (TIdAntiFreeze* antiFreeze = TIdAntiFreeze::Current()) antiFreeze->Idle();
    SleepMs(std::min(SliceMs, Ms - waited));
  }
}

// What a kept part may be resumed on: a strong ETag (a weak one is never a match for If-Range),
// or where AllowWeak says so, the Last-Modified date. Empty when there is none.
std::string ResumeValidator(const TReplyHead& Head, bool AllowWeak) {
  const std::vector<std::string> tags = Head.Values("ETag");
  if (tags.size() == 1 && IsStrongETag(tags[0])) return tags[0];
  const std::vector<std::string> dates = Head.Values("Last-Modified");
  return AllowWeak && dates.size() == 1 ? dates[0] : "";
}

std::string RangeFields(const TPartialDownload& Part) {
  return "Range: bytes=" + std::to_string(Part.Size()) + "-\r\nIf-Range: " + Part.Validator() + "\r\n";
}

// Whether a 206 carries exactly the rest asked for: of the resource the part was kept for (the
// same validator, which a server that ignores If-Range, or a cache, would not give back), from the
// part's end to the end of its Complete length, in one range of that announced length (or up to
// the close, which then must come no sooner). Framing is then the rest's.
bool CarriesTheRest(const TReplyHead& Head, const TPartialDownload& Part, bool AllowWeak, TBodyFraming& Framing) {
  if (ResumeValidator(Head, AllowWeak) != Part.Validator()) return false;
  const int64_t offset = Part.Size(), complete = Part.Complete();
  const std::vector<std::string> ranges = Head.Values("Content-Range");
  if (ranges.size() != 1) return false;
  TContentRange range;
  try {
    range = ParseContentRange(ranges.front());
    Framing = BodyFraming(Head);
  } catch (const EIdException&) {
    return false;
  }
  const int64_t rest = complete - offset;
  if (range.First != offset || range.Last != complete - 1 || range.Complete != complete) return false;
  if (Framing.Kind == TBodyFraming::bkClose) Framing = {TBodyFraming::bkLength, rest};
  return Framing.Kind == TBodyFraming::bkLength && Framing.Length == rest;
}

}  // namespace

// One Get's state across its tries.
struct TIdHTTP::TTransfer {
  TTransfer(TStream& AStream, int64_t AMaxSize, const std::string& Folder, const std::string& URL, bool AllowWeak)
      : Stream(AStream), Start(AStream.Position()), MaxSize(AMaxSize), Part(Folder, URL, AllowWeak) {}

  TStream& Stream;
  const int64_t Start;  // where the body begins in Stream
  const int64_t MaxSize;
  TPartialDownload Part;
  int64_t Written = 0;  // body bytes in Stream
  bool Begun = false;   // OnWorkBegin has fired
};

void TIdHTTP::Get(const std::string& URL, TStream& Stream) { Get(URL, Stream, Unlimited); }

void TIdHTTP::Get(const std::string& URL, TStream& Stream, int64_t MaxSize) {
  TTransfer transfer(Stream, MaxSize, ResumeFolder, URL, ResumeOnWeakValidator);
  try {
    for (int retries = 0;; ++retries) {
      try {
        Try(URL, transfer);
        break;
      } catch (const EIdException& failure) {
        if (retries >= RetryMaximum || !IsDroppedConnection(failure)) throw;
      }
      PauseBeforeRetry(RetryPauseMs << retries);
    }
  } catch (...) {
    if (transfer.Begun && OnWorkEnd) OnWorkEnd(this, wmRead);
    throw;
  }
  transfer.Part.Discard();
  if (OnWorkEnd) OnWorkEnd(this, wmRead);
}

void TIdHTTP::Try(const std::string& URL, TTransfer& Transfer) {
  TPartialDownload& part = Transfer.Part;
  const bool asking = part.Size() > 0;
  std::unique_ptr<THttpExchange> reply = Open(ParseUrl(URL), asking ? RangeFields(part) : "");
  const TReplyHead& head = reply->Head;
  TBodyFraming framing;
  int64_t offset = 0;
  if (asking && (head.Code == 206 || head.Code == 416)) {
    // A rest that does not fit what is kept, or a part the server cannot continue, is not
    // spliced on: the whole is asked for instead.
    if (head.Code == 416 || !CarriesTheRest(head, part, ResumeOnWeakValidator, framing)) {
      part.Discard();
      reply.reset();
      return Try(URL, Transfer);
    }
    offset = part.Size();
  } else {
    // A client that resumes knows a part from the whole: a part it did not ask for is not taken as one.
    const bool unaskedPart = head.Code == 206 && !ResumeFolder.empty();
    if (head.Code < 200 || head.Code > 299 || unaskedPart) {
      part.Discard();
      throw EIdHTTPProtocolException(head.Code, head.StatusLine);
    }
    framing = BodyFraming(head);
    part.Restart(ResumeValidator(head, ResumeOnWeakValidator),
                 framing.Kind == TBodyFraming::bkLength ? framing.Length : -1);
  }
  if (framing.Kind == TBodyFraming::bkLength && framing.Length > Transfer.MaxSize - offset) {
    part.Discard();  // a part of something too long would only fail again at the next try
    RaiseTooLong(Transfer.MaxSize);
  }
  if (!Transfer.Begun && OnWorkBegin)
    OnWorkBegin(this, wmRead, framing.Kind == TBodyFraming::bkLength ? offset + framing.Length : 0);
  Transfer.Begun = true;
  // The stream takes up where the kept part ends: what an earlier try wrote past it goes, what
  // only the part holds is copied in.
  TStream& stream = Transfer.Stream;
  if (Transfer.Written > offset) stream.SetSize(Transfer.Start + offset);
  stream.SetPosition(Transfer.Start + std::min(Transfer.Written, offset));
  part.CopyTo(stream, std::min(Transfer.Written, offset));
  if (Transfer.Written != offset && OnWork) OnWork(this, wmRead, offset);
  Transfer.Written = offset;
  ReadInto(reply->Reader, framing, Transfer, offset);
}

std::string TIdHTTP::RequestFields(const TUrl& Url) const {
  std::string fields = "Accept: " + Accept + "\r\n";
  fields += "Content-Type: " + ContentType + "\r\n";
  fields += "User-Agent: " + UserAgent + "\r\n";
  const std::string cookie = Cookies.Header(Url.Host);
  if (!cookie.empty()) fields += "Cookie: " + cookie + "\r\n";
  return fields;
}

std::unique_ptr<THttpExchange> TIdHTTP::Open(TUrl Url, const std::string& ExtraFields) {
  ResponseCode = 0;
  ResponseText.clear();
  for (int hops = 0;; ++hops) {
    const TConnectOptions options{ConnectTimeout, ReadTimeout, RootCertFile,
                                  UseSystemProxy ? SystemProxyFor(Url) : std::nullopt};
    auto reply = std::make_unique<THttpExchange>(Url, RequestFields(Url) + ExtraFields, options);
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

void TIdHTTP::ReadInto(TReplyReader& Reader, const TBodyFraming& Framing, TTransfer& Transfer, int64_t Offset) {
  TStreamRoom room(Transfer.Stream, Framing, Transfer.MaxSize);
  const int64_t roomLeft = Transfer.MaxSize - Offset;
  int64_t received = 0;
  try {
    ReadBody(Reader, Framing, [&](const char* Data, size_t Count) {
      if (static_cast<int64_t>(Count) > roomLeft - received) RaiseTooLong(Transfer.MaxSize);
      Transfer.Stream.WriteBuffer(Data, static_cast<int64_t>(Count));
      Transfer.Part.Append(Data, Count);
      received += static_cast<int64_t>(Count);
      Transfer.Written = Offset + received;
      if (OnWork) OnWork(this, wmRead, Transfer.Written);
    });
    room.GiveBack();
  } catch (...) {
    try {
      room.GiveBack();
    } catch (const EStreamError&) {
      // The first failure is the one to report.
    }
    throw;
  }
}
