#!/usr/bin/env bash
# Rollback: with velanto 2.0 installed, the server offers the genuine release 1.0 with its own
# signed page. As published, the page is older than the installed program: no new version. With
# its first line changed to today, the page no longer verifies. Either way nothing is stopped,
# the archive is never asked for and the installation stays as it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_signed_setup "$@"

cp "$E2E_NEW_TARGET" "$E2E_INSTALL/velanto.exe"
touch -d '1 day ago' "$E2E_INSTALL/velanto.exe"
e2e_stage_release "$E2E_WORK/release-1.0" "$E2E_OLD_TARGET" '30 days ago'
e2e_publish_signed "$E2E_WORK/release-1.0"
page=$E2E_WORK/site/velanto/update-as.html
[ "$(head -n1 "$page")" = "$(date -d '30 days ago' +%F)" ] || e2e_fail "the old page is dated $(head -n1 "$page")"

e2e_start_with_target 2.0

offer() {
  local name=$1 text=$2
  : >"$E2E_WORK/requests.log"
  e2e_click_and_wait_enabled
  e2e_log_has "caption Label1 $text" || e2e_fail "$name: no text $text"
  e2e_requested /velanto/update-as.html || e2e_fail "$name: the page was not asked for"
  ! e2e_requested /rv/velanto-as.zip || e2e_fail "$name: the archive was downloaded"
  ! e2e_log_has "caption Label1 Téléchargement des mises à jour velanto." || e2e_fail "$name: the update began"
  [ "$(e2e_target_identity)" = "$E2E_RUNNING" ] || e2e_fail "$name: velanto 2.0 was stopped"
  [ "$(e2e_install_tree)" = "$E2E_INSTALLED" ] || e2e_fail "$name: the installation changed"
  [ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "$name: an archive was left"
  e2e_note "$name: $text"
}

offer "the old release as published" "Aucune nouvelle version de velanto\rn'est disponible sur internet."
sed -i "1s/.*/$(date +%F)/" "$page"
offer "the old release under today's date" "La mise à jour de velanto n'a pas pu être vérifiée.\rRien n'a été installé."
echo "PASS"
