#!/usr/bin/env bash
# An updater built with the publisher's key installs a release published by velanto-sign with
# that key, and nothing else. A page signed by another key, without its signature line or with a
# cut one is refused before anything is downloaded; an archive of another release or with a
# flipped byte under the genuine page is refused after the download. Either way the old target
# keeps running, the installation stays as it was and no archive is left. Once the genuine
# release is installed, the next click finds no new version.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_signed_setup "$@"

site=$E2E_WORK/site
archive=$site/rv/velanto-as.zip
page=$site/velanto/update-as.html
other_key=$E2E_WORK/other-key.pem
openssl genpkey -algorithm ed25519 -out "$other_key" 2>/dev/null
refused="caption Label1 La mise à jour de velanto n'a pas pu être vérifiée.\rRien n'a été installé."
e2e_stage_release "$E2E_WORK/release-1.0" "$E2E_OLD_TARGET" '2 days ago'
e2e_stage_release "$E2E_WORK/release-2.0" "$E2E_NEW_TARGET" 'today 00:00:02'
e2e_publish_signed "$E2E_WORK/release-1.0" "$E2E_WORK/site-1.0"

e2e_publish_signed "$E2E_WORK/release-2.0"
e2e_start_with_target 1.0

# Publishes the genuine release, spoils the site with the given command, clicks and checks.
refused_cases=0
expect_refused() {
  local name=$1 when=$2; shift 2
  e2e_publish_signed "$E2E_WORK/release-2.0"
  "$@"
  local running
  running=$(e2e_target_identity)
  : >"$E2E_WORK/requests.log"
  e2e_click_and_wait_enabled
  refused_cases=$((refused_cases + 1))
  [ "$(e2e_log_count "$refused")" = "$refused_cases" ] || e2e_fail "$name: no refusal shown"
  ! e2e_log_has "caption Label1 Installation de la mise à jour velanto." || e2e_fail "$name: the installation began"
  [ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "$name: the archive was left"
  [ "$(e2e_install_tree)" = "$E2E_INSTALLED" ] || e2e_fail "$name: the installation changed"
  [ "$(e2e_target_identity)" = "$running" ] || e2e_fail "$name: the target was stopped"
  if [ "$when" = before-download ]; then
    ! e2e_requested /rv/velanto-as.zip || e2e_fail "$name: the archive was downloaded"
  else
    e2e_requested /rv/velanto-as.zip || e2e_fail "$name: the archive was not downloaded"
  fi
  e2e_note "$name: refused"
}

flip_archive_byte() {
  python3 -c 'import sys; p = sys.argv[1]; b = bytearray(open(p, "rb").read()); b[len(b) // 2] ^= 0x40; open(p, "wb").write(b)' "$archive"
}
expect_refused "a page signed by another key" before-download e2e_publish_signed "$E2E_WORK/release-2.0" "$site" "$other_key"
expect_refused "a page without its signature line" before-download sed -i '$d' "$page"
expect_refused "a cut signature" before-download truncate -s -3 "$page"
# Brought to the signed length, so that the digest refuses it (a longer body is the endless test's).
other_release_archive() {
  python3 -c 'import sys; a, b = sys.argv[1:]; n = len(open(b, "rb").read()); d = open(a, "rb").read(); open(b, "wb").write((d + bytes(n))[:n])' \
    "$E2E_WORK/site-1.0/rv/velanto-as.zip" "$archive"
}
expect_refused "an archive of another release" after-download other_release_archive
expect_refused "one flipped archive byte" after-download flip_archive_byte

e2e_publish_signed "$E2E_WORK/release-2.0"
e2e_click_update
final="La mise à jour de velanto est terminée et installée.\r\nvelanto à été redémarré automatiquement."
e2e_wait_log "dialog message $final"
e2e_wait_window '^velanto 2\.0$' >/dev/null || e2e_fail "the new target's window did not appear"
e2e_answer_box "dialog message $final"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
diff -r "$E2E_WORK/release-2.0/docs" "$E2E_INSTALL/docs" || e2e_fail "docs/ not installed"
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "the signed release was not installed"
[ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "the archive was not deleted"

# The installed velanto.exe carries the page's date: the next click finds nothing newer.
e2e_start_updater
: >"$E2E_WORK/requests.log"
e2e_click_and_wait_enabled
e2e_log_has "caption Label1 Aucune nouvelle version de velanto\rn'est disponible sur internet." \
  || e2e_fail "the second click did not say no new version"
! e2e_requested /rv/velanto-as.zip || e2e_fail "the second click downloaded the release again"
echo "PASS"
