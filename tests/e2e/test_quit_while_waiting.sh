#!/usr/bin/env bash
# A server that accepts and then sends nothing (there is no read time-out): pressing "Quitter"
# during the wait ends the program, whether it waits for the version page or for the archive.
# Quitting when half the archive has arrived installs nothing: velanto, never stopped while
# the release was still arriving, keeps running and the partial archive is deleted.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

e2e_publish_page "$(e2e_today)"
e2e_publish_archive

# Serves the files below the site folder, except the path SILENT: that request is read, logged
# and never answered (for at most two minutes); with HALF, it gets its head and the first half
# of its body, and then nothing.
serve_silent() {
  rm -f "$E2E_WORK/ready"
  : >"$E2E_WORK/requests.log"
  python3 - "$E2E_PORT" "$E2E_WORK/site" "$E2E_WORK/requests.log" "$E2E_WORK/ready" "$1" "${2:-}" 8>&- 9>&- <<'PY' &
import os, socket, sys, threading
port, root, log, ready, silent, half = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6]

def serve(conn):
    with conn:
        conn.settimeout(120)
        request = b""
        while b"\r\n\r\n" not in request and len(request) < 65536:
            data = conn.recv(4096)
            if not data:
                return
            request += data
        path = request.split(b" ")[1].decode()
        with open(log, "a") as f:
            f.write(f"GET {path}\n")
        body = open(os.path.join(root, path.lstrip("/")), "rb").read()
        head = b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body)
        if path == silent:
            if half:
                conn.sendall(head + body[: len(body) // 2])
            while conn.recv(4096):
                pass
            return
        conn.sendall(head + body)

listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", port))
listener.listen(8)
listener.settimeout(300)
open(ready, "w").write(f"{port}\n")
for _ in range(16):
    conn, _ = listener.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
PY
  local pid=$!
  disown
  E2E_PIDS+=("$pid")
  SERVER_PID=$pid
  for _ in $(seq 100); do
    [ -s "$E2E_WORK/ready" ] && return 0
    sleep 0.1
  done
  e2e_fail "the silent server did not start"
}

# quit_during_wait SILENT [HALF]
quit_during_wait() {
  local silent=$1
  serve_silent "$@"
  e2e_start_updater
  e2e_click_update
  for _ in $(seq $((E2E_TIMEOUT * 10))); do
    e2e_requested "$silent" && break
    sleep 0.1
  done
  e2e_requested "$silent" || e2e_fail "$silent was never requested"
  sleep 2
  e2e_running "$E2E_UPDATER_PID" || e2e_fail "the updater ended before Quitter"
  # "Quitter" lies at 200, 88 (169 x 25) in the client area.
  e2e_click 284 100
  E2E_TIMEOUT=20 e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater still waits after Quitter"
  kill "$SERVER_PID" 2>/dev/null || true
  wait "$SERVER_PID" 2>/dev/null || true
}

e2e_note "silent after half the archive"
e2e_start_target
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "the target's window did not appear"
quit_during_wait /rv/velanto-as.zip half
[ "$E2E_FLAVOUR" = wine ] || e2e_running "$E2E_TARGET_PID" || e2e_fail "velanto was stopped during the download"
cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_OLD_TARGET" || e2e_fail "velanto.exe was changed"
[ ! -e "$E2E_INSTALL/docs" ] || e2e_fail "part of the release was installed"
[ ! -e "$E2E_INSTALL/velanto-as.zip" ] || e2e_fail "the partial archive was not deleted"
e2e_wait_window '^velanto 1\.0$' >/dev/null || e2e_fail "velanto 1.0 no longer runs"

for silent in /velanto/update-as.html /rv/velanto-as.zip; do
  e2e_note "silent on $silent"
  quit_during_wait "$silent"
done
echo "PASS"
