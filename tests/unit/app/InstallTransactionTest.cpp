// The install as one transaction: commit, way back, and what a start finds after a cut at any moment.
#include <gtest/gtest.h>

#include <map>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/InstallTransaction.h"
#include "archive/Crc32.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using TFiles = std::map<std::string, std::string>;  // relative path ("/" form) -> bytes

using test::Native;

// Every file below Folder with its bytes, and every folder (marked by a trailing "/").
TFiles Snapshot(const std::string& Folder) {
  std::vector<TTreeEntry> entries;
  EXPECT_TRUE(ListFolderTree(Folder, entries));
  TFiles files;
  for (const TTreeEntry& entry : entries) {
    std::string key = entry.RelativePath;
    for (char& c : key)
      if (c == PathDelim) c = '/';
    files[entry.IsFolder ? key + "/" : key] =
        entry.IsFolder ? "" : test::TempDir::Read(IncludeTrailingPathDelimiter(Folder) + entry.RelativePath);
  }
  return files;
}

// A start's recovery, keeping a committed install as a watch of the new velanto that passed does.
std::vector<TUnrestoredFile> RecoverInterruptedInstall(const std::string& Folder) {
  TInstallTransaction install(Folder);
  if (install.Recover() == TInstallTransaction::TRecoveryOutcome::Committed) install.Finish();
  return install.Unrestored;
}

std::vector<std::string> PathsOf(const std::vector<TUnrestoredFile>& Files) {
  std::vector<std::string> paths;
  for (const TUnrestoredFile& file : Files) paths.push_back(file.Path);
  return paths;
}

class InstallTransactionTest : public ::testing::Test {
protected:
  InstallTransactionTest() : Install(Temp.Path()) {
    Old = {{"velanto.exe", "old program"}, {"data/a.bin", "old a"}, {"data/b.bin", "old b"}, {"maj.exe", "updater"}};
    New = {{"velanto.exe", "new program!"},
           {"data/a.bin", "new a"},
           {"data/c.bin", "new c"},
           {"extra/deep/d.txt", "new d"}};
    for (const auto& [name, bytes] : Old) Temp.Write(Native(name), bytes);
  }
  void Stage() {
    ASSERT_TRUE(Install.BeginStaging());
    for (const auto& [name, bytes] : New) Temp.Write(Native("maj.staging/" + name), bytes);
  }
  TFiles Merged() const {
    TFiles merged = Old;
    for (const auto& [name, bytes] : New) merged[name] = bytes;
    merged["data/"] = merged["extra/"] = merged["extra/deep/"] = "";
    return merged;
  }
  TFiles OldTree() const {
    TFiles old = Old;
    old["data/"] = "";
    return old;
  }
  TJournalFile Entry(const std::string& Name, bool ReplacesOld) const {
    const std::string& bytes = New.at(Name);
    return {Native(Name), ReplacesOld, int64_t(bytes.size()), ~Crc32Update(0xFFFFFFFF, bytes.data(), bytes.size())};
  }
  TJournal PreparedJournal() const {
    TJournal journal;
    journal.NewFolders = {"extra", Native("extra/deep")};
    journal.Files = {Entry("velanto.exe", true), Entry("data/a.bin", true), Entry("data/c.bin", false),
                     Entry("extra/deep/d.txt", false)};
    return journal;
  }

  test::TempDir Temp;
  TInstallTransaction Install;
  TFiles Old, New;
};

TEST_F(InstallTransactionTest, CommitThenFinishLeavesExactlyTheNewInstallation) {
  Stage();
  ASSERT_EQ(Install.Commit(), TInstallTransaction::TCommitOutcome::Committed);
  Install.Finish();
  EXPECT_EQ(Snapshot(Temp.Path()), Merged());
}

TEST_F(InstallTransactionTest, RollBackAfterCommitPutsBackEveryOldByteAndRemovesWhatTheReleaseAdded) {
  Stage();
  ASSERT_EQ(Install.Commit(), TInstallTransaction::TCommitOutcome::Committed);
  Install.RollBack();
  EXPECT_TRUE(Install.Unrestored.empty());
  EXPECT_EQ(Snapshot(Temp.Path()), OldTree());
}

TEST_F(InstallTransactionTest, DiscardedStagingChangesNothing) {
  Stage();
  Install.Discard();
  EXPECT_EQ(Snapshot(Temp.Path()), OldTree());
}

// A folder of the installation where the release has a file: the commit cannot set it aside.
TEST_F(InstallTransactionTest, AFileThatCannotBePlacedRollsTheWholeCommitBack) {
  DeleteFile(Temp.Path(Native("data/b.bin")));
  Old.erase("data/b.bin");
  Temp.Write(Native("data/b.bin/keep.txt"), "kept");
  Old["data/b.bin/keep.txt"] = "kept";
  New["data/b.bin"] = "a file now";
  Stage();
  EXPECT_EQ(Install.Commit(), TInstallTransaction::TCommitOutcome::RolledBack);
  TFiles expected = OldTree();
  expected["data/b.bin/"] = "";
  EXPECT_EQ(Snapshot(Temp.Path()), expected);
}

// The states a cut can leave, each built as the commit leaves it, and what the next start makes of it.
TEST_F(InstallTransactionTest, StartFinishesOrUndoesAnInstallCutShort) {
  enum TWant { WantNew, WantOld };
  const struct {
    const char* Moment;
    int MovedIn;        // journal files already moved in, in order
    bool SetAsideOnly;  // the next file is set aside but not yet moved in
    bool Torn;          // the last staged file is shorter than the journal says
    TJournalState State;
    TWant Want;
  } cases[] = {
      {"journal written, nothing moved", 0, false, false, TJournalState::Prepared, WantNew},
      {"first old file set aside", 0, true, false, TJournalState::Prepared, WantNew},
      {"two files moved in", 2, false, false, TJournalState::Prepared, WantNew},
      {"two in, third set aside", 2, true, false, TJournalState::Prepared, WantNew},
      {"all moved, not marked done", 4, false, false, TJournalState::Prepared, WantNew},
      {"marked done", 4, false, false, TJournalState::Committed, WantNew},
      {"a staged file torn", 1, false, true, TJournalState::Prepared, WantOld},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Moment);
    Stage();
    TJournal journal = PreparedJournal();
    journal.State = c.State;
    ASSERT_TRUE(WriteJournal(Temp.Path("maj.journal"), journal));
    const std::string staging = StagingFolderOf(Temp.Path()), aside = Temp.Path("maj.aside") + PathDelim;
    ForceDirectories(Temp.Path(Native("extra/deep")));
    for (int i = 0; i < c.MovedIn + (c.SetAsideOnly ? 1 : 0); ++i) {
      const TJournalFile& file = journal.Files[i];
      const std::string installed = Temp.Path(file.RelativePath);
      if (file.ReplacesOld) {
        ForceDirectories(ExtractFilePath(aside + file.RelativePath));
        ASSERT_TRUE(DurableRename(installed, aside + file.RelativePath));
      }
      if (i < c.MovedIn) {
        ASSERT_TRUE(DurableRename(staging + file.RelativePath, installed));
      }
    }
    if (c.Torn) Temp.Write(Native("maj.staging/extra/deep/d.txt"), "new");

    EXPECT_TRUE(RecoverInterruptedInstall(Temp.Path()).empty());
    EXPECT_EQ(Snapshot(Temp.Path()), c.Want == WantNew ? Merged() : OldTree());

    for (const auto& [name, bytes] : Old) Temp.Write(Native(name), bytes);  // the next case starts old
    for (const char* added : {"data/c.bin", "extra/deep/d.txt"}) DeleteFile(Temp.Path(Native(added)));
    RemoveFolder(Temp.Path(Native("extra/deep")));
    RemoveFolder(Temp.Path("extra"));
  }
}

// A stand-in lets the component replace an installed file as it always has (keeping its
// permissions); one that no item replaced must not be installed as an empty file.
TEST_F(InstallTransactionTest, StandInsCarryTheInstalledPermissionsAndGoWhenNoItemReplacedThem) {
#ifndef _WIN32
  ASSERT_EQ(chmod(Temp.Path("velanto.exe").c_str(), 0750), 0);
#endif
  ASSERT_TRUE(Install.BeginStaging());
  for (const char* name : {"velanto.exe", "data/b.bin", "absent.bin", "../velanto.exe"})
    Install.StandInFor(Native(name));
  EXPECT_FALSE(FileExists(StagingFolderOf(Temp.Path()) + "absent.bin"));
  const std::string standIn = StagingFolderOf(Temp.Path()) + "velanto.exe";
#ifndef _WIN32
  struct stat info {};
  ASSERT_EQ(stat(standIn.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0750u);
#endif
  Temp.Write(Native("maj.staging/velanto.exe"), "new program!");  // the item replaced its stand-in
  // An empty item stamped with the first DOS date, as reproducible archives do, replaces its stand-in
  // the way the component replaces any file: another file renamed over it.
  const std::string emptyItem = StagingFolderOf(Temp.Path()) + Native("data/b.bin");
  Temp.Write(Native("maj.staging/item.tmp"), "");
  ASSERT_TRUE(FileSetDate(Temp.Path(Native("maj.staging/item.tmp")), 0x00210000));
  ASSERT_TRUE(RenameFileReplace(Temp.Path(Native("maj.staging/item.tmp")), emptyItem));

  ASSERT_EQ(Install.Commit(), TInstallTransaction::TCommitOutcome::Committed);
  Install.Finish();
  TFiles expected = OldTree();
  expected["velanto.exe"] = "new program!";
  expected["data/b.bin"] = "";
  EXPECT_EQ(Snapshot(Temp.Path()), expected);
#ifndef _WIN32
  ASSERT_EQ(stat(Temp.Path("velanto.exe").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0750u);
#endif
}

// Items named like the transaction's own files would overwrite the journal or be swept away with
// what was set aside: such a release is refused whole.
TEST_F(InstallTransactionTest, AReleaseNamingTheTransactionsOwnFilesIsRolledBack) {
  for (const char* name : {"maj.journal", "maj.journal.new", "MAJ.Journal", "maj.aside/velanto.exe",
                           "maj.staging/data/a.bin", "Maj.Staging/x", "maj.download/download-1.part"}) {
    SCOPED_TRACE(name);
    New[name] = "in the release";
    Stage();
    EXPECT_EQ(Install.Commit(), TInstallTransaction::TCommitOutcome::RolledBack);
    EXPECT_EQ(Snapshot(Temp.Path()), OldTree());
    New.erase(name);
  }
}

// An old file that cannot go back yet (here a folder in its place) keeps the journal; the start
// after that must go on undoing, not finish the commit and drop the old files it still needs.
TEST_F(InstallTransactionTest, ARollBackLeftUnfinishedIsFinishedByTheNextStart) {
  Stage();
  ASSERT_EQ(Install.Commit(), TInstallTransaction::TCommitOutcome::Committed);
  ASSERT_TRUE(DeleteFile(Temp.Path(Native("data/a.bin"))));
  Temp.Write(Native("data/a.bin/blocker"), "in the way");
  Install.RollBack();
  EXPECT_EQ(PathsOf(Install.Unrestored), std::vector<std::string>{Temp.Path(Native("data/a.bin"))});
  ASSERT_EQ(Install.Unrestored.size(), 1u);
  EXPECT_FALSE(Install.Unrestored[0].Reason.empty());
  // The next click's staging must not sweep away the only copy of the old file.
  EXPECT_FALSE(TInstallTransaction(Temp.Path()).BeginStaging());
  EXPECT_EQ(test::TempDir::Read(Temp.Path(Native("maj.aside/data/a.bin"))), "old a");
  ASSERT_TRUE(DeleteFile(Temp.Path(Native("data/a.bin/blocker"))));
  ASSERT_TRUE(RemoveFolder(Temp.Path(Native("data/a.bin"))));
  EXPECT_TRUE(RecoverInterruptedInstall(Temp.Path()).empty());
  EXPECT_EQ(Snapshot(Temp.Path()), OldTree());
}

TEST_F(InstallTransactionTest, StartWithoutJournalRemovesLeftoversOnly) {
  Stage();
  Temp.Write(Native("maj.aside/velanto.exe"), "stale");
  Temp.Write("maj.journal.new", "half a jour");
  EXPECT_TRUE(RecoverInterruptedInstall(Temp.Path()).empty());
  EXPECT_EQ(Snapshot(Temp.Path()), OldTree());
}

TEST_F(InstallTransactionTest, StartWithAnUnreadableJournalTouchesNothingAndNamesIt) {
  Stage();
  Temp.Write("maj.journal", "maj-journal 1\nstate prep");
  const TFiles before = Snapshot(Temp.Path());
  EXPECT_EQ(PathsOf(RecoverInterruptedInstall(Temp.Path())), std::vector<std::string>{Temp.Path("maj.journal")});
  EXPECT_EQ(Snapshot(Temp.Path()), before);
}

// A release may replace the running updater's own image, which Windows holds but lets rename:
// it is set aside within the commit, and the next start removes it.
TEST_F(InstallTransactionTest, AReleaseReplacesTheRunningUpdater) {
  const std::string updater = Temp.Path("maj.exe");
  ASSERT_TRUE(test::CopyProgram(updater));
  const std::string image = test::TempDir::Read(updater);
  auto running = std::make_unique<test::TChild>(updater);
  ASSERT_TRUE(running->Started());
  TInstallTransaction install(Temp.Path(), updater);
  ASSERT_TRUE(install.BeginStaging());
  Temp.Write(Native("maj.staging/maj.exe"), "new updater");
  ASSERT_EQ(install.Commit(), TInstallTransaction::TCommitOutcome::Committed);
  install.Finish();
  EXPECT_EQ(test::TempDir::Read(updater), "new updater");
  running.reset();  // the old updater ends
  TInstallTransaction next(Temp.Path(), updater);
  EXPECT_EQ(next.Recover(), TInstallTransaction::TRecoveryOutcome::NoneUnderWay);
  Old["maj.exe"] = "new updater";
  EXPECT_EQ(Snapshot(Temp.Path()), OldTree());
}

// A journal naming an added file that is not the one the install put there (a planted journal,
// or a file changed since) never deletes it.
TEST_F(InstallTransactionTest, ARollBackDeletesOnlyTheNewFilesItPutThere) {
  TJournal journal;
  journal.Files = {{"velanto.exe", false, 3, 0x12345678}};
  ASSERT_TRUE(WriteJournal(Temp.Path("maj.journal"), journal));
  EXPECT_TRUE(RecoverInterruptedInstall(Temp.Path()).empty());
  EXPECT_EQ(Snapshot(Temp.Path()), OldTree());
}

#ifndef _WIN32
// Links planted at the updater's own paths, or on the way to a file a journal names, lead
// outside the installation: they go as links, or the journal is refused, and nothing outside is
// touched.
TEST_F(InstallTransactionTest, NoLinkIsFollowedOutOfTheInstallation) {
  test::TempDir outside;
  const std::string victim = outside.Write(Native("keep/data.bin"), "not the updater's");
  const std::string victimFolder = outside.Path("keep");
  const TJournalFile added{Native("linked/data.bin"), false, 17, ~Crc32Update(0xFFFFFFFF, "not the updater's", 17)};
  const struct {
    const char* Planted;  // a link to the outside folder at this path of the installation
    bool WithJournal;     // a journal naming a file through the planted link
  } cases[] = {{"maj.staging", false}, {"maj.aside", false}, {"maj.journal.new", false},
               {"linked", true},       {"maj.aside", true},  {"maj.staging", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Planted);
    ASSERT_EQ(symlink(victimFolder.c_str(), Temp.Path(c.Planted).c_str()), 0);
    if (c.WithJournal) {
      TJournal journal;
      journal.Files = {added};
      journal.Files[0].RelativePath = std::string(c.Planted) == "linked" ? Native("linked/data.bin") : "data.bin";
      journal.Files[0].ReplacesOld = std::string(c.Planted) != "linked";
      ASSERT_TRUE(WriteJournal(Temp.Path("maj.journal"), journal));
    }
    TInstallTransaction install(Temp.Path());
    install.Recover();
    EXPECT_TRUE(install.BeginStaging() || c.WithJournal);
    install.Discard();
    EXPECT_EQ(test::TempDir::Read(victim), "not the updater's");
    EXPECT_FALSE(FileExists(Temp.Path("data.bin")));
    std::remove(Temp.Path("maj.journal").c_str());
    std::remove(Temp.Path(c.Planted).c_str());
  }
}
#endif

}  // namespace
