// What the update button does: check, download, verify, stop the target, install, restart.
#include <memory>

#include "app/ReleaseSignature.h"
#include "app/StatusTexts.h"
#include "app/Unit1.h"
#include "net/IdException.h"
#include "platform/DateTime.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "toolkit/Dialogs.h"

namespace {

constexpr unsigned StepPauseMs = 300;

std::unique_ptr<TFileStream> CreateArchiveFile(const std::string& Path) {
  try {
    return std::make_unique<TFileStream>(Path, fmCreate);
  } catch (const EFCreateError& failure) {
    throw EFCreateError("Impossible de créer le fichier \"" + Path + "\". " + failure.Reason, failure.Reason);
  }
}

// How fetching the release ended; only a Ready release may touch the installation.
enum class TFetchOutcome { Ready, Failed, Abandoned, Untrusted };

// A failed transfer is reported in a box; the window closing during it abandons it. A body
// longer than MaxSize fails before more than one buffer past it is written.
TFetchOutcome DownloadArchive(TIdHTTP& Http, const std::string& Url, const std::string& Path, int64_t MaxSize) {
  std::unique_ptr<TFileStream> archive = CreateArchiveFile(Path);
  try {
    Http.Get(Url, *archive, MaxSize);
    return TFetchOutcome::Ready;
  } catch (const EIdTransferAbandoned&) {
    return TFetchOutcome::Abandoned;
  } catch (const EIdException& failure) {
    archive.reset();
    Dialogs().ShowMessage("Erreur durant le téléchargement : " + failure.Message);
  } catch (const std::exception& failure) {
    archive.reset();
    Dialogs().ShowMessage(std::string("Erreur inconnue : ") + failure.what());
  }
  return TFetchOutcome::Failed;
}

// The whole release, downloaded and (in a signed build) verified, before the target is touched.
TFetchOutcome FetchRelease(TIdHTTP& Http, const TUpdateSettings& Settings, const TReleasePageCheck& Page) {
  const TFetchOutcome downloaded =
      DownloadArchive(Http, Settings.ArchiveUrl, Settings.ArchivePath, ArchiveSizeLimit(Page));
  if (downloaded != TFetchOutcome::Ready) return downloaded;
  return ReleaseIsTrusted(Settings, Page) ? TFetchOutcome::Ready : TFetchOutcome::Untrusted;
}

}  // namespace

void TForm1::BitBtn1Click(TObject*) {
  const std::string& name = Settings.TargetDisplayName;
  BitBtn1->SetEnabled(false);
  if (!FinishEarlierInstall()) return;
  if (!FileExists(Settings.TargetPath())) {
    Label1->SetCaption(MissingTargetText(Settings));
    return;
  }
  Button5Click(this);
  Button2Click(this);
  if (!ReleasePageAccepted()) return;
  if (!(RemoteReleaseDate > LocalFileDate)) {
    Label1->SetCaption(NoNewVersionText(Settings));
    BitBtn1->SetEnabled(true);
    return;
  }

  Label1->SetCaption(DownloadingText(Settings));
  const TFetchOutcome fetched = FetchRelease(*IdHTTP1, Settings, ReleasePageCheck);
  if (fetched != TFetchOutcome::Ready) DeleteFile(Settings.ArchivePath);
  switch (fetched) {
    case TFetchOutcome::Ready:
      break;
    case TFetchOutcome::Abandoned:  // the window was closed during the download
      return;
    case TFetchOutcome::Failed:
      ReportNothingChanged();
      return;
    case TFetchOutcome::Untrusted:
      Label1->SetCaption("La mise à jour de " + name + " n'a pas pu être vérifiée.\rRien n'a été installé.");
      BitBtn1->SetEnabled(true);
      return;
  }

  StopTarget();
  Label1->SetCaption("Installation de la mise à jour " + name + ".");
  SleepMs(StepPauseMs);
  TInstallTransaction install(Settings.UpdaterFolder);
  if (!StageRelease(install) || install.Commit() != TInstallTransaction::TCommitOutcome::Committed) {
    DeleteFile(Settings.ArchivePath);
    if (!install.Unrestored.empty()) {
      ReportUnrestored(install.Unrestored);
      return;
    }
    if (!install.CommitFailure.Path.empty())
      Dialogs().ShowMessage("Le fichier \"" + install.CommitFailure.Path + "\" n'a pas pu être remplacé. " +
                            install.CommitFailure.Reason);
    ShellOpen(Settings.TargetPath());
    ReportNothingChanged();
    return;
  }
  Label1->SetCaption("Mise à jour de " + name + " terminée.");
  SleepMs(StepPauseMs);
  if (KeepIfTargetStarts(install))
    ReportInstalled();
  else if (!install.Unrestored.empty())
    return;  // the window stays, to try the roll-back again
  Close();
}

// Before anything else, an install that an earlier run left under way is settled; false (with
// the files named) while its roll-back still cannot end.
bool TForm1::FinishEarlierInstall() {
  TInstallTransaction install(Settings.UpdaterFolder);
  switch (install.Recover()) {
    case TInstallTransaction::TRecoveryOutcome::NoneUnderWay:
      return true;
    case TInstallTransaction::TRecoveryOutcome::Undone:
      if (ProcessesRunning(Settings.TargetPath()).empty()) ShellOpen(Settings.TargetPath());
      return true;
    case TInstallTransaction::TRecoveryOutcome::Committed:
      if (!ProcessesRunning(Settings.TargetPath()).empty()) {
        install.Finish();
        return true;
      }
      return KeepIfTargetStarts(install) || install.Unrestored.empty();
    case TInstallTransaction::TRecoveryOutcome::Unfinished:
      break;
  }
  ReportUnrestored(install.Unrestored);
  return false;
}

// Every instance of the installation's velanto, one still running from a set-aside file too.
void TForm1::StopTarget() {
  TerminateProcessesRunning(Settings.TargetPath());
  TerminateProcessesRunning(SetAsidePathOf(Settings.UpdaterFolder, Settings.TargetExeName));
}

// The new velanto is started and watched: the install is kept when it runs on (or ends well),
// otherwise the old files go back and the old velanto is started; false then.
bool TForm1::KeepIfTargetStarts(TInstallTransaction& Install) {
  TStartedProgram target = ShellOpen(Settings.TargetPath());
  if (FileExists(Settings.ArchivePath)) DeleteFile(Settings.ArchivePath);
  const bool runs = TargetKeepsRunning(target);
  BitBtn1->SetEnabled(true);
  if (runs) {
    Install.Finish();
    return true;
  }
  Install.RollBack();
  const std::string failed = "La nouvelle version de " + Settings.TargetDisplayName + " n'a pas démarré.";
  if (!Install.Unrestored.empty()) {
    Dialogs().ShowMessage(failed);
    ReportUnrestored(Install.Unrestored);
    return false;
  }
  ShellOpen(Settings.TargetPath());
  Dialogs().ShowMessage(failed + "\rL'ancienne version a été rétablie.");
  return false;
}

void TForm1::ReportInstalled() {
  const std::string& name = Settings.TargetDisplayName;
  std::string text = "La mise à jour de " + name + " est terminée et installée." + "\r" + "\n" + name +
                     " à été redémarré automatiquement.";
  if (!ExtractionQuestions.Ignored.empty()) {
    text += "\r\nCes fichiers n'ont pas été mis à jour :";
    for (const std::string& item : ExtractionQuestions.Ignored) text += "\r\n" + item;
  }
  Dialogs().ShowMessage(text);
}

// A failure of the component itself goes on up, with nothing changed. The component returns
// normally after an Abort, answered by the question or by a failure handler alike.
bool TForm1::StageRelease(TInstallTransaction& Install) {
  ExtractionQuestions.Begin();
  if (!Install.BeginStaging()) return false;
  Staging = &Install;
  try {
    Button3Click(this);
  } catch (...) {
    Staging = nullptr;
    Install.Discard();
    ShellOpen(Settings.TargetPath());
    throw;
  }
  Staging = nullptr;
  if (Xanarc1->RunStatus().Ok() && !Application->Terminated()) return true;
  Install.Discard();
  return false;
}

// The program started must not fail within the watch (the build's TargetWatchMs): dying of a
// signal or an unhandled exception, or ending with a status other than 0, rolls the install back.
bool TForm1::TargetKeepsRunning(TStartedProgram& Target) {
  constexpr unsigned PollMs = 50;
  for (unsigned watched = 0; watched < Settings.TargetWatchMs; watched += PollMs) {
    const TStartedProgram::TState state = Target.State();
    if (state != TStartedProgram::psRunning) return state == TStartedProgram::psEndedWell;
    Application->ProcessMessages();
    SleepMs(PollMs);
  }
  return Target.State() != TStartedProgram::psFailed;
}

void TForm1::ReportNothingChanged() {
  Label1->SetCaption("La mise à jour de " + Settings.TargetDisplayName +
                     " n'a pas pu être installée.\rRien n'a été modifié.");
  BitBtn1->SetEnabled(true);
}

// The install stays unfinished: the window says so, and the next click tries again first.
void TForm1::ReportUnrestored(const std::vector<TUnrestoredFile>& Files) {
  if (Files.empty()) return;
  std::string list;
  for (const TUnrestoredFile& file : Files) list += "\r\n" + file.Path + " : " + file.Reason;
  Dialogs().ShowMessage("Ces fichiers de " + Settings.TargetDisplayName + " n'ont pas pu être rétablis :" + list);
  Label1->SetCaption("La mise à jour de " + Settings.TargetDisplayName +
                     " n'a pas pu être annulée.\rCliquez sur \"Mise à jour\" pour réessayer.");
  BitBtn1->SetEnabled(true);
}

// An install cut short in an earlier run is finished or undone before anything else; an
// archive left by it is stale, since every update downloads its own.
void TForm1::RecoverInterruptedUpdate() {
  FinishEarlierInstall();
  if (FileExists(Settings.ArchivePath)) DeleteFile(Settings.ArchivePath);
}

void TForm1::Button3Click(TObject*) {
  Xanarc1->FileName = Settings.ArchivePath;
  Xanarc1->OpenArchive(fmOpenRead | fmShareDenyWrite);
  Xanarc1->BaseDir = StagingFolderOf(Settings.UpdaterFolder);
  Xanarc1->ExtractFiles("*.*", AllItemsSearchAttr, "");
  Xanarc1->CloseArchive();
}

// Each item's installed file gets its stand-in before the item is written; each staged file starts
// on its way to the disk as soon as it is written, so that the commit's flushes overlap the
// extraction instead of following it.
void TForm1::Xanarc1FileProgress(TObject*, const std::string& FileName, double Progress, TXAProcessOperation,
                                 TXAProgressPhase ProgressPhase, bool&) {
  ProgressBar->SetRange(0, 100);
  ProgressBar->SetPosition(static_cast<int64_t>(Progress));
  if (ProgressPhase == ppStart) ExtractionQuestions.CurrentItem = FileName;
  if (!Staging) return;
  if (ProgressPhase == ppStart) Staging->StandInFor(FileName);
  if (ProgressPhase == ppEnd) BeginFlushFile(Staging->StagingFolder() + FileName);
}
