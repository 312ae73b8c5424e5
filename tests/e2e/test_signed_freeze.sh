#!/usr/bin/env bash
# Freeze: a genuine page for a new release, published with an expiry in the past, is refused with
# its own text, not the up-to-date one: nothing is stopped or downloaded. The same release with
# the page refreshed to a future expiry installs.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_signed_setup "$@"

e2e_stage_release "$E2E_WORK/release-2.0" "$E2E_NEW_TARGET" 'today 00:00:02'
e2e_publish_signed "$E2E_WORK/release-2.0" "" "" --expires "$(date -d '1 day ago' +%F)"
grep -q "warning" "$E2E_WORK/publish.out" || e2e_fail "publishing an expired page gave no warning"

e2e_start_with_target 1.0

e2e_click_and_wait_enabled
e2e_log_has "caption Label1 Les informations de mise à jour de velanto ont expiré.\rRien n'a été installé." \
  || e2e_fail "no expiry text"
! e2e_log_has "caption Label1 Aucune nouvelle version de velanto\rn'est disponible sur internet." \
  || e2e_fail "the expired page read as no new version"
! e2e_requested /rv/velanto-as.zip || e2e_fail "the archive was downloaded"
[ "$(e2e_target_identity)" = "$E2E_RUNNING" ] || e2e_fail "velanto 1.0 was stopped"
[ "$(e2e_install_tree)" = "$E2E_INSTALLED" ] || e2e_fail "the installation changed"

"$E2E_SIGN" refresh "$E2E_PUBLISHER_KEY" "$E2E_WORK/site" >>"$E2E_WORK/publish.out" 2>&1 || e2e_fail "refresh failed"
e2e_click_update
final="La mise à jour de velanto est terminée et installée.\r\nvelanto à été redémarré automatiquement."
e2e_wait_log "dialog message $final"
e2e_answer_box "dialog message $final"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "the refreshed release was not installed"
echo "PASS"
