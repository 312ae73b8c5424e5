#!/bin/bash
# Peak memory of `xanarc test` over an archive of 1,000,000 empty-ish entries, on one thread and
# on four: the workers should share the one directory rather than hold a copy each.
# usage: bench/test_jobs_memory.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/linux}" && pwd)
archive=$("$here/million_entries_archive.sh")
peak_kib() {
  /usr/bin/time -f '%M' -o /dev/stdout "$build/tools/xanarc" test "$archive" -qq --jobs "$1" 2> /dev/null | tail -1
}
one=$(peak_kib 1)
four=$(peak_kib 4)
echo "1,000,000 entries: test --jobs 1 peak $((one / 1024)) MiB, --jobs 4 peak $((four / 1024)) MiB"
printf '| peak memory, `test --jobs 4` over 1,000,000 entries | %d MiB | `test --jobs 1` (%d MiB) | %.2f | ≤ 1.5 |\n' \
  "$((four / 1024))" "$((one / 1024))" "$(echo "$four / $one" | bc -l)"
