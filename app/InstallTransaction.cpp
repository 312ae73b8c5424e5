// The install transaction: stage, journal, set aside, move in, flush, mark done; undone from the same journal.
#include "app/InstallTransaction.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "archive/Crc32.h"
#include "platform/SafePath.h"
#include "platform/DateTime.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

const char* const StagingName = "maj.staging";
const char* const AsideName = "maj.aside";
const char* const JournalName = "maj.journal";

// A release item named like one of the transaction's own files or folders would be swept away
// with them, or overwrite the journal; the names are compared as Windows does, whatever the case.
bool IsTransactionName(const std::string& RelativePath) {
  std::string name = RelativePath;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string reserved : {StagingName, AsideName, JournalName})
    if (name == reserved || name == JournalScratchPath(reserved)) return true;
  return false;
}

bool Exists(const std::string& Path) { return FileGetAttr(Path) != faInvalid || IsSymbolicLink(Path); }

bool Delete(const std::string& Path) {
  if (DeleteFile(Path)) return true;
  FileSetAttr(Path, 0);  // a read-only file refuses deletion on Windows
  return DeleteFile(Path);
}

std::string WithoutTrailingDelimiter(std::string Path) {
  while (Path.size() > 1 && Path.back() == PathDelim) Path.pop_back();
  return Path;
}

// Every folder from below Root down to the entry at RelativePath is a plain folder: no link or
// junction on the way leads a move or a deletion out of the installation.
bool ReachedWithoutLinks(const std::string& Root, const std::string& RelativePath) {
  for (size_t at = RelativePath.find(PathDelim); at != std::string::npos; at = RelativePath.find(PathDelim, at + 1))
    if (IsSymbolicLink(Root + RelativePath.substr(0, at))) return false;
  return !IsSymbolicLink(WithoutTrailingDelimiter(Root));
}

// Removes Folder and all it holds, as far as it can; a link planted in its place goes as a link.
void RemoveTree(const std::string& Folder) {
  if (IsSymbolicLink(WithoutTrailingDelimiter(Folder))) {
    RemoveLink(WithoutTrailingDelimiter(Folder));
    return;
  }
  if (!DirectoryExists(Folder)) return;
  std::vector<TTreeEntry> entries;
  ListFolderTree(Folder, entries);
  const std::string root = IncludeTrailingPathDelimiter(Folder);
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    const std::string path = root + entry->RelativePath;
    entry->IsFolder ? RemoveFolder(path) : IsSymbolicLink(path) ? RemoveLink(path) : Delete(path);
  }
  RemoveFolder(Folder);
}

bool Measure(const std::string& Path, int64_t& Size, uint32_t& Crc) {
  try {
    TFileStream file(Path, fmOpenRead | fmShareDenyWrite);
    std::vector<char> buffer(1 << 20);
    uint32_t crc = 0xFFFFFFFF;
    Size = 0;
    for (int64_t got; (got = file.Read(buffer.data(), int64_t(buffer.size()))) > 0; Size += got)
      crc = Crc32Update(crc, buffer.data(), size_t(got));
    Crc = ~crc;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool IsWhole(const std::string& Path, const TJournalFile& File) {
  int64_t size = 0;
  uint32_t crc = 0;
  return FileExists(Path) && Measure(Path, size, crc) && size == File.Size && crc == File.Crc;
}

// A program still ending (or a second one running) holds its executable for a while.
bool ReleasedWithin(const std::string& Path, unsigned Milliseconds) {
  for (unsigned waited = 0; FileIsInUse(Path); waited += 100) {
    if (waited >= Milliseconds) return false;
    SleepMs(100);
  }
  return true;
}

bool MoveCreatingFolder(const std::string& Source, const std::string& Dest) {
  return ForceDirectories(ExtractFilePath(Dest)) && DurableRename(Source, Dest);
}

// 1 January 1980 00:00, the first DOS date, older than any item, so that an item only newer than
// the installed file still replaces its stand-in. Reproducible archives stamp items with it too.
constexpr int32_t StandInDosTime = 0x00210000;

int64_t SizeOf(const std::string& Path) {
  try {
    return TFileStream(Path, fmOpenRead | fmShareDenyNone).Size();
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

std::string StagingFolderOf(const std::string& InstallationFolder) {
  return IncludeTrailingPathDelimiter(InstallationFolder) + StagingName + PathDelim;
}

std::string SetAsidePathOf(const std::string& InstallationFolder, const std::string& RelativePath) {
  return IncludeTrailingPathDelimiter(InstallationFolder) + AsideName + PathDelim + RelativePath;
}

TInstallTransaction::TInstallTransaction(const std::string& InstallationFolder, const std::string& AOwnImage)
    : Installation(IncludeTrailingPathDelimiter(InstallationFolder)),
      Staging(StagingFolderOf(InstallationFolder)),
      Aside(Installation + AsideName + PathDelim),
      JournalPath(Installation + JournalName),
      OwnImage(AOwnImage) {}

// Set-aside files that a journal still needs are never swept away with the leftovers.
bool TInstallTransaction::BeginStaging() {
  if (Exists(JournalPath)) return false;
  RemoveLeftovers();
  return ForceDirectories(Staging);
}

void TInstallTransaction::StandInFor(const std::string& RelativePath) {
  if (IsUnsafeStoredName(RelativePath)) return;  // the component refuses it too
  const std::string installed = Installation + RelativePath, standIn = Staging + RelativePath;
  if (!FileExists(installed) || IsSymbolicLink(installed) || Exists(standIn)) return;
  if (!ForceDirectories(ExtractFilePath(standIn))) return;
  try {
    TFileStream(standIn, fmCreate);
  } catch (const std::exception&) {
    return;
  }
  InheritFilePermissions(installed, standIn);
  FileSetDate(standIn, StandInDosTime);
  if (const std::optional<uint64_t> identity = FileIdentity(standIn)) StandIns.push_back({standIn, *identity});
}

// The component replaces an existing file with another one, so an empty item dated like the
// stand-in still tells itself apart by its identity.
void TInstallTransaction::DropStandInsLeft() {
  for (const TStandIn& standIn : StandIns)
    if (FileIdentity(standIn.Path) == standIn.Identity && FileAge(standIn.Path) == StandInDosTime &&
        SizeOf(standIn.Path) == 0)
      DeleteFile(standIn.Path);
  StandIns.clear();
}

// The journal's content: every staged file measured and flushed, and the folders the release adds.
bool TInstallTransaction::Prepare() {
  DropStandInsLeft();
  std::vector<TTreeEntry> staged;
  if (!ListFolderTree(Staging, staged)) return false;
  Journal = TJournal{};
  for (const TTreeEntry& entry : staged) {
    if (IsTransactionName(entry.RelativePath)) return false;
    const std::string installed = Installation + entry.RelativePath;
    if (!ReachedWithoutLinks(Installation, entry.RelativePath)) return false;
    if (entry.IsFolder) {
      if (!DirectoryExists(installed)) Journal.NewFolders.push_back(entry.RelativePath);
      continue;
    }
    TJournalFile file{entry.RelativePath, Exists(installed), 0, 0};
    if (DirectoryExists(installed) && !IsSymbolicLink(installed)) return false;
    if (!Measure(Staging + entry.RelativePath, file.Size, file.Crc) || !FlushFile(Staging + entry.RelativePath))
      return false;
    Journal.Files.push_back(file);
  }
  FlushTouchedFolders();
  return WriteJournal(JournalPath, Journal);
}

// The state in memory follows the one on disk: a journal that could not be marked still holds.
bool TInstallTransaction::MarkJournal(TJournalState State) {
  TJournal marked = Journal;
  marked.State = State;
  if (!WriteJournal(JournalPath, marked)) return false;
  Journal.State = State;
  return true;
}

bool TInstallTransaction::Fail(const std::string& Path) {
  CommitFailure = {Path, LastFileErrorText()};
  return false;
}

// The updater's own image is held for as long as it runs, yet a running image can be renamed: it
// is set aside like any file, and the start after this one removes it with the other leftovers.
bool TInstallTransaction::IsOwnImage(const std::string& Path) const {
  const std::optional<uint64_t> identity = FileIdentity(Path);
  return identity && identity == FileIdentity(OwnImage);
}

bool TInstallTransaction::MoveIn(const TJournalFile& File) {
  const std::string installed = Installation + File.RelativePath;
  if (File.ReplacesOld && Exists(installed) &&
      !((IsOwnImage(installed) || ReleasedWithin(installed, 3000)) &&
        MoveCreatingFolder(installed, Aside + File.RelativePath)))
    return Fail(installed);
  return MoveCreatingFolder(Staging + File.RelativePath, installed) || Fail(installed);
}

TInstallTransaction::TCommitOutcome TInstallTransaction::Commit() {
  Unrestored.clear();
  CommitFailure = {};
  if (!Prepare()) {
    RollBack();
    return TCommitOutcome::RolledBack;
  }
  for (const std::string& folder : Journal.NewFolders)
    if (!ForceDirectories(Installation + folder)) {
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
  DeleteFile(JournalPath);
  FlushFolder(Installation);
  RemoveLeftovers();
}

void TInstallTransaction::RollBack() {
  Unrestored.clear();
  // A committed journal tells the next start to keep the new files and drop the old ones: it must
  // say otherwise before the first old file goes back.
  if (Journal.State == TJournalState::Committed && !MarkJournal(TJournalState::RollingBack)) {
    Unrestored.push_back({JournalPath, LastFileErrorText()});
    return;
  }
  for (auto file = Journal.Files.rbegin(); file != Journal.Files.rend(); ++file) {
    const std::string installed = Installation + file->RelativePath;
    const std::string setAside = Aside + file->RelativePath;
    if (file->ReplacesOld && Exists(setAside)) {
      if (!DurableRename(setAside, installed)) Unrestored.push_back({installed, LastFileErrorText()});
    } else if (!file->ReplacesOld && IsWhole(installed, *file) && !IsSymbolicLink(installed) &&
               !Exists(Staging + file->RelativePath)) {  // only the new file this install put there
      if (!Delete(installed)) Unrestored.push_back({installed, LastFileErrorText()});
    }
  }
  for (auto folder = Journal.NewFolders.rbegin(); folder != Journal.NewFolders.rend(); ++folder)
    RemoveFolder(Installation + *folder);
  FlushTouchedFolders();
  if (!Unrestored.empty()) return;
  DeleteFile(JournalPath);
  FlushFolder(Installation);
  RemoveLeftovers();
}

void TInstallTransaction::Discard() { RemoveLeftovers(); }

bool TInstallTransaction::AllStagedAndWhole() const {
  for (const TJournalFile& file : Journal.Files) {
    const std::string staged = Staging + file.RelativePath;
    if (!IsWhole(Exists(staged) ? staged : Installation + file.RelativePath, file)) return false;
  }
  return true;
}

bool TInstallTransaction::RollForward() {
  for (const std::string& folder : Journal.NewFolders)
    if (!ForceDirectories(Installation + folder)) return false;
  for (const TJournalFile& file : Journal.Files)
    if (Exists(Staging + file.RelativePath) && !MoveIn(file)) return false;  // absent: moved in before the cut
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
    if (DirectoryExists(folder)) FlushFolder(folder);
}

void TInstallTransaction::RemoveLeftovers() {
  RemoveTree(Staging);
  RemoveTree(Aside);
  DeleteFile(JournalScratchPath(JournalPath));
  FlushFolder(Installation);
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
  // The updater's own paths are never links: one planted there goes, as a link.
  for (const std::string& own : {JournalPath, WithoutTrailingDelimiter(Staging), WithoutTrailingDelimiter(Aside)})
    if (IsSymbolicLink(own)) RemoveLink(own);
  std::optional<TJournal> journal;
  try {
    journal = ReadJournal(JournalPath);
    if (journal) Journal = *journal;
    if (journal && !JournalStaysInside()) throw EJournalUnreadable();
  } catch (const EJournalUnreadable& failure) {
    Unrestored.push_back({JournalPath, failure.Message});
    return TRecoveryOutcome::Unfinished;
  }
  if (!journal) {
    const bool cutShort = Exists(Staging);  // set-aside files alone are what a finish could not remove
    RemoveLeftovers();
    return cutShort ? TRecoveryOutcome::Undone : TRecoveryOutcome::NoneUnderWay;
  }
  if (Journal.State == TJournalState::Committed ||
      (Journal.State == TJournalState::Prepared && AllStagedAndWhole() && RollForward()))
    return TRecoveryOutcome::Committed;
  RollBack();
  return Unrestored.empty() ? TRecoveryOutcome::Undone : TRecoveryOutcome::Unfinished;
}
