#!/bin/bash
# Every benchmark side by side with its peers in one run, then one table of the ratios.
# Whole processes, ROUNDS interleaved runs of each (default 5), medians; peak memory is the
# largest resident set of a run.
# usage: bench/run-all.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/linux}" && pwd)
rounds=${ROUNDS:-5}
xanarc=$build/tools/xanarc
cores=$(nproc)
large=$("$here/large_archive.sh")
many=$("$here/many_entries_archive.sh")
zeros=/tmp/velanto-zeros-bench.zip
if [ ! -s "$zeros" ]; then  # one item of 1 GiB of zeros: the largest output a chunk can give
  head -c 1073741824 /dev/zero | zip -q -6 "$zeros" - >&2
fi
work=$(mktemp -d /dev/shm/velanto-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
results=$work/results
mkdir -p "$results"
out=$work/out

fresh_out() { rm -rf "$out" && mkdir -p "$out"; }
nothing() { :; }

# run LABEL PREPARE COMMAND...: one timed run; appends "wall cpu peak_kib" to the label's results.
run() {
  local label=$1 prepare=$2 start end
  shift 2
  "$prepare"
  start=$(date +%s%N)
  if ! /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" > /dev/null 2> "$work/stderr"; then
    echo "run-all: $label failed:" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  end=$(date +%s%N)
  awk -v wall="$(( (end - start) / 1000 ))" 'END { print wall / 1e6, $1 + $2, $3 }' "$work/time" >> "$results/$label"
}

# median LABEL FIELD (1 wall, 2 cpu), largest LABEL FIELD (3 peak memory)
median() { awk -v f="$2" '{ print $f }' "$results/$1" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
largest() { awk -v f="$2" '$f > m { m = $f } END { print m }' "$results/$1"; }
seconds() { printf '%.3f s' "$(median "$1" "$2")"; }
ratio() { awk -v a="$(median "$1" "$3")" -v b="$(median "$2" "$3")" 'BEGIN { printf "%.2f", a / b }'; }

echo "run-all: extraction and test of $large, $rounds interleaved rounds" >&2
for ((r = 0; r < rounds; r++)); do
  run xanarc_extract fresh_out "$xanarc" extract "$large" -d "$out" -q
  run bsdtar_extract fresh_out bsdtar -xf "$large" -C "$out"
  run unzip_extract fresh_out unzip -o -q "$large" -d "$out"
  run 7zz_extract fresh_out 7zz x -y -bd -bso0 "-o$out" "$large"
  run xanarc_test nothing "$xanarc" test "$large" -q
  run plain_loop nothing "$build/bench/decode_items" --plain "$large"
done
echo "run-all: peak memory of xanarc extract by thread count" >&2
for jobs in 1 2 4; do
  run "memory_large_$jobs" fresh_out "$xanarc" extract "$large" -d "$out" -q --jobs "$jobs"
  run "memory_zeros_$jobs" fresh_out "$xanarc" extract "$zeros" -d "$out" -q --jobs "$jobs"
done
rm -rf "$out"
echo "run-all: listing of $many, $rounds interleaved rounds" >&2
for ((r = 0; r < rounds; r++)); do
  run xanarc_list nothing "$xanarc" list "$many"
  run unzip_list nothing unzip -l "$many"
  run bsdtar_list nothing bsdtar -tf "$many"
  run 7zz_list nothing 7zz l "$many"
  run python_list nothing python3 -c 'import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist(): print(i.filename, i.file_size, i.compress_size, i.date_time)' "$many"
done
echo "run-all: inflate engines over the large archive's members" >&2
ROUNDS=$rounds "$build/bench/inflate_engines" "$large" "$rounds" > "$work/engines"
echo "run-all: HTTP download (bench/http_download.sh)" >&2
bash "$here/http_download.sh" "$build" > "$work/http" 2>&1 || echo "http_download.sh failed" >> "$work/http"
echo "run-all: HTTPS download (TLS=1 bench/http_download.sh)" >&2
TLS=1 bash "$here/http_download.sh" "$build" > "$work/https" 2>&1 || echo "TLS=1 http_download.sh failed" >> "$work/https"
echo "run-all: resumed download (bench/resumed_download.sh)" >&2
bash "$here/resumed_download.sh" "$build" > "$work/resumed" 2>&1 || echo "resumed_download.sh failed" >> "$work/resumed"
echo "run-all: methods beyond deflate and WinZip AES against 7zz (bench/methods_vs_7zz.sh)" >&2
ROUNDS=$rounds bash "$here/methods_vs_7zz.sh" "$build" > "$work/methods" 2>&1 ||
  echo "methods_vs_7zz.sh failed" >> "$work/methods"

echo "run-all: 100,000 small files against the peers (bench/small_files.sh)" >&2
ROUNDS=$rounds bash "$here/small_files.sh" "$build" > "$work/small" 2>&1 || echo "small_files.sh failed" >> "$work/small"
echo "run-all: 1,000,000 entries, memory and extraction against unzip (bench/million_entries.sh)" >&2
bash "$here/million_entries.sh" "$build" > "$work/entries" 2>&1 || echo "million_entries.sh failed" >> "$work/entries"
echo "run-all: test --jobs 4 against --jobs 1 over 1,000,000 entries (bench/test_jobs_memory.sh)" >&2
bash "$here/test_jobs_memory.sh" "$build" > "$work/million" 2>&1 || echo "test_jobs_memory.sh failed" >> "$work/million"

engine_ratio() { awk -v name="$1" 'index($0, name) == 1 { print $NF }' "$work/engines"; }
peak_per_core() { awk -v kib="$(largest "$1" 3)" -v jobs="$2" -v cores="$cores" \
  'BEGIN { used = jobs < cores ? jobs : cores; printf "%.1f MiB per core (%.1f MiB, --jobs %d)", kib / 1024 / used, kib / 1024, jobs }'; }

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $cpu, $cores cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo),"
echo "$(uname -sr), load average $(cut -d' ' -f1-3 /proc/loadavg); medians of $rounds interleaved whole-process runs."
echo "Large archive: $(du -m "$large" | cut -f1) MB, $(unzip -Z1 "$large" | wc -l) entries (Info-ZIP -6 of /usr files); listing: $(unzip -Z1 "$many" | wc -l) entries."
echo
echo "| work | project | peer | ratio | goal |"
echo "|---|---|---|---|---|"
for peer in bsdtar unzip 7zz; do
  goal="< 1"
  [ "$peer" = bsdtar ] && goal="≤ 0.8, aim 0.5"
  echo "| extraction into tmpfs, wall time | \`xanarc extract\` ($(seconds xanarc_extract 1)) | \`$(case $peer in bsdtar) echo bsdtar -xf;; unzip) echo unzip -o -q;; 7zz) echo 7zz x;; esac)\` ($(seconds "${peer}_extract" 1)) | $(ratio xanarc_extract "${peer}_extract" 1) | $goal |"
done
echo "| extraction, CPU time | \`xanarc extract\` ($(seconds xanarc_extract 2)) | \`bsdtar -xf\` ($(seconds bsdtar_extract 2)) | $(ratio xanarc_extract bsdtar_extract 2) | |"
echo "| test, wall time | \`xanarc test\` ($(seconds xanarc_test 1)) | zlib inflate + crc32 loop ($(seconds plain_loop 1)) | $(ratio xanarc_test plain_loop 1) | ≤ 0.6 |"
for peer in unzip bsdtar 7zz python; do
  goal=
  [ "$peer" = unzip ] && goal="≤ 0.25"
  [ "$peer" = bsdtar ] && goal="≤ 0.15"
  echo "| listing, wall time | \`xanarc list\` ($(seconds xanarc_list 1)) | $(case $peer in unzip) echo '`unzip -l`';; bsdtar) echo '`bsdtar -tf`';; 7zz) echo '`7zz l`';; python) echo "Python's zipfile";; esac) ($(seconds "${peer}_list" 1)) | $(ratio xanarc_list "${peer}_list" 1) | $goal |"
done
for jobs in 1 2 4; do
  echo "| peak memory, \`extract --jobs $jobs\`, large archive | $(peak_per_core "memory_large_$jobs" "$jobs") | | | ≤ 32 MiB per core |"
  echo "| peak memory, \`extract --jobs $jobs\`, 1 GiB of zeros | $(peak_per_core "memory_zeros_$jobs" "$jobs") | | | ≤ 32 MiB per core |"
done
echo "| inflate alone, in memory | ISA-L \`isal_inflate\` + its CRC-32 | zlib \`inflate\` + \`crc32\` | $(engine_ratio "ISA-L isal_inflate + crc32_gzip_refl") | |"
echo "| inflate alone, in memory | libdeflate, whole buffer | zlib \`inflate\` + \`crc32\` | $(engine_ratio "libdeflate whole buffer") | |"
echo "| CRC-32 alone | ISA-L \`crc32_gzip_refl\` | zlib \`crc32\` | $(engine_ratio "ISA-L crc32_gzip_refl") | |"
# bench/methods_vs_7zz.sh, bench/http_download.sh (twice), bench/resumed_download.sh,
# bench/small_files.sh, bench/million_entries.sh and bench/test_jobs_memory.sh print their own "| ... |" rows; the output of one that printed none
# follows the table.
grep '^| ' "$work/small" || echo "| extraction of 100,000 small files into tmpfs | see below | fastest of unzip, bsdtar, 7zz | | ≤ 0.8 |"
grep '^| ' "$work/entries" || echo "| 1,000,000 entries, memory and extraction | see below | unzip | | ≤ 150 MB, ≤ 0.8 |"
grep '^| ' "$work/million" || echo "| peak memory, \`test --jobs 4\` over 1,000,000 entries | see below | \`test --jobs 1\` | | ≤ 1.5 |"
grep '^| ' "$work/methods" || echo "| test of the methods beyond deflate, throughput | see below | \`7zz t\` | | |"
grep '^| ' "$work/http" || echo "| HTTP download into a file | see below | \`curl -o\` | | ≥ 0.9 throughput, ≤ 2 CPU |"
grep '^| ' "$work/https" || echo "| HTTPS download into a file | see below | \`curl -o\` | | ≥ 0.9 throughput, ≤ 1.1 CPU |"
grep '^| ' "$work/resumed" || echo "| resumed download after a cut at 90 % | see below | | | ≤ 11 % fetched again |"
for log in methods http https resumed small entries million; do
  grep -q '^| ' "$work/$log" || { echo; sed 's/^/    /' "$work/$log"; }
done
