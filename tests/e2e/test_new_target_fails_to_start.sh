#!/usr/bin/env bash
# A release whose velanto.exe ends as soon as it starts: the previous files are put back, the
# previous velanto is started, the box says so in place of the final message, and the updater
# then ends as after it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
# The shipped watch, which must see the new velanto end however slowly it starts.
E2E_WATCH_MS=""
e2e_setup "$@"

e2e_publish_failing_release
before=$(e2e_install_tree)
e2e_serve || e2e_fail "the update server did not start"
e2e_start_target
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the target's window did not appear"
e2e_start_updater

e2e_click_update
e2e_wait_log "dialog message $E2E_ROLLED_BACK"
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the previous velanto was not started"
[ "$(e2e_install_tree)" = "$before" ] || e2e_fail "the installation was not put back: $(diff <(echo "$before") <(e2e_install_tree))"
e2e_answer_box "dialog message $E2E_ROLLED_BACK"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
e2e_check e2e_log_in_order "caption Label1 Mise à jour de velanto terminée." "enabled BitBtn1 1" \
  "dialog message $E2E_ROLLED_BACK" "answer mrOk" "close"
! e2e_log_has "dialog message $E2E_FINAL" || e2e_fail "the final message was shown"
echo "PASS"
