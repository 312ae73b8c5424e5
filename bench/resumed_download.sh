#!/usr/bin/env bash
# What a resumed download fetches again: the client as the updater with an update URL runs it
# (bench/http_download --resume-in), from the end-to-end tests' server serving the archive with a
# strong ETag and Range, SIZE_MIB (64) of random bytes. Two cuts at 90 %:
#   network  the server closes the connection at 90 %; the client retries within the same run
#   killed   the client is killed once its kept part reaches 90 % (the server sending in twenty
#            steps, so that it is caught there), then run again
# Prints for each the bytes of the archive that came twice (all the server sent over the
# archive's size; after the kill, what the second run got over the rest of the kept part), and
# one table row each.
# usage: bench/resumed_download.sh BUILD_DIR
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build/linux}" && pwd)
size_mib=${SIZE_MIB:-64}
size=$((size_mib * 1048576))
cut=$((size * 9 / 10))
work=$(mktemp -d)
server_pid=
trap '[ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/site/rv"
head -c "$size" /dev/urandom >"$work/site/rv/velanto-as.zip"
archive=/rv/velanto-as.zip
# One port for every server: the kept part belongs to the archive's address.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# The server, cutting the archive at the offsets given (none when empty); more
# arguments go to it.
serve() {
  [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; }
  : >"$work/log"
  rm -f "$work/ready"
  local cuts=()
  [ -z "$1" ] || cuts=(--cut-at "$archive=$1")
  shift
  python3 "$src/tests/e2e/server.py" --port "$port" --root "$work/site" --log "$work/log" --ready "$work/ready" \
    --resumable "${cuts[@]}" "$@" &
  server_pid=$!
  for _ in $(seq 100); do [ -s "$work/ready" ] && return 0; sleep 0.1; done
  echo "the server did not start"; exit 1
}

client=("$build/bench/http_download" --resume-in "$work/kept")

sent() { awk -v path="$archive" '$1 == "SENT" && $2 == path { n += $4 - $3 } END { print n + 0 }' "$work/log"; }

# NAME AGAIN: the bytes of the archive that came twice.
report() {
  cmp -s "$work/out.zip" "$work/site$archive" || { echo "$1: the download differs from the archive"; exit 1; }
  python3 -c 'import sys
name, again, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
print(f"{name}: {again} bytes fetched again, {again / size * 100:.2f} % of the archive")
print(f"| resumed download after a cut at 90 % ({name}), fetched again | {again / size * 100:.2f} % of {size >> 20} MiB | | | ≤ 11 % |")' \
    "$1" "$2" "$size"
}

rm -rf "$work/kept"
serve "$cut"
"${client[@]}" "http://127.0.0.1:$port$archive" "$work/out.zip" >/dev/null
report network $(($(sent) - size))

rm -rf "$work/kept" "$work/out.zip"
serve "" --slow "$archive"
"${client[@]}" "http://127.0.0.1:$port$archive" "$work/out.zip" >/dev/null &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  part=$(find "$work/kept" -name '*.part' -size +$((cut / 1024))k 2>/dev/null | head -n1 || true)
  [ -n "$part" ] && { kill -9 "$pid"; break; }
  sleep 0.005
done
wait "$pid" 2>/dev/null || true
kept=$(stat -c %s "$work"/kept/*.part 2>/dev/null || echo 0)
awk -v kept="$kept" -v size="$size" 'BEGIN { printf "killed with %d bytes kept (%.1f %%)\n", kept, kept * 100 / size }'
serve ""
"${client[@]}" "http://127.0.0.1:$port$archive" "$work/out.zip" >/dev/null
report killed $(($(sent) - (size - kept)))
