// The updater's window: its controls, their layout and texts, and the transfer progress.
#include "app/Unit1.h"

#include <cmath>

#include "app/DialogQuestions.h"
#include "app/StatusTexts.h"
#include "app/resources/Pictures.h"

// Delegates with the running program's path, so the settings come from the updater's own folder.
TForm1::TForm1(TComponent* AOwner) : TForm1(AOwner, Application->ExeName()) {}

TForm1::TForm1(TComponent* AOwner, const std::string& AExecutablePath)
    : TForm(AOwner), ExtractionQuestions(DialogQuestions()), ExecutablePath(AExecutablePath) {
  Name = "Form1";
  // CreateControls must come first: it hooks OnCreate last, so DoCreate runs FormCreate with every
  // control already made.
  CreateControls();
  DoCreate();
}

namespace {

template <class T>
T* Place(T* Control, int Left, int Top, int Width, int Height, const std::string& Caption) {
  // Bounds and caption are set together and the same pointer comes back, so each control is made,
  // placed and captioned in one statement.
  Control->SetBounds(Left, Top, Width, Height);
  Control->SetCaption(Caption);
  return Control;
}

// A cut download is kept and resumed; a signed build checks the whole against its signed length
// and digest, so a Last-Modified date is enough to resume on there.
void ResumeDownloads(TIdHTTP& Http, const TUpdateSettings& Settings) {
  Http.ResumeFolder = Settings.ResumeFolder;
  Http.ResumeOnWeakValidator = !Settings.ReleasePublicKey.empty();
  Http.ReadTimeout = 30000;
  Http.RetryMaximum = 3;
}

}  // namespace

void TForm1::CreateControls() {
  SetBounds(283, 110, 390, 153);
  SetCaption("Mise à jour");
  Position = poDesktopCenter;
  Color = clBtnFace;
  Font = TFont{"MS Sans Serif", -11, clWindowText, DefaultCharset, {}};

  BitBtn1 = Place(Add<TBitBtn>("BitBtn1"), 8, 96, 169, 25, "Mise à jour");
  BitBtn1->TabOrder = 0;
  BitBtn1->ShowHint = true;
  BitBtn1->ParentShowHint = false;
  BitBtn1->Glyph = pictures::UpdateGlyphs();
  BitBtn1->NumGlyphs = 2;
  BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };

  BitBtn2 = Place(Add<TBitBtn>("BitBtn2"), 200, 96, 169, 25, "Quitter");
  BitBtn2->TabOrder = 1;
  BitBtn2->Glyph = pictures::QuitGlyph();
  BitBtn2->OnClick = [this](TObject* Sender) { BitBtn2Click(Sender); };

  // The bar's range is set per transfer by IdHTTP1WorkBegin and per file by Xanarc1FileProgress.
  ProgressBar = Place(Add<TProgressBar>("ProgressBar"), 8, 72, 361, 17, "");
  ProgressBar->TabOrder = 2;

  IdHTTP1 = Add<TIdHTTP>("IdHTTP1");
  IdHTTP1->Accept = "text/html, */*";
  IdHTTP1->ContentType = "text/html";
  IdHTTP1->UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
  IdHTTP1->OnWorkBegin = [this](TObject* S, TWorkMode M, int64_t N) { IdHTTP1WorkBegin(S, M, N); };
  IdHTTP1->OnWork = [this](TObject* S, TWorkMode M, int64_t N) { IdHTTP1Work(S, M, N); };
  IdHTTP1->OnWorkEnd = [this](TObject* S, TWorkMode M) { IdHTTP1WorkEnd(S, M); };

  IdAntiFreeze1 = Add<TIdAntiFreeze>("IdAntiFreeze1");
  // While a transfer blocks, the window's messages keep flowing, and the transfer can ask whether
  // the application is ending.
  IdAntiFreeze1->OnPump = [] { Application->ProcessMessages(); };
  IdAntiFreeze1->OnQueryEnd = [] { return Application->Terminated(); };

  // The status line breaks between words before the logo, and has room for three lines above
  // the progress bar: a long first line, as when the release information has expired, would
  // otherwise run into the logo. The bar and the buttons lie lower for it, in the window's size.
  Label1 = Place(Add<TLabel>("Label1"), 10, 28, 306, 13, "");
  Label1->WordWrap = true;

  Label2 = Place(Add<TLabel>("Label2"), 8, 6, 100, 20, "Mise à jour ");
  Label2->ParentFont = false;
  Label2->Font = TFont{"Verdana", -17, clOlive, DefaultCharset, {}};

  // Memo1, Button2, Label3, Button3 and Button5 stay hidden; BitBtn1Click calls the click handlers
  // of Button5, Button2 and Button3 directly as steps of the update.
  Memo1 = Place(Add<TMemo>("Memo1"), 8, 136, 265, 89, "");
  Memo1->Lines().Add("Memo1");
  Memo1->TabOrder = 3;
  Memo1->SetVisible(false);

  Button2 = Place(Add<TButton>("Button2"), 16, 192, 105, 25, "Voir date de l'exe");
  Button2->TabOrder = 5;
  Button2->SetVisible(false);
  Button2->OnClick = [this](TObject* Sender) { Button2Click(Sender); };

  Label3 = Place(Add<TLabel>("Label3"), 8, 120, 32, 13, "Label3");
  Label3->SetVisible(false);

  XPManifest1 = Add<TXPManifest>("XPManifest1");

  Image1 = Place(Add<TImage>("Image1"), 320, 0, 49, 57, "");
  Image1->Picture = pictures::Logo();
  Image1->Transparent = true;

  Xanarc1 = Add<TXanarc>("Xanarc1");
  // Damaged items are not extracted.
  Xanarc1->ExtractCorruptedFiles = false;
  Xanarc1->SetCompressionLevel(clFastest);
  Xanarc1->SetCompressionMode(1);
  Xanarc1->SetSpanningMode(smNone);
  Xanarc1->SpanningOptions.AdvancedNaming = true;
  Xanarc1->SpanningOptions.VolumeSize = vsAutoDetect;
  Xanarc1->Options.FlushBuffers = true;
  Xanarc1->Options.OEMFileNames = true;
  Xanarc1->SetInMemory(false);
  Xanarc1->Zip64Mode = zmDisabled;
  // The shared questions object records which items were given up; ReportInstalled lists them
  // after the install.
  Xanarc1->SetQuestions(ExtractionQuestions);
  Xanarc1->OnFileProgress = [this](TObject* S, const std::string& F, double P, TXAProcessOperation O,
                                   TXAProgressPhase Ph, bool& C) { Xanarc1FileProgress(S, F, P, O, Ph, C); };

  Button3 = Place(Add<TButton>("Button3"), 288, 152, 75, 25, "Button3");
  Button3->TabOrder = 6;
  Button3->SetVisible(false);
  Button3->OnClick = [this](TObject* Sender) { Button3Click(Sender); };

  Button5 = Place(Add<TButton>("Button5"), 128, 160, 75, 25, "html");
  Button5->TabOrder = 7;
  Button5->SetVisible(false);
  Button5->OnClick = [this](TObject* Sender) { Button5Click(Sender); };

  // Every control left with ParentFont takes the form's font; Label2 has turned it off and keeps
  // its Verdana.
  for (TControl* control : Controls())
    if (control->ParentFont) control->Font = Font;

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TForm1::FormCreate(TObject*) {
  // The settings are formed only here, once the controls exist, from the path given to the
  // constructor; every later step reads them.
  Settings = MakeUpdateSettings(ExecutablePath);
  IdHTTP1->RootCertFile = Settings.Site.RootCertFile;
  // Redirects and the system proxy are used only by a build with an update URL, which also resumes
  // cut downloads.
  IdHTTP1->HandleRedirects = Settings.Site.FromUpdateUrl;
  IdHTTP1->UseSystemProxy = Settings.Site.FromUpdateUrl;
  if (Settings.Site.FromUpdateUrl) ResumeDownloads(*IdHTTP1, Settings);
  const std::string& name = Settings.TargetDisplayName;
  SetCaption("Mise à jour " + name);
  // Label2's caption ends in a space, so the name follows it: "Mise à jour velanto".
  Label2->SetCaption(Label2->Caption() + name);
  BitBtn1->SetHint("Recherchez maintenant une nouvelle version de " + name);
  Label1->SetCaption("Pour rechercher une nouvelle version de " + name + "\r" +
                     "Veuillez cliquer sur le bouton \"Mise à jour\".");
  InstallationHeld = TFolderLock::TryHold(Settings.UpdaterFolder);
  // Without the folder lock the window only disables the button and skips recovery, so it never
  // settles another updater's install that is under way.
  if (!InstallationHeld) return GiveWayToTheOtherUpdater();
  RecoverInterruptedUpdate();
}

void TForm1::GiveWayToTheOtherUpdater() {
  Label1->SetCaption("Une autre mise à jour de " + Settings.TargetDisplayName + " est déjà en cours.");
  BitBtn1->SetEnabled(false);
}

void TForm1::BitBtn2Click(TObject*) { Close(); }

void TForm1::IdHTTP1WorkBegin(TObject*, TWorkMode AWorkMode, int64_t AWorkCountMax) {
  if (AWorkMode != wmRead) return;
  // The bar's maximum is the expected length; ShowDownloadAmount reads it back as the total.
  ProgressBar->SetRange(0, AWorkCountMax);
  ProgressBar->SetPosition(0);
  ShowDownloadAmount(0);
  TransferStartTime = Clock();
  // Messages are pumped once so that the reset bar and text show before the body arrives.
  Application->ProcessMessages();
}

void TForm1::IdHTTP1Work(TObject*, TWorkMode AWorkMode, int64_t AWorkCount) {
  if (AWorkMode != wmRead) return;
  ProgressBar->SetPosition(AWorkCount);
  ShowDownloadAmount(AWorkCount);
  // Clock returns days, so multiplying by 86400 gives seconds; fabs keeps a clock set back
  // positive. Half a second in, 0.5 truncates to 0 and no messages are pumped; from the first
  // whole second on, every call pumps them.
  const auto wholeSeconds = static_cast<int64_t>(std::fabs(Clock() - TransferStartTime) * 86400);
  if (wholeSeconds != 0) Application->ProcessMessages();
}

// The bar goes back to empty whenever a transfer ends, whatever its mode.
void TForm1::IdHTTP1WorkEnd(TObject*, TWorkMode) { ProgressBar->SetPosition(0); }

// A build with an update URL says under the download's status how much has come of how much;
// only while the status line says the archive is downloading, never during the version check.
void TForm1::ShowDownloadAmount(int64_t Received) {
  if (!Settings.Site.FromUpdateUrl) return;
  const std::string downloading = DownloadingText(Settings);
  // A prefix match: once the amount is appended, the caption still starts with the downloading
  // text, so later calls keep updating it, while any other status stops them.
  if (Label1->Caption().compare(0, downloading.size(), downloading) != 0) return;
  const std::string text = downloading + "\r" + DownloadAmountText(Received, ProgressBar->Max());
  // The label is set only when the text changed, so progress within the same tenth does not redraw
  // it.
  if (text != Label1->Caption()) Label1->SetCaption(text);
}
