#!/usr/bin/env bash
# Two velanto instances run: the updater stops one, the other still holds velanto.exe, which
# therefore cannot be set aside: the whole commit is rolled back and nothing changes.
set -euo pipefail
# Only Windows keeps a running program's file from being replaced.
[ "$2" = wine ] || { echo "a running program holds its file only on Windows"; exit 77; }
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(e2e_today)"
e2e_publish_archive extra.bin=1000
before=$(e2e_install_tree)
e2e_serve || e2e_fail "the update server did not start"
e2e_start_target
e2e_start_target
for i in $(seq $((E2E_TIMEOUT * 10))); do
  [ "$(xdotool search --onlyvisible --name '^velanto 1\.0$' 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
e2e_start_updater

e2e_click_update
e2e_wait_log "caption Label1 $E2E_NOTHING_CHANGED"
e2e_wait_log "enabled BitBtn1 1"
! e2e_log_has "dialog message $E2E_FINAL" || e2e_fail "a rolled back install was told a success"
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "no velanto 1.0 runs"
[ "$(e2e_install_tree)" = "$before" ] || e2e_fail "the installation changed: $(diff <(echo "$before") <(e2e_install_tree))"
echo "PASS"
