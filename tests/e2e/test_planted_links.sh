#!/usr/bin/env bash
# Links planted at the updater's own paths, or on the way to a file a journal names, lead to a
# folder (with a file, or empty) or a file outside the installation (under Wine, Unix links).
# Each row: the planted path, whether a journal names a file through it, and what follows the
# start: the update still completes with the link gone, or the journal is refused. Nothing
# outside the installation is ever touched, and the outside folder never gains a file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(e2e_today)"
e2e_publish_archive
outside=$E2E_WORK/outside

#    planted          | to     | journal | then
cases=(
  "maj.staging      | folder | -       | update"
  "maj.staging      | empty  | -       | update"
  "maj.aside        | folder | -       | update"
  "maj.aside        | empty  | -       | update"
  "maj.journal.new  | folder | -       | update"
  "maj.journal.new  | file   | -       | update"
  "maj.journal      | file   | -       | update"
  "maj.aside        | folder | kept    | update"
  "maj.staging      | folder | kept    | update"
  "linked           | folder | added   | refused"
  "linked           | folder | kept    | refused"
)

# A journal of an install cut before its commit that names data.bin (under the folder link
# "linked" when that is the planted path) as a file the release added ("added") or as a replaced
# file whose old copy waits set aside ("kept"). The link at the updater's own path goes first;
# a path through a folder link of the installation refuses the journal.
plant_journal() {
  local planted=$1 kind=$2 path=data.bin replaces=1 crc
  [ "$planted" = linked ] && path=linked/data.bin
  [ "$kind" = added ] && replaces=0
  crc=$(python3 -c 'import zlib; print("%08x" % zlib.crc32(b"not the updater\x27s"))')
  printf 'maj-journal 1\nstate prepared\nfile %s 17 %s %s %s\nend\n' "$replaces" "$crc" "${#path}" "$path" \
    >"$E2E_INSTALL/maj.journal"
}

run_case() {
  local planted=$1 to=$2 journal=$3 then=$4
  e2e_note "a link at $planted to a $to outside, journal $journal: $then"
  rm -rf "$E2E_INSTALL" "$outside" && e2e_install
  mkdir -p "$outside/keep" "$outside/empty" && printf "not the updater's" >"$outside/keep/data.bin"
  case "$to" in
    folder) ln -s "$outside/keep" "$E2E_INSTALL/$planted" ;;
    empty) ln -s "$outside/empty" "$E2E_INSTALL/$planted" ;;
    file) ln -s "$outside/keep/data.bin" "$E2E_INSTALL/$planted" ;;
  esac
  [ "$journal" = - ] || plant_journal "$planted" "$journal"
  e2e_serve || e2e_fail "the update server did not start"
  # Wine opens what a Unix link points at, so the updater cannot remove the link itself there: it
  # stays, no install may go through it and a journal is refused.
  if [ "$E2E_FLAVOUR" = wine ] && [ "$then" = update ]; then
    then=stays
    [ "$journal" = - ] && [ "$planted" != maj.journal ] || then=refused
  fi
  case "$then" in
    update)
      e2e_start_updater
      [ ! -L "$E2E_INSTALL/$planted" ] || e2e_fail "the link at $planted is still there"
      e2e_click_update
      e2e_answer_box "dialog message $E2E_FINAL"
      e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
      cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not replaced"
      ;;
    stays)
      e2e_start_updater
      e2e_click_and_wait_enabled
      e2e_check e2e_log_has "caption Label1 $E2E_NOTHING_CHANGED"
      cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_OLD_TARGET" || e2e_fail "velanto.exe was changed"
      ;;
    refused)
      e2e_launch_updater
      e2e_wait_log_match "^dialog message Ces fichiers de velanto n'ont pas pu être rétablis :.*maj\.journal : Journal de mise à jour illisible\.$" >/dev/null \
        || e2e_fail "the journal was not refused"
      e2e_answer_box ""
      e2e_wait_window '^Mise [^ ]* jour velanto$' >/dev/null || e2e_fail "the updater's window did not appear"
      [ -f "$E2E_INSTALL/maj.journal" ] || e2e_fail "the journal was dropped"
      cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_OLD_TARGET" || e2e_fail "velanto.exe was changed"
      [ ! -e "$E2E_INSTALL/data.bin" ] || e2e_fail "a file was put back from outside"
      ;;
  esac
  e2e_stop
  [ "$(cat "$outside/keep/data.bin" 2>/dev/null)" = "not the updater's" ] && [ "$(ls -A "$outside/keep")" = data.bin ] \
    && [ -d "$outside/empty" ] && [ -z "$(ls -A "$outside/empty")" ] \
    || e2e_fail "the folders outside the installation were touched: $(ls -laR "$outside" 2>&1)"
  rm -f "$E2E_INSTALL/$planted"
}

for row in "${cases[@]}"; do
  IFS='|' read -r planted to journal then <<<"$row"
  run_case $planted $to $journal $then
done
echo "PASS"
