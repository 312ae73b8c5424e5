// xanarc extract: writes the selected items below a folder, or their data to standard output,
// and reports every failure.
#include <cstdio>
#include <filesystem>
#include <map>

#include "archive/DirManager.h"
#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/ItemChoice.h"
#include "tools/xanarc/ItemDecoding.h"
#include "tools/xanarc/OrderedReports.h"
#include "tools/xanarc/Progress.h"
#include "tools/xanarc/Report.h"
#include "tools/xanarc/StandardOutputStream.h"
#include "tools/xanarc/Workers.h"

namespace {

TXAOverwriteMode OverwriteModeNamed(const std::string& Name) {
  static const std::map<std::string, TXAOverwriteMode> modes = {
      {"always", omAlways}, {"never", omNever}, {"newer", omIfNewer}, {"older", omIfOlder}};
  auto found = modes.find(Name);
  if (found == modes.end()) throw EUsageError("unknown overwrite mode " + Name);
  return found->second;
}

// One worker: extracts the items it takes with its own instance of the component and hands the
// report of each on, so that they are printed in archive order. Every failure is reported and
// the run goes on.
class TExtractWorker {
public:
  TExtractWorker(TXanarc& Archiver, const std::string& Archive, int Worker, const std::vector<bool>& Chosen,
                 TItemClaims& Claims, TOrderedReports& Reports, TByteProgress& Progress)
      : Archiver(Archiver),
        Archive(Archive),
        Worker(Worker),
        Chosen(Chosen),
        Claims(Claims),
        Reports(Reports),
        Progress(Progress) {
    Archiver.OnConfirmProcessFile = [this](TObject*, const std::string&, TXAProcessOperation, bool& Confirm) {
      Confirm = Take();
    };
    Archiver.OnProcessFileFailure = [this](TObject*, const std::string& FileName, TXAProcessOperation,
                                           int32_t NativeError, int32_t, const std::string& Message,
                                           TXAAction& Action) {
      Started();
      const std::string& reason = this->Archiver.FailureReason();
      Fail(FileName, FailureOutcome(Item(), NativeError, reason), FailureText(NativeError, Message, reason));
      Action = fxaIgnore;
    };
    Archiver.OnPassword = [this](TObject*, const std::string& FileName, std::string&, bool& Skip) {
      Started();
      Report(FileName, "wrong or missing password, item skipped");
      Current.Outcome = TItemOutcome::SkippedForPassword;
      Skip = true;
    };
    Archiver.OnFileProgress = [this](TObject*, const std::string& FileName, double Share, TXAProcessOperation,
                                     TXAProgressPhase Phase, bool&) {
      if (Phase == ppStart) {
        Current.Name = FileName;
        return;
      }
      Started();
      CountBytes(uint64_t(double(Item().UncompressedSize()) * Share / 100.0));
    };
  }

  // One worker alone runs as the updater does, under the component's lock.
  void Run(bool Alone) {
    try {
      if (Alone)
        Archiver.ExtractFiles("*.*", AllItemsSearchAttr, "");
      else
        Archiver.ExtractFilesAlongside("*.*", AllItemsSearchAttr, "");
    } catch (const std::exception& e) {
      // A failure that ends the run (a local header that cannot be read) names the item it met.
      Fail(Current.Name, TItemOutcome::BadData, e.what());
      if (CurrentItem < 0) {
        PrintReport(Current);
        Reports.EndRunHere();
      }
      EndItem(true);
      return;
    }
    EndItem(false);
  }

private:
  // The driver asks to confirm each selected item (all of them) in archive order, once for each
  // attempt; the chosen ones are taken by the worker their group belongs to.
  bool Take() {
    EndItem(false);
    if (Selected.empty()) Selected = SelectedItems(Archiver);
    const int32_t item = Selected.at(Next++);
    if (!Chosen[item] || !Claims.Take(item, Worker) || !Reports.AwaitEarlierStarts(item)) return false;
    CurrentItem = item;
    StartMarked = false;
    BytesCounted = 0;
    DoneBefore = Archiver.DoneFileCount();
    return true;
  }

  const TDirItem& Item() const { return Archiver.Directory()->Items.ItemPtr(CurrentItem < 0 ? 0 : CurrentItem); }

  // The item has read its local header, or never will.
  void Started() {
    if (CurrentItem >= 0 && !StartMarked) Reports.MarkStarted(CurrentItem);
    StartMarked = true;
  }

  void CountBytes(uint64_t Reached) {
    if (Reached <= BytesCounted) return;
    Progress.Add(Reached - BytesCounted);
    BytesCounted = Reached;
  }

  void EndItem(bool EndsRun) {
    if (CurrentItem < 0) return;
    CountBytes(Item().UncompressedSize());
    if (Current.Outcome == TItemOutcome::NotReached && !EndsRun && Archiver.DoneFileCount() > DoneBefore)
      Current.Outcome = Archiver.KeptExisting() ? TItemOutcome::KeptExisting : TItemOutcome::Done;
    Reports.Finish(CurrentItem, std::move(Current), EndsRun);
    Current = TItemReport{};
    CurrentItem = -1;
  }

  void Fail(const std::string& FileName, TItemOutcome Outcome, const std::string& Message) {
    Report(FileName, Message);
    Current.Outcome = Outcome;
  }

  void Report(const std::string& FileName, const std::string& Message) {
    Current.Err += ItemErrorText(Archive, FileName, Message);
  }

  TXanarc& Archiver;
  const std::string Archive;
  const int Worker;
  const std::vector<bool>& Chosen;
  TItemClaims& Claims;
  TOrderedReports& Reports;
  TByteProgress& Progress;
  std::vector<int32_t> Selected;
  size_t Next = 0;
  int32_t CurrentItem = -1;
  int32_t DoneBefore = 0;
  uint64_t BytesCounted = 0;
  bool StartMarked = false;
  TItemReport Current;
};

// The line of an item that went well; failures are on standard error already.
void PrintItemLine(const TItemReport& Report, int Quiet) {
  if (Quiet > 0) return;
  if (Report.Outcome == TItemOutcome::Done) std::printf("%s\textracted\n", Report.Name.c_str());
  if (Report.Outcome == TItemOutcome::KeptExisting)
    std::printf("%s\tskipped: the existing file is kept\n", Report.Name.c_str());
}

// Makes the destination folder so that a refusal is told with the system's reason.
void CreateDestination(const std::string& Folder) {
  std::error_code error;
  if (Folder.empty() || std::filesystem::is_directory(Folder, error)) return;
  std::filesystem::create_directories(Folder, error);
  if (!error) return;
  std::fflush(stdout);
  std::fprintf(stderr, "xanarc: %s: %s: cannot create the destination folder\n", Folder.c_str(),
               error.message().c_str());
  throw EArchiveError(ExitWarning, "nothing extracted");
}

// Writes the chosen items' data to standard output in archive order, on one thread.
TRunVerdict ExtractToStandardOutput(TXanarc& Archiver, const TArchiveFile& Archive, const TItemChoice& Choice) {
  SkipItemsWithoutPassword(Archiver);
  TStandardOutputStream output;
  TRunVerdict verdict;
  for (const int32_t index : Choice.Items) {
    TDecodeResult result = DecodeOneItem(Archiver, index, output);
    const TDirItem& item = Archiver.Directory()->Items.ItemPtr(index);
    // The bytes still buffered are this item's: it is not done until they are written.
    if (result.Outcome == TItemOutcome::Done && !output.Flush())
      result = {FailureOutcome(item, 0, output.WriteFailure()), output.WriteFailure() + "; the item is not written"};
    verdict.Tally.Add(result.Outcome);
    const std::string& name = item.StoredName;
    if (result.Outcome == TItemOutcome::SkippedForPassword)
      std::fputs(ItemErrorText(Archive.Given, name, "wrong or missing password, item skipped").c_str(), stderr);
    else if (result.Outcome != TItemOutcome::Done)
      std::fputs(ItemErrorText(Archive.Given, name, result.Message).c_str(), stderr);
  }
  return verdict;
}

TRunVerdict ExtractToFolder(std::unique_ptr<TXanarc> First, const TCommandLine& Args, int Workers,
                            const TArchiveFile& Archive, const TItemChoice& Choice,
                            const std::function<void(TXanarc&)>& Setup) {
  const int quiet = QuietLevel(Args);
  TByteProgress progress(ChosenSize(*First, Choice));
  std::vector<std::unique_ptr<TXanarc>> instances = WorkerInstances(std::move(First), Workers, Setup);
  TItemClaims claims(*instances[0], int(instances.size()));
  TOrderedReports reports(Choice.Items);
  std::vector<std::unique_ptr<TExtractWorker>> runs;
  for (size_t i = 0; i < instances.size(); ++i)
    runs.push_back(std::make_unique<TExtractWorker>(*instances[i], Archive.Given, int(i), Choice.Chosen, claims,
                                                    reports, progress));
  TRunVerdict verdict;
  RunBeside(
      int(runs.size()), [&](int i) { runs[i]->Run(runs.size() == 1); },
      [&] {
        const std::vector<TItemReport> printed = reports.PrintInOrder([&](const TItemReport& R) {
          progress.Clear();
          PrintItemLine(R, quiet);
          PrintReport(R);
        });
        for (const TItemReport& r : printed) verdict.Tally.Add(r.Outcome);
      });
  progress.Clear();
  // Items after the one that ended the run were never reached.
  for (size_t i = verdict.Tally.Selected(); i < Choice.Items.size(); ++i) verdict.Tally.Add(TItemOutcome::NotReached);
  return verdict;
}

int RunExtract(const TCommandLine& Args) {
  // Every option is checked before an archive on standard input is copied.
  const bool toStandardOutput = Args.Has("-O");
  if (toStandardOutput && Args.Has("-d")) throw EUsageError("-O writes to standard output, not to a folder (-d)");
  const std::string destination = Args.Has("-d") ? Args.Value("-d") : "";
  const TXAOverwriteMode overwrite = Args.Has("--overwrite") ? OverwriteModeNamed(Args.Value("--overwrite")) : omAlways;
  const int workers = WorkerCount(Args);
  const uint64_t memoryBudget = MemoryBudget(Args);
  const TArchiveFile archive(Args.Positional[0]);
  auto setup = [&](TXanarc& A) {
    A.BaseDir = destination;
    A.Password = Args.Has("-p") ? Args.Value("-p") : "";
    A.Options.MemoryBudget = memoryBudget;
    A.Options.OverwriteMode = overwrite;
  };
  auto first = std::make_unique<TXanarc>();
  setup(*first);
  const bool damaged = OpenForReading(*first, archive);
  const TItemChoice choice = ChooseItems(*first, MasksOf(Args), Args.List("-x"));
  if (!toStandardOutput && !choice.Items.empty()) CreateDestination(destination);
  TRunVerdict verdict = toStandardOutput ? ExtractToStandardOutput(*first, archive, choice)
                                         : ExtractToFolder(std::move(first), Args, workers, archive, choice, setup);
  verdict.DamagedArchive = damaged;
  verdict.NoMatch = ReportNoMatch(choice, archive.Given);
  if (!toStandardOutput && QuietLevel(Args) < 2) std::printf("%s\n", verdict.Tally.Summary("extracted").c_str());
  return verdict.ExitStatus();
}

const XanarcCommandRegistration Registration{
    {"extract",
     "ARCHIVE [MASK...] [-x MASK...] [-d DESTDIR | -O] [-p PASSWORD] [--overwrite MODE] [--memory MIB] [-j N] [-q|-qq]",
     "Extracts the items that the masks select (default: every item), but those an -x mask names,\n"
     "below DESTDIR (default: the current folder). A damaged item is reported and left out; the\n"
     "others are extracted. An existing file is replaced only by a complete item. Prints one line\n"
     "per item written or kept, errors on standard error, then a summary that counts the items\n"
     "extracted, skipped (existing files kept, wrong or missing passwords) and failed.\n\n"
     "Options:\n"
     "  -x MASK...        leave out the items these masks match (every argument up to the next\n"
     "                    option)\n"
     "  -d DESTDIR        the folder to extract into, made if missing\n"
     "  -O, --to-stdout   the items' data to standard output, one after the other in archive\n"
     "                    order, and nothing else there\n"
     "  -p PASSWORD       the password of encrypted items (never asked for)\n"
     "  --overwrite MODE  existing files: always (default), never, newer (when the item is\n"
     "                    newer), older (when the item is older); a file kept is a skipped item\n"
     "  --memory MIB      the most memory one item's dictionary may take (default 1024); an item\n"
     "                    that needs more fails with the amount it needs\n"
     "  -j N              decode on N threads, 1 to 128 (default: one for each core); files,\n"
     "                    messages and exit status are those of one thread, in archive order\n"
     "  -q                no lines for items written or kept; the summary stays\n"
     "  -qq               errors only\n",
     {{"-x", TOptionKind::List},
      {"-d", TOptionKind::Value},
      {"-O", TOptionKind::Flag, "--to-stdout"},
      {"-p", TOptionKind::Value},
      {"--overwrite", TOptionKind::Value},
      {"--memory", TOptionKind::Value},
      {"-j", TOptionKind::Value},
      {"-q", TOptionKind::Flag},
      {"-qq", TOptionKind::Flag}},
     1,
     SIZE_MAX,
     RunExtract}};

}  // namespace
