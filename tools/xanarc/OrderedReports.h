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
  bool Warned = false;  // done, with something odd said on standard error or in its line
};

// Items finish on worker threads in any order; their reports are printed in archive order. Only
// the reports finished before their turn are held, not one for each item of a large archive.
class TOrderedReports {
public:
  // Order: the items to report, in archive order; it must outlive this.
  explicit TOrderedReports(const std::vector<int32_t>& Order);

  // From a worker: the report of Item.
  void Finish(int32_t Item, TItemReport Report);
  // Prints each report once all before it are printed; returns when every report is printed.
  void PrintInOrder(const std::function<void(const TItemReport&)>& Print);

private:
  const std::vector<int32_t>& Order;
  // By their place in Order.
  std::unordered_map<size_t, TItemReport> Waiting;
  mutable std::mutex Lock;
  // The printer is woken by a report that prints text, or by the last one; it looks for the
  // others in rounds.
  std::condition_variable Printable;
  size_t FinishedCount = 0;
};

// Standard output first, then standard error, as a run on one core interleaves them.
void PrintReport(const TItemReport& Report);

// Runs Work(0) ... Work(Count - 1) on threads of their own while Main runs on this one.
void RunBeside(int Count, const std::function<void(int)>& Work, const std::function<void()>& Main);
