// The fixed names and addresses that one update run works with.
#pragma once
#include <string>

#include "app/BuildSettings.h"

// The names the updater asks the server for, which the publisher's tool lays out a site by.
inline constexpr char ReleaseTargetExeName[] = "velanto.exe";
inline constexpr char ReleaseArchiveName[] = "velanto-as.zip";
inline constexpr char VersionPagePath[] = "/velanto/update-as.html";
inline constexpr char ArchiveFolderPath[] = "/rv/";
// Where an updater with an update URL keeps a cut download, in its own folder.
inline constexpr char ResumeFolderName[] = "maj.download";

// The fixed names and addresses of the update, formed from the updater's executable path.
struct TUpdateSettings {
  std::string UpdaterFolder;  // the executable's folder, ending with its delimiter
  std::string TargetExeName;
  std::string ArchiveName;
  std::string ArchivePath;
  // The updater's own folder beside the installation's files, where a download cut short waits
  // to be resumed (a build with an update URL).
  std::string ResumeFolder;
  std::string VersionPageUrl;
  std::string ArchiveUrl;
  std::string TargetDisplayName;
  // The publisher's raw Ed25519 key in hexadecimal; empty when releases are installed unchecked.
  std::string ReleasePublicKey;
  TUpdateSite Site;
  // How long the restarted program is watched before the update counts as done.
  unsigned TargetWatchMs = 0;

  std::string TargetPath() const { return UpdaterFolder + TargetExeName; }
};

// The file name without its extension: up to the last "." that comes after every delimiter.
std::string TargetDisplayNameOf(const std::string& ExeName);

// Forms every setting, in order, for the updater whose executable is ExecutablePath, built with
// Build.
TUpdateSettings MakeUpdateSettings(const std::string& ExecutablePath,
                                   const TBuildSettings& Build = ThisBuildSettings());
