#!/usr/bin/env bash
# The updater killed at every folder creation and flush of an install, and at sampled writes of
# its staging, natively (a sample of the writes under Wine, where the flushes are not counted):
# after the next start the installation is wholly the old one or wholly the new one, byte for
# byte, with no leftover file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/e2e/crash_points.sh"
crash_points_setup "$@"
if [ "$E2E_FLAVOUR" = native ]; then
  crash_points_run "mkdir:1-" "fsync:1-" "write:4,8,12,16,20,24,28,32,36"
else
  crash_points_run "write:40,400,1500"
fi
echo "PASS"
