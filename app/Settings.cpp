// Where the update comes from and where it goes, derived from the updater's own location.
#include "app/Settings.h"

#include "platform/Paths.h"

std::string TargetDisplayNameOf(const std::string& ExeName) { return ChangeFileExt(ExeName, ""); }

TUpdateSite BuiltInUpdateSite() {
  TUpdateSite site;
  site.FromUpdateUrl = VELANTO_UPDATE_URL[0] != '\0';
  site.BaseUrl = site.FromUpdateUrl ? VELANTO_UPDATE_URL : std::string("http://") + VELANTO_UPDATE_HOST + "/";
  site.RootCertFile = VELANTO_TEST_ROOT_CA;
  return site;
}

TUpdateSettings MakeUpdateSettings(const std::string& ExecutablePath, const TUpdateSite& Site) {
  TUpdateSettings s;
  s.UpdaterFolder = ExtractFilePath(ExecutablePath);
  s.TargetExeName = ReleaseTargetExeName;
  s.ArchiveName = ReleaseArchiveName;
  s.ArchivePath = s.UpdaterFolder + s.ArchiveName;
  s.VersionPageUrl = Site.BaseUrl + (VersionPagePath + 1);
  s.ArchiveUrl = Site.BaseUrl + (ArchiveFolderPath + 1) + s.ArchiveName;
  s.TargetDisplayName = TargetDisplayNameOf(s.TargetExeName);
  s.ReleasePublicKey = VELANTO_RELEASE_PUBLIC_KEY;
  s.Site = Site;
  return s;
}
