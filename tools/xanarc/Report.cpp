// Error lines, item outcomes and summaries, exit statuses, and the archive a command reads.
#include "tools/xanarc/Report.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <vector>

#include "archive/XAExcept.h"
#include "archive/Xanarc.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Terminal.h"
#include "platform/UnfinishedFiles.h"
#include "tools/xanarc/Command.h"

void ReportArchiveError(const std::string& Archive, const std::string& Message) {
  // Flushes standard output first, so this error line lands after anything already printed there.
  std::fflush(stdout);
  std::fprintf(stderr, "xanarc: %s: %s\n", Archive.c_str(), Message.c_str());
}

std::string ItemErrorText(const std::string& Archive, const std::string& Item, const std::string& Message) {
  return "xanarc: " + Archive + ": " + Item + ": " + Message + "\n";
}

TItemOutcome FailureOutcome(const TXAStatus& Failure) {
  using enum TXAStatus::TCode;
  // A system failure counts as DiskFull only when its error is a full disk; any code not named
  // here counts as BadData.
  switch (Failure.Code()) {
    case OverMemoryBudget:
      return TItemOutcome::OverMemoryBudget;
    case SystemFailure:
      return IsDiskFull(Failure.SystemError()) ? TItemOutcome::DiskFull : TItemOutcome::Refused;
    case RefusedName:
      return TItemOutcome::Refused;
    case Unsupported:
      return TItemOutcome::Unsupported;
    default:
      return TItemOutcome::BadData;
  }
}

// Joins the reason with the EXAException message for Component; when the reason is empty, the
// message stands alone.
std::string FailureText(const TXAStatus& Failure, const TComponent& Component) {
  const std::string& reason = Failure.Reason();
  if (Failure.Is(TXAStatus::TCode::OverMemoryBudget)) return reason + ", more than --memory allows";
  // A write cut short says nothing true about the archive: the reason alone explains it.
  if (Failure.Is(TXAStatus::TCode::SystemFailure) && Failure.NativeError() == neBadItemData)
    return reason + "; the item is not written";
  const std::string message = EXAException(Failure, &Component).Message;
  return reason.empty() ? message : reason + ": " + message;
}

void TItemTally::Add(TItemOutcome Outcome) {
  // Count holds every added outcome, so Failed() is whatever is neither Done nor Skipped,
  // NotReached included.
  ++Count;
  ++Counts[int(Outcome)];
}

int TItemTally::Skipped() const { return Of(TItemOutcome::KeptExisting) + Of(TItemOutcome::SkippedForPassword); }

std::string TItemTally::Summary(const char* Verb) const {
  // With Verb "extracted", 9 items, 6 done, 2 kept and 1 password skip, this gives "6 of 9 items
  // extracted, 3 skipped (2 existing files kept, 1 for a wrong or missing password), 0 failed".
  std::string line = std::to_string(Done()) + " of " + std::to_string(Count) + " items " + Verb;
  if (Skipped() > 0) {
    std::string why;
    if (const int kept = Of(TItemOutcome::KeptExisting))
      why = std::to_string(kept) + (kept == 1 ? " existing file kept" : " existing files kept");
    if (const int locked = Of(TItemOutcome::SkippedForPassword))
      why += (why.empty() ? "" : ", ") + std::to_string(locked) + " for a wrong or missing password";
    line += ", " + std::to_string(Skipped()) + " skipped (" + why + ")";
  }
  return line + ", " + std::to_string(Failed()) + " failed";
}

// The checks run in order of precedence: a full disk outranks damage, damage outranks unsupported
// methods, and so on. ExitBadPassword comes only when every selected item was skipped for its
// password; fewer password skips fall to ExitWarning.
int TRunVerdict::ExitStatus() const {
  if (Tally.Of(TItemOutcome::DiskFull) > 0) return ExitDiskFull;
  if (Archive == TArchiveCondition::Rebuilt || Tally.Of(TItemOutcome::BadData) > 0) return ExitDamaged;
  if (Tally.Of(TItemOutcome::Unsupported) > 0) return ExitUnsupported;
  if (Tally.Of(TItemOutcome::OverMemoryBudget) > 0) return ExitOverMemoryBudget;
  const int locked = Tally.Of(TItemOutcome::SkippedForPassword);
  if (locked > 0 && locked == Tally.Selected()) return ExitBadPassword;
  if (locked > 0 || Tally.Failed() > 0 || Tally.Warned() > 0 || Archive == TArchiveCondition::Irregular)
    return ExitWarning;
  return NoMatch ? ExitNoMatch : ExitOk;
}

namespace {

// Names the file from two random 32-bit values, placed in the system's temporary folder or, when
// that cannot be found, in the current folder.
std::string SpoolPath() {
  std::random_device random;
  char name[40];
  std::snprintf(name, sizeof name, "xanarc-%08x%08x.zip", random(), random());
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return ((error ? std::filesystem::path(".") : folder) / name).string();
}

// Copies what From gives until its end; a copy the disk cannot hold ends the command.
void CopyAll(std::FILE* From, TFileStream& To) {
  // Reads 64 KiB at a time; a short write throws with ExitDiskFull when the disk is full, else
  // with ExitArchiveNotFound.
  std::vector<char> buffer(size_t(1) << 16);
  for (;;) {
    const size_t count = std::fread(buffer.data(), 1, buffer.size(), From);
    if (count == 0) break;
    const TWriteResult written = To.WriteChecked(buffer.data(), int64_t(count));
    if (written.Count == int64_t(count)) continue;
    throw EArchiveError(IsDiskFull(written.SystemError) ? ExitDiskFull : ExitArchiveNotFound,
                        SystemErrorText(written.SystemError) + ": cannot copy the archive to " + To.FileName());
  }
  // fread returns zero both at end of file and on an error, so ferror tells the two apart.
  if (std::ferror(From)) throw EArchiveError(ExitArchiveNotFound, "cannot be read to its end");
}

}  // namespace

TArchiveFile::TArchiveFile(const std::string& Given) : Given(Given), Readable(Given) {
  const bool standardInput = Given == "-";
  if (!standardInput && DirectoryExists(Given)) throw EArchiveError(ExitArchiveNotFound, "is a folder, not an archive");
  // A regular file is read in place: Readable stays as given and no copy is made.
  if (!standardInput && !IsReadOnceFile(Given)) return;
  if (standardInput) UseBinaryStandardStreams();
  // The deleter runs only for a file opened here; standard input leaves the pointer null, so it is
  // never closed.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(standardInput ? nullptr : std::fopen(Given.c_str(), "rb"),
                                                         std::fclose);
  std::FILE* from = standardInput ? stdin : opened.get();
  if (!from) throw EArchiveError(ExitArchiveNotFound, "cannot be opened");
  Readable = SpoolPath();
  // The interrupt's handler runs on this thread: it must not come while the copy is being made.
  bool made = false;
  WithEndingSignalsHeld([&] {
    Spool = std::make_unique<TUnfinishedFile>(Readable);
    made = CreateOwnerOnlyFile(Readable);
    if (made) Spool->Made();
  });
  if (!made)
    throw EArchiveError(ExitArchiveNotFound,
                        "cannot make a temporary copy of the archive in " + ExtractFilePath(Readable));
  try {
    // The copy is opened exclusively. Both catches delete the partial file before throwing again,
    // because the destructor does not run when the constructor throws.
    TFileStream copy(Readable, fmOpenReadWrite | fmShareExclusive);
    CopyAll(from, copy);
  } catch (const EStreamError& e) {
    DeleteFile(Readable);
    throw EArchiveError(ExitArchiveNotFound, e.Reason + ": cannot make a temporary copy of the archive");
  } catch (...) {
    DeleteFile(Readable);
    throw;
  }
}

TArchiveFile::~TArchiveFile() {
  // Spool is set only on the copying path, so a file read in place is never deleted.
  if (Spool) DeleteFile(Readable);
}

namespace {

std::string Bytes(int64_t Count) { return std::to_string(Count) + (Count == 1 ? " byte" : " bytes"); }

}  // namespace

TArchiveCondition OpenForReading(TXanarc& Archiver, const TArchiveFile& Archive) {
  Archiver.FileName = Archive.Path();
  try {
    // Any failure to open becomes an EArchiveError with ExitArchiveNotFound and the exception's
    // text.
    Archiver.OpenArchive(fmOpenRead | fmShareDenyWrite);
  } catch (const std::exception& e) {
    throw EArchiveError(ExitArchiveNotFound, e.what());
  }
  // A rebuilt directory is reported and returned before the end record is checked for slack.
  if (Archiver.DirectoryRebuilt()) {
    const int32_t found = Archiver.ItemCount();
    ReportArchiveError(Archive.Given, "damaged archive: its directory is missing; " + std::to_string(found) +
                                          (found == 1 ? " item" : " items") +
                                          " found from their local headers, others may be lost");
    return TArchiveCondition::Rebuilt;
  }
  const int64_t slack = Archiver.EndRecordSlack();
  if (slack == 0) return TArchiveCondition::Intact;
  // Positive slack means trailing bytes, so 12 reads "12 bytes after the end of the archive,
  // ignored". Negative slack means a comment that overruns the file, so -1 reads "runs 1 byte past
  // the end".
  ReportArchiveError(Archive.Given, slack > 0 ? Bytes(slack) + " after the end of the archive, ignored"
                                              : "the archive comment runs " + Bytes(-slack) +
                                                    " past the end of the file; the directory is whole");
  return TArchiveCondition::Irregular;
}
