#!/usr/bin/env bash
# An updater built with an https update URL, against nginx over TLS with certificates of a test
# CA: a valid certificate gives a whole update; one that does not verify ends the check with its
# text, nothing asked for, installed or stopped.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/e2e/https.sh"
e2e_https_setup "$@"

e2e_publish_page "$(e2e_today)"
e2e_publish_archive

# A server whose certificate does not verify: the check's text, nothing fetched or changed.
refused() {
  local cert=$1
  e2e_note "certificate: $cert"
  e2e_serve_https "$cert" || e2e_fail "nginx did not start"
  e2e_start_updater
  local before
  before=$(e2e_install_tree)
  e2e_click_and_wait_enabled
  e2e_check e2e_log_in_order "enabled BitBtn1 0" "caption Label1 $E2E_SERVER_NOT_VERIFIED" "enabled BitBtn1 1"
  ! e2e_log_has "caption Label1 Téléchargement des mises à jour velanto." || e2e_fail "$cert: a download began"
  [ ! -s "$E2E_WORK/requests.log" ] || e2e_fail "$cert: a request was sent: $(cat "$E2E_WORK/requests.log")"
  [ "$(e2e_install_tree)" = "$before" ] || e2e_fail "$cert: the installation changed"
  e2e_stop
}

whole() {
  e2e_note "certificate: good"
  e2e_serve_https good || e2e_fail "nginx did not start"
  e2e_start_updater
  e2e_click_update
  e2e_answer_box "dialog message $E2E_FINAL"
  e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
  e2e_check e2e_requested /velanto/update-as.html
  e2e_check e2e_requested /rv/velanto-as.zip
  cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not replaced"
  e2e_stop
}

for cert in other expired unknown self; do refused "$cert"; done
whole
echo "PASS"
