// The component's life cycle: options, opening and closing, and modes that stay fixed.
#include "archive/Xanarc.h"

#include <algorithm>

#include "archive/internal/DirManager.h"
#include "archive/XAExcept.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// OpenArchive(Mode) treats only this mode as creating a new archive; FinishEmptyArchive also
// writes only for this mode or for an archive in memory.
constexpr uint16_t CreateMode = fmCreate;
// OpenArchive() first tries to open the file with this mode; if that throws EStreamError it opens
// with the read-only, shared fallback below.
constexpr uint16_t TestOpenMode = fmOpenReadWrite | fmShareDenyWrite;
constexpr uint16_t FallbackOpenMode = fmOpenRead | fmShareDenyNone;

}  // namespace

// A function-local static, so every instance gets the same lock, built on first call; it is
// recursive so one thread may take it again.
std::recursive_mutex& ProcessLock() {
  static std::recursive_mutex lock;
  return lock;
}

// Copies every field by assignment, then restores ShareMode; a source of another type goes to
// TPersistent::Assign.
void TXAOptions::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TXAOptions*>(&Source);
  if (!other) return TPersistent::Assign(Source);
  const TXAFileShareMode keptShareMode = ShareMode;
  *this = *other;
  ShareMode = keptShareMode;
}

void TXASpanningOptions::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TXASpanningOptions*>(&Source);
  if (!other) return TPersistent::Assign(Source);
  *this = *other;
}

// Clamps from below: 1000 stores 65536, while 100000 stays 100000.
void TXASpanningOptions::SetCustomVolumeSize(int64_t Value) { FCustomVolumeSize = std::max<int64_t>(Value, 65536); }

int64_t TXASpanningOptions::VolumeSizeLimit(bool FirstVolume) const {
  static constexpr int64_t FixedSizes[] = {1457664,   104857600, 209715200, 262144000,
                                           629145600, 681574400, 734003200, 4928307200};
  // A positive FirstVolumeSize wins for the first volume whatever VolumeSize says; the -1 returned
  // for vsAutoDetect means no limit.
  if (FirstVolume && FirstVolumeSize > 0) return FirstVolumeSize;
  if (VolumeSize == vsAutoDetect) return -1;
  if (VolumeSize == vsCustom) return FCustomVolumeSize;
  return FixedSizes[VolumeSize - vs1_44MB];
}

// SetCompressionLevel runs during base construction, so the base UpdateNewItemMethod runs and
// FNewItemMethod stays 0xFFFF.
TXABaseArchiver::TXABaseArchiver(TComponent* AOwner) : TComponent(AOwner) { SetCompressionLevel(clFastest); }

TXABaseArchiver::~TXABaseArchiver() { CloseArchive(); }

void TXABaseArchiver::SetCompressionLevel(TXACompressionLevel Value) {
  static constexpr uint8_t Modes[] = {0, 1, 6, 9};
  FCompressionLevel = Value;
  FCompressionMode = Modes[Value];
  UpdateNewItemMethod();
}

void TXABaseArchiver::SetCompressionMode(int Value) {
  // A value outside 0..9 throws before any state changes. Inside that range the level follows by
  // range, so 4 gives clNormal, while setting clNormal yields mode 6.
  if (Value < 0 || Value > 9) throw EXAException(neCompressionMode, this);
  FCompressionMode = uint8_t(Value);
  if (Value == 0)
    FCompressionLevel = clNone;
  else if (Value <= 3)
    FCompressionLevel = clFastest;
  else if (Value <= 6)
    FCompressionLevel = clNormal;
  else
    FCompressionLevel = clMax;
  UpdateNewItemMethod();
}

std::string TXABaseArchiver::CurrentVersion() const { return "2.65 "; }

void TXABaseArchiver::SetSpanningMode(TXASpanningMode Value) {
  if (FIsOpen) throw Exception("Cannot set spanning mode on open archive");
  FSpanningMode = Value;
}

void TXABaseArchiver::UpdateNewItemMethod() { FNewItemMethod = 0xFFFF; }

// All three checks run before CloseArchive, so a refused open leaves any archive already open as
// it was.
void TXABaseArchiver::OpenArchive(uint16_t Mode) {
  if (!FInMemory && ExtractFileName(FileName).empty()) throw EXAException(neOpenBlankName, this);
  // A missing file is allowed when creating, when spanning, or on a removable drive.
  if (Mode != CreateMode && !FileExists(FileName) && FSpanningMode != smSpanning && !IsRemovableDrive(FileName))
    throw EXAException(neArchiveNotFound, {FileName}, this);
  if (Mode != CreateMode && FInMemory) throw EXAException(neInMemoryCreateOnly, {FileName}, this);
  CloseArchive();
  FStreamOpenMode = Mode;
  if (FInMemory) {
    FArchiveStream = std::make_unique<TMemoryStream>();
    FDirectory = std::make_unique<TXADirManager>(Volumes());
    FVolumeInfo.SetFirst();
  } else if (Mode == CreateMode) {
    FVolumeInfo.SetFirst();
    FArchiveStream = std::make_unique<TFileStream>(FileName, fmCreate);
    FCurrentVolumeName = FileName;
    FDirectory = std::make_unique<TXADirManager>(Volumes());
  } else {
    OpenExistingArchive();
  }
  // The archive is marked open only after the stream and directory exist; AfterOpen fires last,
  // when FIsOpen is already true.
  FIsOpen = true;
  if (AfterOpen) AfterOpen(this);
}

void TXABaseArchiver::OpenBeside(const TXABaseArchiver& Opened) {
  if (!Opened.FIsOpen || !Opened.FDirectory) throw EXAException(neNotOpen, this);
  // Volumes are asked for by events of their own instance, and a stream in memory has no file.
  if (Opened.FSpanningMode != smNone || Opened.FInMemory)
    throw Exception("Only an archive in a single file can be opened beside another");
  CloseArchive();
  // The new handle reads and denies writers, and Opened's file is opened by its current volume
  // name.
  FStreamOpenMode = fmOpenRead | fmShareDenyWrite;
  auto stream = std::make_unique<TFileStream>(Opened.FCurrentVolumeName, FStreamOpenMode);
  // The directory describes the file as it was read: one replaced since is another archive.
  if (stream->Size() != Opened.FArchiveStream->Size()) throw EXAException(neDamagedArchive, this);
  FileName = Opened.FileName;
  FSpanningMode = smNone;
  FVolumeInfo = Opened.FVolumeInfo;
  FCurrentVolumeName = Opened.FCurrentVolumeName;
  FArchiveStream = std::move(stream);
  // Built now, before readers on other threads look at it.
  Opened.FDirectory->ItemRanges(true);
  // The shared_ptr keeps the directory alive for this instance even after Opened closes and drops
  // its own; AfterOpen is not fired here.
  FDirectory = Opened.FDirectory;
  FIsOpen = true;
}

void TXABaseArchiver::OpenArchive() {
  if (!FInMemory && ExtractFileName(FileName).empty()) throw EXAException(neReopenBlankName, this);
  // An archive in memory, or a file not there yet, is always created.
  if (FInMemory || !FileExists(FileName)) return OpenArchive(CreateMode);
  uint16_t mode = TestOpenMode;
  try {
    TFileStream probe(FileName, TestOpenMode);
  } catch (const EStreamError&) {
    mode = FallbackOpenMode;
  }
  OpenArchive(mode);
}

void TXABaseArchiver::FinishEmptyArchive() {
  // Only an archive made here is finished: an empty volume of an existing set stays as it is.
  if (FStreamOpenMode != CreateMode && !FInMemory) return;
  // Writes the directory only while the stream is empty, so it never writes over data an archive
  // already has.
  if (FArchiveStream && FDirectory && FArchiveStream->Size() == 0) FDirectory->WriteDirectory();
}

void TXABaseArchiver::CloseArchive() {
  if (FIsOpen) {
    try {
      FinishEmptyArchive();
    } catch (...) {
      // Closing always completes; a failed write leaves the file as it is.
    }
    FIsOpen = false;
  }
  // Released whether or not the archive was open, so CloseArchive may be called on a closed
  // archive, as the destructor and OpenArchive do.
  FArchiveStream.reset();
  FDirectory.reset();
  FVolumeFiles.clear();
}

void TXABaseArchiver::SetInMemory(bool Value) {
  if (Value == FInMemory) return;
  if (FIsOpen) {
    // Leaving memory copies the whole stream into FileName, replacing any file there, before
    // closing.
    if (FInMemory) {
      if (FileName.empty()) throw EXAException(neInMemoryBlankName, this);
      // A new archive that is still empty gets its end record first, so the file is valid.
      FinishEmptyArchive();
      TFileStream file(FileName, fmCreate);
      file.CopyFrom(*FArchiveStream, 0);
    }
    // Entering memory reopens through OpenArchive(), which creates a new empty memory stream, so
    // the file's items are not loaded into it.
    CloseArchive();
    FInMemory = Value;
    OpenArchive();
  }
  FInMemory = Value;
}

TXanarc::TXanarc(TComponent* AOwner) : TXABaseArchiver(AOwner) {
  Zip64Mode = zmDisabled;
  // The base constructor ran before this class's override existed.
  UpdateNewItemMethod();
}

// Method 8 for any nonzero mode, else 0; SetCompressionLevel and SetCompressionMode both call this
// after changing the mode.
void TXanarc::UpdateNewItemMethod() { FNewItemMethod = CompressionMode() != 0 ? 8 : 0; }
