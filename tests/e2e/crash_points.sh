# Sourced by the crash-point tests, after lib.sh: the updater killed at chosen calls of an
# install, each run followed by a start after which the installation must be wholly the old one
# or wholly the new one, byte for byte, with no leftover file.
command -v strace >/dev/null || { echo "strace is not installed (scripts/setup-debian.sh)"; exit 1; }

# The test's release, its old and new installation trees, and the server.
crash_points_setup() {
  e2e_setup "$@"
  e2e_publish_page "$(e2e_today)"
  # velanto.exe and docs/lisez-moi.txt come first; two files replace old ones, two are new.
  e2e_publish_archive data/a.bin=3000 data/b.bin=5000 neu/c.bin=100 d.bin=7000
  mkdir -p "$E2E_INSTALL/data"
  echo "ancien a" >"$E2E_INSTALL/data/a.bin"
  echo "ancien b" >"$E2E_INSTALL/data/b.bin"
  echo "à garder" >"$E2E_INSTALL/garder.txt"
  cp -a "$E2E_INSTALL" "$E2E_WORK/old-install"
  cp -a "$E2E_INSTALL" "$E2E_WORK/new-install"
  unzip -o -q "$E2E_WORK/site/rv/velanto-as.zip" -d "$E2E_WORK/new-install"
  old=$(e2e_install_tree "$E2E_WORK/old-install")
  new=$(e2e_install_tree "$E2E_WORK/new-install")
  e2e_serve || e2e_fail "the update server did not start"
}

# The process whose calls of SYSCALL are counted: the updater natively, and under Wine for its
# writes; for its renames and removals the prefix's wineserver, which makes them (killing it
# ends every program of the prefix).
traced_pid() {
  if [ "$E2E_FLAVOUR" = native ] || [ "$1" = write ]; then echo "$E2E_UPDATER_PID"; return; fi
  local dir pid
  dir=$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
  for pid in $(pgrep '^wineserver'); do
    [ "$(basename "$(readlink "/proc/$pid/cwd")")" = "$dir" ] && { echo "$pid"; return; }
  done
  e2e_fail "no wineserver runs for $WINEPREFIX"
}

stop_everything() {
  kill -9 "$E2E_UPDATER_PID" 2>/dev/null || true
  [ "$E2E_FLAVOUR" != wine ] || /usr/lib/wine/wineserver -k 2>/dev/null || true
  e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
  local pid
  for pid in $(e2e_installed_target_pids); do kill -9 "$pid" 2>/dev/null || true; done
}

# One run killed at the N-th call of SYSCALL; prints "killed" or, when the run got through, "done".
run_killed_at() {
  local syscall=$1 n=$2 outcome=killed i
  rm -rf "$E2E_INSTALL" && cp -a "$E2E_WORK/old-install" "$E2E_INSTALL"
  e2e_start_updater
  local traced
  traced=$(traced_pid "$syscall")
  strace -f -b execve -p "$traced" -o /dev/null -e trace="$syscall" \
    -e inject="$syscall":signal=SIGKILL:when="$n" 2>/dev/null &
  local tracer=$!
  sleep 0.5
  e2e_click_update
  for i in $(seq $((E2E_TIMEOUT * 10))); do
    e2e_running "$E2E_UPDATER_PID" || break
    if e2e_log_has "dialog message $E2E_FINAL" || e2e_log_has "dialog message $E2E_ROLLED_BACK"; then
      outcome=done
      break
    fi
    sleep 0.1
  done
  kill "$tracer" 2>/dev/null || true
  wait "$tracer" 2>/dev/null || true
  stop_everything
  echo "$outcome"
}

check_after_restart() {
  local label=$1 tree
  e2e_start_updater  # what was cut short is settled before the window shows
  stop_everything
  tree=$(e2e_install_tree)
  [ "$tree" = "$old" ] || [ "$tree" = "$new" ] \
    || e2e_fail "$label: neither old nor new: $(diff <(echo "$new") <(echo "$tree"))"
  [ "$tree" = "$new" ] && echo new || echo old
}

# Kills at each "SYSCALL:N,N,..." of PLAN ("SYSCALL:1-": every call, until a run gets through).
crash_points_run() {
  local plan=("$@") entry syscall points ns n killed outcome result runs
  runs=0
  for entry in "${plan[@]}"; do
    syscall=${entry%%:*} points=${entry#*:}
    if [ "$points" = "1-" ]; then points=$(seq -s, 1 200); fi
    IFS=, read -ra ns <<<"$points"
    killed=0
    for n in "${ns[@]}"; do
      outcome=$(run_killed_at "$syscall" "$n")
      result=$(check_after_restart "$syscall #$n")
      runs=$((runs + 1))
      e2e_note "$syscall #$n: $outcome, then $result"
      [ "$outcome" = done ] && break
      killed=$((killed + 1))
    done
    [ "$killed" -gt 0 ] || e2e_fail "no run was killed at a call of $syscall"
  done
  e2e_note "$runs runs"
}
