#!/usr/bin/env bash
# The demo: a demo installation (the updater beside a running velanto.exe 1.0), a local update
# server offering velanto 2.0 over HTTPS, published by `velanto-sign publish` with the demo's
# release key, and the updater's window, built with that key and the update URL
# https://localhost:PORT/, trusting the demo's own CA (a test build's extra root). One click on
# "Mise à jour" checks the signed version page, downloads and checks the archive, stops velanto
# 1.0, installs 2.0 and starts it.
#   DEMO_AUTO=1   click and answer by itself even when a display is available
set -euo pipefail
trap "exit 130" INT TERM
cd "$(dirname "$0")/.."
E2E_FLAVOUR=native
E2E_TIMEOUT=120
source tests/e2e/lib.sh

say() { echo "demo: $*"; }

for tool in cmake ninja python3 zip xdotool openssl; do
  command -v "$tool" >/dev/null || { say "$tool is missing: run bash scripts/setup-debian.sh first"; exit 1; }
done

E2E_BUILD=$PWD/build/demo
port=$(e2e_free_port)
# The demo's CA, made once (again when it has less than a week left) and trusted by the demo's
# build only; the update server shows its certificate for localhost.
source tests/net/test_ca.sh
ca=$E2E_BUILD/demo-ca
if ! openssl x509 -checkend 604800 -noout -in "$ca/good.pem" >/dev/null 2>&1; then
  say "making the demo's certificate authority in $ca"
  rm -rf "$ca" && mkdir -p "$ca"
  test_ca_make "$ca" || { say "cannot make the demo's CA"; exit 1; }
fi
E2E_UPDATE_URL="https://localhost:PORT/"
E2E_ROOT_CA=$ca/ca.pem
# The demo publisher's key, made once by velanto-sign and built into the demo updater.
E2E_EXTRA_TARGETS=velanto-sign
release_key=$E2E_BUILD/demo-release-key.pem
sign=$E2E_BUILD/tools/velanto-sign
if [ ! -s "$release_key" ] || [ ! -s "$release_key.pub" ]; then
  say "building velanto-sign in build/demo (takes a while the first time) to make the demo's release key"
  E2E_RELEASE_KEY="" e2e_build_updater "$E2E_BUILD" "$port"
  rm -f "$release_key" "$release_key.pub"
  "$sign" keygen "$release_key" >"$release_key.pub"
fi
E2E_RELEASE_KEY=$(cat "$release_key.pub")
say "building the updater with the update URL https://localhost:$port/, the release key"
say "  $E2E_RELEASE_KEY (-DVELANTO_RELEASE_PUBLIC_KEY) and the root $E2E_ROOT_CA in build/demo"
e2e_build_updater "$E2E_BUILD" "$port"

e2e_begin
E2E_KEEP=""
auto=${DEMO_AUTO:-}
if [ -n "${DISPLAY:-}" ]; then
  E2E_USE_DISPLAY=1
  say "using your display $DISPLAY"
else
  e2e_display
  auto=1
  say "no DISPLAY: started a virtual X server (Xvfb) on $DISPLAY; the demo clicks by itself and"
  say "saves screenshots in build/demo/screenshots (look at any moment with:"
  say "  import -display $DISPLAY -window root shot.png)"
fi

e2e_install
say "installation laid out in $E2E_INSTALL: $(cd "$E2E_INSTALL" && echo *)"
e2e_stage_release "$E2E_WORK/release-2.0" "$E2E_NEW_TARGET" 'today 00:00:02'
say "release folder $E2E_WORK/release-2.0: $(cd "$E2E_WORK/release-2.0" && find . -type f | cut -c3- | tr '\n' ' ')"
"$sign" publish "$release_key" "$E2E_WORK/release-2.0" "$E2E_WORK/site" | sed 's/^/demo: velanto-sign publish: /'
e2e_serve --tls "$ca/good.pem" "$ca/good.key" --resumable || { say "the update server did not start"; exit 1; }
say "update server on https://localhost:$E2E_PORT/ (Python http.server over TLS, the demo CA's"
say "  certificate for localhost, ranges with a strong ETag) serving that site folder: the"
say "  signed version page /velanto/update-as.html, the archive /rv/velanto-as.zip holding"
say "  velanto.exe 2.0; the updater checks the page, then the archive's length and SHA-256"
e2e_start_target
e2e_wait_window '^velanto 1\.0$' >/dev/null || { say "velanto 1.0 did not start"; exit 1; }
say "started velanto.exe 1.0 (pid $E2E_TARGET_PID)"
e2e_start_updater
say "started the updater (pid $E2E_UPDATER_PID) with LC_TIME=$E2E_LOCALE"

final="La mise à jour de velanto est terminée et installée.\r\nvelanto à été redémarré automatiquement."
if [ -n "$auto" ]; then
  sleep 1
  e2e_screenshot demo-1-before
  say "clicking \"Mise à jour\""
  e2e_click_update
  e2e_wait_log "dialog message $final"
  e2e_wait_window '^velanto 2\.0$' >/dev/null || true
  sleep 1
  e2e_screenshot demo-2-final-message
  e2e_answer_box "dialog message $final"
else
  say "now click \"Mise à jour\" in the updater's window, then OK on its final message"
fi
if [ -n "$auto" ]; then
  e2e_wait_exit "$E2E_UPDATER_PID" || { say "the updater did not end"; exit 1; }
else
  while e2e_running "$E2E_UPDATER_PID"; do sleep 0.5; done
fi
e2e_log_has "dialog message $final" || { say "the updater was closed before updating"; exit 0; }
new=$(e2e_installed_target_pids | head -n1)
[ -n "$auto" ] && { sleep 1; e2e_screenshot demo-3-after; }
say "the updater stopped velanto 1.0, installed velanto 2.0 and started it (pid ${new:-?})"
say "the archive was deleted: $(cd "$E2E_INSTALL" && echo *)"
if [ -n "$auto" ]; then
  say "screenshots: $(ls "$E2E_BUILD"/screenshots/demo-*.png | tr '\n' ' ')"
  say "done; everything the demo started is stopped"
  exit 0
fi
say "press Ctrl+C to end the demo (stops velanto, the server and removes $E2E_WORK)"
while true; do sleep 1; done
