#!/usr/bin/env bash
# Another installation's velanto (same name, another folder) runs beside two instances of this
# installation's: the update stops both of these and nothing else, and the watch of the restarted
# velanto follows the program it started, not any velanto: a release whose velanto fails is rolled
# back, the good release after it is installed, and the other velanto runs on throughout.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

# How many windows of velanto VERSION show (under Wine the processes are seen through them).
windows_of() { xdotool search --onlyvisible --name "^velanto ${1//./\\.}\$" 2>/dev/null | wc -l; }
wait_windows() {
  local i
  for i in $(seq $((E2E_TIMEOUT * 10))); do
    [ "$(windows_of "$1")" -eq "$2" ] && return 0
    sleep 0.1
  done
  e2e_fail "not $2 windows of velanto $1 but $(windows_of "$1")"
}
other_runs() { if [ "$E2E_FLAVOUR" = wine ]; then [ "$(windows_of 1.0)" -ge 1 ]; else e2e_running "$other_pid"; fi; }

mkdir -p "$E2E_WORK/other"
cp "$E2E_OLD_TARGET" "$E2E_WORK/other/velanto.exe"
install=$E2E_INSTALL
E2E_INSTALL=$E2E_WORK/other e2e_start_target
other_pid=$E2E_TARGET_PID
E2E_INSTALL=$install
e2e_start_target
e2e_start_target
wait_windows 1.0 3
ours=$(e2e_installed_target_pids | sort | tr '\n' ' ')

e2e_note "a release whose velanto fails at start"
e2e_publish_failing_release
before=$(e2e_install_tree)
e2e_serve || e2e_fail "the update server did not start"
e2e_start_updater
e2e_click_update
e2e_answer_box "dialog message $E2E_ROLLED_BACK"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
! e2e_log_has "dialog message $E2E_FINAL" || e2e_fail "a failing release was kept"
[ "$(e2e_install_tree)" = "$before" ] || e2e_fail "the installation was not put back: $(diff <(echo "$before") <(e2e_install_tree))"
other_runs || e2e_fail "the other installation's velanto was stopped"
wait_windows 1.0 2  # the other one and the old velanto started again
if [ "$E2E_FLAVOUR" = native ]; then
  for pid in $ours; do ! e2e_running "$pid" || e2e_fail "velanto $pid of the installation was not stopped"; done
fi

e2e_note "the good release"
e2e_publish_archive extra.bin=1000
e2e_start_updater
e2e_click_update
e2e_answer_box "dialog message $E2E_FINAL"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not installed"
wait_windows 2.0 1
wait_windows 1.0 1
other_runs || e2e_fail "the other installation's velanto was stopped"
echo "PASS"
