#!/usr/bin/env bash
# velanto-sign publish and refresh: the site folder holds the archive at /rv/, its signature and
# the version page at /velanto/; Info-ZIP, Python's zipfile and xanarc read the archive with its
# names, contents, times and modes; OpenSSL verifies the page's signature; the page is dated as
# velanto.exe; a folder without velanto.exe at its root, a foreign key, a changed archive or a
# spoiled page are refused with a reason.
set -euo pipefail
build=$(cd "$1" && pwd) flavour=$2
[ "$flavour" = native ] || { echo "velanto-sign is built natively only"; exit 77; }
for tool in openssl unzip python3; do command -v $tool >/dev/null || { echo "$tool is not installed"; exit 77; }; done
sign=$build/tools/velanto-sign
xanarc=$build/tools/xanarc
work=$(mktemp -d "${TMPDIR:-/tmp}/velanto-publish.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
iso_in_days() { date -d "$1 days" +%F; }

"$sign" keygen key.pem >key.pub
openssl pkey -in key.pem -pubout -out public.pem
openssl genpkey -algorithm ed25519 -out other.pem 2>/dev/null

mkdir -p release/docs/vide release/données
printf 'MZ%.0s' {1..3000} >release/velanto.exe
echo "velanto: lisez-moi" >release/docs/lisez-moi.txt
head -c 70000 /dev/urandom >release/données/aléa.bin
: >release/docs/empty.txt
chmod 0750 release/velanto.exe
chmod 0444 release/docs/lisez-moi.txt
touch -d '2026-03-04 05:06:07' release/velanto.exe
touch -d '1975-01-01 00:00:00' release/docs/empty.txt

out=$("$sign" publish key.pem release site) || fail "publish failed"
[ "$(cd site && find . -type f | sort | tr '\n' ' ')" = "./rv/velanto-as.zip ./rv/velanto-as.zip.sig ./velanto/update-as.html " ] \
  || fail "site files: $(cd site && find . | sort | tr '\n' ' ')"
grep -q "update-as.html" <<<"$out" || fail "publish did not say what it wrote: $out"
zip=site/rv/velanto-as.zip page=site/velanto/update-as.html

unzip -tq "$zip" >/dev/null || fail "unzip -t refuses the archive"
"$xanarc" test "$zip" >/dev/null || fail "xanarc test refuses the archive"
python3 - "$zip" release <<'PY' || fail "the archive does not hold the release as it is"
import os, sys, time, zipfile
archive, release = sys.argv[1:]
with zipfile.ZipFile(archive) as z:
    names = sorted(i.filename for i in z.infolist())
    want = sorted([os.path.relpath(os.path.join(d, f), release) for d, _, files in os.walk(release) for f in files] +
                  [os.path.relpath(os.path.join(d, f), release) + "/" for d, dirs, _ in os.walk(release) for f in dirs])
    assert names == want, (names, want)
    for info in z.infolist():
        path = os.path.join(release, info.filename)
        if not info.is_dir():
            assert z.read(info) == open(path, "rb").read(), info.filename
        st = os.stat(path)
        assert info.external_attr >> 16 == st.st_mode & 0xFFFF, (info.filename, oct(info.external_attr >> 16))
        year = time.localtime(st.st_mtime).tm_year
        if year >= 1980:
            t = time.localtime(st.st_mtime)
            assert info.date_time == (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec // 2 * 2), info
        else:
            assert info.date_time == (1980, 1, 1, 0, 0, 0), info
    methods = {i.filename: i.compress_type for i in z.infolist()}
    assert methods["velanto.exe"] == zipfile.ZIP_DEFLATED, methods
    assert methods["données/aléa.bin"] == zipfile.ZIP_STORED, methods
PY
"$xanarc" extract "$zip" -d unpacked -qq >/dev/null || fail "xanarc cannot extract the archive"
diff -r release unpacked || fail "xanarc extracted something else than the release"
[ "$(stat -c %a unpacked/velanto.exe)" = 750 ] && [ "$(stat -c %Y unpacked/velanto.exe)" = $(( $(stat -c %Y release/velanto.exe) / 2 * 2 )) ] \
  || fail "velanto.exe lost its mode or time"

# The page: the date velanto.exe carries, the archive's length and SHA-256, 90 days, signed.
check_page() {
  local expires=$1
  local want
  want=$(printf '2026-03-04\narchive-length: %s\narchive-sha256: %s\nexpires: %s\n' \
    "$(stat -c %s "$zip")" "$(sha256sum "$zip" | cut -c1-64)" "$expires")
  [ "$(head -n4 "$page")" = "$want" ] || fail "page fields: $(head -n4 "$page")"
  [ "$(wc -l <"$page")" = 5 ] && [[ "$(sed -n 5p "$page")" =~ ^signature:\ [0-9a-f]{128}$ ]] || fail "signature line: $(tail -n1 "$page")"
  head -n4 "$page" >fields
  sed -n 5p "$page" | cut -c12- | python3 -c "import sys; sys.stdout.buffer.write(bytes.fromhex(sys.stdin.read().strip()))" >page.sig
  openssl pkeyutl -verify -pubin -inkey public.pem -rawin -in fields -sigfile page.sig >/dev/null \
    || fail "OpenSSL does not verify the page's signature"
}
check_page "$(iso_in_days 90)"
openssl pkeyutl -verify -pubin -inkey public.pem -rawin -in "$zip" -sigfile "$zip.sig" >/dev/null \
  || fail "OpenSSL does not verify the archive's signature"

# refresh: a new expiry, the rest as it was; a past date is written with a warning.
"$sign" refresh key.pem site --expires 2031-01-31 >/dev/null || fail "refresh failed"
check_page 2031-01-31
"$sign" refresh key.pem site --expires "$(iso_in_days -1)" >/dev/null 2>warning.txt || fail "refresh to the past failed"
grep -q warning warning.txt || fail "no warning for a past expiry"
check_page "$(iso_in_days -1)"
"$sign" refresh key.pem site >/dev/null 2>warning.txt
check_page "$(iso_in_days 90)"
[ ! -s warning.txt ] || fail "a warning for an owner-only key: $(cat warning.txt)"
# A secret key that others may read still signs, with a warning.
cp key.pem open.pem && chmod 0644 open.pem
"$sign" refresh open.pem site >/dev/null 2>warning.txt || fail "refresh with a key others may read failed"
grep -q "open.pem.*read" warning.txt || fail "no warning for a key others may read"

# Every entry of the site with its type, and every file's hash.
site_state() { (cd site && find . -printf '%y %p\n' | sort && find . -type f -exec sha256sum {} + | sort); }
refused() {
  local name=$1; shift
  local before status
  before=$(site_state)
  set +e; "$@" >/dev/null 2>err.txt; status=$?; set -e
  [ "$status" = 1 ] && [ -s err.txt ] || fail "$name: status $status, no reason given"
  [ "$(site_state)" = "$before" ] || fail "$name: the site changed"
  echo "-- $name: $(head -n1 err.txt)"
}
mkdir -p nested/velanto && cp release/velanto.exe nested/velanto/
refused "a release folder without velanto.exe at its root" "$sign" publish key.pem nested site
grep -q "velanto.exe" err.txt || fail "the refusal does not name velanto.exe"
refused "refresh with another key" "$sign" refresh other.pem site
# A publisher's slips: a link that would publish what it points to (here the secret key), a site
# folder inside the release that the next release would carry, a name in another encoding than
# the UTF-8 the archive declares, a file past what a ZIP holds, refused before it is read into memory.
ln -s ../../key.pem release/docs/lien
refused "a release folder holding a symbolic link" "$sign" publish key.pem release site
grep -q "symbolic link" err.txt || fail "the refusal does not name the link"
rm release/docs/lien
refused "a site folder inside the release folder" "$sign" publish key.pem release release/site
[ ! -e release/site ] || fail "the refused publish left a site folder in the release"
latin1=release/docs/$(printf 'caf\xe9.txt')
echo latin-1 >"$latin1"
refused "a name that is not UTF-8" "$sign" publish key.pem release site
grep -q "UTF-8" err.txt || fail "the refusal does not say the name is not UTF-8"
rm "$latin1"
truncate -s 5G release/docs/huge.bin
refused "a file too large for the archive" bash -c 'ulimit -v 2000000; exec "$@"' - "$sign" publish key.pem release site
grep -q "too large" err.txt || fail "the refusal does not say the file is too large"
rm release/docs/huge.bin
refused "a bad expiry" "$sign" publish key.pem release site --expires 31/01/2031
cp "$page" page.good
sed -i '1s/.*/2026-12-13/' "$page"
refused "refresh of a page whose date was changed" "$sign" refresh key.pem site
cp page.good "$page"
cp "$zip" zip.good
printf 'x' >>"$zip"
refused "refresh beside another archive" "$sign" refresh key.pem site
cp zip.good "$zip"

# One release a day: the page in the site is dated 2026-03-04; a release of that day or before
# is never offered to an updater that has it, and is refused with the rule; --force publishes it
# anyway (a rollback on purpose) with a warning; a later one goes through.
date_cases=(
  "the same day|2026-03-04 23:00|refused"
  "an earlier day|2026-03-01 12:00|refused"
  "the same day, forced|2026-03-04 23:00|forced"
  "an earlier day, forced|2026-02-01 12:00|forced"
  "the next day|2026-03-05 00:01|published"
)
for row in "${date_cases[@]}"; do
  IFS='|' read -r label when outcome <<<"$row"
  rm -rf site.before && cp -a site site.before
  served=$(head -n1 "$page")
  touch -d "$when" release/velanto.exe
  day=${when%% *}
  case $outcome in
    refused)
      refused "a release of $label" "$sign" publish key.pem release site
      grep -q "dated $day .* dated $served: .*one release a day.*--force" err.txt || fail "$label: $(cat err.txt)" ;;
    forced)
      "$sign" publish key.pem release site --force >/dev/null 2>err.txt || fail "$label: status $?: $(cat err.txt)"
      grep -q "warning: .*dated $day .*--force" err.txt || fail "$label: no warning: $(cat err.txt)"
      [ "$(head -n1 "$page")" = "$day" ] || fail "$label: the page is dated $(head -n1 "$page")" ;;
    published)
      "$sign" publish key.pem release site >/dev/null 2>err.txt || fail "$label: status $?: $(cat err.txt)"
      [ ! -s err.txt ] && [ "$(head -n1 "$page")" = "$day" ] || fail "$label: $(head -n1 "$page"): $(cat err.txt)" ;;
  esac
  # Later rows start again from the page of 2026-03-04.
  rm -rf site && cp -a site.before site
done
# A page that cannot be written once the archive is ready leaves the site as it was: neither the
# archive nor its signature is replaced without the page that names them.
touch -d '2026-03-05 12:00' release/velanto.exe
mkdir -p "$page.new/in the way"
refused "a page that cannot be written" "$sign" publish key.pem release site
rm -rf "$page.new"
touch -d '2026-03-04 05:06:07' release/velanto.exe

# A refused release leaves a site folder that did not exist, or held nothing yet, as it was:
# no empty rv/ nor velanto/.
rm -rf fresh && mkdir fresh
set +e; "$sign" publish key.pem nested fresh/site >/dev/null 2>&1; status=$?; set -e
[ "$status" = 1 ] && [ -z "$(ls -A fresh)" ] || fail "a refused release into a new site left $(cd fresh && find .)"
mkdir fresh/site
set +e; "$sign" publish key.pem nested fresh/site >/dev/null 2>&1; status=$?; set -e
[ "$status" = 1 ] && [ -z "$(ls -A fresh/site)" ] || fail "a refused release into an empty site left $(cd fresh && find .)"
echo "PASS"
