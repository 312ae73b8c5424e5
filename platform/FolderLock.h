// Holds a folder for one holder at a time across processes, so that two updaters never work on
// one installation at once; the system lets go when the holding process ends, crash or not.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class TFolderLock {
public:
  // The lock of Folder, or none when another holder has it, in this process or another. A folder
  // that cannot be opened is not held but not refused either: nothing else can hold it then.
  static std::unique_ptr<TFolderLock> TryHold(const std::string& Folder);
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

private:
  explicit TFolderLock(intptr_t AHandle) : Handle(AHandle) {}
  intptr_t Handle;  // the system's handle of the lock; -1 for none
};
