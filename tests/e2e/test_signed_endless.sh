#!/usr/bin/env bash
# Endless data: the genuine signed release followed by junk without end, ended by close, chunked,
# or announced as 10^12 bytes. The download stops at the signed length and fails, nothing past
# the length and one buffer reaches the disk (a file size limit there would turn the failure into
# another text), nothing is installed, no archive stays and velanto keeps running.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_signed_setup "$@"

e2e_stage_release "$E2E_WORK/release-2.0" "$E2E_NEW_TARGET" 'today 00:00:02'
e2e_publish_signed "$E2E_WORK/release-2.0"
length=$(stat -c %s "$E2E_WORK/site/rv/velanto-as.zip")
E2E_FILE_LIMIT=$(( (length + 1048576) / 1024 ))
installed=$(e2e_install_tree)
download='dialog message Erreur durant le téléchargement : '

for mode in close chunked length; do
  e2e_serve "--endless-$mode" /rv/velanto-as.zip || e2e_fail "the update server did not start"
  [ -n "$(e2e_target_identity)" ] || e2e_start_target
  e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "$mode: velanto 1.0 did not start"
  running=$(e2e_target_identity)
  e2e_start_updater
  e2e_click_update
  shown=$(e2e_wait_log_match "^dialog message ") || e2e_fail "$mode: no box"
  [ "$shown" = "${download}Réponse HTTP trop longue : plus de $length octets." ] || e2e_fail "$mode: $shown"
  e2e_answer_box "$shown"
  e2e_wait_log "caption Label1 $E2E_NOTHING_CHANGED"
  ! e2e_log_has "caption Label1 Installation de la mise à jour velanto." || e2e_fail "$mode: the installation began"
  [ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "$mode: the archive was left"
  [ "$(e2e_install_tree)" = "$installed" ] || e2e_fail "$mode: the installation changed"
  [ "$(e2e_target_identity)" = "$running" ] || e2e_fail "$mode: velanto was stopped"
  e2e_note "$mode: refused after $(grep '^SENT' "$E2E_WORK/requests.log" || echo '?') bytes sent for $length signed"
  e2e_stop
done
echo "PASS"
