// The driver: applies one operation to every selected item, with its events.
#include <optional>

#include "archive/internal/DirManager.h"
#include "platform/SafePath.h"
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// No directory counts as nothing selected.
int32_t CountSelected(const TXADirManager* Directory) {
  if (!Directory) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < Directory->Items.Count(); ++i)
    if (Directory->Items.ItemPtr(i).Selected) ++count;
  return count;
}

// An empty BaseDir means the current folder; a trailing delimiter is always added.
std::string BaseFolderOf(const std::string& BaseDir) {
  return IncludeTrailingPathDelimiter(BaseDir.empty() ? GetCurrentDir() : BaseDir);
}

}  // namespace

// A refused confirmation returns PassedOver before any progress event. CancelRequested is checked
// after each progress event because a handler may set it; a failed extraction returns without the
// end event and is not counted in DoneFileCount.
TXAStatus TXABaseArchiver::AttemptItem(int32_t Index, TXAProcessOperation Operation, const std::string& Name) {
  using enum TXAStatus::TCode;
  bool confirm = true;
  DoConfirmProcessFile(Name, Operation, confirm);
  if (!confirm) return PassedOver;
  const std::string baseFolder = BaseFolderOf(BaseDir);
  const std::string stored = FDirectory->Items.ItemPtr(Index).StoredName;
  DoFileProgress(stored, Operation, 0.0, ppStart);
  if (Run.CancelRequested) return Cancelled;
  const TXAStatus status = ExtractItem(Index, Name, baseFolder);
  if (status.IsFailure()) return status;
  DoFileProgress(stored, Operation, 100.0, ppEnd);
  if (Run.CancelRequested) return Cancelled;
  ++Run.DoneFileCount;
  return status;
}

// Each round retries the whole attempt, confirmation included. A failure status is turned into an
// exception object so the failure handler sees the same fields whether the attempt failed or
// threw. A handler that leaves the action alone ignores the failure, and the failure status is
// returned unless a cancel was requested.
TXAStatus TXABaseArchiver::ProcessItem(int32_t Index, TXAProcessOperation Operation) {
  FDirectory->Items.ItemPtr(Index).CurrentOperation = Operation;
  for (;;) {
    // Stored names use "/"; the platform delimiter is put in for the handlers.
    const std::string name = ToPathDelim(FDirectory->Items.ItemPtr(Index).StoredName);
    TXAStatus status;
    std::optional<EXAException> failure;
    try {
      status = AttemptItem(Index, Operation, name);
      if (!status.IsFailure()) return status;
      failure.emplace(status, this);
    } catch (const EXAException& e) {
      status = StatusOf(e);
      failure.emplace(e);
    }
    TXAAction action = fxaIgnore;
    DoProcessFileFailure(name, Operation, failure->NativeError, failure->ErrorCode, failure->Message, action);
    if (action == fxaRetry) continue;
    if (action == fxaAbort) return status.EndedAs(TXAStatus::TCode::Aborted);
    if (Run.CancelRequested) return status.EndedAs(TXAStatus::TCode::Cancelled);
    return status;
  }
}

TXAStatus TXABaseArchiver::ExtractOneItem(int32_t Index) {
  if (!FIsOpen || !FDirectory) throw EXAException(neNotOpen, this);
  if (Index < 0 || Index >= FDirectory->Items.Count()) throw EXAException(neDecodeIndex, this);
  // A run of this one item; the folder made last still stands for the next item's.
  Run.DoneFileCount = 0;
  Run.SelectedFileCount = 1;
  Run.CancelRequested = false;
  Run.ReportProgress = true;
  return ProcessItem(Index, poExtract);
}

// The mutex is recursive, so a handler running on the same thread can start another call without
// locking itself out.
void TXABaseArchiver::ProcessFiles(TXAProcessOperation Operation) {
  std::lock_guard<std::recursive_mutex> lock(ProcessLock());
  RunDriver(Operation);
}

void TXABaseArchiver::RunDriver(TXAProcessOperation Operation) {
  // The selection is counted before the start event so handlers can see the total.
  Run = TRunState{};
  Run.SelectedFileCount = CountSelected(FDirectory.get());
  Run.ReportProgress = true;

  DoOverallProgress(Operation, ppStart, 0.0);
  if (Run.CancelRequested) {
    Run.Ended = TXAStatus::TCode::Cancelled;
    // A run that does not end well zeroes FBatchDepth, here as at the end.
    FBatchDepth = 0;
    return;
  }
  // FDirectory and Count are checked on each pass, not once before the loop.
  for (int32_t i = 0; FDirectory && i < FDirectory->Items.Count(); ++i) {
    if (!FDirectory->Items.ItemPtr(i).Selected) continue;
    const TXAStatus status = ProcessItem(i, Operation);
    // The first status whose GoesOn is false ends the loop and becomes the run's end.
    if (status.GoesOn()) continue;
    Run.Ended = status;
    break;
  }
  DoOverallProgress(Operation, ppEnd, 100.0);
  // A cancel asked for during the end event, or after an item that went on, still makes the run
  // end as Cancelled.
  if (Run.CancelRequested && Run.Ended.Ok()) Run.Ended = TXAStatus::TCode::Cancelled;
  if (!Run.Ended.Ok()) FBatchDepth = 0;
}
