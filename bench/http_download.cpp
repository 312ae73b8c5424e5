// One archive download as the updater makes it: GET URL into the file FILE, with the
// anti-freeze in force and a progress count on every work event; prints the bytes received.
// usage: http_download [--root-ca PEM] [--resume-in FOLDER] URL FILE
//   --root-ca    trusts that root besides the system's, as a test build does (https)
//   --resume-in  keeps a cut download there and retries a dropped connection, as the updater
//                with an update URL does
// (bench/http_download.sh and bench/https_download.sh time it against curl,
// bench/resumed_download.sh counts what a resumed download fetches again)
#include <cstdio>
#include <cstring>

#include "net/IdAntiFreeze.h"
#include "net/IdHTTP.h"
#include "platform/FileStream.h"

int main(int argc, char** argv) {
  TIdHTTP http;
  int arg = 1;
  for (; arg + 1 < argc && argv[arg][0] == '-'; arg += 2) {
    if (std::strcmp(argv[arg], "--root-ca") == 0) {
      http.RootCertFile = argv[arg + 1];
    } else if (std::strcmp(argv[arg], "--resume-in") == 0) {
      http.ResumeFolder = argv[arg + 1];
      http.ReadTimeout = 30000;
      http.RetryMaximum = 3;
    } else {
      break;
    }
  }
  if (argc - arg != 2) {
    std::fprintf(stderr, "usage: %s [--root-ca PEM] [--resume-in FOLDER] URL FILE\n", argv[0]);
    return 2;
  }
  TIdAntiFreeze antiFreeze;
  antiFreeze.OnPump = [] {};
  antiFreeze.OnQueryEnd = [] { return false; };
  int64_t position = 0;
  http.OnWork = [&](TObject*, TWorkMode, int64_t Count) { position = Count; };
  try {
    TFileStream file(argv[arg + 1], fmCreate);
    http.Get(argv[arg], file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("%lld bytes\n", static_cast<long long>(position));
  return 0;
}
