// File names split at the platform's delimiters, extensions changed, delimiters added.
#include <gtest/gtest.h>

#include "platform/Paths.h"

namespace {

// One name and the folder, name, extension and drive expected from it.
struct PathCase {
  const char* FileName;
  const char* Path;
  const char* Name;
  const char* Ext;
  const char* Drive;
  friend void PrintTo(const PathCase& C, std::ostream* Out) { *Out << '"' << C.FileName << '"'; }
};

class PlatformPaths : public testing::TestWithParam<PathCase> {};

TEST_P(PlatformPaths, SplitIntoPartsAtTheLastDelimiter) {
  const PathCase& Case = GetParam();
  EXPECT_EQ(ExtractFilePath(Case.FileName), Case.Path);
  EXPECT_EQ(ExtractFileName(Case.FileName), Case.Name);
  EXPECT_EQ(ExtractFileExt(Case.FileName), Case.Ext);
  EXPECT_EQ(ExtractFileDrive(Case.FileName), Case.Drive);
}

#ifdef _WIN32
// C:a.txt has drive C: with no delimiter; a UNC name's drive is server plus share; '/' is not a
// delimiter here, so a/b.txt is one name.
INSTANTIATE_TEST_SUITE_P(Windows, PlatformPaths,
                         testing::Values(PathCase{"C:\\dst\\a.txt", "C:\\dst\\", "a.txt", ".txt", "C:"},
                                         PathCase{"C:a.txt", "C:", "a.txt", ".txt", "C:"},
                                         PathCase{"\\\\server\\share\\dir\\f.tar.gz", "\\\\server\\share\\dir\\",
                                                  "f.tar.gz", ".gz", "\\\\server\\share"},
                                         PathCase{"\\\\server\\share", "\\\\server\\", "share", "",
                                                  "\\\\server\\share"},
                                         PathCase{"dir.d\\noext", "dir.d\\", "noext", "", ""},
                                         PathCase{"a/b.txt", "", "a/b.txt", ".txt", ""}, PathCase{"", "", "", "", ""}));
#else
// Backslash is not a delimiter and C: is no drive here; a name that ends in a delimiter has an
// empty name part, and .profile counts wholly as its extension.
INSTANTIATE_TEST_SUITE_P(
    Posix, PlatformPaths,
    testing::Values(PathCase{"/dst/a.txt", "/dst/", "a.txt", ".txt", ""},
                    PathCase{"C:a.txt", "", "C:a.txt", ".txt", ""}, PathCase{"dir.d/noext", "dir.d/", "noext", "", ""},
                    PathCase{"a\\b.txt", "", "a\\b.txt", ".txt", ""}, PathCase{"/dst/", "/dst/", "", "", ""},
                    PathCase{".profile", "", ".profile", ".profile", ""}, PathCase{"", "", "", "", ""}));
#endif

TEST(PlatformPaths, ChangeFileExtReplacesOnlyTheNamesExtension) {
  const std::string D(1, PathDelim);
  // A dot in a folder name is not an extension: b gains .z01, and in b.tar.gz only the last
  // extension is replaced.
  EXPECT_EQ(ChangeFileExt("a" + D + "b.zip", ".z01"), "a" + D + "b.z01");
  EXPECT_EQ(ChangeFileExt("a.d" + D + "b", ".z01"), "a.d" + D + "b.z01");
  EXPECT_EQ(ChangeFileExt("b.tar.gz", ""), "b.tar");
}

TEST(PlatformPaths, IncludeTrailingPathDelimiterAddsItOnce) {
  const std::string D(1, PathDelim);
  EXPECT_EQ(IncludeTrailingPathDelimiter("dst"), "dst" + D);
  EXPECT_EQ(IncludeTrailingPathDelimiter("dst" + D), "dst" + D);
  // An empty path becomes a single delimiter.
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), D);
}

}  // namespace
