// The archive component as the updater and xanarc see it: options, properties, events, run state.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "archive/Decoding.h"
#include "archive/Item.h"
#include "archive/Questions.h"
#include "archive/Status.h"
#include "archive/VolumeSource.h"
#include "archive/XATypes.h"
#include "platform/Component.h"

class TStream;
class TXADirManager;
struct TXADirSettings;
struct TDirItem;
struct TXAArchiveItem;
class TItemDecoder;

class TXAOptions : public TPersistent {
public:
  void Assign(const TPersistent& Source) override;  // all fields but ShareMode

  TXAStorePathMode StorePath = spRelativePath;
  bool Recurse = true;
  TXAFileShareMode ShareMode = smShareDenyNone;
  TXAOverwriteMode OverwriteMode = omAlways;
  bool CreateDirs = true;
  bool ReplaceReadOnly = true;
  bool SetAttributes = true;
  int32_t SearchAttr = AllItemsSearchAttr;
  bool FlushBuffers = true;
  bool OEMFileNames = true;
  // The most memory the decoding of one item may take for its dictionary or window; an item
  // that asks for more fails with the amount it needs.
  uint64_t MemoryBudget = DefaultMemoryBudget;
};

class TXASpanningOptions : public TPersistent {
public:
  void Assign(const TPersistent& Source) override;

  bool AdvancedNaming = true;
  int64_t FirstVolumeSize = 0;
  TXAVolumeSize VolumeSize = vsAutoDetect;
  int64_t CustomVolumeSize() const { return FCustomVolumeSize; }
  void SetCustomVolumeSize(int64_t Value);  // below 65536 stores 65536
  // Size limit of a volume (-1: none).
  int64_t VolumeSizeLimit(bool FirstVolume) const;

private:
  int64_t FCustomVolumeSize = 0;
};

// The process-wide recursive lock that serialises ProcessFiles runs of all instances.
std::recursive_mutex& ProcessLock();

class TXABaseArchiver : public TComponent, private TXAVolumeSource {
public:
  explicit TXABaseArchiver(TComponent* AOwner = nullptr);
  ~TXABaseArchiver() override;
  TXABaseArchiver(const TXABaseArchiver&) = delete;
  TXABaseArchiver& operator=(const TXABaseArchiver&) = delete;

  // Published properties and their setters.
  bool ExtractCorruptedFiles = false;
  TXACompressionLevel CompressionLevel() const { return FCompressionLevel; }
  void SetCompressionLevel(TXACompressionLevel Value);
  uint8_t CompressionMode() const { return FCompressionMode; }
  void SetCompressionMode(int Value);  // error 5 above 9
  std::string CurrentVersion() const;  // "2.65 "
  void SetCurrentVersion(const std::string&) {}
  std::string Password;
  std::string FileName;
  std::string BaseDir;
  std::string TempDir;
  TXASpanningMode SpanningMode() const { return FSpanningMode; }
  void SetSpanningMode(TXASpanningMode Value);  // plain Exception while open
  TXASpanningOptions SpanningOptions;
  std::string SFXStub;
  TXAOptions Options;
  const std::vector<std::string>& FileMasks() const { return FFileMasks; }
  void SetFileMasks(const std::vector<std::string>& Lines) { FFileMasks = Lines; }
  const std::vector<std::string>& ExclusionMasks() const { return FExclusionMasks; }
  void SetExclusionMasks(const std::vector<std::string>& Lines) { FExclusionMasks = Lines; }
  const std::vector<std::string>& NoCompressionMasks() const { return FNoCompressionMasks; }
  void SetNoCompressionMasks(const std::vector<std::string>& Lines) { FNoCompressionMasks = Lines; }
  bool InMemory() const { return FInMemory; }
  void SetInMemory(bool Value);
  TZip64Mode Zip64Mode = zmAuto;

  TXAFileProgressEvent OnFileProgress;
  TXAProgressEvent OnOverallProgress;
  TXACopyTempFileProgressEvent OnCopyTempFileProgress;
  TXAConfirmOverwriteEvent OnConfirmOverwrite;
  TXAConfirmProcessFileEvent OnConfirmProcessFile;
  TNotifyEvent AfterOpen;
  TXAOnPasswordEvent OnPassword;
  TXAProcessFileFailureEvent OnProcessFileFailure;
  TXAOnRequestBlankVolumeEvent OnRequestBlankVolume;
  TXAOnRequestFirstVolumeEvent OnRequestFirstVolume;
  TXAOnRequestLastVolumeEvent OnRequestLastVolume;
  TXAOnRequestMiddleVolumeEvent OnRequestMiddleVolume;
  TXAOnDiskFullEvent OnDiskFull;
  TXAOnStoreFileEvent OnStoreFile;
  TXAOnExtractFileEvent OnExtractFile;
  TXAVolumeFailureEvent OnProcessVolumeFailure;  // unpublished

  // Opening and closing.
  void OpenArchive(uint16_t Mode);
  void OpenArchive();
  void CloseArchive();

  // Selection.
  bool FindFirst(const std::string& FileMask, TXAArchiveItem& Item, int32_t SearchAttr,
                 const std::string& ExclusionMask);
  bool FindNext(TXAArchiveItem& Item);
  void SelectItems(const std::string& FileMask, int32_t SearchAttr, const std::string& ExclusionMask);

  // Extraction.
  void ExtractFiles(const std::string& FileMask, int32_t SearchAttr, const std::string& ExclusionMask);
  void ProcessFiles(TXAProcessOperation Operation);
  // Writes one item below BaseFolder and says how it ended: done, skipped, kept or a failure.
  TXAStatus ExtractItem(int32_t Index, const std::string& Name, const std::string& BaseFolder);
  // Extracts item Index below BaseDir as a run of ExtractFiles extracts it, with the same events,
  // questions, files and messages, and says how it ended: a failure is the one the failure event
  // went on from (or, Aborted, ended the run at). Whether it is selected does not count.
  // It takes no process-wide lock: instances opened with OpenBeside extract side by side on
  // threads of their own, each its own items.
  TXAStatus ExtractOneItem(int32_t Index);
  // Opens the single-file archive that Opened has open, on a file handle of its own, reading
  // Opened's directory, which stays as it is while both are open: for threads that extract items
  // of one archive side by side without a copy of a large directory each.
  void OpenBeside(const TXABaseArchiver& Opened);

  // Decoding. How the item ended: done (also for damaged data kept by ExtractCorruptedFiles),
  // skipped at the password question, cancelled, or its failure. Raises error 16 for an index
  // outside the items, and the failures of the archive itself (a volume missing or unreadable).
  TXAStatus DecodeItem(int32_t Index, TStream& Output);
  // True when the output is complete and its length and CRC-32 match the entry.
  bool DecodeItemData(TStream& Archive, TStream& Output, const TDirItem& Entry);

  // Overridable operations, in slot order.
  virtual void UpdateNewItemMethod();
  virtual void DoOverallProgress(TXAProcessOperation Operation, TXAProgressPhase Phase, double Progress);
  virtual void DoFileProgress(const std::string& FileName, TXAProcessOperation Operation, double Progress,
                              TXAProgressPhase Phase);
  virtual void DoCopyTempFileProgress(double Progress, TXAProgressPhase Phase, bool& Cancel);
  virtual void DoConfirmOverwrite(const std::string& SourceFileName, std::string& DestFileName, bool& Confirm);
  virtual void DoConfirmProcessFile(const std::string& FileName, TXAProcessOperation Operation, bool& Confirm);
  virtual void DoPassword(const std::string& FileName, std::string& NewPassword, bool& Skip);
  virtual void DoProcessFileFailure(const std::string& FileName, TXAProcessOperation Operation, int32_t NativeError,
                                    int32_t ErrorCode, const std::string& ErrorMessage, TXAAction& Action);
  virtual void DoRequestBlankVolume(int32_t VolumeNumber, std::string& VolumeFileName, bool& Cancel);
  virtual void DoRequestFirstVolume(std::string& VolumeFileName, bool& Cancel);
  virtual void DoRequestLastVolume(std::string& VolumeFileName, bool& Cancel);
  virtual void DoRequestMiddleVolume(int32_t VolumeNumber, std::string& VolumeFileName, bool& Cancel);
  virtual void DoDiskFull(int32_t VolumeNumber, const std::string& VolumeFileName, bool& Cancel);
  virtual void DoProcessVolumeFailure(int32_t VolumeNumber, const std::string& VolumeFileName, bool& Cancel);
  virtual void DoStoreFile(std::string& FileName, uint32_t& FileAttr, std::string& Comment,
                           const std::string& OriginalFileName);
  virtual void DoExtractFile(std::string& FileName, uint32_t& FileAttr, const std::string& Comment);

  std::string SplitVolumeName(const std::string& ArchiveName, int32_t VolumeIndex) const;

  // Who answers the questions of the events that have no handler: nobody (the console) until
  // the application sets its own answerer, which outlives the component.
  void SetQuestions(IXAQuestions& Answerer) { FQuestions = &Answerer; }
  IXAQuestions& Questions() const { return *FQuestions; }

  // Open when the archive is rebuilt from its local headers when its end record is missing.
  bool OpenDamagedArchives = true;

  // State, read-only from outside; the component alone changes it.
  bool IsOpen() const { return FIsOpen; }
  int32_t BatchDepth() const { return FBatchDepth; }
  const std::string& CurrentVolumeName() const { return FCurrentVolumeName; }
  const TXAVolumeNumberInfo& VolumeInfo() const { return FVolumeInfo; }
  uint16_t StreamOpenMode() const { return FStreamOpenMode; }
  uint16_t NewItemMethod() const { return FNewItemMethod; }
  // The items of the open archive: how many, and each one by its index (error 3 outside them).
  int32_t ItemCount() const;
  TXAItem Item(int32_t Index) const;
  // Whether the open archive had no end record and its items were found from their local
  // headers: it is damaged, and items may be missing.
  bool DirectoryRebuilt() const;
  // Bytes after the end record and its comment, negative when the comment runs past the end of
  // the file: the directory is whole, but something was added to the archive or cut from it.
  int64_t EndRecordSlack() const;
  // The open archive's comment, as stored; empty when it has none.
  const std::string& ArchiveComment() const;
  // The directory of the open archive, or none: the component's own, for its insides and tests.
  const TXADirManager* Directory() const { return FDirectory.get(); }
  // The current volume of the open archive, or none. Opening another volume replaces it, so
  // callers ask again instead of keeping it.
  TStream* ArchiveStream() const { return FArchiveStream.get(); }
  // The last ProcessFiles run: selected items, items finished, whether it was cancelled, and how
  // it ended: Done, Cancelled, or Aborted with the failure the failure event ended it at.
  int32_t DoneFileCount() const { return Run.DoneFileCount; }
  int32_t SelectedFileCount() const { return Run.SelectedFileCount; }
  bool CancelRequested() const { return Run.CancelRequested; }
  const TXAStatus& RunStatus() const { return Run.Ended; }

protected:
  friend class TItemDecoder;
  // DecodeItemData with how the item ended.
  TXAStatus DecodeEntry(TStream& Archive, TStream& Output, const TDirItem& Entry);
  // ProcessFiles without the lock.
  void RunDriver(TXAProcessOperation Operation);

  struct TRunState {
    int32_t DoneFileCount = 0;
    int32_t SelectedFileCount = 0;
    // The Cancel argument of both progress events.
    bool CancelRequested = false;
    bool ReportProgress = false;
    TXAStatus Ended;
    // The folder the last item went into: items of one folder come together, and asking the
    // system for the folder again for each of them cost more than writing a small file.
    std::string FolderMade;
  };

  void OpenExistingArchive();
  void DetectMultiVolume();
  // Makes Volume the current volume; for a single file only opens FileName when no stream is
  // open. False when the current volume stays the same file.
  bool OpenVolume(TXAVolumeNumberInfo& Volume);
  // Whether the current volume's file is Volume's alone, as far as items have been read.
  bool VolumeHasItsOwnFile(const TXAVolumeNumberInfo& Volume);
  TStream& CurrentVolume() override;
  bool SwitchVolume(TXAVolumeNumberInfo& Volume) override { return OpenVolume(Volume); }
  // The settings the directory reads now.
  TXADirSettings DirSettings() const;
  TXAVolumeSource& Volumes() { return *this; }
  // The decoder's progress report for an item of which Share is consumed; true when a handler
  // asked to cancel.
  bool ReportItemProgress(const TDirItem& Entry, double Share);
  void FireProgress(TXAProgressPhase Phase, const std::function<void(bool&)>& Handler);
  TXAStatus AttemptItem(int32_t Index, TXAProcessOperation Operation, const std::string& Name);
  // The attempts of one item, as many as the failure event asks for.
  TXAStatus ProcessItem(int32_t Index, TXAProcessOperation Operation);

  // Gives a new archive whose stream is still empty the end record of an empty archive.
  void FinishEmptyArchive();
  // The open procedure's probing loop: reads the last volume until its end record is found or
  // the set is known to be a single file.
  void ProbeLastVolume();
  void OpenSelfExtracting();
  // The file that holds a volume; on spanned sets the volume request events may rename it or
  // cancel (error 45).
  std::string VolumeFileName(const TXAVolumeNumberInfo& Volume);

  TXACompressionLevel FCompressionLevel = clFastest;
  uint8_t FCompressionMode = 1;
  TXASpanningMode FSpanningMode = smNone;
  bool FInMemory = false;
  std::vector<std::string> FFileMasks;
  std::vector<std::string> FExclusionMasks;
  std::vector<std::string> FNoCompressionMasks;

  bool FIsOpen = false;
  int32_t FBatchDepth = 0;
  std::string FCurrentVolumeName;
  TXAVolumeNumberInfo FVolumeInfo;
  // For each volume file read, the volume number it was first read as.
  std::map<std::string, int32_t> FVolumeFiles;
  uint16_t FStreamOpenMode = 0;
  uint16_t FNewItemMethod = 0xFFFF;
  TRunState Run;
  IXAQuestions* FQuestions = &ConsoleQuestions();
  // Shared with the instances opened beside this one: they read it, and mark only the current
  // operation of the items they extract.
  std::shared_ptr<TXADirManager> FDirectory;
  std::unique_ptr<TStream> FArchiveStream;
};

// The ZIP archive component.
class TXanarc : public TXABaseArchiver {
public:
  explicit TXanarc(TComponent* AOwner = nullptr);
  ~TXanarc() override = default;
  void UpdateNewItemMethod() override;  // 8 when CompressionMode is not 0, else 0
};
