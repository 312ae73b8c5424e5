// One archive download as the updater makes it: GET URL into the file FILE, with the
// anti-freeze in force and a progress count on every work event; prints the bytes received.
// usage: http_download URL FILE   (bench/http_download.sh times it against curl)
#include <cstdio>

#include "net/IdAntiFreeze.h"
#include "net/IdHTTP.h"
#include "platform/FileStream.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s URL FILE\n", argv[0]);
    return 2;
  }
  TIdAntiFreeze antiFreeze;
  antiFreeze.OnPump = [] {};
  antiFreeze.OnQueryEnd = [] { return false; };
  TIdHTTP http;
  int64_t position = 0;
  http.OnWork = [&](TObject*, TWorkMode, int64_t Count) { position = Count; };
  try {
    TFileStream file(argv[2], fmCreate);
    http.Get(argv[1], file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("%lld bytes\n", static_cast<long long>(position));
  return 0;
}
