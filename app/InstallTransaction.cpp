// The install transaction: stage, journal, set aside, move in, flush, mark done; undone from the same journal.
#include "app/InstallTransaction.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "app/Settings.h"
#include "archive/Crc32.h"
#include "platform/SafePath.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

const char* const StagingName = "maj.staging";
const char* const AsideName = "maj.aside";
const char* const JournalName = "maj.journal";

// A release item named like one of the transaction's own files or folders would be swept away
// with them, or overwrite the journal (or the kept part of a download); the names are compared
// as Windows does, whatever the case.
bool IsTransactionName(const std::string& RelativePath) {
  std::string name = RelativePath;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string reserved : {StagingName, AsideName, JournalName})
    if (name == reserved || name == JournalScratchPath(reserved)) return true;
  return name == ResumeFolderName;
}

std::string WithoutTrailingDelimiter(std::string Path) {
  while (Path.size() > 1 && Path.back() == PathDelim) Path.pop_back();
  return Path;
}

// 1 January 1980 00:00, the first DOS date, older than any item, so that an item only newer than
// the installed file still replaces its stand-in. Reproducible archives stamp items with it too.
constexpr int32_t StandInDosTime = 0x00210000;

}  // namespace

std::string StagingFolderOf(const std::string& InstallationFolder) {
  return IncludeTrailingPathDelimiter(InstallationFolder) + StagingName + PathDelim;
}

std::string SetAsidePathOf(const std::string& InstallationFolder, const std::string& RelativePath) {
  return IncludeTrailingPathDelimiter(InstallationFolder) + AsideName + PathDelim + RelativePath;
}

TInstallTransaction::TInstallTransaction(const std::string& InstallationFolder, const std::string& AOwnImage,
                                         TInstallFiles& AFiles)
    : Installation(IncludeTrailingPathDelimiter(InstallationFolder)),
      Staging(StagingFolderOf(InstallationFolder)),
      Aside(Installation + AsideName + PathDelim),
      JournalPath(Installation + JournalName),
      OwnImage(AOwnImage),
      Files(AFiles) {}

// Every folder from below Root down to the entry at RelativePath is a plain folder: no link or
// junction on the way leads a move or a deletion out of the installation.
bool TInstallTransaction::ReachedWithoutLinks(const std::string& Root, const std::string& RelativePath) const {
  for (size_t at = RelativePath.find(PathDelim); at != std::string::npos; at = RelativePath.find(PathDelim, at + 1))
    if (Files.IsLink(Root + RelativePath.substr(0, at))) return false;
  return !Files.IsLink(Root);
}

bool TInstallTransaction::IsWhole(const std::string& Path, const TJournalFile& File) const {
  int64_t size = 0;
  uint32_t crc = 0;
  return Files.IsFile(Path) && Files.MeasureFile(Path, size, crc) && size == File.Size && crc == File.Crc;
}

// A program still ending (or a second one running) holds its executable for a while.
bool TInstallTransaction::ReleasedWithin(const std::string& Path, unsigned Milliseconds) const {
  for (unsigned waited = 0; Files.InUse(Path); waited += 100) {
    if (waited >= Milliseconds) return false;
    SleepMs(100);
  }
  return true;
}

// Set-aside files that a journal still needs are never swept away with the leftovers.
bool TInstallTransaction::BeginStaging() {
  if (Files.Exists(JournalPath)) return false;
  RemoveLeftovers();
  return !RemoveLinksAtOwnPaths() && Files.ForceDirectories(Staging);
}

// The updater's own paths are never links: one planted there goes, as a link. Whether one could
// not be removed (Wine cannot remove a Unix link to a folder), so that nothing may go through it.
bool TInstallTransaction::RemoveLinksAtOwnPaths() {
  bool stays = false;
  for (const std::string& own : {JournalPath, JournalScratchPath(JournalPath), WithoutTrailingDelimiter(Staging),
                                 WithoutTrailingDelimiter(Aside)})
    if (Files.IsLink(own) && !Files.RemoveLink(own)) stays = true;
  return stays;
}

void TInstallTransaction::StandInFor(const std::string& RelativePath) {
  if (IsUnsafeStoredName(RelativePath)) return;  // the component refuses it too
  const std::string installed = Installation + RelativePath, standIn = Staging + RelativePath;
  if (!Files.IsFile(installed) || Files.IsLink(installed) || Files.Exists(standIn)) return;
  if (!Files.ForceDirectories(ExtractFilePath(standIn)) || !Files.WriteNew(standIn, "")) return;
  Files.InheritPermissions(installed, standIn);
  Files.SetAge(standIn, StandInDosTime);
  if (const std::optional<uint64_t> identity = Files.Identity(standIn)) StandIns.push_back({standIn, *identity});
}

// The component replaces an existing file with another one, so an empty item dated like the
// stand-in still tells itself apart by its identity.
void TInstallTransaction::DropStandInsLeft() {
  for (const TStandIn& standIn : StandIns) {
    int64_t size = -1;
    uint32_t crc = 0;
    if (Files.Identity(standIn.Path) == standIn.Identity && Files.Age(standIn.Path) == StandInDosTime &&
        Files.MeasureFile(standIn.Path, size, crc) && size == 0)
      Files.Delete(standIn.Path);
  }
  StandIns.clear();
}

// The journal's content: every staged file measured and flushed, and the folders the release adds.
bool TInstallTransaction::Prepare() {
  DropStandInsLeft();
  std::vector<TTreeEntry> staged;
  if (!Files.ListTree(Staging, staged)) return false;
  Journal = TJournal{};
  for (const TTreeEntry& entry : staged) {
    if (IsTransactionName(entry.RelativePath)) return false;
    const std::string installed = Installation + entry.RelativePath;
    if (!ReachedWithoutLinks(Installation, entry.RelativePath)) return false;
    if (entry.IsFolder) {
      if (!Files.IsFolder(installed)) Journal.NewFolders.push_back(entry.RelativePath);
      continue;
    }
    TJournalFile file{entry.RelativePath, Files.Exists(installed), 0, 0};
    if (Files.IsFolder(installed) && !Files.IsLink(installed)) return false;
    if (!Files.MeasureFile(Staging + entry.RelativePath, file.Size, file.Crc) ||
        !Files.FlushFile(Staging + entry.RelativePath))
      return false;
    Journal.Files.push_back(file);
  }
  FlushTouchedFolders();
  return WriteJournal(JournalPath, Journal, Files);
}

// The state in memory follows the one on disk: a journal that could not be marked still holds.
bool TInstallTransaction::MarkJournal(TJournalState State) {
  TJournal marked = Journal;
  marked.State = State;
  if (!WriteJournal(JournalPath, marked, Files)) return false;
  Journal.State = State;
  return true;
}

bool TInstallTransaction::Fail(const std::string& Path) {
  CommitFailure = {Path, Files.LastErrorText()};
  return false;
}

// The updater's own image is held for as long as it runs, yet a running image can be renamed: it
// is set aside like any file, and the start after this one removes it with the other leftovers.
bool TInstallTransaction::IsOwnImage(const std::string& Path) const {
  const std::optional<uint64_t> identity = Files.Identity(Path);
  return identity && identity == Files.Identity(OwnImage);
}

bool TInstallTransaction::MoveIn(const TJournalFile& File) {
  const std::string installed = Installation + File.RelativePath;
  if (File.ReplacesOld && Files.Exists(installed) &&
      !((IsOwnImage(installed) || ReleasedWithin(installed, 3000)) &&
        Files.MoveCreatingFolder(installed, Aside + File.RelativePath)))
    return Fail(installed);
  return Files.MoveCreatingFolder(Staging + File.RelativePath, installed) || Fail(installed);
}

TInstallTransaction::TCommitOutcome TInstallTransaction::Commit() {
  Unrestored.clear();
  CommitFailure = {};
  if (!Prepare()) {
    RollBack();
    return TCommitOutcome::RolledBack;
  }
  for (const std::string& folder : Journal.NewFolders)
    if (!Files.ForceDirectories(Installation + folder)) {
      Fail(Installation + folder);
      RollBack();
      return TCommitOutcome::RolledBack;
    }
  for (const TJournalFile& file : Journal.Files)
    if (!MoveIn(file)) {
      RollBack();
      return TCommitOutcome::RolledBack;
    }
  FlushTouchedFolders();
  if (!MarkJournal(TJournalState::Committed)) {
    RollBack();
    return TCommitOutcome::RolledBack;
  }
  return TCommitOutcome::Committed;
}

// Once the journal is gone nothing refers to the set-aside files: a cut after that leaves
// only leftovers, which the next start removes.
void TInstallTransaction::Finish() {
  Files.Delete(JournalPath);
  Files.FlushFolder(Installation);
  RemoveLeftovers();
}

void TInstallTransaction::RollBack() {
  Unrestored.clear();
  // A committed journal tells the next start to keep the new files and drop the old ones: it must
  // say otherwise before the first old file goes back.
  if (Journal.State == TJournalState::Committed && !MarkJournal(TJournalState::RollingBack)) {
    Unrestored.push_back({JournalPath, Files.LastErrorText()});
    return;
  }
  for (auto file = Journal.Files.rbegin(); file != Journal.Files.rend(); ++file) {
    const std::string installed = Installation + file->RelativePath;
    const std::string setAside = Aside + file->RelativePath;
    if (file->ReplacesOld && Files.Exists(setAside)) {
      if (!Files.Rename(setAside, installed)) Unrestored.push_back({installed, Files.LastErrorText()});
    } else if (!file->ReplacesOld && IsWhole(installed, *file) && !Files.IsLink(installed) &&
               !Files.Exists(Staging + file->RelativePath)) {  // only the new file this install put there
      if (!Files.Delete(installed)) Unrestored.push_back({installed, Files.LastErrorText()});
    }
  }
  for (auto folder = Journal.NewFolders.rbegin(); folder != Journal.NewFolders.rend(); ++folder)
    Files.RemoveFolder(Installation + *folder);
  FlushTouchedFolders();
  if (!Unrestored.empty()) return;
  Files.Delete(JournalPath);
  Files.FlushFolder(Installation);
  RemoveLeftovers();
}

void TInstallTransaction::Discard() { RemoveLeftovers(); }

bool TInstallTransaction::AllStagedAndWhole() const {
  for (const TJournalFile& file : Journal.Files) {
    const std::string staged = Staging + file.RelativePath;
    if (!IsWhole(Files.Exists(staged) ? staged : Installation + file.RelativePath, file)) return false;
  }
  return true;
}

bool TInstallTransaction::RollForward() {
  for (const std::string& folder : Journal.NewFolders)
    if (!Files.ForceDirectories(Installation + folder)) return false;
  for (const TJournalFile& file : Journal.Files)
    if (Files.Exists(Staging + file.RelativePath) && !MoveIn(file)) return false;  // absent: moved in before the cut
  FlushTouchedFolders();
  return MarkJournal(TJournalState::Committed);
}

// Every folder that a move of a journal file touches, whichever way it went.
void TInstallTransaction::FlushTouchedFolders() const {
  std::set<std::string> folders{Installation, Staging, Aside};
  for (const TJournalFile& file : Journal.Files)
    for (const std::string& base : {Installation, Staging, Aside})
      folders.insert(ExtractFilePath(base + file.RelativePath));
  for (const std::string& folder : folders)
    if (Files.IsFolder(folder)) Files.FlushFolder(folder);
}

void TInstallTransaction::RemoveLeftovers() {
  Files.RemoveTree(Staging);
  Files.RemoveTree(Aside);
  Files.Delete(JournalScratchPath(JournalPath));
  Files.FlushFolder(Installation);
}

// Every path of the journal must reach plain folders and files of the installation.
bool TInstallTransaction::JournalStaysInside() const {
  for (const std::string& folder : Journal.NewFolders)
    if (!ReachedWithoutLinks(Installation, folder)) return false;
  for (const TJournalFile& file : Journal.Files)
    for (const std::string& base : {Installation, Staging, Aside})
      if (!ReachedWithoutLinks(base, file.RelativePath)) return false;
  return true;
}

TInstallTransaction::TRecoveryOutcome TInstallTransaction::Recover() {
  Unrestored.clear();
  const bool linkStays = RemoveLinksAtOwnPaths();
  std::optional<TJournal> journal;
  try {
    journal = ReadJournal(JournalPath, Files);
    if (journal) Journal = *journal;
    if (journal && (linkStays || !JournalStaysInside())) throw EJournalUnreadable();
  } catch (const EJournalUnreadable& failure) {
    Unrestored.push_back({JournalPath, failure.Message});
    return TRecoveryOutcome::Unfinished;
  }
  if (!journal) {
    const bool cutShort = Files.Exists(Staging);  // set-aside files alone are what a finish could not remove
    RemoveLeftovers();
    return cutShort ? TRecoveryOutcome::Undone : TRecoveryOutcome::NoneUnderWay;
  }
  if (Journal.State == TJournalState::Committed ||
      (Journal.State == TJournalState::Prepared && AllStagedAndWhole() && RollForward()))
    return TRecoveryOutcome::Committed;
  RollBack();
  return Unrestored.empty() ? TRecoveryOutcome::Undone : TRecoveryOutcome::Unfinished;
}
