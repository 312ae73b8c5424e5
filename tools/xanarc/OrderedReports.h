#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/xanarc/Report.h"

// What one item printed, as a run on one core prints it.
struct TItemReport {
  std::string Name;  // as the progress events name it
  std::string Out;   // for standard output
  std::string Err;   // for standard error
  TItemOutcome Outcome = TItemOutcome::NotReached;
};

// Items finish on worker threads in any order; their reports are printed in archive order.
class TOrderedReports {
public:
  // Order: the items to report, in archive order.
  explicit TOrderedReports(const std::vector<int32_t>& Order);

  // From a worker: Item has got past the reading of its local header, the one failure that
  // ends a run. Finishing an item counts as this too.
  void MarkStarted(int32_t Item);
  // Waits until every item before Item has got past its local header, so that no item starts
  // after one that ends the run. False when the run has ended before Item.
  bool AwaitEarlierStarts(int32_t Item);
  // From a worker: the report of Item. EndsRun: the run stops after it, as a run on one core
  // would have, so no later item is taken or printed.
  void Finish(int32_t Item, TItemReport Report, bool EndsRun = false);
  // The run ends before the first item not yet finished.
  void EndRunHere();
  // Prints each report once all before it are printed; returns when every report is printed or
  // the run has ended. Returns the reports printed.
  std::vector<TItemReport> PrintInOrder(const std::function<void(const TItemReport&)>& Print);

private:
  std::vector<int32_t> Order;
  std::unordered_map<int32_t, size_t> Position;
  std::vector<TItemReport> Reports;
  std::vector<bool> Finished;
  std::vector<bool> Started;
  size_t StartedPrefix = 0;  // the leading items that are started
  void MarkStartedAt(size_t At);
  mutable std::mutex Lock;
  // Each waiter is woken only by what it waits for: the printer by a report that prints text or
  // ends the run (it looks for the others in rounds), a worker by the start of earlier items.
  std::condition_variable Printable;
  std::condition_variable StartsMoved;
  size_t End;  // reports past the one that ended the run are never printed
  size_t FinishedCount = 0;
};

// Standard output first, then standard error, as a run on one core interleaves them.
void PrintReport(const TItemReport& Report);

// Runs Work(0) ... Work(Count - 1) on threads of their own while Main runs on this one.
void RunBeside(int Count, const std::function<void(int)>& Work, const std::function<void()>& Main);
