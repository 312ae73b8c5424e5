// Keeping, checking and dropping the part of a download cut short.
#include "net/PartialDownload.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr int64_t MaxRecordSize = 16384;

// The whole small file, or nullopt when no plain file is there or it is too long to be a record.
std::optional<std::string> ReadRecordFile(const std::string& Path) {
  try {
    const std::unique_ptr<TFileStream> file = TFileStream::OpenPlainFile(Path, fmOpenRead | fmShareDenyWrite);
    if (!file) return std::nullopt;
    const int64_t size = file->Size();
    if (size > MaxRecordSize) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    file->ReadBuffer(text.data(), size);
    return text;
  } catch (const EStreamError&) {
    return std::nullopt;
  }
}

// Sixteen hexadecimal digits of FNV-1a over Url: each address its own files, the same in every
// build, so that fetching one never drops the part kept for another.
std::string UrlKey(const std::string& Url) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : Url) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  static const char digits[] = "0123456789abcdef";
  std::string key(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) key[static_cast<size_t>(i)] = digits[hash & 15];
  return key;
}

// Whether nothing is left at Path: a link goes as a link (never what it points at), a file or a
// FIFO as itself.
bool RemoveEntry(const std::string& Path) {
  if (IsSymbolicLink(Path)) return RemoveLink(Path);
  if (FileExists(Path)) return DeleteFile(Path);
  return !DirectoryExists(Path);
}

// Whether the folder's place holds a plain folder or nothing. A link there is removed, never
// followed; false when it stays (Wine cannot remove a Unix link to a folder) or something else
// than a folder is there.
bool IsOwnFolderPlace(const std::string& Folder) {
  if (IsSymbolicLink(Folder) && !RemoveLink(Folder)) return false;
  const uint32_t attr = EntryGetAttr(Folder);
  return attr == faInvalid || (attr & faDirectory) != 0;
}

}  // namespace

TPartialDownload::TPartialDownload(const std::string& Folder, const std::string& Url, bool AllowWeak) {
  if (Folder.empty()) return;
  std::string folder = Folder;
  while (folder.size() > 1 && (folder.back() == PathDelim || folder.back() == '/')) folder.pop_back();
  // Nothing is read, written or removed through a link in the folder's place.
  if (!IsOwnFolderPlace(folder)) return;
  FolderPath = folder;
  const std::string base = FolderPath + PathDelim + "download-" + UrlKey(Url);
  PartPath = base + ".part";
  RecordPath = base + ".resume";
  Record.Url = Url;
  const std::optional<std::string> text = ReadRecordFile(RecordPath);
  const std::optional<TResumeRecord> kept = text ? ParseResumeRecord(*text) : std::nullopt;
  // A part kept on a date (by a build that may, or planted) is no part for a build that may not.
  if (kept && kept->Url == Url && (AllowWeak || IsStrongETag(kept->Validator)))
    Part = TFileStream::OpenPlainFile(PartPath, fmOpenReadWrite | fmShareExclusive);
  if (Part) Kept = Part->Size();
  if (!Part || Kept > kept->Complete) {
    Discard();
    return;
  }
  Record = *kept;
  Part->SetPosition(Kept);
}

void TPartialDownload::Restart(const std::string& Validator, int64_t Complete) {
  if (!Discard() || PartPath.empty() || !IsUsableValidator(Validator) || Complete < 0) return;
  if (!ForceDirectories(FolderPath)) return;
  try {
    Part = TFileStream::CreateNew(PartPath);
    if (!Part) return;
    Record.Validator = Validator;
    Record.Complete = Complete;
    // Written aside and moved in, so that a record is never seen half-written.
    const std::string scratch = RecordPath + ".new";
    const std::unique_ptr<TFileStream> record = RemoveEntry(scratch) ? TFileStream::CreateNew(scratch) : nullptr;
    if (!record) {
      Discard();
      return;
    }
    const std::string text = FormatResumeRecord(Record);
    record->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    if (!RenameFileReplace(scratch, RecordPath)) Discard();
  } catch (const EStreamError&) {
    Discard();
  }
}

void TPartialDownload::Append(const char* Data, size_t Count) {
  if (!Part) return;
  try {
    Part->WriteBuffer(Data, static_cast<int64_t>(Count));
    Kept += static_cast<int64_t>(Count);
  } catch (const EStreamError&) {
    Discard();  // a full disk: the download itself says so, if it cannot go on either
  }
}

void TPartialDownload::CopyTo(TStream& Stream, int64_t Offset) {
  if (Offset >= Kept) return;
  Part->SetPosition(Offset);
  Stream.CopyFrom(*Part, Kept - Offset);
}

bool TPartialDownload::Discard() {
  Part.reset();
  Kept = 0;
  Record.Validator.clear();
  Record.Complete = 0;
  if (PartPath.empty()) return true;
  // Nothing is removed through a link put in the folder's place meanwhile.
  if (!IsOwnFolderPlace(FolderPath)) return false;
  const bool recordGone = RemoveEntry(RecordPath);
  const bool partGone = RemoveEntry(PartPath);
  RemoveFolder(FolderPath);  // once it holds nothing more
  return recordGone && partGone;
}
