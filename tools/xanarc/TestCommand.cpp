// xanarc test: decodes every item without writing it and reports which ones fail.
#include <atomic>
#include <cstdio>
#include <exception>

#include "archive/DirManager.h"
#include "archive/NullStream.h"
#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/OrderedReports.h"
#include "tools/xanarc/Report.h"
#include "tools/xanarc/Workers.h"

namespace {

// Decodes one item to nowhere; its report says what became of it.
TItemReport TestItem(TXanarc& Archiver, int32_t Index, bool HavePassword) {
  TItemReport report;
  std::string text;
  TNullStream nowhere;
  try {
    Archiver.DecodeItem(Index, nowhere);
    report.Good = !Archiver.SkipFile();
    report.Skipped = Archiver.SkipFile();
    text = report.Good ? "OK" : HavePassword ? "skipped: wrong password" : "skipped: encrypted";
  } catch (const std::exception& e) {
    text = e.what();
  }
  report.Out = Archiver.Directory()->Items.ItemPtr(Index).StoredName + "\t" + text + "\n";
  return report;
}

int RunTest(const TCommandLine& Args) {
  const std::string& path = Args.Positional[0];
  const bool havePassword = Args.Has("-p");
  const int workers = WorkerCount(Args);
  auto setup = [&](TXanarc& A) {
    A.Password = havePassword ? Args.Value("-p") : "";
    // A password that is missing or wrong skips the item instead of asking.
    A.OnPassword = [](TObject*, const std::string&, std::string&, bool& Skip) { Skip = true; };
  };
  auto first = std::make_unique<TXanarc>();
  setup(*first);
  if (!OpenForReading(*first, path)) return ExitTrouble;
  std::vector<int32_t> items(first->Directory()->Items.Count());
  for (size_t i = 0; i < items.size(); ++i) items[i] = int32_t(i);
  const std::vector<std::unique_ptr<TXanarc>> instances = WorkerInstances(std::move(first), workers, setup);
  TOrderedReports reports(items);
  std::atomic<size_t> next{0};
  TItemTally tally;
  tally.Selected = int(items.size());
  RunBeside(
      int(instances.size()),
      [&](int worker) {
        for (size_t i = next++; i < items.size(); i = next++)
          reports.Finish(items[i], TestItem(*instances[worker], items[i], havePassword));
      },
      [&] {
        for (const TItemReport& r : reports.PrintInOrder(PrintReport)) {
          tally.Good += r.Good;
          tally.Skipped += r.Skipped;
        }
      });
  for (const auto& instance : instances) instance->CloseArchive();
  if (!Args.Has("-q")) std::printf("%s\n", SummaryLine(tally, "verified").c_str());
  return tally.ExitStatus();
}

const XanarcCommandRegistration Registration{
    {"test",
     "ARCHIVE [-p PASSWORD] [-j N] [-q]",
     "Decodes every item and checks its size, its CRC-32 and, for WinZip AES, its authentication\n"
     "code, writing nothing. Prints one line per item (name, a tab, the verdict), then a summary.\n"
     "An item skipped for a wrong or missing password was not verified: it counts as failed.\n\n"
     "Options:\n"
     "  -p PASSWORD  the password of encrypted items (never asked for)\n"
     "  -j N         decode on N threads (default: one for each core); the verdicts and the exit\n"
     "               status are those of one thread, in archive order\n"
     "  -q           no summary line\n",
     {{"-p", true}, {"-j", true}, {"-q", false}},
     1,
     1,
     RunTest}};

}  // namespace
