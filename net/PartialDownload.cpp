// Keeping, checking and dropping the part of a download cut short.
#include "net/PartialDownload.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr int64_t MaxRecordSize = 16384;

// The whole small file, or nullopt when it cannot be read or is too long to be a record.
std::optional<std::string> ReadRecordFile(const std::string& Path) {
  if (!FileExists(Path) || IsSymbolicLink(Path)) return std::nullopt;
  try {
    TFileStream file(Path, fmOpenRead | fmShareDenyWrite);
    const int64_t size = file.Size();
    if (size > MaxRecordSize) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    file.ReadBuffer(text.data(), size);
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

// The part file itself, open for more, or nullptr; never through a link.
std::unique_ptr<TFileStream> OpenKeptPart(const std::string& Path) {
  if (IsSymbolicLink(Path) || !FileExists(Path)) return nullptr;
  try {
    return std::make_unique<TFileStream>(Path, fmOpenReadWrite | fmShareExclusive);
  } catch (const EStreamError&) {
    return nullptr;
  }
}

// Removes a link (never what it points at) or a file at Path.
void RemoveEntry(const std::string& Path) {
  if (IsSymbolicLink(Path))
    RemoveLink(Path);
  else if (FileExists(Path))
    DeleteFile(Path);
}

}  // namespace

TPartialDownload::TPartialDownload(const std::string& Folder, const std::string& Url) {
  if (Folder.empty()) return;
  FolderPath = Folder;
  while (FolderPath.size() > 1 && (FolderPath.back() == PathDelim || FolderPath.back() == '/')) FolderPath.pop_back();
  const std::string base = FolderPath + PathDelim + "download-" + UrlKey(Url);
  PartPath = base + ".part";
  RecordPath = base + ".resume";
  Record.Url = Url;
  const std::optional<std::string> text = ReadRecordFile(RecordPath);
  const std::optional<TResumeRecord> kept = text ? ParseResumeRecord(*text) : std::nullopt;
  if (kept && kept->Url == Url) Part = OpenKeptPart(PartPath);
  if (Part) Kept = Part->Size();
  if (!Part || Kept > kept->Complete) {
    Discard();
    return;
  }
  Record = *kept;
  Part->SetPosition(Kept);
}

void TPartialDownload::Restart(const std::string& Validator, int64_t Complete) {
  Discard();
  if (PartPath.empty() || !IsUsableValidator(Validator) || Complete < 0) return;
  // A link planted in the folder's place would have the part written wherever it points.
  if (IsSymbolicLink(FolderPath)) RemoveLink(FolderPath);
  if (!ForceDirectories(FolderPath)) return;
  try {
    Part = TFileStream::CreateNew(PartPath);
    if (!Part) return;
    Record.Validator = Validator;
    Record.Complete = Complete;
    // Written aside and moved in, so that a record is never seen half-written.
    const std::string scratch = RecordPath + ".new";
    RemoveEntry(scratch);
    const std::unique_ptr<TFileStream> record = TFileStream::CreateNew(scratch);
    if (!record) return Discard();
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

void TPartialDownload::Discard() {
  Part.reset();
  Kept = 0;
  Record.Validator.clear();
  Record.Complete = 0;
  if (PartPath.empty()) return;
  RemoveEntry(RecordPath);
  RemoveEntry(PartPath);
  RemoveFolder(FolderPath);  // once it holds nothing more
}
