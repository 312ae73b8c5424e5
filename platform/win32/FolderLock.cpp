// A named mutex stands for the folder: its name comes from the folder's path, spelled as the
// system compares paths, and it goes with the last handle, when its process ends.
#include "platform/FolderLock.h"

#include <windows.h>

#include <cctype>
#include <cstdio>

namespace {

std::string MutexNameOf(std::string Folder) {
  while (!Folder.empty() && (Folder.back() == '\\' || Folder.back() == '/')) Folder.pop_back();
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : Folder) {
    const char folded = c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
    hash = (hash ^ static_cast<unsigned char>(folded)) * 1099511628211ull;
  }
  char name[64];
  std::snprintf(name, sizeof name, "Local\\velanto-maj-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

std::unique_ptr<TFolderLock> TFolderLock::TryHold(const std::string& Folder) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, MutexNameOf(Folder).c_str());
  if (!mutex) return std::unique_ptr<TFolderLock>(new TFolderLock(-1));
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  return std::unique_ptr<TFolderLock>(new TFolderLock(reinterpret_cast<intptr_t>(mutex)));
}

TFolderLock::~TFolderLock() {
  if (Handle != -1) CloseHandle(reinterpret_cast<HANDLE>(Handle));
}
