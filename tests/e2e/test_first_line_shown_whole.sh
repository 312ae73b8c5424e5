#!/usr/bin/env bash
# The date reader's error box for a first line it cannot read shows that line: a NUL in it
# does not end the text, and a line of 300 KB without a break gives a box that fits on the
# screen (wrapped, cut with "…") instead of ending the updater.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_archive
page=$E2E_WORK/site/velanto/update-as.html
mkdir -p "${page%/*}"
for first in nul huge; do
  # The first line, and the window log's line for its box (a file: the long one is past the
  # system's limit for one argument).
  if [ "$first" = nul ]; then
    printf "ab\\0cd\r\n<html></html>\r\n" >"$page"
    printf '%s\n' "dialog error 'ab\\0cd' n'est pas une date correcte." >"$E2E_WORK/box"
  else
    { head -c 300000 /dev/zero | tr '\0' x; printf '\r\n<html></html>\r\n'; } >"$page"
    { printf "dialog error '"; head -c 300000 /dev/zero | tr '\0' x; printf "' n'est pas une date correcte.\n"; } \
      >"$E2E_WORK/box"
  fi
  e2e_serve || e2e_fail "the update server did not start"
  e2e_start_updater
  e2e_click_update
  for i in $(seq $((E2E_TIMEOUT * 10))); do
    grep -qxFf "$E2E_WORK/box" "$E2E_WORK/ui.log" && break
    sleep 0.1
  done
  grep -qxFf "$E2E_WORK/box" "$E2E_WORK/ui.log" || e2e_fail "$first: the box does not show the whole line"
  shown=$(e2e_wait_window '^Mise [^ ]* jour$') || e2e_fail "no error box"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$shown")"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] \
    || e2e_fail "$first: the box ${WIDTH}x${HEIGHT}+$X+$Y does not fit the 1024x768 screen"
  e2e_answer_box ""
  e2e_wait_log "answer mrOk"
  sleep 0.5
  e2e_running "$E2E_UPDATER_PID" || e2e_fail "the updater ended"
  e2e_stop
done
echo "PASS"
