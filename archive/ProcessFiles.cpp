// The driver: applies one operation to every selected item, with its events.
#include "archive/DirManager.h"
#include "platform/SafePath.h"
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

TXAItemOutcome TXABaseArchiver::AttemptItem(int32_t Index, TXAProcessOperation Operation, const std::string& Name) {
  using enum TXAItemOutcome::TKind;
  bool confirm = true;
  DoConfirmProcessFile(Name, Operation, confirm);
  if (!confirm) return Refused;
  const std::string baseFolder = BaseFolderOf(BaseDir);
  const std::string stored = FDirectory->Items.ItemPtr(Index).StoredName;
  DoFileProgress(stored, Operation, 0.0, ppStart);
  if (Run.CancelRequested) return Cancelled;
  Run.SkipFile = false;
  ExtractItem(Index, Name, baseFolder);
  DoFileProgress(stored, Operation, 100.0, ppEnd);
  if (Run.CancelRequested) return Cancelled;
  ++Run.DoneFileCount;
  if (Run.SkipFile) return Skipped;
  return Run.KeptExisting ? KeptExisting : Done;
}

TXAItemOutcome TXABaseArchiver::ProcessItem(int32_t Index, TXAProcessOperation Operation) {
  FDirectory->Items.ItemPtr(Index).CurrentOperation = Operation;
  for (;;) {
    TXAAction action = fxaIgnore;
    TXAItemOutcome failure;
    const std::string name = ToPathDelim(FDirectory->Items.ItemPtr(Index).StoredName);
    try {
      return AttemptItem(Index, Operation, name);
    } catch (const EXAException& e) {
      failure = TXAItemOutcome::Failure(e.NativeError, e.Message, e.Reason);
      DoProcessFileFailure(name, Operation, e.NativeError, e.ErrorCode, e.Message, action);
    }
    if (action == fxaRetry) continue;
    if (action == fxaAbort)
      failure.Kind = TXAItemOutcome::TKind::Aborted;
    else if (Run.CancelRequested)
      failure.Kind = TXAItemOutcome::TKind::Cancelled;
    return failure;
  }
}

TXAItemOutcome TXABaseArchiver::ExtractOneItem(int32_t Index) {
  if (!FIsOpen || !FDirectory) throw EXAException(neNotOpen, this);
  if (Index < 0 || Index >= FDirectory->Items.Count()) throw EXAException(neDecodeIndex, this);
  // A run of this one item; the folder made last still stands for the next item's.
  Run.DoneFileCount = 0;
  Run.SelectedFileCount = 1;
  Run.CancelRequested = false;
  Run.ReportProgress = true;
  return ProcessItem(Index, poExtract);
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
    const TXAItemOutcome outcome = ProcessItem(i, Operation);
    aborted = outcome.Is(TXAItemOutcome::TKind::Aborted);
    if (!outcome.GoesOn()) break;
  }
  DoOverallProgress(Operation, ppEnd, 100.0);
  if (Run.CancelRequested || aborted) FBatchDepth = 0;
}
