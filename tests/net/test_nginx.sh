#!/usr/bin/env bash
# The HTTP client against nginx serving plain files: runs the HttpStaticPage and HttpsStaticPage
# unit tests natively or under Wine, with nginx on free loopback ports, plain and over TLS with
# each certificate of a test CA.
set -euo pipefail
build=$(cd "$1" && pwd)
flavour=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v nginx >/dev/null || { echo "nginx missing"; exit 1; }

work=$(mktemp -d)
source "$here/nginx.sh"
source "$here/test_ca.sh"
cleanup() {
  stop_nginx
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/root/velanto" "$work/root/rv"
printf '19/06/2024\r\n<html><body>velanto</body></html>\r\n' > "$work/root/velanto/update-as.html"
python3 -c 'import sys; sys.stdout.buffer.write(bytes(i % 251 for i in range(1048576)))' \
  > "$work/root/rv/velanto-as.zip"
chmod -R a+rX "$work"

test_ca_make "$work/ca"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
plain=$(free_port)
servers="server { listen 127.0.0.1:$plain; root $work/root; }"
for cert in good other expired unknown self; do
  port=$(free_port)
  export "VELANTO_TEST_HTTPS_PORT_${cert^^}=$port"
  servers+="
  server { listen 127.0.0.1:$port ssl; ssl_certificate $work/ca/$cert.pem; ssl_certificate_key $work/ca/$cert.key;
           root $work/root; }"
done
start_nginx_servers "$work" "$plain" "$servers"

export VELANTO_TEST_NGINX_PORT=$plain VELANTO_TEST_ROOT_CA=$work/ca/ca.pem
[ "$flavour" = wine ] && VELANTO_TEST_ROOT_CA=Z:$VELANTO_TEST_ROOT_CA
filter='HttpStaticPage.*:HttpsStaticPage.*'
if [ "$flavour" = wine ]; then
  out=$(VELANTO_WINE_BUILD=$build bash "$here/../wine-run.sh" "$build/tests/unit_tests.exe" \
        --gtest_filter="$filter" 2>&1) || { echo "$out"; exit 1; }
else
  out=$("$build/tests/unit_tests" --gtest_filter="$filter" 2>&1) || { echo "$out"; exit 1; }
fi
echo "$out"
# Every test must have run against the server, none skipped.
grep -q '\[  PASSED  \] 10 tests' <<<"$out" && ! grep -q SKIPPED <<<"$out"
