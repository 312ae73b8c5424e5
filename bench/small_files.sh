#!/bin/bash
# Extraction of 100,000 small files (bench/many_entries_archive.sh) into tmpfs and onto the disk
# that holds the checkout: xanarc on one thread and on its default count against unzip, bsdtar and
# 7-Zip; ROUNDS interleaved runs of each (default 5), medians of the wall time, and each xanarc
# median over the fastest peer's.
# usage: bench/small_files.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/linux}" && pwd)
rounds=${ROUNDS:-5}
archive=$("$here/many_entries_archive.sh")
tmpfs=$(mktemp -d /dev/shm/velanto-small-files.XXXXXX)
disk=$(mktemp -d "$build/small-files.XXXXXX")
trap 'rm -rf "$tmpfs" "$disk"' EXIT

run() {
  case $1 in
    xanarc_j1) "$build/tools/xanarc" extract "$archive" -d "$out" -qq --jobs 1 ;;
    xanarc) "$build/tools/xanarc" extract "$archive" -d "$out" -qq ;;
    unzip) unzip -o -q "$archive" -d "$out" ;;
    bsdtar) bsdtar -xf "$archive" -C "$out" ;;
    7zz) 7zz x -y -bd -bso0 "-o$out" "$archive" ;;
  esac
}

# A first run into an empty folder each time; on a disk, the removal of the last run's files is
# written out first, so that no run pays for another's.
prepare() {
  rm -rf "$out" && mkdir -p "$out"
  [ "$where" = tmpfs ] || sync -f "$work"
}

tools="xanarc_j1 xanarc unzip bsdtar 7zz"
# shellcheck source=bench/interleaved.sh
. "$here/interleaved.sh"
echo "$(unzip -Z1 "$archive" | wc -l) entries, $rounds interleaved rounds, medians"
for where in tmpfs disk; do
  work=$([ "$where" = tmpfs ] && echo "$tmpfs" || echo "$disk")
  out=$work/out
  label=$([ "$where" = tmpfs ] && echo "into tmpfs" || echo "onto the checkout's disk ($(df --output=fstype "$disk" | tail -1 | tr -d ' '))")
  interleave "$rounds" "$work" $tools
  fastest=
  for peer in unzip bsdtar 7zz; do
    if [ -z "$fastest" ] || [ "$(echo "$(median "$work" "$peer") < $(median "$work" "$fastest")" | bc)" = 1 ]; then fastest=$peer; fi
  done
  echo "$label: load average $(cut -d' ' -f1-3 /proc/loadavg)"
  for tool in $tools; do printf '%-9s %s s\n' "$tool" "$(median "$work" "$tool")"; done
  for tool in xanarc_j1 xanarc; do
    printf '| extraction of 100,000 small files %s, wall time | `xanarc extract%s` (%s s) | `%s` (%s s) | %.2f | ≤ 0.8 |\n' \
      "$label" "$([ "$tool" = xanarc_j1 ] && echo ' --jobs 1')" "$(median "$work" "$tool")" "$fastest" \
      "$(median "$work" "$fastest")" "$(echo "$(median "$work" "$tool") / $(median "$work" "$fastest")" | bc -l)"
  done
  rm -rf "$out"
done
