#!/usr/bin/env bash
# Every text of the status line, set in the shown window under Xvfb, as the toolkit measures it:
# Label1 stays left of the logo and above the progress bar, natively (FLTK) and under Wine
# (Win32); a line too long for the room breaks between words.
set -euo pipefail
build=$(cd "$1" && pwd)
flavour=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
case $flavour in
  native) program=("$build/tests/label_fit") ;;
  wine)
    export VELANTO_WINE_BUILD=$build
    program=(bash "$source_dir/tests/wine-run.sh" "$build/tests/label_fit.exe") ;;
  *) echo "usage: $0 BUILD_DIR native|wine" >&2; exit 2 ;;
esac

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

status=0
timeout 120 "${program[@]}" > "$work/out" 2>&1 || status=$?
# Under Wine the texts are Windows-1252.
iconv -f WINDOWS-1252 -t UTF-8 "$work/out" > "$work/shown" 2> /dev/null || cp "$work/out" "$work/shown"
[ "$flavour" = native ] && cp "$work/out" "$work/shown"
cat "$work/shown"
[ "$status" = 0 ] || fail "$status texts run outside the status line's room"
[ -s "$work/shown" ] && ! grep -qv '^fits ' "$work/shown" || fail "not every text was measured"
# The expired information is the longest first line: it takes the three lines there is room for.
grep -q "^fits 10,[0-9]* 306x[0-9]* .*: Les informations de mise à jour de velanto ont expiré" "$work/shown" ||
  fail "the expired information is not wrapped in the status line's width"
echo "PASS: every status text fits beside the logo and above the progress bar"
