#!/bin/bash
# Listing of the archive of 100,000 small entries (bench/many_entries_archive.sh): `xanarc list`
# against `unzip -l` and `bsdtar -tf`; ROUNDS interleaved runs of each (default 9), medians of
# the wall time, and the xanarc median over each peer's.
# usage: bench/list_entries.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/linux}" && pwd)
rounds=${ROUNDS:-9}
archive=$("$here/many_entries_archive.sh")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  case $1 in
    xanarc) "$build/tools/xanarc" list "$archive" ;;
    unzip) unzip -l "$archive" ;;
    bsdtar) bsdtar -tf "$archive" ;;
  esac
}

# shellcheck source=bench/interleaved.sh
. "$here/interleaved.sh"
interleave "$rounds" "$work" xanarc unzip bsdtar
echo "$(unzip -Z1 "$archive" | wc -l) entries, $rounds interleaved rounds, medians; load average $(cut -d' ' -f1-3 /proc/loadavg)"
for tool in xanarc unzip bsdtar; do printf '%-7s %s s\n' "$tool" "$(median "$work" "$tool")"; done
row() {  # PEER COMMAND GOAL
  printf '| listing of 100,000 entries, wall time | `xanarc list` (%s s) | `%s` (%s s) | %.2f | ≤ %s |\n' \
    "$(median "$work" xanarc)" "$2" "$(median "$work" "$1")" \
    "$(echo "$(median "$work" xanarc) / $(median "$work" "$1")" | bc -l)" "$3"
}
row unzip 'unzip -l' 0.25
row bsdtar 'bsdtar -tf' 0.15
