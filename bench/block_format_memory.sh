#!/bin/bash
# Peak memory of `xanarc test` and `xanarc extract` on one block of 512 MiB in the component's own
# block format, stored and zlib-compressed (level 0, so the block stays 512 MiB long): the archives
# are about 512 MiB each, built once and kept in /tmp.
# usage: bench/block_format_memory.sh BUILD_DIR [OUTPUT_DIR]
set -euo pipefail
build=$(cd "${1:?usage: block_format_memory.sh BUILD_DIR [OUTPUT_DIR]}" && pwd)
dir=${BLOCK_FORMAT_ARCHIVES:-/tmp}
make_archive() {  # make_archive PATH COMPRESSED
  [ -s "$1" ] && return
  python3 - "$1" "$2" <<'PY'
import os, struct, sys, zlib
path, compressed = sys.argv[1], sys.argv[2] == "1"
size = 512 << 20
piece = os.urandom(1 << 20)
crc = 0
for _ in range(size // len(piece)):
    crc = zlib.crc32(piece, crc)
block = bytearray()
if compressed:
    packer = zlib.compressobj(0)
    for _ in range(size // len(piece)):
        block += packer.compress(piece)
    block += packer.flush()
header = struct.pack("<iIIIiBBHI16s6x", size, 0, size, 0, 1, 0, int(compressed), 0xFFFF, 0, bytes(16))
packed = len(header) + 4 + (len(block) if compressed else size)
name = b"block.bin"
local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 46, 0, 80, 0, 0x21, crc, packed, size, len(name), 0) + name
with open(path, "wb") as out:
    out.write(local + header + struct.pack("<I", len(block) if compressed else size))
    if compressed:
        out.write(block)
    else:
        for _ in range(size // len(piece)):
            out.write(piece)
    start = out.tell()
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 46, 46, 0, 80, 0, 0x21, crc, packed, size, len(name),
                          0, 0, 0, 0, 0, 0) + name
    out.write(central)
    out.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), start, 0))
PY
}
out=$(mktemp -d "${2:-/tmp}/block-format.XXXXXX")
trap 'rm -rf "$out"' EXIT
peak() {  # prints the peak resident set of a command in KiB
  /usr/bin/time -f '%M' -o "$out/rss" "$@" > /dev/null
  cat "$out/rss"
}
for kind in stored compressed; do
  archive=$dir/velanto-block-format-$kind-512m.zip
  make_archive "$archive" "$([ $kind = compressed ] && echo 1 || echo 0)"
  kib=$(peak "$build/tools/xanarc" test "$archive" -q)
  printf '| peak memory, `xanarc test`, one %s block of 512 MiB | %.1f MiB |\n' "$kind" "$(echo "$kib / 1024" | bc -l)"
  kib=$(peak "$build/tools/xanarc" extract "$archive" -d "$out/x" -q)
  [ "$(stat -c %s "$out/x/block.bin")" = 536870912 ] || { echo "xanarc extract: wrong size" >&2; exit 1; }
  rm -rf "$out/x"
  printf '| peak memory, `xanarc extract`, the same | %.1f MiB |\n' "$(echo "$kib / 1024" | bc -l)"
done
