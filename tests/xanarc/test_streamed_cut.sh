#!/usr/bin/env bash
# A streamed archive as Python's zipfile writes it to a pipe (data descriptors, zero sizes and
# CRC in the local headers), cut inside velanto.exe, with and without descriptor signatures:
# `extract` leaves the installed velanto.exe as it was and fails, `test` fails.
set -euo pipefail
source "$(dirname "$0")/../support/native_script.sh" "$@"


mkdir stage
printf 'read me\n' > stage/a.txt
head -c 200000 /dev/urandom > stage/velanto.exe
(cd stage && python3 -c '
import sys, zipfile
with zipfile.ZipFile(sys.stdout.buffer, "w", zipfile.ZIP_DEFLATED) as z:
    for name in sys.argv[1:]:
        z.write(name)' a.txt velanto.exe | cat > ../streamed.zip)
python3 - <<'PY'
data = open("streamed.zip", "rb").read()
cut = data[: data.index(b"velanto.exe") + 100000]
open("signed.zip", "wb").write(cut)
open("unsigned.zip", "wb").write(cut.replace(b"PK\x07\x08", b""))
PY

for archive in signed.zip unsigned.zip; do
  rm -rf out && mkdir out
  printf 'installed program\n' > out/velanto.exe
  code=0
  "$xanarc" extract "$archive" -d out > extract.txt 2>&1 || code=$?
  [ "$code" != 0 ] || fail "$archive: extract exited 0: $(cat extract.txt)"
  [ "$(cat out/velanto.exe)" = "installed program" ] || fail "$archive: velanto.exe was replaced ($(stat -c %s out/velanto.exe) bytes)"
  grep -q 'velanto.exe' extract.txt || fail "$archive: no line names velanto.exe: $(cat extract.txt)"
  code=0
  "$xanarc" test "$archive" > test.txt 2>&1 || code=$?
  [ "$code" != 0 ] || fail "$archive: test exited 0: $(cat test.txt)"
  grep -q "^velanto.exe.*Native error: 00008" test.txt || fail "$archive: test output: $(cat test.txt)"
done
exit $status
