#!/usr/bin/env bash
# Builds the four builds and runs every test: the native suite, its unit tests again under
# AddressSanitizer and UBSan, then the win64 suite under Wine. Ends with each phase's time,
# whether it passed or not.
set -euo pipefail
cd "$(dirname "$0")/.."
# Headless like CI: tests that show a window start their own X server.
unset DISPLAY
jobs=$(nproc)
phase_times=()
report_times() {
  echo "test-all: phase times (load average now: $(cut -d' ' -f1-3 /proc/loadavg))"
  printf '  %s\n' "${phase_times[@]}" "total: ${SECONDS}s"
}
trap report_times EXIT
# phase NAME COMMAND...: runs the command and keeps its time under NAME.
phase() {
  local name=$1 start=$SECONDS
  shift
  "$@" || { phase_times+=("$name: FAILED after $((SECONDS - start))s"); return 1; }
  phase_times+=("$name: $((SECONDS - start))s")
}
for preset in linux linux-asan win32 win64; do
  phase "configure $preset" cmake --preset "$preset" >/dev/null
  phase "build $preset" cmake --build --preset "$preset" -j "$jobs"
done
file build/win32/app/maj.exe 2>/dev/null | grep -q 'PE32 executable.*Intel 80386' \
  || { echo "win32 build did not produce a PE32 i386 maj.exe" >&2; exit 1; }
phase "tests linux" ctest --preset linux -j "$jobs"
phase "tests linux-asan" ctest --preset linux-asan -j "$jobs"
phase "tests win64 (Wine)" ctest --preset win64 -j "$jobs"
echo "test-all: every build made and every test passed in ${SECONDS}s"
