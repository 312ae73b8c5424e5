// The update's names, paths and addresses as formed from the updater's location.
#include <gtest/gtest.h>

#include "app/Settings.h"

namespace {

// One updater location and the folder, archive path and target path expected from it.
struct TFolderCase {
  const char* Executable;
  const char* Folder;
  const char* ArchivePath;
  const char* TargetPath;
};

#ifdef _WIN32
// Folders keep their trailing separator, so the fixed file names are appended to them directly.
const TFolderCase FolderCases[] = {
    {"C:\\Prog\\maj.exe", "C:\\Prog\\", "C:\\Prog\\velanto-as.zip", "C:\\Prog\\velanto.exe"},
    {"D:\\Mes logiciels\\Velanto\\maj.exe", "D:\\Mes logiciels\\Velanto\\",
     "D:\\Mes logiciels\\Velanto\\velanto-as.zip", "D:\\Mes logiciels\\Velanto\\velanto.exe"},
    // A drive-relative path: ":" ends the folder part too.
    {"E:maj.exe", "E:", "E:velanto-as.zip", "E:velanto.exe"},
};
#else
// Only '/' separates here; an updater at the root gets '/' as its folder.
const TFolderCase FolderCases[] = {
    {"/opt/maj/maj", "/opt/maj/", "/opt/maj/velanto-as.zip", "/opt/maj/velanto.exe"},
    {"/maj", "/", "/velanto-as.zip", "/velanto.exe"},
    // ":" is an ordinary character here.
    {"/home/u/C:prog/maj", "/home/u/C:prog/", "/home/u/C:prog/velanto-as.zip", "/home/u/C:prog/velanto.exe"},
};
#endif

TEST(Settings, FolderAndPathsFollowTheExecutable) {
  for (const TFolderCase& c : FolderCases) {
    TUpdateSettings s = MakeUpdateSettings(c.Executable);
    EXPECT_EQ(s.UpdaterFolder, c.Folder) << c.Executable;
    EXPECT_EQ(s.ArchivePath, c.ArchivePath) << c.Executable;
    EXPECT_EQ(s.TargetPath(), c.TargetPath) << c.Executable;
  }
}

// The names do not depend on the folder; default addresses are plain http to the build's host, the
// page under velanto/ and the archive under rv/.
TEST(Settings, NamesAndAddressesOfTheRelease) {
  TUpdateSettings s = MakeUpdateSettings("/x/maj");
  EXPECT_EQ(s.TargetExeName, "velanto.exe");
  EXPECT_EQ(s.ArchiveName, "velanto-as.zip");
  EXPECT_EQ(s.TargetDisplayName, "velanto");
  EXPECT_EQ(s.VersionPageUrl, std::string("http://") + VELANTO_UPDATE_HOST + "/velanto/update-as.html");
  EXPECT_EQ(s.ArchiveUrl, std::string("http://") + VELANTO_UPDATE_HOST + "/rv/velanto-as.zip");
}

// A configured base keeps its scheme, port and path, and the same relative paths follow it; the
// site's FromUpdateUrl flag comes through unchanged.
TEST(Settings, UpdateUrlKeepsTheRelativePaths) {
  TBuildSettings build;
  build.Site = {"https://depot.example:8443/logiciels/velanto/", true, ""};
  TUpdateSettings s = MakeUpdateSettings("/x/maj", build);
  EXPECT_EQ(s.VersionPageUrl, "https://depot.example:8443/logiciels/velanto/velanto/update-as.html");
  EXPECT_EQ(s.ArchiveUrl, "https://depot.example:8443/logiciels/velanto/rv/velanto-as.zip");
  EXPECT_TRUE(s.Site.FromUpdateUrl);
}

TEST(Settings, DefaultBuildIsPlainHttpToItsHost) {
  const TUpdateSite site = ThisBuildSettings().Site;
  EXPECT_FALSE(site.FromUpdateUrl);
  EXPECT_EQ(site.BaseUrl, std::string("http://") + VELANTO_UPDATE_HOST + "/");
  EXPECT_EQ(site.RootCertFile, "");
}

// Only the last '.' suffix of the final name component goes: a lone trailing '.' goes too, and a
// '.' before a separator (or ':' on Windows) is not an extension.
TEST(Settings, DisplayNameDropsOnlyTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"velanto.exe", "velanto"},
      {"velanto", "velanto"},
      {"velanto.setup.exe", "velanto.setup"},
      {".exe", ""},
      {"velanto.", "velanto"},
#ifdef _WIN32
      {"old.d\\velanto", "old.d\\velanto"},
      {"a.b:velanto", "a.b:velanto"},
#else
      {"old.d/velanto", "old.d/velanto"},
#endif
  };
  for (const auto& [name, display] : cases) EXPECT_EQ(TargetDisplayNameOf(name), display) << name;
}

}  // namespace
