#!/usr/bin/env bash
# The whole update of a 100 MB, 200-file release over loopback, from the click on "Mise à jour"
# to the moment the restarted velanto.exe runs (the watch over the new program afterwards is not
# counted): this updater against the same updater built from BASE_SOURCE (a checkout of the
# sequence before installs were transactions) and against `curl -o` + `unzip -o -q` of the same
# release. Interleaved rounds, medians, then the two ratios.
# usage: BASE_SOURCE=DIR bench/update_transaction.sh BUILD_DIR   (ROUNDS=5 by default; the
# installation lies below TMPDIR, on a disk, so that flushes cost what they cost)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build/linux}" && pwd)
base_source=$(cd "${BASE_SOURCE:?BASE_SOURCE must name a checkout of the old sequence}" && pwd)
rounds=${ROUNDS:-5}
command -v curl >/dev/null && command -v unzip >/dev/null || { echo "curl and unzip are needed"; exit 1; }
source "$src/tests/e2e/lib.sh"
E2E_FLAVOUR=native
E2E_BUILD=$build
e2e_begin
e2e_display

E2E_SOURCE=$base_source e2e_build_updater "$build/bench-base-updater" >&2
base_updater=$E2E_UPDATER
e2e_build_updater "$build/bench-updater" "$E2E_PORT" >&2
ours_updater=$E2E_UPDATER

# 199 data files of 500 000 bytes and the new velanto.exe; the installation has them all, older.
e2e_publish_page "$(e2e_today)"
files=()
for i in $(seq -w 1 199); do files+=("data/f$i.bin=500000"); done
e2e_publish_archive "${files[@]}" >&2
release=$E2E_WORK/site/rv/velanto-as.zip
template=$E2E_WORK/template
mkdir -p "$template/data"
cp "$E2E_OLD_TARGET" "$template/velanto.exe"
touch -d '3 days ago' "$template/velanto.exe"
for i in $(seq -w 1 199); do head -c 500000 /dev/urandom >"$template/data/f$i.bin"; done
e2e_serve || e2e_fail "the update server did not start"
echo "release: $(stat -c %s "$release") bytes, $(unzip -Z1 "$release" | grep -vc '/$') files" >&2

fresh_install() {
  E2E_INSTALL=$E2E_WORK/install
  rm -rf "$E2E_INSTALL" && cp -a "$template" "$E2E_INSTALL" && cp "$1" "$E2E_INSTALL/"
  sync
}

# Seconds from the click to a new velanto.exe process of the installation.
updater_run() {
  fresh_install "$1"
  e2e_start_updater
  local seconds
  seconds=$(python3 - "$E2E_INSTALL/velanto.exe" "$E2E_WINDOW" <<'PY'
import os, subprocess, sys, time
exe, window = sys.argv[1], sys.argv[2]
def velanto_pids():
    pids = set()
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink(f"/proc/{entry}/exe") == exe:
                    pids.add(entry)
            except OSError:
                pass
    return pids
before = velanto_pids()
start = time.monotonic()
subprocess.run(["xdotool", "mousemove", "--window", window, "90", "100", "click", "1"], check=True)
while not (velanto_pids() - before):
    if time.monotonic() - start > 120:
        sys.exit("no new velanto.exe")
    time.sleep(0.002)
print(f"{time.monotonic() - start:.3f}")
PY
)
  e2e_answer_box "dialog message $E2E_FINAL" >&2
  e2e_wait_exit "$E2E_UPDATER_PID" || e2e_fail "the updater did not end"
  cmp -s "$E2E_INSTALL/velanto.exe" "$E2E_NEW_TARGET" || e2e_fail "velanto.exe was not replaced"
  local pid
  for pid in $(e2e_installed_target_pids); do kill -9 "$pid" 2>/dev/null || true; done
  echo "$seconds"
}

peer_run() {
  fresh_install "$ours_updater"
  local start end
  start=$(date +%s.%N)
  curl -s -o "$E2E_INSTALL/velanto-as.zip" "http://127.0.0.1:$E2E_PORT/rv/velanto-as.zip"
  unzip -o -q "$E2E_INSTALL/velanto-as.zip" -d "$E2E_INSTALL"
  end=$(date +%s.%N)
  python3 -c "print(f'{$end - $start:.3f}')"
}

declare -A times=([old]="" [ours]="" [peer]="")
for round in $(seq "$rounds"); do
  times[old]+=" $(updater_run "$base_updater")"
  times[ours]+=" $(updater_run "$ours_updater")"
  times[peer]+=" $(peer_run)"
  echo "round $round: old${times[old]##* } ours${times[ours]##* } peer${times[peer]##* }" >&2
done
python3 - "${times[old]}" "${times[ours]}" "${times[peer]}" "$rounds" <<'PY'
import statistics, sys
old, ours, peer = (statistics.median(float(x) for x in arg.split()) for arg in sys.argv[1:4])
print(f"100 MB, 200-file release over loopback, click to restarted velanto, {sys.argv[4]} rounds, medians:")
print(f"  transaction (this updater)  {ours:7.3f} s")
print(f"  old sequence                {old:7.3f} s")
print(f"  curl -o + unzip -o -q       {peer:7.3f} s")
print(f"ratio transaction / old sequence: {ours / old:.2f}x; transaction / curl + unzip: {ours / peer:.2f}x")
PY
