// The settings given to the build (VELANTO_UPDATE_URL or VELANTO_UPDATE_HOST,
// VELANTO_TEST_ROOT_CA, VELANTO_RELEASE_PUBLIC_KEY, VELANTO_TARGET_WATCH_MS), read from nowhere else.
#include "app/BuildSettings.h"

TBuildSettings ThisBuildSettings() {
  TBuildSettings build;
  build.Site.FromUpdateUrl = VELANTO_UPDATE_URL[0] != '\0';
  build.Site.BaseUrl =
      build.Site.FromUpdateUrl ? VELANTO_UPDATE_URL : std::string("http://") + VELANTO_UPDATE_HOST + "/";
  build.Site.RootCertFile = VELANTO_TEST_ROOT_CA;
  build.ReleasePublicKey = VELANTO_RELEASE_PUBLIC_KEY;
  build.TargetWatchMs = VELANTO_TARGET_WATCH_MS;
  return build;
}
