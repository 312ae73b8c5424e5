# Sourced after lib.sh by the tests of an updater built with an https update URL: the updater
# for https://localhost:PORT/, trusting a test CA made afresh by each test, and nginx serving
# the site over TLS on that port.
source "$E2E_SOURCE/tests/net/test_ca.sh"
source "$E2E_SOURCE/tests/net/nginx.sh"

E2E_SERVER_NOT_VERIFIED="L'identité du serveur de mise à jour n'a pas pu être vérifiée.\rRien n'a été modifié."

e2e_https_setup() {
  E2E_UPDATE_URL="https://localhost:PORT/"
  e2e_setup "$@"
  E2E_CA=$E2E_WORK/ca
  E2E_ROOT_CA=$E2E_CA/ca.pem
  [ "$E2E_FLAVOUR" = wine ] && E2E_ROOT_CA=Z:$E2E_ROOT_CA
  test_ca_make "$E2E_CA" || e2e_fail "cannot make the test CA"
}

# nginx on E2E_PORT over TLS with the certificate CERT of the test CA, serving the site with the
# locations E2E_NGINX_LOCATIONS; more server blocks may follow in EXTRA_SERVERS. Requests go to
# requests.log as "GET /path".
e2e_serve_https() {
  local cert=$1 extra=${2:-}
  : >"$E2E_WORK/requests.log"
  rm -rf "$E2E_WORK/nginx"
  NGINX_HTTP_EXTRA="log_format e2e '\$request_method \$uri';" \
    start_nginx_servers "$E2E_WORK/nginx" "$E2E_PORT" "
      server {
        listen 127.0.0.1:$E2E_PORT ssl;
        ssl_certificate $E2E_CA/$cert.pem;
        ssl_certificate_key $E2E_CA/$cert.key;
        root $E2E_WORK/site;
        access_log $E2E_WORK/requests.log e2e;
        ${E2E_NGINX_LOCATIONS:-}
      }
      $extra" >"$E2E_WORK/nginx.out" 2>&1 || { cat "$E2E_WORK/nginx.out"; return 1; }
  disown "$nginx_pid"
  E2E_PIDS+=("$nginx_pid")
  E2E_SERVER_PID=$nginx_pid
}
