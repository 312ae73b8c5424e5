#!/bin/bash
# An archive of 1,000,000 empty entries (bench/million_entries_archive.sh): the peak
# memory of `xanarc test` against unzip -t, and a first extraction onto the disk that holds the
# checkout against unzip's; ROUNDS interleaved runs (default 3), medians of the wall time.
# usage: bench/million_entries.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/linux}" && pwd)
rounds=${ROUNDS:-3}
archive=$("$here/million_entries_archive.sh")
work=$(mktemp -d "$build/million-entries.XXXXXX")
trap 'rm -rf "$work"' EXIT
out=$work/out

peak_kib() { /usr/bin/time -f '%M' -o "$work/peak" "$@" > /dev/null 2>&1 || true; cat "$work/peak"; }
xanarc_kib=$(peak_kib "$build/tools/xanarc" test "$archive" -qq --jobs 1)
unzip_kib=$(peak_kib unzip -tq "$archive")

run() {
  case $1 in
    xanarc) "$build/tools/xanarc" extract "$archive" -d "$out" -qq ;;
    unzip) unzip -o -q "$archive" -d "$out" ;;
  esac
}
# Each run a first one, into an empty folder, with the last run's removal written out.
prepare() { rm -rf "$out" && mkdir -p "$out" && sync -f "$work"; }
# shellcheck source=bench/interleaved.sh
. "$here/interleaved.sh"
interleave "$rounds" "$work" xanarc unzip
fs=$(df --output=fstype "$work" | tail -1 | tr -d ' ')
echo "1,000,000 entries, $rounds interleaved rounds onto $fs, medians; load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '| peak memory, `test --jobs 1` over 1,000,000 entries | %d MB | `unzip -t` (%d MB) | | ≤ 150 MB |\n' \
  "$((xanarc_kib * 1024 / 1000000))" "$((unzip_kib * 1024 / 1000000))"
printf '| extraction of 1,000,000 empty entries onto the checkout'"'"'s disk (%s), wall time | `xanarc extract` (%s s) | `unzip` (%s s) | %.2f | ≤ 0.8 |\n' \
  "$fs" "$(median "$work" xanarc)" "$(median "$work" unzip)" "$(echo "$(median "$work" xanarc) / $(median "$work" unzip)" | bc -l)"
