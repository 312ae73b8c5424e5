// Writes one selected item below the base folder.
#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <random>

#include "archive/internal/DirManager.h"
#include "platform/SafePath.h"
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"
#include "platform/FileNameRules.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/UnfinishedFiles.h"

namespace {

constexpr uint32_t UnixFileTypeMask = 0170000;
constexpr uint32_t UnixRegularFile = 0100000;

TXAStatus CannotCreate(const std::string& Path) {
  return TXAStatus::Failure(TXAStatus::TCode::SystemFailure, neCannotCreateFile, {}, Path);
}

bool MadeOnUnix(const TDirItem& Item) { return (Item.MadeByVersion >> 8) == 3; }

// The Unix mode of the high 16 bits counts for a regular file made on Unix (or one whose mode
// carries no type); a symbolic link is written as a plain file with the default permissions.
bool AppliesUnixMode(const TDirItem& Item, uint32_t FileAttr) {
  const uint32_t mode = FileAttr >> 16;
  const uint32_t type = mode & UnixFileTypeMask;
  return MadeOnUnix(Item) && mode != 0 && (type == UnixRegularFile || type == 0);
}

// Other high bits of an item made on Unix are no file attributes.
uint32_t AttributesToSet(const TDirItem& Item, uint32_t FileAttr) {
  if (MadeOnUnix(Item) && !AppliesUnixMode(Item, FileAttr)) return FileAttr & 0xFFFF;
  return FileAttr;
}

// A file made new at Target for the item at Path into File, left empty when something is there;
// a failure is the item's own. The file is marked unfinished before it exists, so that an
// interrupt never leaves it behind.
TXAStatus NewFileFor(const std::string& Target, const std::string& Path, TUnfinishedFile& Unfinished,
                     std::unique_ptr<TFileStream>& File) {
  try {
    File = TFileStream::CreateNew(Target);
    if (File) Unfinished.Made();
    return {};
  } catch (const EStreamError& e) {
    return TXAStatus::Failure(TXAStatus::TCode::SystemFailure, neCannotCreateFile, e.Reason, Path);
  }
}

// A new file beside Path under a fresh name, so an existing file is replaced only by a complete
// item. A link at a candidate counts as taken (CreateNew), so nothing is written through it.
TXAStatus TemporaryFileBeside(const std::string& Path, std::unique_ptr<TFileStream>& File,
                              std::unique_ptr<TUnfinishedFile>& Unfinished) {
  static std::atomic<uint32_t> counter{std::random_device{}()};
  const std::string folder = ExtractFilePath(Path);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "~xa%08x.tmp", counter.fetch_add(0x9E3779B9u));
    Unfinished = std::make_unique<TUnfinishedFile>(folder + name);
    if (const TXAStatus made = NewFileFor(folder + name, Path, *Unfinished, File); !made.Ok() || File) return made;
  }
  return CannotCreate(Path);
}

// Asking the system for every file is costly; a folder's drive does not change within a run.
// Each thread keeps its own answer, so that threads writing files do not wait on one another.
bool IsOnRemovableDrive(const std::string& Path) {
  thread_local std::string lastFolder;
  thread_local bool lastRemovable = false;
  const std::string folder = ExtractFilePath(Path);
  if (folder.empty() || folder != lastFolder) {
    lastRemovable = IsRemovableDrive(Path);
    lastFolder = folder;
  }
  return lastRemovable;
}

bool ShouldReplace(TXABaseArchiver& A, const TDirItem& Item, const std::string& Name, std::string& Path,
                   uint32_t ExistingAttr) {
  if (!A.Options.ReplaceReadOnly && (ExistingAttr & faReadOnly) != 0) return false;
  switch (A.Options.OverwriteMode) {
    case omPrompt: {
      bool confirm = false;
      A.DoConfirmOverwrite(Name, Path, confirm);
      return confirm;
    }
    case omAlways:
      return true;
    case omNever:
      return false;
    case omIfNewer:
      return Item.DosDateTime() > FileAge(Path);
    case omIfOlder:
      return Item.DosDateTime() < FileAge(Path);
  }
  return false;
}

TXAStatus CreateFolder(const std::string& Folder) {
  if (Folder.empty() || DirectoryExists(Folder) || ForceDirectories(Folder)) return {};
  return TXAStatus::Failure(TXAStatus::TCode::SystemFailure, neCannotCreateDir, {}, Folder);
}

// Moves the finished temporary file onto Path; the replaced file's permissions carry over, but
// not those of a link's target, which stays untouched.
TXAStatus PlaceOutput(const std::string& Temporary, const std::string& Path) {
  const uint32_t oldAttr = IsSymbolicLink(Path) ? faInvalid : FileGetAttr(Path);
  if (oldAttr != faInvalid) {
    InheritFilePermissions(Path, Temporary);
    FileSetAttr(Path, 0);
  }
  if (RenameFileReplace(Temporary, Path)) return {};
  if (oldAttr != faInvalid) FileSetAttr(Path, oldAttr);
  DeleteFile(Temporary);
  return CannotCreate(Path);
}

// Output is Path itself for a new file, or a temporary file beside it that replaces the file at
// Path (Replacing) only once the item is complete.
TXAStatus WriteOutput(TXABaseArchiver& A, int32_t Index, const TDirItem& Item, const std::string& Path,
                      uint32_t FileAttr, std::unique_ptr<TFileStream> Output, bool Replacing) {
  const std::string target = Output->FileName();
  TXAStatus decoded;
  std::exception_ptr failure;
  try {
    decoded = A.DecodeItem(Index, *Output);
  } catch (...) {
    failure = std::current_exception();
  }
  Output->SetDosDateTime(Item.DosDateTime());
  const bool kept = !failure && decoded.Ok() && !A.CancelRequested();
  // A new file takes its attributes through the open file, which spares looking its path up again.
  const bool attributesNow = kept && !Replacing && A.Options.SetAttributes;
  if (attributesNow) Output->SetAttributes(AttributesToSet(Item, FileAttr), AppliesUnixMode(Item, FileAttr));
  if (A.Options.FlushBuffers && IsOnRemovableDrive(Path)) Output->Flush();
  Output.reset();
  if (!kept) {
    DeleteFile(target);
    if (failure) std::rethrow_exception(failure);
    return decoded;
  }
  if (!Replacing) return decoded;
  if (const TXAStatus placed = PlaceOutput(target, Path); !placed.Ok()) return placed;
  if (A.Options.SetAttributes) FileSetAttr(Path, AttributesToSet(Item, FileAttr), AppliesUnixMode(Item, FileAttr));
  return decoded;
}

// Writes the item as a new file at Path; Written false, with nothing done, when something is there.
TXAStatus WriteNewFile(TXABaseArchiver& A, int32_t Index, const TDirItem& Item, const std::string& Path,
                       uint32_t FileAttr, bool& Written) {
  TUnfinishedFile unfinished(Path);
  std::unique_ptr<TFileStream> fresh;
  const TXAStatus made = NewFileFor(Path, Path, unfinished, fresh);
  Written = fresh != nullptr;
  if (!made.Ok() || !fresh) return made;
  return WriteOutput(A, Index, Item, Path, FileAttr, std::move(fresh), false);
}

// Writes the item where the overwrite question let it: over the file there (its attributes
// Existing), or as a new file where there is none.
TXAStatus WriteOver(TXABaseArchiver& A, int32_t Index, const TDirItem& Item, const std::string& Path, uint32_t FileAttr,
                    uint32_t Existing) {
  if (Existing != faInvalid && (Existing & faDirectory) != 0) return CannotCreate(Path);
  bool written = false;
  if (Existing == faInvalid) {
    const TXAStatus status = WriteNewFile(A, Index, Item, Path, FileAttr, written);
    if (!status.Ok() || written) return status;
  }
  std::unique_ptr<TFileStream> temporary;
  std::unique_ptr<TUnfinishedFile> unfinished;
  if (const TXAStatus made = TemporaryFileBeside(Path, temporary, unfinished); !made.Ok()) return made;
  return WriteOutput(A, Index, Item, Path, FileAttr, std::move(temporary), true);
}

}  // namespace

TXAStatus TXABaseArchiver::ExtractItem(int32_t Index, const std::string& Name, const std::string& BaseFolder) {
  const TDirItem item = FDirectory->Items.ItemPtr(Index);
  std::string name = Name;
  std::string baseFolder = BaseFolder;
  uint32_t fileAttr = item.ExternalAttr;
  DoExtractFile(name, fileAttr, item.ItemComment);
  const bool storedName = name == ToPathDelim(Name);
  if (IsFullPath(name)) baseFolder.clear();
  // A name cut to its first bytes would put the item elsewhere, or onto another item.
  if (storedName && (item.NameCut || IsUnsafeStoredName(name)))
    return TXAStatus::Failure(TXAStatus::TCode::RefusedName, neCannotCreateFile,
                              item.NameCut ? "the name is cut short" : "the name leaves the destination",
                              baseFolder + name);

  if (Options.CreateDirs) {
    const std::string folder = baseFolder + ExtractFilePath(name);
    if (folder != Run.FolderMade)
      if (const TXAStatus made = CreateFolder(folder); !made.Ok()) return made;
    Run.FolderMade = folder;
  } else
    name = ExtractFileName(name);
  if (item.IsFolder()) return {};

  std::string path = baseFolder + name;
  // Most items are new files: making the file first spares looking up a path where nothing is.
  bool written = false;
  if (const TXAStatus status = WriteNewFile(*this, Index, item, path, fileAttr, written); !status.Ok() || written)
    return status;
  const uint32_t existing = EntryGetAttr(path);
  const bool fileThere = existing != faInvalid && (existing & faDirectory) == 0;
  if (fileThere && !ShouldReplace(*this, item, name, path, existing)) return TXAStatus::TCode::KeptExisting;
  // The overwrite question may have named another path, or seen the file go, meanwhile.
  return WriteOver(*this, Index, item, path, fileAttr, fileThere ? EntryGetAttr(path) : existing);
}
