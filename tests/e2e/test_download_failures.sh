#!/usr/bin/env bash
# The archive's download fails in the network layer: the download error box with the client's
# text, then the installation starts on what arrived. Nothing arrived after a redirect, a
# refused connection or a reply head cut short: the empty file is an invalid archive. A body
# cut by a socket error leaves the part that arrived, which is installed.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

download='dialog message Erreur durant le téléchargement : '
invalid="dialog error Invalid archive file. - Native error: 00035."
install="caption Label1 Installation de la mise à jour velanto."
e2e_publish_page "$(e2e_today)"
size=$(stat -c %s "$E2E_NEW_TARGET")
e2e_publish_archive donnees.bin=$size

# fault given to the server | the download error's text (an extended regex) | nothing arrived
cases=(
  "--redirect /rv/velanto-as.zip|HTTP/1\.1 302 Found|yes"
  "--last /velanto/update-as.html|Erreur de socket # [0-9]+\\\\r\\\\n.+|yes"
  "--cut-head /rv/velanto-as.zip|Connexion fermée par le serveur\.|yes"
  "--reset /rv/velanto-as.zip|Erreur de socket # [0-9]+\\\\r\\\\n.+|no"
)
for case in "${cases[@]}"; do
  IFS='|' read -r fault text empty <<<"$case"
  e2e_note "$fault"
  # shellcheck disable=SC2086
  e2e_serve $fault || e2e_fail "the update server did not start"
  e2e_start_updater
  e2e_click_update
  shown=$(e2e_wait_log_match "^$download") || e2e_fail "$fault: no download error"
  [[ "${shown#"$download"}" =~ ^$text$ ]] || e2e_fail "$fault: unexpected download error: $shown"
  e2e_answer_box "$shown"
  e2e_wait_log "$install"
  e2e_check e2e_log_in_order "caption Label1 Téléchargement des mises à jour velanto." "$shown" "answer mrOk" "$install"
  if [ "$empty" = yes ]; then
    e2e_wait_log "$invalid"
    [ -f "$E2E_INSTALL/velanto-as.zip" ] && [ ! -s "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "$fault: no empty archive"
  else
    # velanto.exe lies wholly before the cut.
    for i in $(seq $((E2E_TIMEOUT * 10))); do
      cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" && break
      sleep 0.1
    done
    cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "$fault: what arrived was not installed"
    ! e2e_log_has "$invalid" || e2e_fail "$fault: what arrived was lost"
  fi
  e2e_stop
done
echo "PASS"
