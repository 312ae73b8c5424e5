// The archive's directory in memory: the on-disk ZIP records and the items read from them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/internal/Records.h"
#include "archive/VolumeSource.h"
#include "archive/XATypes.h"
#include "platform/PageAllocator.h"

class TStream;
class TItemRanges;

// The component's settings that the reading of a directory depends on.
struct TXADirSettings {
  bool SingleVolume = true;
  bool OemFileNames = true;
};

// Growable item array; index errors 1 to 4 are raised without a component.
class TXADirArray {
public:
  int32_t Count() const { return FCount; }
  int32_t Capacity() const { return FCapacity; }
  int32_t GrowStep() const { return FGrowStep; }
  void SetCount(int32_t n);
  void Clear();
  void GetItem(int32_t i, TDirItem& Item) const;  // error 2
  TDirItem& ItemPtr(int32_t i);                   // error 3
  const TDirItem& ItemPtr(int32_t i) const;       // error 3
  void SetItem(int32_t i, const TDirItem& Item);  // error 1
  void Delete(int32_t i);                         // error 4
  void AssignItems(const TXADirArray& Other);
  void ClearSelection();

  static constexpr int32_t MaxGrowStep = 10000;

private:
  std::vector<TDirItem, TPageAllocator<TDirItem>> Slots;  // length is FCapacity
  int32_t FGrowStep = 500;
  int32_t FCapacity = 0;
  int32_t FCount = 0;
};

// The directory of one open archive.
class TXADirManager {
public:
  explicit TXADirManager(TXAVolumeSource& AVolumes);
  ~TXADirManager();

  void ResetDirectory();
  // The record whose comment reaches the end of the file exactly, or else the one nearest the
  // end whose directory lies right before it (EndRecordSlack then says how far it is off).
  bool FindEndRecord(TEndRecord& Record, int64_t& Position);
  // Searches the end record; true when it was found or when AcceptDamaged.
  bool HasEndRecord(bool AcceptDamaged);
  void ReadDirectory(const TXADirSettings& Settings);
  void DetectStubSize(int64_t EndPosition);
  bool OffsetsAreAbsolute() const;
  void ApplyStubSize();
  void RecoverFromLocalHeaders(bool OemFileNames);
  int64_t FindLocalHeader(int64_t From);
  bool FindDataDescriptor(int64_t From, uint8_t (&Descriptor)[16]);
  void WriteDirectory();
  // Where the items' data lie, taken from the directory once it is read.
  const TItemRanges& ItemRanges(bool SingleVolume);

  TXADirArray SavedItems;
  TXADirArray Items;
  std::string DirComment;
  TZip64Locator Zip64Locator;
  TZip64EndRecord Zip64EndRecord;
  TEndRecord EndRecord;
  bool EndRecordFound = false;  // result of the last HasEndRecord search
  // Bytes after the end record and its comment, negative when the comment runs past the end of
  // the file: the directory is whole, but something was added to the archive or cut from it.
  int64_t EndRecordSlack = 0;
  // The last ReadDirectory found no end record and rebuilt the items from their local headers:
  // the archive is damaged, and items may be missing.
  bool RebuiltFromLocalHeaders = false;
  int64_t StubSize = 0;
  bool OffsetsCountTheStub = true;  // set by DetectStubSize
  bool IsZip64 = false;
  bool WriteAborted = false;
  int64_t DirectoryStart = 0;

private:
  TStream& Stream() { return Volumes.CurrentVolume(); }
  bool DirectoryEndsAt(int64_t Position, const TEndRecord& Record);
  void ReadEntries(int64_t Start, uint32_t Count, TXAVolumeNumberInfo& Volume, const TXADirSettings& Settings);

  TXAVolumeSource& Volumes;
  std::unique_ptr<TItemRanges> Ranges;
  // The lowest local header offset of the items read, taken while each item is at hand: a pass
  // over a large directory afterwards would miss the cache at every item.
  uint64_t LowestHeaderOffset = UINT64_MAX;
};

// The name rule: text before the first NUL (at most 999 bytes), code-page conversion, "\" to "/".
// Utf8 is true for names flagged UTF-8 (bit 11) or carried by a matching Unicode Path extra.
std::string ApplyNameRule(std::string_view Raw, bool OemFileNames, bool Utf8);
// Sets the entry's StoredName and NameCut from its raw name bytes, its flags and its extra
// records: a matching Unicode Path extra record (0x7075, version 1) replaces the raw name.
void SetEntryName(TDirItem& Item, std::string_view Raw, bool OemFileNames);
// The same for a name read from a local header, which does not say where it was made.
void SetLocalHeaderName(TDirItem& Item, std::string_view Raw, bool OemFileNames);
// Reads an extra field into the item's Extras and its ZIP64 values. Records longer than the
// field are cut to it, and a last header that does not fit is skipped.
void ParseExtraField(TDirItem& Item, const uint8_t* Data, size_t Length);
// An item as a local header and its extra field describe it, for a directory rebuilt from local
// headers or compared with one; its sizes are the ZIP64 ones where the header saturates them.
TDirItem LocalHeaderItem(const TLocalHeader& Header, const std::string& Extra);
