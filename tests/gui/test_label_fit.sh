#!/usr/bin/env bash
# Every text of the status line, set in the shown window under Xvfb, as the toolkit measures it:
# Label1 stays left of the logo and above the progress bar, natively (FLTK) and under Wine
# (Win32); a line too long for the room breaks between words.
set -euo pipefail
source "$(dirname "$0")/gui_program.sh" "$1" "$2" tests/label_fit

status=0
timeout 120 "${program[@]}" > "$work/out" 2>&1 || status=$?
# Under Wine the texts are Windows-1252.
if [ "$flavour" = wine ]; then iconv -f WINDOWS-1252 -t UTF-8 "$work/out" > "$work/shown"; else cp "$work/out" "$work/shown"; fi
cat "$work/shown"
[ "$status" = 0 ] || fail "$status texts run outside the status line's room"
[ -s "$work/shown" ] && ! grep -qv '^fits ' "$work/shown" || fail "not every text was measured"
# The expired information is the longest first line: it takes the three lines there is room for.
grep -q "^fits 10,[0-9]* 306x[0-9]* .*: Les informations de mise à jour de velanto ont expiré" "$work/shown" ||
  fail "the expired information is not wrapped in the status line's width"
echo "PASS: every status text fits beside the logo and above the progress bar"
