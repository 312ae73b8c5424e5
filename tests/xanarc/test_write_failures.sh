#!/usr/bin/env bash
# Writes that the system refuses: past the file size limit (SIGXFSZ, EFBIG) the item fails with
# the system's reason first, the process lives on to the next item and its summary. Standard
# output that is full fails the items sent there, however small, as bsdtar -xO does.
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
exit $status
