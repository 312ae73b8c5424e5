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

std::string DownloadingText(const TUpdateSettings& Settings) {
  return "Téléchargement des mises à jour " + Settings.TargetDisplayName + ".";
}

namespace {

std::string Mebibytes(int64_t Bytes) {
  constexpr int64_t Mebibyte = 1 << 20;
  // Whole mebibytes times ten, plus the remainder's tenths rounded half up. For 13,000,000 bytes:
  // 12 MiB with 417,088 left, (4,170,880 + 524,288) / 1,048,576 = 4, so 124 tenths give "12,4 Mo".
  const int64_t tenths = Bytes / Mebibyte * 10 + (Bytes % Mebibyte * 10 + Mebibyte / 2) / Mebibyte;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " Mo";
}

}  // namespace

std::string DownloadAmountText(int64_t Received, int64_t Total) {
  // ShowDownloadAmount passes the progress bar's maximum as Total, so a Total of 0 or less shows
  // only what arrived.
  return Total > 0 ? Mebibytes(Received) + " sur " + Mebibytes(Total) : Mebibytes(Received);
}
