/*
 * Reads the --jobs and --memory options and builds one archive instance per worker. It also shares
 * items out among those workers. WorkerInstances opens extra instances beside the first until one
 * fails to open, and gives a spanned archive a single instance. TItemClaims asks SerialGroups for
 * a group index per item, computed from the names items are written under. Take then lets the
 * first worker to ask for any item of a group own the whole group, through one atomic owner slot
 * per group.
 */
#include "tools/xanarc/Workers.h"

#include <algorithm>
#include <thread>

#include "archive/Xanarc.h"
#include "tools/xanarc/SerialGroups.h"

int WorkerCount(const TCommandLine& Args) {
  // hardware_concurrency may report 0 when the core count is unknown; the clamp turns that into 1
  // and caps large machines at MostWorkers.
  if (!Args.Has("--jobs")) return std::clamp(int(std::thread::hardware_concurrency()), 1, MostWorkers);
  const std::string& text = Args.Value("--jobs");
  size_t used = 0;
  int count = 0;
  try {
    // stoi throws on text with no leading number or one out of int's range; the catch leaves count
    // and used at 0 so the check below rejects it. Trailing text is caught by used: "4x" gives
    // used 1, not 2.
    count = std::stoi(text, &used);
  } catch (const std::exception&) {
  }
  if (used != text.size() || count < 1 || count > MostWorkers)
    throw EUsageError("--jobs needs a number from 1 to " + std::to_string(MostWorkers) + ", not " + text);
  return count;
}

uint64_t MemoryBudget(const TCommandLine& Args) {
  if (!Args.Has("--memory")) return DefaultMemoryBudget;
  const std::string& text = Args.Value("--memory");
  size_t used = 0;
  unsigned long long mib = 0;
  try {
    mib = std::stoull(text, &used);
  } catch (const std::exception&) {
  }
  // stoull accepts a leading minus and wraps it to a huge value, hence the explicit '-' test. The
  // upper bound keeps the shift below from overflowing. An empty value gives used 0 and mib 0, so
  // it fails on mib < 1.
  if (used != text.size() || text[0] == '-' || mib < 1 || mib > (UINT64_MAX >> 20))
    throw EUsageError("--memory needs a positive number of MiB, not " + text);
  // MiB to bytes: 1024 becomes 1073741824.
  return uint64_t(mib) << 20;
}

std::vector<std::unique_ptr<TXanarc>> WorkerInstances(std::unique_ptr<TXanarc> First, int Count,
                                                      const std::function<void(TXanarc&)>& Setup) {
  std::vector<std::unique_ptr<TXanarc>> instances;
  const bool spanned = First->SpanningMode() != smNone;
  instances.push_back(std::move(First));
  // When spanned is true the loop never runs, so the first instance is returned alone.
  for (int i = 1; i < Count && !spanned; ++i) {
    auto instance = std::make_unique<TXanarc>();
    Setup(*instance);
    try {
      instance->OpenBeside(*instances.front());
    } catch (const std::exception&) {
      break;  // the first instance alone still does all the work
    }
    instances.push_back(std::move(instance));
  }
  return instances;
}

namespace {

std::vector<int32_t> GroupsOf(const TXanarc& Archiver, const TItemClaims::TNameOf& NameOf) {
  std::vector<TStoredItem> items;
  for (int32_t i = 0; i < Archiver.ItemCount(); ++i) {
    // An item NameOf leaves out gets the empty name, which is never taken for a folder.
    const std::string name = NameOf(std::string(Archiver.Item(i).Name)).value_or("");
    // An item is taken for a folder only when its name says so: one marked by its attributes
    // alone writes nothing at its own path.
    const bool folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    items.push_back({name, folder});
  }
  return SerialGroups(items);
}

}  // namespace

// With one worker Groups stays empty, which Take reads as "every item to anyone", so the grouping
// is only computed when it can matter.
TItemClaims::TItemClaims(const TXanarc& Archiver, int Workers, const TNameOf& NameOf)
    : Groups(Workers > 1 ? GroupsOf(Archiver, NameOf) : std::vector<int32_t>()),
      Owners(std::make_unique<std::atomic<int>[]>(Groups.size())) {
  // -1 marks a group that no worker has claimed yet.
  for (size_t i = 0; i < Groups.size(); ++i) Owners[i] = -1;
}

bool TItemClaims::Take(int32_t Item, int Worker) {
  if (Groups.empty()) return true;  // one worker takes everything
  int owner = -1;
  // If the group is unclaimed, the exchange stores Worker and succeeds. Otherwise it loads the
  // current owner into owner, and the claim still succeeds when that owner is the asker. For
  // example, worker 2 owning group 5 gets true for every item of group 5, and worker 3 gets false.
  return Owners[Groups[Item]].compare_exchange_strong(owner, Worker) || owner == Worker;
}
