// One holder of a folder at a time; the next one gets it once the first lets go.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FolderLock.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

TEST(PlatformFolderLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  test::TempDir temp;
  const std::string folder = temp.Path("install");
  std::filesystem::create_directory(temp.Path("install"));
  auto first = TFolderLock::TryHold(folder);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TFolderLock::TryHold(folder), nullptr);
  first.reset();
  EXPECT_NE(TFolderLock::TryHold(folder), nullptr);
}

TEST(PlatformFolderLock, OtherFoldersAreHeldApart) {
  test::TempDir temp;
  std::filesystem::create_directory(temp.Path("a"));
  std::filesystem::create_directory(temp.Path("b"));
  const auto a = TFolderLock::TryHold(temp.Path("a"));
  const auto b = TFolderLock::TryHold(temp.Path("b"));
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
}

// The folder is held, not its name: a second spelling of the same path is refused as well.
TEST(PlatformFolderLock, TheFolderSpelledOtherwiseIsHeldAsOne) {
  test::TempDir temp;
  std::filesystem::create_directory(temp.Path("install"));
  std::filesystem::create_directory(temp.Path("other"));
  const auto held = TFolderLock::TryHold(temp.Path("install"));
  ASSERT_NE(held, nullptr);
  for (const std::string spelling : {temp.Path("other/../install"), temp.Path("install/."), temp.Path("./install")}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(TFolderLock::TryHold(spelling), nullptr);
  }
}

// Nothing else can hold a folder that is not there: the caller goes on.
TEST(PlatformFolderLock, MissingFolderIsNotRefused) {
  test::TempDir temp;
  EXPECT_NE(TFolderLock::TryHold(temp.Path("missing")), nullptr);
}

#ifndef _WIN32
// Another process is refused while this one holds the folder.
TEST(PlatformFolderLock, AnotherProcessIsRefused) {
  test::TempDir temp;
  std::filesystem::create_directory(temp.Path("install"));
  const auto held = TFolderLock::TryHold(temp.Path("install"));
  ASSERT_NE(held, nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(TFolderLock::TryHold(temp.Path("install")) == nullptr ? 0 : 1);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

}  // namespace
