#!/usr/bin/env bash
# A slow server: velanto keeps running for the whole download and is stopped only once the
# release has wholly arrived; then the update completes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(e2e_today)"
e2e_publish_archive
e2e_serve --slow /rv/velanto-as.zip || e2e_fail "the update server did not start"
e2e_start_target
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the target's window did not appear"
e2e_start_updater

e2e_click_update
for i in $(seq $((E2E_TIMEOUT * 10))); do
  e2e_requested /rv/velanto-as.zip && break
  sleep 0.1
done
e2e_requested /rv/velanto-as.zip || e2e_fail "the archive was never requested"
sleep 2  # the transfer takes five seconds
! e2e_log_has "caption Label1 Installation de la mise à jour velanto." || e2e_fail "the download was not slow"
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "velanto was stopped during the download"
[ "$E2E_FLAVOUR" = wine ] || e2e_running "$E2E_TARGET_PID" || e2e_fail "velanto was stopped during the download"
e2e_answer_box "dialog message $E2E_FINAL"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not replaced"
echo "PASS"
