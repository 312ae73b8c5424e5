#include "tools/xanarc/OrderedReports.h"

#include <cstdio>
#include <thread>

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
}

void TOrderedReports::EndRunHere() {
  std::lock_guard<std::mutex> guard(Lock);
  size_t first = 0;
  while (first < End && Finished[first]) ++first;
  End = first;
  Changed.notify_all();
}

void TOrderedReports::MarkStartedAt(size_t At) {
  Started[At] = true;
  while (StartedPrefix < Started.size() && Started[StartedPrefix]) ++StartedPrefix;
  Changed.notify_all();
}

void TOrderedReports::MarkStarted(int32_t Item) {
  std::lock_guard<std::mutex> guard(Lock);
  MarkStartedAt(Position.at(Item));
}

bool TOrderedReports::AwaitEarlierStarts(int32_t Item) {
  std::unique_lock<std::mutex> guard(Lock);
  const size_t at = Position.at(Item);
  Changed.wait(guard, [&] { return StartedPrefix >= at || at >= End; });
  return at < End;
}

std::vector<TItemReport> TOrderedReports::PrintInOrder(const std::function<void(const TItemReport&)>& Print) {
  std::vector<TItemReport> printed;
  std::unique_lock<std::mutex> guard(Lock);
  for (size_t next = 0;; ++next) {
    Changed.wait(guard, [&] { return next >= End || Finished[next]; });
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
