#!/usr/bin/env bash
# SIGINT and SIGTERM end xanarc with status 80 and leave nothing half written: not the temporary
# file of an item that replaces a file, not a new file cut short, not the copy of a piped archive.
# A hangup, or a reader of standard output gone, ends it by that signal and leaves nothing either.
set -euo pipefail
source "$(dirname "$0")/../support/native_script.sh" "$@"
trap 'exec 3>&- || true; rm -rf "$work"' EXIT
export TMPDIR=$work/tmp
mkdir "$TMPDIR"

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

# label | signal | exit status (128 + the signal's number: ended by it) | file present before the
# run | the file the run writes first
cases=(
  "SIGTERM replacing a file|TERM|80|out/big.bin|out/~xa*.tmp"
  "SIGINT replacing a file|INT|80|out/big.bin|out/~xa*.tmp"
  "SIGINT on a new file|INT|80||out/big.bin"
  "SIGTERM on a new file|TERM|80||out/big.bin"
  "SIGHUP on a new file|HUP|129||out/big.bin"
  "SIGHUP replacing a file|HUP|129|out/big.bin|out/~xa*.tmp"
)
for row in "${cases[@]}"; do
  IFS='|' read -r label signal expected existing written <<< "$row"
  rm -rf out && mkdir out
  [ -z "$existing" ] || printf 'the old file\n' > "$existing"
  "$xanarc" extract big.zip -d out --jobs 1 > /dev/null 2>&1 &
  pid=$!
  await_file "$written" "$pid" || fail "$label: no $written was seen"
  kill -"$signal" "$pid"
  code=0; wait "$pid" || code=$?
  [ "$code" = "$expected" ] || fail "$label: status $code"
  if [ -n "$existing" ]; then
    [ "$(cat "$existing")" = "the old file" ] || fail "$label: the old file was changed"
    [ "$(ls out)" = big.bin ] || fail "$label: left $(ls out)"
  else
    [ -z "$(ls out)" ] || fail "$label: left $(ls -l out)"
  fi
done

# Several threads making many files: every file made is known to the clean-up before it exists,
# and none is made once the clean-up has begun, so what is left is only whole items. Repeated, as
# a file made unseen is a matter of timing.
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("many.zip", "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    for i in range(1500):
        z.writestr("d%d/f%04d.bin" % (i % 7, i), bytes(200001))
PY
for round in 1 2 3 4 5 6 7 8 9 10; do
  for signal in INT TERM; do
    rm -rf out && mkdir out
    "$xanarc" extract many.zip -d out --jobs 8 > /dev/null 2>&1 &
    pid=$!
    await_file "out/d6/f*.bin" "$pid" || fail "SIG$signal among threads: no file was seen"
    kill -"$signal" "$pid"
    code=0; wait "$pid" || code=$?
    left=$(find out -type f ! -size 200001c | head -3)
    [ "$code" = 80 ] && [ -z "$left" ] || fail "SIG$signal among threads, round $round: status $code, left $left"
  done
done

# An archive still arriving through a FIFO is being copied, into a file only its owner can read:
# the copy goes too.
for row in INT:80 TERM:80 HUP:129; do
  IFS=: read -r signal expected <<< "$row"
  rm -f fifo && mkfifo fifo
  "$xanarc" list fifo > /dev/null 2>&1 &
  pid=$!
  exec 3> fifo
  head -c 100000 big.zip >&3
  await_file "$TMPDIR/*" "$pid" || fail "SIG$signal while copying: no copy was seen"
  mode=$(stat -c %a "$TMPDIR"/xanarc-* 2> /dev/null || true)
  [ "$mode" = 600 ] || fail "SIG$signal while copying: the copy has mode $mode, not the owner's alone"
  kill -"$signal" "$pid"
  code=0; wait "$pid" || code=$?
  exec 3>&-
  [ "$code" = "$expected" ] && [ -z "$(ls "$TMPDIR")" ] ||
    fail "SIG$signal while copying: status $code, left $(ls "$TMPDIR")"
done

# Items to standard output read by `head`: xanarc ends by SIGPIPE (141), as any writer to a pipe
# does, and the copy of an archive from standard input goes with it.
read_bytes=$( ("$xanarc" extract - -O < big.zip; echo $? > status) | head -c 10 | wc -c)
code=$(cat status)
[ "$read_bytes $code" = "10 141" ] && [ -z "$(ls "$TMPDIR")" ] ||
  fail "-O into head: $read_bytes bytes read, status $code, left $(ls "$TMPDIR")"

[ $status = 0 ] && echo "interrupted runs: nothing left behind"
exit $status
