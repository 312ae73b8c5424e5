// Installing a release as one step: the old installation or the new one, never a mix, and a way back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/InstallFiles.h"
#include "app/Journal.h"

// The pieces of an install, all inside the installation folder so that every move is a
// rename on one volume: the staging folder the release is extracted into, the folder the
// replaced files are set aside in, and the journal.
//
// | on disk                                | what the next start does                              |
// |----------------------------------------|-------------------------------------------------------|
// | no journal, maj.staging being filled   | removes staging: the old installation stays           |
// | journal "prepared", files moving in    | all new files staged or in place and whole: moves the |
// |                                        | rest in and marks "committed"; else puts old back     |
// | journal "committed"                    | starts the new velanto and watches it: keeps it, or   |
// |                                        | rolls back                                            |
// | journal "rolling-back"                 | puts every set-aside file back; only that ends it     |
// | journal removed: THE POINT OF NO RETURN| removes what is left in staging and set-aside         |
//
// One recovery rule: while a journal exists, no file it needs is deleted and nothing else is
// done in the installation before the journal has been settled.
struct TUnrestoredFile {
  std::string Path;
  std::string Reason;  // the system's own text
  bool operator==(const TUnrestoredFile& Other) const { return Path == Other.Path && Reason == Other.Reason; }
};

class TInstallTransaction {
public:
  // OwnImage is the running updater's executable, which a release may replace too; every file
  // operation goes through Files.
  explicit TInstallTransaction(const std::string& InstallationFolder, const std::string& OwnImage = ExecutablePath(),
                               TInstallFiles& Files = SystemInstallFiles());

  // An empty staging folder, ready to extract into; false when it cannot be made.
  bool BeginStaging();
  std::string StagingFolder() const { return Staging; }
  // Called as the component starts an item (its path relative to the staging folder): an
  // installed file of that name gets an empty stand-in in staging that carries its permissions,
  // so that the component replaces it as it would have replaced the installed file (inheriting
  // them). A stand-in the item never replaced (the item failed) is dropped at commit.
  void StandInFor(const std::string& RelativePath);

  enum class TCommitOutcome { Committed, RolledBack };
  // Puts every staged file in place, the replaced ones set aside; on any failure everything
  // is put back as it was (Unrestored then names what could not be).
  TCommitOutcome Commit();
  // Keeps the new installation: what was set aside, the staging folder and the journal go.
  void Finish();
  // Puts the previous installation back, after a commit or during one.
  void RollBack();
  // Nothing was committed: the staging folder goes.
  void Discard();

  // Files that a roll-back could not put back; while there are any, the journal and what was
  // set aside stay so that the next start or click tries again.
  std::vector<TUnrestoredFile> Unrestored;
  // The file whose move made the commit roll back, and why.
  TUnrestoredFile CommitFailure;

  // What a start (or a click) found of an earlier install: none under way; one that was undone
  // (the old installation is back); one committed, whose new velanto must now be started and
  // watched before Finish or RollBack; or one whose roll-back still cannot end (Unrestored says
  // why, or names the journal when it cannot be read).
  enum class TRecoveryOutcome { NoneUnderWay, Undone, Committed, Unfinished };
  TRecoveryOutcome Recover();

private:
  std::string Installation, Staging, Aside, JournalPath, OwnImage;
  TInstallFiles& Files;
  TJournal Journal;
  struct TStandIn {
    std::string Path;
    uint64_t Identity;
  };
  std::vector<TStandIn> StandIns;

  bool ReachedWithoutLinks(const std::string& Root, const std::string& RelativePath) const;
  bool IsWhole(const std::string& Path, const TJournalFile& File) const;
  bool ReleasedWithin(const std::string& Path, unsigned Milliseconds) const;
  bool Prepare();
  bool JournalStaysInside() const;
  bool RemoveLinksAtOwnPaths();
  bool MarkJournal(TJournalState State);
  void DropStandInsLeft();
  bool IsOwnImage(const std::string& Path) const;
  bool MoveIn(const TJournalFile& File);
  bool Fail(const std::string& Path);
  bool AllStagedAndWhole() const;
  bool RollForward();
  void FlushTouchedFolders() const;
  void RemoveLeftovers();
};

// Where the release is extracted before the commit, inside InstallationFolder.
std::string StagingFolderOf(const std::string& InstallationFolder);

// Where a replaced file of the installation is set aside during an install.
std::string SetAsidePathOf(const std::string& InstallationFolder, const std::string& RelativePath);
