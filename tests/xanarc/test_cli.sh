#!/usr/bin/env bash
# xanarc for daily use: help and version on standard output, usage errors, error lines that
# name the archive and the item, the human listing with totals, -q and -qq, and summaries that
# count skipped and unreached items apart.
set -euo pipefail
source "$(dirname "$0")/../support/native_script.sh" "$@"
export LC_ALL=C.UTF-8


# run ARGS...: sets $code, $out (standard output) and $err (standard error).
run() {
  code=0
  "$xanarc" "$@" > out.txt 2> err.txt || code=$?
  out=$(cat out.txt)
  err=$(cat err.txt)
}

for args in "--help" "-h" "--version" "list --help" "test --help" "extract --help" "extract -h" "comment --help" "-t --help"; do
  # shellcheck disable=SC2086
  run $args
  [ "$code" = 0 ] && [ -n "$out" ] && [ -z "$err" ] || fail "xanarc $args: status $code, stderr '$err'"
done
run --help
for word in list test extract comment "xanarc -l" "-z" "Exit status" "  0 " "  1 " "  2 " "  6 " "  9 " " 10 " " 11 " " 50 " " 80 " " 81 " " 82 "; do
  grep -qF -- "$word" out.txt || fail "--help does not mention '$word'"
done
run --version
[[ "$out" =~ ^xanarc\ [0-9]+\.[0-9]+$ ]] || fail "--version printed '$out'"
run test --help
grep -q '^usage: xanarc test ARCHIVE' out.txt && grep -q -- '-P PASSWORD' out.txt || fail "test --help: $out"

# Usage errors: status 10, nothing on standard output, the command named on standard error.
for args in "" "frobnicate a.zip" "list" "list -Z a.zip" "list a.zip -x" "test" "test a.zip -p" \
            "extract" "extract a.zip -d" "extract a.zip --overwrite sometimes" "extract a.zip -O -d out" \
            "extract a.zip --jobs 0" "extract a.zip --jobs 129" "test a.zip --jobs 100000"; do
  # shellcheck disable=SC2086
  run $args
  [ "$code" = 10 ] && [ -z "$out" ] && [ -n "$err" ] || fail "xanarc '$args': status $code, out '$out'"
done
run list -Z a.zip
[ "$(head -1 err.txt)" = "xanarc: list: unknown option -Z" ] || fail "unknown option: $err"

# An archive that cannot be opened: "xanarc: ARCHIVE: message", status 9, for every command.
for args in "list missing.zip" "test missing.zip" "extract missing.zip" "extract missing.zip -d out"; do
  # shellcheck disable=SC2086
  run $args
  [ "$code" = 9 ] && [ "$err" = "xanarc: missing.zip: File \"missing.zip\" not found - Native error: 00012" ] ||
    fail "$args: status $code, '$err'"
done

# The human table: sizes, packed sizes, ratios, methods, dates, names and totals.
printf 'hello\n' > small.txt
python3 -c "print('repeat ' * 2000, end='')" > big.txt
touch -d '2024-02-29 13:45:10' small.txt big.txt
zip -q -X mixed.zip big.txt
zip -q -X -0 mixed.zip small.txt
run list -v mixed.zip
big_packed=$(unzip -Zl mixed.zip big.txt | awk '{print $6}')
ratio=$(python3 -c "print(round((14000 - $big_packed) * 100 / 14000))")
expected=$(cat <<TABLE
        Size       Packed Ratio  Method             Date              Name
------------ ------------ -----  ------------------ ----------------  ----
       14000 $(printf '%12s' "$big_packed") $(printf '%5s' "$ratio%")  Deflate            2024-02-29 13:45  big.txt
           6            6    0%  Stored             2024-02-29 13:45  small.txt
------------ ------------ -----                                       ----
       14006 $(printf '%12s' $((big_packed + 6))) $(printf '%5s' "$(python3 -c "print(round((14006 - $big_packed - 6) * 100 / 14006))")%")                                       2 items
TABLE
)
[ "$code" = 0 ] && [ "$out" = "$expected" ] || { fail "list -v"; diff <(echo "$expected") out.txt || true; }
run list -v -q mixed.zip
[ "$out" = "$(echo "$expected" | head -4)" ] || fail "list -v -q still prints totals: $out"
run list -v mixed.zip 'small*'
grep -q '^ *6 *6 .* 1 item$' <<< "$out" || fail "totals of a masked listing: $out"

# Items skipped for their password are counted apart in the summary, and are a warning.
zip -q -X -P secret locked.zip small.txt
zip -q -X locked.zip big.txt
run extract locked.zip -d dest
[ "$code" = 1 ] || fail "extract with a skipped item: status $code"
[ "$out" = $'big.txt\textracted\n1 of 2 items extracted, 1 skipped (1 for a wrong or missing password), 0 failed' ] ||
  fail "summary: $out"
[ "$err" = "xanarc: locked.zip: small.txt: wrong or missing password, item skipped" ] || fail "skip line: $err"
[ ! -e dest/small.txt ] && cmp -s big.txt dest/big.txt || fail "extract with a skipped item wrote the wrong files"
run extract -q locked.zip -d dest2 -P secret
[ "$code" = 0 ] && [ "$out" = "2 of 2 items extracted, 0 failed" ] && cmp -s small.txt dest2/small.txt ||
  fail "extract -q -p: status $code, '$out'"
run extract -qq locked.zip -d dest3 -P secret
[ "$code" = 0 ] && [ -z "$out" ] && [ -z "$err" ] && cmp -s small.txt dest3/small.txt ||
  fail "extract -qq -p: status $code, '$out'"
run test locked.zip
[ "$code" = 1 ] || fail "test with a skipped item: status $code"
[ "$(tail -1 out.txt)" = "1 of 2 items verified, 1 skipped (1 for a wrong or missing password), 0 failed" ] ||
  fail "test summary: $out"
run test -q locked.zip -P secret
[ "$code" = 0 ] && [ "$out" = "2 of 2 items verified, 0 failed" ] || fail "test -q -p: status $code, '$out'"
run test -qq locked.zip -P secret
[ "$code" = 0 ] && [ -z "$out" ] || fail "test -qq -p: status $code, '$out'"
run test -q locked.zip
[ "$out" = $'small.txt\tskipped: encrypted\n1 of 2 items verified, 1 skipped (1 for a wrong or missing password), 0 failed' ] ||
  fail "test -q keeps the lines of items not verified: '$out'"

# A local header that cannot be read fails its item, named in its line, and the run goes on to
# the next item, as in test.
python3 - <<'PY'
import struct
data = bytearray(open("mixed.zip", "rb").read())
# Point the first central entry (big.txt) at the last bytes of the file.
central = data.index(b"PK\x01\x02")
struct.pack_into("<I", data, central + 42, len(data) - 10)
open("cut-header.zip", "wb").write(bytes(data))
PY
run extract cut-header.zip -d dest4
[ "$code" = 2 ] || fail "unreadable local header: status $code"
[[ "$err" == "xanarc: cut-header.zip: big.txt: "* ]] || fail "unreadable local header not named: '$err'"
[[ "$out" == *"1 of 2 items extracted, 1 failed" ]] && cmp -s small.txt dest4/small.txt ||
  fail "unreadable local header summary: '$out'"

# A whole directory with bytes after its end record, or a comment length that misses the end of
# the file, is read as other readers read it: every item comes out, the oddity is said, status 1.
cp mixed.zip appended.zip
printf 'appended garbage' >> appended.zip
python3 - <<'PY'
data = bytearray(open("mixed.zip", "rb").read())
data[-2:] = (300).to_bytes(2, "little")  # the comment length of an archive without comment
open("long-comment.zip", "wb").write(bytes(data))
PY
for case in "appended.zip|16 bytes after the end of the archive, ignored" \
            "long-comment.zip|the archive comment runs 300 bytes past the end of the file; the directory is whole"; do
  archive=${case%%|*}
  run test "$archive"
  [ "$code" = 1 ] && [ "$err" = "xanarc: $archive: ${case#*|}" ] && [[ "$out" == *"2 of 2 items verified, 0 failed" ]] ||
    fail "$archive: status $code, '$err', '$out'"
done

# An item whose dictionary is over the memory budget: its own status and reason, for test and
# extract alike; the default budget decodes it.
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("lzma.zip", "w", zipfile.ZIP_LZMA) as z:
    z.writestr("packed.txt", "lzma " * 600000)
PY
run test lzma.zip --memory 1
[ "$code" = 6 ] || fail "item over the memory budget, test: status $code"
[[ "$out" =~ packed.txt.*needs\ [0-9]+\ MiB\ of\ memory,\ more\ than\ --memory\ allows ]] ||
  fail "item over the memory budget, test: '$out'"
run extract lzma.zip -d dest5 --memory 1
[ "$code" = 6 ] && [ ! -e dest5/packed.txt ] || fail "item over the memory budget, extract: status $code"
[[ "$err" =~ packed.txt:\ needs\ [0-9]+\ MiB\ of\ memory,\ more\ than\ --memory\ allows ]] ||
  fail "item over the memory budget, extract: '$err'"
run test lzma.zip
[ "$code" = 0 ] || fail "item within the default memory budget: status $code"

[ $status = 0 ] && echo "xanarc command line: all as expected"
exit $status
