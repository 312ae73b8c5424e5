#!/usr/bin/env bash
# A release that carries the updater's own executable: the running updater is replaced within
# the install (under Windows its held image is set aside), the update completes, and the next
# start, the new updater's, removes the old image.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(e2e_today)"
e2e_publish_archive
# The same program with one byte more after its end: it runs, and shows which file is installed.
{ cat "$E2E_UPDATER"; printf 'x'; } >"$E2E_WORK/stage/maj$E2E_EXE"
chmod 0755 "$E2E_WORK/stage/maj$E2E_EXE"
(cd "$E2E_WORK/stage" && zip -q -0 "$E2E_WORK/site/rv/velanto-as.zip" "maj$E2E_EXE")
e2e_serve || e2e_fail "the update server did not start"
e2e_start_updater
e2e_click_update
e2e_answer_box "dialog message $E2E_FINAL"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not installed"
cmp -s "$E2E_INSTALL/maj$E2E_EXE" "$E2E_WORK/stage/maj$E2E_EXE" || e2e_fail "the updater was not replaced"

e2e_start_updater
for leftover in maj.staging maj.aside maj.journal velanto-as.zip; do
  [ ! -e "$E2E_INSTALL/$leftover" ] || e2e_fail "$leftover was left"
done
echo "PASS"
