#!/bin/bash
# Peak memory of `xanarc extract` (--jobs 1 and --jobs 2) beside unzip's on one ZIP64 item of 4 GiB of
# zeros (an archive of about 4 MB, built once and kept in /tmp). The item's 32-bit size fields
# read 0xFFFFFFFF, so only its 64-bit sizes tell its ratio.
# usage: bench/zip64_zeros_memory.sh BUILD_DIR [OUTPUT_DIR]
set -euo pipefail
build=$(cd "${1:?usage: zip64_zeros_memory.sh BUILD_DIR [OUTPUT_DIR]}" && pwd)
archive=${ZIP64_ZEROS_ARCHIVE:-/tmp/velanto-zip64-zeros-4g.zip}
if [ ! -s "$archive" ]; then
  python3 - "$archive" <<'PY'
import sys, zipfile
piece = bytes(1 << 20)
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    with z.open("zeros.bin", "w", force_zip64=True) as f:
        for _ in range(4096):
            f.write(piece)
PY
fi
out=$(mktemp -d "${2:-/tmp}/zip64-zeros.XXXXXX")
trap 'rm -rf "$out"' EXIT
peak() {  # prints the peak resident set of a command in KiB
  /usr/bin/time -f '%M' -o "$out/rss" "$@" > /dev/null
  cat "$out/rss"
}
printf 'archive %s (%d bytes), one item of 4 GiB\n' "$archive" "$(stat -c %s "$archive")"
for jobs in 1 2; do
  kib=$(peak "$build/tools/xanarc" extract "$archive" -d "$out/x" -q --jobs "$jobs")
  [ "$(stat -c %s "$out/x/zeros.bin")" = 4294967296 ] || { echo "xanarc extract --jobs $jobs: wrong size" >&2; exit 1; }
  rm -rf "$out/x"
  printf '| peak memory, `xanarc extract --jobs %d`, 4 GiB ZIP64 item of zeros | %.1f MiB |\n' "$jobs" "$(echo "$kib / 1024" | bc -l)"
done
kib=$(peak unzip -q -o "$archive" -d "$out/u")
rm -rf "$out/u"
printf '| peak memory, `unzip -o -q`, the same | %.1f MiB |\n' "$(echo "$kib / 1024" | bc -l)"
