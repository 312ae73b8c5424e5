#!/usr/bin/env bash
# Archive download into a file: the HTTP client (bench/http_download) against `curl -o FILE`,
# the same 256 MiB file from the same nginx on loopback, whole processes in interleaved rounds.
# Prints the medians of wall time, CPU time (user + system) and peak memory, then one ratio line.
# With TLS=1 nginx serves it over TLS 1.3 with one cipher suite only (TLS_AES_128_GCM_SHA256),
# so that both clients use the same, and a certificate of a test CA that both trust; the client
# then keeps its part in a resume folder as the updater with an update URL does (NO_PART=1: not,
# the client alone).
# usage: [TLS=1 [NO_PART=1]] bench/http_download.sh BUILD_DIR   (ROUNDS=5, SIZE_MIB=256 by default; the
# downloads go to OUT_DIR, by default a folder in /dev/shm, so that the disk does not set the pace)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build/linux}" && pwd)
rounds=${ROUNDS:-5}
size_mib=${SIZE_MIB:-256}
command -v curl >/dev/null || { echo "curl missing"; exit 1; }
work=$(mktemp -d)
source "$src/tests/net/nginx.sh"
out=$(mktemp -d "${OUT_DIR:-/dev/shm}/http_download.XXXXXX")
trap 'stop_nginx; rm -rf "$work" "$out"' EXIT
mkdir -p "$work/root/rv"
head -c $((size_mib * 1048576)) /dev/urandom > "$work/root/rv/velanto-as.zip"
chmod -R a+rX "$work"
client=("$build/bench/http_download")
peer=(curl -s)
if [ -n "${TLS:-}" ]; then
  source "$src/tests/net/test_ca.sh"
  test_ca_make "$work/ca" >/dev/null
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  nginx_port=$port
  start_nginx_servers "$work" "$port" "server { listen 127.0.0.1:$port ssl; ssl_protocols TLSv1.3;
    ssl_conf_command Ciphersuites TLS_AES_128_GCM_SHA256; ssl_certificate $work/ca/good.pem;
    ssl_certificate_key $work/ca/good.key; root $work/root; }"
  url="https://localhost:$port/rv/velanto-as.zip"
  client+=(--root-ca "$work/ca/ca.pem")
  [ -n "${NO_PART:-}" ] || client+=(--resume-in "$out/kept")
  peer+=(--cacert "$work/ca/ca.pem")
  echo "TLS 1.3, TLS_AES_128_GCM_SHA256 only, for both clients; http_download ${NO_PART:+not }keeping its part"
else
  NGINX_HTTP_EXTRA="sendfile on; tcp_nopush on;" start_nginx "$work"
  url="http://127.0.0.1:$nginx_port/rv/velanto-as.zip"
fi

python3 - "$rounds" "$((size_mib * 1048576))" "$out/velanto-as.zip" "$url" "${#client[@]}" "${client[@]}" \
  "${peer[@]}" <<'PY'
import os, statistics, subprocess, sys, time

rounds, size, out, url, count = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4], int(sys.argv[5])
client, peer = sys.argv[6:6 + count], sys.argv[6 + count:]
usage_file = out + ".usage"
tools = {
    "http_download": client + [url, out],
    "curl -o": peer + ["-o", out, url],
}
runs = {name: [] for name in tools}

# GNU time measures the tool from its own fork, so the peak is the tool's and not this script's.
def run(command):
    start = time.monotonic()
    status = subprocess.call(["/usr/bin/time", "-o", usage_file, "-f", "%U %S %M"] + command,
                             stdout=subprocess.DEVNULL)
    wall = time.monotonic() - start
    if status != 0 or os.path.getsize(out) != size:
        sys.exit(f"{command[0]} failed: status {status}, {os.path.getsize(out)} bytes")
    os.remove(out)
    user, system, peak = open(usage_file).read().split()[-3:]
    return wall, float(user) + float(system), int(peak) / 1024

for round_ in range(rounds):
    order = list(tools) if round_ % 2 == 0 else list(reversed(tools))
    for name in order:
        runs[name].append(run(tools[name]))

medians = {}
scheme = url.split(":")[0].upper()
print(f"{size / 1048576:.0f} MiB from nginx on loopback ({scheme}) into a file, {rounds} interleaved rounds, medians:")
for name, values in runs.items():
    wall, cpu, rss = (statistics.median(v[i] for v in values) for i in range(3))
    medians[name] = (wall, cpu, rss)
    print(f"  {name:14} {wall:7.3f} s wall  {size / wall / 1e6:8.1f} MB/s  {cpu:7.3f} s CPU  {rss:7.1f} MiB peak")
ours, peer = medians["http_download"], medians["curl -o"]
print(f"ratio http_download / curl -o: wall {ours[0] / peer[0]:.2f}x (throughput {peer[0] / ours[0]:.2f}x), "
      f"CPU {ours[1] / peer[1]:.2f}x, peak memory {ours[2] / peer[2]:.2f}x")
# Rows of the table of bench/run-all.sh: work, project, peer, ratio, goal.
print(f"| {scheme} download into a file, throughput | `http_download` ({size / ours[0] / 1e6:.0f} MB/s) "
      f"| `curl -o` ({size / peer[0] / 1e6:.0f} MB/s) | {peer[0] / ours[0]:.2f} | ≥ 0.9 |")
print(f"| {scheme} download into a file, CPU time | `http_download` ({ours[1]:.2f} s) "
      f"| `curl -o` ({peer[1]:.2f} s) | {ours[1] / peer[1]:.2f} | {'≤ 1.1' if scheme == 'HTTPS' else '≤ 2'} |")
print(f"| {scheme} download into a file, peak memory | `http_download` ({ours[2]:.1f} MiB) "
      f"| `curl -o` ({peer[2]:.1f} MiB) | {ours[2] / peer[2]:.2f} | |")
PY
