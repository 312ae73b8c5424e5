#!/usr/bin/env bash
# An item that cannot be extracted, answered Ignore: that item's installed file is kept as it
# was and every other item is installed, as the user chose; the final message names that item.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_release_with_spoiled_item
e2e_serve || e2e_fail "the update server did not start"
e2e_start_updater

e2e_click_update
question=$(e2e_wait_log_match '^dialog confirm ') || e2e_fail "no failure question"
e2e_answer_box "$question" i 2 3
e2e_wait_log "answer mrIgnore"
e2e_answer_box "dialog message $E2E_FINAL\r\nCes fichiers n'ont pas été mis à jour :\r\ndonnees.bin"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"

cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not installed"
cmp -s "$E2E_INSTALL/suite.bin" "$E2E_WORK/stage/suite.bin" || e2e_fail "the item after the ignored one was not installed"
grep -qx "ancien" "$E2E_INSTALL/donnees.bin" || e2e_fail "the ignored item's installed file was changed"
for leftover in maj.staging maj.aside maj.journal velanto-as.zip; do
  [ ! -e "$E2E_INSTALL/$leftover" ] || e2e_fail "$leftover was left"
done
echo "PASS"
