// The build settings of the end-to-end tests' updater, from its environment: VELANTO_TEST_UPDATE_URL
// (required: http://127.0.0.1:PORT/ for the specified plain client, or https://... with
// VELANTO_TEST_FROM_UPDATE_URL=1 for a build with an update URL), VELANTO_TEST_ROOT_CA,
// VELANTO_TEST_RELEASE_KEY and VELANTO_TEST_WATCH_MS (milliseconds; by default the shipped watch).
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/BuildSettings.h"

namespace {

std::string Variable(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? value : "";
}

}  // namespace

TBuildSettings ThisBuildSettings() {
  TBuildSettings build;
  build.Site.BaseUrl = Variable("VELANTO_TEST_UPDATE_URL");
  if (build.Site.BaseUrl.empty()) throw std::runtime_error("VELANTO_TEST_UPDATE_URL is not set");
  build.Site.FromUpdateUrl = Variable("VELANTO_TEST_FROM_UPDATE_URL") == "1";
  build.Site.RootCertFile = Variable("VELANTO_TEST_ROOT_CA");
  build.ReleasePublicKey = Variable("VELANTO_TEST_RELEASE_KEY");
  const std::string watch = Variable("VELANTO_TEST_WATCH_MS");
  build.TargetWatchMs = watch.empty() ? VELANTO_TARGET_WATCH_MS : std::stoul(watch);
  return build;
}
