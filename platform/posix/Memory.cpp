// Available memory as the Linux kernel reports it.
#include "platform/Memory.h"

#include <fstream>
#include <string>

uint64_t AvailablePhysicalMemory() {
  std::ifstream memInfo("/proc/meminfo");
  std::string key;
  uint64_t kib = 0;
  while (memInfo >> key >> kib) {
    if (key == "MemAvailable:") return kib * 1024;
    memInfo.ignore(256, '\n');
  }
  return 0;
}
