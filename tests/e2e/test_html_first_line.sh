#!/usr/bin/env bash
# A version page that is an HTML page of 300 lines: the date reader's error box, nothing stopped
# or downloaded; the memo's window gets the page once, never a part of it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page '<!DOCTYPE html>'
for i in $(seq 298); do printf '<p>ligne %d</p>\r\n' "$i"; done >>"$E2E_WORK/site/velanto/update-as.html"
e2e_publish_archive
e2e_serve || e2e_fail "the update server did not start"
e2e_start_target
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the target's window did not appear"
e2e_start_updater

e2e_click_update
box="dialog error '<!DOCTYPE html>' n'est pas une date correcte."
e2e_answer_box "$box"
e2e_wait_log "answer mrOk"
sleep 1
! e2e_requested /rv/velanto-as.zip || e2e_fail "the archive was downloaded"
! e2e_log_has "enabled BitBtn1 1" || e2e_fail "the button was enabled again"
[ "$E2E_FLAVOUR" = wine ] || e2e_running "$E2E_TARGET_PID" || e2e_fail "the target was stopped"
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the target was stopped"
e2e_running "$E2E_UPDATER_PID" || e2e_fail "the updater ended"
shown=$(e2e_ui_log | sed -n '/^enabled BitBtn1 0$/,$ s/^shown Memo1 \([0-9]*\) lines$/\1/p' | sort -un | tr '\n' ' ')
[ "$shown" = "300 " ] || e2e_fail "the memo's window showed pages of these line counts: $shown"
echo "PASS"
