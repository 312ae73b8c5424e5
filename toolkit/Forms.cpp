// Window and application life cycle: creation, showing, closing, the message loop.
#include "toolkit/Forms.h"

#include <algorithm>

#include "platform/Exception.h"
#include "platform/Files.h"
#include "toolkit/ApplicationDialogs.h"
#include "toolkit/Backend.h"
#include "toolkit/UiLog.h"

// A form uses its own Font rather than its parent's.
TForm::TForm(TComponent* AOwner) : TControl(AOwner) { ParentFont = false; }

TForm::~TForm() = default;

void TForm::Show() {
  if (IBackend* backend = Application->Backend()) backend->Show(*this);
}

void TForm::Close() {
  UiLog::Write("close", "");
  if (IBackend* backend = Application->Backend()) backend->Hide(*this);
  // Only the main form ends the application. Terminate just sets the flag that TApplicationDialogs
  // checks before every dialog.
  if (Application->MainForm == this) Application->Terminate();
}

void TForm::DoCreate() {
  if (!OnCreate) return;
  // A std::exception thrown from OnCreate goes to the failure display instead of leaving DoCreate.
  try {
    OnCreate(this);
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}

void LogRealisedForm(const TForm& Form) {
  std::vector<std::pair<TRealisedControl, const TControl*>> realised;
  // Only the form and controls that have a peer are logged. Sorting by the window's Order is
  // stable, so equal orders keep the form first and then creation order.
  if (Form.Peer()) realised.emplace_back(Form.Peer()->Realised(), &Form);
  for (const TControl* control : Form.Controls())
    if (control->Peer()) realised.emplace_back(control->Peer()->Realised(), control);
  std::stable_sort(realised.begin(), realised.end(),
                   [](const auto& a, const auto& b) { return a.first.Order < b.first.Order; });
  for (const auto& [shown, control] : realised)
    UiLog::Write("realised", control->Name,
                 std::to_string(shown.Left) + "," + std::to_string(shown.Top) + " " + std::to_string(shown.Width) +
                     "x" + std::to_string(shown.Height) + (shown.Visible ? " visible " : " hidden ") + shown.FontName +
                     " " + std::to_string(shown.FontHeight));
}

std::string FailureDisplayText(const std::string& Message) {
  // The byte is read unsigned, so 8-bit characters (128 to 255) get a dot, as '?' (63, above 46)
  // does.
  if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.') return Message + ".";
  return Message;
}

namespace {
// Holds the wrapper that Dialogs() points at while a backend is installed.
std::unique_ptr<TApplicationDialogs> InstalledDialogs;
}

TApplication::TApplication() = default;

TApplication::~TApplication() {
  // Forms, with the peers their controls own, are destroyed before the backend is removed.
  FForms.clear();
  SetBackend(nullptr);
}

void TApplication::Initialize() { SetBackend(CreatePlatformBackend()); }

std::string TApplication::ExeName() const { return ExecutablePath(); }

void TApplication::SetBackend(std::unique_ptr<IBackend> Value) {
  // The console dialogs are put back before the wrapper is destroyed, and the wrapper goes before
  // the backend whose native dialogs it refers to is replaced. So Dialogs() never reaches a
  // destroyed object.
  SetDialogs(nullptr);
  InstalledDialogs.reset();
  FBackend = std::move(Value);
  if (!FBackend) return;
  InstalledDialogs = std::make_unique<TApplicationDialogs>(FBackend->NativeDialogs());
  SetDialogs(InstalledDialogs.get());
}

void TApplication::Run() {
  // Run returns at once without a main form or a backend.
  if (!MainForm || !FBackend) return;
  MainForm->Show();
  FBackend->Run();
}

void TApplication::ProcessMessages() {
  if (FBackend) FBackend->ProcessMessages();
}

void TApplication::Terminate() { FTerminated = true; }

// The message itself, not what(), which would end at a NUL the message carries.
void TApplication::HandleException(const std::exception& E) {
  // An Exception's Message keeps any bytes after a NUL; other exceptions fall back to what().
  const auto* failure = dynamic_cast<const Exception*>(&E);
  Dialogs().ShowError(FailureDisplayText(failure ? failure->Message : std::string(E.what())));
}

namespace {
TApplication TheApplication;
}

TApplication* const Application = &TheApplication;
