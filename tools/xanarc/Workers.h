#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/xanarc/CommandLine.h"

class TXanarc;

// Each worker holds the archive and a file being written open: more would only run the process
// out of file handles, and leave files an interrupt cannot remove.
constexpr int MostWorkers = 128;

// The worker count that --jobs N asks for: N, or the number of cores when it is not given.
// Raises EUsageError for anything but a number from 1 to MostWorkers.
int WorkerCount(const TCommandLine& Args);

// The memory budget of one item that --memory MIB asks for, in bytes; the component's default
// when it is not given. Raises EUsageError for anything but a positive number of MiB.
uint64_t MemoryBudget(const TCommandLine& Args);

// One component instance for each worker over one archive: First, already open, then up to
// Count - 1 more made by Setup and opened beside it, reading its directory. An archive spanned
// over volumes gets First alone, since its volume questions belong to one instance.
std::vector<std::unique_ptr<TXanarc>> WorkerInstances(std::unique_ptr<TXanarc> First, int Count,
                                                      const std::function<void(TXanarc&)>& Setup);

// Shares items out to workers. An item goes to the worker that first asks for it, and every item
// of its serial group (see SerialGroups) to that same worker.
class TItemClaims {
public:
  // The name a stored name is written under; nothing for an item left out.
  using TNameOf = std::function<std::optional<std::string>(const std::string& Stored)>;
  TItemClaims(const TXanarc& Archiver, int Workers, const TNameOf& NameOf);
  bool Take(int32_t Item, int Worker);

private:
  std::vector<int32_t> Groups;
  std::unique_ptr<std::atomic<int>[]> Owners;
};
