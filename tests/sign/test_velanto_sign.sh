#!/usr/bin/env bash
# velanto-sign against OpenSSL: its keys are OpenSSL's keys, its signatures are OpenSSL's
# signatures byte for byte and verify there; a bad release key stops the configure step.
set -euo pipefail
build=$(cd "$1" && pwd) flavour=$2
source=${VELANTO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
[ "$flavour" = native ] || { echo "velanto-sign is built natively only"; exit 77; }
command -v openssl >/dev/null || { echo "openssl is not installed"; exit 77; }
sign=$build/tools/velanto-sign
work=$(mktemp -d "${TMPDIR:-/tmp}/velanto-sign.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
public_hex() { openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | od -An -v -tx1 | tr -d ' \n'; }

printed=$("$sign" keygen ours.pem) || fail "keygen failed"
[[ "$printed" =~ ^[0-9a-f]{64}$ ]] || fail "keygen printed: $printed"
[ "$(stat -c %a ours.pem)" = 600 ] || fail "the secret key is readable by others: $(stat -c %a ours.pem)"
[ "$(public_hex ours.pem)" = "$printed" ] || fail "the printed key is not the file's public key"
before=$(sha256sum ours.pem)
! "$sign" keygen ours.pem >/dev/null 2>&1 || fail "keygen overwrote an existing secret key"
[ "$(sha256sum ours.pem)" = "$before" ] || fail "the existing secret key changed"
openssl genpkey -algorithm ed25519 -out theirs.pem 2>/dev/null

for size in 1 65536 300001; do
  head -c "$size" /dev/urandom >release.zip
  for key in ours.pem theirs.pem; do
    rm -f release.zip.sig
    "$sign" sign "$key" release.zip || fail "sign with $key failed"
    [ "$(stat -c %s release.zip.sig)" = 64 ] || fail "the signature is not 64 bytes"
    openssl pkeyutl -sign -rawin -inkey "$key" -in release.zip -out openssl.sig
    cmp -s release.zip.sig openssl.sig || fail "$size bytes, $key: not OpenSSL's signature"
    openssl pkey -in "$key" -pubout -out public.pem
    openssl pkeyutl -verify -pubin -inkey public.pem -rawin -in release.zip -sigfile release.zip.sig >/dev/null \
      || fail "$size bytes, $key: OpenSSL does not verify our signature"
  done
done

echo "not a key" >junk.pem
openssl genpkey -algorithm ed448 -out ed448.pem 2>/dev/null
for key in junk.pem ed448.pem missing.pem; do
  rm -f release.zip.sig
  set +e; "$sign" sign "$key" release.zip 2>err.txt; status=$?; set -e
  [ "$status" = 1 ] && [ -s err.txt ] && [ ! -e release.zip.sig ] || fail "$key: status $status, no clear refusal"
done
set +e; "$sign" >/dev/null 2>&1; status=$?; set -e
[ "$status" = 2 ] || fail "no arguments: status $status"
for wrong in "keygen" "publish k r" "sign k a b" "frobnicate" "publish k r s --nosuch"; do
  set +e; "$sign" $wrong >out.txt 2>err.txt; status=$?; set -e
  [ "$status" = 2 ] && [ ! -s out.txt ] && grep -q "^usage:" err.txt || fail "'$wrong': status $status: $(cat err.txt)"
done
# Help and version are answers, on standard output.
for asked in --help -h help; do
  set +e; "$sign" $asked >out.txt 2>err.txt; status=$?; set -e
  [ "$status" = 0 ] && [ ! -s err.txt ] && grep -q "velanto-sign pubkey SECRET_FILE" out.txt || fail "$asked: status $status"
done
[[ "$("$sign" --version)" =~ ^velanto-sign\ [0-9]+\.[0-9]+$ ]] || fail "--version: $("$sign" --version)"

# pubkey prints keygen's key again, for $(...), and on standard error the fingerprint that the
# configure step prints for the key it builds in; without a key, configure says the updater is
# unsigned.
[ "$("$sign" pubkey ours.pem 2>fingerprint.txt)" = "$printed" ] || fail "pubkey does not print keygen's key"
[ "$("$sign" pubkey theirs.pem 2>/dev/null)" = "$(public_hex theirs.pem)" ] || fail "pubkey of an OpenSSL key"
[[ "$(cat fingerprint.txt)" =~ ^fingerprint\ ([0-9a-f]{4}\ ){3}[0-9a-f]{4}$ ]] || fail "pubkey's fingerprint: $(cat fingerprint.txt)"
configured=$(cmake "-DVELANTO_RELEASE_PUBLIC_KEY=$printed" -P "$source/cmake/ReleaseKey.cmake" 2>&1)
grep -qF "a signed updater: it installs only releases signed by the key with $(cat fingerprint.txt)" <<<"$configured" ||
  fail "configure with the key: $configured"
configured=$(cmake -P "$source/cmake/ReleaseKey.cmake" 2>&1)
grep -q "an UNSIGNED updater" <<<"$configured" || fail "configure without a key: $configured"

# A malformed release key fails the configure step and says what it wants.
for key in abc "$(printf 'a%.0s' {1..63})" "$(printf 'g%.0s' {1..64})" "$(printf 'a%.0s' {1..65})"; do
  set +e
  cmake -S "$source" -B "$work/configure" -G Ninja -DVELANTO_TESTS=OFF -DVELANTO_BENCH=OFF \
    "-DVELANTO_RELEASE_PUBLIC_KEY=$key" >configure.log 2>&1
  status=$?
  set -e
  [ "$status" != 0 ] || fail "configure accepted the release key $key"
  grep -q 'VELANTO_RELEASE_PUBLIC_KEY must be empty or 64 hexadecimal digits' configure.log \
    || fail "configure refused $key without saying why: $(tail -5 configure.log)"
  rm -rf "$work/configure"
done
echo "PASS"
