// The fixed names and addresses that one update run works with.
#pragma once
#include <string>

// The names the updater asks the server for, which the publisher's tool lays out a site by.
inline constexpr char ReleaseTargetExeName[] = "velanto.exe";
inline constexpr char ReleaseArchiveName[] = "velanto-as.zip";
inline constexpr char VersionPagePath[] = "/velanto/update-as.html";
inline constexpr char ArchiveFolderPath[] = "/rv/";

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

// The build's own: its update URL, or http:// and its update host.
TUpdateSite BuiltInUpdateSite();

// The fixed names and addresses of the update, formed from the updater's executable path.
struct TUpdateSettings {
  std::string UpdaterFolder;  // the executable's folder, ending with its delimiter
  std::string TargetExeName;
  std::string ArchiveName;
  std::string ArchivePath;
  std::string VersionPageUrl;
  std::string ArchiveUrl;
  std::string TargetDisplayName;
  // The publisher's raw Ed25519 key in hexadecimal; empty when releases are installed unchecked.
  std::string ReleasePublicKey;
  TUpdateSite Site;

  std::string TargetPath() const { return UpdaterFolder + TargetExeName; }
};

// The file name without its extension: up to the last "." that comes after every delimiter.
std::string TargetDisplayNameOf(const std::string& ExeName);

// Forms every setting, in order, for the updater whose executable is ExecutablePath, fetching
// from Site.
TUpdateSettings MakeUpdateSettings(const std::string& ExecutablePath, const TUpdateSite& Site = BuiltInUpdateSite());
