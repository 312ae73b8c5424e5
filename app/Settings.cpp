// Where the update comes from and where it goes, derived from the updater's own location.
#include "app/Settings.h"

#include "platform/Paths.h"

// ChangeFileExt with an empty extension drops the extension: "velanto.exe" gives "velanto", the
// name the window's captions and texts show.
std::string TargetDisplayNameOf(const std::string& ExeName) { return ChangeFileExt(ExeName, ""); }

TUpdateSettings MakeUpdateSettings(const std::string& ExecutablePath, const TBuildSettings& Build) {
  TUpdateSettings s;
  s.UpdaterFolder = ExtractFilePath(ExecutablePath);
  s.TargetExeName = ReleaseTargetExeName;
  s.ArchiveName = ReleaseArchiveName;
  s.ArchivePath = s.UpdaterFolder + s.ArchiveName;
  s.ResumeFolder = s.UpdaterFolder + ResumeFolderName;
  // Adding 1 skips each path's leading "/", so BaseUrl is followed directly by
  // "velanto/update-as.html" here and by "rv/" plus the archive name below.
  s.VersionPageUrl = Build.Site.BaseUrl + (VersionPagePath + 1);
  s.ArchiveUrl = Build.Site.BaseUrl + (ArchiveFolderPath + 1) + s.ArchiveName;
  s.TargetDisplayName = TargetDisplayNameOf(s.TargetExeName);
  s.ReleasePublicKey = Build.ReleasePublicKey;
  s.Site = Build.Site;
  s.TargetWatchMs = Build.TargetWatchMs;
  return s;
}
