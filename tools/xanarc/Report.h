// What xanarc prints about archives and items: error lines and the summary.
#pragma once
#include <string>

class TXanarc;

// "xanarc: ARCHIVE: MESSAGE" on standard error.
void ReportArchiveError(const std::string& Archive, const std::string& Message);
// "xanarc: ARCHIVE: ITEM: MESSAGE" and a line feed.
std::string ItemErrorText(const std::string& Archive, const std::string& Item, const std::string& Message);

// Opens the archive for reading (deny write); false, with the error reported, when it cannot be.
bool OpenForReading(TXanarc& Archiver, const std::string& Archive);

// The outcome of a run over the selected items. An item that was not verified or written,
// skipped ones included, counts as failed.
struct TItemTally {
  int Selected = 0;
  int Good = 0;
  int Skipped = 0;  // for a wrong or missing password
  int Failed() const { return Selected - Good; }
  int ExitStatus() const;
};

// "2 of 3 items extracted, 1 failed (1 skipped for a wrong or missing password)"
std::string SummaryLine(const TItemTally& Tally, const char* Verb);
