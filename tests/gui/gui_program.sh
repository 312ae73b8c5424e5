# Sourced by the GUI tests: the program under test in `program` (natively, or under Wine for
# the win64 build), a scratch folder `work`, and an Xvfb of its own on DISPLAY; `gui_cleanup`
# stops Xvfb and removes the folder, `fail` ends the test.
# usage: source tests/gui/gui_program.sh BUILD_DIR native|wine PATH_IN_BUILD   (PATH without .exe)
build=$(cd "$1" && pwd)
flavour=$2
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
case $flavour in
  native) program_file=$build/$3 program=("$program_file") ;;
  wine)
    export VELANTO_WINE_BUILD=$build
    program_file=$build/$3.exe
    program=(bash "$source_dir/tests/wine-run.sh" "$program_file") ;;
  *) echo "usage: $0 BUILD_DIR native|wine" >&2; exit 2 ;;
esac
[ -f "$program_file" ] || { echo "FAIL: $program_file was not built" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
gui_cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap gui_cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/ui.log" ] && sed 's/^/  ui: /' "$work/ui.log" >&2; exit 1; }

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
