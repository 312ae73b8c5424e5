// Where the update comes from and where it goes, derived from the updater's own location.
#include "app/Settings.h"

#include "platform/Paths.h"

std::string TargetDisplayNameOf(const std::string& ExeName) { return ChangeFileExt(ExeName, ""); }

TUpdateSettings MakeUpdateSettings(const std::string& ExecutablePath) {
  const std::string server = std::string("http://") + VELANTO_UPDATE_HOST;
  TUpdateSettings s;
  s.UpdaterFolder = ExtractFilePath(ExecutablePath);
  s.TargetExeName = ReleaseTargetExeName;
  s.ArchiveName = ReleaseArchiveName;
  s.ArchivePath = s.UpdaterFolder + s.ArchiveName;
  s.VersionPageUrl = server + VersionPagePath;
  s.ArchiveUrl = server + ArchiveFolderPath + s.ArchiveName;
  s.TargetDisplayName = TargetDisplayNameOf(s.TargetExeName);
  s.ReleasePublicKey = VELANTO_RELEASE_PUBLIC_KEY;
  return s;
}
