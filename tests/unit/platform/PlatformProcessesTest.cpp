// The installation's program by its file, not its name: real child processes in several
// folders, programs moved away, processes coming and going, and how a started program ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/Processes.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using test::CopyProgram;
using test::TChild;

class PlatformProcessesTest : public ::testing::Test {
protected:
  // A copy of the idle program at RelativePath, started.
  std::string Copy(const std::string& RelativePath) {
    const std::string path = Temp.Path(RelativePath);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(CopyProgram(path)) << path;
    return path;
  }
  std::unique_ptr<TChild> Start(const std::string& Path) {
    auto child = std::make_unique<TChild>(Path);
    EXPECT_TRUE(child->Started()) << Path;
    return child;
  }
  static std::vector<uint32_t> Sorted(std::vector<uint32_t> Ids) {
    std::sort(Ids.begin(), Ids.end());
    return Ids;
  }
  test::TempDir Temp;
};

// Another installation's program of the same name, or a copy of the same bytes, is not ours;
// every instance of ours is.
TEST_F(PlatformProcessesTest, EveryInstanceOfTheFileAndNothingElseIsEnded) {
  const std::string ours = Copy("install/velanto.exe");
  const std::string elsewhere = Copy("other/velanto.exe");
  auto first = Start(ours), second = Start(ours);
  auto other = Start(elsewhere);
  EXPECT_EQ(Sorted(ProcessesRunning(ours)), Sorted({first->Id, second->Id}));
  EXPECT_EQ(TerminateProcessesRunning(ours), 2u);
  EXPECT_TRUE(first->Terminated());
  EXPECT_TRUE(second->Terminated());
  EXPECT_TRUE(other->Running());
  EXPECT_TRUE(ProcessesRunning(ours).empty());
  EXPECT_EQ(TerminateProcessesRunning(ours), 0u);
}

TEST_F(PlatformProcessesTest, AMissingFileRunsNowhere) {
  auto bystander = Start(Copy("install/velanto.exe"));
  EXPECT_TRUE(ProcessesRunning(Temp.Path("install/absent.exe")).empty());
  EXPECT_EQ(TerminateProcessesRunning(Temp.Path("install/absent.exe")), 0u);
  EXPECT_TRUE(bystander->Running());
}

#ifndef _WIN32
// A program whose file was set aside runs from its new path; once that is removed too the kernel
// names it with " (deleted)", and it is still the one to end.
TEST_F(PlatformProcessesTest, AProgramMovedAsideOrRemovedIsStillFound) {
  const std::string installed = Copy("install/velanto.exe");
  auto running = Start(installed);
  const std::string aside = Temp.Path("install/maj.aside/velanto.exe");
  std::filesystem::create_directories(std::filesystem::path(aside).parent_path());
  ASSERT_TRUE(RenameFileReplace(installed, aside));
  CopyProgram(installed);  // the new program in its place is another file
  EXPECT_TRUE(ProcessesRunning(installed).empty());
  EXPECT_EQ(ProcessesRunning(aside), std::vector<uint32_t>{running->Id});
  ASSERT_TRUE(DeleteFile(aside));
  EXPECT_EQ(ProcessesRunning(aside), std::vector<uint32_t>{running->Id});
  EXPECT_EQ(TerminateProcessesRunning(aside), 1u);
  EXPECT_TRUE(running->Terminated());
}

// Processes that end while the list is read (their /proc entries vanish between two reads) are
// passed over, never a failure.
TEST_F(PlatformProcessesTest, TheListSurvivesProcessesComingAndGoing) {
  const std::string ours = Copy("install/velanto.exe");
  auto running = Start(ours);
  // Joined however the test ends: a failed assertion returns early.
  struct TChurn {
    std::atomic<bool> Done{false};
    std::thread Forks{[this] {
      while (!Done) {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        if (child > 0) waitpid(child, nullptr, 0);
      }
    }};
    ~TChurn() {
      Done = true;
      Forks.join();
    }
  } churn;
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint32_t> found;
    ASSERT_NO_THROW(found = ProcessesRunning(ours));
    ASSERT_EQ(found, std::vector<uint32_t>{running->Id});
  }
}
#endif

// How a started program ends decides the watch: status 0 is a good end, anything else a failure.
TEST_F(PlatformProcessesTest, AStartedProgramTellsHowItEnded) {
  struct TCase {
    const char* Name;
    TStartedProgram::TState Want;
  };
#ifdef _WIN32
  const TCase cases[] = {{"ends-0.exe", TStartedProgram::psEndedWell}, {"ends-3.exe", TStartedProgram::psFailed}};
  auto program = [&](const TCase& c) { return Copy(std::string("run/") + c.Name); };
#else
  const TCase cases[] = {{"exit 0", TStartedProgram::psEndedWell},
                         {"exit 3", TStartedProgram::psFailed},
                         {"kill -SEGV $$", TStartedProgram::psFailed}};
  auto program = [&](const TCase& c) {
    const std::string path =
        Temp.Write("run/velanto-" + std::to_string(&c - cases), "#!/bin/sh\n" + std::string(c.Name) + "\n");
    chmod(path.c_str(), 0755);
    return path;
  };
#endif
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStartedProgram started = ShellOpen(program(c));
    TStartedProgram::TState state = started.State();
    for (int i = 0; i < 1000 && state == TStartedProgram::psRunning; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      state = started.State();
    }
    EXPECT_EQ(state, c.Want);
  }
  EXPECT_EQ(ShellOpen(Temp.Path("run/absent.exe")).State(), TStartedProgram::psFailed);
}

TEST_F(PlatformProcessesTest, AStartedProgramThatRunsOnIsRunning) {
#ifdef _WIN32
  const std::string path = Copy("run/velanto.exe");
  TStartedProgram started = ShellOpen(path);
  EXPECT_EQ(started.State(), TStartedProgram::psRunning);
  EXPECT_EQ(TerminateProcessesRunning(path), 1u);
#else
  const std::string path = Temp.Write("run/velanto.exe", "#!/bin/sh\nsleep 0.3\n");
  chmod(path.c_str(), 0755);
  TStartedProgram started = ShellOpen(path);
  EXPECT_EQ(started.State(), TStartedProgram::psRunning);
  for (int i = 0; i < 500 && started.State() == TStartedProgram::psRunning; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(started.State(), TStartedProgram::psEndedWell);
#endif
}

}  // namespace
