#!/usr/bin/env bash
# The archive's download fails in the network layer: the download error box with the client's
# text, then the installation starts on what arrived. Nothing arrived after a redirect, a
# refused connection or a reply head cut short: the empty file is an invalid archive.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_release_to_cut
# fault given to the server | the download error's text (an extended regex) | nothing arrived
cases=(
  "--redirect /rv/velanto-as.zip|HTTP/1\.1 302 Found|yes"
  "--last /velanto/update-as.html|Erreur de socket # [0-9]+\\\\r\\\\n.+|yes"
  "--cut-head /rv/velanto-as.zip|Connexion fermée par le serveur\.|yes"
)
for case in "${cases[@]}"; do
  IFS='|' read -r fault text empty <<<"$case"
  e2e_download_fails "$fault" "$text" "$empty"
done
echo "PASS"
