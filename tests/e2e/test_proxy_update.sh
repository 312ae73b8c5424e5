#!/usr/bin/env bash
# An updater built with an https update URL, reaching nginx over TLS only through tinyproxy (a
# CONNECT tunnel), the proxy named as the user's settings name it: natively https_proxy, under
# Wine the Internet settings that WinHTTP reads. Each row: the proxy's own credentials (none, or
# Basic USER:PASSWORD), those in the proxy address, and the outcome: a whole update through the
# tunnel, or the check ending with the text naming the proxy, nothing asked of the server.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/e2e/https.sh"
command -v tinyproxy >/dev/null || { echo "tinyproxy is not installed"; exit 77; }
e2e_https_setup "$@"

e2e_publish_page "$(e2e_today)"
e2e_publish_archive
proxy_port=$(e2e_free_port)
proxy=127.0.0.1:$proxy_port

#    proxy wants   | address gives | outcome
cases=(
  "-             | -             | whole"
  "reach:s3cret  | reach:s3cret  | whole"
  "reach:s3cret  | -             | Le proxy $proxy demande un identifiant et un mot de passe."
  "reach:s3cret  | reach:faux    | Le proxy $proxy a refusé l'identifiant et le mot de passe donnés."
)

# tinyproxy on PROXY_PORT, asking for the credentials USER:PASSWORD unless "-".
start_proxy() {
  local wants=$1 dir=$E2E_WORK/tinyproxy
  rm -rf "$dir" && mkdir -p "$dir"
  {
    echo "Port $proxy_port"
    echo "Listen 127.0.0.1"
    echo "Timeout 30"
    echo "MaxClients 8"
    echo "Allow 127.0.0.1"
    echo "LogFile \"$dir/tinyproxy.log\""
    echo "LogLevel Connect"
    [ "$(id -u)" = 0 ] && echo "User root" && echo "Group root"
    [ "$wants" = - ] || echo "BasicAuth ${wants%%:*} ${wants#*:}"
  } >"$dir/tinyproxy.conf"
  tinyproxy -d -c "$dir/tinyproxy.conf" >"$dir/out" 2>&1 8>&- 9>&- &
  E2E_PROXY_PID=$!
  E2E_PIDS+=("$E2E_PROXY_PID")
  disown
  local i
  for i in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$proxy_port") 2>/dev/null && return 0
    sleep 0.1
  done
  cat "$dir/out"
  e2e_fail "tinyproxy did not start"
}

# Under Wine: the user's Internet settings name ADDRESS as the proxy of every scheme (none when
# empty), in the form the settings dialog stores and WinHTTP reads.
wine_internet_proxy() {
  local blob
  blob=$(python3 -c '
import struct, sys
address = sys.argv[1].encode()
flags = 3 if address else 1  # direct, and through the proxy
print((struct.pack("<4I", 0x46, 0, flags, len(address)) + address + bytes(12)).hex())' "$1")
  /usr/lib/wine/wine64 reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings\Connections' \
    /v DefaultConnectionSettings /t REG_BINARY /d "$blob" /f >/dev/null 2>&1 || e2e_fail "cannot set the Internet settings"
}

# The proxy as the user's settings give it, with the credentials GIVES unless "-".
set_user_proxy() {
  local gives=$1 address=$proxy
  [ "$gives" = - ] || address=$gives@$proxy
  if [ "$E2E_FLAVOUR" = wine ]; then
    wine_internet_proxy "$address"
  else
    unset no_proxy NO_PROXY all_proxy ALL_PROXY HTTPS_PROXY
    export https_proxy=http://$address
  fi
}

# The prefix serves the other tests too: it goes back to no proxy, whatever happened here.
if [ "$E2E_FLAVOUR" = wine ]; then
  trap 'e2e_end; wine_internet_proxy ""; /usr/lib/wine/wineserver -w' EXIT
fi

run_case() {
  local wants=$1 gives=$2 outcome=$3
  e2e_note "proxy wants $wants, address gives $gives: $outcome"
  rm -rf "$E2E_INSTALL" && e2e_install
  local before
  before=$(e2e_install_tree)
  start_proxy "$wants"
  set_user_proxy "$gives"
  e2e_serve_https good || e2e_fail "nginx did not start"
  e2e_start_updater
  if [ "$outcome" = whole ]; then
    e2e_click_update
    e2e_answer_box "dialog message $E2E_FINAL"
    e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
    cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not replaced"
    grep -q "CONNECT localhost:$E2E_PORT" "$E2E_WORK/tinyproxy/tinyproxy.log" \
      || e2e_fail "no tunnel went through the proxy: $(cat "$E2E_WORK/tinyproxy/tinyproxy.log")"
    e2e_check e2e_requested /rv/velanto-as.zip
  else
    e2e_click_and_wait_enabled
    e2e_check e2e_log_in_order "enabled BitBtn1 0" "caption Label1 $outcome\rRien n'a été modifié." "enabled BitBtn1 1"
    [ ! -s "$E2E_WORK/requests.log" ] || e2e_fail "a request reached the server: $(cat "$E2E_WORK/requests.log")"
    [ "$(e2e_install_tree)" = "$before" ] || e2e_fail "the installation changed"
  fi
  e2e_stop
  kill "$E2E_PROXY_PID" 2>/dev/null || true
  e2e_wait_exit "$E2E_PROXY_PID" || e2e_fail "tinyproxy did not end"
}

for row in "${cases[@]}"; do
  IFS='|' read -r wants gives outcome <<<"$row"
  run_case "$(echo $wants)" "$(echo $gives)" "$(sed 's/^ *//; s/ *$//' <<<"$outcome")"
done
echo "PASS"
