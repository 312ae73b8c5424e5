#!/usr/bin/env bash
# A download that fails outside the network layer (the disk is full while the archive is
# written): the unknown-error box with the failure's message; nothing is installed.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(e2e_today)"
# An archive far larger than the files the updater may write (its window's log stays smaller).
e2e_publish_archive gros.bin=4000000
e2e_serve || e2e_fail "the update server did not start"
# Wine's server keeps the prefix's files: started beforehand, it is not bound by the limit.
[ "$E2E_FLAVOUR" != wine ] || /usr/lib/wine/wineserver -p10
E2E_FILE_LIMIT=512 e2e_start_updater

e2e_click_update
e2e_answer_box "dialog message Erreur inconnue : Stream write error"
e2e_wait_log "caption Label1 $E2E_NOTHING_CHANGED"
e2e_check e2e_log_in_order "caption Label1 Téléchargement des mises à jour velanto." \
  "dialog message Erreur inconnue : Stream write error" "answer mrOk" \
  "caption Label1 $E2E_NOTHING_CHANGED" "enabled BitBtn1 1"
! e2e_log_has "caption Label1 Installation de la mise à jour velanto." || e2e_fail "the installation began"
[ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "the partial archive was left"
! grep -q "^dialog message Erreur durant" <<< "$(e2e_ui_log)" || e2e_fail "reported as a network failure"
e2e_check e2e_requested /rv/velanto-as.zip
echo "PASS"
