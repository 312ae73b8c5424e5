#include "tools/xanarc/OrderedReports.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/UnfinishedFiles.h"

namespace {

// How long a finished report with nothing to print may wait: short enough for a progress line.
constexpr std::chrono::milliseconds QuietReportsDelay(20);

}  // namespace

TOrderedReports::TOrderedReports(const std::vector<int32_t>& Order)
    : Order(Order), Reports(Order.size()), Finished(Order.size()) {
  for (size_t i = 0; i < Order.size(); ++i) Position[Order[i]] = i;
}

void TOrderedReports::Finish(int32_t Item, TItemReport Report) {
  std::lock_guard<std::mutex> guard(Lock);
  const size_t at = Position.at(Item);
  Reports[at] = std::move(Report);
  Finished[at] = true;
  // A report with nothing to print waits for the printer's next round rather than waking it.
  ++FinishedCount;
  if (!Reports[at].Out.empty() || !Reports[at].Err.empty() || FinishedCount == Order.size()) Printable.notify_one();
}

void TOrderedReports::PrintInOrder(const std::function<void(const TItemReport&)>& Print) {
  std::unique_lock<std::mutex> guard(Lock);
  for (size_t next = 0; next < Order.size(); ++next) {
    while (!Finished[next]) Printable.wait_for(guard, QuietReportsDelay);
    const TItemReport report = std::move(Reports[next]);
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
