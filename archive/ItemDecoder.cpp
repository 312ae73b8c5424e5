// Decoding one item: finding its volume, reading across volumes, progress and the final checks.
#include "archive/internal/ItemDecoder.h"

#include <limits>
#include <string>

#include "archive/Crc32.h"
#include "archive/internal/DirManager.h"
#include "archive/internal/Decompressor.h"
#include "archive/internal/ItemRanges.h"
#include "archive/internal/LocalHeaderCheck.h"
#include "archive/XAExcept.h"
#include "archive/ZipMethods.h"
#include "platform/Stream.h"

namespace {

constexpr uint16_t BlockFormatMinVersion = 11;
constexpr uint16_t FlagStrongEncryption = 1 << 6;

int64_t ClampToSigned(uint64_t Value) {
  return Value > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(Value);
}

// The item's data failed for a reason that Reason names; the native error stays error 8.
EXAException BadItemData(const TXABaseArchiver& Archiver, std::string Reason) {
  EXAException failure(neBadItemData, &Archiver);
  failure.Reason = std::move(Reason);
  return failure;
}

std::string DiskNumberPointsElsewhere(int32_t Disk) {
  return "its disk number " + std::to_string(Disk) + " points to another volume";
}

}  // namespace

TXAVolumeNumberInfo ItemVolume(const TXABaseArchiver& Archiver, const TDirItem& Entry) {
  TXAVolumeNumberInfo volume;
  const TXADirManager* dir = Archiver.Directory();
  const bool zip64 = dir && dir->IsZip64;
  volume.SetNumber(zip64 ? int32_t(Entry.Zip64StartDisk) : int32_t(Entry.StartDisk));
  if (dir) volume.LastNumber = zip64 ? int32_t(dir->Zip64Locator.TotalDisks) - 1 : int32_t(dir->EndRecord.ThisDisk);
  return volume;
}

TXAStatus TXABaseArchiver::DecodeItem(int32_t Index, TStream& Output) {
  const int32_t count = FDirectory ? FDirectory->Items.Count() : 0;
  if (Index < 0 || Index >= count) throw EXAException(neDecodeIndex, this);
  const TDirItem& entry = FDirectory->Items.ItemPtr(Index);
  TXAVolumeNumberInfo volume = ItemVolume(*this, entry);
  OpenVolume(volume);
  if (!VolumeHasItsOwnFile(volume)) throw BadItemData(*this, DiskNumberPointsElsewhere(volume.Number));
  TStream& archive = CurrentVolume();
  // An offset no stream can reach reads as a header cut short.
  const uint64_t offset = entry.LocalHeaderOffset();
  archive.SetPosition(offset > uint64_t(archive.Size()) ? archive.Size() : int64_t(offset));
  const TXAStatus status = DecodeEntry(archive, Output, entry);
  if (!status.Is(TXAStatus::TCode::DamagedData)) return status;
  // A cancel carried over from before the item, or damaged output kept, ends it normally.
  if (Run.CancelRequested) return TXAStatus::TCode::Cancelled;
  return ExtractCorruptedFiles ? TXAStatus() : status;
}

// The overlap check sorts items by the volumes their entries name. Two volume numbers that
// resolve to one file would let entries of both read the same bytes unchecked: only the items of
// the volume a file was first read as (the directory's, for its file) are read from it.
bool TXABaseArchiver::VolumeHasItsOwnFile(const TXAVolumeNumberInfo& Volume) {
  if (FSpanningMode == smNone) return true;
  return FVolumeFiles.try_emplace(FCurrentVolumeName, Volume.Number).first->second == Volume.Number;
}

bool TXABaseArchiver::DecodeItemData(TStream& Archive, TStream& Output, const TDirItem& Entry) {
  return DecodeEntry(Archive, Output, Entry).Ok();
}

TXAStatus TXABaseArchiver::DecodeEntry(TStream& Archive, TStream& Output, const TDirItem& Entry) {
  return TItemDecoder(*this, Archive, Output, Entry).Decode();
}

bool TXABaseArchiver::ReportItemProgress(const TDirItem& Entry, double Share) {
  if (!Run.ReportProgress) return false;
  const TXAProcessOperation operation = Entry.CurrentOperation;
  DoFileProgress(Entry.StoredName, operation, Share * 100, ppProcess);
  if (Run.CancelRequested) return true;
  const double overall = (Share + Run.DoneFileCount) / Run.SelectedFileCount * 100;
  DoOverallProgress(operation, ppProcess, overall);
  return Run.CancelRequested;
}

TItemDecoder::TItemDecoder(TXABaseArchiver& Archiver, TStream& Archive, TStream& Output, const TDirItem& Entry)
    : Archiver(Archiver), Given(Archive), Output(Output), Entry(Entry), Volume(ItemVolume(Archiver, Entry)) {}

// The header and, mostly, its name and extra field come in one read.
void TItemDecoder::ReadLocalHeader() {
  const int64_t start = Input().Position();
  uint8_t head[256];
  const int64_t got = Input().Read(head, sizeof head);
  if (got < TLocalHeader::Size) throw EXAException(neBadItemData, &Archiver);
  Local.Parse(head);
  const int64_t end = TLocalHeader::Size + int64_t(Local.NameLen) + Local.ExtraLen;
  std::string names(reinterpret_cast<const char*>(head) + TLocalHeader::Size, std::min(got, end) - TLocalHeader::Size);
  bool whole = got >= end;
  if (!whole) {
    names.resize(size_t(end - TLocalHeader::Size));
    whole = Input().Read(names.data() + (got - TLocalHeader::Size), end - got) == end - got;
  }
  Input().SetPosition(start + end);
  const TXADirManager* dir = Archiver.Directory();
  // A directory rebuilt from the local headers agrees with them by its making.
  if (!whole || !dir || dir->RebuiltFromLocalHeaders) return;
  const std::string_view name = std::string_view(names).substr(0, Local.NameLen);
  LocalDisagreement =
      LocalHeaderDisagreement(Entry, Local, name, names.substr(Local.NameLen), Archiver.Options.OEMFileNames);
}

TXAStatus TItemDecoder::Decode() {
  ReadLocalHeader();

  BytesToRead = ClampToSigned(Entry.CompressedSize());
  TXADirManager* dir = Archiver.FDirectory.get();
  const bool singleVolume = Archiver.SpanningMode() == smNone;
  const int64_t dataStart = Input().Position();
  if (singleVolume && dir && BytesToRead > dir->DirectoryStart - dataStart)
    BytesToRead = dir->DirectoryStart - dataStart;
  if (dir) {
    if (const std::optional<int32_t> other = dir->ItemRanges(singleVolume).Overlapped(Entry, dataStart, BytesToRead))
      throw BadItemData(Archiver, DamageReason().empty() ? Overlap(*dir, *other) : DamageReason());
  }
  ProgressTotal = BytesToRead;

  const TXAStatus route = DecodeMethod();
  using enum TXAStatus::TCode;
  if (route.IsFailure() || route.Is(Skipped)) return route;
  // AE-2 stores no CRC-32: its authentication code, checked only by a route that ran to its
  // end, stands for it.
  const bool crcStored = !Aes || Aes->ChecksCrc();
  const bool contentMatches = crcStored ? ~Crc == Entry.DataCrc : route.Ok();
  // A cancel that came after the whole content was written leaves a complete item.
  if (Written == Entry.UncompressedSize() && contentMatches)
    return LocalDisagreement.empty()
               ? TXAStatus()
               : TXAStatus::Warning("its local header disagrees with the directory: " + LocalDisagreement +
                                    "; the data match the directory");
  return route.Is(Cancelled) ? route : Failed();
}

TXAStatus TItemDecoder::DecodeMethod() {
  // Sizes the repair scan could not recover: the item is damaged, whatever its data say.
  if (Entry.SizesUnknown) return Failed();
  Method = Entry.CompressionMethod;
  if (Method == MethodDeflate64) throw EXAException(neDeflate64, nullptr);
  if (Method == MethodWinZipAes) return DecodeWinZipAes();
  if ((Entry.GeneralFlags & FlagStrongEncryption) != 0 || IsRegisteredZipMethod(Method)) {
    const std::unique_ptr<TDecompressor> decompressor = DecompressorFor(Method);
    return decompressor ? DecodeStream(*decompressor) : UnsupportedMethod(Method);
  }
  if (Entry.NeededVersion < BlockFormatMinVersion) return UnsupportedMethod(Method);
  return DecodeBlockFormat();
}

// The entry of a single file that names another disk was most likely read from the wrong place.
std::string TItemDecoder::DamageReason() const {
  const bool elsewhere =
      Archiver.SpanningMode() == smNone && Volume.LastNumber >= 0 && Volume.Number != Volume.LastNumber;
  return elsewhere ? DiskNumberPointsElsewhere(Volume.Number) : std::string();
}

std::string TItemDecoder::Overlap(const TXADirManager& Directory, int32_t Other) {
  if (Other == TItemRanges::Directory) return "overlaps the central directory";
  return "overlaps item " + std::to_string(Other + 1) + " (" + Directory.Items.ItemPtr(Other).StoredName + ")";
}

TXAStatus TItemDecoder::UnsupportedMethod(uint16_t DataMethod) const {
  if ((Entry.GeneralFlags & FlagStrongEncryption) != 0) return Unsupported("strong encryption is not supported");
  const char* name = ZipMethodName(DataMethod);
  return Unsupported("method " + std::to_string(DataMethod) + (name ? std::string(" (") + name + ")" : "") +
                     " is not supported");
}

std::unique_ptr<TDecompressor> TItemDecoder::DecompressorFor(uint16_t DataMethod) const {
  if ((Entry.GeneralFlags & FlagStrongEncryption) != 0) return nullptr;
  TDecompressorItem item;
  item.GeneralFlags = Entry.GeneralFlags;
  item.UncompressedSize = Entry.UncompressedSize();
  item.MemoryBudget = Archiver.Options.MemoryBudget;
  return MakeDecompressor(DataMethod, item);
}

bool TItemDecoder::ReadFully(void* Buffer, int64_t Count) {
  auto* bytes = static_cast<uint8_t*>(Buffer);
  int64_t got = Input().Read(bytes, Count);
  while (got < Count) {
    if (Archiver.SpanningMode() == smNone) return false;
    if (Volume.LastNumber >= 0 && Volume.Number >= Volume.LastNumber) return false;
    Volume.SetNumber(Volume.Number + 1);
    // A next volume that names the same file would read it again from its start, forever.
    if (!Archiver.OpenVolume(Volume)) return false;
    OnNextVolume = true;
    Input().SetPosition(0);
    const int64_t more = Input().Read(bytes + got, Count - got);
    if (more <= 0) return false;
    got += more;
  }
  return true;
}

bool TItemDecoder::ProgressCancelled() {
  const double share = double(static_cast<long double>(Consumed) / static_cast<long double>(ProgressTotal));
  return Archiver.ReportItemProgress(Entry, share);
}

bool TItemDecoder::AskPassword(const std::function<bool()>& PasswordFits) {
  while (!PasswordFits()) {
    bool skip = false;
    Archiver.DoPassword(Entry.StoredName, Archiver.Password, skip);
    if (skip) return false;
  }
  return true;
}

bool TItemDecoder::Emit(const uint8_t* Data, uint64_t Count) {
  if (Count == 0) return true;
  const bool fits = Count <= OutputRoomLeft();
  if (!fits) Count = OutputRoomLeft();
  Crc = Crc32Update(Crc, Data, Count);
  const TWriteResult taken = Output.WriteChecked(Data, int64_t(Count));
  if (taken.Count > 0) Written += uint64_t(taken.Count);
  if (taken.SystemError != 0) WriteRefusal = TXAStatus::System(neBadItemData, taken.SystemError);
  return fits && uint64_t(taken.Count) == Count;
}
