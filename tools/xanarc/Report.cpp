// Error lines that name the archive and the item, and the summary of a run.
#include "tools/xanarc/Report.h"

#include <cstdio>
#include <exception>

#include "archive/Xanarc.h"
#include "platform/FileStream.h"
#include "tools/xanarc/Command.h"

void ReportArchiveError(const std::string& Archive, const std::string& Message) {
  std::fflush(stdout);
  std::fprintf(stderr, "xanarc: %s: %s\n", Archive.c_str(), Message.c_str());
}

std::string ItemErrorText(const std::string& Archive, const std::string& Item, const std::string& Message) {
  return "xanarc: " + Archive + ": " + Item + ": " + Message + "\n";
}

bool OpenForReading(TXanarc& Archiver, const std::string& Archive) {
  Archiver.FileName = Archive;
  try {
    Archiver.OpenArchive(fmOpenRead | fmShareDenyWrite);
    return true;
  } catch (const std::exception& e) {
    ReportArchiveError(Archive, e.what());
    return false;
  }
}

int TItemTally::ExitStatus() const { return Failed() == 0 ? ExitOk : ExitItemsFailed; }

std::string SummaryLine(const TItemTally& Tally, const char* Verb) {
  std::string line = std::to_string(Tally.Good) + " of " + std::to_string(Tally.Selected) + " items " + Verb + ", " +
                     std::to_string(Tally.Failed()) + " failed";
  if (Tally.Skipped > 0) line += " (" + std::to_string(Tally.Skipped) + " skipped for a wrong or missing password)";
  return line;
}
