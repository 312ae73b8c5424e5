// xanarc test: decodes the selected items without writing them and reports which ones fail.
#include <atomic>
#include <cstdio>

#include "platform/NullStream.h"
#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/ItemChoice.h"
#include "tools/xanarc/ItemDecoding.h"
#include "tools/xanarc/DecodingOptions.h"
#include "tools/xanarc/OrderedReports.h"
#include "tools/xanarc/Passwords.h"
#include "tools/xanarc/Progress.h"
#include "tools/xanarc/Report.h"
#include "tools/xanarc/Workers.h"

namespace {

// Decodes one item to nowhere; its report holds the item's line: name, a tab, the verdict.
TItemReport TestItem(TXanarc& Archiver, int32_t Index, TPasswordSource& Passwords, TByteProgress& Progress) {
  // Output goes nowhere, but through the counting stream, so the shared byte progress moves
  // exactly as it would when extracting.
  TNullStream nowhere;
  TCountedStream counted(nowhere, Progress);
  const TDecodeResult result = DecodeOneItem(Archiver, Index, counted);
  TItemReport report;
  report.Outcome = result.Outcome;
  // Only a Done item can be warned; a message on any other outcome is already the reason it
  // failed.
  report.Warned = result.Outcome == TItemOutcome::Done && !result.Message.empty();
  std::string verdict = result.Message;
  // Done becomes "OK" or "OK; message". A password skip says whether a password was on hand. Every
  // other outcome keeps the decoder's message as the verdict.
  if (result.Outcome == TItemOutcome::Done) verdict = report.Warned ? "OK; " + result.Message : "OK";
  if (result.Outcome == TItemOutcome::SkippedForPassword)
    verdict = Passwords.Known() ? "skipped: wrong password" : "skipped: encrypted";
  report.Out = std::string(Archiver.Item(Index).Name) + "\t" + verdict + "\n";
  return report;
}

int RunTest(const TCommandLine& Args) {
  const int workers = WorkerCount(Args);
  const uint64_t memoryBudget = MemoryBudget(Args);
  const TArchiveFile archive(Args.Positional[0]);
  TPasswordSource passwords(Args, archive.Given);
  const int quiet = QuietLevel(Args);
  // Every instance, the first and each one WorkerInstances adds, gets the same password source and
  // memory budget through this one function.
  auto setup = [&](TXanarc& A) {
    passwords.AttachTo(A);
    A.Options.MemoryBudget = memoryBudget;
  };
  auto first = std::make_unique<TXanarc>();
  setup(*first);
  // The archive must be open before ChooseItems, which matches masks against the items it read.
  const TArchiveCondition condition = OpenForReading(*first, archive);
  const TItemChoice choice = ChooseItems(*first, MasksOf(Args), Args.List("-x"));
  const std::vector<int32_t>& items = choice.Items;
  TByteProgress progress(ChosenSize(*first, choice));
  // first is moved in here and is empty afterwards; later code reaches it as instances[0].
  const std::vector<std::unique_ptr<TXanarc>> instances = WorkerInstances(std::move(first), workers, setup);
  TOrderedReports reports(items);
  // Shared cursor into items: each worker takes the next unclaimed index from it.
  std::atomic<size_t> next{0};
  TRunVerdict verdict;
  RunBeside(
      int(instances.size()),
      [&](int worker) {
        // next++ is an atomic fetch-and-add, so each index reaches exactly one worker. A worker
        // stops at the first index past the end.
        for (size_t i = next++; i < items.size(); i = next++)
          reports.Finish(items[i], TestItem(*instances[worker], items[i], passwords, progress));
      },
      [&] {
        // Reports reach this callback in the order of items, whatever order the workers finish in.
        reports.PrintInOrder([&](const TItemReport& R) {
          verdict.Tally.Add(R.Outcome);
          if (R.Warned) verdict.Tally.Warn();
          // Clean passes are tallied before being hidden, so -q still counts them in the summary.
          if (quiet > 0 && R.Outcome == TItemOutcome::Done && !R.Warned) return;
          // Clearing first keeps the progress line from running into the report line.
          progress.Clear();
          PrintReport(R);
        });
      });
  progress.Clear();
  for (const auto& instance : instances) instance->CloseArchive();
  verdict.Archive = condition;
  verdict.NoMatch = ReportNoMatch(choice, archive.Given);
  // -qq drops the summary too.
  if (quiet < 2) std::printf("%s\n", verdict.Tally.Summary("verified").c_str());
  return verdict.ExitStatus();
}

// Registered during static initialisation. The trailing numbers bound the positional arguments: at
// least the archive, any number of masks after it.
const XanarcCommandRegistration Registration{
    {"test", "ARCHIVE [MASK...] [-x MASK...] [-P PASSWORD] [--memory MIB] [--jobs N] [-q|-qq]",
     "Decodes the items that the masks select (default: every item), but those an -x mask names,\n"
     "and checks their size, their CRC-32 and, for WinZip AES, their authentication code, writing\n"
     "nothing. Prints one line per item (name, a tab, the verdict), then a summary. An item\n"
     "skipped for a wrong or missing password was not verified. `xanarc -t` is `xanarc test`.\n\n"
     "Options:\n"
     "  -x MASK...   leave out the items these masks match (every argument up to the next option)\n"
     "  -P PASSWORD  the password of encrypted items; without it, one is asked for on a terminal\n"
     "               (an empty answer skips the item)\n"
     "  --memory MIB the most memory one item's dictionary may take (default 1024); an item\n"
     "               that needs more fails with the amount it needs\n"
     "  --jobs N, --threads N\n"
     "               decode on N threads, 1 to 128 (default: one for each core); the verdicts and\n"
     "               the exit status are those of one thread, in archive order\n"
     "  -q           only the lines of items that were not verified, and the summary\n"
     "  -qq          only those lines\n"
     "Until the next release, -p PASSWORD and -j N (earlier spellings) are refused with their\n"
     "new ones, -P PASSWORD and --jobs N.\n",
     DecodingOptions({MovedPasswordOption, MovedJobsOption}), 1, SIZE_MAX, RunTest}};

}  // namespace
