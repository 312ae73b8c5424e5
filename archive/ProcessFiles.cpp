// The driver: applies one operation to every selected item, with its events.
#include <exception>

#include "archive/DirManager.h"
#include "archive/SafePath.h"
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

int32_t CountSelected(const TXADirManager* Directory) {
  if (!Directory) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < Directory->Items.Count(); ++i)
    if (Directory->Items.ItemPtr(i).Selected) ++count;
  return count;
}

std::string BaseFolderOf(const std::string& BaseDir) {
  return IncludeTrailingPathDelimiter(BaseDir.empty() ? GetCurrentDir() : BaseDir);
}

}  // namespace

TXABaseArchiver::TAttemptOutcome TXABaseArchiver::AttemptItem(int32_t Index, TXAProcessOperation Operation,
                                                              const std::string& Name) {
  bool confirm = true;
  DoConfirmProcessFile(Name, Operation, confirm);
  if (!confirm) return TAttemptOutcome::Refused;
  const std::string baseFolder = BaseFolderOf(BaseDir);
  const std::string stored = FDirectory->Items.ItemPtr(Index).StoredName;
  DoFileProgress(stored, Operation, 0.0, ppStart);
  if (Run.CancelRequested) return TAttemptOutcome::Cancelled;
  ExtractItem(Index, Name, baseFolder);
  DoFileProgress(stored, Operation, 100.0, ppEnd);
  if (Run.CancelRequested) return TAttemptOutcome::Cancelled;
  ++Run.DoneFileCount;
  return TAttemptOutcome::Done;
}

// The failure event fires inside the handler that caught the failure, so the failure is the one
// in flight: nothing is copied aside for it.
std::string TXABaseArchiver::FailureReason() const {
  try {
    if (std::exception_ptr failure = std::current_exception()) std::rethrow_exception(failure);
  } catch (const Exception& e) {
    return e.Reason;
  } catch (...) {
  }
  return {};
}

// Runs the attempts of one item; returns false when the run must stop (cancel or abort).
bool TXABaseArchiver::ProcessItem(int32_t Index, TXAProcessOperation Operation, bool& Aborted) {
  FDirectory->Items.ItemPtr(Index).CurrentOperation = Operation;
  for (;;) {
    TXAAction action = fxaIgnore;
    const std::string name = ToPathDelim(FDirectory->Items.ItemPtr(Index).StoredName);
    try {
      return AttemptItem(Index, Operation, name) != TAttemptOutcome::Cancelled;
    } catch (const EXAException& e) {
      DoProcessFileFailure(name, Operation, e.NativeError, e.ErrorCode, e.Message, action);
    }
    if (action == fxaRetry) continue;
    if (action == fxaAbort) Aborted = true;
    return action == fxaIgnore && !Run.CancelRequested;
  }
}

void TXABaseArchiver::ProcessFiles(TXAProcessOperation Operation) {
  std::lock_guard<std::recursive_mutex> lock(ProcessLock());
  RunDriver(Operation);
}

void TXABaseArchiver::RunDriver(TXAProcessOperation Operation) {
  Run = TRunState{};
  Run.SelectedFileCount = CountSelected(FDirectory.get());
  Run.ReportProgress = true;

  DoOverallProgress(Operation, ppStart, 0.0);
  if (Run.CancelRequested) {
    FBatchDepth = 0;
    return;
  }
  bool aborted = false;
  for (int32_t i = 0; FDirectory && i < FDirectory->Items.Count(); ++i) {
    if (!FDirectory->Items.ItemPtr(i).Selected) continue;
    if (!ProcessItem(i, Operation, aborted)) break;
  }
  DoOverallProgress(Operation, ppEnd, 100.0);
  if (Run.CancelRequested || aborted) FBatchDepth = 0;
}
