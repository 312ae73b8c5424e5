// Shows the updater's window with the real toolkit and sets each status text the window shows;
// prints, for each, whether Label1 as the toolkit measured it stays left of the logo and above
// the progress bar. Exits with the number of texts that do not.
#include <cstdio>
#include <string>
#include <vector>

#include "app/StatusTexts.h"
#include "app/Unit1.h"

namespace {

// Every text of the status line, as the window's handlers write it.
std::vector<std::string> EveryStatusText(const TForm1& Form) {
  const std::string& name = Form.Settings.TargetDisplayName;
  return {Form.Label1->Caption(), "Une autre mise à jour de " + name + " est déjà en cours.",
          MissingTargetText(Form.Settings), NoNewVersionText(Form.Settings),
          "Pas de réponse, essayez de nouveau dans un moment", "Téléchargement des mises à jour " + name + ".",
          "La mise à jour de " + name + " n'a pas pu être vérifiée.\rRien n'a été installé.",
          "Les informations de mise à jour de " + name + " ont expiré.\rRien n'a été installé.",
          "Installation de la mise à jour " + name + ".", "Mise à jour de " + name + " terminée.",
          "La mise à jour de " + name + " n'a pas pu être installée.\rRien n'a été modifié.",
          // A build with an update URL: its largest amounts, its refusals at the check.
          DownloadingText(Form.Settings) + "\r" + DownloadAmountText(int64_t{9999} << 20, int64_t{9999} << 20),
          ServerNotVerifiedText(),
          "Le proxy proxy.entreprise.example:3128 a refusé l'identifiant et le mot de passe donnés.\rRien n'a été "
          "modifié."};
}

}  // namespace

int main() {
  Application->Initialize();
  TForm1* form = Application->CreateForm<TForm1>();
  form->Show();
  Application->ProcessMessages();
  int outside = 0;
  for (const std::string& text : EveryStatusText(*form)) {
    form->Label1->SetCaption(text);
    Application->ProcessMessages();
    const TRealisedControl label = form->Label1->Peer()->Realised();
    const TRealisedControl logo = form->Image1->Peer()->Realised();
    const TRealisedControl bar = form->ProgressBar->Peer()->Realised();
    const bool fits = label.Left + label.Width <= logo.Left && label.Top + label.Height <= bar.Top;
    outside += fits ? 0 : 1;
    std::string shown = text;
    for (size_t at = shown.find('\r'); at != std::string::npos; at = shown.find('\r', at)) shown.replace(at, 1, "\\r");
    std::printf("%s %d,%d %dx%d (logo at x %d, bar at y %d): %s\n", fits ? "fits" : "OUTSIDE", label.Left, label.Top,
                label.Width, label.Height, logo.Left, bar.Top, shown.c_str());
  }
  std::fflush(stdout);
  return outside;
}
