#!/usr/bin/env bash
# The updater's window under Xvfb: title line in olive, start-up texts and both buttons shown;
# clicking "Quitter" ends the program with status 0. A screenshot goes to BUILD/screenshots/.
set -euo pipefail
source "$(dirname "$0")/gui_program.sh" "$1" "$2" app/maj
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  gui_cleanup
}
trap cleanup EXIT

VELANTO_UI_LOG=$work/ui.log "${program[@]}" >"$work/out" 2>&1 &
app_pid=$!

# "à" is one byte under Wine (its X names are Latin-1) and two in UTF-8; ".*" matches both.
window=""
for _ in $(seq 240); do
  window=$(xdotool search --name '^Mise.*jour velanto$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$app_pid" 2>/dev/null || fail "the updater ended before showing its window: $(cat "$work/out")"
  sleep 0.25
done
[ -n "$window" ] || fail "no window captioned \"Mise à jour velanto\""
sleep 1.5

eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$build/screenshots"
shot=$build/screenshots/window-$flavour.png
import -window root "$work/root.png"
convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"

# Without a window manager the X window of either backend is the form's client area.
olive_pixels() { # pixels of exactly clOlive in the region WxH+X+Y of the screenshot
  convert "$shot" -crop "$1" +repage -fill black +opaque '#808000' -fill white -opaque '#808000' \
    -format '%[fx:round(mean*w*h)]' info:
}
[ "$(olive_pixels 250x26+8+4)" -gt 20 ] || fail "no olive title line in $shot"
[ "$(olive_pixels 382x60+0+30)" -eq 0 ] || fail "olive outside the title line in $shot"

grep -qx 'caption Form1 Mise à jour velanto' "$work/ui.log" || fail "window caption"
grep -qx 'caption Label2 Mise à jour velanto' "$work/ui.log" || fail "title line"
grep -qx 'caption Label1 Pour rechercher une nouvelle version de velanto\\rVeuillez cliquer sur le bouton "Mise à jour".' \
  "$work/ui.log" || fail "status lines"
grep -qx 'caption BitBtn1 Mise à jour' "$work/ui.log" || fail "update button"
grep -qx 'caption BitBtn2 Quitter' "$work/ui.log" || fail "quit button"

# The window's design, read back from the realised window: in focus order (tab stops by their
# tab order, then the other controls in creation order), bounds, visibility and the font of
# each control that shows text (FLTK draws the design's faces in its sans font).
if [ "$flavour" = wine ]; then font="MS Sans Serif -11" title_font="Verdana -17" form_size=390x153
else font="sans 11" title_font="sans 17" form_size=382x126; fi
design="Form1 * $form_size visible
BitBtn1 8,96 169x25 visible $font
BitBtn2 200,96 169x25 visible $font
ProgressBar 8,72 361x17 visible
Memo1 8,136 265x89 hidden $font
Button2 16,192 105x25 hidden $font
Button3 288,152 75x25 hidden $font
Button5 128,160 75x25 hidden $font
Label1 10,28 * visible $font
Label2 8,6 * visible $title_font
Label3 8,120 * hidden $font
Image1 320,0 49x57 visible"
python3 - "$work/ui.log" "$design" <<'PY' || fail "the realised window differs from its design"
import sys
realised = [l.split(" ", 1)[1] for l in open(sys.argv[1], encoding="utf-8").read().splitlines()
            if l.startswith("realised ")]
design = sys.argv[2].splitlines()
def matches(shown, want):
    s, w = shown.split(" "), want.split(" ")
    if len(s) < len(w) or (len(w) > 4 and len(s) != len(w)):
        return False
    return all(b in ("*", a) for a, b in zip(s, w))
if len(realised) != len(design) or not all(matches(s, w) for s, w in zip(realised, design)):
    print("realised:", *realised, "designed:", *design, sep="\n  ", file=sys.stderr)
    sys.exit(1)
PY
# A sizeable border (the form's default): the window manager is told no fixed size.
if [ "$flavour" = native ]; then
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  ! grep -q "maximum size" <<<"$hints" || fail "the window cannot be resized: $hints"
  grep -q "minimum size: 1 by 1" <<<"$hints" || fail "the window has a fixed size: $hints"
fi

# "Quitter" lies at 200, 96 (169 x 25) in the client area.
xdotool mousemove --window "$window" 284 108 click 1
status=""
for _ in $(seq 80); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    set +e; wait "$app_pid"; status=$?; set -e
    break
  fi
  sleep 0.25
done
[ -n "$status" ] || fail "the updater is still running after \"Quitter\""
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after \"Quitter\""
[ "$(tail -1 "$work/ui.log")" = close ] || fail "the window did not close"
echo "PASS: window shown ($shot), \"Quitter\" ended the program with status 0"
