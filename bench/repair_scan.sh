#!/bin/bash
# The repair scan over files made only of repeated "PK\3\4" (a local header signature every four
# bytes, none of them a header that holds): time of `xanarc list` per MB for two sizes, whose
# ratio shows whether the scan stays linear in the file's size.
# usage: bench/repair_scan.sh BUILD_DIR [MB...]
set -euo pipefail
build=$(cd "${1:?usage: repair_scan.sh BUILD_DIR [MB...]}" && pwd)
shift
sizes=("${@:-1}")
[ $# -gt 0 ] || sizes=(1 4)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for mb in "${sizes[@]}"; do
  python3 -c 'import sys; open(sys.argv[1], "wb").write(b"PK\x03\x04" * (int(sys.argv[2]) << 18))' "$work/pk.zip" "$mb"
  start=$(date +%s%N)
  "$build/tools/xanarc" list "$work/pk.zip" > /dev/null 2>&1 || true
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v mb="$mb" 'BEGIN { printf "| repair scan of %d MB of repeated PK\\3\\4, `xanarc list` | %.3f s | %.3f s per MB |\n", mb, ns / 1e9, ns / 1e9 / mb }'
done
