// A named mutex stands for the folder: its name comes from the folder's identity on its volume,
// whatever path spells it (short names, links, "..", another drive letter), and it goes with the
// last handle, when its process ends. Updaters of other sessions see it too.
#include "platform/FolderLock.h"

#include <windows.h>

#include <cstdio>
#include <optional>

namespace {

// None when the folder cannot be opened.
std::optional<std::string> MutexNameOf(const std::string& Folder) {
  const HANDLE folder =
      CreateFileA(Folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(folder, &info);
  CloseHandle(folder);
  if (!known) return std::nullopt;
  char name[80];
  std::snprintf(name, sizeof name, "Global\\velanto-maj-%08lx-%08lx%08lx", info.dwVolumeSerialNumber,
                info.nFileIndexHigh, info.nFileIndexLow);
  return name;
}

}  // namespace

std::unique_ptr<TFolderLock> TFolderLock::TryHold(const std::string& Folder) {
  const std::optional<std::string> name = MutexNameOf(Folder);
  if (!name) return std::unique_ptr<TFolderLock>(new TFolderLock(-1));
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name->c_str());
  // A mutex another user made exists as well, though this one may not open it.
  if (!mutex && GetLastError() == ERROR_ACCESS_DENIED) return nullptr;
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
