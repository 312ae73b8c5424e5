// Opening an existing archive: self-extracting files, multi-volume sets and each volume's file.
#include <tuple>

#include "archive/internal/DirManager.h"
#include "archive/internal/VolumeNaming.h"
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// Holds OpenDamagedArchives False while the volumes are probed, and restores it however the
// probing ends.
class TDamagedArchivesHold {
public:
  // Saved takes the caller's value before Flag is cleared, so the destructor puts back exactly
  // what was set, also when the probing throws.
  explicit TDamagedArchivesHold(bool& AFlag) : Flag(AFlag), Saved(AFlag) { Flag = false; }
  ~TDamagedArchivesHold() { Flag = Saved; }
  TDamagedArchivesHold(const TDamagedArchivesHold&) = delete;
  TDamagedArchivesHold& operator=(const TDamagedArchivesHold&) = delete;

private:
  bool& Flag;
  bool Saved;
};

}  // namespace

// While the hold lives, every end-record probe runs with OpenDamagedArchives False; only the check
// after the block uses the caller's setting.
void TXABaseArchiver::OpenExistingArchive() {
  FSpanningMode = smNone;
  FVolumeInfo.Reset();
  {
    TDamagedArchivesHold hold(OpenDamagedArchives);
    if (ContainsExe(ExtractFileExt(FileName)))
      OpenSelfExtracting();
    else
      ProbeLastVolume();
  }
  // On failure the stream is dropped before throwing, so no volume stays open on an archive that
  // was refused.
  if (!FDirectory->HasEndRecord(OpenDamagedArchives)) {
    FArchiveStream.reset();
    throw EXAException(neDamagedArchive, this);
  }
  FDirectory->ReadDirectory(DirSettings());
  // The file the directory was read from is the volume it was read as, for every reader alike.
  if (FSpanningMode != smNone) FVolumeFiles.emplace(FCurrentVolumeName, FVolumeInfo.Number);
}

// The file is first read as its own last volume; only when no end record is found there is it
// taken as the start of a split set.
void TXABaseArchiver::OpenSelfExtracting() {
  FVolumeInfo.SetLast();
  OpenVolume(FVolumeInfo);
  FDirectory = std::make_unique<TXADirManager>(Volumes());
  if (FDirectory->HasEndRecord(OpenDamagedArchives)) {
    DetectMultiVolume();
    return;
  }
  FDirectory.reset();
  // Under smSplitting, OpenVolume asks VolumeFileName for SplitVolumeName(FileName, -1), the split
  // set's last part.
  FSpanningMode = smSplitting;
  if (FileExists(SplitVolumeName(FileName, -1))) {
    FVolumeInfo.Reset();
    FVolumeInfo.SetLast();
    OpenVolume(FVolumeInfo);
  }
  // Back in smNone, ProbeLastVolume's OpenVolume keeps whatever stream is already open (the split
  // last part, when one was found) unless the probe switches the mode.
  FSpanningMode = smNone;
  ProbeLastVolume();
}

void TXABaseArchiver::ProbeLastVolume() {
  // A round that changes nothing would read the same bytes again forever: stop there.
  using TRound = std::tuple<TXASpanningMode, bool, std::string>;
  TRound previous{smNone, false, ""};
  // Each round reopens the last volume; DetectMultiVolume may change the mode or toggle
  // AdvancedNaming, so the next round can open a different file.
  for (bool firstRound = true;; firstRound = false) {
    FDirectory.reset();
    FVolumeInfo.Reset();
    FVolumeInfo.SetLast();
    // A missing file on a removable drive is taken as a disk set, and OpenVolume then asks for its
    // last disk through DoRequestLastVolume.
    if (!FileExists(FileName) && IsRemovableDrive(FileName)) FSpanningMode = smSpanning;
    OpenVolume(FVolumeInfo);
    FDirectory = std::make_unique<TXADirManager>(Volumes());
    const bool found = FDirectory->HasEndRecord(OpenDamagedArchives);
    DetectMultiVolume();
    if (found || FSpanningMode == smNone) return;
    const TRound round{FSpanningMode, SpanningOptions.AdvancedNaming, FCurrentVolumeName};
    if (!firstRound && round == previous) return;
    previous = round;
  }
}

// Decides how the volumes are named from the end record just read; a zero Signature means none was
// read.
void TXABaseArchiver::DetectMultiVolume() {
  const TEndRecord& end = FDirectory->EndRecord;
  const int32_t disk = end.ThisDisk;
  if (end.Signature == 0) {
    FSpanningMode = IsRemovableDrive(FileName) ? smSpanning : smNone;
    return;
  }
  if (FDirectory->EndRecordFound && disk == 0) {
    FSpanningMode = smNone;
    return;
  }
  FSpanningMode = smSplitting;
  // The part before the last must exist: for an end record on disk 3 that is part 2; for disk 0 it
  // is part -1, the name used for the last part, and the mode drops back to smNone.
  if (FileExists(SplitVolumeName(FileName, disk - 1))) {
    if (disk == 0) FSpanningMode = smNone;
    return;
  }
  // The other naming scheme is tried and kept when it finds the part, so later VolumeFileName
  // calls use it; otherwise it is toggled back below.
  SpanningOptions.AdvancedNaming = !SpanningOptions.AdvancedNaming;
  if (FileExists(SplitVolumeName(FileName, disk - 1))) return;
  SpanningOptions.AdvancedNaming = !SpanningOptions.AdvancedNaming;
  const bool single = ContainsExe(FileName) || (disk == 0 && !IsRemovableDrive(FileName));
  FSpanningMode = single ? smNone : smSpanning;
}

// Split names are computed; a disk set lets the request handlers replace FileName, and a cancelled
// request throws neVolumeCancelled.
std::string TXABaseArchiver::VolumeFileName(const TXAVolumeNumberInfo& Volume) {
  if (FSpanningMode == smSplitting) return SplitVolumeName(FileName, Volume.IsLast() ? -1 : Volume.Number);
  std::string name = FileName;
  if (FSpanningMode == smSpanning) {
    bool cancel = false;
    if (Volume.IsLast())
      DoRequestLastVolume(name, cancel);
    else if (Volume.IsFirst())
      DoRequestFirstVolume(name, cancel);
    else
      DoRequestMiddleVolume(Volume.Number, name, cancel);
    if (cancel) throw EXAException(neVolumeCancelled, this);
  }
  return name;
}

// True only when a new stream was opened. Without spanning, an open stream is kept; FVolumeInfo is
// updated even when the named file is already the current one.
bool TXABaseArchiver::OpenVolume(TXAVolumeNumberInfo& Volume) {
  if (FSpanningMode == smNone && FArchiveStream) return false;
  const std::string name = VolumeFileName(Volume);
  FVolumeInfo = Volume;
  if (FArchiveStream && name == FCurrentVolumeName) return false;
  FArchiveStream = std::make_unique<TFileStream>(name, FStreamOpenMode);
  FCurrentVolumeName = name;
  return true;
}

TStream& TXABaseArchiver::CurrentVolume() {
  if (!FArchiveStream) throw EXAException(neNotOpen, this);
  return *FArchiveStream;
}

// The first setting is true only for an archive that is not multi-volume.
TXADirSettings TXABaseArchiver::DirSettings() const { return {FSpanningMode == smNone, Options.OEMFileNames}; }
