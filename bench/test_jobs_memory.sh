#!/bin/bash
# Peak memory of `xanarc test` over an archive of 1,000,000 empty-ish entries, on one thread and
# on four: the workers should share the one directory rather than hold a copy each.
# usage: bench/test_jobs_memory.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build/linux}" && pwd)
archive=${MILLION_BENCH_ARCHIVE:-/tmp/velanto-million-bench.zip}
if [ ! -s "$archive" ]; then
  python3 - "$archive" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_STORED) as z:
    for i in range(1000000):
        z.writestr(f"f{i // 1000:03d}/{i:07d}", b"")
PY
fi
peak_kib() {
  /usr/bin/time -f '%M' -o /dev/stdout "$build/tools/xanarc" test "$archive" -qq --jobs "$1" 2> /dev/null | tail -1
}
one=$(peak_kib 1)
four=$(peak_kib 4)
echo "1,000,000 entries: test --jobs 1 peak $((one / 1024)) MiB, --jobs 4 peak $((four / 1024)) MiB"
printf '| peak memory, `test --jobs 4` over 1,000,000 entries | %d MiB | `test --jobs 1` (%d MiB) | %.2f | ≤ 1.5 |\n' \
  "$((four / 1024))" "$((one / 1024))" "$(echo "$four / $one" | bc -l)"
