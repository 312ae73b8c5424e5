#!/usr/bin/env bash
# An item whose local header says otherwise than the directory (method, CRC-32, sizes, name) but
# whose data match the directory comes out with a warning and status 1, in extract and test
# alike; one whose data do not match fails as damaged. Streamed and ZIP64 local headers agree.
set -euo pipefail
support=${VELANTO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}/tests/support
source "$(dirname "$0")/../support/native_script.sh" "$@"

PYTHONPATH=$support python3 - <<'PY'
import zipfile
from zip_fixtures import CENTRAL, LOCAL, build, patch

two = [("a.txt", b"alpha\n"), ("b.txt", b"bravo\n")]
# The fields changed in each archive: (signature, record, offset, form, value).
changes = {
    "method.zip": [(LOCAL, 1, 8, "<H", 8)],
    "crc.zip": [(LOCAL, 1, 14, "<I", 0xDEADBEEF)],
    "sizes.zip": [(LOCAL, 1, 18, "<I", 4), (LOCAL, 1, 22, "<I", 4)],
    "name.zip": [(LOCAL, 1, 30, "5s", b"c.exe")],
    # The directory's CRC-32 wrong too: the data match neither.
    "damaged.zip": [(LOCAL, 1, 8, "<H", 8), (CENTRAL, 1, 16, "<I", 0x12345678)],
}
for archive, fields in changes.items():
    build(archive, two)
    for field in fields:
        patch(archive, *field)
with zipfile.ZipFile("zip64.zip", "w") as z:
    with z.open(zipfile.ZipInfo("big.txt", (2025, 1, 1, 12, 0, 0)), "w", force_zip64=True) as item:
        item.write(b"forced zip64\n")
PY
printf 'streamed\n' | zip -q -X - - > streamed.zip

# Extracts and tests Archive, whose b.txt must end with status Expected, its line saying Said.
check() {
  local archive=$1 expected=$2 said=$3 code=0
  "$xanarc" extract "$archive" -d "out-$archive" > out.txt 2> err.txt || code=$?
  [ "$code" = "$expected" ] || fail "extract $archive: status $code ($expected expected)"
  [ "$(cat err.txt)" = "xanarc: $archive: b.txt: $said" ] || fail "extract $archive: '$(cat err.txt)'"
  if [ "$expected" = 1 ] && [ "$(cat "out-$archive/b.txt")" != bravo ]; then
    fail "extract $archive: b.txt not written whole"
  fi
  code=0
  "$xanarc" test -q "$archive" > out.txt 2> err.txt || code=$?
  [ "$code" = "$expected" ] || fail "test $archive: status $code ($expected expected)"
  local verdict=$said
  [ "$expected" = 1 ] && verdict="OK; $said"
  grep -qxF "b.txt	$verdict" out.txt || fail "test $archive: '$(cat out.txt)'"
  ! grep -q "^a.txt" out.txt || fail "test -q $archive: the agreeing a.txt is listed"
}

told="its local header disagrees with the directory:"
matching="the data match the directory"
check method.zip 1 "$told method 8 (directory: 0); $matching"
check crc.zip 1 "$told CRC-32 deadbeef (directory: a6baa6af); $matching"
check sizes.zip 1 "$told packed size 4 (directory: 6), size 4 (directory: 6); $matching"
check name.zip 1 "$told name \"c.exe\" (directory: \"b.txt\"); $matching"
check damaged.zip 2 "Invalid size or check sum of file or unsupported compression format - Native error: 00008"

for archive in streamed.zip zip64.zip; do
  code=0
  "$xanarc" test "$archive" > out.txt 2>&1 || code=$?
  [ "$code" = 0 ] && ! grep -q disagrees out.txt || fail "$archive: status $code, '$(cat out.txt)'"
done
exit $status
