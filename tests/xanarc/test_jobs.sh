#!/bin/bash
# xanarc extract and test on several threads give what one thread gives: the same files with the
# same bytes, modes and times, the same messages in archive order and the same exit status.
set -euo pipefail
source "$(dirname "$0")/../support/native_script.sh" "$@"

# A tree of folders with files of many sizes and dates, zipped by Info-ZIP with folder entries.
python3 - <<'PY'
import os, random
random.seed(7)
for i in range(300):
    folder = f"tree/f{i % 17:02d}/g{i % 5}"
    os.makedirs(folder, exist_ok=True)
    size = random.choice([0, 1, 100, 5000, 70000, 400000])
    text = (f"line {i} " * (size // 7 + 1))[:size].encode()
    data = text if i % 3 else os.urandom(size)
    path = f"{folder}/file{i:03d}.{'txt' if i % 3 else 'bin'}"
    open(path, "wb").write(data)
    os.utime(path, (1600000000 + i * 86400, 1600000000 + i * 86400))
    if i % 11 == 0:
        os.chmod(path, 0o755)
PY
zip -q -r -X tree.zip tree
zip -q -r -X -P secret locked.zip tree/f01

# Items that touch one path: the same name twice, a file where another item needs a folder, a
# folder entry and a file of one name, names that must not be written; fillers between them so
# that the workers interleave.
python3 -W ignore - <<'PY'
import random, zipfile
random.seed(3)
def add(z, name, data, year):
    info = zipfile.ZipInfo(name, (year, 3, 4, 5, 6, 8))
    info.external_attr = 0o644 << 16
    z.writestr(info, data, zipfile.ZIP_DEFLATED)
with zipfile.ZipFile("clash.zip", "w") as z:
    filler = lambda n: [add(z, f"fill/{n}-{k}.txt", f"filler {n} {k}\n" * 3000, 2015) for k in range(6)]
    # The first is slow to decode, so that a worker without the rule would finish the second first.
    add(z, "dup.txt", random.randbytes(1 << 23), 2010); filler(1)
    add(z, "a", "file a\n", 2011); filler(2)
    add(z, "a/b", "under a\n", 2012); filler(3)
    add(z, "c/d", "under c\n", 2012); filler(4)
    add(z, "c", "file c\n", 2013); filler(5)
    add(z, "x/", "", 2013); filler(6)
    add(z, "x", "file x\n", 2014); filler(7)
    add(z, "dup.txt", "second dup\n", 2020); filler(8)
    add(z, "DUP.txt", "upper dup\n", 2019); filler(9)
    add(z, "../evil.txt", "outside\n", 2016); filler(10)
    add(z, "dup.txt", "third dup\n", 2001)
PY

# One damaged item among good ones, and one whose local header lies past the end of the file,
# which ends the run there.
python3 - <<'PY'
import struct, zipfile
with zipfile.ZipFile("damaged.zip", "w") as z:
    for k in range(40):
        z.writestr(f"d/item{k:02d}.txt", f"item {k}\n" * (2000 + 50 * k), zipfile.ZIP_DEFLATED)
data = bytearray(open("damaged.zip", "rb").read())
at = data.index(b"d/item13.txt") + len("d/item13.txt") + 40
data[at] ^= 0xFF
open("damaged.zip", "wb").write(bytes(data))
cut = bytearray(open("damaged.zip", "rb").read())
central = [i for i in range(len(cut)) if cut[i:i + 4] == b"PK\x01\x02"]
struct.pack_into("<I", cut, central[25] + 42, len(cut) + 1000)
open("cut.zip", "wb").write(bytes(cut))
PY

seed() {  # an existing destination: one older, one newer file than the items
  rm -rf out && mkdir -p out/fill
  printf 'old\n' > out/dup.txt && touch -d 2015-01-01 out/dup.txt
  printf 'kept\n' > out/fill/3-2.txt && touch -d 2030-01-01 out/fill/3-2.txt
}

# The state of the destination: every path with its type and mode; files with size, time, hash.
snapshot() {
  (cd out && find . -printf '%y %m %p\n' | sort &&
    find . -type f -printf '%p %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

compare() {  # compare LABEL COMMAND ARGS...: runs with --jobs 1, 2 and 4 and compares the outcomes
  local label=$1 jobs status
  shift
  for jobs in 1 2 4; do
    seed
    status=0
    "$xanarc" "$@" --jobs "$jobs" > "stdout.$jobs" 2> "stderr.$jobs" || status=$?
    echo "$status" > "status.$jobs"
    snapshot > "files.$jobs"
  done
  for jobs in 2 4; do
    for part in status stdout stderr files; do
      if ! cmp -s "$part.1" "$part.$jobs"; then
        echo "$label: $part differs between --jobs 1 and --jobs $jobs"
        diff "$part.1" "$part.$jobs" | head -20
        exit 1
      fi
    done
  done
}

for archive in tree.zip clash.zip damaged.zip cut.zip; do
  compare "extract $archive" extract "$archive" -d out
  compare "test $archive" test "$archive"
done
for mode in always never newer older; do
  compare "extract clash.zip --overwrite $mode" extract clash.zip -d out --overwrite "$mode"
done
compare "extract locked.zip -P wrong" extract locked.zip -d out -P wrong
compare "extract locked.zip -P secret" extract locked.zip -d out -P secret
compare "test locked.zip" test locked.zip
compare "extract tree.zip '*.txt'" extract tree.zip '*.txt' -d out

# The runs did what they say: items were extracted, the damaged and the unreachable ones failed,
# and the items after an unreachable one were still extracted.
rm -rf out; "$xanarc" extract tree.zip -d out --jobs 2 > /dev/null
[ "$(find out/tree -type f | wc -l)" = 300 ] || { echo "tree.zip: not every file extracted"; exit 1; }
status=0; "$xanarc" extract damaged.zip -d out --jobs 2 > /dev/null 2> err || status=$?
[ "$status" = 2 ] && grep -q 'item13' err || { echo "damaged.zip: the damaged item did not fail"; exit 1; }
rm -rf out; status=0; "$xanarc" extract cut.zip -d out --jobs 2 > /dev/null 2> err || status=$?
[ "$status" = 2 ] && [ ! -e out/d/item25.txt ] && [ -e out/d/item39.txt ] ||
  { echo "cut.zip: the unreadable item did not fail alone"; exit 1; }

# A link is made in the folder its target was checked from, while another worker re-points a
# link on the way there: "a" leads through "b/c", which flips between a folder six deep and "b"
# itself, and every "a/lN" climbs six folders. Made in "b" instead, one would point far above
# the destination; a few in 20000 were, on four threads.
python3 -W ignore - <<'PY'
import zipfile
def link(z, name, target):
    info = zipfile.ZipInfo(name)
    info.create_system = 3
    info.external_attr = 0o120777 << 16
    z.writestr(info, target)
with zipfile.ZipFile("flips.zip", "w") as z:
    z.writestr("p/q/r/s/t/u/", "")
    z.writestr("b/", "")
    link(z, "b/c", "../p/q/r/s/t/u")
    link(z, "a", "b/c")
    for i in range(20000):
        link(z, "b/c", "." if i % 2 == 0 else "../p/q/r/s/t/u")
        link(z, "a/l%d" % i, "../../../../../..")
PY
rm -rf out; "$xanarc" extract flips.zip -d out/dest --jobs 4 -qq > /dev/null 2>&1 || true
escaped=$(find out/dest -type l -name 'l*' ! -path 'out/dest/p/q/r/s/t/u/*')
[ -z "$escaped" ] || { echo "flips.zip: links made where they lead outside: $escaped"; exit 1; }
echo "xanarc --jobs: every outcome as on one thread"
