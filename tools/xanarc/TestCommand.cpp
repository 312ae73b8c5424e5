// xanarc test: decodes every item without writing it and reports which ones fail.
#include <cstdio>
#include <exception>

#include "archive/NullStream.h"
#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/Report.h"

namespace {

enum class TVerdict { Good, Skipped, Failed };

// Decodes one item to nowhere; Text says what became of it.
TVerdict TestItem(TXanarc& Archiver, int32_t Index, bool HavePassword, std::string& Text) {
  TNullStream nowhere;
  try {
    Archiver.DecodeItem(Index, nowhere);
  } catch (const std::exception& e) {
    Text = e.what();
    return TVerdict::Failed;
  }
  if (!Archiver.SkipFile) {
    Text = "OK";
    return TVerdict::Good;
  }
  Text = HavePassword ? "skipped: wrong password" : "skipped: encrypted";
  return TVerdict::Skipped;
}

int RunTest(const TCommandLine& Args) {
  const std::string& path = Args.Positional[0];
  const bool havePassword = Args.Has("-p");
  TXanarc archiver;
  archiver.Password = havePassword ? Args.Value("-p") : "";
  // A password that is missing or wrong skips the item instead of asking.
  archiver.OnPassword = [](TObject*, const std::string&, std::string&, bool& Skip) { Skip = true; };
  if (!OpenForReading(archiver, path)) return ExitTrouble;
  TItemTally tally;
  tally.Selected = archiver.Directory->Items.Count();
  for (int32_t i = 0; i < tally.Selected; ++i) {
    std::string text;
    const TVerdict verdict = TestItem(archiver, i, havePassword, text);
    std::printf("%s\t%s\n", archiver.Directory->Items.ItemPtr(i).StoredName.c_str(), text.c_str());
    if (verdict == TVerdict::Good) ++tally.Good;
    if (verdict == TVerdict::Skipped) ++tally.Skipped;
  }
  archiver.CloseArchive();
  if (!Args.Has("-q")) std::printf("%s\n", SummaryLine(tally, "verified").c_str());
  return tally.ExitStatus();
}

const XanarcCommandRegistration Registration{{
    "test", "ARCHIVE [-p PASSWORD] [-q]",
    "Decodes every item and checks its size and CRC-32,\n"
    "writing nothing. Prints one line per item (name, a tab, the verdict), then a summary.\n"
    "An item skipped for a wrong or missing password was not verified: it counts as failed.\n\n"
    "Options:\n"
    "  -p PASSWORD  the password of encrypted items (never asked for)\n"
    "  -q           no summary line\n",
    {{"-p", true}, {"-q", false}}, 1, 1, RunTest}};

}  // namespace
