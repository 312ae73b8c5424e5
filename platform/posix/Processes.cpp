// Finding, ending, starting and watching processes on POSIX through /proc, pidfds and posix_spawn.
#include "platform/Processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {

bool ParseProcessId(const char* Text, uint32_t& Id) {
  if (*Text < '1' || *Text > '9') return false;
  char* end = nullptr;
  unsigned long value = std::strtoul(Text, &end, 10);
  if (*end != '\0' || value > UINT32_MAX) return false;
  Id = static_cast<uint32_t>(value);
  return true;
}

// The program file at a path: its identity, and its path with the folders resolved, which is how
// the kernel names it in /proc.
struct TProgramFile {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string ResolvedPath;
};

TProgramFile ProgramFileAt(const std::string& Path) {
  TProgramFile program;
  struct stat info;
  if (stat(Path.c_str(), &info) == 0) {
    program.Exists = true;
    program.Device = info.st_dev;
    program.Inode = info.st_ino;
  }
  const std::string::size_type slash = Path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : Path.substr(0, slash);
  char resolved[PATH_MAX];
  if (realpath(folder.c_str(), resolved))
    program.ResolvedPath = std::string(resolved) + (resolved[1] ? "/" : "") + Path.substr(slash + 1);
  return program;
}

// The kernel marks the link of a program whose file was replaced or removed: that file was the
// one at the path, so the program is still the installation's.
bool RanTheRemovedFile(const std::string& ExeLink, const TProgramFile& Program) {
  char target[PATH_MAX];
  const ssize_t length = readlink(ExeLink.c_str(), target, sizeof target);
  const std::string mark = " (deleted)";
  if (length <= 0 || Program.ResolvedPath.empty()) return false;
  return std::string(target, static_cast<size_t>(length)) == Program.ResolvedPath + mark;
}

// A process that has ended has no program left to look at, whether collected or not.
bool Runs(uint32_t Id, const TProgramFile& Program) {
  const std::string exe = "/proc/" + std::to_string(Id) + "/exe";
  struct stat info;
  if (stat(exe.c_str(), &info) != 0) return false;
  if (Program.Exists && info.st_dev == Program.Device && info.st_ino == Program.Inode) return true;
  return RanTheRemovedFile(exe, Program);
}

std::vector<uint32_t> ProcessIds() {
  std::vector<uint32_t> ids;
  DIR* proc = opendir("/proc");
  if (!proc) return ids;
  while (dirent* entry = readdir(proc)) {
    uint32_t id = 0;
    if (ParseProcessId(entry->d_name, id)) ids.push_back(id);
  }
  closedir(proc);
  return ids;
}

// A pidfd holds on to the process itself, so that the check after it and the signal reach the
// same one even if its id is reused.
bool TerminateIfRuns(uint32_t Id, const TProgramFile& Program) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(Id), 0));
  if (pidfd < 0) return Runs(Id, Program) && kill(static_cast<pid_t>(Id), SIGKILL) == 0;
  const bool ended = Runs(Id, Program) && syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) == 0;
  close(pidfd);
  return ended;
}

}  // namespace

std::vector<uint32_t> ProcessesRunning(const std::string& ExecutablePath) {
  const TProgramFile program = ProgramFileAt(ExecutablePath);
  std::vector<uint32_t> running;
  for (uint32_t id : ProcessIds())
    if (Runs(id, program)) running.push_back(id);
  return running;
}

size_t TerminateProcessesRunning(const std::string& ExecutablePath) {
  const TProgramFile program = ProgramFileAt(ExecutablePath);
  size_t terminated = 0;
  for (uint32_t id : ProcessIds())
    if (static_cast<pid_t>(id) != getpid() && TerminateIfRuns(id, program)) ++terminated;
  return terminated;
}

// A child still running when the updater ends goes to init, which collects it.
TStartedProgram::~TStartedProgram() = default;

TStartedProgram::TState TStartedProgram::State() {
  if (Known != psRunning) return Known;
  int status = 0;
  const pid_t child = waitpid(static_cast<pid_t>(Handle), &status, WNOHANG);
  if (child == 0) return psRunning;
  Known = child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? psEndedWell : psFailed;
  return Known;
}

TStartedProgram ShellOpen(const std::string& FileName) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // The program must not inherit the updater's files (the archive, the display connection).
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  char* argv[] = {const_cast<char*>(FileName.c_str()), nullptr};
  pid_t child = 0;
  TStartedProgram started;
  if (posix_spawn(&child, FileName.c_str(), &actions, &attributes, argv, environ) == 0) {
    started.Handle = child;
    started.Known = TStartedProgram::psRunning;
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}
