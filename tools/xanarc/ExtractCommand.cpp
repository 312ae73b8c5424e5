// xanarc extract: writes the selected items below a folder, or their data to standard output,
// and reports every failure.
#include <cstdio>
#include <filesystem>
#include <map>

#include "archive/DirManager.h"
#include "archive/ItemOutcome.h"
#include "platform/SafePath.h"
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

// One worker: extracts the items it is handed with its own instance of the component, each to
// a report; every failure is reported and the run goes on.
class TExtractWorker {
public:
  TExtractWorker(TXanarc& Archiver, const std::string& Archive, TByteProgress& Progress)
      : Archiver(Archiver), Archive(Archive), Progress(Progress) {
    Archiver.OnProcessFileFailure = [](TObject*, const std::string&, TXAProcessOperation, int32_t, int32_t,
                                       const std::string&, TXAAction& Action) { Action = fxaIgnore; };
    SkipItemsWithoutPassword(Archiver);
    Archiver.OnFileProgress = [this](TObject*, const std::string&, double Share, TXAProcessOperation,
                                     TXAProgressPhase Phase, bool&) {
      if (Phase == ppProcess) CountBytes(uint64_t(double(Item().UncompressedSize()) * Share / 100.0));
    };
  }

  TItemReport Extract(int32_t Index) {
    CurrentItem = Index;
    BytesCounted = 0;
    TItemReport report;
    report.Name = Item().StoredName;
    try {
      Describe(Archiver.ExtractOneItem(Index), report);
    } catch (const std::exception& e) {
      report.Outcome = TItemOutcome::BadData;
      report.Err = ItemErrorText(Archive, report.Name, e.what());
    }
    CountBytes(Item().UncompressedSize());
    return report;
  }

private:
  const TDirItem& Item() const { return Archiver.Directory()->Items.ItemPtr(CurrentItem); }

  void Describe(const TXAItemOutcome& Outcome, TItemReport& Report) const {
    using enum TXAItemOutcome::TKind;
    switch (Outcome.Kind) {
      case Skipped:
        Report.Outcome = TItemOutcome::SkippedForPassword;
        Report.Err = ItemErrorText(Archive, Report.Name, "wrong or missing password, item skipped");
        return;
      case Failed:
      case Aborted:
        Report.Outcome = FailureOutcome(Item(), Outcome.NativeError, Outcome.Reason);
        Report.Err = ItemErrorText(Archive, ToPathDelim(Report.Name),
                                   FailureText(Outcome.NativeError, Outcome.Message, Outcome.Reason));
        return;
      case KeptExisting:
        Report.Outcome = TItemOutcome::KeptExisting;
        return;
      case Done:
        Report.Outcome = TItemOutcome::Done;
        return;
      case Refused:
      case Cancelled:
        Report.Outcome = TItemOutcome::NotReached;
        return;
    }
  }

  void CountBytes(uint64_t Reached) {
    if (Reached <= BytesCounted) return;
    Progress.Add(Reached - BytesCounted);
    BytesCounted = Reached;
  }

  TXanarc& Archiver;
  const std::string Archive;
  TByteProgress& Progress;
  int32_t CurrentItem = 0;
  uint64_t BytesCounted = 0;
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
  for (const auto& instance : instances)
    runs.push_back(std::make_unique<TExtractWorker>(*instance, Archive.Given, progress));
  TRunVerdict verdict;
  RunBeside(
      int(runs.size()),
      [&](int worker) {
        for (const int32_t item : Choice.Items)
          if (claims.Take(item, worker)) reports.Finish(item, runs[worker]->Extract(item));
      },
      [&] {
        reports.PrintInOrder([&](const TItemReport& R) {
          verdict.Tally.Add(R.Outcome);
          progress.Clear();
          PrintItemLine(R, quiet);
          PrintReport(R);
        });
      });
  progress.Clear();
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
