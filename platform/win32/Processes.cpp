// Finding, ending, starting and watching processes on Windows with the tool-help snapshot,
// the processes' image names and the shell.
#include "platform/Processes.h"

#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <utility>

namespace {

// A file's identity: the serial number of its volume and its index there.
struct TFileIdentity {
  bool Known = false;
  DWORD Volume = 0;
  DWORD IndexHigh = 0, IndexLow = 0;
  bool operator==(const TFileIdentity& Other) const {
    return Known && Other.Known && Volume == Other.Volume && IndexHigh == Other.IndexHigh && IndexLow == Other.IndexLow;
  }
};

TFileIdentity IdentityOf(HANDLE File) {
  TFileIdentity identity;
  BY_HANDLE_FILE_INFORMATION info{};
  if (File == INVALID_HANDLE_VALUE) return identity;
  if (GetFileInformationByHandle(File, &info))
    identity = {true, info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  CloseHandle(File);
  return identity;
}

constexpr DWORD AnyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

TFileIdentity IdentityOfPath(const std::string& Path) {
  return IdentityOf(CreateFileA(Path.c_str(), FILE_READ_ATTRIBUTES, AnyShare, nullptr, OPEN_EXISTING, 0, nullptr));
}

// The file the process runs, found by the image name the system keeps for it.
TFileIdentity ImageOf(HANDLE Process) {
  wchar_t name[32768];
  DWORD length = sizeof name / sizeof name[0];
  if (!QueryFullProcessImageNameW(Process, 0, name, &length)) return {};
  return IdentityOf(CreateFileW(name, FILE_READ_ATTRIBUTES, AnyShare, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::vector<DWORD> ProcessIds() {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (entry.th32ProcessID != GetCurrentProcessId()) ids.push_back(entry.th32ProcessID);
  CloseHandle(snapshot);
  return ids;
}

// The handle holds the process itself: what is checked through it is what is then terminated.
HANDLE OpenIfRuns(DWORD Id, const TFileIdentity& Program, DWORD Rights) {
  HANDLE process = OpenProcess(Rights | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Id);
  if (!process) return nullptr;
  DWORD code = 0;
  if (GetExitCodeProcess(process, &code) && code == STILL_ACTIVE && ImageOf(process) == Program) return process;
  CloseHandle(process);
  return nullptr;
}

}  // namespace

std::vector<uint32_t> ProcessesRunning(const std::string& ExecutablePath) {
  const TFileIdentity program = IdentityOfPath(ExecutablePath);
  std::vector<uint32_t> running;
  if (!program.Known) return running;
  for (DWORD id : ProcessIds())
    if (HANDLE process = OpenIfRuns(id, program, 0)) {
      running.push_back(id);
      CloseHandle(process);
    }
  return running;
}

size_t TerminateProcessesRunning(const std::string& ExecutablePath) {
  const TFileIdentity program = IdentityOfPath(ExecutablePath);
  size_t terminated = 0;
  if (!program.Known) return terminated;
  for (DWORD id : ProcessIds())
    if (HANDLE process = OpenIfRuns(id, program, PROCESS_TERMINATE | SYNCHRONIZE)) {
      // The image stays held until the process has wholly ended.
      if (TerminateProcess(process, 0) && WaitForSingleObject(process, 5000) == WAIT_OBJECT_0) ++terminated;
      CloseHandle(process);
    }
  return terminated;
}

TStartedProgram::~TStartedProgram() {
  if (Handle) CloseHandle(reinterpret_cast<HANDLE>(Handle));
}

// An unhandled exception ends a process with its exception code, never 0.
TStartedProgram::TState TStartedProgram::State() {
  if (Known != psRunning || !Handle) return Known;
  DWORD code = 0;
  if (!GetExitCodeProcess(reinterpret_cast<HANDLE>(Handle), &code)) return Known = psFailed;
  if (code == STILL_ACTIVE && WaitForSingleObject(reinterpret_cast<HANDLE>(Handle), 0) == WAIT_TIMEOUT)
    return psRunning;
  return Known = code == 0 ? psEndedWell : psFailed;
}

TStartedProgram ShellOpen(const std::string& FileName) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = GetDesktopWindow();
  info.lpVerb = "open";
  info.lpFile = FileName.c_str();
  info.nShow = SW_SHOWNORMAL;
  TStartedProgram started;
  if (!ShellExecuteExA(&info)) return started;
  // The shell may hand the file to a program that is already running: nothing to follow then.
  started.Handle = reinterpret_cast<intptr_t>(info.hProcess);
  started.Known = TStartedProgram::psRunning;
  return started;
}
