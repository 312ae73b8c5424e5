#!/usr/bin/env bash
# Progress by bytes on a terminal: test and extract draw a line in place on standard error when
# it is a terminal, and print nothing of it when it is not; standard output holds no part of it.
set -euo pipefail
source "$(dirname "$0")/../support/native_script.sh" "$@"

head -c 3000000 /dev/urandom > data.bin
zip -q -X -0 data.zip data.bin

# on_terminal ARGS...: runs xanarc with standard error on a pseudo-terminal; what it drew there
# goes to tty.txt, its standard output to out.txt.
on_terminal() {
  python3 - "$xanarc" "$@" <<'PY'
import os, pty, subprocess, sys
leader, follower = pty.openpty()
with open("out.txt", "wb") as out:
    process = subprocess.Popen(sys.argv[1:], stdout=out, stderr=follower)
os.close(follower)
drawn = b""
while True:
    try:
        chunk = os.read(leader, 65536)
    except OSError:
        break
    if not chunk:
        break
    drawn += chunk
process.wait()
open("tty.txt", "wb").write(drawn)
sys.exit(process.returncode)
PY
}

cases=("test data.zip" "extract data.zip -d out" "extract data.zip -d out --jobs 2")
for args in "${cases[@]}"; do
  rm -rf out
  # shellcheck disable=SC2086
  on_terminal $args || fail "$args on a terminal: status $?"
  grep -qaP '\r\e\[K *[0-9]+\.[0-9]%  [0-9]+\.[0-9] of 3\.0 MB' tty.txt && [ "$(tail -c 4 tty.txt)" = $'\r\e[K' ] ||
    fail "$args: no progress by bytes, or not cleared: $(od -c tty.txt | head -5)"
  ! grep -qa 'MB' out.txt || fail "$args: progress on standard output"
  # shellcheck disable=SC2086
  "$xanarc" $args > out.txt 2> err.txt || fail "$args: status $?"
  [ ! -s err.txt ] || fail "$args: standard error, not a terminal, holds $(od -c err.txt | head -3)"
done
cmp -s data.bin out/data.bin || fail "extract on a terminal: data.bin differs"

[ $status = 0 ] && echo "progress: by bytes on a terminal, nothing elsewhere"
exit $status
