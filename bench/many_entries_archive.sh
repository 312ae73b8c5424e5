#!/bin/bash
# Prints the path of the archive of 100,000 small entries (Python's zipfile) that the listing
# benchmarks read, building it once and keeping it in /tmp between runs.
set -euo pipefail
archive=${OPEN_BENCH_ARCHIVE:-/tmp/velanto-open-bench.zip}
if [ ! -s "$archive" ]; then
  python3 - "$archive" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for i in range(100000):
        z.writestr(f"folder{i // 1000:03d}/item{i:06d}.txt", f"entry {i}\n")
PY
fi
echo "$archive"
