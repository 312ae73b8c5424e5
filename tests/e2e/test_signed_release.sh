#!/usr/bin/env bash
# An updater built with the publisher's key installs a release signed by it (the signature made
# by OpenSSL) and nothing else: a flipped archive byte, a missing signature, one by another key
# and a truncated one each leave the installation as it was, start the old target again, delete
# the archive, say so and enable the button again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
command -v openssl >/dev/null || { echo "openssl is not installed"; exit 77; }
publisher_key=$E2E_SOURCE/tests/fixtures/signing/publisher-test-key.pem
E2E_RELEASE_KEY=$(e2e_public_key_hex "$publisher_key")
E2E_UPDATER_DIR=e2e-signed-updater
e2e_setup "$@"

archive=$E2E_WORK/site/rv/velanto-as.zip
other_key=$E2E_WORK/other-key.pem
openssl genpkey -algorithm ed25519 -out "$other_key" 2>/dev/null
refused="caption Label1 La mise à jour de velanto n'a pas pu être vérifiée.\rRien n'a été installé."

sign_with() { openssl pkeyutl -sign -rawin -inkey "$1" -in "$archive" -out "$archive.sig"; }
flip_archive_byte() {
  python3 -c 'import sys; p = sys.argv[1]; b = bytearray(open(p, "rb").read()); b[len(b) // 2] ^= 0x40; open(p, "wb").write(b)' "$archive"
}
installed_files() { (cd "$E2E_INSTALL" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
log_count() { e2e_ui_log | grep -cxF -- "$1" || true; }

e2e_publish_page "$(e2e_today)"
e2e_serve || e2e_fail "the update server did not start"
e2e_start_target
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the old target's window did not appear"
e2e_start_updater
installed=$(installed_files)

# Each spoiled release: publish and sign it, spoil it with the given command, click, check.
refused_cases=0
expect_refused() {
  local name=$1; shift
  e2e_publish_archive
  sign_with "$publisher_key"
  "$@"
  local old_pids enabled
  old_pids=$(e2e_installed_target_pids)
  enabled=$(log_count "enabled BitBtn1 1")
  : >"$E2E_WORK/requests.log"
  e2e_click_update
  local i
  for i in $(seq $((E2E_TIMEOUT * 10))); do
    [ "$(log_count "enabled BitBtn1 1")" -gt "$enabled" ] && break
    sleep 0.1
  done
  refused_cases=$((refused_cases + 1))
  [ "$(log_count "$refused")" = "$refused_cases" ] || e2e_fail "$name: no refusal shown"
  [ "$(log_count "enabled BitBtn1 1")" -gt "$enabled" ] || e2e_fail "$name: the button stayed disabled"
  ! e2e_log_has "caption Label1 Installation de la mise à jour velanto." || e2e_fail "$name: the installation began"
  e2e_requested /rv/velanto-as.zip.sig || e2e_fail "$name: the signature was not asked for"
  [ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "$name: the archive was left"
  [ "$(installed_files)" = "$installed" ] || e2e_fail "$name: the installation changed"
  e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "$name: the old target no longer runs"
  if [ "$E2E_FLAVOUR" = native ]; then
    [ "$(e2e_installed_target_pids)" = "$old_pids" ] || e2e_fail "$name: the old target was stopped or restarted"
  fi
  e2e_note "$name: refused"
}

expect_refused "one flipped archive byte" flip_archive_byte
expect_refused "no signature" rm "$archive.sig"
expect_refused "a signature by another key" sign_with "$other_key"
expect_refused "a truncated signature" truncate -s 63 "$archive.sig"
e2e_check e2e_log_in_order "enabled BitBtn1 0" "caption Label1 Téléchargement des mises à jour velanto." \
  "$refused" "enabled BitBtn1 1"

e2e_publish_archive
sign_with "$publisher_key"
e2e_click_update
final="La mise à jour de velanto est terminée et installée.\r\nvelanto à été redémarré automatiquement."
e2e_wait_log "dialog message $final"
e2e_wait_window '^velanto 2\.0$' >/dev/null || e2e_fail "the new target's window did not appear"
e2e_answer_box "dialog message $final"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "the signed release was not installed"
grep -qx "velanto 2.0: nouvelle version" "$E2E_INSTALL/docs/lisez-moi.txt" || e2e_fail "docs/lisez-moi.txt missing"
[ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "the archive was not deleted"
echo "PASS"
