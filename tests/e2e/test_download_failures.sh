#!/usr/bin/env bash
# The archive's download fails in the network layer, a body cut short included: the download
# error box with the client's text; nothing is installed and velanto is never stopped.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_release_to_cut
# fault given to the server | the download error's text (an extended regex)
cases=(
  "--redirect /rv/velanto-as.zip|HTTP/1\.1 302 Found"
  "--last /velanto/update-as.html|Erreur de socket # [0-9]+\\\\r\\\\n.+"
  "--cut-head /rv/velanto-as.zip|Connexion fermée par le serveur\."
  "--truncate /rv/velanto-as.zip|Connexion fermée avant la fin de la réponse\."
  "--truncate-chunked /rv/velanto-as.zip|Connexion fermée avant la fin de la réponse\."
)
for case in "${cases[@]}"; do
  IFS='|' read -r fault text <<<"$case"
  e2e_download_fails "$fault" "$text"
done
echo "PASS"
