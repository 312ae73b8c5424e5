// Finding, ending, starting and watching programs, which the update does to the target.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The running processes whose program is the file at ExecutablePath: the same file by its
// identity on its volume, whatever path or name started it (POSIX: also one whose program was
// the file at that path before it was replaced or removed). A process that ends while it is
// looked at is skipped; nothing here throws.
std::vector<uint32_t> ProcessesRunning(const std::string& ExecutablePath);

// Terminates every process that ProcessesRunning finds (Windows: exit code 0; POSIX: SIGKILL),
// each through a handle on which its program is checked again, so that an id reused meanwhile
// ends nothing else. Returns how many were terminated.
size_t TerminateProcessesRunning(const std::string& ExecutablePath);

// A program this process started, followed until it ends.
class TStartedProgram {
public:
  enum TState { psRunning, psEndedWell, psFailed };
  TStartedProgram() = default;
  TStartedProgram(TStartedProgram&& Other) noexcept;
  TStartedProgram& operator=(TStartedProgram&& Other) noexcept;
  ~TStartedProgram();
  // Running, ended with status 0, or failed: never started, killed by a signal, ended by an
  // unhandled exception or with another status. Does not wait.
  TState State();

private:
  friend TStartedProgram ShellOpen(const std::string& FileName);
  intptr_t Handle = 0;  // Windows: the process handle; POSIX: the child's id
  TState Known = psFailed;
};

// Starts a program with the shell verb "open" and the normal show state, without parameters
// (POSIX: the file itself, detached in its own session, in the current working folder).
TStartedProgram ShellOpen(const std::string& FileName);
