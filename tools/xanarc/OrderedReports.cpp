#include "tools/xanarc/OrderedReports.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// How long a finished report with nothing to print may wait: short enough for a progress line.
constexpr std::chrono::milliseconds QuietReportsDelay(20);

}  // namespace

TOrderedReports::TOrderedReports(const std::vector<int32_t>& Order)
    : Order(Order), Reports(Order.size()), Finished(Order.size()), Started(Order.size()), End(Order.size()) {
  for (size_t i = 0; i < Order.size(); ++i) Position[Order[i]] = i;
}

void TOrderedReports::Finish(int32_t Item, TItemReport Report, bool EndsRun) {
  std::lock_guard<std::mutex> guard(Lock);
  const size_t at = Position.at(Item);
  Reports[at] = std::move(Report);
  Finished[at] = true;
  if (EndsRun && at + 1 < End) End = at + 1;
  MarkStartedAt(at);
  // A report with nothing to print waits for the printer's next round rather than waking it.
  ++FinishedCount;
  if (!Reports[at].Out.empty() || !Reports[at].Err.empty() || at + 1 >= End || FinishedCount == Order.size())
    Printable.notify_one();
}

void TOrderedReports::EndRunHere() {
  std::lock_guard<std::mutex> guard(Lock);
  size_t first = 0;
  while (first < End && Finished[first]) ++first;
  End = first;
  StartsMoved.notify_all();
  Printable.notify_one();
}

void TOrderedReports::MarkStartedAt(size_t At) {
  Started[At] = true;
  const size_t before = StartedPrefix;
  while (StartedPrefix < Started.size() && Started[StartedPrefix]) ++StartedPrefix;
  if (StartedPrefix != before) StartsMoved.notify_all();
}

void TOrderedReports::MarkStarted(int32_t Item) {
  std::lock_guard<std::mutex> guard(Lock);
  MarkStartedAt(Position.at(Item));
}

bool TOrderedReports::AwaitEarlierStarts(int32_t Item) {
  std::unique_lock<std::mutex> guard(Lock);
  const size_t at = Position.at(Item);
  StartsMoved.wait(guard, [&] { return StartedPrefix >= at || at >= End; });
  return at < End;
}

std::vector<TItemReport> TOrderedReports::PrintInOrder(const std::function<void(const TItemReport&)>& Print) {
  std::vector<TItemReport> printed;
  std::unique_lock<std::mutex> guard(Lock);
  for (size_t next = 0;; ++next) {
    while (next < End && !Finished[next]) Printable.wait_for(guard, QuietReportsDelay);
    if (next >= End) return printed;
    printed.push_back(std::move(Reports[next]));
    guard.unlock();
    Print(printed.back());
    guard.lock();
  }
}

void RunBeside(int Count, const std::function<void(int)>& Work, const std::function<void()>& Main) {
  std::vector<std::jthread> threads;
  for (int i = 0; i < Count; ++i) threads.emplace_back(Work, i);
  Main();
}

void PrintReport(const TItemReport& Report) {
  std::fputs(Report.Out.c_str(), stdout);
  if (Report.Err.empty()) return;
  std::fflush(stdout);
  std::fputs(Report.Err.c_str(), stderr);
}
