// The component's events, each fired here, with its default answer when no handler is set.
#include "archive/internal/DefaultQuestions.h"
#include "platform/SafePath.h"
#include "archive/Xanarc.h"

// The Cancel of both progress events is CancelRequested itself. An event without a handler
// clears it; an end event never takes back a cancel requested before it.
void TXABaseArchiver::FireProgress(TXAProgressPhase Phase, const std::function<void(bool&)>& Handler) {
  // This is kept so that an end event can restore the flag. Example: a cancel is requested and the
  // end-phase handler sets Cancel to false, so the flag ends up true again. In a begin or middle
  // phase the handler's false stands.
  const bool requested = Run.CancelRequested;
  if (Handler)
    Handler(Run.CancelRequested);
  else
    Run.CancelRequested = false;
  if (Phase == ppEnd) Run.CancelRequested = Run.CancelRequested || requested;
}

void TXABaseArchiver::DoOverallProgress(TXAProcessOperation Operation, TXAProgressPhase Phase, double Progress) {
  // Passing no handler makes FireProgress apply its no-handler rule to the cancel flag.
  if (!OnOverallProgress) return FireProgress(Phase, nullptr);
  // The lambda captures by reference. This is sound only because FireProgress calls it before this
  // function returns.
  FireProgress(Phase, [&](bool& Cancel) { OnOverallProgress(this, Progress, Operation, Phase, Cancel); });
}

void TXABaseArchiver::DoFileProgress(const std::string& FileName, TXAProcessOperation Operation, double Progress,
                                     TXAProgressPhase Phase) {
  if (!OnFileProgress) return FireProgress(Phase, nullptr);
  // The handler sees the name as converted by ToPathDelim, not as it was passed in.
  FireProgress(Phase,
               [&](bool& Cancel) { OnFileProgress(this, ToPathDelim(FileName), Progress, Operation, Phase, Cancel); });
}

void TXABaseArchiver::DoConfirmOverwrite(const std::string& SourceFileName, std::string& DestFileName, bool& Confirm) {
  // Confirm starts false, so a handler that leaves it alone refuses the overwrite.
  Confirm = false;
  if (OnConfirmOverwrite) {
    OnConfirmOverwrite(this, SourceFileName, DestFileName, Confirm);
    return;
  }
  // With no handler, the default question is asked. A to-all answer also rewrites
  // Options.OverwriteMode for the later overwrites of the run.
  Confirm = AskOverwrite(Questions(), SourceFileName, DestFileName, Options.OverwriteMode);
}

void TXABaseArchiver::DoConfirmProcessFile(const std::string& FileName, TXAProcessOperation Operation, bool& Confirm) {
  // Confirm starts true, so a file is processed unless a handler says otherwise.
  Confirm = true;
  if (OnConfirmProcessFile) OnConfirmProcessFile(this, FileName, Operation, Confirm);
}

void TXABaseArchiver::DoProcessFileFailure(const std::string& FileName, TXAProcessOperation Operation,
                                           int32_t NativeError, int32_t ErrorCode, const std::string& ErrorMessage,
                                           TXAAction& Action) {
  // Ignore is the value a handler sees first and may change.
  Action = fxaIgnore;
  if (OnProcessFileFailure) {
    OnProcessFileFailure(this, FileName, Operation, NativeError, ErrorCode, ErrorMessage, Action);
    return;
  }
  // With no handler, the answer comes from the question object that Questions() returns.
  Action = AskFailureAction(Questions(), ErrorMessage);
}

void TXABaseArchiver::DoExtractFile(std::string& FileName, uint32_t& FileAttr, const std::string& Comment) {
  // The name is converted even when no handler is set, so the caller always gets the converted
  // form back.
  FileName = ToPathDelim(FileName);
  if (OnExtractFile) OnExtractFile(this, FileName, FileAttr, Comment);
}

void TXABaseArchiver::DoPassword(const std::string& FileName, std::string& NewPassword, bool& Skip) {
  if (OnPassword) {
    OnPassword(this, FileName, NewPassword, Skip);
    return;
  }
  // Skip is only ever set here, never cleared. A refused question skips the item; otherwise
  // NewPassword holds the answer and Skip keeps the caller's value.
  if (!AskPassword(Questions(), FileName, NewPassword)) Skip = true;
}

void TXABaseArchiver::DoCopyTempFileProgress(double Progress, TXAProgressPhase Phase, bool& Cancel) {
  // This event and the volume events below leave Cancel and the names as the caller set them when
  // no handler is assigned.
  if (OnCopyTempFileProgress) OnCopyTempFileProgress(this, Progress, Phase, Cancel);
}

void TXABaseArchiver::DoRequestBlankVolume(int32_t VolumeNumber, std::string& VolumeFileName, bool& Cancel) {
  if (OnRequestBlankVolume) OnRequestBlankVolume(this, VolumeNumber, VolumeFileName, Cancel);
}

void TXABaseArchiver::DoRequestFirstVolume(std::string& VolumeFileName, bool& Cancel) {
  if (OnRequestFirstVolume) OnRequestFirstVolume(this, VolumeFileName, Cancel);
}

void TXABaseArchiver::DoRequestLastVolume(std::string& VolumeFileName, bool& Cancel) {
  if (OnRequestLastVolume) OnRequestLastVolume(this, VolumeFileName, Cancel);
}

void TXABaseArchiver::DoRequestMiddleVolume(int32_t VolumeNumber, std::string& VolumeFileName, bool& Cancel) {
  if (OnRequestMiddleVolume) OnRequestMiddleVolume(this, VolumeNumber, VolumeFileName, Cancel);
}

void TXABaseArchiver::DoDiskFull(int32_t VolumeNumber, const std::string& VolumeFileName, bool& Cancel) {
  if (OnDiskFull) OnDiskFull(this, VolumeNumber, VolumeFileName, Cancel);
}

void TXABaseArchiver::DoProcessVolumeFailure(int32_t VolumeNumber, const std::string& VolumeFileName, bool& Cancel) {
  if (OnProcessVolumeFailure) OnProcessVolumeFailure(this, VolumeNumber, VolumeFileName, Cancel);
}

void TXABaseArchiver::DoStoreFile(std::string& FileName, uint32_t& FileAttr, std::string& Comment,
                                  const std::string& OriginalFileName) {
  // FileName, FileAttr and Comment are in-out, so a handler may change what is stored.
  // OriginalFileName is only reported to it.
  if (OnStoreFile) OnStoreFile(this, FileName, FileAttr, Comment, OriginalFileName);
}
