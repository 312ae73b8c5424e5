// xanarc extract: writes the selected items below a folder and reports every failure.
#include <cstdio>
#include <map>

#include "archive/Xanarc.h"
#include "platform/Terminal.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/OrderedReports.h"
#include "tools/xanarc/Report.h"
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
  TExtractWorker(TXanarc& Archiver, const std::string& Archive, int Worker, TItemClaims& Claims,
                 TOrderedReports& Reports)
      : Archiver(Archiver), Archive(Archive), Worker(Worker), Claims(Claims), Reports(Reports) {
    Archiver.OnConfirmProcessFile = [this](TObject*, const std::string&, TXAProcessOperation, bool& Confirm) {
      Confirm = Take();
    };
    Archiver.OnProcessFileFailure = [this](TObject*, const std::string& FileName, TXAProcessOperation, int32_t, int32_t,
                                           const std::string& Message, TXAAction& Action) {
      Started();
      const std::string& reason = this->Archiver.FailureReason();
      Report(FileName, reason.empty() ? Message : Message + ": " + reason);
      Action = fxaIgnore;
    };
    Archiver.OnPassword = [this](TObject*, const std::string& FileName, std::string&, bool& Skip) {
      Started();
      Report(FileName, "wrong or missing password, item skipped");
      Current.Skipped = true;
      Skip = true;
    };
    Archiver.OnFileProgress = [this](TObject*, const std::string& FileName, double, TXAProcessOperation,
                                     TXAProgressPhase Phase, bool&) {
      if (Phase == ppStart)
        Current.Name = FileName;
      else
        Started();
    };
  }

  // One worker alone runs as the updater does, under the component's lock.
  void Run(const std::string& Mask, bool Alone) {
    try {
      if (Alone)
        Archiver.ExtractFiles(Mask, AllItemsSearchAttr, "");
      else
        Archiver.ExtractFilesAlongside(Mask, AllItemsSearchAttr, "");
    } catch (const std::exception& e) {
      // A failure that ends the run (a local header that cannot be read) names the item it met.
      Report(Current.Name, e.what());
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
  // The driver asks to confirm each selected item in archive order, once for each attempt.
  bool Take() {
    EndItem(false);
    if (Selected.empty()) Selected = SelectedItems(Archiver);
    const int32_t item = Selected.at(Next++);
    if (!Claims.Take(item, Worker) || !Reports.AwaitEarlierStarts(item)) return false;
    CurrentItem = item;
    StartMarked = false;
    DoneBefore = Archiver.DoneFileCount();
    return true;
  }

  // The item has read its local header, or never will.
  void Started() {
    if (CurrentItem >= 0 && !StartMarked) Reports.MarkStarted(CurrentItem);
    StartMarked = true;
  }

  void EndItem(bool EndsRun) {
    if (CurrentItem < 0) return;
    Current.Good = Archiver.DoneFileCount() > DoneBefore && !Current.Skipped && !EndsRun;
    Reports.Finish(CurrentItem, std::move(Current), EndsRun);
    Current = TItemReport{};
    CurrentItem = -1;
  }

  void Report(const std::string& FileName, const std::string& Message) {
    Current.Err += ItemErrorText(Archive, FileName, Message);
  }

  TXanarc& Archiver;
  const std::string Archive;
  const int Worker;
  TItemClaims& Claims;
  TOrderedReports& Reports;
  std::vector<int32_t> Selected;
  size_t Next = 0;
  int32_t CurrentItem = -1;
  int32_t DoneBefore = 0;
  bool StartMarked = false;
  TItemReport Current;
};

// Prints the reports in archive order; on a terminal, a progress line stands below them.
TItemTally PrintReports(TOrderedReports& Reports, size_t Selected) {
  const bool showProgress = StandardOutputIsTerminal();
  size_t printed = 0;
  const std::vector<TItemReport> reports = Reports.PrintInOrder([&](const TItemReport& R) {
    if (showProgress) std::printf("\r\033[K");
    PrintReport(R);
    ++printed;
    if (showProgress) {
      std::printf("\r\033[K%5.1f%% %.60s", 100.0 * double(printed) / double(Selected), R.Name.c_str());
      std::fflush(stdout);
    }
  });
  if (showProgress) std::printf("\r\033[K");
  TItemTally tally;
  for (const TItemReport& r : reports) {
    tally.Good += r.Good;
    tally.Skipped += r.Skipped;
  }
  return tally;
}

int RunExtract(const TCommandLine& Args) {
  const std::string& path = Args.Positional[0];
  const int workers = WorkerCount(Args);
  auto setup = [&](TXanarc& A) {
    A.BaseDir = Args.Positional[1];
    A.Password = Args.Has("-p") ? Args.Value("-p") : "";
    A.Options.OverwriteMode = Args.Has("--overwrite") ? OverwriteModeNamed(Args.Value("--overwrite")) : omAlways;
  };
  auto first = std::make_unique<TXanarc>();
  setup(*first);
  if (!OpenForReading(*first, path)) return ExitTrouble;
  const std::string mask = Args.Positional.size() > 2 ? Args.Positional[2] : "*.*";
  first->SelectItems(mask, AllItemsSearchAttr, "");
  const std::vector<int32_t> selected = SelectedItems(*first);
  std::vector<std::unique_ptr<TXanarc>> instances = WorkerInstances(std::move(first), workers, setup);
  TItemClaims claims(*instances[0]);
  TOrderedReports reports(selected);
  std::vector<std::unique_ptr<TExtractWorker>> runs;
  for (size_t i = 0; i < instances.size(); ++i)
    runs.push_back(std::make_unique<TExtractWorker>(*instances[i], path, int(i), claims, reports));
  TItemTally tally;
  RunBeside(
      int(runs.size()), [&](int i) { runs[i]->Run(mask, runs.size() == 1); },
      [&] { tally = PrintReports(reports, selected.size()); });
  tally.Selected = instances[0]->SelectedFileCount();
  if (!Args.Has("-q")) std::printf("%s\n", SummaryLine(tally, "extracted").c_str());
  return tally.ExitStatus();
}

const XanarcCommandRegistration Registration{
    {"extract",
     "ARCHIVE DESTDIR [MASK] [-p PASSWORD] [--overwrite MODE] [-j N] [-q]",
     "Extracts the items that MASK selects (default: every item) below DESTDIR. A damaged item\n"
     "is reported and left out; the others are extracted. An existing file is replaced only by\n"
     "a complete item. Ends with a summary; an item skipped for a wrong or missing password was\n"
     "not written and counts as failed.\n\n"
     "Options:\n"
     "  -p PASSWORD       the password of encrypted items (never asked for)\n"
     "  --overwrite MODE  existing files: always (default), never, newer (when the item is\n"
     "                    newer), older (when the item is older)\n"
     "  -j N              decode on N threads (default: one for each core); files, messages and\n"
     "                    exit status are those of one thread, in archive order\n"
     "  -q                no summary line\n",
     {{"-p", true}, {"--overwrite", true}, {"-j", true}, {"-q", false}},
     2,
     3,
     RunExtract}};

}  // namespace
