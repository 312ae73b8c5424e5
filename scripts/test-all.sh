#!/usr/bin/env bash
# Builds the four builds and runs every test: the native suite and its unit tests again under
# AddressSanitizer and UBSan, with the win64 suite under Wine beside them. Ends with each phase's
# time, whether it passed or not.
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
# The Wine suite mostly waits on windows and servers: it runs beside the native suites, its
# report kept apart and shown after theirs.
wine_report=$(mktemp)
wine_start=$SECONDS
(
  status=0
  ctest --preset win64 -j "$jobs" >"$wine_report" 2>&1 || status=$?
  echo "$((SECONDS - wine_start))" >"$wine_report.time"
  exit "$status"
) &
wine_suite=$!
trap 'pkill -P "$wine_suite" 2>/dev/null || true; kill "$wine_suite" 2>/dev/null || true; report_times' EXIT
phase "tests linux" ctest --preset linux -j "$jobs"
phase "tests linux-asan" ctest --preset linux-asan -j "$jobs"
wine_status=0
wait "$wine_suite" || wine_status=$?
cat "$wine_report"
wine_time="tests win64 (Wine, beside the native suites): $(cat "$wine_report.time" 2>/dev/null)s"
[ "$wine_status" = 0 ] || { phase_times+=("$wine_time, FAILED"); exit 1; }
phase_times+=("$wine_time")
echo "test-all: every build made and every test passed in ${SECONDS}s"
