#!/usr/bin/env bash
# A release whose velanto.exe ends at once with status 0, as a launcher does: that is no failure,
# and the release is kept.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
# The shipped watch, within which the launcher must be seen ending however slowly it starts.
E2E_WATCH_MS=""
e2e_setup "$@"

launcher=$E2E_WORK/launcher/velanto.exe
e2e_build_short_target "$launcher" 'int main(void) { return 0; }'
e2e_publish_page "$(e2e_today)"
E2E_NEW_TARGET=$launcher e2e_publish_archive
e2e_serve || e2e_fail "the update server did not start"
e2e_start_updater
e2e_click_update
e2e_answer_box "dialog message $E2E_FINAL"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
! e2e_log_has "dialog message $E2E_ROLLED_BACK" || e2e_fail "a velanto that ended well was rolled back"
cmp -s "$E2E_INSTALL/velanto.exe" "$launcher" || e2e_fail "the release was not kept"
for leftover in maj.staging maj.aside maj.journal velanto-as.zip; do
  [ ! -e "$E2E_INSTALL/$leftover" ] || e2e_fail "$leftover was left"
done
echo "PASS"
