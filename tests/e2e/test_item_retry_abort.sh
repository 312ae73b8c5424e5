#!/usr/bin/env bash
# An item that cannot be extracted (its data fails its CRC): Retry asks again about the same
# item, Abort ends the install and changes nothing: no item is installed, the archive and the
# staging folder go, velanto is started again, the button is enabled and no success is told.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_release_with_spoiled_item
before=$(e2e_install_tree)
e2e_serve || e2e_fail "the update server did not start"
e2e_start_target
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the target's window did not appear"
e2e_start_updater

e2e_click_update
question=$(e2e_wait_log_match '^dialog confirm ') || e2e_fail "no failure question"
e2e_answer_box "$question" r 1 3
e2e_wait_log "answer mrRetry"
for i in $(seq $((E2E_TIMEOUT * 10))); do
  [ "$(e2e_ui_log | grep -cxF -- "$question")" -ge 2 ] && break
  sleep 0.1
done
[ "$(e2e_ui_log | grep -cxF -- "$question")" = 2 ] || e2e_fail "Retry did not ask about the item again"
sleep 0.5
e2e_answer_box "$question" a 0 3
e2e_wait_log "enabled BitBtn1 1"

e2e_check e2e_log_in_order "$question" "answer mrRetry" "$question" "answer mrAbort" \
  "caption Label1 $E2E_NOTHING_CHANGED" "enabled BitBtn1 1"
[ "$(e2e_ui_log | grep -c '^dialog confirm ')" = 2 ] || e2e_fail "asked about another item after Abort"
! e2e_log_has "dialog message $E2E_FINAL" || e2e_fail "an aborted install was told a success"
! e2e_log_has "caption Label1 Mise à jour de velanto terminée." || e2e_fail "the install was said done"
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "velanto was not started again"
[ "$(e2e_install_tree)" = "$before" ] || e2e_fail "the installation changed: $(diff <(echo "$before") <(e2e_install_tree))"
e2e_running "$E2E_UPDATER_PID" || e2e_fail "the updater ended"
echo "PASS"
