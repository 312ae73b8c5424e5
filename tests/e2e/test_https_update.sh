#!/usr/bin/env bash
# An updater built with an https update URL, against nginx over TLS with certificates of a test
# CA. Each row: the certificate of the update server, what it does with the archive's address
# (nothing, or a redirect to a second server on another port, whose certificate or scheme the
# row names), and the outcome: a whole update, the check refused (the server's identity; nothing
# asked for, installed or stopped), or the download error box with its text.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/e2e/https.sh"
e2e_https_setup "$@"

e2e_publish_page "$(e2e_today)"
e2e_publish_archive
other_port=$(e2e_free_port)

#    certificate | archive moved to    | outcome
cases=(
  "good          | -                   | whole"
  "other         | -                   | refused"
  "expired       | -                   | refused"
  "unknown       | -                   | refused"
  "self          | -                   | refused"
  "good          | https:good          | whole"
  "good          | https:other         | download L'identité du serveur 127.0.0.1 n'a pas pu être vérifiée."
  "good          | http                | download Redirection refusée de HTTPS vers HTTP : http://127.0.0.1:$other_port/rv/velanto-as.zip"
)

# The second server and the main server's redirect of the archive, for MOVED.
moved_servers() {
  local moved=$1
  case "$moved" in
    -) return 0 ;;
    http) echo "server { listen 127.0.0.1:$other_port; root $E2E_WORK/site; access_log $E2E_WORK/requests.log e2e; }" ;;
    https:*) echo "server { listen 127.0.0.1:$other_port ssl; ssl_certificate $E2E_CA/${moved#https:}.pem;
                ssl_certificate_key $E2E_CA/${moved#https:}.key; root $E2E_WORK/site;
                access_log $E2E_WORK/requests.log e2e; }" ;;
  esac
}

run_case() {
  local cert=$1 moved=$2 outcome=$3 before redirect=""
  e2e_note "certificate $cert, archive moved to $moved: $outcome"
  rm -rf "$E2E_INSTALL" && e2e_install
  before=$(e2e_install_tree)
  local scheme=${moved%%:*}
  [ "$moved" = - ] || redirect="location /rv/ { return 302 $scheme://127.0.0.1:$other_port\$request_uri; }"
  E2E_NGINX_LOCATIONS=$redirect e2e_serve_https "$cert" "$(moved_servers "$moved")" || e2e_fail "nginx did not start"
  e2e_start_updater
  case "$outcome" in
    whole)
      e2e_click_update
      e2e_answer_box "dialog message $E2E_FINAL"
      e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
      e2e_check e2e_requested /velanto/update-as.html
      [ "$(grep -cxF "GET /rv/velanto-as.zip" "$E2E_WORK/requests.log")" = "$([ "$moved" = - ] && echo 1 || echo 2)" ] \
        || e2e_fail "the archive was not asked for where it was moved: $(cat "$E2E_WORK/requests.log")"
      cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not replaced"
      ;;
    refused)
      e2e_click_and_wait_enabled
      e2e_check e2e_log_in_order "enabled BitBtn1 0" "caption Label1 $E2E_SERVER_NOT_VERIFIED" "enabled BitBtn1 1"
      ! e2e_log_has "caption Label1 Téléchargement des mises à jour velanto." || e2e_fail "a download began"
      [ ! -s "$E2E_WORK/requests.log" ] || e2e_fail "a request was sent: $(cat "$E2E_WORK/requests.log")"
      ;;
    download*)
      e2e_click_update
      e2e_answer_box "dialog message Erreur durant le téléchargement : ${outcome#download }"
      e2e_wait_log "caption Label1 $E2E_NOTHING_CHANGED"
      e2e_wait_log "enabled BitBtn1 1"
      ;;
  esac
  [ "$outcome" = whole ] || [ "$(e2e_install_tree)" = "$before" ] || e2e_fail "the installation changed"
  e2e_stop
}

for row in "${cases[@]}"; do
  IFS='|' read -r cert moved outcome <<<"$row"
  run_case "$(echo $cert)" "$(echo $moved)" "$(sed 's/^ *//; s/ *$//' <<<"$outcome")"
done
echo "PASS"
