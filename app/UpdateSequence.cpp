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

  Label1->SetCaption("Téléchargement des mises à jour " + name + ".");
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

  KillProcessByName(Settings.TargetExeName);
  Label1->SetCaption("Installation de la mise à jour " + name + ".");
  SleepMs(StepPauseMs);
  TInstallTransaction install(Settings.UpdaterFolder);
  if (!StageRelease(install) || install.Commit() != TInstallTransaction::TCommitOutcome::Committed) {
    ReportUnrestored(install.Unrestored);
    ShellOpen(Settings.TargetPath());
    DeleteFile(Settings.ArchivePath);
    ReportNothingChanged();
    return;
  }
  Label1->SetCaption("Mise à jour de " + name + " terminée.");
  SleepMs(StepPauseMs);
  ShellOpen(Settings.TargetPath());
  if (FileExists(Settings.ArchivePath)) DeleteFile(Settings.ArchivePath);
  if (!TargetKeepsRunning()) {
    install.RollBack();
    ReportUnrestored(install.Unrestored);
    ShellOpen(Settings.TargetPath());
    BitBtn1->SetEnabled(true);
    Dialogs().ShowMessage("La nouvelle version de " + name + " n'a pas démarré.\rL'ancienne version a été rétablie.");
    Close();
    return;
  }
  install.Finish();
  BitBtn1->SetEnabled(true);
  Dialogs().ShowMessage("La mise à jour de " + name + " est terminée et installée." + "\r" + "\n" + name +
                        " à été redémarré automatiquement.");
  Close();
}

// Extracts the release into the staging folder; false when the user ended it (Abort, or the
// window closed). A failure of the component itself goes on up, with nothing changed.
bool TForm1::StageRelease(TInstallTransaction& Install) {
  ExtractionQuestions.Aborted = false;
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
  if (!ExtractionQuestions.Aborted && !Application->Terminated()) return true;
  Install.Discard();
  return false;
}

// The new program must be seen running for the whole watch, the window staying responsive.
bool TForm1::TargetKeepsRunning() {
  constexpr unsigned WatchMs = 5000, PollMs = 50;
  for (unsigned watched = 0; watched < WatchMs; watched += PollMs) {
    if (!ProcessByNameRuns(Settings.TargetExeName)) return false;
    Application->ProcessMessages();
    SleepMs(PollMs);
  }
  return ProcessByNameRuns(Settings.TargetExeName);
}

void TForm1::ReportNothingChanged() {
  Label1->SetCaption("La mise à jour de " + Settings.TargetDisplayName +
                     " n'a pas pu être installée.\rRien n'a été modifié.");
  BitBtn1->SetEnabled(true);
}

void TForm1::ReportUnrestored(const std::vector<std::string>& Files) {
  if (Files.empty()) return;
  std::string list;
  for (const std::string& file : Files) list += "\r\n" + file;
  Dialogs().ShowMessage("Ces fichiers de " + Settings.TargetDisplayName + " n'ont pas pu être rétablis :" + list);
}

// An install cut short in an earlier run is finished or undone before anything else; an
// archive left by it is stale, since every update downloads its own.
void TForm1::RecoverInterruptedUpdate() {
  ReportUnrestored(RecoverInterruptedInstall(Settings.UpdaterFolder));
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
  if (!Staging) return;
  if (ProgressPhase == ppStart) Staging->StandInFor(FileName);
  if (ProgressPhase == ppEnd) BeginFlushFile(Staging->StagingFolder() + FileName);
}
