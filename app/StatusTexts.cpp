// The status line's shared texts, written once.
#include "app/StatusTexts.h"

std::string MissingTargetText(const TUpdateSettings& Settings) {
  return "La mise à jour, ne trouve pas le fichier d'origine\r" + Settings.TargetExeName + " sur votre ordinateur.";
}

std::string NoNewVersionText(const TUpdateSettings& Settings) {
  return "Aucune nouvelle version de " + Settings.TargetDisplayName + "\r" + "n'est disponible sur internet.";
}
