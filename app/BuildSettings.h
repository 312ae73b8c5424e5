// What one build of the updater fixes: where releases come from, whose signature they need, and
// how long a restarted program is watched.
#pragma once
#include <string>

// Where the build fetches its updates from.
struct TUpdateSite {
  // Ends with "/"; the page and archive paths follow it without their own first "/".
  std::string BaseUrl;
  // Built with an update URL: the client may use HTTPS, follow redirects and go through a proxy,
  // and a cut download resumes. Without one, the build is plain HTTP to its host as specified.
  bool FromUpdateUrl = false;
  // A PEM root certificate file trusted besides the system's: test builds only.
  std::string RootCertFile;
};

struct TBuildSettings {
  TUpdateSite Site;
  std::string ReleasePublicKey;  // raw Ed25519 key in hexadecimal; empty: releases are not checked
  unsigned TargetWatchMs = 0;
};

// This program's settings. The shipped updater has them compiled in (BuiltInSettings.cpp); the
// updater of the end-to-end tests, which run many servers side by side, defines its own.
TBuildSettings ThisBuildSettings();
