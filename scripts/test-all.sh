#!/usr/bin/env bash
# Builds the four builds and runs every test: the native suite, its unit tests again under
# AddressSanitizer and UBSan, then the win64 suite under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
# Headless like CI: tests that show a window start their own X server.
unset DISPLAY
jobs=$(nproc)
for preset in linux linux-asan win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
file build/win32/app/maj.exe 2>/dev/null | grep -q 'PE32 executable.*Intel 80386' \
  || { echo "win32 build did not produce a PE32 i386 maj.exe" >&2; exit 1; }
ctest --preset linux -j "$jobs"
ctest --preset linux-asan -j "$jobs"
ctest --preset win64 -j 1
echo "test-all: every build made and every test passed in ${SECONDS}s"
