#!/usr/bin/env bash
# A release older than the target: the no-newer-release text and the button enabled again;
# nothing stopped, downloaded or started.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(LC_ALL=$E2E_LOCALE date -d '10 days ago' +%x)"
e2e_publish_archive
e2e_serve || e2e_fail "the update server did not start"
e2e_start_target
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the target's window did not appear"
e2e_start_updater

e2e_click_update
e2e_wait_log "enabled BitBtn1 1"
sleep 1
e2e_check e2e_log_in_order "enabled BitBtn1 0" \
  "caption Label1 Aucune nouvelle version de velanto\rn'est disponible sur internet." "enabled BitBtn1 1"
e2e_check e2e_requested /velanto/update-as.html
! e2e_requested /rv/velanto-as.zip || e2e_fail "the archive was downloaded"
! e2e_log_has "caption Label1 Téléchargement des mises à jour velanto." || e2e_fail "the download began"
[ "$E2E_FLAVOUR" = wine ] || e2e_running "$E2E_TARGET_PID" || e2e_fail "the target was stopped"
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the target was stopped"
[ "$(xdotool search --name '^velanto ' | wc -l)" = 1 ] || e2e_fail "a target was started"
[ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "an archive file was created"
e2e_running "$E2E_UPDATER_PID" || e2e_fail "the updater ended"
echo "PASS"
