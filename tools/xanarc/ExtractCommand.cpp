// xanarc extract: writes the selected items below a folder, or their data to standard output,
// and reports every failure.
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/SafePath.h"
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/DecodingOptions.h"
#include "tools/xanarc/ExtractedNames.h"
#include "tools/xanarc/FolderTimes.h"
#include "tools/xanarc/ItemChoice.h"
#include "tools/xanarc/ItemDecoding.h"
#include "tools/xanarc/OrderedReports.h"
#include "tools/xanarc/Progress.h"
#include "tools/xanarc/Report.h"
#include "tools/xanarc/Passwords.h"
#include "tools/xanarc/StandardOutputStream.h"
#include "tools/xanarc/SymbolicLinks.h"
#include "tools/xanarc/Workers.h"

namespace {

// -o, -n (unzip's letters) or --overwrite MODE; replacing is the default.
TXAOverwriteMode OverwriteMode(const TCommandLine& Args) {
  // The three flags are added as bools, so any two of them, even -o with -n, are refused before a
  // mode is picked.
  if (Args.Has("-o") + Args.Has("-n") + Args.Has("--overwrite") > 1)
    throw EUsageError("-o, -n and --overwrite each choose what becomes of existing files: give one");
  if (Args.Has("-n")) return omNever;
  // Reached for -o alone and for no flag at all: both replace.
  if (!Args.Has("--overwrite")) return omAlways;
  static const std::map<std::string, TXAOverwriteMode> modes = {
      {"always", omAlways}, {"never", omNever}, {"newer", omIfNewer}, {"older", omIfOlder}};
  // Only the four words in the map are accepted: "--overwrite newer" gives omIfNewer, while
  // "--overwrite Newer" is refused.
  const std::string& name = Args.Value("--overwrite");
  auto found = modes.find(name);
  if (found == modes.end()) throw EUsageError("unknown overwrite mode " + name);
  return found->second;
}

// A mask that matches nothing may be what an earlier spelling meant as a value: "-p SECRET"
// (now -P) or "-j 4" (now --jobs). Nothing is written then.
void RefuseEarlierSpellings(const TCommandLine& Args, const TItemChoice& Choice) {
  // Each mask that matched nothing is checked. With -p given, any such mask is refused, since -p
  // takes no value and the word after it lands among the masks. Under -j only an all-digit mask is
  // refused, so "-j 4" fails, while an unmatched "-j notes.txt" goes on to the usual no-match
  // report.
  for (const std::string& mask : Choice.Unmatched) {
    if (Args.Has("-p"))
      throw EUsageError("no item matches " + mask +
                        ": -p writes the items to standard output, as unzip's -p; "
                        "a password is -P PASSWORD");
    if (Args.Has("-j") && mask.find_first_not_of("0123456789") == std::string::npos)
      throw EUsageError("no item matches " + mask +
                        ": -j leaves out the items' folders, as unzip's -j; "
                        "threads are --jobs N");
  }
}

// The items that keep a name once folders are stripped.
void LeaveOutUnnamed(const TXanarc& Archiver, const TExtractedNames& Names, TItemChoice& Choice) {
  // With names as stored, no item is dropped. Otherwise an item that Of maps to nothing is erased:
  // under -j every folder, and under --strip-components 2 a name such as "a/b" with only two
  // parts.
  if (Names.AsStored()) return;
  std::erase_if(Choice.Items, [&](int32_t i) { return !Names.Of(std::string(Archiver.Item(i).Name)); });
}

// One worker: extracts the items it is handed with its own instance of the component, each to
// a report; every failure is reported and the run goes on.
class TExtractWorker {
public:
  // The handlers go on this worker's own component instance. In ExtractToFolder, Names and
  // Progress are the same objects for every worker.
  TExtractWorker(TXanarc& Archiver, const std::string& Archive, const TExtractedNames& Names, TByteProgress& Progress)
      : Archiver(Archiver), Archive(Archive), Names(Names), Progress(Progress) {
    // Answering fxaIgnore lets the component go on after a failure. The failure then comes back in
    // the status or exception that Extract turns into a report.
    Archiver.OnProcessFileFailure = [](TObject*, const std::string&, TXAProcessOperation, int32_t, int32_t,
                                       const std::string&, TXAAction& Action) { Action = fxaIgnore; };
    // Share is a percentage of the current item: 25 of an item of 2000 bytes counts 500 bytes.
    // Only the ppProcess phase is counted.
    Archiver.OnFileProgress = [this](TObject*, const std::string&, double Share, TXAProcessOperation,
                                     TXAProgressPhase Phase, bool&) {
      if (Phase == ppProcess) CountBytes(uint64_t(double(Item().Size) * Share / 100.0));
    };
  }

  // CurrentItem and BytesCounted are reset first because the progress handler reads them while the
  // item is extracted.
  TItemReport Extract(int32_t Index) {
    CurrentItem = Index;
    BytesCounted = 0;
    TItemReport report;
    report.Name = std::string(Item().Name);
    try {
      // A stored link is tried as a link first. Only when that is not done is the item extracted
      // as a file and its status described.
      if (!ExtractedAsLink(report)) Describe(Archiver.ExtractOneItem(Index), report);
    } catch (const std::exception& e) {
      report.Outcome = TItemOutcome::BadData;
      report.Err = ItemErrorText(Archive, report.Name, e.what());
    }
    // Progress is topped up to the item's full size whatever the outcome, so the total is reached
    // even when items are skipped or fail. CountBytes adds only what was not counted yet.
    CountBytes(Item().Size);
    return report;
  }

private:
  TXAItem Item() const { return Archiver.Item(CurrentItem); }

  // False for an item that is no link, or a link the system makes only as a file.
  bool ExtractedAsLink(TItemReport& Report) {
    if (!IsStoredLink(Item())) return false;
    // The link is made at the path WrittenAs gives, below the component's BaseDir, under the
    // overwrite mode a file would get.
    const std::optional<TDecodeResult> link =
        ExtractLink(Archiver, CurrentItem, Archiver.BaseDir, Names.WrittenAs(std::string(Item().Name)),
                    Archiver.Options.OverwriteMode);
    // Nothing returned means the link is written as a file, so Extract extracts it normally.
    if (!link) return false;
    Report.Outcome = link->Outcome;
    if (!link->Message.empty()) Report.Err = ItemErrorText(Archive, Report.Name, link->Message);
    return true;
  }

  void Describe(const TXAStatus& Status, TItemReport& Report) const {
    const TDecodeResult result = DescribeStatus(Status, Archiver);
    Report.Outcome = result.Outcome;
    // A warning is an item that was done yet carries a message; any other message is a failure
    // kept in Err.
    Report.Warned = result.Outcome == TItemOutcome::Done && !result.Message.empty();
    // The password case has no message of its own, so its text is fixed here.
    if (result.Outcome == TItemOutcome::SkippedForPassword)
      Report.Err = ItemErrorText(Archive, Report.Name, "wrong or missing password, item skipped");
    else if (!result.Message.empty())
      Report.Err = ItemErrorText(Archive, ToPathDelim(Report.Name), result.Message);
  }

  void CountBytes(uint64_t Reached) {
    // Progress only grows: a reading at or below what is counted is ignored. Readings of 500, 400,
    // then the full 2000 add 500, nothing, then 1500.
    if (Reached <= BytesCounted) return;
    Progress.Add(Reached - BytesCounted);
    BytesCounted = Reached;
  }

  TXanarc& Archiver;
  // A copy of the archive's name as given, used in every error text.
  const std::string Archive;
  const TExtractedNames& Names;
  TByteProgress& Progress;
  // The index that Item and the progress handler refer to, set by Extract before each item.
  int32_t CurrentItem = 0;
  // Bytes of the current item already added to Progress.
  uint64_t BytesCounted = 0;
};

// The line of an item that went well; failures are on standard error already.
void PrintItemLine(const TItemReport& Report, int Quiet) {
  // Any -q level hides these lines. Only Done and KeptExisting get one; every other outcome is
  // told by its report.
  if (Quiet > 0) return;
  if (Report.Outcome == TItemOutcome::Done) std::printf("%s\textracted\n", Report.Name.c_str());
  if (Report.Outcome == TItemOutcome::KeptExisting)
    std::printf("%s\tskipped: the existing file is kept\n", Report.Name.c_str());
}

// Makes the destination folder so that a refusal is told with the system's reason.
void CreateDestination(const std::string& Folder) {
  std::error_code error;
  // The error_code overloads report failure in error instead of throwing. An empty folder is the
  // current one and is not made.
  if (Folder.empty() || std::filesystem::is_directory(Folder, error)) return;
  std::filesystem::create_directories(Folder, error);
  if (!error) return;
  // Standard output is flushed first so the item lines already printed come before this message.
  std::fflush(stdout);
  std::fprintf(stderr, "xanarc: %s: %s: cannot create the destination folder\n", Folder.c_str(),
               error.message().c_str());
  throw EArchiveError(ExitWarning, "nothing extracted");
}

// Writes the chosen items' data to standard output in archive order, on one thread.
TRunVerdict ExtractToStandardOutput(TXanarc& Archiver, const TArchiveFile& Archive, const TItemChoice& Choice) {
  // One stream carries every item's data in turn. No item line is printed, since standard output
  // holds only data.
  TStandardOutputStream output;
  TRunVerdict verdict;
  for (const int32_t index : Choice.Items) {
    TDecodeResult result = DecodeOneItem(Archiver, index, output);
    // The bytes still buffered are this item's: it is not done until they are written.
    if (result.Outcome == TItemOutcome::Done)
      if (const int refused = output.Flush(); refused != 0)
        result = DescribeStatus(TXAStatus::System(neBadItemData, refused), Archiver);
    // The outcome is tallied after the flush check, so an item whose bytes could not be written
    // counts as failed, not done.
    verdict.Tally.Add(result.Outcome);
    const std::string name(Archiver.Item(index).Name);
    if (result.Outcome == TItemOutcome::Done && !result.Message.empty()) verdict.Tally.Warn();
    // Messages go to standard error as each item ends.
    if (result.Outcome == TItemOutcome::SkippedForPassword)
      std::fputs(ItemErrorText(Archive.Given, name, "wrong or missing password, item skipped").c_str(), stderr);
    else if (!result.Message.empty())
      std::fputs(ItemErrorText(Archive.Given, name, result.Message).c_str(), stderr);
  }
  return verdict;
}

TRunVerdict ExtractToFolder(std::unique_ptr<TXanarc> First, const TCommandLine& Args, int Workers,
                            const TArchiveFile& Archive, const TItemChoice& Choice, const TExtractedNames& Names,
                            const std::function<void(TXanarc&)>& Setup) {
  const int quiet = QuietLevel(Args);
  // The progress total is the decoded size of all chosen items, the sizes Extract tops each item
  // up to.
  TByteProgress progress(ChosenSize(*First, Choice));
  // First becomes instances[0], the instance that later restores folder times.
  std::vector<std::unique_ptr<TXanarc>> instances = WorkerInstances(std::move(First), Workers, Setup);
  TItemClaims claims(*instances[0], int(instances.size()), [&](const std::string& Stored) { return Names.Of(Stored); });
  TOrderedReports reports(Choice.Items);
  std::vector<std::unique_ptr<TExtractWorker>> runs;
  for (const auto& instance : instances)
    runs.push_back(std::make_unique<TExtractWorker>(*instance, Archive.Given, Names, progress));
  TRunVerdict verdict;
  RunBeside(
      int(runs.size()),
      [&](int worker) {
        // Every worker walks the whole choice in archive order, extracts only the items Take gives
        // it, and hands each report to reports under its index.
        for (const int32_t item : Choice.Items)
          if (claims.Take(item, worker)) reports.Finish(item, runs[worker]->Extract(item));
      },
      [&] {
        // Finished reports are taken in archive order, so lines, tally and messages come out as
        // one thread would give them. Progress is cleared before each line is printed.
        reports.PrintInOrder([&](const TItemReport& R) {
          verdict.Tally.Add(R.Outcome);
          if (R.Warned) verdict.Tally.Warn();
          progress.Clear();
          PrintItemLine(R, quiet);
          PrintReport(R);
        });
      });
  // Folder times are set only after every worker has ended, since writing into a folder would
  // change its time again.
  progress.Clear();
  RestoreFolderTimes(*instances[0], Choice.Items, instances[0]->BaseDir, Names);
  return verdict;
}

int RunExtract(const TCommandLine& Args) {
  // Every option is checked before an archive on standard input is copied.
  const bool toStandardOutput = Args.Has("-p") || Args.Has("-O");
  // -d names a folder, so with -p or -O it is refused before anything is read.
  if (toStandardOutput && Args.Has("-d")) throw EUsageError("-p writes to standard output, not to a folder (-d)");
  // No -d gives an empty BaseDir, the current folder.
  const std::string destination = Args.Has("-d") ? Args.Value("-d") : "";
  const TXAOverwriteMode overwrite = OverwriteMode(Args);
  const TExtractedNames names(Args);
  const int workers = WorkerCount(Args);
  const uint64_t memoryBudget = MemoryBudget(Args);
  const TArchiveFile archive(Args.Positional[0]);
  TPasswordSource passwords(Args, archive.Given);
  // These settings go to the first instance here and, through ExtractToFolder, to every worker
  // instance.
  auto setup = [&](TXanarc& A) {
    A.BaseDir = destination;
    passwords.AttachTo(A);
    names.AttachTo(A);
    A.Options.MemoryBudget = memoryBudget;
    A.Options.OverwriteMode = overwrite;
  };
  auto first = std::make_unique<TXanarc>();
  setup(*first);
  const TArchiveCondition condition = OpenForReading(*first, archive);
  TItemChoice choice = ChooseItems(*first, MasksOf(Args), Args.List("-x"));
  // Earlier spellings are refused before the destination is made or any item is written.
  RefuseEarlierSpellings(Args, choice);
  // Only folder extraction leaves out items without a name; standard output gets every chosen
  // item.
  if (!toStandardOutput) LeaveOutUnnamed(*first, names, choice);
  // The folder is made only when something is left to extract, so a run that selects nothing makes
  // no empty folder.
  if (!toStandardOutput && !choice.Items.empty()) CreateDestination(destination);
  TRunVerdict verdict = toStandardOutput
                            ? ExtractToStandardOutput(*first, archive, choice)
                            : ExtractToFolder(std::move(first), Args, workers, archive, choice, names, setup);
  verdict.Archive = condition;
  // Unmatched masks are reported after extraction, so their messages follow the items' own.
  verdict.NoMatch = ReportNoMatch(choice, archive.Given);
  // The summary shows with -q but not with -qq, and never when data went to standard output.
  if (!toStandardOutput && QuietLevel(Args) < 2) std::printf("%s\n", verdict.Tally.Summary("extracted").c_str());
  return verdict.ExitStatus();
}

// At least one positional argument, the archive, is required. DecodingOptions adds the options
// shared with test to extract's own.
const XanarcCommandRegistration Registration{
    {"extract",
     "ARCHIVE [MASK...] [-x MASK...] [-d DESTDIR | -p] [-P PASSWORD] [-o | -n | --overwrite MODE]\n"
     "               [-j | --strip-components N] [--memory MIB] [--jobs N] [-q|-qq]",
     "Extracts the items that the masks select (default: every item), but those an -x mask names,\n"
     "below DESTDIR (default: the current folder). A damaged item is reported and left out; the\n"
     "others are extracted. An existing file is replaced only by a complete item. A symbolic link\n"
     "is made as a link when its target stays inside DESTDIR, and refused otherwise; folders get\n"
     "their times once their contents are written. Prints one line per item written or kept,\n"
     "errors on standard error, then a summary that counts the items extracted, skipped\n"
     "(existing files kept, wrong or missing passwords) and failed.\n\n"
     "Options (unzip's letters where unzip has them):\n"
     "  -x MASK...        leave out the items these masks match (every argument up to the next\n"
     "                    option)\n"
     "  -d DESTDIR        the folder to extract into, made if missing\n"
     "  -p, -O, --to-stdout\n"
     "                    the items' data to standard output, one after the other in archive\n"
     "                    order, and nothing else there\n"
     "  -P PASSWORD       the password of encrypted items; without it, one is asked for on a\n"
     "                    terminal (an empty answer skips the item)\n"
     "  -o                replace existing files (the default)\n"
     "  -n                never replace existing files\n"
     "  --overwrite MODE  existing files: always (default), never, newer (when the item is\n"
     "                    newer), older (when the item is older); a file kept is a skipped item\n"
     "  -j                junk paths: every file into DESTDIR itself, no folders made\n"
     "  --strip-components N\n"
     "                    leave out the first N folders of each name; shorter names are skipped\n"
     "  --memory MIB      the most memory one item's dictionary may take (default 1024); an item\n"
     "                    that needs more fails with the amount it needs\n"
     "  --jobs N, --threads N\n"
     "                    decode on N threads, 1 to 128 (default: one for each core); files,\n"
     "                    messages and exit status are those of one thread, in archive order\n"
     "  -q                no lines for items written or kept; the summary stays\n"
     "  -qq               errors only\n"
     "Until the next release, -p PASSWORD and -j N (earlier spellings) are refused with their\n"
     "new ones when what follows them matches no item.\n",
     DecodingOptions({{"-d", TOptionKind::Value},
                      {"-p", TOptionKind::Flag},
                      {"-O", TOptionKind::Flag, "--to-stdout"},
                      {"-o", TOptionKind::Flag},
                      {"-n", TOptionKind::Flag},
                      {"--overwrite", TOptionKind::Value},
                      {"-j", TOptionKind::Flag},
                      {"--strip-components", TOptionKind::Value}}),
     1, SIZE_MAX, RunExtract}};

}  // namespace
