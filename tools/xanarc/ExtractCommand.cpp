// xanarc extract: writes the selected items below a folder and reports every failure.
#include <cstdio>
#include <map>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/Report.h"

namespace {

TXAOverwriteMode OverwriteModeNamed(const std::string& Name) {
  static const std::map<std::string, TXAOverwriteMode> modes = {
      {"always", omAlways}, {"never", omNever}, {"newer", omIfNewer}, {"older", omIfOlder}};
  auto found = modes.find(Name);
  if (found == modes.end()) throw EUsageError("unknown overwrite mode " + Name);
  return found->second;
}

// Reports every failure and goes on; draws a progress line on a terminal.
class TExtractRun {
public:
  TExtractRun(TXanarc& Archiver, const std::string& Archive)
      : Archiver(Archiver), Archive(Archive), ShowProgress(isatty(1) != 0) {
    Archiver.OnProcessFileFailure = [this](TObject*, const std::string& FileName, TXAProcessOperation, int32_t,
                                           int32_t, const std::string& Message, TXAAction& Action) {
      Report(FileName, Message);
      Action = fxaIgnore;
    };
    Archiver.OnPassword = [this](TObject*, const std::string& FileName, std::string&, bool& Skip) {
      Report(FileName, "wrong or missing password, item skipped");
      ++Skipped;
      Skip = true;
    };
    Archiver.OnFileProgress = [this](TObject*, const std::string& FileName, double, TXAProcessOperation,
                                     TXAProgressPhase Phase, bool&) {
      if (Phase == ppStart) Current = FileName;
    };
    if (!ShowProgress) return;
    Archiver.OnOverallProgress = [this](TObject*, double Progress, TXAProcessOperation, TXAProgressPhase,
                                        bool&) { DrawProgress(Progress); };
  }

  // Runs the extraction. A failure that ends it (a local header that cannot be read) names the
  // item it met.
  TItemTally Run(const std::string& Mask) {
    try {
      Archiver.ExtractFiles(Mask, 10431, "");
    } catch (const std::exception& e) {
      Report(Current, e.what());
    }
    EndProgressLine();
    TItemTally tally;
    tally.Selected = Archiver.SelectedFileCount;
    // A skipped item ends without an error, so the driver counts it as done.
    tally.Good = Archiver.DoneFileCount - Skipped;
    tally.Skipped = Skipped;
    return tally;
  }

private:
  void Report(const std::string& FileName, const std::string& Message) {
    EndProgressLine();
    ReportItemError(Archive, FileName, Message);
  }

  void EndProgressLine() {
    if (ShowProgress) std::printf("\r\033[K");
  }

  void DrawProgress(double Progress) {
    std::printf("\r\033[K%5.1f%% %.60s", Progress, Current.c_str());
    std::fflush(stdout);
  }

  TXanarc& Archiver;
  const std::string Archive;
  bool ShowProgress;
  std::string Current;
  int Skipped = 0;
};

int RunExtract(const TCommandLine& Args) {
  const std::string& path = Args.Positional[0];
  TXanarc archiver;
  archiver.BaseDir = Args.Positional[1];
  archiver.Password = Args.Has("-p") ? Args.Value("-p") : "";
  archiver.Options.OverwriteMode = Args.Has("--overwrite") ? OverwriteModeNamed(Args.Value("--overwrite")) : omAlways;
  if (!OpenForReading(archiver, path)) return ExitTrouble;
  const std::string mask = Args.Positional.size() > 2 ? Args.Positional[2] : "*.*";
  const TItemTally tally = TExtractRun(archiver, path).Run(mask);
  if (!Args.Has("-q")) std::printf("%s\n", SummaryLine(tally, "extracted").c_str());
  return tally.ExitStatus();
}

const XanarcCommandRegistration Registration{{
    "extract", "ARCHIVE DESTDIR [MASK] [-p PASSWORD] [--overwrite MODE] [-q]",
    "Extracts the items that MASK selects (default: every item) below DESTDIR. A damaged item\n"
    "is reported and left out; the others are extracted. An existing file is replaced only by\n"
    "a complete item. Ends with a summary; an item skipped for a wrong or missing password was\n"
    "not written and counts as failed.\n\n"
    "Options:\n"
    "  -p PASSWORD       the password of encrypted items (never asked for)\n"
    "  --overwrite MODE  existing files: always (default), never, newer (when the item is\n"
    "                    newer), older (when the item is older)\n"
    "  -q                no summary line\n",
    {{"-p", true}, {"--overwrite", true}, {"-q", false}}, 2, 3, RunExtract}};

}  // namespace
