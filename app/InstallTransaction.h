// Installing a release as one step: the old installation or the new one, never a mix, and a way back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/Journal.h"

// The pieces of an install, all inside the installation folder so that every move is a
// rename on one volume: the staging folder the release is extracted into, the folder the
// replaced files are set aside in, and the journal.
class TInstallTransaction {
public:
  explicit TInstallTransaction(const std::string& InstallationFolder);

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

  // Files that a roll-back could not put back; while there are any, the journal stays so that
  // the next start tries again.
  std::vector<std::string> Unrestored;

private:
  friend std::vector<std::string> RecoverInterruptedInstall(const std::string& InstallationFolder);
  std::string Installation, Staging, Aside, JournalPath;
  TJournal Journal;
  struct TStandIn {
    std::string Path;
    uint64_t Identity;
  };
  std::vector<TStandIn> StandIns;

  bool Prepare();
  bool MarkJournal(TJournalState State);
  void DropStandInsLeft();
  bool MoveIn(const TJournalFile& File);
  bool AllStagedAndWhole() const;
  bool RollForward();
  void FlushTouchedFolders() const;
  void RemoveLeftovers();
};

// Where the release is extracted before the commit, inside InstallationFolder.
std::string StagingFolderOf(const std::string& InstallationFolder);

// Run at start, before the window shows: an install cut short (crash, power cut, kill) is
// finished when every new file is staged and whole, and undone otherwise; with no journal,
// leftovers of an earlier install go. Returns the files that could not be put back (or the
// journal itself when it cannot be read); empty when all went well.
std::vector<std::string> RecoverInterruptedInstall(const std::string& InstallationFolder);
