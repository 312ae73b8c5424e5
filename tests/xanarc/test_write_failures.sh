#!/usr/bin/env bash
# Writes that the system refuses: past the file size limit (SIGXFSZ, EFBIG) the item fails with
# the system's reason first, the process lives on to the next item and its summary. Standard
# output that is full fails the items sent there, however small, as bsdtar -xO does; a later
# item's own failure is told as its own, not as the full disk of the item before it.
set -euo pipefail
source "$(dirname "$0")/../support/native_script.sh" "$@"

head -c 300000 /dev/urandom > big.bin
printf 'small\n' > small.txt
zip -q -0 -X limits.zip big.bin small.txt
mkdir out
code=0
(ulimit -f 100 && exec "$xanarc" extract limits.zip -d out) > out.txt 2>&1 || code=$?
status=0
[ "$code" = 1 ] || { echo "FAIL: exit status $code (1 expected)"; status=1; }
grep -q "^xanarc: limits.zip: big.bin: File too large; the item is not written$" out.txt || { echo "FAIL: no reason for big.bin"; status=1; }
[ "$(cat out/small.txt 2>/dev/null)" = small ] || { echo "FAIL: small.txt not extracted"; status=1; }
[ ! -e out/big.bin ] || { echo "FAIL: a partial big.bin is left"; status=1; }
[ "$status" = 0 ] || cat out.txt

code=0
"$xanarc" extract limits.zip small.txt -O > /dev/full 2> err.txt || code=$?
tcode=0
bsdtar -xOf limits.zip small.txt > /dev/full 2> /dev/null || tcode=$?
[ "$code" = 50 ] && [ "$tcode" != 0 ] || { echo "FAIL: -O to a full disk: status $code, bsdtar's $tcode"; status=1; }
grep -q "^xanarc: limits.zip: small.txt: No space left on device; the item is not written$" err.txt ||
  { echo "FAIL: -O to a full disk: $(cat err.txt)"; status=1; }

# big.bin fills nothing on /dev/full; empty.txt writes nothing and fails its CRC-32.
python3 - <<'PY'
import struct, zipfile
with zipfile.ZipFile("later.zip", "w", zipfile.ZIP_STORED) as z:
    z.write("big.bin")
    z.writestr("empty.txt", b"")
data = bytearray(open("later.zip", "rb").read())
local = data.rfind(b"PK\x03\x04")
central = data.rfind(b"PK\x01\x02")
struct.pack_into("<I", data, local + 14, 0x12345678)
struct.pack_into("<I", data, central + 16, 0x12345678)
open("later.zip", "wb").write(data)
PY
code=0
"$xanarc" extract later.zip -O > /dev/full 2> err.txt || code=$?
[ "$code" = 50 ] || { echo "FAIL: -O to a full disk, then a damaged item: status $code"; status=1; }
grep -q "^xanarc: later.zip: big.bin: No space left on device; the item is not written$" err.txt ||
  { echo "FAIL: big.bin's full disk not told: $(cat err.txt)"; status=1; }
grep -q "^xanarc: later.zip: empty.txt: Invalid size or check sum of file or unsupported compression format - Native error: 00008$" err.txt ||
  { echo "FAIL: empty.txt's damage not told as its own: $(cat err.txt)"; status=1; }
exit $status
