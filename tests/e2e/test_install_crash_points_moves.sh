#!/usr/bin/env bash
# The updater killed at every rename and removal of an install natively (a sample of the
# renames and removals its Wine server makes, under Wine): after the next start the installation
# is wholly the old one or wholly the new one, byte for byte, with no leftover file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/e2e/crash_points.sh"
crash_points_setup "$@"
if [ "$E2E_FLAVOUR" = native ]; then
  crash_points_run "rename:1-" "unlink:1-" "rmdir:1-"
else
  crash_points_run "rename:1,2,3,5,8,11" "unlink:1,2,4"
fi
echo "PASS"
