#!/usr/bin/env bash
# An updater built with an https update URL, against a server that serves the archive with a
# strong ETag and answers Range with If-Range, over TLS with the test CA's certificate.
# 1. The archive is cut at three points: within one click each cut is retried from where it was,
#    the status line says how much has come of how much, and the update completes with no byte
#    of the archive fetched twice (at most 64 KiB each cut is allowed).
# 2. Cut at four points, the click ends with the download error, the part kept in the updater's
#    own folder; the release then changes, and the next click gets the whole new archive.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/e2e/https.sh"
e2e_https_setup "$@"

archive=/rv/velanto-as.zip
kept=$E2E_INSTALL/maj.download
e2e_publish_page "$(e2e_today)"
e2e_publish_archive donnees.bin=3000000
size=$(stat -c %s "$E2E_WORK/site$archive")

serve() { e2e_serve --tls "$E2E_CA/good.pem" "$E2E_CA/good.key" --resumable "$@" || e2e_fail "the server did not start"; }

# The bytes of the archive sent, over all replies.
bytes_sent() { awk -v path="$archive" '$1 == "SENT" && $2 == path { n += $4 - $3 } END { print n + 0 }' "$E2E_WORK/requests.log"; }

e2e_note "three cuts within one click"
serve --cut-at "$archive=$((size / 4)),$((size / 2)),$((size * 3 / 4))"
e2e_start_updater
e2e_click_update
e2e_answer_box "dialog message $E2E_FINAL"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not replaced"
for cut in $((size / 4)) $((size / 2)) $((size * 3 / 4)); do
  e2e_requested "$archive bytes=$cut-" || e2e_fail "the rest after $cut was not asked for: $(cat "$E2E_WORK/requests.log")"
done
sent=$(bytes_sent)
[ "$sent" -le $((size + 3 * 65536)) ] || e2e_fail "$sent bytes sent for an archive of $size"
tenths=$(( (size * 10 + 524288) / 1048576 ))
total="$((tenths / 10)),$((tenths % 10)) Mo"
e2e_log_has "caption Label1 Téléchargement des mises à jour velanto.\r$total sur $total" \
  || e2e_fail "the status line never said the whole $total had come"
[ -z "$(ls -A "$kept" 2>/dev/null)" ] || e2e_fail "a part was left after the update: $(ls -A "$kept")"
[ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "the archive was left"
e2e_stop

e2e_note "a release changed between two clicks"
rm -rf "$E2E_INSTALL" && e2e_install
before=$(e2e_install_tree)
serve --cut-at "$archive=100000,200000,300000,400000"
e2e_start_updater
e2e_click_update
e2e_answer_box "dialog message Erreur durant le téléchargement : Connexion fermée avant la fin de la réponse."
e2e_wait_log "caption Label1 $E2E_NOTHING_CHANGED"
e2e_wait_log "enabled BitBtn1 1"
part=$(ls "$kept"/*.part 2>/dev/null) || e2e_fail "no part was kept in $kept"
[ "$(stat -c %s "$part")" = 400000 ] || e2e_fail "the part holds $(stat -c %s "$part") bytes, not 400000"
[ "$(e2e_install_tree | grep -v maj.download)" = "$before" ] || e2e_fail "the installation changed"
e2e_stop
e2e_publish_archive donnees.bin=3000000
size=$(stat -c %s "$E2E_WORK/site$archive")
serve
e2e_start_updater
e2e_click_update
e2e_answer_box "dialog message $E2E_FINAL"
e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
e2e_requested "$archive bytes=400000-" || e2e_fail "the rest was not asked for: $(cat "$E2E_WORK/requests.log")"
grep -qxF "SENT $archive 0 $size" "$E2E_WORK/requests.log" || e2e_fail "the changed archive was not sent whole"
cmp -s "$E2E_INSTALL/donnees.bin" "$E2E_WORK/stage/donnees.bin" || e2e_fail "the new release was not installed"
e2e_stop
echo "PASS"
