#!/usr/bin/env bash
# Loading 10 KB, 100 KB and 1 MB version pages into the updater's memo, its window shown under
# Xvfb: natively (FLTK) and, with "wine", the win64 build under Wine (Win32 controls).
# usage: bench/memo_load.sh [BUILD_DIR] [native|wine]   (default build/linux native)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build/linux}" && pwd)
flavour=${2:-native}
work=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
if [ "$flavour" = wine ]; then
  # The benchmarks are not part of the Windows presets: a build of this one alone.
  bench=$build/bench-memo
  cmake -S "$src" -B "$bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELANTO_TESTS=OFF -DVELANTO_BENCH=ON \
    "-DCMAKE_TOOLCHAIN_FILE=$src/cmake/mingw-x86_64.cmake" >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
  cmake --build "$bench" -j2 --target memo_load >"$work/build.log" || { tail -30 "$work/build.log"; exit 1; }
  export VELANTO_WINE_BUILD=$build
  bash "$src/tests/wine-run.sh" "$bench/bench/memo_load.exe" "${ROUNDS:-3}"
else
  "$build/bench/memo_load" "${ROUNDS:-3}"
fi
