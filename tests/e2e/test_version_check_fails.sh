#!/usr/bin/env bash
# The version check fails inside the sequence: a missing page, then a page that has no answer
# ("0"). Each click shows the check's own text, then the no-newer-release text, and enables
# the button again; nothing is downloaded.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

not_newer="caption Label1 Aucune nouvelle version de velanto\rn'est disponible sur internet."
e2e_publish_archive
e2e_serve || e2e_fail "the update server did not start"
e2e_start_updater

e2e_click_update
e2e_wait_log "enabled BitBtn1 1"
e2e_check e2e_log_in_order "enabled BitBtn1 0" "$not_newer" "$not_newer" "enabled BitBtn1 1"

: >"$E2E_WORK/ui.log"
e2e_publish_page 0
e2e_click_update
e2e_wait_log "enabled BitBtn1 1"
e2e_check e2e_log_in_order "enabled BitBtn1 0" \
  "caption Label1 Pas de réponse, essayez de nouveau dans un moment" "$not_newer" "enabled BitBtn1 1"
[ "$(grep -c 'GET /velanto/update-as.html' "$E2E_WORK/requests.log")" = 2 ] || e2e_fail "the page was not asked twice"
! e2e_requested /rv/velanto-as.zip || e2e_fail "the archive was downloaded"
e2e_running "$E2E_UPDATER_PID" || e2e_fail "the updater ended"
echo "PASS"
