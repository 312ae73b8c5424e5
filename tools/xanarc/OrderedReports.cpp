#include "tools/xanarc/OrderedReports.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/UnfinishedFiles.h"

namespace {

// How long a finished report with nothing to print may wait: short enough for a progress line.
constexpr std::chrono::milliseconds QuietReportsDelay(20);

}  // namespace

TOrderedReports::TOrderedReports(const std::vector<int32_t>& Order) : Order(Order) {}

void TOrderedReports::Finish(int32_t Item, TItemReport Report) {
  const size_t at = size_t(std::lower_bound(Order.begin(), Order.end(), Item) - Order.begin());
  // A report with nothing to print waits for the printer's next round rather than waking it.
  const bool printable = !Report.Out.empty() || !Report.Err.empty();
  std::lock_guard<std::mutex> guard(Lock);
  Waiting.emplace(at, std::move(Report));
  ++FinishedCount;
  if (printable || FinishedCount == Order.size()) Printable.notify_one();
}

void TOrderedReports::PrintInOrder(const std::function<void(const TItemReport&)>& Print) {
  std::unique_lock<std::mutex> guard(Lock);
  for (size_t next = 0; next < Order.size(); ++next) {
    auto found = Waiting.find(next);
    for (; found == Waiting.end(); found = Waiting.find(next)) Printable.wait_for(guard, QuietReportsDelay);
    const TItemReport report = std::move(found->second);
    Waiting.erase(found);
    guard.unlock();
    Print(report);
    guard.lock();
  }
}

void RunBeside(int Count, const std::function<void(int)>& Work, const std::function<void()>& Main) {
  std::vector<std::jthread> threads;
  // The workers make files, and the interrupt's handler waits for a file being made: it must run
  // on this thread, which makes none.
  WithEndingSignalsHeld([&] {
    for (int i = 0; i < Count; ++i) threads.emplace_back(Work, i);
  });
  Main();
}

void PrintReport(const TItemReport& Report) {
  std::fputs(Report.Out.c_str(), stdout);
  if (Report.Err.empty()) return;
  std::fflush(stdout);
  std::fputs(Report.Err.c_str(), stderr);
}
