#!/usr/bin/env bash
# SIGINT and SIGTERM end xanarc with status 80 and leave nothing half written: not the temporary
# file of an item that replaces a file, not a new file cut short, not the copy of a piped archive.
set -euo pipefail
build=$(cd "$1" && pwd)
[ "$2" = native ] || exit 77
xanarc=$build/tools/xanarc
work=$(mktemp -d)
trap 'exec 3>&- || true; rm -rf "$work"' EXIT
cd "$work"
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
status=0
fail() { echo "FAIL: $*"; status=1; }

# One item of zeros that takes a while to write, however fast the machine.
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("big.zip", "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    with z.open("big.bin", "w", force_zip64=True) as item:
        block = bytes(1 << 20)
        for _ in range(1024):
            item.write(block)
PY

# await_file PATTERN PID: waits until a file like PATTERN exists, as long as PID runs.
await_file() {
  while kill -0 "$2" 2> /dev/null; do
    compgen -G "$1" > /dev/null && return 0
    sleep 0.005
  done
  return 1
}

# label | signal | file present before the run | the file the run writes first
cases=(
  "SIGTERM replacing a file|TERM|out/big.bin|out/~xa*.tmp"
  "SIGINT replacing a file|INT|out/big.bin|out/~xa*.tmp"
  "SIGINT on a new file|INT||out/big.bin"
  "SIGTERM on a new file|TERM||out/big.bin"
)
for row in "${cases[@]}"; do
  IFS='|' read -r label signal existing written <<< "$row"
  rm -rf out && mkdir out
  [ -z "$existing" ] || printf 'the old file\n' > "$existing"
  "$xanarc" extract big.zip -d out -j 1 > /dev/null 2>&1 &
  pid=$!
  await_file "$written" "$pid" || fail "$label: no $written was seen"
  kill -"$signal" "$pid"
  code=0; wait "$pid" || code=$?
  [ "$code" = 80 ] || fail "$label: status $code"
  if [ -n "$existing" ]; then
    [ "$(cat "$existing")" = "the old file" ] || fail "$label: the old file was changed"
    [ "$(ls out)" = big.bin ] || fail "$label: left $(ls out)"
  else
    [ -z "$(ls out)" ] || fail "$label: left $(ls -l out)"
  fi
done

# An archive still arriving through a FIFO is being copied: the copy goes too.
for signal in INT TERM; do
  rm -f fifo && mkfifo fifo
  "$xanarc" list fifo > /dev/null 2>&1 &
  pid=$!
  exec 3> fifo
  head -c 100000 big.zip >&3
  await_file "$TMPDIR/*" "$pid" || fail "SIG$signal while copying: no copy was seen"
  kill -"$signal" "$pid"
  code=0; wait "$pid" || code=$?
  exec 3>&-
  [ "$code" = 80 ] && [ -z "$(ls "$TMPDIR")" ] || fail "SIG$signal while copying: status $code, left $(ls "$TMPDIR")"
done

[ $status = 0 ] && echo "interrupted runs: nothing left behind"
exit $status
