// What xanarc prints about archives and items: outcomes, error lines, summaries, exit statuses.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "archive/Status.h"

class TComponent;
class TXanarc;
class TUnfinishedFile;

// An archive that cannot be read; Status is the exit status it ends the command with.
class EArchiveError : public std::runtime_error {
public:
  EArchiveError(int Status, const std::string& Message) : std::runtime_error(Message), Status(Status) {}
  const int Status;
};

// "xanarc: ARCHIVE: MESSAGE" on standard error.
void ReportArchiveError(const std::string& Archive, const std::string& Message);
// "xanarc: ARCHIVE: ITEM: MESSAGE" and a line feed.
std::string ItemErrorText(const std::string& Archive, const std::string& Item, const std::string& Message);

// What became of one selected item.
enum class TItemOutcome {
  Done,                // listed, verified or written
  KeptExisting,        // skipped: the overwrite mode kept the file there
  SkippedForPassword,  // skipped: encrypted, and the password is missing or wrong
  BadData,             // its data or headers are damaged
  Unsupported,         // a method or encryption this build does not decode
  OverMemoryBudget,    // decoding it needs more memory than --memory allows
  Refused,             // the system refused to write it
  DiskFull,            // the disk was full
  NotReached,          // the run ended before it
};

// The outcome of an item that failed.
TItemOutcome FailureOutcome(const TXAStatus& Failure);
// The message of a failure: its reason first where it has one, then what Component says of it.
std::string FailureText(const TXAStatus& Failure, const TComponent& Component);

// The outcomes of a run over the selected items.
class TItemTally {
public:
  void Add(TItemOutcome Outcome);
  // "7 of 9 items extracted, 2 skipped (2 existing files kept), 0 failed"
  std::string Summary(const char* Verb) const;
  int Selected() const { return Count; }
  int Done() const { return Counts[int(TItemOutcome::Done)]; }
  int Skipped() const;
  int Failed() const { return Count - Done() - Skipped(); }
  int Of(TItemOutcome Outcome) const { return Counts[int(Outcome)]; }
  // An item done, but with a warning.
  void Warn() { ++Warnings; }
  int Warned() const { return Warnings; }

private:
  int Count = 0;
  int Warnings = 0;
  int Counts[int(TItemOutcome::NotReached) + 1] = {};
};

// What opening found the archive to be.
enum class TArchiveCondition {
  Intact,
  Irregular,  // its directory is whole, but bytes follow its end or its comment length is off
  Rebuilt,    // its directory was missing and was rebuilt from the items' local headers
};

// Everything that decides a command's exit status.
struct TRunVerdict {
  TItemTally Tally;
  TArchiveCondition Archive = TArchiveCondition::Intact;
  bool NoMatch = false;  // a mask matched nothing, or nothing was left to select
  int ExitStatus() const;
};

// The archive the command line names, ready to open: a pipe, a FIFO or standard input ("-") is
// copied to a temporary file first, since a ZIP is read from its end; that file goes with this.
class TArchiveFile {
public:
  // Raises EArchiveError for a folder, a missing file or a failed copy.
  explicit TArchiveFile(const std::string& Given);
  ~TArchiveFile();
  TArchiveFile(const TArchiveFile&) = delete;
  TArchiveFile& operator=(const TArchiveFile&) = delete;

  const std::string Given;  // as the command line names it, for messages
  const std::string& Path() const { return Readable; }

private:
  std::string Readable;
  std::unique_ptr<TUnfinishedFile> Spool;  // the copy, removed on an interrupt too
};

// Opens the archive for reading (deny write); raises EArchiveError when it cannot be. What is odd
// about an archive that opens is said on standard error: a directory rebuilt from local headers,
// with how many items were found, or bytes after the end record.
TArchiveCondition OpenForReading(TXanarc& Archiver, const TArchiveFile& Archive);
