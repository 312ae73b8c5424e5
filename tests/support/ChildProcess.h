#pragma once
// A copy of an idle program started as a child, for tests that find, end or hold programs.
#include <filesystem>
#include <string>

#include "support/Tree.h"

#ifdef _WIN32
#include <windows.h>
#undef DeleteFile  // the platform's own DeleteFile, not the Windows macro
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace test {

#ifdef _WIN32
// Unix paths of the build reach Wine through its Z: drive.
inline std::string IdleProgram() { return "Z:" + BinaryDir() + "/tools/demo-velanto/idle_child.exe"; }

inline bool CopyProgram(const std::string& To) { return CopyFileA(IdleProgram().c_str(), To.c_str(), FALSE) != 0; }

class TChild {
public:
  explicit TChild(const std::string& Path) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string commandLine = "\"" + Path + "\"";
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(Path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
      return;
    CloseHandle(info.hThread);
    Process = info.hProcess;
    Id = info.dwProcessId;
  }
  ~TChild() {
    if (!Process) return;
    TerminateProcess(Process, 1);
    WaitForSingleObject(Process, 10000);
    CloseHandle(Process);
  }
  bool Started() const { return Process != nullptr; }
  bool Running() const { return WaitForSingleObject(Process, 200) == WAIT_TIMEOUT; }
  bool Terminated() const {
    DWORD code = 1;
    return WaitForSingleObject(Process, 10000) == WAIT_OBJECT_0 && GetExitCodeProcess(Process, &code) && code == 0;
  }
  uint32_t Id = 0;

private:
  HANDLE Process = nullptr;
};
#else
inline std::string IdleProgram() { return "/bin/sleep"; }

inline bool CopyProgram(const std::string& To) {
  std::error_code error;
  std::filesystem::copy_file(IdleProgram(), To, error);
  std::filesystem::permissions(To, std::filesystem::perms::owner_all, error);
  return !error;
}

class TChild {
public:
  explicit TChild(const std::string& Path) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    Pid = fork();
    if (Pid == 0) {
      execl(Path.c_str(), Path.c_str(), "3600", static_cast<char*>(nullptr));  // ended by the destructor
      _exit(127);
    }
    close(ready[1]);
    // The pipe closes when the program has replaced the test's image.
    char unused;
    while (read(ready[0], &unused, 1) > 0) {
    }
    close(ready[0]);
    Id = static_cast<uint32_t>(Pid);
  }
  ~TChild() {
    if (Pid <= 0 || Reaped) return;
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
  }
  bool Started() const { return Pid > 0; }
  // Still running after a short grace, so a signal already sent has had time to land.
  bool Running() {
    for (int i = 0; i < 20 && !Reaped; ++i) {
      Reaped = waitpid(Pid, nullptr, WNOHANG) == Pid;
      usleep(10000);
    }
    return Pid > 0 && !Reaped;
  }
  bool Terminated() {
    int status = 0;
    Reaped = waitpid(Pid, &status, 0) == Pid;
    return Reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  uint32_t Id = 0;

private:
  pid_t Pid = -1;
  bool Reaped = false;
};
#endif

}  // namespace test
