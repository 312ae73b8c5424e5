// The install cut by a power failure at every change it makes to the disk: whatever was not yet
// flushed is lost, and the next start must still leave the installation wholly old or wholly new.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/InstallTransaction.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

// The disk as a power cut leaves it. Changes are made as the system makes them and remembered
// with what they replaced; the cut refuses its call and every later one, as a machine without
// power does nothing more; Crash() then drops what no flush made durable: the changes of entries
// since the last folder flush (journalling file systems commit them in order), and the bytes of
// every file not flushed since it was written.
class TPowerCutFiles : public TInstallFiles {
public:
  void CutAfter(int64_t More) { CutAt = Calls + More; }
  int64_t Calls = 0;  // changes and flushes asked for

  // A file or folder the component extracted, outside these calls: unflushed like the rest.
  void NoteCreated(const std::string& Path, bool Folder) {
    Unflushed.push_back({Folder ? TChange::CreatedFolder : TChange::Created, Path, "", std::nullopt});
    if (!Folder) UnflushedData.insert(*Identity(Path));
  }

  void Crash(const std::string& Root) {
    for (auto change = Unflushed.rbegin(); change != Unflushed.rend(); ++change) Undo(*change);
    Unflushed.clear();
    std::vector<TTreeEntry> entries;
    ListTree(Root, entries);
    for (const TTreeEntry& entry : entries) {
      const std::string path = IncludeTrailingPathDelimiter(Root) + entry.RelativePath;
      if (!entry.IsFolder && UnflushedData.count(Identity(path).value_or(0))) TInstallFiles::WriteNew(path, "");
    }
    UnflushedData.clear();
  }

  bool WriteNew(const std::string& Path, const std::string& Bytes) override {
    if (!Powered()) return false;
    const std::optional<std::string> old = BytesOf(Path);
    if (!TInstallFiles::WriteNew(Path, Bytes)) return false;
    Unflushed.push_back({TChange::Created, Path, "", old});
    UnflushedData.insert(*Identity(Path));
    return true;
  }
  bool Delete(const std::string& Path) override {
    if (!Powered()) return false;
    const std::optional<std::string> old = BytesOf(Path);
    const std::optional<uint64_t> identity = Identity(Path);
    if (!TInstallFiles::Delete(Path)) return false;
    Unflushed.push_back({TChange::Deleted, Path, "", old});
    if (identity) UnflushedData.erase(*identity);
    return true;
  }
  bool RemoveLink(const std::string& Path) override { return Powered() && TInstallFiles::RemoveLink(Path); }
  bool ForceDirectories(const std::string& Path) override {
    if (!Powered()) return false;
    std::vector<std::string> missing;
    for (std::string folder = Path; !folder.empty() && !IsFolder(folder);) {
      missing.push_back(folder);
      const std::string parent =
          ExtractFilePath(folder.back() == PathDelim ? folder.substr(0, folder.size() - 1) : folder);
      if (parent == folder) break;
      folder = parent;
    }
    if (!TInstallFiles::ForceDirectories(Path)) return false;
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
      Unflushed.push_back({TChange::CreatedFolder, *folder, "", std::nullopt});
    return true;
  }
  bool RemoveFolder(const std::string& Path) override {
    if (!Powered() || !TInstallFiles::RemoveFolder(Path)) return false;
    Unflushed.push_back({TChange::RemovedFolder, Path, "", std::nullopt});
    return true;
  }
  bool Rename(const std::string& Source, const std::string& Dest) override {
    if (!Powered()) return false;
    const std::optional<std::string> old = BytesOf(Dest);
    const std::optional<uint64_t> replaced = Identity(Dest);
    if (!TInstallFiles::Rename(Source, Dest)) return false;
    Unflushed.push_back({TChange::Renamed, Dest, Source, old});
    if (replaced) UnflushedData.erase(*replaced);
    return true;
  }
  bool InheritPermissions(const std::string& Source, const std::string& Dest) override {
    return Powered() && TInstallFiles::InheritPermissions(Source, Dest);
  }
  bool SetAge(const std::string& Path, int32_t DosDateTime) override {
    return Powered() && TInstallFiles::SetAge(Path, DosDateTime);
  }
  // Flushes reach no device here: only what they make durable is noted.
  bool FlushFile(const std::string& Path) override {
    if (!Powered()) return false;
    UnflushedData.erase(Identity(Path).value_or(0));
    return true;
  }
  bool FlushFolder(const std::string&) override {
    if (!Powered()) return false;
    Unflushed.clear();
    return true;
  }

private:
  struct TChange {
    enum { Created, CreatedFolder, Deleted, RemovedFolder, Renamed } Kind;
    std::string Path, From;
    std::optional<std::string> Replaced;  // the file's bytes before the change
  };

  bool Powered() { return ++Calls < CutAt; }

  std::optional<std::string> BytesOf(const std::string& Path) {
    if (!IsFile(Path)) return std::nullopt;
    std::string bytes;
    Read(Path, [&](const char* Data, size_t Count) { bytes.append(Data, Count); });
    return bytes;
  }

  void Restore(const TChange& Change) {
    if (Change.Replaced) TInstallFiles::WriteNew(Change.Path, *Change.Replaced);
  }

  void Undo(const TChange& Change) {
    switch (Change.Kind) {
      case TChange::Created:
        Change.Replaced ? Restore(Change) : void(TInstallFiles::Delete(Change.Path));
        return;
      case TChange::CreatedFolder:
        TInstallFiles::RemoveFolder(Change.Path);
        return;
      case TChange::Deleted:
        Restore(Change);
        return;
      case TChange::RemovedFolder:
        TInstallFiles::ForceDirectories(Change.Path);
        return;
      case TChange::Renamed:
        TInstallFiles::Rename(Change.Path, Change.From);
        Restore(Change);
        return;
    }
  }

  int64_t CutAt = INT64_MAX;
  std::vector<TChange> Unflushed;
  std::set<uint64_t> UnflushedData;
};

using TTree = std::map<std::string, std::string>;  // relative path -> bytes ("" for a folder, marked by a trailing delimiter)

using test::Native;

TTree TreeOf(const std::string& Folder) {
  std::vector<TTreeEntry> entries;
  ListFolderTree(Folder, entries);
  TTree tree;
  for (const TTreeEntry& entry : entries)
    tree[entry.RelativePath + (entry.IsFolder ? std::string(1, PathDelim) : std::string())] =
        entry.IsFolder ? "" : test::TempDir::Read(IncludeTrailingPathDelimiter(Folder) + entry.RelativePath);
  return tree;
}

// 200 files: velanto.exe and 149 data files replace old ones, 50 are new in new folders; 5 old
// files are not in the release.
struct TRelease {
  TTree Old, New;
  TRelease() {
    Old["velanto.exe"] = "old velanto";
    New["velanto.exe"] = "new velanto, longer";
    for (int i = 1; i <= 149; ++i) {
      const std::string name = Native("data/f" + std::to_string(i) + ".bin");
      Old[name] = "old " + name;
      New[name] = "new " + name + std::string(size_t(i % 7), '+');
    }
    for (int i = 1; i <= 50; ++i) New[Native("added/" + std::to_string(i % 4) + "/n" + std::to_string(i))] = "added";
    for (int i = 1; i <= 5; ++i) Old[Native("keep/k" + std::to_string(i))] = "kept";
  }
  TTree OldTree() const {
    TTree tree = Old;
    tree[Native("data/")] = tree[Native("keep/")] = "";
    return tree;
  }
  TTree NewTree() const {
    TTree tree = OldTree();
    for (const auto& [name, bytes] : New) tree[name] = bytes;
    tree[Native("added/")] = "";
    for (int i = 0; i < 4; ++i) tree[Native("added/" + std::to_string(i) + "/")] = "";
    return tree;
  }
};

// Installs the release through Files, cut after Cut changes (none when negative), and returns how
// many changes and flushes the install asked for.
// The installation must be the old one when it starts.
int64_t InstallCut(const test::TempDir& Temp, const TRelease& Release, TPowerCutFiles& Files, int64_t Cut) {
  TInstallTransaction install(Temp.Path(), Temp.Path("maj.exe"), Files);
  EXPECT_TRUE(install.BeginStaging());
  Files.FlushFolder(Temp.Path());
  std::set<std::string> folders;  // parents before what they hold
  std::vector<std::string> staged;
  for (const auto& [name, bytes] : Release.New) {
    staged.push_back(Temp.Write("maj.staging" + std::string(1, PathDelim) + name, bytes));
    for (std::string folder = ExtractFilePath(staged.back()); folder != StagingFolderOf(Temp.Path());
         folder = ExtractFilePath(folder.substr(0, folder.size() - 1)))
      folders.insert(folder);
  }
  for (const std::string& folder : folders) Files.NoteCreated(folder, true);
  for (const std::string& path : staged) Files.NoteCreated(path, false);
  const int64_t before = Files.Calls;
  if (Cut >= 0) Files.CutAfter(Cut);
  if (install.Commit() == TInstallTransaction::TCommitOutcome::Committed) install.Finish();
  return Files.Calls - before;
}

void MakeOld(const test::TempDir& Temp, const TRelease& Release) {
  std::filesystem::remove_all(Temp.Root);
  for (const auto& [name, bytes] : Release.Old) Temp.Write(name, bytes);
}

// Memory-backed where there is such a folder: the sweep makes over a million file-system calls.
std::filesystem::path FastTemporaryFolder() {
  std::error_code error;
  return std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
}

TEST(InstallPowerCut, EveryChangeOfA200FileInstallLeavesItWhollyOldOrWhollyNew) {
  test::TempDir temp(FastTemporaryFolder());
  const TRelease release;
  const TTree oldTree = release.OldTree(), newTree = release.NewTree();
  int64_t calls = 0;
  {
    TPowerCutFiles files;
    MakeOld(temp, release);
    calls = InstallCut(temp, release, files, -1);
    ASSERT_EQ(TreeOf(temp.Path()), newTree);
  }
  ASSERT_GT(calls, 1000);
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
  // Every call in the native build; under Wine and the sanitizers each costs too much for all of
  // them, so a sample of the cuts runs there.
  const int64_t step = 23;
#else
  const int64_t step = 1;
#endif
  int64_t wholyOld = 0, wholyNew = 0;
  MakeOld(temp, release);
  for (int64_t cut = 1; cut <= calls + 1; cut += step) {
    TPowerCutFiles files;
    InstallCut(temp, release, files, cut);
    files.Crash(temp.Path());
    TPowerCutFiles restarted;  // the next start, on the same disk, with power
    TInstallTransaction recovery(temp.Path(), temp.Path("maj.exe"), restarted);
    if (recovery.Recover() == TInstallTransaction::TRecoveryOutcome::Committed) recovery.Finish();
    const TTree after = TreeOf(temp.Path());
    if (after == oldTree) {
      ++wholyOld;
      continue;  // the next cut starts from it as it is
    }
    if (after == newTree)
      ++wholyNew;
    else
      ADD_FAILURE() << "cut at change " << cut << " of " << calls << ": neither old nor new";
    MakeOld(temp, release);
    if (HasFailure()) break;
  }
  // Both ends are reached: the cuts fall on both sides of the commit point.
  EXPECT_GT(wholyOld, 0);
  EXPECT_GT(wholyNew, 0);
}

}  // namespace
