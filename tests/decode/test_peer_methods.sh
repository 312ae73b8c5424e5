#!/usr/bin/env bash
# bzip2, LZMA and XZ items written by 7-Zip and Python's zipfile, and the zstd tool's output
# packed as Zstandard items: xanarc test passes and xanarc extract gives the source files'
# bytes; a changed byte fails the item.
set -euo pipefail
source "$(dirname "$0")/../support/native_script.sh" "$@"
zstd_zip=${VELANTO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}/tests/support/zstd_zip.py
mkdir src
python3 -c "print('a line of text that repeats\n' * 40000, end='')" > src/text.txt
head -c 300000 /dev/urandom > src/random.bin
: > src/empty.txt
printf 'x' > src/one.txt


made=()
for method in BZip2 LZMA XZ; do
  (cd src && 7zz a -tzip -bd -bso0 -mm=$method "../7zip-$method.zip" text.txt random.bin empty.txt one.txt)
  made+=("7zip-$method.zip")
done
# 7-Zip with traditional encryption over bzip2.
(cd src && 7zz a -tzip -bd -bso0 -mm=BZip2 -mem=ZipCrypto -psecret ../7zip-BZip2-crypto.zip text.txt one.txt)
python3 - <<'PY'
import zipfile
for name, method in (("python-bzip2.zip", zipfile.ZIP_BZIP2), ("python-lzma.zip", zipfile.ZIP_LZMA)):
    with zipfile.ZipFile(name, "w", method) as z:
        for f in ("text.txt", "random.bin", "empty.txt", "one.txt"):
            z.write("src/" + f, f)
PY
made+=(python-bzip2.zip python-lzma.zip)
# The zstd tool's frames, with and without the content size in their headers.
(cd src && python3 "$zstd_zip" ../zstd.zip text.txt random.bin empty.txt one.txt)
(cd src && ZSTD_FLAGS="--no-content-size -19" python3 "$zstd_zip" ../zstd-streamed.zip \
  text.txt random.bin empty.txt one.txt)
made+=(zstd.zip zstd-streamed.zip)
# 7-Zip reads them too: the hand-packed records, sizes and CRC-32 values are as the format wants.
for archive in zstd.zip zstd-streamed.zip; do 7zz t -bd -bso0 "$archive" || fail "7zz test $archive"; done

# The method of text.txt, as the listing shows it (7-Zip stores what does not shrink).
declare -A want=([7zip-BZip2.zip]=12 [7zip-LZMA.zip]=14 [7zip-XZ.zip]=95 [python-bzip2.zip]=12 [python-lzma.zip]=14
  [zstd.zip]=93 [zstd-streamed.zip]=93)
for archive in "${made[@]}"; do
  method=$("$xanarc" list "$archive" text.txt | cut -f4)
  [ "$method" = "${want[$archive]}" ] || fail "$archive holds text.txt with method '$method'"
  "$xanarc" test -q "$archive" > test.log || { fail "xanarc test $archive"; cat test.log; }
  rm -rf out
  "$xanarc" extract -q "$archive" -d out || fail "xanarc extract $archive"
  for f in text.txt random.bin empty.txt one.txt; do
    cmp -s "src/$f" "out/$f" || fail "$archive: $f differs"
  done
done
"$xanarc" test -q 7zip-BZip2-crypto.zip -P secret > /dev/null || fail "encrypted bzip2 items"
"$xanarc" test -q 7zip-BZip2-crypto.zip -P wrong > /dev/null && fail "encrypted bzip2 items with a wrong password"

# One changed byte inside each item's data of text.txt: the item fails, the others pass.
for archive in 7zip-BZip2.zip 7zip-LZMA.zip 7zip-XZ.zip python-lzma.zip zstd.zip; do
  python3 - "$archive" damaged.zip <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.index(b"text.txt") - 30
name_len, extra_len = struct.unpack_from("<HH", data, at + 26)
packed = struct.unpack_from("<I", data, at + 18)[0]
data[at + 30 + name_len + extra_len + packed // 2] ^= 0x01
open(sys.argv[2], "wb").write(bytes(data))
PY
  out=$("$xanarc" test damaged.zip) && fail "$archive with a changed byte passes"
  grep -q $'^text.txt\t.*Native error: 00008' <<< "$out" || fail "$archive: damaged item not failed: $out"
  grep -q $'^random.bin\tOK' <<< "$out" || fail "$archive: other items fail: $out"
done
[ $status = 0 ] && echo "peer methods: all as expected"
exit $status
