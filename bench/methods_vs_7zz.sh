#!/bin/bash
# Decoding throughput of the methods beyond deflate, and of WinZip AES: `xanarc test` against
# `7zz t` on the same archive at equal thread counts (one thread, then each tool's default of
# all cores); medians of ROUNDS interleaved runs, in MB/s of uncompressed data.
# usage: bench/methods_vs_7zz.sh BUILD_DIR        (SIZE_MB: amount of source data, default 64)
# Prints a plain table, then rows of the table of bench/run-all.sh (lines starting with "| ").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/linux}" && pwd)
xanarc=$build/tools/xanarc
rounds=${ROUNDS:-3}
size_mb=${SIZE_MB:-64}
cores=$(nproc)
work=$(mktemp -d /dev/shm/velanto-methods-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
# Regular system files, as an update would carry them.
find /usr/share /usr/lib -type f -readable -size -16M -printf '%s\t%p\n' 2>/dev/null | sort -t$'\t' -k2 |
  awk -F'\t' -v limit=$((size_mb * 1024 * 1024)) 'total <= limit { total += $1; print $2 }' |
  tar -cf - -T - 2>/dev/null | tar -xf - -C "$work/src"
cd "$work/src"
unpacked=$(find . -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')

# Each tool's options for a thread count: 1, or its default (all cores for both).
options_of() {  # TOOL THREADS
  [ "$2" = default ] && return
  [ "$1" = xanarc ] && echo "--jobs 1" || echo "-mmt1"
}

# time_run KIND THREADS TOOL ARCHIVE: appends "kind threads tool nanoseconds" to $work/times.
time_run() {
  local start options
  read -ra options <<< "$(options_of "$3" "$2")"
  start=$(date +%s%N)
  case $3 in
    xanarc) "$xanarc" test -q "$4" -P bench "${options[@]}" ;;
    7zz) 7zz t "${options[@]}" -bd -bso0 -pbench "$4" ;;
  esac > /dev/null 2>&1 || { echo "$3 failed on $1" >&2; exit 1; }
  echo "$1 $2 $3 $(( $(date +%s%N) - start ))" >> "$work/times"
}

# Median seconds of KIND THREADS TOOL, or "-" when it never ran.
median_of() {
  awk -v k="$1" -v t="$2" -v tool="$3" '$1 == k && $2 == t && $3 == tool { print $4 / 1e9 }' "$work/times" |
    sort -g | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'
}
mb_per_s() { awk -v s="$1" -v b="$unpacked" 'BEGIN { printf "%.1f", b / s / 1e6 }'; }

make_archive() {  # KIND ARCHIVE
  case $1 in
    AES256) 7zz a -tzip -bd -bso0 -mmt1 -mm=Deflate -mem=AES256 -pbench "$2" . ;;
    # 7-Zip writes no Zstandard ZIP items: each file's zstd tool output is packed by hand.
    Zstandard) python3 "$here/../tests/support/zstd_zip.py" "$2" ;;
    *) 7zz a -tzip -bd -bso0 -mmt1 "-mm=$1" "$2" . ;;
  esac
}

kinds=(BZip2 LZMA XZ AES256 Zstandard)
declare -A peer_can=()
for kind in "${kinds[@]}"; do
  make_archive "$kind" "$work/$kind.zip"
  "$xanarc" test -q "$work/$kind.zip" -P bench > /dev/null || { echo "xanarc test failed on $kind"; exit 1; }
  7zz t -bd -bso0 -pbench "$work/$kind.zip" > /dev/null 2>&1 && peer_can[$kind]=1
done
: > "$work/times"
for ((r = 0; r < rounds; r++)); do
  for kind in "${kinds[@]}"; do
    for threads in 1 default; do
      time_run "$kind" "$threads" xanarc "$work/$kind.zip"
      [ -z "${peer_can[$kind]:-}" ] || time_run "$kind" "$threads" 7zz "$work/$kind.zip"
    done
  done
done

echo "$(awk -v b="$unpacked" 'BEGIN { printf "%.0f", b / 1e6 }') MB of files, medians of $rounds interleaved runs;" \
  "default threads: xanarc and 7zz each use all $cores cores"
printf '%-10s %8s %10s %12s %12s %7s\n' archive threads "xanarc s" "xanarc MB/s" "7zz t MB/s" ratio
: > "$work/rows"
for kind in "${kinds[@]}"; do
  for threads in 1 default; do
    ours=$(median_of "$kind" "$threads" xanarc) theirs=$(median_of "$kind" "$threads" 7zz)
    peer="(cannot)" ratio=-
    if [ "$theirs" != - ]; then
      peer=$(mb_per_s "$theirs")
      ratio=$(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')
    fi
    printf '%-10s %8s %10.3f %12s %12s %7s\n' "$kind" "$threads" "$ours" "$(mb_per_s "$ours")" "$peer" "$ratio"
    # The same as a row of the table of bench/run-all.sh: work, project, peer, ratio, goal.
    what="default threads" ours_command="xanarc test" theirs_command="7zz t"
    [ "$threads" = 1 ] && what="1 thread" ours_command+=" --jobs 1" theirs_command+=" -mmt1"
    if [ "$theirs" = - ]; then peer="cannot" ratio=; else peer="($peer MB/s)"; fi
    echo "| test of $kind items, $what, throughput | \`$ours_command\` ($(mb_per_s "$ours") MB/s)" \
      "| \`$theirs_command\` $peer | $ratio | |" >> "$work/rows"
  done
done
echo "ratio = xanarc throughput / 7zz throughput (above 1 is faster)"
echo
cat "$work/rows"
