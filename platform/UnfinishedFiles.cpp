// A fixed table of the names of files being written, readable from a signal handler.
#include "platform/UnfinishedFiles.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace {

// Enough for one file on each of many threads and a spooled archive.
constexpr int SlotCount = 256;
// A name, with flags in its lowest bits (names are allocated, so those bits are free), or null.
// The slot's owner frees the name: a signal handler may not.
std::atomic<uintptr_t> Slots[SlotCount];
constexpr uintptr_t MadeBit = 1;     // the file exists
constexpr uintptr_t RemovedBit = 2;  // a clean-up removed it
std::atomic<bool> Stopped{false};

char* NameOf(uintptr_t Entry) { return reinterpret_cast<char*>(Entry & ~(MadeBit | RemovedBit)); }

}  // namespace

TUnfinishedFile::TUnfinishedFile(const std::string& Path) : Slot(-1) {
  char* name = new char[Path.size() + 1];
  std::memcpy(name, Path.c_str(), Path.size() + 1);
  for (int i = 0; i < SlotCount && Slot < 0; ++i) {
    uintptr_t empty = 0;
    if (Slots[i].compare_exchange_strong(empty, reinterpret_cast<uintptr_t>(name))) Slot = i;
  }
  if (Slot < 0) delete[] name;
  // Marked first and looked at the stop after: a clean-up either sees the mark or is seen here.
  if (!Stopped.load()) return;
  if (Slot >= 0) delete[] NameOf(Slots[Slot].exchange(0));
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

TUnfinishedFile::~TUnfinishedFile() {
  if (Slot >= 0) delete[] NameOf(Slots[Slot].exchange(0));
}

void TUnfinishedFile::Made() {
  if (Slot >= 0) Slots[Slot].fetch_or(MadeBit);
}

void StopMakingFiles() { Stopped.store(true); }

void RemoveUnfinishedFiles() {
  for (int i = 0; i < SlotCount; ++i) {
    for (;;) {
      uintptr_t entry = Slots[i].load();
      if (entry == 0 || (entry & RemovedBit) != 0) break;
      // Being made: wait for the file, or for the mark to go when the path was taken.
      if ((entry & MadeBit) == 0 || !Slots[i].compare_exchange_strong(entry, entry | RemovedBit)) continue;
      RemoveFileNamed(NameOf(entry));
      break;
    }
  }
}
