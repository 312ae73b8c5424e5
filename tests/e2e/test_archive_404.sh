#!/usr/bin/env bash
# The archive is answered 404: the download error is reported, nothing is installed, velanto
# keeps running all along (it is stopped only once a release has wholly arrived), the empty
# archive is deleted and the button is enabled again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(e2e_today)"
e2e_serve || e2e_fail "the update server did not start"
e2e_start_target
old_target=$E2E_TARGET_PID
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the target's window did not appear"
e2e_start_updater

e2e_click_update
e2e_answer_box "dialog message Erreur durant le téléchargement : HTTP/1.1 404 Not Found"
e2e_wait_log "enabled BitBtn1 1"
e2e_check e2e_log_in_order "enabled BitBtn1 0" "caption Label1 Téléchargement des mises à jour velanto." \
  "dialog message Erreur durant le téléchargement : HTTP/1.1 404 Not Found" "answer mrOk" \
  "caption Label1 $E2E_NOTHING_CHANGED" "enabled BitBtn1 1"
! e2e_log_has "caption Label1 Installation de la mise à jour velanto." || e2e_fail "the installation began"
! grep -q '^dialog error ' <<< "$(e2e_ui_log)" || e2e_fail "an error box was shown"
[ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "the empty archive was left"
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_OLD_TARGET" || e2e_fail "velanto.exe was changed"
[ "$E2E_FLAVOUR" = wine ] || e2e_running "$old_target" || e2e_fail "the target was stopped"
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the target's window is gone"
e2e_running "$E2E_UPDATER_PID" || e2e_fail "the updater ended"
echo "PASS"
