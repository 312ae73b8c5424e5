#!/usr/bin/env bash
# An item that cannot be extracted (a folder of the installation has its name): Retry asks
# again about the same item, Abort ends the extraction, the intact item after it is not
# extracted (Ignore would extract it) and the sequence completes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(e2e_today)"
size=$(stat -c %s "$E2E_NEW_TARGET")
e2e_publish_archive donnees.bin=$size suite.bin=$size
mkdir -p "$E2E_INSTALL/donnees.bin"
echo "à garder" >"$E2E_INSTALL/donnees.bin/note.txt"
e2e_serve || e2e_fail "the update server did not start"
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
e2e_wait_log "answer mrAbort"
final="La mise à jour de velanto est terminée et installée.\r\nvelanto à été redémarré automatiquement."
e2e_answer_box "dialog message $final"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"

e2e_check e2e_log_in_order "$question" "answer mrRetry" "$question" "answer mrAbort" \
  "caption Label1 Mise à jour de velanto terminée." "dialog message $final"
[ "$(e2e_ui_log | grep -c '^dialog confirm ')" = 2 ] || e2e_fail "asked about another item after Abort"
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not installed"
[ ! -e "$E2E_INSTALL/suite.bin" ] || e2e_fail "an item after Abort was extracted"
grep -qx "à garder" "$E2E_INSTALL/donnees.bin/note.txt" || e2e_fail "the blocking folder was changed"
echo "PASS"
