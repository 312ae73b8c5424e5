#!/usr/bin/env bash
# The server closes the archive transfer half-way: what lies wholly before the cut is
# installed, the item the cut runs through fails into its question (answered Ignore), the one
# after it is lost, and the sequence completes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(e2e_today)"
# Two items as big as velanto.exe after it: the cut falls inside the first, which stays
# shorter than the truncated file and so is still rebuilt from its local header.
size=$(stat -c %s "$E2E_NEW_TARGET")
e2e_publish_archive donnees.bin=$size suite.bin=$size
e2e_update_through_cut_transfer

e2e_check e2e_log_in_order "caption Label1 Installation de la mise à jour velanto." "answer mrIgnore" \
  "caption Label1 Mise à jour de velanto terminée."
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not installed"
grep -qx "velanto 2.0: nouvelle version" "$E2E_INSTALL/docs/lisez-moi.txt" || e2e_fail "docs/lisez-moi.txt missing"
[ ! -e "$E2E_INSTALL/suite.bin" ] || e2e_fail "an item after the cut was extracted"
[ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "the archive was not deleted"
e2e_wait_window '^velanto 2\.0$' >/dev/null || e2e_fail "the new target was not started"
echo "PASS"
