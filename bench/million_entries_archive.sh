#!/bin/bash
# Prints the path of the archive of 1,000,000 empty entries (Python's zipfile) that the memory
# benchmarks read, building it once and keeping it in /tmp between runs.
set -euo pipefail
archive=${MILLION_BENCH_ARCHIVE:-/tmp/velanto-million-bench.zip}
if [ ! -s "$archive" ]; then
  python3 - "$archive" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_STORED) as z:
    for i in range(1000000):
        z.writestr(f"f{i // 1000:03d}/{i:07d}", b"")
PY
fi
echo "$archive"
