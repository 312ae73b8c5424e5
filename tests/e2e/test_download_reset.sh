#!/usr/bin/env bash
# The archive's body is cut by a reset of the connection: the download error box with the
# socket error's text; the part that arrived is not installed.
set -euo pipefail
# Wine 8 reports a reset connection to recv as an orderly end of stream, so the client there
# sees a short body and no failure: the case cannot be shown under Wine.
[ "$2" = native ] || { echo "a reset reads as an end of stream under Wine"; exit 77; }
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_release_to_cut
e2e_download_fails "--reset /rv/velanto-as.zip" "Erreur de socket # [0-9]+\\\\r\\\\n.+"
echo "PASS"
