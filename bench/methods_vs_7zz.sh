#!/bin/bash
# Decoding throughput of the methods beyond deflate, and of WinZip AES: `xanarc test` against
# `7zz t` (one thread) on the same archive, best of ROUNDS runs each; prints the ratios.
# usage: bench/methods_vs_7zz.sh BUILD_DIR        (SIZE_MB: amount of source data, default 64)
set -euo pipefail
build=$(cd "${1:-build/linux}" && pwd)
rounds=${ROUNDS:-3}
size_mb=${SIZE_MB:-64}
work=$(mktemp -d /dev/shm/velanto-methods-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
# Regular system files, as an update would carry them.
find /usr/share /usr/lib -type f -readable -size -16M -printf '%s\t%p\n' 2>/dev/null | sort -t$'\t' -k2 |
  awk -F'\t' -v limit=$((size_mb * 1024 * 1024)) 'total <= limit { total += $1; print $2 }' |
  tar -cf - -T - 2>/dev/null | tar -xf - -C "$work/src"
cd "$work/src"

seconds_of() {  # best wall time of ROUNDS runs of the command
  local best= start seconds
  for ((i = 0; i < rounds; i++)); do
    start=$(date +%s.%N)
    "$@" > /dev/null
    seconds=$(echo "$(date +%s.%N) - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" = 1 ]; then best=$seconds; fi
  done
  echo "$best"
}

# Zstandard: 7-Zip writes no such ZIP items, so each file's zstd data is wrapped by Python.
make_zstd_zip() {
  python3 - "$1" <<'PY'
import os, struct, subprocess, sys, zlib
out, central, entries = open(sys.argv[1], "wb"), b"", 0
for root, _, files in os.walk("."):
    for name in sorted(files):
        path = os.path.join(root, name)[2:]
        data = open(path, "rb").read()
        packed = subprocess.run(["zstd", "-q", "-c", "-3"], input=data, capture_output=True, check=True).stdout
        crc, offset, raw = zlib.crc32(data), out.tell(), path.encode()
        out.write(struct.pack("<IHHHHHIIIHH", 0x04034B50, 63, 0, 93, 0, 0x5A21, crc, len(packed), len(data), len(raw), 0) + raw + packed)
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 63, 63, 0, 93, 0, 0x5A21, crc, len(packed), len(data),
                               len(raw), 0, 0, 0, 0, 0, offset) + raw
        entries += 1
start = out.tell()
out.write(central + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, entries, entries, len(central), start, 0))
PY
}

printf '%-18s %9s %10s %10s %8s\n' archive "MB packed" "xanarc s" "7zz t s" ratio
for kind in BZip2 LZMA XZ AES256 Zstandard; do
  archive=$work/$kind.zip
  case $kind in
    AES256) 7zz a -tzip -bd -bso0 -mmt1 -mm=Deflate -mem=AES256 -pbench "$archive" . ;;
    Zstandard) make_zstd_zip "$archive" ;;
    *) 7zz a -tzip -bd -bso0 -mmt1 -mm=$kind "$archive" . ;;
  esac
  "$build/tools/xanarc" test -q "$archive" -p bench > /dev/null || { echo "xanarc test failed on $kind"; exit 1; }
  ours=$(seconds_of "$build/tools/xanarc" test -q "$archive" -p bench)
  if 7zz t -mmt1 -bd -bso0 -pbench "$archive" > /dev/null 2>&1; then
    theirs=$(seconds_of 7zz t -mmt1 -bd -bso0 -pbench "$archive")
    ratio=$(printf '%.2f' "$(echo "$ours / $theirs" | bc -l)")
  else
    theirs="-" ratio="(7zz cannot)"
  fi
  printf '%-18s %9s %10.3f %10s %8s\n' "$kind" "$(du -m "$archive" | cut -f1)" "$ours" "$theirs" "$ratio"
done
echo "ratio = xanarc time / 7zz time (below 1 is faster)"
