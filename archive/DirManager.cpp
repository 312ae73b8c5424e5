// Reading an archive's central directory into items, across volumes and ZIP64 records.
#include "archive/internal/DirManager.h"

#include <algorithm>
#include <optional>

#include "archive/internal/ItemRanges.h"
#include "archive/internal/LittleEndian.h"
#include "archive/internal/StreamReader.h"
#include "archive/XAExcept.h"
#include "platform/Stream.h"

namespace {

constexpr int64_t EndSearchWindow = 65600;
constexpr uint16_t Zip64ExtraId = 0x0001;

// Takes the ZIP64 values of the fields that are saturated, in their fixed order.
void ApplyZip64Extra(TDirItem& Item, const std::vector<uint8_t>& Data) {
  size_t k = 0;
  auto take64 = [&](bool saturated, uint64_t& Target) {
    if (!saturated || Data.size() < k + 8) return;
    Target = Get64(Data.data() + k);
    k += 8;
  };
  take64(Item.UnpackedSize == 0xFFFFFFFF, Item.Zip64UnpackedSize);
  take64(Item.PackedSize == 0xFFFFFFFF, Item.Zip64PackedSize);
  take64(Item.HeaderOffset == 0xFFFFFFFF, Item.Zip64HeaderOffset);
  if (Item.StartDisk == 0xFFFF && Data.size() >= k + 2) Item.Zip64StartDisk = Get16(Data.data() + k);
  Item.HasZip64Field = true;
}

// Whether the ZIP64 end record's signature is at Position; an offset past the end is a read error.
bool ReadZip64EndRecord(TStream& Stream, int64_t Position, TZip64EndRecord& Record) {
  uint8_t image[TZip64EndRecord::Size];
  TStreamReader in(Stream);
  in.Seek(Position);
  in.Read(image, TZip64EndRecord::Size);
  Record.Parse(image);
  return Record.Signature == SigZip64EndRecord;
}

}  // namespace

void ParseExtraField(TDirItem& Item, const uint8_t* Data, size_t Length) {
  Item.HasZip64Field = false;
  size_t consumed = 0;
  while (Length - consumed >= 4) {
    TExtraField field;
    field.FieldId = Get16(Data + consumed);
    const size_t announced = Get16(Data + consumed + 2);
    consumed += 4;
    field.FieldSize = uint16_t(std::min(announced, Length - consumed));
    field.FieldData.assign(Data + consumed, Data + consumed + field.FieldSize);
    consumed += field.FieldSize;
    if (field.FieldId == Zip64ExtraId) ApplyZip64Extra(Item, field.FieldData);
    Item.Extras.push_back(std::move(field));
  }
}

TXADirManager::TXADirManager(TXAVolumeSource& AVolumes) : Volumes(AVolumes) { ResetDirectory(); }

TXADirManager::~TXADirManager() = default;

void TXADirManager::ResetDirectory() {
  Items.Clear();
  Ranges.reset();
  EndRecord = TEndRecord{};
  EndRecord.Signature = SigEndRecord;
}

bool TXADirManager::FindEndRecord(TEndRecord& Record, int64_t& Position) {
  Position = -1;
  DirComment.clear();
  EndRecordSlack = 0;
  Record = TEndRecord{};
  TStream& stream = Stream();
  const int64_t size = stream.Size();
  const int64_t window = std::min(size, EndSearchWindow);
  std::vector<uint8_t> buffer(static_cast<size_t>(window));
  stream.SetPosition(size - window);
  stream.ReadBuffer(buffer.data(), window);
  const int64_t base = size - window;
  std::vector<int64_t> candidates;
  for (int64_t i = window - 1; i >= 3; --i) {
    if (buffer[i] != 6 || buffer[i - 1] != 5 || buffer[i - 2] != 'K' || buffer[i - 3] != 'P') continue;
    const int64_t candidate = base + i - 3;
    if (size - candidate < TEndRecord::Size) continue;
    candidates.push_back(candidate);
    Record.Parse(&buffer[size_t(i - 3)]);
    if (Record.CommentLen != size - (candidate + TEndRecord::Size)) continue;
    Position = candidate;
    const uint8_t* comment = &buffer[size_t(i - 3 + TEndRecord::Size)];
    DirComment.assign(reinterpret_cast<const char*>(comment), Record.CommentLen);
    return true;
  }
  // Bytes appended after the record, or a comment length that misses the end of the file: other
  // readers take the record nearest the end whose directory is where it says, and so does this.
  TEndRecord loose;
  for (const int64_t candidate : candidates) {
    const uint8_t* image = &buffer[size_t(candidate - base)];
    loose.Parse(image);
    if (!DirectoryEndsAt(candidate, loose)) continue;
    Record = loose;
    Position = candidate;
    const int64_t commentStart = candidate + TEndRecord::Size;
    EndRecordSlack = size - (commentStart + loose.CommentLen);
    const int64_t commentLen = std::min<int64_t>(loose.CommentLen, size - commentStart);
    DirComment.assign(reinterpret_cast<const char*>(image + TEndRecord::Size), size_t(commentLen));
    return true;
  }
  return false;
}

// A record of a single volume whose directory lies right before it, where its offset says: an
// archive stored whole inside an item of a cut one has its directory before its end record too,
// but its offsets count from its own start. The record of a multi-volume set is never taken this
// way.
bool TXADirManager::DirectoryEndsAt(int64_t Position, const TEndRecord& Record) {
  const auto singleDisk = [](uint16_t disk) { return disk == 0 || disk == 0xFFFF; };
  if (!singleDisk(Record.ThisDisk) || !singleDisk(Record.DirStartDisk)) return false;
  TStream& stream = Stream();
  const auto readAt = [&stream](int64_t At, uint8_t* Bytes, int64_t Count) {
    if (At < 0 || At > stream.Size()) return false;
    stream.SetPosition(At);
    return stream.Read(Bytes, Count) == Count;
  };
  const auto centralAt = [&readAt](int64_t At) {
    uint8_t signature[4];
    return readAt(At, signature, 4) && Get32(signature) == SigCentralEntry;
  };
  uint8_t image[TZip64EndRecord::Size];
  if (readAt(Position - TZip64Locator::Size, image, TZip64Locator::Size) && Get32(image) == SigZip64Locator) {
    TZip64Locator locator;
    locator.Parse(image);
    const int64_t at = int64_t(std::min<uint64_t>(locator.EndRecordOffset, INT64_MAX));
    if (at > Position - TZip64Locator::Size - TZip64EndRecord::Size || !readAt(at, image, TZip64EndRecord::Size))
      return false;
    TZip64EndRecord end;
    end.Parse(image);
    return end.Signature == SigZip64EndRecord && end.DirOffset + end.DirSize == uint64_t(at) &&
           (end.TotalEntries == 0 || centralAt(int64_t(end.DirOffset)));
  }
  // An empty archive's record says nothing that could be checked: only one that starts the file.
  if (Record.TotalEntries == 0) return Position == 0 && Record.DirSize == 0;
  return uint64_t(Record.DirOffset) + Record.DirSize == uint64_t(Position) && centralAt(Record.DirOffset);
}

bool TXADirManager::HasEndRecord(bool AcceptDamaged) {
  int64_t position;
  EndRecordFound = FindEndRecord(EndRecord, position);
  return AcceptDamaged || EndRecordFound;
}

void TXADirManager::ReadDirectory(const TXADirSettings& Settings) {
  TXAVolumeNumberInfo volume;
  ResetDirectory();
  StubSize = 0;
  OffsetsCountTheStub = true;
  DirectoryStart = 0;
  RebuiltFromLocalHeaders = false;
  const bool singleVolume = Settings.SingleVolume;

  TEndRecord end;
  int64_t p;
  if (!FindEndRecord(end, p)) {
    if (!singleVolume) throw EXAException(neSpannedEndMissing, nullptr);
    RecoverFromLocalHeaders(Settings.OemFileNames);
    RebuiltFromLocalHeaders = true;
    DirectoryStart = Stream().Size();
    return;
  }
  EndRecord = end;

  IsZip64 = false;
  if (p > TZip64Locator::Size) {
    uint8_t locator[TZip64Locator::Size];
    Stream().SetPosition(p - TZip64Locator::Size);
    Stream().ReadBuffer(locator, TZip64Locator::Size);
    Zip64Locator.Parse(locator);
    IsZip64 = Zip64Locator.Signature == SigZip64Locator;
    if (IsZip64) p -= TZip64Locator::Size;
  }
  if (IsZip64) {
    // The record may carry extensible data, so the directory ends where the record is found.
    // Behind a stub that the locator's offset leaves out, the record is right before the locator.
    const int64_t recorded = int64_t(Zip64Locator.EndRecordOffset);
    const int64_t beforeLocator = p - TZip64EndRecord::Size;
    if (p <= TZip64EndRecord::Size) throw EXAException(neZip64EndMissing, nullptr);
    if (ReadZip64EndRecord(Stream(), recorded, Zip64EndRecord) && recorded <= beforeLocator)
      p = recorded;
    else if (ReadZip64EndRecord(Stream(), beforeLocator, Zip64EndRecord))
      p = beforeLocator;
    else
      throw EXAException(neZip64EndMissing, nullptr);
  }

  int64_t firstVolume, lastVolume;
  if (IsZip64) {
    firstVolume = Zip64EndRecord.DirStartDisk;
    lastVolume = int64_t(Zip64Locator.TotalDisks) - 1;
  } else {
    if (EndRecord.DirStartDisk == 0xFFFF) EndRecord.DirStartDisk = 0;
    if (EndRecord.ThisDisk == 0xFFFF) EndRecord.ThisDisk = 0;
    firstVolume = EndRecord.DirStartDisk;
    lastVolume = EndRecord.ThisDisk;
  }
  volume.LastNumber = int32_t(lastVolume);
  volume.SetNumber(int32_t(firstVolume));
  if (!singleVolume) Volumes.SwitchVolume(volume);

  // A size larger than the position it ends at gives a start outside the file, where reading
  // fails: the subtraction wraps in unsigned arithmetic instead of overflowing.
  const uint64_t dirSize = IsZip64 ? Zip64EndRecord.DirSize : EndRecord.DirSize;
  const uint64_t dirOffset = IsZip64 ? Zip64EndRecord.DirOffset : EndRecord.DirOffset;
  const int64_t start = int64_t(singleVolume ? uint64_t(p) - dirSize : dirOffset);
  const uint32_t count = IsZip64 ? uint32_t(Zip64EndRecord.TotalEntries) : EndRecord.TotalEntries;
  ReadEntries(start, count, volume, Settings);

  if (lastVolume == 0) DetectStubSize(p);
  if (!OffsetsAreAbsolute()) ApplyStubSize();
}

void TXADirManager::ReadEntries(int64_t Start, uint32_t Count, TXAVolumeNumberInfo& Volume,
                                const TXADirSettings& Settings) {
  const bool singleVolume = Settings.SingleVolume;
  const bool oemNames = Settings.OemFileNames;
  std::optional<TStreamReader> in(std::in_place, Stream());
  in->Seek(Start);
  // Reserve only what the stream can hold: a count the directory cannot contain must not
  // allocate; entries beyond it would fail to read anyway.
  const bool startInside = Start >= 0 && in->Remaining() >= 0;
  const int64_t room = startInside ? in->Remaining() / TDirItem::ImageSize : 0;
  Items.SetCount(0);
  Items.SetCount(int32_t(std::min<int64_t>(Count, room)));
  LowestHeaderOffset = UINT64_MAX;
  for (int64_t i = 0; i < int64_t(Count); ++i) {
    if (!singleVolume && in->Remaining() < TDirItem::ImageSize) {
      Volume.SetNumber(Volume.Number + 1);
      // The same file again holds no further entries: reading it from its start would loop.
      if (!Volumes.SwitchVolume(Volume)) throw EReadError("Stream read error");
      in.emplace(Stream());
    }
    if (i == 0) DirectoryStart = in->Position();
    const uint8_t* image = in->Take(TDirItem::ImageSize);
    if (i >= Items.Count()) Items.SetCount(int32_t(i + 1));
    TDirItem& item = Items.ItemPtr(int32_t(i));
    item.ParseImage(image);
    // The name and the extra field are parsed where they lie in the reader's window.
    const uint8_t* name = in->Take(int64_t(item.NameLen) + item.ExtraLen);
    ParseExtraField(item, name + item.NameLen, item.ExtraLen);
    LowestHeaderOffset = std::min(LowestHeaderOffset, item.LocalHeaderOffset());
    SetEntryName(item, std::string_view(reinterpret_cast<const char*>(name), item.NameLen), oemNames);
    const uint8_t* comment = in->Take(item.CommentLen);
    item.ItemComment = std::string(reinterpret_cast<const char*>(comment), item.CommentLen);
  }
}

const TItemRanges& TXADirManager::ItemRanges(bool SingleVolume) {
  if (!Ranges) Ranges = std::make_unique<TItemRanges>(Items, IsZip64, SingleVolume, DirectoryStart);
  return *Ranges;
}

void TXADirManager::WriteDirectory() {
  TEndRecord empty;
  empty.Signature = SigEndRecord;
  empty.CommentLen = uint16_t(std::min<size_t>(DirComment.size(), 0xFFFF));
  uint8_t image[TEndRecord::Size];
  empty.Store(image);
  TStream& stream = Stream();
  stream.Seek(0, TSeekOrigin::soEnd);
  stream.WriteBuffer(image, TEndRecord::Size);
  stream.WriteBuffer(DirComment.data(), empty.CommentLen);
}
