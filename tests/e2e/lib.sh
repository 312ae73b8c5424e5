# Shared steps of the end-to-end tests and the demo: an updater built for a loopback update
# host, a demo installation, the update server, a display, the window's log and its boxes.
# Source it after setting E2E_BUILD (a build folder) and E2E_FLAVOUR (native or wine).
#
# The tests run the updater target maj_e2e of the build (BUILD/app/e2e/maj), which is the shipped
# program but for its build settings: it reads them from its environment, which
# e2e_start_updater sets from these variables of the test:
#   E2E_PORT         the update host is 127.0.0.1:E2E_PORT (a free port, chosen by e2e_setup)
#   E2E_UPDATE_URL   instead, an update URL (PORT in it stands for E2E_PORT), as a build with
#                    VELANTO_UPDATE_URL; E2E_ROOT_CA, a root certificate file trusted besides
#   E2E_RELEASE_KEY  the release key, 64 hex digits (e2e_signed_setup sets the test publisher's)
#   E2E_WATCH_MS     how long the restarted velanto.exe is watched: short by default; empty for
#                    the shipped length, where the new velanto is meant to fail
# A new setting is a field of TBuildSettings (app/BuildSettings.h), read from the variable
# VELANTO_TEST_<NAME> in tests/e2e/EnvironmentSettings.cpp and exported in e2e_start_updater.

E2E_SOURCE=${VELANTO_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
E2E_TIMEOUT=${E2E_TIMEOUT:-60}
E2E_WATCH_MS=${E2E_WATCH_MS-500}
E2E_LOCALE=fr_FR.UTF-8
E2E_PIDS=()
E2E_UPDATE_URL=${E2E_UPDATE_URL:-}
E2E_NOTHING_CHANGED="La mise à jour de velanto n'a pas pu être installée.\rRien n'a été modifié."

e2e_fail() { echo "FAIL: $*" >&2; e2e_show_log >&2; exit 1; }
e2e_note() { echo "-- $*"; }

# The window's last lines come first: a CI report may keep only the first lines of a failure.
e2e_show_log() {
  [ -n "${E2E_WORK:-}" ] || return 0
  local out
  [ -f "$E2E_WORK/ui.log" ] && { echo "window log, last lines:"; e2e_ui_log | tail -n 8 | sed 's/^/  /'; }
  for out in "$E2E_WORK"/*.out; do
    [ -s "$out" ] && { echo "output of ${out##*/}:"; sed 's/^/  /' "$out"; }
  done
  [ -f "$E2E_WORK/ui.log" ] || return 0
  echo "window log:"; e2e_ui_log | sed 's/^/  /'
}

# A working folder, removed at exit with every process started here.
e2e_begin() {
  E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/velanto-e2e.XXXXXX")
  trap e2e_end EXIT
}

e2e_end() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  [ "$E2E_FLAVOUR" = wine ] && [ -n "${WINEPREFIX:-}" ] && /usr/lib/wine/wineserver -k 2>/dev/null || true
  for pid in $(e2e_installed_target_pids); do kill -9 "$pid" 2>/dev/null || true; done
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_WORK"
}

e2e_free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# For the demo and the benchmarks: builds the shipped updater (and the two demo targets) whose
# update host is 127.0.0.1:E2E_PORT, in DIR; the port of the last build is kept there and reused
# while it is free. With E2E_RELEASE_KEY (64 hex digits) the updater installs only releases signed
# by that key; E2E_EXTRA_TARGETS names more targets to build there. With E2E_UPDATE_URL (PORT in
# it stands for the port) the updater is built with that update URL instead, trusting the root
# certificate file E2E_ROOT_CA besides the system's.
e2e_build_updater() {
  local dir=$1 port=${2:-}
  mkdir -p "$dir"
  [ -n "$port" ] || port=$(cat "$dir/port" 2>/dev/null || true)
  [ -n "$port" ] && python3 -c "import socket,sys; socket.socket().bind(('127.0.0.1', $port))" 2>/dev/null \
    || port=$(e2e_free_port)
  local args=(-S "$E2E_SOURCE" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELANTO_TESTS=OFF
              -DVELANTO_BENCH=OFF "-DVELANTO_UPDATE_HOST=127.0.0.1:$port"
              "-DVELANTO_RELEASE_PUBLIC_KEY=${E2E_RELEASE_KEY:-}"
              "-DVELANTO_UPDATE_URL=${E2E_UPDATE_URL//PORT/$port}" "-DVELANTO_TEST_ROOT_CA=${E2E_ROOT_CA:-}")
  [ "$E2E_FLAVOUR" = wine ] && args+=("-DCMAKE_TOOLCHAIN_FILE=$E2E_SOURCE/cmake/mingw-x86_64.cmake")
  cmake "${args[@]}" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; e2e_fail "configure $dir"; }
  cmake --build "$dir" -j2 --target maj demo_velanto__1_0 demo_velanto__2_0 ${E2E_EXTRA_TARGETS:-} >"$dir/build.log" 2>&1 \
    || { tail -40 "$dir/build.log"; e2e_fail "build $dir"; }
  echo "$port" >"$dir/port"
  E2E_PORT=$port
  e2e_use_build "$dir" "$dir/app"
}

# The programs of the build in DIR: the updater in UPDATER_DIR, the two demo targets.
e2e_use_build() {
  local dir=$1 updater_dir=$2
  E2E_EXE=""
  [ "$E2E_FLAVOUR" = wine ] && E2E_EXE=.exe
  E2E_UPDATER=$updater_dir/maj$E2E_EXE
  E2E_OLD_TARGET=$dir/tools/demo-velanto/v1.0/velanto.exe
  E2E_NEW_TARGET=$dir/tools/demo-velanto/v2.0/velanto.exe
  local program
  for program in "$E2E_UPDATER" "$E2E_OLD_TARGET" "$E2E_NEW_TARGET"; do
    [ -f "$program" ] || e2e_fail "$program is not built"
  done
}

# The installation: the updater and the old velanto.exe, last written three days ago.
e2e_install() {
  E2E_INSTALL=$E2E_WORK/install
  mkdir -p "$E2E_INSTALL"
  cp "$E2E_UPDATER" "$E2E_INSTALL/"
  cp "$E2E_OLD_TARGET" "$E2E_INSTALL/velanto.exe"
  touch -d '3 days ago' "$E2E_INSTALL/velanto.exe"
}

# Today in the short date format the updater reads under E2E_LOCALE.
e2e_today() { LC_ALL=$E2E_LOCALE date +%x; }

# The version page: FIRST_LINE, then a line break and some HTML.
e2e_publish_page() {
  mkdir -p "$E2E_WORK/site/velanto"
  printf '%s\r\n<html><body>velanto</body></html>\r\n' "$1" >"$E2E_WORK/site/velanto/update-as.html"
}

# The release archive: the new velanto.exe (written 2 January 2026 03:04:06, mode 0750) and a
# read-me in a folder, then the files given as NAME=SIZE (random bytes, stored; NAME may hold
# folders). With E2E_STREAMED set it is written as Python's zipfile writes to a pipe: data
# descriptors, zero sizes and CRC in the local headers.
e2e_publish_archive() {
  local stage=$E2E_WORK/stage spec
  rm -rf "$stage" && mkdir -p "$stage/docs" "$E2E_WORK/site/rv"
  cp "$E2E_NEW_TARGET" "$stage/velanto.exe"
  chmod 0750 "$stage/velanto.exe"
  touch -d '2026-01-02 03:04:06' "$stage/velanto.exe"
  echo "velanto 2.0: nouvelle version" >"$stage/docs/lisez-moi.txt"
  local names=(docs/lisez-moi.txt velanto.exe)
  for spec in "$@"; do
    mkdir -p "$(dirname "$stage/${spec%%=*}")"
    head -c "${spec#*=}" /dev/urandom >"$stage/${spec%%=*}"
    names+=("${spec%%=*}")
  done
  rm -f "$E2E_WORK/site/rv/velanto-as.zip"
  if [ -n "${E2E_STREAMED:-}" ]; then
    (cd "$stage" && python3 -c '
import sys, zipfile
with zipfile.ZipFile(sys.stdout.buffer, "w") as z:
    for name in sys.argv[1:]:
        z.write(name)' "${names[@]}" | cat >"$E2E_WORK/site/rv/velanto-as.zip")
  else
    (cd "$stage" && zip -q -0 "$E2E_WORK/site/rv/velanto-as.zip" "${names[@]}")
  fi
}

# The update server on 127.0.0.1:E2E_PORT; extra arguments go to server.py.
e2e_serve() {
  rm -f "$E2E_WORK/ready"
  : >"$E2E_WORK/requests.log"
  python3 "$E2E_SOURCE/tests/e2e/server.py" --port "$E2E_PORT" --root "$E2E_WORK/site" \
    --log "$E2E_WORK/requests.log" --ready "$E2E_WORK/ready" "$@" 8>&- 9>&- &
  local pid=$!
  disown
  E2E_PIDS+=("$pid")
  E2E_SERVER_PID=$pid
  local i
  for i in $(seq 100); do
    [ -s "$E2E_WORK/ready" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Ends the updater (and under Wine every Windows process of the prefix) and the server.
e2e_stop() {
  kill -9 "$E2E_SERVER_PID" "$E2E_UPDATER_PID" 2>/dev/null || true
  [ "$E2E_FLAVOUR" != wine ] || /usr/lib/wine/wineserver -k 2>/dev/null || true
  e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
  e2e_wait_exit "$E2E_SERVER_PID" || e2e_fail "the server did not end"
}

# (xdotool does not match a non-ASCII letter with ".": the patterns use "[^ ]*" for "à".)
# A display: $DISPLAY when E2E_USE_DISPLAY is set, otherwise an Xvfb of our own.
e2e_display() {
  if [ -n "${E2E_USE_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then return 0; fi
  command -v Xvfb >/dev/null || e2e_fail "Xvfb is not installed"
  local fifo=$E2E_WORK/displayfd
  # -noreset: a test that ends every client would otherwise meet the server mid-reset.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null 8>&- 9>&- &
  E2E_PIDS+=("$!")
  disown
  local i
  for i in $(seq 100); do
    [ -s "$fifo" ] && break
    sleep 0.1
  done
  [ -s "$fifo" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=:$(head -n1 "$fifo")
}

e2e_wine_env() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    e2e_note "preparing the Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w || true
  fi
}

# In a subshell about to start a program: the file size limit, writes past it failing (the
# signal that would end the program is ignored).
e2e_file_limit() {
  [ -n "${E2E_FILE_LIMIT:-}" ] || return 0
  trap '' XFSZ
  ulimit -f "$E2E_FILE_LIMIT"
}

# Starts a program of the installation from inside it, in the background; its pid in E2E_LAST_PID.
e2e_run_in_install() {
  local program=$1
  # E2E_FILE_LIMIT (KiB): no file of the program may grow past it, as on a full disk.
  if [ "$E2E_FLAVOUR" = wine ]; then
    (cd "$E2E_INSTALL" && e2e_file_limit && exec env LANG=$E2E_LOCALE /usr/lib/wine/wine64 "$program") >/dev/null 2>&1 8>&- 9>&- &
  else
    (cd "$E2E_INSTALL" && e2e_file_limit && exec env LC_ALL= LANG=$E2E_LOCALE LC_TIME=$E2E_LOCALE "./$program") >"$E2E_WORK/$program.out" 2>&1 8>&- 9>&- &
  fi
  E2E_LAST_PID=$!
  E2E_PIDS+=("$E2E_LAST_PID")
  disown
}

e2e_start_target() { e2e_run_in_install velanto.exe; E2E_TARGET_PID=$E2E_LAST_PID; }

# Starts the updater and waits for its window.
e2e_start_updater() {
  e2e_launch_updater
  E2E_WINDOW=$(e2e_wait_window '^Mise [^ ]* jour velanto$') || e2e_fail "the updater's window did not appear"
}

# Starts the updater; a box its start shows may come before its window.
e2e_launch_updater() {
  export VELANTO_UI_LOG=$E2E_WORK/ui.log
  [ "$E2E_FLAVOUR" = wine ] && VELANTO_UI_LOG="Z:$E2E_WORK/ui.log"
  export VELANTO_TEST_UPDATE_URL=http://127.0.0.1:$E2E_PORT/ VELANTO_TEST_FROM_UPDATE_URL=
  [ -z "$E2E_UPDATE_URL" ] || VELANTO_TEST_UPDATE_URL=${E2E_UPDATE_URL//PORT/$E2E_PORT} VELANTO_TEST_FROM_UPDATE_URL=1
  export VELANTO_TEST_ROOT_CA=${E2E_ROOT_CA:-} VELANTO_TEST_RELEASE_KEY=${E2E_RELEASE_KEY:-}
  export VELANTO_TEST_WATCH_MS=$E2E_WATCH_MS
  : >"$E2E_WORK/ui.log"
  e2e_run_in_install "maj$E2E_EXE"
  E2E_UPDATER_PID=$E2E_LAST_PID
  unset VELANTO_UI_LOG VELANTO_TEST_UPDATE_URL VELANTO_TEST_FROM_UPDATE_URL VELANTO_TEST_ROOT_CA \
    VELANTO_TEST_RELEASE_KEY VELANTO_TEST_WATCH_MS
}

# The first window whose name matches REGEX, waiting up to E2E_TIMEOUT seconds.
e2e_wait_window() {
  local i id
  for i in $(seq $((E2E_TIMEOUT * 10))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# The window's log (UTF-8 in both builds).
e2e_ui_log() { cat "$E2E_WORK/ui.log"; }

# A here-string, not a pipe: grep -q leaving early would fail the writer under pipefail.
e2e_log_has() { grep -qxF -- "$1" <<< "$(e2e_ui_log)"; }

# Waits until the window's log holds the line.
e2e_wait_log() {
  local i
  for i in $(seq $((E2E_TIMEOUT * 10))); do
    e2e_log_has "$1" && return 0
    sleep 0.1
  done
  e2e_fail "the window never logged: $1"
}

# Waits until a line of the window's log matches the extended REGEX, and prints the first one.
e2e_wait_log_match() {
  local i
  for i in $(seq $((E2E_TIMEOUT * 10))); do
    e2e_ui_log | grep -m1 -E -- "$1" && return 0
    sleep 0.1
  done
  e2e_fail "the window never logged a line like: $1"
}

# Clicks at X,Y of the client area of the updater's window.
e2e_click() {
  xdotool mousemove --window "$E2E_WINDOW" "$1" "$2" click 1
}

e2e_click_update() { e2e_click 90 100; }

# Waits for the window's log to report the box LINE (unless empty), then answers it: natively with KEY
# (Return: its default button); under Wine, whose windows here take no keys from xdotool, by
# clicking button INDEX of COUNT, laid out centred along the bottom of the box.
e2e_answer_box() {
  local line=$1 key=${2:-Return} index=${3:-0} count=${4:-1}
  [ -z "$line" ] || e2e_wait_log "$line"
  local box
  box=$(e2e_wait_window '^Mise [^ ]* jour$') || e2e_fail "no box for: $line"
  sleep 0.3
  if [ "$E2E_FLAVOUR" = wine ]; then
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$box")"
    local first=$(( (WIDTH - (count * 81 - 6)) / 2 ))
    xdotool mousemove --window "$box" $((first + index * 81 + 37)) $((HEIGHT - 23)) click 1
  else
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers "$key"
  fi
}

# Saves a picture of the whole display as BUILD/screenshots/NAME.png.
e2e_screenshot() {
  [ -n "$1" ] || return 0
  mkdir -p "$E2E_BUILD/screenshots"
  import -display "$DISPLAY" -window root "$E2E_BUILD/screenshots/$1.png" 2>/dev/null || true
}

# Waits for the process to end; false when it still runs after E2E_TIMEOUT seconds.
e2e_wait_exit() {
  local i
  for i in $(seq $((E2E_TIMEOUT * 10))); do
    kill -0 "$1" 2>/dev/null || return 0
    [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ] && return 0
    sleep 0.1
  done
  return 1
}

e2e_running() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; }

# Native processes whose program is the installation's velanto.exe.
e2e_installed_target_pids() {
  [ -n "${E2E_INSTALL:-}" ] || return 0
  local exe pid
  for exe in /proc/[0-9]*/exe; do
    [ "$(readlink "$exe" 2>/dev/null)" = "$E2E_INSTALL/velanto.exe" ] || continue
    pid=${exe#/proc/}; echo "${pid%/exe}"
  done
}

e2e_requested() { grep -qxF "GET $1" "$E2E_WORK/requests.log"; }

# The raw public key of a PEM key file, in hexadecimal.
e2e_public_key_hex() {
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | od -An -v -tx1 | tr -d ' \n'
}

# Sets everything up for a test of the build BUILD in FLAVOUR: its test updater, a free port,
# the installation and a display.
e2e_setup() {
  E2E_BUILD=$(cd "$1" && pwd) E2E_FLAVOUR=$2
  command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }
  e2e_begin
  if [ "$E2E_FLAVOUR" = wine ]; then
    # A test ends every program of its Wine prefix: the tests of one build take turns at two
    # prefixes, the first free one, so that two run side by side.
    local slot
    for slot in 1 2; do
      exec 9>"$E2E_BUILD/e2e-wineprefix-$slot.lock"
      flock -n 9 && break
      [ "$slot" = 2 ] && flock 9
    done
    e2e_wine_env "$E2E_BUILD/e2e-wineprefix-$slot"
  fi
  e2e_use_build "$E2E_BUILD" "$E2E_BUILD/app/e2e"
  E2E_PORT=$(e2e_free_port)
  e2e_install
  e2e_display
}

# True when the window's log holds these lines in this order (others may come between).
e2e_log_in_order() {
  e2e_ui_log | python3 -c '
import sys
want, i = sys.argv[1:], 0
for line in sys.stdin.read().splitlines():
    if i < len(want) and line == want[i]:
        i += 1
sys.exit(0 if i == len(want) else 1)' "$@"
}

e2e_check() { "$@" || e2e_fail "not true: $*"; }

# One download that fails in the network layer, the server given FAULT (server.py's options):
# the download error box whose text after the prefix matches the extended regex TEXT; then
# nothing is installed, the archive is deleted and the button is enabled again.
e2e_download_fails() {
  local fault=$1 text=$2 shown
  local download='dialog message Erreur durant le téléchargement : '
  e2e_note "$fault"
  # shellcheck disable=SC2086
  e2e_serve $fault || e2e_fail "the update server did not start"
  e2e_start_updater
  e2e_click_update
  shown=$(e2e_wait_log_match "^$download") || e2e_fail "$fault: no download error"
  [[ "${shown#"$download"}" =~ ^$text$ ]] || e2e_fail "$fault: unexpected download error: $shown"
  e2e_answer_box "$shown"
  e2e_wait_log "enabled BitBtn1 1"
  e2e_check e2e_log_in_order "caption Label1 Téléchargement des mises à jour velanto." "$shown" "answer mrOk" \
    "caption Label1 $E2E_NOTHING_CHANGED" "enabled BitBtn1 1"
  ! e2e_log_has "caption Label1 Installation de la mise à jour velanto." || e2e_fail "$fault: the installation began"
  cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_OLD_TARGET" || e2e_fail "$fault: velanto.exe was changed"
  [ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "$fault: the archive was left"
  e2e_stop
}

# A release whose archive holds, after velanto.exe, as many bytes again: cut in its middle,
# velanto.exe has arrived whole.
e2e_publish_release_to_cut() {
  e2e_publish_page "$(e2e_today)"
  e2e_publish_archive donnees.bin="$(stat -c %s "$E2E_NEW_TARGET")"
}

# Every folder and file of the installation (or of FOLDER) with the digest of its bytes, one a line.
e2e_install_tree() {
  (cd "${1:-$E2E_INSTALL}" && find . -mindepth 1 -type d | sort && find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
}

# Flips one byte in the middle of the stored data of the published archive's item NAME, so that
# its extraction fails on its CRC.
e2e_spoil_item() {
  python3 - "$E2E_WORK/site/rv/velanto-as.zip" "$1" <<'PY'
import sys, zipfile
path, name = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(path) as z:
    info = z.getinfo(name)
data = bytearray(open(path, "rb").read())
at = info.header_offset
start = at + 30 + int.from_bytes(data[at + 26:at + 28], "little") + int.from_bytes(data[at + 28:at + 30], "little")
data[start + info.compress_size // 2] ^= 0x40
open(path, "wb").write(data)
PY
}

# A release whose item donnees.bin fails its CRC, between velanto.exe and suite.bin, over an
# installation whose donnees.bin says "ancien".
e2e_publish_release_with_spoiled_item() {
  e2e_publish_page "$(e2e_today)"
  local size
  size=$(stat -c %s "$E2E_NEW_TARGET")
  e2e_publish_archive donnees.bin="$size" suite.bin="$size"
  e2e_spoil_item donnees.bin
  echo "ancien" >"$E2E_INSTALL/donnees.bin"
}

# A velanto.exe for this flavour that ends at once: natively it crashes, under Wine it exits 3
# (a crash there would bring up the debugger's window). Its path in E2E_FAILING_TARGET.
e2e_build_failing_target() {
  E2E_FAILING_TARGET=$E2E_WORK/failing/velanto.exe
  if [ "$E2E_FLAVOUR" = wine ]; then
    e2e_build_short_target "$E2E_FAILING_TARGET" 'int main(void) { return 3; }'
  else
    e2e_build_short_target "$E2E_FAILING_TARGET" 'int main(void) { *(volatile int*)0 = 1; return 0; }'
  fi
}

# Today's release whose velanto.exe fails at start, with one more file.
e2e_publish_failing_release() {
  e2e_build_failing_target
  e2e_publish_page "$(e2e_today)"
  E2E_NEW_TARGET=$E2E_FAILING_TARGET e2e_publish_archive extra.bin=1000
}

# Builds the C program SOURCE for this flavour at PATH.
e2e_build_short_target() {
  mkdir -p "$(dirname "$1")"
  if [ "$E2E_FLAVOUR" = wine ]; then
    echo "$2" | x86_64-w64-mingw32-gcc -mwindows -x c -o "$1" - || e2e_fail "cannot build $1"
  else
    echo "$2" | cc -x c -o "$1" - || e2e_fail "cannot build $1"
  fi
}

E2E_FINAL="La mise à jour de velanto est terminée et installée.\r\nvelanto à été redémarré automatiquement."
E2E_ROLLED_BACK="La nouvelle version de velanto n'a pas démarré.\rL'ancienne version a été rétablie."

# velanto-sign for the publisher's steps of the signed tests, a native program: the build's own,
# or beside a Windows build the native build's (VELANTO_NATIVE_BUILD, given by the test); its path
# in E2E_SIGN.
e2e_find_signer() {
  E2E_SIGN=$E2E_BUILD/tools/velanto-sign
  [ "$E2E_FLAVOUR" = native ] || E2E_SIGN=${VELANTO_NATIVE_BUILD:-}/tools/velanto-sign
  [ -x "$E2E_SIGN" ] || e2e_fail "no native velanto-sign at $E2E_SIGN: build the linux preset first"
}

# A release folder DIR holding TARGET as velanto.exe, last written at DATE (date -d), and a read-me.
e2e_stage_release() {
  local dir=$1 target=$2 when=$3
  rm -rf "$dir" && mkdir -p "$dir/docs"
  cp "$target" "$dir/velanto.exe"
  echo "velanto $(basename "$(dirname "$target")"): lisez-moi" >"$dir/docs/lisez-moi.txt"
  touch -d "$when" "$dir/velanto.exe"
}

# Publishes the release folder into SITE (default: the server's root) with KEY (default: the
# publisher's test key); more arguments go to velanto-sign publish (--expires).
e2e_publish_signed() {
  local release=$1 site=${2:-$E2E_WORK/site} key=${3:-$E2E_PUBLISHER_KEY}
  shift $(($# < 3 ? $# : 3))
  # The tests publish into one site again and again on purpose, a day's release over itself too.
  "$E2E_SIGN" publish "$key" "$release" "$site" --force "$@" >>"$E2E_WORK/publish.out" 2>&1 || e2e_fail "publish $release"
}

# The signed updater of the signed tests: built with the publisher's test key.
e2e_signed_setup() {
  command -v openssl >/dev/null || { echo "openssl is not installed"; exit 77; }
  E2E_PUBLISHER_KEY=$E2E_SOURCE/tests/fixtures/signing/publisher-test-key.pem
  E2E_RELEASE_KEY=$(e2e_public_key_hex "$E2E_PUBLISHER_KEY")
  e2e_setup "$@"
  e2e_find_signer
}

e2e_log_count() { e2e_ui_log | grep -cxF -- "$1" || true; }

# Clicks "Mise à jour" and waits until the button is enabled again.
e2e_click_and_wait_enabled() {
  local enabled i
  enabled=$(e2e_log_count "enabled BitBtn1 1")
  e2e_click_update
  for i in $(seq $((E2E_TIMEOUT * 10))); do
    [ "$(e2e_log_count "enabled BitBtn1 1")" -gt "$enabled" ] && return 0
    sleep 0.1
  done
  e2e_fail "the update button was not enabled again"
}

# The running installed target's identity: its pid natively, its window under Wine.
e2e_target_identity() {
  if [ "$E2E_FLAVOUR" = wine ]; then xdotool search --onlyvisible --name '^velanto [0-9.]*$' 2>/dev/null | sort | tr '\n' ' '
  else e2e_installed_target_pids | sort | tr '\n' ' '; fi
}

# Serves the site, starts the installed target (its window named "velanto VERSION") and the
# updater; what is installed and what runs then are kept in E2E_INSTALLED and E2E_RUNNING.
e2e_start_with_target() {
  e2e_serve || e2e_fail "the update server did not start"
  e2e_start_target
  e2e_wait_window "^velanto ${1//./\\.}\$" >/dev/null || e2e_fail "velanto $1 did not start"
  e2e_start_updater
  E2E_INSTALLED=$(e2e_install_tree)
  E2E_RUNNING=$(e2e_target_identity)
}
