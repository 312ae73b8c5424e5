#!/usr/bin/env bash
# A streamed archive (data descriptors, zero sizes and CRC in the local headers) whose transfer
# the server closes half-way, inside velanto.exe: the cut item's sizes cannot be recovered, so
# the installed velanto.exe stays the old one or is the whole new one, never empty or partial.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(e2e_today)"
E2E_STREAMED=1 e2e_publish_archive
e2e_update_through_cut_transfer

installed=$E2E_INSTALL/velanto.exe
[ -s "$installed" ] || e2e_fail "velanto.exe was replaced by an empty file"
cmp -s "$installed" "$E2E_OLD_TARGET" || cmp -s "$installed" "$E2E_NEW_TARGET" \
  || e2e_fail "velanto.exe is neither the old nor the whole new program"
grep -qx "velanto 2.0: nouvelle version" "$E2E_INSTALL/docs/lisez-moi.txt" || e2e_fail "docs/lisez-moi.txt missing"
[ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "the archive was not deleted"
e2e_wait_window '^velanto [12]\.0$' >/dev/null || e2e_fail "velanto was not started again"
echo "PASS"
