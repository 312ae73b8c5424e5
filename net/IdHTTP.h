// The HTTP client the updater fetches the version page and the archive with.
#pragma once
#include <cstdint>
#include <limits>
#include <functional>
#include <memory>
#include <string>

#include "net/CookieJar.h"
#include "net/IdException.h"
#include "platform/Component.h"
#include "platform/Stream.h"

class TReplyReader;
class THttpExchange;
struct TBodyFraming;
struct TUrl;

enum TWorkMode { wmRead, wmWrite };

// HTTP/1.1 client for http:// and https://host[:port]/path URLs, https in TLS with the server's
// certificate verified. Redirects are followed only when HandleRedirects is set, and never from
// https to http; cookies set by a server are kept for the client's life and sent back to the
// same host.
class TIdHTTP : public TComponent {
public:
  explicit TIdHTTP(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  // Writes the reply body to Stream when the status is a success (2xx); otherwise raises one of
  // the EIdException kinds, a connection closed before the announced length included.
  void Get(const std::string& URL, TStream& Stream);
  // The same for a body that may not exceed MaxSize bytes: a longer one (announced or not)
  // fails in the network layer, so an endless reply cannot fill the memory.
  void Get(const std::string& URL, TStream& Stream, int64_t MaxSize);

  std::string Accept = "text/html, */*";
  std::string ContentType = "text/html";
  std::string UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
  unsigned ConnectTimeout = 120000;  // milliseconds
  // A PEM file of root certificates trusted besides the system's, for test builds; empty in
  // every other build.
  std::string RootCertFile;
  bool HandleRedirects = false;
  int RedirectMaximum = 5;  // redirects followed for one request
  // Goes through the proxy of the user's system settings (SystemProxyFor), where one is set.
  bool UseSystemProxy = false;
  // Where the part of a download cut short is kept, so that the next Get of the same URL asks
  // only for the rest (Range with If-Range) and starts whole again when the server answers 200
  // or the resource changed. A 206 must then carry the validator the part was kept on, and a 206
  // to a request without Range fails as an HTTP error rather than passing for the whole. Empty:
  // every Get starts whole, keeps nothing and takes any 2xx.
  std::string ResumeFolder;
  // A part is kept on a Last-Modified date too, not only on a strong ETag: for a caller that
  // checks the whole by other means (a signed length and digest).
  bool ResumeOnWeakValidator = false;
  unsigned ReadTimeout = 0;  // milliseconds of silence that drop a connection; 0: wait for ever
  // A dropped connection (cut, reset, silent) is tried again up to RetryMaximum times within one
  // Get, after a pause of RetryPauseMs doubled at each retry; the work goes on from where it was.
  int RetryMaximum = 0;
  unsigned RetryPauseMs = 1000;

  int ResponseCode = 0;
  std::string ResponseText;  // the last reply's status line

  std::function<void(TObject* Sender, TWorkMode AWorkMode, int64_t AWorkCountMax)> OnWorkBegin;
  std::function<void(TObject* Sender, TWorkMode AWorkMode, int64_t AWorkCount)> OnWork;
  std::function<void(TObject* Sender, TWorkMode AWorkMode)> OnWorkEnd;

private:
  struct TTransfer;

  std::string RequestFields(const TUrl& Url) const;
  // The reply to a GET of Url with the ExtraFields, after the redirects it may follow; its
  // status may be any.
  std::unique_ptr<THttpExchange> Open(TUrl Url, const std::string& ExtraFields);
  // One request of a Get: the rest of a kept part, or the whole.
  void Try(const std::string& URL, TTransfer& Transfer);
  void ReadInto(TReplyReader& Reader, const TBodyFraming& Framing, TTransfer& Transfer, int64_t Offset);

  TCookieJar Cookies;
};
