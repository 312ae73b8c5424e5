// The system's file operations for an install, and the helpers made of them.
#include "app/InstallFiles.h"

#include "archive/Crc32.h"
#include "platform/FileStream.h"
#include "platform/Paths.h"

namespace {

// Strips every trailing delimiter but never shortens past one character, so "a\\" gives "a" and a
// lone "\" stays. Link checks and link removal then see the entry itself rather than a path into
// it.
std::string WithoutTrailingDelimiter(std::string Path) {
  while (Path.size() > 1 && Path.back() == PathDelim) Path.pop_back();
  return Path;
}

}  // namespace

// A link whose attributes cannot be read, for example one pointing at nothing, still counts as
// existing.
bool TInstallFiles::Exists(const std::string& Path) { return FileGetAttr(Path) != faInvalid || IsSymbolicLink(Path); }
bool TInstallFiles::IsFile(const std::string& Path) { return FileExists(Path); }
bool TInstallFiles::IsFolder(const std::string& Path) { return DirectoryExists(Path); }
bool TInstallFiles::IsLink(const std::string& Path) { return LeadsElsewhere(WithoutTrailingDelimiter(Path)); }

bool TInstallFiles::ListTree(const std::string& Folder, std::vector<TTreeEntry>& Entries) {
  return ListFolderTree(Folder, Entries);
}

// Reads in pieces of up to 1 MiB while other writers are shut out. Any exception, whether opening
// or reading, gives false, and Sink may already have had part of the file by then.
bool TInstallFiles::Read(const std::string& Path, const std::function<void(const char*, size_t)>& Sink) {
  try {
    TFileStream file(Path, fmOpenRead | fmShareDenyWrite);
    std::vector<char> buffer(1 << 20);
    for (int64_t got; (got = file.Read(buffer.data(), int64_t(buffer.size()))) > 0;) Sink(buffer.data(), size_t(got));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<uint64_t> TInstallFiles::Identity(const std::string& Path) { return FileIdentity(Path); }
int32_t TInstallFiles::Age(const std::string& Path) { return FileAge(Path); }
bool TInstallFiles::InUse(const std::string& Path) { return FileIsInUse(Path); }
std::string TInstallFiles::LastErrorText() { return LastFileErrorText(); }

bool TInstallFiles::WriteNew(const std::string& Path, const std::string& Bytes) {
  try {
    TFileStream file(Path, fmCreate);
    file.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TInstallFiles::Delete(const std::string& Path) {
  // A link goes as a link: under Wine, deleting one by name deletes what it points at.
  if (IsLink(Path)) return RemoveLink(Path);
  // If the plain deletion fails, attributes are cleared and deletion is tried once more.
  if (DeleteFile(Path)) return true;
  FileSetAttr(Path, 0);  // a read-only file refuses deletion on Windows
  return DeleteFile(Path);
}

bool TInstallFiles::RemoveLink(const std::string& Path) { return ::RemoveLink(WithoutTrailingDelimiter(Path)); }
bool TInstallFiles::ForceDirectories(const std::string& Path) { return ::ForceDirectories(Path); }
bool TInstallFiles::RemoveFolder(const std::string& Path) { return ::RemoveFolder(Path); }
bool TInstallFiles::Rename(const std::string& Source, const std::string& Dest) { return DurableRename(Source, Dest); }

bool TInstallFiles::InheritPermissions(const std::string& Source, const std::string& Dest) {
  return InheritFilePermissions(Source, Dest);
}

bool TInstallFiles::SetAge(const std::string& Path, int32_t DosDateTime) { return FileSetDate(Path, DosDateTime); }
bool TInstallFiles::FlushFile(const std::string& Path) { return ::FlushFile(Path); }
bool TInstallFiles::FlushFolder(const std::string& Path) { return ::FlushFolder(Path); }

// Standard CRC-32: the value starts at all ones and is inverted at the end. Size and Crc are set
// even when reading fails, but then they cover only the bytes that were read.
bool TInstallFiles::MeasureFile(const std::string& Path, int64_t& Size, uint32_t& Crc) {
  uint32_t crc = 0xFFFFFFFF;
  Size = 0;
  const bool read = Read(Path, [&](const char* Data, size_t Count) {
    crc = Crc32Update(crc, Data, Count);
    Size += int64_t(Count);
  });
  Crc = ~crc;
  return read;
}

bool TInstallFiles::MoveCreatingFolder(const std::string& Source, const std::string& Dest) {
  // The rename is not tried when Dest's folder cannot be made.
  return ForceDirectories(ExtractFilePath(Dest)) && Rename(Source, Dest);
}

// Every failure is ignored. A folder that is itself a link loses only the link, never its
// contents.
void TInstallFiles::RemoveTree(const std::string& Folder) {
  if (IsLink(Folder)) {
    RemoveLink(Folder);
    return;
  }
  if (!IsFolder(Folder)) return;
  std::vector<TTreeEntry> entries;
  ListTree(Folder, entries);
  const std::string root = IncludeTrailingPathDelimiter(Folder);
  // Removal walks the listing backwards, so that when a folder is listed before what it holds, its
  // contents go before it.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    const std::string path = root + entry->RelativePath;
    // A folder entry that is a link goes through Delete, which removes the link rather than
    // emptying the folder it leads to.
    entry->IsFolder && !IsLink(path) ? RemoveFolder(path) : Delete(path);
  }
  RemoveFolder(Folder);
}

// One shared instance, made on the first call; it is what the transaction uses by default.
TInstallFiles& SystemInstallFiles() {
  static TInstallFiles system;
  return system;
}
