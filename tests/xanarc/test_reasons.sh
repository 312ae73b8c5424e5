#!/usr/bin/env bash
# Items that fail for a reason the native error cannot tell: the line names the reason before
# the component's message, whose native error stays; extract and test alike.
set -euo pipefail
support=${VELANTO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}/tests/support
source "$(dirname "$0")/../support/native_script.sh" "$@"

PYTHONPATH=$support python3 - <<'PY'
from zip_fixtures import CENTRAL, LOCAL, build, patch

two = [("a.txt", b"alpha\n"), ("b.txt", b"bravo\n")]
# b.txt's entry names a.txt's local header.
build("shared.zip", two)
patch("shared.zip", CENTRAL, 1, 42, "<I", 0)
# a.txt's packed size runs over b.txt's local header; in tail.zip, b.txt's local header is the
# directory's first entry.
build("long.zip", two)
patch("long.zip", CENTRAL, 0, 20, "<I", 40)
build("tail.zip", two)
patch("tail.zip", CENTRAL, 1, 42, "<I", open("tail.zip", "rb").read().index(CENTRAL))
# An unregistered method of an old version is no block format of this component either.
for name, method in (("ppmd.zip", 98), ("unknown.zip", 77)):
    build(name, [("p.txt", b"packed\n")])
    patch(name, CENTRAL, 0, 10, "<H", method)
    patch(name, LOCAL, 0, 8, "<H", method)
    patch(name, CENTRAL, 0, 6, "<H", 10)
    patch(name, LOCAL, 0, 4, "<H", 10)
# One file whose second entry says its local header lies on disk number 1, the second.
build("disk.zip", two)
patch("disk.zip", CENTRAL, 1, 34, "<H", 1)
patch("disk.zip", CENTRAL, 1, 42, "<I", 0)
build("escape.zip", [("../evil.txt", b"evil\n"), ("good.txt", b"good\n")])
PY

# archive|item|status|reason
cases=(
  "shared.zip|a.txt|2|overlaps item 2 (b.txt)"
  "shared.zip|b.txt|2|overlaps item 1 (a.txt)"
  "long.zip|a.txt|2|overlaps item 2 (b.txt)"
  "long.zip|b.txt|2|overlaps item 1 (a.txt)"
  "tail.zip|b.txt|2|overlaps the central directory"
  "ppmd.zip|p.txt|81|method 98 (PPMd) is not supported"
  "unknown.zip|p.txt|81|method 77 is not supported"
  "disk.zip|b.txt|2|its disk number 1 points to another volume"
)
bad_data="Invalid size or check sum of file or unsupported compression format - Native error: 00008"
for case in "${cases[@]}"; do
  IFS='|' read -r archive item expected reason <<<"$case"
  code=0
  "$xanarc" extract "$archive" -d "out-$archive" > out.txt 2> err.txt || code=$?
  [ "$code" = "$expected" ] || fail "extract $archive: status $code ($expected expected)"
  grep -qxF "xanarc: $archive: $item: $reason: $bad_data" err.txt || fail "extract $archive: $item: $(cat err.txt)"
  [ ! -e "out-$archive/$item" ] || fail "extract $archive: $item written"
  code=0
  "$xanarc" test "$archive" > out.txt 2> err.txt || code=$?
  [ "$code" = "$expected" ] || fail "test $archive: status $code ($expected expected)"
  grep -qxF "$item	$reason: $bad_data" out.txt || fail "test $archive: $item: $(cat out.txt)"
done

# A name that would leave the destination is refused with that reason; the next item comes out.
mkdir inside
code=0
"$xanarc" extract escape.zip -d inside/out > out.txt 2> err.txt || code=$?
[ "$code" = 1 ] || fail "escape.zip: status $code (1 expected)"
grep -qxF 'xanarc: escape.zip: ../evil.txt: the name leaves the destination: Cannot create file "inside/out/../evil.txt" - Native error: 00019' err.txt ||
  fail "escape.zip: $(cat err.txt)"
[ ! -e inside/evil.txt ] && [ "$(cat inside/out/good.txt)" = good ] || fail "escape.zip: wrong files written"
exit $status
