// The status line's shared texts, written once.
#include "app/StatusTexts.h"

std::string MissingTargetText(const TUpdateSettings& Settings) {
  return "La mise à jour, ne trouve pas le fichier d'origine\r" + Settings.TargetExeName + " sur votre ordinateur.";
}

std::string NoNewVersionText(const TUpdateSettings& Settings) {
  return "Aucune nouvelle version de " + Settings.TargetDisplayName + "\r" + "n'est disponible sur internet.";
}

std::string ServerNotVerifiedText() {
  return "L'identité du serveur de mise à jour n'a pas pu être vérifiée.\rRien n'a été modifié.";
}
