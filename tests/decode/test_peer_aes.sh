#!/usr/bin/env bash
# WinZip AES items written by 7-Zip and libzip's ziptool (AES-128, AES-192, AES-256 each, all
# AE-2): xanarc test passes and extract gives the source bytes with the right password; a wrong
# one is refused by the verifier; one changed byte of encrypted data fails the authentication code.
set -euo pipefail
source "$(dirname "$0")/../support/native_script.sh" "$@"
mkdir src
python3 -c "print('secret text that repeats\n' * 30000, end='')" > src/text.txt
head -c 100000 /dev/urandom > src/random.bin
printf 'x' > src/one.txt


archives=()
for strength in AES128 AES192 AES256; do
  for method in Deflate BZip2 Copy; do
    (cd src && 7zz a -tzip -bd -bso0 -mem=$strength -mm=$method -ppass7 "../7zip-$strength-$method.zip" text.txt random.bin one.txt)
    archives+=("7zip-$strength-$method.zip")
  done
done
for strength in AES-128 AES-192 AES-256; do
  (cd src && zip -q -X "../ziptool-$strength.zip" text.txt random.bin one.txt)
  ziptool "ziptool-$strength.zip" set_file_encryption 0 "$strength" pass7 set_file_encryption 1 "$strength" pass7 \
    set_file_encryption 2 "$strength" pass7
  archives+=("ziptool-$strength.zip")
done

for archive in "${archives[@]}"; do
  grep -qvx 99 <<< "$("$xanarc" list "$archive" | cut -f4)" && fail "$archive: an item is not AES"
  "$xanarc" test -q "$archive" -P pass7 > test.log || { fail "xanarc test $archive"; cat test.log; }
  rm -rf out
  "$xanarc" extract -q "$archive" -d out -P pass7 || fail "xanarc extract $archive"
  for f in text.txt random.bin one.txt; do cmp -s "src/$f" "out/$f" || fail "$archive: $f differs"; done
  out=$("$xanarc" test "$archive" -P wrong) && fail "$archive passes with a wrong password"
  [ "$(echo "$out" | grep -c $'\tskipped: wrong password$')" = 3 ] || fail "$archive, wrong password: $out"
done

# One changed byte in the middle of text.txt's encrypted data.
for archive in 7zip-AES128-Deflate.zip 7zip-AES256-Copy.zip ziptool-AES-256.zip; do
  python3 - "$archive" damaged.zip <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.index(b"text.txt") - 30
name_len, extra_len = struct.unpack_from("<HH", data, at + 26)
packed = struct.unpack_from("<I", data, at + 18)[0]
data[at + 30 + name_len + extra_len + packed // 2] ^= 0x01
open(sys.argv[2], "wb").write(bytes(data))
PY
  out=$("$xanarc" test damaged.zip -P pass7) && fail "$archive with a changed byte passes"
  grep -q $'^text.txt\t.*Native error: 00008' <<< "$out" || fail "$archive: damaged item not failed: $out"
  grep -q $'^random.bin\tOK' <<< "$out" || fail "$archive: other items fail: $out"
done
[ $status = 0 ] && echo "peer AES: all as expected"
exit $status
