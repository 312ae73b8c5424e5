// A fixed table of the names of files being written, readable from a signal handler.
#include "platform/UnfinishedFiles.h"

#include <atomic>
#include <cstring>

namespace {

// Enough for one file on each of many threads and a spooled archive.
constexpr int SlotCount = 256;
std::atomic<char*> Slots[SlotCount];
// The names a removal took out of the slots: a signal handler may not free them, and they stay
// reachable here rather than lost.
std::atomic<char*> Removed[SlotCount];

}  // namespace

TUnfinishedFile::TUnfinishedFile(const std::string& Path) : Slot(-1) {
  char* name = new char[Path.size() + 1];
  std::memcpy(name, Path.c_str(), Path.size() + 1);
  for (int i = 0; i < SlotCount; ++i) {
    char* empty = nullptr;
    if (Slots[i].compare_exchange_strong(empty, name)) {
      Slot = i;
      return;
    }
  }
  delete[] name;
}

TUnfinishedFile::~TUnfinishedFile() {
  if (Slot >= 0) delete[] Slots[Slot].exchange(nullptr);
}

void RemoveUnfinishedFiles() {
  for (int i = 0; i < SlotCount; ++i) {
    char* name = Slots[i].exchange(nullptr);
    if (!name) continue;
    RemoveFileNamed(name);
    Removed[i].store(name);
  }
}
