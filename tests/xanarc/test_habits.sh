#!/usr/bin/env bash
# xanarc for a daily user of unzip and bsdtar: the same commands on the same archives give the
# same files and the same class of exit status (0 success, 1 warning, above 1 error), with
# unzip's own numbers where it has them.
set -euo pipefail
source "$(dirname "$0")/../support/native_script.sh" "$@"
export LC_ALL=C.UTF-8
trap 'umount "$work/full" 2> /dev/null || true; rm -rf "$work"' EXIT
# A temporary copy of a piped archive must not outlive the command.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"

class() { if [ "$1" = 0 ]; then echo ok; elif [ "$1" = 1 ]; then echo warning; else echo error; fi; }

mkdir -p src/docs
printf 'alpha\n' > src/a.txt
printf 'beta\n' > src/b.txt
printf 'gamma\n' > src/docs/c.txt
printf '# delta\n' > src/docs/d.md
python3 -c "import random; random.seed(7); open('src/docs/e.bin', 'wb').write(random.randbytes(300000))"
seq 1 20000 > src/lines.txt
(cd src && zip -q -X -r ../z.zip a.txt b.txt docs lines.txt)
archive=$work/z.zip
# Folders with times of their own, two levels deep, and a comment.
mkdir -p nested/d/e
printf 'top\n' > nested/top.txt
printf 'bee\n' > nested/d/b.txt
printf 'sea\n' > nested/d/e/c.txt
touch -d '2020-01-02 03:04:06' nested/d/e nested/d
(cd nested && zip -q -X -r ../nested.zip top.txt d)
printf 'the comment\nof the archive\n' | zip -q -z nested.zip
# Symbolic links as Info-ZIP stores them (made on Unix, the target as data): all inside, and
# planted ones that lead outside (below).
python3 - <<'PY'
import zipfile
def link(z, name, target):
    info = zipfile.ZipInfo(name)
    info.create_system = 3
    info.external_attr = (0o120777 << 16)
    z.writestr(info, target)
with zipfile.ZipFile("links.zip", "w") as z:
    z.writestr("a.txt", "alpha\n")
    z.writestr("docs/c.txt", "gamma\n")
    link(z, "docs/up", "../a.txt")
    link(z, "sibling", "docs/c.txt")
    link(z, "folder", "docs")
with zipfile.ZipFile("planted.zip", "w") as z:
    z.writestr("a.txt", "alpha\n")
    link(z, "fine", "a.txt")
    link(z, "climbs", "../outside.txt")
    link(z, "absolute", "/etc/hostname")
    link(z, "here", ".")
    link(z, "here/beyond", "../outside.txt")
    link(z, "detour", "here/../../outside.txt")
    z.writestr("absolute/note.txt", "stays inside\n")
with zipfile.ZipFile("climbing.zip", "w") as z:
    z.writestr("a.txt", "alpha\n")
    z.writestr("../f.txt", "file\n")
    link(z, "../up", "a.txt")
    link(z, "x/../../deep", "a.txt")
PY

# tree DIR: every path below DIR with its type (a link with its target, a folder older than the
# run with its time), and each file's hash.
tree() {
  (cd "$1" && find . -mindepth 1 \( -type d ! -newermt 2025-01-01 -printf '%y %p %TY-%Tm-%Td %TH:%TM\n' \) \
    -o -printf '%y %p %l\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

# Extraction cases: label | xanarc arguments after the archive | unzip arguments after the
# archive ("-" where unzip has no such option) | bsdtar arguments after -xf ARCHIVE (or -) |
# xanarc's exit status | the archive, when not z.zip. Each tool runs in a fresh empty folder; the
# files, links, folder times and the status class must agree.
extract_cases=(
  "everything||||0"
  "one name|a.txt|a.txt|a.txt|0"
  "two names|a.txt docs/c.txt|a.txt docs/c.txt|a.txt docs/c.txt|0"
  "a wildcard|docs/*|docs/*|docs/*|0"
  "exclusions|-x docs/* lines.txt|-x docs/* lines.txt|--exclude docs/* --exclude lines.txt|0"
  "a mask and an exclusion|docs/* -x docs/e.bin|docs/* -x docs/e.bin|--exclude docs/e.bin docs/*|0"
  "no match|nosuch.txt|nosuch.txt|nosuch.txt|11"
  "one match, one not|a.txt nosuch.txt|a.txt nosuch.txt|a.txt nosuch.txt|11"
  "folder times, restored after their contents||||0|nested.zip"
  "folder times, a mask|d/e/*|d/e/*|d/e/*|0|nested.zip"
  "junk paths, unzip's -j|-j|-j|-s ,^.*/,,|0|nested.zip"
  "junk paths and a mask|-j docs/*|-j docs/*|-s ,^.*/,, docs/*|0"
  "one folder stripped|--strip-components 1|-|--strip-components 1|0|nested.zip"
  "two folders stripped|--strip-components 2|-|--strip-components 2|0|nested.zip"
  "folders stripped and a mask|--strip-components 1 docs/*|-|--strip-components 1 docs/*|0"
  "symbolic links inside||||0|links.zip"
  "symbolic links, one chosen|docs/up|docs/up|docs/up|0|links.zip"
)
for row in "${extract_cases[@]}"; do
  IFS='|' read -r label ours theirs tar expected zip <<< "$row"
  zip=${zip:+$work/$zip}
  zip=${zip:-$archive}
  rm -rf x u t && mkdir x u t
  code=0; (cd x && set -f && exec "$xanarc" extract "$zip" $ours > ../out.txt 2> ../err.txt) || code=$?
  tcode=0; (cd t && set -f && exec bsdtar -xf "$zip" $tar > /dev/null 2>&1) || tcode=$?
  [ "$code" = "$expected" ] || fail "extract, $label: status $code, $expected expected: $(cat err.txt)"
  if [ "$theirs" != - ]; then
    # unzip takes its letters before the archive, but -x and -d.
    set -f; read -ra words <<< "$theirs"; set +f
    letters=()
    while [[ ${words[0]:-} == -[!xd]* ]]; do letters+=("${words[0]}") && words=("${words[@]:1}"); done
    ucode=0; (cd u && exec unzip -q "${letters[@]}" "$zip" "${words[@]}" > /dev/null 2>&1) || ucode=$?
    [ "$code" = "$ucode" ] || fail "extract, $label: status $code, unzip's $ucode"
    [ "$(tree x)" = "$(tree u)" ] || { fail "extract, $label: other files than unzip's"; diff <(tree x) <(tree u) | head; }
  fi
  # bsdtar has one failure status, 1, for warnings and errors alike.
  { [ "$(class "$code")" = "$(class "$tcode")" ] || { [ "$tcode" = 1 ] && [ "$code" != 0 ]; }; } ||
    fail "extract, $label: status $code, bsdtar's $tcode"
  [ "$(tree x)" = "$(tree t)" ] || { fail "extract, $label: other files than bsdtar's"; diff <(tree x) <(tree t) | head; }
done
# The same folder times on several threads (--jobs, or --threads as some peers spell it), where
# folders and files are written side by side.
for threads in "--jobs 4" "--threads 2"; do
  rm -rf x u && mkdir x u
  # shellcheck disable=SC2086
  "$xanarc" extract -qq nested.zip -d x $threads && unzip -q nested.zip -d u
  [ "$(tree x)" = "$(tree u)" ] || fail "folder times, $threads: other times than unzip's"
done

# Links whose target leads outside the destination, absolutely, by climbing, or through a link
# made just before, are refused and counted as failed (unzip and bsdtar make them all); the
# others are made, and what the archive writes through a refused link's name stays inside.
rm -rf x && mkdir -p x/dest
code=0; (cd x/dest && exec "$xanarc" extract ../../planted.zip > ../out.txt 2> ../err.txt) || code=$?
[ "$code" = 1 ] || fail "planted links: status $code: $(cat x/err.txt)"
[ "$(grep -c 'lies outside the destination; the link is not made$' x/err.txt)" = 4 ] || fail "planted links: $(cat x/err.txt)"
[ "$(tail -1 x/out.txt)" = "4 of 8 items extracted, 4 failed" ] || fail "planted links: $(tail -1 x/out.txt)"
[ "$(readlink x/dest/fine)" = a.txt ] && [ "$(readlink x/dest/here)" = . ] || fail "planted links: the inside links are not made"
[ "$(cat x/dest/absolute/note.txt)" = "stays inside" ] || fail "planted links: absolute/note.txt is not inside"
[ "$(cd x && find . -type l | sort | tr '\n' ' ')" = "./dest/fine ./dest/here " ] ||
  fail "planted links: $(cd x && find . -type l)"

# A stored name that leads outside is refused for a link as for a file, whatever -j or
# --strip-components would leave of it.
climbing_cases=("as stored|" "junk paths|-j" "one folder stripped|--strip-components 1")
for row in "${climbing_cases[@]}"; do
  IFS='|' read -r label args <<< "$row"
  rm -rf x && mkdir x
  # shellcheck disable=SC2086
  "$xanarc" extract -qq climbing.zip -d x $args 2> err.txt || true
  [ -z "$(find x -type l)" ] && [ ! -e f.txt ] || fail "climbing names, $label: $(cd x && find . -printf '%y %p\n')"
  [ "$(grep -c 'leads outside the destination' err.txt)" = 2 ] || fail "climbing names, $label: $(cat err.txt)"
done

# The folder of -d, made when missing, as unzip's -d and bsdtar's -C.
rm -rf x u && mkdir x u && "$xanarc" extract -qq "$archive" a.txt -d x/new && unzip -q "$archive" a.txt -d u/new
[ "$(tree x)" = "$(tree u)" ] || fail "-d DESTDIR: other files than unzip's"

# Test and list take the same masks: the items they name are those unzip names.
list_cases=(
  "everything|"
  "two names|a.txt docs/c.txt"
  "a wildcard|docs/*"
  "exclusions|-x docs/* lines.txt"
)
for row in "${list_cases[@]}"; do
  IFS='|' read -r label masks <<< "$row"
  set -f
  expected=$(unzip -Z1 "$archive" $masks | grep -v '/$' | sort)
  listed=$("$xanarc" list "$archive" $masks | cut -f1 | grep -v '/$' | sort)
  tested=$("$xanarc" test "$archive" $masks | grep -P '\tOK$' | cut -f1 | grep -v '/$' | sort)
  # unzip's letters for the same commands.
  listed_l=$("$xanarc" -l "$archive" $masks | cut -f1 | grep -v '/$' | sort)
  tested_t=$("$xanarc" -t "$archive" $masks | grep -P '\tOK$' | cut -f1 | grep -v '/$' | sort)
  code=0; unzip -tq "$archive" $masks > /dev/null 2>&1 || code=$?
  set +f
  [ "$listed" = "$expected" ] && [ "$listed_l" = "$expected" ] || fail "list, $label: '$listed', unzip: '$expected'"
  [ "$tested" = "$expected" ] && [ "$tested_t" = "$expected" ] || fail "test, $label: '$tested', unzip: '$expected'"
  [ "$code" = 0 ] || fail "test, $label: unzip -t exits $code"
done

# Standard output: the selected items' data in archive order, and nothing else, as unzip -p
# (-p before the archive too, as unzip users write it), bsdtar -O.
output_cases=(
  "everything|"
  "two names, out of order|docs/c.txt a.txt"
  "a wildcard and an exclusion|docs/* -x docs/e.bin"
)
for row in "${output_cases[@]}"; do
  IFS='|' read -r label masks <<< "$row"
  set -f
  unzip -p "$archive" $masks > theirs.bin
  : > err.txt
  for spelling in "-O \"$archive\"" "--to-stdout \"$archive\"" "-p \"$archive\"" "\"$archive\" -p"; do
    eval "\"\$xanarc\" extract $spelling $masks" > ours.bin 2>> err.txt || fail "$spelling, $label: status $?"
    cmp -s ours.bin theirs.bin || fail "$spelling, $label: other bytes than unzip -p"
  done
  set +f
  [ ! -s err.txt ] || fail "-p, $label: $(cat err.txt)"
done

# The comment, as unzip -z shows it (-q: without the archive's name), and nothing without one.
for zip in nested.zip "$archive"; do
  expected=$(unzip -zq "$zip")
  [ "$("$xanarc" -z "$zip")" = "$expected" ] && [ "$("$xanarc" comment "$zip")" = "$expected" ] ||
    fail "-z $zip: '$("$xanarc" -z "$zip")', unzip: '$expected'"
done
[ -n "$(unzip -zq nested.zip)" ] || fail "unzip -z shows no comment"

# Earlier spellings that mean something else now are refused, naming the new one, before
# anything is written: -p SECRET (now to standard output) and -j N (now junk paths).
moved_cases=(
  "extract -p PASSWORD|extract ../locked.zip -p secret|-P PASSWORD"
  "extract -j N|extract ../locked.zip -j 4|--jobs N"
  "test -p PASSWORD|test ../locked.zip -p secret|-P PASSWORD"
  "test -j N|test ../locked.zip -j 2|--jobs N"
)
zip -q -X -P secret locked.zip src/a.txt
for row in "${moved_cases[@]}"; do
  IFS='|' read -r label args spelling <<< "$row"
  rm -rf x && mkdir x
  code=0
  # shellcheck disable=SC2086
  (cd x && exec "$xanarc" $args > ../out.txt 2> ../err.txt) || code=$?
  [ "$code" = 10 ] && grep -qF -- "$spelling" err.txt && [ ! -s out.txt ] && [ -z "$(ls -A x)" ] ||
    fail "$label: status $code, '$(cat err.txt)', wrote '$(cat out.txt; ls -A x)'"
done

# -P gives the password as unzip's -P; without it, a person at a terminal is asked, and what is
# typed is not shown; an empty answer skips the item; where nobody is at a terminal nothing is
# asked and the item is skipped. Interrupted at the prompt (^C), xanarc ends as on any interrupt
# and leaves the terminal showing what is typed again.
prompt_cases=(
  "the right password|secret|0|alpha"
  "a wrong one, then the right one|wrong secret|0|alpha"
  "an empty answer|-|82|"
  "interrupted at the prompt|^C|80|"
)
for row in "${prompt_cases[@]}"; do
  IFS='|' read -r label answers expected content <<< "$row"
  rm -rf x && mkdir x
  result=$(python3 - "$xanarc" "$work/locked.zip" "$work/x" $answers <<'PY'
import os, pty, signal, sys, termios
xanarc, archive, destination, answers = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
# A prompt that never comes, or an answer lost, ends the case instead of the run.
signal.alarm(60)
pid, fd = pty.fork()
if pid == 0:
    os.execv(xanarc, [xanarc, "extract", archive, "-d", destination])
seen = b""
def read():
    global seen
    try:
        chunk = os.read(fd, 4096)
    except OSError:
        return False
    seen += chunk
    return bool(chunk)
for answer in answers:
    while seen.count(b"password: ") <= answers.index(answer) and read():
        pass
    os.write(fd, {"-": b"\n", "^C": b"\x03"}.get(answer, answer.encode() + b"\n"))
while read():
    pass
_, status = os.waitpid(pid, 0)
shown = seen.decode(errors="replace")
print(os.waitstatus_to_exitcode(status), shown.count("src/a.txt password: "),
      "echoed" if any(a.encode() in seen for a in answers if a not in ("-", "^C")) else "hidden",
      "echo-on" if termios.tcgetattr(fd)[3] & termios.ECHO else "echo-off")
PY
)
  [ "$result" = "$expected $(wc -w <<< "$answers") hidden echo-on" ] || fail "prompt, $label: $result"
  [ "$(cat x/src/a.txt 2> /dev/null)" = "$content" ] || fail "prompt, $label: a.txt is '$(cat x/src/a.txt)'"
done
code=0; "$xanarc" extract locked.zip -d x < /dev/null > /dev/null 2>&1 || code=$?
[ "$code" = 82 ] || fail "no terminal, no password: status $code"

# Read-once archives: standard input, /dev/stdin, a FIFO, a process substitution. Each is read
# as the file is, and its temporary copy is gone afterwards, whatever the outcome.
expected_list=$("$xanarc" list "$archive")
mkfifo fifo
read_once_cases=(
  "standard input|list -|"
  "/dev/stdin|list /dev/stdin|"
  "test from standard input|test -q -|"
  "extract from standard input|extract -qq - a.txt -d piped|"
)
for row in "${read_once_cases[@]}"; do
  IFS='|' read -r label args _ <<< "$row"
  code=0
  # shellcheck disable=SC2086
  "$xanarc" $args < "$archive" > out.txt 2> err.txt || code=$?
  [ "$code" = 0 ] || fail "$label: status $code: $(cat err.txt)"
  [ -z "$(ls "$TMPDIR")" ] || fail "$label: left $(ls "$TMPDIR")"
done
[ "$(cat piped/a.txt)" = alpha ] || fail "extract from standard input: a.txt is not there"
[ "$("$xanarc" list - < "$archive")" = "$expected_list" ] || fail "list -: other lines than the file's"
[ "$("$xanarc" list <(cat "$archive"))" = "$expected_list" ] || fail "list <(...): other lines than the file's"
cat "$archive" > fifo & "$xanarc" list fifo > out.txt; wait
[ "$(cat out.txt)" = "$expected_list" ] || fail "list FIFO: other lines than the file's"
[ "$(bsdtar -tf - < "$archive" | sort)" = "$("$xanarc" list - < "$archive" | cut -f1 | sort)" ] ||
  fail "list -: other names than bsdtar -tf -"
code=0; printf 'not an archive' | "$xanarc" test - > /dev/null 2> err.txt || code=$?
[ "$code" = 9 ] && [ -z "$(ls "$TMPDIR")" ] || fail "junk on standard input: status $code, left $(ls "$TMPDIR")"

# Damaged archives: a cut archive, whose directory is rebuilt from local headers, fails every
# command with how many items were found; what was found is still verified and extracted.
head -c "$(($(stat -c %s "$archive") * 60 / 100))" "$archive" > cut.zip
found=$(python3 -c "print(open('cut.zip','rb').read().count(b'PK\x03\x04'))")
for command in "list" "test" "extract -d cut-out"; do
  code=0
  # shellcheck disable=SC2086
  "$xanarc" $command cut.zip > out.txt 2> err.txt || code=$?
  ucode=0; unzip -tq cut.zip > /dev/null 2>&1 || ucode=$?
  [ "$code" = 2 ] && [ "$(class "$ucode")" = error ] || fail "cut archive, $command: status $code (unzip -t: $ucode)"
  grep -q "^xanarc: cut.zip: damaged archive: .* $((found)) items found" err.txt ||
    grep -q "^xanarc: cut.zip: damaged archive: .* $((found - 1)) items found" err.txt ||
    fail "cut archive, $command: $(cat err.txt)"
done
cmp -s src/a.txt cut-out/a.txt && cmp -s src/docs/d.md cut-out/docs/d.md || fail "cut archive: the items found were not extracted"
verdicts=$("$xanarc" test cut.zip 2> /dev/null || true)
grep -qx $'docs/d.md\tOK' <<< "$verdicts" || fail "cut archive: docs/d.md was not verified: $verdicts"

# Existing files: never overwritten with --overwrite never or -n, as unzip -n and bsdtar -k, and
# always with -o, as unzip -o and bsdtar; the summary says which were skipped, and keeping them
# is no failure. Cases: label | xanarc | unzip | bsdtar | the summary | the line for a.txt.
overwrite_cases=(
  "--overwrite never|--overwrite never|-n|-k|2 of 7 items extracted, 5 skipped (5 existing files kept), 0 failed|skipped: the existing file is kept"
  "unzip's -n|-n|-n|-k|2 of 7 items extracted, 5 skipped (5 existing files kept), 0 failed|skipped: the existing file is kept"
  "unzip's -o|-o|-o||7 of 7 items extracted, 0 failed|extracted"
)
for row in "${overwrite_cases[@]}"; do
  IFS='|' read -r label ours theirs tar summary line <<< "$row"
  rm -rf x u t && mkdir x u t
  for d in x u t; do (cd "$d" && unzip -q "$archive" && printf 'mine\n' > a.txt && rm b.txt); done
  code=0; (cd x && "$xanarc" extract "$archive" $ours > ../out.txt) || code=$?
  ucode=0; (cd u && unzip $theirs -q "$archive") || ucode=$?
  tcode=0; (cd t && bsdtar -x $tar -f "$archive") || tcode=$?
  [ "$code" = 0 ] && [ "$ucode" = 0 ] && [ "$tcode" = 0 ] || fail "$label: status $code, unzip $ucode, bsdtar $tcode"
  [ "$(tree x)" = "$(tree u)" ] && [ "$(tree x)" = "$(tree t)" ] || fail "$label: other files than unzip $theirs's"
  [ "$(tail -1 out.txt)" = "$summary" ] || fail "$label: $(tail -1 out.txt)"
  grep -qx "a.txt"$'\t'"$line" out.txt || fail "$label: no line for a.txt"
done
code=0; "$xanarc" extract "$archive" -o -n > /dev/null 2> err.txt || code=$?
[ "$code" = 10 ] || fail "-o with -n: status $code"
# A link replaces an existing file only where a file item would: the link item, of 1980, is
# older than the file there. Cases: --overwrite MODE | what is then at the link's name.
link_overwrite_cases=("never|mine" "newer|mine" "older|docs/c.txt" "always|docs/c.txt")
for row in "${link_overwrite_cases[@]}"; do
  IFS='|' read -r mode expected <<< "$row"
  rm -rf x && mkdir x && printf 'mine\n' > x/sibling
  "$xanarc" extract -qq links.zip sibling -d x --overwrite "$mode" || true
  [ "$(readlink x/sibling || cat x/sibling)" = "$expected" ] ||
    fail "a link over a file, --overwrite $mode: $(ls -l x/sibling)"
done

# What cannot be read as an archive, as unzip's statuses and bsdtar's failures.
mkdir folder
printf 'not an archive' > junk.zip
open_cases=(
  "a folder|folder|9|is a folder, not an archive"
  "a missing file|missing.zip|9|not found"
  "not an archive|junk.zip|9|Invalid archive file"
)
for row in "${open_cases[@]}"; do
  IFS='|' read -r label name expected text <<< "$row"
  for command in list test extract; do
    code=0; "$xanarc" "$command" "$name" > out.txt 2> err.txt || code=$?
    [ "$code" = "$expected" ] && grep -q "^xanarc: $name: .*$text" err.txt && [ ! -s out.txt ] ||
      fail "$label, $command: status $code: $(cat err.txt)"
  done
  ucode=0; unzip -t "$name" > /dev/null 2>&1 || ucode=$?
  tcode=0; bsdtar -tf "$name" > /dev/null 2>&1 || tcode=$?
  [ "$ucode" = "$expected" ] && [ "$tcode" != 0 ] || fail "$label: unzip $ucode, bsdtar $tcode"
done

# The system's refusals, its reason first with the item's name: a full device, a folder where
# no file may be made, a destination that cannot be made.
code=0; "$xanarc" extract -O "$archive" lines.txt > /dev/full 2> err.txt || code=$?
[ "$code" = 50 ] && grep -qx "xanarc: $archive: lines.txt: No space left on device; the item is not written" err.txt ||
  fail "full device: status $code: $(cat err.txt)"
# A disk that fills up during extraction, where a small file system can be mounted (as root):
# status 50, as unzip's, and the other items are still written. One worker: with two, the item
# after the one that fills the disk may be written beside it meanwhile and fail as well.
mkdir full
if mount -t tmpfs -o size=200k tmpfs full 2> /dev/null; then
  code=0; "$xanarc" extract "$archive" -d full/x --jobs 1 > out.txt 2> err.txt || code=$?
  written=$(wc -l < full/x/lines.txt 2> /dev/null || echo none)
  rm -rf full/x
  ucode=0; unzip -q "$archive" -d full/u > /dev/null 2>&1 || ucode=$?
  umount full
  [ "$code" = 50 ] && [ "$ucode" = 50 ] || fail "full disk: status $code, unzip's $ucode"
  grep -qx "xanarc: $archive: docs/e.bin: No space left on device; the item is not written" err.txt ||
    fail "full disk: $(cat err.txt)"
  [ "$written" = 20000 ] || fail "full disk: lines.txt, after the item that did not fit, was not written"
else
  echo "no small file system can be mounted here: the full disk is tested on a full device alone"
fi
refusal=$(touch /sys/kernel/xanarc-test 2>&1 | sed 's/.*: //' || true)
if [ -n "$refusal" ]; then
  code=0; "$xanarc" extract "$archive" a.txt -d /sys/kernel > out.txt 2> err.txt || code=$?
  ucode=0; unzip -o -q "$archive" a.txt -d /sys/kernel > /dev/null 2>&1 || ucode=$?
  grep -q "^xanarc: $archive: a.txt: $refusal" err.txt && [ "$code" != 0 ] && [ "$ucode" != 0 ] ||
    fail "unwritable folder: status $code (unzip $ucode): $(cat err.txt)"
fi
code=0; "$xanarc" extract "$archive" -d /proc/self/new > out.txt 2> err.txt || code=$?
[ "$code" = 1 ] && grep -q "^xanarc: /proc/self/new: No such file or directory" err.txt ||
  fail "destination that cannot be made: status $code: $(cat err.txt)"

# Exit statuses of item failures, as unzip's: an unsupported method (81), wrong passwords (82),
# a damaged item (2).
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("methods.zip", "w") as z:
    z.writestr("fine.txt", "fine\n")
    z.writestr(zipfile.ZipInfo("odd.bin"), b"x" * 100)
data = bytearray(open("methods.zip", "rb").read())
# Method 97 (WavPack) for odd.bin, in its local header and its directory entry.
for signature, at in ((b"PK\x03\x04", 8), (b"PK\x01\x02", 10)):
    start = data.index(signature, data.index(signature) + 1)
    data[start + at:start + at + 2] = (97).to_bytes(2, "little")
open("methods.zip", "wb").write(bytes(data))
PY
cp "$archive" bad.zip
python3 -c "
data = bytearray(open('bad.zip', 'rb').read()); at = data.index(b'beta'); data[at] ^= 1
open('bad.zip', 'wb').write(bytes(data))"
status_cases=(
  "unsupported method|methods.zip|81"
  "wrong password|locked.zip -P wrong|82"
  "right password|locked.zip -P secret|0"
  "damaged item|bad.zip|2"
)
for row in "${status_cases[@]}"; do
  IFS='|' read -r label args expected <<< "$row"
  read -r name options <<< "$args"
  for command in test extract; do
    rm -rf x && mkdir x
    code=0
    # shellcheck disable=SC2086
    (cd x && exec "$xanarc" "$command" "../$name" $options > /dev/null 2>&1) || code=$?
    [ "$code" = "$expected" ] || fail "$label, $command: status $code, $expected expected"
  done
  # shellcheck disable=SC2086
  ucode=0; unzip -t $options "$name" > /dev/null 2>&1 || ucode=$?
  [ "$ucode" = "$expected" ] || fail "$label: unzip -t exits $ucode, $expected expected"
done
# A file kept as --overwrite said is an item dealt with: beside a wrong password, a warning (1),
# as unzip -n says, not "every item skipped for its password" (82).
cp locked.zip mixed.zip && zip -q -X mixed.zip src/b.txt
for d in x u; do rm -rf "$d" && mkdir -p "$d/src" && printf 'mine\n' > "$d/src/b.txt"; done
code=0; (cd x && exec "$xanarc" extract ../mixed.zip -P wrong --overwrite never > /dev/null 2>&1) || code=$?
ucode=0; (cd u && exec unzip -n -P wrong ../mixed.zip > /dev/null 2>&1) || ucode=$?
[ "$code" = 1 ] && [ "$ucode" = 1 ] && [ "$(tree x)" = "$(tree u)" ] ||
  fail "a kept file and a wrong password: status $code, unzip's $ucode"

# -q leaves out the lines of items that went well, -qq everything but errors, as unzip -q/-qq
# leave out theirs.
quiet_cases=(
  "extract|-d q1|8"
  "extract -q|-d q2|1"
  "extract -qq|-d q3|0"
  "test|x|8"
  "test -q|x|1"
  "test -qq|x|0"
)
for row in "${quiet_cases[@]}"; do
  IFS='|' read -r command options lines <<< "$row"
  # shellcheck disable=SC2086
  read -r verb quiet <<< "$command"
  [ "$options" = x ] && options=""
  # shellcheck disable=SC2086
  "$xanarc" $verb $quiet "$archive" $options > out.txt 2> err.txt || fail "$command: status $?"
  [ "$(wc -l < out.txt)" = "$lines" ] && [ ! -s err.txt ] || fail "$command: $(wc -l < out.txt) lines, $lines expected"
done
[ "$(unzip -qq -t "$archive" | wc -l)" = 0 ] || fail "unzip -qq -t prints lines"

[ $status = 0 ] && echo "xanarc habits: as unzip and bsdtar"
exit $status
